// The standard controls on their own, driven by their Windows messages and by the user's actions,
// headless: their state, answers and notifications.
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ProgressCtrl.h"
#include "platform/controls/ScrollBarControl.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/TabCtrl.h"
#include "platform/controls/UserInput.h"
#include "platform/ui/MessageBox.h"
#include "tests/platform/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using testsupport::RecordingWnd;

class Controls : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        // The base units and control classes have to be in place before a test makes a control.
        // Units of 8 by 16 pixels are set again for each test because the tab stop test changes
        // them. The parent's log takes in command and scroll messages, which is how notifications
        // are seen.
        WindowTest::SetUp();
        platform::SetDialogBaseUnits(8, 16);
        platform::RegisterStandardControls();
        parent = Top("parent", RECT{0, 0, 400, 300});
        parent->watched = {WM_COMMAND, WM_HSCROLL, WM_VSCROLL};
    }

    // Makes a visible child of the parent at 0, 0, sized 200 by 100. Several tests count on that
    // size. For a child window the menu argument carries the control id, which comes back in its
    // notifications.
    HWND Make(const char* className, DWORD style, int id, const char* text = "")
    {
        return CreateWindowEx(0, className, text, style | WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, parent->m_hWnd,
                              HMENU(static_cast<uint32_t>(id)), HINSTANCE(), nullptr);
    }

    // The notifications the parent got, as "id:code".
    std::vector<std::string> Notes() const
    {
        // WM_COMMAND packs the control id in the low word of wParam and the notification code in
        // the high word, so code 1 from control 7 reads "7:1".
        std::vector<std::string> out;
        for (const auto& s : log)
            if (s.message == WM_COMMAND)
                out.push_back(std::to_string(LOWORD(s.wParam)) + ":" + std::to_string(HIWORD(s.wParam)));
        return out;
    }

    // For messages whose lParam is a pointer, such as a string or a buffer to fill. Because the
    // send is direct, locals can be passed: the call is over before they go.
    template <typename T>
    static LRESULT Send(HWND h, UINT message, WPARAM wParam, T lParam)
    {
        return SendMessage(h, message, wParam, reinterpret_cast<LPARAM>(lParam));
    }

    RecordingWnd* parent = nullptr;
};

TEST_F(Controls, ListBoxTabStopsAreDialogUnitsOfAQuarterBaseWidth)
{
    // A stop in pixels is units * base width / 4: 150 * 6 / 4 = 225 and 230 * 6 / 4 = 345. A
    // single stop of 40 units gives 80 and 160, since 240 would lie outside the 200 pixel list.
    // With no stops the step is 32 * 8 / 4 = 64 pixels.
    struct Case {
        std::vector<int> stops;
        int baseWidth;
        std::vector<int> pixels;
    };
    const Case cases[] = {
        {{5, 10}, 8, {10, 20}},      {{20, 40}, 8, {40, 80}},
        {{150, 230}, 6, {225, 345}}, {{40}, 8, {80, 160}},  // one stop repeats (within 200 pixels)
        {{}, 8, {64, 128, 192}},                            // none: every 32 units
    };
    for (const Case& c : cases) {
        // The units are set before the list is made, so both its creation and SetTabStops work
        // with the width of this case.
        platform::SetDialogBaseUnits(c.baseWidth, 16);
        auto* list = dynamic_cast<CListBox*>(CWnd::FromHandle(Make(kListBoxClass, LBS_USETABSTOPS, 1)));
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->SetTabStops(static_cast<int>(c.stops.size()), c.stops.data()));
        EXPECT_EQ(list->TabStopPixels(), c.pixels);
    }
    auto* plain = dynamic_cast<CListBox*>(CWnd::FromHandle(Make(kListBoxClass, 0, 2)));
    const int stop = 5;
    EXPECT_FALSE(plain->SetTabStops(1, &stop));  // only with LBS_USETABSTOPS
}

