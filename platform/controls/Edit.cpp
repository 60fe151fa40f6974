/*
 * Keeps an edit field's selection, typing limit and modified flag beside the window text, and
 * answers the EM_ messages from them. User input enters through UserType, which filters and cuts
 * it, while EM_REPLACESEL goes straight to Replace; both then call Changed to tell the parent.
 * WM_SETTEXT swaps the whole text and resets the caret. Offsets count bytes of the text, mSelStart
 * stays at or before mSelEnd, and line positions are worked out afresh at each query.
 */
#include "platform/controls/Edit.h"

#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <cctype>
#include <cstring>

IMPLEMENT_DYNCREATE(CEdit, platform::ControlWnd)

BEGIN_MESSAGE_MAP(CEdit, platform::ControlWnd)
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(EM_GETSEL, OnGetSel)
ON_MESSAGE(EM_SETSEL, OnSetSelMessage)
ON_MESSAGE(EM_REPLACESEL, OnReplaceSel)
ON_MESSAGE(EM_LIMITTEXT, OnLimitText)
ON_MESSAGE(EM_GETLIMITTEXT, OnGetLimitText)
ON_MESSAGE(EM_GETLINECOUNT, OnGetLineCount)
ON_MESSAGE(EM_LINEINDEX, OnLineIndex)
ON_MESSAGE(EM_LINELENGTH, OnLineLength)
ON_MESSAGE(EM_LINEFROMCHAR, OnLineFromChar)
ON_MESSAGE(EM_GETLINE, OnGetLine)
ON_MESSAGE(EM_SETREADONLY, OnSetReadOnly)
ON_MESSAGE(EM_GETMODIFY, OnGetModify)
ON_MESSAGE(EM_SETMODIFY, OnSetModify)
ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, kEditClass, "", style | WS_CHILD, rect, parent ? parent->m_hWnd : HWND(), id);
}

void CEdit::SetSel(int start, int end, BOOL) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }

void CEdit::GetSel(int& start, int& end) const
{
    start = mSelStart;
    end = mSelEnd;
}

void CEdit::SetLimitText(UINT limit) { SendMessage(EM_LIMITTEXT, limit); }

int CEdit::GetLineCount() const { return static_cast<int>(LineStarts().size()); }

int CEdit::LineIndex(int line) const
{
    const std::vector<int> starts = LineStarts();
    // A negative line means the line holding the start of the selection; a line past the last one
    // gives -1.
    if (line < 0)
        line = LineFromChar(mSelStart);
    return line < static_cast<int>(starts.size()) ? starts[static_cast<size_t>(line)] : -1;
}

int CEdit::LineFromChar(int charIndex) const
{
    if (charIndex < 0)
        charIndex = mSelStart;
    const std::vector<int> starts = LineStarts();
    const auto after = std::upper_bound(starts.begin(), starts.end(), charIndex);
    return static_cast<int>(after - starts.begin()) - 1;
}

int CEdit::LineLength(int charIndex) const
{
    const std::string& text = GetWindowTextString();
    const int line = LineFromChar(charIndex);
    const int start = LineIndex(line);
    const size_t end = text.find("\r\n", static_cast<size_t>(start));
    return static_cast<int>((end == std::string::npos ? text.size() : end) - static_cast<size_t>(start));
}

std::vector<int> CEdit::LineStarts() const
{
    // Even an empty text has one line. In a multi-line edit each "\r\n" starts another two bytes
    // further on, so a text that ends in a break has an empty last line.
    std::vector<int> starts{0};
    if (!(GetStyle() & ES_MULTILINE))
        return starts;
    const std::string& text = GetWindowTextString();
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        starts.push_back(static_cast<int>(at + 2));
    return starts;
}

