/*
 * Turns the selectable Unicode text display into an edit control with typing, deletion, clipboard,
 * caret movement and owner notices. A key runs through PreTranslateMessage, OnKeyDown and OnChar
 * to InsertText or a delete, and each edit ends in TextChanged, which lays out again, tests the
 * fit and tells the owner. The caret exists three times: as an offset in the tools, as a block
 * inside mCaretLine, and as a client point. After the offset is set, FillCaretLine must rebuild
 * the block; after the block's caret moves, Synchronise must write the offset back;
 * PlaceSystemCaret then derives the point.
 */
#include "ui/UnicodeEdit.h"

#include "ui/GlyphBlock.h"
#include "ui/TextInputServices.h"
#include "ui/UnicodeTranslate.h"
#include "ui/WindowClassRegistry.h"

#include "foundation/ScriptConversion.h"
#include "foundation/UnicodeString.h"
#include "platform/controls/ControlMessages.h"
#include "platform/gdi/DC.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Caret.h"
#include "platform/window/Input.h"
#include "platform/window/Paint.h"

#include <algorithm>
#include <string>

namespace {

bool IsLineBreak(char16_t c) { return c == u'\n' || c == u'\r' || c == kLineSeparator || c == kParagraphSeparator; }
// The high bit of GetKeyState means the key is down, as of the message being handled rather than
// at this instant.
bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }
// Packs count and flags the way a key message's lParam holds them, count in the low word: count 2
// with flags 0x1E gives 0x001E0002.
LPARAM KeyParam(UINT repeatCount, UINT flags)
{
    return MAKELPARAM(static_cast<WORD>(repeatCount), static_cast<WORD>(flags));
}
void Beep() { MessageBeep(MB_ICONWARNING); }

// The 8-bit form of a clipboard text, through the shared drawing window; empty when it cannot be
// made (the Unicode text still goes on the clipboard).
std::string BytesOf(const UnicodeString& text)
{
    // The converter takes no length, so the text is copied into a string that surely ends in a
    // null.
    const std::u16string terminated(text.GetData(), text.GetLength());
    std::string bytes;
    if (!ConvertUnicodeToCString(terminated.c_str(), &bytes))
        bytes.clear();
    return bytes;
}

}  // namespace

IMPLEMENT_DYNAMIC(UnicodeEdit, UnicodeSelectStatic)

BEGIN_MESSAGE_MAP(UnicodeEdit, UnicodeSelectStatic)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_CHAR()
ON_MESSAGE(WM_SYSKEYDOWN, OnSysKey)
ON_MESSAGE(WM_SYSKEYUP, OnSysKeyUp)
ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCodeMessage)
ON_MESSAGE(EM_LIMITTEXT, OnLimitText)
ON_MESSAGE(WM_EDIT_GET_MODIFIED, OnGetModified)
ON_MESSAGE(WM_QUERY_KEYBOARD_TARGET, OnQueryKeyboardTarget)
ON_MESSAGE(WM_EDIT_COPY, OnCopyMessage)
ON_MESSAGE(WM_EDIT_CUT, OnCutMessage)
ON_MESSAGE(WM_EDIT_PASTE, OnPasteMessage)
ON_MESSAGE(WM_EDIT_CLEAR, OnClearMessage)
ON_MESSAGE(WM_KEYBOARD_CHANGED, OnKeyboardChanged)
ON_MESSAGE(WM_EDIT_SELECT_ALL, OnSelectAllMessage)
END_MESSAGE_MAP()

// ---- Lifetime ----

UnicodeEdit::UnicodeEdit(const DefaultConversionList* conversions) : UnicodeSelectStatic(conversions) {}

// The window is destroyed here, while the object is still a UnicodeEdit. In a base destructor the
// virtual calls would no longer reach this class, and OnDestroy here would not take the edit off
// the keyboard services.
UnicodeEdit::~UnicodeEdit()
{
    if (m_hWnd)
        DestroyWindow();
}

UnicodeDisplayExtractTools* UnicodeEdit::CreateExtractTools(const DefaultConversionList* conversions)
{
    return new UnicodeEditExtractTools(conversions);
}

BOOL UnicodeEdit::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = WindowClassRegistry::Instance().GetEditClass();
    // A multi-line edit that asks for both a bar and automatic scrolling on an axis keeps the bar.
    // Clearing the automatic flag makes OnCreate leave that axis to the base class (see
    // OwnsScroll) and, for the horizontal one, turn wrapping on.
    if (cs.style & ES_MULTILINE) {
        if ((cs.style & WS_HSCROLL) && (cs.style & ES_AUTOHSCROLL))
            cs.style &= ~ES_AUTOHSCROLL;
        if ((cs.style & WS_VSCROLL) && (cs.style & ES_AUTOVSCROLL))
            cs.style &= ~ES_AUTOVSCROLL;
    } else {
        // A single-line edit has no bars, and without ES_WANTRETURN its Return key goes to the
        // base class in OnKeyDown.
        cs.style &= ~(WS_HSCROLL | WS_VSCROLL | ES_WANTRETURN);
    }
    SetAlignmentFixed(true);
    return UnicodeSelectStatic::PreCreateWindow(cs);
}

int UnicodeEdit::OnCreate(LPCREATESTRUCT cs)
{
    // The base must succeed first: the calls below read the style from the window and set up the
    // tools. Answering -1 makes the window's creation fail.
    if (UnicodeSelectStatic::OnCreate(cs) == -1)
        return -1;
    const DWORD style = GetStyle();
    if (!(style & ES_MULTILINE))
        SetLayoutMode(1, TRUE);
    // Wrapping and automatic horizontal scrolling exclude each other. These two settings also
    // decide, through OwnsScroll, which axes scroll by mOwnScroll instead of by a bar.
    EditTools().SetWrap(!(style & ES_AUTOHSCROLL));
    EditTools().SetAutoVScroll((style & ES_AUTOVSCROLL) != 0);
    GetTextInputServices().AttachEditToKeyboard(this);
    return 0;
}

