// The one hidden, process-wide window through which any part of the program draws, measures or
// converts Unicode text without a text window of its own. It is a static (child 202 of the main
// window, never shown) whose tools lay text out freely (no wrapping, no alignment, drawn at a
// point) or, for DrawUnicodeText, wrapped and aligned to a rectangle. The global functions move it
// to the requested size, put the text in, draw onto the caller's context (not the hidden window)
// or measure, and put it back to an empty 30 by 30 window.
//
// Every function makes the window on first use; when it cannot be made (no main window), the
// functions do nothing and the converting and measuring ones answer empty results.
#pragma once

#include "ui/UnicodeStatic.h"

#include "foundation/UnicodeString.h"
#include "platform/font/LogFont.h"

#include <cstdint>
#include <string>

class UnicodeTranslate : public UnicodeStatic {
    DECLARE_DYNCREATE(UnicodeTranslate)

public:
    static constexpr UINT kChildId = 202;
    static constexpr int32_t kIdleSize = 30;

    explicit UnicodeTranslate(const DefaultConversionList* conversions = nullptr);

    UnicodeDisplayExtractTools* CreateExtractTools(const DefaultConversionList* conversions) override;
    // Lays the text out for the window's size and draws it once on the window's own context.
    void SetText(const char16_t* text) override;

    // Every line, in the context's text and background colours, with the top-left of the text at
    // (x, y); nothing is clipped.
    void DrawAllLinesAt(int32_t x, int32_t y, CDC& dc);
    SIZE MeasureAllLines(CDC& dc);
    void SetWrapToWindow(bool wrap);

    UnicodeTranslateExtractTools& TranslateTools();
};

// The shared window, or null when it does not exist (yet).
UnicodeTranslate* GetSharedUnicodeTranslate();
void CreateSharedUnicodeTranslate();
void DestroySharedUnicodeTranslate();

// The whole text as 8-bit text: breaks become "\n", wrapped lines are joined by one space, tabs
// become spaces. False (and an empty text) when the export failed or there is no window.
bool ConvertUnicodeToCString(const char16_t* text, std::string* out);
void DrawUnicodeTextAt(const char16_t* text, int32_t x, int32_t y, CDC& dc);
// Flags as for DrawText: DT_RIGHT, DT_CENTER, DT_END_ELLIPSIS, DT_PATH_ELLIPSIS, DT_SINGLELINE,
// DT_VCENTER, DT_BOTTOM, DT_CALCRECT, DT_MODIFYSTRING, and the program's own 0x80000000 (shrink
// to fit) and 0x40000000 (baseline at the bottom). Answers 0.
int32_t DrawUnicodeText(CDC& dc, UnicodeString& text, RECT* rect, UINT flags);
void SetUnicodeDrawFont(const LOGFONT* font, uint32_t scriptMask, CDC& dc);
void MatchUnicodeDrawFonts(UnicodeDisplay& display, CDC& dc);
void SetUnicodeDrawScripts(uint32_t scriptMask);
SIZE MeasureUnicodeText(const char16_t* text, CDC& dc);

// DrawText flags that the drawing layer does not define, and the program's own two.
constexpr UINT kDrawPathEllipsis = 0x4000;   // DT_PATH_ELLIPSIS
constexpr UINT kDrawEndEllipsis = 0x8000;    // DT_END_ELLIPSIS
constexpr UINT kDrawModifyString = 0x10000;  // DT_MODIFYSTRING
constexpr UINT kDrawShrinkToFit = 0x80000000u;
constexpr UINT kDrawBaselineAtBottom = 0x40000000u;
