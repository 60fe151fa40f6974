// The learner's note lists: the table "NOTES", a word-list table whose records also carry a note
// in the memo field NOTES (tags "NITEM" and "NLIST"). A note is stored as its UTF-16LE units and
// one zero unit, and read back up to its first zero unit. Notes are stored as they are edited.
#pragma once

#include "foundation/UnicodeString.h"
#include "learner/WordListTable.h"

#include <cstdint>
#include <string>
#include <string_view>

class WORDLIST;

class NotesTable : public WordListTable {
public:
    NotesTable();
    ~NotesTable() override;

    void BindFields() override;
    // Fills the current record's title, list name and item number (never the note).
    void ReadRecord() override;
    // Stores the current record with its note under its key.
    void WriteRecord() override;
    void Close() override;
    // The table "NOTES" in `folder`.
    bool Open(const std::string& folder) override;

    // The note of `item` of the search title, in `listName` (the search list name when null);
    // 1 when the item has a note, else 0 and an empty text.
    int GetNote(int32_t item, UnicodeString& text, const std::string* listName = nullptr);
    // Stores a note (the list also becomes the search list name). An empty text deletes the
    // record of exactly (title, list, item): -2 when there was none; 1 otherwise.
    int SetNote(std::string_view title, std::string_view listName, int32_t item, const UnicodeString& text);
    // The first item number of (search title, search list name), or kNoItem.
    int FirstItem();
    int ReadNoteItems(std::string_view title, std::string_view listName, WORDLIST& items);
    // Stores the note of every item of `items` in `sourceList` under `targetList`; 1.
    int CopyNotes(std::string_view title, std::string_view sourceList, std::string_view targetList, WORDLIST& items);
    // Gives every record of (search title, oldName) the new name; the search list becomes it.
    // A record whose item the new list already holds keeps the old name.
    void RenameList(std::string_view oldName, std::string_view newName);
    void DeleteNotes(std::string_view title, std::string_view listName);
    bool IsEof();

private:
    // The memo of the engine's current record as text.
    void ReadMemo(UnicodeString& text);

    FIELD4* mNoteField = nullptr;
    UnicodeString mRecordNote;
};
