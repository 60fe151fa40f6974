// The open-and-go requests on a fake host, without a frame: the title the request names opens with
// the request's screen held back, then that screen comes up when the title has what it needs (sound,
// a conversation file, activities); otherwise the box says why and the screen before comes back, and
// a title that did not open leaves the title selection.
#include "foundation/AppGlobals.h"
#include "platform/ui/MessageBox.h"
#include "shell/OpenAndGo.h"
#include "shell/ResourceText.h"
#include "shell/ScreenView.h"
#include "shell/resource.h"
#include "tests/QVData/ConversionListEnvironment.h"
#include "tests/shell/FakeTitleSession.h"
#include "tests/support/QuietPanels.h"
#include "tests/support/TempFolder.h"
#include "tools/titlewriter/TitleDescription.h"
#include "tools/titlewriter/TitleWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Steps = std::vector<std::string>;

// A screen that answers whether it found activities and notes the dialog asked of it.
class FakeScreen : public testsupport::QuietScreen {
public:
    bool activities = false;
    // Points at the host's own list, so steps of the screens and of the host land in one sequence.
    // The fixture sets it; SetRequestedDialog uses it without a null check.
    Steps* steps = nullptr;

    bool HasActivities() const override { return activities; }
    void SetRequestedDialog(const std::u16string* name) override
    {
        // A null name means that the screen chooses its dialog itself, and it is noted in
        // different words so that the tests can tell the two requests apart.
        steps->push_back(name ? "dialog" : "dialog of its choice");
    }
};

// The frame's side: no windows; what the requests ask is written down.
class FakeHost : public OpenAndGoHost {
public:
    // Order counts: the tests compare this list as a whole with the expected sequence.
    Steps steps;
    // Set by the fixture before any request, because the open callback reads the pending view
    // through it.
    OpenAndGo* helper = nullptr;
    testsupport::FakeTitleSession title;
    // The small title the session opens when an open succeeds.
    std::string titlePath;
    // What the next open asked of the session will do: true opens the small title, false leaves
    // none open.
    bool opens = true;
    bool sound = false;
    // The result that LocateSound will find and copy into `sound`. A test whose request locates
    // sound again sets this one; a test whose request does not sets `sound` directly.
    bool soundFound = false;
    bool conversationFile = false;
    // When false, GetScreen answers null for every view.
    bool screens = true;
    int previousView = VIEW_TEXT;
    FakeScreen game;
    FakeScreen conversation;

    FakeHost()
    {
        title.session.CreateDocument(false);
        // The callback captures this host by address, so the host must stay where it was built. It
        // notes which view is pending at the moment of the open, which proves that the request's
        // screen is held back until then. The requested path is only recorded; the file really
        // opened is titlePath.
        title.onOpen = [this](const std::string& path) {
            steps.push_back("open " + path + " for " + std::to_string(helper->GetPendingView()));
            SetTitleOpen(opens);
        };
    }
    // Opens the small title, or closes what is open.
    void SetTitleOpen(bool open)
    {
        // The assertion leaves only this function, so a caller carries on after a failed open,
        // although the test is marked as failed.
        if (!open)
            title.session.CloseDocument();
        else
            ASSERT_TRUE(title.session.OpenDocument(titlePath));
    }

    CWnd* FrameWindow() override { return nullptr; }
    TitleSession& GetTitleSession() override { return title.session; }
    void SwitchView(int viewId) override { steps.push_back("switch " + std::to_string(viewId)); }
    ScreenView* GetScreen(int viewId) const override
    {
        if (!screens)
            return nullptr;
        // The interface makes this call const yet wants a changeable screen, so the cast is needed
        // to hand out the host's own members.
        FakeHost* self = const_cast<FakeHost*>(this);
        return viewId == VIEW_GAME ? &self->game : viewId == VIEW_CONVERSATION ? &self->conversation : nullptr;
    }
    int GetPreviousViewId() const override { return previousView; }
    void ShowFrameMessage(UINT stringId) override { steps.push_back("message " + std::to_string(stringId)); }
    void StopPlayback(bool) override { steps.push_back("stop"); }
    void RestoreFocus() override { steps.push_back("focus"); }
    void KillScreenTimer() override { steps.push_back("screen timer"); }
    bool LocateSound() override
    {
        steps.push_back("locate sound");
        sound = soundFound;
        return sound;
    }
    bool IsSoundAvailable() const override { return sound; }
    bool HasConversationFile() override { return conversationFile; }
    void ForgetResizeAnswer() override { steps.push_back("forget resize"); }
};

