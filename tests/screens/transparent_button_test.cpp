// The transparent button: the commands it gives its parent for moves, presses and releases, the
// states that refuse a press, and where DrawItem puts the picture and the caption.
#include "screens/TransparentBtn.h"

#include "platform/crt/Crt.h"
#include "platform/gdi/DC.h"
#include "platform/window/MessageLoop.h"
#include "tests/screens/BarTestSupport.h"
#include "tools/bitmaps/BmpWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using bartest::BarTest;

// Serves as both the click message and the index value. The other commands are offsets on it: 1800
// + 12000 = 13800 for a move, 1800 + 13830 = 15630 for a press and 1800 + 12060 = 13860 for a
// release.
constexpr int kClick = 1800;
// A COLORREF holds red in its lowest byte, so this is pure red.
constexpr COLORREF kRed = 0x0000FF;

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// Puts a 100 by 40 button at the origin of the recording main window; the tests send it mouse
// messages directly and compare the commands its parent receives.
class TransparentBtnTest : public BarTest {
protected:
    void SetUp() override
    {
        BarTest::SetUp();
        button = std::make_unique<TransparentBtn>(main.get());
        ASSERT_TRUE(button->m_hWnd);
        button->MoveWindow(RECT{0, 0, 100, 40}, FALSE);
        button->SetClickMessages(0, kClick, 0);
        button->SetIndexValue(kClick);
    }
    void TearDown() override
    {
        // The button was created on the main window, so it goes before the base class removes that
        // window.
        button.reset();
        BarTest::TearDown();
    }
    std::vector<WPARAM> Commands()
    {
        // The click message is posted and not sent, so it is missing from the record until the
        // queue has been pumped.
        platform::PumpMessages();
        return main->Commands();
    }

    std::unique_ptr<TransparentBtn> button;
};

TEST_F(TransparentBtnTest, MoveReportsHoverAndRemembersThePoint)
{
    button->SendMessage(WM_MOUSEMOVE, 0, At(30, 12));
    EXPECT_EQ(Commands(), std::vector<WPARAM>{kClick + 12000});
    EXPECT_EQ(button->GetLastPoint().x, 30);
    EXPECT_EQ(button->GetLastPoint().y, 12);
}

TEST_F(TransparentBtnTest, ClickInsideReportsPressAndReleaseAndPostsTheClickMessage)
{
    button->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    EXPECT_EQ(Commands(), std::vector<WPARAM>{13830 + kClick});
    main->received.clear();
    // The release is at another point than the press but still inside the button, which is enough
    // for a click.
    button->SendMessage(WM_LBUTTONUP, 0, At(60, 20));
    // The release is sent at once; the click message to the notify window is posted after it.
    EXPECT_EQ(Commands(), (std::vector<WPARAM>{kClick + 12060, kClick}));
    EXPECT_EQ(button->GetState(), 8);
    EXPECT_EQ(button->GetLastPoint().x, 60);
}

TEST_F(TransparentBtnTest, ReleaseOutsideRestoresTheStateAndSendsNothing)
{
    button->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    main->received.clear();
    // 300 lies beyond the button's width of 100. The press is given up and the state returns to 0,
    // yet the point is still remembered.
    button->SendMessage(WM_LBUTTONUP, 0, At(300, 10));
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(button->GetState(), 0);
    EXPECT_EQ(button->GetLastPoint().x, 300);
}

TEST_F(TransparentBtnTest, ReleaseWithoutAPressIsIgnored)
{
    // The point is inside the button, so the missing press is the one reason for doing nothing.
    button->SendMessage(WM_LBUTTONUP, 0, At(10, 10));
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(button->GetState(), 0);
}

TEST_F(TransparentBtnTest, GreyAndDisabledStatesRefuseThePress)
{
    for (int state : {2, 4}) {
        SCOPED_TRACE(state);
        // Both states run on the same button and record, so the commands of the first round are
        // dropped before the second.
        main->received.clear();
        button->SetState(state);
        button->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
        button->SendMessage(WM_LBUTTONUP, 0, At(10, 10));
        EXPECT_TRUE(Commands().empty());
        EXPECT_EQ(button->GetState(), state);
    }
}

TEST_F(TransparentBtnTest, DoubleClickRemembersThePointUnlessDisabled)
{
    button->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, At(7, 8));
    EXPECT_EQ(button->GetLastPoint().x, 7);
    button->SetState(4);
    button->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, At(50, 9));
    // Still 7 and not 50: a button in state 4 leaves before it stores the point.
    EXPECT_EQ(button->GetLastPoint().x, 7);
}

