// Dialogs from templates, their modal and modeless runs, data exchange and validation, the
// standard controls and their notifications, all headless with scripted answers.
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ProgressCtrl.h"
#include "platform/controls/ScrollBarControl.h"
#include "platform/controls/UserInput.h"
#include "platform/dialog/DataExchange.h"
#include "platform/dialog/Dialog.h"
#include "platform/font/CFont.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/menu/Menu.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Paint.h"
#include "tests/platform/EveryControlDialog.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/platform/data/DialogIds.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using platform::DialogScript;
using platform::MessageBoxScript;
using testsupport::EveryControlDialog;
using testsupport::RecordingWnd;

// Ends itself after three ticks of its timer, telling a frame window about each.
class TimedDialog : public CDialog {
public:
    // The parent owns the dialog while frameWnd receives its reports; the test passes one window
    // for both.
    TimedDialog(CWnd* parent, CWnd* frameWnd) : CDialog(IDD_EMPTY, parent), mFrame(frameWnd) {}
    BOOL OnInitDialog() override
    {
        SetTimer(7, 100);
        // Posted, not sent, so it arrives only if the modal loop dispatches posted messages. The
        // parameter 1 tells it from the 2 that OnTimer sends.
        mFrame->PostMessage(WM_USER + 244, 1);
        return TRUE;
    }
    int ticks = 0;

protected:
    // Reports before it counts to three, so the frame gets a 2 for the last tick as well. That
    // tick stops the timer and makes DoModal return 1205.
    afx_msg void OnTimer(UINT_PTR id)
    {
        ++ticks;
        mFrame->SendMessage(WM_USER + 244, 2);
        if (ticks == 3) {
            KillTimer(id);
            EndDialog(1205);
        }
    }
    DECLARE_MESSAGE_MAP()

private:
    // Not owned; the window must live as long as the timer runs.
    CWnd* mFrame;
};
BEGIN_MESSAGE_MAP(TimedDialog, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

// Draws a black mark without painting its background first, as a dialog drawing a heading or a
// message in transparent mode does; answers WM_CTLCOLORDLG with `brush` when one is given.
class MarkingDialog : public CDialog {
public:
    MarkingDialog() : CDialog(IDD_EMPTY) {}
    // In client coordinates and public, so that a test can move it between two paints.
    RECT mark{10, 10, 40, 20};
    // Not owned. Only its handle goes out in the answer, so the brush must outlive the painting.
    CBrush* brush = nullptr;

protected:
    afx_msg void OnPaint()
    {
        // The paint DC marks the window as painted when it goes out of scope; without it WM_PAINT
        // would keep coming.
        CPaintDC dc(this);
        CBrush black(RGB(0, 0, 0));
        dc.FillRect(&mark, &black);
    }
    afx_msg LRESULT OnCtlColorDialog(WPARAM, LPARAM)
    {
        // The message result carries the brush's handle id. Zero means no answer, and the
        // background is then cleared in the window colour.
        return brush ? static_cast<LRESULT>(brush->GetSafeHandle().id) : 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MarkingDialog, CDialog)
ON_WM_PAINT()
ON_MESSAGE(WM_CTLCOLORDLG, OnCtlColorDialog)
END_MESSAGE_MAP()

COLORREF DialogPixel(const CWnd& w, int x, int y)
{
    // Reads back what the window has drawn. A window without pixels or a point outside them gives
    // CLR_INVALID, which equals no drawn colour, so the comparison fails instead of reading out of
    // bounds.
    const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(w.m_hWnd);
    if (!pixels || !pixels->Contains(x, y))
        return CLR_INVALID;
    return platform::gdi::ColorOf(pixels->At(x, y));
}

// Fixture for the dialog tests: fixes the dialog base units so that pixel positions can be
// computed, and turns scripted answers on for the length of a test. A test that wants the real
// modal loop stops the script itself.
class Dialogs : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A horizontal unit is a quarter of the base width and a vertical one an eighth of the
        // base height, so 8 x 16 makes both 2 pixels.
        platform::SetDialogBaseUnits(8, 16);
        MessageBoxScript::Start();
    }
    void TearDown() override
    {
        // Undone in reverse order of SetUp. One test has already stopped the script by then, so a
        // second Stop must do no harm.
        MessageBoxScript::Stop();
        WindowTest::TearDown();
    }
};

