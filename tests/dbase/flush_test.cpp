// What reaches the disk and not only the files: a table that was changed flushes its data, memo
// and index files when it is closed, a table that was only read flushes nothing, and a rewrite
// flushes the memo blocks its new records point at before the new data file takes the name.
#include "DbaseTestSupport.h"

#include "tests/support/SyncRecorder.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace dbtest;

namespace {

// A NOTES table of two records with memos, closed.
std::string makeNotes(const ScratchDir& dir)
{
    Engine engine;
    std::string base = dir / "NOTES";
    DATA4* d = d4create(&engine.c4, base.c_str(), kNoteFields, kNoteTags);
    // EXPECT is used because ASSERT returns without a value, which does not compile in a function
    // that returns a string.
    EXPECT_NE(d, nullptr);
    for (long i = 1; i <= 2; ++i) {
        d4appendStart(d, 0);
        f4assign(d4field(d, "TITLE"), "T");
        f4assignLong(d4field(d, "ITEMNO"), i);
        f4memoAssignN(d4field(d, "NOTES"), "memo", 4);
        EXPECT_EQ(d4append(d), r4success);
    }
    // Closing here ends the setup's own writes before a test opens the table again and starts
    // recording.
    EXPECT_EQ(d4close(d), r4success);
    return base;
}

// One way of using an open table, with the files that closing it must then flush. The name in
// `what` also becomes part of the test's name, so it has to be unique and made of letters, digits
// or underscores.
struct CloseCase {
    const char* what;
    std::function<void(DATA4*)> use;
    std::vector<std::string> flushedOnClose;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.what; }

class FlushOnClose : public ::testing::TestWithParam<CloseCase> {};

TEST_P(FlushOnClose, OnlyAChangedTableIsFlushedWhenClosed)
{
    // Declared before the engine and therefore destroyed after it, so the folder outlives the
    // engine that works in it.
    ScratchDir dir;
    const std::string base = makeNotes(dir);
    Engine e;
    DATA4* d = d4open(&e.c4, base.c_str());
    ASSERT_NE(d, nullptr);
    ASSERT_NE(i4open(d, nullptr), nullptr);
    d4tagSelect(d, d4tag(d, "NITEM"));
    GetParam().use(d);
    // Recording starts only after use() has run, so flushes made by the use itself, such as those
    // of d4append or d4flush, stay out of the list and what remains belongs to d4close.
    testsupport::SyncRecorder flushed;
    ASSERT_EQ(d4close(d), r4success);
    EXPECT_EQ(flushed.Names(), GetParam().flushedOnClose);
}

// The lists are compared as vectors, so the order counts too: data, memo, index. All three are
// expected even where a case assigns no memo.
const std::vector<std::string> kAllThree = {"NOTES.DBF", "NOTES.FPT", "NOTES.CDX"};

INSTANTIATE_TEST_SUITE_P(Tables, FlushOnClose,
                         ::testing::Values(CloseCase{"ReadOnly",
                                                     [](DATA4* d) {
                                                         // Walks both records and reads a memo, so the data,
                                                         // index and memo files are all used, yet the
                                                         // expected list is empty.
                                                         EXPECT_EQ(d4top(d), r4success);
                                                         EXPECT_EQ(field(d, "NOTES"), "memo");
                                                         EXPECT_EQ(d4skip(d, 1), r4success);
                                                     },
                                                     {}},
                                           CloseCase{"RecordChanged",
                                                     [](DATA4* d) {
                                                         EXPECT_EQ(d4top(d), r4success);
                                                         // No d4flush follows, so the assignment is still
                                                         // pending when the test closes the table.
                                                         f4assignLong(d4field(d, "ITEMNO"), 9);
                                                     },
                                                     kAllThree},
                                           CloseCase{"RecordAppended",
                                                     [](DATA4* d) {
                                                         d4appendStart(d, 0);
                                                         f4assign(d4field(d, "TITLE"), "U");
                                                         f4assignLong(d4field(d, "ITEMNO"), 3);
                                                         EXPECT_EQ(d4append(d), r4success);
                                                     },
                                                     kAllThree},
                                           CloseCase{"RecordDeleted",
                                                     [](DATA4* d) {
                                                         EXPECT_EQ(d4top(d), r4success);
                                                         d4delete(d);
                                                         // The deletion is written out before recording
                                                         // starts, and the close must still flush all three
                                                         // files. A table therefore counts as changed until
                                                         // it is closed, not just until its record is
                                                         // written.
                                                         EXPECT_EQ(d4flush(d), r4success);
                                                     },
                                                     kAllThree}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.what); });

TEST(Flush, ARewriteFlushesItsMemosBeforeItsDataFileTakesTheName)
{
    ScratchDir dir;
    const std::string base = makeNotes(dir);
    Engine e;
    DATA4* d = d4open(&e.c4, base.c_str());
    ASSERT_NE(d, nullptr);
    ASSERT_NE(i4open(d, nullptr), nullptr);
    // Started after the table is open, and read before d4close, so the names are those of the
    // rewrite alone.
    testsupport::SyncRecorder flushed;
    bool added = false;
    // The first callback answers true throughout, and the second supplies new records: it fills
    // the fields and returns true, or returns false when there are no more.
    const int r = d4rewrite(
        d, [] { return true; },
        [&] {
            // The second call ends the adding, so exactly one record is supplied.
            if (added)
                return false;
            f4assign(d4field(d, "TITLE"), "T");
            f4assignLong(d4field(d, "ITEMNO"), 5);
            // Gives the new record a memo of its own (8 is the length of the text). That makes the
            // order matter: a data file that took the name first could point at memo blocks not
            // yet on disk.
            f4memoAssignN(d4field(d, "NOTES"), "new note", 8);
            added = true;
            return true;
        });
    ASSERT_EQ(r, r4success) << code4errorText(&e.c4);
    // The new data file and its rebuilt index are on disk when the rewrite returns, and the memo
    // its record points at went first.
    EXPECT_EQ(flushed.Names(), (std::vector<std::string>{"NOTES.FPT", "NOTES.DBF", "NOTES.CDX"}));
    ASSERT_EQ(d4close(d), r4success);
}

}  // namespace
