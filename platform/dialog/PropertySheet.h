// Property sheets: a window with a tab control and one page per tab; each page is a child dialog
// made from its template when it is first shown. Changing tabs asks the page being left
// (OnKillActive, which checks its data: a failure keeps it) and tells the new one (OnSetActive).
// A modeless sheet (Create) has no buttons; a modal one (DoModal) has OK, Cancel and Apply: OK
// and Apply check the active page, then run every made page's OnOK (OnApply), and OK ends the
// sheet with IDOK. The caption is a text or a string by number.
#pragma once

#include "platform/controls/TabCtrl.h"
#include "platform/dialog/Dialog.h"

#include <string>
#include <vector>

class CPropertySheet;

constexpr UINT ID_APPLY_NOW = 0x3021;
constexpr UINT AFX_IDC_TAB_CONTROL = 0x3020;
constexpr int PSBTN_OK = 1;
constexpr int PSBTN_CANCEL = 2;
constexpr int PSBTN_APPLYNOW = 3;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)

public:
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);

    // The page is about to show (TRUE to let it) or to be left (FALSE keeps it: its data failed).
    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    // The sheet's OK or Apply: the page takes its data (OnApply runs OnOK and answers TRUE).
    void OnOK() override;
    void OnCancel() override;
    virtual BOOL OnApply();
    bool IsModified() const { return mModified; }
    // The tab's text: the caption string given, else the template's caption.
    std::string TabCaption() const;

private:
    friend class CPropertySheet;
    // Makes the page's window inside the sheet at `display` (the sheet's client coordinates).
    BOOL CreatePage(CPropertySheet& sheet, const RECT& display);

    UINT mCaptionId;
    bool mModified = false;
};

class CPropertySheet : public CDialog {
    DECLARE_DYNAMIC(CPropertySheet)

public:
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(const char* caption, CWnd* parent = nullptr, UINT selectPage = 0);

    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(mPages.size()); }
    CPropertyPage* GetPage(int index) const;
    CPropertyPage* GetActivePage() const { return GetPage(mActive); }
    int GetActiveIndex() const { return mActive; }
    int GetPageIndex(const CPropertyPage* page) const;
    // Shows page `index` (making it first); FALSE when the page being left keeps the focus.
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
    CTabCtrl* GetTabControl() const { return mTabs; }
    // Modeless; style -1 gives a popup with caption and system menu, shown.
    BOOL Create(CWnd* parent = nullptr, DWORD style = static_cast<DWORD>(-1), DWORD exStyle = 0);
    INT_PTR DoModal() override;
    BOOL PressButton(int button);

protected:
    void PostNcDestroy() override;
    afx_msg LRESULT OnNotify(WPARAM, LPARAM);
    afx_msg void OnSheetOK();
    afx_msg void OnSheetCancel();
    afx_msg void OnApplyNow();
    DECLARE_MESSAGE_MAP()

private:
    // A sheet has no template of its own.
    using CDialog::Create;
    BOOL Build(CWnd* parent, DWORD style, DWORD exStyle, bool withButtons);
    // Runs the pages' OnOK through OnApply after the active page accepted its data.
    bool Apply();

    std::string mCaption;
    std::vector<CPropertyPage*> mPages;
    CTabCtrl* mTabs = nullptr;
    RECT mDisplay;  // where pages go, in the sheet's client coordinates
    int mActive = -1;
    UINT mStartPage;
};
