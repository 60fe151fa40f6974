/*
 * Turns a scrolling text display into a single-selection list box whose items are runs of laid-out
 * lines. Strings go into the extract tools, a relayout places them, and one item index is shared
 * by the drawing, mouse, keyboard and message handlers. User input runs through SelectAndNotify,
 * which moves the selection first and then tells the owner, while LB_SETCURSEL changes it
 * silently. The multi-line classes override the mapping between items and lines with a table
 * rebuilt after layout, so that table has to be current before a row is drawn, hit or deleted.
 */
#include "ui/UnicodeListBox.h"

#include "ui/GlyphBlock.h"
#include "ui/GlyphLine.h"
#include "ui/WindowClassRegistry.h"

#include "platform/controls/ControlMessages.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WindowPos.h"

#include <algorithm>
#include <string>

namespace {

int32_t FirstOf(uint32_t entry) { return static_cast<int32_t>(entry & 0xFFFF); }
int32_t LastOf(uint32_t entry) { return static_cast<int32_t>(entry >> 16); }
uint32_t Entry(int32_t first, int32_t last)
{
    return static_cast<uint32_t>(first & 0xFFFF) | (static_cast<uint32_t>(last & 0xFFFF) << 16);
}

}  // namespace

IMPLEMENT_DYNAMIC(UnicodeListBox, UnicodeDisplay)
IMPLEMENT_DYNAMIC(UnicodeMultiLineListBox, UnicodeListBox)
IMPLEMENT_DYNAMIC(HintList, UnicodeMultiLineListBox)
IMPLEMENT_DYNAMIC(CheckwordSelectList, UnicodeListBox)

BEGIN_MESSAGE_MAP(UnicodeListBox, UnicodeDisplay)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_WINDOWPOSCHANGING()
ON_MESSAGE(LB_GETCURSEL, OnGetCurSelMessage)
ON_MESSAGE(LB_SETCURSEL, OnSetCurSelMessage)
ON_MESSAGE(LB_SETTABSTOPS, OnSetTabStopsMessage)
ON_MESSAGE(LB_GETCOUNT, OnGetCountMessage)
ON_MESSAGE(LB_DELETESTRING, OnDeleteStringMessage)
ON_MESSAGE(WM_LISTBOX_SET_SELECTION_COLOURS, OnSetSelectionColours)
ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCodeMessage)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(UnicodeMultiLineListBox, UnicodeListBox)
ON_WM_VSCROLL()
END_MESSAGE_MAP()

UnicodeListBox::UnicodeListBox(const DefaultConversionList* conversions)
    : UnicodeDisplay(conversions), mSelectedTextColour(GetSysColor(COLOR_HIGHLIGHTTEXT)),
      mSelectedBackColour(GetSysColor(COLOR_HIGHLIGHT))
{
}

UnicodeDisplayExtractTools* UnicodeListBox::CreateExtractTools(const DefaultConversionList* conversions)
{
    return new UnicodeListBoxExtractTools(conversions);
}

// ---- Integral height ----

int32_t UnicodeListBox::IntegralHeight(int32_t height, DWORD style, DWORD exStyle, int32_t lineHeight)
{
    // Frame and scroll-bar thickness comes off first, because the rows have to fit the client area
    // and not the outer height. With a height of 105, a 1-pixel border and 20-pixel lines, client
    // is 103, the remainder is 3 and the result is 102, which leaves room for five rows.
    int32_t client = height;
    if (style & WS_BORDER)
        client -= 2 * GetSystemMetrics(SM_CYBORDER);
    if (style & WS_DLGFRAME)
        client -= 2 * GetSystemMetrics(SM_CYDLGFRAME);
    if (style & WS_THICKFRAME)
        client -= 2 * GetSystemMetrics(SM_CYFRAME);
    if (exStyle & WS_EX_DLGMODALFRAME)
        client -= 2 * GetSystemMetrics(SM_CYDLGFRAME);
    if (style & WS_HSCROLL)
        client -= GetSystemMetrics(SM_CYHSCROLL);
    // A line height of 0 would divide by zero below, and a window no taller than its frame has no
    // rows to fit.
    if (lineHeight <= 0 || client <= 0)
        return height;
    return height - client % lineHeight;
}

BOOL UnicodeListBox::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = WindowClassRegistry::Instance().GetSelectClass();
    if (!(cs.style & LBS_NOINTEGRALHEIGHT))
        cs.cy = IntegralHeight(cs.cy, cs.style, cs.dwExStyle, GetLineHeight());
    return UnicodeDisplay::PreCreateWindow(cs);
}

