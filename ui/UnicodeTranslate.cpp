/*
 * Lends a single UnicodeTranslate, held by a function-local unique_ptr, to the free functions that
 * draw, measure and convert text. They fetch it through SharedWindow and push their text in with
 * SetText, which leaves laid-out lines to draw, measure or export. DrawUnicodeText also changes
 * alignment, mode, size and wrapping, and an IdleRestorer undoes this when it returns. The other
 * functions leave their text in the window until the next call replaces it. IdleRestorer does not
 * touch fonts or script mask, which have setters of their own.
 */
#include "ui/UnicodeTranslate.h"

#include "ui/DisplayTextExport.h"
#include "ui/GlyphLine.h"

#include "platform/framework/WinApp.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/gdidef.h"
#include "platform/window/Paint.h"
#include "platform/window/SystemMetrics.h"
#include "platform/winconst.h"

#include <algorithm>
#include <memory>

namespace {

constexpr DWORD kSharedStyle = WS_CHILD | WS_BORDER;
constexpr DWORD kSharedExStyle = WS_EX_TRANSPARENT;

std::unique_ptr<UnicodeTranslate>& Shared()
{
    static std::unique_ptr<UnicodeTranslate> shared;
    return shared;
}

// The shared window, made when it does not exist; null when it cannot be made.
UnicodeTranslate* SharedWindow()
{
    CreateSharedUnicodeTranslate();
    UnicodeTranslate* shared = Shared().get();
    return shared && shared->m_hWnd ? shared : nullptr;
}

int32_t Length(const char16_t* text)
{
    int32_t n = 0;
    while (text && text[n] != 0)
        ++n;
    return n;
}

}  // namespace

IMPLEMENT_DYNCREATE(UnicodeTranslate, UnicodeStatic)

UnicodeTranslate::UnicodeTranslate(const DefaultConversionList* conversions) : UnicodeStatic(conversions) {}

UnicodeDisplayExtractTools* UnicodeTranslate::CreateExtractTools(const DefaultConversionList* conversions)
{
    return new UnicodeTranslateExtractTools(conversions);
}

UnicodeTranslateExtractTools& UnicodeTranslate::TranslateTools()
{
    return static_cast<UnicodeTranslateExtractTools&>(Tools());
}

void UnicodeTranslate::SetWrapToWindow(bool wrap) { TranslateTools().SetWrapToWindow(wrap); }

void UnicodeTranslate::SetText(const char16_t* text)
{
    StopResizeTimers();
    StaticTools().ReplaceText(text, Length(text));
    RelayoutAll(FALSE);
    if (!m_hWnd)
        return;
    CClientDC dc(this);
    DrawAllLinesAt(0, 0, dc);
}

void UnicodeTranslate::DrawAllLinesAt(int32_t x, int32_t y, CDC& dc)
{
    UnicodeDisplayExtractTools& tools = Tools();
    tools.SetColours(dc.GetTextColor(), dc.GetBkColor());
    // The draw origin is zeroed for the loop so that x and y alone decide where the lines land. It
    // must be put back below; a return in between would leave it at zero.
    const POINT savedOrigin = DisplayInfo::GetDrawOrigin();
    DisplayInfo::SetDrawOrigin(POINT{0, 0});
    const int32_t count = GetLineCount();
    for (int32_t i = 0; i < count; ++i) {
        GlyphLine line;
        tools.FillLine(dc, i, line);
        DrawLine(line, &dc);
        tools.PlaceLineAt(x, y, dc, line);
        line.Draw(dc);
        AfterDrawLine(line);
    }
    DisplayInfo::SetDrawOrigin(savedOrigin);
}

SIZE UnicodeTranslate::MeasureAllLines(CDC& dc)
{
    int32_t widest = 0;
    const int32_t count = GetLineCount();
    for (int32_t i = 0; i < count; ++i) {
        GlyphLine line;
        Tools().FillLine(dc, i, line);
        widest = std::max(widest, line.width);
    }
    return SIZE{widest, count * GetLineHeight()};
}

// ---- The shared window ----

UnicodeTranslate* GetSharedUnicodeTranslate() { return Shared().get(); }

void CreateSharedUnicodeTranslate()
{
    // Made again when its window went with the main window it belonged to.
    if (Shared() && Shared()->m_hWnd)
        return;
    // The object without a window goes first, so Shared() is null if the main window is missing or
    // creation fails below.
    Shared().reset();
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->m_hWnd)
        return;  // tried again on the next call
    auto shared = std::make_unique<UnicodeTranslate>(nullptr);
    const RECT idle{0, 0, UnicodeTranslate::kIdleSize, UnicodeTranslate::kIdleSize};
    if (!shared->CreateEx(kSharedExStyle, nullptr, "", kSharedStyle, idle, main->m_hWnd, UnicodeTranslate::kChildId))
        return;
    Shared() = std::move(shared);
}

void DestroySharedUnicodeTranslate()
{
    // Taken out of Shared() before the window is destroyed, so a call to GetSharedUnicodeTranslate
    // during the destruction gets null. The object itself is freed on return, after its window.
    std::unique_ptr<UnicodeTranslate> shared = std::move(Shared());
    if (shared && shared->m_hWnd)
        shared->DestroyWindow();
}

bool ConvertUnicodeToCString(const char16_t* text, std::string* out)
{
    if (!out)
        return false;
    // Cleared before the window is asked for, so the failure return below also leaves an empty
    // text.
    out->clear();
    UnicodeTranslate* shared = SharedWindow();
    if (!shared)
        return false;
    shared->SetText(text);
    DisplayTextExporter exporter(*shared);
    return exporter.ConvertToCString(*out);
}

