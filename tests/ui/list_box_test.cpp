// The Unicode list boxes on the fixed-advance test fonts (20-pixel rows): items and the list-box
// messages, selection by keys and clicks with the owner's notifications, scrolling a selection
// into view, the integral height, the multi-line list's item line table (also after deleting and
// shrinking), selection colours on the screen, tab stops and the check-word rows from the owner.
#include "UiTestSupport.h"

#include "ui/UnicodeListBox.h"

#include "platform/controls/ControlMessages.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/ui/MessageBox.h"
#include "platform/time/Clock.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Paint.h"
#include "platform/window/SystemMetrics.h"
#include "tests/platform/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using uitest::kLineHeight;
using uitest::TextOf;
using windowtest::RecordingWnd;

// Each list the fixture makes carries this id, so SelChanges can pick their notifications out of
// the log by the low word of WM_COMMAND's wParam; it cannot tell two lists of one test apart.
constexpr UINT kListId = 60;

// One row of the table: a window height with its styles and row height, and the height that
// IntegralHeight must return for them. The name becomes the suffix of the test's name.
struct HeightCase {
    const char* name;
    int height;
    DWORD style;
    DWORD exStyle;
    int lineHeight;
    int expected;
};

class IntegralHeight : public ::testing::TestWithParam<HeightCase> {
protected:
    // HorizontalBar takes the scroll bar's height from GetSystemMetrics when the table is built,
    // not when the case runs, so the settings are reset here to keep changes left by an earlier
    // test out of the calculation.
    void SetUp() override { platform::ResetSystemSettings(); }
};

TEST_P(IntegralHeight, CutsToWholeRowsInsideTheFrame)
{
    const HeightCase& c = GetParam();
    EXPECT_EQ(UnicodeListBox::IntegralHeight(c.height, c.style, c.exStyle, c.lineHeight), c.expected);
}

// Only the rows' area is rounded down; the frame is kept. Border: 100 less a 2-pixel frame is 98,
// 98 % 16 leaves 2, and 100 - 2 gives 98. NoFrame: 100 % 16 leaves 4, giving 96. A row height of 0
// would divide by zero and a frame taller than the window leaves no room for rows, so both return
// the height unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, IntegralHeight,
    ::testing::Values(HeightCase{"Border", 100, WS_BORDER, 0, 16, 98}, HeightCase{"NoFrame", 100, 0, 0, 16, 96},
                      HeightCase{"Exact", 96, 0, 0, 16, 96},
                      HeightCase{"HorizontalBar", 100, WS_HSCROLL, 0, 20,
                                 100 - (100 - GetSystemMetrics(SM_CYHSCROLL)) % 20},
                      HeightCase{"NoLineHeight", 100, WS_BORDER, 0, 0, 100},
                      HeightCase{"FrameTallerThanTheWindow", 1, WS_BORDER | WS_THICKFRAME, 0, 16, 1}),
    [](const ::testing::TestParamInfo<HeightCase>& info) { return std::string(info.param.name); });

