// Saving word lists and game results survives the process being killed at any moment: a child
// process saves in a loop and reports each save that returned; it is killed at a random moment,
// and the tables then hold the last reported save or the one that was under way, never less.
#include "LearnerTestSupport.h"

#include "foundation/GameScore.h"
#include "foundation/WORDLIST.h"
#include "learner/GameScoreTable.h"
#include "learner/WordListTable.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using learner_test::Engine;

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 60;
constexpr int kMostScores = 21;
const char kTitle[] = "KILLT";
const char kList[] = "Saved";
const char kOtherList[] = "Other";

// The items of save number `state`: a run whose start and length tell the state apart.
std::vector<int> ItemsOf(int state)
{
    std::vector<int> items;
    const int count = 40 + state % 90;
    for (int i = 0; i < count; ++i)
        items.push_back(state * 1000 + i);
    return items;
}

std::vector<int> OtherItems() { return {5, 17, 230, 4000}; }

// The scores of save number `state`, newest first: state, state - 1, ... down to 1, at most 21.
std::vector<int> ScoresOf(int state)
{
    std::vector<int> scores;
    for (int s = state; s >= 1 && static_cast<int>(scores.size()) < kMostScores; --s)
        scores.push_back(s);
    return scores;
}

GameScore* Result(int score)
{
    auto* s = new GameScore;
    s->mGame = "Crosswords";
    s->mTitle = kTitle;
    s->mUser = "Anna";
    s->mScore = score;
    s->mDate = "20061105";
    s->mTime = score;
    return s;
}

void WriteList(WordListTable& table, const char* list, const std::vector<int>& items)
{
    WORDLIST words;
    for (int item : items)
        words.Append(new int32_t(item));
    table.WriteListItems(kTitle, list, words);
}

std::vector<int> ReadList(WordListTable& table, const char* list)
{
    WORDLIST words;
    table.ReadListItems(kTitle, list, words);
    std::vector<int> items;
    for (int32_t* item = words.Get('F'); item; item = words.Get('N'))
        items.push_back(*item);
    return items;
}

void WriteScores(GameScoreTable& table, int state)
{
    GameScoreList list;
    for (int score : ScoresOf(state))
        list.Append(Result(score));
    table.WriteScores(list);
}

std::vector<int> ReadScores(GameScoreTable& table)
{
    GameScoreList list;
    table.ReadLearnerScores("Crosswords", kTitle, "Anna", list);
    std::vector<int> scores;
    for (GameScore* s = list.Get('F'); s; s = list.Get('N'))
        scores.push_back(s->mScore);
    return scores;
}

std::string NoMonth(UINT) { return std::string(); }

// The check-word table of the learner folder and the score table of the configuration folder.
struct Tables {
    bool Open(const std::string& learnerFolder, const std::string& cfgFolder)
    {
        words.SetEngine(&engine.c4);
        scores.SetEngine(&engine.c4);
        return words.Open(learnerFolder) && scores.Open(cfgFolder);
    }

    Engine engine;
    WordListTable words{"Chkword"};
    GameScoreTable scores{NoMonth};
};

// The child: saves states first, first + 1, ... (the list, then the scores) and writes each
// state's number to `report` once both saves returned; runs until it is killed.
[[noreturn]] void SaveForEver(const std::string& learnerFolder, const std::string& cfgFolder, int first, int report)
{
    Tables tables;
    if (!tables.Open(learnerFolder, cfgFolder))
        _exit(2);
    for (int state = first;; ++state) {
        WriteList(tables.words, kList, ItemsOf(state));
        WriteScores(tables.scores, state);
        if (::write(report, &state, sizeof state) != sizeof state)
            _exit(3);
    }
}

class SaveKillTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(mFolder / "CfgData/Default"); }

    std::string LearnerFolder() const { return mFolder.Path() + "/CfgData\\Default\\"; }
    std::string CfgFolder() const { return mFolder.Path() + "/CfgData\\"; }

    testsupport::TempFolder mFolder;
};

TEST_F(SaveKillTest, AKilledSaveLosesNothingThatWasSaved)
{
    {
        Tables tables;
        ASSERT_TRUE(tables.Open(LearnerFolder(), CfgFolder()));
        WriteList(tables.words, kOtherList, OtherItems());
        WriteList(tables.words, kList, ItemsOf(1));
        WriteScores(tables.scores, 1);
    }
    std::mt19937 random(75);
    int saved = 1;  // the last state known to be on disk
    int killedMidway = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            SaveForEver(LearnerFolder(), CfgFolder(), saved + 1, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        // Let a few saves return, then kill somewhere inside a later one.
        const int waitFor = static_cast<int>(random() % 3);
        int reported = saved;
        for (int i = 0; i < waitFor; ++i) {
            int state = 0;
            if (::read(pipeEnds[0], &state, sizeof state) != sizeof state)
                break;
            reported = state;
        }
        ::usleep(static_cast<useconds_t>(random() % 4000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself: " << status;
        // Saves reported after the ones read above.
        for (int state = 0; ::read(pipeEnds[0], &state, sizeof state) == sizeof state;)
            reported = state;
        ::close(pipeEnds[0]);

        Tables tables;
        ASSERT_TRUE(tables.Open(LearnerFolder(), CfgFolder()));
        WordListTable& words = tables.words;
        GameScoreTable& scores = tables.scores;
        EXPECT_EQ(ReadList(words, kOtherList), OtherItems());
        // The list and the scores each hold the last reported state or the next one.
        const std::vector<int> items = ReadList(words, kList);
        const std::vector<int> results = ReadScores(scores);
        const int next = reported + 1;
        ASSERT_TRUE(items == ItemsOf(reported) || items == ItemsOf(next))
            << items.size() << " items after state " << reported;
        ASSERT_TRUE(results == ScoresOf(reported) || results == ScoresOf(next))
            << results.size() << " results after state " << reported;
        const bool listAhead = items == ItemsOf(next);
        const bool scoresAhead = results == ScoresOf(next);
        // The scores are saved after the list: they are never ahead of it.
        EXPECT_FALSE(scoresAhead && !listAhead);
        if (listAhead && !scoresAhead) {
            ++killedMidway;
            // Finish the state that was under way, so that the next child starts on one state.
            WriteScores(scores, next);
        }
        saved = listAhead ? next : reported;
    }
    // How many kills fell between the list's save and the scores' save, for whoever reads the log.
    RecordProperty("KilledBetweenListAndScores", killedMidway);
}

}  // namespace