void DrawUnicodeTextAt(const char16_t* text, int32_t x, int32_t y, CDC& dc)
{
    UnicodeTranslate* shared = SharedWindow();
    if (!shared)
        return;
    shared->SetText(text);
    shared->DrawAllLinesAt(x, y, dc);
}

namespace {

int32_t AlignmentOf(UINT flags)
{
    if (flags & DT_RIGHT)
        return 3;
    if (flags & DT_CENTER)
        return 2;
    return 0;
}

int32_t LayoutModeOf(UINT flags)
{
    // The first match wins, so DT_SINGLELINE together with the end ellipsis gives 2, not 1. A
    // result other than 0 also turns on vertical placement in DrawUnicodeText.
    if (flags & kDrawShrinkToFit)
        return 4;
    if (flags & kDrawEndEllipsis)
        return 2;
    if (flags & kDrawPathEllipsis)
        return 3;
    if (flags & DT_SINGLELINE)
        return 1;
    return 0;
}

// Puts the shared window back as it is between calls, on every way out.
class IdleRestorer {
public:
    explicit IdleRestorer(UnicodeTranslate& shared) : mShared(shared) {}
    // The setters are told not to lay out; the one explicit RelayoutAll comes after text, mode,
    // wrapping and size are all idle again.
    ~IdleRestorer()
    {
        mShared.StopResizeTimers();
        mShared.StaticTools().ReplaceText(nullptr, 0);
        mShared.SetAlignment(0, FALSE);
        mShared.SetLayoutMode(0, FALSE);
        mShared.SetWrapToWindow(false);
        mShared.SetWindowPos(nullptr, 0, 0, UnicodeTranslate::kIdleSize, UnicodeTranslate::kIdleSize,
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        mShared.RelayoutAll(FALSE);
        mShared.StopResizeTimers();
    }
    IdleRestorer(const IdleRestorer&) = delete;
    IdleRestorer& operator=(const IdleRestorer&) = delete;

private:
    UnicodeTranslate& mShared;
};

}  // namespace

int32_t DrawUnicodeText(CDC& dc, UnicodeString& text, RECT* rect, UINT flags)
{
    UnicodeTranslate* shared = SharedWindow();
    if (!shared || !rect)
        return 0;
    IdleRestorer restorer(*shared);
    shared->SetAlignment(AlignmentOf(flags), FALSE);
    const int32_t mode = LayoutModeOf(flags);
    shared->SetLayoutMode(mode, FALSE);

    // Grown by the borders, so that the client area, to which the text wraps, has the size of the
    // caller's rectangle. With a one pixel border, 100 by 20 becomes 102 by 22.
    RECT window = *rect;
    AdjustWindowRectEx(&window, kSharedStyle, FALSE, kSharedExStyle);
    shared->SetWindowPos(nullptr, window.left, window.top, window.right - window.left, window.bottom - window.top,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    shared->SetWrapToWindow(true);
    // SetText reads up to a zero, while the string comes with a length; the copy supplies the
    // terminator. A zero inside the text ends it early.
    const std::u16string copy(text.GetData(), text.GetLength());
    shared->SetText(copy.c_str());

    int32_t y = rect->top;
    // Mode 0 starts at the top whatever the vertical flags say. For top 10, bottom 50 and line
    // height 16, DT_VCENTER gives 10 + (40 - 16) / 2 = 22 and DT_BOTTOM gives 34; with ascent 12,
    // kDrawBaselineAtBottom gives 38.
    if (mode != 0) {
        const int32_t h = shared->GetLineHeight();
        if (flags & DT_VCENTER)
            y += (rect->bottom - rect->top - h) / 2;
        else if (flags & DT_BOTTOM)
            y = rect->bottom - h;
        else if (flags & kDrawBaselineAtBottom)
            y = rect->bottom - shared->GetAscent();
    }
    if (flags & DT_CALCRECT) {
        // The answer is a rectangle at (0, 0), not at the caller's old left and top, and nothing
        // is drawn on the caller's context.
        const CSize extent = shared->GetTextExtent();
        *rect = RECT{0, 0, extent.cx, extent.cy};
    } else {
        shared->DrawAllLinesAt(rect->left, y, dc);
    }
    // Must be read before the restorer empties the window on return.
    if (flags & kDrawModifyString)
        shared->GetText(text);
    return 0;
}

void SetUnicodeDrawFont(const LOGFONT* font, uint32_t scriptMask, CDC& dc)
{
    UnicodeTranslate* shared = SharedWindow();
    if (!shared)
        return;
    DisplayLogFontForDc request;
    request.font = font;
    request.dc = dc.GetSafeHdc();
    // The request lives on this stack frame. SendMessage returns after the message is handled, so
    // the pointer holds; a posted message would outlive it.
    shared->SendMessage(WM_DISPLAY_SET_LOGFONT_FOR_DC, scriptMask, reinterpret_cast<LPARAM>(&request));
}

void MatchUnicodeDrawFonts(UnicodeDisplay& display, CDC& dc)
{
    UnicodeTranslate* shared = SharedWindow();
    if (!shared)
        return;
    SetUnicodeDrawScripts(display.GetScriptMask());
    shared->CopyFontsFrom(display, &dc);
}

void SetUnicodeDrawScripts(uint32_t scriptMask)
{
    UnicodeTranslate* shared = SharedWindow();
    if (!shared)
        return;
    shared->SendMessage(WM_DISPLAY_SET_SCRIPT_MASK, 0, static_cast<LPARAM>(scriptMask));
}

SIZE MeasureUnicodeText(const char16_t* text, CDC& dc)
{
    UnicodeTranslate* shared = SharedWindow();
    if (!shared)
        return SIZE{0, 0};
    shared->SetText(text);
    return shared->MeasureAllLines(dc);
}
