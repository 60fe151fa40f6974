// The screen base on the started program: where the story window and its bar go, Escape stopping
// playback on key down and key up, the forwarding answers without a printed list, and the plain
// screen's gradient.
#include "screens/KestrelView.h"
#include "tests/support/Commands.h"
#include "tests/support/PrintToPdf.h"

#include "screens/ActivityBtnWnd.h"
#include "foundation/AppGlobals.h"
#include "platform/controls/UserInput.h"
#include "platform/ui/DialogScript.h"
#include "screens/CheckwordConfirmDlg.h"
#include "screens/IntroPopupDlg.h"
#include "screens/IntroPopupTexts.h"
#include "screens/PleaseWaitWnd.h"
#include "platform/gdi/PrintJob.h"
#include "platform/gdi/fake/RecordingPrinter.h"
#include "QVData/QVDoc.h"
#include "foundation/UtfConversion.h"
#include "shell/LearnerService.h"
#include "ui/DisplayTextExport.h"
#include "ui/story/StoryWindow.h"
#include "learner/ListManager.h"
#include "ui/controls/PictBtn.h"
#include "ui/controls/SmallControls.h"
#include "ui/bitmap/Image.h"

#include "platform/gdi/PixelBuffer.h"
#include "platform/window/Paint.h"
#include "platform/window/Timers.h"
#include "platform/window/WndClass.h"
#include "screens/ScreenMessages.h"
#include "shell/resource.h"
#include "tests/shell/ShellFixture.h"
#include "ui/ListBoxExtractTools.h"

#include <gtest/gtest.h>

#include <sstream>

// A video control that counts the stop requests it gets.
class CVideoQvX1Ctrl : public CWnd {
    DECLARE_DYNCREATE(CVideoQvX1Ctrl)

public:
    static inline int stops = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VIDEO_STOP)
            ++stops;
        if (message == WM_VIDEO_TRY_CLOSE || message == WM_VIDEO_GET_PLAYER_STATE)
            return 1;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

IMPLEMENT_DYNCREATE(CVideoQvX1Ctrl, CWnd)

namespace {

// A screen that counts the check-word toggles and video-timer and help commands that reach it.
class RecordingScreen : public CKestrelView {
public:
    int toggles = 0;
    int videoTimers = 0;
    int helps = 0;
    int checkwordRows = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NEXT_CHECKWORD)
            ++checkwordRows;
        return CKestrelView::WindowProc(message, wParam, lParam);
    }
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override
    {
        if (code == CN_COMMAND && id == ID_TOGGLE_CHECKWORD) {
            ++toggles;
            return TRUE;
        }
        if (code == CN_COMMAND && id == ID_START_VIDEO_TIMER)
            ++videoTimers;
        if (code == CN_COMMAND && id == ID_HELP_INDEX) {
            ++helps;
            return TRUE;
        }
        return CKestrelView::OnCmdMsg(id, code, extra, info);
    }
};

struct PlacementCase {
    RECT requested;
    int lineHeight;
    bool reserve;
    bool keep;
    RECT story;
    RECT bar;
};

class StoryPlacementTable : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(StoryPlacementTable, CutsTheStoryToWholeLinesAndPutsTheBarBelow)
{
    const PlacementCase& c = GetParam();
    const StoryPlacement placement = ComputeStoryPlacement(c.requested, c.lineHeight, c.reserve, c.keep);
    EXPECT_EQ(placement.story, c.story);
    EXPECT_EQ(placement.bar, c.bar);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoryPlacementTable,
    ::testing::Values(
        // 205 high at 20 a line: 5 left over, then the 18 pixels below the story.
        PlacementCase{{16, 42, 700, 247}, 20, false, false, {16, 42, 700, 224}, {16, 227, 700, 253}},
        // The lesson-complete reserve takes 30 more.
        PlacementCase{{16, 42, 700, 247}, 20, true, false, {16, 42, 700, 194}, {16, 197, 700, 223}},
        // The recording layout and the zoom screen keep the 18 pixels.
        PlacementCase{{16, 42, 700, 247}, 20, false, true, {16, 42, 700, 242}, {16, 245, 700, 271}},
        // A story without a line height is placed without dividing by it.
        PlacementCase{{16, 42, 700, 247}, 0, false, false, {16, 42, 700, 229}, {16, 232, 700, 258}},
        PlacementCase{{0, 0, 100, 60}, -3, false, true, {0, 0, 100, 60}, {0, 63, 100, 89}}));