TEST_F(Dialogs, EveryControlKindOpensModalTakesTypingAndBringsTheValuesBack)
{
    EveryControlDialog dialog;
    // The step runs inside DoModal, while the dialog's window exists. Here d and dialog are the
    // same object, so the step can look at the controls through one and at the members through the
    // other.
    DialogScript::Add({[&](CDialog& d) {
        // The members were put into the controls before the first step (filling the name sent EN_CHANGE).
        EXPECT_EQ(dialog.seen, std::vector<std::string>{"name changed"});
        // Drops the entry from loading, so that the list checked at the end begins with the typing
        // below.
        dialog.seen.clear();
        EXPECT_EQ(d.GetDlgItemTextString(IDC_NAME), "Ann");
        EXPECT_EQ(d.GetDlgItemTextString(IDC_COUNT), "5");
        EXPECT_EQ(d.GetDlgItemTextString(IDC_RATIO), "1.5");
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_SHOW_HINTS), 1u);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_SPEED_FAST), 1u);
        EXPECT_EQ(d.GetDlgItemTextString(IDC_VOICE), "Male");
        // TypeText replaces the old text: "Ann" becomes "Beatrice", with nothing left of the first
        // name.
        EXPECT_TRUE(platform::TypeText(d, IDC_NAME, "Beatrice"));
        EXPECT_TRUE(platform::TypeText(d, IDC_NOTES, "line one\r\nline two"));
        EXPECT_TRUE(platform::TypeText(d, IDC_COUNT, "42"));
        EXPECT_TRUE(platform::TypeText(d, IDC_RATIO, "0.25"));
        EXPECT_TRUE(platform::ClickDialogButton(d, IDC_SHOW_HINTS));
        // Choosing the slow button has to release the fast one, as the pair comes back as one
        // index, 0 for slow.
        EXPECT_TRUE(platform::ClickDialogButton(d, IDC_SPEED_SLOW));
        EXPECT_TRUE(platform::SelectListItem(d, IDC_LEVEL, 2));
        EXPECT_TRUE(platform::TypeText(d, IDC_VOICE, "Robot"));
        EXPECT_TRUE(platform::SelectListItem(d, IDC_LANGUAGE, 1));
        EXPECT_TRUE(platform::SelectListItem(d, IDC_WORDS, 0));
        // A double click first selects the row, so together with the line before it yields two
        // "words selection" entries and then "words double click".
        EXPECT_TRUE(platform::DoubleClickListItem(d, IDC_WORDS, 1));
        EXPECT_TRUE(platform::ClickDialogButton(d, IDC_APPLY));
        // A check box takes no text: the helper reports false, and the value cleared above stays
        // 0.
        EXPECT_FALSE(platform::TypeText(d, IDC_SHOW_HINTS, "not an edit"));
        EXPECT_TRUE(platform::ClickDialogButton(d, IDOK));
    }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.name, "Beatrice");
    EXPECT_EQ(dialog.notes, "line one\r\nline two");
    EXPECT_EQ(dialog.count, 42);
    EXPECT_DOUBLE_EQ(dialog.ratio, 0.25);
    EXPECT_EQ(dialog.hints, 0);
    EXPECT_EQ(dialog.speed, 0);
    EXPECT_EQ(dialog.level, 2);
    EXPECT_EQ(dialog.voice, "Robot");
    EXPECT_EQ(dialog.language, "German");
    // The entries follow the order of the steps. Notes, count, ratio and language were changed too
    // but leave no entry here.
    EXPECT_EQ(dialog.seen,
              (std::vector<std::string>{"name changed", "level selection", "level chosen", "voice edited",
                                        "words selection", "words selection", "words double click", "apply"}));
    EXPECT_FALSE(dialog.m_hWnd);
    ASSERT_EQ(DialogScript::Shown().size(), 1u);
    EXPECT_EQ(DialogScript::Shown()[0].templateId, static_cast<UINT>(IDD_EVERY_CONTROL));
    EXPECT_EQ(DialogScript::Shown()[0].caption, "Every Control");
    EXPECT_EQ(DialogScript::Shown()[0].result, IDOK);
    EXPECT_TRUE(MessageBoxScript::Shown().empty());
}

