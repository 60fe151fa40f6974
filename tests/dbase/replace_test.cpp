// Files replaced whole (the data file by a pack or a rewrite, an index by a rebuild): the new
// file keeps the old one's permission bits, a rewrite changes the records all at once or not at
// all (also on a full disk), and what an interrupted replacement left beside the table is removed
// on the next open.
#include "DbaseTestSupport.h"

#include "platform/fs/AtomicFile.h"
#include "tests/support/FailingFolders.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

using namespace dbtest;

namespace {

unsigned modeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

std::vector<std::string> namesIn(const ScratchDir& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A NOTES table of three records, the second deleted, closed.
std::string makeNotes(const ScratchDir& dir)
{
    Engine engine;
    std::string base = dir / "NOTES";
    DATA4* d = d4create(&engine.c4, base.c_str(), kNoteFields, kNoteTags);
    EXPECT_NE(d, nullptr);
    for (long i = 1; i <= 3; ++i) {
        d4appendStart(d, 0);
        f4assign(d4field(d, "TITLE"), "T");
        f4assignLong(d4field(d, "ITEMNO"), i);
        f4memoAssignN(d4field(d, "NOTES"), "memo", 4);
        EXPECT_EQ(d4append(d), r4success);
    }
    EXPECT_EQ(d4go(d, 2), r4success);
    d4delete(d);
    EXPECT_EQ(d4close(d), r4success);
    return base;
}

// The new files a pack and an index rebuild were writing when their process died: made in a
// child process that ends before it could commit or remove them.
void leaveReplacementsOf(const std::vector<std::string>& paths)
{
    pid_t pid = fork();
    if (pid == 0) {
        for (const std::string& p : paths) {
            auto* f = new platform::AtomicFile(p);
            if (!f->Write("half", 4))
                _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace

TEST(Replace, NewFilesKeepTheOldFilesPermissions)
{
    struct Case {
        const char* what;
        std::function<bool(DATA4*)> replace;
    };
    const Case cases[] = {
        {"pack", [](DATA4* d) { return d4pack(d) == r4success; }},
        {"rewrite", [](DATA4* d) { return d4rewrite(d, {}, {}) == r4success; }},
        {"index rebuild", [](DATA4* d) { return i4create(d, nullptr, kNoteTags) != nullptr; }},
    };
    for (const Case& c : cases) {
        for (unsigned mode : {0600u, 0640u, 0664u}) {
            ScratchDir dir("." + std::to_string(mode) + c.what);
            std::string base = makeNotes(dir);
            for (const char* ext : {".DBF", ".CDX", ".FPT"})
                ASSERT_EQ(::chmod((base + ext).c_str(), mode), 0);
            Engine e;
            DATA4* d = d4open(&e.c4, base.c_str());
            ASSERT_NE(d, nullptr);
            ASSERT_NE(i4open(d, nullptr), nullptr);
            ASSERT_TRUE(c.replace(d)) << c.what << ": " << code4errorText(&e.c4);
            ASSERT_EQ(d4close(d), r4success);
            for (const char* ext : {".DBF", ".CDX", ".FPT"})
                EXPECT_EQ(modeOf(base + ext), mode) << c.what << " " << ext;
            EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"NOTES.CDX", "NOTES.DBF", "NOTES.FPT"})) << c.what;
        }
    }
}

TEST(Replace, LeftoversOfAnInterruptedReplacementAreRemovedOnOpen)
{
    ScratchDir dir;
    std::string base = makeNotes(dir);
    struct Case {
        const char* name;
        bool leftover;
    };
    const Case cases[] = {
        {".NOTES.DBF.a1B2c3", true},  {".NOTES.CDX.Zz09yY", true},
        {".NOTES.DBF.abc", false},    {".NOTES.DBF.a1B2c3d", false},
        {".NOTES.DBF.a1-2c3", false}, {"NOTES.DBF.tmp", false},
        {".NOTES.FPT.a1B2c3", false}, {".OTHER.DBF.a1B2c3", false},
        {".notes.dbf.qwerty", false},  // another table where names keep their case
        {"NOTES.DBF.bak", false},
    };
    // Nothing is removed while another handle holds the table's write lock, as a pack does.
    Engine packing;
    DATA4* busy = d4open(&packing.c4, base.c_str());
    ASSERT_NE(busy, nullptr);
    ASSERT_EQ(d4lockAll(busy), r4success);
    for (const Case& c : cases)
        writeFile(dir / c.name, {1, 2, 3});
    leaveReplacementsOf({base + ".DBF", base + ".CDX"});
    const std::vector<std::string> planted = namesIn(dir);
    ASSERT_EQ(planted.size(), 3 + std::size(cases) + 2);
    {
        Engine e;
        EXPECT_EQ(d4open(&e.c4, base.c_str()), nullptr);
        EXPECT_EQ(e.c4.errorCode, e4lock);
        EXPECT_EQ(namesIn(dir), planted);
    }
    ASSERT_EQ(d4close(busy), r4success);
    Engine e;
    DATA4* d = d4open(&e.c4, base.c_str());
    ASSERT_NE(d, nullptr) << code4errorText(&e.c4);
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(dir / c.name), !c.leftover) << c.name;
    std::vector<std::string> kept;
    for (const Case& c : cases) {
        if (!c.leftover)
            kept.push_back(c.name);
    }
    kept.insert(kept.end(), {"NOTES.CDX", "NOTES.DBF", "NOTES.FPT"});
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(namesIn(dir), kept);
    EXPECT_EQ(d4recCount(d), 3);
}

namespace {

// (item, note) of each record in the order of the selected tag.
std::vector<std::pair<long, std::string>> notesInOrder(DATA4* d)
{
    std::vector<std::pair<long, std::string>> out;
    for (int r = d4top(d); r == r4success; r = d4skip(d, 1)) {
        FIELD4* note = d4field(d, "NOTES");
        out.emplace_back(f4long(d4field(d, "ITEMNO")), std::string(f4memoPtr(note), f4memoLen(note)));
    }
    return out;
}

}  // namespace

TEST(Replace, ARewriteDropsAndAddsRecordsInOneStep)
{
    ScratchDir dir;
    std::string base = makeNotes(dir);
    Engine e;
    DATA4* d = d4open(&e.c4, base.c_str());
    ASSERT_NE(d, nullptr);
    ASSERT_NE(i4open(d, nullptr), nullptr);
    d4tagSelect(d, d4tag(d, "NITEM"));
    // Another handle open on the old files meanwhile sees the new table afterwards.
    Engine other;
    DATA4* reader = d4open(&other.c4, base.c_str());
    ASSERT_NE(reader, nullptr);
    ASSERT_NE(i4open(reader, nullptr), nullptr);
    d4tagSelect(reader, d4tag(reader, "NITEM"));

    std::vector<long> seen;
    long next = 7;
    int r = d4rewrite(
        d,
        [&] {
            seen.push_back(f4long(d4field(d, "ITEMNO")));
            return f4long(d4field(d, "ITEMNO")) == 3;
        },
        [&] {
            if (next < 5)
                return false;
            f4assign(d4field(d, "TITLE"), "T");
            f4assignLong(d4field(d, "ITEMNO"), next);
            const std::string note = "note " + std::to_string(next);
            f4memoAssignN(d4field(d, "NOTES"), note.data(), static_cast<unsigned>(note.size()));
            --next;
            return true;
        });
    ASSERT_EQ(r, r4success) << code4errorText(&e.c4);
    // The deleted record is not offered; it goes as in a pack.
    EXPECT_EQ(seen, (std::vector<long>{1, 3}));
    const std::vector<std::pair<long, std::string>> expected = {
        {1, "memo"}, {5, "note 5"}, {6, "note 6"}, {7, "note 7"}};
    EXPECT_EQ(notesInOrder(d), expected);
    EXPECT_EQ(d4recCount(d), 4);
    EXPECT_EQ(notesInOrder(reader), expected);
    ASSERT_EQ(d4close(reader), r4success);
    ASSERT_EQ(d4close(d), r4success);

    // Opened afresh, the index agrees with the records.
    Engine again;
    d = d4open(&again.c4, base.c_str());
    ASSERT_NE(d, nullptr);
    ASSERT_NE(i4open(d, nullptr), nullptr) << code4errorText(&again.c4);
    d4tagSelect(d, d4tag(d, "NITEM"));
    EXPECT_EQ(notesInOrder(d), expected);
    EXPECT_EQ(d4close(d), r4success);
}

TEST(Replace, ARewriteThatFailsLeavesTheTableAsItWas)
{
    ScratchDir dir;
    std::string base = makeNotes(dir);
    const std::vector<uint8_t> before = readFile(base + ".DBF");
    Engine e;
    DATA4* d = d4open(&e.c4, base.c_str());
    ASSERT_NE(d, nullptr);
    ASSERT_NE(i4open(d, nullptr), nullptr);
    d4tagSelect(d, d4tag(d, "NITEM"));
    ASSERT_EQ(d4go(d, 3), r4success);
    int added = 0;
    int r = d4rewrite(
        d, [] { return true; },
        [&] {
            if (++added == 2)
                throw std::runtime_error("the caller gave up");
            f4assignLong(d4field(d, "ITEMNO"), 9);
            return true;
        });
    EXPECT_LT(r, 0);
    EXPECT_EQ(readFile(base + ".DBF"), before);
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"NOTES.CDX", "NOTES.DBF", "NOTES.FPT"}));
    // The current record is still the one it was, unchanged, and the table goes on working.
    EXPECT_EQ(d4recNo(d), 3);
    EXPECT_EQ(f4long(d4field(d, "ITEMNO")), 3);
    EXPECT_EQ(notesInOrder(d), (std::vector<std::pair<long, std::string>>{{1, "memo"}, {3, "memo"}}));
    EXPECT_EQ(d4close(d), r4success);
}

