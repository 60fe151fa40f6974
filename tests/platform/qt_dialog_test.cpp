// Dialogs and standard controls on Qt's offscreen platform: each control shows as a Qt widget
// that mirrors its state, the user's input on the widgets reaches the program as the control's
// notifications, scripted modal runs work as headless ones do, and a dialog renders to PNG.
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ScrollBarControl.h"
#include "platform/controls/TabCtrl.h"
#include "platform/controls/UserInput.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/time/Clock.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/CursorState.h"
#include "platform/window/Input.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/qt/WidgetBridge.h"
#include "tests/platform/EveryControlDialog.h"
#include "tests/platform/QtTestSupport.h"
#include "tests/support/RecordingWnd.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QWheelEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QSet>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using platform::DialogScript;
using platform::MessageBoxScript;
using testsupport::EveryControlDialog;

template <typename Widget>
Widget* QtOf(CDialog& dialog, int id)
{
    QWidget* host = platform::WidgetOf(dialog.GetDlgItem(id));
    return host ? host->findChild<Widget*>() : nullptr;
}

// Answers the statics' WM_CTLCOLORSTATIC with a red brush and blue text.
class ColouredDialog : public EveryControlDialog {
public:
    ColouredDialog() : mRed(CreateSolidBrush(RGB(255, 0, 0))) {}
    ~ColouredDialog() override { DeleteObject(mRed); }

protected:
    afx_msg LRESULT OnCtlColorStatic(WPARAM wParam, LPARAM)
    {
        if (CDC* dc = CDC::FromHandle(HDC(static_cast<uint32_t>(wParam))))
            dc->SetTextColor(RGB(0, 0, 255));
        return static_cast<LRESULT>(mRed.id);
    }
    DECLARE_MESSAGE_MAP()

private:
    HBRUSH mRed;
};

BEGIN_MESSAGE_MAP(ColouredDialog, EveryControlDialog)
ON_MESSAGE(WM_CTLCOLORSTATIC, OnCtlColorStatic)
END_MESSAGE_MAP()

class QtDialogs : public qttest::OffscreenTest<> {
protected:
    void SetUp() override
    {
        OffscreenTest::SetUp();
        platform::SetDialogBaseUnits(6, 13);
        MessageBoxScript::Start();
    }
    void TearDown() override
    {
        MessageBoxScript::Stop();
        // The widgets of this test's windows are still waiting for deletion when the next test's
        // windows are activated: that activation must not free them under Qt's feet.
    }
};

TEST_F(QtDialogs, AScriptedModalRunShowsEveryControlAsAQtWidget)
{
    EveryControlDialog dialog;
    DialogScript::Add({[](CDialog& d) {
        ASSERT_TRUE(platform::WidgetOf(&d));
        EXPECT_TRUE(platform::WidgetOf(&d)->isVisible());
        ASSERT_TRUE(QtOf<QLineEdit>(d, IDC_NAME));
        EXPECT_EQ(QtOf<QLineEdit>(d, IDC_NAME)->text(), "Ann");
        EXPECT_TRUE(QtOf<QCheckBox>(d, IDC_SHOW_HINTS)->isChecked());
        EXPECT_EQ(QtOf<QComboBox>(d, IDC_LEVEL)->count(), 3);
        EXPECT_EQ(QtOf<QListWidget>(d, IDC_WORDS)->count(), 3);
        EXPECT_TRUE(QtOf<QProgressBar>(d, IDC_PROGRESS));
        EXPECT_TRUE(QtOf<QPushButton>(d, IDOK)->isDefault());
        platform::TypeText(d, IDC_NAME, "Zoe");
        EXPECT_EQ(QtOf<QLineEdit>(d, IDC_NAME)->text(), "Zoe");
        platform::TypeText(d, IDC_COUNT, "7");
        platform::ClickDialogButton(d, IDOK);
    }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.name, "Zoe");
    EXPECT_EQ(dialog.count, 7);
}

// A modal dialog disables its owner, not itself: its widgets take the user's input, and a window
// the owner gets while it is disabled is enabled too.
TEST_F(QtDialogs, AModalDialogStaysEnabledWhileItsOwnerIsDisabled)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, "Top", "owner", WS_VISIBLE | WS_POPUP, RECT{0, 0, 400, 300}, HWND(), 0));
    EveryControlDialog dialog(&owner);
    DialogScript::Add({[&](CDialog& d) {
        EXPECT_FALSE(platform::WidgetOf(&owner)->isEnabled());
        EXPECT_TRUE(platform::WidgetOf(&d)->isEnabled());
        QLineEdit* name = QtOf<QLineEdit>(d, IDC_NAME);
        ASSERT_TRUE(name);
        EXPECT_TRUE(name->isEnabled());
        name->selectAll();
        QTest::keyClicks(name, "Lee");

        EveryControlDialog later(&owner);
        ASSERT_TRUE(later.Create(IDD_EVERY_CONTROL, &owner));
        EXPECT_TRUE(platform::WidgetOf(&later)->isEnabled());
        later.DestroyWindow();
        platform::ClickDialogButton(d, IDOK);
    }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.name, "Lee");
    EXPECT_TRUE(platform::WidgetOf(&owner)->isEnabled());
    owner.DestroyWindow();
}

