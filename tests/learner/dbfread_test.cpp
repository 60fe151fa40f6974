// The learner's tables as an independent reader sees them: Debian's python3-dbfread, through the
// dBase tests' dump script.
#include "LearnerTestSupport.h"

#include "foundation/GameScore.h"
#include "foundation/WORDLIST.h"
#include "learner/GameScoreTable.h"
#include "learner/NotesTable.h"
#include "learner/WordListTable.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

namespace {

// A fixed path, because the Debian package installs for the system interpreter; another python3
// found through PATH might not see the module.
const char* kPython = "/usr/bin/python3";

// Tries the import and looks at the exit status. A missing interpreter also gives a nonzero
// status, so that case skips the test too.
bool ReaderInstalled()
{
    std::string cmd = kPython;
    cmd += " -c 'import dbfread' 2>/dev/null";
    return std::system(cmd.c_str()) == 0;
}

// Returns what the command writes to standard output, or an empty string if it can't be started.
// The exit status is dropped, so a caller has to judge by the text.
std::string RunCommand(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    std::size_t n = 0;
    // Appends exactly the bytes read, which keeps zero bytes and a short last block intact.
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

TEST(LearnerDbfread, ReadsTheTablesTheLearnerDataWrites)
{
    if (!ReaderInstalled())
        GTEST_SKIP() << "python3-dbfread is not installed for " << kPython;
    testsupport::TempFolder folder;
    learner_test::Engine engine;
    const std::string path = folder.Path() + "/";
    {
        // The tables live in this inner block so that they are destroyed before the script reads
        // their files, and before the engine they point to.
        WordListTable words("Chkword");
        words.SetEngine(&engine.c4);
        ASSERT_TRUE(words.Open(path));
        WORDLIST other;
        other.Append(new int32_t(4));
        // Written first and left alone, so the live record in the result shows that deleting
        // DEFAULT doesn't touch another list.
        words.WriteListItems("ABC", "Verbs", other);
        WORDLIST items;
        for (int item : {7, 3, 9})
            items.Append(new int32_t(item));
        words.WriteListItems("ABC", "DEFAULT", items);
        // Deleting only marks the records: 7, 3 and 9 stay in the file in the order written, and
        // the reader reports them as deleted.
        words.DeleteListItems("ABC", "DEFAULT");

        NotesTable notes;
        notes.SetEngine(&engine.c4);
        ASSERT_TRUE(notes.Open(path));
        // The note is stored as UTF-16 with the low byte first and a closing zero unit, so "hi"
        // comes back as 68 00 69 00 00 00.
        notes.SetNote("ABC", "DEFAULT", 5, UnicodeString(u"hi"));

        GameScoreTable games([](UINT) { return std::string(); });
        games.SetEngine(&engine.c4);
        ASSERT_TRUE(games.Open(path));
        GameScoreList list;
        auto* score = new GameScore;
        score->mGame = "Crosswords";
        score->mTitle = "ABC";
        score->mUser = "Anna";
        score->mDate = "20061105";
        // This is 2006-11-05 14:05:09 in universal time, in seconds since 1970. The table keeps it
        // as decimal digits in a text column.
        score->mTime = 1162735509;
        score->mScore = 85;
        // Thirty characters go in, but the expected record holds only the first 20, "An other
        // label of th", although the column is 36 wide.
        std::strcpy(score->mOtherLabel, "An other label of thirty chars");
        list.Append(score);
        games.WriteScores(list);
    }

    const std::string script = MT_SOURCE_DIR "/tests/dbase/dbfread_dump.py";
    // Forcing UTF-8 makes the output independent of the locale. Sending errors to standard output
    // puts a Python traceback into the compared text, where a failure shows it.
    const std::string out = RunCommand("PYTHONIOENCODING=utf-8 " + std::string(kPython) + " " + script + " " + path +
                                       "Chkword.DBF " + path + "NOTES.DBF " + path + "GAMESC.DBF 2>&1");
    std::ostringstream want;
    want << "table Chkword.DBF TITLE:C8.0 LISTNAME:C20.0 ITEMNO:N10.0\n"
         << "live TITLE=ABC LISTNAME=Verbs ITEMNO=4\n"
         << "deleted TITLE=ABC LISTNAME=DEFAULT ITEMNO=7\n"
         << "deleted TITLE=ABC LISTNAME=DEFAULT ITEMNO=3\n"
         << "deleted TITLE=ABC LISTNAME=DEFAULT ITEMNO=9\n"
         << "table NOTES.DBF TITLE:C8.0 LISTNAME:C20.0 ITEMNO:N10.0 NOTES:M10.0\n"
         << "live TITLE=ABC LISTNAME=DEFAULT ITEMNO=5 NOTES=hex:680069000000\n"
         << "table GAMESC.DBF GAME:C20.0 TITLE:C8.0 USERNAME:C31.0 LEVEL:N5.0 DATE:D8.0 TIME:C12.0 SCORE:N6.0 "
            "CORRECTNO:N4.0 PLAYON:N4.0 FROMSEG:N4.0 TOSEG:N4.0 LISTNAME:C36.0 OTHERLABEL:C36.0 LEFTOPTION:C36.0\n"
         << "live GAME=Crosswords TITLE=ABC USERNAME=Anna LEVEL=0 DATE=2006-11-05 TIME=1162735509 SCORE=85 "
            "CORRECTNO=0 PLAYON=0 FROMSEG=0 TOSEG=0 LISTNAME= OTHERLABEL=An other label of th LEFTOPTION=\n";
    EXPECT_EQ(out, want.str());
}

}  // namespace