class ScreenBase : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        CKestrelView::ResetSharedState();
        CVideoQvX1Ctrl::stops = 0;
        MakeProgramFolder(false);
        shelltest::CopyIfThere(std::filesystem::path(MT_PROGRAM_DIR) / "KestrelBitmaps",
                               std::filesystem::path(programFolder) / "KestrelBitmaps");
        ASSERT_TRUE(Start());
        view = new CKestrelView;  // deleted with its window
        ASSERT_TRUE(view->Create(AfxRegisterWndClass(CS_DBLCLKS), "TestView", WS_CHILD | WS_VISIBLE,
                                 RECT{0, 0, 400, 300}, Services()->FrameWindow(), 60));
        view->ReleaseStartupItems();
        CVideoQvX1Ctrl::stops = 0;  // the start's own stops
    }
    void TearDown() override
    {
        ShellAppTest::TearDown();
        CKestrelView::ResetSharedState();
    }

    CKestrelView* view = nullptr;
};

TEST_F(ScreenBase, EscapeStopsPlaybackOnKeyDownAndAgainOnKeyUp)
{
    ASSERT_TRUE(Services()->GetVideoControl());
    view->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(CVideoQvX1Ctrl::stops, 1);
    view->SendMessage(WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_EQ(CVideoQvX1Ctrl::stops, 2);
    // Ctrl and other keys stop nothing.
    view->SendMessage(WM_KEYDOWN, VK_CONTROL, 0);
    view->SendMessage(WM_KEYUP, 'A', 0);
    EXPECT_EQ(CVideoQvX1Ctrl::stops, 2);
}

TEST_F(ScreenBase, TheExchangeRecordTakesTheScreensShare)
{
    // The screen took the frame's windows when it was made.
    EXPECT_EQ(CKestrelView::SharedWindows().frame, Services());
    view->FillExchangeRecord();
    const ActivityExchangeRecord& record = view->GetExchangeRecord();
    // The record is byte-packed: its fields are read by value.
    const uint32_t video = record.mVideoControl;
    const uint32_t sound = record.mSoundWindow;
    const uint32_t main = record.mMainWindow;
    const int32_t movie = record.mMovieOpen;
    EXPECT_EQ(video, Services()->GetVideoControl().id);
    EXPECT_EQ(sound, Services()->GetSoundWindow().id);
    EXPECT_EQ(main, Running().Window().m_hWnd.id);
    EXPECT_EQ(movie, 0);
}

TEST_F(ScreenBase, ListRowsAreRefusedWhileNoListIsPrinted)
{
    EXPECT_EQ(view->SendMessage(WM_NEXT_CHECKWORD, 0, 0), 0);
    EXPECT_EQ(view->SendMessage(WM_NEXT_NOTE, 0, 0), 0);
}

TEST_F(ScreenBase, QuietMessagesAreAnsweredWithoutActing)
{
    for (UINT message : {6500u, 6505u, 6508u, 6512u, static_cast<UINT>(WM_STORY_CONTROL_KEY)})
        EXPECT_EQ(view->SendMessage(message, 0, 0), 1) << message;
    EXPECT_EQ(view->SendMessage(WM_ACTIVITY_NEXT_CHECKWORD, 0, 0), 0);
    EXPECT_EQ(view->SendMessage(WM_PLAY_SEGMENTS, 0, 0), 1);
    // Nothing is a check-word while no learner list is open.
    EXPECT_EQ(view->SendMessage(WM_IS_CHECKWORD, 0, 5), 0);
}

TEST_F(ScreenBase, TheVideoTimerIsOneShot)
{
    view->SendMessage(WM_COMMAND, ID_START_VIDEO_TIMER, 0);
    EXPECT_TRUE(platform::TimerExists(view->m_hWnd, CKestrelView::kVideoTimer));
    platform::AdvanceTime(500);
    platform::PumpMessages();
    EXPECT_FALSE(platform::TimerExists(view->m_hWnd, CKestrelView::kVideoTimer));
}

TEST_F(ScreenBase, ThePlainScreenIsAGradientFromCyanToNavy)
{
    view->Invalidate(FALSE);
    view->UpdateWindow();
    const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(view->m_hWnd);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->At(0, 0), platform::gdi::PixelOf(0x66CCCC));
    const COLORREF bottom = platform::gdi::ColorOf(pixels->At(0, 299));
    EXPECT_NEAR(GetRValue(bottom), 0x66, 2);
    EXPECT_NEAR(GetBValue(bottom), 0x22, 2);
    EXPECT_EQ(view->GetViewName(), "TestView");
}

