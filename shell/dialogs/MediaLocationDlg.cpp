/*
 * Lets the learner say where a title's sound and video are, and has the parent window test each
 * answer. Searching a drive, browsing and checking single files all fill mRecord, which TryRecord
 * sends to the parent; the reply updates the two availability flags. Those flags drive the caption
 * of the continue button and the painted pictures. When both are set, the dialog ends by itself.
 * The labels are painted by OnPaint from texts and rectangles that OnInitDialog takes from hidden
 * controls.
 */
#include "shell/dialogs/MediaLocationDlg.h"

#include "QVData/CTitleListItem.h"
#include "QVData/MediaLocator.h"
#include "foundation/AppGlobals.h"
#include "foundation/LanguageModule.h"
#include "foundation/ResourceLanguage.h"
#include "foundation/ScriptTable.h"
#include "platform/controls/ControlMessages.h"
#include "platform/dialog/DataExchange.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/Paint.h"
#include "platform/window/WndMessageMap.h"
#include "shell/dialogs/MediaFileCheckDlg.h"
#include "shell/dialogs/MediaFolderBrowserDlg.h"
#include "shell/ResourceText.h"
#include "shell/resource.h"
#include "ui/DisplayMessages.h"
#include "ui/FontManager.h"
#include "ui/UnicodeStatic.h"
#include "ui/bitmap/Image.h"

#include <cctype>
#include <iterator>