void UnicodeEdit::OnDestroy()
{
    // The services were given this object in OnCreate, so they have to let go of it before the
    // window is gone.
    GetTextInputServices().HideKeyboardFor(this);
    GetTextInputServices().DetachEditFromKeyboard(this);
    UnicodeSelectStatic::OnDestroy();
}

// ---- Notifications ----

void UnicodeEdit::Notify(WORD code)
{
    // SendMessage returns only after the owner has handled the notice, and the owner may destroy
    // this edit meanwhile. Callers that go on afterwards therefore copy m_hWnd first and test it
    // with IsWindow.
    if (CWnd* owner = GetOwnerView())
        owner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), code),
                           static_cast<LPARAM>(m_hWnd.id));
}

// ---- Text and layout ----

void UnicodeEdit::SetText(const char16_t* text)
{
    SetSel(-1, 0, TRUE);
    // Copied before the tools replace their text, so a pointer into that same text stays readable.
    // Null counts as empty.
    const std::u16string copy = text ? std::u16string(text) : std::u16string();
    EditTools().ReplaceText(copy.data(), static_cast<int32_t>(copy.size()));
    if (!copy.empty())
        EditTools().SetCaret(0);
    UpdateLayout();
    if (m_hWnd) {
        CClientDC dc(this);
        SendMessage(WM_ERASEBKGND, static_cast<WPARAM>(dc.GetSafeHdc().id), 0);
    }
    // The caret offset was set to 0 above, and FillCaretLine reads that offset, so this order
    // matters. With empty text it only leaves the caret without a block.
    FillCaretLine(0);
    if (!copy.empty())
        ScrollLinesIntoView(0, 0, FALSE);
    if (m_hWnd) {
        Invalidate(FALSE);
        UpdateWindow();
    }
    // Text set by the program is not an edit by the user: with the flags cleared, a later loss of
    // focus does not report a change for it.
    mModifiedSinceFocus = 0;
    mChangedSincePaint = 0;
}

// Lays the whole text out for the current client size before the base does its part. TextChanged
// relies on this: Fits would otherwise count the lines of the text as it was before the edit.
void UnicodeEdit::InvalidateHitLine()
{
    if (m_hWnd) {
        CSize size;
        CSize bars;
        GetTrueClientSize(size, bars);
        Tools().LayoutAll(RECT{0, 0, size.cx, size.cy}, bars.cx);
        LayoutForSize(size.cx, size.cy);
    }
    UnicodeSelectStatic::InvalidateHitLine();
}

void UnicodeEdit::ResetLayoutFrom(CSize* totalSize)
{
    if (EditTools().GetWrap())
        UnicodeSelectStatic::ResetLayoutFrom(totalSize);
    CSize size;
    CSize bars;
    GetTrueClientSize(size, bars);
    // The layout is widened only when the widest line plus 4 pixels exceeds the client: in a
    // client 300 wide, a line of 296 gives 0 and a line of 297 gives 301.
    const int32_t wide = EditTools().GetWidestLine() + 4;
    Tools().SetLayoutWidth(wide > size.cx ? wide : 0);
}

void UnicodeEdit::Redraw()
{
    if (Tools().GetTextLength() > 0) {
        const int32_t line = mCaretLine.info.lineIndex;
        const LineInfo* entry = Tools().GetLineEntry(line);
        const LineInfo* next = Tools().GetLineEntry(line + 1);
        // The starts are kept as numbers, with -1 for a missing line, because the relayout remakes
        // the line entries these pointers lead to.
        const int32_t start = entry ? entry->start : -1;
        const int32_t nextStart = next ? next->start : -1;
        RelayoutAll(FALSE);
        const LineInfo* entryAfter = Tools().GetLineEntry(line);
        const LineInfo* nextAfter = Tools().GetLineEntry(line + 1);
        int32_t caretLine = line;
        // The caret stays on its line index only if that line still covers the same text. If it
        // ran from 40 to 60 and now ends at 55, the index may be wrong and the tools are asked for
        // the caret's line.
        if (!entryAfter || entryAfter->start != start || (nextAfter ? nextAfter->start : -1) != nextStart)
            caretLine = EditTools().GetCaretLine();
        FillCaretLine(caretLine);
        ScrollLinesIntoView(caretLine, caretLine, FALSE);
    }
    UpdateWindow();
}

// Tells whether the laid-out text may stay. A single-line edit allows one line; a multi-line one
// that can scroll vertically allows any number; otherwise only whole lines in the client count, so
// a height of 100 with lines of 16 takes 6 lines and refuses a 7th. Needs a current layout.
bool UnicodeEdit::Fits()
{
    if (GetLayoutMode() != 0)
        return GetLineCount() <= 1;
    if (EditTools().GetAutoVScroll() || CreatedWithVScroll())
        return true;
    RECT client;
    GetClientRect(&client);
    const int32_t h = GetLineHeight();
    return h > 0 && GetLineCount() <= (client.bottom - client.top) / h;
}

