/*
 * Runs a list box on top of ItemList: the LB_ messages and the user calls change the strings, the
 * selection marks and mCurSel, then refresh the view through StateChanged. Some public methods
 * read the members directly, while others send the matching message to the window. In a
 * single-selection list mCurSel is the selection; in a multiple-selection list it is the caret,
 * and the marks on the items hold the selection. Two free functions turn tab stops into pixels and
 * split a text at its tabs into placed pieces.
 */
#include "platform/controls/ListBox.h"

#include "platform/window/SystemMetrics.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CListBox, platform::ControlWnd)

BEGIN_MESSAGE_MAP(CListBox, platform::ControlWnd)
ON_MESSAGE(LB_ADDSTRING, OnAddString)
ON_MESSAGE(LB_INSERTSTRING, OnInsertString)
ON_MESSAGE(LB_DELETESTRING, OnDeleteString)
ON_MESSAGE(LB_RESETCONTENT, OnResetContent)
ON_MESSAGE(LB_GETCOUNT, OnGetCount)
ON_MESSAGE(LB_GETCURSEL, OnGetCurSel)
ON_MESSAGE(LB_SETCURSEL, OnSetCurSel)
ON_MESSAGE(LB_GETSEL, OnGetSel)
ON_MESSAGE(LB_SETSEL, OnSetSel)
ON_MESSAGE(LB_GETSELCOUNT, OnGetSelCount)
ON_MESSAGE(LB_GETSELITEMS, OnGetSelItems)
ON_MESSAGE(LB_GETTEXT, OnGetText)
ON_MESSAGE(LB_GETTEXTLEN, OnGetTextLen)
ON_MESSAGE(LB_FINDSTRING, OnFindString)
ON_MESSAGE(LB_FINDSTRINGEXACT, OnFindStringExact)
ON_MESSAGE(LB_SELECTSTRING, OnSelectString)
ON_MESSAGE(LB_GETITEMDATA, OnGetItemData)
ON_MESSAGE(LB_SETITEMDATA, OnSetItemData)
ON_MESSAGE(LB_GETTOPINDEX, OnGetTopIndex)
ON_MESSAGE(LB_SETTOPINDEX, OnSetTopIndex)
ON_MESSAGE(LB_SETTABSTOPS, OnSetTabStops)
ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace {
// In dialog units; used as the spacing when no tab stops are given.
constexpr int kDefaultTabUnits = 32;
const char* TextOf(LPARAM lParam)
{
    const char* text = reinterpret_cast<const char*>(lParam);
    return text ? text : "";
}
}  // namespace

std::vector<int> platform::TabStopsInPixels(const std::vector<int>& dialogUnits, int baseWidth, int width)
{
    std::vector<int> pixels;
    // Two or more stops are taken as they stand, while a single value is a spacing repeated across
    // the width. A horizontal dialog unit is a quarter of the base width, so 32 units at a base
    // width of 8 come to 64 pixels.
    if (dialogUnits.size() > 1) {
        for (int units : dialogUnits)
            pixels.push_back(units * baseWidth / 4);
        return pixels;
    }
    const int every = (dialogUnits.empty() ? kDefaultTabUnits : dialogUnits[0]) * baseWidth / 4;
    // A spacing of zero or less would keep the loop below from ending, so it gives no stops.
    if (every <= 0)
        return pixels;
    // With a spacing of 64 and a width of 200 the stops are 64, 128 and 192. Taking the larger of
    // width and spacing gives at least one stop even in a very narrow list.
    for (int x = every; x <= std::max(width, every); x += every)
        pixels.push_back(x);
    return pixels;
}

std::vector<platform::TabbedPiece> platform::TabbedPieces(const std::string& text, const std::vector<int>& stops,
                                                          const std::function<int(const std::string&)>& width)
{
    // `stops` must be in ascending order for the binary search. With stops 64 and 128 and "ab" 20
    // pixels wide, "ab\tc" gives "ab" at 0 and "c" at 64.
    std::vector<TabbedPiece> pieces;
    int x = 0;
    size_t start = 0;
    for (;;) {
        const size_t tab = text.find('\t', start);
        const std::string piece = text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        // Empty pieces are left out, but their tab still moves x, so two tabs in a row skip a
        // stop.
        if (!piece.empty())
            pieces.push_back(TabbedPiece{x, piece});
        if (tab == std::string::npos)
            return pieces;
        x += piece.empty() ? 0 : width(piece);
        // The next stop lies strictly beyond x: a piece that ends exactly at 64 sends the
        // following one to 128. Past the last stop, a tab is as wide as one space.
        const auto next = std::upper_bound(stops.begin(), stops.end(), x);
        x = next == stops.end() ? x + width(" ") : *next;
        start = tab + 1;
    }
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, kListBoxClass, "", style | WS_CHILD, rect, parent ? parent->m_hWnd : HWND(), id);
}

