/*
 * Builds the one current scheme and serves its colours, palette and filled rectangles, by direct
 * call or by message to its hidden window. Construction runs in a fixed order: the bitmap fills
 * the palette, the base colour gives the working colours, and the brushes are made from those.
 * Both fill messages end in FillSchemeRect and colour requests in GetColor, so messages and direct
 * calls give the same result. The free functions at the end reach the object through CurrentScheme
 * and answer null or 0 while there is none.
 */
#include "shell/ColorScheme.h"

#include "ui/controls/PictBtn.h"

#include "foundation/AppGlobals.h"
#include "platform/Geometry.h"
#include "platform/fs/Paths.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/WndClass.h"
#include "shell/ResourceText.h"
#include "ui/bitmap/Image.h"

#include <filesystem>

namespace {

constexpr UINT IDS_NO_PALETTE_BITMAP = 35291;

// The holder is built on the first call and stays empty until CreateColorScheme succeeds. It is
// returned by reference so that callers can replace or reset the scheme in place.
std::unique_ptr<QvColorScheme>& CurrentScheme()
{
    static std::unique_ptr<QvColorScheme> scheme;
    return scheme;
}

}  // namespace

BEGIN_MESSAGE_MAP(QvColorScheme, CWnd)
ON_MESSAGE(WM_SCHEME_FILL_RECT, OnFillRect)
ON_MESSAGE(WM_SCHEME_FILL_RECT_2, OnFillRect)
ON_MESSAGE(WM_SCHEME_GET_COLOR, OnGetColor)
END_MESSAGE_MAP()

QvColorScheme::QvColorScheme(int scheme, const std::string& programFolder, const std::string&)
    : mProgramFolder(programFolder)
{
    const char* className = AfxRegisterWndClass(CS_NOCLOSE);
    CreateEx(WS_EX_NOPARENTNOTIFY, className, "QvColorScheme", WS_POPUP, CRect(0, 0, 10, 10), HWND(), 0);
    ShowWindow(SW_HIDE);
    SetPaletteSelectionFlags(true, false);
    if (scheme < 0 || scheme >= kSchemeCount)
        scheme = 0;
    // Reads the table only after the scheme number has been brought into range.
    for (int n = 0; n < 4; ++n)
        mSchemeValues[n] = ColorSchemeValue(scheme, n);

    const std::string fallback = programFolder + "KestrelBitmaps\\MissingBitmap.bmp";
    const std::string real = platform::ResolvePath(fallback);
    // With an error code the file test reports failure as false instead of throwing a filesystem
    // exception, which CreateColorScheme would not catch.
    std::error_code error;
    if (real.empty() || !std::filesystem::is_regular_file(real, error)) {
        // Centred on the screen: this window is a hidden one in the screen's corner.
        const std::string text = ResourceText(IDS_NO_PALETTE_BITMAP);
        MessageBox(HWND{}, text.empty() ? fallback.c_str() : text.c_str(), GetProductName(), MB_OK);
        throw ColorSchemeError("The colour scheme's palette bitmap is missing: " + fallback);
    }
    // The palette starts empty and is handed to the image, which is loaded with it. The scheme
    // owns both.
    mPalette = std::make_unique<CPalette>();
    mFallbackImage = std::make_unique<Image>(fallback, mPalette.get());
    if (!mFallbackImage->IsLoaded())
        throw ColorSchemeError("The colour scheme's palette bitmap cannot be read: " + fallback);
    mFallbackImage->SetPalette(mPalette.get());
    Image::SetFallbackImage(fallback);
    Image::SetFolderPrefix(programFolder);

    // This must come before the brushes: WorkingColor reads mColors, which is filled here.
    SetBaseColor(kStartBaseColor);
    // The brush order differs from the working colour order: brush 1 takes colour 3, brush 2
    // colour 1 and brush 3 colour 2.
    const COLORREF brushColors[5] = {WorkingColor(0), WorkingColor(3), WorkingColor(1), WorkingColor(2), kGrey};
    for (size_t i = 0; i < mBrushes.size(); ++i)
        mBrushes[i] = std::make_unique<CBrush>(brushColors[i]);
}

QvColorScheme::~QvColorScheme()
{
    // The window goes while the members still exist, so a message that arrives during its
    // destruction still finds the palette and brushes. The members follow in reverse order of
    // declaration, the image before the palette it was given.
    if (m_hWnd)
        DestroyWindow();
}

// The number is not checked, so callers must pass a valid index into the colours.
COLORREF QvColorScheme::WorkingColor(int n) const { return MakePaletteRGB(mColors.colours[n]); }