// Finishes an edit. `count` is the number of units just put in before the caret: if the text no
// longer fits, exactly these are taken out again and the answer is false, so the caller can
// restore what it replaced. Deletions pass 0, as there is nothing to take back.
bool UnicodeEdit::TextChanged(int32_t count)
{
    InvalidateHitLine();
    const bool fits = Fits();
    if (!fits) {
        EditTools().RemoveBeforeCaret(count);
        InvalidateHitLine();
    }
    // The owner may destroy the window during EN_UPDATE, so the handle is kept in a local and
    // tested before anything else is touched.
    const HWND self = m_hWnd;
    Notify(EN_UPDATE);
    if (!IsWindow(self))
        return fits;
    // Hiding the caret is cumulative in Windows, so this call must be matched by the ShowCaret
    // below.
    HideCaret();
    const int32_t line = EditTools().GetCaretLine();
    FillCaretLine(line);
    ScrollLinesIntoView(line, line, FALSE);
    Invalidate(TRUE);
    if (HasSelection())
        SetSel(-1, 0, FALSE);
    ShowCaret();
    mModifiedSinceFocus = 1;
    // EN_CHANGE is not sent here: OnDraw sends it once the changed text has been painted, so
    // several edits before one paint give one notice.
    mChangedSincePaint = 1;
    return fits;
}

// Rebuilds the caret's line and finds the block holding the tools' caret offset, so SetCaret has
// to come first. Offset 43 in a block that starts at 40 gives a block caret of 3. An offset
// outside every block falls to the line's last block. Empty text, or a line that cannot be filled,
// leaves mCaretBlock null, which callers must check.
void UnicodeEdit::FillCaretLine(int32_t lineIndex)
{
    // The block pointer leads into mCaretLine, so it is dropped before the line is cleared.
    mCaretBlock = nullptr;
    mCaretLine.Clear();
    mCaretLine.info.lineIndex = std::max(lineIndex, 0);
    if (Tools().GetTextLength() == 0 || !FillLineAt(std::max(lineIndex, 0), mCaretLine))
        return;
    const int32_t offset = GetCaretOffset();
    int32_t start = 0;
    GlyphBlock* block = mCaretLine.BlockAtPosition(offset, &start);
    if (!block) {
        block = mCaretLine.LastBlock();
        start = block ? mCaretLine.PositionOfBlock(block) : 0;
    }
    if (!block)
        return;
    block->SetCaret(static_cast<uint32_t>(std::max(offset - start, 0)));
    mCaretBlock = block;
}

void UnicodeEdit::PlaceSystemCaret()
{
    // Without a caret block, as in empty text, the caret stands at the client's top left corner.
    mCaretPoint = POINT{0, 0};
    if (mCaretBlock && m_hWnd) {
        CClientDC dc(this);
        OnPrepareDC(&dc, nullptr);
        const POINT inBlock = mCaretBlock->GetCaretPoint(dc);
        // A point of (0, 0) from the block stands for its start, and the block's own left edge is
        // used instead. GetScrollTargetX treats it the same way.
        const bool atStart = inBlock.x == 0 && inBlock.y == 0;
        const CPoint origin = GetScrollOrigin();
        mCaretPoint.x = (atStart ? mCaretBlock->Info().GetLeft() : inBlock.x) + origin.x;
        mCaretPoint.y = mCaretLine.info.lineIndex * GetLineHeight() + origin.y;
    }
    // Windows has one caret for the thread's windows, so it is moved only while this edit has the
    // focus; OnSetFocus applies the stored point later.
    if (CWnd::GetFocus() == this)
        SetCaretPos(mCaretPoint);
}

void UnicodeEdit::OnDraw(CDC* dc)
{
    UnicodeSelectStatic::OnDraw(dc);
    // During a mouse selection the caret stays hidden and unplaced, and a waiting EN_CHANGE is
    // held for a paint after the button is up.
    if (IsLeftButtonDown())
        return;
    PlaceSystemCaret();
    if (mChangedSincePaint) {
        // Cleared before the notice, so a paint caused by the owner's handler does not send it
        // again.
        mChangedSincePaint = 0;
        Notify(EN_CHANGE);
    }
}

void UnicodeEdit::OnSelectionChanged()
{
    // Negative from the press until the release: while the mouse drags, the caret does not follow
    // the selection.
    if (mReleaseOffset < 0)
        return;
    EditTools().SetCaret(mReleaseOffset);
    FillCaretLine(EditTools().GetCaretLine());
}

BOOL UnicodeEdit::GetScrollTargetX(int32_t* x)
{
    if (!mCaretBlock)
        return UnicodeSelectStatic::GetScrollTargetX(x);
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    const POINT inBlock = mCaretBlock->GetCaretPoint(dc);
    const int32_t caretX = inBlock.x == 0 && inBlock.y == 0 ? mCaretBlock->Info().GetLeft() : inBlock.x;
    CSize size;
    CSize bars;
    GetTrueClientSize(size, bars);
    const int32_t current = GetBarPos(SB_HORZ);
    // Brings the caret kMargin inside the edge it passed. With a client 200 wide at position 0, a
    // caret at 300 asks for 100 plus the margin; a caret already in view keeps the current
    // position and answers FALSE.
    if (caretX < current) {
        *x = caretX - ExtractTools::kMargin;
        return TRUE;
    }
    if (caretX > current + size.cx - ExtractTools::kMargin) {
        *x = caretX - (size.cx - ExtractTools::kMargin);
        return TRUE;
    }
    *x = current;
    return FALSE;
}

// ---- Editing ----

bool UnicodeEdit::DeleteSelection()
{
    // Changes only the stored text. Layout and selection are stale until the caller runs
    // TextChanged, which also drops the selection.
    if (!HasSelection())
        return false;
    int32_t start = 0;
    int32_t end = 0;
    GetSel(&start, &end);
    EditTools().DeleteRange(start, end);
    return true;
}

void UnicodeEdit::DeleteForward()
{
    if (GetStyle() & ES_READONLY)
        return;
    if (!DeleteSelection())
        EditTools().DeleteAfterCaret();
    TextChanged(0);
}

void UnicodeEdit::DeleteBackward()
{
    if (GetStyle() & ES_READONLY)
        return;
    if (!DeleteSelection())
        EditTools().DeleteBeforeCaret();
    TextChanged(0);
}