TEST_F(Dialogs, AValueOutsideItsRangeKeepsTheDialogOpenWithTheFrameworkMessage)
{
    struct Case {
        int control;
        const char* typed;
        const char* message;
    };
    // The first two fail on either side of 1 to 100. "12abc" is refused whole and not read as 12,
    // and an empty field counts as no number. The two ratio cases do the same for 0 to 2.
    const Case cases[] = {
        {IDC_COUNT, "500", "Please enter an integer between 1 and 100."},
        {IDC_COUNT, "0", "Please enter an integer between 1 and 100."},
        {IDC_COUNT, "12abc", "Please enter an integer."},
        {IDC_COUNT, "", "Please enter an integer."},
        {IDC_RATIO, "2.5", "Please enter a number between 0 and 2."},
        {IDC_RATIO, "x", "Please enter a number."},
    };
    for (const Case& c : cases) {
        // Starts the record afresh for each case, so that exactly one message box is expected
        // below.
        MessageBoxScript::Start();
        EveryControlDialog dialog;
        // OK in the first step fails validation, so DoModal goes on to the second step instead of
        // returning.
        DialogScript::Add({[&](CDialog& d) {
                               platform::TypeText(d, c.control, c.typed);
                               platform::ClickDialogButton(d, IDOK);
                           },
                           [&](CDialog& d) {
                               // Still open, the faulty field focused with its text selected.
                               EXPECT_TRUE(d.InModalLoop()) << c.typed;
                               EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(c.control)) << c.typed;
                               int start = -1, end = -1;
                               static_cast<CEdit*>(d.GetDlgItem(c.control))->GetSel(start, end);
                               EXPECT_EQ(start, 0);
                               // For the empty text both ends are 0, which is an empty selection.
                               EXPECT_EQ(end, static_cast<int>(std::strlen(c.typed)));
                               // The 1 is valid for the count and for the ratio, so one correction
                               // serves every case.
                               platform::TypeText(d, c.control, "1");
                               platform::ClickDialogButton(d, IDOK);
                           }});
        EXPECT_EQ(dialog.DoModal(), IDOK) << c.typed;
        ASSERT_EQ(MessageBoxScript::Shown().size(), 1u) << c.typed;
        EXPECT_EQ(MessageBoxScript::Shown()[0].text, c.message);
        EXPECT_EQ(MessageBoxScript::Shown()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
        // The ratio is cut to an int only to share the comparison; 1.0 becomes 1.
        EXPECT_EQ(c.control == IDC_COUNT ? dialog.count : static_cast<int>(dialog.ratio), 1);
    }
}

