// The tab control ("SysTabControl32"): a row of tabs with texts and item data, one selected.
// TCM_SETCURSEL selects without telling anyone; the user's choice asks the parent first with
// WM_NOTIFY TCN_SELCHANGING (a nonzero answer keeps the old tab), then tells it TCN_SELCHANGE.
// AdjustRect converts between the control's rectangle and the display area under the tabs.
#pragma once

#include "platform/controls/ControlMessages.h"
#include "platform/controls/ControlWnd.h"

#include <string>
#include <vector>

constexpr UINT TCM_GETITEM = 0x1305;
constexpr UINT TCM_SETITEM = 0x1306;
constexpr UINT TCM_GETITEMRECT = 0x130A;
constexpr UINT TCM_ADJUSTRECT = 0x1328;
constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_PARAM = 0x0008;

struct TCITEM {
    UINT mask = 0;
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = -1;
    LPARAM lParam = 0;
};

class CTabCtrl : public platform::ControlWnd {
    DECLARE_DYNCREATE(CTabCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    LONG InsertItem(int index, const char* text, LPARAM data = 0);
    BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(index))); }
    int GetItemCount() const { return static_cast<int>(mItems.size()); }
    int GetCurSel() const { return mCurSel; }
    int SetCurSel(int index) { return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(index))); }
    std::string GetItemText(int index) const;
    LPARAM GetItemData(int index) const;
    // Display area from the control's rectangle (`larger` FALSE) or the reverse (TRUE).
    void AdjustRect(BOOL larger, RECT* rect) const;
    BOOL GetItemRect(int index, RECT* rect) const;
    // The user's click on tab `index`.
    void UserSelect(int index);

protected:
    void AdoptState(ControlWnd& previous) override;
    afx_msg LRESULT OnInsertItem(WPARAM, LPARAM);
    afx_msg LRESULT OnDeleteItem(WPARAM, LPARAM);
    afx_msg LRESULT OnDeleteAllItems(WPARAM, LPARAM);
    afx_msg LRESULT OnGetItemCount(WPARAM, LPARAM);
    afx_msg LRESULT OnGetCurSel(WPARAM, LPARAM);
    afx_msg LRESULT OnSetCurSel(WPARAM, LPARAM);
    afx_msg LRESULT OnGetItem(WPARAM, LPARAM);
    afx_msg LRESULT OnSetItem(WPARAM, LPARAM);
    afx_msg LRESULT OnAdjustRect(WPARAM, LPARAM);
    afx_msg LRESULT OnGetItemRect(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    struct Item {
        std::string text;
        LPARAM data = 0;
    };
    LRESULT NotifyParent(int code);
    int TabHeight() const;

    std::vector<Item> mItems;
    int mCurSel = -1;
};