// Replaces the selection, if there is one, with `text`. The old text is saved first because the
// fit is known only after the new text is laid out.
void UnicodeEdit::InsertText(const UnicodeString& text)
{
    if (GetStyle() & ES_READONLY)
        return;
    // Typing over a selection: the selected text comes back when the new text does not fit.
    UnicodeString replaced;
    int32_t selStart = 0;
    int32_t selEnd = 0;
    const bool hadSelection = HasSelection();
    if (hadSelection) {
        GetSel(&selStart, &selEnd);
        EditTools().GetTextRange(selStart, selEnd, replaced);
        EditTools().DeleteRange(selStart, selEnd);
    }
    const int32_t n = static_cast<int32_t>(text.GetLength());
    const int32_t inserted = EditTools().Insert(text.GetData(), n);
    const HWND self = m_hWnd;
    // The tools may take fewer units than asked because of the length limit: if 3 of 5 go in, the
    // owner gets EN_MAXTEXT and the 3 go on to the fit test.
    if (inserted < n)
        Notify(EN_MAXTEXT);
    if (!IsWindow(self))
        return;
    if (inserted > 0 && !TextChanged(inserted)) {
        Beep();
        // TextChanged has already removed the new text, so the old text goes back in at the caret.
        // If units 4 to 7 were selected, they are selected again with the caret at 7.
        if (hadSelection) {
            EditTools().Insert(replaced.GetData(), static_cast<int32_t>(replaced.GetLength()));
            TextChanged(0);
            SetSel(selStart, selEnd, FALSE);
            EditTools().SetCaret(selEnd);
        }
        return;
    }
    // Nothing went in, but the selection was deleted above, so the layout and the owner still have
    // to learn of it.
    if (inserted == 0 && hadSelection)
        TextChanged(0);
}

void UnicodeEdit::Copy()
{
    if (!HasSelection())
        return;
    int32_t start = 0;
    int32_t end = 0;
    GetSel(&start, &end);
    UnicodeString text;
    EditTools().GetTextRange(start, end, text);
    if (!GetTextInputServices().PutUnicodeOnClipboard(text, BytesOf(text)))
        Beep();
}

void UnicodeEdit::Cut()
{
    if (!HasSelection()) {
        Beep();
        return;
    }
    int32_t start = 0;
    int32_t end = 0;
    GetSel(&start, &end);
    UnicodeString text;
    EditTools().GetTextRange(start, end, text);
    // Only what reached the clipboard is deleted.
    if (!GetTextInputServices().PutUnicodeOnClipboard(text, BytesOf(text))) {
        Beep();
        return;
    }
    // The selection still stands, so this deletes exactly the copied range. On a read-only edit it
    // does nothing, which makes Cut act as Copy.
    DeleteForward();
}

void UnicodeEdit::Paste()
{
    TextInputServices& services = GetTextInputServices();
    if (!services.ClipboardHasText()) {
        Beep();
        return;
    }
    UnicodeString text;
    services.GetUnicodeFromClipboard(text);
    if (text.IsEmpty()) {
        Beep();
        return;
    }
    // A single-line edit takes the clipboard text up to its first line break: "ab", a break and
    // "cd" paste as "ab".
    if (!(GetStyle() & ES_MULTILINE)) {
        uint32_t n = 0;
        while (n < text.GetLength() && !IsLineBreak(text.GetAt(static_cast<int>(n))))
            ++n;
        text = UnicodeString(text.GetData(), static_cast<int>(n));
    }
    InsertText(text);
}

void UnicodeEdit::SelectAll()
{
    HideCaret();
    SetSel(0, -1, FALSE);
    ShowCaret();
}

void UnicodeEdit::ClearText() { SetText(u""); }

// ---- Characters and keys ----

void UnicodeEdit::OnChar(UINT character, UINT repeatCount, UINT)
{
    TextInputServices& services = GetTextInputServices();
    const bool multiLine = (GetStyle() & ES_MULTILINE) != 0;
    // A repeat count of 0 counts as one. The window is tested after each round because an edit's
    // notices can lead the owner to destroy it.
    for (UINT i = 0; i < std::max(repeatCount, 1u); ++i) {
        const HWND self = m_hWnd;
        UnicodeString pending;
        bool deadMark = false;
        // The cases are the ASCII control codes that Ctrl with a letter gives, the letter's code
        // minus 64: A is 1, C is 3, V is 22. 8 is Backspace and 9 is Tab.
        switch (character) {
        case 1: SelectAll(); break;
        case 3: Copy(); break;
        case 8: DeleteBackward(); break;
        case 9:
            if (multiLine) {
                services.TakePendingText(character, pending, deadMark);
                InsertText(pending);
            }
            break;
        case 20: services.ToggleKeyboardLanguage(); break;
        case 22: Paste(); break;
        case 24: Cut(); break;
        default:
            services.TakePendingText(character, pending, deadMark);
            // When TakeTypedLineBreak answers true, the break is used up there and does not enter
            // the text.
            if (!pending.IsEmpty() && IsLineBreak(pending.GetAt(0)) && TakeTypedLineBreak())
                break;
            // Refused with a beep are empty text, a lone 0xFFFF and, in a single-line edit, a line
            // break. Empty text with a dead mark is silent, because the key has only started a
            // character.
            if (!pending.IsEmpty() && !(pending.GetLength() == 1 && pending.GetAt(0) == 0xFFFF) &&
                !(!multiLine && IsLineBreak(pending.GetAt(0)))) {
                InsertText(pending);
            } else if (!(pending.IsEmpty() && deadMark)) {
                Beep();
            }
            break;
        }
        if (!IsWindow(self))
            return;
    }
}

