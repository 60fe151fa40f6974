// The exercise controls on the fixed-advance test fonts and the program's button pictures: the
// folding panel (creation, layout, folding by the folder and by code, the notices to its parent
// and to the main window, the grey bar of a folded panel) and the answer edit (locked and
// unlocked keys, Return as the check command, the Ctrl reports to the main window).
#include "activities/AnswerEdit.h"
#include "messages/ExerciseMessages.h"
#include "activities/ExerciseScreenLink.h"
#include "activities/FoldingWindow.h"

#include "platform/controls/ControlMessages.h"
#include "platform/font/LogFont.h"
#include "platform/framework/WinApp.h"
#include "platform/fs/Paths.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/gdi/Snapshot.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Input.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Paint.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/ui/FakeTextInputServices.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/DisplayMessages.h"
#include "ui/TextInputServices.h"
#include "ui/UnicodeStatic.h"
#include "ui/bitmap/Image.h"
#include "ui/controls/ButtonMessages.h"
#include "ui/controls/PictBtn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using windowtest::RecordingWnd;
using windowtest::Sent;

constexpr UINT kTipId = 35504;
constexpr UINT kCaptionId = 35117;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBarOutline = RGB(102, 102, 102);
constexpr COLORREF kBarFill = RGB(128, 128, 128);

// The screen that owns the panels: its story display lends the body its fonts.
class StubScreen : public ExerciseScreenLink {
public:
    // Returns null unless a test fills story, which it must do before it makes the panel for the
    // fonts to be taken over.
    UnicodeDisplay* GetStoryDisplay() override { return story; }
    int GetButtonBackgroundIndex() override { return 15; }

    UnicodeDisplay* story = nullptr;
};