// Joins the helper to the fake host and writes a real, minimal title file for the session to open.
// Members are destroyed in reverse order: the helper goes before the host it refers to, and the
// folder goes last.
class OpenAndGoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string description = "version 3\nlanguage \"English\"\ntarget \"English\"\n"
                                        "segment \"s\"\nword \"one\" form \"one\"\n";
        host.titlePath = folder / "T.QV6";
        const std::vector<uint8_t> bytes = titlewriter::WriteTitle(titlewriter::ParseDescription(description));
        // The stream is a temporary that ends with this statement, so the file is complete and
        // closed before a test opens it.
        std::ofstream(host.titlePath, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        host.helper = &helper;
        host.game.steps = &host.steps;
        host.conversation.steps = &host.steps;
        platform::MessageBoxScript::Start();
    }
    void TearDown() override
    {
        // The title is closed before the folder that holds its file is removed.
        host.SetTitleOpen(false);
        // The title code is global state and would otherwise carry over into the next test.
        SetCurrentTitleCode("");
        platform::MessageBoxScript::Stop();
    }

    // Offers the request to the helper as the frame's window procedure does.
    LRESULT Send(UINT message, const char* path)
    {
        // Both records are emptied first, so what a test compares afterwards belongs to this
        // request alone.
        host.steps.clear();
        platform::MessageBoxScript::ClearRecord();
        LRESULT result = 0;
        // The helper has to claim the message; its answer to the sender comes back through the
        // last argument. A null path asks for the title that is already open.
        EXPECT_TRUE(helper.TakeMessage(message, 0, reinterpret_cast<LPARAM>(path), result));
        // Whatever the outcome, no view may stay pending after a request, or a later open would
        // still be tied to it.
        EXPECT_EQ(helper.GetPendingView(), -1);
        return result;
    }

    testsupport::TempFolder folder;
    FakeHost host;
    OpenAndGo helper{host};
};

// Builds the same text that FakeHost::SwitchView records, so the two must be changed together.
std::string View(int viewId) { return "switch " + std::to_string(viewId); }
std::string Message(UINT stringId) { return "message " + std::to_string(stringId); }

