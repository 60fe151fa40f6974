// Word search by text, base form and word categories, with the wrap-around orders of the find
// commands, and the word lists of the list manager and the games. Nothing here moves the current
// word.
#include "QVData/QVDoc.h"

#include "foundation/WORDLIST.h"

#include <algorithm>

bool MatchSearchText(const UnicodeString& wordText, const UnicodeString& searchText)
{
    UnicodeString word(wordText);
    UnicodeString search(searchText);
    const uint32_t length = search.GetLength();
    if (length > 0 && search.GetAt(0) == u'*') {
        UnicodeString rest;
        search.Mid(1, static_cast<int>(length) - 1, rest);
        search = rest;
        UnicodeString end;
        wordText.Right(static_cast<int>(search.GetLength()), end);
        word = end;
    } else if (length > 0 && search.GetAt(length - 1) == u'*') {
        UnicodeString rest;
        search.Left(static_cast<int>(length) - 1, rest);
        search = rest;
        UnicodeString start;
        wordText.Left(static_cast<int>(search.GetLength()), start);
        word = start;
    }
    word.MakeLower();
    search.MakeLower();
    return word == search;
}

bool QVDoc::WordHasAllCategories(int32_t item, const CategoryList& categories)
{
    UnicodeString text;
    CategoryList codes;
    GetWordGrammar(item, text, codes);
    for (int32_t code : categories) {
        if (!std::binary_search(codes.begin(), codes.end(), code))
            return false;
    }
    return true;
}

namespace {

// How a search goes on from the end of the title it walks towards.
enum class Wrap {
    kNone,           // it stops there
    kBeforeCurrent,  // it starts again at the other end and stops before the current item
    kToCurrent,      // as kBeforeCurrent, but the current item is compared last
};

// The one walk of the word searches: from the item after `current` (step 1) or before it (step -1)
// to the end of [first, last] it walks towards, then, as `wrap` says, from the other end back
// towards `current`. A search from the end it wraps to does not wrap: everything was walked.
// Returns the first item that `matches`, or -1.
template <typename Matches>
int32_t Walk(int32_t first, int32_t last, int32_t current, int step, Wrap wrap, const Matches& matches)
{
    const auto within = [step](int32_t item, int32_t bound) { return step > 0 ? item <= bound : item >= bound; };
    const int32_t end = step > 0 ? last : first;
    const int32_t wrapStart = step > 0 ? first : last;
    for (int32_t item = current + step; within(item, end); item += step)
        if (matches(item))
            return item;
    if (wrap == Wrap::kNone || current == wrapStart)
        return -1;
    const int32_t wrapEnd = wrap == Wrap::kToCurrent ? current : current - step;
    for (int32_t item = wrapStart; within(item, wrapEnd); item += step)
        if (matches(item))
            return item;
    return -1;
}

// Whether item is a word whose text (or form) matches; with the flag filter only words whose
// word flag equals the given one are compared.
struct WordMatcher {
    QVDoc& doc;
    const UnicodeString& search;
    bool byForm;
    bool filter;
    bool flag;

    bool operator()(int32_t item) const
    {
        if (doc.GetItemTypeChecked(item) != kItemWord)
            return false;
        if (filter && doc.GetWordFlag(item) != flag)
            return false;
        UnicodeString text;
        if (byForm)
            doc.GetWordForm(item, text);
        else
            doc.GetWordText(item, text);
        return MatchSearchText(text, search);
    }
};

}  // namespace

int32_t QVDoc::FindNextWordWithCategories(const CategoryList& categories)
{
    CheckCurrentItem();
    return Walk(mFirstValidItem, mLastValidItem, mCurrentItem.mItem, 1, Wrap::kNone, [&](int32_t item) {
        return GetItemTypeChecked(item) == kItemWord && WordHasAllCategories(item, categories);
    });
}

