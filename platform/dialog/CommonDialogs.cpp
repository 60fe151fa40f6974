/*
 * Runs the file, folder and print dialogs, answered either by a script or by a chooser on the
 * screen. For files and folders both routes meet in SubmitPath, which checks the path, stores it
 * and ends the dialog, or refuses it and leaves the stored answer as it was. The print dialog
 * takes no path there: its chooser or a scripted step fills its fields, and its DoModal passes
 * them to the shared printer selection after IDOK.
 */
#include "platform/dialog/CommonDialogs.h"

#include "platform/fs/Paths.h"
#include "platform/gdi/PrintJob.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ScreenPresence.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFolderDialog, CCommonDialog)

namespace {

namespace fs = std::filesystem;

// The last component of a Windows or Linux path.
std::string NameOf(const std::string& path)
{
    // Either separator counts, so "a\b/c.txt" gives "c.txt". A path that ends in a separator gives
    // an empty name.
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Exists(const std::string& path, bool folder)
{
    // A path that resolves to nothing counts as absent. The error_code overloads turn a file
    // system error into false instead of an exception.
    const std::string real = platform::ResolvePath(path);
    std::error_code error;
    return !real.empty() && (folder ? fs::is_directory(real, error) : fs::exists(real, error));
}

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos)
        return ".";
    // A separator at the start is kept, so "/a.txt" gives "/" and not an empty folder.
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

int Tell(const std::string& text, const std::string& caption, UINT type)
{
    return MessageBox(HWND(), text.c_str(), caption.c_str(), type);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> platform::ParseFileFilter(const std::string& filter)
{
    std::vector<std::pair<std::string, std::string>> out;
    size_t at = 0;
    // "Text Files (*.txt)|*.txt||" yields one pair; the scan then stands on the last bar, where
    // the empty description stops it. A description with no bar after it is dropped, while
    // patterns without a closing bar run to the end of the string.
    while (at < filter.size()) {
        const size_t bar = filter.find('|', at);
        if (bar == std::string::npos || bar == at)
            break;
        const size_t end = filter.find('|', bar + 1);
        const std::string patterns =
            filter.substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1);
        out.emplace_back(filter.substr(at, bar - at), patterns);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return out;
}

platform::DialogStep platform::AnswerFileDialog(const std::string& path)
{
    // The step holds its own copy of the path, so it can run after the caller's string is gone.
    // The cast makes it do nothing on a dialog that is not a common dialog.
    return [path](CDialog& dialog) {
        if (auto* common = dynamic_cast<CCommonDialog*>(&dialog))
            common->SubmitPath(path);
    };
}

platform::DialogStep platform::CancelDialog()
{
    return [](CDialog& dialog) { dialog.EndDialog(IDCANCEL); };
}

// ---- the common base ----

INT_PTR CCommonDialog::DoModal()
{
    // The state is reset on each run, so one object can be shown again. IDCANCEL stands until the
    // dialog is ended with another result.
    mModal = true;
    mEnded = false;
    mResult = IDCANCEL;
    if (platform::MessageBoxScript::Active()) {
        // Without a scripted answer the dialog counts as cancelled and is not recorded as left
        // open; that mark is for steps that ran out before the dialog ended.
        const auto steps = platform::DialogScript::TakeAnswer();
        if (steps)
            for (const platform::DialogStep& step : *steps) {
                // Steps that remain after the dialog has ended are skipped.
                if (mEnded)
                    break;
                step(*this);
                // Messages posted by a step are handled before the next step looks at the dialog.
                platform::PumpMessages();
            }
        const bool leftOpen = steps && !mEnded;
        if (!mEnded)
            mResult = IDCANCEL;
        platform::DialogScript::Record({0, Title(), mResult, leftOpen});
    } else {
        // On this route the chooser's return value is the result, whatever EndDialog was given
        // inside SubmitPath.
        mResult = RunChooser();
    }
    mModal = false;
    mEnded = true;
    return mResult;
}

// The base refuses any path, so a path step sent to a dialog without its own SubmitPath, such as
// the print dialog, leaves it open.
BOOL CCommonDialog::SubmitPath(const std::string&) { return FALSE; }

INT_PTR CCommonDialog::RunChooser() { return IDCANCEL; }

// ---- open and save ----

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent)
    : CCommonDialog(parent), mOpen(openFileDialog != 0), mDefaultExtension(defaultExtension ? defaultExtension : ""),
      mPath(fileName ? fileName : ""), mFilters(platform::ParseFileFilter(filter ? filter : ""))
{
    m_ofn.Flags = flags;
}

std::string CFileDialog::Title() const
{
    if (!m_ofn.lpstrTitle.empty())
        return m_ofn.lpstrTitle;
    return mOpen ? "Open" : "Save As";
}

BOOL CFileDialog::SubmitPath(const std::string& chosen)
{
    std::string path = chosen;
    // The extension is added before the checks, so they test the name that will be returned. With
    // "txt", "report" becomes "report.txt" but "report.v2" stays. Looking only at the last
    // component keeps a dot in a folder name from counting.
    if (!mDefaultExtension.empty() && NameOf(path).find('.') == std::string::npos)
        path += "." + mDefaultExtension;
    const bool exists = Exists(path, false);
    const DWORD flags = m_ofn.Flags;
    if (mOpen && (flags & OFN_FILEMUSTEXIST) && !exists) {
        Tell(path + "\nFile not found.\nCheck the file name and try again.", Title(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if ((flags & OFN_PATHMUSTEXIST) && !Exists(FolderOf(path), true)) {
        Tell(path + "\nPath does not exist.\nCheck the path and try again.", Title(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The question stands last in the condition, so it is asked only when saving over an existing
    // file with the prompt flag set. Any answer but IDYES refuses the path.
    if (!mOpen && (flags & OFN_OVERWRITEPROMPT) && exists &&
        Tell(path + " already exists.\nDo you want to replace it?", Title(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return FALSE;
    // The answer changes only here, after all checks; a refused path leaves the previous one in
    // place.
    mPath = path;
    EndDialog(IDOK);
    return TRUE;
}

std::string CFileDialog::GetFileName() const { return NameOf(mPath); }

std::string CFileDialog::GetFileExt() const
{
    // Only the part after the last dot counts, without the dot: "a.tar.gz" gives "gz".
    const std::string name = GetFileName();
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string CFileDialog::GetFileTitle() const
{
    const std::string name = GetFileName();
    // With no dot, rfind returns npos and substr keeps the whole name; "a.tar.gz" gives "a.tar".
    return name.substr(0, name.rfind('.'));
}

INT_PTR CFileDialog::RunChooser()
{
    FileChooserRequest request;
    request.kind = mOpen ? FileChooserRequest::Kind::Open : FileChooserRequest::Kind::Save;
    request.title = Title();
    request.folder = platform::ResolvePath(m_ofn.lpstrInitialDir);
    request.fileName = mPath;
    request.filters = mFilters;
    // The dialog counts filters from 1 and the request from 0; index 0 also falls on the first
    // filter.
    request.filterIndex = m_ofn.nFilterIndex > 0 ? static_cast<int>(m_ofn.nFilterIndex) - 1 : 0;
    for (;;) {
        const auto chosen = platform::Presence().ChooseFile(request);
        if (!chosen)
            return IDCANCEL;
        if (SubmitPath(*chosen))
            return IDOK;
        // After a refusal the chooser opens again on the rejected name, so the user can correct
        // it.
        request.fileName = *chosen;
    }
}

// ---- printing ----

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent)
    : CCommonDialog(parent), mDevice(platform::kDefaultPrinterName)
{
    m_pd.Flags = flags | (printSetupOnly ? PD_PRINTSETUP : 0);
    // The dialog opens on the printer chosen last; the copies are asked anew.
    const platform::gdi::PrinterSelection selected = platform::gdi::SelectedPrinter();
    if (!selected.printerName.empty())
        mDevice = selected.printerName;
    mOutputFile = selected.outputFile;
}

INT_PTR CPrintDialog::DoModal()
{
    // Selecting the printer after the base call covers scripted and chosen answers alike; a
    // cancelled dialog leaves the earlier selection untouched.
    const INT_PTR result = CCommonDialog::DoModal();
    if (result == IDOK) {
        // The shared selection and the backend know the default printer by an empty name, the
        // dialog by kDefaultPrinterName. The constructor and RunChooser translate in the same way.
        const bool byDefault = mDevice.empty() || mDevice == platform::kDefaultPrinterName;
        platform::gdi::SelectPrinter(byDefault ? std::string() : mDevice, mOutputFile, m_pd.nCopies);
    }
    return result;
}

INT_PTR CPrintDialog::RunChooser()
{
    platform::gdi::PrinterChoice choice;
    choice.printerName = mDevice == platform::kDefaultPrinterName ? std::string() : mDevice;
    choice.outputFile = mOutputFile;
    choice.copies = std::max<int>(m_pd.nCopies, 1);
    choice.setupOnly = (m_pd.Flags & PD_PRINTSETUP) != 0;
    choice.offerPageRange = !choice.setupOnly && (m_pd.Flags & PD_NOPAGENUMS) == 0;
    choice.minPage = m_pd.nMinPage;
    // The upper limit is raised to the lower one if needed, because std::clamp requires ordered
    // bounds. With pages 1 to 10, a preset range of 0 to 20 becomes 1 to 10.
    choice.maxPage = std::max(m_pd.nMaxPage, m_pd.nMinPage);
    choice.fromPage = std::clamp<int>(m_pd.nFromPage, choice.minPage, choice.maxPage);
    choice.toPage = std::clamp<int>(m_pd.nToPage, choice.fromPage, choice.maxPage);
    switch (platform::gdi::GetPrinterBackend().ChoosePrinter(choice)) {
    // The dialog's fields stay as they are here, including copies and page flags set by the
    // caller.
    case platform::gdi::ChooserAnswer::NotShown: return IDOK;
    case platform::gdi::ChooserAnswer::Cancelled: return IDCANCEL;
    case platform::gdi::ChooserAnswer::Chosen: break;
    }
    mDevice = choice.printerName.empty() ? std::string(platform::kDefaultPrinterName) : choice.printerName;
    mOutputFile = choice.outputFile;
    // The copies must fit a WORD: without the upper limit 65536 would be stored as 0.
    m_pd.nCopies = static_cast<WORD>(std::clamp(choice.copies, 1, 0xFFFF));
    // With both flags cleared PrintAll holds, unless a page range is set again below.
    m_pd.Flags &= ~(PD_PAGENUMS | PD_SELECTION);
    if (choice.offerPageRange && choice.pageRange) {
        m_pd.Flags |= PD_PAGENUMS;
        m_pd.nFromPage = static_cast<WORD>(std::clamp(choice.fromPage, choice.minPage, choice.maxPage));
        // The last page is bounded by the first page just stored, so the range cannot run
        // backwards: 8 to 3 becomes 8 to 8.
        m_pd.nToPage = static_cast<WORD>(std::clamp(choice.toPage, static_cast<int>(m_pd.nFromPage), choice.maxPage));
    }
    return IDOK;
}

// ---- folders ----

CFolderDialog::CFolderDialog(const std::string& title, const std::string& startFolder, CWnd* parent)
    : CCommonDialog(parent), mTitle(title), mStart(startFolder)
{
}

BOOL CFolderDialog::SubmitPath(const std::string& path)
{
    // This check runs on scripted paths too, so the stored folder existed when it was accepted.
    if (!Exists(path, true)) {
        Tell(path + "\nThe folder does not exist.", mTitle.empty() ? "Browse for Folder" : mTitle,
             MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    mFolder = path;
    EndDialog(IDOK);
    return TRUE;
}

INT_PTR CFolderDialog::RunChooser()
{
    FileChooserRequest request;
    request.kind = FileChooserRequest::Kind::Folder;
    request.title = mTitle;
    request.folder = platform::ResolvePath(mStart);
    // The request is not changed after a refusal, so the chooser opens at the start folder again.
    for (;;) {
        const auto chosen = platform::Presence().ChooseFile(request);
        if (!chosen)
            return IDCANCEL;
        if (SubmitPath(*chosen))
            return IDOK;
    }
}