// A main window, a text window that lays its panels out again on every fold notice (giving a
// folded panel only its header, as the exercise text window does), and the program's pictures.
class ExerciseControlsTest : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The last mouse point and the image state are shared by the whole process, so they are
        // cleared before a test creates its controls.
        CCtlButt::ResetLastMousePoint();
        Image::ResetSharedState();
        platform::MessageBoxScript::Start();
        platform::SetProgramFolder(ACTIVITIES_PROGRAM_DIR);
        // The palette passes through the image first and then goes to the buttons. Palette and
        // image are both members, so they stay alive until TearDown takes the pointer back.
        paletteImage = std::make_unique<Image>(ACTIVITIES_PROGRAM_DIR "/KestrelBitmaps/MissingBitmap.bmp", &palette);
        SetButtonPalette(&palette);
        main = Top("main", RECT{0, 0, 640, 480});
        main->watched = {WM_COMMAND, WM_EDIT_CONTROL_KEY_STATE};
        app.m_pMainWnd = main;
        textWindow = Child("text", main, RECT{10, 10, 410, 310}, 0);
        textWindow->watched = {WM_COMMAND};
        // Answers a fold notice by placing the panel again at the last requested size; this is how
        // a click comes to change the panel's height. The check of panel covers a notice that
        // arrives while MakePanel is still constructing it, before the pointer is stored.
        textWindow->onMessage = [this](UINT message, WPARAM wParam, LPARAM) {
            if (message == WM_COMMAND && wParam == ID_FOLD_STATE_CHANGED && panel)
                Place(panelWidth, panelHeight);
        };
    }
    void TearDown() override
    {
        // The controls go first, while their parent windows, the story display and the button
        // palette still exist. The base TearDown runs last for the same reason.
        panel.reset();
        edit.reset();
        story.reset();
        app.m_pMainWnd = nullptr;
        SetButtonPalette(nullptr);
        paletteImage.reset();
        Image::ResetSharedState();
        // The derived fixture installs its own clipboard member here, so the global pointer must
        // be cleared before that object is destroyed.
        SetTextInputServices(nullptr);
        platform::SetProgramFolder("");
        platform::MessageBoxScript::Stop();
        WindowTest::TearDown();
    }

    // The new panel is hidden, folded and not yet placed. A test that looks at the layout calls
    // SetOpen and then Place first.
    FoldingWindow& MakePanel()
    {
        panel = std::make_unique<FoldingWindow>(textWindow, &screen, nullptr, kTipId, kCaptionId);
        return *panel;
    }
    // The text window's placement: the whole height while open, the header when folded.
    void Place(int width, int height)
    {
        panelWidth = width;
        panelHeight = height;
        // IsFolded is used as a truth value because it has two nonzero forms, 8 and 1. With a
        // height of 100, an open panel gets 100 and a folded one its header height. The requested
        // size is stored unreduced above, so reopening restores the full 100.
        const int shown = panel->IsFolded() ? panel->GetHeaderHeight() : height;
        panel->MoveTo(RECT{0, 0, width, shown});
    }
    void Paint()
    {
        // The panel, its folder button and its body each have their own pixels, so they are
        // painted one by one. The panel is shown first because a hidden window isn't painted.
        panel->ShowWindow(SW_SHOW);
        panel->UpdateWindow();
        panel->FolderButton().UpdateWindow();
        panel->Body().UpdateWindow();
    }
    COLORREF PanelPixel(int x, int y) const
    {
        const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(panel->m_hWnd);
        // A missing surface or a point outside it gives CLR_INVALID, so a wrong coordinate fails
        // the colour comparison instead of reading beyond the buffer.
        return pixels && pixels->Contains(x, y) ? platform::gdi::ColorOf(pixels->At(x, y)) : CLR_INVALID;
    }
    // The panel with its visible children drawn over it, as the screen shows them.
    void WritePanelPicture(const std::string& name) const
    {
        const platform::gdi::PixelBuffer* own = platform::WindowPixels(panel->m_hWnd);
        ASSERT_NE(own, nullptr);
        // Composes in a separate buffer. Drawing the children into the panel's own pixels would
        // change what PanelPixel reads afterwards.
        platform::gdi::PixelBuffer picture(own->Width(), own->Height());
        std::copy(own->Data(), own->Data() + own->Width() * own->Height(), picture.Data());
        for (CWnd* child : {static_cast<CWnd*>(&panel->FolderButton()), static_cast<CWnd*>(&panel->Body())}) {
            const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(child->m_hWnd);
            // A folded panel hides its body, which is therefore left out of the picture.
            if (!pixels || !child->IsWindowVisible())
                continue;
            RECT at;
            child->GetWindowRect(&at);
            // Turns the child's screen rectangle into its position within the panel. The loops
            // below use its top left corner as the offset and drop pixels that fall outside the
            // picture.
            panel->ScreenToClient(&at);
            for (int y = 0; y < pixels->Height(); ++y)
                for (int x = 0; x < pixels->Width(); ++x)
                    if (picture.Contains(at.left + x, at.top + y))
                        picture.Row(at.top + y)[at.left + x] = pixels->At(x, y);
        }
        // The pictures go to the build folder to be looked at by people; the test requires only
        // that writing them succeeds.
        const std::filesystem::path folder = std::filesystem::path(MT_BINARY_DIR) / "test-pictures";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(platform::gdi::WritePng(picture, picture.Bounds(), (folder / name).string()));
    }
    // Counts over the whole log of the test, so successive expectations are running totals: 1
    // after the first click, 2 after the second.
    int CountOf(const RecordingWnd* window, UINT message, WPARAM wParam) const
    {
        int n = 0;
        for (const Sent& s : log)
            n += s.window == window->name && s.message == message && s.wParam == wParam ? 1 : 0;
        return n;
    }

    CWinApp app;
    CPalette palette;
    std::unique_ptr<Image> paletteImage;
    StubScreen screen;
    RecordingWnd* main = nullptr;
    RecordingWnd* textWindow = nullptr;
    std::unique_ptr<FoldingWindow> panel;
    std::unique_ptr<UnicodeStatic> story;
    std::unique_ptr<AnswerEdit> edit;
    // The size last given to Place, zero before that. A fold notice reuses it, so a test calls
    // Place before it checks the size after a click.
    int panelWidth = 0;
    int panelHeight = 0;
};