namespace {

// The three colour bytes are equal, so the blue-green-red order of a COLORREF makes no difference.
constexpr COLORREF kDialogFace = 0xDDDDDD;
// The position in this list is the index into mLabelRects and mLabelTexts. Index 0 is also the
// place of the title display, and kOrLabel and kRemindLabel point at entries 3 and 6, so a change
// of order must be made in all these places.
constexpr int kLabelIds[MediaLocationDlg::kLabelCount] = {
    IDC_MEDIA_LABEL_NAME,  IDC_MEDIA_LABEL_INTRO, IDC_MEDIA_LABEL_DRIVE, IDC_MEDIA_LABEL_OR,
    IDC_MEDIA_LABEL_SOUND, IDC_MEDIA_LABEL_VIDEO, IDC_MEDIA_LABEL_REMIND};
constexpr size_t kOrLabel = 3;
constexpr size_t kRemindLabel = 6;
constexpr UINT kAnswerHookMessage = WM_USER + 116;
constexpr const char* kFolderBrowserCaption = "Select The Directory for the Sound and Video Files";

CRect ClientRectOf(const CWnd& dialog, int id)
{
    // A missing control gives an empty rectangle, so nothing is drawn there and no click can hit
    // it.
    CRect rect(0, 0, 0, 0);
    if (CWnd* item = dialog.GetDlgItem(id)) {
        item->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
    }
    return rect;
}

void Hide(const CWnd& dialog, int id)
{
    if (CWnd* item = dialog.GetDlgItem(id))
        item->ShowWindow(SW_HIDE);
}

// "%1" of a resource text replaced by `value`.
std::string FillFirst(const std::string& format, const std::string& value)
{
    std::string out = format;
    // Replaces every "%1" and goes on searching behind the inserted text, so a value that itself
    // contains "%1" cannot make the loop endless. With the value "a%1", the text "%1-%1" becomes
    // "a%1-a%1".
    for (size_t at = out.find("%1"); at != std::string::npos; at = out.find("%1", at + value.size()))
        out.replace(at, 2, value);
    return out;
}

// The file name of a path without its folder and extension.
std::string BareFileName(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    // The folder is removed before the dot is looked for, so dots in folder names do no harm:
    // "D:\v1.2\abc" gives "abc". Only the last extension goes, so "a.b.c" gives "a.b".
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

}  // namespace

BEGIN_MESSAGE_MAP(MediaLocationDlg, CDialog)
ON_COMMAND(IDC_MEDIA_SEARCH_DRIVE, OnSearchDrive)
ON_COMMAND(IDC_MEDIA_SKIP, OnSkip)
ON_COMMAND(IDC_MEDIA_CONTINUE, OnContinue)
ON_COMMAND(IDC_MEDIA_BROWSE, OnBrowse)
ON_COMMAND(IDC_MEDIA_CHECK_FILES, OnCheckFiles)
ON_WM_PAINT()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_DESTROY()
ON_MESSAGE(kAnswerHookMessage, OnRunAnswerHook)
END_MESSAGE_MAP()

namespace {

MediaLocationDlg::AnswerHook& Hook()
{
    // One hook serves all dialogs of this class. As a function static it is constructed on first
    // use, so SetAnswerHook may be called at any time during start-up.
    static MediaLocationDlg::AnswerHook hook;
    return hook;
}

}  // namespace

void MediaLocationDlg::SetAnswerHook(AnswerHook hook) { Hook() = std::move(hook); }

LRESULT MediaLocationDlg::OnRunAnswerHook(WPARAM, LPARAM)
{
    // The hook may want to end the dialog, so it runs only while the modal loop is active.
    if (Hook() && InModalLoop())
        Hook()(*this);
    return 0;
}

MediaLocationDlg::MediaLocationDlg(bool soundAvailable, bool videoAvailable, const std::string& titlePath,
                                   const std::string& driveText, const CTitleListItem* entry, uint8_t located,
                                   CWnd* parent, uint8_t mode)
    : CDialog(IDD_MEDIA_LOCATION, parent), mLocated(located), mTitlePath(titlePath),
      mTitleFileName(BareFileName(titlePath)), mSoundAvailable(soundAvailable), mVideoAvailable(videoAvailable),
      mRememberedDrive(driveText.substr(0, 1))
{
    if (entry)
        mTitleName = entry->mName;
    mRecord.Clear();
    mRecord.mDialogMode = mode;
}

MediaLocationDlg::~MediaLocationDlg() = default;

std::string MediaLocationDlg::StatusCaption(bool sound, bool video, bool located)
{
    // Sound and video together select one of four state texts, which follows a prefix chosen by
    // `located`. Sound without video, for example, gives the sound text.
    const UINT state = sound && video ? IDS_MEDIA_STATE_BOTH
                       : sound        ? IDS_MEDIA_STATE_SOUND
                       : video        ? IDS_MEDIA_STATE_VIDEO
                                      : IDS_MEDIA_STATE_NONE;
    return ResourceText(located ? IDS_MEDIA_PREFIX_LOCATED : IDS_MEDIA_PREFIX_FIRST) + ResourceText(state);
}

void MediaLocationDlg::BuildDrivePaths(const std::string& drive, const std::string& titleFileName,
                                       TitleMediaPaths& record)
{
    // `drive` is the bare letter without a colon. "D" and "ABC" give "D:\Common\Cd.Snd",
    // "D:\Common\ABC.in1" and so on. Fields of the record not named here keep their values.
    const std::string common = drive + ":\\Common\\";
    record.mSoundDataPath = common + "Cd.Snd";
    record.mWordIndexPath = common + titleFileName + ".in1";
    record.mSegmentPath = common + titleFileName + ".sg1";
    record.mSegmentIndexPath = common + titleFileName + ".si1";
    record.mVideoPath = common + titleFileName + ".avi";
}

void MediaLocationDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_MEDIA_DRIVE, mDriveText);
    // Only the drive letter is kept, so "D:" typed into the box is stored as "D".
    if (mDriveText.size() > 1)
        mDriveText.resize(1);
    DDX_Check(dx, IDC_MEDIA_REMIND, mCheck);
}

