// An exception that escapes a handler stops where the layer dispatched the message: the program
// reports it (a trace and a stop box, or to a collector that an operation set up) and its loop
// goes on.
#include "WindowTestSupport.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/ExceptionBarrier.h"
#include "platform/window/Wnd.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// The ids share one window, so a failing and a good command can be sent in a chosen order and told
// apart by their effects.
enum : UINT { kFailingCommand = 1, kGoodCommand = 2 };

// It does not derive from std::exception, so it has no what() text for a report to quote.
struct NotAnError {};  // an exception of no known kind

// A window whose handlers fail on demand. The flags choose the failure before the message comes,
// and the counters show afterwards which handlers ran.
class FailingWnd : public CWnd {
public:
    bool failCreate = false;
    bool failPaint = false;
    int paints = 0;
    int goodCommands = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT)
    {
        // This throw leaves OnCreate before it can return 0 or -1, so creation has to fail without
        // an answer from the handler.
        if (failCreate)
            throw NotAnError{};
        return 0;
    }
    afx_msg void OnPaint()
    {
        // Counted before the throw, so a failed paint counts as well and a second attempt would
        // show as 2.
        ++paints;
        if (failPaint)
            throw std::runtime_error("The story could not be drawn.");
    }
    void OnFailingCommand() { throw std::out_of_range("No lesson 7 in this title."); }
    void OnGoodCommand() { ++goodCommands; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FailingWnd, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_COMMAND(kFailingCommand, OnFailingCommand)
ON_COMMAND(kGoodCommand, OnGoodCommand)
END_MESSAGE_MAP()

class ExceptionBarrier : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the recording of boxes begins
        // and ends within its lifetime.
        WindowTest::SetUp();
        platform::MessageBoxScript::Start();
        platform::SetApplicationTitle("Meridian");
    }
    void TearDown() override
    {
        platform::MessageBoxScript::Stop();
        // The title is set through a free function and outlives the fixture, so it is cleared for
        // the tests that follow.
        platform::SetApplicationTitle("");
        WindowTest::TearDown();
    }
};

TEST_F(ExceptionBarrier, AFailingPaintHandlerIsReportedAndTheLoopGoesOn)
{
    FailingWnd w;
    w.failPaint = true;
    // The window is created visible so that it has a paint pending when the loop runs.
    ASSERT_TRUE(w.CreateEx(0, "Test", "w", WS_VISIBLE, RECT{0, 0, 100, 100}, HWND(), 0));
    w.PostMessage(WM_COMMAND, kGoodCommand);
    testing::internal::CaptureStderr();
    platform::PumpMessages();  // the command, then the pending paint
    const std::string trace = testing::internal::GetCapturedStderr();

    EXPECT_EQ(w.paints, 1);  // painted once: a failed paint does not make the loop paint again
    EXPECT_EQ(w.goodCommands, 1);
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    const platform::ShownMessageBox& box = platform::MessageBoxScript::Shown()[0];
    EXPECT_EQ(box.text, "The story could not be drawn.");
    EXPECT_EQ(box.caption, "Meridian");
    // The type also carries button bits, so the mask leaves just the icon to compare.
    EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONSTOP);
    // 0x000F is WM_PAINT, so the trace names the message whose handler failed.
    EXPECT_NE(trace.find("uncaught exception in the handler of message 0x000F"), std::string::npos) << trace;

    // The window lives on and paints again when asked.
    w.failPaint = false;
    w.Invalidate();
    platform::PumpMessages();
    EXPECT_EQ(w.paints, 2);
}

TEST_F(ExceptionBarrier, AFailingCommandHandlerIsReportedAndTheNextMessageIsDispatched)
{
    FailingWnd w;
    ASSERT_TRUE(w.CreateMessageOnly("w"));
    w.PostMessage(WM_COMMAND, kFailingCommand);
    w.PostMessage(WM_COMMAND, kGoodCommand);
    testing::internal::CaptureStderr();
    // The count includes the message whose handler threw: one failed and one good command make 2.
    EXPECT_EQ(platform::PumpMessages(), 2);
    // The capture has to be ended even though its text is not used, because GoogleTest allows one
    // stderr capture at a time and another starts below.
    testing::internal::GetCapturedStderr();

    EXPECT_EQ(w.goodCommands, 1);
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, "No lesson 7 in this title.");
    // A sent command answers as if nothing had handled it.
    testing::internal::CaptureStderr();
    EXPECT_EQ(w.SendMessage(WM_COMMAND, kFailingCommand), 0);
    testing::internal::GetCapturedStderr();
    // The list of boxes grows over the test: one from the posted command and one from the sent
    // command.
    EXPECT_EQ(platform::MessageBoxScript::Shown().size(), 2u);
}

TEST_F(ExceptionBarrier, AFailingCreationLeavesNoWindowAndNamesNoCause)
{
    // The count is compared with its earlier value, so windows that live outside this test do not
    // matter.
    const int before = platform::LiveWindowCount();
    FailingWnd w;
    w.failCreate = true;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(w.CreateEx(0, "Test", "w", 0, RECT{0, 0, 10, 10}, HWND(), 0));
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(w.m_hWnd);
    EXPECT_EQ(platform::LiveWindowCount(), before);
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    // NotAnError carries no text, so the box shows a general sentence.
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, "An unexpected error occurred.");
}

TEST_F(ExceptionBarrier, ACollectorKeepsTheFailuresOfAnOperationInsteadOfShowingThem)
{
    FailingWnd w;
    ASSERT_TRUE(w.CreateMessageOnly("w"));
    testing::internal::CaptureStderr();
    {
        platform::UncaughtExceptionCollector outer;
        // A new collector is empty, and the good command below leaves it so: just failures are
        // collected.
        EXPECT_FALSE(outer.Any());
        w.SendMessage(WM_COMMAND, kGoodCommand);
        EXPECT_FALSE(outer.Any());
        {
            // The innermost collector keeps what fails while it lives.
            platform::UncaughtExceptionCollector inner;
            w.SendMessage(WM_COMMAND, kFailingCommand);
            EXPECT_TRUE(inner.Any());
            EXPECT_EQ(inner.FirstText(), "No lesson 7 in this title.");
        }
        // The failure went to the inner collector alone. With that one gone, the outer collector
        // receives the next failures.
        EXPECT_FALSE(outer.Any());
        w.SendMessage(WM_COMMAND, kFailingCommand);
        w.failPaint = true;
        w.SendMessage(WM_PAINT);
        EXPECT_TRUE(outer.Any());
        // Two failures have reached this collector by now, the command and then the paint.
        // FirstText keeps the earlier one.
        EXPECT_EQ(outer.FirstText(), "No lesson 7 in this title.");
        EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
    }
    // Without a collector, failures are shown again.
    w.SendMessage(WM_COMMAND, kFailingCommand);
    // The capture spans the whole test, so it also holds the traces of failures that a collector
    // kept. A collector replaces the box, not the trace.
    const std::string trace = testing::internal::GetCapturedStderr();
    // The single box comes from the last command, sent after both collectors were destroyed.
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, "No lesson 7 in this title.");
    EXPECT_NE(trace.find("The story could not be drawn."), std::string::npos) << trace;
}

}  // namespace
