/*
 * Keeps the combo box's items, selection, typing limit and dropped state, and shows the selection
 * as the window text. Calls that change the list go through CB_* messages to the handlers here,
 * while most reads go straight to mItems. Select is the common path for choosing an item and sends
 * no notification; UserSelect and UserType add those for the user's own actions. Each handler that
 * adds or removes items must also keep mCurSel on the same item, with -1 for none.
 */
#include "platform/controls/ComboBox.h"

#include "platform/window/SystemMetrics.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CComboBox, platform::ControlWnd)

BEGIN_MESSAGE_MAP(CComboBox, platform::ControlWnd)
ON_WM_CREATE()
ON_WM_WINDOWPOSCHANGING()
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(CB_ADDSTRING, OnAddString)
ON_MESSAGE(CB_INSERTSTRING, OnInsertString)
ON_MESSAGE(CB_DELETESTRING, OnDeleteString)
ON_MESSAGE(CB_RESETCONTENT, OnResetContent)
ON_MESSAGE(CB_GETCOUNT, OnGetCount)
ON_MESSAGE(CB_GETCURSEL, OnGetCurSel)
ON_MESSAGE(CB_SETCURSEL, OnSetCurSel)
ON_MESSAGE(CB_GETLBTEXT, OnGetLBText)
ON_MESSAGE(CB_GETLBTEXTLEN, OnGetLBTextLen)
ON_MESSAGE(CB_FINDSTRING, OnFindString)
ON_MESSAGE(CB_FINDSTRINGEXACT, OnFindStringExact)
ON_MESSAGE(CB_SELECTSTRING, OnSelectString)
ON_MESSAGE(CB_GETITEMDATA, OnGetItemData)
ON_MESSAGE(CB_SETITEMDATA, OnSetItemData)
ON_MESSAGE(CB_LIMITTEXT, OnLimitText)
ON_MESSAGE(CB_SHOWDROPDOWN, OnShowDropDown)
ON_MESSAGE(CB_GETDROPPEDSTATE, OnGetDroppedState)
ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace {
// A null text pointer counts as an empty string, so the handlers can build a std::string from it.
const char* TextOf(LPARAM lParam)
{
    const char* text = reinterpret_cast<const char*>(lParam);
    return text ? text : "";
}
// Goes through the signed type so that an index of -1 sent as a WPARAM comes back as -1.
int IndexOf(WPARAM wParam) { return static_cast<int>(static_cast<intptr_t>(wParam)); }
}  // namespace

// The height a drop-down combo box is made or moved with is its dropped list's; the window itself
// is only its selection field, so that it neither covers nor catches the clicks of the controls
// below it, nor shows the room of its list around the field.
int CComboBox::ClosedHeight() { return HIWORD(static_cast<DWORD>(GetDialogBaseUnits())) + 8; }

int CComboBox::OnCreate(LPCREATESTRUCT cs)
{
    if (ControlWnd::OnCreate(cs) == -1)
        return -1;
    // A simple combo box shows its list all the time and so keeps its full height.
    if (Kind() == CBS_SIMPLE)
        return 0;
    CRect rect;
    GetWindowRect(&rect);
    // Only shrinks: a window already lower than the field keeps its height. SWP_NOMOVE makes the
    // two zeros for the position irrelevant.
    if (rect.Height() > ClosedHeight())
        SetWindowPos(nullptr, 0, 0, rect.Width(), ClosedHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

void CComboBox::OnWindowPosChanging(WINDOWPOS* pos)
{
    // Later resizes are held to the same height: with a closed height of 24, a request for 120
    // becomes 24 and one for 10 stays 10. Under SWP_NOSIZE the height is not in use and is left
    // alone.
    if (pos && Kind() != CBS_SIMPLE && !(pos->flags & SWP_NOSIZE))
        pos->cy = std::min(pos->cy, ClosedHeight());
    ControlWnd::OnWindowPosChanging(pos);
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, kComboBoxClass, "", style | WS_CHILD, rect, parent ? parent->m_hWnd : HWND(), id);
}

int CComboBox::GetLBText(int index, char* buffer) const
{
    // SendMessage is not const, but CB_GETLBTEXT only reads, so the cast changes nothing in the
    // control.
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index),
                                                                      reinterpret_cast<LPARAM>(buffer)));
}

void CComboBox::GetLBText(int index, std::string& text) const
{
    text = mItems.Valid(index) ? mItems.At(index).text : std::string();
}

