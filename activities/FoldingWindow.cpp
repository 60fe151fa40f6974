/*
 * Shows a text body under a header button that folds and unfolds it. The constructor creates the
 * window, then the button, then the body, and the other methods use both children without testing
 * them. The fold state is held twice, in mFoldState, where 0 is open, and in the button's check
 * value. SetOpen and ToggleFold push it to the button, while OnFolderClicked takes it from the
 * button. ToggleFold and OnFolderClicked then tell the parent; SetOpen tells nobody.
 */
#include "activities/FoldingWindow.h"

#include "messages/ExerciseMessages.h"
#include "activities/ExerciseScreenLink.h"
#include "foundation/ResourceLanguage.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/resource/Resources.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Paint.h"
#include "ui/DisplayMessages.h"
#include "ui/UnicodeStatic.h"
#include "ui/controls/PictBtn.h"

namespace {

constexpr UINT kBodyFailedString = 35088;
constexpr int kPictureBackgroundIndex = 15;
constexpr int kToggleMode = 2;
constexpr int kCaptionX = 8;
constexpr int kBodyMargin = 5;
constexpr int kBodyBottomGap = 2;
constexpr COLORREF kBarOutline = RGB(102, 102, 102);
constexpr COLORREF kBarFill = RGB(128, 128, 128);

// The caption's y: one less than the help labels' text y of the language's layout block; a module
// that leaves the value unset gets the caption centred in the header.
int CaptionY()
{
    const int32_t value = GetResourceLayoutInfo().Int(ResourceLayoutInfo::kHelpLabelTextY);
    return value == ResourceLayoutInfo::kUnset ? 0 : value - 1;
}

}  // namespace

IMPLEMENT_DYNAMIC(FoldingWindow, CQVWnd)

BEGIN_MESSAGE_MAP(FoldingWindow, CQVWnd)
ON_WM_PAINT()
ON_COMMAND(ID_FOLDER_CLICKED, OnFolderClicked)
ON_COMMAND(ID_CONTROL_CLICKED, OnChildMouse)
END_MESSAGE_MAP()

FoldingWindow::FoldingWindow(CWnd* parent, ExerciseScreenLink* screen, CFont* captionFont, UINT tipId, UINT captionId)
    : mTipId(tipId), mCaptionId(captionId), mCaptionFont(captionFont), mParent(parent), mScreen(screen)
{
    if (!Create(nullptr, "FoldingWindow", WS_CHILD, RECT{0, 0, 100, 50}, parent, kPanelId))
        throw folding_window_error("The folding panel's window could not be created");
    CreateFolderButton(tipId, captionId);
    CreateBody();
}

FoldingWindow::~FoldingWindow()
{
    // The children go first, while the window they live in still exists. That window may already
    // be gone, hence the test of the handle below.
    mBody.reset();
    mButton.reset();
    if (m_hWnd)
        DestroyWindow();
}

void FoldingWindow::CreateFolderButton(UINT tipId, UINT captionId)
{
    mButton = std::make_unique<CPictBtn>();
    mButton->Create("", WS_VISIBLE, RECT{0, 0, 0, 0}, this, this, 0);
    // Without a screen, index 15 is replaced by itself and the pictures keep their colours.
    const int background = mScreen ? mScreen->GetButtonBackgroundIndex() : kPictureBackgroundIndex;
    // The header height and the body's place are measured from the button's bitmap, so the
    // pictures must be loaded before the first Layout.
    mButton->LoadBitmaps("KestrelBitmaps\\ID_LISTSPK_FOLDER_BTN_RES.BMP",
                         "KestrelBitmaps\\ID_LISTSPK_FOLDER_BTN_SEL.BMP", "", "",
                         "KestrelBitmaps\\ID_LISTSPK_FOLDER_BTN_CHK.BMP", "", kPictureBackgroundIndex, background);
    mButton->SetTipWindow(AfxGetMainWnd());
    SetTipId(tipId);
    // The click returns to this panel as a command, which the message map hands to
    // OnFolderClicked.
    mButton->SetClickMessages(0, ID_FOLDER_CLICKED, 0);
    mButton->SetButtonMode(kToggleMode);
    mButton->SetCaptionAlignment('L');
    mButton->SetTextPos2(kCaptionX, CaptionY());
    SetCaptionId(captionId);
}

void FoldingWindow::CreateBody()
{
    mBody = std::make_unique<UnicodeStatic>();
    // Created without WS_VISIBLE, the body stays hidden until Layout or an unfolding click shows
    // it.
    if (!mBody->CreateWithText(u"", WS_CHILD | WS_VSCROLL, RECT{0, 0, 100, 50}, this, static_cast<UINT>(-1))) {
        char text[256] = {};
        AfxLoadString(kBodyFailedString, text, sizeof(text));
        AfxMessageBox(text);
        throw folding_window_error("The folding panel's text body could not be created");
    }
    // The fonts are copied once, here; without a screen or a story display the body keeps its own.
    if (UnicodeDisplay* story = mScreen ? mScreen->GetStoryDisplay() : nullptr)
        mBody->CopyFontsFrom(*story, nullptr);
}

// ---- Geometry ----

int32_t FoldingWindow::GetHeight() { return GetHeaderHeight(); }

