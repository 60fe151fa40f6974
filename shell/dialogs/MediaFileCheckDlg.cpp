/*
 * Collects the paths of a title's sound and video files and proposes names for them. Each handler
 * follows one pattern: UpdateData(TRUE) reads the boxes, the path members are changed, and
 * UpdateData(FALSE) writes them back, so that typed text is not lost. Leaving the folder box sets
 * mFolder, the base for every path that is still empty. The sound and video buttons then rework
 * the paths already there.
 */
#include "shell/dialogs/MediaFileCheckDlg.h"

#include "platform/controls/ControlMessages.h"
#include "platform/dialog/DataExchange.h"
#include "platform/window/WndMessageMap.h"
#include "shell/dialogs/MediaFolderBrowserDlg.h"
#include "shell/ResourceText.h"
#include "shell/resource.h"

namespace {

// Ordered by sound kind: index n belongs to kind n + 1, which ChooseSoundKind relies on.
constexpr int kSoundKindButtons[4] = {IDC_CHECK_KIND_1, IDC_CHECK_KIND_2, IDC_CHECK_KIND_3, IDC_CHECK_KIND_4};
constexpr const char* kBrowseCaption = "Select The Directory for the Sound and Video Files";

// The drive, folder and file name of a path without its extension.
std::string WithoutExtension(const std::string& path)
{
    // A dot before the last separator belongs to a folder name and must not be cut. In
    // "C:\a.b\movie" the dot is at 4 and the slash at 6, so the path comes back whole, while
    // "C:\a.b\movie.avi" loses ".avi".
    const size_t slash = path.find_last_of("\\/");
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}

// The drive and folder of a path (up to its last separator).
std::string FolderPart(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    // The separator is kept, so a file name can be appended directly: "D:\common\Cd.snd" gives
    // "D:\common\". A bare file name gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// "%s" of a resource text replaced by `value` (the text is never a printf format).
std::string FillText(const std::string& format, const std::string& value)
{
    std::string out = format;
    // Only the first "%s" is replaced, and a text without one comes back unchanged.
    const size_t at = out.find("%s");
    if (at != std::string::npos)
        out.replace(at, 2, value);
    return out;
}

}  // namespace

BEGIN_MESSAGE_MAP(MediaFileCheckDlg, CDialog)
ON_COMMAND(IDC_CHECK_KIND_1, OnSoundKind1)
ON_COMMAND(IDC_CHECK_KIND_2, OnSoundKind2)
ON_COMMAND(IDC_CHECK_KIND_3, OnSoundKind3)
ON_COMMAND(IDC_CHECK_KIND_4, OnSoundKind4)
ON_COMMAND(IDC_CHECK_AVI, OnVideoAvi)
ON_COMMAND(IDC_CHECK_MOV, OnVideoMov)
ON_COMMAND(IDC_CHECK_CLEAR, OnClear)
ON_COMMAND(IDC_MEDIA_BROWSE, OnBrowse)
ON_EN_KILLFOCUS(IDC_CHECK_FOLDER, OnFolderKillFocus)
END_MESSAGE_MAP()

MediaFileCheckDlg::MediaFileCheckDlg(CWnd* parent, const std::string& titleFileName)
    : CDialog(IDD_MEDIA_FILE_CHECK, parent), mTitleFileName(titleFileName.substr(0, 259))
{
}

void MediaFileCheckDlg::DoDataExchange(CDataExchange* dx)
{
    // mFolder has no box of its own. It changes only in OnFolderKillFocus, so a folder that was
    // just typed does not count until its box loses the focus.
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_CHECK_VIDEO_FILE, mVideoPath);
    DDX_Text(dx, IDC_CHECK_FOLDER, mFolderText);
    DDX_Text(dx, IDC_CHECK_INDEX, mIndexPath);
    DDX_Text(dx, IDC_CHECK_SEGMENT, mSegmentPath);
    DDX_Text(dx, IDC_CHECK_SEGMENT_INDEX, mSegmentIndexPath);
    DDX_Text(dx, IDC_CHECK_SOUND_DATA, mSoundDataPath);
}

BOOL MediaFileCheckDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    mChanged = 0;
    CenterWindow(GetParent());
    // Puts the folder preset by the caller into its box before the learner can leave it.
    UpdateData(FALSE);
    SetWindowText(FillText(ResourceText(IDS_MEDIA_CHECK_CAPTION), mTitleFileName).c_str());
    if (CWnd* folder = GetDlgItem(IDC_CHECK_FOLDER))
        GotoDlgCtrl(folder);
    // Kind 2 and MOV are also what OnFolderKillFocus proposes for empty boxes, so the buttons and
    // the first names agree. Change the two places together.
    if (GetDlgItem(IDC_CHECK_KIND_2)) {
        for (int id : kSoundKindButtons)
            CheckDlgButton(id, id == IDC_CHECK_KIND_2 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_CHECK_AVI, BST_UNCHECKED);
        CheckDlgButton(IDC_CHECK_MOV, BST_CHECKED);
    }
    return FALSE;
}

