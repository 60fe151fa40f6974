// The frame's lesson tools over the demo title, with the grammar window, the video control and the
// control bars as fakes that answer as those windows do: the grammar-topics search and the
// repeat searches it leaves, the text searches' kept texts, the playback settings with the
// palettes, the video segment's text, the reference menu's tool items after a screen switch and
// the lesson-complete button of the editions bound to one language.
#include "QVData/QVDoc.h"
#include "foundation/AppGlobals.h"
#include "foundation/LanguageTable.h"
#include "platform/controls/UserInput.h"
#include "platform/dialog/Dialog.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/menu/Menu.h"
#include "platform/ui/DialogScript.h"
#include "platform/window/MessageLoop.h"
#include "shell/dialogs/FindTextDlg.h"
#include "shell/FrameBars.h"
#include "shell/LessonPanels.h"
#include "shell/ResourceText.h"
#include "shell/ScreenView.h"
#include "shell/dialogs/TitleDialogs.h"
#include "tests/shell/SharedProgram.h"
#include "ui/UnicodeEdit.h"
#include "ui/UnicodeStatic.h"
#include "ui/controls/GradientBoxBtn.h"
#include "ui/story/StoryWindow.h"
// After the story window's header, whose message constants the resource ids would replace.
#include "shell/resource.h"
#include "shell/MenuManager.h"
#include "shell/LessonCompleteButton.h"
#include "shell/LinksAndHelp.h"
#include "shell/SoundSession.h"
#include "shell/TitleSearch.h"
#include "messages/SoundSessionBlock.h"
#include "tests/support/QuietPanels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

// The grammar window: a hidden child answering the topic codes a test gives it.
class GrammarHelpWindow : public CWnd, public testsupport::QuietGrammarPanel {
    DECLARE_DYNCREATE(GrammarHelpWindow)

public:
    // Static, so a test can set the topics without holding the window object. The values outlive a
    // test, which is why FrameTools::SetUp clears them.
    static inline std::vector<int32_t> topics;

    CWnd* GetPanelWindow() override { return this; }
    // The bool result comes from CreateEx's BOOL. The child takes the id IDC_LESSON_PANEL in the
    // frame, and its style has no WS_VISIBLE, so it stays hidden until something shows it.
    bool CreatePanel(CWnd* frame) override
    {
        return CreateEx(0, nullptr, "GrammarHelpWindow", WS_CHILD, CRect(500, 60, 1000, 260), frame->m_hWnd,
                        IDC_LESSON_PANEL) != FALSE;
    }
    int GetTopicCount() const override { return static_cast<int>(topics.size()); }
    // With no topics the count is 0 and the pointer is null, so the two answers agree. Otherwise
    // the pointer leads into the static vector and holds only until a test assigns new topics.
    const int32_t* GetTopics() const override { return topics.empty() ? nullptr : topics.data(); }
};
IMPLEMENT_DYNCREATE(GrammarHelpWindow, CWnd)

// The video control: a movie is open; the segment text is kSegmentText, asked segments are kept;
// WM_VIDEO_SHOW_SEGMENT answers `showAnswer`.
class CVideoQvX1Ctrl : public CWnd {
    DECLARE_DYNCREATE(CVideoQvX1Ctrl)

public:
    static constexpr char16_t kSegmentText[] = u"Au marché, le matin";
    // Each request for a segment's text adds its wParam here, so a test can check both which
    // segment was asked for and how often.
    static inline std::vector<WPARAM> textSegments;
    static inline LRESULT showAnswer = 1;

protected:
    // Messages from 5000 up to 5199 are answered here and never reach CWnd. One in that range
    // without a case below answers 0, and everything else, such as creation and painting, goes on
    // to CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message < 5000 || message >= 5200)
            return CWnd::WindowProc(message, wParam, lParam);
        switch (message) {
        case WM_VIDEO_GET_SEGMENT_TEXT:
            // The sender passes the address of its own UnicodeString in lParam. The text is
            // written straight into that object, so lParam must point to a live string for the
            // whole call.
            textSegments.push_back(wParam);
            *reinterpret_cast<UnicodeString*>(lParam) = UnicodeString(kSegmentText);
            return 1;
        case WM_VIDEO_SHOW_SEGMENT: return showAnswer;
        // Both answer 1: a movie is open, and a request to close it is granted.
        case WM_VIDEO_IS_OPEN:
        case WM_VIDEO_TRY_CLOSE: return 1;
        default: return 0;
        }
    }
};
IMPLEMENT_DYNCREATE(CVideoQvX1Ctrl, CWnd)