TEST_F(ScreenBase, FoldFlagsLiveWhileAHolderDoes)
{
    CKestrelView::ResetSharedState();
    auto* first = new CKestrelView;
    ASSERT_TRUE(
        first->Create(AfxRegisterWndClass(0), "First", WS_CHILD, RECT{0, 0, 10, 10}, Services()->FrameWindow(), 61));
    std::shared_ptr<CKestrelView::FoldFlags> flags = CKestrelView::GetFoldFlags();
    ASSERT_TRUE(flags);
    first->ReleaseStartupItems();
    auto* second = new CKestrelView;
    ASSERT_TRUE(
        second->Create(AfxRegisterWndClass(0), "Second", WS_CHILD, RECT{0, 0, 10, 10}, Services()->FrameWindow(), 62));
    std::weak_ptr<CKestrelView::FoldFlags> watch = flags;
    flags.reset();
    first->DestroyWindow();
    // The second screen still holds them; a panel may take them from there.
    EXPECT_FALSE(watch.expired());
    EXPECT_TRUE(CKestrelView::GetFoldFlags());
    second->DestroyWindow();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(CKestrelView::GetFoldFlags());
}

// The check-word question: the screen is the frame's active view, so the frame's toggle command
// reaches it first.
class CheckwordQuestion : public ScreenBase {
protected:
    void SetUp() override
    {
        ScreenBase::SetUp();
        screen = new RecordingScreen;
        ASSERT_TRUE(screen->Create(AfxRegisterWndClass(0), "Question", WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200},
                                   Services()->FrameWindow(), 65));
        Running().Window().SetActiveView(screen);
        platform::DialogScript::Reset();
    }
    std::string Key() const
    {
        char value[16] = {};
        ReadMainIniString("ShowPopup", "Checkword", value, sizeof value);
        return value;
    }
    static void ClickOkWithTheBox(bool box)
    {
        platform::DialogScript::Add({[box](CDialog& d) {
            if (box)
                platform::ClickDialogButton(d, 10071);
            platform::ClickDialogButton(d, IDOK);
        }});
    }

    RecordingScreen* screen = nullptr;
};

TEST_F(CheckwordQuestion, SettingZeroTogglesWithoutAQuestion)
{
    WriteMainIniInt("ShowPopup", "Checkword", 0);
    EXPECT_EQ(screen->SendMessage(WM_CHECKWORD_POPUP, 0, 0), 0);
    EXPECT_EQ(screen->toggles, 1);
    EXPECT_TRUE(platform::DialogScript::Shown().empty());
}

TEST_F(CheckwordQuestion, AMissingSettingAsksAndCancelChangesNothing)
{
    ASSERT_EQ(Key(), "");
    screen->SendMessage(WM_CHECKWORD_POPUP, 0, 0);
    ASSERT_EQ(platform::DialogScript::Shown().size(), 1u);
    EXPECT_EQ(platform::DialogScript::Shown()[0].templateId, 660u);
    EXPECT_EQ(platform::DialogScript::Shown()[0].caption, "Add CheckWord?");
    EXPECT_EQ(platform::DialogScript::Shown()[0].result, IDCANCEL);
    EXPECT_EQ(screen->toggles, 0);
    EXPECT_EQ(Key(), "");
}

TEST_F(CheckwordQuestion, OkWithTheBoxSetWritesZeroAndToggles)
{
    WriteMainIniInt("ShowPopup", "Checkword", 1);
    ClickOkWithTheBox(true);
    screen->SendMessage(WM_CHECKWORD_POPUP, 0, 0);
    EXPECT_EQ(screen->toggles, 1);
    EXPECT_EQ(Key(), "0");
    // From now on the word is toggled without asking.
    screen->SendMessage(WM_CHECKWORD_POPUP, 0, 0);
    EXPECT_EQ(screen->toggles, 2);
    EXPECT_EQ(platform::DialogScript::Shown().size(), 1u);
}

TEST_F(CheckwordQuestion, OkWithTheBoxClearKeepsAsking)
{
    ClickOkWithTheBox(false);
    screen->SendMessage(WM_CHECKWORD_POPUP, 0, 0);
    EXPECT_EQ(screen->toggles, 1);
    EXPECT_EQ(Key(), "1");
}

