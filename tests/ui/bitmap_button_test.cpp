// The bitmap button family: presses refused in grey and disabled states, release outside, the
// click modes, tips on the virtual clock, the hide flag, the private messages, and painting the
// state pictures with the caption.
#include "platform/font/fake/FakeFontProvider.h"
#include "platform/framework/WinApp.h"
#include "platform/fs/Paths.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/module/Module.h"
#include "platform/resource/Resources.h"
#include "platform/gdi/Snapshot.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Input.h"
#include "platform/window/Paint.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tools/bitmaps/BmpWriter.h"
#include "ui/controls/ButtonMessages.h"
#include "ui/controls/PictBtn.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Drives a picture button with window messages and checks the commands, tip messages, states and
// pixels that come back. The fixture gives the button two recording windows, a parent and a notify
// window that is also its tip window; the helpers send mouse messages straight to the button, and
// the assertions filter the log both windows write to. Tips run on a virtual clock, so a test
// steps time itself, and posted commands reach the log when the queue is pumped. The painting
// tests add fake fonts, a palette and picture files on disk, then read the button's window pixels
// back.
constexpr UINT kClick = 4242;

// Holds one button at a time. The raw window pointers come from Top(), while the button is owned
// here and must be gone before the base class tears its windows down.
class ButtonTest : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The last mouse point outlives a button, and a move to the same point starts no tip.
        // Without this reset, a test's first Move(5, 5) could be swallowed by the one before it.
        CCtlButt::ResetLastMousePoint();
        SetButtonPalette(nullptr);
        Image::ResetSharedState();
        // Message boxes are recorded from here on, so tests can read them through Shown(), for
        // instance to prove that loading pictures reported nothing.
        platform::MessageBoxScript::Start();
        parent = Top("parent", RECT{0, 0, 200, 100});
        parent->watched = {WM_COMMAND, WM_SHOW_TIP, WM_TIP_BUTTON_ENTERED, WM_BUTTON_HOVER, kClick};
        notify = Top("notify", RECT{300, 0, 400, 100});
        notify->watched = parent->watched;
    }
    void TearDown() override
    {
        // The button goes first, while its parent and notify windows still exist.
        button.reset();
        platform::MessageBoxScript::Stop();
        Image::ResetSharedState();
        WindowTest::TearDown();
    }
    // Replaces the previous button, so an earlier returned reference dangles after a second call.
    // The window is 40 by 20 pixels, and notify serves as both notify and tip window. Creation is
    // checked with EXPECT because ASSERT cannot be used in a function that returns a value.
    CPictBtn& Make(int mode = 0)
    {
        button = std::make_unique<CPictBtn>();
        EXPECT_TRUE(button->Create("Btn", WS_VISIBLE, RECT{10, 10, 50, 30}, parent, notify, 77));
        button->SetButtonMode(mode);
        return *button;
    }
    // Points are in the button's client coordinates, so (3, 3) is inside and (100, 100) outside.
    // SendMessage returns after the handler has run; anything the handler posts still waits for
    // PumpMessages.
    void Press(CPoint at = CPoint(3, 3)) { button->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y)); }
    void Release(CPoint at = CPoint(3, 3)) { button->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y)); }
    void Move(int x, int y) { button->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
    // WM_COMMAND ids that `window` received, in order, leaving out the tip hides.
    std::vector<WPARAM> Commands(const windowtest::RecordingWnd* window) const
    {
        std::vector<WPARAM> ids;
        for (const auto& s : log)
            if (s.window == window->name && s.message == WM_COMMAND && s.wParam != ID_HIDE_TIP)
                ids.push_back(s.wParam);
        return ids;
    }
    int Hides(const windowtest::RecordingWnd* window) const
    {
        int count = 0;
        // The conditional binds looser than &&, so the whole conjunction decides between adding 1
        // and 0.
        for (const auto& s : log)
            count += s.window == window->name && s.message == WM_COMMAND && s.wParam == ID_HIDE_TIP ? 1 : 0;
        return count;
    }

    windowtest::RecordingWnd* parent = nullptr;
    windowtest::RecordingWnd* notify = nullptr;
    std::unique_ptr<CPictBtn> button;
};