// ---- The folding panel ----

TEST_F(ExerciseControlsTest, APanelStartsHiddenAndFoldedWithItsButtonNormal)
{
    FoldingWindow& p = MakePanel();
    EXPECT_EQ(p.GetParent(), textWindow);
    EXPECT_EQ(p.GetDlgCtrlID(), 1001);
    EXPECT_EQ(p.GetWindowTextString(), "FoldingWindow");
    EXPECT_FALSE(p.IsWindowVisible());
    // The value 8 is the same number the folder button uses for its checked state, so comparing
    // the result with true or 1 would be wrong.
    EXPECT_EQ(p.IsFolded(), 8);
    EXPECT_EQ(p.GetLineCount(), 1);

    CPictBtn& button = p.FolderButton();
    // The button isn't in step with the panel yet: it shows normal while the panel counts as
    // folded. SetOpen brings the two together.
    EXPECT_EQ(button.GetState(), 0);
    EXPECT_EQ(button.GetButtonMode(), 2);
    EXPECT_EQ(button.GetCaptionAlignment(), 0);
    // Two different targets: clicks go to the panel, which does the folding, while tips are shown
    // through the main window.
    EXPECT_EQ(button.GetNotifyWindow(), &p);
    EXPECT_EQ(button.GetTipWindow(), main->m_hWnd);
    EXPECT_EQ(button.GetTipId(), static_cast<int>(kTipId));
    EXPECT_EQ(button.GetCheckedTipId(), static_cast<int>(kTipId));
    // The state numbers serve as picture indexes: 0 is normal, 1 pressed and 8 checked. A missing
    // picture would also leave the header height below without a source.
    ASSERT_NE(button.GetStateImage(0), nullptr);
    ASSERT_NE(button.GetStateImage(1), nullptr);
    ASSERT_NE(button.GetStateImage(8), nullptr);
    EXPECT_EQ(p.GetHeaderHeight(), button.GetBitmapHeight());
    EXPECT_GT(p.GetHeaderHeight(), 0);
    EXPECT_EQ(p.GetHeight(), p.GetHeaderHeight());

    EXPECT_FALSE(p.Body().IsWindowVisible());
    EXPECT_TRUE(p.Body().CreatedWithVScroll());
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
}

TEST_F(ExerciseControlsTest, LayoutPutsTheFolderTopLeftAndTheBodyBelowIt)
{
    FoldingWindow& p = MakePanel();
    p.SetOpen(true);
    Place(300, 100);
    const int header = p.GetHeaderHeight();

    RECT rect;
    p.FolderButton().GetWindowRect(&rect);
    p.ScreenToClient(&rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, p.FolderButton().GetBitmapWidth());
    EXPECT_EQ(rect.bottom, header);

    p.Body().GetWindowRect(&rect);
    p.ScreenToClient(&rect);
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.top, header);
    // The body is inset by 5 pixels on the left and right, so a width of 300 gives 5 to 295, and
    // by 2 at the bottom, so a height of 100 gives 98.
    EXPECT_EQ(rect.right, 295);
    EXPECT_EQ(rect.bottom, 98);
    // Tests the style bit because the panel itself is still hidden, and IsWindowVisible answers
    // false for a child of a hidden parent.
    EXPECT_NE(p.Body().GetStyle() & WS_VISIBLE, 0u);
}

TEST_F(ExerciseControlsTest, LayoutOfAFoldedPanelShowsNoBody)
{
    FoldingWindow& p = MakePanel();
    p.SetOpen(false);
    Place(300, 100);
    EXPECT_EQ(p.Body().GetStyle() & WS_VISIBLE, 0u);
    EXPECT_EQ(p.FolderButton().GetState(), 8);
}