// The control bars: only the two palettes are windows, made shown.
class SharedBarSet : public CObject, public FrameBars {
    DECLARE_DYNCREATE(SharedBarSet)

public:
    // The colour scheme is not used. Creation stops at the first palette that fails and reports
    // false, so true means that both windows exist.
    bool Create(CWnd* frame, QvColorScheme*) override
    {
        // Both palettes are held by value, and the loop takes their addresses, so the windows
        // belong to these members and not to copies.
        for (CWnd* palette : {&mSlow, &mSpacing})
            if (!palette->CreateEx(0, nullptr, "Palette", WS_CHILD | WS_VISIBLE, CRect(125, 200, 165, 400),
                                   frame->m_hWnd, 0))
                return false;
        return true;
    }
    // This bar and the next three answer null, so code that asks for them has no window to work
    // on.
    CWnd* VideoBar() override { return nullptr; }
    CWnd* StoryBar() override { return nullptr; }
    CWnd* BookmarkBar() override { return nullptr; }
    CWnd* PlainBar() override { return nullptr; }
    CWnd* SlowSoundPalette() override { return &mSlow; }
    CWnd* WordSpacingPalette() override { return &mSpacing; }
    // The toggles do nothing, so in these tests a palette is shown or hidden only by a call on its
    // own window.
    void ToggleSlowSoundPalette(int) override {}
    void ToggleWordSpacingPalette() override {}
    void SetStorySoundAvailable(bool) override {}
    void UpdateStoryNavButtons(int, int, int, int, bool) override {}
    void SetStoryCounter(int, int) override {}
    void SetStoryButtonState(StoryButton, int) override {}
    void SetVideoMediaMode(int, int) override {}
    void SetVideoSoundAvailable(bool) override {}
    void SetVideoCounter(int, int) override {}
    void PressPreviousVideoButton() override {}
    void PressNextVideoButton() override {}
    void SetVideoStepButtonState(int) override {}
    void SetVideoSegmentStepButtonsState(int) override {}
    void SetAllVideosButtonState(int) override {}
    void SetCurrentVideoButtonState(int) override {}
    void EnableVideoSegmentButtons(bool, bool) override {}
    void ShowBookmarkState(bool, bool, bool) override {}
    void LayoutBookmarkButtons() override {}

private:
    // The palette getters hand out the addresses of these members, which are valid only as long as
    // the bar set itself.
    CWnd mSlow;
    CWnd mSpacing;
};
IMPLEMENT_DYNCREATE(SharedBarSet, CObject)