// DrawItem on a white 200 by 60 bitmap with a red 10 by 10 picture.
class TransparentBtnDrawTest : public TransparentBtnTest {
protected:
    void SetUp() override
    {
        TransparentBtnTest::SetUp();
        // All palette entries are white except number 1, and the picture uses that one for its
        // pixels, so red on the canvas can only come from the picture.
        std::vector<bmpwriter::Colour> colours(16, bmpwriter::Colour{255, 255, 255});
        colours[1] = bmpwriter::Colour{255, 0, 0};
        const std::string path = folder.Path() + "/red.bmp";
        ASSERT_TRUE(bmpwriter::WriteFile(
            path, bmpwriter::Encode(bmpwriter::Picture(10, 10, 8, colours, [](int, int) { return 1u; }))));
        picture = std::make_unique<Image>(path, &palette);
        ASSERT_EQ(picture->GetWidth(), 10);
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, 200, 60);
        // The former bitmap is kept because a bitmap must be taken out of its device context
        // before it is deleted; TearDown selects this one back first.
        old = dc.SelectObject(&bitmap);
        // A fixed seed gives the same shifts at each run, so the tests that need some shift above
        // zero do not depend on luck.
        platform::srand(1);
    }
    void TearDown() override
    {
        dc.SelectObject(old);
        picture.reset();
        TransparentBtnTest::TearDown();
    }

    // The leftmost and rightmost red column on row 5 after one DrawItem; -1 when none.
    std::pair<int, int> Draw(const RECT& rect, const std::string& caption, bool left)
    {
        CBrush white;
        white.CreateSolidBrush(0xFFFFFF);
        RECT all{0, 0, 200, 60};
        // The canvas is whitened before each draw; a picture left from an earlier call would widen
        // the range of red columns.
        dc.FillRect(&all, &white);
        button->DrawItem(&dc, rect, picture.get(), caption, left);
        int first = -1;
        int last = -1;
        for (int x = 0; x < 200; ++x) {
            if (dc.GetPixel(x, 5) != kRed)
                continue;
            if (first < 0)
                first = x;
            last = x;
        }
        return {first, last};
    }

    testsupport::TempFolder folder;
    CPalette palette;
    std::unique_ptr<Image> picture;
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

TEST_F(TransparentBtnDrawTest, WithoutACaptionThePictureSitsAtTheEdge)
{
    EXPECT_EQ(Draw(RECT{0, 0, 200, 40}, "", true), std::make_pair(0, 9));
    // On the right side the ten columns end at the rectangle's last one: 200 - 10 = 190 to 199.
    EXPECT_EQ(Draw(RECT{0, 0, 200, 40}, "", false), std::make_pair(190, 199));
    // The button takes the rectangle it draws in.
    EXPECT_EQ(RectIn(*button).right, 200);
}

// Each button has its own shift, which it keeps from one paint to the next: a click repaints the
// chooser's buttons, and they must not jump.
TEST_F(TransparentBtnDrawTest, WithACaptionThePictureShiftsUpTo40PixelsAndStaysThere)
{
    bool movedLeft = false;
    bool movedRight = false;
    // A shift of zero is allowed, so a single button proves nothing; over thirty new buttons at
    // least one must have moved on each side.
    for (int i = 0; i < 30; ++i) {
        button = std::make_unique<TransparentBtn>(main.get());
        const auto [leftFirst, leftLast] = Draw(RECT{0, 0, 200, 40}, "Grammar", true);
        EXPECT_GE(leftFirst, 0);
        EXPECT_LE(leftFirst, 40);
        EXPECT_EQ(leftLast, leftFirst + 9);
        // The second draw uses the same button and must land on the same column, which a shift
        // drawn anew at each paint would not.
        EXPECT_EQ(Draw(RECT{0, 0, 200, 40}, "Grammar", true).first, leftFirst);
        movedLeft = movedLeft || leftFirst > 0;
        button = std::make_unique<TransparentBtn>(main.get());
        const auto [rightFirst, rightLast] = Draw(RECT{0, 0, 200, 40}, "Grammar", false);
        // On the right the shift counts back from column 199, so the full 40 pixels put the last
        // red column at 159.
        EXPECT_GE(rightLast, 159);
        EXPECT_LE(rightLast, 199);
        EXPECT_EQ(Draw(RECT{0, 0, 200, 40}, "Grammar", false).second, rightLast);
        movedRight = movedRight || rightLast < 199;
    }
    EXPECT_TRUE(movedLeft);
    EXPECT_TRUE(movedRight);
}

TEST_F(TransparentBtnDrawTest, ANarrowRectangleKeepsTheCaptionInside)
{
    // Picture 10, gap 5 and the caption's width must fit: the shift shrinks to keep them in.
    const int captionWidth = static_cast<int>(dc.GetTextExtent(std::string("Grammar")).cx);
    ASSERT_GT(captionWidth, 0);
    // Three pixels are left over, so the check below allows a shift of 0, 1 or 2 instead of up to
    // 40.
    const int width = 10 + 5 + captionWidth + 3;
    for (int i = 0; i < 20; ++i) {
        const auto [first, last] = Draw(RECT{0, 0, width, 40}, "Grammar", true);
        EXPECT_LT(first + 10 + 5 + captionWidth, width);
    }
}

}  // namespace