TEST_F(ButtonTest, GreyAndDisabledButtonsIgnoreALeftPressButNotARightOne)
{
    // State 2 is grey and state 4 disabled.
    for (int state : {2, 4}) {
        CPictBtn& b = Make();
        b.SetClickMessages(901, kClick, 0);
        b.SetRightClickCommands(902, 903);
        b.SetState(state);
        Press();
        // A refused press takes no mouse capture, whereas an accepted one holds it until the
        // release.
        EXPECT_EQ(::GetCapture(), HWND()) << state;
        Release();
        EXPECT_EQ(b.GetState(), state);
        button->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(3, 3));
        platform::PumpMessages();
        EXPECT_EQ(Commands(notify), std::vector<WPARAM>{902}) << state;
        // The log keeps growing across buttons, so the second state would otherwise see the first
        // one's 902 as well.
        log.clear();
    }
}

TEST_F(ButtonTest, APushButtonSendsItsClickAndReturnsToNormal)
{
    CPictBtn& b = Make(0);
    b.SetClickMessages(901, kClick, 0);
    Press();
    EXPECT_EQ(b.GetState(), 1);
    EXPECT_EQ(::GetCapture(), b.m_hWnd);
    Release();
    EXPECT_EQ(b.GetState(), 0);
    EXPECT_EQ(::GetCapture(), HWND());
    EXPECT_EQ(Commands(notify), std::vector<WPARAM>{kClick});  // sent at once
    // The press posted 901 and the later release sent kClick directly, so 901 is logged second
    // although its event came first.
    platform::PumpMessages();
    EXPECT_EQ(Commands(notify), (std::vector<WPARAM>{kClick, 901}));  // the posted button-down command
}

TEST_F(ButtonTest, ReleasingOutsideRestoresTheStateBeforeThePress)
{
    CPictBtn& b = Make(0);
    // The first command must stay 0 here: with both commands set, a release outside would count as
    // a click.
    b.SetClickMessages(0, kClick, 0);
    b.SetState(8);
    Press();
    EXPECT_EQ(b.GetState(), 1);
    Move(100, 100);  // dragged out while holding the capture
    EXPECT_EQ(b.GetState(), 8);
    Release(CPoint(100, 100));
    EXPECT_EQ(b.GetState(), 8);
    EXPECT_TRUE(Commands(notify).empty());
}

TEST_F(ButtonTest, WithBothCommandsSetEveryReleaseCountsAsInside)
{
    CPictBtn& b = Make(0);
    b.SetClickMessages(901, kClick, 0);
    Press();
    // The point lies outside the 40 by 20 button, yet the click is sent. The posted 901 is missing
    // from the list because nothing pumps the queue.
    Release(CPoint(100, 100));
    EXPECT_EQ(Commands(notify), std::vector<WPARAM>{kClick});
}

TEST_F(ButtonTest, ToggleModeSwapsTheTipsAndTellsTheParentOnEveryClick)
{
    CPictBtn& b = Make(2);
    // The two ids trade places on each click: 10/11 becomes 11/10 after the first and is back to
    // 10/11 after the second, in step with the check value going 0, 1, 0.
    b.SetTipIds(10, 11, true);
    b.SetClickMessages(0, kClick, 0);
    b.Click();
    EXPECT_EQ(b.GetCheckValue(), 1);
    EXPECT_EQ(b.GetState(), 8);
    EXPECT_EQ(b.GetTipId(), 11);
    EXPECT_EQ(b.GetCheckedTipId(), 10);
    EXPECT_EQ(Commands(parent), std::vector<WPARAM>{ID_RADIO_BUTTON_CLICKED});
    b.Click();
    EXPECT_EQ(b.GetCheckValue(), 0);
    EXPECT_EQ(b.GetState(), 0);
    EXPECT_EQ(b.GetTipId(), 10);
    EXPECT_EQ(b.GetCheckedTipId(), 11);
    EXPECT_EQ(Commands(parent), (std::vector<WPARAM>{ID_RADIO_BUTTON_CLICKED, ID_RADIO_BUTTON_CLICKED}));
    EXPECT_EQ(Commands(notify), (std::vector<WPARAM>{kClick, kClick}));
}

