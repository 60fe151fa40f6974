// The answers to the neighbours' questions on a fake host, without a frame: the program folder
// cut to the asker's room, the learner's mode, the title's direction without a title, the panels'
// font, and the reports taken without action.
#include "foundation/AppGlobals.h"
#include "shell/LearnerPreferences.h"
#include "messages/ExerciseMessages.h"
#include "messages/GraphMessages.h"
#include "shell/FrameQueries.h"
#include "shell/resource.h"
#include "tests/shell/FakeTitleSession.h"
#include "tests/support/TempFolder.h"
#include "ui/controls/ButtonMessages.h"
#include "ui/keyboard/KeyboardMessages.h"
#include "ui/story/StoryMessages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Answers from plain fields that a test changes between questions. Clearing hasLearner makes the
// preferences null, and the panel font is null throughout.
class FakeHost : public FrameQueriesHost {
public:
    LearnerPreferences prefs;
    bool hasLearner = true;
    std::string learner = "DEFAULT";
    testsupport::FakeTitleSession title;
    TitleSession& GetTitleSession() override { return title.session; }

    LearnerPreferences* GetLearnerPreferences() override { return hasLearner ? &prefs : nullptr; }
    const std::string& GetLearnerName() const override { return learner; }
    CFont* GetPanelFont(bool) const override { return nullptr; }
};

class FrameQueriesTest : public ::testing::Test {
protected:
    // The INI has to be on disk before InitAppGlobals runs on the folder. The given text lands
    // under [@QvConfig] unless it opens a section of its own, as "[Learners]" does.
    void Write(const std::string& ini)
    {
        folder.Write("MRDT.ini", "[@QvConfig]\n" + ini);
        ASSERT_TRUE(InitAppGlobals(folder.Path()));
    }
    // Expects the message to be taken and returns its answer. The result starts at -7, a value no
    // test expects, so a handler that leaves it unset is noticed.
    LRESULT Ask(UINT message, WPARAM wParam, LPARAM lParam)
    {
        LRESULT result = -7;
        EXPECT_TRUE(queries.TakeMessage(message, wParam, lParam, result)) << message;
        return result;
    }

    testsupport::TempFolder folder;
    FakeHost host;
    // Declared after host because it is built from it: members are initialised in this order and
    // destroyed in reverse.
    FrameQueries queries{host};
};

TEST_F(FrameQueriesTest, TheProgramFolderIsCutToTheAskersRoomAndAlwaysEnded)
{
    Write("");
    const std::string full = GetAppDirectory();
    // The path must be longer than four characters, or the room of 5 below would cut nothing.
    ASSERT_GT(full.size(), 4u);
    struct Case {
        WPARAM room;
        std::string expected;
    };
    // The room counts the ending null: 5 leaves four characters, 1 leaves an empty string, and the
    // path's size plus one holds it whole. Room 0 stands for kProgramFolderRoom.
    const Case cases[] = {
        {0, full.substr(0, FrameQueries::kProgramFolderRoom - 1)},
        {5, full.substr(0, 4)},
        {1, ""},
        {full.size() + 1, full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        // Filled with 'x' so that a missing null shows up as extra characters in the comparison.
        std::string buffer(FrameQueries::kProgramFolderRoom + 8, 'x');
        EXPECT_EQ(Ask(WM_GET_PROGRAM_FOLDER, c.room, reinterpret_cast<LPARAM>(buffer.data())), 1);
        EXPECT_EQ(std::string(buffer.c_str()), c.expected);
    }
    // With no buffer to write to, the answer is 0 instead of 1.
    EXPECT_EQ(Ask(WM_GET_PROGRAM_FOLDER, 0, 0), 0);
}

TEST_F(FrameQueriesTest, TheLearnersModeAndPreferences)
{
    Write("[Learners]\nMultiUserType=2\n");
    // Starts at 9, neither of the two answers, to prove the flag is written. It becomes 1 for the
    // learner "DEFAULT" and 0 for "Anna", while the mode stays the 2 from MultiUserType.
    uint8_t isDefault = 9;
    EXPECT_EQ(Ask(WM_GET_LEARNER_MODE, reinterpret_cast<WPARAM>(&isDefault), 0), 2);
    EXPECT_EQ(isDefault, 1);
    host.learner = "Anna";
    EXPECT_EQ(Ask(WM_GET_LEARNER_MODE, reinterpret_cast<WPARAM>(&isDefault), 0), 2);
    EXPECT_EQ(isDefault, 0);

    LearnerPreferences* answered = nullptr;
    EXPECT_EQ(Ask(WM_GET_PREFERENCES, 0, reinterpret_cast<LPARAM>(&answered)), 1);
    EXPECT_EQ(answered, &host.prefs);
    host.hasLearner = false;
    // Cleared because it still holds the pointer from the question before.
    answered = nullptr;
    EXPECT_EQ(Ask(WM_GET_PREFERENCES, 0, reinterpret_cast<LPARAM>(&answered)), 0);
    EXPECT_EQ(answered, nullptr);
}

TEST_F(FrameQueriesTest, WithoutATitleOrPanelsTheAnswersAreEmpty)
{
    Write("");
    // The values of 9 here and below must be overwritten even though there is nothing to report.
    uint8_t rightToLeft = 9;
    int language = 9;
    EXPECT_EQ(Ask(WM_GET_TITLE_DIRECTION, reinterpret_cast<WPARAM>(&rightToLeft), reinterpret_cast<LPARAM>(&language)),
              -1);
    EXPECT_EQ(rightToLeft, 0);
    EXPECT_EQ(language, -1);
    int32_t font = 9;
    EXPECT_EQ(Ask(WM_GET_PANEL_STATE_A, 0, reinterpret_cast<LPARAM>(&font)), 0);
    EXPECT_EQ(font, 0);
    EXPECT_EQ(Ask(WM_GET_PANEL_FONT_B, 0, 0), 0);
    // Reports the frame takes and does nothing with.
    for (const UINT message :
         {UINT{WM_LEARNERS_CHANGED}, UINT{WM_FRAME_QUIET_1356}, WM_STORY_CONTROL_KEY, UINT{WM_FRAME_QUIET_9806}})
        EXPECT_EQ(Ask(message, 0, 0), 1);
    // This one is taken too, but answers 0 where the reports above answer 1.
    EXPECT_EQ(Ask(WM_KEYBOARD_SELECTED, 0, 0), 0);
}

}  // namespace