TEST_F(Controls, ListBoxStringsSortingFindingAndSingleSelection)
{
    // Sorting ignores case, giving Apple, apricot, banana, pear. The indexes below refer to this
    // order until "zebra" is inserted.
    const HWND list = Make(kListBoxClass, LBS_SORT | LBS_NOTIFY, 7);
    for (const char* word : {"pear", "Apple", "banana", "apricot"})
        Send(list, LB_ADDSTRING, 0, word);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT), 4);
    char text[32];
    // The result is the length without the closing zero, which is still written to the buffer.
    EXPECT_EQ(Send(list, LB_GETTEXT, 0, text), 5);
    EXPECT_STREQ(text, "Apple");
    EXPECT_EQ(Send(list, LB_GETTEXT, 3, text), 4);
    EXPECT_STREQ(text, "pear");
    // A start of -1 searches from the top. The search compares beginnings without regard to case,
    // so "AP" finds "Apple".
    EXPECT_EQ(Send(list, LB_FINDSTRING, static_cast<WPARAM>(-1), "AP"), 0);
    EXPECT_EQ(Send(list, LB_FINDSTRING, 0, "ap"), 1);  // starts after item 0
    EXPECT_EQ(Send(list, LB_FINDSTRING, 1, "ap"), 0);  // and goes round the end
    EXPECT_EQ(Send(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "apricot"), 1);
    EXPECT_EQ(Send(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "apr"), LB_ERR);
    EXPECT_EQ(Send(list, LB_GETTEXT, 9, text), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 2), 2);
    EXPECT_EQ(SendMessage(list, LB_GETSEL, 2), 1);
    EXPECT_EQ(SendMessage(list, LB_SETSEL, 1, 0), LB_ERR);  // single selection: no LB_SETSEL
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT), LB_ERR);
    // The value 99 belongs to "banana" and not to position 2; the insertion below shows it moving
    // along to position 3.
    SendMessage(list, LB_SETITEMDATA, 2, 99);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 2), 99);
    Send(list, LB_INSERTSTRING, 0, "zebra");        // inserted where asked, even when sorted
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL), 3);  // the selection moves with its item
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 3), 99);
    // Returns the count of strings left, 4 of 5. Deleting the selected item clears the selection
    // instead of passing it to a neighbour.
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 3), 4);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL), LB_ERR);
    EXPECT_TRUE(Notes().empty());  // messages never notify
    // These two act as the user would, and that is what notifies the parent. The messages before
    // them changed the selection silently.
    platform::SelectListItem(*parent, 7, 1);
    platform::DoubleClickListItem(*parent, 7, 1);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"7:1", "7:2"}));  // LBN_SELCHANGE, LBN_DBLCLK
    SendMessage(list, LB_RESETCONTENT);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT), 0);
}

TEST_F(Controls, MultipleSelectionListBox)
{
    const HWND list = Make(kListBoxClass, LBS_MULTIPLESEL, 8);
    for (const char* word : {"a", "b", "c", "d"})
        Send(list, LB_ADDSTRING, 0, word);
    // LB_SETCURSEL belongs to single selection lists, the counterpart of LB_SETSEL being refused
    // there.
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 1), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_SETSEL, TRUE, 1), 0);
    EXPECT_EQ(SendMessage(list, LB_SETSEL, TRUE, 3), 0);
    // Items 1 and 3 are selected at this point. The click on 2 adds it and the click on 3 takes it
    // away, which leaves 1 and 2.
    platform::SelectListItem(*parent, 8, 2);  // a click toggles
    platform::SelectListItem(*parent, 8, 3);
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT), 2);
    int items[4] = {};
    EXPECT_EQ(Send(list, LB_GETSELITEMS, 4, items), 2);
    EXPECT_EQ(items[0], 1);
    EXPECT_EQ(items[1], 2);
    // An index of -1 applies the change to the whole list.
    EXPECT_EQ(SendMessage(list, LB_SETSEL, FALSE, -1), 0);
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT), 0);
    EXPECT_TRUE(Notes().empty());  // no LBS_NOTIFY
}