// Handles Ctrl combinations, Ctrl+Alt and a wanted Return itself and answers TRUE, so the message
// is not translated and no second WM_CHAR arrives for the key. Everything else, and every message
// while keys are forwarded, goes to the base.
BOOL UnicodeEdit::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN || GetForwardKeys())
        return UnicodeSelectStatic::PreTranslateMessage(msg);
    const UINT key = static_cast<UINT>(msg->wParam);
    const bool ctrl = KeyDown(VK_CONTROL);
    const bool alt = KeyDown(VK_MENU);
    int character = -1;
    if (ctrl && !alt) {
        switch (key) {
        case 'A': character = 1; break;
        case 'C': character = 3; break;
        case 'T': character = 20; break;
        case 'V': character = 22; break;
        case 'X': character = 24; break;
        case 'Z': character = 26; break;
        default: break;
        }
    } else if (ctrl && alt) {
        // Ctrl+Alt can be part of typing a character, so such keys get code 0, which OnChar sends
        // to its default case to fetch the pending text. Tab, the modifiers, navigation keys and
        // Delete stay ordinary keys.
        const bool kept = key == VK_TAB || key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU ||
                          (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_DELETE;
        if (!kept)
            character = 0;
    } else if (key == VK_RETURN && (GetStyle() & ES_WANTRETURN)) {
        character = 13;
    }
    if (character < 0)
        return UnicodeSelectStatic::PreTranslateMessage(msg);
    const UINT repeat = std::max<UINT>(LOWORD(msg->lParam), 1);
    const UINT flags = HIWORD(msg->lParam);
    // Key and character alternate for each repeat, so the text pending from one key is taken
    // before the next key is sent.
    for (UINT i = 0; i < repeat; ++i) {
        const HWND self = m_hWnd;
        OnKeyDown(key, 1, flags);
        if (!IsWindow(self))
            return TRUE;
        OnChar(static_cast<UINT>(character), 1, flags);
        if (!IsWindow(self))
            return TRUE;
    }
    return TRUE;
}

void UnicodeEdit::OnKeyDown(UINT key, UINT repeatCount, UINT flags)
{
    const bool ctrl = KeyDown(VK_CONTROL);
    const bool toDisplay = key == VK_CLEAR || key == VK_PAUSE || key == VK_SNAPSHOT ||
                           (key >= VK_F1 && key <= VK_F24) || key == VK_NUMLOCK || key == VK_SCROLL ||
                           key == VK_PROCESSKEY || (key >= 0xF6 && key <= 0xFE);
    // Tab and Escape serve dialog navigation only while keys go to the owner; otherwise they are
    // keys like any other. Return is the owner's (or the display's) unless the edit wants it.
    const bool toOwner = (key == VK_TAB || key == VK_ESCAPE) && GetKeysToOwner();
    const bool returnToDisplay = key == VK_RETURN && !(GetStyle() & ES_WANTRETURN);
    if (toOwner || returnToDisplay || toDisplay) {
        // The order of the tests matters: a key meant for the owner or the display must not reach
        // the keyboard. VK_PRIOR to VK_DOWN covers the paging keys, End, Home and the four arrows.
        UnicodeSelectStatic::OnKeyDown(key, repeatCount, flags);
    } else if (key >= VK_PRIOR && key <= VK_DOWN) {
        for (UINT i = 0; i < std::max(repeatCount, 1u); ++i)
            Navigate(key);
    } else if (key == VK_DELETE) {
        DeleteForward();
    } else {
        GetTextInputServices().SendKeyToKeyboard(this, WM_KEYBOARD_KEY, key, KeyParam(repeatCount, flags));
    }
    // Ctrl+Up and Ctrl+Down step through accents, so the cycle has to survive them; any other key
    // ends it.
    if (!((key == VK_UP || key == VK_DOWN) && ctrl))
        GetTextInputServices().ResetAccentCycle();
}

void UnicodeEdit::OnKeyUp(UINT key, UINT repeatCount, UINT flags)
{
    const bool toBase = key == VK_CLEAR || key == VK_PAUSE || (key >= VK_PRIOR && key <= VK_DOWN) ||
                        key == VK_SNAPSHOT || key == VK_DELETE || (key >= VK_F1 && key <= VK_F24) ||
                        key == VK_NUMLOCK || key == VK_SCROLL || key == VK_PROCESSKEY || (key >= 0xF6 && key <= 0xFE);
    if (toBase) {
        CQVWnd::OnKeyUp(key, repeatCount, flags);
        return;
    }
    // While Shift is held, Navigate sets the growing selection with FALSE; letting go of Shift
    // sets the same range once more with TRUE.
    if (key == VK_SHIFT && HasSelection()) {
        int32_t start = 0;
        int32_t end = 0;
        GetSel(&start, &end);
        SetSel(start, end, TRUE);
    }
    GetTextInputServices().SendKeyToKeyboard(this, WM_KEYUP, key, KeyParam(repeatCount, flags));
}

LRESULT UnicodeEdit::OnSysKey(WPARAM wParam, LPARAM lParam)
{
    // F10 is left to Windows, which uses it to activate the menu bar.
    if (wParam == VK_F10)
        return Default();
    GetTextInputServices().SendKeyToKeyboard(this, WM_SYSKEYDOWN, static_cast<UINT>(wParam),
                                             KeyParam(LOWORD(lParam), HIWORD(lParam)));
    return 0;
}

LRESULT UnicodeEdit::OnSysKeyUp(WPARAM wParam, LPARAM lParam)
{
    if (wParam == VK_F10)
        return Default();
    GetTextInputServices().SendKeyToKeyboard(this, WM_SYSKEYUP, static_cast<UINT>(wParam),
                                             KeyParam(LOWORD(lParam), HIWORD(lParam)));
    return 0;
}

// ---- Navigation ----