TEST_F(QtDialogs, TheUsersInputOnTheWidgetsReachesTheControls)
{
    EveryControlDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_EVERY_CONTROL));
    dialog.ShowWindow(SW_SHOW);
    dialog.seen.clear();
    QLineEdit* name = QtOf<QLineEdit>(dialog, IDC_NAME);
    ASSERT_TRUE(name);
    name->selectAll();
    QTest::keyClicks(name, "Lee");
    EXPECT_EQ(dialog.GetDlgItemTextString(IDC_NAME), "Lee");
    ASSERT_FALSE(dialog.seen.empty());
    EXPECT_EQ(dialog.seen.back(), "name changed");

    QCheckBox* hints = QtOf<QCheckBox>(dialog, IDC_SHOW_HINTS);
    QTest::mouseClick(hints, Qt::LeftButton);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_SHOW_HINTS), 0u);
    EXPECT_FALSE(hints->isChecked());

    QListWidget* words = QtOf<QListWidget>(dialog, IDC_WORDS);
    const QRect second = words->visualItemRect(words->item(1));
    QTest::mouseClick(words->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(dialog.SendDlgItemMessage(IDC_WORDS, LB_GETSEL, 1), 1);
    EXPECT_EQ(dialog.seen.back(), "words selection");

    QPushButton* apply = QtOf<QPushButton>(dialog, IDC_APPLY);
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(dialog.seen.back(), "apply");
    dialog.SendDlgItemMessage(IDC_PROGRESS, PBM_SETPOS, 60);
    EXPECT_EQ(QtOf<QProgressBar>(dialog, IDC_PROGRESS)->value(), 60);
    dialog.DestroyWindow();
}