int CListBox::GetCurSel() const { return mCurSel; }

int CListBox::GetSel(int index) const
{
    // SendMessage is not const, hence the cast; the LB_GETSEL handler changes nothing.
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETSEL, static_cast<WPARAM>(index)));
}

int CListBox::SetSel(int index, BOOL select)
{
    return static_cast<int>(SendMessage(LB_SETSEL, static_cast<WPARAM>(select), index));
}

int CListBox::GetText(int index, char* buffer) const
{
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETTEXT, static_cast<WPARAM>(index),
                                                                     reinterpret_cast<LPARAM>(buffer)));
}

void CListBox::GetText(int index, std::string& text) const
{
    // A bad index empties `text`, so the caller does not keep an older value.
    text = mItems.Valid(index) ? mItems.At(index).text : std::string();
}

int CListBox::GetTextLen(int index) const
{
    return mItems.Valid(index) ? static_cast<int>(mItems.At(index).text.size()) : LB_ERR;
}

int CListBox::FindString(int after, const char* prefix) const
{
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_FINDSTRING, static_cast<WPARAM>(after),
                                                                     reinterpret_cast<LPARAM>(prefix)));
}

int CListBox::FindStringExact(int after, const char* text) const
{
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(after),
                                                                     reinterpret_cast<LPARAM>(text)));
}

DWORD_PTR CListBox::GetItemData(int index) const
{
    // A bad index answers LB_ERR, which cannot be told from an item whose data has that same
    // value.
    return mItems.Valid(index) ? mItems.At(index).data : static_cast<DWORD_PTR>(LB_ERR);
}

int CListBox::SetItemData(int index, DWORD_PTR data)
{
    return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}

BOOL CListBox::SetTabStops(int count, const int* stops)
{
    return static_cast<BOOL>(SendMessage(LB_SETTABSTOPS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(stops)));
}

void CListBox::SelectOnly(int index)
{
    // An index of -1 matches no item, so it clears every mark and leaves no current item.
    for (int i = 0; i < mItems.Count(); ++i)
        mItems.At(i).selected = i == index;
    mCurSel = index;
}

void CListBox::UserSelect(int index, bool toggle)
{
    if (!mItems.Valid(index) || !IsWindowEnabled() || (GetStyle() & LBS_NOSEL))
        return;
    // A multiple-selection list toggles on each click whatever `toggle` says; an extended one does
    // so only when asked, and otherwise selects just the clicked item. A toggle moves mCurSel even
    // when it takes the mark away.
    if ((GetStyle() & LBS_MULTIPLESEL) || ((GetStyle() & LBS_EXTENDEDSEL) && toggle)) {
        mItems.At(index).selected = !mItems.At(index).selected;
        mCurSel = index;
    } else {
        SelectOnly(index);
    }
    StateChanged();
    // The parent hears of a selection only if the list has LBS_NOTIFY; the view has been refreshed
    // either way.
    if (GetStyle() & LBS_NOTIFY)
        Notify(LBN_SELCHANGE);
}

void CListBox::UserDoubleClick(int index)
{
    // UserSelect may send LBN_SELCHANGE, and the parent may destroy the window in answer. The
    // handle is therefore saved first and checked before the style is read or LBN_DBLCLK is sent.
    const HWND self = m_hWnd;
    if (!mItems.Valid(index) || !IsWindowEnabled())
        return;
    // The first click of the two selects (toggles, in a multiple-selection list) the item.
    if (mCurSel != index)
        UserSelect(index);
    if (IsWindow(self) && (GetStyle() & LBS_NOTIFY))
        Notify(LBN_DBLCLK);
}

