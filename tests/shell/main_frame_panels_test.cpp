// The help-panel commands and their gate, the panel and story fonts, the media-location commands,
// the hint of the day's messages and the usage-time record's close, through the real frame on
// the demo title with the lesson panels, the screens and the sound window as recording fakes.
#include "QVData/QVDoc.h"
#include "foundation/AppGlobals.h"
#include "foundation/GameMenuStruct.h"
#include "messages/ExerciseMessages.h"
#include "shell/LearnerPreferences.h"
#include "platform/font/LogFont.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/time/Clock.h"
#include "platform/time/WallClock.h"
#include "platform/window/CmdUI.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Wnd.h"
#include "shell/Hints.h"
#include "shell/KestrelApp.h"
#include "shell/LessonPanels.h"
#include "shell/MediaPrompt.h"
#include "shell/ScreenView.h"
#include "QVData/CTitleListItem.h"
#include "shell/TimeStatsRecorder.h"
#include "shell/TitleSession.h"
#include "shell/WebSession.h"
#include "shell/resource.h"
#include "shell/MenuManager.h"
#include "shell/SettingsCommands.h"
#include "shell/TipsAndHints.h"
#include "tests/support/CommandUpdate.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/QuietPanels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// What the fakes were told, in order, as short texts ("segments", "font 11 Face", ...).
std::vector<std::string> gCalls;

// All fakes write to one list, so the order between panels and screens can be checked, not only
// the order within each.
void Record(const std::string& call) { gCalls.push_back(call); }

// Looks for the exact text anywhere in the record. Tests that care about order compare the whole
// of gCalls instead.
bool Has(const std::string& call)
{
    for (const std::string& c : gCalls)
        if (c == call)
            return true;
    return false;
}

// Shared by the three panels. They are made without WS_VISIBLE, so lying on the same spot does no
// harm until one is shown.
CRect PanelRect() { return CRect(500, 60, 1000, 260); }

}  // namespace

// The sound window: delivers sound while `soundThere` is set.
class SoundWindow : public CWnd {
    DECLARE_DYNCREATE(SoundWindow)

public:
    // Only the answer is kept and no calls are recorded. It must be set before a title is opened,
    // as the media-location test does.
    static inline bool soundThere = true;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SOUND_GET_DELIVERY_STATE)
            return soundThere ? 1 : 0;
        // Play and stop messages fall through to CWnd; these tests see a stop by the command that
        // reaches the screen.
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(SoundWindow, CWnd)

// The translation panel: records its toggles, the preferences it applies and its fonts; its word
// pane answers `paneFont`.
class TranslationHelpWindow : public CWnd, public TranslationPanel {
    DECLARE_DYNCREATE(TranslationHelpWindow)

public:
    // Starts empty, with no face name and no height, which stands for a pane that names no font.
    static inline LOGFONT paneFont{};

    CWnd* GetPanelWindow() override { return this; }
    bool CreatePanel(CWnd* frame) override
    {
        // The panel is a child of the frame with the id IDC_LESSON_PANEL, which the other two
        // panels also use, so the id alone does not tell the panels apart.
        return CreateEx(0, nullptr, nullptr, WS_CHILD, PanelRect(), frame->m_hWnd, IDC_LESSON_PANEL) != FALSE;
    }
    void UpdateForWord(int, int32_t) override {}
    void ClearTexts() override {}
    void Clear() override {}
    // Writes out four of the preferences, so a test can see their values at the moment they were
    // applied and not merely that a call came.
    void ApplyPreferences(const LearnerPreferences& p) override
    {
        Record("translation applies " + std::to_string(p.mSegments) + " " + std::to_string(p.mWordMeaning) + " " +
               std::to_string(p.mBaseWord) + " " + std::to_string(p.mPhraseInfo));
    }
    void SetLabelCaptions() override {}
    void SetScreenMode(int, int) override {}
    // The toggles only note their names and change no preference, so the tests check which part
    // was addressed and when.
    void ToggleSegments() override { Record("segments"); }
    void ToggleWordMeaning() override { Record("word"); }
    void TogglePhraseInfo() override { Record("phrase"); }
    void SetTextFont(int size, const std::string& face) override
    {
        Record("translation font " + std::to_string(size) + " " + face);
    }
    // Recorded as "size", apart from the "font" of SetTextFont, so a test can prove that one was
    // called without the other.
    void SetScriptFontSize(int size, uint32_t) override { Record("translation size " + std::to_string(size)); }
    void SetShowStress(int) override {}
    // Answers 1 even when the font is empty, so the frame has to look at the font itself before
    // taking it over.
    LRESULT QueryWordPaneFont(uint32_t, LOGFONT* font) override
    {
        *font = paneFont;
        return 1;
    }
    void SetSoundButtonsState(bool, bool, bool, bool) override {}
    void EnableSoundButtons() override {}
    void SetSegmentPlayState(int) override {}
    void SetWordPlayState(int) override {}
    void SetSegmentContinuousState(int) override {}
    void SetWordContinuousState(int) override {}
    void SetWordStepState(int) override {}
    void SetSegmentStepState(int) override {}
};
IMPLEMENT_DYNCREATE(TranslationHelpWindow, CWnd)

