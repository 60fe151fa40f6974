// The base of the learner's dBase tables (word lists, notes, game scores) over the engine's
// code4/d4 calls. A table is made closed, given its engine context with SetEngine, opened from a
// folder (a program path: "\" or "/" separators, names found without regard to case) and closed
// again. Opening creates a missing table, retries a table it cannot open (25 more times, half a
// second apart) and rebuilds a damaged or missing index. A table that could not be opened stays
// closed, and every operation on it then finds an empty table.
//
// Keys are blank-padded texts and right-aligned numbers (PadKey, FormatNumberKey), as the tags'
// key expressions build them from the fields.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct CODE4;
struct DATA4;
struct FIELD4;
struct FIELD4INFO;
struct TAG4;
struct TAG4INFO;

class DbfTable {
public:
    DbfTable() = default;
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;
    virtual ~DbfTable();

    // Looks up the field handles by name.
    virtual void BindFields() {}
    // Copies the engine's current record into the table object's current record.
    virtual void ReadRecord() {}
    // Stores the current record under its key.
    virtual void WriteRecord() {}
    virtual void Close();
    virtual bool Open(const std::string& folder) { return false; }
    // The list name that searches use, blank-padded to the field's width.
    virtual void SetListName(std::string_view name) {}
    virtual void CountListItems() {}

    void SetEngine(CODE4* engine) { mEngine = engine; }
    bool IsOpen() const { return mData != nullptr; }
    // The folder the table was last opened from, as the system names it (for the learner's eyes).
    std::string GetSystemFolder() const;

    // `text` padded with blanks to `width` and cut there.
    static std::string PadKey(std::string_view text, std::size_t width);
    // `value` right-aligned in `width` characters (at most 20) with leading blanks; a number longer
    // than the width keeps its first digits.
    static std::string FormatNumberKey(long value, std::size_t width);
    // The text without its trailing blanks.
    static std::string TrimRight(std::string_view text);

protected:
    // What a table is made of: its name, fields and tags, whether it has a memo file.
    struct Schema {
        const char* name;
        const FIELD4INFO* fields;
        const TAG4INFO* tags;
        bool hasMemo;
    };

    // The opening steps: a missing table is created (stray index and memo files deleted first);
    // an existing one is opened with retries and its index opened, created when missing and
    // rebuilt when damaged or lacking one of the schema's tags. True when the table is open.
    bool OpenTable(const std::string& folder, const Schema& schema);
    // Closes the engine's table, if any.
    void CloseTable();

    // Positions on the first record whose key begins with `key`, or else on the record after it.
    // False for an empty table or at the end of the tag; the previous record is then current
    // again. The lock is released.
    bool SeekKeyOrAfter(const std::string& key);
    // Positions on the first record whose key begins with `key`: given the tag's whole key, the
    // record of exactly that key. False otherwise, the previous record current again.
    bool SeekMatch(const std::string& key);

    FIELD4* Field(const char* name) const;
    TAG4* Tag(const char* name) const;
    // The current record's text of a field, with its blanks.
    std::string FieldText(FIELD4* field) const;

    CODE4* mEngine = nullptr;
    DATA4* mData = nullptr;
    std::string mFolder;
    std::string mPath;

private:
    bool Seek(const std::string& key, bool matchOnly);
};
