// An open table: its data file, memo file and open indexes, the current record and its fields.
//
// Writes go in an order that keeps the files consistent at every step: memo blocks first (never
// over a memo in use), then the record, then the header's record count (an append is committed
// by it), then the index nodes. A crash therefore leaves at worst an index that i4open refuses
// and the caller rebuilds, and what the next open clears away: a record past the counted ones,
// which is cut off, and the new file of a pack or rebuild that never took its name. Files that
// are replaced whole (pack, index rebuild) are written beside the old one and moved over it with
// its permission bits; the old file is marked so that other handles still open on it notice and
// open the new one. A pack writes the new data file and all its indexes aside before any of them
// takes its name, so a full disk or a folder that refuses new files leaves the old files as they
// were, in step with each other.
#pragma once

#include "dbase/DbfHeader.h"
#include "dbase/Index4.h"
#include "dbase/MemoFile.h"
#include "dbase/OsFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dbase {
class ReplacementFile;
}

struct CODE4;
struct DATA4;

struct FIELD4 {
    DATA4* data = nullptr;
    dbase::DbfField def;
    std::string text;  // what f4str last returned
    bool memoLoaded = false;
    bool memoChanged = false;
    std::string memo;

    uint8_t* bytes();
    void assignText(const char* text, size_t len);
    void assignLong(long value);
    const char* str();
    long asLong();
    const std::string& memoData();
    void setMemo(const char* data, size_t len);
};

struct DATA4 {
    CODE4* c4 = nullptr;
    std::string base;    // the path without extension
    std::string dbfExt;  // the data file's extension as found (".DBF", ".dbf" ...)
    dbase::OsFile dbf;
    std::unique_ptr<dbase::MemoFile> memo;
    dbase::DbfHeader header;
    std::vector<uint8_t> headerPrefix;  // the header's first 32 bytes as last read or written
    std::vector<std::unique_ptr<FIELD4>> fields;
    std::vector<std::unique_ptr<INDEX4>> indexes;
    TAG4* selected = nullptr;

    std::vector<uint8_t> record;      // the current record as the caller sees it
    std::vector<uint8_t> diskRecord;  // the current record as last read or written
    long recNo = 0;                   // 0: no current record
    bool eof = false;
    bool bof = false;
    bool changed = false;
    bool appendPending = false;
    bool lockAll = false;
    bool unsynced = false;  // written since the files were last flushed to disk

    // Opens an existing table (data and memo, not the indexes); throws e4open, e4lock, e4data.
    static std::unique_ptr<DATA4> open(CODE4* c4, const std::string& name);
    // Creates the files of a new table and opens it with its index; throws.
    static std::unique_ptr<DATA4> create(CODE4* c4, const std::string& name, const FIELD4INFO* fields,
                                         const TAG4INFO* tags);

    std::string dbfPath() const { return dbf.path(); }
    std::string siblingPath(const char* ext) const;
    FIELD4* field(const std::string& name);
    TAG4* tag(const std::string& name);

    // Positioning; each writes a changed record first and returns the engine's answer.
    int seek(const char* key, size_t len);
    int skip(long n);
    int go(long recno);
    int top();
    int bottom();
    long recCount();

    // Changes. flush() writes a changed record; flushAll() also writes what d4lockAll held back.
    int flush();
    int flushAll();
    int appendStart(bool useMemo);
    int append();
    void blank();
    void markDeleted();
    int pack();
    // A pack that also changes the records, written aside and renamed in as a whole: `drop`
    // (when given) sees each undeleted record as the current one and answers whether it goes;
    // `fill` (when given) is handed a blank current record to fill, once per new record at the
    // end, until it answers false. Neither may move the table.
    int rewrite(const std::function<bool()>& drop, const std::function<bool()>& fill);
    int lockAllRecords();
    int unlock();
    // Writes what is held back and, when the table was changed, flushes its files to disk: a
    // closed table survives a power cut.
    void close();

    INDEX4* openIndex(const std::string& name);
    INDEX4* createIndex(const std::string& name, const TAG4INFO* tags);
    void closeIndex(INDEX4* index);

    // Calls back with each record in record order.
    void scan(const std::function<void(uint32_t, const uint8_t*)>& visit);
    dbase::RecordScan scanner();

    // Holds the table lock for one operation and brings the cached state up to date with the
    // files; with d4lockAll in force it does nothing. Throws r4locked when another handle holds
    // a conflicting lock after CODE4::lockAttempts tries.
    class Access {
    public:
        Access(DATA4& data, bool write);
        ~Access();
        Access(const Access&) = delete;
        Access& operator=(const Access&) = delete;
        // Writes the index changes of a write operation (deferred while d4lockAll holds).
        void commit();

    private:
        DATA4& data_;
        bool locked_ = false;
        bool write_ = false;
    };

private:
    // The selected tag, or null for record order; throws when it vanished from its file.
    TAG4* order();
    bool refresh();
    void reopen();
    void clearInterruptedWrites();
    size_t recordsPerRead() const;
    void loadRecord(uint32_t recno);
    void goEof();
    void resetMemos();
    void writeHeaderPrefix();
    int writeCurrent();
    uint32_t findQualifying(TAG4& tag, const uint8_t* key, uint32_t except);
    void addEntry(TAG4& tag, const uint8_t* key, uint32_t recno);
    void removeEntry(TAG4& tag, const uint8_t* key, uint32_t recno);
    std::vector<TAG4*> liveTags();
    void rebuildIndexFile(const std::string& path, const std::vector<dbase::TagDefinition>& defs);
    // The index of `records` with the tags `defs`, written beside `path` and not yet named.
    std::unique_ptr<dbase::ReplacementFile> writeIndexAside(const std::string& path,
                                                            const std::vector<dbase::TagDefinition>& defs,
                                                            const dbase::RecordScan& records);
    // Gives an index written aside the name `path`, marking the file it replaces.
    void commitIndexFile(const std::string& path, dbase::ReplacementFile& fresh);
    void commitIndexes();
};