namespace {

using platform::DialogScript;

// Code 12 is on the demo title's nouns, code 19 on no word.
constexpr int32_t kNounCode = 12;
constexpr int32_t kUnusedCode = 19;

// GetMenuState answers -1 for an item that is not in the menu. As a UINT that has every bit set,
// so the MF_GRAYED test alone would call a missing item grey. It is ruled out first, and a missing
// item counts as not grey.
bool Grayed(HMENU menu, UINT item)
{
    const UINT state = GetMenuState(menu, item, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && (state & MF_GRAYED) != 0;
}

bool Present(HMENU menu, UINT item) { return GetMenuState(menu, item, MF_BYCOMMAND) != static_cast<UINT>(-1); }

// The tests drive the frame through its own commands and read the result from the document, the
// dialog script and the message box script. SetUp gives each test the same fakes and the same
// starting word.
class FrameTools : public shelltest::SharedProgramSuite {
protected:
    // The base SetUp comes first because Doc() goes through the program and its open title.
    void SetUp() override
    {
        SharedProgramSuite::SetUp();
        GrammarHelpWindow::topics.clear();
        CVideoQvX1Ctrl::textSegments.clear();
        // The segment text test ends with 0 in here, so the usual answer is put back for the next
        // test.
        CVideoQvX1Ctrl::showAnswer = 1;
        // The searches move the current word. Going back to the first word of segment 0 makes a
        // test independent of where an earlier one stopped.
        Doc().SetCurrentItem(Doc().GetWordFromSegmentAndOffset(0, 0));
    }

    // Dereferences the session's document without a check, so a title must be open.
    QVDoc& Doc() { return *Program()->App()->GetTitleSession().Document(); }
    int Current() { return Doc().GetCurrentItem().mItem; }
    // Sends the id as a menu command would: the high word of wParam and lParam are both 0.
    // SendMessage returns after the handler has run, and the pump then handles what was left in
    // the queue. A dialog opened by the command is answered during this call, so its script must
    // be added before it.
    void Command(UINT id)
    {
        Running().Window().SendMessage(WM_COMMAND, id, 0);
        platform::PumpMessages();
    }
};

// ---- The grammar-topics search and its repeats ----

TEST_F(FrameTools, WithoutTopicsTheGrammarSearchSaysSoAndOpensNothing)
{
    // SetUp has emptied the topics, so the grammar window answers a count of 0 and a null pointer.
    Command(ID_FIND_GRAMMAR);
    EXPECT_TRUE(DialogScript::Shown().empty());
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, ResourceText(IDS_NO_CATEGORIES));
}

TEST_F(FrameTools, TheGrammarSearchOffersTheTopicsAndItsRepeatKeepsTheCategories)
{
    // The order matters: the topic at index 1 belongs to the box IDC_CATEGORY_FIRST + 1, so the
    // click in the script below clears kUnusedCode and leaves kNounCode checked.
    GrammarHelpWindow::topics = {kNounCode, kUnusedCode};
    const int start = Current();
    // Asked before the command, while the current word is still the starting one. Afterwards the
    // same call would give the noun after the one found.
    const int firstNoun = Doc().FindNextWordWithCategories({kNounCode});
    // The title must have a noun after the starting word, otherwise there is no found word to
    // compare with.
    ASSERT_GE(firstNoun, 0);
    DialogScript::Add({[](CDialog& dialog) {
        // One box per topic, all checked; the unused code is cleared.
        EXPECT_NE(dialog.GetDlgItem(IDC_CATEGORY_FIRST + 1), nullptr);
        // Two topics make two boxes, at offsets 0 and 1, so offset 2 has no control.
        EXPECT_EQ(dialog.GetDlgItem(IDC_CATEGORY_FIRST + 2), nullptr);
        platform::ClickDialogButton(dialog, IDC_CATEGORY_FIRST + 1);
        platform::ClickDialogButton(dialog, IDOK);
    }});
    Command(ID_FIND_GRAMMAR);
    ASSERT_EQ(DialogScript::Shown().size(), 1u);
    EXPECT_EQ(DialogScript::Shown()[0].templateId, static_cast<UINT>(IDD_CHECKLIST_SEARCH));
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
    // Rules out a search that stops on the word it started from.
    EXPECT_NE(Current(), start);
    EXPECT_EQ(Current(), firstNoun);
    // A finished search is what the repeat command builds on, so the flag and the menu item are
    // checked together.
    EXPECT_TRUE(Running().Search().IsSearchDone());
    EXPECT_FALSE(Grayed(Running().Menus().GetTopMenu(MenuManager::kLessonMenu), ID_FIND_AGAIN));

    // The repeat searches by the noun category alone, from the word found.
    const int secondNoun = Doc().FindNextWordWithCategories({kNounCode});
    Command(ID_FIND_AGAIN);
    // The expected result follows from the title's data. With another noun the repeat must move
    // there without a message. With a negative answer it must show the message about no word in
    // the categories.
    if (secondNoun >= 0) {
        EXPECT_EQ(Current(), secondNoun);
        EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
    } else {
        ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
        EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, ResourceText(IDS_NO_WORD_WITH_CATEGORIES));
    }
}

TEST_F(FrameTools, CancellingTheGrammarSearchStaysOnTheWord)
{
    GrammarHelpWindow::topics = {kNounCode};
    const int start = Current();
    DialogScript::AddAnswer(IDCANCEL);
    Command(ID_FIND_GRAMMAR);
    ASSERT_EQ(DialogScript::Shown().size(), 1u);
    EXPECT_EQ(Current(), start);
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
    // The flag reads true after a cancel too, although the word has not moved and no message was
    // shown.
    EXPECT_TRUE(Running().Search().IsSearchDone());
}

