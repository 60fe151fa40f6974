/*
 * Shows a title's introduction, its details and a plain text in three dialogs built on the same
 * helpers. Template controls act as hidden place markers: their rectangles say where OnPaint draws
 * short strings or where MakeDisplayAt puts a scrolling display. TitleHeaderString supplies the
 * strings from the document. The introduction dialog reads them once in its constructor, while the
 * details dialog reads them again at each paint, so its document must stay alive as long as the
 * dialog does.
 */
#include "shell/dialogs/TitleDialogs.h"

#include "QVData/QVDoc.h"
#include "QVData/QVDocExceptions.h"
#include "foundation/ScriptTable.h"
#include "platform/dialog/DataExchange.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/gdidef.h"
#include "platform/window/Paint.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WndMessageMap.h"
#include "shell/resource.h"
#include "ui/DisplayMessages.h"
#include "ui/UnicodeStatic.h"
#include "ui/UnicodeTranslate.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// The top bit lies clear of the DT_ values, so it can be combined with them in one flags word.
constexpr UINT kShrinkToFit = 0x80000000;
constexpr int kHeadingHeight = 120;
constexpr int kNameHeight = 180;
constexpr int kInfoHeight = 80;

LOGFONT PlainFont(int height, const char* face)
{
    LOGFONT font;
    font.lfHeight = height;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

// The title's name as the introduction shows it: proof quality, italic, variable-pitch roman.
LOGFONT NameFont()
{
    LOGFONT font = PlainFont(kNameHeight, "Times New Roman");
    font.lfWidth = 8;
    font.lfWeight = 400;
    font.lfItalic = 1;
    font.lfQuality = 2;
    font.lfPitchAndFamily = 0x12;
    return font;
}

// The rectangle of template control `id` in the dialog's client coordinates; empty without it.
CRect PlaceOf(const CWnd& dialog, int id)
{
    CRect rect(0, 0, 0, 0);
    if (CWnd* place = dialog.GetDlgItem(id)) {
        place->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
    }
    return rect;
}

// A hidden control keeps its rectangle, so PlaceOf still finds the place at every later paint.
void HideItem(const CWnd& dialog, int id)
{
    if (CWnd* item = dialog.GetDlgItem(id))
        item->ShowWindow(SW_HIDE);
}

// A text display made where template control `placeId` was, the place hidden, in the dialog's
// window colours; null when it cannot be made.
std::unique_ptr<UnicodeStatic> MakeDisplayAt(CWnd& dialog, int placeId, const UnicodeString& text, DWORD style, UINT id)
{
    const CRect place = PlaceOf(dialog, placeId);
    HideItem(dialog, placeId);
    auto display = std::make_unique<UnicodeStatic>();
    // The caller then holds a null display, which DestroyDisplay accepts.
    if (!display->CreateWithText(text.GetData(), style, place, &dialog, id))
        return nullptr;
    DisplayColors colours{GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_BTNFACE)};
    // SendMessage returns only after the display has handled the message, so the local colours are
    // still alive while it reads them.
    display->SendMessage(WM_DISPLAY_SET_COLORS, 0, reinterpret_cast<LPARAM>(&colours));
    return display;
}

// Destroys the window before the object that wraps it and leaves the pointer null, so callers need
// no check of their own for a display that was never made.
void DestroyDisplay(std::unique_ptr<UnicodeStatic>& display)
{
    if (display && display->GetSafeHwnd())
        display->DestroyWindow();
    display.reset();
}

void DrawAt(CDC& dc, const CWnd& dialog, int placeId, UnicodeString text, UINT flags)
{
    // A header string that could not be read arrives here empty and leaves its place blank.
    if (text.IsEmpty())
        return;
    CRect place = PlaceOf(dialog, placeId);
    DrawUnicodeText(dc, text, &place, flags);
}

// The dialog's face under the texts, as a dialog's erase leaves it, in the text colours.
void PrepareTextColours(CDC& dc, const CWnd& dialog)
{
    CRect client;
    dialog.GetClientRect(&client);
    // The fill and the text background use the same colour, so no boxes show behind the letters.
    CBrush face(GetSysColor(COLOR_BTNFACE));
    dc.FillRect(&client, &face);
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc.SetBkColor(GetSysColor(COLOR_BTNFACE));
}

// Works on a copy, so the caller's string keeps its spaces.
UnicodeString Trimmed(UnicodeString text)
{
    text.TrimLeft();
    text.TrimRight();
    return text;
}

UnicodeString Upper(UnicodeString text)
{
    text.MakeUpper();
    return text;
}

}  // namespace

// Gives header string n, or an empty string when there is no document or the read fails with
// qvdoc_error. Callers can therefore use the result without handling that error themselves.
UnicodeString TitleHeaderString(QVDoc* doc, int n)
{
    UnicodeString text;
    if (!doc)
        return text;
    try {
        doc->GetPoolString(doc->GetHeaderStrings().at(static_cast<size_t>(n)), text);
    } catch (const qvdoc_error&) {
        return UnicodeString();
    }
    return text;
}

// ---- TitleIntroductionDlg ----

BEGIN_MESSAGE_MAP(TitleIntroductionDlg, CDialog)
ON_WM_PAINT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

TitleIntroductionDlg::TitleIntroductionDlg(QVDoc* doc, CWnd* parent)
    : CDialog(IDD_TITLE_INTRODUCTION, parent), mHeading(Upper(TitleHeaderString(doc, 0))),
      mIntroduction(TitleHeaderString(doc, 8)), mName(TitleHeaderString(doc, 1))
{
}

