// The colour scheme: one 256-colour palette taken from the program's fallback bitmap, four palette
// indices chosen by a scheme number, nine working colours derived from a base colour and five
// brushes. It is a hidden popup window so that other windows can ask it for colours (message
// WM_SCHEME_GET_COLOR) and filled rectangles (WM_SCHEME_FILL_RECT). One scheme is current for the
// whole run: CreateColorScheme replaces it, FreeColorScheme releases it at exit, and the accessors
// below reach it. UI thread only.
#pragma once

#include "platform/window/Wnd.h"
#include "ui/drawing/GdiHelpers.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

// WM_SCHEME_GET_COLOR, which the buttons ask, is defined with the buttons' messages.
#include "ui/controls/ButtonMessages.h"

class CBrush;
class CDC;
class CPalette;
class Image;

constexpr UINT WM_SCHEME_FILL_RECT = 6541;
constexpr UINT WM_SCHEME_FILL_RECT_2 = 5749;

// The record WM_SCHEME_FILL_RECT points to.
struct SchemeFillRequest {
    CDC* dc = nullptr;
    RECT rect{};
    int brushIndex = 0;
    CPalette** previousPalette = nullptr;  // where to keep the DC's palette, or null
};

// The fallback bitmap (and with it the palette) could not be loaded.
class ColorSchemeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class QvColorScheme : public CWnd {
public:
    static constexpr int kSchemeCount = 6;
    static constexpr COLORREF kStartBaseColor = 0xD28181;
    static constexpr COLORREF kGrey = 0x02CCCCCC;
    static constexpr COLORREF kBlack = 0x02000000;

    // Makes the hidden window and loads "KestrelBitmaps\MissingBitmap.bmp" of the program folder,
    // whose colour table becomes the scheme palette. A scheme number outside 0-5 takes scheme 0.
    // Throws ColorSchemeError (after showing string 35291) when the bitmap cannot be loaded.
    QvColorScheme(int scheme, const std::string& programFolder, const std::string& archiveName);
    ~QvColorScheme() override;

    CPalette* GetPalette() const { return mPalette.get(); }
    // 0 working colour 3, 1 colour 0, 2 colour 2, 3 colour 1, 4 light grey, others black; all
    // palette-relative.
    COLORREF GetColor(int index) const;
    // The palette index of value n (0-3) of the scheme table.
    int GetSchemeValue(int n) const;
    void FillSchemeRect(CDC* dc, const RECT& rect, int brushIndex, CPalette** previousPalette);
    void DrawPanelFrame(CDC* dc, const RECT& rect, int unused, int radius);
    void DrawShadowedBox(CDC* dc, const RECT& rect, COLORREF box, COLORREF shadow, int radius);
    // New working colours; the brushes keep the colours they were made with.
    void SetBaseColor(COLORREF colour);
    const ColorSchemeRecord& GetWorkingColors() const { return mColors; }

protected:
    afx_msg LRESULT OnFillRect(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetColor(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF WorkingColor(int n) const;
    CBrush* BrushFor(int brushIndex) const;

    std::unique_ptr<CPalette> mPalette;
    std::array<std::unique_ptr<CBrush>, 5> mBrushes;
    ColorSchemeRecord mColors;
    std::string mProgramFolder;
    std::unique_ptr<Image> mFallbackImage;
    std::array<int, 4> mSchemeValues{};
};

// Replaces the current scheme by one for the scheme number, the program folder and the archive
// name "KestrelArch". False (no scheme current) when the fallback bitmap cannot be loaded.
bool CreateColorScheme(int scheme);
// Releases the current scheme (exit).
void FreeColorScheme();
QvColorScheme* GetColorScheme();
CPalette* GetSchemePalette();
// The first of the scheme's four values: what picture buttons put in place of palette index 15.
int GetSchemeBackgroundIndex();
// The index of the scheme palette's entry nearest to light grey RGB(204, 204, 204).
int GetSchemeGreyIndex();