TEST_F(FrameTools, TextAndFormSearchesKeepTheirOwnTextsForTheRepeats)
{
    // One search: the command, the text typed into its dialog, and what the two kept texts must be
    // afterwards.
    struct Step {
        UINT command;
        std::u16string text;
        std::u16string keptText;
        std::u16string keptForm;
    };
    // Read from the program and not assumed to be empty, since an earlier search may have left a
    // text.
    const UnicodeString textBefore = Running().Search().GetSearchText();
    const std::u16string before(textBefore.GetData(), textBefore.GetLength());
    // The order shows that the two texts are separate. The form search for "marché" must leave the
    // search text at its earlier value. The text search for "zzzz" then changes only the search
    // text and must leave "marché" as the form text.
    for (const Step& step :
         {Step{ID_FIND_WORD_FORM, u"marché", before, u"marché"}, Step{ID_FIND_TEXT, u"zzzz", u"zzzz", u"marché"}}) {
        // Each step starts with a fresh message box record, as a search may end with a message.
        platform::MessageBoxScript::Start();
        // The script captures the step by reference. That holds because it runs inside the Command
        // call of the same pass, while the step still exists.
        DialogScript::Add({[&](CDialog& dialog) {
            // Both commands must open a FindTextDlg. A cast to a reference throws std::bad_cast
            // for another dialog type, so a wrong dialog cannot go unnoticed.
            dynamic_cast<FindTextDlg&>(dialog).GetEdit()->SetText(step.text.c_str());
            platform::ClickDialogButton(dialog, IDOK);
        }});
        Command(step.command);
        EXPECT_TRUE(Running().Search().IsSearchDone());
        EXPECT_EQ(Running().Search().GetSearchText(), UnicodeString(step.keptText.c_str()));
        EXPECT_EQ(Running().Search().GetFormText(), UnicodeString(step.keptForm.c_str()));
    }
    // The repeat goes by the last search, the text one: nothing has "zzzz".
    platform::MessageBoxScript::Start();
    // The form text is still "marché" here, so the text-not-found message shows that the repeat
    // took the search text and not the form text.
    Command(ID_FIND_AGAIN);
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, ResourceText(IDS_TEXT_NOT_FOUND));
}

// ---- Playback settings ----

TEST_F(FrameTools, PlaybackSettingsHideThePalettesFirstAndReachTheSoundSession)
{
    // The cast gives null if the frame's bars are not the fake, and the next line then ends the
    // test.
    auto* bars = dynamic_cast<SharedBarSet*>(Running().Windows().bars);
    ASSERT_NE(bars, nullptr);
    // Both palettes are shown on their own windows first. Without this they might already be
    // hidden, and the check inside the dialog would prove nothing.
    bars->SlowSoundPalette()->ShowWindow(SW_SHOW);
    bars->WordSpacingPalette()->ShowWindow(SW_SHOW);
    DialogScript::Add({[&](CDialog& dialog) {
        // Checked while the dialog is open, which shows that the hiding comes before the dialog
        // and not after it closes.
        EXPECT_FALSE(bars->SlowSoundPalette()->IsWindowVisible());
        EXPECT_FALSE(bars->WordSpacingPalette()->IsWindowVisible());
        platform::ScrollControl(dialog, IDC_PLAYBACK_SLOW_SPEED, SB_THUMBPOSITION, 30);
        platform::ScrollControl(dialog, IDC_PLAYBACK_WORD_SPACING, SB_THUMBPOSITION, 55);
        platform::ClickDialogButton(dialog, IDOK);
    }});
    Command(ID_PLAYBACK_SETTINGS);
    ASSERT_EQ(DialogScript::Shown().size(), 1u);
    const SoundSessionBlock* session = Running().Sound().GetBlock();
    ASSERT_NE(session, nullptr);
    // The slow speed's position 30 arrives as -70, which is 100 lower, while the word spacing's
    // position 55 arrives unchanged.
    EXPECT_EQ(static_cast<int>(session->slowSoundSpeed), -70);
    EXPECT_EQ(static_cast<int>(session->timeBetweenWords), 55);
}

// ---- The video segment's text ----

