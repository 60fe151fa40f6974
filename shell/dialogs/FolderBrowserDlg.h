// The navigation that the two folder browsers share (MediaFolderBrowserDlg, TitleFolderBrowserDlg):
// a combo box of the drives and of the levels of the current folder (1341), the list of the current
// folder's sub-folders (1339) and a picture button that goes up one level (placed where 1340 is).
//
// Drives are the platform's drive table: "A:" and "B:" are always listed, C to Z only when mapped
// and present; making a drive current changes to its folder. The current folder always ends with
// a separator: "\" for a drive path ("C:\A\"), "/" for a folder of this machine outside the drive
// table (the program folder). Every refill runs with the busy flag set, and the list, combo and
// button handlers return at once while it is.
#pragma once

#include "platform/dialog/Dialog.h"

#include <memory>
#include <string>
#include <vector>

class CComboBox;
class CListBox;
class CPictBtn;

namespace folderbrowse {

// The folder's levels, outermost first, each without its final separator, the drive or root
// itself left out: "C:\A\B\" gives "C:\A" and "C:\A\B".
std::vector<std::string> FolderLevels(const std::string& folder);
// One level up; a drive's root ("C:\") and "/" stay as they are.
std::string ParentFolder(const std::string& folder);
// The folder with exactly one separator at its end.
std::string WithSeparator(const std::string& folder);
// The drive number (1 = A ... 26 = Z) a text begins with ("C:..."), 0 when it names none.
int DriveOf(const std::string& text);

}  // namespace folderbrowse

class FolderBrowserDlg : public CDialog {
public:
    static constexpr int kTabStops = 36;

    FolderBrowserDlg(UINT templateId, CWnd* parent);
    ~FolderBrowserDlg() override;

    const std::string& GetCurrentFolder() const { return mCurrentFolder; }
    // The caption and initial folder of the next run (or of a browser made modeless).
    void Prepare(const std::string& caption, const std::string& initialFolder);

protected:
    // Keeps the caption and initial folder and runs the dialog modally.
    INT_PTR RunBrowser(const std::string& caption, const std::string& initialFolder);
    BOOL OnInitDialog() override;
    // The dialog's own controls, made before the first fill.
    virtual void PrepareControls() {}
    // Runs with each folder-list fill, after the current folder became the current directory.
    virtual void OnFolderEntered() {}

    void FillDrives();
    void FillFolders();
    void Refill();
    CComboBox* Drives() const;
    CListBox* Folders() const;

    afx_msg void OnFolderSelected();
    afx_msg void OnUp();
    afx_msg void OnDriveSelected();
    afx_msg void OnDriveEditChange();
    afx_msg void OnDriveEditUpdate();
    afx_msg void OnDoubleClickNothing();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    std::string mCurrentFolder;
    std::string mWorkFolder;
    std::string mCaption;
    std::string mInitialFolder;
    int mSelectedIndex = -1;
    int mLastGoodIndex = 0;
    int mDriveTried = 0;
    bool mBusy = false;
    std::unique_ptr<CPictBtn> mUpButton;

private:
    void PutBackDriveText();
};