int CComboBox::GetLBTextLen(int index) const
{
    return mItems.Valid(index) ? static_cast<int>(mItems.At(index).text.size()) : CB_ERR;
}

int CComboBox::FindString(int after, const char* prefix) const
{
    return mItems.Find(after, prefix ? prefix : "", false);
}

int CComboBox::FindStringExact(int after, const char* text) const { return mItems.Find(after, text ? text : "", true); }

DWORD_PTR CComboBox::GetItemData(int index) const
{
    // A bad index gives CB_ERR with all bits set, which looks the same as an item whose data is
    // -1.
    return mItems.Valid(index) ? mItems.At(index).data : static_cast<DWORD_PTR>(CB_ERR);
}

int CComboBox::SetItemData(int index, DWORD_PTR data)
{
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}

void CComboBox::SetEditText(const std::string& text)
{
    // Goes straight to the default procedure. Sending WM_SETTEXT would reach OnSetText, which for
    // a drop-down list calls Select and so comes back here without end.
    CWnd::DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void CComboBox::Select(int index)
{
    // An index out of range means no selection, and the text is then emptied too.
    mCurSel = mItems.Valid(index) ? index : -1;
    SetEditText(mCurSel >= 0 ? mItems.At(mCurSel).text : std::string());
    StateChanged();
}

void CComboBox::UserSelect(int index)
{
    if (!mItems.Valid(index) || !IsWindowEnabled())
        return;
    // The parent may destroy the control while it handles CBN_SELCHANGE; the copied handle shows
    // whether the second notification can still be sent.
    const HWND self = m_hWnd;
    Select(index);
    Notify(CBN_SELCHANGE);
    if (IsWindow(self))
        Notify(CBN_SELENDOK);
}

void CComboBox::UserType(const std::string& typed)
{
    if (Kind() == CBS_DROPDOWNLIST || !IsWindowEnabled())
        return;
    // Text past the limit is cut before it is shown or searched: with a limit of 3, "Paris"
    // becomes "Par".
    std::string text = typed.substr(0, mLimit);
    SetEditText(text);
    // The list follows what was typed when an item matches it whole.
    mCurSel = mItems.Find(-1, text, true);
    StateChanged();
    const HWND self = m_hWnd;
    Notify(CBN_EDITUPDATE);
    if (IsWindow(self))
        Notify(CBN_EDITCHANGE);
}

// Copies the items, selection, limit and dropped state from another combo box; any other class of
// control is ignored.
void CComboBox::AdoptState(ControlWnd& previous)
{
    if (auto* other = dynamic_cast<CComboBox*>(&previous)) {
        mItems = other->mItems;
        mCurSel = other->mCurSel;
        mLimit = other->mLimit;
        mDropped = other->mDropped;
    }
}

LRESULT CComboBox::OnSetText(WPARAM, LPARAM lParam)
{
    // Copied into a string first, as the pointer belongs to the sender.
    const std::string text = TextOf(lParam);
    if (Kind() == CBS_DROPDOWNLIST) {
        // The text of a drop-down list is an item's: the matching item is selected.
        const int index = mItems.Find(-1, text, true);
        if (index < 0)
            return CB_ERR;
        Select(index);
        return TRUE;
    }
    // With an edit field the text is free, so mCurSel stays as it was and the typing limit is not
    // applied.
    SetEditText(text);
    StateChanged();
    return TRUE;
}

LRESULT CComboBox::OnAddString(WPARAM, LPARAM lParam)
{
    const int index = mItems.Add(TextOf(lParam), (GetStyle() & CBS_SORT) != 0);
    // An item placed at or before the selected one pushes it down: with A and C listed and C
    // selected at 1, a sorted B lands at 1 and the selection becomes 2.
    if (mCurSel >= index)
        ++mCurSel;
    StateChanged();
    return index;
}

LRESULT CComboBox::OnInsertString(WPARAM wParam, LPARAM lParam)
{
    const int index = mItems.Insert(IndexOf(wParam), TextOf(lParam));
    if (index < 0)
        return CB_ERR;
    if (mCurSel >= index)
        ++mCurSel;
    StateChanged();
    return index;
}

LRESULT CComboBox::OnDeleteString(WPARAM wParam, LPARAM)
{
    const int index = IndexOf(wParam);
    // Remove gives the number of items left, or a negative value for a bad index, in which case
    // the selection is not touched.
    const int left = mItems.Remove(index);
    if (left < 0)
        return CB_ERR;
    // Deleting the selected item also clears the text. Deleting an earlier one moves the selection
    // up: with 3 selected, removing 1 leaves 2.
    if (mCurSel == index)
        Select(-1);
    else if (mCurSel > index)
        --mCurSel;
    StateChanged();
    return left;
}

LRESULT CComboBox::OnResetContent(WPARAM, LPARAM)
{
    mItems.Clear();
    mCurSel = -1;
    SetEditText("");
    StateChanged();
    return CB_OKAY;
}

LRESULT CComboBox::OnGetCount(WPARAM, LPARAM) { return mItems.Count(); }

LRESULT CComboBox::OnGetCurSel(WPARAM, LPARAM) { return mCurSel; }

LRESULT CComboBox::OnSetCurSel(WPARAM wParam, LPARAM)
{
    const int index = IndexOf(wParam);
    // Select runs even for a bad index, so CB_SETCURSEL with -1 clears the selection and text
    // although it returns CB_ERR.
    Select(index);
    return mItems.Valid(index) ? index : CB_ERR;
}

LRESULT CComboBox::OnGetLBText(WPARAM wParam, LPARAM lParam)
{
    const int index = IndexOf(wParam);
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (!mItems.Valid(index) || !buffer)
        return CB_ERR;
    const std::string& text = mItems.At(index).text;
    // Copies the terminating zero as well, so the caller's buffer must hold the length from
    // CB_GETLBTEXTLEN plus one.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

LRESULT CComboBox::OnGetLBTextLen(WPARAM wParam, LPARAM) { return GetLBTextLen(IndexOf(wParam)); }

LRESULT CComboBox::OnFindString(WPARAM wParam, LPARAM lParam) { return FindString(IndexOf(wParam), TextOf(lParam)); }

LRESULT CComboBox::OnFindStringExact(WPARAM wParam, LPARAM lParam)
{
    return FindStringExact(IndexOf(wParam), TextOf(lParam));
}

LRESULT CComboBox::OnSelectString(WPARAM wParam, LPARAM lParam)
{
    const int index = FindString(IndexOf(wParam), TextOf(lParam));
    // When nothing matches, the old selection and text remain.
    if (index < 0)
        return CB_ERR;
    Select(index);
    return index;
}

LRESULT CComboBox::OnGetItemData(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(GetItemData(IndexOf(wParam))); }

LRESULT CComboBox::OnSetItemData(WPARAM wParam, LPARAM lParam)
{
    const int index = IndexOf(wParam);
    if (!mItems.Valid(index))
        return CB_ERR;
    mItems.At(index).data = static_cast<DWORD_PTR>(lParam);
    return CB_OKAY;
}

LRESULT CComboBox::OnLimitText(WPARAM wParam, LPARAM)
{
    // Zero lifts the limit, back to the value mLimit starts with. Text already in the field is not
    // shortened.
    mLimit = wParam == 0 ? 0x7FFFFFFEu : static_cast<UINT>(wParam);
    return TRUE;
}

LRESULT CComboBox::OnShowDropDown(WPARAM wParam, LPARAM)
{
    // A request for the state already in force ends here, so the parent gets one notification for
    // each real change.
    if (Kind() == CBS_SIMPLE || mDropped == (wParam != 0))
        return TRUE;
    // The new state is stored before Notify, so a parent that asks for CB_GETDROPPEDSTATE in its
    // handler gets the new answer.
    mDropped = wParam != 0;
    StateChanged();
    Notify(mDropped ? CBN_DROPDOWN : CBN_CLOSEUP);
    return TRUE;
}

LRESULT CComboBox::OnGetDroppedState(WPARAM, LPARAM) { return mDropped ? TRUE : FALSE; }

// Asks the dialog to leave characters and arrow keys to this control instead of using them to move
// the focus.
LRESULT CComboBox::OnGetDlgCode(WPARAM, LPARAM) { return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL; }

void CComboBox::OnSetFocus(CWnd* oldFocus)
{
    CWnd::OnSetFocus(oldFocus);
    Notify(CBN_SETFOCUS);
}

void CComboBox::OnKillFocus(CWnd* newFocus)
{
    CWnd::OnKillFocus(newFocus);
    Notify(CBN_KILLFOCUS);
}