int32_t QVDoc::FindPreviousWordWithCategories(const CategoryList& categories)
{
    CheckCurrentItem();
    return Walk(mFirstValidItem, mLastValidItem, mCurrentItem.mItem, -1, Wrap::kNone, [&](int32_t item) {
        return GetItemTypeChecked(item) == kItemWord && WordHasAllCategories(item, categories);
    });
}

// The next text search never finds the current word; the other three find it when it is the only
// match and they wrapped.
int32_t QVDoc::FindNextWordText(const UnicodeString& searchText)
{
    CheckCurrentItem();
    const WordMatcher matches{*this, searchText, false, false, false};
    return Walk(mFirstValidItem, mLastValidItem, mCurrentItem.mItem, 1, Wrap::kBeforeCurrent, matches);
}

int32_t QVDoc::FindNextWordForm(const UnicodeString& searchText, bool sameWordFlag)
{
    CheckCurrentItem();
    const int32_t current = mCurrentItem.mItem;
    const WordMatcher matches{*this, searchText, true, sameWordFlag, sameWordFlag && GetWordFlag(current)};
    return Walk(mFirstValidItem, mLastValidItem, current, 1, Wrap::kToCurrent, matches);
}

int32_t QVDoc::FindPreviousWordText(const UnicodeString& searchText)
{
    CheckCurrentItem();
    const WordMatcher matches{*this, searchText, false, false, false};
    return Walk(mFirstValidItem, mLastValidItem, mCurrentItem.mItem, -1, Wrap::kToCurrent, matches);
}

int32_t QVDoc::FindPreviousWordForm(const UnicodeString& searchText, bool sameWordFlag)
{
    CheckCurrentItem();
    const int32_t current = mCurrentItem.mItem;
    const WordMatcher matches{*this, searchText, true, sameWordFlag, sameWordFlag && GetWordFlag(current)};
    return Walk(mFirstValidItem, mLastValidItem, current, -1, Wrap::kToCurrent, matches);
}

void QVDoc::CountWordCategories(CategoryCountMap& counts)
{
    counts.clear();
    CheckCurrentItem();
    for (int32_t item = mFirstValidItem; item <= mLastValidItem; ++item) {
        if (GetItemTypeChecked(item) != kItemWord)
            continue;
        UnicodeString text;
        CategoryList codes;
        GetWordGrammar(item, text, codes);
        for (int32_t code : codes)
            ++counts[code];
    }
}

void QVDoc::FillWordListByCategory(int32_t code, WORDLIST& list, bool distinct)
{
    if (distinct)
        FillWordListByCategoryDistinct(code, list);
    else
        FillWordListByCategoryAll(code, list);
}

void QVDoc::FillWordListByCategoryAll(int32_t code, WORDLIST& list)
{
    CheckCurrentItem();
    const int32_t count = GetItemCount();
    for (int32_t item = 0; item < count; ++item) {
        if (GetItemTypeChecked(item) != kItemWord)
            continue;
        UnicodeString text;
        CategoryList codes;
        GetWordGrammar(item, text, codes);
        if (!codes.empty() && codes.front() == code)
            list.Append(new int32_t(item));
    }
}

void QVDoc::FillWordListByCategoryDistinct(int32_t code, WORDLIST& list)
{
    CheckCurrentItem();
    const int32_t count = GetItemCount();
    for (int32_t item = 0; item < count; ++item) {
        if (GetItemTypeChecked(item) != kItemWord)
            continue;
        UnicodeString grammar;
        CategoryList codes;
        GetWordGrammar(item, grammar, codes);
        if (codes.empty() || codes.front() != code)
            continue;
        UnicodeString text;
        GetWordText(item, text);
        bool present = false;
        for (int32_t* listed = list.Get('F'); listed && !present; listed = list.Get('N')) {
            UnicodeString listedText;
            GetWordText(*listed, listedText);
            present = listedText == text;
        }
        if (!present)
            list.Append(new int32_t(item));
    }
}
