/*
 * Keeps lists of item numbers in a dBASE table and finds them by keys of padded title, padded list
 * name and item number. Searches seek to the first key of a list and skip forward while the
 * records still belong to it, so they rely on the item tag selected in Open. Reading a record
 * overwrites the current-record members, which the searches, the counting and the rewrite all
 * share. Whole lists are saved by way of mUnsaved, which holds them until a rewrite of the table
 * succeeds.
 */
#include "learner/WordListTable.h"

#include "dbase/d4all.h"
#include "foundation/WORDLIST.h"

#include <algorithm>
#include <set>
#include <vector>
#include <utility>

namespace {

const FIELD4INFO kWordFields[] = {{"TITLE", r4str, WordListTable::kTitleWidth, 0},
                                  {"LISTNAME", r4str, WordListTable::kListWidth, 0},
                                  {"ITEMNO", r4num, WordListTable::kItemWidth, 0},
                                  {nullptr, 0, 0, 0}};
// STR pads the number to 10 places on the left, so 9 sorts before 10 as text too. Deleted records
// fall out of both tags, which lets their keys be used again. WLIST accepts records with a
// repeated key but shows one entry for each title and list.
const TAG4INFO kWordTags[] = {{"WITEM", "TITLE+LISTNAME+STR(ITEMNO,10)", ".NOT.deleted()", r4unique, 0},
                              {"WLIST", "TITLE+LISTNAME", ".NOT.deleted()", r4uniqueContinue, 0},
                              {nullptr, nullptr, nullptr, 0, 0}};

}  // namespace

WordListTable::WordListTable(std::string name)
    : WordListTable(std::move(name), Layout{{"", kWordFields, kWordTags, false}, "WITEM", "WLIST"})
{
}

// The tag names are kept as pointers, so the strings a derived class passes must outlive the table
// object.
WordListTable::WordListTable(std::string name, const Layout& layout) : mName(std::move(name)), mLayout(layout) {}

WordListTable::~WordListTable() = default;

bool WordListTable::Open(const std::string& folder) { return Open(mName, folder); }

bool WordListTable::Open(const std::string& name, const std::string& folder)
{
    Close();
    mName = name;
    Schema schema = mLayout.schema;
    // The schema copy points into mName, so mName has to be set first and left alone while the
    // table is being opened.
    schema.name = mName.c_str();
    if (!OpenTable(folder, schema))
        return false;
    mItemTag = Tag(mLayout.itemTag);
    mListTag = Tag(mLayout.listTag);
    d4tagSelect(mData, mItemTag);
    return true;
}

// Lists waiting in mUnsaved are kept, so a save after the next Open can still store them.
void WordListTable::Close()
{
    CloseTable();
    mTitleField = nullptr;
    mListField = nullptr;
    mItemField = nullptr;
    mItemTag = nullptr;
    mListTag = nullptr;
}

void WordListTable::BindFields()
{
    mTitleField = Field("TITLE");
    mListField = Field("LISTNAME");
    mItemField = Field("ITEMNO");
}

void WordListTable::ReadRecord()
{
    if (!mData)
        return;
    mRecordTitle = FieldText(mTitleField);
    mRecordList = FieldText(mListField);
    mRecordItem = static_cast<int32_t>(f4long(mItemField));
}

void WordListTable::AssignRecordFields()
{
    f4assign(mTitleField, mRecordTitle.c_str());
    f4assign(mListField, mRecordList.c_str());
    f4assignLong(mItemField, mRecordItem);
}

// Must match the WITEM expression character for character: 8 for the title, 20 for the list name
// and 10 for the number, 38 in all.
std::string WordListTable::RecordKey() const
{
    return mRecordTitle + mRecordList + FormatNumberKey(mRecordItem, kItemWidth);
}

void WordListTable::WriteRecord()
{
    if (!mData || mRecordItem < 0)
        return;
    // Only the record with exactly this key is overwritten; a seek that stops on the next key
    // (another item, list or title) appends.
    if (SeekMatch(RecordKey())) {
        AssignRecordFields();
    } else {
        d4appendStart(mData, 0);
        // Blanked first so that fields AssignRecordFields does not set start empty.
        d4blank(mData);
        AssignRecordFields();
        d4append(mData);
    }
    d4lockAll(mData);
    d4flush(mData);
    d4unlock(mData);
}

void WordListTable::SetListName(std::string_view name) { mSearchList = PadKey(name, kListWidth); }

// Pads to the field widths, so that the values compare equal to field text and join into a key.
void WordListTable::SetRecord(std::string_view title, std::string_view listName, int32_t itemNumber)
{
    mRecordTitle = PadKey(title, kTitleWidth);
    mRecordList = PadKey(listName, kListWidth);
    mRecordItem = itemNumber;
}

bool WordListTable::Seek(const std::string& key) { return SeekKeyOrAfter(key); }

int WordListTable::Skip(long n)
{
    if (!mData)
        return r4eof;
    const int answer = d4skip(mData, n);
    d4unlock(mData);
    return answer;
}

int WordListTable::Go(long recordNumber)
{
    if (!mData)
        return r4entry;
    const int answer = d4go(mData, recordNumber);
    d4unlock(mData);
    return answer;
}

void WordListTable::Unlock()
{
    if (mData)
        d4unlock(mData);
}

long WordListTable::RecNo()
{
    if (!mData)
        return 0;
    const long number = d4recNo(mData);
    d4unlock(mData);
    return number;
}