TEST_F(Controls, ComboBoxKinds)
{
    // Both boxes get the same words in the same order. The sorted one holds French, German,
    // Italian, while the other keeps Italian first.
    const HWND list = Make(kComboBoxClass, CBS_DROPDOWNLIST | CBS_SORT, 11);
    const HWND drop = Make(kComboBoxClass, CBS_DROPDOWN, 12);
    for (HWND combo : {list, drop})
        for (const char* word : {"Italian", "French", "German"})
            Send(combo, CB_ADDSTRING, 0, word);
    char text[32];
    Send(list, CB_GETLBTEXT, 0, text);
    EXPECT_STREQ(text, "French");  // sorted
    Send(drop, CB_GETLBTEXT, 0, text);
    EXPECT_STREQ(text, "Italian");
    EXPECT_EQ(SendMessage(list, CB_SETCURSEL, 1), 1);
    GetWindowText(list, text, sizeof text);
    EXPECT_STREQ(text, "German");
    // Unlike CB_FINDSTRING, this also selects what it finds. The next search starts after item 2,
    // the last, and goes round to "French" at 0.
    EXPECT_EQ(Send(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), "it"), 2);
    EXPECT_EQ(Send(list, CB_FINDSTRING, 2, "fr"), 0);
    EXPECT_EQ(Send(list, WM_SETTEXT, 0, "Nope"), CB_ERR);  // a list's text is one of its items
    // A drop-down list has no edit field to type into, so the call fails and sends nothing; the
    // drop-down box accepts the same text.
    EXPECT_FALSE(platform::TypeText(*parent, 11, "Dutch"));
    EXPECT_TRUE(platform::TypeText(*parent, 12, "Dutch"));
    GetWindowText(drop, text, sizeof text);
    EXPECT_STREQ(text, "Dutch");
    // Typed text stands on its own and does not select an item.
    EXPECT_EQ(SendMessage(drop, CB_GETCURSEL), CB_ERR);
    // User actions and the opening and closing of the list notify the parent. The earlier
    // CB_SETCURSEL and CB_SELECTSTRING do not appear among the notes.
    platform::SelectListItem(*parent, 11, 0);
    SendMessage(drop, CB_SHOWDROPDOWN, TRUE);
    EXPECT_EQ(SendMessage(drop, CB_GETDROPPEDSTATE), TRUE);
    SendMessage(drop, CB_SHOWDROPDOWN, FALSE);
    // CBN_EDITUPDATE, CBN_EDITCHANGE; CBN_SELCHANGE, CBN_SELENDOK; CBN_DROPDOWN, CBN_CLOSEUP
    EXPECT_EQ(Notes(), (std::vector<std::string>{"12:6", "12:5", "11:1", "11:9", "12:7", "12:8"}));
    SendMessage(list, CB_RESETCONTENT);
    EXPECT_EQ(SendMessage(list, CB_GETCOUNT), 0);
    // Clearing the items also clears the shown text, which was that of the selected item.
    EXPECT_EQ(GetWindowText(list, text, sizeof text), 0);
}

TEST_F(Controls, ADropDownComboBoxIsOnlyAsHighAsItsSelectionField)
{
    // A box that drops its list is cut to the 24 pixels of its field, so 100 becomes 24, but a
    // smaller height such as 20 is kept. CBS_SIMPLE keeps 100 because its list is part of the
    // window.
    struct Case {
        DWORD style;
        int height;    // made with
        int expected;  // the window's height afterwards
    };
    // Base units (8, 16): the selection field is 16 + 8 pixels high.
    for (const Case& c : {Case{CBS_DROPDOWNLIST, 100, 24}, Case{CBS_DROPDOWN, 100, 24}, Case{CBS_SIMPLE, 100, 100},
                          Case{CBS_DROPDOWN, 20, 20}}) {
        // Made without the Make helper because the height differs from case to case.
        const HWND combo = CreateWindowEx(0, kComboBoxClass, "", c.style | WS_CHILD | WS_VISIBLE, 10, 30, 200, c.height,
                                          parent->m_hWnd, HMENU(uint32_t{20}), HINSTANCE(), nullptr);
        RECT rect;
        GetWindowRect(combo, &rect);
        EXPECT_EQ(rect.bottom - rect.top, c.expected) << "style " << c.style << ", height " << c.height;
        EXPECT_EQ(rect.right - rect.left, 200);
        // A later move gives the height of the dropped list as well (a dialog lays its fields out).
        MoveWindow(combo, 10, 40, 180, c.height, TRUE);
        GetWindowRect(combo, &rect);
        EXPECT_EQ(rect.bottom - rect.top, c.expected) << "moved: style " << c.style << ", height " << c.height;
        EXPECT_EQ(rect.right - rect.left, 180);
        DestroyWindow(combo);
    }
}

