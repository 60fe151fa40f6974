// The game-score table: results written as levels of a learner's list, read back newest first
// or best first, stamped with the moment; a shortened list leaves the rows beyond it; results a
// full disk or a refusing folder could not take wait for the next save.
#include "LearnerTestSupport.h"

#include "foundation/GameScore.h"
#include "learner/GameScoreTable.h"
#include "tests/support/FailingFolders.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using learner_test::DbfRecords;
using learner_test::Engine;

namespace {

namespace fs = std::filesystem;

// Ordered by month, because MonthName indexes the array with the distance of the id from 35362.
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// Takes the place of a string lookup, so the tables in these tests can build date texts without a
// resource module. Id 35372 gives index 10, "November"; an id outside 35362 to 35373 gives an
// empty string.
std::string MonthName(UINT id) { return id >= 35362 && id <= 35373 ? kMonths[id - 35362] : ""; }

// The result is allocated here and handed to a GameScoreList; the tests never delete it
// themselves. mLevel and the display texts are left alone, since writing and reading are expected
// to supply them. mCorrect is an integer division, so a score of 85 gives 8.
GameScore* Result(const std::string& user, int score, const std::string& date, int32_t time)
{
    auto* s = new GameScore;
    s->mGame = "Crosswords";
    s->mTitle = "ABC";
    s->mUser = user;
    s->mScore = score;
    s->mDate = date;
    s->mTime = time;
    s->mCorrect = score / 10;
    s->mPlayOn = 2;
    s->mFromSeg = 3;
    s->mToSeg = 8;
    return s;
}

// Get('F') starts at the first result and Get('N') continues from the last one given, so the walk
// uses the list's own position; a null ends it, at once for an empty list.
std::vector<int> Scores(GameScoreList& list)
{
    std::vector<int> out;
    for (GameScore* s = list.Get('F'); s; s = list.Get('N'))
        out.push_back(s->mScore);
    return out;
}

class GameScoreTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument is the offset from UTC in seconds. With 0, this moment is 1162735509
        // seconds after the start of 1970, the number the tests below expect.
        platform::SetFixedLocalTime(2006, 11, 5, 14, 5, 9, 0);
        fs::create_directories(mFolder / "CfgData");
        // The engine has to be known before Open, which makes or opens the table's files through
        // it.
        mTable.SetEngine(&mEngine.c4);
        ASSERT_TRUE(mTable.Open(Folder()));
    }
    // The fixed time would otherwise stay in force for the tests that follow. GoogleTest runs
    // TearDown even when the assertion in SetUp fails.
    void TearDown() override { platform::ClearFixedLocalTime(); }

    // Spelled in lower case and with a backslash on purpose: the folder on disk is "CfgData", so
    // opening the table also depends on the path being resolved regardless of case and separator.
    std::string Folder() const { return mFolder.Path() + "/cfgdata\\"; }

    // The position in the vector becomes the level: the first result is written as level 0, the
    // next as level 1.
    void WriteScores(const std::vector<GameScore*>& results)
    {
        GameScoreList list;
        for (GameScore* r : results)
            list.Append(r);
        EXPECT_TRUE(mTable.WriteScores(list));
    }

    std::vector<int> LearnerScores(const std::string& user)
    {
        GameScoreList list;
        mTable.ReadLearnerScores("Crosswords", "ABC", user, list);
        return Scores(list);
    }

    // Members are destroyed in reverse order, so the table goes before the engine it was given,
    // and the folder with the files goes last.
    testsupport::TempFolder mFolder;
    Engine mEngine;
    GameScoreTable mTable{MonthName};
};

TEST_F(GameScoreTableTest, TheTableIsMadeInCfgData)
{
    EXPECT_TRUE(fs::exists(mFolder / "CfgData/GAMESC.DBF"));
    EXPECT_TRUE(fs::exists(mFolder / "CfgData/GAMESC.CDX"));
    EXPECT_TRUE(mTable.HasNoScores("Crosswords", "ABC", "Anna"));
}