COLORREF QvColorScheme::GetColor(int index) const
{
    // The index is a message-level number, not a working colour number: asking for 0 gives working
    // colour 3.
    switch (index) {
    case 0: return WorkingColor(3);
    case 1: return WorkingColor(0);
    case 2: return WorkingColor(2);
    case 3: return WorkingColor(1);
    case 4: return kGrey;
    default: return kBlack;
    }
}

int QvColorScheme::GetSchemeValue(int n) const
{
    // Out of range answers 0, which a caller cannot tell from a real palette index 0.
    if (n < 0 || n >= static_cast<int>(mSchemeValues.size()))
        return 0;
    return mSchemeValues[n];
}

void QvColorScheme::SetBaseColor(COLORREF colour) { MakeColorScheme(colour, mColors); }

CBrush* QvColorScheme::BrushFor(int brushIndex) const
{
    // Indices 0 to 3 share one brush; 4 is the grey one, and any other number gets null.
    if (brushIndex >= 0 && brushIndex <= 3)
        return mBrushes[2].get();  // working colour 1
    if (brushIndex == 4)
        return mBrushes[4].get();
    return nullptr;
}

void QvColorScheme::FillSchemeRect(CDC* dc, const RECT& rect, int brushIndex, CPalette** previousPalette)
{
    if (!dc)
        return;
    // The scheme palette is selected only when the caller gives a place for the old one. It is
    // still selected on return, so putting the old palette back is the caller's task.
    if (previousPalette)
        *previousPalette = SelectPaletteCounted(dc, mPalette.get(), true);
    CPen* oldPen = static_cast<CPen*>(dc->SelectStockObject(NULL_PEN));
    CBrush* brush = BrushFor(brushIndex);
    // Without a brush of its own the rectangle is filled with whatever brush the DC already holds.
    CBrush* oldBrush = brush ? dc->SelectObject(brush) : nullptr;
    // With a null pen, GDI's Rectangle leaves out the last column and row, hence the + 1: a rect
    // of 0 to 10 is passed as 0 to 11 and fills pixels 0 to 9.
    dc->Rectangle(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    if (oldBrush)
        dc->SelectObject(oldBrush);
    if (oldPen)
        dc->SelectObject(oldPen);
}

void QvColorScheme::DrawPanelFrame(CDC* dc, const RECT& rect, int, int radius)
{
    // The helper takes a non-const rectangle, so it gets a copy and the caller's stays as it was.
    RECT box = rect;
    FillShadowedRoundedBox(dc, &box, WorkingColor(3), radius, WorkingColor(8), false, false, false);
}

void QvColorScheme::DrawShadowedBox(CDC* dc, const RECT& rect, COLORREF box, COLORREF shadow, int radius)
{
    RECT area = rect;
    FillShadowedRoundedBox(dc, &area, box, radius, shadow, true, false, false);
}

LRESULT QvColorScheme::OnFillRect(WPARAM, LPARAM lParam)
{
    const auto* request = reinterpret_cast<const SchemeFillRequest*>(lParam);
    if (request)
        FillSchemeRect(request->dc, request->rect, request->brushIndex, request->previousPalette);
    // The answer is 1 even for a null request, so it does not tell whether anything was drawn.
    return 1;
}

LRESULT QvColorScheme::OnGetColor(WPARAM wParam, LPARAM lParam)
{
    const COLORREF colour = GetColor(static_cast<int>(wParam));
    // The colour goes out both ways; askers that only want the result may pass a null lParam.
    if (auto* out = reinterpret_cast<COLORREF*>(lParam))
        *out = colour;
    return static_cast<LRESULT>(colour);
}

bool CreateColorScheme(int scheme)
{
    // The old scheme is released first, so a failed load leaves no scheme current rather than the
    // previous one.
    FreeColorScheme();
    try {
        CurrentScheme() = std::make_unique<QvColorScheme>(scheme, GetAppDirectory(), "KestrelArch");
    } catch (const ColorSchemeError&) {
        return false;
    }
    return true;
}

void FreeColorScheme()
{
    // The buttons keep the palette they were given; it goes with the scheme.
    SetButtonPalette(nullptr);
    CurrentScheme().reset();
}

QvColorScheme* GetColorScheme() { return CurrentScheme().get(); }

CPalette* GetSchemePalette()
{
    QvColorScheme* scheme = GetColorScheme();
    return scheme ? scheme->GetPalette() : nullptr;
}

int GetSchemeBackgroundIndex()
{
    QvColorScheme* scheme = GetColorScheme();
    return scheme ? scheme->GetSchemeValue(0) : 0;
}

int GetSchemeGreyIndex()
{
    CPalette* palette = GetSchemePalette();
    // This is the same grey as kGrey (0xCC is 204), given as a plain RGB value for the palette
    // search.
    return palette ? static_cast<int>(palette->GetNearestPaletteIndex(RGB(204, 204, 204))) : 0;
}