namespace {

// Item numbers of a word table in the order of its selected tag.
std::vector<long> itemsInOrder(DATA4* d)
{
    std::vector<long> items;
    for (int at = d4top(d); at == r4success; at = d4skip(d, 1))
        items.push_back(f4long(d4field(d, "ITEMNO")));
    return items;
}

// Drops item 1 of the word table and adds the items 9, 8 and 7.
int dropOneAddThree(DATA4* d)
{
    long next = 9;
    return d4rewrite(
        d, [&] { return f4long(d4field(d, "ITEMNO")) == 1; },
        [&] {
            if (next < 7)
                return false;
            f4assign(d4field(d, "TITLE"), "T");
            f4assign(d4field(d, "LISTNAME"), "DEFAULT");
            f4assignLong(d4field(d, "ITEMNO"), next--);
            return true;
        });
}

}  // namespace

TEST(Replace, ARewriteOnAFullDiskLeavesTheTableAndItsIndexAsTheyWere)
{
    // The new data file fits in the room left or nothing fits: either way the table's files stay
    // the old ones, in step with each other, and the rewrite says it failed.
    struct Case {
        const char* what;
        uint64_t leave;
    };
    const Case cases[] = {{"a full disk", 0}, {"room for the new data file only", 4096}};
    for (const Case& c : cases) {
        testsupport::SmallDisk disk;
        if (!disk.Mounted())
            GTEST_SKIP() << "no file system of the test's own can be mounted here";
        const std::string base = disk.Path() + "/Chkword";
        Engine e;
        DATA4* d = d4create(&e.c4, base.c_str(), kWordFields, kWordTags);
        ASSERT_NE(d, nullptr) << code4errorText(&e.c4);
        for (long item : {3, 1, 2})
            ASSERT_EQ(appendWord(d, "T", "DEFAULT", item), r4success);
        d4tagSelect(d, d4tag(d, "WITEM"));
        const std::vector<uint8_t> data = readFile(base + ".DBF");
        const std::vector<uint8_t> index = readFile(base + ".CDX");
        ASSERT_TRUE(disk.Fill(c.leave)) << c.what;

        EXPECT_LT(dropOneAddThree(d), 0) << c.what;
        EXPECT_EQ(readFile(base + ".DBF"), data) << c.what;
        EXPECT_EQ(readFile(base + ".CDX"), index) << c.what;
        EXPECT_EQ(itemsInOrder(d), (std::vector<long>{1, 2, 3})) << c.what;

        // With room again the same rewrite goes in whole.
        disk.Free();
        ASSERT_EQ(dropOneAddThree(d), r4success) << c.what << ": " << code4errorText(&e.c4);
        ASSERT_EQ(d4close(d), r4success);
        Engine again;
        d = d4open(&again.c4, base.c_str());
        ASSERT_NE(d, nullptr);
        ASSERT_NE(i4open(d, nullptr), nullptr) << code4errorText(&again.c4);
        d4tagSelect(d, d4tag(d, "WITEM"));
        EXPECT_EQ(itemsInOrder(d), (std::vector<long>{2, 3, 7, 8, 9})) << c.what;
        EXPECT_EQ(d4close(d), r4success);
    }
}