TEST_F(CheckwordQuestion, TheQuestionNamesRemovingOrAdding)
{
    CheckwordConfirmDlg remove(screen);
    platform::DialogScript::Add({[](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemTextString(10079), "Do you want to remove this word from your\nCheckWord list?");
    }});
    EXPECT_EQ(remove.RunForWord(true), IDCANCEL);
    CheckwordConfirmDlg add(screen);
    platform::DialogScript::Add({[](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemTextString(10079), "Do you want to add this word to your\nCheckWord list?");
    }});
    add.RunForWord(false);
    ASSERT_EQ(platform::DialogScript::Shown().size(), 2u);
    EXPECT_EQ(platform::DialogScript::Shown()[0].caption, "Remove CheckWord?");
    EXPECT_EQ(platform::DialogScript::Shown()[1].caption, "Add CheckWord?");
}

// The introduction popup as a screen runs it.
class IntroPopup : public CheckwordQuestion {
protected:
    void TearDown() override
    {
        IntroPopupDlg::SetAnswerHook({});
        CheckwordQuestion::TearDown();
    }
    std::string Flag(const char* key) const
    {
        char value[16] = {};
        ReadMainIniString("ShowPopup", key, value, sizeof value);
        return value;
    }
    const IntroPopupText& reading = *FindIntroPopupText("PopupReading");
};

TEST_F(IntroPopup, EscapeWritesNothingAndStartsNoVideoTimer)
{
    WriteMainIniInt("ShowPopup", "PopupReading", 1);
    platform::DialogScript::Add({[](CDialog& d) { platform::ClickDialogButton(d, IDCANCEL); }});
    EXPECT_EQ(screen->RunIntroPopup("PopupReading", reading.body, reading.link, true), IDCANCEL);
    EXPECT_EQ(screen->videoTimers, 0);
    EXPECT_EQ(Flag("PopupReading"), "1");
    // Once per screen when automatic, always when asked for.
    EXPECT_EQ(screen->RunIntroPopup("PopupReading", reading.body, reading.link, true), 0);
    EXPECT_EQ(screen->RunIntroPopup("PopupReading", reading.body, reading.link, false), IDCANCEL);
}

TEST_F(IntroPopup, OkStartsTheVideoTimerAndTheBoxDecidesTheFlag)
{
    WriteMainIniInt("ShowPopup", "PopupTheater", 1);
    platform::DialogScript::Add({[](CDialog& d) {
        platform::ClickDialogButton(d, IntroPopupDlg::kDontShowBox);
        platform::ClickDialogButton(d, IDOK);
    }});
    const IntroPopupText& theater = *FindIntroPopupText("PopupTheater");
    EXPECT_EQ(screen->RunIntroPopup("PopupTheater", theater.body, theater.link, true), IDOK);
    EXPECT_EQ(screen->videoTimers, 1);
    EXPECT_TRUE(platform::TimerExists(screen->m_hWnd, CKestrelView::kVideoTimer));
    EXPECT_EQ(Flag("PopupTheater"), "0");
    // A flag of 0 keeps the automatic popup away.
    auto* other = new RecordingScreen;
    ASSERT_TRUE(
        other->Create(AfxRegisterWndClass(0), "Other", WS_CHILD, RECT{0, 0, 10, 10}, Services()->FrameWindow(), 66));
    EXPECT_EQ(other->RunIntroPopup("PopupTheater", theater.body, theater.link, true), 0);
    // OK with the box clear writes 1.
    platform::DialogScript::AddAnswer(IDOK);
    EXPECT_EQ(other->RunIntroPopup("PopupTheater", theater.body, theater.link, false), IDOK);
    EXPECT_EQ(Flag("PopupTheater"), "1");
}

