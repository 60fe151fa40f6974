// Dialogs made from the resource module's templates by number (the framework's resource handle,
// else the executable). The dialog and its controls are placed in dialog units: x and widths in
// quarters, y and heights in eighths of the dialog base units (GetDialogBaseUnits). Controls keep
// their ids; each is made by its class name's window factory (platform/controls).
//
// DoModal disables the owner, shows the dialog and runs a modal loop that keeps dispatching
// sends, posts and timers until EndDialog, then destroys the dialog and answers its result (-1
// when the template is missing). Create makes a modeless dialog, shown when its template says
// WS_VISIBLE. WM_INITDIALOG runs OnInitDialog, which fills the controls (UpdateData(FALSE)); IDOK
// runs OnOK (data exchange and validation, then EndDialog(IDOK); a failure keeps the dialog
// open), IDCANCEL and WM_CLOSE run OnCancel. In a dialog, Enter clicks the default button (IDOK
// without one) and Escape gives IDCANCEL, unless the focused control wants the key; Tab moves
// between the WS_TABSTOP controls.
//
// While MessageBoxScript is active, modal dialogs take scripted answers (platform/ui/DialogScript.h).
#pragma once

#include "platform/resource/DialogTemplate.h"
#include "platform/window/Wnd.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CDataExchange;
class CFont;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Modeless: makes the dialog of template `templateId` (the one given at construction when 0).
    virtual BOOL Create(UINT templateId = 0, CWnd* parent = nullptr);
    virtual INT_PTR DoModal();
    // Ends a modal run with `result`; a modeless dialog is hidden.
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // Data exchange: FALSE fills the controls from the members, TRUE reads and checks them; FALSE
    // when a check failed (the user was told and the control has the focus).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    UINT TemplateId() const { return mTemplateId; }
    // Whether the dialog runs modally now, and the result EndDialog set.
    bool InModalLoop() const { return mModal && !mEnded; }
    INT_PTR Result() const { return mResult; }

    // Converts a rectangle from dialog units to pixels.
    void MapDialogRect(RECT* rect) const;
    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl();
    void PrevDlgCtrl();
    // The default push button's id (IDOK when no button has BS_DEFPUSHBUTTON).
    int GetDefID() const;

    // The items by id.
    void SetDlgItemText(int id, const char* text);
    std::string GetDlgItemTextString(int id) const;
    int GetDlgItemText(int id, char* buffer, int size) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // A dialog erases its background itself (its class has no brush): with the brush it answers to
    // WM_CTLCOLORDLG, else in the window colour its pixels start with, so that what a dialog draws
    // transparently (a heading, a message) never stays under the next text.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void DoDataExchange(CDataExchange* dx);
    // Makes the window and its controls from `tpl`; FALSE when a control or the window failed.
    BOOL CreateFromTemplate(const platform::DialogTemplate& tpl, CWnd* parentOrOwner);
    // A modal run: disables the owner, makes the window with `create`, runs RunModal, then destroys
    // the window, enables and activates the owner again; answers the result (-1 when not made).
    INT_PTR RunModalWith(const std::function<BOOL(CWnd* owner)>& create);
    // The modal loop, or under a script the scripted answer; then the record.
    void RunModal();
    // The window's owner for a modal run: the parent given, else the active window.
    CWnd* ModalOwner() const;
    // The extended style a dialog window of this style is made with: a DS_SYSMODAL top-level
    // dialog stays above every other window (WS_EX_TOPMOST), as the system makes it.
    static DWORD WindowExStyle(DWORD style, DWORD exStyle);

    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
    afx_msg void OnClose();
    afx_msg LRESULT OnGetDlgCode(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    UINT mTemplateId = 0;
    CWnd* mParent = nullptr;

    bool mModal = false;
    bool mEnded = false;
    INT_PTR mResult = 0;

private:
    void RunScripted();
    // The menu bar of a template that names one, made with the window.
    void DestroyTemplateMenu();
    // The next or previous WS_TABSTOP control after `from`, going round.
    CWnd* NextTabStop(CWnd* from, bool forward) const;

    HMENU mMenu;
    // The template's FONT, given to the dialog and its controls with WM_SETFONT.
    std::unique_ptr<CFont> mTemplateFont;
};

// The Windows calls on dialog handles.
BOOL EndDialog(HWND dialog, INT_PTR result);
BOOL MapDialogRect(HWND dialog, RECT* rect);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);

namespace platform {
// The class name of dialog windows.
inline constexpr const char* kDialogClass = "#32770";
// Dialog units to pixels with the dialog base units.
RECT DialogUnitsToPixels(const RECT& units);
}  // namespace platform