TEST_F(FrameTools, TheVideoSegmentsTextShowsUnderTheCaptionOfTheLastVideoAnswer)
{
    // The control's answer to WM_VIDEO_SHOW_SEGMENT and the caption that the text dialog must then
    // have.
    struct Case {
        LRESULT answer;
        const char* caption;
    };
    // The current word is put into the last segment, and the check at the end of the loop expects
    // the text request to carry that segment's number.
    const int segment = Doc().GetLastSegment();
    Doc().SetCurrentItem(Doc().GetWordFromSegmentAndOffset(segment, 0));
    // Only the answer 2 gives "Picture Text". It comes first, so the next two cases also show that
    // the caption goes back when a later answer differs.
    for (const Case& c : {Case{2, "Picture Text"}, Case{1, "Segment Text"}, Case{0, "Segment Text"}}) {
        CVideoQvX1Ctrl::showAnswer = c.answer;
        // Cleared in each pass, so the comparison below sees only the requests of this case.
        CVideoQvX1Ctrl::textSegments.clear();
        // The timer message is sent directly, so no real timer has to run out. It must come before
        // the command, because the caption depends on the last answer the control gave.
        Running().Window().SendMessage(WM_TIMER, TIMER_SHOW_VIDEO_SEGMENT, 0);
        // Both strings live outside the script because the dialog is gone once Command returns. If
        // no dialog opens they stay empty and the checks below fail.
        std::u16string shown;
        std::string caption;
        DialogScript::Add({[&](CDialog& dialog) {
            caption = dialog.GetWindowTextString();
            UnicodeString text;
            dynamic_cast<TextDlg&>(dialog).GetDisplay()->GetText(text);
            shown.assign(text.GetData(), text.GetLength());
        }});
        Command(ID_VIDEO_SEGMENT_TEXT);
        EXPECT_EQ(caption, c.caption) << c.answer;
        EXPECT_EQ(shown, CVideoQvX1Ctrl::kSegmentText);
        // Compares the whole list, so a second request for the text would fail as well as a wrong
        // segment.
        EXPECT_EQ(CVideoQvX1Ctrl::textSegments, std::vector<WPARAM>{static_cast<WPARAM>(segment)});
    }
}

// ---- The reference menu after a screen switch ----

TEST_F(FrameTools, TheSwitchSetsTheToolItemsByTheToolsFoundAndTheServerState)
{
    // The file name comes from the language table by the title's language, so the test holds for
    // whatever language the title has.
    const std::filesystem::path alphabet = std::filesystem::path(Program()->ProgramFolder()) /
                                           GetLanguageTable().GetAlphabetProgramName(Doc().GetTitleLanguage());
    // The file is made in the first pass and removed in the second, so the test leaves no file
    // behind when it runs to its end.
    for (const bool present : {true, false}) {
        if (present)
            std::ofstream(alphabet) << "program";
        else
            std::filesystem::remove(alphabet);
        // Answers whether the file is there now, so the call must follow the making or removing of
        // the file.
        EXPECT_EQ(Running().Links().CheckAlphabetProgram(), present);
        // Whichever screen is current, the second of these calls is a real switch, as the first
        // has asked for another screen.
        Services()->SwitchView(VIEW_ZOOM);
        Services()->SwitchView(VIEW_TEXT);
        HMENU reference = Running().Menus().GetTopMenu(MenuManager::kReferenceMenu);
        ASSERT_TRUE(reference);
        // A missing program leaves the item in the menu and only greys it. Presence is checked
        // separately because Grayed also answers false for a missing item.
        EXPECT_TRUE(Present(reference, ID_ALPHABET_PROGRAM)) << present;
        EXPECT_EQ(Grayed(reference, ID_ALPHABET_PROGRAM), !present) << present;
        // No reference server: its two keyboard items go.
        EXPECT_FALSE(Present(reference, ID_KEYBOARD_REFERENCE_A));
        EXPECT_FALSE(Present(reference, ID_KEYBOARD_REFERENCE_B));
    }
}

// ---- The lesson-complete button ----

class LessonButton : public shelltest::ShellAppTest {
protected:
    // The folder must exist before Start, which opens the title named in its arguments. If an
    // assertion fails here, the test body is skipped.
    void SetUp() override
    {
        ShellAppTest::SetUp();
        MakeProgramFolder(true);
        ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
        ASSERT_TRUE(app->GetTitleSession().IsOpen());
    }

    // The edition code is set through a free function and is not part of the app object, so it
    // would carry over into later tests. It goes back to 1000, an edition without the button.
    void TearDown() override
    {
        SetEditionCode(1000);
        ShellAppTest::TearDown();
    }

    // The story window shown on the current screen and the document on the title's last segment.
    void ReachTheLastSegment()
    {
        StoryWindow* story = Running().Windows().storyWindow;
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_NE(story, nullptr);
        // The size is the base of the numbers checked later: 600 wide and 300 high.
        story->MoveWindow(CRect(20, 60, 620, 360), TRUE);
        story->ShowWindow(SW_SHOW);
        QVDoc& doc = *app->GetTitleSession().Document();
        const int item = doc.GetWordFromSegmentAndOffset(doc.GetLastSegment(), 0);
        // The document moves first, so that its current word and the word reported to the sound
        // session on the next line agree.
        doc.SetCurrentItem(item);
        Running().Sound().OnCurrentWordChanged(item);
    }

