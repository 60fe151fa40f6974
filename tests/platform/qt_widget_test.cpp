// Windows with a screen presence, on Qt's offscreen platform.
#include "platform/time/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "tests/platform/QtTestSupport.h"
#include "tests/support/Painting.h"
#include "platform/window/Wnd.h"
#include "platform/window/qt/WidgetBridge.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Keeps what its handlers receive, so that a test can compare the messages with the input it sent.
// The message handlers return 0 and do not pass the message on to CWnd.
class ClickWnd : public CWnd {
public:
    // Button messages in the order they arrived, single and double alike, so that seen[0] tells
    // which came first.
    std::vector<UINT> seen;
    int paints = 0;
    LRESULT OnMouse(WPARAM, LPARAM lp)
    {
        seen.push_back(WM_LBUTTONDOWN);
        // lParam packs the point into two 16-bit halves; these macros take each half out with its
        // sign.
        lastPoint = POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        return 0;
    }
    LRESULT OnDbl(WPARAM, LPARAM)
    {
        seen.push_back(WM_LBUTTONDBLCLK);
        return 0;
    }
    LRESULT OnKey(WPARAM wp, LPARAM)
    {
        keys.push_back(static_cast<UINT>(wp));
        return 0;
    }
    LRESULT OnChar(WPARAM wp, LPARAM)
    {
        chars.push_back(static_cast<char16_t>(wp));
        return 0;
    }
    // Fills a square of 10 by 10 pixels at the client origin, so a pixel read at (5, 5) lies well
    // inside it.
    void OnPaint()
    {
        ++paints;
        testsupport::PaintRect(m_hWnd, RECT{0, 0, 10, 10}, RGB(255, 0, 0));
    }
    POINT lastPoint;
    std::vector<UINT> keys;
    std::u16string chars;
    DECLARE_MESSAGE_MAP()
};

// WM_LBUTTONDBLCLK is mapped although one test expects none: a count of zero then means that the
// message was not sent, not that nobody listened.
BEGIN_MESSAGE_MAP(ClickWnd, CWnd)
ON_MESSAGE(WM_LBUTTONDOWN, OnMouse)
ON_MESSAGE(WM_LBUTTONDBLCLK, OnDbl)
ON_MESSAGE(WM_KEYDOWN, OnKey)
ON_MESSAGE(WM_CHAR, OnChar)
ON_WM_PAINT()
END_MESSAGE_MAP()

using QtWindows = qttest::OffscreenTest<>;

TEST_F(QtWindows, WindowsAreMirroredByWidgets)
{
    // The tests below look up widgets through the bridge, so it must be the presence in use before
    // a window is made.
    ASSERT_EQ(&platform::Presence(), platform::WidgetBridge::ForApplication());
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, "Top", "Main window", WS_VISIBLE, RECT{0, 0, 400, 300}, HWND(), 0));
    CWnd child;
    ASSERT_TRUE(child.Create("Child", "", WS_VISIBLE, RECT{10, 20, 110, 70}, &top, 5));
    ASSERT_NE(platform::WidgetOf(&top), nullptr);
    ASSERT_NE(platform::WidgetOf(&child), nullptr);
    EXPECT_EQ(platform::WidgetOf(&child)->parentWidget(), platform::WidgetOf(&top));
    // RECT holds edges while QRect takes a position and a size: 110 - 10 = 100 wide and 70 - 20 =
    // 50 high.
    EXPECT_EQ(platform::WidgetOf(&child)->geometry(), QRect(10, 20, 100, 50));
    EXPECT_EQ(platform::WidgetOf(&top)->windowTitle(), QString("Main window"));
    child.ShowWindow(SW_HIDE);
    EXPECT_TRUE(platform::WidgetOf(&child)->isHidden());
    // MoveWindow takes a width and a height, not edges, so its numbers match the QRect unchanged.
    child.MoveWindow(30, 40, 20, 10);
    EXPECT_EQ(platform::WidgetOf(&child)->geometry(), QRect(30, 40, 20, 10));

    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, "Top", "Other", WS_VISIBLE, RECT{0, 0, 200, 200}, HWND(), 0));
    // Shown before the move because Qt hides a widget whose parent changes; the last check holds
    // only if the widget is shown again afterwards.
    child.ShowWindow(SW_SHOW);
    child.SetParent(&other);
    EXPECT_EQ(platform::WidgetOf(&child)->parentWidget(), platform::WidgetOf(&other));
    EXPECT_FALSE(platform::WidgetOf(&child)->isHidden());

    CWnd service;
    ASSERT_TRUE(service.CreateMessageOnly());
    EXPECT_EQ(platform::WidgetOf(&service), nullptr);  // service windows never show
}