TEST_F(GameScoreTableTest, AShorterListOverwritesItsLevelsAndLeavesTheRowsBeyondIt)
{
    WriteScores({Result("Anna", 10, "20061101", 1), Result("Anna", 20, "20061102", 2),
                 Result("Anna", 30, "20061103", 3), Result("Anna", 40, "20061104", 4),
                 Result("Anna", 50, "20061105", 5)});
    // Bob's result is also level 0. Anna's five must stay as they were, which shows that the
    // learner is part of what identifies a row.
    WriteScores({Result("Bob", 77, "20061101", 1)});
    EXPECT_EQ(LearnerScores("Anna"), (std::vector<int>{50, 40, 30, 20, 10}));

    WriteScores(
        {Result("Anna", 61, "20061106", 6), Result("Anna", 62, "20061107", 7), Result("Anna", 63, "20061108", 8)});
    // Levels 0 to 2 held 10, 20 and 30 and now hold 61, 62 and 63; levels 3 and 4 keep 40 and 50.
    // Sorted by date, 63 of 8 November comes first and 40 of 4 November last.
    EXPECT_EQ(LearnerScores("Anna"), (std::vector<int>{63, 62, 61, 50, 40}));
    EXPECT_EQ(LearnerScores("Bob"), (std::vector<int>{77}));
    mTable.Close();

    // As another dBase reader sees the file: one live row per (learner, level), levels 0 to 2
    // holding the new results and levels 3 and 4 the old ones.
    std::map<std::string, std::string> scoreOfLevel;
    int bobRows = 0;
    for (const std::string& row : DbfRecords(mFolder / "CfgData/GAMESC.DBF")) {
        // The first byte of a dBase record is its deletion flag: "*" marks a deleted row, a blank
        // a live one.
        if (row[0] == '*')
            continue;
        // The offsets add up the columns before the wanted one: the flag 1, game 20, title 8,
        // learner 31, level 5, date 8 and time 12. So the learner starts at 29, the level at 60
        // and the score at 85.
        const std::string user = row.substr(1 + 20 + 8, 4);
        const std::string level = row.substr(1 + 20 + 8 + 31, 5);
        const std::string score = row.substr(1 + 20 + 8 + 31 + 5 + 8 + 12, 6);
        if (user == "Bob ") {
            ++bobRows;
            continue;
        }
        // emplace refuses a key that is already there, so a second live row for the same level
        // fails here instead of replacing the first.
        EXPECT_TRUE(scoreOfLevel.emplace(level, score).second) << "level " << level << " twice";
    }
    EXPECT_EQ(bobRows, 1);
    const std::map<std::string, std::string> expected = {
        {"    0", "    61"}, {"    1", "    62"}, {"    2", "    63"}, {"    3", "    40"}, {"    4", "    50"}};
    EXPECT_EQ(scoreOfLevel, expected);
}

TEST_F(GameScoreTableTest, ARowHoldsEveryColumn)
{
    GameScore* r = Result("Anna", 85, "20061105", 1162735509);
    std::strcpy(r->mListName, "Verbs");
    std::strcpy(r->mOtherLabel, "An other label of thirty chars");
    std::strcpy(r->mLeftOption, "Left");
    WriteScores({r});
    mTable.Close();
    const std::vector<std::string> rows = DbfRecords(mFolder / "CfgData/GAMESC.DBF");
    ASSERT_EQ(rows.size(), 1u);
    // Texts and the time are padded on the right, the other numbers on the left. The other label
    // has 30 characters but its column takes the first 20, "An other label of th", before the
    // padding to 36.
    const std::string want = std::string(" ") + DbfTable::PadKey("Crosswords", 20) + DbfTable::PadKey("ABC", 8) +
                             DbfTable::PadKey("Anna", 31) + "    0" + "20061105" + DbfTable::PadKey("1162735509", 12) +
                             "    85" + "   8" + "   2" + "   3" + "   8" + DbfTable::PadKey("Verbs", 36) +
                             DbfTable::PadKey("An other label of th", 36) + DbfTable::PadKey("Left", 36);
    EXPECT_EQ(rows[0], want);
}