void CEdit::UserType(const std::string& typed)
{
    if ((GetStyle() & ES_READONLY) || !IsWindowEnabled())
        return;
    std::string text = typed;
    const DWORD style = GetStyle();
    if (!(style & ES_MULTILINE)) {
        // A single-line edit takes the first line only.
        text = text.substr(0, text.find_first_of("\r\n"));
    }
    if (style & ES_NUMBER) {
        // One character that is not a digit refuses the whole input, not just that character; the
        // selection and text stay as they were.
        if (std::any_of(text.begin(), text.end(),
                        [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); })) {
            MessageBeep(0);
            return;
        }
    }
    if (style & ES_UPPERCASE)
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    if (style & ES_LOWERCASE)
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    // The selected text is about to go, so it does not count against the limit. With a limit of
    // 10, 8 characters of text and 3 of them selected, 5 are kept and 5 more fit. The comparison
    // on the next line keeps the unsigned subtraction from wrapping when SetWindowText has put in
    // more than the limit.
    const size_t kept = GetWindowTextString().size() - static_cast<size_t>(mSelEnd - mSelStart);
    const size_t room = mLimit > kept ? mLimit - kept : 0;
    const bool cut = text.size() > room;
    if (cut)
        text.resize(room);
    // The parent can destroy this window while it handles a notification, so the handle is copied
    // first and checked before EN_MAXTEXT is sent.
    const HWND self = m_hWnd;
    // Empty input over a selection deletes it; empty input with no selection changes nothing and
    // sends no EN_UPDATE or EN_CHANGE.
    if (!text.empty() || mSelEnd > mSelStart) {
        Replace(text);
        mModified = true;
        Changed();
    }
    if (cut && IsWindow(self))
        Notify(EN_MAXTEXT);
}

void CEdit::UserReplaceAll(const std::string& text)
{
    mSelStart = 0;
    mSelEnd = GetWindowTextLength();
    UserType(text);
}

void CEdit::Replace(const std::string& text)
{
    std::string all = GetWindowTextString();
    // The selection must lie within the text: std::string::replace throws when the start is past
    // the end.
    all.replace(static_cast<size_t>(mSelStart), static_cast<size_t>(mSelEnd - mSelStart), text);
    // The window text itself, without this control's WM_SETTEXT handling.
    CWnd::DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(all.c_str()));
    mSelStart = mSelEnd = mSelStart + static_cast<int>(text.size());
    StateChanged();
}

void CEdit::Changed()
{
    // The EN_UPDATE handler may destroy the window, so EN_CHANGE is sent only if the saved handle
    // still names one.
    const HWND self = m_hWnd;
    Notify(EN_UPDATE);
    if (IsWindow(self))
        Notify(EN_CHANGE);
}

void CEdit::AdoptState(ControlWnd& previous)
{
    if (auto* other = dynamic_cast<CEdit*>(&previous)) {
        mSelStart = other->mSelStart;
        mSelEnd = other->mSelEnd;
        mLimit = other->mLimit;
        mModified = other->mModified;
    }
}

LRESULT CEdit::OnSetText(WPARAM, LPARAM lParam)
{
    // Calling the base procedure directly leaves the refresh until the caret and flag are reset,
    // so the view does not see old offsets against a new, perhaps shorter, text.
    CWnd::DefWindowProc(WM_SETTEXT, 0, lParam);
    mSelStart = mSelEnd = 0;
    mModified = false;
    StateChanged();
    Changed();
    return TRUE;
}

LRESULT CEdit::OnGetSel(WPARAM wParam, LPARAM lParam)
{
    // Either pointer may be null. The packed result holds just the low 16 bits of each offset, so
    // callers with long texts need the pointers.
    if (auto* start = reinterpret_cast<DWORD*>(wParam))
        *start = static_cast<DWORD>(mSelStart);
    if (auto* end = reinterpret_cast<DWORD*>(lParam))
        *end = static_cast<DWORD>(mSelEnd);
    return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(mSelStart), static_cast<WORD>(mSelEnd)));
}

LRESULT CEdit::OnSetSelMessage(WPARAM wParam, LPARAM lParam)
{
    const int length = GetWindowTextLength();
    int start = static_cast<int>(static_cast<intptr_t>(wParam));
    int end = static_cast<int>(lParam);
    // This test has to come before the clamping below, which would turn -1 into 0 and select from
    // the start.
    if (start == -1) {
        mSelStart = mSelEnd = std::clamp(mSelEnd, 0, length);  // deselect, caret stays
        StateChanged();
        return 0;
    }
    // A negative end means the end of the text, so 0 and -1 select everything. Reversed ends are
    // put in order below: 7 and 3 become 3 to 7.
    if (end < 0 || end > length)
        end = length;
    start = std::clamp(start, 0, length);
    mSelStart = std::min(start, end);
    mSelEnd = std::max(start, end);
    StateChanged();
    return 0;
}

