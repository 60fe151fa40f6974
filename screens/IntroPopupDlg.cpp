/*
 * Runs the modal introduction popup, from its two texts to its answer. DoModalWithTexts stores the
 * texts, and OnInitDialog then builds the controls in an order where later steps read rectangles
 * set by earlier ones. OnPaint draws the map and captions and gives the link label its place,
 * since that depends on the measured text and on the help button. Commands go back to the screen
 * as WM_COMMAND messages, while the check box returns through data exchange.
 */
#include "screens/IntroPopupDlg.h"

#include "foundation/ResourceLanguage.h"
#include "platform/Geometry.h"
#include "platform/dialog/DataExchange.h"
#include "platform/font/LogFont.h"
#include "platform/gdi/DC.h"
#include "platform/resource/Cursor.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"
#include "screens/ScreenMessages.h"
#include "shell/resource.h"
#include "ui/bitmap/Image.h"
#include "ui/controls/PictBtn.h"
#include "ui/controls/SmallControls.h"

#include <algorithm>

namespace {

constexpr UINT kAnswerHookMessage = WM_USER + 115;
constexpr UINT kLinkCursor = 1143;
constexpr DWORD kHelpButtonStyle = 0x1000000b;
// A COLORREF is laid out as 0x00BBGGRR, so FF in the high byte is blue, not red.
constexpr COLORREF kLinkBlue = 0xFF0000;
constexpr int kLinkGap = 2;  // between the link and the help button or the popup's edge
const char* const kDontShowText = "Don't show this introduction automatically again.";
const char* const kYouAreHere = "You Are Here.";

// One hook serves every popup, because it belongs to no instance. The local static is built on
// first use.
IntroPopupDlg::AnswerHook& Hook()
{
    static IntroPopupDlg::AnswerHook hook;
    return hook;
}

LOGFONT ArialFont(int height, bool underline)
{
    LOGFONT font;
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfUnderline = underline ? 1 : 0;
    font.lfQuality = PROOF_QUALITY;
    font.lfPitchAndFamily = FF_ROMAN | VARIABLE_PITCH;
    SetLogFontFace(font, "Arial");
    return font;
}

}  // namespace

BEGIN_MESSAGE_MAP(IntroPopupDlg, CDialog)
ON_WM_PAINT()
ON_COMMAND(IntroPopupDlg::kLinkControl, OnHelpLink)
ON_COMMAND(ID_HELP_INDEX, OnHelpLink)
ON_MESSAGE(kAnswerHookMessage, OnRunAnswerHook)
END_MESSAGE_MAP()

void IntroPopupDlg::SetAnswerHook(AnswerHook hook) { Hook() = std::move(hook); }

IntroPopupDlg::IntroPopupDlg(CWnd* screen, const std::string& programFolder)
    : CDialog(kTemplate, screen), mScreen(screen), mProgramFolder(programFolder)
{
}

// Defined here because the header only forward-declares the types held by the unique_ptr members,
// and deleting them needs the full types.
IntroPopupDlg::~IntroPopupDlg() = default;

INT_PTR IntroPopupDlg::DoModalWithTexts(const std::string& body, const std::string& link)
{
    mBody = body;
    mLink = link;
    return DoModal();
}

void IntroPopupDlg::UsePalette(CPalette* palette) { SetButtonPalette(palette); }

void IntroPopupDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, kDontShowBox, mDontShow);
}

// ---- Initialisation ----

BOOL IntroPopupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Sizing comes first because PlaceButtons measures from the client area. PlaceButtons must in
    // turn precede MakeHelpButton, which stands on mOkRect.
    SizeClient();
    mWorldMap = std::make_unique<Image>(mProgramFolder + "KestrelBitmaps\\WorldMapNeon.BMP", nullptr);
    MakeFonts();
    MakeLinkLabel();
    MakeTextPanel();
    PlaceButtons();
    MakeHelpButton();
    // Posted, not called, so the hook runs from the message loop after initialisation has
    // returned.
    if (Hook())
        PostMessage(kAnswerHookMessage, 0, 0);
    return TRUE;
}