TEST_F(GameScoreTableTest, ResultsComeBackWithEveryMemberAndTheirDisplayTexts)
{
    GameScore* r = Result("Anna", 85, "20061105", 1162735509);
    std::strcpy(r->mListName, "Verbs");
    WriteScores({r});
    GameScoreList list;
    mTable.ReadLearnerScores("Crosswords", "ABC", "Anna", list);
    ASSERT_EQ(list.GetCount(), 1);
    const GameScore* s = list.Get('F');
    EXPECT_EQ(s->mGame, "Crosswords");
    EXPECT_EQ(s->mTitle, "ABC");
    EXPECT_EQ(s->mUser, "Anna");
    // Result never sets the level; 0 comes from being the first in the list.
    EXPECT_EQ(s->mLevel, 0);
    EXPECT_EQ(s->mDate, "20061105");
    EXPECT_EQ(s->mTime, 1162735509);
    EXPECT_EQ(s->mScore, 85);
    EXPECT_EQ(s->mCorrect, 8);
    EXPECT_EQ(s->mPlayOn, 2);
    EXPECT_EQ(s->mFromSeg, 3);
    EXPECT_EQ(s->mToSeg, 8);
    EXPECT_STREQ(s->mListName, "Verbs");
    EXPECT_STREQ(s->mDateText, "05 November 2006");
    EXPECT_STREQ(s->mTimeText, "14:05");
}

TEST_F(GameScoreTableTest, ALearnersResultsComeNewestFirstAndATitlesBestFirst)
{
    WriteScores({Result("Anna", 90, "20061105", 1000), Result("Anna", 40, "20061105", 3000),
                 Result("Anna", 70, "20061104", 9000)});
    WriteScores({Result("Bob", 95, "20050101", 10), Result("Bob", 60, "20061106", 10)});
    // The date decides before the time: 40 and 90 share 5 November and 40 has the later time, 3000
    // against 1000. 70 comes last in spite of its time of 9000, because its date is a day earlier.
    EXPECT_EQ(LearnerScores("Anna"), (std::vector<int>{40, 90, 70}));
    GameScoreList all;
    mTable.ReadTitleScores("Crosswords", "ABC", all);
    // Here the score alone decides, across both learners: 95 leads although it dates from 2005.
    EXPECT_EQ(Scores(all), (std::vector<int>{95, 90, 70, 60, 40}));
    GameScoreList other;
    mTable.ReadTitleScores("Crosswords", "XYZ", other);
    EXPECT_EQ(other.GetCount(), 0);
    EXPECT_FALSE(mTable.HasNoScores("Crosswords", "ABC", "Bob"));
    EXPECT_TRUE(mTable.HasNoScores("Wordorama", "ABC", "Bob"));
}

TEST_F(GameScoreTableTest, ALongLearnerNameIsCutInTheKeyAndTheRow)
{
    const std::string name = "Alexandra-Katharina Montgomery-Smythe";
    WriteScores({Result(name, 50, "20061105", 1)});
    GameScoreList list;
    mTable.ReadLearnerScores("Crosswords", "ABC", name, list);
    ASSERT_EQ(list.GetCount(), 1);
    // The name has 37 characters and the column 31. Reading with the full name still finds the
    // row, so the search must cut the name the same way as the write.
    EXPECT_EQ(list.Get('F')->mUser, name.substr(0, 31));
}

TEST_F(GameScoreTableTest, StampingTakesTheMomentAndATimeOfZeroIsTheFirstSecondOf1970)
{
    GameScore score;
    mTable.StampScore(score);
    EXPECT_EQ(score.mDate, "20061105");
    EXPECT_EQ(score.mTime, 1162735509);
    EXPECT_STREQ(score.mDateText, "05 November 2006");
    EXPECT_STREQ(score.mTimeText, "14:05");

    // Two hours ahead of UTC, so a time of 0 is shown as 02:00. The date text still says 5
    // September 2006 and not 1 January 1970, because it is made from mDate and not from mTime.
    platform::SetFixedLocalTime(2006, 9, 5, 14, 5, 9, 2 * 3600);
    WriteScores({Result("Anna", 1, "20060905", 0)});
    GameScoreList list;
    mTable.ReadLearnerScores("Crosswords", "ABC", "Anna", list);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_STREQ(list.Get('F')->mTimeText, "02:00");
    EXPECT_STREQ(list.Get('F')->mDateText, "05 September 2006");
}

