/*
 * Stores list strings in a vector and finds them again by comparing byte by byte in lower case.
 * Sorted adding and both kinds of search share CompareNoCase, so they agree on which texts are
 * equal.
 */
#include "platform/controls/ItemList.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

int CompareNoCase(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // The cast matters: tolower is undefined for negative char values.
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // When the shared part matches, the shorter text sorts first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace

int ItemList::Add(const std::string& text, bool sorted)
{
    auto at = mItems.end();
    // Stops at the first greater item, so an equal text goes after those already there: "b" added
    // to a, b, c gets index 2. This relies on the list being in order already.
    if (sorted)
        at = std::find_if(mItems.begin(), mItems.end(), [&](const Item& i) { return CompareNoCase(text, i.text) < 0; });
    const auto index = at - mItems.begin();
    mItems.insert(at, Item{text});
    return static_cast<int>(index);
}

int ItemList::Insert(int index, const std::string& text)
{
    if (index == -1)
        index = Count();
    if (index < 0 || index > Count())
        return -1;
    mItems.insert(mItems.begin() + index, Item{text});
    return index;
}

int ItemList::Remove(int index)
{
    if (!Valid(index))
        return -1;
    mItems.erase(mItems.begin() + index);
    return Count();
}

int ItemList::Find(int after, const std::string& prefix, bool exact) const
{
    const int n = Count();
    if (n == 0)
        return -1;
    // With 3 items and `after` 1 the search tries 2, 0, then 1, so the `after` item itself comes
    // last.
    const int start = (after < 0 || after >= n) ? 0 : after + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        const std::string& text = At(i).text;
        if (exact ? CompareNoCase(text, prefix) == 0 : StartsWithNoCase(text, prefix))
            return i;
    }
    return -1;
}

}  // namespace platform