void IntroPopupDlg::SizeClient()
{
    RECT client;
    GetClientRect(&client);
    RECT window;
    GetWindowRect(&window);
    // Half the missing size goes on each side, so the frame keeps its thickness. A client 400 wide
    // gives dx = 50 and the window grows by 100; a client that is too large gives a negative dx
    // and shrinks it.
    const int dx = (kClientWidth - (client.right - client.left)) / 2;
    const int dy = (kClientHeight - (client.bottom - client.top)) / 2;
    InflateRect(&window, dx, dy);
    MoveWindow(window, FALSE);
    CenterWindow();
}

void IntroPopupDlg::MakeFonts()
{
    const LOGFONT large = ArialFont(36, false);
    const LOGFONT small = ArialFont(16, false);
    const LOGFONT link = ArialFont(16, true);
    mLargeFont.CreateFontIndirect(&large);
    mSmallFont.CreateFontIndirect(&small);
    mLinkFont.CreateFontIndirect(&link);
}

void IntroPopupDlg::MakeLinkLabel()
{
    mLinkLabel = std::make_unique<LinkLabel>();
    const HCURSOR cursor = LoadCursor(GetResourceDll(), MAKEINTRESOURCE(kLinkCursor));
    const char* windowClass = AfxRegisterWndClass(CS_DBLCLKS, cursor);
    // Created empty and without WS_VISIBLE; OnPaint sizes and shows it.
    mLinkLabel->CreateEx(WS_EX_TRANSPARENT, windowClass, "JumpHelpWnd", WS_CHILD, RECT{0, 0, 0, 0}, m_hWnd,
                         kLinkControl);
    mLinkLabel->SetFontAndText(kLinkControl, ArialFont(16, true), mLink);
}

void IntroPopupDlg::MakeTextPanel()
{
    mTextPanel = std::make_unique<ScrollingTextPanel>();
    // After the adjustments the panel is {60, 50, 440, 230}: 380 wide, with 60 free on both sides
    // of a 500-wide client, and starting just under the 50-high heading strip.
    RECT place{100, 50, 400, 260};
    place.left -= 40;
    place.right += 40;
    place.bottom -= 30;
    mTextPanel->Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_BORDER, place, this, kTextPanel);
    mTextPanel->SetText(mBody);
}