void UnicodeListBox::OnWindowPosChanging(WINDOWPOS* pos)
{
    UnicodeDisplay::OnWindowPosChanging(pos);
    if ((GetStyle() & LBS_NOINTEGRALHEIGHT) || (pos->flags & SWP_NOSIZE))
        return;
    pos->cy = IntegralHeight(pos->cy, GetStyle(), GetExStyle(), GetLineHeight());
}

// ---- Items ----

int32_t UnicodeListBox::GetCount() { return ListTools().GetItemCount(); }

int32_t UnicodeListBox::AddString(const UnicodeString& item)
{
    // The line count before the insertion is the index of the first new line, which is where the
    // relayout starts.
    const int32_t n = ListTools().GetLineCount();
    ListTools().AddItem(item);
    RelayoutFromLine(n, FALSE);
    return GetCount() - 1;
}

int32_t UnicodeListBox::DeleteString(int32_t item)
{
    if (item < 0 || item >= GetCount())
        return LB_ERR;
    const int32_t first = GetItemFirstLine(item);
    const int32_t last = GetItemLastLine(item);
    if (first < 0 || last < first)
        return LB_ERR;
    ListTools().DeleteItemLines(first, last + 1);
    RelayoutFromLine(first, FALSE);
    return GetCount();
}

int32_t UnicodeListBox::GetText(int32_t item, UnicodeString& out)
{
    out.Empty();
    if (item < 0 || item >= GetCount())
        return LB_ERR;
    const int32_t first = GetItemFirstLine(item);
    const int32_t last = GetItemLastLine(item);
    if (first < 0 || last < first)
        return LB_ERR;
    std::u16string text;
    const int32_t length = ListTools().GetItemText(first, last + 1, text);
    if (length < 0)
        return LB_ERR;
    out = UnicodeString(text.data(), length);
    return length;
}

int32_t UnicodeListBox::SetTabStops(int32_t count, const int32_t* stops)
{
    if (count > 0 && stops && stops[0] < 0)
        return 0;
    // Without LBS_USETABSTOPS the caller's stops are replaced by an empty set; the layout still
    // runs, and the tools' answer to the empty set is returned.
    const bool useStops = (GetStyle() & LBS_USETABSTOPS) != 0;
    const BOOL accepted = ListTools().SetTabStops(useStops ? count : 0, useStops ? stops : nullptr);
    UpdateLayout();
    Invalidate(TRUE);
    return accepted;
}

// ---- Selection ----

void UnicodeListBox::RepaintItem(int32_t item)
{
    if (!m_hWnd)
        return;
    int32_t first = 0;
    int32_t last = 0;
    // Without a selection the focus rectangle sits on item 0, so that is the item to repaint. With
    // no items the band stays on row 0.
    const int32_t shown = item >= 0 ? item : (GetCount() > 0 ? 0 : -1);
    if (shown >= 0 && GetItemFirstLine(shown) >= 0) {
        first = GetItemFirstLine(shown);
        last = std::max(first, GetItemLastLine(shown));
    }
    const int32_t h = GetLineHeight();
    RECT band{0, h * first, Tools().GetLayoutWidth(), h * (last + 1)};
    const CPoint origin = GetScrollOrigin();
    OffsetRect(&band, origin.x, origin.y);
    InvalidateRect(&band, FALSE);
    UpdateWindow();
}

int32_t UnicodeListBox::SetCurSel(int32_t item)
{
    // Cleared before the refill, because the old index may name a different row afterwards. The
    // full Invalidate stands in for repainting the old row.
    mSelection = -1;
    UpdateLayout();
    if (m_hWnd)
        Invalidate(TRUE);
    return SelectItem(item);
}

// Moves the selection without telling the owner. An index outside 0 to count - 1 ends up as -1, so
// passing -1 or too large a number clears the selection.
int32_t UnicodeListBox::SelectItem(int32_t item)
{
    const int32_t old = mSelection;
    const int32_t showFocus = mShowFocusRect;
    // RepaintItem paints at once, so the index and the focus rectangle are switched off first;
    // otherwise the old row would be drawn as still selected.
    mSelection = -1;
    mShowFocusRect = 0;
    if (old >= 0)
        RepaintItem(old);
    if (item < 0 || item >= GetCount())
        item = -1;
    mSelection = item;
    if (item >= 0 && m_hWnd) {
        const int32_t first = GetItemFirstLine(item);
        const int32_t last = GetItemLastLine(item);
        if (first < GetFirstVisibleLine() || last > GetLastVisibleLine()) {
            const HWND self = m_hWnd;
            ScrollToPosition(0, GetLineHeight() * first);
            if (!IsWindow(self))
                return mSelection;
            UpdateWindow();
        }
    }
    mShowFocusRect = showFocus;
    RepaintItem(mSelection);
    return mSelection;
}