void CListBox::AdoptState(ControlWnd& previous)
{
    if (auto* other = dynamic_cast<CListBox*>(&previous)) {
        // The items are copied, so the replaced object keeps its own list.
        mItems = other->mItems;
        mCurSel = other->mCurSel;
        mTop = other->mTop;
        mTabStops = other->mTabStops;
    }
}

LRESULT CListBox::OnAddString(WPARAM, LPARAM lParam)
{
    const int index = mItems.Add(TextOf(lParam), (GetStyle() & LBS_SORT) != 0);
    // Keeps mCurSel on the same item: with mCurSel 2, a string added at index 1 moves it to 3.
    // When nothing is selected, -1 is below any index and stays.
    if (mCurSel >= index)
        ++mCurSel;
    StateChanged();
    return index;
}

LRESULT CListBox::OnInsertString(WPARAM wParam, LPARAM lParam)
{
    // An index of -1 appends. The cast through intptr_t brings back the sign that WPARAM, an
    // unsigned type, does not carry.
    const int index = mItems.Insert(static_cast<int>(static_cast<intptr_t>(wParam)), TextOf(lParam));
    if (index < 0)
        return LB_ERR;
    if (mCurSel >= index)
        ++mCurSel;
    StateChanged();
    return index;
}

LRESULT CListBox::OnDeleteString(WPARAM wParam, LPARAM)
{
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    const int left = mItems.Remove(index);
    if (left < 0)
        return LB_ERR;
    // Deleting the current item leaves none current; deleting one before it moves mCurSel down, so
    // 3 becomes 2 when item 1 goes.
    if (mCurSel == index)
        mCurSel = -1;
    else if (mCurSel > index)
        --mCurSel;
    StateChanged();
    return left;
}

LRESULT CListBox::OnResetContent(WPARAM, LPARAM)
{
    // The current item and the top index refer to the old items, so they are reset together with
    // the list.
    mItems.Clear();
    mCurSel = -1;
    mTop = 0;
    StateChanged();
    return 0;
}

LRESULT CListBox::OnGetCount(WPARAM, LPARAM) { return mItems.Count(); }

// In a multiple-selection list, the caret item.
LRESULT CListBox::OnGetCurSel(WPARAM, LPARAM) { return mCurSel; }

LRESULT CListBox::OnSetCurSel(WPARAM wParam, LPARAM)
{
    if (MultiSelect())
        return LB_ERR;
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    // An index that is not valid, -1 included, clears the selection. The answer is then LB_ERR
    // even though the clearing was done.
    SelectOnly(mItems.Valid(index) ? index : -1);
    StateChanged();
    return mItems.Valid(index) ? index : LB_ERR;
}

LRESULT CListBox::OnGetSel(WPARAM wParam, LPARAM)
{
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    if (!mItems.Valid(index))
        return LB_ERR;
    // A multiple-selection list answers from the item's mark, a single-selection one from mCurSel.
    return MultiSelect() ? (mItems.At(index).selected ? 1 : 0) : (index == mCurSel ? 1 : 0);
}

LRESULT CListBox::OnSetSel(WPARAM wParam, LPARAM lParam)
{
    if (!MultiSelect())
        return LB_ERR;
    const int index = static_cast<int>(lParam);
    // An index of -1 sets or clears all the marks and leaves the caret where it is; a single valid
    // index also moves the caret there.
    if (index == -1) {
        for (int i = 0; i < mItems.Count(); ++i)
            mItems.At(i).selected = wParam != 0;
    } else if (mItems.Valid(index)) {
        mItems.At(index).selected = wParam != 0;
        mCurSel = index;
    } else {
        return LB_ERR;
    }
    StateChanged();
    return 0;
}

LRESULT CListBox::OnGetSelCount(WPARAM, LPARAM)
{
    if (!MultiSelect())
        return LB_ERR;
    int count = 0;
    for (int i = 0; i < mItems.Count(); ++i)
        count += mItems.At(i).selected ? 1 : 0;
    return count;
}

LRESULT CListBox::OnGetSelItems(WPARAM wParam, LPARAM lParam)
{
    auto* out = reinterpret_cast<int*>(lParam);
    if (!MultiSelect() || !out)
        return LB_ERR;
    // At most `max` indexes are written, in ascending order: with items 1, 3 and 4 selected and
    // room for 2, the buffer gets 1 and 3 and the answer is 2.
    const int max = static_cast<int>(wParam);
    int count = 0;
    for (int i = 0; i < mItems.Count() && count < max; ++i)
        if (mItems.At(i).selected)
            out[count++] = i;
    return count;
}

