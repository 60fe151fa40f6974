// The list manager's two commands that make a check-word list from the open title: every word of a
// range of segments, or every word of chosen word categories. Either list may be exported, made
// the current check-word list, or both.
#include "learner/ListManager.h"

#include "QVData/QVDoc.h"
#include "QVData/QVDocExceptions.h"
#include "foundation/AppGlobals.h"
#include "foundation/ResourceLanguage.h"
#include "foundation/WORDLIST.h"
#include "learner/CategoryListDlg.h"
#include "learner/LearnerProfile.h"
#include "learner/SegmentRangeDlg.h"
#include "platform/resource/Resources.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr UINT kNameCaptionText = 35156;
constexpr UINT kCategoryNameBase = 12000;
// Categories below this count get no row: one with 39 words is dropped, one with 40 is shown.
constexpr int32_t kFewestCategoryWords = 40;

// The name of a word category from the interface language's string module (up to 100 bytes).
std::string CategoryName(UINT id)
{
    // Zero-filled, so a missing module or a failed load gives an empty name.
    std::array<char, 100> name{};
    if (HMODULE strings = GetExtraStringsDll())
        LoadString(strings, id, name.data(), static_cast<int>(name.size()));
    return name.data();
}

}  // namespace

// Builds one row per large enough category, in ascending code order because the map is sorted. The
// name lookup is passed in, so the rows can be built without the string module.
std::vector<std::string> ListManager::CategoryRows(const std::map<int32_t, int32_t>& counts,
                                                   const std::function<std::string(UINT)>& nameOf)
{
    std::vector<std::string> rows;
    for (const auto& [code, count] : counts) {
        if (count < kFewestCategoryWords)
            continue;
        // The id names the string and also identifies the category when it is chosen: code 7
        // becomes 12007, and NewListFromCategories subtracts the base again.
        const UINT id = kCategoryNameBase + static_cast<UINT>(code);
        std::array<char, 160> row{};
        std::snprintf(row.data(), row.size(), "%s \t(%d) \t%u", nameOf(id).c_str(), count, id);
        rows.emplace_back(row.data());
    }
    return rows;
}

// Fills mPendingList with the new list's description, from the name typed in the dialog or, if
// that was empty, by asking for one. On false the callers must drop mNewItems, since no list will
// own the words.
bool ListManager::TakePendingName()
{
    if (!mTypedName.empty()) {
        mPendingList = std::make_unique<UserListInfo>(mTypedName, GetCurrentTitleCode(), 1, mProfile->GetName(), 'c');
        return true;
    }
    mPendingList = AskNewListName(kNameCaptionText);
    if (!mPendingList)
        return false;
    mPendingList->mKind = 'c';
    return true;
}

void ListManager::NewListFromSegments()
{
    RefreshCurrentLists();
    UseKind(kCheckwords);
    // Segments count from 0 here but from 1 in the dialog. With lastSegment 9 the dialog gets 10,
    // and a typed range of 3 to 5 becomes first 2 and last 4.
    const int32_t lastSegment = mDoc->GetLastSegment();
    SegmentRangeDlg dialog(this);
    if (dialog.DoModal(lastSegment + 1) != IDOK)
        return;
    mNewItems = std::make_unique<WORDLIST>();
    mTypedName = dialog.GetName();
    if (!TakePendingName()) {
        mNewItems.reset();
        mTypedName.clear();
        return;
    }
    const int32_t last = std::min(dialog.GetLastSegment() - 1, lastSegment);
    const int32_t first = std::max(dialog.GetFirstSegment() - 1, 0);
    try {
        int32_t item = 0;
        int32_t end = 0;
        mDoc->GetSegmentStartEnd(first, item, end);
        // Only the range's start comes from GetSegmentStartEnd; the end is found by checking each
        // word's segment. Items that are not words are skipped before that check, and counting
        // upwards keeps the list ascending.
        for (; item <= mDoc->GetLastValidItem(); ++item) {
            if (!IsWordItem(item))
                continue;
            if (mDoc->GetSegmentOfWord(item) > last)
                break;
            mNewItems->Append(new int32_t(item));
        }
    } catch (const qvdoc_error&) {
        // The words found so far make the list.
    }
    FinishGeneratedList(dialog.GetExport(), dialog.GetCreate());
}