void UnicodeListBox::NotifySelection()
{
    CWnd* owner = GetOwnerView();
    if (!owner)
        return;
    // WM_COMMAND carries the control's ID and handle but no index, so the owner has to ask for the
    // selection. A private message carries the index in wParam, with -1 for no selection. Either
    // way mSelection must be set before this runs.
    const UINT message = GetNotifyMessage();
    if (message == 1) {
        owner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), LBN_SELCHANGE),
                           static_cast<LPARAM>(m_hWnd.id));
        return;
    }
    owner->SendMessage(message, static_cast<WPARAM>(mSelection), 0);
}

void UnicodeListBox::SelectAndNotify(int32_t item)
{
    // Kept in a local so that the test after SelectItem reads no member of a list that may have
    // been destroyed meanwhile.
    const HWND self = m_hWnd;
    SelectItem(item);
    if (!IsWindow(self))
        return;
    NotifySelection();
}

// ---- Drawing ----

BOOL UnicodeListBox::IsCurrentItem(int32_t line) { return line == mSelection; }

void UnicodeListBox::ColorItemBlock(GlyphBlock& block, int32_t line)
{
    if (IsCurrentItem(line)) {
        block.SetColours(mSelectedTextColour, mSelectedBackColour);
        return;
    }
    block.SetColours(Tools().GetTextColour(), Tools().GetBackgroundColour());
}

void UnicodeListBox::GetCurrentItemRect(RECT* rect)
{
    const int32_t h = GetLineHeight();
    const int32_t top = h * std::max(mSelection, 0);
    *rect = RECT{0, top, Tools().GetLayoutWidth(), top + h};
    const CPoint origin = GetScrollOrigin();
    OffsetRect(rect, origin.x, origin.y);
}

void UnicodeListBox::DrawLine(GlyphLine& line, CDC*)
{
    int32_t tabNumber = 0;
    int32_t widthBefore = 0;
    for (GlyphBlock* block : line.Visual()) {
        ColorItemBlock(*block, line.info.lineIndex);
        // Tabs are numbered from 0 in visual order. A tab after a 30-pixel block is placed as
        // number 0 with 30 pixels before it. Its own width is added after PlaceTab, so later tabs
        // count it as placed.
        if (block->IsTab())
            Tools().PlaceTab(*block, tabNumber++, widthBefore);
        widthBefore += block->GetWidth();
    }
}

void UnicodeListBox::DrawLineBackground(GlyphLine& line, CDC* dc)
{
    const int32_t h = GetLineHeight();
    const int32_t index = line.info.lineIndex;
    RECT row{0, h * index, Tools().GetLayoutWidth(), h * (index + 1)};
    const CPoint origin = GetScrollOrigin();
    OffsetRect(&row, origin.x, origin.y);
    const COLORREF fill =
        line.GetBlockCount() > 0 ? line.GetBlock(0)->Info().TabFillColour() : Tools().GetBackgroundColour();
    CBrush brush(fill);
    dc->FillRect(&row, &brush);
}

void UnicodeListBox::OnDraw(CDC* dc)
{
    UnicodeDisplay::OnDraw(dc);
    // Drawn after the rows, which would otherwise paint over the rectangle. SelectItem clears
    // mShowFocusRect while it redraws the old row.
    if (!mHasFocus || !mShowFocusRect)
        return;
    RECT rect;
    GetCurrentItemRect(&rect);
    dc->DrawFocusRect(&rect);
}

// ---- Layout ----

void UnicodeListBox::UpdateLayout()
{
    ListTools().Refill();
    UnicodeDisplay::UpdateLayout();
}

void UnicodeListBox::AttachOwnerToTools()
{
    if (!ListTools().GetOwner())
        ListTools().SetOwner(GetOwnerView());
}

void UnicodeListBox::AdjustTotalSize(CSize* totalSize)
{
    const int32_t widest = ListTools().GetWidestLine();
    // A widest line of 100 gives 104, while a list with no text width stays at 0 instead of 4.
    totalSize->cx = widest > 0 ? widest + 4 : 0;
}