TitleIntroductionDlg::~TitleIntroductionDlg() = default;

BOOL TitleIntroductionDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow();
    // OnPaint draws both of these strings, so the template's own controls must not show as well.
    HideItem(*this, IDC_TITLE_NAME);
    HideItem(*this, IDC_TITLE_HEADING);
    mDisplay = MakeDisplayAt(*this, IDC_TITLE_INTRO_PLACE, mIntroduction, WS_CHILD | WS_VISIBLE | WS_VSCROLL,
                             IDC_TITLE_INTRO_DISPLAY);
    UpdateData(FALSE);
    return TRUE;
}

void TitleIntroductionDlg::OnPaint()
{
    CPaintDC dc(this);
    PrepareTextColours(dc, *this);
    const LOGFONT heading = PlainFont(kHeadingHeight, "Arial");
    // The font serves the draws that follow it, so another one has to be set before the name.
    SetUnicodeDrawFont(&heading, kAllScripts, dc);
    DrawAt(dc, *this, IDC_TITLE_HEADING, mHeading, DT_SINGLELINE);
    const LOGFONT name = NameFont();
    SetUnicodeDrawFont(&name, kAllScripts, dc);
    DrawAt(dc, *this, IDC_TITLE_NAME, mName, kShrinkToFit | DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void TitleIntroductionDlg::OnDestroy()
{
    DestroyDisplay(mDisplay);
    CDialog::OnDestroy();
}

// ---- TitleInfoDlg ----

BEGIN_MESSAGE_MAP(TitleInfoDlg, CDialog)
ON_WM_PAINT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

TitleInfoDlg::TitleInfoDlg(QVDoc* doc, CWnd* parent) : CDialog(IDD_TITLE_INFO, parent), mDoc(doc) {}

TitleInfoDlg::~TitleInfoDlg() = default;

UnicodeString TitleInfoDlg::Header(int n) const { return TitleHeaderString(mDoc, n); }

// Spaces at either end don't count: "Spanish" and "Spanish " are the same name, and the second is
// not drawn. An empty second name beside a filled first one passes this test, but DrawAt then
// draws nothing.
bool TitleInfoDlg::ShowsSecondName() const { return !(Trimmed(Header(1)) == Trimmed(Header(2))); }

void TitleInfoDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_TITLE_VERSION, mVersionText);
}

BOOL TitleInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int id : {IDC_TITLE_NAME, IDC_TITLE_SECOND_NAME, IDC_TITLE_INFO_3, IDC_TITLE_INFO_4, IDC_TITLE_INFO_5})
        HideItem(*this, id);
    mDisplay = MakeDisplayAt(*this, IDC_TITLE_DESCRIPTION_PLACE, Header(9),
                             WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, IDC_TITLE_DESCRIPTION);
    HideItem(*this, IDC_TITLE_INFO_HEADING);
    int version = 0;
    if (mDoc) {
        try {
            mDoc->CheckCurrentItem();
            version = mDoc->GetVersion();
        } catch (const qvdoc_error&) {
            version = 0;
        }
    }
    char text[32];
    // Version 3 reads "3-0-9.0"; without a document, or after a failed read, the text is
    // "0-0-9.0".
    std::snprintf(text, sizeof text, "%d-%d-%s", version, 0, "9.0");
    mVersionText = text;
    // Sends mVersionText to its control through DoDataExchange, so the text must be complete by
    // now.
    UpdateData(FALSE);
    return TRUE;
}

void TitleInfoDlg::OnPaint()
{
    CPaintDC dc(this);
    PrepareTextColours(dc, *this);
    const UINT nameFlags = kShrinkToFit | DT_SINGLELINE | DT_CENTER;
    const LOGFONT arial = PlainFont(kHeadingHeight, "Arial");
    SetUnicodeDrawFont(&arial, kAllScripts, dc);
    DrawAt(dc, *this, IDC_TITLE_NAME, Trimmed(Header(1)), nameFlags);
    DrawAt(dc, *this, IDC_TITLE_INFO_HEADING, Upper(Header(0)), DT_CENTER);
    if (ShowsSecondName())
        DrawAt(dc, *this, IDC_TITLE_SECOND_NAME, Trimmed(Header(2)), nameFlags);
    // The names and the heading must be drawn before this change of font; only the three detail
    // fields use the smaller type.
    const LOGFONT small = PlainFont(kInfoHeight, "MS Sans Serif");
    SetUnicodeDrawFont(&small, kAllScripts, dc);
    DrawAt(dc, *this, IDC_TITLE_INFO_3, Header(3), 0);
    DrawAt(dc, *this, IDC_TITLE_INFO_4, Header(4), 0);
    DrawAt(dc, *this, IDC_TITLE_INFO_5, Header(5), 0);
}

void TitleInfoDlg::OnDestroy()
{
    DestroyDisplay(mDisplay);
    CDialog::OnDestroy();
}

// ---- TextDlg ----

BEGIN_MESSAGE_MAP(TextDlg, CDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

TextDlg::TextDlg(CWnd* parent, std::string caption, const UnicodeString& text)
    : CDialog(IDD_TEXT, parent), mCaption(std::move(caption)), mText(text)
{
}

TextDlg::~TextDlg() = default;

BOOL TextDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(mCaption.c_str());
    // This dialog has no paint handler, so the display alone shows the text.
    mDisplay = MakeDisplayAt(*this, IDC_TEXT_PLACE, mText, WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0);
    return TRUE;
}

void TextDlg::OnDestroy()
{
    DestroyDisplay(mDisplay);
    CDialog::OnDestroy();
}