// The Qt lists follow every kind of change to a combo box's and a list box's strings, and a string
// added at the end leaves the Qt items before it as they were (they are not rebuilt).
TEST_F(QtDialogs, QtListsFollowEveryChangeOfTheStrings)
{
    EveryControlDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_EVERY_CONTROL));
    dialog.ShowWindow(SW_SHOW);
    auto* levels = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_LEVEL));
    auto* words = static_cast<CListBox*>(dialog.GetDlgItem(IDC_WORDS));
    QComboBox* combo = QtOf<QComboBox>(dialog, IDC_LEVEL);
    QListWidget* list = QtOf<QListWidget>(dialog, IDC_WORDS);
    ASSERT_TRUE(combo && list);
    auto comboTexts = [&] {
        std::vector<std::string> texts;
        for (int i = 0; i < combo->count(); ++i)
            texts.push_back(combo->itemText(i).toStdString());
        return texts;
    };
    auto listTexts = [&] {
        std::vector<std::string> texts;
        for (int i = 0; i < list->count(); ++i)
            texts.push_back(list->item(i)->text().toStdString());
        return texts;
    };
    using Texts = std::vector<std::string>;
    struct Step {
        const char* what;
        std::function<void(CComboBox&)> combo;
        std::function<void(CListBox&)> list;
        Texts expected;
    };
    const Step steps[] = {
        {"emptied", [](CComboBox& c) { c.ResetContent(); }, [](CListBox& l) { l.ResetContent(); }, {}},
        {"added", [](CComboBox& c) { c.AddString("one"); }, [](CListBox& l) { l.AddString("one"); }, {"one"}},
        {"added again",
         [](CComboBox& c) { c.AddString("two"); },
         [](CListBox& l) { l.AddString("two"); },
         {"one", "two"}},
        {"inserted first",
         [](CComboBox& c) { c.InsertString(0, "zero"); },
         [](CListBox& l) { l.InsertString(0, "zero"); },
         {"zero", "one", "two"}},
        {"inserted between",
         [](CComboBox& c) { c.InsertString(2, "half"); },
         [](CListBox& l) { l.InsertString(2, "half"); },
         {"zero", "one", "half", "two"}},
        {"same string twice",
         [](CComboBox& c) { c.InsertString(1, "one"); },
         [](CListBox& l) { l.InsertString(1, "one"); },
         {"zero", "one", "one", "half", "two"}},
        {"deleted between",
         [](CComboBox& c) { c.DeleteString(2); },
         [](CListBox& l) { l.DeleteString(2); },
         {"zero", "one", "half", "two"}},
        {"deleted last",
         [](CComboBox& c) { c.DeleteString(3); },
         [](CListBox& l) { l.DeleteString(3); },
         {"zero", "one", "half"}},
        {"deleted first",
         [](CComboBox& c) { c.DeleteString(0); },
         [](CListBox& l) { l.DeleteString(0); },
         {"one", "half"}},
        {"emptied and refilled",
         [](CComboBox& c) {
             c.ResetContent();
             c.AddString("half");
         },
         [](CListBox& l) {
             l.ResetContent();
             l.AddString("half");
         },
         {"half"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.combo(*levels);
        step.list(*words);
        EXPECT_EQ(comboTexts(), step.expected);
        EXPECT_EQ(listTexts(), step.expected);
    }

    levels->AddString("b");
    words->AddString("b");
    levels->SetCurSel(1);
    words->SetSel(0, TRUE);
    QListWidgetItem* firstItem = list->item(0);
    const QPersistentModelIndex firstEntry = combo->model()->index(0, 0);
    levels->AddString("c");
    words->AddString("c");
    EXPECT_EQ(list->item(0), firstItem);
    EXPECT_TRUE(firstEntry.isValid());
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->currentText(), "b");
    EXPECT_TRUE(list->item(0)->isSelected());
    EXPECT_FALSE(list->item(2)->isSelected());
    words->SetSel(0, FALSE);
    EXPECT_FALSE(list->item(0)->isSelected());
    dialog.DestroyWindow();
}

// A list box draws its items' tabs at the stops it was given: the same glyph after each tab
// starts exactly one stop further on.
// The wheel over a list box scrolls it three items a notch, as the desktop's list does, and the list
// box's top index follows: a click on an item afterwards leaves the list where the wheel put it.
TEST_F(QtDialogs, TheWheelScrollsAListBoxAndItsTopIndexFollows)
{
    EveryControlDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_EVERY_CONTROL));
    dialog.ShowWindow(SW_SHOW);
    for (int i = 0; i < 40; ++i)
        dialog.SendDlgItemMessage(IDC_WORDS, LB_ADDSTRING, 0,
                                  reinterpret_cast<LPARAM>(("word " + std::to_string(i)).c_str()));
    QListWidget* list = QtOf<QListWidget>(dialog, IDC_WORDS);
    ASSERT_TRUE(list);
    QCoreApplication::processEvents();
    const QPoint at = list->viewport()->rect().center();
    QWheelEvent turn(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &turn);
    EXPECT_EQ(list->verticalScrollBar()->value(), 3);
    EXPECT_EQ(dialog.SendDlgItemMessage(IDC_WORDS, LB_GETTOPINDEX), 3);

    QListWidgetItem* shown = list->item(4);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(shown).center());
    EXPECT_EQ(dialog.SendDlgItemMessage(IDC_WORDS, LB_GETSEL, 4), 1);
    EXPECT_EQ(list->verticalScrollBar()->value(), 3) << "the list went back to its top";
    dialog.DestroyWindow();
}