void UnicodeListBox::ResetLayoutFrom(CSize* totalSize) { Tools().SetLayoutWidth(totalSize ? totalSize->cx : 0); }

// ---- Input ----

void UnicodeListBox::OnLButtonDown(UINT flags, CPoint point)
{
    const HWND self = m_hWnd;
    const int32_t h = GetLineHeight();
    const int32_t y = point.y - GetScrollOrigin().y;
    const int32_t item = h > 0 && y >= 0 ? GetItemFromLine(y / h) : -1;
    SelectAndNotify(item);
    if (!IsWindow(self))
        return;
    UnicodeDisplay::OnLButtonDown(flags, point);
}

void UnicodeListBox::OnLButtonDblClk(UINT, CPoint)
{
    if (CWnd* owner = GetOwnerView())
        owner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), LBN_DBLCLK),
                           static_cast<LPARAM>(m_hWnd.id));
}

void UnicodeListBox::OnKeyDown(UINT key, UINT repeatCount, UINT flags)
{
    const int32_t visible = GetVisibleLineCount();
    switch (key) {
    case VK_PRIOR: SelectAndNotify(GetItemFromLine(std::max(0, GetItemFirstLine(mSelection) - visible))); return;
    case VK_NEXT:
        SelectAndNotify(GetItemFromLine(std::min(GetLineCount() - 1, GetItemFirstLine(mSelection) + visible)));
        return;
    case VK_UP:
        if (mSelection == 0) {
            MessageBeep(MB_ICONWARNING);
            return;
        }
        SelectAndNotify(mSelection - 1);
        return;
    case VK_DOWN:
        // An empty list also ends here, since -1 equals 0 - 1. With items but no selection, Down
        // goes on to select item 0.
        if (mSelection == GetCount() - 1) {
            MessageBeep(MB_ICONWARNING);
            return;
        }
        SelectAndNotify(mSelection + 1);
        return;
    default: UnicodeDisplay::OnKeyDown(key, repeatCount, flags); return;
    }
}

void UnicodeListBox::OnSetFocus(CWnd* oldFocus)
{
    UnicodeDisplay::OnSetFocus(oldFocus);
    mHasFocus = 1;
    RepaintItem(mSelection);
}

void UnicodeListBox::OnKillFocus(CWnd* newFocus)
{
    // Cleared before the repaint, so that OnDraw leaves the focus rectangle out and the old one
    // disappears.
    mHasFocus = 0;
    RepaintItem(mSelection);
    UnicodeDisplay::OnKillFocus(newFocus);
}

// ---- Messages ----

LRESULT UnicodeListBox::OnGetCurSelMessage(WPARAM, LPARAM) { return mSelection; }

LRESULT UnicodeListBox::OnSetCurSelMessage(WPARAM wParam, LPARAM)
{
    // The cast to int turns a wParam of -1 back into -1, which clears the selection.
    return SelectItem(static_cast<int32_t>(static_cast<int>(wParam)));
}

LRESULT UnicodeListBox::OnSetTabStopsMessage(WPARAM wParam, LPARAM lParam)
{
    return SetTabStops(static_cast<int32_t>(wParam), reinterpret_cast<const int32_t*>(lParam));
}

LRESULT UnicodeListBox::OnGetCountMessage(WPARAM, LPARAM) { return GetCount(); }

LRESULT UnicodeListBox::OnDeleteStringMessage(WPARAM wParam, LPARAM)
{
    return DeleteString(static_cast<int32_t>(static_cast<int>(wParam)));
}

LRESULT UnicodeListBox::OnSetSelectionColours(WPARAM, LPARAM lParam)
{
    const auto* colours = reinterpret_cast<const COLORREF*>(lParam);
    if (colours) {
        mSelectedTextColour = colours[0];
        mSelectedBackColour = colours[1];
    }
    if (m_hWnd)
        Invalidate(TRUE);
    return 1;
}

// Claims the arrow keys, which a dialog would otherwise use to move the focus between controls
// before OnKeyDown saw them.
LRESULT UnicodeListBox::OnGetDlgCodeMessage(WPARAM, LPARAM) { return DLGC_WANTARROWS; }

// ---- Items of several lines ----

UnicodeDisplayExtractTools* UnicodeMultiLineListBox::CreateExtractTools(const DefaultConversionList* conversions)
{
    return new UnicodeMultiLineListBoxExtractTools(conversions);
}

const uint32_t* UnicodeMultiLineListBox::Entry(int32_t item) const
{
    if (item < 0 || static_cast<size_t>(item) >= mItemLines.size())
        return nullptr;
    return &mItemLines[static_cast<size_t>(item)];
}

