/*
 * Lets the user walk through drives and folders, keeping a combo box, a folder list and the
 * process's current directory in step with one current folder. The handlers work out a new folder
 * and then call Refill, which lists the sub-folders first and rebuilds the drive entries second.
 * The path helpers do the string work and keep the final separator that the handlers rely on when
 * they append names. Filling changes the current drive and directory, so the order of the fills
 * matters.
 */
#include "shell/dialogs/FolderBrowserDlg.h"

#include "foundation/AppGlobals.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ListBox.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Paths.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/WndMessageMap.h"
#include "shell/ColorScheme.h"
#include "shell/ResourceText.h"
#include "shell/resource.h"
#include "ui/controls/PictBtn.h"

namespace folderbrowse {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The length of a folder's root part: 2 for "C:", 0 for "/" and relative folders.
size_t RootLength(const std::string& text) { return DriveOf(text) != 0 ? 2 : 0; }

std::string WithoutSeparators(std::string text)
{
    while (!text.empty() && IsSeparator(text.back()))
        text.pop_back();
    return text;
}

}  // namespace

int DriveOf(const std::string& text)
{
    if (text.size() < 2 || text[1] != ':')
        return 0;
    // Clearing this bit turns a lower-case letter into its capital, so "c:" and "C:" both give 3.
    const char letter = static_cast<char>(text[0] & ~0x20);
    return letter >= 'A' && letter <= 'Z' ? letter - 'A' + 1 : 0;
}

std::string WithSeparator(const std::string& folder)
{
    const std::string bare = WithoutSeparators(folder);
    // A drive or a backslash anywhere in the text selects the backslash; otherwise it is a slash.
    // "C:" becomes "C:\", and both "/" and an empty text become "/".
    const char separator = DriveOf(folder) != 0 || folder.find('\\') != std::string::npos ? '\\' : '/';
    return bare + separator;
}

std::vector<std::string> FolderLevels(const std::string& folder)
{
    const std::string bare = WithoutSeparators(folder);
    const size_t root = RootLength(bare);
    std::vector<std::string> levels;
    // Starting one past the root skips the separator after the drive. For "C:\A\B" the cuts fall
    // at 4 and 6, giving "C:\A" and "C:\A\B"; a bare "C:" gives no levels.
    for (size_t i = root + 1; i <= bare.size(); ++i)
        if (i == bare.size() || IsSeparator(bare[i]))
            levels.push_back(bare.substr(0, i));
    return levels;
}

std::string ParentFolder(const std::string& folder)
{
    const std::string bare = WithoutSeparators(folder);
    if (bare.size() <= RootLength(bare))
        return folder;  // a drive's root or "/"
    const size_t cut = bare.find_last_of("\\/");
    if (cut == std::string::npos || cut < RootLength(bare))
        return folder;
    // The separator is kept: "C:\A\B\" is cut at 4 and gives "C:\A\", while "/a/" gives "/".
    return bare.substr(0, cut + 1);
}

}  // namespace folderbrowse

namespace {

// Sets a flag for the scope of a refill.
struct BusyScope {
    explicit BusyScope(bool& flag) : mFlag(flag) { mFlag = true; }
    // The flag is cleared rather than put back to its earlier value, so these scopes must not be
    // nested.
    ~BusyScope() { mFlag = false; }
    bool& mFlag;
};

// Gives the control's place in the dialog's client coordinates, or an empty rectangle when there
// is no such control.
CRect ControlRect(const CWnd& dialog, int id)
{
    CRect rect(0, 0, 0, 0);
    if (CWnd* item = dialog.GetDlgItem(id)) {
        item->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
    }
    return rect;
}

}  // namespace

BEGIN_MESSAGE_MAP(FolderBrowserDlg, CDialog)
ON_LBN_SELCHANGE(IDC_BROWSE_FOLDERS, OnFolderSelected)
ON_LBN_DBLCLK(IDC_BROWSE_FOLDERS, OnDoubleClickNothing)
ON_COMMAND(IDC_BROWSE_UP, OnUp)
ON_CBN_SELCHANGE(IDC_BROWSE_DRIVES, OnDriveSelected)
ON_CBN_EDITCHANGE(IDC_BROWSE_DRIVES, OnDriveEditChange)
ON_CONTROL(CBN_EDITUPDATE, IDC_BROWSE_DRIVES, OnDriveEditUpdate)
ON_CONTROL(CBN_DBLCLK, IDC_BROWSE_DRIVES, OnDoubleClickNothing)
ON_WM_MOUSEMOVE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

FolderBrowserDlg::FolderBrowserDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

FolderBrowserDlg::~FolderBrowserDlg() = default;

void FolderBrowserDlg::Prepare(const std::string& caption, const std::string& initialFolder)
{
    mCaption = caption;
    mInitialFolder = initialFolder;
}

INT_PTR FolderBrowserDlg::RunBrowser(const std::string& caption, const std::string& initialFolder)
{
    Prepare(caption, initialFolder);
    return DoModal();
}

