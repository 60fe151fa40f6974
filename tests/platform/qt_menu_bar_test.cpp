// A window's menu bar on Qt's offscreen platform: shown inside the window's widget above the
// client area, its popups filled from the menu when they open (after WM_INITMENUPOPUP), states
// that follow the menu, and the command chosen sent to the owner as WM_COMMAND.
#include "platform/menu/Menu.h"
#include "platform/module/Module.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/qt/WidgetBridge.h"
#include "tests/platform/QtTestSupport.h"
#include "tests/platform/data/DialogIds.h"
#include "tests/support/Painting.h"
#include "tests/support/RecordingWnd.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::RecordingWnd;

class QtMenuBar : public qttest::OffscreenTest<> {
protected:
    void SetUp() override
    {
        OffscreenTest::SetUp();
        frame.watched = {WM_COMMAND, WM_INITMENUPOPUP};
        frame.onMessage = [this](UINT message, WPARAM, LPARAM) {
            if (message == WM_PAINT)
                testsupport::PaintRect(frame.m_hWnd, RECT{0, 0, 2000, 2000}, RGB(255, 0, 0));
        };
        ASSERT_TRUE(
            frame.CreateEx(0, "Frame", "frame", WS_VISIBLE | WS_OVERLAPPEDWINDOW, RECT{50, 50, 450, 350}, HWND(), 0));
        ASSERT_TRUE(menu.LoadMenu(IDM_DIALOG_TEST));
        ASSERT_TRUE(frame.SetMenu(&menu));
        // Qt delivers the mouse to windows that are on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(platform::WidgetOf(&frame)));
    }
    void TearDown() override
    {
        frame.SetMenu(nullptr);
        frame.DestroyWindow();
    }

