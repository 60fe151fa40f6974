// The lesson commands on a fake host, without a frame: the display switches turn the learner's
// preferences over and the menu checks show them (nothing happens before the learner is known),
// copying a word or a segment is left alone on the game screen, and the right-button menu holds
// the searches and the copies, with the reference server's items when it runs and the grammar
// search grayed without grammar topics.
#include "platform/menu/Menu.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/CmdUI.h"
#include "platform/window/WndClass.h"
#include "shell/LearnerPreferences.h"
#include "shell/LessonCommands.h"
#include "shell/resource.h"
#include "tests/shell/FakeTitleSession.h"
#include "tests/shell/EnglishModule.h"
#include "tests/support/RecordingWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::DialogScript;

// The frame's side: no title, story window, panels or screen; the learner's preferences, the
// current view and the reference server's state are the test's.
class FakeHost : public LessonCommandsHost {
public:
    std::vector<std::string> steps;
    testsupport::RecordingWnd window;
    LearnerPreferences preferences;
    bool hasLearner = true;
    int viewId = VIEW_READING;
    int referenceState = 0;

    FakeHost() { window.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, CRect(0, 0, 400, 300), HWND(), 0); }
    ~FakeHost() override { window.DestroyWindow(); }
    testsupport::FakeTitleSession title;
    TitleSession& GetTitleSession() override { return title.session; }

    CWnd* FrameWindow() override { return &window; }
    LearnerPreferences* GetLearnerPreferences() override { return hasLearner ? &preferences : nullptr; }
    StoryWindow* GetStoryWindow() const override { return nullptr; }
    CWnd* GetTranslationHelp() const override { return nullptr; }
    CWnd* GetGrammarHelp() const override { return nullptr; }
    CWnd* GetCheckWords() const override { return nullptr; }
    ScreenView* GetCurrentScreen() const override { return nullptr; }
    int GetCurrentViewId() const override { return viewId; }
    void StopPlayback(bool) override { steps.push_back("stop"); }
    void RestoreFocus() override { steps.push_back("focus"); }
    int GetReferenceServerState() const override { return referenceState; }
};

// The check a menu item's update gives.
class CheckState : public CCmdUI {
public:
    void SetCheck(int check) override { checked = check; }
    int checked = -1;
};

class LessonCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::MessageBoxScript::Start(); }
    void TearDown() override { platform::MessageBoxScript::Stop(); }

    bool Command(UINT id)
    {
        host.steps.clear();
        return commands.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE;
    }
    int Check(UINT id)
    {
        CheckState state;
        state.m_nID = id;
        EXPECT_TRUE(state.DoUpdate(&commands, FALSE)) << id;
        return state.checked;
    }
    // The right-button menu's items: command ids, 0 for a separator; grayed ones negative.
    std::vector<int> MenuItems()
    {
        CMenu menu;
        commands.BuildContextMenu(menu);
        std::vector<int> items;
        for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
            const int id = static_cast<int>(menu.GetMenuItemID(i));
            items.push_back((menu.GetMenuState(i, MF_BYPOSITION) & MF_GRAYED) ? -id : id);
        }
        return items;
    }

    FakeHost host;
    LessonCommands commands{host};
};

TEST_F(LessonCommandsTest, TheDisplaySwitchesTurnTheLearnersPreferencesOver)
{
    struct Case {
        UINT command;
        uint8_t LearnerPreferences::*field;
        bool hasCheck;
    };
    for (const Case& c : {Case{ID_HIGHLIGHT_SEGMENT, &LearnerPreferences::mHighlightSegment, true},
                          Case{ID_HIGHLIGHT_PHRASE, &LearnerPreferences::mHighlightPhrase, true},
                          Case{ID_TOGGLE_STRESS, &LearnerPreferences::mShowStress, false}}) {
        host.hasLearner = true;
        host.preferences.*c.field = 0;
        for (int expected : {1, 0}) {
            ASSERT_TRUE(Command(c.command)) << c.command;
            EXPECT_EQ(host.preferences.*c.field, expected) << c.command;
            EXPECT_EQ(host.steps, std::vector<std::string>{"focus"}) << c.command;
            if (c.hasCheck) {
                EXPECT_EQ(Check(c.command), expected) << c.command;
            }
        }
        // Before the learner is known nothing changes and the item is not checked.
        host.hasLearner = false;
        ASSERT_TRUE(Command(c.command));
        EXPECT_TRUE(host.steps.empty()) << c.command;
        if (c.hasCheck) {
            EXPECT_EQ(Check(c.command), 0) << c.command;
        }
    }
}

TEST_F(LessonCommandsTest, CopyingAWordOrASegmentIsLeftAloneOnTheGameScreen)
{
    struct Case {
        UINT command;
        int viewId;
        std::vector<std::string> steps;
    };
    const std::vector<std::string> copied{"stop", "focus"};
    for (const Case& c : {Case{ID_COPY_WORD, VIEW_READING, copied}, Case{ID_COPY_SEGMENT, VIEW_TEXT, copied},
                          Case{ID_COPY_WORD, VIEW_GAME, {}}, Case{ID_COPY_SEGMENT, VIEW_GAME, {}},
                          Case{ID_COPY_NOTE, VIEW_GAME, {}}, Case{ID_APPEND_WORD, VIEW_GAME, copied}}) {
        host.viewId = c.viewId;
        ASSERT_TRUE(Command(c.command));
        EXPECT_EQ(host.steps, c.steps) << c.command << " on view " << c.viewId;
    }
}

TEST_F(LessonCommandsTest, TheRightButtonMenuHoldsTheSearchesAndTheCopies)
{
    const int grammar = -static_cast<int>(ID_FIND_GRAMMAR);  // grayed: no grammar topics
    const std::vector<int> common{grammar,
                                  static_cast<int>(ID_FIND_TEXT),
                                  static_cast<int>(ID_FIND_WORD_FORM),
                                  0,
                                  static_cast<int>(ID_COPY_WORD),
                                  static_cast<int>(ID_COPY_SEGMENT),
                                  static_cast<int>(ID_COPY_NOTE)};
    EXPECT_EQ(MenuItems(), common);

    // With the reference server: its two items first, then a separator.
    host.referenceState = 1;
    std::vector<int> withReference{static_cast<int>(ID_KEYBOARD_REFERENCE_A), static_cast<int>(ID_KEYBOARD_REFERENCE_B),
                                   0};
    withReference.insert(withReference.end(), common.begin(), common.end());
    EXPECT_EQ(MenuItems(), withReference);
}

TEST_F(LessonCommandsTest, TheStoryWindowsRequestShowsTheMenuAtItsPoint)
{
    DialogScript::AddMenuChoice(0);
    POINT point{120, 80};
    host.steps.clear();
    EXPECT_EQ(commands.OnContextMenuMessage(0, reinterpret_cast<LPARAM>(&point)), 1);
    ASSERT_EQ(DialogScript::ShownMenus().size(), 1u);
    EXPECT_EQ(DialogScript::ShownMenus()[0].point.x, 120);
    EXPECT_EQ(DialogScript::ShownMenus()[0].point.y, 80);
    EXPECT_EQ(DialogScript::ShownMenus()[0].owner, host.window.m_hWnd);
    EXPECT_EQ(host.steps, std::vector<std::string>{"stop"});

    // Without a point nothing is shown.
    EXPECT_EQ(commands.OnContextMenuMessage(0, 0), 1);
    EXPECT_EQ(DialogScript::ShownMenus().size(), 1u);
}

}  // namespace