TEST_F(ButtonTest, RadioModeTellsTheParentOnPressAndReleaseAndStaysChecked)
{
    CPictBtn& b = Make(1);
    // Unlike toggle mode, which is tested through Click(), this goes through the real press and
    // release, since each of them notifies the parent.
    Press();
    EXPECT_EQ(Commands(parent), std::vector<WPARAM>{ID_RADIO_BUTTON_CLICKED});
    Release();
    EXPECT_EQ(Commands(parent), (std::vector<WPARAM>{ID_RADIO_BUTTON_CLICKED, ID_RADIO_BUTTON_CLICKED}));
    EXPECT_EQ(b.GetState(), 8);
}

TEST_F(ButtonTest, InertModeKeepsTheState)
{
    CPictBtn& b = Make(3);
    b.Click();
    // Click leaves the pressed state 1 in place; there is no return to 0 as for a push button and
    // no 8 as for a checked one.
    EXPECT_EQ(b.GetState(), 1);
}

TEST_F(ButtonTest, TheTipShowsAfter750msAndHidesAfter4750ms)
{
    CPictBtn& b = Make();
    // With true as the last argument the tip message carries the id itself in lParam; with false
    // it carries a pointer to text.
    b.SetTipIds(58078, 0, true);
    Move(5, 5);
    EXPECT_EQ(Of(WM_TIP_BUTTON_ENTERED), std::vector<std::string>{"notify:58078"});
    // The steps probe both sides of each limit: 749 + 1 = 750 ms shows the tip, and 3999 + 1 more,
    // 4750 ms in total, hides it.
    platform::AdvanceTime(749);
    EXPECT_TRUE(Of(WM_SHOW_TIP).empty());
    platform::AdvanceTime(1);
    EXPECT_EQ(Of(WM_SHOW_TIP), std::vector<std::string>{"notify:58078"});
    EXPECT_EQ(log.back().lParam, 58078);
    platform::AdvanceTime(3999);
    EXPECT_EQ(Hides(notify), 0);
    platform::AdvanceTime(1);
    EXPECT_EQ(Hides(notify), 1);
    EXPECT_TRUE(b.TipsSuppressed());
    // Suppressed: resting again starts no tip until the hint window says it closed.
    Move(6, 6);
    platform::AdvanceTime(1000);
    EXPECT_EQ(Of(WM_SHOW_TIP).size(), 1u);
    b.SendMessage(WM_HINT_CLOSED);
    // The point has to differ from the last one, or the move would be ignored even though tips are
    // allowed again.
    Move(7, 7);
    platform::AdvanceTime(750);
    EXPECT_EQ(Of(WM_SHOW_TIP).size(), 2u);
}

TEST_F(ButtonTest, TheParentHearsTheMouseEnterWhenItIsNotTheTipWindow)
{
    Make();
    Move(5, 5);
    // The tip window gets WM_TIP_BUTTON_ENTERED instead, so the parent's WM_COMMAND is a separate
    // notice; it comes even though this button has no tip id.
    EXPECT_EQ(Commands(parent), std::vector<WPARAM>{ID_BUTTON_ENTERED});
}