    // An empty string means that the key has not been written, as the default passed in is empty.
    // The buffer holds at most seven characters and the end mark.
    std::string Done() const
    {
        char value[8] = {};
        GetPrivateProfileString("@FE01DEMO", "Done", "", value, sizeof value,
                                (std::filesystem::path(programFolder) / "MRDT.ini").string().c_str());
        return value;
    }
};

TEST_F(LessonButton, OnlyTheOneLanguageEditionsMakeTheButton)
{
    for (const int edition : {1000, 400}) {
        // The program is already running with its title open, so the edition must count at the
        // time the last segment is reached, not only at the start.
        SetEditionCode(edition);
        ReachTheLastSegment();
        EXPECT_EQ(Running().LessonComplete().GetButton(), nullptr) << edition;
        EXPECT_FALSE(Services()->HasLessonCompleteReserve()) << edition;
    }
}

TEST_F(LessonButton, TheButtonSitsUnderTheShortenedStoryAndCountsOnlyOnceReady)
{
    SetEditionCode(200);
    ReachTheLastSegment();
    GameButton* button = Running().LessonComplete().GetButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetWindowTextString(), "StoryBtn");
    EXPECT_TRUE(Services()->HasLessonCompleteReserve());
    // Both rectangles are in screen coordinates, so they can be compared even if the two windows
    // have different parents.
    CRect story;
    Running().Windows().storyWindow->GetWindowRect(&story);
    CRect place;
    button->GetWindowRect(&place);
    // The story gives up 30 of its 300 units of height. The button starts 2 below the new bottom
    // and is 26 high, so it ends at 270 + 2 + 26 = 298, still within the story's former place.
    EXPECT_EQ(story.Height(), 270);
    EXPECT_EQ(place.Width(), 300);
    EXPECT_EQ(place.top, story.bottom + 2);
    EXPECT_EQ(place.Height(), 26);
    // Centred under the story: (600 - 300) / 2 = 150 from its left edge.
    EXPECT_EQ(place.left - story.left, (story.Width() - 300) / 2);
    // A second report on the last segment makes no second button.
    Running().Sound().OnCurrentWordChanged(app->GetTitleSession().Document()->GetCurrentItem().mItem);
    EXPECT_EQ(Running().LessonComplete().GetButton(), button);

    // Before the half second is up the command does nothing.
    Running().Window().SendMessage(WM_COMMAND, ID_LESSON_COMPLETE, 0);
    EXPECT_EQ(Done(), "");
    EXPECT_TRUE(app->GetTitleSession().IsOpen());
    // Moves the platform's clock on by the half second, so the test does not have to wait for it.
    platform::AdvanceTime(500);
    EXPECT_TRUE(Running().LessonComplete().IsReady());

    button->Click();
    // Finishes the work the click leaves in the queue before the results are checked. The button
    // is taken away during this, so the pointer must not be used afterwards.
    platform::PumpMessages();
    EXPECT_EQ(Done(), "2");
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TITLE_SELECTION);
    EXPECT_EQ(Running().LessonComplete().GetButton(), nullptr);
    EXPECT_FALSE(Services()->HasLessonCompleteReserve());
}

TEST_F(LessonButton, TheButtonGoesWithItsScreenAndComesBackOnTheNextAtTheLastSegment)
{
    SetEditionCode(800);
    ReachTheLastSegment();
    GameButton* first = Running().LessonComplete().GetButton();
    ASSERT_NE(first, nullptr);
    // Picks whichever of the two screens is not current, so that the switch is a real change.
    const int other = Services()->GetCurrentViewId() == VIEW_TEXT ? VIEW_ZOOM : VIEW_TEXT;
    Services()->SwitchView(other);
    EXPECT_EQ(Running().LessonComplete().GetButton(), nullptr);
    EXPECT_FALSE(Services()->HasLessonCompleteReserve());
    // Readiness goes with the button, so the new one has to become ready again before its command
    // counts.
    EXPECT_FALSE(Running().LessonComplete().IsReady());
    // The story window reports the word again on the new screen: still the last segment.
    platform::AdvanceTime(500);
    GameButton* second = Running().LessonComplete().GetButton();
    ASSERT_NE(second, nullptr);
    // The parent shows that this button belongs to the new screen. Comparing it with the first
    // pointer would prove little, since a new object can get an old address.
    EXPECT_EQ(second->GetParent(), Services()->GetCurrentScreen()->GetScreenWindow());
    EXPECT_TRUE(Running().LessonComplete().IsReady());
}

}  // namespace
