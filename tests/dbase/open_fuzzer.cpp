// Opens arbitrary bytes as a table: the input is split into a data, an index and a memo file
// (two little-endian 32-bit lengths, then the data file's bytes, the index file's bytes and the
// memo file's bytes), which are written to a scratch folder and then opened, checked, rebuilt
// when refused, read through every tag and changed a little.
//
// Speed: the scratch folder is made once per process, in memory where possible, and the reads
// hold the table lock, so that a step costs one read rather than a lock, an unlock and the
// header reads of an operation that takes the lock itself.
#include "dbase/d4all.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefix = "dbase_fuzz_";
constexpr int kWalkSteps = 40;

// The folder the input's files are written to: made on the first input, removed when the
// process ends. A fuzzing process that crashes or times out ends without that, so the
// folders of processes that no longer run are removed when the next one starts.
class ScratchFolder {
public:
    ScratchFolder()
    {
        for (const char* root : {"/dev/shm", "/tmp"})
            removeOrphans(root);
        // In memory where possible: replaced files are synced to disk, which is slow on a disk.
        for (const char* root : {"/dev/shm", "/tmp"}) {
            std::string pattern = std::string(root) + "/" + kPrefix + std::to_string(getpid()) + "_XXXXXX";
            if (mkdtemp(pattern.data())) {
                mPath = pattern;
                break;
            }
        }
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!mPath.empty())
            fs::remove_all(mPath, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool ready() const { return !mPath.empty(); }
    std::string operator/(const char* name) const { return mPath + "/" + name; }

private:
    static void removeOrphans(const char* root)
    {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(root, ec)) {
            std::string name = e.path().filename().string();
            if (name.rfind(kPrefix, 0) != 0)
                continue;
            char* end = nullptr;
            long pid = std::strtol(name.c_str() + std::char_traits<char>::length(kPrefix), &end, 10);
            if (pid <= 0 || *end != '_' || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
                continue;
            std::error_code ignored;
            fs::remove_all(e.path(), ignored);
        }
    }

    std::string mPath;
};

const ScratchFolder& scratch()
{
    static const ScratchFolder folder;
    return folder;
}

void writePart(const std::string& path, const uint8_t* data, size_t size, bool present)
{
    std::remove(path.c_str());
    if (!present)
        return;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
}

uint32_t readLength(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The fields of the program's schemas that the table has.
std::vector<FIELD4*> knownFields(DATA4* d)
{
    std::vector<FIELD4*> out;
    for (const char* name : {"TITLE", "LISTNAME", "ITEMNO", "NOTES", "GAME", "LEVEL", "DATE"}) {
        if (FIELD4* f = d4field(d, name))
            out.push_back(f);
    }
    return out;
}

// Reads the table in the selected order: the first and the last records (every record of a
// small table), each field as text, number and memo, and seeks when a tag is selected.
void readOrder(DATA4* d, const std::vector<FIELD4*>& fields)
{
    auto readFields = [&] {
        for (FIELD4* f : fields) {
            (void)f4str(f);
            (void)f4long(f);
            (void)f4memoLen(f);
            (void)f4memoPtr(f);
        }
    };
    d4lockAll(d);
    int steps = 0;
    for (int r = d4top(d); r == r4success && steps < kWalkSteps; r = d4skip(d, 1), ++steps)
        readFields();
    steps = 0;
    for (int r = d4bottom(d); r == r4success && steps < kWalkSteps; r = d4skip(d, -1), ++steps)
        readFields();
    d4skip(d, 3);
    if (d4tagSelected(d)) {
        d4seek(d, "");
        d4seek(d, "BOOK1");
        d4seek(d, "\xff\xff");
    }
    d4unlock(d);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8 || !scratch().ready())
        return 0;
    size_t dbfLen = readLength(data);
    size_t cdxLen = readLength(data + 4);
    const uint8_t* p = data + 8;
    size_t left = size - 8;
    dbfLen = dbfLen > left ? left : dbfLen;
    const uint8_t* dbf = p;
    p += dbfLen;
    left -= dbfLen;
    cdxLen = cdxLen > left ? left : cdxLen;
    const uint8_t* cdx = p;
    p += cdxLen;
    left -= cdxLen;

    std::string base = scratch() / "T";
    writePart(base + ".DBF", dbf, dbfLen, true);
    writePart(base + ".CDX", cdx, cdxLen, cdxLen > 0);
    writePart(base + ".FPT", p, left, left > 0);

    CODE4 c4;
    code4initLow(&c4, nullptr, 6001);
    c4.lockAttempts = 1;
    DATA4* d = d4open(&c4, base.c_str());
    if (!d) {
        code4initUndo(&c4);
        return 0;
    }
    if (!i4open(d, nullptr)) {
        // Rebuilt as the program rebuilds a refused index, on whatever the table offers.
        static const TAG4INFO plain[] = {{"ITEM", "TITLE+LISTNAME+STR(ITEMNO,10)", ".NOT.DELETED()", r4unique, 0},
                                         {"LIST", "TITLE+LISTNAME", "!DELETED()", r4uniqueContinue, 0},
                                         {nullptr, nullptr, nullptr, 0, 0}};
        static const TAG4INFO games[] = {
            {"GLEVEL", "GAME+TITLE+USERNAME+STR(LEVEL,5)", ".NOT.DELETED()", r4uniqueContinue, r4descending},
            {nullptr, nullptr, nullptr, 0, 0}};
        if (!i4create(d, nullptr, plain))
            i4create(d, nullptr, games);
    }
    const std::vector<FIELD4*> fields = knownFields(d);
    bool small = d4recCount(d) >= 0 && d4recCount(d) < 500;
    for (TAG4* t = d4tagNext(d, nullptr); t && small; t = d4tagNext(d, t)) {
        (void)t4expr(t);
        d4tagSelect(d, t);
        readOrder(d, fields);
    }
    d4tagSelect(d, nullptr);
    if (small)
        readOrder(d, fields);
    if (small && d4tagNext(d, nullptr)) {
        d4tagSelect(d, d4tagNext(d, nullptr));
        if (d4top(d) == r4success) {
            d4delete(d);
            d4skip(d, 1);
        }
        if (d4appendBlank(d) == r4success) {
            if (FIELD4* f = d4field(d, "TITLE"))
                f4assign(f, "BOOK1");
            if (FIELD4* f = d4field(d, "NOTES"))
                f4memoAssignN(f, "memo", 4);
            d4flush(d);
        }
        readOrder(d, fields);
        d4pack(d);
        readOrder(d, fields);
    }
    d4close(d);
    code4initUndo(&c4);
    return 0;
}