TEST_F(ButtonTest, TwoMovesToTheSamePointStartOneTipCycleEvenOverTwoButtons)
{
    Make();
    CPictBtn second;
    ASSERT_TRUE(second.Create("Two", WS_VISIBLE, RECT{60, 10, 100, 30}, parent, notify, 78));
    Move(5, 5);
    // The same client point (5, 5) is a different place on the screen, 50 pixels further right.
    // The move is still dropped, so the remembered point is shared by the buttons and compared in
    // client coordinates.
    second.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(Of(WM_TIP_BUTTON_ENTERED).size(), 1u);
    platform::AdvanceTime(750);
    EXPECT_EQ(Of(WM_SHOW_TIP).size(), 1u);
}

TEST_F(ButtonTest, ATipIdWithoutAStringSendsAnEmptyText)
{
    CPictBtn& b = Make();
    b.SetTipIds(64999, 0, false);
    // The start value tells an empty text from a message that never came.
    std::string shown = "unset";
    notify->onMessage = [&](UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_SHOW_TIP) {
            EXPECT_EQ(wParam, 0u);
            // The text is copied while the message is being handled, as lParam is a bare pointer
            // owned by the sender.
            shown = reinterpret_cast<const char*>(lParam);
        }
    };
    Move(5, 5);
    platform::AdvanceTime(750);
    EXPECT_EQ(shown, "");
}

TEST_F(ButtonTest, APressSuppressesTipsAndHidesTheTip)
{
    Make();
    Move(5, 5);
    Press();
    Release();
    // Well past the 750 ms delay, so a tip cycle left running by the move would have shown its tip
    // by now.
    platform::AdvanceTime(2000);
    EXPECT_TRUE(Of(WM_SHOW_TIP).empty());
    EXPECT_EQ(Hides(notify), 2);  // the press and the release each hide the tip
}

TEST_F(ButtonTest, WithTheHideFlagStateFourHidesTheWindowAndKeepsTheState)
{
    CPictBtn& b = Make();
    b.SetState(8);
    b.SetHideFlag(true);
    // The call reports a change because the window was hidden, but the stored state stays 8. That
    // is why the next SetState(8) counts as the same state and returns false while still showing
    // the window.
    EXPECT_TRUE(b.SetState(4));
    EXPECT_FALSE(b.IsWindowVisible());
    EXPECT_EQ(b.GetState(), 8);
    EXPECT_FALSE(b.SetState(8));  // same state: shown again, nothing changed
    EXPECT_TRUE(b.IsWindowVisible());
}

TEST_F(ButtonTest, PrivateMessagesReadAndChangeTheState)
{
    CPictBtn& b = Make();
    // The result tells whether the state changed: 1 for the move to 8, 0 when 8 is set again
    // below.
    EXPECT_EQ(b.SendMessage(WM_BUTTON_SET_STATE, 0, 8), 1);
    EXPECT_EQ(b.SendMessage(WM_BUTTON_GET_STATE), 8);
    EXPECT_EQ(b.SendMessage(WM_BUTTON_SET_STATE, 0, 8), 0);
    // lParam switches the suppression of tips on with 1 and off with 0; the message answers 1 both
    // times.
    EXPECT_EQ(b.SendMessage(WM_HINT_OWNER_LOST, 0, 1), 1);
    EXPECT_TRUE(b.TipsSuppressed());
    EXPECT_EQ(b.SendMessage(WM_HINT_OWNER_LOST, 0, 0), 1);
    EXPECT_FALSE(b.TipsSuppressed());
    // The press begins in state 8, which is remembered. State 2, set afterwards, does not replace
    // that memory, so the restore message brings back 8.
    Press();
    Release(CPoint(100, 100));
    b.SetState(2);
    b.SendMessage(WM_BUTTON_RESTORE_STATE);
    EXPECT_EQ(b.GetState(), 8);  // the state in force when the press began
}