void UnicodeEdit::Navigate(UINT key)
{
    // A failed line fill can have left the caret without a block, so it is rebuilt from the tools'
    // offset. In empty text there is still none, and no key moves it.
    if (!mCaretBlock)
        FillCaretLine(EditTools().GetCaretLine());
    if (!mCaretBlock)
        return;
    HideCaret();
    const bool shift = KeyDown(VK_SHIFT);
    const bool ctrl = KeyDown(VK_CONTROL);
    if (!shift && HasSelection())
        SetSel(-1, 0, FALSE);
    // The anchor is taken before the move, and only when a selection begins, so further Shift
    // moves extend from the same end.
    if (shift && !HasSelection())
        mShiftAnchor = GetCaretOffset();
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    // Points to a local DC, so it must be null again before this method returns.
    mNavigationDC = &dc;
    const int32_t h = GetLineHeight();
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT: {
        // Directions are visual throughout the navigation methods: 1 is left, 2 is right.
        const int direction = key == VK_LEFT ? 1 : 2;
        if (ctrl)
            WordMove(direction);
        else
            CharacterMove(direction);
        break;
    }
    case VK_UP:
    case VK_DOWN:
        if (ctrl) {
            CycleAccent(key == VK_UP ? 2 : 1);
        } else {
            const int32_t line = mCaretLine.info.lineIndex;
            // The target is a point one line above or below the caret's, which keeps the x
            // position. On the first or last line the key does nothing.
            if ((key == VK_UP && line > 0) || (key == VK_DOWN && line < GetLineCount() - 1))
                MoveToPoint(POINT{mCaretPoint.x, mCaretPoint.y + (key == VK_UP ? -h : h)});
        }
        break;
    case VK_HOME:
    case VK_END:
        if (ctrl) {
            EditTools().SetCaret(key == VK_HOME ? 0 : Tools().GetTextLength());
            FillCaretLine(key == VK_HOME ? 0 : GetLineCount() - 1);
            ShowCaretThere();
        } else {
            const bool rightToLeft = mCaretBlock->GetDirection() == GlyphStrip::kRightToLeft;
            // Home leads to where reading starts, which is the right side in right-to-left text.
            // End is the other side: 3 - 1 = 2 and 3 - 2 = 1.
            const int towardsHome = rightToLeft ? 2 : 1;
            MoveToLineEdge(key == VK_HOME ? towardsHome : 3 - towardsHome);
        }
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        const int32_t line = mCaretLine.info.lineIndex;
        const int32_t page = GetPageSize().cy;
        if (key == VK_PRIOR && line > 0)
            MoveToPoint(POINT{mCaretPoint.x, mCaretPoint.y - page});
        else if (key == VK_NEXT && line < GetLineCount() - 1)
            MoveToPoint(POINT{mCaretPoint.x, mCaretPoint.y + page});
        break;
    }
    default: break;
    }
    mNavigationDC = nullptr;
    if (shift)
        SetSel(mShiftAnchor, GetCaretOffset(), FALSE);
    ShowCaret();
}

// Moves the caret to the next block on the given side, or to the adjoining line if there is none
// or it is a line break. False means there is nowhere to go or the line could not be filled; in
// the latter case mCaretBlock may be null. The tools' offset is unchanged until the caller runs
// Synchronise.
bool UnicodeEdit::CrossToNeighbour(int direction, bool& lineChanged)
{
    GlyphBlock* neighbour = mCaretLine.NeighbourBlock(direction, mCaretBlock);
    if (neighbour && !neighbour->IsBreak()) {
        mCaretBlock = neighbour;
        mCaretBlock->CaretToEdge(direction);
        return true;
    }
    const int32_t line = mCaretLine.info.lineIndex;
    const int32_t other = EditTools().AdjacentLine(line, direction);
    if (other == line)
        return false;
    // FillLineAt refills mCaretLine, so the pointer into its old blocks must go first.
    mCaretBlock = nullptr;
    if (!FillLineAt(other, mCaretLine))
        return false;
    mCaretBlock = mCaretLine.EdgeBlock(direction);
    if (!mCaretBlock)
        return false;
    mCaretBlock->CaretToEdge(direction);
    lineChanged = true;
    return true;
}

void UnicodeEdit::CharacterMove(int direction)
{
    bool lineChanged = false;
    if (mCaretBlock->CaretAtEdge(direction) && !CrossToNeighbour(direction, lineChanged))
        return;
    // Within a line, the edges of two touching blocks are the same place, so a step is still
    // needed after crossing. On a new line, the edge itself is the new place.
    if (!lineChanged)
        mCaretBlock->StepCaret(direction);
    Synchronise();
    ShowCaretThere();
}

void UnicodeEdit::WordMove(int direction)
{
    bool lineChanged = false;
    do {
        // Skips breaks, spaces and the end-of-text block, crossing lines if needed, and stops on
        // the first other block. The caret goes to that block's first unit whichever way it came.
        if (!CrossToNeighbour(direction, lineChanged))
            return;
    } while (mCaretBlock->kind == GlyphBlock::kEndOfText || mCaretBlock->IsBreakOrSpace());
    mCaretBlock->SetCaret(0);
    Synchronise();
    ShowCaretThere();
}

void UnicodeEdit::MoveToPoint(POINT client)
{
    TextPosition position;
    GlyphBlock* hit = HitTest(ToDocument(client), &position);
    const int32_t line = std::clamp(position.line, 0, std::max(GetLineCount() - 1, 0));
    EditTools().SetCaret(hit ? position.offset : position.offset);
    FillCaretLine(line);
    // Placing the caret in a block can change where it stands, so the offset is written back from
    // the block.
    if (mCaretBlock)
        Synchronise();
    ShowCaretThere();
}

