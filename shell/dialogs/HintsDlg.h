// The hint of the day's modeless dialog: template 102 of the resource module with the check box
// that keeps the hints on (1000), the next-hint button (1260) and a text display (1001) made over
// the space above the OK button, drawing only the interface language's scripts. OK and Cancel ask
// the main frame (message 9770) to keep the state and close the hints; message 9771 repaints the
// dialog and dispatches its pending messages. The dialog deletes itself when its window goes,
// after its own handlers have returned, and tells its `Hints` then.
#pragma once

#include "platform/dialog/Dialog.h"

#include <cstdint>
#include <memory>

class Hints;
class UnicodeStatic;

class HintsDlg : public CDialog {
    DECLARE_DYNAMIC(HintsDlg)

public:
    HintsDlg(Hints& hints, CWnd* parent, int showFlag, uint32_t scriptMask);
    ~HintsDlg() override;

    // Makes the modeless window; false when the template is missing.
    bool CreateModeless();
    // Destroys the window (which deletes this object).
    void Close();
    // The check box's state; the flag given at creation while there is no window.
    int GetShowFlag() const;
    UnicodeStatic* GetDisplay() const { return mDisplay.get(); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    afx_msg void OnNextHint();
    afx_msg LRESULT OnPump(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void AskFrameToClose();

    Hints* mHints;
    CWnd* mParent;
    int mShowFlag;
    uint32_t mScriptMask;
    std::unique_ptr<UnicodeStatic> mDisplay;
};