TEST_F(ExerciseControlsTest, ClickingTheFolderFoldsAndReopensAndReportsEachTime)
{
    FoldingWindow& p = MakePanel();
    p.SetOpen(true);
    Place(300, 100);
    // The panel has to be visible here, since the checks below use IsWindowVisible on its body.
    p.ShowWindow(SW_SHOW);
    ASSERT_TRUE(p.Body().IsWindowVisible());

    // One click runs the whole chain: the button changes state and notifies the panel, the panel
    // folds and sends its notice to the text window, and the text window places the panel again.
    // By the time Click returns, the height is already that of the header.
    p.FolderButton().Click();
    EXPECT_EQ(p.IsFolded(), 8);
    EXPECT_EQ(p.FolderButton().GetState(), 8);
    EXPECT_FALSE(p.Body().IsWindowVisible());
    EXPECT_EQ(CountOf(textWindow, WM_COMMAND, ID_FOLD_STATE_CHANGED), 1);
    EXPECT_EQ(p.GetHeight(), p.GetHeaderHeight());

    p.FolderButton().Click();
    EXPECT_EQ(p.IsFolded(), 0);
    EXPECT_EQ(p.FolderButton().GetState(), 0);
    EXPECT_TRUE(p.Body().IsWindowVisible());
    EXPECT_EQ(CountOf(textWindow, WM_COMMAND, ID_FOLD_STATE_CHANGED), 2);
}

TEST_F(ExerciseControlsTest, SetOpenMovesTheButtonWithoutReporting)
{
    FoldingWindow& p = MakePanel();
    p.SetOpen(true);
    EXPECT_EQ(p.IsFolded(), 0);
    EXPECT_EQ(p.FolderButton().GetState(), 0);
    p.SetOpen(false);
    EXPECT_EQ(p.IsFolded(), 8);
    EXPECT_EQ(p.FolderButton().GetState(), 8);
    // SetOpen sends no notice, so nobody places the panel again. Code that calls it has to do the
    // layout itself, as the tests do with Place.
    EXPECT_EQ(CountOf(textWindow, WM_COMMAND, ID_FOLD_STATE_CHANGED), 0);

    // A folded panel opened by the folder: the click unchecks the button.
    Place(300, 100);
    p.FolderButton().Click();
    EXPECT_EQ(p.IsFolded(), 0);
    EXPECT_NE(p.Body().GetStyle() & WS_VISIBLE, 0u);
}

TEST_F(ExerciseControlsTest, ToggleFoldFlipsReportsAndLeavesTheFolderInStep)
{
    FoldingWindow& p = MakePanel();
    p.SetOpen(true);
    Place(300, 100);

    p.ToggleFold();
    // Folding by code yields 1, where the folder and SetOpen yield 8. The button still shows its
    // checked state 8, so the two numbers can't be compared with each other.
    EXPECT_EQ(p.IsFolded(), 1);
    EXPECT_EQ(p.FolderButton().GetState(), 8);
    EXPECT_EQ(CountOf(textWindow, WM_COMMAND, ID_FOLD_STATE_CHANGED), 1);

    // The learner's next click opens the panel it sees folded.
    p.FolderButton().Click();
    EXPECT_EQ(p.IsFolded(), 0);
    EXPECT_EQ(p.FolderButton().GetState(), 0);

    p.ToggleFold();
    p.ToggleFold();
    // Two flips return to the open state, yet each one reports. With the first toggle and the
    // click, that makes the four notices counted below.
    EXPECT_EQ(p.IsFolded(), 0);
    EXPECT_EQ(p.FolderButton().GetState(), 0);
    EXPECT_EQ(CountOf(textWindow, WM_COMMAND, ID_FOLD_STATE_CHANGED), 4);
}

TEST_F(ExerciseControlsTest, PressButtonShowsThePressedFolder)
{
    FoldingWindow& p = MakePanel();
    p.PressButton();
    EXPECT_EQ(p.FolderButton().GetState(), 1);
}