CComboBox* FolderBrowserDlg::Drives() const { return dynamic_cast<CComboBox*>(GetDlgItem(IDC_BROWSE_DRIVES)); }

CListBox* FolderBrowserDlg::Folders() const { return dynamic_cast<CListBox*>(GetDlgItem(IDC_BROWSE_FOLDERS)); }

BOOL FolderBrowserDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(mCaption.c_str());
    mCurrentFolder.clear();
    const int initialDrive = folderbrowse::DriveOf(mInitialFolder);
    // The drive is made current before the folder is tested. If either step fails, the folder
    // stays empty and the program's folder is used instead.
    if (!mInitialFolder.empty() && (initialDrive == 0 || platform::_chdrive(initialDrive) == 0) &&
        platform::IsDirectory(platform::ResolvePath(mInitialFolder)))
        mCurrentFolder = folderbrowse::WithSeparator(mInitialFolder);
    if (mCurrentFolder.empty())
        mCurrentFolder = folderbrowse::WithSeparator(GetAppDirectory());

    // The template's control only marks a place. Its rectangle has to be read before it is
    // destroyed, and the picture button then takes over its id, so the same command handler serves
    // it.
    const CRect upPlace = ControlRect(*this, IDC_BROWSE_UP);
    if (CWnd* place = GetDlgItem(IDC_BROWSE_UP))
        place->DestroyWindow();
    mUpButton = std::make_unique<CPictBtn>();
    if (mUpButton->Create("PrevDirBtn", WS_CHILD | WS_VISIBLE, upPlace, this, this, IDC_BROWSE_UP)) {
        mUpButton->LoadBitmaps("KestrelBitmaps\\ID_BTN_PREVDIR_RES.BMP", "KestrelBitmaps\\ID_BTN_PREVDIR_SEL.BMP", "",
                               "KestrelBitmaps\\ID_BTN_PREVDIR_DIS.BMP", "", "", 15, GetSchemeBackgroundIndex());
        mUpButton->SetClickMessages(0, IDC_BROWSE_UP, 0);
        const int width = mUpButton->GetBitmapWidth();
        const int height = mUpButton->GetBitmapHeight();
        // If no bitmap size is known, the button keeps the template's rectangle.
        if (width > 0 && height > 0)
            mUpButton->MoveWindow(upPlace.left, upPlace.top, width, height);
    }
    if (CListBox* folders = Folders()) {
        int stops[kTabStops];
        for (int i = 0; i < kTabStops; ++i)
            stops[i] = i * 10;
        folders->SetTabStops(kTabStops, stops);
    }
    // Controls of a derived dialog must exist by now, because FillFolders calls OnFolderEntered.
    // FillFolders comes last here, so the current directory ends up at the current folder.
    PrepareControls();
    FillDrives();
    FillFolders();
    return TRUE;
}

void FolderBrowserDlg::OnDestroy()
{
    if (mUpButton && mUpButton->GetSafeHwnd())
        mUpButton->DestroyWindow();
    mUpButton.reset();
    CDialog::OnDestroy();
}

void FolderBrowserDlg::FillDrives()
{
    CComboBox* drives = Drives();
    if (!drives)
        return;
    CWaitCursor wait;
    BusyScope busy(mBusy);
    // Probing drives below changes the current one, so the drive and directory are saved here and
    // restored after the loop.
    const int startDrive = platform::_getdrive();
    const std::string startFolder = platform::CurrentDirectory();
    const std::string bare = folderbrowse::WithSeparator(mCurrentFolder);
    // The final separator is removed to match the form of the levels: "C:\A\" becomes "C:\A". A
    // lone "/" is kept.
    const std::string currentBare = bare.size() > 1 ? bare.substr(0, bare.size() - 1) : bare;
    const int currentDrive = folderbrowse::DriveOf(mCurrentFolder);
    drives->ResetContent();
    drives->AddString("A:");
    drives->AddString("B:");
    int selection = -1;
    // Adds the levels of the current folder and selects the one equal to it. A drive's root has no
    // levels, so the drive's own entry is selected instead.
    auto addLevels = [&](int driveEntry) {
        for (const std::string& level : folderbrowse::FolderLevels(mCurrentFolder)) {
            const int index = drives->AddString(level.c_str());
            if (platform::CompareNamesNoCase(level, currentBare) == 0)
                selection = index;
        }
        if (selection < 0)
            selection = driveEntry;
    };
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        const int number = letter - 'A' + 1;
        // A drive that cannot be made current is left out of the list.
        if (platform::_chdrive(number) != 0)
            continue;
        const char text[3] = {letter, ':', 0};
        const int index = drives->AddString(text);
        if (number == currentDrive)
            addLevels(index);
    }
    // A folder of this machine outside the drive table lists its levels after the drives.
    if (currentDrive == 0)
        addLevels(-1);
    if (startDrive != 0)
        platform::_chdrive(startDrive);
    SetCurrentDirectory(startFolder.c_str());
    if (selection >= 0) {
        drives->SetCurSel(selection);
        // Both indexes refer to entries of this fill. OnDriveSelected goes back to the last good
        // one when a choice fails.
        mSelectedIndex = selection;
        mLastGoodIndex = selection;
    }
}

