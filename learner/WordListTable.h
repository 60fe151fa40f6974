// A table of named word lists per title: the learner's "Chkword" (check-words) and "Bookmark"
// tables, one record per (title code, list name, item number), indexed by the whole key (tag
// "WITEM", a duplicate refused) and by title and list ("WLIST"). Item numbers come back ascending.
// The title code is cut to 8 characters and the list name to 20, in keys and in fields.
//
// The table keeps a current record (title, list name, item number) that WriteRecord stores and
// ReadRecord fills, and a search title and list name used by the list searches.
#pragma once

#include "learner/DbfTable.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class WORDLIST;

class WordListTable : public DbfTable {
public:
    static constexpr std::size_t kTitleWidth = 8;
    static constexpr std::size_t kListWidth = 20;
    static constexpr std::size_t kItemWidth = 10;
    // What FindFirstItem and the item queries give when the list has no record.
    static constexpr int kNoItem = -2;

    // A closed table that Open(folder) opens under `name` ("Chkword" or "Bookmark").
    explicit WordListTable(std::string name = "Chkword");
    ~WordListTable() override;

    void BindFields() override;
    void ReadRecord() override;
    // Stores the current record: the record with exactly its key is overwritten, else a new
    // record is appended. Nothing is stored while the item number is negative.
    void WriteRecord() override;
    void Close() override;
    bool Open(const std::string& folder) override;
    // The table `name` in `folder` (a program path ending in a separator).
    bool Open(const std::string& name, const std::string& folder);
    void SetListName(std::string_view name) override;
    // Counts the items of the search title and list; see GetCountedItems.
    void CountListItems() override;

    // Seeks a key or a prefix of one: true on a match or when positioned on a later key (the
    // caller checks the record); false at the end, the previous record current again.
    bool Seek(const std::string& key);
    // The engine's operations, followed by an unlock.
    int Skip(long n);
    int Go(long recordNumber);
    void Unlock();
    long RecNo();

    // The first item number of (search title, list name), or kNoItem.
    int FindFirstItem(std::string_view listName);
    // The first item number of (search title, current record's list name), or kNoItem.
    int CurrentItemNumber();
    // Appends the list's item numbers, ascending; 0 when the table is empty (or closed), else 1.
    // A list waiting to be stored is read as it waits.
    int ReadListItems(std::string_view title, std::string_view listName, WORDLIST& items);
    // Marks every record of the list deleted (the tags no longer show them); a list waiting to be
    // stored waits no more.
    void DeleteListItems(std::string_view title, std::string_view listName);
    // Replaces the list by the item numbers of `items` (negative numbers are left out), together
    // with the lists earlier saves could not store. False when the table could not store them (a
    // closed table, a full disk, a folder that refuses the new file): the table is then as it
    // was, and the lists wait in this object, read as if stored, for the next save.
    bool WriteListItems(std::string_view title, std::string_view listName, WORDLIST& items);
    // Whether lists wait for a save that can store them.
    bool HasUnsaved() const { return !mUnsaved.empty(); }

    // The current record.
    void SetRecord(std::string_view title, std::string_view listName, int32_t itemNumber);

    void SetSearchTitle(std::string_view title) { mSearchTitle = PadKey(title, kTitleWidth); }
    const std::string& GetSearchListName() const { return mSearchList; }
    // The item number the last list search found first (kNoItem when none).
    int GetFirstFound() const { return mFirstFound; }
    // What CountListItems found: the count and the first and last item numbers (-1 when empty).
    int GetCountedItems() const { return mCountedItems; }
    int GetCountedFirst() const { return mCountedFirst; }
    int GetCountedLast() const { return mCountedLast; }

protected:
    struct Layout {
        Schema schema;
        const char* itemTag;
        const char* listTag;
    };
    WordListTable(std::string name, const Layout& layout);

    // Whether the engine's current record belongs to (title, list), both padded.
    bool RecordIsInList(const std::string& title, const std::string& list);
    // The item key of the current record.
    std::string RecordKey() const;
    // Writes the current record's fields into the engine's record buffer.
    void AssignRecordFields();
    // The first item of (search title, padded list): positions on it; kNoItem when none.
    int FindFirstOf(const std::string& paddedList);

    std::string mName;
    Layout mLayout;
    FIELD4* mTitleField = nullptr;
    FIELD4* mListField = nullptr;
    FIELD4* mItemField = nullptr;
    TAG4* mItemTag = nullptr;
    TAG4* mListTag = nullptr;

    std::string mRecordTitle = PadKey("", kTitleWidth);
    std::string mRecordList = PadKey("", kListWidth);
    int32_t mRecordItem = 0;
    std::string mSearchTitle = PadKey("", kTitleWidth);
    std::string mSearchList = PadKey("", kListWidth);
    int mFirstFound = kNoItem;
    int mCountedItems = 0;
    int mCountedFirst = -1;
    int mCountedLast = -1;

private:
    // Stores the waiting lists in one rewrite; true when none is left waiting.
    bool SaveUnsaved();

    // The lists a save could not store, by (title, list name), both padded: their item numbers in
    // the order they were given.
    std::map<std::pair<std::string, std::string>, std::vector<int32_t>> mUnsaved;
};