TEST_F(ExerciseControlsTest, MouseOverThePanelOrItsBodyClosesTheHintPopup)
{
    FoldingWindow& p = MakePanel();
    p.SetOpen(true);
    Place(300, 100);

    p.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(150, 5));
    EXPECT_EQ(CountOf(main, WM_COMMAND, ID_CLOSE_HINT_POPUP), 1);
    // Then the usual handling: the owner view (the text window) hears of the mouse.
    EXPECT_EQ(CountOf(textWindow, WM_COMMAND, ID_CONTROL_CLICKED), 1);

    // The pointer over the body never reaches the panel as a mouse message of its own, so the
    // body's movement has to close the popup too.
    p.Body().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(CountOf(main, WM_COMMAND, ID_CLOSE_HINT_POPUP), 2);
    // The mouse notice of a child (command 9804) is passed on the same way.
    p.SendMessage(WM_COMMAND, ID_CONTROL_CLICKED, 0);
    EXPECT_EQ(CountOf(main, WM_COMMAND, ID_CLOSE_HINT_POPUP), 3);
}

TEST_F(ExerciseControlsTest, TheBodyTakesTheStoryDisplaysFontsAndTheText)
{
    story = std::make_unique<UnicodeStatic>();
    ASSERT_TRUE(story->CreateWithText(u"", WS_CHILD, RECT{0, 0, 200, 100}, main, 5));
    // The size is raised before the panel exists because the panel takes over the fonts when it is
    // made.
    story->SendMessage(WM_DISPLAY_SET_FONT_SIZE, 30, 0);
    // Without a line height different from the default, the comparison below could pass with the
    // body's own font.
    ASSERT_GT(story->GetLineHeight(), uitest::kLineHeight);
    screen.story = story.get();

    FoldingWindow& p = MakePanel();
    // The body's line is two pixels higher than the font's line in the story display.
    EXPECT_EQ(p.GetBodyLineHeight(), story->GetLineHeight() + 2);

    p.SetText(u"una palabra");
    UnicodeString text;
    p.Body().GetText(text);
    EXPECT_EQ(uitest::TextOf(text), u"una palabra");
    // A null text empties the body; the earlier text must not remain.
    p.SetText(nullptr);
    p.Body().GetText(text);
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(ExerciseControlsTest, TipAndCaptionIdsCanBeChanged)
{
    FoldingWindow& p = MakePanel();
    // One call sets the tip for both the normal and the checked folder.
    p.SetTipId(35516);
    EXPECT_EQ(p.FolderButton().GetTipId(), 35516);
    EXPECT_EQ(p.FolderButton().GetCheckedTipId(), 35516);
    p.SetLineCount(3);
    EXPECT_EQ(p.GetLineCount(), 3);
}

TEST_F(ExerciseControlsTest, AFoldedPanelDrawsTheGreyBarBesideItsFolder)
{
    FoldingWindow& p = MakePanel();
    LOGFONT lf{};
    // A negative height asks for the character height without internal leading, as is usual for
    // LOGFONT.
    lf.lfHeight = -12;
    SetLogFontFace(lf, "Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    p.FolderButton().SetCaptionText("Segment", &font);
    p.SetText(u"Una frase del texto.");
    p.SetOpen(true);
    Place(300, 100);
    platform::AdvanceTime(600);  // the body re-wraps for its new width
    Paint();
    const int header = p.GetHeaderHeight();
    // The bar starts 5 pixels to the right of the folder picture, and its rows are measured from
    // the middle of the header. The positions follow the size of the picture and need no change if
    // that changes.
    const int left = p.FolderButton().GetBitmapWidth() + 5;
    const int middle = header / 2;
    // Open: white beside the folder.
    EXPECT_EQ(PanelPixel(left + 10, middle), kWhite);
    WritePanelPicture("FoldingWindow_Open.png");

    p.FolderButton().Click();
    ASSERT_EQ(p.IsFolded(), 8);
    // The click has resized the panel, so it must be painted again before its pixels say anything
    // about the folded state.
    Paint();
    WritePanelPicture("FoldingWindow_Folded.png");
    RECT client;
    p.GetClientRect(&client);
    EXPECT_EQ(client.bottom, header);

    // The outline from (left, middle - 2) to (296, middle + 3), right and bottom edges left out.
    EXPECT_EQ(PanelPixel(left, middle), kBarOutline);
    EXPECT_EQ(PanelPixel(left + 10, middle - 2), kBarOutline);
    EXPECT_EQ(PanelPixel(left + 10, middle + 2), kBarOutline);
    EXPECT_EQ(PanelPixel(295, middle), kBarOutline);
    // The outline takes the rows middle - 2 and middle + 2, which leaves three rows of fill
    // between them. The two points checked lie on the middle row and the one below it.
    EXPECT_EQ(PanelPixel(left + 10, middle), kBarFill);
    EXPECT_EQ(PanelPixel(150, middle + 1), kBarFill);
    // One pixel beyond the bar on each of its four sides must still be white, which fixes its
    // exact size.
    EXPECT_EQ(PanelPixel(left - 1, middle), kWhite);
    EXPECT_EQ(PanelPixel(296, middle), kWhite);
    EXPECT_EQ(PanelPixel(left + 10, middle - 3), kWhite);
    EXPECT_EQ(PanelPixel(left + 10, middle + 3), kWhite);

    p.FolderButton().Click();
    Paint();
    // Reopening has to wipe the bar, not just stop drawing it.
    EXPECT_EQ(PanelPixel(left + 10, middle), kWhite);
}

// ---- The answer edit ----

// Clipboard text for the paste shortcut.
class ClipboardWithText : public uitest::QuietTextInputServices {
public:
    // Claims to hold text, so a paste that does nothing is due to the lock and not to an empty
    // clipboard. The text "zz" appears nowhere else in the tests and would show up at once.
    bool ClipboardHasText() override { return true; }
    void GetUnicodeFromClipboard(UnicodeString& out) override { out = UnicodeString(u"zz"); }
};

class AnswerEditTest : public ExerciseControlsTest {
protected:
    ClipboardWithText clipboard;  // outlives the edit
    AnswerEdit& MakeEdit()
    {
        edit = std::make_unique<AnswerEdit>();
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE, RECT{10, 10, 310, 60},
                                 textWindow, 100));
        return *edit;
    }
    std::u16string Text() const
    {
        UnicodeString out;
        edit->GetText(out);
        return uitest::TextOf(out);
    }
    void Press(UINT key) { edit->SendMessage(WM_KEYDOWN, key, 1); }
    // Bits 30 and 31 are set as Windows sets them for a release: the key was down before and is
    // now going up. The low part is a repeat count of 1.
    void Release(UINT key) { edit->SendMessage(WM_KEYUP, key, 0xC0000001); }
    void Type(UINT character) { edit->SendMessage(WM_CHAR, character, 1); }
    // Return as the message loop delivers it: the key, its character, the release.
    void Return()
    {
        Press(VK_RETURN);
        Type(13);
        Release(VK_RETURN);
    }
    // A key press as the message loop first offers it to the edit; true when the edit took it.
    BOOL PreTranslate(UINT key, bool ctrl)
    {
        MSG msg{};
        msg.hwnd = edit->m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        msg.lParam = 1;
        // The shortcut is recognised from the key state and not from the message, so Ctrl is held
        // just for this call. Left down, it would turn the later keys of the test into shortcuts.
        platform::SetKeyState(VK_CONTROL, ctrl);
        const BOOL consumed = edit->PreTranslateMessage(&msg);
        platform::SetKeyState(VK_CONTROL, false);
        return consumed;
    }
    BOOL Shortcut(UINT key) { return PreTranslate(key, true); }
    // Keeps the order of arrival, so a test can check that the report of the press comes before
    // that of the release.
    std::vector<LPARAM> ControlReports() const
    {
        std::vector<LPARAM> out;
        for (const Sent& s : log)
            if (s.window == "main" && s.message == WM_EDIT_CONTROL_KEY_STATE)
                out.push_back(s.lParam);
        return out;
    }
    // Looks at the text window, the edit's parent; the Ctrl reports above go to the main window
    // instead. Whole messages are returned so that their lParam can be checked too.
    std::vector<Sent> CheckCommands() const
    {
        std::vector<Sent> out;
        for (const Sent& s : log)
            if (s.window == "text" && s.message == WM_COMMAND && s.wParam == ID_CHECK_ANSWER)
                out.push_back(s);
        return out;
    }
};