TEST_F(IntroPopup, LaysOutItsControlsOnA500By300ClientAndCentresTheLink)
{
    bool checked = false;
    platform::DialogScript::Add({[&](CDialog& d) {
        auto& popup = static_cast<IntroPopupDlg&>(d);
        RECT client;
        popup.GetClientRect(&client);
        EXPECT_EQ(client.right - client.left, 500);
        EXPECT_EQ(client.bottom - client.top, 300);
        popup.Invalidate(FALSE);
        popup.UpdateWindow();
        RECT box;
        popup.GetDlgItem(IntroPopupDlg::kDontShowBox)->GetWindowRect(&box);
        popup.ScreenToClient(&box);
        EXPECT_EQ(box.left, 20);
        EXPECT_EQ(box.top, 270);
        RECT ok;
        popup.GetDlgItem(IDOK)->GetWindowRect(&ok);
        popup.ScreenToClient(&ok);
        EXPECT_EQ(ok.right, 480);
        EXPECT_EQ(ok.top, 270);
        RECT help;
        popup.GetHelpButton()->GetWindowRect(&help);
        popup.ScreenToClient(&help);
        EXPECT_EQ(help.right, 480);
        EXPECT_EQ(help.top, 238);
        RECT link;
        popup.GetLinkLabel()->GetWindowRect(&link);
        popup.ScreenToClient(&link);
        EXPECT_NEAR((link.left + link.right) / 2, 250, 1);
        EXPECT_TRUE(popup.GetLinkLabel()->IsWindowVisible());
        EXPECT_EQ(popup.GetTextPanel()->GetText(), FindIntroPopupText("PopupReading")->body);
        // The link and the help button ask the screen for its help.
        popup.SendMessage(WM_COMMAND, IntroPopupDlg::kLinkControl, 0);
        popup.SendMessage(WM_COMMAND, ID_HELP_INDEX, 0);
        checked = true;
    }});
    screen->RunIntroPopup("PopupReading", reading.body, reading.link, false);
    EXPECT_TRUE(checked);
    EXPECT_EQ(screen->helps, 2);
}

// Every introduction's link shows whole, centred where the room allows and never over the help button.
TEST_F(IntroPopup, EveryLinkShowsWholeBesideTheHelpButton)
{
    for (const char* key :
         {"PopupOpening", "PopupReference", "PopupTheater", "PopupReading", "PopupPronunciationPractice",
          "PopupActivities", "PopupPronunciation", "PopupSentencePronunciation", "PopupWordPronunciation",
          "PopupSentenceDictation", "PopupWordDictation"}) {
        const IntroPopupText* text = FindIntroPopupText(key);
        ASSERT_NE(text, nullptr) << key;
        platform::DialogScript::Add({[&](CDialog& d) {
            auto& popup = static_cast<IntroPopupDlg&>(d);
            popup.Invalidate(FALSE);
            popup.UpdateWindow();
            RECT help;
            popup.GetHelpButton()->GetWindowRect(&help);
            popup.ScreenToClient(&help);
            RECT link;
            popup.GetLinkLabel()->GetWindowRect(&link);
            popup.ScreenToClient(&link);
            RECT client;
            popup.GetClientRect(&client);
            CClientDC dc(&popup);
            CFont font;
            const LOGFONT face = popup.GetLinkLabel()->GetLogFont();
            font.CreateFontIndirect(&face);
            CFont* previous = dc.SelectObject(&font);
            const CSize extent = dc.GetTextExtent(text->link);
            dc.SelectObject(previous);
            EXPECT_LE(link.right, help.left) << key << ": the link covers the help button";
            EXPECT_GE(link.left, client.left) << key;
            EXPECT_GE(link.right - link.left, extent.cx) << key << ": the link is cut";
            popup.EndDialog(IDCANCEL);
        }});
        screen->RunIntroPopup(key, text->body, text->link, false);
    }
}