class ListBoxTest : public windowtest::WindowTest {
protected:
    // The message box script starts before any list exists, so a beep is recorded from the first
    // key on. The watched messages are the ones the tests look for in the log through Of and
    // SelChanges.
    void SetUp() override
    {
        WindowTest::SetUp();
        platform::MessageBoxScript::Start();
        owner = Top("owner", RECT{0, 0, 600, 600});
        owner->watched = {WM_COMMAND, WM_LISTBOX_SCROLLED, WM_LIST_GOTO_ITEM};
    }
    // The windows are destroyed while the objects in lists are still alive, since those go only
    // with the fixture itself. The base class is torn down last, after the script has stopped.
    void TearDown() override
    {
        for (UnicodeListBox* list : made)
            list->DestroyWindow();
        platform::MessageBoxScript::Stop();
        WindowTest::TearDown();
    }
    // Creates a visible child of the owner, 200 pixels wide, and adds the items one by one. The
    // returned reference stays valid when more lists are made, because the vector holds pointers
    // and its growth does not move the objects. Creation is checked with EXPECT, as ASSERT cannot
    // be used in a function that returns a value.
    template <class List>
    List& Make(int height, DWORD style = WS_VSCROLL, std::vector<std::u16string> items = {})
    {
        auto list = std::make_unique<List>();
        EXPECT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | style, RECT{10, 10, 210, 10 + height}, owner, kListId));
        for (const std::u16string& item : items)
            list->AddString(UnicodeString(item.data(), static_cast<int>(item.size())));
        made.push_back(list.get());
        lists.push_back(std::move(list));
        return static_cast<List&>(*lists.back());
    }
    // Yields "itema", "itemb" and so on, so a count above 26 would run past the letter z.
    static std::vector<std::u16string> Items(int count)
    {
        std::vector<std::u16string> items;
        for (int i = 0; i < count; ++i)
            items.push_back(u"item" + std::u16string(1, char16_t(u'a' + i)));
        return items;
    }
    // Measures the whole window, frame included, which is the height that the integral cut
    // returns.
    static int Height(CWnd& window)
    {
        RECT r;
        window.GetWindowRect(&r);
        return r.bottom - r.top;
    }
    // Gives the receiving window's name once for each LBN_SELCHANGE, in order, so a test can check
    // both how many were sent and to whom.
    std::vector<std::string> SelChanges() const
    {
        std::vector<std::string> out;
        for (const auto& s : log)
            if (s.message == WM_COMMAND && HIWORD(s.wParam) == LBN_SELCHANGE && LOWORD(s.wParam) == kListId)
                out.push_back(s.window);
        return out;
    }

    RecordingWnd* owner = nullptr;
    // Owns the lists; made holds plain pointers to the same objects for TearDown.
    std::vector<std::unique_ptr<UnicodeListBox>> lists;
    std::vector<UnicodeListBox*> made;
};

// With 20-pixel rows, 98 % 20 leaves 18, so 100 becomes 82; after the move 148 % 20 leaves 8, so
// 150 becomes 142. The cut therefore has to be applied on every resize, not just at creation. The
// check-word list keeps its 100 pixels even without LBS_NOINTEGRALHEIGHT.
TEST_F(ListBoxTest, HeightIsCutToWholeRowsUnlessTold)
{
    UnicodeListBox& bordered = Make<UnicodeListBox>(100, WS_BORDER);
    EXPECT_EQ(Height(bordered), 100 - (100 - 2) % kLineHeight);
    bordered.MoveWindow(10, 10, 200, 150);
    EXPECT_EQ(Height(bordered), 150 - (150 - 2) % kLineHeight);

    UnicodeListBox& free = Make<UnicodeListBox>(100, WS_BORDER | LBS_NOINTEGRALHEIGHT);
    EXPECT_EQ(Height(free), 100);
    CheckwordSelectList& checkwords = Make<CheckwordSelectList>(100, WS_BORDER);
    EXPECT_EQ(Height(checkwords), 100);
}

