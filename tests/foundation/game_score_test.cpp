/*
 * Checks a score record's empty state and date text, and the order in which a list of such records
 * keeps them. The tests build records on the heap with Score() and hand them to the list by
 * pointer. Scores() then walks the list with its cursor and returns the scores, so an expected
 * order can be written as a plain vector. The sort mode is state of the list, and AddSorted
 * changes it.
 */
#include "foundation/GameScore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

GameScore* Score(const char* date, int time, int score)
{
    auto* g = new GameScore;
    g->mDate = date;
    g->mTime = time;
    g->mScore = score;
    return g;
}

std::vector<int> Scores(GameScoreList& list)
{
    std::vector<int> out;
    // 'F' moves the cursor to the first record and 'N' to the next one, until null ends the walk.
    // The caller's cursor position is lost.
    for (GameScore* g = list.Get('F'); g; g = list.Get('N'))
        out.push_back(g->mScore);
    return out;
}

}  // namespace

TEST(GameScore, NewRecordIsEmpty)
{
    GameScore g;
    EXPECT_TRUE(g.mTitle.empty() && g.mGame.empty() && g.mUser.empty() && g.mDate.empty());
    EXPECT_EQ(g.mTime, 0);
    EXPECT_EQ(g.mLevel, 0);
    EXPECT_EQ(g.mScore, 0);
    EXPECT_EQ(g.mCorrect, 0);
    EXPECT_EQ(g.mNew, 0);
    EXPECT_EQ(g.mPlayOn, 0);
    EXPECT_EQ(g.mFromSeg, 0);
    EXPECT_EQ(g.mToSeg, 0);
    for (const char* text : {g.mListName, g.mOtherLabel, g.mLeftOption, g.mDateText, g.mTimeText})
        EXPECT_STREQ(text, "");
}

TEST(GameScore, FormatDate)
{
    struct Case {
        const char* date;
        std::size_t size;
        const char* text;
    };
    // The stored date is year, month, day without separators. Size 6 leaves room for five
    // characters and the terminator, so "03/15/2002" is cut to "03/15". A date of only "2002" has
    // no month or day, yet both slashes stay.
    const Case cases[] = {
        {"20020315", 32, "03/15/2002"},
        {"20020315", 6, "03/15"},
        {"2002", 32, "//2002"},
        {"", 32, "//"},
    };
    for (const Case& c : cases) {
        GameScore g;
        g.mDate = c.date;
        char buffer[32];
        g.FormatDate(buffer, c.size);
        EXPECT_STREQ(buffer, c.text) << c.date;
    }
}

TEST(GameScoreList, EqualDatesSortByScoreInBothOrders)
{
    // Date and time are equal here, so the score decides in either mode: 90 comes first although
    // 80 went in before it.
    for (int mode : {GameScoreList::kByScore, GameScoreList::kByDate}) {
        GameScoreList list;
        list.SetSortMode(mode);
        list.InsertSorted(Score("20020101", 1000, 80));
        list.InsertSorted(Score("20020101", 1000, 90));
        EXPECT_EQ(Scores(list), (std::vector<int>{90, 80})) << mode;
    }
}

TEST(GameScoreList, CompareOrders)
{
    GameScoreList list;
    GameScore older, newer, laterTime, other;
    older.mDate = "20011231";
    older.mScore = 95;
    newer.mDate = "20020101";
    newer.mScore = 50;
    laterTime.mDate = "20020101";
    laterTime.mTime = 5;
    laterTime.mScore = 10;
    // A negative result puts the first argument earlier. Newer dates come first, and on one date
    // the later time wins even with the lower score, 10 against 50.
    EXPECT_LT(list.CompareByDate(&newer, &older), 0);
    EXPECT_GT(list.CompareByDate(&older, &newer), 0);
    EXPECT_LT(list.CompareByDate(&laterTime, &newer), 0);
    EXPECT_LT(list.CompareByScore(&older, &newer), 0);
    other = GameScore();
    EXPECT_EQ(list.CompareByDate(&other, &other), 0);
    // Under mode 7 two records that differ in both date and score compare as equal.
    list.SetSortMode(7);
    EXPECT_EQ(list.Compare(&older, &newer), 0);
}

TEST(GameScoreList, AddSortedIsNewestFirst)
{
    GameScoreList list;
    // Starting in score mode lets the check below show that AddSorted itself switches the list to
    // date mode.
    list.SetSortMode(GameScoreList::kByScore);
    list.AddSorted(Score("20020101", 0, 1));
    list.AddSorted(Score("20020301", 0, 3));
    list.AddSorted(Score("20020201", 0, 2));
    EXPECT_EQ(Scores(list), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(list.GetSortMode(), GameScoreList::kByDate);
    // An equal record goes after the one already there.
    GameScore* twin = Score("20020201", 0, 2);
    list.AddSorted(twin);
    EXPECT_NE(list.GetNth(1), twin);
    EXPECT_EQ(list.GetNth(2), twin);
}
