/*
 * Keeps a list of tabs, each with a text and a data value, and the index of the selected one, and
 * answers the TCM_* messages on them. Inserting and deleting adjust mCurSel so that it stays with
 * the same tab, or becomes -1 when that tab goes. Selection by message is silent, while UserSelect
 * asks the parent first and tells it afterwards. Tab positions are not stored but computed from
 * text lengths and the dialog base units.
 */
#include "platform/controls/TabCtrl.h"

#include "platform/window/SystemMetrics.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CTabCtrl, platform::ControlWnd)

BEGIN_MESSAGE_MAP(CTabCtrl, platform::ControlWnd)
ON_MESSAGE(TCM_INSERTITEM, OnInsertItem)
ON_MESSAGE(TCM_DELETEITEM, OnDeleteItem)
ON_MESSAGE(TCM_DELETEALLITEMS, OnDeleteAllItems)
ON_MESSAGE(TCM_GETITEMCOUNT, OnGetItemCount)
ON_MESSAGE(TCM_GETCURSEL, OnGetCurSel)
ON_MESSAGE(TCM_SETCURSEL, OnSetCurSel)
ON_MESSAGE(TCM_GETITEM, OnGetItem)
ON_MESSAGE(TCM_SETITEM, OnSetItem)
ON_MESSAGE(TCM_ADJUSTRECT, OnAdjustRect)
ON_MESSAGE(TCM_GETITEMRECT, OnGetItemRect)
END_MESSAGE_MAP()

namespace {
constexpr int kMargin = 4;
// Going through the signed type keeps -1 as -1, so the range checks in the handlers can catch it.
int IndexOf(WPARAM wParam) { return static_cast<int>(static_cast<intptr_t>(wParam)); }
}  // namespace

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, kTabControlClass, "", style | WS_CHILD, rect, parent ? parent->m_hWnd : HWND(), id);
}