BOOL MediaLocationDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(FillFirst(ResourceText(IDS_MEDIA_LOCATION_CAPTION), mTitleFileName).c_str());
    mDriveText = mRememberedDrive;
    for (char& letter : mDriveText)
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // The place markers are measured before they are hidden; OnPaint later stretches the pictures
    // into these rectangles.
    mSoundPlace = ClientRectOf(*this, IDC_MEDIA_SOUND_PLACE);
    mVideoPlace = ClientRectOf(*this, IDC_MEDIA_VIDEO_PLACE);
    Hide(*this, IDC_MEDIA_SOUND_PLACE);
    Hide(*this, IDC_MEDIA_VIDEO_PLACE);
    CenterWindow(GetParent());
    Hide(*this, IDC_MEDIA_HIDDEN_A);
    Hide(*this, IDC_MEDIA_HIDDEN_B);
    const std::string appTitle = GetAppTitle();
    // Must come before the label loop, which copies the text of each control for painting. Set
    // later, the filled intro would never be seen.
    if (CWnd* intro = GetDlgItem(IDC_MEDIA_LABEL_INTRO))
        intro->SetWindowText((FillFirst(ResourceText(IDS_MEDIA_INTRO_A), appTitle) +
                              FillFirst(ResourceText(IDS_MEDIA_INTRO_B), appTitle) +
                              FillFirst(ResourceText(IDS_MEDIA_INTRO_C), appTitle))
                                 .c_str());
    // Each label gives up its rectangle and text and is then hidden, so that OnPaint can draw it
    // in the label font on the dialog's own background.
    for (size_t n = 0; n < std::size(kLabelIds); ++n) {
        mLabelRects[n] = ClientRectOf(*this, kLabelIds[n]);
        if (CWnd* label = GetDlgItem(kLabelIds[n]))
            mLabelTexts[n] = label->GetWindowTextString();
        Hide(*this, kLabelIds[n]);
    }
    // This one rectangle serves both the painted text and the click test in OnLButtonUp, so the
    // two move together.
    mLabelRects[kRemindLabel].OffsetRect(0, -2);
    UpdateData(FALSE);

    if (CWnd* drive = GetDlgItem(IDC_MEDIA_DRIVE)) {
        LOGFONT font{};
        if (CFont* own = drive->GetFont(); own && own->GetLogFont(&font)) {
            // Makes the letter half as large again: a height of -12 becomes -18. The sign is kept,
            // and with it the way Windows reads the height.
            font.lfHeight = font.lfHeight * 3 / 2;
            // A control does not take ownership of a font set on it, so the font is a member and
            // lasts as long as the dialog.
            if (mDriveFont.CreateFontIndirect(&font))
                drive->SetFont(&mDriveFont);
        }
    }
    // Without a font manager mLabelFont stays empty, and OnPaint then keeps the default font of
    // its device context.
    if (FontManager* fonts = GetFontManager())
        fonts->CreateDisplayFont(GetResourceLayoutInfo().Int(ResourceLayoutInfo::kMediaDialogLabelFontHeight), 400,
                                 mLabelFont);
    mCheckPicture = std::make_unique<Image>(GetAppDirectory() + "KestrelBitmaps\\checked.bmp", nullptr);
    mCrossPicture = std::make_unique<Image>(GetAppDirectory() + "KestrelBitmaps\\unchecked.bmp", nullptr);
    UpdateStatus();
    // Needs mLabelRects[0], so it has to follow the label loop.
    MakeTitleDisplay();
    if (Hook())
        PostMessage(kAnswerHookMessage, 0, 0);
    return TRUE;
}

void MediaLocationDlg::MakeTitleDisplay()
{
    mTitleDisplay = std::make_unique<UnicodeStatic>();
    // A failed creation resets the pointer, so a display that is not null has had its window made.
    if (!mTitleDisplay->CreateWithText(mTitleName.GetData(), WS_CHILD | WS_VISIBLE | WS_VSCROLL | SS_CENTER,
                                       mLabelRects[0], this, IDC_MEDIA_TITLE_DISPLAY)) {
        mTitleDisplay.reset();
        return;
    }
    DisplayColors colours{0x000000, kDialogFace};
    // The colours and the font below are locals passed by address. They must be sent, not posted,
    // because the addresses are valid only during this function.
    mTitleDisplay->SendMessage(WM_DISPLAY_SET_COLORS, 0, reinterpret_cast<LPARAM>(&colours));
    LOGFONT font{};
    if (FontManager* fonts = GetFontManager(); fonts && fonts->ReadNamedLogFont(font, 1)) {
        // The height read from the font manager is scaled before use: 12 becomes 124.
        font.lfHeight = font.lfHeight * 10 + 4;
        mTitleDisplay->SendMessage(WM_DISPLAY_SET_LOGFONT, kAllScripts, reinterpret_cast<LPARAM>(&font));
    }
}

