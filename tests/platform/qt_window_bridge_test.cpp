// The widget bridge on Qt's offscreen platform: frames and scroll bars drawn around the client
// area, input through the layer's routing, activation, the caret, the pointer and the window
// manager's moves, sizes and closes.
#include "platform/framework/WinApp.h"
#include "platform/resource/Cursor.h"
#include "platform/time/Clock.h"
#include "platform/window/Activation.h"
#include "platform/window/Caret.h"
#include "platform/window/CursorState.h"
#include "platform/window/Input.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WndClass.h"
#include "platform/window/Wnd.h"
#include "platform/window/qt/WidgetBridge.h"
#include "tests/platform/QtTestSupport.h"
#include "tests/support/Painting.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

namespace {

struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class BridgeWnd : public CWnd {
public:
    std::vector<Seen> seen;
    std::vector<UINT> watched;
    std::function<void(UINT, WPARAM, LPARAM)> onMessage;
    bool fillRed = false;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (onMessage)
            onMessage(message, wParam, lParam);
        if (std::find(watched.begin(), watched.end(), message) != watched.end())
            seen.push_back(Seen{message, wParam, lParam});
        if (message == WM_PAINT && fillRed)
            testsupport::PaintRect(m_hWnd, RECT{0, 0, 4, 4}, RGB(255, 0, 0));
        if (message == WM_VSCROLL && LOWORD(wParam) == SB_THUMBTRACK) {
            SCROLLINFO si;
            GetScrollInfo(SB_VERT, &si, SIF_TRACKPOS);
            SetScrollPos(SB_VERT, si.nTrackPos);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> Messages() const
    {
        std::vector<UINT> out;
        for (const Seen& s : seen)
            out.push_back(s.message);
        return out;
    }
};

// Knows how deep Qt is in delivering activation changes.
class TrackingApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        const int step = event->type() == QEvent::ActivationChange ? 1 : 0;
        activationDepth += step;
        const bool result = QApplication::notify(receiver, event);
        activationDepth -= step;
        return result;
    }
    static inline int activationDepth = 0;
};

using QtBridge = qttest::OffscreenTest<TrackingApplication>;

QScrollBar* VerticalBarOf(QWidget* w)
{
    for (QScrollBar* bar : w->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        if (bar->orientation() == Qt::Vertical)
            return bar;
    return nullptr;
}

// A 100 by 100 child with a border and a vertical bar at (10, 20) in a top-level window; its
// paints fill the 4 by 4 square at its client origin in red.
void CreateBorderedView(CWnd& top, BridgeWnd& view)
{
    ASSERT_TRUE(top.CreateEx(0, "Top", "t", WS_VISIBLE | WS_POPUP, RECT{0, 0, 300, 200}, HWND(), 0));
    view.fillRed = true;
    ASSERT_TRUE(view.CreateEx(0, "View", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, RECT{10, 20, 110, 120},
                              top.m_hWnd, 1));
}

TEST_F(QtBridge, AChildWidgetCoversItsFrameAndPaintsItsClientArea)
{
    CWnd top;
    BridgeWnd view;
    ASSERT_NO_FATAL_FAILURE(CreateBorderedView(top, view));
    ASSERT_NE(platform::WidgetOf(&view), nullptr);
    EXPECT_EQ(platform::WidgetOf(&view)->geometry(), QRect(10, 20, 100, 100));
    QScrollBar* bar = VerticalBarOf(platform::WidgetOf(&view));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry(), QRect(1 + 82, 1, 16, 98));
    view.Invalidate();
    view.UpdateWindow();
    const QImage image = platform::WidgetOf(&view)->grab().toImage();
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::red));    // the client origin is inside the border
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));  // the border
    EXPECT_NE(image.pixelColor(5, 5), QColor(Qt::red));    // clipped painting stays 4 by 4

    // Hiding the bar gives its place back to the client area.
    view.ShowScrollBar(SB_VERT, FALSE);
    EXPECT_FALSE(bar->isVisible());
}

// Counts a widget's paint events and gathers the areas they painted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++count;
            painted += static_cast<QPaintEvent*>(e)->region();
        }
        return false;
    }
};