TEST_F(Controls, EditSelectionLimitLinesAndNotifications)
{
    // Line breaks count as two characters: "first" fills 0 to 4, "second" starts at 7 and "third"
    // at 15.
    const HWND edit = Make(kEditClass, ES_MULTILINE, 21);
    SetWindowText(edit, "first\r\nsecond\r\nthird");
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT), 3);
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 2), 15);
    // EM_LINELENGTH takes a character index, not a line number. Character 8 lies in "second",
    // hence 6.
    EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 8), 6);
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 16), 2);
    char line[16] = {};
    // EM_GETLINE reads the size of the buffer from its first word, so that has to be written
    // before the call. The line comes back without a promised closing zero, and the text is
    // therefore built from its length.
    const WORD size = sizeof line;
    std::memcpy(line, &size, sizeof size);
    EXPECT_EQ(Send(edit, EM_GETLINE, 1, line), 6);
    EXPECT_EQ(std::string(line, 6), "second");
    // The end of a selection is exclusive: 7 to 13 covers the six letters of "second". After the
    // replacement the caret stands behind the new text, at 7 + 3 = 10, with start and end equal.
    SendMessage(edit, EM_SETSEL, 7, 13);
    Send(edit, EM_REPLACESEL, 0, "2nd");
    char text[64];
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "first\r\n2nd\r\nthird");
    DWORD start = 0, end = 0;
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end)),
              static_cast<LRESULT>(MAKELONG(10, 10)));
    EXPECT_EQ(start, 10u);

    const HWND single = Make(kEditClass, ES_UPPERCASE, 22);
    SendMessage(single, EM_LIMITTEXT, 5);
    // Drops what the first edit control may have sent, so the notes below come from typing into
    // this one.
    log.clear();
    // The limit of 5 cuts the input to its first five letters, which the style turns into
    // capitals. The cut is reported once, after the notifications for the change itself.
    platform::TypeText(*parent, 22, "abcdefgh");
    GetWindowText(single, text, sizeof text);
    EXPECT_STREQ(text, "ABCDE");
    // EN_UPDATE, EN_CHANGE, EN_MAXTEXT
    EXPECT_EQ(Notes(), (std::vector<std::string>{"22:1024", "22:768", "22:1281"}));
    SendMessage(single, EM_SETREADONLY, TRUE);
    // A read-only field ignores typing.
    platform::TypeText(*parent, 22, "zz");
    GetWindowText(single, text, sizeof text);
    EXPECT_STREQ(text, "ABCDE");

    const HWND digits = Make(kEditClass, ES_NUMBER, 23);
    // The message box script also records beeps, so it has to run while the digits are typed.
    platform::MessageBoxScript::Start();
    platform::TypeText(*parent, 23, "12a");
    // The letter spoils the whole input: "12" is not kept either, and there is a single beep.
    EXPECT_EQ(GetWindowText(digits, text, sizeof text), 0);
    EXPECT_EQ(platform::MessageBoxScript::Beeps().size(), 1u);
    platform::MessageBoxScript::Stop();
}

TEST_F(Controls, ButtonsCheckBoxesAndRadioGroups)
{
    const HWND check = Make(kButtonClass, BS_AUTOCHECKBOX, 31);
    const HWND three = Make(kButtonClass, BS_AUTO3STATE, 32);
    // WS_GROUP starts a group that runs until the next control with that style. Here r1, r2 and r3
    // belong together and "other" starts a group of its own, so the order of creation matters.
    const HWND r1 = Make(kButtonClass, BS_AUTORADIOBUTTON | WS_GROUP, 33);
    const HWND r2 = Make(kButtonClass, BS_AUTORADIOBUTTON, 34);
    const HWND r3 = Make(kButtonClass, BS_AUTORADIOBUTTON, 35);
    const HWND other = Make(kButtonClass, BS_AUTORADIOBUTTON | WS_GROUP, 36);
    const HWND push = Make(kButtonClass, BS_PUSHBUTTON, 37);
    SendMessage(check, BM_CLICK);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK), BST_CHECKED);
    SendMessage(check, BM_CLICK);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK), BST_UNCHECKED);
    // A three-state box goes from unchecked to checked and then to indeterminate, so it takes two
    // clicks to get there.
    SendMessage(three, BM_CLICK);
    SendMessage(three, BM_CLICK);
    EXPECT_EQ(SendMessage(three, BM_GETCHECK), BST_INDETERMINATE);
    // Checking by message sends no notification: id 36 is missing from the notes at the end.
    SendMessage(other, BM_SETCHECK, BST_CHECKED);
    SendMessage(r1, BM_CLICK);
    // Choosing r3 unchecks r1, and that change makes no note of its own.
    SendMessage(r3, BM_CLICK);
    EXPECT_EQ(SendMessage(r1, BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(r2, BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(r3, BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(SendMessage(other, BM_GETCHECK), BST_CHECKED);  // another group
    SendMessage(push, BM_SETCHECK, BST_CHECKED);
    EXPECT_EQ(SendMessage(push, BM_GETCHECK), BST_UNCHECKED);  // a push button has no check
    EXPECT_EQ(SendMessage(push, WM_GETDLGCODE), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    // Dialog code asks a button through WM_GETDLGCODE whether it is the default one, so the answer
    // has to follow the style when it changes.
    SendMessage(push, BM_SETSTYLE, BS_DEFPUSHBUTTON);
    EXPECT_EQ(SendMessage(push, WM_GETDLGCODE), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EnableWindow(push, FALSE);
    SendMessage(push, BM_CLICK);  // a disabled button takes no click
    // BN_CLICKED is 0. There is one note for each accepted click, and none from the disabled push
    // button.
    EXPECT_EQ(Notes(), (std::vector<std::string>{"31:0", "31:0", "32:0", "32:0", "33:0", "35:0"}));
}

TEST_F(Controls, ProgressBarClampsAndSteps)
{
    const HWND bar = Make(kProgressClass, 0, 41);
    // PBM_SETPOS returns the position before the call. The range starts as 0 to 100, so 150 is
    // held at 100.
    EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 50), 0);
    EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 150), 50);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS), 100);
    // Returns the old range, low and high packed together. The position of 100 lies outside the
    // new range and is pulled to its upper end, 20.
    EXPECT_EQ(SendMessage(bar, PBM_SETRANGE, 0, MAKELPARAM(10, 20)), static_cast<LRESULT>(MAKELONG(0, 100)));
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS), 20);
    SendMessage(bar, PBM_SETSTEP, 4);
    // 20 + 4 = 24 is past 20, so the bar continues from the low end at 14.
    SendMessage(bar, PBM_STEPIT);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS), 14);  // past the end it starts again
    // The negative step travels in an unsigned wParam and must be read back as signed. 14 - 10 = 4
    // is held at 10: moving by a delta clamps where a step goes round.
    SendMessage(bar, PBM_DELTAPOS, static_cast<WPARAM>(-10));
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS), 10);
    PBRANGE range;
    // TRUE asks for the low limit as the return value; the structure receives both ends in either
    // case.
    EXPECT_EQ(Send(bar, PBM_GETRANGE, TRUE, &range), 10);
    EXPECT_EQ(range.iHigh, 20);
}

