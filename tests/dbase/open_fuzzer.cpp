// Opens arbitrary bytes as a table: the input is split into a data, an index and a memo file
// (two little-endian 32-bit lengths, then the data file's bytes, the index file's bytes and the
// memo file's bytes), which are written to a scratch folder and then opened, checked, rebuilt
// when refused, read through every tag and changed a little.
#include "dbase/d4all.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string scratchFolder()
{
    static std::string dir;
    if (dir.empty()) {
        // In memory where possible: rebuilt files are synced to disk, which is slow on a disk.
        char shm[] = "/dev/shm/dbase_fuzz_XXXXXX";
        char tmp[] = "/tmp/dbase_fuzz_XXXXXX";
        const char* made = mkdtemp(shm);
        if (!made)
            made = mkdtemp(tmp);
        dir = made ? made : "/tmp";
    }
    return dir;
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

void readEverything(DATA4* d)
{
    int guard = 0;
    for (int r = d4top(d); r == r4success && guard < 300; r = d4skip(d, 1), ++guard) {
        for (TAG4* t = d4tagNext(d, nullptr); t; t = d4tagNext(d, t))
            (void)t4expr(t);
        for (const char* name : {"TITLE", "LISTNAME", "ITEMNO", "NOTES", "GAME", "LEVEL", "DATE"}) {
            FIELD4* f = d4field(d, name);
            if (!f)
                continue;
            (void)f4str(f);
            (void)f4long(f);
            (void)f4memoLen(f);
            (void)f4memoPtr(f);
        }
    }
    d4skip(d, -3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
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

    std::string base = scratchFolder() + "/T";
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
    bool small = d4recCount(d) >= 0 && d4recCount(d) < 500;
    for (TAG4* t = d4tagNext(d, nullptr); t && small; t = d4tagNext(d, t)) {
        d4tagSelect(d, t);
        readEverything(d);
        d4seek(d, "");
        d4seek(d, "BOOK1");
        d4seek(d, "\xff\xff");
    }
    d4tagSelect(d, nullptr);
    if (small)
        readEverything(d);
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
        readEverything(d);
        d4pack(d);
        readEverything(d);
    }
    d4close(d);
    code4initUndo(&c4);
    return 0;
}