void MediaLocationDlg::OnDestroy()
{
    // The child window is destroyed before its object, which must still be there for the window's
    // last messages.
    if (mTitleDisplay && mTitleDisplay->GetSafeHwnd())
        mTitleDisplay->DestroyWindow();
    mTitleDisplay.reset();
    CDialog::OnDestroy();
}

void MediaLocationDlg::UpdateStatus()
{
    // The continue button doubles as the status line: its caption says which media have been found
    // so far.
    if (CWnd* proceed = GetDlgItem(IDC_MEDIA_CONTINUE))
        proceed->SetWindowText(StatusCaption(mSoundAvailable, mVideoAvailable, mLocated != 0).c_str());
    // With media located before, there is no skip button. It is not shown again, so mLocated has
    // to be settled before the first call.
    if (mLocated)
        Hide(*this, IDC_MEDIA_SKIP);
}

bool MediaLocationDlg::TryRecord(WPARAM drive)
{
    CWnd* parent = GetParent();
    // The parent gets the address of mRecord, so the record must be filled before the call. In the
    // reply bit 0 stands for video and bit 1 for sound, so 3 means both; without a parent the
    // answer is 0.
    const LRESULT answer = parent ? parent->SendMessage(WM_MEDIA_CHOSEN, drive, reinterpret_cast<LPARAM>(&mRecord)) : 0;
    // A try never takes back what an earlier one found.
    if (answer & 1)
        mVideoAvailable = true;
    if (answer & 2)
        mSoundAvailable = true;
    // Tests the flags collected so far, not just this reply. A reply of 2 followed later by a
    // reply of 1 returns true on the second try.
    return mSoundAvailable && mVideoAvailable;
}

void MediaLocationDlg::OnSearchDrive()
{
    UpdateData(TRUE);
    BuildDrivePaths(mDriveText, mTitleFileName, mRecord);
    // Passes the character code of the letter, so "D" is sent as 68, and 0 when the box is empty.
    // The cast keeps codes above 127 from turning negative.
    const WPARAM drive = mDriveText.empty() ? 0 : static_cast<unsigned char>(mDriveText[0]);
    // The parent runs its own code during the send and may destroy this dialog. The copied handle
    // lets the code below find that out and leave without touching the controls.
    const HWND self = m_hWnd;
    const bool both = TryRecord(drive);
    if (!IsWindow(self))
        return;
    mResultCode = kContinued;
    if (both)
        CDialog::OnCancel();
    UpdateStatus();
    mResultCode = kTried;
}

void MediaLocationDlg::TryProposal()
{
    // Shared last step for browsing and file checking, which fill mRecord beforehand. The paths no
    // longer come from a drive letter, so the box is emptied and the parent is sent drive 0.
    mDriveText.clear();
    UpdateData(FALSE);
    const HWND self = m_hWnd;
    const bool both = TryRecord(0);
    // As with the drive search, the window may be gone after the parent has handled the message.
    if (!IsWindow(self))
        return;
    if (both)
        CDialog::OnCancel();
    UpdateStatus();
    mResultCode = kTried;
}

void MediaLocationDlg::OnBrowse()
{
    MediaFolderBrowserDlg browser(this);
    if (browser.Run(kFolderBrowserCaption, "", mTitleFileName) != IDOK)
        return;
    const std::string folder = browser.GetCurrentFolder();
    MediaLocator locator;
    // The browser returns only a folder, so the search is repeated here to obtain the paths of the
    // sound set it found.
    locator.FindSoundVariant(folder, mTitleFileName);
    locator.SetTitleCode(mTitleFileName);
    locator.SetVideoFolder(folder);
    locator.FindVideoIndexFile();
    mRecord.mSoundDataPath = locator.SoundDataPath();
    mRecord.mWordIndexPath = locator.WordIndexPath();
    mRecord.mSegmentPath = locator.SegmentPath();
    mRecord.mSegmentIndexPath = locator.SegmentIndexPath();
    // The title name is joined directly to the folder text and gets no extension; mVideoFolder
    // receives the same value.
    mRecord.mVideoPath = folder + mTitleFileName;
    mRecord.mVideoFolder = mRecord.mVideoPath;
    TryProposal();
    Invalidate();
}