TEST_F(Controls, ScrollBarControlTakesSbmMessagesAndTellsItsParent)
{
    const HWND bar = Make(kScrollBarClass, SBS_VERT, 51);
    SendMessage(bar, SBM_SETRANGE, 0, 200);
    // As with the progress bar, setting returns the position before the call.
    EXPECT_EQ(SendMessage(bar, SBM_SETPOS, 150, TRUE), 0);
    EXPECT_EQ(SendMessage(bar, SBM_GETPOS), 150);
    int low = -1, high = -1;
    SendMessage(bar, SBM_GETRANGE, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 200);
    SCROLLINFO info;
    // The mask names the page alone, so the range and position set earlier must survive. With a
    // page of 50 in a range up to 200, position 150 still fits.
    info.fMask = SIF_PAGE;
    info.nPage = 50;
    Send(bar, SBM_SETSCROLLINFO, TRUE, &info);
    SCROLLINFO read;
    read.fMask = SIF_ALL;
    Send(bar, SBM_GETSCROLLINFO, 0, &read);
    EXPECT_EQ(read.nPage, 50u);
    EXPECT_EQ(read.nPos, 150);
    EXPECT_TRUE(platform::ScrollControl(*parent, 51, SB_THUMBTRACK, 120));
    ASSERT_EQ(Of(WM_VSCROLL).size(), 1u);
    // The message carries the action in the low word and the thumb position in the high word.
    // lParam names the bar, which lets a parent with several bars tell them apart.
    const auto& sent = log.back();
    EXPECT_EQ(LOWORD(sent.wParam), SB_THUMBTRACK);
    EXPECT_EQ(HIWORD(sent.wParam), 120);
    EXPECT_EQ(sent.lParam, static_cast<LPARAM>(bar.id));
}

