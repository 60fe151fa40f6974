// Tables the engine writes, read back by an independent reader: Debian's python3-dbfread (data
// and memo files), through tests/dbase/dbfread_dump.py.
#include "DbaseTestSupport.h"

#include <cstdio>
#include <cstring>
#include <sstream>

using namespace dbtest;

namespace {

// Full path, so the import check and both dumps use the same interpreter, whatever PATH says.
const char* kPython = "/usr/bin/python3";

// Tries the import itself: a missing interpreter or module makes the shell return nonzero, and the
// tests are then skipped instead of failed.
bool readerInstalled()
{
    std::string cmd = kPython;
    cmd += " -c 'import dbfread' 2>/dev/null";
    return std::system(cmd.c_str()) == 0;
}

// Collects the command's standard output until it closes. The exit status is dropped and a failed
// popen gives an empty string, so callers notice a failure by comparing the text.
std::string run(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n = 0;
    // Appended by count, not as a C string, so a zero byte in the output does not cut it short.
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

// Writes bytes as two lowercase digits each behind a "hex:" prefix, the form the dump is expected
// to print memos in: "one" becomes hex:6f6e65, and an empty string just "hex:".
std::string hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out = "hex:";
    // Unsigned, because a negative char would index before the digits: 0xe9 has to give 14 and 9,
    // hence "e9".
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Appends one record with its memo. A failed ASSERT leaves only this helper, not the test that
// called it; the failure is still recorded.
void note(DATA4* d, const char* title, const char* list, long item, const std::string& text)
{
    ASSERT_EQ(d4appendStart(d, 0), r4success);
    d4blank(d);
    f4assign(d4field(d, "TITLE"), title);
    f4assign(d4field(d, "LISTNAME"), list);
    f4assignLong(d4field(d, "ITEMNO"), item);
    // The length is passed along because the text may hold zero bytes.
    f4memoAssignN(d4field(d, "NOTES"), text.data(), static_cast<unsigned>(text.size()));
    ASSERT_EQ(d4append(d), r4success);
}

}  // namespace

TEST(Dbfread, ReadsWhatTheEngineWrites)
{
    if (!readerInstalled())
        GTEST_SKIP() << "python3-dbfread is not installed for " << kPython;
    ScratchDir dir;
    Engine engine;

    DATA4* words = d4create(&engine.c4, (dir / "Chkword").c_str(), kWordFields, kWordTags);
    ASSERT_NE(words, nullptr);
    ASSERT_EQ(appendWord(words, "ABC", "DEFAULT", 7), r4success);
    ASSERT_EQ(appendWord(words, "ABC", "A B", 3), r4success);
    // The last title byte is 0xe9, which the dump must show as é in UTF-8 (c3 a9), and the number
    // fills all ten digits of ITEMNO.
    ASSERT_EQ(appendWord(words, "XYZ\xe9", "DEFAULT", 1234567890), r4success);
    // Record 2 is only marked as deleted, so it stays in the file and the dump lists it after the
    // live ones.
    ASSERT_EQ(d4go(words, 2), r4success);
    d4delete(words);
    ASSERT_EQ(d4close(words), r4success);

    // A table without records must yield its heading line and nothing more.
    DATA4* empty = d4create(&engine.c4, (dir / "Bookmark").c_str(), kWordFields, kWordTags);
    ASSERT_NE(empty, nullptr);
    ASSERT_EQ(d4close(empty), r4success);

    DATA4* notes = d4create(&engine.c4, (dir / "NOTES").c_str(), kNoteFields, kNoteTags);
    ASSERT_NE(notes, nullptr);
    // The explicit lengths keep the embedded zeros; built from the literal alone, the string would
    // end after "H".
    const std::string utf16("H\0i\0\xe9\0\0\0", 8);
    const std::string binary("second \xc8\0x", 10);
    // Long enough to span many memo blocks: with the 8-byte memo header it takes 3008 bytes, or 47
    // blocks of 64.
    const std::string longNote(3000, 'n');
    note(notes, "ABC", "DEFAULT", 7, utf16);
    note(notes, "ABC", "DEFAULT", 8, binary);
    note(notes, "ABC", "OTHER", 1, longNote);
    // Replaces the binary memo of record 2, so the dump has to follow the record to the new text.
    ASSERT_EQ(d4go(notes, 2), r4success);
    f4memoAssignN(d4field(notes, "NOTES"), "changed", 7);
    ASSERT_EQ(d4flush(notes), r4success);
    ASSERT_EQ(d4close(notes), r4success);

    DATA4* games = d4create(&engine.c4, (dir / "GAMESC").c_str(), kGameFields, kGameTags);
    ASSERT_NE(games, nullptr);
    // The fields not assigned below stay blank; the reader gives None for blank numbers and empty
    // text for blank character fields.
    ASSERT_EQ(d4appendBlank(games), r4success);
    f4assign(d4field(games, "GAME"), "SPELL");
    f4assign(d4field(games, "TITLE"), "ABC");
    f4assign(d4field(games, "USERNAME"), "Anna Smith");
    f4assignLong(d4field(games, "LEVEL"), 3);
    f4assign(d4field(games, "DATE"), "20061105");
    f4assign(d4field(games, "TIME"), "1162684800");
    f4assignLong(d4field(games, "SCORE"), -5);
    f4assign(d4field(games, "OTHERLABEL"), "twenty characters ok");
    // No flush comes first, so closing has to write the assigned fields for the dump to see them.
    ASSERT_EQ(d4close(games), r4success);

    std::string script = MT_SOURCE_DIR "/tests/dbase/dbfread_dump.py";
    // The forced encoding makes the output independent of the locale, and 2>&1 puts a Python error
    // into the compared text, where it shows in the failure message.
    std::string out =
        run("PYTHONIOENCODING=utf-8 " + std::string(kPython) + " " + script + " " + (dir / "Chkword.DBF") + " " +
            (dir / "Bookmark.DBF") + " " + (dir / "NOTES.DBF") + " " + (dir / "GAMESC.DBF") + " 2>&1");

    std::ostringstream want;
    want << "table Chkword.DBF TITLE:C8.0 LISTNAME:C20.0 ITEMNO:N10.0\n"
         << "live TITLE=ABC LISTNAME=DEFAULT ITEMNO=7\n"
         << "live TITLE=XYZ\xc3\xa9 LISTNAME=DEFAULT ITEMNO=1234567890\n"
         << "deleted TITLE=ABC LISTNAME=A B ITEMNO=3\n"
         << "table Bookmark.DBF TITLE:C8.0 LISTNAME:C20.0 ITEMNO:N10.0\n"
         << "table NOTES.DBF TITLE:C8.0 LISTNAME:C20.0 ITEMNO:N10.0 NOTES:M10.0\n"
         << "live TITLE=ABC LISTNAME=DEFAULT ITEMNO=7 NOTES=" << hex(utf16) << "\n"
         << "live TITLE=ABC LISTNAME=DEFAULT ITEMNO=8 NOTES=" << hex("changed") << "\n"
         << "live TITLE=ABC LISTNAME=OTHER ITEMNO=1 NOTES=" << hex(longNote) << "\n"
         << "table GAMESC.DBF GAME:C20.0 TITLE:C8.0 USERNAME:C31.0 LEVEL:N5.0 DATE:D8.0 TIME:C12.0 SCORE:N6.0 "
            "CORRECTNO:N4.0 PLAYON:N4.0 FROMSEG:N4.0 TOSEG:N4.0 LISTNAME:C36.0 OTHERLABEL:C36.0 LEFTOPTION:C36.0\n"
         << "live GAME=SPELL TITLE=ABC USERNAME=Anna Smith LEVEL=3 DATE=2006-11-05 TIME=1162684800 SCORE=-5 "
            "CORRECTNO=None PLAYON=None FROMSEG=None TOSEG=None LISTNAME= OTHERLABEL=twenty characters ok "
            "LEFTOPTION=\n";
    EXPECT_EQ(out, want.str());
}

TEST(Dbfread, AgreesAfterAnAppendCutShort)
{
    // An append killed after its record but before the header's count: once the engine opened
    // the table, dbfread (which reads up to the end mark, not by the count) sees the records the
    // engine counts.
    if (!readerInstalled())
        GTEST_SKIP() << "python3-dbfread is not installed for " << kPython;
    ScratchDir dir;
    std::string base = dir / "NOTES";
    {
        Engine engine;
        DATA4* notes = d4create(&engine.c4, base.c_str(), kNoteFields, kNoteTags);
        ASSERT_NE(notes, nullptr);
        note(notes, "ABC", "DEFAULT", 1, "one");
        note(notes, "ABC", "DEFAULT", 2, "two");
        ASSERT_EQ(d4close(notes), r4success);
    }
    // Taken while the header counts two records; its count is put back further down.
    const std::vector<uint8_t> counted = readFile(base + ".DBF");
    {
        Engine engine;
        DATA4* notes = d4open(&engine.c4, base.c_str());
        ASSERT_NE(notes, nullptr);
        note(notes, "ABC", "DEFAULT", 3, "three");
        ASSERT_EQ(d4close(notes), r4success);
    }
    std::vector<uint8_t> uncounted = readFile(base + ".DBF");
    // Bytes 4 to 7 of the header hold the record count. Setting them back from 3 to 2 leaves the
    // third record and the end mark in place, as if the append had died before its commit.
    std::memcpy(&uncounted[4], &counted[4], 4);
    writeFile(base + ".DBF", uncounted);

    Engine engine;
    // This open cuts the uncounted record away, so it must come before the dump; without it
    // dbfread would read on to the third record.
    DATA4* notes = d4open(&engine.c4, base.c_str());
    ASSERT_NE(notes, nullptr);
    std::string seen;
    // No index is opened, so this walks in record order. An error ends the loop like the end of
    // the table and shows up as missing lines.
    for (int r = d4top(notes); r == r4success; r = d4skip(notes, 1))
        seen += "live ITEMNO=" + std::to_string(f4long(d4field(notes, "ITEMNO"))) + "\n";
    ASSERT_EQ(d4close(notes), r4success);
    EXPECT_EQ(seen, "live ITEMNO=1\nlive ITEMNO=2\n");

    std::string script = MT_SOURCE_DIR "/tests/dbase/dbfread_dump.py";
    std::string out =
        run("PYTHONIOENCODING=utf-8 " + std::string(kPython) + " " + script + " " + (dir / "NOTES.DBF") + " 2>&1");
    // The memo of the lost append may remain in the memo file, but no record refers to it, so only
    // "one" and "two" appear.
    std::string want = "table NOTES.DBF TITLE:C8.0 LISTNAME:C20.0 ITEMNO:N10.0 NOTES:M10.0\n"
                       "live TITLE=ABC LISTNAME=DEFAULT ITEMNO=1 NOTES=" +
                       hex("one") + "\nlive TITLE=ABC LISTNAME=DEFAULT ITEMNO=2 NOTES=" + hex("two") + "\n";
    EXPECT_EQ(out, want);
}
