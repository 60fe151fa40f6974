#include "QVData/TitleList.h"

#include "foundation/LanguageTable.h"
#include "foundation/UnicodeCharDatabase.h"
#include "foundation/UnicodeString.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

// Where a stands to b in the catalog's order: -1 before, 1 after, 0 equal. `targetName` answers
// the display name of a target language; two targets of one name rank by their ids.
template <typename TargetName>
int32_t Order(const CTitleListItem& a, const CTitleListItem& b, TargetName&& targetName)
{
    const bool lateA = a.mGroupKey >= TitleList::kLateKey;
    const bool lateB = b.mGroupKey >= TitleList::kLateKey;
    if (lateA != lateB)
        return lateA ? 1 : -1;
    const int32_t offset = lateA ? TitleList::kLateOffset : 0;
    const int32_t groupA = a.mGroupKey - offset;
    const int32_t groupB = b.mGroupKey - offset;
    if (groupA != groupB)
        return groupA < groupB ? -1 : 1;
    if (a.mTargetKey != b.mTargetKey) {
        const int names = targetName(a.mTargetKey - offset).compare(targetName(b.mTargetKey - offset));
        if (names != 0)
            return names < 0 ? -1 : 1;
        return a.mTargetKey < b.mTargetKey ? -1 : 1;
    }
    if (TitleList::NameSortsAfter(a.mName, b.mName))
        return 1;
    return TitleList::NameSortsAfter(b.mName, a.mName) ? -1 : 0;
}

}  // namespace

TitleList::~TitleList() { DeleteAll(); }

void TitleList::DeleteItem(CTitleListItem* entry) { delete entry; }

bool TitleList::NameSortsAfter(const UnicodeString& a, const UnicodeString& b)
{
    const uint32_t lengthA = a.GetLength();
    const uint32_t lengthB = b.GetLength();
    const uint32_t shorter = lengthA < lengthB ? lengthA : lengthB;
    if (shorter > 0 && lengthA != lengthB && UnicodeCharDatabase::IsDecimalDigit(a.GetAt(shorter - 1)) &&
        UnicodeCharDatabase::IsDecimalDigit(b.GetAt(shorter - 1)))
        return lengthA > lengthB;
    for (uint32_t i = 0; i < shorter; ++i) {
        if (a.GetAt(i) != b.GetAt(i))
            return a.GetAt(i) > b.GetAt(i);
    }
    return lengthA > lengthB;
}

int32_t TitleList::Compare(const CTitleListItem* a, const CTitleListItem* b)
{
    const LanguageTable& table = GetLanguageTable();
    return Order(*a, *b, [&table](int32_t id) { return table.LoadDisplayName(id); }) > 0 ? 1 : -1;
}

void TitleList::InsertAllSorted(std::vector<std::unique_ptr<CTitleListItem>> entries)
{
    // Each target language's display name is looked up once.
    std::map<int32_t, std::string> names;
    const LanguageTable& table = GetLanguageTable();
    auto targetName = [&names, &table](int32_t id) -> const std::string& {
        auto found = names.find(id);
        if (found == names.end())
            found = names.emplace(id, table.LoadDisplayName(id)).first;
        return found->second;
    };
    // Reversed, so that the stable sort puts the later of equal entries first.
    std::reverse(entries.begin(), entries.end());
    std::stable_sort(entries.begin(), entries.end(),
                     [&targetName](const auto& a, const auto& b) { return Order(*a, *b, targetName) < 0; });
    // Each goes before the first element it does not rank after, as InsertSorted puts it.
    CTitleListItem* next = Get('F');
    for (std::unique_ptr<CTitleListItem>& entry : entries) {
        while (next && Order(*entry, *next, targetName) > 0)
            next = Get('N');
        if (next) {
            Insert(entry.release(), 'B');
            next = Get('N');
        } else {
            Append(entry.release());
        }
    }
}

CTitleListItem* TitleList::InsertSorted(CTitleListItem* entry)
{
    if (!mIndexed || mIndexedChanges != mChanges || static_cast<int32_t>(mIndex.size()) != mCount) {
        mIndex.clear();
        for (Node* node = mHead; node; node = node->next)
            mIndex.push_back(node);
    }
    // The entries the new one ranks after come first in the list.
    const auto at = std::partition_point(mIndex.begin(), mIndex.end(),
                                         [&](const Node* node) { return Compare(entry, node->element) >= 0; });
    if (at == mIndex.end()) {
        Append(entry);
    } else {
        mCursor = *at;
        Insert(entry, 'B');
    }
    mIndex.insert(at, mCursor);
    mIndexedChanges = mChanges;
    mIndexed = true;
    return entry;
}