void MediaFileCheckDlg::FillSoundNames(int kind)
{
    const std::string k = std::to_string(kind);
    const std::string base = mFolder + mTitleFileName;
    // A path that is already filled keeps its folder and name and changes only its extension:
    // "E:\x\foo.in2" becomes "E:\x\foo.in1" for kind 1. An empty one is built from the kept
    // folder, so "D:\common\" and "ABC" give "D:\common\ABC.in1".
    mIndexPath = (mIndexPath.empty() ? base : WithoutExtension(mIndexPath)) + ".in" + k;
    mSegmentIndexPath = (mSegmentIndexPath.empty() ? base : WithoutExtension(mSegmentIndexPath)) + ".si" + k;
    mSegmentPath = (mSegmentPath.empty() ? base : WithoutExtension(mSegmentPath)) + ".sg" + k;
    // The sound data file changes its whole name with the kind, so only its folder is carried
    // over. From "D:\common\Cd2.snd", kind 3 with title "ABC" gives "D:\common\ABC.sn3".
    const std::string dataFolder = mSoundDataPath.empty() ? mFolder : FolderPart(mSoundDataPath);
    switch (kind) {
    case 1: mSoundDataPath = dataFolder + "Cd.snd"; break;
    case 2: mSoundDataPath = dataFolder + "Cd2.snd"; break;
    case 3: mSoundDataPath = dataFolder + mTitleFileName + ".sn3"; break;
    default: mSoundDataPath = dataFolder + mTitleFileName + ".sn4"; break;
    }
}

void MediaFileCheckDlg::OnFolderKillFocus()
{
    UpdateData(TRUE);
    std::string folder = mFolderText;
    while (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    // All trailing backslashes were stripped first, so "D:\common" and "D:\common\\" both end up
    // as "D:\common\".
    mFolder = folder + "\\";
    mFolderText = mFolder;
    // An empty box has become a lone "\" of size 1, which is no folder to propose names from. The
    // shortest text that passes is one character and its backslash.
    if (mFolder.size() >= 2) {
        FillSoundNames(2);
        if (mVideoPath.empty())
            mVideoPath = mFolder + mTitleFileName + ".MOV";
        mChanged = 1;
    }
    UpdateData(FALSE);
}

void MediaFileCheckDlg::ChooseSoundKind(int kind)
{
    // Reads the boxes first, so that a path typed by hand is the one whose extension changes.
    UpdateData(TRUE);
    FillSoundNames(kind);
    // Checks the chosen button and clears the other three by hand: kind 3 checks index 2.
    for (int n = 0; n < 4; ++n)
        CheckDlgButton(kSoundKindButtons[n], n == kind - 1 ? BST_CHECKED : BST_UNCHECKED);
    UpdateData(FALSE);
    if (kind == 1)
        Invalidate();
}

void MediaFileCheckDlg::OnSoundKind1() { ChooseSoundKind(1); }
void MediaFileCheckDlg::OnSoundKind2() { ChooseSoundKind(2); }
void MediaFileCheckDlg::OnSoundKind3() { ChooseSoundKind(3); }
void MediaFileCheckDlg::OnSoundKind4() { ChooseSoundKind(4); }

void MediaFileCheckDlg::ChooseVideoKind(const char* extension, int button)
{
    UpdateData(TRUE);
    // Swaps the extension only, so "D:\common\ABC.MOV" becomes "D:\common\ABC.AVI". An empty path
    // starts from the kept folder and the title name.
    mVideoPath = (mVideoPath.empty() ? mFolder + mTitleFileName : WithoutExtension(mVideoPath)) + extension;
    CheckDlgButton(IDC_CHECK_AVI, button == IDC_CHECK_AVI ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CHECK_MOV, button == IDC_CHECK_MOV ? BST_CHECKED : BST_UNCHECKED);
    UpdateData(FALSE);
}

void MediaFileCheckDlg::OnVideoAvi() { ChooseVideoKind(".AVI", IDC_CHECK_AVI); }
void MediaFileCheckDlg::OnVideoMov() { ChooseVideoKind(".MOV", IDC_CHECK_MOV); }

void MediaFileCheckDlg::OnClear()
{
    // mFolder is left alone, so choosing a sound or video kind afterwards proposes names from the
    // last kept folder again.
    mVideoPath.clear();
    mFolderText.clear();
    mIndexPath.clear();
    mSegmentPath.clear();
    mSegmentIndexPath.clear();
    mSoundDataPath.clear();
    UpdateData(FALSE);
}

void MediaFileCheckDlg::OnBrowse()
{
    // The chosen folder goes into the folder box, and the names are proposed as after typing it.
    MediaFolderBrowserDlg browser(this);
    if (browser.Run(kBrowseCaption, "", mTitleFileName) != IDOK)
        return;
    // Fetches the other boxes before the write below, which would otherwise put older member
    // values over typed text.
    UpdateData(TRUE);
    mFolderText = browser.GetCurrentFolder();
    // OnFolderKillFocus starts by reading the boxes, so the chosen folder has to be in its control
    // before the call.
    UpdateData(FALSE);
    OnFolderKillFocus();
}