TEST_F(QtWindows, PaintAndInputArriveAsMessages)
{
    ClickWnd w;
    ASSERT_TRUE(w.CreateEx(0, "Click", "w", WS_VISIBLE, RECT{0, 0, 100, 100}, HWND(), 0));
    ASSERT_NE(platform::WidgetOf(&w), nullptr);
    // Invalidate marks the area and UpdateWindow paints it without waiting for the loop. The count
    // is checked as at least one, since showing the window may have painted it already.
    w.Invalidate();
    w.UpdateWindow();
    EXPECT_GE(w.paints, 1);
    // What the handler drew shows on the widget.
    EXPECT_EQ(platform::WidgetOf(&w)->grab().toImage().pixelColor(5, 5), QColor(Qt::red));

    // The window has no border or caption style, so the widget's point (12, 34) is also the client
    // point in lParam.
    QTest::mouseClick(platform::WidgetOf(&w), Qt::LeftButton, Qt::NoModifier, QPoint(12, 34));
    ASSERT_FALSE(w.seen.empty());
    EXPECT_EQ(w.seen[0], WM_LBUTTONDOWN);
    EXPECT_EQ(w.lastPoint, (POINT{12, 34}));

    // Without CS_DBLCLKS a double click is just another button down.
    w.seen.clear();
    QTest::mouseDClick(platform::WidgetOf(&w), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(std::count(w.seen.begin(), w.seen.end(), WM_LBUTTONDBLCLK), 0);

    QTest::keyClick(platform::WidgetOf(&w), Qt::Key_A);
    // The key message carries the virtual key, 'A' with or without Shift; the character message
    // carries what was typed, here a small a.
    EXPECT_EQ(w.keys, std::vector<UINT>{'A'});
    EXPECT_EQ(w.chars, u"a");
}

// A handler that throws while a widget paints is reported; the exception never reaches Qt.
class FailingPaintWnd : public CWnd {
public:
    int paints = 0;
    afx_msg void OnPaint()
    {
        // Counted before the throw, so the test can tell that the handler was entered.
        ++paints;
        throw std::runtime_error("The picture could not be drawn.");
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FailingPaintWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(QtWindows, AnExceptionFromAWidgetsPaintIsReportedAndTheWidgetLivesOn)
{
    // Started before the window is made, so that a box raised by an early paint is recorded too.
    platform::MessageBoxScript::Start();
    FailingPaintWnd w;
    ASSERT_TRUE(w.CreateEx(0, "Failing", "w", WS_VISIBLE, RECT{0, 0, 60, 60}, HWND(), 0));
    w.Invalidate();
    // Keeps the report's error output out of the test log; the captured text is dropped.
    testing::internal::CaptureStderr();
    w.UpdateWindow();
    testing::internal::GetCapturedStderr();
    EXPECT_GE(w.paints, 1);
    // Stops the test here if no box was recorded, as the next line reads the first one.
    ASSERT_FALSE(platform::MessageBoxScript::Shown().empty());
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, "The picture could not be drawn.");
    EXPECT_TRUE(platform::WidgetOf(&w)->isVisible());
    platform::MessageBoxScript::Stop();
}

TEST_F(QtWindows, ARealMessageBoxRunsTheProgramsLoopAndReturnsTheClickedButton)
{
    platform::MessageBoxScript::Stop();
    // Set before the call because MessageBox blocks until a button is clicked; the timer can fire
    // only from the loop that the box runs.
    QTimer::singleShot(50, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible())
                box->button(QMessageBox::Retry)->click();
        }
    });
    EXPECT_EQ(MessageBox(HWND(), "Please Replace the CD", "Error", MB_RETRYCANCEL | MB_ICONERROR), IDRETRY);
}

// A box that names no owner still keeps the learner's keys and clicks from the program's windows
// while it waits: a command they started under it could close what the code that showed it still
// uses. Its own loop goes on running the program's messages and timers.
TEST_F(QtWindows, ABoxWithoutAnOwnerKeepsInputFromTheProgramsWindows)
{
    platform::MessageBoxScript::Stop();
    ClickWnd w;
    ASSERT_TRUE(w.CreateEx(0, "Click", "w", WS_VISIBLE, RECT{0, 0, 100, 100}, HWND(), 0));
    // Input is sent to the native window rather than the widget, so that it passes through Qt's
    // own check for a modal box, as real input does.
    QWindow* window = platform::WidgetOf(&w)->windowHandle();
    ASSERT_NE(window, nullptr);
    bool timerRan = false;
    // Due before the 50 ms timer that closes the box, so it has to run in the box's own loop.
    QTimer::singleShot(20, [&] { timerRan = true; });
    // The key and the click go in first and OK is clicked last: once the box closes, the window
    // would rightly take them.
    QTimer::singleShot(50, [&] {
        QTest::keyClick(window, Qt::Key_A);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(12, 34));
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible())
                box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(MessageBox(HWND(), "An Error Occured while writing to the Ini File", "Error", MB_OK), IDOK);
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(w.keys.empty()) << "a key reached the window under the box";
    EXPECT_TRUE(w.seen.empty()) << "a click reached the window under the box";
    // Once the box is gone the window takes input again.
    QTest::keyClick(window, Qt::Key_A);
    // Exactly one key: had the one typed under the box been held back and delivered later, there
    // would be two.
    EXPECT_EQ(w.keys, std::vector<UINT>{'A'});
}

}  // namespace