class GrammarHelpWindow : public CWnd, public testsupport::QuietGrammarPanel {
    // The quiet base supplies empty answers for the rest of the panel's interface; only what these
    // tests need is overridden.
    DECLARE_DYNCREATE(GrammarHelpWindow)

public:
    CWnd* GetPanelWindow() override { return this; }
    bool CreatePanel(CWnd* frame) override
    {
        return CreateEx(0, nullptr, nullptr, WS_CHILD, PanelRect(), frame->m_hWnd, IDC_LESSON_PANEL) != FALSE;
    }
    int CloseLabel() override { return 1; }
    void SetTextFont(int size, const std::string& face) override
    {
        Record("grammar font " + std::to_string(size) + " " + face);
    }
    void SetScriptFontSize(int size, uint32_t) override { Record("grammar size " + std::to_string(size)); }
};
IMPLEMENT_DYNCREATE(GrammarHelpWindow, CWnd)

class CheckWordsWindow : public CWnd, public CheckWordsPanel {
    DECLARE_DYNCREATE(CheckWordsWindow)

public:
    CWnd* GetPanelWindow() override { return this; }
    // The grammar panel passed in is ignored, so this fake can be made whether or not that panel
    // exists.
    bool CreatePanel(CWnd* frame, GrammarPanel*) override
    {
        return CreateEx(0, nullptr, nullptr, WS_CHILD, PanelRect(), frame->m_hWnd, IDC_LESSON_PANEL) != FALSE;
    }
    // Like the other questions to this panel, it answers false, meaning that no word is shown and
    // nothing was changed.
    bool UpdateForWord(int32_t) override { return false; }
    bool ForceUpdateForWord(int32_t) override { return false; }
    void RefreshCurrentWord() override {}
    bool ToggleCurrentCheckword() override { return false; }
    void SetListMode(int) override {}
    void ClearPanes() override {}
    void SetTextFont(int size, const std::string& face) override
    {
        Record("checkwords font " + std::to_string(size) + " " + face);
    }
    void SetScriptFontSize(int size, uint32_t) override { Record("checkwords size " + std::to_string(size)); }
    void SetShowStress(int) override {}
    void CopySelection() override {}
    bool CanCopy() override { return false; }
    void PasteToNote() override {}
    void CopyNoteToClipboard() override {}
    void AppendNoteToClipboard() override {}
};
IMPLEMENT_DYNCREATE(CheckWordsWindow, CWnd)

// The text and reading screens: record what the frame asks of them and the stop it posts.
class RecordingScreen : public BlankScreenView {
public:
    void LayoutScreen() override { Record("screen layout"); }
    void ApplyPreferences(int) override { Record("screen applies"); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The command's id is in the low word of wParam. The message is noted and then passed on,
        // so the base screen still handles it.
        if (message == WM_COMMAND && LOWORD(wParam) == ID_LESSON_STOP_ACTIVITY)
            Record("stop");
        return BlankScreenView::WindowProc(message, wParam, lParam);
    }
};