LRESULT CEdit::OnReplaceSel(WPARAM, LPARAM lParam)
{
    const char* text = reinterpret_cast<const char*>(lParam);
    // A null text deletes the selection. The limit and the style filters in UserType do not apply
    // on this path.
    Replace(text ? text : "");
    Changed();
    return 0;
}

LRESULT CEdit::OnLimitText(WPARAM wParam, LPARAM)
{
    // Zero asks for the largest limit, which still fits in a signed int.
    mLimit = wParam == 0 ? 0x7FFFFFFEu : static_cast<UINT>(wParam);
    return 0;
}

LRESULT CEdit::OnGetLimitText(WPARAM, LPARAM) { return static_cast<LRESULT>(mLimit); }

LRESULT CEdit::OnGetLineCount(WPARAM, LPARAM) { return GetLineCount(); }

LRESULT CEdit::OnLineIndex(WPARAM wParam, LPARAM) { return LineIndex(static_cast<int>(static_cast<intptr_t>(wParam))); }

LRESULT CEdit::OnLineLength(WPARAM wParam, LPARAM)
{
    return LineLength(static_cast<int>(static_cast<intptr_t>(wParam)));
}

LRESULT CEdit::OnLineFromChar(WPARAM wParam, LPARAM)
{
    return LineFromChar(static_cast<int>(static_cast<intptr_t>(wParam)));
}

LRESULT CEdit::OnGetLine(WPARAM wParam, LPARAM lParam)
{
    // The buffer's first WORD holds its size; the line is copied without a terminating NUL.
    auto* buffer = reinterpret_cast<char*>(lParam);
    const int line = static_cast<int>(wParam);
    if (!buffer || line < 0 || line >= GetLineCount())
        return 0;
    // The size has to be read before the text is copied over the same bytes; memcpy also allows a
    // buffer that is not aligned for a WORD.
    WORD size = 0;
    std::memcpy(&size, buffer, sizeof size);
    const int start = LineIndex(line);
    // LineLength takes a character index, not a line number, so it is given the start of the line.
    const int length = std::min<int>(LineLength(start), size);
    std::memcpy(buffer, GetWindowTextString().data() + start, static_cast<size_t>(length));
    return length;
}

LRESULT CEdit::OnSetReadOnly(WPARAM wParam, LPARAM)
{
    // The first argument is the style to remove and the second the style to add. UserType reads
    // the same style bit to refuse input.
    ModifyStyle(wParam ? 0 : ES_READONLY, wParam ? ES_READONLY : 0);
    StateChanged();
    return TRUE;
}

LRESULT CEdit::OnGetModify(WPARAM, LPARAM) { return mModified ? TRUE : FALSE; }

LRESULT CEdit::OnSetModify(WPARAM wParam, LPARAM)
{
    mModified = wParam != 0;
    return 0;
}

LRESULT CEdit::OnGetDlgCode(WPARAM, LPARAM lParam)
{
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // A multi-line edit with ES_WANTRETURN takes Enter; Tab and Escape stay with the dialog.
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if ((GetStyle() & (ES_MULTILINE | ES_WANTRETURN)) == (ES_MULTILINE | ES_WANTRETURN) && msg &&
        msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
        code |= DLGC_WANTALLKEYS;
    return code;
}

void CEdit::OnSetFocus(CWnd* oldFocus)
{
    // The base class handles the focus change before the parent hears of it, as in OnKillFocus.
    CWnd::OnSetFocus(oldFocus);
    Notify(EN_SETFOCUS);
}

void CEdit::OnKillFocus(CWnd* newFocus)
{
    CWnd::OnKillFocus(newFocus);
    Notify(EN_KILLFOCUS);
}