    QMenuBar* Bar() const
    {
        QWidget* widget = platform::WidgetOf(&frame);
        return widget ? widget->findChild<QMenuBar*>() : nullptr;
    }
    QAction* BarItem(int position) const { return Bar()->actions().value(position); }
    // Clicks a bar item and answers the popup that opened.
    QMenu* Open(int position) const
    {
        QTest::mouseClick(Bar(), Qt::LeftButton, {}, Bar()->actionGeometry(BarItem(position)).center());
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    static QAction* ItemOf(QMenu* popup, const QString& text)
    {
        for (QAction* a : popup->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    // The bar's items as "&File|&View|&Edit": "~" before a disabled item, "(empty)" after a popup
    // with nothing to open.
    std::string BarText() const
    {
        QStringList items;
        for (QAction* a : Bar()->actions())
            items << (a->isEnabled() ? QString() : QStringLiteral("~")) + a->text() +
                         (a->menu() && a->menu()->actions().isEmpty() ? QStringLiteral("(empty)") : QString());
        return items.join(QLatin1Char('|')).toStdString();
    }
    std::vector<UINT> Commands() const
    {
        std::vector<UINT> out;
        for (const testsupport::Sent& s : frame.Received())
            if (s.message == WM_COMMAND)
                out.push_back(LOWORD(s.wParam));
        return out;
    }

    RecordingWnd frame;
    CMenu menu;
};

TEST_F(QtMenuBar, TheBarIsDrawnAboveTheClientAreaAndRendersToPng)
{
    QWidget* widget = platform::WidgetOf(&frame);
    ASSERT_TRUE(widget);
    ASSERT_TRUE(Bar());
    const int menuHeight = GetSystemMetrics(SM_CYMENU);
    RECT client;
    frame.GetClientRect(&client);
    // The widget holds the bar's strip and the client area below it; the window manager the rest.
    EXPECT_EQ(widget->height(), client.bottom + menuHeight);
    EXPECT_EQ(Bar()->geometry(), QRect(0, 0, client.right, menuHeight));
    EXPECT_LE(Bar()->sizeHint().height(), menuHeight);  // the items fit, so they take the mouse
    ASSERT_EQ(Bar()->actions().size(), 3);
    EXPECT_EQ(BarItem(0)->text(), "&File");
    EXPECT_EQ(BarItem(2)->text(), "&Edit");

    frame.Invalidate();
    frame.UpdateWindow();
    const QImage image = widget->grab().toImage();
    ASSERT_TRUE(image.save(QString::fromStdString(std::string(MT_BINARY_DIR) + "/menu_bar.png")));
    EXPECT_EQ(image.pixelColor(5, menuHeight), QColor(Qt::red));  // the client area starts below the bar
    EXPECT_NE(image.pixelColor(5, menuHeight - 1), QColor(Qt::red));
    QSet<QRgb> strip;
    for (int y = 0; y < menuHeight; ++y)
        for (int x = 0; x < client.right; ++x)
            strip.insert(image.pixel(x, y));
    EXPECT_GT(strip.size(), 2);  // the items' texts, not an empty strip

    // Taking the bar away gives its strip back to the client area.
    frame.SetMenu(nullptr);
    ASSERT_TRUE(Bar());
    EXPECT_TRUE(Bar()->isHidden());
    frame.GetClientRect(&client);
    EXPECT_EQ(widget->height(), client.bottom);
}

TEST_F(QtMenuBar, ItemsArePlainOnTheWindowColourAndTheCurrentOneIsHighlighted)
{
    menu.EnableMenuItem(1, MF_BYPOSITION | MF_GRAYED);
    frame.DrawMenuBar();
    QMenuBar* bar = Bar();
    ASSERT_TRUE(bar);
    const QRect file = bar->actionGeometry(BarItem(0));
    const QRect view = bar->actionGeometry(BarItem(1));
    const QRect edit = bar->actionGeometry(BarItem(2));
    bar->setActiveAction(BarItem(0));  // current, its popup open
    const QImage image = bar->grab().toImage();
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    const auto coloursIn = [&image](const QRect& area) {
        QSet<QRgb> found;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                found.insert(image.pixel(x, y));
        return found;
    };
    const QPalette& palette = bar->palette();
    const auto rgb = [&palette](QPalette::ColorRole role) { return palette.color(role).rgb(); };

    EXPECT_EQ(image.pixel(file.topLeft()), rgb(QPalette::Highlight));
    EXPECT_TRUE(coloursIn(file).contains(rgb(QPalette::HighlightedText)));
    EXPECT_EQ(image.pixel(view.topLeft()), rgb(QPalette::Window));
    EXPECT_TRUE(coloursIn(view).contains(rgb(QPalette::Mid)));  // disabled
    EXPECT_FALSE(coloursIn(view).contains(rgb(QPalette::ButtonText)));
    EXPECT_EQ(image.pixel(edit.topLeft()), rgb(QPalette::Window));
    EXPECT_TRUE(coloursIn(edit).contains(rgb(QPalette::ButtonText)));
    EXPECT_EQ(coloursIn(QRect(edit.right() + 1, 0, bar->width() - edit.right() - 1, bar->height())),
              QSet<QRgb>{rgb(QPalette::Window)});
    // Each item is its text with 6 pixels either side and 1 above and below.
    const QFontMetrics metrics(bar->font());
    EXPECT_EQ(edit.size(), metrics.size(Qt::TextShowMnemonic, QStringLiteral("&Edit")) + QSize(12, 2));
}

TEST_F(QtMenuBar, TheBarFollowsTheMenuWhenItIsDrawnAgain)
{
    menu.EnableMenuItem(1, MF_BYPOSITION | MF_GRAYED);
    frame.DrawMenuBar();
    EXPECT_FALSE(BarItem(1)->isEnabled());
    menu.EnableMenuItem(2, MF_BYPOSITION | MF_GRAYED);
    EXPECT_TRUE(BarItem(2)->isEnabled());  // not before DrawMenuBar
    frame.DrawMenuBar();
    EXPECT_FALSE(BarItem(2)->isEnabled());
    menu.AppendMenu(MF_STRING, 900, "&Help");
    frame.DrawMenuBar();
    ASSERT_EQ(Bar()->actions().size(), 4);
    EXPECT_EQ(BarItem(3)->text(), "&Help");
}

// A modal window disables its owner for a while (and so the whole bar); enabled again, the bar
// shows each menu as the menu says: a grayed one stays gray, a submenu's grayed item too.
TEST_F(QtMenuBar, AGrayedMenuStaysGrayWhenTheWindowIsEnabledAgain)
{
    menu.EnableMenuItem(1, MF_BYPOSITION | MF_GRAYED);
    CMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    frame.DrawMenuBar();
    ASSERT_EQ(BarText(), "&File|~&View|&Edit");
    frame.EnableWindow(FALSE);
    frame.EnableWindow(TRUE);
    EXPECT_EQ(BarText(), "&File|~&View|&Edit");
    // A grayed popup inside a popup: an item of the File menu made a submenu and grayed.
    const HMENU sub = ::CreatePopupMenu();
    ::AppendMenu(sub, MF_STRING, 901, "&Inner");
    ASSERT_TRUE(file->AppendMenu(MF_POPUP | MF_GRAYED, static_cast<UINT_PTR>(sub.id), "&More"));
    QMenu* popup = Open(0);
    ASSERT_NE(popup, nullptr);
    QAction* more = ItemOf(popup, "&More");
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE(more->isEnabled());
    frame.EnableWindow(FALSE);
    frame.EnableWindow(TRUE);
    EXPECT_FALSE(more->isEnabled());
    popup->close();
}

TEST_F(QtMenuBar, ABarThatWouldLookTheSameIsKept)
{
    QAction* file = BarItem(0);
    frame.DrawMenuBar();
    frame.SetMenu(&menu);
    EXPECT_EQ(BarItem(0), file);

    // Another menu that looks the same on the bar keeps it; its popups show the new menu's items.
    CMenu other;
    ASSERT_TRUE(other.LoadMenu(IDM_DIALOG_TEST));
    other.GetSubMenu(0)->ModifyMenu(ID_FILE_SAVE, MF_BYCOMMAND | MF_STRING, ID_FILE_SAVE, "Save &all");
    frame.SetMenu(&other);
    EXPECT_EQ(BarItem(0), file);
    QMenu* opened = Open(0);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(ItemOf(opened, "Save &all"));
    opened->close();
    frame.SetMenu(&menu);
    other.DestroyMenu();
    EXPECT_EQ(BarItem(0), file);

    // A change inside a popup only shows when it opens; a popup that gets its first item, or a
    // renamed item, makes the bar again.
    CMenu* edit = menu.GetSubMenu(2);
    ASSERT_TRUE(edit);
    while (edit->GetMenuItemCount() > 0)
        edit->RemoveMenu(0, MF_BYPOSITION);
    frame.DrawMenuBar();
    EXPECT_NE(BarItem(0), file);
    file = BarItem(0);
    edit->AppendMenu(MF_STRING, 901, "&Undo");
    frame.DrawMenuBar();
    EXPECT_NE(BarItem(0), file);
    QMenu* popup = Open(2);
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->actions().size(), 1);
    EXPECT_EQ(popup->actions()[0]->text(), "&Undo");
    popup->close();
    file = BarItem(0);
    menu.ModifyMenu(0, MF_BYPOSITION | MF_POPUP, menu.GetSubMenu(0)->m_hMenu.id, "&Files");
    frame.DrawMenuBar();
    EXPECT_EQ(BarItem(0)->text(), "&Files");
}

TEST_F(QtMenuBar, ClickingAnItemOpensItsPopupAndSendsTheCommandToTheOwner)
{
    menu.EnableMenuItem(ID_FILE_OPEN, MF_BYCOMMAND | MF_GRAYED);
    menu.CheckMenuItem(ID_FILE_SAVE, MF_BYCOMMAND | MF_CHECKED);
    // The owner updates the popup as it opens: the popup shows its changes.
    CMenu* file = menu.GetSubMenu(0);
    frame.onMessage = [&](UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_INITMENUPOPUP && wParam == static_cast<WPARAM>(file->m_hMenu.id))
            file->EnableMenuItem(ID_FILE_EXIT, MF_BYCOMMAND | MF_GRAYED);
    };
    QMenu* popup = Open(0);
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->isVisible());
    ASSERT_EQ(frame.Messages(), std::vector<UINT>{WM_INITMENUPOPUP});
    EXPECT_EQ(frame.Received()[0].lParam, MAKELPARAM(0, FALSE));
    ASSERT_EQ(popup->actions().size(), 4);
    QAction* open = ItemOf(popup, "&Open...    Ctrl+O");
    QAction* save = ItemOf(popup, "&Save");
    QAction* exit = ItemOf(popup, "E&xit");
    ASSERT_TRUE(open && save && exit);
    EXPECT_FALSE(open->isEnabled());
    EXPECT_TRUE(save->isChecked());
    EXPECT_FALSE(exit->isEnabled());