class TextView : public RecordingScreen {
    DECLARE_DYNCREATE(TextView)
};
// The runtime base is BlankScreenView although the C++ base is RecordingScreen, because
// RecordingScreen declares no runtime class of its own that the macro could name.
IMPLEMENT_DYNCREATE(TextView, BlankScreenView)

class MMVideoView : public RecordingScreen {
    DECLARE_DYNCREATE(MMVideoView)
};
IMPLEMENT_DYNCREATE(MMVideoView, BlankScreenView)

namespace {

// A media prompt that counts how often it was asked.
class CountingPrompt : public MediaPrompt {
public:
    // Notes the mode and answers 0, so no media is ever located and no dialog appears.
    int LocateTitleMedia(int mode) override
    {
        modes.push_back(mode);
        return 0;
    }
    std::vector<int> modes;
};

// Fixture for the panel tests. Besides the fakes' static state it puts back three things a test
// may change in the running program: the media prompt, the edition code and the fixed local time.
class HelpPanels : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        gCalls.clear();
        SoundWindow::soundThere = true;
        TranslationHelpWindow::paneFont = LOGFONT{};
    }

    void TearDown() override
    {
        // A test's prompt is on its stack and already gone here, so the frame must drop the
        // pointer before anything else runs. Without a frame there is nothing to reset.
        if (app && Running().HasFrame())
            Running().SetMediaPrompt(nullptr);
        // Some tests set 400; the usual code is put back so that neither the close of the program
        // nor the next test runs under it.
        SetEditionCode(1000);
        ShellAppTest::TearDown();
        platform::ClearFixedLocalTime();
        gCalls.clear();
    }

    void OpenDemo()
    {
        MakeProgramFolder(true);
        ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
        ASSERT_TRUE(app->GetTitleSession().IsOpen());
        platform::AdvanceTime(300);
        // Pumped as well as advanced, so that messages posted by the start reach the fakes before
        // the record is emptied.
        platform::PumpMessages();
        gCalls.clear();
    }

    // The help-panel gate as a screen's game-menu record sets it.
    void SetHelpPanelGate(bool open)
    {
        // Goes through the game-menu record, not straight to the menu manager, so the gate is set
        // by the route a screen uses. The check at the end makes sure that it took effect.
        GameMenuStruct record;
        record.mHelpPanelGate = open ? 1 : 0;
        Services()->ApplyGameMenuStruct(record);
        ASSERT_EQ(Running().Menus().IsGateOpen(MenuManager::kHelpPanelGate), open);
    }

    void Command(UINT id)
    {
        // Sends and then pumps, so the record holds the direct effects first and posted ones, such
        // as the stop for the screen, after them.
        Running().Window().SendMessage(WM_COMMAND, id, 0);
        platform::PumpMessages();
    }

    bool UpdateEnables(UINT id) { return testsupport::CommandEnabled(&Running().Window(), id); }
};

TEST_F(HelpPanels, EachCommandStopsPlaybackThenChangesItsPartAndTheScreenApplies)
{
    OpenDemo();
    SetHelpPanelGate(true);
    struct Row {
        UINT command;
        std::vector<std::string> calls;
    };
    // ID_FOLDS_PHRASES does the same as the panel's phrase command. Opening all folds concerns
    // only the screen, and closing them leaves nothing but the stop.
    const Row rows[] = {
        {ID_HELP_PANEL_SEGMENTS, {"segments", "screen applies", "stop"}},
        {ID_HELP_PANEL_WORD, {"word", "screen applies", "stop"}},
        {ID_HELP_PANEL_PHRASE, {"phrase", "screen applies", "stop"}},
        {ID_FOLDS_PHRASES, {"phrase", "screen applies", "stop"}},
        {ID_FOLDS_OPEN_ALL, {"screen applies", "stop"}},
        {ID_FOLDS_CLOSE_ALL, {"stop"}},
    };
    for (const Row& row : rows) {
        // Names the command in a failure, since all rows share the one comparison below.
        SCOPED_TRACE(row.command);
        gCalls.clear();
        Command(row.command);
        // The stop is posted to the screen, so it arrives after the command's own calls.
        EXPECT_EQ(gCalls, row.calls);
    }
}