// Steps to the edge of the run of blocks that share the starting block's conversion, not always to
// the edge of the line: in mixed scripts Home and End stop where the conversion changes. A line
// break ends the walk as well, with the caret at its edge.
void UnicodeEdit::MoveToLineEdge(int direction)
{
    ScriptConversion* conversion = mCaretBlock->GetConversion();
    for (;;) {
        if (mCaretBlock->CaretAtEdge(direction)) {
            GlyphBlock* neighbour = mCaretLine.NeighbourBlock(direction, mCaretBlock);
            if (!neighbour || neighbour->GetConversion() != conversion)
                break;
            if (neighbour->IsBreak()) {
                mCaretBlock = neighbour;
                mCaretBlock->CaretToEdge(direction);
                break;
            }
            mCaretBlock = neighbour;
            mCaretBlock->CaretToEdge(direction);
        }
        mCaretBlock->StepCaret(direction);
    }
    Synchronise();
    ShowCaretThere();
}

void UnicodeEdit::Synchronise()
{
    if (!mCaretBlock)
        return;
    const int32_t start = mCaretLine.PositionOfBlock(mCaretBlock);
    if (start < 0)
        return;
    // A block that starts at 40 with its caret at 3 gives offset 43. A block that is not in the
    // line has a negative start, and the offset is left alone.
    EditTools().SetCaret(start + static_cast<int32_t>(mCaretBlock->caret));
}

void UnicodeEdit::ShowCaretThere()
{
    const int32_t line = mCaretLine.info.lineIndex;
    const bool scrolled = ScrollLinesIntoView(line, line, FALSE);
    if (!mCaretBlock) {
        if (!scrolled)
            Invalidate(TRUE);
        return;
    }
    // The caret point follows a scroll at once: the next move of a repeated key starts from it
    // before any paint.
    PlaceSystemCaret();
}

void UnicodeEdit::CycleAccent(int direction)
{
    if (!mCaretBlock) {
        Beep();
        return;
    }
    UnicodeString old;
    // The length is that of the new text before the caret, which is what TextChanged has to remove
    // if it does not fit. 0 means nothing was replaced.
    const int32_t length = EditTools().CycleAccentBeforeCaret(direction, &old);
    if (length == 0) {
        Beep();
        return;
    }
    if (TextChanged(length))
        return;
    // The changed text did not fit and is already gone, so the old text is put back and laid out
    // again.
    EditTools().Insert(old.GetData(), static_cast<int32_t>(old.GetLength()));
    TextChanged(static_cast<int32_t>(old.GetLength()));
    Beep();
}

// ---- Focus, mouse and scrolling ----

void UnicodeEdit::OnSetFocus(CWnd* oldFocus)
{
    UnicodeSelectStatic::OnSetFocus(oldFocus);
    SetCaretPos(mCaretPoint);
    ShowCaret();
    if (!(GetStyle() & ES_READONLY))
        GetTextInputServices().ShowKeyboardFor(this);
    const HWND self = m_hWnd;
    Notify(EN_SETFOCUS);
    // Unless the style keeps the selection visible, it looks different with and without focus, so
    // gaining or losing focus repaints it.
    if (IsWindow(self) && HasSelection() && !(GetStyle() & kEditNoHideSelection))
        Invalidate(TRUE);
}

void UnicodeEdit::OnKillFocus(CWnd* newFocus)
{
    UnicodeSelectStatic::OnKillFocus(newFocus);
    CWnd* keyboard = GetTextInputServices().GetKeyboardWindow();
    // Focus that moves to the on-screen keyboard or a window inside it must not hide that
    // keyboard, or a click on one of its keys would close it.
    const bool toKeyboard = keyboard && newFocus && (newFocus == keyboard || keyboard->IsChild(newFocus));
    if (!toKeyboard)
        GetTextInputServices().HideKeyboardFor(this);
    HideCaret();
    const HWND self = m_hWnd;
    if (mModifiedSinceFocus) {
        // Cleared before the message, so a nested loss of focus does not report the same edits
        // twice. This notice goes out before EN_KILLFOCUS.
        mModifiedSinceFocus = 0;
        if (CWnd* owner = GetOwnerView())
            owner->SendMessage(WM_COMMAND, ID_EDIT_LEFT_CHANGED, 0);
        if (!IsWindow(self))
            return;
    }
    Notify(EN_KILLFOCUS);
    if (IsWindow(self) && HasSelection() && !(GetStyle() & kEditNoHideSelection))
        Invalidate(TRUE);
}

void UnicodeEdit::OnLButtonDown(UINT flags, CPoint point)
{
    HideCaret();
    mReleaseOffset = -1;
    UnicodeSelectStatic::OnLButtonDown(flags, point);
}

void UnicodeEdit::OnLButtonDblClk(UINT flags, CPoint point)
{
    HideCaret();
    UnicodeSelectStatic::OnLButtonDblClk(flags, point);
}

void UnicodeEdit::OnLButtonUp(UINT flags, CPoint point)
{
    // Read before the base handles the release, which may end the pressed state.
    const bool pressSeen = IsLeftButtonDown();
    TextPosition released;
    HitTest(ToDocument(point), &released);
    // Set before the base call, because OnSelectionChanged uses it for the caret if the release
    // changes the selection.
    mReleaseOffset = std::clamp(released.offset, 0, Tools().GetTextLength());
    const HWND self = m_hWnd;
    UnicodeSelectStatic::OnLButtonUp(flags, point);
    if (!IsWindow(self))
        return;
    if (pressSeen) {
        EditTools().SetCaret(mReleaseOffset);
        FillCaretLine(EditTools().GetCaretLine());
    } else if (Tools().GetTextLength() > 0) {
        ScrollLinesIntoView(mCaretLine.info.lineIndex, mCaretLine.info.lineIndex, FALSE);
    }
    PlaceSystemCaret();
    ShowCaret();
}

void UnicodeEdit::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    const HWND self = m_hWnd;
    Notify(EN_HSCROLL);
    if (IsWindow(self))
        UnicodeSelectStatic::OnHScroll(code, pos, bar);
}