LONG CTabCtrl::InsertItem(int index, const char* text, LPARAM data)
{
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_PARAM;
    // TCITEM wants a writable char pointer, hence the copy. It has to outlive the SendMessage
    // call, and OnInsertItem takes its own copy of the text.
    std::string copy = text ? text : "";
    item.pszText = copy.data();
    item.lParam = data;
    return static_cast<LONG>(SendMessage(TCM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

std::string CTabCtrl::GetItemText(int index) const
{
    return index >= 0 && index < GetItemCount() ? mItems[static_cast<size_t>(index)].text : std::string();
}

LPARAM CTabCtrl::GetItemData(int index) const
{
    return index >= 0 && index < GetItemCount() ? mItems[static_cast<size_t>(index)].data : 0;
}

int CTabCtrl::TabHeight() const { return HIWORD(static_cast<DWORD>(GetDialogBaseUnits())) + 8; }

void CTabCtrl::AdjustRect(BOOL larger, RECT* rect) const
{
    if (!rect)
        return;
    // Shrinks the whole control's rectangle to the area below the tabs, or with `larger` does the
    // reverse. With tabs 24 high, 0, 0, 200, 100 becomes 4, 28, 196, 96, and `larger` turns that
    // back.
    const int sign = larger ? -1 : 1;
    rect->left += sign * kMargin;
    rect->right -= sign * kMargin;
    rect->top += sign * (TabHeight() + kMargin);
    rect->bottom -= sign * kMargin;
}

BOOL CTabCtrl::GetItemRect(int index, RECT* rect) const
{
    if (!rect || index < 0 || index >= GetItemCount())
        return FALSE;
    const int charWidth = LOWORD(static_cast<DWORD>(GetDialogBaseUnits()));
    int x = 0;
    for (int i = 0; i <= index; ++i) {
        // With characters 8 wide, a tab of three letters takes 3 * 8 + 8 = 32 pixels, so a second
        // tab of four letters covers 32 to 72.
        const int width = static_cast<int>(mItems[static_cast<size_t>(i)].text.size()) * charWidth + 2 * kMargin;
        if (i == index)
            *rect = RECT{x, 0, x + width, TabHeight()};
        x += width;
    }
    return TRUE;
}

LRESULT CTabCtrl::NotifyParent(int code)
{
    CWnd* parent = GetParent();
    // UserSelect reads 0 as consent, so a control without a parent can still change tabs.
    if (!parent)
        return 0;
    // The header lives on the stack, so the parent may use it just while it handles the message.
    NMHDR header;
    header.hwndFrom = m_hWnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    header.code = code;
    return parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&header));
}

void CTabCtrl::UserSelect(int index)
{
    if (index < 0 || index >= GetItemCount() || index == mCurSel || !IsWindowEnabled())
        return;
    // The handle is copied because the parent's handler may destroy this control; after that no
    // member may be touched, and IsWindow is asked about the copy.
    const HWND self = m_hWnd;
    // Sent while mCurSel still holds the old tab, so the parent can save that page. A nonzero
    // answer refuses the change; TCN_SELCHANGE follows once the new index is in place.
    if (NotifyParent(TCN_SELCHANGING) || !IsWindow(self))
        return;
    mCurSel = index;
    StateChanged();
    NotifyParent(TCN_SELCHANGE);
}

void CTabCtrl::AdoptState(ControlWnd& previous)
{
    if (auto* other = dynamic_cast<CTabCtrl*>(&previous)) {
        // Items and selection are taken together, since the index means nothing without its list.
        mItems = other->mItems;
        mCurSel = other->mCurSel;
    }
}

LRESULT CTabCtrl::OnInsertItem(WPARAM wParam, LPARAM lParam)
{
    const auto* item = reinterpret_cast<const TCITEM*>(lParam);
    if (!item)
        return -1;
    int index = IndexOf(wParam);
    // An index outside the list, -1 included, appends the tab; the answer is the place it really
    // got.
    if (index < 0 || index > GetItemCount())
        index = GetItemCount();
    Item added;
    if ((item->mask & TCIF_TEXT) && item->pszText)
        added.text = item->pszText;
    if (item->mask & TCIF_PARAM)
        added.data = item->lParam;
    mItems.insert(mItems.begin() + index, added);
    // The selected tab moved one to the right: with tab 1 selected, an insertion at 1 makes it tab
    // 2. With no selection mCurSel is -1 and is left alone here.
    if (mCurSel >= index)
        ++mCurSel;
    // This also applies after the selected tab was deleted: the next insertion selects tab 0, even
    // if the new tab went elsewhere.
    if (mCurSel < 0)
        mCurSel = 0;  // the first tab is selected
    StateChanged();
    return index;
}

LRESULT CTabCtrl::OnDeleteItem(WPARAM wParam, LPARAM)
{
    const int index = IndexOf(wParam);
    if (index < 0 || index >= GetItemCount())
        return FALSE;
    mItems.erase(mItems.begin() + index);
    // No neighbour is selected in place of a deleted tab, and the parent gets no notification. A
    // selection further right moves down by one: 3 becomes 2 when tab 1 goes.
    if (mCurSel == index)
        mCurSel = -1;
    else if (mCurSel > index)
        --mCurSel;
    StateChanged();
    return TRUE;
}

LRESULT CTabCtrl::OnDeleteAllItems(WPARAM, LPARAM)
{
    mItems.clear();
    mCurSel = -1;
    StateChanged();
    return TRUE;
}

LRESULT CTabCtrl::OnGetItemCount(WPARAM, LPARAM) { return GetItemCount(); }

LRESULT CTabCtrl::OnGetCurSel(WPARAM, LPARAM) { return mCurSel; }

LRESULT CTabCtrl::OnSetCurSel(WPARAM wParam, LPARAM)
{
    const int index = IndexOf(wParam);
    // A bad index changes nothing, so this message cannot clear the selection. An answer of -1 can
    // also mean that no tab was selected before.
    if (index < 0 || index >= GetItemCount())
        return -1;
    const int previous = mCurSel;
    mCurSel = index;
    StateChanged();
    return previous;
}

LRESULT CTabCtrl::OnGetItem(WPARAM wParam, LPARAM lParam)
{
    const int index = IndexOf(wParam);
    auto* item = reinterpret_cast<TCITEM*>(lParam);
    if (!item || index < 0 || index >= GetItemCount())
        return FALSE;
    const Item& it = mItems[static_cast<size_t>(index)];
    if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        // One byte is kept for the terminator: "General" with cchTextMax 5 comes back as "Gene".
        const size_t n = std::min(it.text.size(), static_cast<size_t>(item->cchTextMax - 1));
        std::memcpy(item->pszText, it.text.data(), n);
        item->pszText[n] = '\0';
    }
    if (item->mask & TCIF_PARAM)
        item->lParam = it.data;
    return TRUE;
}

LRESULT CTabCtrl::OnSetItem(WPARAM wParam, LPARAM lParam)
{
    const int index = IndexOf(wParam);
    const auto* item = reinterpret_cast<const TCITEM*>(lParam);
    if (!item || index < 0 || index >= GetItemCount())
        return FALSE;
    Item& it = mItems[static_cast<size_t>(index)];
    // Fields outside the mask keep their values, and so does the text when pszText is null.
    if ((item->mask & TCIF_TEXT) && item->pszText)
        it.text = item->pszText;
    if (item->mask & TCIF_PARAM)
        it.data = item->lParam;
    StateChanged();
    return TRUE;
}

LRESULT CTabCtrl::OnAdjustRect(WPARAM wParam, LPARAM lParam)
{
    // The caller's rectangle is changed in place; AdjustRect ignores a null one.
    AdjustRect(static_cast<BOOL>(wParam), reinterpret_cast<RECT*>(lParam));
    return 0;
}

LRESULT CTabCtrl::OnGetItemRect(WPARAM wParam, LPARAM lParam)
{
    return GetItemRect(IndexOf(wParam), reinterpret_cast<RECT*>(lParam));
}