// A subclass that counts the focus it gets, over an edit whose text and limit it keeps.
class CountingEdit : public CEdit {
public:
    int focusCount = 0;

protected:
    afx_msg void OnSetFocus(CWnd* old)
    {
        ++focusCount;
        // The call to the base class must stay: it lets the edit control handle the focus and send
        // EN_SETFOCUS to the parent, which the test below expects.
        CEdit::OnSetFocus(old);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CountingEdit, CEdit)
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

TEST_F(Controls, SubclassDlgItemKeepsTheControlAndItsState)
{
    const HWND edit = Make(kEditClass, 0, 61, "kept");
    // The limit is set before subclassing, so finding 9 afterwards shows that the control's own
    // state was kept and not made anew.
    SendMessage(edit, EM_LIMITTEXT, 9);
    const int before = platform::LiveWindowCount();
    CountingEdit counting;
    // Subclassing attaches the C++ object to the existing window. The handle stays the same, no
    // window is added to the count, and FromHandle now leads to this object.
    EXPECT_TRUE(counting.SubclassDlgItem(61, parent));
    EXPECT_EQ(counting.m_hWnd, edit);
    EXPECT_EQ(CWnd::FromHandle(edit), &counting);
    EXPECT_EQ(platform::LiveWindowCount(), before);
    EXPECT_EQ(counting.GetWindowTextString(), "kept");
    EXPECT_EQ(counting.GetLimitText(), 9u);
    counting.SetFocus();
    EXPECT_EQ(counting.focusCount, 1);
    EXPECT_EQ(Notes(), std::vector<std::string>{"61:256"});  // EN_SETFOCUS from the control beneath
    CountingEdit second;
    EXPECT_FALSE(second.SubclassDlgItem(99, parent));
    EXPECT_FALSE(counting.SubclassDlgItem(61, parent));  // already has a window
    // The window goes while the object attached to it is still in scope.
    counting.DestroyWindow();
}

TEST_F(Controls, StatusBarPanesStretchAndRepositionBarsGivesTheRestToTheView)
{
    // The view's size does not matter at first, since RepositionBars sets it. Id 59648 names the
    // window that gets the space the bars leave.
    RecordingWnd* view = Child("view", parent, RECT{0, 0, 10, 10}, 59648);
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(parent));
    EXPECT_EQ(bar.GetDlgCtrlID(), 59393);
    const UINT indicators[] = {ID_SEPARATOR, 1, 2};
    ASSERT_TRUE(bar.SetIndicators(indicators, 3));
    // Pane 1 gets a fixed width of 50 pixels, while pane 2 is sized by its text.
    bar.SetPaneInfo(1, 1, SBPS_NORMAL, 50);
    bar.SetPaneText(2, "Page 3");
    // The bar's window text is the text of its first pane.
    bar.SetWindowText("Ready");
    EXPECT_EQ(bar.GetPaneText(0), "Ready");
    EXPECT_EQ(bar.CommandToIndex(2), 2);
    // A command that no pane has gives -1.
    EXPECT_EQ(bar.CommandToIndex(9), -1);
    RepositionBars(parent, AFX_IDW_STATUS_BAR, AFX_IDW_STATUS_BAR, 59648);
    RECT client, barRect, viewRect;
    parent->GetClientRect(&client);
    // Window rectangles are in screen coordinates. They are converted to the parent's client area
    // before being compared with it.
    bar.GetWindowRect(&barRect);
    parent->ScreenToClient(&barRect);
    view->GetWindowRect(&viewRect);
    parent->ScreenToClient(&viewRect);
    EXPECT_EQ(barRect.bottom, client.bottom);
    EXPECT_EQ(barRect.right, client.right);
    EXPECT_EQ(viewRect, (RECT{0, 0, client.right, barRect.top}));
    RECT stretch, fixed, text;
    bar.GetItemRect(0, &stretch);
    bar.GetItemRect(1, &fixed);
    bar.GetItemRect(2, &text);
    EXPECT_EQ(fixed.right - fixed.left, 50);
    EXPECT_EQ(text.right - text.left, 6 * 8);  // six characters of the base width
    EXPECT_EQ(text.right, client.right);       // the first pane takes the rest
    EXPECT_EQ(stretch.left, 0);
    bar.DestroyWindow();
}