void UnicodeEdit::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    const HWND self = m_hWnd;
    Notify(EN_VSCROLL);
    if (IsWindow(self))
        UnicodeSelectStatic::OnVScroll(code, pos, bar);
}

// ---- Messages ----

LRESULT UnicodeEdit::OnGetDlgCodeMessage(WPARAM, LPARAM) { return DLGC_WANTARROWS | DLGC_HASSETSEL | DLGC_WANTCHARS; }

LRESULT UnicodeEdit::OnLimitText(WPARAM wParam, LPARAM)
{
    // Compared at full WPARAM width before narrowing, so a huge limit becomes kCapacity instead of
    // a negative number.
    const WPARAM limit = std::min<WPARAM>(wParam, UnicodeEditExtractTools::kCapacity);
    EditTools().SetMaxLength(static_cast<int32_t>(limit));
    return 0;
}

// Covers edits since the last SetText or loss of focus, as both clear the flag.
LRESULT UnicodeEdit::OnGetModified(WPARAM, LPARAM) { return mModifiedSinceFocus; }

LRESULT UnicodeEdit::OnQueryKeyboardTarget(WPARAM, LPARAM) { return 1; }

LRESULT UnicodeEdit::OnCopyMessage(WPARAM, LPARAM)
{
    Copy();
    return 0;
}

LRESULT UnicodeEdit::OnCutMessage(WPARAM, LPARAM)
{
    Cut();
    return 0;
}

LRESULT UnicodeEdit::OnPasteMessage(WPARAM, LPARAM)
{
    Paste();
    return 0;
}

LRESULT UnicodeEdit::OnClearMessage(WPARAM, LPARAM)
{
    ClearText();
    return 0;
}

LRESULT UnicodeEdit::OnKeyboardChanged(WPARAM wParam, LPARAM)
{
    if (wParam) {
        const uint32_t script = GetTextInputServices().GetCurrentKeyboardScript();
        // If the display has no conversion for the keyboard's script, the current one stays; the
        // redraw follows either way.
        if (ScriptConversion* conversion = Tools().FindConversion(script))
            SendMessage(WM_DISPLAY_SELECT_SCRIPT, 1, static_cast<LPARAM>(conversion->GetScriptFlag()));
    }
    Redraw();
    return 0;
}

LRESULT UnicodeEdit::OnSelectAllMessage(WPARAM, LPARAM)
{
    SelectAll();
    return 0;
}

// ---- Scrolling ----

bool UnicodeEdit::OwnsScroll(int bar)
{
    if (bar == SB_HORZ)
        return !EditTools().GetWrap();
    return EditTools().GetAutoVScroll();
}

void UnicodeEdit::ClampScrollToEnabledBar(int bar, CSize* size)
{
    // An axis of its own has no enabled bar but still scrolls, so the base must not clamp its
    // size.
    if (!OwnsScroll(bar))
        UnicodeSelectStatic::ClampScrollToEnabledBar(bar, size);
}

int32_t UnicodeEdit::GetBarPos(int bar)
{
    if (!OwnsScroll(bar))
        return UnicodeSelectStatic::GetBarPos(bar);
    return bar == SB_HORZ ? mOwnScroll.x : mOwnScroll.y;
}

void UnicodeEdit::SetBarPos(int bar, int32_t pos)
{
    if (!OwnsScroll(bar)) {
        UnicodeSelectStatic::SetBarPos(bar, pos);
        return;
    }
    (bar == SB_HORZ ? mOwnScroll.x : mOwnScroll.y) = pos;
}

int32_t UnicodeEdit::GetBarLimit(int bar)
{
    if (!OwnsScroll(bar))
        return UnicodeSelectStatic::GetBarLimit(bar);
    CSize size;
    CSize bars;
    GetTrueClientSize(size, bars);
    // Text size minus client size, never below 0: a widest line of 500 in a client of 300 gives
    // 500 + 4 - 300 = 204, and 20 lines of 16 in a height of 100 give 220. The extra 4 matches
    // ResetLayoutFrom.
    if (bar == SB_HORZ)
        return std::max(0, EditTools().GetWidestLine() + 4 - static_cast<int32_t>(size.cx));
    return std::max(0, GetLineCount() * GetLineHeight() - static_cast<int32_t>(size.cy));
}

CSize UnicodeEdit::GetLineSize()
{
    CSize line = UnicodeSelectStatic::GetLineSize();
    if (OwnsScroll(SB_HORZ))
        line.cx = 10;
    if (OwnsScroll(SB_VERT))
        line.cy = GetLineHeight();
    return line;
}

CSize UnicodeEdit::GetPageSize()
{
    CSize page = UnicodeSelectStatic::GetPageSize();
    if (OwnsScroll(SB_HORZ))
        page.cx = 100;
    if (OwnsScroll(SB_VERT)) {
        CSize size;
        CSize bars;
        GetTrueClientSize(size, bars);
        const int32_t h = GetLineHeight();
        // A page is a whole number of lines, so paging keeps lines aligned: a height of 100 with
        // lines of 16 gives 96. Without a line height the client height is used, which avoids a
        // division by zero.
        page.cy = h > 0 ? h * (size.cy / h) : size.cy;
    }
    return page;
}

BOOL UnicodeEdit::CanScrollX(CSize range, CPoint* move)
{
    // The answer for an axis without a bar is FALSE, and `move` is left unwritten.
    if (OwnsScroll(SB_HORZ))
        return FALSE;
    return UnicodeSelectStatic::CanScrollX(range, move);
}

BOOL UnicodeEdit::CanScrollY(CSize range, CPoint* move)
{
    if (OwnsScroll(SB_VERT))
        return FALSE;
    return UnicodeSelectStatic::CanScrollY(range, move);
}