void FolderBrowserDlg::FillFolders()
{
    CListBox* folders = Folders();
    BusyScope busy(mBusy);
    if (folders)
        folders->ResetContent();
    // The directory changes before the hook runs, so an override can work with the current
    // directory. The hook runs even if the dialog has no folder list.
    SetCurrentDirectory(mCurrentFolder.c_str());
    OnFolderEntered();
    if (!folders)
        return;
    WIN32_FIND_DATA found;
    const std::string pattern = mCurrentFolder + "*.*";
    HFINDFILE find = FindFirstFile(pattern.c_str(), &found);
    if (!find)
        return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            folders->AddString(found.cFileName.c_str());
    } while (FindNextFile(find, &found));
    FindClose(find);
}

void FolderBrowserDlg::Refill()
{
    // The folders go first: this makes the new folder the current directory, which FillDrives then
    // saves and restores.
    FillFolders();
    FillDrives();
}

void FolderBrowserDlg::OnFolderSelected()
{
    CListBox* folders = Folders();
    if (mBusy || !folders || folders->GetCurSel() < 0)
        return;
    std::string name;
    folders->GetText(folders->GetCurSel(), name);
    if (name == "..") {
        OnUp();
        return;
    }
    // The new level reuses the current folder's own separator: "C:\A\" and "B" give "C:\A\B\",
    // "/a/" and "b" give "/a/b/".
    const std::string separator = mCurrentFolder.empty() ? "\\" : mCurrentFolder.substr(mCurrentFolder.size() - 1);
    mCurrentFolder += name + separator;
    Refill();
}

void FolderBrowserDlg::OnUp()
{
    if (mBusy)
        return;
    mWorkFolder = mCurrentFolder;
    // At a root the folder comes back unchanged and is simply listed again.
    mCurrentFolder = folderbrowse::ParentFolder(mWorkFolder);
    Refill();
}

void FolderBrowserDlg::OnDriveSelected()
{
    CComboBox* drives = Drives();
    if (mBusy || !drives || drives->GetCurSel() < 0)
        return;
    std::string text;
    drives->GetLBText(drives->GetCurSel(), text);
    mSelectedIndex = drives->GetCurSel();
    const int previousDrive = platform::_getdrive();
    mDriveTried = folderbrowse::DriveOf(text);
    // An entry with a drive letter is tested by making that drive current. One without a letter is
    // a level outside the drive table and must exist as a directory.
    const bool usable = mDriveTried != 0 ? platform::_chdrive(mDriveTried) == 0
                                         : !text.empty() && platform::IsDirectory(platform::ResolvePath(text + "/"));
    if (!usable) {
        MessageBox(m_hWnd, ResourceText(IDS_DRIVE_NOT_READY).c_str(), GetAppTitle().c_str(), MB_OK);
        // The failed choice is undone in the combo box, the current drive and the current
        // directory; the current folder was not changed yet.
        drives->SetCurSel(mLastGoodIndex);
        mSelectedIndex = mLastGoodIndex;
        if (previousDrive != 0)
            platform::_chdrive(previousDrive);
        SetCurrentDirectory(mCurrentFolder.c_str());
        return;
    }
    // "D:" becomes "D:\", and a level such as "C:\A" becomes "C:\A\".
    mCurrentFolder = folderbrowse::WithSeparator(mDriveTried != 0 && text.size() == 2 ? text + "\\" : text);
    Refill();
}

void FolderBrowserDlg::PutBackDriveText()
{
    CComboBox* drives = Drives();
    if (!drives)
        return;
    // With nothing selected the last good entry is used; an index outside the list gives an empty
    // text.
    const int index = drives->GetCurSel() >= 0 ? drives->GetCurSel() : mLastGoodIndex;
    std::string text;
    if (index >= 0 && index < drives->GetCount())
        drives->GetLBText(index, text);
    drives->SetWindowText(text.c_str());
}

// The edit field only displays the selection, so typed text is replaced with the entry's text,
// here with a beep and in OnDriveEditUpdate silently.
void FolderBrowserDlg::OnDriveEditChange()
{
    if (mBusy)
        return;
    MessageBeep(MB_OK);
    PutBackDriveText();
}

void FolderBrowserDlg::OnDriveEditUpdate()
{
    if (mBusy)
        return;
    PutBackDriveText();
}

// A single click has already entered the folder through the selection handler, so the double click
// is taken and does nothing more.
void FolderBrowserDlg::OnDoubleClickNothing() {}

void FolderBrowserDlg::OnMouseMove(UINT flags, CPoint)
{
    // Moving over the dialog with the left button held resets the state of the up button.
    if ((flags & MK_LBUTTON) && mUpButton && mUpButton->GetSafeHwnd())
        mUpButton->SetState(0);
}