// SB_SETPARTS gives each pane the right edge it names, in pixels; -1 runs to the bar's end.
TEST_F(Controls, StatusBarPartsKeepTheirEdgesAsGiven)
{
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(parent));
    const UINT indicators[] = {ID_SEPARATOR, 1, 2};
    ASSERT_TRUE(bar.SetIndicators(indicators, 3));
    bar.SetPaneText(1, "kept");
    // The three panes become two. The text of pane 1 was set before this, so it shows what happens
    // to a pane that remains.
    const int twoParts[] = {100, -1};
    ASSERT_TRUE(bar.SendMessage(SB_SETPARTS, 2, reinterpret_cast<LPARAM>(twoParts)));
    EXPECT_EQ(bar.GetPaneText(1), "kept");  // a pane kept keeps its text
    RECT client;
    bar.GetClientRect(&client);
    struct Case {
        std::vector<int> edges;
        std::vector<std::pair<int, int>> spans;  // each pane's left and right
    };
    // The right end depends on the width of the parent's client area, so the expected spans are
    // built from it at run time.
    const int end = client.right;
    // A pane starts where the one before it ends. With edges 30, 20, 90 the second pane cannot run
    // backwards from 30 to 20, so it is empty at 30 and the third starts there as well.
    const std::vector<Case> cases = {
        {{100, 250, -1}, {{0, 100}, {100, 250}, {250, end}}},
        {{60, -1}, {{0, 60}, {60, end}}},  // fewer parts: the last pane goes
        {{-1}, {{0, end}}},
        {{30, 20, 90}, {{0, 30}, {30, 30}, {30, 90}}},  // an edge before the last one: empty
        {{40, end + 50}, {{0, 40}, {40, end + 50}}},    // past the bar's end: kept as given
    };
    for (const Case& c : cases) {
        // The cases run on the same bar, one after another, so the number of panes goes up and
        // down between them.
        ASSERT_TRUE(bar.SendMessage(SB_SETPARTS, c.edges.size(), reinterpret_cast<LPARAM>(c.edges.data())));
        ASSERT_EQ(bar.GetCount(), static_cast<int>(c.spans.size()));
        for (size_t i = 0; i < c.spans.size(); ++i) {
            RECT r;
            bar.GetItemRect(static_cast<int>(i), &r);
            EXPECT_EQ(std::make_pair(static_cast<int>(r.left), static_cast<int>(r.right)), c.spans[i])
                << "pane " << i << " of " << c.edges.size();
        }
        // The buffer has more room than any case needs, and the result says how many edges were
        // filled in. They come back as they were set, including -1 and the out-of-order 20, and
        // not as the resolved spans.
        std::vector<int> back(8, 0);
        EXPECT_EQ(bar.SendMessage(SB_GETPARTS, back.size(), reinterpret_cast<LPARAM>(back.data())),
                  static_cast<LRESULT>(c.edges.size()));
        back.resize(c.edges.size());
        EXPECT_EQ(back, c.edges);
    }

    // The last pane follows the bar's end; the given edges hold.
    const int edges[] = {100, -1};
    ASSERT_TRUE(bar.SendMessage(SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges)));
    // Widening the bar to 500 moves the end of the pane set to -1, while the edge at 100 holds.
    bar.MoveWindow(0, 0, 500, bar.Height());
    RECT first, last;
    bar.GetItemRect(0, &first);
    bar.GetItemRect(1, &last);
    EXPECT_EQ(first.right, 100);
    EXPECT_EQ(last, (RECT{100, 0, 500, bar.Height()}));

    // Refused: no edges, no parts, too many.
    EXPECT_FALSE(bar.SendMessage(SB_SETPARTS, 2, 0));
    EXPECT_FALSE(bar.SendMessage(SB_SETPARTS, 0, reinterpret_cast<LPARAM>(edges)));
    // The array holds two edges, so a count of 257 has to be refused before any edge is read.
    EXPECT_FALSE(bar.SendMessage(SB_SETPARTS, 257, reinterpret_cast<LPARAM>(edges)));
    // The refused calls leave the earlier two panes in place.
    EXPECT_EQ(bar.GetCount(), 2);
    bar.DestroyWindow();
}

