/*
 * Adds a search for one title's media to the folder browser. PrepareControls turns template
 * controls into rectangles and texts, OnFolderEntered searches the current folder and updates the
 * results, and OnPaint draws them. The found flags link the last two, and each search ends by
 * asking for a repaint. The title code must be set before a folder is entered, because the search
 * uses it.
 */
#include "shell/dialogs/MediaFolderBrowserDlg.h"

#include "QVData/MediaLocator.h"
#include "foundation/AppGlobals.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/Paint.h"
#include "platform/window/WndMessageMap.h"
#include "shell/resource.h"
#include "ui/bitmap/Image.h"

namespace {

constexpr COLORREF kFace = RGB(221, 221, 221);
// The order fixes the indexes of mTexts and mTextRects: 2 is the sound line and 3 the video line,
// which OnFolderEntered rewrites.
constexpr int kTextIds[4] = {IDC_BROWSE_TEXT_A, IDC_BROWSE_TEXT_B, IDC_MEDIA_LABEL_SOUND, IDC_MEDIA_LABEL_VIDEO};

// A template control used only as a place marker: its rectangle, the control hidden.
CRect TakePlace(CWnd& dialog, int id, std::string* text = nullptr)
{
    // A control missing from the template gives an empty rectangle and leaves `text` as it was.
    CRect rect(0, 0, 0, 0);
    CWnd* item = dialog.GetDlgItem(id);
    if (!item)
        return rect;
    item->GetWindowRect(&rect);
    // GetWindowRect answers in screen coordinates, but painting needs those of the dialog's client
    // area.
    dialog.ScreenToClient(&rect);
    if (text)
        *text = item->GetWindowTextString();
    item->ShowWindow(SW_HIDE);
    return rect;
}

}  // namespace

BEGIN_MESSAGE_MAP(MediaFolderBrowserDlg, FolderBrowserDlg)
ON_WM_PAINT()
END_MESSAGE_MAP()

MediaFolderBrowserDlg::MediaFolderBrowserDlg(CWnd* parent) : FolderBrowserDlg(IDD_MEDIA_FOLDER_BROWSER, parent) {}

MediaFolderBrowserDlg::~MediaFolderBrowserDlg() = default;

INT_PTR MediaFolderBrowserDlg::Run(const std::string& caption, const std::string& initialFolder,
                                   const std::string& titleCode)
{
    // Stored before the browser starts, since OnFolderEntered searches with it.
    mTitleCode = titleCode;
    return RunBrowser(caption, initialFolder);
}

void MediaFolderBrowserDlg::PrepareControls()
{
    for (size_t n = 0; n < mTexts.size(); ++n)
        mTextRects[n] = TakePlace(*this, kTextIds[n], &mTexts[n]);
    mSoundPlace = TakePlace(*this, IDC_MEDIA_SOUND_PLACE);
    mVideoPlace = TakePlace(*this, IDC_MEDIA_VIDEO_PLACE);
    // Both pictures are loaded once here, so OnPaint only has to choose between them.
    mChecked = std::make_unique<Image>(GetAppDirectory() + "KestrelBitmaps\\checked.bmp", nullptr);
    mUnchecked = std::make_unique<Image>(GetAppDirectory() + "KestrelBitmaps\\unchecked.bmp", nullptr);
}

void MediaFolderBrowserDlg::OnFolderEntered()
{
    MediaLocator locator;
    mSoundFound = locator.FindSoundVariant(mCurrentFolder, mTitleCode);
    // Only the sound decides whether OK can be pressed; a folder without video is still accepted.
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(mSoundFound ? TRUE : FALSE);
    mTexts[2] = mSoundFound ? "FOUND THE SOUND FILES" : "Searching For the Sound Files";
    locator.SetTitleCode(mTitleCode);
    locator.SetVideoFolder(mCurrentFolder);
    mVideoFound = locator.FindVideoIndexFile();
    mTexts[3] = mVideoFound ? "FOUND THE VIDEO FILES" : "There Are No Video Files";
    // The texts and pictures are painted rather than held by controls, so new results show only
    // after a repaint.
    Invalidate();
}

void MediaFolderBrowserDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Covers the whole client area first, which wipes the previous texts before new ones of
    // another length are drawn.
    CBrush face(kFace);
    dc.FillRect(&client, &face);
    dc.SetBkMode(TRANSPARENT);
    if (CFont* font = GetFont())
        dc.SelectObject(font);
    for (size_t n = 0; n < mTexts.size(); ++n)
        dc.DrawText(mTexts[n], &mTextRects[n], 0);
    // The pointers are null until PrepareControls has run, and then no picture is drawn.
    if (const Image* sound = mSoundFound ? mChecked.get() : mUnchecked.get())
        sound->Draw(&dc, mSoundPlace);
    if (const Image* video = mVideoFound ? mChecked.get() : mUnchecked.get())
        video->Draw(&dc, mVideoPlace);
}