TEST_F(QtBridge, UpdatingAWindowPaintsItsUpdateAreaAloneOnceItHasPixels)
{
    CWnd top;
    BridgeWnd view;
    ASSERT_NO_FATAL_FAILURE(CreateBorderedView(top, view));
    QWidget* widget = platform::WidgetOf(&view);
    ASSERT_NE(widget, nullptr);
    QScrollBar* bar = VerticalBarOf(widget);
    ASSERT_NE(bar, nullptr);

    // No pixels yet: a few lines made new paint the whole window.
    PaintWatch first(widget);
    view.ValidateRect(nullptr);
    const RECT lines{0, 10, 40, 30};
    view.InvalidateRect(&lines, FALSE);
    view.UpdateWindow();
    EXPECT_EQ(first.painted.boundingRect(), widget->rect());
    widget->removeEventFilter(&first);

    // With its pixels, only those lines (inside the border) are painted, and the bar is left alone.
    PaintWatch window(widget);
    PaintWatch scrollBar(bar);
    view.InvalidateRect(&lines, FALSE);
    view.UpdateWindow();
    EXPECT_EQ(window.count, 1);
    EXPECT_EQ(window.painted.boundingRect(), QRect(1, 11, 40, 20));
    EXPECT_EQ(scrollBar.count, 0);
    EXPECT_FALSE(view.NeedsPaint());
    const QImage image = widget->grab().toImage();
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::red));  // the pixels painted before stay shown

    // The whole window made new paints the bar again.
    view.Invalidate();
    view.UpdateWindow();
    EXPECT_GE(scrollBar.count, 1);
}