LRESULT CListBox::OnGetText(WPARAM wParam, LPARAM lParam)
{
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (!mItems.Valid(index) || !buffer)
        return LB_ERR;
    const std::string& text = mItems.At(index).text;
    // The copy includes the terminating NUL, but the answer and LB_GETTEXTLEN do not count it. The
    // message carries no buffer size, so the caller must provide the text length plus one byte.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

LRESULT CListBox::OnGetTextLen(WPARAM wParam, LPARAM)
{
    return GetTextLen(static_cast<int>(static_cast<intptr_t>(wParam)));
}

LRESULT CListBox::OnFindString(WPARAM wParam, LPARAM lParam)
{
    // The search begins after the item in wParam and goes round the end; -1 begins at the first
    // item.
    return mItems.Find(static_cast<int>(static_cast<intptr_t>(wParam)), TextOf(lParam), false);
}

LRESULT CListBox::OnFindStringExact(WPARAM wParam, LPARAM lParam)
{
    return mItems.Find(static_cast<int>(static_cast<intptr_t>(wParam)), TextOf(lParam), true);
}

LRESULT CListBox::OnSelectString(WPARAM wParam, LPARAM lParam)
{
    const int index = mItems.Find(static_cast<int>(static_cast<intptr_t>(wParam)), TextOf(lParam), false);
    // A multiple-selection list is refused even when the text was found, and a failed search
    // leaves the selection as it was.
    if (index < 0 || MultiSelect())
        return LB_ERR;
    SelectOnly(index);
    StateChanged();
    return index;
}

LRESULT CListBox::OnGetItemData(WPARAM wParam, LPARAM)
{
    return static_cast<LRESULT>(GetItemData(static_cast<int>(static_cast<intptr_t>(wParam))));
}

LRESULT CListBox::OnSetItemData(WPARAM wParam, LPARAM lParam)
{
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    if (!mItems.Valid(index))
        return LB_ERR;
    // The data is only stored, and the view is not refreshed for it.
    mItems.At(index).data = static_cast<DWORD_PTR>(lParam);
    return 0;
}

LRESULT CListBox::OnGetTopIndex(WPARAM, LPARAM) { return mTop; }

LRESULT CListBox::OnSetTopIndex(WPARAM wParam, LPARAM)
{
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    if (!mItems.Valid(index))
        return LB_ERR;
    // Only a valid index gets here, so an empty list refuses any top index.
    mTop = index;
    StateChanged();
    return 0;
}

LRESULT CListBox::OnSetTabStops(WPARAM wParam, LPARAM lParam)
{
    // Without LBS_USETABSTOPS the request is refused and the present stops are kept.
    if (!(GetStyle() & LBS_USETABSTOPS))
        return FALSE;
    const auto* stops = reinterpret_cast<const int*>(lParam);
    const int count = static_cast<int>(wParam);
    if (count > 0 && !stops)
        return FALSE;
    // A count of zero or less gives an empty list, which TabStopsInPixels turns into the default
    // spacing.
    std::vector<int> units(stops, stops + (count > 0 ? count : 0));
    RECT client;
    GetClientRect(&client);
    // The low word of the dialog base units is the horizontal one. Client coordinates start at 0,
    // so client.right is the width, taken as it is at this moment.
    mTabStops = platform::TabStopsInPixels(units, LOWORD(static_cast<DWORD>(GetDialogBaseUnits())), client.right);
    StateChanged();
    return TRUE;
}

// Asks the dialog to leave arrow keys and typed characters to the list.
LRESULT CListBox::OnGetDlgCode(WPARAM, LPARAM) { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

void CListBox::OnSetFocus(CWnd* oldFocus)
{
    // The base class handles the focus change first, then the parent is told.
    CWnd::OnSetFocus(oldFocus);
    Notify(LBN_SETFOCUS);
}

void CListBox::OnKillFocus(CWnd* newFocus)
{
    CWnd::OnKillFocus(newFocus);
    Notify(LBN_KILLFOCUS);
}
