/*
 * Passes style and text changes on to the extract tools, which hold the text and its style runs,
 * and decides how much to refresh afterwards. A style method lets the tools edit their runs,
 * raises mRelayoutPending when the layout is affected, and ends in RefreshAfterStyleChange, which
 * uses up that flag. The text setters replace the text in the tools and then lay all lines out
 * again. PreCreateWindow turns style bits into alignment and layout mode without asking for a
 * layout.
 */
#include "ui/UnicodeStatic.h"

#include "ui/WindowClassRegistry.h"

#include "platform/winconst.h"

#include <algorithm>
#include <cstring>

namespace {

// Counts UTF-16 units, so a surrogate pair counts as 2. A null text gives 0 and goes on to the
// tools as a null pointer with length 0.
int32_t TextLength(const char16_t* text)
{
    if (!text)
        return 0;
    int32_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

}  // namespace

// ---- The formatted-text display ----

IMPLEMENT_DYNAMIC(UnicodeDisplayFormattedText, UnicodeDisplay)

UnicodeDisplayFormattedText::UnicodeDisplayFormattedText(const DefaultConversionList* conversions)
    : UnicodeDisplay(conversions)
{
}

UnicodeDisplayFormattedTextExtractTools& UnicodeDisplayFormattedText::FormattedTools()
{
    return static_cast<UnicodeDisplayFormattedTextExtractTools&>(Tools());
}

// The pending branch calls Redraw with or without a window, and lowers the flag afterwards, so
// IsRelayoutPending still answers true while Redraw runs.
void UnicodeDisplayFormattedText::RefreshAfterStyleChange()
{
    if (mRelayoutPending) {
        Redraw();
        mRelayoutPending = 0;
        return;
    }
    if (m_hWnd)
        Invalidate(TRUE);
}

void UnicodeDisplayFormattedText::ClearStyleRuns()
{
    StyleRunList& runs = FormattedTools().GetStyleRunsToChange();
    runs.RemoveAll();
    runs.ResetCursor();
    // The list is edited directly here, so no tool call reports a layout change; a new layout is
    // asked for even if the list was already empty.
    mRelayoutPending = 1;
    RefreshAfterStyleChange();
}

void UnicodeDisplayFormattedText::RemoveStyleRuns(int32_t a, int32_t b)
{
    bool layoutChanged = false;
    // The bounds are put in order first, so 9 and 4 become 4 and 9. A false answer ends the call
    // without a refresh.
    if (!FormattedTools().ClearStyleRuns(std::min(a, b), std::max(a, b), layoutChanged))
        return;
    if (layoutChanged)
        mRelayoutPending = 1;
    RefreshAfterStyleChange();
}

void UnicodeDisplayFormattedText::AddStyleRun(const StyleName& name, const StyleName& linkText, int32_t a, int32_t b)
{
    bool layoutChanged = false;
    if (!FormattedTools().AddStyleRun(name, linkText, std::min(a, b), std::max(a, b), layoutChanged))
        return;
    if (layoutChanged)
        mRelayoutPending = 1;
    RefreshAfterStyleChange();
}

void UnicodeDisplayFormattedText::AddDefaultStyleRun(const StyleName& name, int32_t a, int32_t b)
{
    AddStyleRun(name, StyleName(), a, b);
}

void UnicodeDisplayFormattedText::SetStyleRuns(const StyleRunList& runs)
{
    FormattedTools().GetStyleRunsToChange().Assign(runs.GetRuns());
    mRelayoutPending = 1;
    RefreshAfterStyleChange();
}

void UnicodeDisplayFormattedText::RemoveStyle(const StyleName& name, int32_t a, int32_t b)
{
    bool layoutChanged = false;
    if (!FormattedTools().RemoveStyleRun(name, std::min(a, b), std::max(a, b), layoutChanged))
        return;
    if (layoutChanged)
        mRelayoutPending = 1;
    RefreshAfterStyleChange();
}

BOOL UnicodeDisplayFormattedText::StyleBlock(int32_t position, GlyphBlock& block)
{
    return FormattedTools().ColourBlock(position, block) ? TRUE : FALSE;
}

// ---- The static ----

IMPLEMENT_DYNCREATE(UnicodeStatic, UnicodeDisplayFormattedText)

BEGIN_MESSAGE_MAP(UnicodeStatic, UnicodeDisplayFormattedText)
ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(WM_GETTEXT, OnGetText)
END_MESSAGE_MAP()

UnicodeStatic::UnicodeStatic(const DefaultConversionList* conversions) : UnicodeDisplayFormattedText(conversions) {}

UnicodeStaticExtractTools& UnicodeStatic::StaticTools() { return static_cast<UnicodeStaticExtractTools&>(Tools()); }

UnicodeDisplayExtractTools* UnicodeStatic::CreateExtractTools(const DefaultConversionList* conversions)
{
    return new UnicodeStaticExtractTools(conversions);
}

void UnicodeStatic::BeforeLayout() { StaticTools().RestorePointSize(); }

void UnicodeStatic::SetTextWithRuns(const char16_t* text, const StyleRunList& runs)
{
    StopResizeTimers();
    StaticTools().SetTextWithRuns(text, TextLength(text), runs);
    RelayoutAll(TRUE);
}

void UnicodeStatic::SetText(const char16_t* text)
{
    StopResizeTimers();
    StaticTools().ReplaceText(text, TextLength(text));
    RelayoutAll(TRUE);
}

void UnicodeStatic::SetLayoutMode(int32_t mode, BOOL relayout)
{
    // An unchanged mode ends here, so relayout TRUE does not force a new layout.
    if (mode == StaticTools().GetLayoutMode())
        return;
    StaticTools().SetLayoutMode(mode);
    if (relayout)
        RelayoutAll(TRUE);
}

BOOL UnicodeStatic::CreateWithText(const char16_t* text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    StaticTools().ReplaceText(text, TextLength(text));
    return Create(style, rect, parent, id);
}

BOOL UnicodeStatic::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = WindowClassRegistry::Instance().GetStaticClass();
    // SetAlignmentFixed(true) must come before creation to matter: it keeps the style bits from
    // replacing the alignment, the newline rule and the layout mode.
    if (!mAlignmentFixed) {
        const DWORD style = cs.style;
        int32_t alignment = 0;
        // The first match wins: 0x3 has both low bits and gets alignment 2, 0x2 gets 3 and 0xC
        // gets 1.
        if (style & 0x1) {
            alignment = 2;
        } else if (style & 0x2) {
            alignment = 3;
        } else if ((style & 0xC) == 0xC) {
            alignment = 1;
            StaticTools().SetNewlineEndsParagraph(false);
        }
        SetAlignment(alignment, FALSE);
        if ((style & 0xB) == 0xB)
            SetLayoutMode(1, FALSE);
    }
    return UnicodeDisplayFormattedText::PreCreateWindow(cs);
}

LRESULT UnicodeStatic::OnGetDlgCode(WPARAM, LPARAM) { return DLGC_STATIC; }

// Stores nothing and does not hand the message to the base class, so WM_SETTEXT leaves the text as
// it is.
LRESULT UnicodeStatic::OnSetText(WPARAM, LPARAM) { return 0; }

LRESULT UnicodeStatic::OnGetText(WPARAM wParam, LPARAM lParam)
{
    auto* buffer = reinterpret_cast<char16_t*>(lParam);
    if (!buffer || wParam == 0)
        return 0;
    const std::u16string& text = StaticTools().TextBuffer();
    // wParam is at least 1 here, so the subtraction cannot wrap. For "Hello" and wParam 4, three
    // units are copied and the zero goes to buffer[3].
    const size_t count = std::min<size_t>(static_cast<size_t>(wParam) - 1, text.size());
    std::copy_n(text.data(), count, buffer);
    buffer[count] = 0;
    return static_cast<LRESULT>(count);
}