    // A grayed item chooses nothing; an enabled one sends its command once the menu has closed.
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(open).center());
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(save).center());
    EXPECT_FALSE(popup->isVisible());
    platform::PumpMessages();
    EXPECT_EQ(Commands(), std::vector<UINT>{ID_FILE_SAVE});

    // The next opening shows the menu as it is then.
    menu.CheckMenuItem(ID_FILE_SAVE, MF_BYCOMMAND | MF_UNCHECKED);
    popup = Open(0);
    ASSERT_TRUE(popup);
    ASSERT_TRUE(ItemOf(popup, "&Save"));
    EXPECT_FALSE(ItemOf(popup, "&Save")->isChecked());
    popup->close();
}

TEST_F(QtMenuBar, TheSameMenuSetAgainShowsTheHiddenBarAsItWas)
{
    QPointer<QMenuBar> bar = Bar();
    ASSERT_TRUE(bar);
    QAction* file = BarItem(0);
    const QRect place = bar->geometry();
    frame.SetMenu(nullptr);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isHidden());
    frame.SetMenu(nullptr);  // already without a menu: nothing changes
    EXPECT_TRUE(bar->isHidden());

    // A popup changed while the window had no menu: the bar looks the same and is shown as it was,
    // and the popup shows the change when it opens.
    menu.GetSubMenu(0)->ModifyMenu(ID_FILE_SAVE, MF_BYCOMMAND | MF_STRING, ID_FILE_SAVE, "Save &all");
    frame.SetMenu(&menu);
    EXPECT_EQ(Bar(), bar.data());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(BarItem(0), file);
    EXPECT_EQ(bar->geometry(), place);
    EXPECT_EQ(BarText(), "&File|&View|&Edit");

    QMenu* popup = Open(0);
    ASSERT_TRUE(popup);
    EXPECT_EQ(frame.Messages(), std::vector<UINT>{WM_INITMENUPOPUP});
    QAction* save = ItemOf(popup, "Save &all");
    ASSERT_TRUE(save);
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(save).center());
    platform::PumpMessages();
    EXPECT_EQ(Commands(), std::vector<UINT>{ID_FILE_SAVE});
}