TEST_F(ButtonTest, CaptionAlignmentLetters)
{
    CPictBtn& b = Make();
    // Upper and lower case count alike. The 'n' follows 'c' on purpose in value: its 0 must be a
    // real change from 1, not a leftover.
    const std::vector<std::pair<char, int>> cases{{'r', 2}, {'L', 0}, {'x', 0}, {'c', 1}, {'n', 0}, {'R', 2}};
    for (const auto& [letter, alignment] : cases) {
        b.SetCaptionAlignment(letter);
        EXPECT_EQ(b.GetCaptionAlignment(), alignment) << letter;
    }
}

// Painting: the state's picture from the program folder's "KestrelBitmaps", palette index 15
// replaced by the colour under the button, and the caption moved by (1, 1) when pressed.
class ButtonPaint : public ButtonTest {
protected:
    void SetUp() override
    {
        // The base set-up clears the button palette, so it has to run before the palette is
        // installed below.
        ButtonTest::SetUp();
        fonts.AddFace("Arial");
        platform::SetFontProvider(&fonts);
        platform::SetProgramFolder(folder.Path());
        std::filesystem::create_directories(folder / "KestrelBitmaps");
        std::vector<bmpwriter::Colour> colours(16);
        colours[1] = {255, 0, 0};
        colours[2] = {0, 255, 0};
        colours[3] = {0, 0, 255};
        colours[4] = {255, 255, 0};
        colours[15] = {255, 0, 255};
        // The program's palette comes from an image loaded with one.
        bmpwriter::WriteFile(folder / "palette.bmp", bmpwriter::Encode(bmpwriter::Picture(1, 1, 8, colours)));
        // Loading fills the palette member, which SetButtonPalette then shares by pointer; the
        // member must therefore outlive that setting.
        paletteImage = std::make_unique<Image>(folder / "palette.bmp", &palette);
        SetButtonPalette(&palette);
        const auto write = [&](const char* name, uint32_t face) {
            // The picture is exactly as large as the button, so window pixels map one to one: (0,
            // 0) falls in the border and (20, 3) in the face.
            bmpwriter::Picture p(40, 20, 8, colours, [face](int x, int y) {
                return x < 2 || y < 2 ? 15u : face;  // a border of index 15
            });
            bmpwriter::WriteFile(folder / (std::string("KestrelBitmaps/") + name), bmpwriter::Encode(p));
        };
        write("ID_T_RES.BMP", 2);
        write("ID_T_SEL.BMP", 3);
    }
    void TearDown() override
    {
        // The button goes before the palette and fonts it paints with, and the global pointers to
        // these members are cleared before the fixture is destroyed.
        button.reset();
        paletteImage.reset();
        SetButtonPalette(nullptr);
        platform::SetProgramFolder("");
        platform::SetFontProvider(nullptr);
        ButtonTest::TearDown();
    }
    // Gives CLR_INVALID when the window has no pixels or the point is outside, which matches none
    // of the expected colours.
    COLORREF Pixel(int x, int y) const
    {
        const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(button->m_hWnd);
        return pixels && pixels->Contains(x, y) ? platform::gdi::ColorOf(pixels->At(x, y)) : CLR_INVALID;
    }
    // Bounding box of one colour with exclusive right and bottom edges: a single pixel at (5, 7)
    // gives {5, 7, 6, 8}. With no match, left stays 1000 and right -1, so callers can detect it by
    // left not being less than right.
    RECT InkOf(COLORREF colour) const
    {
        RECT ink{1000, 1000, -1, -1};
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                if (Pixel(x, y) == colour) {
                    ink.left = std::min<LONG>(ink.left, x);
                    ink.top = std::min<LONG>(ink.top, y);
                    ink.right = std::max<LONG>(ink.right, x + 1);
                    ink.bottom = std::max<LONG>(ink.bottom, y + 1);
                }
        return ink;
    }

    FakeFontProvider fonts;
    testsupport::TempFolder folder;
    CPalette palette;
    std::unique_ptr<Image> paletteImage;
};

