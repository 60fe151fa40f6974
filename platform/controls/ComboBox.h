// The combo box control ("ComboBox") of the three kinds: simple (CBS_SIMPLE) and drop-down
// (CBS_DROPDOWN) with an edit field, drop-down list (CBS_DROPDOWNLIST) whose text is always the
// selected item's. The list is sorted with CBS_SORT. The user's choice of an item sends
// CBN_SELCHANGE then CBN_SELENDOK; typing in the edit field sends CBN_EDITUPDATE then
// CBN_EDITCHANGE; focus sends CBN_SETFOCUS and CBN_KILLFOCUS. The window text is the edit text.
#pragma once

#include "platform/controls/ControlMessages.h"
#include "platform/controls/ControlWnd.h"
#include "platform/controls/ItemList.h"

#include <string>

class CComboBox : public platform::ControlWnd {
    DECLARE_DYNCREATE(CComboBox)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int AddString(const char* text) { return Send(CB_ADDSTRING, 0, text); }
    int InsertString(int index, const char* text) { return Send(CB_INSERTSTRING, static_cast<WPARAM>(index), text); }
    int DeleteString(UINT index) { return Send(CB_DELETESTRING, index, nullptr); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return mItems.Count(); }
    int GetCurSel() const { return mCurSel; }
    int SetCurSel(int index) { return Send(CB_SETCURSEL, static_cast<WPARAM>(index), nullptr); }
    int GetLBText(int index, char* buffer) const;
    void GetLBText(int index, std::string& text) const;
    int GetLBTextLen(int index) const;
    int FindString(int after, const char* prefix) const;
    int FindStringExact(int after, const char* text) const;
    int SelectString(int after, const char* prefix)
    {
        return Send(CB_SELECTSTRING, static_cast<WPARAM>(after), prefix);
    }
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    BOOL LimitText(int limit) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(limit))); }
    DWORD Kind() const { return GetStyle() & 0x3; }

    // The user picks item `index` from the list.
    void UserSelect(int index);
    // The user types `text` over the edit field (not in a drop-down list); CBN_EDITUPDATE and
    // CBN_EDITCHANGE follow.
    void UserType(const std::string& text);

protected:
    void AdoptState(ControlWnd& previous) override;
    // The selection field's height: what a drop-down kind's window keeps of any height given it.
    static int ClosedHeight();

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnWindowPosChanging(WINDOWPOS* pos);
    afx_msg LRESULT OnSetText(WPARAM, LPARAM);
    afx_msg LRESULT OnAddString(WPARAM, LPARAM);
    afx_msg LRESULT OnInsertString(WPARAM, LPARAM);
    afx_msg LRESULT OnDeleteString(WPARAM, LPARAM);
    afx_msg LRESULT OnResetContent(WPARAM, LPARAM);
    afx_msg LRESULT OnGetCount(WPARAM, LPARAM);
    afx_msg LRESULT OnGetCurSel(WPARAM, LPARAM);
    afx_msg LRESULT OnSetCurSel(WPARAM, LPARAM);
    afx_msg LRESULT OnGetLBText(WPARAM, LPARAM);
    afx_msg LRESULT OnGetLBTextLen(WPARAM, LPARAM);
    afx_msg LRESULT OnFindString(WPARAM, LPARAM);
    afx_msg LRESULT OnFindStringExact(WPARAM, LPARAM);
    afx_msg LRESULT OnSelectString(WPARAM, LPARAM);
    afx_msg LRESULT OnGetItemData(WPARAM, LPARAM);
    afx_msg LRESULT OnSetItemData(WPARAM, LPARAM);
    afx_msg LRESULT OnLimitText(WPARAM, LPARAM);
    afx_msg LRESULT OnShowDropDown(WPARAM, LPARAM);
    afx_msg LRESULT OnGetDroppedState(WPARAM, LPARAM);
    afx_msg LRESULT OnGetDlgCode(WPARAM, LPARAM);
    afx_msg void OnSetFocus(CWnd* oldFocus);
    afx_msg void OnKillFocus(CWnd* newFocus);
    DECLARE_MESSAGE_MAP()

private:
    int Send(UINT message, WPARAM wParam, const char* text)
    {
        return static_cast<int>(SendMessage(message, wParam, reinterpret_cast<LPARAM>(text)));
    }
    // Selects `index` (-1: none) and shows its text in the edit field.
    void Select(int index);
    void SetEditText(const std::string& text);

    platform::ItemList mItems;
    int mCurSel = -1;
    UINT mLimit = 0x7FFFFFFEu;
    bool mDropped = false;
};