// A paint handler that asks another window of its top-level window to paint now (a screen's drawing
// showing the movie's frame) has that window paint at once, with no Qt paint of it inside the
// first: on a real display Qt warns of a recursive repaint there and leaves the screen grey.
TEST_F(QtBridge, AWindowAskedToPaintNowInsideAPaintPaintsAtOnce)
{
    static std::vector<std::string> warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            // Qt's complaints about painting; the offscreen platform's lack of stacking aside.
            if (type != QtDebugMsg && type != QtInfoMsg && text.startsWith(QLatin1String("QWidget::")))
                warnings.push_back(text.toStdString());
        });
    CWnd top;
    BridgeWnd screen;
    BridgeWnd movie;
    ASSERT_TRUE(top.CreateEx(0, "Top", "t", WS_VISIBLE | WS_POPUP, RECT{0, 0, 300, 200}, HWND(), 0));
    ASSERT_TRUE(screen.CreateEx(0, "View", "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, top.m_hWnd, 1));
    ASSERT_TRUE(movie.CreateEx(0, "View", "", WS_CHILD | WS_VISIBLE, RECT{50, 50, 150, 150}, screen.m_hWnd, 2));
    movie.fillRed = true;
    QCoreApplication::processEvents();
    PaintWatch moviePaints(platform::WidgetOf(&movie));
    bool paintedAtOnce = false;
    int nestedQtPaints = -1;
    screen.onMessage = [&](UINT message, WPARAM, LPARAM) {
        if (message != WM_PAINT)
            return;
        const int before = moviePaints.count;
        movie.Invalidate(FALSE);
        movie.UpdateWindow();
        paintedAtOnce = !movie.NeedsPaint();
        nestedQtPaints = moviePaints.count - before;
    };
    screen.Invalidate();
    screen.UpdateWindow();
    QCoreApplication::processEvents();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(paintedAtOnce);
    EXPECT_EQ(nestedQtPaints, 0) << "the movie was painted by Qt inside the screen's paint";
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    const QImage image = platform::WidgetOf(&top)->grab().toImage();
    EXPECT_EQ(image.pixelColor(51, 51), QColor(Qt::red));  // the movie's new pixels show
}

// The wheel over a window with a vertical scroll bar scrolls it by the desktop's lines per notch.
TEST_F(QtBridge, TheWheelScrollsByTheDesktopsLinesPerNotch)
{
    CWnd top;
    BridgeWnd view;
    ASSERT_NO_FATAL_FAILURE(CreateBorderedView(top, view));
    view.SetScrollRange(SB_VERT, 0, 100, FALSE);
    view.watched = {WM_MOUSEWHEEL, WM_VSCROLL};
    QWidget* widget = platform::WidgetOf(&view);
    ASSERT_NE(widget, nullptr);
    const int before = QApplication::wheelScrollLines();
    QApplication::setWheelScrollLines(5);
    const QPoint at(30, 30);
    QWheelEvent turn(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &turn);
    platform::PumpMessages();
    QApplication::setWheelScrollLines(before);
    std::vector<WPARAM> scrolls;
    for (const Seen& s : view.seen)
        if (s.message == WM_VSCROLL)
            scrolls.push_back(LOWORD(s.wParam));
    EXPECT_EQ(scrolls,
              (std::vector<WPARAM>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
    ASSERT_FALSE(view.seen.empty());
    EXPECT_EQ(view.seen[0].message, WM_MOUSEWHEEL);
    EXPECT_EQ(static_cast<short>(HIWORD(view.seen[0].wParam)), -120);
}

TEST_F(QtBridge, WidgetsStackAsTheWindowsDo)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, "Top", "t", WS_VISIBLE | WS_POPUP, RECT{0, 0, 300, 200}, HWND(), 0));
    CWnd first;
    CWnd second;
    ASSERT_TRUE(first.CreateEx(0, "C", "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, top.m_hWnd, 1));
    ASSERT_TRUE(second.CreateEx(0, "C", "", WS_CHILD | WS_VISIBLE, RECT{50, 50, 150, 150}, top.m_hWnd, 2));
    EXPECT_EQ(platform::WidgetOf(&top)->childAt(75, 75), platform::WidgetOf(&first));  // the first child is on top
    second.BringWindowToTop();
    EXPECT_EQ(platform::WidgetOf(&top)->childAt(75, 75), platform::WidgetOf(&second));
    second.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(platform::WidgetOf(&top)->childAt(75, 75), platform::WidgetOf(&first));
}

// Children made under a hidden parent: when the parent shows, those made without WS_VISIBLE stay
// hidden (also after a hide that changes nothing), those made with it show.
TEST_F(QtBridge, AChildMadeHiddenStaysHiddenWhenItsParentShows)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, "Top", "t", WS_VISIBLE | WS_POPUP, RECT{0, 0, 300, 200}, HWND(), 0));
    CWnd screen;
    ASSERT_TRUE(screen.CreateEx(0, "C", "", WS_CHILD, RECT{0, 0, 300, 200}, top.m_hWnd, 1));
    CWnd hidden;
    CWnd hiddenAgain;
    CWnd shown;
    ASSERT_TRUE(hidden.CreateEx(0, "C", "", WS_CHILD, RECT{0, 0, 50, 50}, screen.m_hWnd, 2));
    ASSERT_TRUE(hiddenAgain.CreateEx(0, "C", "", WS_CHILD, RECT{60, 0, 110, 50}, screen.m_hWnd, 3));
    ASSERT_TRUE(shown.CreateEx(0, "C", "", WS_CHILD | WS_VISIBLE, RECT{120, 0, 170, 50}, screen.m_hWnd, 4));
    hiddenAgain.ShowWindow(SW_HIDE);
    screen.ShowWindow(SW_SHOW);
    EXPECT_FALSE(platform::WidgetOf(&hidden)->isVisible());
    EXPECT_FALSE(platform::WidgetOf(&hiddenAgain)->isVisible());
    EXPECT_TRUE(platform::WidgetOf(&shown)->isVisible());
    hidden.ShowWindow(SW_SHOW);
    EXPECT_TRUE(platform::WidgetOf(&hidden)->isVisible());
}

