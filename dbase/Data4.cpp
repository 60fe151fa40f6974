/*
 * Implements a table handle: its record buffer, the fields that read and write it, and the memo
 * file and indexes kept in step with it. Moving to another record first calls flush, which writes
 * a changed buffer through writeCurrent or drops a started append. File access runs inside an
 * Access, which locks the data file and refreshes what this handle remembers, unless lockAll
 * already holds the lock. Writers check unique tags first, then write memos, the record and the
 * index entries. Packing and index creation build new files aside and mark the old ones, so that
 * other handles reopen.
 */
#include "dbase/Data4.h"

#include "dbase/ByteOrder.h"
#include "dbase/DbError.h"
#include "dbase/ReplacementFile.h"
#include "dbase/d4all.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstring>
#include <thread>
#include <unistd.h>

using dbase::DbError;
using dbase::TagCursor;

namespace {

constexpr uint8_t kEndMark = 0x1A;
constexpr uint8_t kReplacedVersion = 0x00;
constexpr size_t kScanBytes = 64 * 1024;

// Tries at least once, even when attempts is 0 or negative, and sleeps 10 ms after each failure; 5
// attempts therefore give up after about 50 ms.
bool takeLock(dbase::OsFile& f, bool exclusive, int attempts)
{
    for (int i = 0; i < std::max(1, attempts); ++i) {
        if (f.tryLock(exclusive))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The header's length stands in its prefix, so the prefix is read first and then the whole header
// from the start. The buffer is never shorter than the prefix, which callers copy out of it.
std::vector<uint8_t> readHeader(const dbase::OsFile& f)
{
    uint8_t prefix[dbase::DbfHeader::kPrefixSize];
    f.readExact(0, prefix, sizeof prefix, "header");
    size_t len = dbase::dbfHeaderLength(prefix, sizeof prefix);
    std::vector<uint8_t> h(std::max(len, sizeof prefix));
    f.readExact(0, h.data(), h.size(), "header");
    return h;
}

// The FIELD4 objects keep the definitions they were given at open, so a replacement file can be
// used only if all of these agree.
bool sameLayout(const dbase::DbfHeader& a, const dbase::DbfHeader& b)
{
    if (a.headerLen != b.headerLen || a.recordLen != b.recordLen || a.fields.size() != b.fields.size())
        return false;
    for (size_t i = 0; i < a.fields.size(); ++i) {
        const auto& x = a.fields[i];
        const auto& y = b.fields[i];
        if (x.name != y.name || x.type != y.type || x.len != y.len || x.dec != y.dec)
            return false;
    }
    return true;
}

// A number too wide for its field becomes asterisks instead of losing digits: 12345 in a width of
// 4 gives "****".
void rightAlign(uint8_t* out, size_t width, const std::string& text)
{
    if (text.size() > width) {
        std::memset(out, '*', width);
        return;
    }
    std::memset(out, ' ', width - text.size());
    std::memcpy(out + width - text.size(), text.data(), text.size());
}

// Reads leading blanks, one sign and then digits up to the first other character, so "  -12.75"
// gives -12 and a blank field gives 0.
long parseLong(const char* p, size_t n)
{
    size_t i = 0;
    while (i < n && p[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (p[i] == '-' || p[i] == '+'))
        negative = p[i++] == '-';
    long long v = 0;
    for (; i < n && std::isdigit(static_cast<unsigned char>(p[i])); ++i) {
        // Below this bound another digit, even a 9, cannot overflow the multiplication.
        if (v > (LLONG_MAX - 9) / 10)
            break;  // more digits than a long holds: keep the leading ones
        v = v * 10 + (p[i] - '0');
    }
    return static_cast<long>(negative ? -v : v);
}

}  // namespace

// ---- FIELD4 ----

uint8_t* FIELD4::bytes() { return data->record.data() + def.offset; }

// Memo text is only buffered. An 'N' field is blanked before the copy, so the source must not lie
// in the record buffer. Text longer than the field loses its end.
void FIELD4::assignText(const char* src, size_t len)
{
    if (def.type == 'M') {
        setMemo(src, len);
        return;
    }
    uint8_t* out = bytes();
    if (def.type == 'N') {
        // Numbers stand right-aligned; surrounding blanks do not count.
        while (len > 0 && src[0] == ' ') {
            ++src;
            --len;
        }
        while (len > 0 && src[len - 1] == ' ')
            --len;
        // After trimming, " 42 " in a field of 5 is stored as three blanks and "42".
        len = std::min<size_t>(len, def.len);
        std::memset(out, ' ', def.len);
        std::memcpy(out + def.len - len, src, len);
    } else {
        size_t n = std::min<size_t>(len, def.len);
        std::memcpy(out, src, n);
        std::memset(out + n, ' ', def.len - n);
    }
    data->changed = true;
}

void FIELD4::assignLong(long value)
{
    std::string text = std::to_string(value);
    if (def.type == 'M') {
        setMemo(text.data(), text.size());
        return;
    }
    // A whole number is written with the field's decimals, so 12 with two of them becomes "12.00".
    // The point and zeroes count towards the width that rightAlign checks.
    if (def.type == 'N' && def.dec > 0)
        text.append(1, '.').append(def.dec, '0');
    rightAlign(bytes(), def.len, text);
    data->changed = true;
}

// The record has no terminators, so the field is copied into text. The pointer holds until the
// next call on the same field.
const char* FIELD4::str()
{
    if (def.type == 'M') {
        text = memoData();
        return text.c_str();
    }
    text.assign(reinterpret_cast<const char*>(bytes()), def.len);
    return text.c_str();
}

long FIELD4::asLong()
{
    if (def.type == 'M') {
        const std::string& m = memoData();
        return parseLong(m.data(), m.size());
    }
    return parseLong(reinterpret_cast<const char*>(bytes()), def.len);
}

// Reads the memo on first use, through the block reference in the record buffer, and then answers
// from memory until resetMemos. A table without a memo file gives an empty string.
const std::string& FIELD4::memoData()
{
    if (memoLoaded)
        return memo;
    // Loaded only once read: a failed read fails again rather than passing for an empty memo.
    memo = data->memo ? data->memo->read(bytes()) : std::string();
    memoLoaded = true;
    return memo;
}

// Changes memory only. The memo file is written together with the record, by writeCurrent, append
// or rewrite.
void FIELD4::setMemo(const char* src, size_t len)
{
    memo.assign(src, len);
    memoLoaded = true;
    memoChanged = true;
    data->changed = true;
}

// ---- DATA4::Access ----

DATA4::Access::Access(DATA4& data, bool write) : data_(data), write_(write)
{
    // Set before any write is tried, so that close also syncs after a write that failed halfway.
    if (write)
        data.unsynced = true;
    // The table lock is already held by this handle, and what it remembers was refreshed when it
    // was taken.
    if (data.lockAll)
        return;
    // Each round locks the file and checks that it is still the table; a replaced file is
    // reopened, and the new one has to be locked and checked in turn. The fifth replaced file in a
    // row ends the attempt.
    for (int attempt = 0;; ++attempt) {
        if (!takeLock(data.dbf, write, data.c4->lockAttempts))
            throw DbError(r4locked, "\"" + data.dbfPath() + "\" is locked by another handle");
        locked_ = true;
        bool current = false;
        try {
            current = data.refresh();
        } catch (...) {
            // The destructor does not run for an object whose constructor throws, so the lock is
            // given back here.
            data.dbf.unlock();
            locked_ = false;
            throw;
        }
        if (current)
            return;
        // The file was replaced by a packed one: open that and lock it instead.
        data.dbf.unlock();
        locked_ = false;
        if (attempt > 3)
            throw DbError(e4open, "\"" + data.dbfPath() + "\" keeps being replaced");
        data.reopen();
    }
}

// Releases only a lock this object took itself. Index changes are not committed here; a writer has
// to call commit before the scope ends.
DATA4::Access::~Access()
{
    if (locked_)
        data_.dbf.unlock();
}

// Under lockAll the index changes stay in memory until flushAll, unlock, close or closeIndex
// commits them.
void DATA4::Access::commit()
{
    if (write_ && !data_.lockAll)
        data_.commitIndexes();
}

// ---- DATA4 ----

std::unique_ptr<DATA4> DATA4::open(CODE4* c4, const std::string& name)
{
    std::string ext = dbase::extensionOf(name);
    std::string wanted = ext.empty() ? name + ".DBF" : name;
    std::string path = dbase::findFileNoCase(wanted);
    if (path.empty())
        throw DbError(e4open, "table \"" + wanted + "\" does not exist");
    auto d = std::make_unique<DATA4>();
    d->c4 = c4;
    d->dbfExt = dbase::extensionOf(path);
    d->base = path.substr(0, path.size() - d->dbfExt.size());
    d->dbf = dbase::OsFile::openExisting(path);
    // A single attempt at a shared lock, held while the header is read, leftovers are cleared and
    // the memo file is opened.
    if (!d->dbf.tryLock(false))
        throw DbError(e4lock, "\"" + path + "\" is locked by another process");
    std::vector<uint8_t> h = readHeader(d->dbf);
    d->header = dbase::parseDbfHeader(h.data(), h.size(), d->dbf.size(), path);
    d->headerPrefix.assign(h.begin(), h.begin() + dbase::DbfHeader::kPrefixSize);
    // Needs the lock, the parsed header and the saved prefix, so it comes after all three.
    d->clearInterruptedWrites();
    if (d->header.hasMemo()) {
        std::string memoPath = dbase::findFileNoCase(d->siblingPath(".FPT"));
        if (memoPath.empty())
            throw DbError(e4open, "the memo file of \"" + path + "\" does not exist");
        d->memo = std::make_unique<dbase::MemoFile>(dbase::MemoFile::open(memoPath));
    }
    d->dbf.unlock();
    for (const dbase::DbfField& f : d->header.fields) {
        auto field = std::make_unique<FIELD4>();
        // A plain back pointer: the fields belong to the DATA4, which stays at its heap address.
        field->data = d.get();
        field->def = f;
        d->fields.push_back(std::move(field));
    }
    // Starts as blanks with no record loaded; diskRecord must match it, since it is what a dropped
    // change is restored from.
    d->record.assign(d->header.recordLen, ' ');
    d->diskRecord = d->record;
    return d;
}

// Definitions are checked and existing files refused before anything is written. Each file is then
// completed under another name and published, and the finished table is opened the usual way.
std::unique_ptr<DATA4> DATA4::create(CODE4* c4, const std::string& name, const FIELD4INFO* fieldInfo,
                                     const TAG4INFO* tagInfo)
{
    std::vector<dbase::DbfField> fields = dbase::fieldsFromInfo(fieldInfo);
    std::vector<dbase::TagDefinition> tags = dbase::tagsFromInfo(tagInfo, fields);
    std::string ext = dbase::extensionOf(name);
    std::string base = name.substr(0, name.size() - ext.size());
    std::string dbfPath = ext.empty() ? name + ".DBF" : name;
    std::string likeExt = ext.empty() ? ".DBF" : ext;
    std::string memoPath = dbase::withExtension(base, ".FPT", likeExt);
    std::string indexPath = dbase::withExtension(base, ".CDX", likeExt);
    bool hasMemo = std::any_of(fields.begin(), fields.end(), [](const dbase::DbfField& f) { return f.type == 'M'; });

    std::vector<std::string> wanted{dbfPath};
    if (hasMemo)
        wanted.push_back(memoPath);
    if (!tags.empty())
        wanted.push_back(indexPath);
    for (const std::string& p : wanted) {
        std::string existing = dbase::findFileNoCase(p);
        if (!existing.empty())
            throw DbError(e4create, "cannot create \"" + p + "\": \"" + existing + "\" exists");
    }

    // Memo and index first: the data file's appearance is what makes the table exist.
    std::vector<std::string> made;
    // The contents are synced before the file gets its name, so the name never stands for a
    // half-written file.
    auto place = [&](const std::string& path, const std::vector<uint8_t>& bytes) {
        dbase::OsFile f = dbase::OsFile::createBeside(path);
        try {
            f.writeAll(0, bytes.data(), bytes.size());
            f.sync();
            f.publish(path);
        } catch (...) {
            f.discard();
            throw;
        }
        made.push_back(path);
    };
    try {
        if (hasMemo)
            place(memoPath, dbase::MemoFile::emptyFile());
        if (!tags.empty())
            place(indexPath, dbase::buildIndexFile(tags, fields, [](const auto&) {}));
        std::vector<uint8_t> header =
            dbase::buildDbfHeader(fields, 0, tags.empty() ? uint8_t(0) : dbase::DbfHeader::kFlagIndex);
        // An empty table is its header plus the end mark, the size that clearInterruptedWrites
        // accepts as complete.
        header.push_back(kEndMark);
        place(dbfPath, header);
    } catch (...) {
        // Without this, the files already published would make a second attempt fail the existence
        // check above.
        for (const std::string& p : made)
            ::unlink(p.c_str());
        throw;
    }

    std::unique_ptr<DATA4> d = open(c4, dbfPath);
    // open attaches no index, so the new one is attached here.
    if (!tags.empty()) {
        d->indexes.push_back(INDEX4::open(d.get(), indexPath, d->header.fields));
    }
    return d;
}

std::string DATA4::siblingPath(const char* ext) const { return dbase::withExtension(base, ext, dbfExt); }

// Returns null for an unknown name; the pointer belongs to this object.
FIELD4* DATA4::field(const std::string& name)
{
    int i = header.fieldIndex(name);
    return i < 0 ? nullptr : fields[static_cast<size_t>(i)].get();
}

// The name sought is upper-cased and compared exactly with the stored names. The first match in
// the order the indexes were opened wins, and null means none.
TAG4* DATA4::tag(const std::string& name)
{
    std::string u = name;
    for (char& c : u)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (auto& index : indexes) {
        for (auto& t : index->tags) {
            if (t->name == u)
                return t.get();
        }
    }
    return nullptr;
}

std::vector<TAG4*> DATA4::liveTags()
{
    std::vector<TAG4*> out;
    for (auto& index : indexes) {
        for (auto& t : index->tags)
            out.push_back(t.get());
    }
    return out;
}

// Brings the record count and the indexes up to date with what other handles wrote, and returns
// false if this file has been replaced. The caller must hold a lock, or the answer could be out of
// date at once.
bool DATA4::refresh()
{
    uint8_t prefix[dbase::DbfHeader::kPrefixSize];
    dbf.readExact(0, prefix, sizeof prefix, "header");
    if (prefix[0] == kReplacedVersion)
        return false;
    // This handle's own header writes also update headerPrefix, so a difference comes from
    // elsewhere.
    bool othersWrote = std::memcmp(prefix, headerPrefix.data(), sizeof prefix) != 0;
    if (othersWrote) {
        uint32_t count = dbase::getLE32(prefix + 4);
        // Computed in 64 bits, as count times record length can exceed 32.
        uint64_t needed = header.headerLen + uint64_t(count) * header.recordLen;
        if (needed > dbf.size())
            throw DbError(e4data, "\"" + dbfPath() + "\" counts " + std::to_string(count) +
                                      " records but is too short for them");
        header.recCount = count;
        headerPrefix.assign(prefix, prefix + sizeof prefix);
    }
    for (auto& index : indexes) {
        uint8_t h[16];
        index->file.readExact(0, h, sizeof h, "index header");
        uint32_t counter = dbase::getLE32(h + dbase::CdxTagHeader::kCounterOffset);
        // The index was rebuilt into a new file under the same path, so the open file is the old
        // one and must be exchanged before reloading.
        if (counter == INDEX4::kReplaced) {
            std::string path = index->file.path();
            index->file = dbase::OsFile::openExisting(path);
            // A reload is also forced when only the data file's prefix changed, even if the
            // index's counter did not.
            index->reload(header.fields);
        } else if (counter != index->counter || othersWrote) {
            index->reload(header.fields);
        }
    }
    return true;
}

// Opens the file that now has the table's name. It is read and compared in locals first, so a file
// that cannot be read or has another layout leaves the handle's header and file as they were. The
// new file is not locked yet; the caller does that.
void DATA4::reopen()
{
    std::string path = dbfPath();
    dbase::OsFile f = dbase::OsFile::openExisting(path);
    std::vector<uint8_t> h = readHeader(f);
    dbase::DbfHeader fresh = dbase::parseDbfHeader(h.data(), h.size(), f.size(), path);
    if (!sameLayout(fresh, header))
        throw DbError(e4data, "\"" + path + "\" was replaced by a table of another layout");
    dbf = std::move(f);
    header = fresh;
    headerPrefix.assign(h.begin(), h.begin() + dbase::DbfHeader::kPrefixSize);
    for (auto& index : indexes) {
        std::string ipath = index->file.path();
        index->file = dbase::OsFile::openExisting(ipath);
        index->reload(header.fields);
    }
    // The replacement may hold fewer records. A position past its end becomes no position, with a
    // blank buffer.
    if (recNo > static_cast<long>(header.recCount)) {
        recNo = 0;
        eof = bof = false;
        std::fill(record.begin(), record.end(), ' ');
        diskRecord = record;
        resetMemos();
    }
}

void DATA4::clearInterruptedWrites()
{
    // While this handle holds a lock on the file that has the table's name, no other handle is
    // in a write, so nothing found now is still being written.
    if (!dbf.sameFileAs(dbfPath()))
        return;
    dbase::removeLeftoversOf(dbfPath());
    std::string index = dbase::findFileNoCase(siblingPath(".CDX"));
    dbase::removeLeftoversOf(index.empty() ? siblingPath(".CDX") : index);

    // Anything past the counted records but the end mark is an append that was never committed
    // (or damage): it goes, so that readers that go by the count and readers that read up to the
    // end mark see the same records. A file without the end mark is as some writers leave it.
    uint64_t end = header.headerLen + uint64_t(header.recCount) * header.recordLen;
    // With a header of 100 bytes and 3 records of 20, the records end at 160, so a complete file
    // has 160 bytes, or 161 with the end mark.
    uint64_t size = dbf.size();
    if (size == end)
        return;
    uint8_t last = 0;
    if (size == end + 1 && dbf.readUpTo(end, &last, 1) == 1 && last == kEndMark)
        return;
    // With other handles open, the next open that has the table to itself does it.
    if (dbf.readOnly() || !dbf.tryLock(true))
        return;
    // The mark is written before the cut. If the cut never happens, the mark already stands right
    // after the last counted record.
    dbf.writeAll(end, &kEndMark, 1);
    dbf.truncate(end + 1);
}

// Sizes reads at about 64 KiB: records of 100 bytes come 655 at a time. A small table needs no
// more than its own count, and an empty one still gives 1, so that buffers are not empty.
size_t DATA4::recordsPerRead() const
{
    size_t per = std::max<size_t>(1, kScanBytes / header.recordLen);
    return std::max<size_t>(1, std::min<size_t>(per, header.recCount));
}

// Has to follow each replacement of the record buffer; otherwise memoData would go on giving the
// previous record's memo.
void DATA4::resetMemos()
{
    for (auto& f : fields) {
        f->memoLoaded = false;
        f->memoChanged = false;
        f->memo.clear();
    }
}

// Replaces the buffer and clears all pending state, so changes must have been flushed before.
// Callers hold a lock. The error speaks of an index because go, skip and top check plain record
// numbers themselves.
void DATA4::loadRecord(uint32_t recno)
{
    if (recno < 1 || recno > header.recCount)
        throw DbError(e4index, "an index of \"" + dbfPath() + "\" names record " + std::to_string(recno) +
                                   ", past the last record " + std::to_string(header.recCount));
    dbf.readExact(header.recordOffset(recno), record.data(), record.size(), "records");
    diskRecord = record;
    recNo = recno;
    eof = bof = false;
    changed = false;
    appendPending = false;
    resetMemos();
}

// The position is one past the last record, so skipping back by 1 reaches the last one. In an
// empty table both bof and eof are set.
void DATA4::goEof()
{
    recNo = static_cast<long>(header.recCount) + 1;
    eof = true;
    bof = header.recCount == 0;
    changed = false;
    appendPending = false;
    std::fill(record.begin(), record.end(), ' ');
    diskRecord = record;
    resetMemos();
}

// Writes only the first 8 bytes, which hold the date and the record count. headerPrefix takes them
// over once the write has succeeded, so that refresh does not mistake them for another handle's
// work.
void DATA4::writeHeaderPrefix()
{
    uint8_t prefix[8];
    std::memcpy(prefix, headerPrefix.data(), sizeof prefix);
    dbase::stampDbfDate(prefix);
    dbase::putLE32(prefix + 4, header.recCount);
    dbf.writeAll(0, prefix, sizeof prefix);
    std::memcpy(headerPrefix.data(), prefix, sizeof prefix);
}

void DATA4::commitIndexes()
{
    for (auto& index : indexes)
        index->commit();
}

// Visits the records in number order, deleted ones included. The pointer passed to the callback is
// valid only during that call, because the buffer is reused.
void DATA4::scan(const std::function<void(uint32_t, const uint8_t*)>& visit)
{
    size_t per = recordsPerRead();
    std::vector<uint8_t> buf(per * header.recordLen);
    for (uint32_t first = 1; first <= header.recCount;) {
        size_t n = std::min<size_t>(per, header.recCount - first + 1);
        dbf.readExact(header.recordOffset(first), buf.data(), n * header.recordLen, "records");
        for (size_t i = 0; i < n; ++i)
            visit(first + static_cast<uint32_t>(i), buf.data() + i * header.recordLen);
        first += static_cast<uint32_t>(n);
    }
}

// The returned function refers to this object and must not outlive it.
dbase::RecordScan DATA4::scanner()
{
    return [this](const std::function<void(uint32_t, const uint8_t*)>& visit) { scan(visit); };
}

// Reads the table from the start and returns the lowest-numbered record that belongs in the tag
// with this key, or 0. The excepted record is skipped because its own entry is just being removed.
uint32_t DATA4::findQualifying(TAG4& t, const uint8_t* key, uint32_t except)
{
    std::vector<uint8_t> k(t.keyLen());
    uint32_t found = 0;
    size_t per = recordsPerRead();
    std::vector<uint8_t> buf(per * header.recordLen);
    for (uint32_t first = 1; first <= header.recCount && found == 0;) {
        size_t n = std::min<size_t>(per, header.recCount - first + 1);
        dbf.readExact(header.recordOffset(first), buf.data(), n * header.recordLen, "records");
        for (size_t i = 0; i < n && found == 0; ++i) {
            uint32_t recno = first + static_cast<uint32_t>(i);
            const uint8_t* rec = buf.data() + i * header.recordLen;
            if (recno == except || !t.qualifies(rec))
                continue;
            t.keyOf(rec, k.data());
            if (std::memcmp(k.data(), key, k.size()) == 0)
                found = recno;
        }
        first += static_cast<uint32_t>(n);
    }
    return found;
}

// A unique tag holds one record per key, the lowest-numbered. If record 7 holds the key, record 9
// is left out, while record 3 takes its place.
void DATA4::addEntry(TAG4& t, const uint8_t* key, uint32_t recno)
{
    if (!t.unique()) {
        t.insert(key, recno);
        return;
    }
    uint32_t holder = t.find(key);
    if (holder == 0) {
        t.insert(key, recno);
        return;
    }
    if (holder < recno)
        return;
    // An earlier record takes the key over, as a rebuild keeps the first record of each key.
    t.remove(key, holder);
    t.insert(key, recno);
}

// For a unique tag the file is searched for a successor, so the changed record must already be
// written. With records 3 and 7 sharing a key, removing 3 puts 7 in.
void DATA4::removeEntry(TAG4& t, const uint8_t* key, uint32_t recno)
{
    if (!t.unique()) {
        t.remove(key, recno);
        return;
    }
    if (t.find(key) != recno)
        return;  // the record was one of a key's later duplicates, never in the tag
    t.remove(key, recno);
    // The next record with the key, if any, now holds it.
    if (uint32_t next = findQualifying(t, key, recno))
        t.insert(key, next);
}

// Writes the buffer over the current record under a write lock. All unique tags are checked before
// the first write, so a refusal leaves the files unchanged.
int DATA4::writeCurrent()
{
    // What one tag has to do: whether the record belonged to it before and belongs now, with the
    // key for each state.
    struct Change {
        TAG4* tag;
        bool oldIn;
        bool newIn;
        std::vector<uint8_t> oldKey;
        std::vector<uint8_t> newKey;
    };
    auto rn = static_cast<uint32_t>(recNo);
    // The old keys come from the file, not from diskRecord, since another handle may have written
    // the record after it was loaded.
    std::vector<uint8_t> old(header.recordLen);
    dbf.readExact(header.recordOffset(rn), old.data(), old.size(), "records");
    std::vector<Change> changes;
    for (TAG4* t : liveTags()) {
        Change c{t, t->qualifies(old.data()), t->qualifies(record.data()), std::vector<uint8_t>(t->keyLen()),
                 std::vector<uint8_t>(t->keyLen())};
        t->keyOf(old.data(), c.oldKey.data());
        t->keyOf(record.data(), c.newKey.data());
        // Nothing to do if the record stays outside the tag, or stays inside with the same key.
        if (c.oldIn == c.newIn && (!c.oldIn || c.oldKey == c.newKey))
            continue;
        // Only these two codes refuse a duplicate; with any other code of a unique tag, addEntry
        // decides which record holds the key.
        if (c.newIn && (t->uniqueCode == r4unique || t->uniqueCode == e4unique)) {
            uint32_t holder = t->find(c.newKey.data());
            if (holder != 0 && holder != rn) {
                // Refused: the record keeps what the file holds.
                record = old;
                diskRecord = old;
                changed = false;
                resetMemos();
                if (t->uniqueCode == e4unique)
                    throw DbError(e4unique, "tag " + t->name + " of \"" + dbfPath() + "\" already holds that key");
                return r4unique;
            }
        }
        changes.push_back(std::move(c));
    }
    // memo->write is given the field's bytes in the record, so the memos have to be written before
    // the record is.
    for (auto& f : fields) {
        if (f->def.type == 'M' && f->memoChanged) {
            memo->write(f->memo, f->bytes());
            f->memoChanged = false;
        }
    }
    dbf.writeAll(header.recordOffset(rn), record.data(), record.size());
    // The count has not changed, so the header is rewritten only when the date in it is not
    // today's.
    uint8_t today[4]{};
    dbase::stampDbfDate(today);
    if (std::memcmp(today + 1, headerPrefix.data() + 1, 3) != 0)
        writeHeaderPrefix();
    for (Change& c : changes) {
        // The old key goes before the new one comes, so the tag does not list the record twice.
        if (c.oldIn)
            removeEntry(*c.tag, c.oldKey.data(), rn);
        if (c.newIn)
            addEntry(*c.tag, c.newKey.data(), rn);
    }
    diskRecord = record;
    changed = false;
    return r4success;
}

// Runs before each move and each structural change. A nonzero result means the change was refused
// and callers stop there; after r4unique the buffer again holds what the file has.
int DATA4::flush()
{
    if (appendPending) {
        // A started append that was never made is dropped, as moving away drops it.
        appendPending = false;
        record = diskRecord;
        changed = false;
        resetMemos();
        return r4success;
    }
    if (!changed)
        return r4success;
    // A change made with no current record has no place to be written and is dropped.
    if (recNo < 1 || recNo > static_cast<long>(header.recCount)) {
        changed = false;
        return r4success;
    }
    Access a(*this, true);
    try {
        int r = writeCurrent();
        a.commit();
        return r;
    } catch (...) {
        // The cached index may hold half of the change; read it again from the file.
        for (auto& index : indexes)
            index->dropCache();
        throw;
    }
}

// Null means record-number order. A selected tag that has vanished from its index is reported
// instead of silently falling back to that order.
TAG4* DATA4::order()
{
    if (selected && selected->gone)
        throw DbError(e4tagName, "tag " + selected->name + " no longer exists in the index of \"" + dbfPath() + "\"");
    return selected;
}

// Under lockAll the index changes were held back, so they are committed here; otherwise the
// write's own Access has already done it.
int DATA4::flushAll()
{
    int r = flush();
    if (lockAll)
        commitIndexes();
    return r;
}

// Lands on the first record, in tag order, whose key is not before the search text. With keys A
// and C, seeking B gives C and r4after; beyond the last key the position is eof.
int DATA4::seek(const char* key, size_t len)
{
    if (int r = flush())
        return r;
    Access a(*this, false);
    if (!order())
        throw DbError(e4tagName, "no tag is selected for seeking in \"" + dbfPath() + "\"");
    TAG4& t = *selected;
    // A longer search text is cut to the key length; a shorter one is compared only over its own
    // length and so finds a prefix.
    len = std::min<size_t>(len, t.keyLen());
    const auto* k = reinterpret_cast<const uint8_t*>(key);
    // A descending tag is its storage read backwards: the first key in its order that is not
    // above the search text is the last one in storage that is not above it.
    TagCursor c = t.descending() ? t.prev(t.upperBound(k, len)) : t.lowerBound(k, len, 0, false);
    if (c.atEnd()) {
        goEof();
        return r4eof;
    }
    bool match = std::memcmp(t.keyAt(c), k, len) == 0;
    loadRecord(t.recnoAt(c));
    return match ? r4success : r4after;
}

// Moves by n records in tag order, or by number when no tag is selected. Passing the end goes to
// eof, while passing the start stays on the first record with bof set.
int DATA4::skip(long n)
{
    if (int r = flush())
        return r;
    Access a(*this, false);
    // Skipping by 0 reads the current record again, which picks up changes made by other handles.
    if (n == 0) {
        if (recNo >= 1 && recNo <= static_cast<long>(header.recCount))
            loadRecord(static_cast<uint32_t>(recNo));
        return r4success;
    }
    long count = static_cast<long>(header.recCount);
    if (!order()) {
        long from = eof ? count + 1 : recNo;
        // The clamp keeps the addition from overflowing; count + 2 steps are enough to leave the
        // table from any position.
        long target = from + std::clamp(n, -count - 2, count + 2);
        if (target > count) {
            goEof();
            return r4eof;
        }
        if (target < 1) {
            if (count == 0) {
                goEof();
                return r4bof;
            }
            loadRecord(1);
            // Set after loadRecord, which clears it.
            bof = true;
            return r4bof;
        }
        loadRecord(static_cast<uint32_t>(target));
        return r4success;
    }
    TAG4& t = *selected;
    bool forward = n > 0;
    // Tag order is storage order, or storage order backwards for a descending tag.
    bool storageForward = forward != t.descending();
    auto step = [&](TagCursor c) { return storageForward ? t.next(c) : t.prev(c); };

    TagCursor c;
    if (eof && forward)
        return r4eof;
    if (eof) {
        // Backwards from past the end: the last record in tag order.
        c = t.descending() ? t.first() : t.last();
    } else if (recNo < 1) {
        // No current record: forwards starts at the first record in tag order.
        c = forward ? (t.descending() ? t.last() : t.first()) : TagCursor{};
    } else {
        // The current record's place by its key, whether or not the tag holds it (a record just
        // deleted, or one whose key did not qualify).
        std::vector<uint8_t> k(t.keyLen());
        // flush has written or dropped any change, so the buffer's key is that of the record as
        // last loaded or written.
        t.keyOf(record.data(), k.data());
        auto rn = static_cast<uint32_t>(recNo);
        TagCursor at = t.lowerBound(k.data(), k.size(), rn, true);
        bool held = !at.atEnd() && t.recnoAt(at) == rn && std::memcmp(t.keyAt(at), k.data(), k.size()) == 0;
        // If the tag does not hold the record, the cursor already stands on the entry after its
        // place, which is the first step forward. Backwards, the previous entry is right in both
        // cases.
        if (storageForward)
            c = held ? t.next(at) : at;
        else
            c = t.prev(at);
    }
    // The negation is done in unsigned arithmetic, since the most negative long has no positive
    // counterpart.
    unsigned long steps = forward ? static_cast<unsigned long>(n) : 0UL - static_cast<unsigned long>(n);
    // Counting starts at 1 because choosing c was already the first step: skip(3) moves twice more
    // here.
    for (unsigned long i = 1; i < steps && !c.atEnd(); ++i)
        c = step(c);
    if (c.atEnd()) {
        if (forward) {
            goEof();
            return r4eof;
        }
        // The first record in tag order is the last in storage for a descending tag. With no entry
        // at all, the position goes to eof although the result is r4bof.
        TagCursor firstInOrder = t.descending() ? t.last() : t.first();
        if (firstInOrder.atEnd()) {
            goEof();
            return r4bof;
        }
        loadRecord(t.recnoAt(firstInOrder));
        bof = true;
        return r4bof;
    }
    loadRecord(t.recnoAt(c));
    return r4success;
}

// A number outside the table returns r4entry and leaves the loaded record in place.
int DATA4::go(long recno)
{
    if (int r = flush())
        return r;
    Access a(*this, false);
    if (recno < 1 || recno > static_cast<long>(header.recCount))
        return r4entry;
    loadRecord(static_cast<uint32_t>(recno));
    return r4success;
}

// An empty table or an empty tag leads to eof. In a descending tag the first record is the last
// entry in storage.
int DATA4::top()
{
    if (int r = flush())
        return r;
    Access a(*this, false);
    if (!order()) {
        if (header.recCount == 0) {
            goEof();
            return r4eof;
        }
        loadRecord(1);
        return r4success;
    }
    TagCursor c = selected->descending() ? selected->last() : selected->first();
    if (c.atEnd()) {
        goEof();
        return r4eof;
    }
    loadRecord(selected->recnoAt(c));
    return r4success;
}

// The mirror of top, with the storage ends exchanged.
int DATA4::bottom()
{
    if (int r = flush())
        return r;
    Access a(*this, false);
    if (!order()) {
        if (header.recCount == 0) {
            goEof();
            return r4eof;
        }
        loadRecord(header.recCount);
        return r4success;
    }
    TagCursor c = selected->descending() ? selected->first() : selected->last();
    if (c.atEnd()) {
        goEof();
        return r4eof;
    }
    loadRecord(selected->recnoAt(c));
    return r4success;
}

// The lock is taken for its refresh, which brings in records that other handles have appended.
long DATA4::recCount()
{
    Access a(*this, false);
    return static_cast<long>(header.recCount);
}

// Turns the buffer into a draft of a new record with the current field values, with or without the
// memos. Until append is called, any flush throws the draft away.
int DATA4::appendStart(bool useMemo)
{
    if (int r = flush())
        return r;
    // Every memo is read before anything changes: a memo that cannot be read stops the copy.
    for (auto& f : fields) {
        if (useMemo && f->def.type == 'M')
            f->memoData();
    }
    for (auto& f : fields) {
        if (f->def.type != 'M')
            continue;
        if (!useMemo)
            f->memo.clear();
        // Marked as loaded because the block reference is blanked next, after which the text could
        // no longer be read from the file.
        f->memoLoaded = true;
        f->memoChanged = true;
        // Without a reference of its own, the new record does not go on pointing at the memo of
        // the record it was copied from.
        std::memset(f->bytes(), ' ', f->def.len);
    }
    // The copy must not inherit the deletion mark.
    record[0] = ' ';
    appendPending = true;
    return r4success;
}

// Clears the fields but keeps the deletion mark in byte 0. Memos count as loaded and changed, so
// the emptied text is what gets written.
void DATA4::blank()
{
    std::fill(record.begin() + 1, record.end(), ' ');
    for (auto& f : fields) {
        if (f->def.type != 'M')
            continue;
        f->memo.clear();
        f->memoLoaded = true;
        f->memoChanged = true;
    }
    changed = true;
}

// Adds the buffer as a new last record. The number is fixed only under the write lock, after the
// count has been refreshed.
int DATA4::append()
{
    if (!appendPending) {
        // Appending without d4appendStart appends the record buffer as it stands.
        for (auto& f : fields) {
            if (f->def.type == 'M')
                f->memoData();
        }
    }
    Access a(*this, true);
    // The highest record number is thus 0x7FFFFFFE, and the eof position after it still fits a
    // signed 32-bit number.
    if (header.recCount >= 0x7FFFFFFEu)
        throw DbError(e4data, "\"" + dbfPath() + "\" holds as many records as it can");
    uint32_t rn = header.recCount + 1;
    std::vector<TAG4*> tags = liveTags();
    std::vector<std::vector<uint8_t>> keys(tags.size());
    // All tags are checked before anything is written. An empty key vector marks a tag the record
    // does not qualify for.
    for (size_t i = 0; i < tags.size(); ++i) {
        TAG4& t = *tags[i];
        if (!t.qualifies(record.data()))
            continue;
        keys[i].resize(t.keyLen());
        t.keyOf(record.data(), keys[i].data());
        if ((t.uniqueCode == r4unique || t.uniqueCode == e4unique) && t.find(keys[i].data()) != 0) {
            // A refused append ends the draft and brings back the last loaded record.
            appendPending = false;
            record = diskRecord;
            changed = false;
            resetMemos();
            if (t.uniqueCode == e4unique)
                throw DbError(e4unique, "tag " + t.name + " of \"" + dbfPath() + "\" already holds that key");
            return r4unique;
        }
    }
    try {
        // The count is raised only after the memos and the record are written. If the append stops
        // before that, the bytes lie past the counted records, where clearInterruptedWrites cuts
        // them off.
        for (auto& f : fields) {
            if (f->def.type != 'M')
                continue;
            memo->write(f->memoData(), f->bytes());
            f->memoChanged = false;
        }
        // The record overwrites the old end mark, and the new mark goes out in the same write.
        std::vector<uint8_t> out(record);
        out.push_back(kEndMark);
        dbf.writeAll(header.recordOffset(rn), out.data(), out.size());
        header.recCount = rn;
        writeHeaderPrefix();
        for (size_t i = 0; i < tags.size(); ++i) {
            if (!keys[i].empty())
                addEntry(*tags[i], keys[i].data(), rn);
        }
        a.commit();
    } catch (...) {
        // The cached tags may already contain some of the new keys, so they are dropped.
        for (auto& index : indexes)
            index->dropCache();
        throw;
    }
    recNo = rn;
    eof = bof = false;
    diskRecord = record;
    changed = false;
    appendPending = false;
    return r4success;
}

// Changes only the buffer; the next flush writes the mark and pack removes the record. Nothing
// happens at eof, or with no record and no append started.
void DATA4::markDeleted()
{
    if (eof || (recNo < 1 && !appendPending))
        return;
    record[0] = '*';
    changed = true;
}

// Builds the index and writes it to a replacement file that does not have the final name yet. The
// caller commits it, or the old index stays in use.
std::unique_ptr<dbase::ReplacementFile> DATA4::writeIndexAside(const std::string& path,
                                                               const std::vector<dbase::TagDefinition>& defs,
                                                               const dbase::RecordScan& records)
{
    std::vector<uint8_t> bytes = dbase::buildIndexFile(defs, header.fields, records);
    auto fresh = std::make_unique<dbase::ReplacementFile>(path);
    fresh->file().writeAll(0, bytes.data(), bytes.size());
    return fresh;
}

void DATA4::commitIndexFile(const std::string& path, dbase::ReplacementFile& fresh)
{
    // Handles still open on the old file learn from its counter that it was replaced.
    dbase::OsFile previous;
    // The old file is opened before the commit, because afterwards the path leads to the new one.
    // Failing to open it only means that it gets no mark.
    if (!dbase::findFileNoCase(path).empty()) {
        try {
            previous = dbase::OsFile::openExisting(path);
        } catch (const DbError&) {
        }
    }
    fresh.commit();
    if (previous.isOpen() && !previous.readOnly()) {
        uint8_t mark[4];
        dbase::putLE32(mark, INDEX4::kReplaced);
        previous.writeAll(dbase::CdxTagHeader::kCounterOffset, mark, sizeof mark);
    }
}

void DATA4::rebuildIndexFile(const std::string& path, const std::vector<dbase::TagDefinition>& defs)
{
    commitIndexFile(path, *writeIndexAside(path, defs, scanner()));
}

// Without callbacks, rewrite drops the records marked as deleted and keeps the others in their
// order.
int DATA4::pack() { return rewrite(nullptr, nullptr); }

// Copies the kept records to a new file, adds the ones that fill supplies, builds the indexes for
// the result and only then swaps the files. drop returns true to leave out the record in the
// buffer; fill puts a new one there and returns false when there are no more.
int DATA4::rewrite(const std::function<bool()>& drop, const std::function<bool()>& fill)
{
    if (int r = flush())
        return r;
    Access a(*this, true);
    std::vector<uint8_t> head = readHeader(dbf);
    head.resize(header.headerLen);
    dbase::ReplacementFile fresh(dbfPath());
    // The new file is locked before it gets the table's name, and stays locked until its index
    // is rebuilt, so nobody reads it half made or with the old index.
    if (!fresh.file().tryLock(true))
        throw DbError(e4lock, "cannot lock the packed copy of \"" + dbfPath() + "\"");
    uint32_t kept = 0;
    // Records start right after the header, which is written last, when their number is known.
    uint64_t at = head.size();
    // The callbacks use the current record's buffer; a failure leaves the record as it was.
    struct RestoreRecord {
        DATA4& data;
        bool done = false;
        ~RestoreRecord()
        {
            if (done)
                return;
            data.record = data.diskRecord;
            data.changed = false;
            data.resetMemos();
        }
    } restore{*this};
    std::vector<uint8_t> out;
    // Collects records and writes them in blocks of about 64 KiB; the final block goes out
    // together with the end mark.
    auto keep = [&](const uint8_t* rec) {
        out.insert(out.end(), rec, rec + header.recordLen);
        ++kept;
        if (out.size() >= kScanBytes) {
            fresh.file().writeAll(at, out.data(), out.size());
            at += out.size();
            out.clear();
        }
    };
    scan([&](uint32_t, const uint8_t* rec) {
        if (rec[0] == '*')
            return;
        if (drop) {
            // The caller reads the record through its fields.
            std::copy(rec, rec + header.recordLen, record.begin());
            // Memos of the previously visited record are forgotten, so that the callback reads
            // those of this one.
            resetMemos();
            if (drop())
                return;
        }
        keep(rec);
    });
    bool memoWritten = false;
    while (fill) {
        std::fill(record.begin(), record.end(), ' ');
        blank();
        if (!fill())
            break;
        // New memos go to fresh blocks of the memo file, which no kept record points at.
        for (auto& f : fields) {
            if (f->def.type != 'M' || !f->memoChanged || !memo)
                continue;
            memo->write(f->memoData(), f->bytes());
            f->memoChanged = false;
            memoWritten = true;
        }
        // A deletion mark left in the buffer by fill is not kept.
        record[0] = ' ';
        keep(record.data());
    }
    changed = false;
    out.push_back(kEndMark);
    fresh.file().writeAll(at, out.data(), out.size());
    dbase::stampDbfDate(head.data());
    dbase::putLE32(head.data() + 4, kept);
    fresh.file().writeAll(0, head.data(), head.size());
    // The new records' memos reach the disk before the records that point at them.
    if (memoWritten)
        memo->sync();
    // Every index of the new records is written aside too before anything takes a table's name:
    // a disk that fills up on the way leaves the old files, whole and in step with each other.
    const uint32_t freshCount = kept;
    const uint64_t freshStart = head.size();
    dbase::RecordScan freshRecords = [&](const std::function<void(uint32_t, const uint8_t*)>& visit) {
        // header.recCount is still the old count here, but it only sets the block size; the loop
        // goes by freshCount.
        const size_t per = recordsPerRead();
        std::vector<uint8_t> buf(per * header.recordLen);
        for (uint32_t first = 1; first <= freshCount;) {
            const size_t n = std::min<size_t>(per, freshCount - first + 1);
            fresh.file().readExact(freshStart + uint64_t(first - 1) * header.recordLen, buf.data(),
                                   n * header.recordLen, "records");
            for (size_t i = 0; i < n; ++i)
                visit(first + static_cast<uint32_t>(i), buf.data() + i * header.recordLen);
            first += static_cast<uint32_t>(n);
        }
    };
    std::vector<std::unique_ptr<dbase::ReplacementFile>> freshIndexes;
    // The definitions are taken from the open tags, so the new index keeps their expressions,
    // unique codes and direction.
    for (auto& index : indexes) {
        std::vector<dbase::TagDefinition> defs;
        for (auto& t : index->tags)
            defs.push_back({t->name, t->header.keyExpr, t->header.forExpr, t->uniqueCode, t->descending()});
        freshIndexes.push_back(writeIndexAside(index->file.path(), defs, freshRecords));
    }
    // From here the packed file has the table's name, and the old record must no longer be
    // restored into the buffer.
    dbase::OsFile packed = fresh.commit();
    restore.done = true;
    // Handles still open on the old file see it marked and open the packed one.
    uint8_t mark = kReplacedVersion;
    // Marked only after the new file has taken the name, so a handle that sees the mark finds the
    // packed table when it reopens.
    dbf.writeAll(0, &mark, 1);
    // The packed file was locked above, and it is now the one that the Access or a later unlock
    // releases.
    dbf = std::move(packed);
    header.recCount = kept;
    headerPrefix.assign(head.begin(), head.begin() + dbase::DbfHeader::kPrefixSize);
    for (size_t i = 0; i < indexes.size(); ++i) {
        INDEX4& index = *indexes[i];
        std::string path = index.file.path();
        // The data file's lock is still held, so other handles cannot read the packed table with
        // an old index in between.
        commitIndexFile(path, *freshIndexes[i]);
        index.file = dbase::OsFile::openExisting(path);
        index.reload(header.fields);
    }
    // Record numbers have changed, so no position is carried over.
    recNo = 0;
    eof = bof = false;
    std::fill(record.begin(), record.end(), ' ');
    diskRecord = record;
    resetMemos();
    return r4success;
}

// Takes the exclusive lock and keeps it across calls, which lets every Access skip its own
// locking. A pending change is flushed first, under a lock of its own. Failing to get the lock
// returns r4locked.
int DATA4::lockAllRecords()
{
    if (lockAll)
        return r4success;
    if (int r = flush())
        return r;
    if (!takeLock(dbf, true, c4->lockAttempts))
        return r4locked;
    try {
        while (!refresh()) {
            dbf.unlock();
            reopen();
            if (!takeLock(dbf, true, c4->lockAttempts))
                return r4locked;
        }
    } catch (...) {
        dbf.unlock();
        throw;
    }
    // Set only once the remembered state is current, because from now on no Access refreshes it.
    lockAll = true;
    return r4success;
}

// Flushes even when no table lock is held. The index changes held back under the lock are
// committed before others can get in, and the lock is released even if that fails.
int DATA4::unlock()
{
    int r = flush();
    if (!lockAll)
        return r;
    try {
        commitIndexes();
    } catch (...) {
        lockAll = false;
        dbf.unlock();
        throw;
    }
    lockAll = false;
    dbf.unlock();
    return r;
}

// Writes what is pending, releases the table lock and syncs the files if this handle has written
// to them. Should a sync throw, unsynced stays set and another call tries again.
void DATA4::close()
{
    // Runs on each way out, an exception included, so the lock does not outlive the call.
    struct Release {
        DATA4& d;
        ~Release()
        {
            if (d.lockAll)
                d.dbf.unlock();
            d.lockAll = false;
        }
    } release{*this};
    flush();
    if (lockAll)
        commitIndexes();
    if (!unsynced)
        return;
    dbf.sync();
    if (memo)
        memo->sync();
    for (auto& index : indexes)
        index->file.sync();
    unsynced = false;
}

// An empty name means the index that shares the table's name. The returned pointer belongs to this
// object and is valid until closeIndex or a createIndex for the same file.
INDEX4* DATA4::openIndex(const std::string& name)
{
    std::string wanted = name.empty() ? siblingPath(".CDX") : name;
    if (dbase::extensionOf(wanted).empty())
        wanted += ".CDX";
    std::string path = dbase::findFileNoCase(wanted);
    if (path.empty())
        throw DbError(e4open, "index file \"" + wanted + "\" does not exist");
    for (auto& index : indexes) {
        if (index->file.path() == path)
            throw DbError(e4instance, "index file \"" + path + "\" is already open");
    }
    if (int r = flush())
        throw DbError(e4info, "the current record could not be written (" + std::to_string(r) + ")");
    Access a(*this, false);
    std::unique_ptr<INDEX4> index = INDEX4::open(this, path, header.fields);
    // Checked against the table's records before it joins the list; if this throws, the open
    // indexes stay as they were.
    index->verify(scanner());
    indexes.push_back(std::move(index));
    return indexes.back().get();
}

// Builds the index from the table's present records, replacing any file of that name, and opens
// it. The tag definitions are checked before an existing index is touched.
INDEX4* DATA4::createIndex(const std::string& name, const TAG4INFO* tagInfo)
{
    std::vector<dbase::TagDefinition> defs = dbase::tagsFromInfo(tagInfo, header.fields);
    if (defs.empty())
        throw DbError(e4tagName, "an index needs at least one tag");
    std::string production = siblingPath(".CDX");
    std::string wanted = name.empty() ? production : name;
    if (dbase::extensionOf(wanted).empty())
        wanted = dbase::withExtension(wanted, ".CDX", dbfExt);
    std::string existing = dbase::findFileNoCase(wanted);
    std::string path = existing.empty() ? wanted : existing;
    // An open index on the same path is closed first, which invalidates its INDEX4 and TAG4
    // pointers.
    for (auto it = indexes.begin(); it != indexes.end(); ++it) {
        if ((*it)->file.path() == path) {
            closeIndex(it->get());
            break;
        }
    }
    if (int r = flush())
        throw DbError(e4info, "the current record could not be written (" + std::to_string(r) + ")");
    Access a(*this, true);
    rebuildIndexFile(path, defs);
    bool isProduction = dbase::findFileNoCase(production) == path;
    // The table's header records that it has an index of its own name. Only that byte is written,
    // and the saved prefix follows it, so that refresh does not take it for another handle's
    // change.
    if (isProduction && !(headerPrefix[28] & dbase::DbfHeader::kFlagIndex)) {
        uint8_t flags = static_cast<uint8_t>(headerPrefix[28] | dbase::DbfHeader::kFlagIndex);
        dbf.writeAll(28, &flags, 1);
        headerPrefix[28] = flags;
        header.flags = flags;
    }
    indexes.push_back(INDEX4::open(this, path, header.fields));
    return indexes.back().get();
}

// A pointer that is not in the list is ignored.
void DATA4::closeIndex(INDEX4* index)
{
    for (auto it = indexes.begin(); it != indexes.end(); ++it) {
        if (it->get() != index)
            continue;
        // The selected tag belongs to this index and would dangle, so the table returns to
        // record-number order.
        if (selected && selected->index == index)
            selected = nullptr;
        // Changes held back under the table lock would be lost with the object.
        if (lockAll)
            index->commit();
        indexes.erase(it);
        return;
    }
}