TEST_F(QtMenuBar, AMenuThatLooksDifferentRefillsTheHiddenBar)
{
    struct Case {
        const char* name;
        std::function<void(CMenu&)> change;
        std::string shown;
    };
    const Case cases[] = {
        {"renamed popup",
         [](CMenu& m) { m.ModifyMenu(0, MF_BYPOSITION | MF_POPUP, m.GetSubMenu(0)->m_hMenu.id, "&Files"); },
         "&Files|&View|&Edit"},
        {"added command", [](CMenu& m) { m.AppendMenu(MF_STRING, 900, "&Help"); }, "&File|&View|&Edit|&Help"},
        {"grayed popup", [](CMenu& m) { m.EnableMenuItem(1, MF_BYPOSITION | MF_GRAYED); }, "&File|~&View|&Edit"},
        {"emptied popup",
         [](CMenu& m) {
             while (m.GetSubMenu(2)->GetMenuItemCount() > 0)
                 m.GetSubMenu(2)->RemoveMenu(0, MF_BYPOSITION);
         },
         "&File|&View|&Edit(empty)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMenu other;
        ASSERT_TRUE(other.LoadMenu(IDM_DIALOG_TEST));
        c.change(other);
        frame.SetMenu(nullptr);
        frame.SetMenu(&other);
        ASSERT_TRUE(Bar());
        EXPECT_TRUE(Bar()->isVisible());
        EXPECT_EQ(BarText(), c.shown);
        // And back, through a hidden bar again.
        frame.SetMenu(nullptr);
        frame.SetMenu(&menu);
        EXPECT_EQ(BarText(), "&File|&View|&Edit");
        other.DestroyMenu();
    }

    // A command of the new menu's bar reaches the owner.
    CMenu other;
    ASSERT_TRUE(other.LoadMenu(IDM_DIALOG_TEST));
    other.AppendMenu(MF_STRING, 900, "&Help");
    frame.SetMenu(nullptr);
    frame.SetMenu(&other);
    QTest::mouseClick(Bar(), Qt::LeftButton, {}, Bar()->actionGeometry(BarItem(3)).center());
    platform::PumpMessages();
    EXPECT_EQ(Commands(), std::vector<UINT>{900});
    frame.SetMenu(&menu);
    other.DestroyMenu();
}

TEST_F(QtMenuBar, AWindowWhoseMenuWasRemovedIsLaidOutAsOneThatNeverHadOne)
{
    RecordingWnd plain;
    plain.onMessage = [&plain](UINT message, WPARAM, LPARAM) {
        if (message == WM_PAINT)
            testsupport::PaintRect(plain.m_hWnd, RECT{0, 0, 2000, 2000}, RGB(255, 0, 0));
    };
    ASSERT_TRUE(
        plain.CreateEx(0, "Frame", "plain", WS_VISIBLE | WS_OVERLAPPEDWINDOW, RECT{500, 50, 900, 350}, HWND(), 0));
    QWidget* plainWidget = platform::WidgetOf(&plain);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plainWidget));
    frame.SetMenu(nullptr);
    QWidget* widget = platform::WidgetOf(&frame);

    RECT client, plainClient, window, plainWindow;
    frame.GetClientRect(&client);
    plain.GetClientRect(&plainClient);
    EXPECT_EQ(client, plainClient);
    frame.GetWindowRect(&window);
    plain.GetWindowRect(&plainWindow);
    EXPECT_EQ(window.right - window.left, plainWindow.right - plainWindow.left);
    EXPECT_EQ(window.bottom - window.top, plainWindow.bottom - plainWindow.top);
    EXPECT_EQ(widget->geometry().translated(450, 0), plainWidget->geometry());
    EXPECT_EQ(widget->childrenRect(), plainWidget->childrenRect());  // no shown child takes room
    frame.Invalidate();
    frame.UpdateWindow();
    plain.Invalidate();
    plain.UpdateWindow();
    EXPECT_EQ(widget->grab().toImage(), plainWidget->grab().toImage());

    // The hidden bar takes neither the mouse nor its mnemonics: both reach the window.
    frame.watched = {WM_LBUTTONDOWN, WM_INITMENUPOPUP, WM_COMMAND};
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(widget, Qt::Key_F, Qt::AltModifier);
    platform::PumpMessages();
    EXPECT_FALSE(QApplication::activePopupWidget());
    ASSERT_EQ(frame.Messages(), std::vector<UINT>{WM_LBUTTONDOWN});
    EXPECT_EQ(frame.Received()[0].lParam, MAKELPARAM(5, 5));
    plain.DestroyWindow();
}