TEST_F(QtBridge, ScrollBarActionsArriveAsScrollMessages)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, "Top", "t", WS_VISIBLE | WS_POPUP, RECT{0, 0, 300, 200}, HWND(), 0));
    BridgeWnd view;
    view.watched = {WM_VSCROLL};
    ASSERT_TRUE(view.CreateEx(0, "View", "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, top.m_hWnd, 1));
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMax = 99999;
    si.nPage = 100;
    view.SetScrollInfo(SB_VERT, &si);
    QScrollBar* bar = VerticalBarOf(platform::WidgetOf(&view));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maximum(), 99900);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ASSERT_EQ(view.seen.size(), 2u);
    EXPECT_EQ(LOWORD(view.seen[0].wParam), SB_LINEDOWN);
    EXPECT_EQ(LOWORD(view.seen[1].wParam), SB_ENDSCROLL);
    EXPECT_EQ(view.seen[0].lParam, 0);  // the window's own bar
    EXPECT_EQ(bar->value(), 0);         // the program did not move: neither does the thumb

    // Dragging the thumb: the 32-bit track position, then the final position and the end.
    view.seen.clear();
    bar->setSliderDown(true);
    bar->setSliderPosition(70000);
    bar->setSliderDown(false);
    std::vector<WORD> codes;
    for (const Seen& s : view.seen)
        codes.push_back(LOWORD(s.wParam));
    EXPECT_EQ(codes, (std::vector<WORD>{SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
    EXPECT_EQ(view.GetScrollPos(SB_VERT), 70000);  // the window followed the track position
    EXPECT_EQ(bar->value(), 70000);
}

// The rows of a vertical bar's middle column painted in the thumb's colour.
std::vector<int> ThumbRows(QScrollBar* bar)
{
    const QImage image = bar->grab().toImage();
    const QRgb thumb = bar->palette().color(QPalette::Mid).rgb();
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(image.width() / 2, y) == thumb)
            rows.push_back(y);
    return rows;
}

TEST_F(QtBridge, TheScrollBarShowsItsThumbWhereTheScrollPositionPutsItAndNoneWhenDisabled)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, "Top", "t", WS_VISIBLE | WS_POPUP, RECT{0, 0, 300, 400}, HWND(), 0));
    BridgeWnd view;
    ASSERT_TRUE(view.CreateEx(0, "View", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, RECT{0, 0, 100, 300}, top.m_hWnd, 1));
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 999;
    si.nPage = 100;
    si.nPos = 0;
    view.SetScrollInfo(SB_VERT, &si);
    QScrollBar* bar = VerticalBarOf(platform::WidgetOf(&view));
    ASSERT_NE(bar, nullptr);

    const std::vector<int> atTop = ThumbRows(bar);
    ASSERT_FALSE(atTop.empty());
    view.SetScrollPos(SB_VERT, 900);
    const std::vector<int> atEnd = ThumbRows(bar);
    ASSERT_FALSE(atEnd.empty());
    // The thumb moves down the track, and the part below it at the end is no bigger than an arrow box.
    EXPECT_GT(atEnd.front(), atTop.back());
    EXPECT_LT(bar->height() - atEnd.back(), bar->height() / 4);
    view.SetScrollPos(SB_VERT, 450);
    const std::vector<int> middle = ThumbRows(bar);
    ASSERT_FALSE(middle.empty());
    const int centre = (middle.front() + middle.back()) / 2;
    EXPECT_NEAR(centre, bar->height() / 2, bar->height() / 20);

    view.EnableScrollBar(SB_VERT, ESB_DISABLE_BOTH);
    EXPECT_TRUE(ThumbRows(bar).empty());
    view.EnableScrollBar(SB_VERT, ESB_ENABLE_BOTH);
    EXPECT_FALSE(ThumbRows(bar).empty());
    // Everything fits, and the bar stays shown: nothing to scroll, no thumb.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
    si.nMax = 99;
    view.SetScrollInfo(SB_VERT, &si);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(ThumbRows(bar).empty());
}