// Loads the record as a side effect; callers take the item number from mRecordItem afterwards.
bool WordListTable::RecordIsInList(const std::string& title, const std::string& list)
{
    ReadRecord();
    return mRecordTitle == title && mRecordList == list;
}

int WordListTable::FindFirstOf(const std::string& paddedList)
{
    mFirstFound = kNoItem;
    // The seek may stop on a later key when the list has no record, so a successful seek alone
    // proves nothing.
    if (SeekKeyOrAfter(mSearchTitle + paddedList) && RecordIsInList(mSearchTitle, paddedList))
        mFirstFound = mRecordItem;
    return mFirstFound;
}

int WordListTable::FindFirstItem(std::string_view listName) { return FindFirstOf(PadKey(listName, kListWidth)); }

int WordListTable::CurrentItemNumber() { return FindFirstOf(mRecordList); }

void WordListTable::CountListItems()
{
    mCountedItems = 0;
    mCountedFirst = -1;
    mCountedLast = -1;
    if (FindFirstOf(mSearchList) == kNoItem)
        return;
    mCountedFirst = mRecordItem;
    do {
        // Stored before the skip, because the check that ends the loop may already have loaded a
        // record of another list. Items 3, 7 and 12 give a count of 3, first 3 and last 12.
        mCountedLast = mRecordItem;
        ++mCountedItems;
    } while (d4skip(mData, 1) == r4success && RecordIsInList(mSearchTitle, mSearchList));
    d4unlock(mData);
}

int WordListTable::ReadListItems(std::string_view title, std::string_view listName, WORDLIST& items)
{
    // The title is the one later reads look in, also while the table is still empty: a note
    // written after this must be found again.
    mSearchTitle = PadKey(title, kTitleWidth);
    const std::string list = PadKey(listName, kListWidth);
    // A list that a save could not store is read as that save left it.
    if (auto unsaved = mUnsaved.find({mSearchTitle, list}); unsaved != mUnsaved.end()) {
        std::vector<int32_t> ascending = unsaved->second;
        std::sort(ascending.begin(), ascending.end());
        for (int32_t number : ascending)
            items.Append(new int32_t(number));
        return 1;
    }
    if (!mData || d4recCount(mData) <= 0)
        return 0;
    // A list without records in a table that has some still answers 1; 0 is for a table that holds
    // nothing.
    if (FindFirstOf(list) == kNoItem)
        return 1;
    do {
        items.Append(new int32_t(mRecordItem));
    } while (d4skip(mData, 1) == r4success && RecordIsInList(mSearchTitle, list));
    d4unlock(mData);
    return 1;
}

void WordListTable::DeleteListItems(std::string_view title, std::string_view listName)
{
    // Done before the test for an open table; otherwise a later save would bring the deleted list
    // back.
    mUnsaved.erase({PadKey(title, kTitleWidth), PadKey(listName, kListWidth)});
    if (!mData)
        return;
    const std::string paddedTitle = PadKey(title, kTitleWidth);
    const std::string list = PadKey(listName, kListWidth);
    if (!SeekKeyOrAfter(paddedTitle + list))
        return;
    while (RecordIsInList(paddedTitle, list)) {
        d4delete(mData);
        if (d4skip(mData, 1) != r4success)
            break;
    }
    d4flush(mData);
    d4unlock(mData);
}

bool WordListTable::WriteListItems(std::string_view title, std::string_view listName, WORDLIST& items)
{
    mSearchTitle = PadKey(title, kTitleWidth);
    // The entry is made even when no number follows: an empty list must still be waiting for its
    // old records to be removed.
    std::vector<int32_t>& numbers = mUnsaved[{mSearchTitle, PadKey(listName, kListWidth)}];
    numbers.clear();
    std::set<int32_t> taken;
    for (int32_t* item = items.Get('F'); item; item = items.Get('N')) {
        // The item tag refuses a repeated key, so duplicates are dropped here: 7, 3, -1, 7 leaves
        // 7, 3.
        if (*item >= 0 && taken.insert(*item).second)
            numbers.push_back(*item);
    }
    return SaveUnsaved();
}

bool WordListTable::SaveUnsaved()
{
    if (mUnsaved.empty())
        return true;
    if (!mData)
        return false;
    // The old lists' records go and the new ones come in one rewrite of the table, so that a
    // crash or a full disk leaves either the old lists or the new ones whole.
    auto list = mUnsaved.begin();
    std::size_t at = 0;
    // Supplies one record per call and keeps its place in list and at between calls. With lists
    // {7, 3}, {} and {5} waiting, the calls give 7, 3 and 5, and the fourth returns false.
    auto fill = [&] {
        for (; list != mUnsaved.end(); ++list, at = 0) {
            if (at < list->second.size()) {
                SetRecord(list->first.first, list->first.second, list->second[at++]);
                AssignRecordFields();
                return true;
            }
        }
        return false;
    };
    const int result = d4rewrite(
        mData,
        [&] {
            ReadRecord();
            // Picks out the stored records of every waiting list, so those of other lists stay.
            return mUnsaved.count({mRecordTitle, mRecordList}) > 0;
        },
        fill);
    d4unlock(mData);
    if (result < 0)
        return false;
    // Cleared only after success; until then the entries are the only copy of the new lists, and
    // both callbacks read them during the rewrite.
    mUnsaved.clear();
    return true;
}