void MediaLocationDlg::OnCheckFiles()
{
    // Reads the reminder check box into mCheck, because TryProposal later writes all members back
    // to the controls.
    UpdateData(TRUE);
    mDriveText.clear();
    MediaFileCheckDlg check(this, mTitleFileName);
    // The size is tested before index 1 is read. A title at "E:\titles\abc" presets "E:\common\";
    // a path without a drive letter presets "D:\common\".
    const bool hasDrive = mTitlePath.size() >= 2 && mTitlePath[1] == ':';
    check.SetFolderText((hasDrive ? mTitlePath.substr(0, 2) : std::string("D:")) + "\\common\\");
    if (check.DoModal() != IDOK)
        return;
    // Copied only after OK, so cancelling the check leaves the record as it was.
    mRecord.mSoundDataPath = check.GetSoundDataPath();
    mRecord.mWordIndexPath = check.GetIndexPath();
    mRecord.mSegmentPath = check.GetSegmentPath();
    mRecord.mSegmentIndexPath = check.GetSegmentIndexPath();
    mRecord.mVideoPath = check.GetVideoPath();
    TryProposal();
}

void MediaLocationDlg::OnOK()
{
    UpdateData(TRUE);
    // The record is filled for the caller but not tried on the parent, unlike in OnSearchDrive.
    BuildDrivePaths(mDriveText, mTitleFileName, mRecord);
    CDialog::OnOK();
}

void MediaLocationDlg::OnSkip()
{
    UpdateData(TRUE);
    // Skip and continue both end through CDialog::OnCancel, so the caller can tell them apart only
    // by mResultCode. It has to be set before the dialog ends.
    mResultCode = kSkipped;
    CDialog::OnCancel();
}

void MediaLocationDlg::OnContinue()
{
    // Brings the drive letter and the reminder check box into the members, where they can still be
    // read after the window is gone.
    UpdateData(TRUE);
    mResultCode = kContinued;
    CDialog::OnCancel();
}

void MediaLocationDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBrush face(kDialogFace);
    dc.FillRect(&client, &face);
    dc.SetBkMode(TRANSPARENT);
    // The label font is a member and so outlives the device context it is selected into.
    if (mLabelFont.GetSafeHandle())
        dc.SelectObject(&mLabelFont);
    for (size_t n = 0; n < mLabelTexts.size(); ++n) {
        // The label at index 3 is centred on a single line; the others wrap inside their
        // rectangles.
        const UINT flags = n == kOrLabel ? DT_CENTER | DT_WORDBREAK | DT_SINGLELINE : DT_WORDBREAK;
        dc.DrawText(mLabelTexts[n], &mLabelRects[n], flags);
    }
    const Image* sound = mSoundAvailable ? mCheckPicture.get() : mCrossPicture.get();
    const Image* video = mVideoAvailable ? mCheckPicture.get() : mCrossPicture.get();
    // The source is the whole picture, which is stretched to fill its place whatever its own size.
    // A null picture gets a zero size here and is not drawn below.
    const CRect soundSource(0, 0, sound ? sound->GetWidth() : 0, sound ? sound->GetHeight() : 0);
    const CRect videoSource(0, 0, video ? video->GetWidth() : 0, video ? video->GetHeight() : 0);
    if (sound)
        sound->StretchDraw(&dc, mSoundPlace, soundSource, SRCCOPY);
    if (video)
        video->StretchDraw(&dc, mVideoPlace, videoSource, SRCCOPY);
}

void MediaLocationDlg::OnLButtonUp(UINT, CPoint point)
{
    // The reminder text is painted and its control hidden, so a click on it reaches the dialog
    // itself, which acts for the check box.
    if (!mLabelRects[kRemindLabel].PtInRect(point))
        return;
    // Fetches the current state first: the box may have been clicked directly since the last
    // exchange, and the write below also puts the drive letter back.
    UpdateData(TRUE);
    mCheck = mCheck ? 0 : 1;
    UpdateData(FALSE);
}

void MediaLocationDlg::OnLButtonDblClk(UINT flags, CPoint)
{
    // Ctrl and Shift must both be held during the double click, which may be anywhere on the
    // dialog's own surface.
    if ((flags & MK_CONTROL) && (flags & MK_SHIFT))
        OnCheckFiles();
}
