/*
 * Keeps the learner's notes in a CodeBase table, one record per title, list and item, with the
 * text in a memo. SetNote fills the current record and hands it to WriteRecord, or deletes the
 * stored record when the text is empty; GetNote seeks by key and decodes the memo. Reads and
 * renames rest on the search title and search list held by the base class. SetNote, CopyNotes and
 * RenameList change these as well, so the order of calls matters.
 */
#include "learner/NotesTable.h"

#include "dbase/d4all.h"
#include "foundation/WORDLIST.h"

#include <vector>

namespace {

const FIELD4INFO kNoteFields[] = {{"TITLE", r4str, WordListTable::kTitleWidth, 0},
                                  {"LISTNAME", r4str, WordListTable::kListWidth, 0},
                                  {"ITEMNO", r4num, WordListTable::kItemWidth, 0},
                                  {"NOTES", r4memo, 10, 0},
                                  {nullptr, 0, 0, 0}};
// Seek keys must join the same parts in the same order and widths as these expressions: item 7
// ends a NITEM key as nine spaces and "7". The filter takes deleted records out of both tags, so
// the key of a deleted note can be stored again.
const TAG4INFO kNoteTags[] = {{"NITEM", "TITLE+LISTNAME+STR(ITEMNO,10)", ".NOT.deleted()", r4unique, 0},
                              {"NLIST", "TITLE+LISTNAME", ".NOT.deleted()", r4uniqueContinue, 0},
                              {nullptr, nullptr, nullptr, 0, 0}};

// The memo's bytes: every unit low byte first, then one zero unit.
std::string NoteBytes(const UnicodeString& note)
{
    std::string bytes;
    bytes.reserve(2 * note.GetLength() + 2);
    for (uint32_t i = 0; i < note.GetLength(); ++i) {
        const char16_t unit = note.GetAt(i);
        // U+05D0 becomes the bytes D0 05, whatever the byte order of the machine.
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    bytes.append(2, '\0');
    return bytes;
}

}  // namespace

NotesTable::NotesTable() : WordListTable("NOTES", Layout{{"NOTES", kNoteFields, kNoteTags, true}, "NITEM", "NLIST"}) {}

NotesTable::~NotesTable() = default;

bool NotesTable::Open(const std::string& folder) { return WordListTable::Open("NOTES", folder); }

void NotesTable::Close()
{
    WordListTable::Close();
    mNoteField = nullptr;
}

void NotesTable::BindFields()
{
    WordListTable::BindFields();
    mNoteField = Field("NOTES");
}

void NotesTable::ReadRecord() { WordListTable::ReadRecord(); }

void NotesTable::ReadMemo(UnicodeString& text)
{
    text.Empty();
    const char* bytes = f4memoPtr(mNoteField);
    const unsigned units = f4memoLen(mNoteField) / 2;
    for (unsigned i = 0; i < units; ++i) {
        // The bytes go through uint8_t because a plain char may be signed: D0 would otherwise
        // widen to a negative number and spoil the high byte.
        const auto unit =
            static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
        if (unit == 0)
            break;
        text.AppendChar(unit);
    }
}

void NotesTable::WriteRecord()
{
    if (!mData || mRecordItem < 0)
        return;
    const std::string memo = NoteBytes(mRecordNote);
    if (!SeekMatch(RecordKey())) {
        // The new record is started before the fields are assigned, since the assignments go to
        // the current record buffer; the blanking keeps the previous record's values out of it.
        d4appendStart(mData, 0);
        d4blank(mData);
        AssignRecordFields();
        f4memoAssignN(mNoteField, memo.data(), static_cast<unsigned>(memo.size()));
        d4append(mData);
    } else {
        AssignRecordFields();
        f4memoAssignN(mNoteField, memo.data(), static_cast<unsigned>(memo.size()));
    }
    d4flush(mData);
    d4unlock(mData);
}

int NotesTable::GetNote(int32_t item, UnicodeString& text, const std::string* listName)
{
    text.Empty();
    const std::string list = listName ? PadKey(*listName, kListWidth) : mSearchList;
    if (!SeekMatch(mSearchTitle + list + FormatNumberKey(item, kItemWidth)))
        return 0;
    ReadMemo(text);
    d4unlock(mData);
    return 1;
}

int NotesTable::SetNote(std::string_view title, std::string_view listName, int32_t item, const UnicodeString& text)
{
    SetRecord(title, listName, item);
    mSearchList = mRecordList;
    mRecordNote = text;
    if (!text.IsEmpty()) {
        WriteRecord();
        return 1;
    }
    if (!SeekMatch(RecordKey()))
        return -2;
    d4delete(mData);
    d4flush(mData);
    d4unlock(mData);
    return 1;
}

int NotesTable::FirstItem() { return FindFirstOf(mSearchList); }

int NotesTable::ReadNoteItems(std::string_view title, std::string_view listName, WORDLIST& items)
{
    return ReadListItems(title, listName, items);
}

int NotesTable::CopyNotes(std::string_view title, std::string_view sourceList, std::string_view targetList,
                          WORDLIST& items)
{
    const std::string source(sourceList);
    UnicodeString note;
    mSearchTitle = PadKey(title, kTitleWidth);
    for (int32_t* item = items.Get('F'); item; item = items.Get('N')) {
        const int32_t number = *item;
        // The source is named explicitly because SetNote makes the target the search list. An item
        // without a note in the source gives an empty text, and storing that deletes the target's
        // note for the item.
        GetNote(number, note, &source);
        SetNote(title, targetList, number, note);
    }
    return 1;
}

void NotesTable::RenameList(std::string_view oldName, std::string_view newName)
{
    const std::string oldList = PadKey(oldName, kListWidth);
    const std::string newList = PadKey(newName, kListWidth);
    // The records are gathered first: a record that cannot take the new name (its item is in the
    // new list already) keeps the old one and must not be found again and again.
    std::vector<long> records;
    // The tag is sorted by title, list and item, so the list's records stand together and the walk
    // ends at the first foreign one. mSearchTitle must be set beforehand.
    if (SeekKeyOrAfter(mSearchTitle + oldList)) {
        while (RecordIsInList(mSearchTitle, oldList)) {
            records.push_back(d4recNo(mData));
            if (d4skip(mData, 1) != r4success)
                break;
        }
    }
    for (long record : records) {
        if (d4go(mData, record) != r4success)
            continue;
        f4assign(mListField, newList.c_str());
        d4flush(mData);
    }
    if (mData)
        d4unlock(mData);
    mSearchList = newList;
}

void NotesTable::DeleteNotes(std::string_view title, std::string_view listName) { DeleteListItems(title, listName); }

bool NotesTable::IsEof() { return !mData || d4eof(mData) != 0; }