TEST_F(HelpPanels, AClosedGateLeavesEveryCommandWithoutEffect)
{
    OpenDemo();
    SetHelpPanelGate(false);
    for (UINT command : {ID_HELP_PANEL_SEGMENTS, ID_HELP_PANEL_WORD, ID_HELP_PANEL_PHRASE, ID_FOLDS_PHRASES,
                         ID_FOLDS_OPEN_ALL, ID_FOLDS_CLOSE_ALL, ID_HELP_PANELS_RESET})
        Command(command);
    // Not even the stop is recorded, so the gate is checked before playback is touched.
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(HelpPanels, TheTextScreenKeepsTheGateClosedAndTheReadingScreenOpensIt)
{
    OpenDemo();
    Services()->SwitchView(VIEW_TEXT);
    // The gate follows the screen: the frame sets it anew at each switch, without a call to
    // SetHelpPanelGate in this test.
    EXPECT_FALSE(Running().Menus().IsGateOpen(MenuManager::kHelpPanelGate));
    Services()->SwitchView(VIEW_READING);
    ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_READING);
    EXPECT_TRUE(Running().Menus().IsGateOpen(MenuManager::kHelpPanelGate));
    gCalls.clear();
    Command(ID_HELP_PANEL_WORD);
    EXPECT_TRUE(Has("word"));
}

TEST_F(HelpPanels, ResetOpensEveryPartAndLaysTheScreenOut)
{
    OpenDemo();
    SetHelpPanelGate(true);
    LearnerPreferences& prefs = app->GetPreferences();
    // All parts are closed first, so the -1 seen afterwards, which means open, must come from the
    // reset.
    prefs.mSegments = prefs.mWordMeaning = prefs.mBaseWord = prefs.mPhraseInfo = prefs.mGrammarComments = 0;
    Command(ID_HELP_PANELS_RESET);
    // The panel must have the new preferences before the screen applies them and is laid out,
    // since the layout depends on which parts are open.
    const std::vector<std::string> expected = {"translation applies -1 -1 -1 -1", "screen applies", "screen layout",
                                               "stop"};
    EXPECT_EQ(gCalls, expected);
    // Checked on its own because the recorded text of the translation panel does not contain this
    // preference.
    EXPECT_EQ(prefs.mGrammarComments, -1);
}

// ---- Fonts ----

TEST_F(HelpPanels, ThePanelsTakeTheReferenceFontDerivedFromTheTextSize)
{
    OpenDemo();
    LearnerPreferences& prefs = app->GetPreferences();
    LearnerPreferences::SetText(prefs.mReferenceFontFacename, "Ref Face");
    // The smallest text keeps its size for the translations; the largest gets three quarters.
    int minSize = 0;
    int maxSize = 0;
    Running().Settings().GetFontSizeRange(minSize, maxSize);
    // With equal limits both rows would test the same size, and the scaling would go unnoticed.
    ASSERT_LT(minSize, maxSize);
    struct Row {
        int textSize;
        int referenceSize;
    };
    // Both ends of the range are tried. The three quarters are whole-number arithmetic, so a
    // largest size of 30, for example, would give 30 * 3 / 4 = 22.
    for (const Row& row : {Row{minSize, minSize}, Row{maxSize, maxSize * 3 / 4}}) {
        gCalls.clear();
        // The setting counts in tenths, hence the factor 10: a size of 12 is passed as 120.
        Running().Settings().SetTitleFontSize(row.textSize * 10);
        const std::string size = std::to_string(row.referenceSize);
        EXPECT_TRUE(Has("checkwords font " + size + " Ref Face")) << row.textSize;
        EXPECT_TRUE(Has("grammar font " + size + " Ref Face")) << row.textSize;
        EXPECT_TRUE(Has("translation font " + size + " Ref Face")) << row.textSize;
        // Within the title language's range no script size is given again.
        EXPECT_FALSE(Has("translation size " + size));
        // The derived size must also be stored, so that it is the one the preferences keep for the
        // panels.
        EXPECT_EQ(prefs.mReferenceFontSize, row.referenceSize);
    }
}