void ListManager::NewListFromCategories()
{
    RefreshCurrentLists();
    UseKind(kCheckwords);
    mCategoryRows.clear();
    mChosenCategories.clear();
    CategoryCountMap counts;
    try {
        mDoc->CountWordCategories(counts);
    } catch (const qvdoc_error&) {
        // Partial counts are dropped, so after a failure the dialog gets no rows.
        counts.clear();
    }
    mCategoryRows = CategoryRows(counts, CategoryName);
    mTypedName.clear();
    CategoryListDlg dialog(mCategoryRows, mChosenCategories, this);
    if (dialog.DoModal() != IDOK)
        return;
    mNewItems = std::make_unique<WORDLIST>();
    // Words of several categories go in ascending, each once, as in every item list.
    for (int id : mChosenCategories) {
        WORDLIST words;
        try {
            mDoc->FillWordListByCategory(id - static_cast<int>(kCategoryNameBase), words, dialog.GetAllCodes() != 0);
        } catch (const qvdoc_error&) {
            // A category that cannot be read adds nothing, while the others still go into the
            // list.
            continue;
        }
        for (int32_t* word = words.Get('F'); word; word = words.Get('N'))
            InsertAscending(*mNewItems, *word);
    }
    mTypedName = dialog.GetName();
    if (!TakePendingName()) {
        mNewItems.reset();
        mTypedName.clear();
        return;
    }
    FinishGeneratedList(dialog.GetExport(), dialog.GetCreate());
}

// Exports, adopts or drops the generated list. Export comes first because AdoptNewList gives away
// both mNewItems and mPendingList.
void ListManager::FinishGeneratedList(int exportList, int create)
{
    if (exportList) {
        // ExportList takes no arguments, so the members are pointed at the new list for the call
        // and put back afterwards.
        WORDLIST* items = mItems;
        const int kind = mKind;
        UserListInfo* current = mCurrentList;
        mItems = mNewItems.get();
        mKind = kCheckwords;
        mCurrentList = mPendingList.get();
        ExportList();
        mItems = items;
        mKind = kind;
        mCurrentList = current;
    }
    if (create) {
        AdoptNewList();
    } else {
        mNewItems.reset();
        mPendingList.reset();
    }
    mTypedName.clear();
}

// Makes the pending list current. The old list is unmarked, reported and saved before
// ReplaceCheckwordItems, while the profile still holds its words.
void ListManager::AdoptNewList()
{
    RefreshCurrentLists();
    UseKind(kCheckwords);
    if (mCurrentList) {
        mCurrentList->mCurrent = 0;
        if (mCheckwordLog) {
            mCheckwordLog->ListChanged(mCurrentList->mName);
            // An online log uploads here and asks this manager for the export file, so the old
            // list must still be current.
            mCheckwordLog->ListLeft(mCurrentList->mName);
        }
        mProfile->SaveCheckwordList(*mCurrentList);
    }
    UserListInfo* list = mLists->Append(mPendingList.release());
    mCurrentList = list;
    mProfile->SetCurrentCheckwordList(list);
    mProfile->ReplaceCheckwordItems(std::move(mNewItems));
    // Fetched again after the replacement, so that both pointers refer to the new words.
    mItems = mCheckwordItems = mProfile->GetItems(LearnerProfile::kCheckwordItems);
    MarkCurrent(*list);
    mCurrentCheckwordList = list;
    RefreshCurrentLists();
    SaveListNames();
    mChangedMessage = WM_CHECKWORD_LIST_CHANGED;
    TellFrameChanged();
}

void ListManager::OnNewListFromSegments() { NewListFromSegments(); }
void ListManager::OnNewListFromCategories() { NewListFromCategories(); }
