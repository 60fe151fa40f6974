// The fuzz target's seeds (tests/dbase/corpus) are tables this engine writes, framed as the
// target reads them: the data file's and the index file's lengths (32-bit little-endian), then
// the data, index and memo files. This test makes them again and checks the committed copies;
// with MT_WRITE_DBASE_SEEDS=1 in the environment it writes them instead.
#include "DbaseTestSupport.h"

#include <functional>

using namespace dbtest;

namespace {

// Writes the lowest byte first, whatever the machine's own byte order: 300 becomes 44, 1, 0, 0.
void putLength(std::vector<uint8_t>& out, size_t n)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(n >> (8 * i)));
}

std::vector<uint8_t> frame(const std::string& base)
{
    std::vector<uint8_t> dbf = readFile(base + ".DBF");
    // A fixed date, so that the seeds do not change from day to day.
    dbf[1] = 124;
    // The header's date is year, month and day, with the year counted from 1900, so these bytes
    // say 31 January 2024.
    dbf[2] = 1;
    dbf[3] = 31;
    // A missing index or memo file becomes an empty vector, so its part is empty and the frame
    // keeps its shape.
    std::vector<uint8_t> cdx = fs::exists(base + ".CDX") ? readFile(base + ".CDX") : std::vector<uint8_t>();
    std::vector<uint8_t> fpt = fs::exists(base + ".FPT") ? readFile(base + ".FPT") : std::vector<uint8_t>();
    std::vector<uint8_t> out;
    putLength(out, dbf.size());
    // The memo's length is not written: whatever follows the data and the index is the memo.
    putLength(out, cdx.size());
    out.insert(out.end(), dbf.begin(), dbf.end());
    out.insert(out.end(), cdx.begin(), cdx.end());
    out.insert(out.end(), fpt.begin(), fpt.end());
    return out;
}

// The recipe for one seed. The name becomes the file's name, the fields and tags describe the
// table, and fill adds the records while the table is open.
struct Seed {
    const char* name;
    const FIELD4INFO* fields;
    const TAG4INFO* tags;
    std::function<void(DATA4*)> fill;
};

// Titles and lists repeat together after 15 records, so 150 records give the list tag many equal
// keys, while the item number keeps each key of the item tag unique.
void words(DATA4* d, int n)
{
    for (int i = 1; i <= n; ++i)
        appendWord(d, "BOOK" + std::to_string(i % 3), "LIST " + std::to_string(i % 5), i);
    // Deleting record 2 gives the tags' .NOT.deleted() filter something to leave out.
    if (n > 2) {
        d4go(d, 2);
        d4delete(d);
        d4flush(d);
    }
}

const Seed kSeeds[] = {
    {"empty", kWordFields, kWordTags, [](DATA4*) {}},
    {"words", kWordFields, kWordTags, [](DATA4* d) { words(d, 6); }},
    {"deep", kWordFields, kWordTags, [](DATA4* d) { words(d, 150); }},
    {"notes", kNoteFields, kNoteTags,
     [](DATA4* d) {
         for (int i = 1; i <= 3; ++i) {
             d4appendStart(d, 0);
             d4blank(d);
             f4assign(d4field(d, "TITLE"), "BOOK1");
             f4assign(d4field(d, "LISTNAME"), "NOTES");
             f4assignLong(d4field(d, "ITEMNO"), i);
             // The memos are 40, 80 and 120 bytes long, filled with b, c and d.
             std::string memo(static_cast<size_t>(40 * i), static_cast<char>('a' + i));
             f4memoAssignN(d4field(d, "NOTES"), memo.data(), static_cast<unsigned>(memo.size()));
             d4append(d);
         }
     }},
    {"games", kGameFields, kGameTags,
     [](DATA4* d) {
         for (int i = 0; i < 5; ++i) {
             d4appendBlank(d);
             f4assign(d4field(d, "GAME"), i % 2 ? "SPELL" : "MATCH");
             f4assign(d4field(d, "TITLE"), "BOOK1");
             f4assign(d4field(d, "USERNAME"), i < 3 ? "ANNA" : "BEN");
             f4assignLong(d4field(d, "LEVEL"), i);
             f4assign(d4field(d, "DATE"), "20240131");
             f4assignLong(d4field(d, "SCORE"), 100 - i);
             d4flush(d);
         }
     }},
};

}  // namespace

TEST(FuzzSeeds, AreTablesTheEngineWrites)
{
    bool write = std::getenv("MT_WRITE_DBASE_SEEDS") != nullptr;
    fs::path corpus = fs::path(MT_SOURCE_DIR) / "tests" / "dbase" / "corpus";
    for (const Seed& s : kSeeds) {
        // The seed's name is added because all seeds run in one test and would otherwise share a
        // folder.
        ScratchDir dir(std::string(".") + s.name);
        Engine e;
        std::string base = dir / "T";
        DATA4* d = d4create(&e.c4, base.c_str(), s.fields, s.tags);
        ASSERT_NE(d, nullptr);
        d4tagSelect(d, d4tagNext(d, nullptr));
        s.fill(d);
        // The table must be closed before frame reads its files, so that everything is on disk.
        ASSERT_EQ(d4close(d), r4success);
        std::vector<uint8_t> seed = frame(base);
        std::string path = (corpus / (std::string(s.name) + ".seed")).string();
        if (write)
            writeFile(path, seed);
        // This also runs after writing, and then checks that the seed reads back unchanged.
        EXPECT_EQ(readFile(path), seed) << path << " is not what the engine writes now";
    }
}