// The child's rectangle in the popup's client coordinates, or all zeros when there is no such
// control.
RECT IntroPopupDlg::ChildRect(int id) const
{
    RECT rect{0, 0, 0, 0};
    if (CWnd* child = GetDlgItem(id)) {
        child->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

void IntroPopupDlg::PlaceButtons()
{
    RECT client;
    GetClientRect(&client);
    const RECT check = ChildRect(kDontShowBox);
    // Only the size comes from the template. In a client 300 high the box's top is 270, and OK
    // shares that top with its right edge 20 from the side.
    mCheckRect =
        RECT{20, client.bottom - 30, 20 + (check.right - check.left), client.bottom - 30 + (check.bottom - check.top)};
    if (CWnd* box = GetDlgItem(kDontShowBox)) {
        box->MoveWindow(mCheckRect, TRUE);
        box->ShowWindow(SW_SHOW);
    }
    const RECT ok = ChildRect(IDOK);
    const int okWidth = ok.right - ok.left;
    mOkRect =
        RECT{client.right - 20 - okWidth, mCheckRect.top, client.right - 20, mCheckRect.top + (ok.bottom - ok.top)};
    if (CWnd* button = GetDlgItem(IDOK)) {
        button->MoveWindow(mOkRect, TRUE);
        button->ShowWindow(SW_SHOW);
    }
}

void IntroPopupDlg::MakeHelpButton()
{
    mHelpButton = std::make_unique<CPictBtn>();
    mHelpButton->Create("NavHelpBtn", kHelpButtonStyle, RECT{0, 0, 0, 0}, this, this, 0);
    mHelpButton->LoadBitmaps("KestrelBitmaps\\ID_BTN_NAV_HLP_RES.BMP", "KestrelBitmaps\\ID_BTN_NAV_HLP_SEL.BMP", "", "",
                             "", "", 15, 155);
    mHelpButton->SetTipIds(IDS_TIP_NAV_HELP, IDS_TIP_NAV_HELP, true);
    mHelpButton->SetClickMessages(0, ID_HELP_INDEX, 0);
    mHelpButton->SetButtonMode(0);
    // The template may hold a control with the link label's id. It is hidden, unless the lookup
    // found the label itself.
    if (CWnd* marker = GetDlgItem(kLinkControl); marker && marker != mLinkLabel.get())
        marker->ShowWindow(SW_HIDE);
    // The size is known only once the bitmaps are loaded. The button lines up with OK's right
    // edge, its top 32 above OK's.
    const int width = mHelpButton->GetBitmapWidth();
    const int height = mHelpButton->GetBitmapHeight();
    mHelpRect = RECT{mOkRect.right - width, mOkRect.top - 32, mOkRect.right, mOkRect.top - 32 + height};
    mHelpButton->MoveWindow(mHelpRect, TRUE);
    mHelpButton->ShowWindow(SW_SHOW);
}

// ---- Painting ----

void IntroPopupDlg::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    if (mWorldMap && mWorldMap->IsLoaded())
        mWorldMap->StretchDraw(&dc, client, RECT{0, 0, mWorldMap->GetWidth(), mWorldMap->GetHeight()}, SRCCOPY);
    dc.SetBkMode(TRANSPARENT);

    CFont* previous = dc.SelectObject(&mSmallFont);
    dc.TextOut(mCheckRect.right + 4, mCheckRect.top, std::string(kDontShowText));

    dc.SelectObject(&mLinkFont);
    dc.SetTextColor(kLinkBlue);
    // Measured in the same Arial 16 underlined font that the label was given, so the rectangle
    // fits its text.
    const CSize extent = dc.GetTextExtent(mLink);
    RECT link{mHelpRect.left - extent.cx - 6, mHelpRect.top, mHelpRect.left - 6, mHelpRect.top + extent.cy};
    InflateRect(&link, 4, 4);
    const int width = link.right - link.left;
    OffsetRect(&link, (client.right - client.left - width) / 2 - link.left, 0);
    // Centred, but never over the help button: a long link moves left as far as it must.
    const int room = mHelpRect.left - kLinkGap;
    // With the help button at 456 and a link 428 wide, centring gives 36 to 464. The limit is 454,
    // so it shifts by -10 to 26. The max stops the shift once the left edge is 2 from the client's
    // edge.
    if (link.right > room)
        OffsetRect(&link, std::max(room - link.right, client.left + kLinkGap - link.left), 0);
    if (mLinkLabel && mLinkLabel->GetSafeHwnd()) {
        mLinkLabel->ShowWindow(SW_HIDE);
        mLinkLabel->MoveWindow(link, TRUE);
        mLinkLabel->ShowWindow(SW_SHOW);
    }

    dc.SelectObject(&mLargeFont);
    dc.SetTextColor(RGB(0, 0, 0));
    RECT top{client.left, client.top, client.right, client.top + 50};
    dc.DrawText(std::string(kYouAreHere), &top, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Puts the original font back so that none of the popup's own fonts is still selected when the
    // DC goes.
    dc.SelectObject(previous);
}

// ---- Commands ----

void IntroPopupDlg::OnHelpLink()
{
    // The screen may have been destroyed meanwhile, so its window is checked first. The popup
    // stays open after the send.
    if (mScreen && IsWindow(mScreen->m_hWnd))
        mScreen->SendMessage(WM_COMMAND, ID_HELP_INDEX, 0);
}

void IntroPopupDlg::OnOK()
{
    // SendMessage returns only after the screen has handled the command, so this happens before
    // the dialog ends.
    if (mScreen && IsWindow(mScreen->m_hWnd))
        mScreen->SendMessage(WM_COMMAND, ID_START_VIDEO_TIMER, 0);
    CDialog::OnOK();
}

LRESULT IntroPopupDlg::OnRunAnswerHook(WPARAM, LPARAM)
{
    // Tested again because the hook may have been emptied after the message was posted, and
    // calling an empty std::function throws.
    if (Hook())
        Hook()(*this);
    return 0;
}