TEST_F(IntroPopup, TheAnswerHookAnswersInPlaceOfTheLearner)
{
    platform::MessageBoxScript::Stop();  // no scripted answers: the hook must end the popup
    int seen = 0;
    IntroPopupDlg::SetAnswerHook([&](IntroPopupDlg& popup) {
        ++seen;
        popup.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(screen->RunIntroPopup("PopupReading", reading.body, reading.link, false), IDCANCEL);
    EXPECT_EQ(seen, 1);
    platform::MessageBoxScript::Start();
}

TEST_F(ScreenBase, PleaseWaitIsAsWideAsTheLongerLinePlus40WithBothLinesCentred)
{
    PleaseWaitWnd wait(view);
    wait.SetTexts("Please Wait", "Loading the Spanish alphabet program");
    RECT window;
    wait.GetClientRect(&window);
    const RECT& first = wait.GetLineRect(0);
    const RECT& second = wait.GetLineRect(1);
    const int w2 = second.right - second.left;
    EXPECT_GT(w2, first.right - first.left);
    EXPECT_EQ(window.right, w2 + 40);
    // Both lines are one line of the same font high.
    EXPECT_EQ(window.bottom, 2 * (second.bottom - second.top) + 40);
    EXPECT_EQ(second.left, (window.right - w2) / 2);
    EXPECT_EQ(first.left, (window.right - (first.right - first.left)) / 2);
    EXPECT_EQ(first.bottom, window.bottom / 2);
    EXPECT_EQ(second.top, window.bottom / 2);
    // Centred on the screen.
    RECT place;
    wait.GetWindowRect(&place);
    view->ScreenToClient(&place);
    EXPECT_NEAR((place.left + place.right) / 2, 200, 1);
    EXPECT_FALSE(wait.IsWindowVisible());
    wait.ShowWindow(SW_SHOW);
    wait.Invalidate(FALSE);
    wait.UpdateWindow();
    const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(wait.m_hWnd);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->At(0, 0), platform::gdi::PixelOf(0x999999));
    EXPECT_EQ(pixels->At(1, 1), platform::gdi::PixelOf(0xFFFFFF));
    EXPECT_EQ(pixels->At(2, 2), platform::gdi::PixelOf(0x999999));
    EXPECT_EQ(pixels->At(3, 3), platform::gdi::PixelOf(0xDDDDDD));
}

class Printing : public CheckwordQuestion {
protected:
    void SetUp() override
    {
        shelltest::ShellAppTest::SetUp();
        CKestrelView::ResetSharedState();
        MakeProgramFolder(true);
        shelltest::CopyIfThere(std::filesystem::path(MT_PROGRAM_DIR) / "KestrelBitmaps",
                               std::filesystem::path(programFolder) / "KestrelBitmaps");
        ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
        ASSERT_TRUE(app->GetTitleSession().IsOpen());
        screen = new RecordingScreen;
        ASSERT_TRUE(screen->Create(AfxRegisterWndClass(0), "Printer", WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200},
                                   Services()->FrameWindow(), 67));
    }
    void TearDown() override
    {
        platform::gdi::SetPrinterBackend(nullptr);
        CheckwordQuestion::TearDown();
    }
    // Prints with the command on pages `height` high; the PDF's page count.
    int Print(UINT command, int height) { return testsupport::PdfPageCount(PrintToPdf(command, height)); }
    // Prints with the command on pages `height` points high and `width` wide, of a printer of `dpi`
    // dots per inch, to a PDF in the test's folder; its path.
    std::string PrintToPdf(UINT command, int height, int dpi = 72, int width = 612)
    {
        const std::string path = folder / ("print" + std::to_string(++runs) + ".pdf");
        testsupport::PdfPrinter printer(path, dpi, width * dpi / 72, height * dpi / 72);
        platform::gdi::SetPrinterBackend(&printer);
        // The print dialog, answered with OK on the default printer.
        platform::DialogScript::Add({[](CDialog& d) { d.EndDialog(IDOK); }});
        screen->SendMessage(WM_COMMAND, command, 0);
        platform::gdi::SetPrinterBackend(nullptr);
        return path;
    }
    static std::string Utf8(const UnicodeString& text)
    {
        return Utf8FromUtf16(std::u16string_view(text.GetData(), text.GetLength()));
    }
    // The words of the open title's story as a story window shows them, in order.
    std::vector<std::string> StoryWords()
    {
        StoryWindow story(app->GetTitleSession().Document());
        StoryDisplaySettings settings;
        settings.printing = 1;  // no meanings dialog
        std::string text;
        if (story.Create(WS_CHILD, RECT{0, 0, 600, 400}, screen, 101, &settings)) {
            DisplayTextExporter(story).ConvertToCString(text);
            story.DestroyWindow();
        }
        // The demo's French text in its 8-bit code page, whose letters are those of Latin-1.
        std::string utf8;
        for (unsigned char c : text) {
            if (c < 0x80) {
                utf8 += static_cast<char>(c);
            } else {
                utf8 += static_cast<char>(0xC0 | (c >> 6));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        std::vector<std::string> words;
        std::istringstream split(utf8);
        for (std::string word; split >> word;)
            words.push_back(word);
        return words;
    }
    // The first item of the open title whose text is `word`; -1 when none.
    int32_t ItemOf(const std::u16string& word) const
    {
        QVDoc* doc = app->GetTitleSession().Document();
        for (int32_t item = 0; item <= doc->GetLastValidItem(); ++item) {
            UnicodeString text;
            doc->GetWordText(item, text);
            if (std::u16string_view(text.GetData(), text.GetLength()) == word)
                return item;
        }
        return -1;
    }
    // The title's heading on every printed page: its first header text.
    std::string Heading() const
    {
        QVDoc* doc = app->GetTitleSession().Document();
        UnicodeString heading;
        doc->GetPoolString(doc->GetHeaderStrings()[0], heading);
        return Utf8(heading);
    }
    int runs = 0;
};

// The first of `words` that `text` does not hold after the ones before it ("" when it holds all
// of them in that order).
std::string FirstMissing(const std::string& text, const std::vector<std::string>& words)
{
    size_t at = 0;
    for (const std::string& word : words) {
        const size_t found = text.find(word, at);
        if (found == std::string::npos)
            return word;
        at = found + word.size();
    }
    return "";
}

// The pages of pdftotext's text, each ended by a form feed.
std::vector<std::string> Pages(const std::string& text)
{
    std::vector<std::string> pages;
    for (size_t start = 0, end; (end = text.find('\f', start)) != std::string::npos; start = end + 1)
        pages.push_back(text.substr(start, end - start));
    return pages;
}

TEST_F(Printing, TheStoryPrintsAsTextPageByPageUnderTheTitlesHeading)
{
    const std::vector<std::string> words = StoryWords();
    ASSERT_GT(words.size(), 10u);
    const std::string heading = Heading();
    ASSERT_FALSE(heading.empty());
    size_t pagesAt72 = 0;
    for (int dpi : {72, 300}) {
        SCOPED_TRACE(dpi);
        // Pages of three by four and a quarter inches hold a few lines of the demo story each, as
        // many at any resolution: its fonts are as large on paper as the learner's text size says.
        const std::string printed = PrintToPdf(ID_PRINT_TEXT, 216, dpi, 306);
        const std::string text = testsupport::PdfText(printed);
        EXPECT_EQ(FirstMissing(text, words), "") << text;
        const std::vector<std::string> pages = Pages(text);
        ASSERT_GT(pages.size(), 1u) << text;
        if (dpi == 72)
            pagesAt72 = pages.size();
        EXPECT_EQ(pages.size(), pagesAt72);
        for (size_t page = 0; page < pages.size(); ++page) {
            SCOPED_TRACE(page + 1);
            // The heading above, the story's text, and the footer with the page's number.
            EXPECT_EQ(FirstMissing(pages[page], {heading, "Printed with Meridian Tongues"}), "") << pages[page];
            EXPECT_NE(pages[page].find("Page " + std::to_string(page + 1)), std::string::npos) << pages[page];
            const bool storyText = std::any_of(words.begin(), words.end(), [&](const std::string& word) {
                return word != heading && pages[page].find(word) != std::string::npos;
            });
            EXPECT_TRUE(storyText) << pages[page];
        }
    }
}

TEST_F(Printing, TheListsPrintTheirWordsAndNotesUnderTheListsNames)
{
    LearnerService* learner = app->GetLearnerProfile();
    ASSERT_NE(learner, nullptr);
    const int32_t samedi = ItemOf(u"samedi");
    const int32_t pommes = ItemOf(u"pommes");
    ASSERT_GE(samedi, 0);
    ASSERT_GE(pommes, 0);
    int first = 0;
    int last = 0;
    ASSERT_TRUE(learner->ToggleListItem(LearnerService::kCheckwordItems, samedi, first, last));
    learner->SetNote("FE01DEMO", "DEFAULT", pommes, UnicodeString(u"des pommes: some apples"));
    ASSERT_TRUE(learner->ToggleListItem(LearnerService::kNoteItems, pommes, first, last));

    const std::string cwPath = PrintToPdf(ID_PRINT_CHECKWORDS, 792);
    std::system(("cp " + cwPath + " /tmp/h96a-cw.pdf").c_str());
    const std::string checkwords = testsupport::PdfText(cwPath);
    for (const std::string& part : {Heading(), std::string("CheckWord list: DEFAULT"), std::string("samedi"),
                                    std::string("Printed with Meridian Tongues"), std::string("Page 1")})
        EXPECT_NE(checkwords.find(part), std::string::npos) << part << " in " << checkwords;
    EXPECT_EQ(checkwords.find("pommes"), std::string::npos) << checkwords;
    const std::string notes = testsupport::PdfText(PrintToPdf(ID_PRINT_NOTES, 792));
    for (const std::string& part :
         {Heading(), std::string("Note list: DEFAULT"), std::string("des pommes: some apples"), std::string("Page 1")})
        EXPECT_NE(notes.find(part), std::string::npos) << part << " in " << notes;
    EXPECT_EQ(notes.find("samedi"), std::string::npos) << notes;
}

TEST_F(Printing, ThePrintJobBearsTheTitlesName)
{
    platform::gdi::RecordingPrinter printer;
    platform::gdi::SetPrinterBackend(&printer);
    for (UINT command : {ID_PRINT_TEXT, ID_PRINT_CHECKWORDS, ID_PRINT_NOTES}) {
        platform::DialogScript::Add({[](CDialog& d) { d.EndDialog(IDOK); }});
        screen->SendMessage(WM_COMMAND, command, 0);
    }
    platform::gdi::SetPrinterBackend(nullptr);
    ASSERT_EQ(printer.Documents().size(), 3u);
    for (const auto& document : printer.Documents())
        EXPECT_EQ(document->name, "Au march\xc3\xa9");
}

TEST_F(Printing, AStoryThatFitsOnePagePrintsOnePage)
{
    EXPECT_EQ(Print(ID_PRINT_TEXT, 20000), 1);
    // The print window is gone, and the list rows are refused again.
    EXPECT_EQ(screen->SendMessage(WM_NEXT_CHECKWORD, 0, 0), 0);
}

TEST_F(Printing, ALongerStoryGoesOnOverPagesAndStopsAfterItsLastLine)
{
    // The story's 12-point lines are 15 pixels apart at 72 dots per inch; the heading and the footer
    // take three lines each and the margins half an inch: a page 190 high leaves room for one line
    // of the demo story (two lines on the page's width) under the heading.
    const int pages = Print(ID_PRINT_TEXT, 190);
    EXPECT_GT(pages, 1);
    // A page 200 high holds the whole story: the count follows the lines, with no empty page after.
    EXPECT_EQ(Print(ID_PRINT_TEXT, 200), 1);
    // A page too low for one line under the heading ends the document after one page.
    EXPECT_EQ(Print(ID_PRINT_TEXT, 175), 1);
}

TEST_F(Printing, ACheckwordListTakesItsRowsThroughTheScreen)
{
    EXPECT_EQ(Print(ID_PRINT_CHECKWORDS, 792), 1);
    EXPECT_GT(screen->checkwordRows, 0);
    EXPECT_EQ(Print(ID_PRINT_NOTES, 792), 1);
}

struct LogoCase {
    int width;
    int height;
};

class StartupLogo : public ScreenBase, public ::testing::WithParamInterface<LogoCase> {};

TEST_P(StartupLogo, IsCentredAcrossAndAtThreeQuartersOfTheMiddleDown)
{
    CKestrelView::ResetSharedState();
    auto* first = new CKestrelView;
    ASSERT_TRUE(first->Create(AfxRegisterWndClass(0), "Plain", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10},
                              Services()->FrameWindow(), 63));
    ActivityBtnWnd* logo = CKestrelView::GetLogoWindow();
    ASSERT_NE(logo, nullptr);
    const Image* picture = logo->GetPicture(0, ActivityBtnWnd::kNormal);
    ASSERT_NE(picture, nullptr);
    const int w = picture->GetWidth();
    const int h = picture->GetHeight();
    ASSERT_GT(w, 0);
    first->MoveWindow(RECT{0, 0, GetParam().width, GetParam().height}, TRUE);
    RECT place;
    logo->GetWindowRect(&place);
    first->ScreenToClient(&place);
    const int left = GetParam().width / 2 - w / 2;
    const int top = GetParam().height / 2 * 3 / 4 - h / 2;
    EXPECT_EQ(place, (RECT{left, top, left + w, top + h}));
    EXPECT_TRUE(logo->IsWindowVisible());
    // Painting gives the logo the gradient's colours at its edges.
    first->Invalidate(FALSE);
    first->UpdateWindow();
    // Once released, no logo is left and no later screen makes one.
    first->ReleaseStartupItems();
    EXPECT_EQ(CKestrelView::GetLogoWindow(), nullptr);
    auto* later = new CKestrelView;
    ASSERT_TRUE(
        later->Create(AfxRegisterWndClass(0), "Later", WS_CHILD, RECT{0, 0, 10, 10}, Services()->FrameWindow(), 64));
    EXPECT_EQ(CKestrelView::GetLogoWindow(), nullptr);
}

// A window smaller than the logo still centres it, starting above and left of the client.
INSTANTIATE_TEST_SUITE_P(Sizes, StartupLogo, ::testing::Values(LogoCase{800, 600}, LogoCase{801, 457}, LogoCase{8, 6}));

}  // namespace