// Follows the button's picture, so the header has the same height folded or open.
int32_t FoldingWindow::GetHeaderHeight() const { return mButton->GetBitmapHeight(); }

int32_t FoldingWindow::GetBodyLineHeight() const { return mBody->GetLineHeight() + 2; }

void FoldingWindow::MoveTo(const RECT& rect)
{
    // Layout and OnPaint read mWidth, so it is set first. The window itself must move before
    // Layout too, which takes the height from the new placement.
    mWidth = rect.right - rect.left;
    CQVWnd::MoveTo(rect);
    Layout();
    Invalidate();
}

void FoldingWindow::Layout()
{
    const int32_t header = GetHeaderHeight();
    mButton->MoveWindow(0, 0, mButton->GetBitmapWidth(), header, TRUE);
    const RECT& placement = *GetRect();
    const int32_t height = placement.bottom - placement.top;
    // A panel 300 wide and 200 high with a header of 20 puts the body at (5, 20), 290 wide and 178
    // high.
    mBody->MoveWindow(kBodyMargin, header, mWidth - 2 * kBodyMargin, height - kBodyBottomGap - header, TRUE);
    // Only the folder command hides the body; a folded panel is given no room for it.
    if (mFoldState == 0)
        mBody->ShowWindow(SW_SHOW);
}

// ---- Folding ----

void FoldingWindow::SetOpen(bool open)
{
    // Sets the state and the button only. A body hidden by a click appears again with the next
    // Layout, so opening a panel this way needs a MoveTo after it.
    mFoldState = open ? 0 : kFolded;
    mButton->SetCheck(open ? 0 : 1);
}

void FoldingWindow::PressButton() { mButton->SetState(1); }

void FoldingWindow::ToggleFold()
{
    // Leaves the body's visibility alone, as SetOpen does, but reports the change. The state and
    // the button are set before the report, so the parent's handler finds the new values.
    mFoldState = mFoldState != 0 ? 0 : 1;
    // The check value follows as well, so that the next click of the folder flips from here.
    mButton->SetCheck(mFoldState != 0 ? 1 : 0);
    ReportFoldChange();
}

void FoldingWindow::OnFolderClicked()
{
    // The click has already toggled the button.
    if (mButton->GetState() == kFolded) {
        mFoldState = kFolded;
        mBody->ShowWindow(SW_HIDE);
    } else {
        mFoldState = 0;
        mBody->ShowWindow(SW_SHOW);
    }
    // Comes last because the send is synchronous: the parent may query or move this panel before
    // it returns.
    ReportFoldChange();
}

void FoldingWindow::ReportFoldChange()
{
    // The handle test covers a parent whose window is destroyed, but mParent itself is read first,
    // so the parent object must outlive the panel.
    if (mParent && IsWindow(mParent->m_hWnd))
        mParent->SendMessage(WM_COMMAND, ID_FOLD_STATE_CHANGED, 0);
}

// ---- Texts ----

void FoldingWindow::SetText(const char16_t* text) { mBody->SetText(text); }

void FoldingWindow::SetCaptionId(UINT captionId)
{
    mCaptionId = captionId;
    // The caption font is handed over with each caption, so mCaptionFont must still exist whenever
    // the caption changes.
    mButton->SetCaptionId(captionId, mCaptionFont);
}

void FoldingWindow::SetTipId(UINT tipId)
{
    mTipId = tipId;
    mButton->SetTipIds(static_cast<int>(tipId), static_cast<int>(tipId), true);
}

void FoldingWindow::SetLanguage(int languageId)
{
    mBody->SendMessage(WM_DISPLAY_SELECT_LANGUAGE, static_cast<WPARAM>(languageId), 0);
}

// ---- Mouse and painting ----

void FoldingWindow::CloseHintPopup()
{
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, ID_CLOSE_HINT_POPUP, 0);
}

// The mouse over a child doesn't reach the panel's OnMouseMove, so this command closes the popup
// in its place.
void FoldingWindow::OnChildMouse() { CloseHintPopup(); }

void FoldingWindow::OnMouseMove(UINT flags, CPoint point)
{
    // Closing the popup runs the main window's handler, which may destroy this panel. The copied
    // handle tells whether the base class may still be called.
    const HWND self = m_hWnd;
    CloseHintPopup();
    if (!IsWindow(self))
        return;
    CQVWnd::OnMouseMove(flags, point);
}

void FoldingWindow::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    CBrush white(RGB(255, 255, 255));
    // Painted in both states; an open panel needs nothing more, as the bar belongs to the folded
    // one.
    dc.FillRect(&client, &white);
    if (mFoldState == 0)
        return;
    const int32_t header = GetHeaderHeight();
    CPen pen(PS_SOLID, 1, kBarOutline);
    CBrush fill(kBarFill);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&fill);
    // Draws a bar at mid-header from the button to the right edge. With a button 30 wide, a header
    // of 20 and a panel of 300 the corners are (35, 8) and (296, 13); GDI leaves out the right and
    // bottom edges, so the bar is 5 pixels high.
    dc.Rectangle(mButton->GetBitmapWidth() + 5, header / 2 - 2, mWidth - 4, header / 2 + 3);
    // The old objects go back before pen and fill are destroyed at the end of the scope, since GDI
    // objects must not be deleted while selected.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}