// A table that could not be opened stores nothing and says so; the results wait, read as saved,
// until the table opens and a save stores them.
TEST_F(GameScoreTableTest, AClosedTableStoresNothingAndSaysSo)
{
    mTable.Close();
    EXPECT_TRUE(mTable.HasNoScores("Crosswords", "ABC", "Anna"));
    GameScoreList anna;
    anna.Append(Result("Anna", 1, "20060905", 0));
    EXPECT_FALSE(mTable.WriteScores(anna));
    EXPECT_TRUE(DbfRecords(mFolder / "CfgData/GAMESC.DBF").empty());
    EXPECT_EQ(LearnerScores("Anna"), (std::vector<int>{1}));
    EXPECT_FALSE(mTable.HasNoScores("Crosswords", "ABC", "Anna"));
    ASSERT_TRUE(mTable.Open(Folder()));
    WriteScores({Result("Bob", 77, "20061103", 4)});
    mTable.Close();
    // Two rows: Anna's result that waited while the table was closed, and Bob's that came with the
    // save.
    EXPECT_EQ(DbfRecords(mFolder / "CfgData/GAMESC.DBF").size(), 2u);
}

}  // namespace

// A full disk or a folder that refuses new files: the save says it failed, the table stays as it
// was, the results wait in the table and read as saved (also for the report of all learners), and
// the next save that can stores them with its own.
TEST_F(GameScoreTableTest, ResultsAFailedSaveCouldNotStoreWaitForTheNextSave)
{
    for (const bool fullDisk : {true, false}) {
        SCOPED_TRACE(fullDisk ? "a full disk" : "a folder that refuses new files");
        testsupport::SmallDisk disk;
        if (fullDisk && !disk.Mounted())
            GTEST_SKIP() << "no file system of the test's own can be mounted here";
        const std::string folder = fullDisk ? disk.Path() + "/" : mFolder.Path() + "/other/";
        fs::create_directories(folder);
        GameScoreTable table{MonthName};
        table.SetEngine(&mEngine.c4);
        ASSERT_TRUE(table.Open(folder));
        GameScoreList first;
        first.Append(Result("Anna", 10, "20061101", 1));
        ASSERT_TRUE(table.WriteScores(first));
        // Taken after a save that worked, so the failed saves below can be compared with it byte
        // by byte.
        const std::string stored = learner_test::ReadBytes(folder + "GAMESC.DBF");
        {
            // Held by pointer because just one of the two cases needs it; leaving the block ends
            // the refusal before Bob's save.
            std::unique_ptr<testsupport::RefusingFolder> refusing;
            if (fullDisk) {
                ASSERT_TRUE(disk.Fill());
            } else {
                refusing = std::make_unique<testsupport::RefusingFolder>(folder);
                // Without a refusal that is really in force, the failures expected below would
                // prove nothing.
                ASSERT_TRUE(refusing->Refuses());
            }
            GameScoreList anna;
            anna.Append(Result("Anna", 20, "20061102", 2));
            // The stored 10 is at level 0; this list puts 20 there and moves 10 to level 1. Reads
            // must therefore lay the waiting rows over the stored ones: 20 and 10, not 20, 10 and
            // 10.
            anna.Append(Result("Anna", 10, "20061101", 1));
            EXPECT_FALSE(table.WriteScores(anna));
            GameScoreList cleo;
            cleo.Append(Result("Cleo", 90, "20061102", 3));
            EXPECT_FALSE(table.WriteScores(cleo));
            EXPECT_EQ(learner_test::ReadBytes(folder + "GAMESC.DBF"), stored);
            EXPECT_TRUE(table.HasUnsaved());
            GameScoreList annaRead;
            table.ReadLearnerScores("Crosswords", "ABC", "Anna", annaRead);
            EXPECT_EQ(Scores(annaRead), (std::vector<int>{20, 10}));
            EXPECT_FALSE(table.HasNoScores("Crosswords", "ABC", "Cleo"));
            GameScoreList all;
            table.ReadTitleScores("Crosswords", "ABC", all);
            EXPECT_EQ(Scores(all), (std::vector<int>{90, 20, 10}));
            if (fullDisk)
                disk.Free();
        }
        GameScoreList bob;
        bob.Append(Result("Bob", 77, "20061103", 4));
        EXPECT_TRUE(table.WriteScores(bob));
        EXPECT_FALSE(table.HasUnsaved());
        table.Close();
        // A second table object has no waiting results of its own, so what it reads must come from
        // the file.
        GameScoreTable reopened{MonthName};
        reopened.SetEngine(&mEngine.c4);
        ASSERT_TRUE(reopened.Open(folder));
        GameScoreList all;
        reopened.ReadTitleScores("Crosswords", "ABC", all);
        EXPECT_EQ(Scores(all), (std::vector<int>{90, 77, 20, 10}));
    }
}
