// Windows with a screen presence, on Qt's offscreen platform.
#include "platform/time/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Wnd.h"
#include "platform/window/qt/WidgetBridge.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class ClickWnd : public CWnd {
public:
    std::vector<UINT> seen;
    int paints = 0;
    bool painterPresent = false;
    LRESULT OnMouse(WPARAM, LPARAM lp)
    {
        seen.push_back(WM_LBUTTONDOWN);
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
    void OnPaint()
    {
        ++paints;
        painterPresent = platform::CurrentPaintPainter() != nullptr;
        if (QPainter* p = platform::CurrentPaintPainter())
            p->fillRect(0, 0, 10, 10, Qt::red);
    }
    POINT lastPoint;
    std::vector<UINT> keys;
    std::u16string chars;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClickWnd, CWnd)
ON_MESSAGE(WM_LBUTTONDOWN, OnMouse)
ON_MESSAGE(WM_LBUTTONDBLCLK, OnDbl)
ON_MESSAGE(WM_KEYDOWN, OnKey)
ON_MESSAGE(WM_CHAR, OnChar)
ON_WM_PAINT()
END_MESSAGE_MAP()

class QtWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "qt_widget_test";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QApplication(argc, argv);
        platform::Clock::UseVirtual(false);
    }
    static QApplication* app;
};
QApplication* QtWindows::app = nullptr;

TEST_F(QtWindows, WindowsAreMirroredByWidgets)
{
    ASSERT_TRUE(platform::WidgetBridge::Active());
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, "Top", "Main window", WS_VISIBLE, RECT{0, 0, 400, 300}, HWND(), 0));
    CWnd child;
    ASSERT_TRUE(child.Create("Child", "", WS_VISIBLE, RECT{10, 20, 110, 70}, &top, 5));
    ASSERT_NE(top.Widget(), nullptr);
    ASSERT_NE(child.Widget(), nullptr);
    EXPECT_EQ(child.Widget()->parentWidget(), top.Widget());
    EXPECT_EQ(child.Widget()->geometry(), QRect(10, 20, 100, 50));
    EXPECT_EQ(top.Widget()->windowTitle(), QString("Main window"));
    child.ShowWindow(SW_HIDE);
    EXPECT_TRUE(child.Widget()->isHidden());
    child.MoveWindow(30, 40, 20, 10);
    EXPECT_EQ(child.Widget()->geometry(), QRect(30, 40, 20, 10));

    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, "Top", "Other", WS_VISIBLE, RECT{0, 0, 200, 200}, HWND(), 0));
    child.ShowWindow(SW_SHOW);
    child.SetParent(&other);
    EXPECT_EQ(child.Widget()->parentWidget(), other.Widget());
    EXPECT_FALSE(child.Widget()->isHidden());

    CWnd service;
    ASSERT_TRUE(service.CreateMessageOnly());
    EXPECT_EQ(service.Widget(), nullptr);  // service windows never show
}

TEST_F(QtWindows, PaintAndInputArriveAsMessages)
{
    ClickWnd w;
    ASSERT_TRUE(w.CreateEx(0, "Click", "w", WS_VISIBLE, RECT{0, 0, 100, 100}, HWND(), 0));
    ASSERT_NE(w.Widget(), nullptr);
    w.Invalidate();
    w.UpdateWindow();
    EXPECT_GE(w.paints, 1);
    EXPECT_TRUE(w.painterPresent);

    QTest::mouseClick(w.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(12, 34));
    ASSERT_FALSE(w.seen.empty());
    EXPECT_EQ(w.seen[0], WM_LBUTTONDOWN);
    EXPECT_EQ(w.lastPoint, (POINT{12, 34}));

    // Without CS_DBLCLKS a double click is just another button down.
    w.seen.clear();
    QTest::mouseDClick(w.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(std::count(w.seen.begin(), w.seen.end(), WM_LBUTTONDBLCLK), 0);

    QTest::keyClick(w.Widget(), Qt::Key_A);
    EXPECT_EQ(w.keys, std::vector<UINT>{'A'});
    EXPECT_EQ(w.chars, u"a");
}

TEST_F(QtWindows, ARealMessageBoxRunsTheProgramsLoopAndReturnsTheClickedButton)
{
    platform::MessageBoxScript::Stop();
    QTimer::singleShot(50, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible())
                box->button(QMessageBox::Retry)->click();
        }
    });
    EXPECT_EQ(MessageBox(HWND(), "Please Replace the CD", "Error", MB_RETRYCANCEL | MB_ICONERROR), IDRETRY);
}

}  // namespace
