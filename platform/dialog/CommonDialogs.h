// The common dialogs: open and save file (filters as "Text Files (*.txt)|*.txt||", a default
// extension, the overwrite-prompt, file-must-exist and path-must-exist flags, a starting folder),
// print setup and a folder chooser. Each keeps its flags and answer itself and asks the screen
// presence only for a path (platform/window/FileChooser.h); without a display the dialog is
// cancelled. A chosen path is checked against the flags (a refusal is told in a box and the user
// chooses again). While MessageBoxScript is active they take scripted answers like every modal
// dialog (platform/ui/DialogScript.h): AnswerFileDialog gives a path as if the user chose it.
#pragma once

#include "platform/dialog/Dialog.h"
#include "platform/ui/DialogScript.h"
#include "platform/window/FileChooser.h"

#include <string>
#include <utility>
#include <vector>

// OPENFILENAME flags with their Windows values.
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_LONGNAMES = 0x00200000;

// PRINTDLG flags.
constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;

// The base of the common dialogs: modal without a template of the program's.
class CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)

public:
    explicit CCommonDialog(CWnd* parent) : CDialog(0, parent) {}
    INT_PTR DoModal() override;
    // The user chose `path`: FALSE when the dialog's flags refuse it (the user was told why and
    // the dialog stays open), else the dialog ends with IDOK.
    virtual BOOL SubmitPath(const std::string& path);

protected:
    // Asks the presence for a path, and again after a refusal; IDOK or IDCANCEL.
    virtual INT_PTR RunChooser();
    // The caption shown and recorded.
    virtual std::string Title() const { return {}; }
};

struct OPENFILENAME {
    DWORD Flags = 0;
    DWORD nFilterIndex = 1;  // 1-based
    std::string lpstrInitialDir;
    std::string lpstrTitle;
};

class CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)

public:
    CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension = nullptr, LPCSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr, CWnd* parent = nullptr);

    OPENFILENAME m_ofn;

    BOOL SubmitPath(const std::string& path) override;
    // The answer: the whole path, the name with its extension, the extension, the name without it.
    std::string GetPathName() const { return mPath; }
    std::string GetFileName() const;
    std::string GetFileExt() const;
    std::string GetFileTitle() const;

protected:
    INT_PTR RunChooser() override;
    std::string Title() const override;

private:
    bool mOpen;
    std::string mDefaultExtension;
    std::string mPath;
    std::vector<std::pair<std::string, std::string>> mFilters;
};

struct PRINTDLG {
    DWORD Flags = 0;
    WORD nFromPage = 1;
    WORD nToPage = 1;
    WORD nMinPage = 1;
    WORD nMaxPage = 1;
    WORD nCopies = 1;
};

// Print setup and the print dialog: the printer backend's chooser (on a display, the system's
// print dialog) lets the user choose the printer, the copies and, unless PD_NOPAGENUMS, a page
// range; where no chooser can be shown it answers IDOK with the printer selected so far (at
// first the default printer, kDefaultPrinterName). On IDOK the chosen printer, its output file
// and the copies become the layer's selected printer (platform/gdi/PrintJob.h), which the print
// commands print on.
class CPrintDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CPrintDialog)

public:
    explicit CPrintDialog(BOOL printSetupOnly, DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS,
                          CWnd* parent = nullptr);

    INT_PTR DoModal() override;

    PRINTDLG m_pd;
    std::string GetDeviceName() const { return mDevice; }
    BOOL PrintAll() const { return (m_pd.Flags & (PD_SELECTION | PD_PAGENUMS)) == 0; }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }
    // A scripted answer may choose another printer, or print to a file (a PDF) instead.
    void SetDeviceName(const std::string& device) { mDevice = device; }
    void SetOutputFile(const std::string& path) { mOutputFile = path; }
    std::string GetOutputFile() const { return mOutputFile; }

protected:
    INT_PTR RunChooser() override;
    std::string Title() const override { return (m_pd.Flags & PD_PRINTSETUP) ? "Print Setup" : "Print"; }

private:
    std::string mDevice;
    std::string mOutputFile;
};

// A folder chooser: the answer is a folder that exists.
class CFolderDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFolderDialog)

public:
    explicit CFolderDialog(const std::string& title = {}, const std::string& startFolder = {}, CWnd* parent = nullptr);
    BOOL SubmitPath(const std::string& path) override;
    std::string GetFolderPath() const { return mFolder; }

protected:
    INT_PTR RunChooser() override;
    std::string Title() const override { return mTitle; }

private:
    std::string mTitle;
    std::string mStart;
    std::string mFolder;
};

namespace platform {
// The printer the print dialogs answer with.
inline constexpr const char* kDefaultPrinterName = "PDF";
// A scripted answer step: the user chooses `path` in a common dialog (refused paths leave it open).
DialogStep AnswerFileDialog(const std::string& path);
// A scripted answer step: the user cancels the dialog.
DialogStep CancelDialog();
// Splits "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||" into (description, patterns) pairs.
std::vector<std::pair<std::string, std::string>> ParseFileFilter(const std::string& filter);
}  // namespace platform