int32_t UnicodeMultiLineListBox::GetItemFirstLine(int32_t item)
{
    const uint32_t* entry = Entry(item);
    return entry ? FirstOf(*entry) : -1;
}

int32_t UnicodeMultiLineListBox::GetItemLastLine(int32_t item)
{
    const uint32_t* entry = Entry(item);
    return entry ? LastOf(*entry) : -1;
}

int32_t UnicodeMultiLineListBox::GetItemFromLine(int32_t line)
{
    for (size_t i = 0; i < mItemLines.size(); ++i) {
        if (FirstOf(mItemLines[i]) <= line && line <= LastOf(mItemLines[i]))
            return static_cast<int32_t>(i);
    }
    return -1;
}

BOOL UnicodeMultiLineListBox::IsCurrentItem(int32_t line)
{
    const int32_t selection = GetCurSel();
    const uint32_t* entry = Entry(selection);
    return entry && FirstOf(*entry) <= line && line <= LastOf(*entry);
}

void UnicodeMultiLineListBox::GetCurrentItemRect(RECT* rect)
{
    const int32_t h = GetLineHeight();
    RECT client;
    GetClientRect(&client);
    // Without a selection the rectangle covers item 0, and with an empty table a single row. The
    // width is the client area's here, not the layout's.
    int32_t top = 0;
    int32_t bottom = h;
    if (const uint32_t* entry = Entry(GetCurSel())) {
        top = h * FirstOf(*entry);
        bottom = h * (LastOf(*entry) + 1);
    } else if (const uint32_t* firstItem = Entry(0)) {
        bottom = h * (LastOf(*firstItem) + 1);
    }
    *rect = RECT{0, top, client.right - client.left, bottom};
    const CPoint origin = GetScrollOrigin();
    OffsetRect(rect, origin.x, origin.y);
}

void UnicodeMultiLineListBox::BuildItemLineTable()
{
    mItemLines.clear();
    auto& tools = static_cast<UnicodeMultiLineListBoxExtractTools&>(Tools());
    const int32_t count = tools.GetItemCount();
    if (count <= 0)
        return;
    mItemLines.reserve(static_cast<size_t>(count));
    int32_t first = 0;
    for (int32_t line = 0; line < tools.GetLineCount() && static_cast<int32_t>(mItemLines.size()) < count; ++line) {
        const LineInfo* entry = tools.GetLineEntry(line);
        if (!entry || !tools.StartsWithSeparator(entry->start))
            continue;
        mItemLines.push_back(::Entry(first, line));
        first = line + 1;
    }
}

void UnicodeMultiLineListBox::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    const HWND self = m_hWnd;
    // The base class scrolls first, so the owner finds the new position when the message arrives.
    UnicodeDisplay::OnVScroll(code, pos, bar);
    if (!IsWindow(self))
        return;
    if (CWnd* owner = GetOwnerView())
        owner->SendMessage(WM_LISTBOX_SCROLLED, 0, 0);
}

// ---- The notes list ----

UnicodeDisplayExtractTools* HintList::CreateExtractTools(const DefaultConversionList* conversions)
{
    return new HintListExtractTools(conversions);
}

void HintList::BuildItemLineTable()
{
    std::vector<uint32_t>& table = ItemLines();
    table.clear();
    auto& tools = static_cast<HintListExtractTools&>(Tools());
    int32_t previousLast = -1;
    for (const int32_t end : tools.RowEnds()) {
        const int32_t last = tools.FindLineOfPosition(end);
        table.push_back(::Entry(previousLast + 1, last));
        previousLast = last;
    }
}

// ---- The check-word list ----

UnicodeDisplayExtractTools* CheckwordSelectList::CreateExtractTools(const DefaultConversionList* conversions)
{
    return new CheckwordSelectListExtractTools(conversions);
}

BOOL CheckwordSelectList::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= LBS_NOINTEGRALHEIGHT;
    return UnicodeListBox::PreCreateWindow(cs);
}

void CheckwordSelectList::SetListKind(uint8_t kind)
{
    static_cast<CheckwordSelectListExtractTools&>(Tools()).SetListKind(kind);
}

int32_t CheckwordSelectList::SelectItemNumber(int32_t itemNumber)
{
    // The owner's item numbers can differ from row indexes, so FindRow translates first. The owner
    // is not notified of this change.
    return SelectItem(static_cast<CheckwordSelectListExtractTools&>(Tools()).FindRow(itemNumber));
}
