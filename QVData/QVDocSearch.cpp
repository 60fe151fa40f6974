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

int32_t QVDoc::FindNextWordWithCategories(const CategoryList& categories)
{
    CheckCurrentItem();
    for (int32_t item = mCurrentItem.mItem + 1; item <= mLastValidItem; ++item) {
        if (GetItemTypeChecked(item) == kItemWord && WordHasAllCategories(item, categories))
            return item;
    }
    return -1;
}

int32_t QVDoc::FindPreviousWordWithCategories(const CategoryList& categories)
{
    CheckCurrentItem();
    for (int32_t item = mCurrentItem.mItem - 1; item >= mFirstValidItem; --item) {
        if (GetItemTypeChecked(item) == kItemWord && WordHasAllCategories(item, categories))
            return item;
    }
    return -1;
}

namespace {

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

int32_t QVDoc::FindNextWordText(const UnicodeString& searchText)
{
    CheckCurrentItem();
    const WordMatcher matches{*this, searchText, false, false, false};
    const int32_t current = mCurrentItem.mItem;
    for (int32_t item = current + 1; item <= mLastValidItem; ++item)
        if (matches(item))
            return item;
    if (current == mFirstValidItem)
        return -1;
    for (int32_t item = mFirstValidItem; item < current; ++item)
        if (matches(item))
            return item;
    return -1;
}

int32_t QVDoc::FindNextWordForm(const UnicodeString& searchText, bool sameWordFlag)
{
    CheckCurrentItem();
    const int32_t current = mCurrentItem.mItem;
    const WordMatcher matches{*this, searchText, true, sameWordFlag, sameWordFlag && GetWordFlag(current)};
    for (int32_t item = current + 1; item <= mLastValidItem; ++item)
        if (matches(item))
            return item;
    if (current == mFirstValidItem)
        return -1;
    for (int32_t item = mFirstValidItem; item <= current; ++item)
        if (matches(item))
            return item;
    return -1;
}

int32_t QVDoc::FindPreviousWordText(const UnicodeString& searchText)
{
    CheckCurrentItem();
    const WordMatcher matches{*this, searchText, false, false, false};
    const int32_t current = mCurrentItem.mItem;
    for (int32_t item = current - 1; item >= mFirstValidItem; --item)
        if (matches(item))
            return item;
    if (current == mLastValidItem)
        return -1;
    for (int32_t item = mLastValidItem; item >= current; --item)
        if (matches(item))
            return item;
    return -1;
}

int32_t QVDoc::FindPreviousWordForm(const UnicodeString& searchText, bool sameWordFlag)
{
    CheckCurrentItem();
    const int32_t current = mCurrentItem.mItem;
    const WordMatcher matches{*this, searchText, true, sameWordFlag, sameWordFlag && GetWordFlag(current)};
    for (int32_t item = current - 1; item >= mFirstValidItem; --item)
        if (matches(item))
            return item;
    if (current == mLastValidItem)
        return -1;
    for (int32_t item = mLastValidItem; item >= current; --item)
        if (matches(item))
            return item;
    return -1;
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