TEST_F(HelpPanels, TheStoryAndWordPaneFontsBecomeTheLearnersFonts)
{
    OpenDemo();
    LearnerPreferences& prefs = app->GetPreferences();
    Running().Settings().SetTitleFontSize(160);
    // Overwritten with a wrong size after the story window has received 16. If 16 comes back,
    // ReadStoryFonts has read it from the window and not from the preference.
    prefs.mTitleFontSize = 9;
    TranslationHelpWindow::paneFont.lfHeight = 11;
    std::strcpy(TranslationHelpWindow::paneFont.lfFaceName, "Pane Face");
    Running().ReadStoryFonts();
    EXPECT_EQ(prefs.mTitleFontSize, 16);
    // The story's face name depends on the title, so only its presence is checked.
    EXPECT_NE(prefs.mTitleFontFacename[0], 0);
    EXPECT_EQ(prefs.mReferenceFontSize, 11);
    EXPECT_STREQ(prefs.mReferenceFontFacename, "Pane Face");
    // A pane that names no font leaves the learner's reference font alone.
    TranslationHelpWindow::paneFont = LOGFONT{};
    Running().ReadStoryFonts();
    EXPECT_EQ(prefs.mReferenceFontSize, 11);
    EXPECT_STREQ(prefs.mReferenceFontFacename, "Pane Face");
}

// ---- Media location ----

