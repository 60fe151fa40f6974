// One row of the title list: its text, colours and font, and its click detection.
#include "screens/TitleDisplayWnd.h"

#include "foundation/ScriptTable.h"
#include "platform/framework/WinApp.h"
#include "platform/window/SystemMetrics.h"
#include "screens/TitleSelIds.h"
#include "ui/LineInfo.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr char16_t kIndentStep[] = u"   ";

}  // namespace

BEGIN_MESSAGE_MAP(TitleDisplayWnd, UnicodeStatic)
ON_WM_CREATE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_TIMER()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

TitleDisplayWnd::TitleDisplayWnd() = default;

int TitleDisplayWnd::OnCreate(LPCREATESTRUCT cs)
{
    const int result = UnicodeDisplay::OnCreate(cs);
    mClickPending = 0;
    mRowId = GetDlgCtrlID();
    return result;
}

void TitleDisplayWnd::SetCode(std::string_view code)
{
    const size_t n = std::min(code.size(), kCodeSize - 1);
    std::memcpy(mCode, code.data(), n);
    mCode[n] = 0;
}

void TitleDisplayWnd::SetColours(COLORREF normal, COLORREF selected)
{
    mNormalColour = normal;
    mSelectedColour = selected;
}

void TitleDisplayWnd::ApplyColours()
{
    if (m_hWnd)
        SetColors(mTextColour, kBackground);
}

const SharedConversions& TitleDisplayWnd::SharedFonts::For(const LOGFONT& font)
{
    for (const SharedConversions& made : mLists)
        if (made.font == font)
            return made;
    return mLists.emplace_back(SharedConversions::WithLogFont(font, kAllScripts));
}

bool TitleDisplayWnd::CreateRowWindow(CWnd* list, const RECT& place, SharedFonts* fonts)
{
    const bool shared = fonts && !HasTools();
    if (shared)
        mSharedList = fonts->For(mRowFont);
    // The window is made with its colours, font and text already in the tools, so that it is laid
    // out once, as it is made; made while the list paints, it paints with the others, once.
    PutRowText(!shared);
    if (!Create(kRowStyle, place, list, static_cast<UINT>(mRowId)))
        return false;
    KeepTextOnFirstLine();
    return true;
}

void TitleDisplayWnd::KeepTextOnFirstLine()
{
    // A name too long for the row goes whole to the line below its indent, and the row (one line
    // high) would show nothing: without the indent the name starts the line and is cut to fit.
    const int32_t indentChars = mIndent * 3;
    if (!m_hWnd || indentChars == 0 || mText.GetLength() == 0)
        return;
    const LineInfo* second = Tools().GetLineEntry(1);
    if (!second || second->start > indentChars)
        return;
    StaticTools().ReplaceText(mText.GetData(), static_cast<int32_t>(mText.GetLength()));
    RelayoutAll(TRUE);
}

UnicodeDisplayExtractTools* TitleDisplayWnd::CreateExtractTools(const DefaultConversionList* conversions)
{
    if (!mSharedList.list)
        return UnicodeStatic::CreateExtractTools(conversions);
    return new UnicodeStaticExtractTools(std::exchange(mSharedList, SharedConversions{}));
}

void TitleDisplayWnd::SetRowText(const UnicodeString& text)
{
    mText = text;
    mRowFont.lfHeight = mSize;
    if (!m_hWnd)
        return;
    StopResizeTimers();
    PutRowText();
    RelayoutAll(TRUE);
    KeepTextOnFirstLine();
}

void TitleDisplayWnd::PutRowText(bool applyFont)
{
    SetColors(mTextColour, kBackground);
    UnicodeString shown;
    for (int i = 0; i < mIndent; ++i)
        shown.ConcatInPlace(kIndentStep, 3);
    shown.Append(mText);
    // The font goes in before the text is laid out: a layout for the font alone would be thrown
    // away at once.
    if (applyFont)
        Tools().ApplyLogFont(mRowFont, kAllScripts, nullptr);
    StaticTools().ReplaceText(shown.GetData(), static_cast<int32_t>(shown.GetLength()));
}

void TitleDisplayWnd::SetSelected(bool on)
{
    mTextColour = on ? mSelectedColour : mNormalColour;
    ApplyColours();
    if (m_hWnd)
        Invalidate(TRUE);
}

void TitleDisplayWnd::ResetFont()
{
    mRowFont.lfHeight = mSize;
    SetSelected(false);
}

void TitleDisplayWnd::OnLButtonUp(UINT flags, CPoint)
{
    if (!IsEntryRow())
        return;
    if (mClickPending) {
        ReportChoice();
        return;
    }
    SetTimer(kClickTimer, GetDoubleClickTime());
    mClickPending = 1;
    if (flags == 0)
        return;
    if (CWnd* main = AfxGetMainWnd())
        main->SetWindowText(mCode);
}

void TitleDisplayWnd::OnLButtonDblClk(UINT, CPoint)
{
    if (!IsEntryRow())
        return;
    ReportChoice();
}

void TitleDisplayWnd::ReportChoice()
{
    KillTimer(kClickTimer);
    mClickPending = 0;
    if (CWnd* owner = GetOwnerView())
        owner->PostMessage(WM_TITLE_ROW_CHOSEN, 0, mRowId);
}

void TitleDisplayWnd::OnTimer(UINT_PTR id)
{
    KillTimer(id);
    if (id != kClickTimer) {
        UnicodeDisplay::OnTimer(id);
        return;
    }
    // Cleared first: the owner may refill the list, and this row with it, while it is told.
    mClickPending = 0;
    if (CWnd* owner = GetOwnerView())
        owner->SendMessage(WM_TITLE_ROW_SELECTED, 0, mRowId);
}

void TitleDisplayWnd::OnKeyDown(UINT key, UINT repeatCount, UINT flags)
{
    if (CWnd* owner = GetOwnerView())
        owner->SendMessage(WM_KEYDOWN, key, MAKELPARAM(static_cast<WORD>(repeatCount), static_cast<WORD>(flags)));
}