// AddString returns the new item's index, GetText the text's length, and LB_DELETESTRING the
// number of items left. A failed GetText also empties the string, so no text from the call before
// remains in it.
TEST_F(ListBoxTest, ItemsAndTheListBoxMessages)
{
    UnicodeListBox& list = Make<UnicodeListBox>(100, WS_VSCROLL, {u"one", u"two", u"three"});
    EXPECT_EQ(list.SendMessage(LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(list.AddString(UnicodeString(u"four")), 3);
    UnicodeString text;
    EXPECT_EQ(list.GetText(2, text), 5);
    EXPECT_EQ(TextOf(text), u"three");
    EXPECT_EQ(list.GetText(4, text), LB_ERR);
    EXPECT_TRUE(text.IsEmpty());

    EXPECT_EQ(list.SendMessage(LB_DELETESTRING, 1, 0), 3);
    EXPECT_EQ(list.SendMessage(LB_DELETESTRING, 3, 0), LB_ERR);
    // The index arrives as an unsigned WPARAM, so -1 has to be refused as well as an index past
    // the end.
    EXPECT_EQ(list.SendMessage(LB_DELETESTRING, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(list.GetText(1, text), 5);
    EXPECT_EQ(TextOf(text), u"three");
    EXPECT_EQ(list.GetLineCount(), 3);

    EXPECT_EQ(list.SendMessage(LB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(list.SendMessage(LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(list.SendMessage(LB_SETCURSEL, 3, 0), -1);
    EXPECT_EQ(list.SendMessage(WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(ListBoxTest, UpOnTheFirstItemBeepsAndKeepsTheSelection)
{
    UnicodeListBox& list = Make<UnicodeListBox>(100, WS_VSCROLL, Items(3));
    list.SelectItem(0);
    // Drops whatever SelectItem may have logged, so only the keys' notifications are counted.
    log.clear();
    list.SendMessage(WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(list.GetCurSel(), 0);
    EXPECT_EQ(platform::MessageBoxScript::Beeps(), (std::vector<UINT>{MB_ICONWARNING}));
    EXPECT_TRUE(SelChanges().empty());

    list.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(list.GetCurSel(), 1);
    list.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    list.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    // Three Down keys from item 0 make two moves and one beep at the last item. With the beep from
    // Up that is two beeps, but only two notifications, as a key that moves nothing sends none.
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_EQ(platform::MessageBoxScript::Beeps().size(), 2u);
    EXPECT_EQ(SelChanges(), (std::vector<std::string>{"owner", "owner"}));
}

// In an empty list Down has nothing to select, so it beeps and leaves -1. The single beep at the
// end also shows that the first list's Down was silent.
TEST_F(ListBoxTest, DownWithoutSelectionSelectsTheFirstItem)
{
    UnicodeListBox& list = Make<UnicodeListBox>(100, WS_VSCROLL, Items(3));
    list.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(list.GetCurSel(), 0);
    EXPECT_EQ(SelChanges().size(), 1u);

    UnicodeListBox& empty = Make<UnicodeListBox>(100);
    empty.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(empty.GetCurSel(), -1);
    EXPECT_EQ(platform::MessageBoxScript::Beeps().size(), 1u);
}

// A page is the number of visible rows, and the target is clamped to the last item. With five rows
// visible the selection goes 1, 6, 11, stays at 11, then returns to 6.
TEST_F(ListBoxTest, PageKeysMoveByTheVisibleRows)
{
    UnicodeListBox& list = Make<UnicodeListBox>(100, WS_VSCROLL, Items(12));
    list.SelectItem(1);
    list.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(list.GetCurSel(), 1 + list.GetVisibleLineCount());
    list.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    list.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(list.GetCurSel(), 11);
    list.SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_EQ(list.GetCurSel(), 11 - list.GetVisibleLineCount());
}

TEST_F(ListBoxTest, OnlyTheMultiLineListReportsItsScrolling)
{
    UnicodeListBox& plain = Make<UnicodeListBox>(100, WS_VSCROLL, Items(12));
    UnicodeMultiLineListBox& multi = Make<UnicodeMultiLineListBox>(100, WS_VSCROLL, Items(12));
    log.clear();
    plain.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    // The scroll origin is negative when the content has moved up: one line down gives -20.
    EXPECT_EQ(plain.GetScrollOrigin().y, -kLineHeight);
    EXPECT_TRUE(Of(WM_LISTBOX_SCROLLED).empty());
    multi.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(multi.GetScrollOrigin().y, -kLineHeight);
    EXPECT_EQ(Of(WM_LISTBOX_SCROLLED), (std::vector<std::string>{"owner:0"}));
}

TEST_F(ListBoxTest, ClicksSelectAndNotifyEvenBelowTheLastRow)
{
    UnicodeListBox& list = Make<UnicodeListBox>(100, WS_VSCROLL, Items(3));
    // The row is the click's y divided by the row height: 25 falls in row 1. Below, 65 falls in
    // row 3, past the three items, which clears the selection and still notifies the owner.
    platform::DeliverClick(list.m_hWnd, POINT{30, kLineHeight + 5});
    platform::PumpMessages();
    EXPECT_EQ(list.GetCurSel(), 1);
    platform::DeliverClick(list.m_hWnd, POINT{30, 3 * kLineHeight + 5});
    platform::PumpMessages();
    EXPECT_EQ(list.GetCurSel(), -1);
    EXPECT_EQ(SelChanges(), (std::vector<std::string>{"owner", "owner"}));

    log.clear();
    platform::Clock::AdvanceVirtual(1000);  // not a double click with the clicks before
    platform::DeliverDoubleClick(list.m_hWnd, POINT{30, 5});
    platform::PumpMessages();
    bool doubleClick = false;
    for (const auto& s : log)
        doubleClick |= s.message == WM_COMMAND && s.wParam == MAKEWPARAM(kListId, LBN_DBLCLK);
    EXPECT_TRUE(doubleClick);
}

// Item 8 lies below the first five rows, so the view moves until it is the top row, at 8 * 20 =
// 160 pixels. Twenty items leave enough rows below it for that position to be reached.
TEST_F(ListBoxTest, SelectingBelowTheVisibleRowsScrollsItToTheTop)
{
    UnicodeListBox& list = Make<UnicodeListBox>(100, WS_VSCROLL, Items(20));
    list.SelectItem(8);
    EXPECT_EQ(list.GetDeviceScrollPosition().y, 8 * kLineHeight);
    list.SelectItem(9);  // visible: no scroll
    EXPECT_EQ(list.GetDeviceScrollPosition().y, 8 * kLineHeight);
}

TEST_F(ListBoxTest, SelectionColoursPaintTheWholeRow)
{
    UnicodeListBox& list = Make<UnicodeListBox>(100, 0, Items(3));
    const COLORREF colours[2] = {RGB(255, 255, 0), RGB(0, 0, 128)};
    EXPECT_EQ(list.SendMessage(WM_LISTBOX_SET_SELECTION_COLOURS, 0, reinterpret_cast<LPARAM>(colours)), 1);
    list.SelectItem(1);
    list.UpdateWindow();
    const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(list.m_hWnd);
    ASSERT_NE(pixels, nullptr);
    // Row 1 covers y from 20 to 39, and x = 150 lies right of the short text, so this pixel shows
    // the row's background: the second of the two colours. The same x in row 0 must not have it.
    EXPECT_EQ(platform::gdi::ColorOf(pixels->At(150, kLineHeight + 10)), RGB(0, 0, 128));
    EXPECT_NE(platform::gdi::ColorOf(pixels->At(150, 10)), RGB(0, 0, 128));
}

// Without LBS_USETABSTOPS the message still reports success but stores no stops. With it, each
// stop is multiplied by the horizontal dialog base unit, and a descending or negative list is
// refused, leaving the former stops in place.
TEST_F(ListBoxTest, TabStopsNeedTheirStyle)
{
    const int32_t stops[] = {5, 10};
    const int32_t unit = LOWORD(GetDialogBaseUnits());
    UnicodeListBox& plain = Make<UnicodeListBox>(100, 0, {u"a\tb"});
    EXPECT_EQ(plain.SendMessage(LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops)), TRUE);
    EXPECT_EQ(plain.ListTools().TabStop(0), 0);

    UnicodeListBox& tabbed = Make<UnicodeListBox>(100, LBS_USETABSTOPS, {u"a\tb"});
    EXPECT_EQ(tabbed.SendMessage(LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops)), TRUE);
    EXPECT_EQ(tabbed.ListTools().TabStop(1), 10 * unit);
    const int32_t backwards[] = {10, 5};
    EXPECT_EQ(tabbed.SendMessage(LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(backwards)), FALSE);
    EXPECT_EQ(tabbed.ListTools().TabStop(1), 10 * unit);
    const int32_t negative[] = {-1};
    EXPECT_EQ(tabbed.SendMessage(LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(negative)), 0);
}

TEST_F(ListBoxTest, MultiLineItemsSpanTheirLines)
{
    // At 200 pixels (less the bar) a 25-letter item takes two rows, then the closing empty row.
    const std::u16string longItem(25, u'w');
    UnicodeMultiLineListBox& list = Make<UnicodeMultiLineListBox>(200, WS_VSCROLL, {longItem, u"short"});
    ASSERT_EQ(list.ItemLineTable().size(), 2u);
    EXPECT_EQ(list.GetItemFirstLine(0), 0);
    EXPECT_EQ(list.GetItemLastLine(0), 2);
    EXPECT_EQ(list.GetItemFirstLine(1), 3);
    EXPECT_EQ(list.GetItemLastLine(1), 4);
    EXPECT_EQ(list.GetItemFromLine(4), 1);
    EXPECT_EQ(list.GetItemFromLine(9), -1);

    list.SelectItem(0);
    EXPECT_TRUE(list.IsCurrentItem(0));
    EXPECT_TRUE(list.IsCurrentItem(1));
    EXPECT_FALSE(list.IsCurrentItem(3));
    RECT rect;
    list.GetCurrentItemRect(&rect);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.bottom, 3 * kLineHeight);

    // The item count bounds the selection, not the line count.
    EXPECT_EQ(list.SelectItem(3), -1);
    UnicodeString text;
    EXPECT_EQ(list.GetText(1, text), 5);
    EXPECT_EQ(TextOf(text), u"short");
}

// Deleting an item shifts the later entries down but may leave the selection index behind, so
// every look-up must cope with an index past the table. With no items left, the current item's
// rectangle is still one row high, and painting must work too.
TEST_F(ListBoxTest, MultiLineTableFollowsDeletions)
{
    UnicodeMultiLineListBox& list = Make<UnicodeMultiLineListBox>(200, WS_VSCROLL, {u"one", u"two"});
    list.SelectItem(1);
    EXPECT_EQ(list.DeleteString(0), 1);
    ASSERT_EQ(list.ItemLineTable().size(), 1u);
    EXPECT_FALSE(list.IsCurrentItem(2));  // the old selection points past the table
    EXPECT_EQ(list.DeleteString(0), 0);
    EXPECT_TRUE(list.ItemLineTable().empty());
    EXPECT_EQ(list.GetItemFirstLine(0), -1);
    EXPECT_EQ(list.SelectItem(0), -1);
    EXPECT_EQ(list.DeleteString(0), LB_ERR);
    RECT rect;
    list.GetCurrentItemRect(&rect);
    EXPECT_EQ(rect.bottom - rect.top, kLineHeight);
    list.UpdateWindow();
}

// An owner that answers the check-word row queries from a list of (item number, text).
class CheckwordOwner : public RecordingWnd {
public:
    // Must be in ascending order of item number, as WindowProc takes the first row with a greater
    // number than the one asked for.
    std::vector<std::pair<int32_t, std::u16string>> rows;
    std::vector<WPARAM> kinds;

    // Answers one row per query, with the item number as the cursor: -1 asks for the first row,
    // any other number for the next one after it. With rows 4, 9 and 12, -1 gives 4, 4 gives 9,
    // and 12 gives 0, which ends the filling. The number found is written back into the query with
    // its text.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_NEXT_CHECKWORD)
            return RecordingWnd::WindowProc(message, wParam, lParam);
        kinds.push_back(wParam);
        auto* query = reinterpret_cast<CheckwordRowQuery*>(lParam);
        size_t next = 0;
        while (next < rows.size() && query->itemNumber != -1 && rows[next].first <= query->itemNumber)
            ++next;
        if (next >= rows.size())
            return 0;
        query->itemNumber = rows[next].first;
        query->texts[0] = UnicodeString(rows[next].second.data(), static_cast<int>(rows[next].second.size()));
        return 1;
    }
};

TEST_F(ListBoxTest, CheckwordRowsComeFromTheOwner)
{
    CheckwordOwner rowOwner;
    rowOwner.name = "rows";
    rowOwner.log = &log;
    rowOwner.watched = {WM_LIST_GOTO_ITEM};
    ASSERT_TRUE(rowOwner.CreateEx(0, "Test", "rows", WS_VISIBLE, RECT{0, 0, 400, 400}, HWND(), 0));
    rowOwner.rows = {{4, u"alpha\u2029"}, {9, u"beta\u2029"}, {12, u"gamma\u2029"}};

    CheckwordSelectList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, RECT{0, 0, 200, 100}, &rowOwner, kListId));
    list.SetListKind(3);
    list.UpdateLayout();
    EXPECT_EQ(list.GetCount(), 3);
    // The kind set by SetListKind reaches the owner as the wParam of each row query.
    EXPECT_EQ(rowOwner.kinds.back(), 3u);
    // SelectItemNumber looks for the owner's number and returns the list index: 9 is the second
    // row, so 1. There must be an exact match, so 5 gives -1 although 9 follows it.
    EXPECT_EQ(list.SelectItemNumber(9), 1);
    EXPECT_EQ(list.SelectItemNumber(5), -1);

    log.clear();
    list.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Of(WM_LIST_GOTO_ITEM), (std::vector<std::string>{"rows:0"}));

    // A refill that shrinks the list leaves no selection or row beyond it.
    list.SelectItem(2);
    // Only item number 4 is left while index 2 was selected, so UpdateLayout has to drop both the
    // old rows and the old selection before the list paints again.
    rowOwner.rows.resize(1);
    list.UpdateLayout();
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.SelectItemNumber(12), -1);
    list.UpdateWindow();
    // Both windows belong to local objects that TearDown does not know, so they are destroyed
    // here, the child before its owner.
    list.DestroyWindow();
    rowOwner.DestroyWindow();
}

}  // namespace