TEST_F(Dialogs, TextLongerThanItsLimitIsRefusedAndTheLimitStopsTyping)
{
    EveryControlDialog dialog;
    dialog.name = std::string(25, 'x');  // loaded as it is; the limit binds what is typed
    DialogScript::Add({[](CDialog& d) {
                           auto* edit = static_cast<CEdit*>(d.GetDlgItem(IDC_NAME));
                           EXPECT_EQ(edit->GetLimitText(), 20u);
                           // The 25 loaded characters exceed the limit of 20, so this OK is
                           // refused and the second step finds the dialog open.
                           platform::ClickDialogButton(d, IDOK);
                       },
                       [](CDialog& d) {
                           EXPECT_TRUE(d.InModalLoop());
                           // Typing replaces the loaded text, and of the 30 characters the first
                           // 20 are taken.
                           platform::TypeText(d, IDC_NAME, std::string(30, 'y'));
                           EXPECT_EQ(d.GetDlgItemTextString(IDC_NAME), std::string(20, 'y'));
                           platform::ClickDialogButton(d, IDOK);
                       }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.name, std::string(20, 'y'));
    ASSERT_FALSE(MessageBoxScript::Shown().empty());
    EXPECT_EQ(MessageBoxScript::Shown()[0].text, "Please enter no more than 20 characters.");
}

TEST_F(Dialogs, WithoutAnAnswerOrWhenTheStepsRunOutTheDialogIsCancelled)
{
    // No step has been added for this dialog, so DoModal must cancel it by itself and not wait for
    // input.
    EveryControlDialog unanswered;
    EXPECT_EQ(unanswered.DoModal(), IDCANCEL);
    EveryControlDialog leftOpen;
    // The step changes a control but presses no button. The dialog is cancelled once the steps are
    // used up and is recorded as leftOpen, which the unanswered one above is not.
    DialogScript::Add({[](CDialog& d) { platform::TypeText(d, IDC_COUNT, "77"); }});
    EXPECT_EQ(leftOpen.DoModal(), IDCANCEL);
    EXPECT_EQ(leftOpen.count, 5);  // no data exchange on cancel
    ASSERT_EQ(DialogScript::Shown().size(), 2u);
    EXPECT_FALSE(DialogScript::Shown()[0].leftOpen);
    EXPECT_TRUE(DialogScript::Shown()[1].leftOpen);
    // Both dialog objects still exist here; it is their windows that must be gone.
    EXPECT_EQ(platform::LiveWindowCount(), 0);
}

// A repaint that asks for an erase clears what the dialog drew before: with the brush it answers
// to WM_CTLCOLORDLG, else in the window colour.
TEST_F(Dialogs, AnErasedRepaintLeavesNothingOfTheOldDrawing)
{
    CBrush grey(RGB(128, 128, 128));
    const struct {
        CBrush* brush;
        COLORREF background;
    } cases[] = {{nullptr, GetSysColor(COLOR_WINDOW)}, {&grey, RGB(128, 128, 128)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brush ? "answered brush" : "no brush");
        MarkingDialog dialog;
        dialog.brush = c.brush;
        ASSERT_TRUE(dialog.Create());
        dialog.ShowWindow(SW_SHOW);
        dialog.UpdateWindow();
        ASSERT_EQ(DialogPixel(dialog, 15, 15), RGB(0, 0, 0));
        // The point (15, 15) lay in the first mark and is outside this one, while (55, 15) is now
        // inside. The first therefore shows the erase and the second the new drawing.
        dialog.mark = RECT{50, 10, 80, 20};
        dialog.Invalidate();
        dialog.UpdateWindow();
        EXPECT_EQ(DialogPixel(dialog, 15, 15), c.background);
        EXPECT_EQ(DialogPixel(dialog, 55, 15), RGB(0, 0, 0));
        // A repaint without an erase keeps the pixels, as a window's own drawing may want.
        dialog.mark = RECT{10, 30, 40, 40};
        // The mark has moved away from (55, 15), so black there can only be left from the previous
        // paint.
        dialog.Invalidate(FALSE);
        dialog.UpdateWindow();
        EXPECT_EQ(DialogPixel(dialog, 55, 15), RGB(0, 0, 0));
        dialog.DestroyWindow();
    }
}

TEST_F(Dialogs, AMissingTemplateGivesMinusOne)
{
    // No template has this id. DoModal answers -1, which cannot be mistaken for IDOK or IDCANCEL,
    // and Create reports failure.
    CDialog dialog(4242);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_FALSE(dialog.Create(4242));
}

TEST_F(Dialogs, ControlsArePlacedInDialogUnitsAndTheDialogIsCentredOnItsOwner)
{
    RecordingWnd* frame = Top("frame", RECT{100, 100, 900, 700});
    EveryControlDialog dialog(frame);
    RECT editRect{}, dialogRect{}, client{};
    bool ownerDisabled = false;
    // The rectangles and the owner's state are taken inside the step, since the window is gone
    // once DoModal returns. The step presses no button, so the dialog ends cancelled and its
    // result is not looked at.
    DialogScript::Add({[&](CDialog& d) {
        ownerDisabled = !frame->IsWindowEnabled();
        d.GetDlgItem(IDC_NAME)->GetWindowRect(&editRect);
        // Turns screen coordinates into client ones, so that the expected place does not depend on
        // where the dialog was centred.
        d.ScreenToClient(&editRect);
        d.GetWindowRect(&dialogRect);
        d.GetClientRect(&client);
    }});
    dialog.DoModal();
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(frame->IsWindowEnabled());
    // 50, 5, 100, 12 dialog units at base units 8 x 16.
    EXPECT_EQ(editRect, (RECT{100, 10, 300, 34}));
    // The client area is 260 x 200 dialog units, at 2 pixels a unit.
    EXPECT_EQ(client.right, 520);
    EXPECT_EQ(client.bottom, 400);
    const int width = dialogRect.right - dialogRect.left;
    const int height = dialogRect.bottom - dialogRect.top;
    // Half of what the 800 pixel wide owner leaves over goes to the left; a dialog 600 wide would
    // start at 100 + 100 = 200.
    EXPECT_EQ(dialogRect.left, 100 + (800 - width) / 2);
    EXPECT_NEAR(dialogRect.top, 100 + (600 - height) / 2, 30);  // the frame's caption moves its client area
}

TEST_F(Dialogs, TheModalLoopKeepsDispatchingPostsSendsAndTimers)
{
    // Not scripted: the real loop runs until a timer the dialog set ends it.
    MessageBoxScript::Stop();
    RecordingWnd* frame = Top("frame", RECT{0, 0, 400, 300});
    // Only these two messages are logged for the frame, which keeps the expected lists free of
    // other traffic.
    frame->watched = {WM_USER + 244, WM_TIMER};

    // The frame's timer shows that an owner disabled by a modal dialog still gets its ticks.
    frame->SetTimer(3, 150);
    TimedDialog dialog(frame, frame);
    EXPECT_EQ(dialog.DoModal(), 1205);
    EXPECT_EQ(dialog.ticks, 3);
    // The posted 1 comes before the first tick's 2, then one 2 for each of the three ticks.
    EXPECT_EQ(Of(WM_USER + 244), (std::vector<std::string>{"frame:1", "frame:2", "frame:2", "frame:2"}));
    // The dialog's timer runs at 100, 200 and 300 ms. At 300 both timers are due, and the frame's
    // second tick must still be dispatched although the dialog ends on its third.
    EXPECT_EQ(Of(WM_TIMER), (std::vector<std::string>{"frame:3", "frame:3"}));  // at 150 and 300
}

TEST_F(Dialogs, ATemplateWithAMenuGetsItsBarAndKeepsItsClientSize)
{
    // Taken before the dialog exists, to show at the end that no menu is left behind.
    const int menus = platform::LiveMenuCount();
    CDialog dialog(IDD_WITH_MENU);
    RECT client{};
    HMENU bar;
    DialogScript::Add({[&](CDialog& d) {
        d.GetClientRect(&client);
        // The handle is kept past DoModal on purpose: it is still non-null afterwards, but IsMenu
        // must no longer know it.
        bar = GetMenu(d.m_hWnd);
        EXPECT_EQ(GetMenuItemCount(bar), 3);
        platform::ClickDialogButton(d, IDOK);
    }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(bar);
    EXPECT_FALSE(IsMenu(bar));
    // The bar is added outside the client area, which keeps the size the template asked for.
    EXPECT_EQ(client, (RECT{0, 0, 200, 100}));
    EXPECT_EQ(platform::LiveMenuCount(), menus);  // gone with the dialog
}

TEST_F(Dialogs, EnterClicksTheDefaultButtonEscapeCancelsAndTabMoves)
{
    struct Case {
        int focus;
        UINT key;
        INT_PTR result;  // -2: still open after the key
    };
    const Case cases[] = {
        {IDC_NAME, VK_RETURN, IDOK},
        {IDC_NAME, VK_ESCAPE, IDCANCEL},
        {IDC_NOTES, VK_RETURN, -2},  // a multi-line edit with ES_WANTRETURN takes Enter itself
        {IDC_NOTES, VK_ESCAPE, IDCANCEL},
    };
    for (const Case& c : cases) {
        MessageBoxScript::Start();
        EveryControlDialog dialog;
        // Only the second step sets this, and that step is not reached when the key has closed the
        // dialog.
        bool open = false;
        DialogScript::Add({[&](CDialog& d) {
                               d.GotoDlgCtrl(d.GetDlgItem(c.focus));
                               platform::DeliverKey(c.key, true);
                               platform::DeliverKey(c.key, false);
                           },
                           [&](CDialog& d) { open = d.InModalLoop(); }});
        // A dialog still open after the key is cancelled when the steps run out, so DoModal
        // returns IDCANCEL there too. The flag tells that from a real Escape and turns it into -2.
        const INT_PTR result = dialog.DoModal();
        EXPECT_EQ(open ? -2 : result, c.result) << c.focus << " " << c.key;
    }
    MessageBoxScript::Start();
    EveryControlDialog dialog;
    std::vector<int> visited;
    DialogScript::Add({[&](CDialog& d) {
        d.GotoDlgCtrl(d.GetDlgItem(IDC_NAME));
        for (int i = 0; i < 3; ++i) {
            platform::DeliverKey(VK_TAB, true);
            // Lets pending messages run before the focus is read for this round.
            platform::PumpMessages();
            visited.push_back(CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : 0);
        }
    }});
    dialog.DoModal();
    // Tab goes on to the next control from wherever the last one left the focus, so one wrong move
    // would shift the rest of the list.
    EXPECT_EQ(visited, (std::vector<int>{IDC_NOTES, IDC_COUNT, IDC_RATIO}));
}

TEST_F(Dialogs, AModelessDialogShowsAsItsTemplateSaysAndIsFoundByCaption)
{
    CDialog progress(IDD_MODELESS);
    ASSERT_TRUE(progress.Create());
    EXPECT_TRUE(progress.IsWindowVisible());  // WS_VISIBLE in the template
    EXPECT_EQ(FindWindow(nullptr, "Progress"), progress.m_hWnd);
    // PBM_SETPOS answers with the position before the change, 0 for a new bar.
    EXPECT_EQ(progress.SendDlgItemMessage(IDC_PROGRESS, PBM_SETPOS, 30), 0);
    platform::ClickDialogButton(progress, IDCANCEL);  // OnCancel hides a modeless dialog
    EXPECT_FALSE(progress.IsWindowVisible());
    EXPECT_TRUE(progress.m_hWnd);
    // Hiding left the window alive, so it must be destroyed before the count can be zero.
    progress.DestroyWindow();
    EXPECT_EQ(platform::LiveWindowCount(), 0);
}

TEST_F(Dialogs, TheTemplatesFontGoesToTheDialogAndItsControls)
{
    EveryControlDialog dialog;  // FONT 8, "MS Sans Serif"
    ASSERT_TRUE(dialog.Create(IDD_EVERY_CONTROL));
    CFont* font = dialog.GetFont();
    ASSERT_TRUE(font);
    LOGFONT logFont;
    ASSERT_TRUE(font->GetLogFont(&logFont));
    // 8 * 96 / 72 is 10.67, rounded to 11; the minus sign marks a character height without
    // internal leading.
    EXPECT_EQ(logFont.lfHeight, -11);  // 8 points at 96 pixels an inch
    EXPECT_STREQ(logFont.lfFaceName, "MS Sans Serif");
    const HFONT handle = *font;
    // The controls must answer with the dialog's own font handle, not with a copy of equal looks.
    EXPECT_EQ(dialog.SendDlgItemMessage(IDC_NAME, WM_GETFONT), static_cast<LRESULT>(handle.id));
    EXPECT_EQ(dialog.SendDlgItemMessage(IDOK, WM_GETFONT), static_cast<LRESULT>(handle.id));
    CDialog plain(IDD_EMPTY);  // no FONT statement
    ASSERT_TRUE(plain.Create());
    EXPECT_FALSE(plain.GetFont());
}

}  // namespace