// An item's text split at its tabs, each piece at its stop (6 pixels a character here).
TEST(ListBoxTabs, EachPieceStartsAtTheNextStop)
{
    using platform::TabbedPiece;
    // The width is measured by a function passed in, so the expected positions do not depend on a
    // font.
    const auto sixEach = [](const std::string& text) { return static_cast<int>(text.size()) * 6; };
    struct Case {
        std::string text;
        std::vector<int> stops;
        std::vector<TabbedPiece> pieces;
    };
    // A piece goes to the first stop beyond the end of the text before it. Ten characters end at
    // 60, past 40, so the next piece goes to 80. Fourteen end at 84, past both stops, so one space
    // is added: 84 + 6 = 90. Without stops "a" ends at 6 and "b" starts at 12. Empty text between
    // or before tabs gives no piece of its own.
    const std::vector<Case> cases = {
        {"house\tdas Haus", {40, 80}, {{0, "house"}, {40, "das Haus"}}},
        {"a\tb\tc", {40, 80}, {{0, "a"}, {40, "b"}, {80, "c"}}},
        {"a\t\tc", {40, 80}, {{0, "a"}, {80, "c"}}},                          // two tabs: two stops on
        {"1234567890\tx", {40, 80}, {{0, "1234567890"}, {80, "x"}}},          // 60 px: past the first stop
        {"12345678901234\tx", {40, 80}, {{0, "12345678901234"}, {90, "x"}}},  // past the last: a space
        {"\tx", {40, 80}, {{40, "x"}}},
        {"no tab", {40, 80}, {{0, "no tab"}}},
        {"a\tb", {}, {{0, "a"}, {12, "b"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::TabbedPieces(c.text, c.stops, sixEach), c.pieces) << c.text;
}

TEST_F(Controls, TabControlAsksItsParentBeforeChanging)
{
    // The test follows WM_NOTIFY in place of the messages the fixture asked for, and gathers the
    // codes in the order they arrive.
    parent->watched = {WM_NOTIFY};
    std::vector<int> codes;
    parent->onMessage = [&](UINT message, WPARAM, LPARAM lParam) {
        if (message == WM_NOTIFY)
            codes.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
    };
    const HWND h = Make(kTabControlClass, 0, 71);
    auto* tabs = dynamic_cast<CTabCtrl*>(CWnd::FromHandle(h));
    ASSERT_TRUE(tabs);
    tabs->InsertItem(0, "Words", 10);
    tabs->InsertItem(1, "Sounds", 11);
    // The first tab inserted becomes the current one without being selected.
    EXPECT_EQ(tabs->GetCurSel(), 0);
    // Returns the tab that was current before, not the new one.
    EXPECT_EQ(tabs->SetCurSel(1), 0);  // no notification
    EXPECT_TRUE(codes.empty());
    // A change made by the user asks first with TCN_SELCHANGING and reports with TCN_SELCHANGE
    // once it is done.
    tabs->UserSelect(0);
    EXPECT_EQ(codes, (std::vector<int>{TCN_SELCHANGING, TCN_SELCHANGE}));
    // A TRUE answer to TCN_SELCHANGING stops the change, so no TCN_SELCHANGE follows and tab 0
    // stays current.
    parent->answers[WM_NOTIFY] = TRUE;  // the parent keeps the tab
    codes.clear();
    tabs->UserSelect(1);
    EXPECT_EQ(codes, std::vector<int>{TCN_SELCHANGING});
    EXPECT_EQ(tabs->GetCurSel(), 0);
    char text[16];
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = text;
    // The size includes the closing zero, so "Sounds" is cut to three letters. The item's value,
    // 11, is the last argument given to InsertItem.
    item.cchTextMax = 4;
    EXPECT_TRUE(SendMessage(h, TCM_GETITEM, 1, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(text, "Sou");
    EXPECT_EQ(item.lParam, 11);
    RECT display{0, 0, 200, 100};
    // FALSE turns the control's rectangle into the area left below the tabs, and TRUE does the
    // reverse. Applying both must therefore give the starting rectangle back.
    tabs->AdjustRect(FALSE, &display);
    RECT back = display;
    tabs->AdjustRect(TRUE, &back);
    EXPECT_EQ(back, (RECT{0, 0, 200, 100}));
    EXPECT_GT(display.top, 0);
}

TEST_F(Controls, AnOwnerDrawnButtonAsksItsParentToDrawIt)
{
    DRAWITEMSTRUCT seen;
    int draws = 0;
    parent->onMessage = [&](UINT message, WPARAM, LPARAM lParam) {
        if (message != WM_DRAWITEM)
            return;
        // The structure is copied during the message because the checks run after the painting is
        // over.
        seen = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        ++draws;
    };
    const HWND button = Make(kButtonClass, BS_OWNERDRAW, 38);
    // UpdateWindow paints the invalid area at once, so the draw request has arrived before the
    // next line without a message loop.
    InvalidateRect(button, nullptr, TRUE);
    UpdateWindow(button);
    ASSERT_EQ(draws, 1);
    EXPECT_EQ(seen.CtlType, ODT_BUTTON);
    EXPECT_EQ(seen.CtlID, 38u);
    EXPECT_EQ(seen.hwndItem, button);
    EXPECT_TRUE(seen.hDC);
    EXPECT_EQ(seen.rcItem, (RECT{0, 0, 200, 100}));
    // The button is both pressed and disabled before the second painting. The check masks out
    // other state bits and asks for these two together.
    SendMessage(button, BM_SETSTATE, TRUE);
    EnableWindow(button, FALSE);
    InvalidateRect(button, nullptr, TRUE);
    UpdateWindow(button);
    EXPECT_EQ(seen.itemState & (ODS_SELECTED | ODS_DISABLED), ODS_SELECTED | ODS_DISABLED);
}

}  // namespace