TEST_F(QtBridge, MouseInputIsRoutedThroughTheLayer)
{
    platform::RegisterWindowClass("DblClass", CS_DBLCLKS);
    BridgeWnd top;
    ASSERT_TRUE(top.CreateEx(0, "Top", "t", WS_VISIBLE | WS_POPUP, RECT{0, 0, 300, 200}, HWND(), 0));
    BridgeWnd view;
    view.watched = {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_MOUSEMOVE, WM_LBUTTONUP};
    ASSERT_TRUE(
        view.CreateEx(0, "DblClass", "", WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 10, 110, 110}, top.m_hWnd, 1));
    QTest::mouseClick(platform::WidgetOf(&view), Qt::LeftButton, Qt::NoModifier, QPoint(11, 21));
    ASSERT_FALSE(view.seen.empty());
    EXPECT_EQ(view.seen[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(GET_X_LPARAM(view.seen[0].lParam), 10);  // client coordinates inside the border
    EXPECT_EQ(GET_Y_LPARAM(view.seen[0].lParam), 20);
    view.seen.clear();
    // Qt reports a double click as a second press (and a double-click event the layer leaves
    // alone); the layer decides by its own double-click time.
    QTest::mouseClick(platform::WidgetOf(&view), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTest::mouseClick(platform::WidgetOf(&view), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    const auto messages = view.Messages();
    EXPECT_EQ(messages, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
    EXPECT_EQ(std::count(messages.begin(), messages.end(), WM_LBUTTONDBLCLK), 1);

    // With the capture, moves over another window come to the capturing one.
    view.seen.clear();
    view.SetCapture();
    QTest::mouseMove(platform::WidgetOf(&top), QPoint(250, 150));
    ASSERT_FALSE(view.seen.empty());
    EXPECT_EQ(view.seen.back().message, WM_MOUSEMOVE);
    EXPECT_EQ(GET_X_LPARAM(view.seen.back().lParam), 250 - 11);
    EXPECT_EQ(GET_Y_LPARAM(view.seen.back().lParam), 150 - 11);
    ReleaseCapture();
}

TEST_F(QtBridge, KeysKeepTheKeyState)
{
    BridgeWnd w;
    w.watched = {WM_KEYDOWN, WM_KEYUP, WM_CHAR};
    ASSERT_TRUE(w.CreateEx(0, "Top", "t", WS_VISIBLE | WS_POPUP, RECT{0, 0, 100, 100}, HWND(), 0));
    ASSERT_EQ(CWnd::GetFocus(), &w);
    QTest::keyPress(platform::WidgetOf(&w), Qt::Key_Shift);
    EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
    QTest::keyClick(platform::WidgetOf(&w), Qt::Key_A, Qt::ShiftModifier);
    QTest::keyRelease(platform::WidgetOf(&w), Qt::Key_Shift);
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
    // The click of A with Shift presses Shift again: a repeat of the held key.
    const auto messages = w.Messages();
    EXPECT_EQ(messages, (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYUP, WM_KEYUP}));
    EXPECT_NE(w.seen[1].lParam & (1 << 30), 0);
    EXPECT_EQ(w.seen[2].wParam, static_cast<WPARAM>('A'));
    QTest::keyClick(platform::WidgetOf(&w), Qt::Key_CapsLock);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
}

// Keys as X11 and Wayland give them: a key whose Qt code is the character the system's layout gives
// (a shifted symbol, an accented letter, a dead accent, an AltGr level) arrives as the key at its
// place, so that the program's own keyboards see it; its character still follows.
TEST_F(QtBridge, KeysNamedByTheirCharacterArriveAsTheKeyAtTheirPlace)
{
    struct Case {
        const char* what;
        int key;
        quint32 xkbKeyCode;
        const char16_t* text;
        UINT virtualKey;  // 0: no key message
    };
    const Case cases[] = {
        {"Shift+1 on a US layout", Qt::Key_Exclam, 10, u"!", '1'},
        {"the accented letter key of a French layout", Qt::Key_Eacute, 11, u"é", '2'},
        {"a dead accent", Qt::Key_Dead_Acute, 48, u"", VK_OEM_7},
        {"an AltGr level", Qt::Key_Adiaeresis, 24, u"ä", 'Q'},
        {"the key beside the left Shift", Qt::Key_Less, 94, u"<", VK_OEM_102},
        {"the space bar", Qt::Key_Space, 65, u" ", VK_SPACE},
        {"a letter is taken by its code wherever it stands", Qt::Key_A, 24, u"a", 'A'},
        {"a key without code or place", Qt::Key_unknown, 0, u"é", 0},
        {"a key outside the typing keys", Qt::Key_LaunchMail, 171, u"", 0},
    };
    BridgeWnd w;
    w.watched = {WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP, WM_CHAR};
    ASSERT_TRUE(w.CreateEx(0, "Top", "t", WS_VISIBLE | WS_POPUP, RECT{0, 0, 100, 100}, HWND(), 0));
    QWidget* widget = platform::WidgetOf(&w);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.seen.clear();
        const QString text = QString::fromUtf16(c.text);
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.xkbKeyCode, 0, 0, text);
        QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier, c.xkbKeyCode, 0, 0, text);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
        platform::PumpMessages();
        std::vector<UINT> expected;
        if (c.virtualKey)
            expected.push_back(WM_KEYDOWN);
        if (!text.isEmpty())
            expected.push_back(WM_CHAR);
        if (c.virtualKey)
            expected.push_back(WM_KEYUP);
        ASSERT_EQ(w.Messages(), expected);
        if (c.virtualKey) {
            EXPECT_EQ(w.seen.front().wParam, c.virtualKey);
            EXPECT_EQ(w.seen.back().wParam, c.virtualKey);
        }
        if (!text.isEmpty()) {
            EXPECT_EQ(w.seen[c.virtualKey ? 1 : 0].wParam, static_cast<WPARAM>(text.at(0).unicode()));
        }
    }
}