TEST_F(ButtonPaint, AStateOneButtonDrawsItsPressedPictureWithTheCaptionMovedByOne)
{
    CPictBtn& b = Make();
    // The last two arguments replace palette index 15 by index 4, so the border shows yellow.
    // Empty names leave their states without a picture.
    b.LoadBitmaps("KestrelBitmaps\\ID_T_RES.BMP", "KestrelBitmaps\\ID_T_SEL.BMP", "", "", "", "", 15, 4);
    LOGFONT lf;
    lf.lfHeight = -10;
    SetLogFontFace(lf, "Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    b.SetCaptionText("Go", &font);
    b.SetTextPos2(0, 0);
    b.SetTextColor(RGB(0, 0, 0));
    b.UpdateWindow();
    EXPECT_EQ(Pixel(20, 3), RGB(0, 255, 0));   // RES face
    EXPECT_EQ(Pixel(0, 0), RGB(255, 255, 0));  // index 15 replaced by 4
    // Faces are green or blue and the border is yellow, so black pixels can only belong to the
    // caption.
    const RECT normal = InkOf(RGB(0, 0, 0));
    ASSERT_LT(normal.left, normal.right);

    b.SetState(1);
    b.UpdateWindow();
    const std::filesystem::path pictures = std::filesystem::path(MT_BINARY_DIR) / "test-pictures";
    std::filesystem::create_directories(pictures);
    const std::string png = (pictures / "ButtonPaint_State1.png").string();
    ASSERT_NE(platform::WindowPixels(b.m_hWnd), nullptr);
    // Also leaves the pressed button as a PNG in the build folder; only the success of the write
    // is checked.
    EXPECT_TRUE(platform::gdi::WritePng(*platform::WindowPixels(b.m_hWnd), RECT{0, 0, 40, 20}, png));
    EXPECT_EQ(Pixel(20, 3), RGB(0, 0, 255));  // SEL face
    const RECT pressed = InkOf(RGB(0, 0, 0));
    // All four edges must move by one, which shows that the caption was shifted whole rather than
    // clipped or resized.
    EXPECT_EQ(pressed.left, normal.left + 1);
    EXPECT_EQ(pressed.top, normal.top + 1);
    EXPECT_EQ(pressed.right, normal.right + 1);
    EXPECT_EQ(pressed.bottom, normal.bottom + 1);
}

TEST_F(ButtonPaint, AStateWithoutAPictureDrawsOnlyTheCaptionAndDisabledFallsBackToNormal)
{
    CPictBtn& b = Make();
    b.LoadBitmaps("KestrelBitmaps\\ID_T_RES.BMP", "", "", "", "", "", 15, 4);
    EXPECT_EQ(b.GetStateImage(1), nullptr);
    EXPECT_EQ(b.GetBitmapWidth(), 40);
    b.SetState(4);
    b.UpdateWindow();
    EXPECT_EQ(Pixel(20, 3), RGB(0, 255, 0));
    // An empty name is not reported, unlike a name whose file is missing.
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
}

TEST_F(ButtonPaint, TheButtonPaletteIsAskedOfTheMainWindowAtTheFirstPaint)
{
    // Removes the palette installed by the set-up; with one present, the paint would have no need
    // to ask for it.
    SetButtonPalette(nullptr);
    CWinApp app;
    app.m_pMainWnd = parent;
    parent->answers[WM_GET_PALETTE] = reinterpret_cast<LRESULT>(&palette);
    parent->watched.push_back(WM_GET_PALETTE);
    Make();
    button->UpdateWindow();
    EXPECT_EQ(GetButtonPalette(), &palette);
    // The fixture's parent window outlives app, so app lets go of it before leaving scope.
    app.m_pMainWnd = nullptr;
}

}  // namespace