TEST_F(AnswerEditTest, ALockedEditTakesNothingAndReportsNothing)
{
    SetTextInputServices(&clipboard);
    AnswerEdit& e = MakeEdit();
    e.SetText(u"ab");
    e.SetLocked(true);
    ASSERT_TRUE(e.IsLocked());

    Type('x');
    Return();
    Press(VK_CONTROL);
    Release(VK_CONTROL);
    Press(VK_DELETE);
    // The shortcut characters wait for the key handlers, which drop them.
    EXPECT_FALSE(Shortcut('V'));
    // False means that the edit didn't consume the key here, not that it acted on it. The
    // unchanged text and the missing selection show that it had no effect.
    EXPECT_FALSE(Shortcut('X'));
    EXPECT_FALSE(Shortcut('A'));
    EXPECT_FALSE(e.HasSelection());

    EXPECT_EQ(Text(), u"ab");
    EXPECT_TRUE(CheckCommands().empty());
    EXPECT_TRUE(ControlReports().empty());
}

TEST_F(AnswerEditTest, ReturnChecksTheAnswerWithoutALineBreak)
{
    AnswerEdit& e = MakeEdit();
    Type('a');
    ASSERT_EQ(Text(), u"a");

    Press(VK_RETURN);
    Type(13);
    // Neither the key press nor its character may send the command; otherwise one stroke of Return
    // could check the answer more than once.
    EXPECT_TRUE(CheckCommands().empty());  // on the release only
    Release(VK_RETURN);
    EXPECT_EQ(Text(), u"a");
    const std::vector<Sent> checks = CheckCommands();
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].lParam, 0);

    // Also when the edit wants Return: the key skips the shortcut that would type it.
    e.ModifyStyle(0, ES_WANTRETURN);
    // The key is left for normal dispatch, so it takes the same path of press, character and
    // release as above.
    EXPECT_FALSE(PreTranslate(VK_RETURN, false));
    EXPECT_EQ(Text(), u"a");
    EXPECT_TRUE(ControlReports().empty());
}

TEST_F(AnswerEditTest, CtrlDownAndUpAreReportedToTheMainWindow)
{
    AnswerEdit& e = MakeEdit();
    Press(VK_CONTROL);
    Release(VK_CONTROL);
    // A press is reported with lParam 1 and a release with 0, one message each.
    EXPECT_EQ(ControlReports(), (std::vector<LPARAM>{1, 0}));
    for (const Sent& s : log) {
        if (s.message == WM_EDIT_CONTROL_KEY_STATE) {
            EXPECT_EQ(s.wParam, 0u);
        }
    }

    // Unlocking gives the keys back; the shortcuts work as in every edit.
    e.SetLocked(true);
    e.SetLocked(false);
    e.SetText(u"hello");
    EXPECT_TRUE(Shortcut('A'));
    EXPECT_TRUE(e.HasSelection());
    // Typing replaces the selection, so a result of just "y" proves that Ctrl+A had selected the
    // whole of "hello".
    Type('y');
    EXPECT_EQ(Text(), u"y");
}

}  // namespace