// AltGr is Ctrl with the right Alt, as on the system whose key messages the program takes: a key
// pressed with it is a plain key down with both held, not a menu key.
TEST_F(QtBridge, AltGrHoldsCtrlAndAlt)
{
    BridgeWnd w;
    w.watched = {WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP, WM_SYSKEYUP};
    ASSERT_TRUE(w.CreateEx(0, "Top", "t", WS_VISIBLE | WS_POPUP, RECT{0, 0, 100, 100}, HWND(), 0));
    QWidget* widget = platform::WidgetOf(&w);
    bool ctrlAndAltAtE = false;
    w.onMessage = [&](UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_KEYDOWN && wParam == 'E')
            ctrlAndAltAtE = GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) < 0;
    };
    QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_AltGr, QString(), Qt::NoModifier);
    QTest::keyClick(widget, Qt::Key_E);
    QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_AltGr, QString(), Qt::NoModifier);
    EXPECT_EQ(w.Messages(), (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP, WM_KEYUP, WM_KEYUP}));
    EXPECT_TRUE(ctrlAndAltAtE);
    EXPECT_FALSE(GetKeyState(VK_CONTROL) < 0);
    EXPECT_FALSE(GetKeyState(VK_MENU) < 0);
}

TEST_F(QtBridge, ActivationFollowsBothWays)
{
    CWnd a;
    CWnd b;
    ASSERT_TRUE(a.CreateEx(0, "Top", "a", WS_VISIBLE | WS_OVERLAPPED, RECT{0, 0, 100, 100}, HWND(), 0));
    ASSERT_TRUE(b.CreateEx(0, "Top", "b", WS_VISIBLE | WS_OVERLAPPED, RECT{200, 0, 300, 100}, HWND(), 0));
    EXPECT_EQ(CWnd::GetActiveWindow(), &b);
    a.SetActiveWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == platform::WidgetOf(&a); }, 2000));
    EXPECT_EQ(CWnd::GetActiveWindow(), &a);
    QApplication::setActiveWindow(platform::WidgetOf(&b));
    EXPECT_TRUE(QTest::qWaitFor([&] { return CWnd::GetActiveWindow() == &b; }, 2000));
}

// Qt walks its list of windows to activate and deactivate after telling each one; the program's
// messages that an activation posts must not run inside that walk, where the native events they
// let through can free the widget of a window destroyed just before (deleted later, still listed).
TEST_F(QtBridge, MessagesPostedOnActivationRunAfterQtHasActivated)
{
    BridgeWnd first;
    ASSERT_TRUE(first.CreateEx(0, "Top", "first", WS_VISIBLE | WS_OVERLAPPED, RECT{0, 0, 100, 100}, HWND(), 0));
    BridgeWnd second;
    ASSERT_TRUE(second.CreateEx(0, "Top", "second", WS_VISIBLE | WS_OVERLAPPED, RECT{0, 0, 100, 100}, HWND(), 0));
    first.SetActiveWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == platform::WidgetOf(&first); }, 2000));
    constexpr UINT kAfterActivation = WM_USER + 1;
    std::vector<int> depths;  // how deep in Qt's activation each posted message ran
    second.onMessage = [&](UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE)
            second.PostMessage(kAfterActivation);
        if (message == kAfterActivation)
            depths.push_back(TrackingApplication::activationDepth);
    };
    QApplication::setActiveWindow(platform::WidgetOf(&second));
    EXPECT_EQ(CWnd::GetActiveWindow(), &second);
    platform::PumpMessages();
    EXPECT_EQ(depths, std::vector<int>{0});
}