namespace {

TEST_F(ButtonPaint, AMissingPictureIsReportedAndTheFallbackTakesItsPlace)
{
    CPictBtn& b = Make();
    b.LoadBitmaps("KestrelBitmaps\\ID_NONE_RES.BMP", "", "", "", "", "", 15, 4);
    // A missing file still yields an image object, just not a loaded one, whereas an empty name
    // yields a null pointer.
    EXPECT_EQ(b.GetStateImage(0)->IsLoaded(), false);
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 2u);
    EXPECT_NE(platform::MessageBoxScript::Shown()[0].text.find("NOT FOUND"), std::string::npos);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(platform::MessageBoxScript::Shown()[1].text.rfind("No Bitmap\n", 0), 0u);

    Image::SetFallbackImage(folder / "KestrelBitmaps/ID_T_SEL.BMP");
    // The pictures are loaded again because the first load ran before there was a fallback.
    b.LoadBitmaps("KestrelBitmaps\\ID_NONE_RES.BMP", "", "", "", "", "", 15, 4);
    b.Invalidate();
    b.UpdateWindow();
    EXPECT_EQ(Pixel(20, 3), RGB(0, 0, 255));  // the fallback's face
    EXPECT_EQ(Pixel(0, 0), RGB(255, 255, 0));
}

TEST_F(ButtonPaint, TwoToneLoadingGivesTheUpperAndLowerHalvesTheirColours)
{
    CPictBtn& b = Make();
    // Index 15 becomes index 1, red, in the upper half and index 3, blue, in the lower. Column 0
    // belongs to the border over the full height, so its two ends show both colours.
    b.LoadBitmapsTwoTone("KestrelBitmaps\\ID_T_RES.BMP", "", "", "", "", "", 15, 1, 3);
    b.UpdateWindow();
    EXPECT_EQ(Pixel(0, 0), RGB(255, 0, 0));   // the top rows are the upper half of a bottom-up bitmap
    EXPECT_EQ(Pixel(0, 19), RGB(0, 0, 255));  // the bottom rows the lower half
}

TEST_F(ButtonTest, LosingTheFocusSuppressesTipsAndHidesTheTip)
{
    CPictBtn& b = Make();
    b.SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_TRUE(b.TipsSuppressed());
    EXPECT_EQ(Hides(notify), 1);
}

TEST_F(ButtonTest, TheNotifyWindowBecomesTheTipWindowOnlyWhenThereIsNone)
{
    CPictBtn& b = Make();
    windowtest::RecordingWnd* other = Top("other", RECT{0, 0, 10, 10});
    // Creation already made notify the tip window, so changing the notify window leaves it alone.
    b.SetNotifyWindow(other);
    EXPECT_EQ(b.GetNotifyWindow(), other);
    EXPECT_EQ(b.GetTipWindow(), notify->m_hWnd);
    b.SetTipWindow(other);
    EXPECT_EQ(b.GetTipWindow(), other->m_hWnd);
    b.SetTipWindowHandle(HWND());
    // SetTipWindow replaces an existing tip window but does not fill an empty one; SetNotifyWindow
    // below does fill it.
    b.SetTipWindow(notify);  // none set: kept
    EXPECT_EQ(b.GetTipWindow(), HWND());
    b.SetNotifyWindow(notify);
    EXPECT_EQ(b.GetTipWindow(), notify->m_hWnd);
}

}  // namespace

namespace {

TEST_F(ButtonTest, ATipAsTextIsTheResourceStringOfTheTipId)
{
    const HMODULE module = LoadLibrary(TEST_MODULE_DIR "/EngRes.DLL");
    ASSERT_TRUE(module);
    AfxSetResourceHandle(module);
    CPictBtn& b = Make();
    b.SetTipIds(57012, 0, false);
    std::string shown;
    notify->onMessage = [&](UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_SHOW_TIP)
            shown = reinterpret_cast<const char*>(lParam);
    };
    Move(5, 5);
    platform::AdvanceTime(750);
    EXPECT_EQ(shown, "English");
    // The strings come from the module, so the resource handle is put back and the button
    // destroyed before the library is freed.
    AfxSetResourceHandle(HINSTANCE());
    button.reset();
    FreeLibrary(module);
}

}  // namespace
