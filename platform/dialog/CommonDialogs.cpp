#include "platform/dialog/CommonDialogs.h"

#include "platform/fs/Paths.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ScreenPresence.h"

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
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Exists(const std::string& path, bool folder)
{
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
    mModal = true;
    mEnded = false;
    mResult = IDCANCEL;
    if (platform::MessageBoxScript::Active()) {
        const auto steps = platform::DialogScript::TakeAnswer();
        if (steps)
            for (const platform::DialogStep& step : *steps) {
                if (mEnded)
                    break;
                step(*this);
                platform::PumpMessages();
            }
        const bool leftOpen = steps && !mEnded;
        if (!mEnded)
            mResult = IDCANCEL;
        platform::DialogScript::Record({0, Title(), mResult, leftOpen});
    } else {
        mResult = RunChooser();
    }
    mModal = false;
    mEnded = true;
    return mResult;
}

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
    if (!mOpen && (flags & OFN_OVERWRITEPROMPT) && exists &&
        Tell(path + " already exists.\nDo you want to replace it?", Title(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return FALSE;
    mPath = path;
    EndDialog(IDOK);
    return TRUE;
}

std::string CFileDialog::GetFileName() const { return NameOf(mPath); }

std::string CFileDialog::GetFileExt() const
{
    const std::string name = GetFileName();
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string CFileDialog::GetFileTitle() const
{
    const std::string name = GetFileName();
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
    request.filterIndex = m_ofn.nFilterIndex > 0 ? static_cast<int>(m_ofn.nFilterIndex) - 1 : 0;
    for (;;) {
        const auto chosen = platform::Presence().ChooseFile(request);
        if (!chosen)
            return IDCANCEL;
        if (SubmitPath(*chosen))
            return IDOK;
        request.fileName = *chosen;
    }
}

// ---- printing ----

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent)
    : CCommonDialog(parent), mDevice(platform::kDefaultPrinterName)
{
    m_pd.Flags = flags | (printSetupOnly ? PD_PRINTSETUP : 0);
}

INT_PTR CPrintDialog::RunChooser() { return IDOK; }

// ---- folders ----

CFolderDialog::CFolderDialog(const std::string& title, const std::string& startFolder, CWnd* parent)
    : CCommonDialog(parent), mTitle(title), mStart(startFolder)
{
}

BOOL CFolderDialog::SubmitPath(const std::string& path)
{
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
    for (;;) {
        const auto chosen = platform::Presence().ChooseFile(request);
        if (!chosen)
            return IDCANCEL;
        if (SubmitPath(*chosen))
            return IDOK;
    }
}