// A play loop on the screen takes its messages with PeekMessage and waits with WaitForPost: keys
// typed meanwhile reach it as queued key messages, not dispatched to the window behind its back.
TEST_F(QtBridge, KeysTypedDuringAPlayLoopReachThatLoop)
{
    BridgeWnd w;
    w.watched = {WM_KEYDOWN, WM_KEYUP, WM_CHAR};
    ASSERT_TRUE(w.CreateEx(0, "Top", "w", WS_VISIBLE | WS_OVERLAPPED, RECT{0, 0, 100, 100}, HWND(), 0));
    w.SetFocus();
    platform::PumpMessages();
    QWidget* widget = platform::WidgetOf(&w);
    QCoreApplication::postEvent(
        widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")));
    std::vector<std::pair<UINT, WPARAM>> keys;
    MSG msg;
    while (PeekMessage(&msg, HWND(), WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
        keys.emplace_back(msg.message, msg.wParam);
    const std::vector<std::pair<UINT, WPARAM>> pressed{{WM_KEYDOWN, VK_ESCAPE}, {WM_CHAR, 27}};
    EXPECT_EQ(keys, pressed);

    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    platform::MessageQueue::WaitForPost(5000);
    ASSERT_TRUE(PeekMessage(&msg, HWND(), WM_KEYUP, WM_KEYUP, PM_REMOVE));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_ESCAPE));
    EXPECT_EQ(msg.hwnd, w.m_hWnd);
    EXPECT_TRUE(w.seen.empty());  // the loop took them all
}

TEST_F(QtBridge, TheCaretIsDrawnOverItsOwner)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, "Top", "t", WS_VISIBLE | WS_POPUP, RECT{0, 0, 300, 200}, HWND(), 0));
    CWnd edit;
    ASSERT_TRUE(edit.CreateEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 10, 110, 50}, top.m_hWnd, 1));
    edit.CreateSolidCaret(2, 14);
    CWnd::SetCaretPos(POINT{5, 3});
    auto caretWidget = [&]() -> QWidget* {
        for (QWidget* c : platform::WidgetOf(&edit)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->testAttribute(Qt::WA_TransparentForMouseEvents))
                return c;
        return nullptr;
    };
    ASSERT_NE(caretWidget(), nullptr);
    EXPECT_FALSE(caretWidget()->isVisible());  // made hidden
    edit.ShowCaret();
    EXPECT_TRUE(caretWidget()->isVisible());
    EXPECT_EQ(caretWidget()->geometry(), QRect(6, 4, 2, 14));
    edit.HideCaret();
    EXPECT_FALSE(caretWidget()->isVisible());
    DestroyCaret();
}

TEST_F(QtBridge, ThePointerShowsTheCursorShapeAndTheDisplayCount)
{
    SetCursor(LoadCursor(HINSTANCE(), IDC_IBEAM));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    ShowCursor(FALSE);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    ShowCursor(TRUE);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    {
        CWaitCursor wait;
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
}

TEST_F(QtBridge, TheWindowManagersMovesSizesAndClosesReachTheProgram)
{
    auto* frame = new BridgeWnd;
    frame->watched = {WM_SIZE, WM_CLOSE};
    ASSERT_TRUE(frame->CreateEx(0, "Frame", "f", WS_VISIBLE | WS_OVERLAPPEDWINDOW, RECT{50, 50, 450, 350}, HWND(), 0));
    const RECT in{4, 4 + 19, 4, 4};
    EXPECT_EQ(platform::WidgetOf(frame)->geometry(), QRect(50 + in.left, 50 + in.top, 400 - 8, 300 - 8 - 19));
    frame->seen.clear();
    platform::WidgetOf(frame)->setGeometry(60, 70, 500, 400);
    QCoreApplication::processEvents();
    RECT r;
    frame->GetWindowRect(&r);
    EXPECT_EQ(r, (RECT{60 - 4, 70 - 23, 60 + 500 + 4, 70 + 400 + 4}));
    ASSERT_FALSE(frame->seen.empty());
    EXPECT_EQ(frame->seen.back().message, WM_SIZE);
    EXPECT_EQ(frame->seen.back().lParam, MAKELPARAM(500, 400));
    const HWND h = frame->m_hWnd;
    platform::WidgetOf(frame)->close();
    EXPECT_FALSE(IsWindow(h));  // WM_CLOSE's default handling destroyed it
    delete frame;
}

}  // namespace