// The wheel over a scroll-bar control reaches the window layer, which passes it from the control
// to its parent: the parent scrolls by the control's line steps, as for the wheel over the rows
// beside the bar.
TEST_F(QtDialogs, TheWheelOverAScrollBarControlScrollsItsParentByLines)
{
    testsupport::RecordingWnd parent;
    parent.watched = {WM_VSCROLL};
    ASSERT_TRUE(parent.CreateEx(0, "Rows", "rows", WS_VISIBLE | WS_POPUP, RECT{0, 0, 300, 200}, HWND(), 0));
    platform::ScrollBarControl bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE | SBS_VERT, RECT{280, 0, 296, 200}, &parent, 7));
    bar.SendMessage(SBM_SETRANGE, 0, 500);
    // The control's bar (its window's own frame bars stay hidden).
    QScrollBar* widget = nullptr;
    for (QScrollBar* shown : platform::WidgetOf(&bar)->findChildren<QScrollBar*>())
        if (shown->isVisible())
            widget = shown;
    ASSERT_TRUE(widget);
    const QPoint at = widget->rect().center();
    QWheelEvent turn(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    // Delivered as a real wheel's: Qt passes only those on to the parent widget.
    QSpontaneKeyEvent::setSpontaneous(&turn);
    qApp->notify(widget, &turn);
    platform::PumpMessages();
    std::vector<std::string> scrolls;
    for (const testsupport::Sent& sent : parent.Received())
        scrolls.push_back(std::to_string(LOWORD(sent.wParam)) +
                          (sent.lParam == static_cast<LPARAM>(bar.m_hWnd.id) ? " by the bar" : " by another window"));
    const std::string down = std::to_string(SB_LINEDOWN) + " by the bar";
    EXPECT_EQ(scrolls, (std::vector<std::string>{down, down, down, std::to_string(SB_ENDSCROLL) + " by the bar"}));
    bar.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(QtDialogs, AListBoxDrawsItsTabsAtItsStops)
{
    EveryControlDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_EVERY_CONTROL));
    dialog.ShowWindow(SW_SHOW);
    dialog.GetDlgItem(IDC_NAME)->SetFocus();  // no focus frame in the list
    auto* words = static_cast<CListBox*>(dialog.GetDlgItem(IDC_WORDS));
    words->ResetContent();
    words->AddString("X\tX\tX");
    const int stops[] = {20, 40};  // 30 and 60 pixels at a base width of 6
    ASSERT_TRUE(words->SetTabStops(2, stops));
    QListWidget* list = QtOf<QListWidget>(dialog, IDC_WORDS);
    ASSERT_TRUE(list);
    const QImage image = list->viewport()->grab(list->visualItemRect(list->item(0))).toImage();
    std::vector<int> glyphStarts;  // the first column of each run of columns with ink
    bool inGlyph = false;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < image.height(); ++y)
            ink = ink || qGray(image.pixel(x, y)) < 128;
        if (ink && !inGlyph)
            glyphStarts.push_back(x);
        inGlyph = ink;
    }
    ASSERT_EQ(glyphStarts.size(), 3u);
    EXPECT_EQ(glyphStarts[1] - glyphStarts[0], 30);
    EXPECT_EQ(glyphStarts[2] - glyphStarts[0], 60);
    dialog.DestroyWindow();
}

TEST_F(QtDialogs, ADialogRendersToPng)
{
    EveryControlDialog dialog;
    dialog.name = "Beatrice";
    ASSERT_TRUE(dialog.Create(IDD_EVERY_CONTROL));
    dialog.SendDlgItemMessage(IDC_PROGRESS, PBM_SETPOS, 40);
    dialog.ShowWindow(SW_SHOW);
    platform::PumpMessages();
    QWidget* widget = platform::WidgetOf(&dialog);
    ASSERT_TRUE(widget);
    const QImage image = widget->grab().toImage();
    const std::string path = std::string(MT_BINARY_DIR) + "/dialog_" + std::to_string(IDD_EVERY_CONTROL) + ".png";
    ASSERT_TRUE(image.save(QString::fromStdString(path)));
    RECT client;
    dialog.GetClientRect(&client);
    EXPECT_GE(image.width(), client.right);
    EXPECT_GE(image.height(), client.bottom);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 8);  // text, frames and fields, not an empty picture
    QImage read(QString::fromStdString(path));
    EXPECT_EQ(read.size(), image.size());
    dialog.DestroyWindow();
}

