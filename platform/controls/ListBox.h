// The list box control ("ListBox"): strings with item data, sorted with LBS_SORT; one selection,
// or several with LBS_MULTIPLESEL / LBS_EXTENDEDSEL; tab stops with LBS_USETABSTOPS, given in
// dialog units (a quarter of the dialog base width each) and kept in pixels. With LBS_NOTIFY
// the user's selection sends LBN_SELCHANGE and a double click LBN_DBLCLK; focus sends
// LBN_SETFOCUS and LBN_KILLFOCUS.
#pragma once

#include "platform/controls/ControlMessages.h"
#include "platform/controls/ControlWnd.h"
#include "platform/controls/ItemList.h"

#include <functional>
#include <string>
#include <vector>

class CListBox : public platform::ControlWnd {
    DECLARE_DYNCREATE(CListBox)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int AddString(const char* text) { return Send(LB_ADDSTRING, 0, text); }
    int InsertString(int index, const char* text) { return Send(LB_INSERTSTRING, static_cast<WPARAM>(index), text); }
    int DeleteString(UINT index) { return Send(LB_DELETESTRING, index, nullptr); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCount() const { return mItems.Count(); }
    int GetCurSel() const;
    int SetCurSel(int index) { return Send(LB_SETCURSEL, static_cast<WPARAM>(index), nullptr); }
    int GetSel(int index) const;
    int SetSel(int index, BOOL select = TRUE);
    int GetText(int index, char* buffer) const;
    void GetText(int index, std::string& text) const;
    int GetTextLen(int index) const;
    int FindString(int after, const char* prefix) const;
    int FindStringExact(int after, const char* text) const;
    int SelectString(int after, const char* prefix)
    {
        return Send(LB_SELECTSTRING, static_cast<WPARAM>(after), prefix);
    }
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    int GetTopIndex() const { return mTop; }
    BOOL SetTabStops(int count, const int* stops);
    // The tab stops in pixels from the left edge.
    const std::vector<int>& TabStopPixels() const { return mTabStops; }

    // What the user's click on item `index` does (with Ctrl in an extended list, or any click in a
    // multiple-selection list, it toggles the item); LBN_SELCHANGE with LBS_NOTIFY.
    void UserSelect(int index, bool toggle = false);
    // A double click on item `index`: the selection, then LBN_DBLCLK with LBS_NOTIFY.
    void UserDoubleClick(int index);

protected:
    void AdoptState(ControlWnd& previous) override;

    afx_msg LRESULT OnAddString(WPARAM, LPARAM);
    afx_msg LRESULT OnInsertString(WPARAM, LPARAM);
    afx_msg LRESULT OnDeleteString(WPARAM, LPARAM);
    afx_msg LRESULT OnResetContent(WPARAM, LPARAM);
    afx_msg LRESULT OnGetCount(WPARAM, LPARAM);
    afx_msg LRESULT OnGetCurSel(WPARAM, LPARAM);
    afx_msg LRESULT OnSetCurSel(WPARAM, LPARAM);
    afx_msg LRESULT OnGetSel(WPARAM, LPARAM);
    afx_msg LRESULT OnSetSel(WPARAM, LPARAM);
    afx_msg LRESULT OnGetSelCount(WPARAM, LPARAM);
    afx_msg LRESULT OnGetSelItems(WPARAM, LPARAM);
    afx_msg LRESULT OnGetText(WPARAM, LPARAM);
    afx_msg LRESULT OnGetTextLen(WPARAM, LPARAM);
    afx_msg LRESULT OnFindString(WPARAM, LPARAM);
    afx_msg LRESULT OnFindStringExact(WPARAM, LPARAM);
    afx_msg LRESULT OnSelectString(WPARAM, LPARAM);
    afx_msg LRESULT OnGetItemData(WPARAM, LPARAM);
    afx_msg LRESULT OnSetItemData(WPARAM, LPARAM);
    afx_msg LRESULT OnGetTopIndex(WPARAM, LPARAM);
    afx_msg LRESULT OnSetTopIndex(WPARAM, LPARAM);
    afx_msg LRESULT OnSetTabStops(WPARAM, LPARAM);
    afx_msg LRESULT OnGetDlgCode(WPARAM, LPARAM);
    afx_msg void OnSetFocus(CWnd* oldFocus);
    afx_msg void OnKillFocus(CWnd* newFocus);
    DECLARE_MESSAGE_MAP()

private:
    int Send(UINT message, WPARAM wParam, const char* text)
    {
        return static_cast<int>(SendMessage(message, wParam, reinterpret_cast<LPARAM>(text)));
    }
    bool MultiSelect() const { return (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    void SelectOnly(int index);

    platform::ItemList mItems;
    int mCurSel = -1;  // the single selection, or the caret item of a multiple-selection list
    int mTop = 0;
    std::vector<int> mTabStops;
};

namespace platform {
// The pixels of list box tab stops given in dialog units, for a dialog base width of `baseWidth`:
// each stop is stop * baseWidth / 4; no stops gives one every 32 units, one stop a stop every
// that many units (listed as far as `width` pixels).
std::vector<int> TabStopsInPixels(const std::vector<int>& dialogUnits, int baseWidth, int width);

// A piece of an item's text between tabs and where it starts, in pixels from the text's start.
struct TabbedPiece {
    int x = 0;
    std::string text;
    bool operator==(const TabbedPiece&) const = default;
};
// Splits `text` at its tabs: each tab moves on to the first stop beyond the text before it, and
// past the last stop by the width of a space. `width` measures a piece of text in pixels. Empty
// pieces (between two tabs) are left out.
std::vector<TabbedPiece> TabbedPieces(const std::string& text, const std::vector<int>& stops,
                                      const std::function<int(const std::string&)>& width);
}  // namespace platform