TEST_F(HelpPanels, TheMediaLocationCommandsAskForTheMediaAsTheSoundRequires)
{
    MakeProgramFolder(true);
    ASSERT_TRUE(Start());
    CountingPrompt prompt;
    Running().SetMediaPrompt(&prompt);
    // Without a title there is nothing to locate.
    Command(ID_MEDIA_LOCATION);
    Command(ID_LOCATE_MISSING_SOUND);
    EXPECT_TRUE(prompt.modes.empty());

    struct Row {
        bool sound;
        UINT command;
        bool asks;
    };
    // The general command asks in both cases, while the one for missing sound asks only if no
    // sound is there. That leaves one row of four without a question.
    const Row rows[] = {
        {false, ID_LOCATE_MISSING_SOUND, true},
        {false, ID_MEDIA_LOCATION, true},
        {true, ID_LOCATE_MISSING_SOUND, false},
        {true, ID_MEDIA_LOCATION, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        // Set before the title is opened again, because the frame settles at the opening whether
        // sound is available. The ASSERT on IsSoundAvailable confirms it for each row.
        SoundWindow::soundThere = row.sound;
        Services()->GetTitleSession().Open(programFolder + "/FE01DEMO.QV6");
        platform::PumpMessages();
        ASSERT_TRUE(app->GetTitleSession().IsOpen());
        ASSERT_EQ(Services()->IsSoundAvailable(), row.sound);
        prompt.modes.clear();
        Command(row.command);
        // One entry with mode 0 also shows that a command asks once, not twice.
        EXPECT_EQ(prompt.modes, row.asks ? std::vector<int>{0} : std::vector<int>{});
    }
}

TEST_F(HelpPanels, TheMediaLocationItemIsOfferedWhileSoundOrVideoIsMissing)
{
    OpenDemo();
    // The demo title has sound and no movie.
    ASSERT_TRUE(Services()->IsSoundAvailable());
    // Together with the sound found above, this makes the mixed case: one missing medium is enough
    // to keep the item enabled.
    ASSERT_FALSE(Services()->IsVideoAvailable());
    EXPECT_TRUE(UpdateEnables(ID_MEDIA_LOCATION));
}

// ---- Hint of the day and the usage-time record ----

TEST_F(HelpPanels, TheHintsDialogsCloseSavesTheStateAndOffersTheHintAgain)
{
    MakeProgramFolder(true);
    // Must be written before Start, which reads it and opens the hints.
    WritePrivateProfileString("Hints", "ShowHint", "1", (programFolder + "/MRDT.ini").c_str());
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    ASSERT_NE(Running().Tips().GetHints(), nullptr);
    // While the hints are open the item is disabled, so they cannot be opened a second time; the
    // close below enables it again.
    EXPECT_FALSE(UpdateEnables(ID_SHOW_HINT_OF_THE_DAY));
    EXPECT_EQ(Running().Window().SendMessage(WM_HINTS_PUMP, 0, 0), 1);
    // The dialog reports its close.
    EXPECT_EQ(Running().Window().SendMessage(WM_HINTS_CLOSED, 0, 0), 1);
    EXPECT_EQ(Running().Tips().GetHints(), nullptr);
    char next[8] = {};
    // The default is an empty text, so anything else in the buffer proves that the close wrote the
    // next hint to the ini.
    GetPrivateProfileString("Hints", "NextHint", "", next, sizeof next, (programFolder + "/MRDT.ini").c_str());
    EXPECT_STRNE(next, "");
    EXPECT_TRUE(UpdateEnables(ID_SHOW_HINT_OF_THE_DAY));
}

TEST_F(HelpPanels, ClosingTheUsageRecordCountsTheScreensTimeOnce)
{
    OpenDemo();
    SetEditionCode(400);
    // Fixes the date and time of day, while the length of a stay is measured by AdvanceTime. The
    // two are set independently of each other.
    platform::SetFixedLocalTime(2026, 12, 15, 10, 0, 0);
    TimeStatsRecorder* recorder = Running().TimeStats();
    ASSERT_NE(recorder, nullptr);
    recorder->ViewStarted(VIEW_GAME);
    platform::AdvanceTime(10000);
    Command(ID_USAGE_NOTICE);
    // 10000 ms on the game screen are counted as 10 seconds, and the kind of 0 shows that no
    // screen is being timed any more.
    EXPECT_EQ(recorder->GetCounter(4), 10);
    EXPECT_EQ(recorder->GetKind(), 0);
    platform::AdvanceTime(5000);
    Command(ID_USAGE_NOTICE);
    // The 5 seconds after the first close belong to no screen, so the second command must leave
    // the counter at 10 and not raise it to 15.
    EXPECT_EQ(recorder->GetCounter(4), 10);
}

// A web edition working offline keeps a title's totals for the server as "u" lines; each must
// name its title, or the server can never be sent it.
TEST_F(HelpPanels, OfflineUsageTotalsKeepTheirTitleCode)
{
    OpenDemo();
    SetEditionCode(400);
    platform::SetFixedLocalTime(2026, 12, 15, 10, 0, 0);
    TimeStatsRecorder* recorder = Running().TimeStats();
    ASSERT_NE(recorder, nullptr);
    const std::string pending = programFolder + "/pending.txt";
    // No window is given, and the file named here receives what cannot be sent.
    recorder->Attach(1, HWND(), pending);
    ASSERT_FALSE(Running().Web().IsOpen());
    // The title as the title selection hands it over: its catalogue entry.
    CTitleListItem chosen;
    chosen.SetTitleCode("FE01DEMO");
    TitleSession& session = Services()->GetTitleSession();
    // The entry is filled before Open, as the line's last field is to be the code of the title in
    // use.
    session.Entry() = chosen;
    session.Open(programFolder + "/FE01DEMO.QV6");
    platform::PumpMessages();
    ASSERT_TRUE(session.IsOpen());
    recorder->ViewStarted(VIEW_READING);
    platform::AdvanceTime(10000);
    // The stay has to be ended before the times are sent, because ending it is what adds the 10
    // seconds to the totals.
    recorder->ViewEnded();
    recorder->SendTimes();
    std::ifstream in(pending, std::ios::binary);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    // The fields are parted by tabs. The 10 is the time in seconds, the date comes from the fixed
    // local time, and the title code stands last.
    EXPECT_EQ(line, "u\tDEFAULT\t1\t10\t2026-12-15\tFE01DEMO");
}

}  // namespace