// The controls of a dialog that is not shown yet get their Qt widgets when it is shown, and those
// show what was done to the controls meanwhile; a dialog shown again keeps the same widgets.
TEST_F(QtDialogs, AHiddenDialogsControlsGetTheirWidgetsWhenItIsShown)
{
    EveryControlDialog dialog;
    dialog.name = "Ann";
    ASSERT_TRUE(dialog.Create(IDD_EVERY_CONTROL));
    ASSERT_FALSE(dialog.IsWindowVisible());
    EXPECT_EQ(QtOf<QLineEdit>(dialog, IDC_NAME), nullptr);
    EXPECT_EQ(QtOf<QComboBox>(dialog, IDC_LEVEL), nullptr);
    dialog.SetDlgItemText(IDC_NAME, "Bea");
    auto* level = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_LEVEL));
    ASSERT_TRUE(level);
    level->AddString("Expert");
    level->SetCurSel(level->GetCount() - 1);

    dialog.ShowWindow(SW_SHOW);
    QLineEdit* name = QtOf<QLineEdit>(dialog, IDC_NAME);
    QComboBox* levels = QtOf<QComboBox>(dialog, IDC_LEVEL);
    ASSERT_TRUE(name);
    ASSERT_TRUE(levels);
    EXPECT_EQ(name->text(), "Bea");
    EXPECT_EQ(levels->count(), level->GetCount());
    EXPECT_EQ(levels->currentText(), "Expert");
    EXPECT_TRUE(name->isVisible());
    // Laid out in its control's widget before anything is painted.
    EXPECT_EQ(name->geometry(), platform::WidgetOf(dialog.GetDlgItem(IDC_NAME))->rect());

    dialog.ShowWindow(SW_HIDE);
    dialog.SetDlgItemText(IDC_NAME, "Cleo");
    dialog.ShowWindow(SW_SHOW);
    EXPECT_EQ(QtOf<QLineEdit>(dialog, IDC_NAME), name);
    EXPECT_EQ(name->text(), "Cleo");
    dialog.DestroyWindow();
}

// A tab control's tabs stand along its top edge, whatever its height: the area below is its pages'.
TEST_F(QtDialogs, ATabControlsTabsStandAlongItsTop)
{
    EveryControlDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_EVERY_CONTROL));
    const HWND h = CreateWindowEx(0, kTabControlClass, "", WS_CHILD | WS_VISIBLE, 4, 4, 240, 160, dialog.m_hWnd,
                                  HMENU(4000), HINSTANCE(), nullptr);
    auto* tabs = dynamic_cast<CTabCtrl*>(CWnd::FromHandle(h));
    ASSERT_TRUE(tabs);
    tabs->InsertItem(0, "Keyboard", 0);
    tabs->InsertItem(1, "Preferences", 1);
    dialog.ShowWindow(SW_SHOW);
    QWidget* host = platform::WidgetOf(tabs);
    ASSERT_TRUE(host);
    auto* bar = host->findChild<QTabBar*>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->geometry().top(), 0);
    EXPECT_EQ(bar->geometry().left(), 0);
    EXPECT_LE(bar->geometry().height(), bar->sizeHint().height());
    EXPECT_LT(bar->geometry().height(), 80);
    dialog.DestroyWindow();
}

TEST_F(QtDialogs, TheParentsCtlColorAnswerColoursTheControl)
{
    ColouredDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_EVERY_CONTROL));
    dialog.ShowWindow(SW_SHOW);
    dialog.SetDlgItemText(IDC_LABEL, "Name:");  // a change shows again, asking the parent
    QLabel* label = QtOf<QLabel>(dialog, IDC_LABEL);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(label->autoFillBackground());
    EXPECT_EQ(label->font().pixelSize(), 11);  // the template's 8 points
    // Edits ask with WM_CTLCOLOREDIT, which this dialog leaves alone.
    EXPECT_NE(QtOf<QLineEdit>(dialog, IDC_NAME)->palette().color(QPalette::Base), QColor(255, 0, 0));
    dialog.DestroyWindow();
}

TEST_F(QtDialogs, TheFocusTheUserGivesAWidgetIsTheControlsFocus)
{
    EveryControlDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_EVERY_CONTROL));
    dialog.ShowWindow(SW_SHOW);
    QApplication::setActiveWindow(platform::WidgetOf(&dialog));
    QLineEdit* count = QtOf<QLineEdit>(dialog, IDC_COUNT);
    ASSERT_TRUE(count);
    count->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return CWnd::GetFocus() == dialog.GetDlgItem(IDC_COUNT); }, 2000));
    // And the layer's focus moves the widget's.
    dialog.GotoDlgCtrl(dialog.GetDlgItem(IDC_NAME));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QtOf<QLineEdit>(dialog, IDC_NAME)->hasFocus(); }, 2000));
    dialog.DestroyWindow();
}

}  // namespace