TEST_F(QtMenuBar, RemovingTheMenuWhileAPopupIsOpenClosesThePopup)
{
    QPointer<QMenu> popup = Open(0);
    ASSERT_TRUE(popup);
    frame.SetMenu(nullptr);
    EXPECT_TRUE(!popup || !popup->isVisible());
    EXPECT_FALSE(QApplication::activePopupWidget());
    EXPECT_TRUE(Bar()->isHidden());
    // Shown again, the bar opens its popups as before.
    frame.SetMenu(&menu);
    EXPECT_EQ(BarText(), "&File|&View|&Edit");
    popup = Open(1);
    ASSERT_TRUE(popup);
    EXPECT_TRUE(ItemOf(popup, "&Hints"));
    popup->close();
}

TEST_F(QtMenuBar, DestroyingTheWindowDestroysItsBar)
{
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "menu removed first" : "menu shown");
        RecordingWnd window;
        ASSERT_TRUE(
            window.CreateEx(0, "Frame", "window", WS_VISIBLE | WS_OVERLAPPEDWINDOW, RECT{50, 50, 450, 350}, HWND(), 0));
        ASSERT_TRUE(window.SetMenu(&menu));
        QPointer<QMenuBar> bar = platform::WidgetOf(&window)->findChild<QMenuBar*>();
        ASSERT_TRUE(bar);
        if (removed)
            window.SetMenu(nullptr);
        window.DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(bar);
    }
}

}  // namespace