// Here the playback is stopped before the open. The answer is 1 whenever a title is open in the
// end, even if the sound is missing and the screen before returns, and -1 when there is no title.
TEST_F(OpenAndGoTest, TheExercisesComeUpWithTheTitlesSound)
{
    struct Case {
        const char* name;
        const char* path;
        bool titleOpen;
        bool opens;
        bool sound;
        int previous;
        LRESULT result;
        Steps steps;
    };
    const std::string open = "open T.QV6 for " + std::to_string(VIEW_EXERCISES);
    // With sound missing and a previous view of -1 there is nothing to return to, so the steps end
    // at "focus" without a switch. With a null path and no open title no open is tried, and the
    // title selection follows at once.
    const Case cases[] = {
        {"opened with sound",
         "T.QV6",
         false,
         true,
         true,
         VIEW_TEXT,
         1,
         {"screen timer", "stop", open, View(VIEW_EXERCISES)}},
        {"the open title", nullptr, true, true, true, VIEW_TEXT, 1, {"screen timer", "stop", View(VIEW_EXERCISES)}},
        {"no sound",
         "T.QV6",
         false,
         true,
         false,
         VIEW_READING,
         1,
         {"screen timer", "stop", open, Message(IDS_EXERCISE_SOUND_MISSING), "focus", View(VIEW_READING)}},
        {"no sound, no screen before",
         nullptr,
         true,
         true,
         false,
         -1,
         1,
         {"screen timer", "stop", Message(IDS_EXERCISE_SOUND_MISSING), "focus"}},
        {"not opened",
         "T.QV6",
         false,
         false,
         true,
         VIEW_TEXT,
         -1,
         {"screen timer", "stop", open, View(VIEW_TITLE_SELECTION)}},
        {"no title at all",
         nullptr,
         false,
         true,
         true,
         VIEW_TEXT,
         -1,
         {"screen timer", "stop", View(VIEW_TITLE_SELECTION)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row sets the title's state anew, so a title opened by the row before does not leak
        // into it.
        host.SetTitleOpen(c.titleOpen);
        host.opens = c.opens;
        host.sound = c.sound;
        host.previousView = c.previous;
        EXPECT_EQ(Send(WM_OPEN_AND_GO_EXERCISES, c.path), c.result);
        EXPECT_EQ(host.steps, c.steps);
    }
}

TEST_F(OpenAndGoTest, TheConversationNeedsSoundAndAConversationFile)
{
    struct Case {
        const char* name;
        bool soundFound;
        bool conversationFile;
        LRESULT result;
        Steps tail;
    };
    // Sound is judged before the conversation file: with neither present, the message is the one
    // about sound. Unlike the exercises, a title that opened but lacks something answers 0.
    const Case cases[] = {
        {"both", true, true, 1, {"dialog of its choice", View(VIEW_CONVERSATION)}},
        {"no conversation file", true, false, 0, {Message(IDS_CONVERSATION_FILE_MISSING), "focus", View(VIEW_TEXT)}},
        {"no sound", false, true, 0, {Message(IDS_CONVERSATION_NO_SOUND), "focus", View(VIEW_TEXT)}},
        {"neither", false, false, 0, {Message(IDS_CONVERSATION_NO_SOUND), "focus", View(VIEW_TEXT)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.SetTitleOpen(false);
        host.soundFound = c.soundFound;
        host.conversationFile = c.conversationFile;
        EXPECT_EQ(Send(WM_OPEN_AND_GO_CONVERSATION, "T.QV6"), c.result);
        // The title's sound is located again after the open, before anything is decided.
        Steps expected{"screen timer", "open T.QV6 for " + std::to_string(VIEW_CONVERSATION), "stop", "locate sound"};
        // The first four steps are the same in each case, so the rows list only what follows the
        // search for sound.
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(host.steps, expected);
    }
    // A title that did not open goes no further than the title selection.
    host.SetTitleOpen(false);
    // The answer -1 together with the final switch separates a failed open from the 0 of a title
    // without sound or conversation file.
    host.opens = false;
    EXPECT_EQ(Send(WM_OPEN_AND_GO_CONVERSATION, "T.QV6"), -1);
    EXPECT_EQ(host.steps.back(), View(VIEW_TITLE_SELECTION));
}

TEST_F(OpenAndGoTest, TheActivitiesComeUpOnlyWhenTheGameScreenFoundSome)
{
    // The title is open beforehand and the requests pass no path, so no open step appears in the
    // expected lists.
    host.SetTitleOpen(true);
    host.game.activities = true;
    EXPECT_EQ(Send(WM_OPEN_AND_GO_GAME, nullptr), 1);
    EXPECT_EQ(host.steps, (Steps{"screen timer", "stop", "forget resize", View(VIEW_GAME)}));
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());

    // No activities, or no game screen at all: the box, and back to the screen before.
    for (const bool screens : {true, false}) {
        SCOPED_TRACE(screens);
        // The second pass also takes the screen away, and a null screen must lead to the same box
        // and the same way back as a screen without activities.
        host.game.activities = false;
        host.screens = screens;
        EXPECT_EQ(Send(WM_OPEN_AND_GO_GAME, nullptr), 1);
        // No switch to the game view may appear here. The box is not among the steps either,
        // because it does not go through ShowFrameMessage; the message box script records it, and
        // it is checked below.
        EXPECT_EQ(host.steps, (Steps{"screen timer", "stop", "forget resize", "focus", View(VIEW_TEXT)}));
        ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
        EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, ResourceText(IDS_NO_ACTIVITIES));
    }
}

}  // namespace
