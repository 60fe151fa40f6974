// The from and to boxes of the option panels: how their text reads as a number (digits only, an
// overflow clamped, anything else 0), and the commands they post to the window they notify when
// they take and lose the focus.
#include "activities/CFromToBox.h"

#include "platform/window/MessageLoop.h"
#include "tests/platform/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

struct ReadCase {
    const char* text;
    int number;
};

class FromToBoxReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FromToBoxReadTest, ReadsDigitsOnly)
{
    // ReadNumber is called without a box, so these cases need no window. The quotes in the failure
    // text make the empty text and the ones with a blank at an edge readable.
    EXPECT_EQ(CFromToBox::ReadNumber(GetParam().text), GetParam().number) << '"' << GetParam().text << '"';
}

// A leading zero does not turn the text octal: "050" is 50. 2147483647 is the largest value that
// passes unchanged; one more, or any longer run of digits, gives INT_MAX. A sign, a blank at
// either end or one letter makes the whole text 0. The last text holds only bytes outside ASCII,
// which do not count as digits.
INSTANTIATE_TEST_SUITE_P(Texts, FromToBoxReadTest,
                         ::testing::Values(ReadCase{"7", 7}, ReadCase{"0", 0}, ReadCase{"050", 50},
                                           ReadCase{"123456789", 123456789}, ReadCase{"2147483647", INT_MAX},
                                           ReadCase{"2147483648", INT_MAX},
                                           ReadCase{"99999999999999999999999", INT_MAX}, ReadCase{"", 0},
                                           ReadCase{"-3", 0}, ReadCase{"+3", 0}, ReadCase{" 3", 0}, ReadCase{"3 ", 0},
                                           ReadCase{"3a", 0}, ReadCase{"abc", 0}, ReadCase{"1.5", 0},
                                           ReadCase{"\xd9\xa3", 0}));

class FromToBoxTest : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        panel = Top("panel", RECT{0, 0, 300, 200});
        panel->watched = {WM_COMMAND};
        // A second child gives the focus somewhere to go, which is how the tests make the box lose
        // it.
        other = Child("other", panel, RECT{0, 100, 50, 124});
    }
    void TearDown() override
    {
        // The box is a child of the panel, so it is destroyed before the base class takes its
        // windows down.
        box.reset();
        WindowTest::TearDown();
    }
    // The parent is the panel in each case, while the window to notify is passed separately, so a
    // test can hand in a window that dies early or none at all.
    CFromToBox& MakeBox(CWnd* notify)
    {
        box = std::make_unique<CFromToBox>(notify);
        EXPECT_TRUE(box->Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 50, 34}, panel, 1));
        return *box;
    }

    testsupport::RecordingWnd* panel = nullptr;
    testsupport::RecordingWnd* other = nullptr;
    std::unique_ptr<CFromToBox> box;

    // The commands the panel was posted, without the edit's own notifications (EN_SETFOCUS...).
    std::vector<std::string> Commands() const
    {
        std::vector<std::string> out;
        // A control's notification carries its code in the high word of wParam. With that word 0
        // the whole wParam is the command number, so the entry reads "panel:9602".
        for (const testsupport::Sent& s : log)
            if (s.message == WM_COMMAND && HIWORD(s.wParam) == 0)
                out.push_back(s.window + ":" + std::to_string(s.wParam));
        return out;
    }
};

TEST_F(FromToBoxTest, FocusPostsTheFromToChoiceThenTheFieldLeft)
{
    MakeBox(panel).SetFocus();
    // Nothing may arrive before the queue is pumped; a sent command would already be in the log.
    EXPECT_TRUE(Commands().empty()) << "posted, not sent";
    platform::PumpMessages();
    EXPECT_EQ(Commands(), std::vector<std::string>{"panel:9602"});

    other->SetFocus();
    platform::PumpMessages();
    EXPECT_EQ(Commands(), (std::vector<std::string>{"panel:9602", "panel:9605"}));
}

TEST_F(FromToBoxTest, ReadsItsOwnText)
{
    CFromToBox& b = MakeBox(panel);
    b.SetWindowText("42");
    EXPECT_EQ(b.GetNumber(), 42);
    // One letter spoils the whole text: "4x" reads as 0, not as 4.
    b.UserReplaceAll("4x");
    EXPECT_EQ(b.GetNumber(), 0);
}

TEST_F(FromToBoxTest, NotifyWindowGoneOrMissingPostsNothing)
{
    // The box is made while this window lives and meets the focus changes after it is destroyed,
    // so it has to notice that the window is gone.
    auto gone = std::make_unique<testsupport::RecordingWnd>();
    ASSERT_TRUE(gone->CreateEx(0, "Test", "gone", 0, RECT{0, 0, 10, 10}, HWND(), 0));
    MakeBox(gone.get());
    gone.reset();
    box->SetFocus();
    other->SetFocus();
    platform::PumpMessages();

    // The second half repeats the focus changes for a box that had no window to notify from the
    // start.
    box = std::make_unique<CFromToBox>(nullptr);
    ASSERT_TRUE(box->Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 50, 34}, panel, 1));
    box->SetFocus();
    other->SetFocus();
    platform::PumpMessages();
    EXPECT_TRUE(Commands().empty());
}

}  // namespace
