/*
 * Shows one of three panes, the checkword list, the note edit or the grammar window, below a panel
 * of tabs and buttons, and keeps them in step with the document's current item. A tab command sets
 * the mode, and Layout then shows the pane for that mode and hides the others. UpdateForWord looks
 * the item up in the learner's checkword and note lists and refreshes buttons and pane; it
 * remembers the last item, so code that needs a fresh lookup resets mLastWord first. Moves to
 * another item are not made here but sent to the owner as commands or messages.
 */
#include "screens/CheckWordsWindow.h"

#include "QVData/QVDoc.h"
#include "foundation/AppGlobals.h"
#include "foundation/DefaultConversionList.h"
#include "foundation/ScriptConversion.h"
#include "foundation/UnicodeCharDatabase.h"
#include "shell/LearnerPreferences.h"
#include "foundation/WORDLIST.h"
#include "shell/LearnerService.h"
#include "messages/ListMessages.h"
#include "platform/controls/ControlMessages.h"
#include "platform/gdi/DC.h"
#include "platform/resource/Cursor.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Paint.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WndClass.h"
#include "screens/LessonPanelIds.h"
#include "shell/resource.h"
#include "ui/ListBoxExtractTools.h"
#include "ui/UnicodeEdit.h"
#include "ui/UnicodeListBox.h"
#include "ui/UnicodeTranslate.h"
#include "ui/keyboard/UnicodeClipboard.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kMargin = GramCheckNotesCtl::kMargin;
constexpr int kPanelHeight = GramCheckNotesCtl::kPanelHeight;
constexpr int kCheckwordKind = LearnerService::kCheckwordItems;
constexpr int kNoteKind = LearnerService::kNoteItems;
// Control characters as WM_CHAR carries them: C is the 3rd letter of the alphabet and V the 22nd.
constexpr UINT kCtrlC = 3;
constexpr UINT kCtrlV = 22;
// A window class takes a system colour as its background in the form of the colour index plus one.
const HBRUSH kWindowColourBrush{static_cast<uint32_t>(COLOR_WINDOW + 1)};

}  // namespace

IMPLEMENT_DYNCREATE(CheckWordsWindow, LessonPanelWnd)

BEGIN_MESSAGE_MAP(CheckWordsWindow, LessonPanelWnd)
ON_WM_PAINT()
ON_COMMAND(lessonids::kNotesTab, OnNotesTab)
ON_COMMAND(lessonids::kCheckwordsTab, OnCheckwordsTab)
ON_COMMAND(lessonids::kGrammarTab, OnGrammarTab)
ON_COMMAND(lessonids::kExpandButton, OnExpand)
ON_COMMAND(lessonids::kExpandRightClick, OnExpandRightClick)
ON_COMMAND(lessonids::kKeyboardButton, OnKeyboard)
ON_COMMAND(lessonids::kPreviousNoteButton, OnPreviousNote)
ON_COMMAND(lessonids::kNextNoteButton, OnNextNote)
ON_COMMAND(lessonids::kPreviousCheckwordButton, OnPreviousCheckword)
ON_COMMAND(lessonids::kNextCheckwordButton, OnNextCheckword)
ON_COMMAND(lessonids::kCheckwordButton, OnCheckwordButton)
ON_COMMAND(ID_EDIT_LEFT_CHANGED, OnNoteEdited)
ON_MESSAGE(WM_NEXT_CHECKWORD, OnNextCheckwordRow)
ON_MESSAGE(WM_LIST_GOTO_ITEM, OnListGotoItem)
ON_MESSAGE(WM_LIST_GOTO_NOTE_ITEM, OnListGotoNoteItem)
END_MESSAGE_MAP()

CheckWordsWindow::CheckWordsWindow() = default;

CheckWordsWindow::~CheckWordsWindow() { DestroyChildren(); }

void CheckWordsWindow::DestroyChildren()
{
    // A note typed but not yet stored (the edit reports it when it loses the focus) is kept.
    if (mNoteEdit && mNoteEdit->GetSafeHwnd() && mNoteEdit->IsModified())
        OnNoteEdited();
    // This points to the edit that is destroyed next, so it is cleared first.
    mNoteTarget = nullptr;
    mNoteEdit.reset();
    mList.reset();
    mPanel.reset();
    mNotesCtl.reset();
    mCheckwordCtl.reset();
}

bool CheckWordsWindow::CreatePanel(CWnd* frame, GrammarPanel* grammar)
{
    if (!Create(WS_EX_TRANSPARENT, nullptr, kCheckWordsClass, WS_CHILD, kFramePlace, frame, IDC_LESSON_PANEL, nullptr))
        return false;
    Show(SW_HIDE);
    // Without a grammar window the grammar pane stays empty; the code that uses mGrammar tests it
    // for null each time.
    if (grammar && grammar->GetPanelWindow()) {
        mGrammar = grammar->GetPanelWindow();
        mGrammar->SetParent(this);
    }
    // Sent, not posted, so the grammar layout is done before this returns. That layout uses the
    // child controls, which have to exist by now.
    SendMessage(WM_COMMAND, lessonids::kGrammarTab, 0);
    return true;
}

BOOL CheckWordsWindow::Create(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                              const RECT& rect, CWnd* parent, UINT id, void*)
{
    // One window class with double clicks, the arrow cursor and the window colour behind.
    const char* windowClass =
        className ? className : AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(HINSTANCE(), IDC_ARROW), kWindowColourBrush);
    return CreatePanelWindow(exStyle, windowClass, windowName, style, rect, parent, id);
}

bool CheckWordsWindow::CreateChildren()
{
    mCheckwordCtl = std::make_unique<CheckwordCtl>(this);
    mCheckwordCtl->MoveTo(RECT{0, 0, 500, 27});
    RECT client;
    GetClientRect(&client);
    mPanel = std::make_unique<GramCheckNotesCtl>(this);
    mPanel->MoveTo(RECT{client.left, client.top, client.right, kMargin + kPanelHeight});
    mNotesCtl = std::make_unique<NotesCtl>(this);
    mNotesCtl->MoveTo(RECT{0, 0, 500, 27});
    // The list and the note edit get the same area below the panel; Layout later shows at most one
    // of them.
    const RECT content{client.left, kMargin + kPanelHeight, client.right, client.bottom};
    mList = std::make_unique<CheckwordSelectList>();
    // LBS_USETABSTOPS is what lets the list act on the tab stop that Layout sets.
    if (!mList->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_USETABSTOPS, content, this,
                       kListId))
        return false;
    mNoteEdit = std::make_unique<UnicodeEdit>();
    if (!mNoteEdit->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | kEditNoHideSelection | ES_WANTRETURN,
                           content, this, kNoteEditId))
        return false;
    mNoteTarget = mNoteEdit.get();
    return mCheckwordCtl->GetSafeHwnd() && mPanel->GetSafeHwnd() && mNotesCtl->GetSafeHwnd();
}

// ---- Filling ----

int32_t CheckWordsWindow::CurrentItem() const
{
    // Answers -1 without a document; the callers that change or copy data treat a negative item as
    // no word.
    QVDoc* document = mHost.Document();
    return document ? document->GetCurrentItem().mItem : -1;
}

void CheckWordsWindow::SetCheckwordButtons(bool checked)
{
    // Three controls show the checkword state, and they are set together so that they cannot
    // disagree.
    mPanel->SetCheckwordChecked(checked);
    mCheckwordCtl->SetCheckwordButton(checked);
    mNotesCtl->SetCheckwordButton(checked);
}

bool CheckWordsWindow::UpdateForWord(int32_t word)
{
    // A repeated word is answered from the cached flag without touching the lists or the controls.
    // Setting mLastWord to -1 makes the next call with a real item do the full update.
    if (word == mLastWord)
        return mIsCheckword != 0;
    mLastWord = word;
    LearnerService* profile = mHost.Profile();
    // Both flags start at 1, so without a profile there is no neighbour in either direction and
    // the navigation is switched off both ways.
    int atFirst = 1;
    int atLast = 1;
    const bool checkword = profile && profile->FindListItem(kCheckwordKind, word, atFirst, atLast);
    mIsCheckword = checkword ? 1 : 0;
    if (LessonPanelHost* host = mHost.Host())
        host->EnableCheckwordNavigation(atFirst != 0, atLast != 0);
    SetCheckwordButtons(checkword);
    // The host is told whether the word is at an end of the list, but the panel is told whether to
    // enable a button, so the sense is reversed here. With atLast at 1 the next button is
    // disabled.
    mPanel->EnableNextCheckword(atLast == 0);
    mPanel->EnablePreviousCheckword(atFirst == 0);

    int noteFirst = 1;
    int noteLast = 1;
    const bool hasNote = profile && profile->FindListItem(kNoteKind, word, noteFirst, noteLast);
    if (LessonPanelHost* host = mHost.Host())
        host->EnableNoteNavigation(noteFirst != 0, noteLast != 0);
    mPanel->EnableNextNote(noteLast == 0);
    mPanel->EnablePreviousNote(noteFirst == 0);

    // Only the pane of the current mode is refreshed, so a mode has to be set before this is
    // called to fill its pane.
    if (mMode == kListMode) {
        if (checkword)
            mList->SelectItemNumber(word);
        else
            mList->SelectItem(-1);
    } else if (mMode == kNotesMode) {
        // The edit's text is replaced outright, and a word without a note empties it so that the
        // note of the word before does not remain. Typed text has to be stored before this point.
        const UnicodeString note = hasNote ? NoteOf(word) : UnicodeString();
        mNoteEdit->SetText(note.GetData());
    }
    return checkword;
}

bool CheckWordsWindow::ForceUpdateForWord(int32_t word)
{
    mLastWord = -1;
    return UpdateForWord(word);
}

void CheckWordsWindow::RefreshCurrentWord()
{
    ForceUpdateForWord(CurrentItem());
    mList->SetCurSel(0);
}

bool CheckWordsWindow::ToggleCurrentCheckword()
{
    LearnerService* profile = mHost.Profile();
    const int32_t word = CurrentItem();
    // Without a profile or a current item nothing is toggled and the last known state is returned.
    if (!profile || word < 0)
        return mIsCheckword != 0;
    int atFirst = 1;
    int atLast = 1;
    const bool inserted = profile->ToggleListItem(kCheckwordKind, word, atFirst, atLast);
    // mLastWord may already name this word, in which case UpdateForWord would answer from the
    // cache, so the cached flag is corrected here.
    mIsCheckword = inserted ? 1 : 0;
    // Clearing the selection first means that a removed word leaves no row selected; an inserted
    // word then gets its row selected.
    mList->SetCurSel(-1);
    if (inserted)
        mList->SelectItemNumber(word);
    SetCheckwordButtons(inserted);
    if (mOwner)
        mOwner->SetFocus();
    return inserted;
}

// ---- Notes ----

UnicodeString CheckWordsWindow::NoteOf(int32_t item)
{
    // Stays empty when there is no profile.
    UnicodeString note;
    if (LearnerService* profile = mHost.Profile())
        profile->GetNoteText(item, note);
    return note;
}

bool CheckWordsWindow::IsOnList(int kind, int32_t item)
{
    LearnerService* profile = mHost.Profile();
    // The lookup also reports the position in the list; here only the membership matters and the
    // two flags are dropped.
    int atFirst = 1;
    int atLast = 1;
    return profile && profile->FindListItem(kind, item, atFirst, atLast);
}

void CheckWordsWindow::StoreNote(int32_t item, const UnicodeString& text)
{
    LearnerService* profile = mHost.Profile();
    if (!profile)
        return;
    // The list the profile reads notes from: the current note list, else the preferences' one.
    std::string listName;
    if (!profile->GetCurrentNoteListName(listName)) {
        if (const LearnerPreferences* preferences = mHost.Preferences())
            listName = preferences->mNotesList;
    }
    profile->SetNote(GetCurrentTitleCode(), listName, item, text);
}

void CheckWordsWindow::OnNoteEdited()
{
    LearnerService* profile = mHost.Profile();
    // The text is stored for the item that is current when this runs, not for mLastWord. It
    // therefore has to run before the document moves to another item, or the note would go to the
    // wrong word.
    const int32_t word = CurrentItem();
    if (!profile || word < 0 || !mNoteEdit)
        return;
    UnicodeString text;
    mNoteEdit->GetText(text);
    StoreNote(word, text);
    // Asked after the text is stored, so that any change storing makes to the list is already
    // counted.
    const bool listed = IsOnList(kNoteKind, word);
    int atFirst = 1;
    int atLast = 1;
    // True in the two cases where list and text disagree: a listed word whose note is now empty is
    // taken off, and an unlisted word with text is put on. In the other two cases the list is
    // already right, and a toggle would spoil it.
    if (listed == text.IsEmpty())
        profile->ToggleListItem(kNoteKind, word, atFirst, atLast);
}

void CheckWordsWindow::PasteToNote()
{
    // In notes mode the edit does the paste itself, at its own caret or selection. In the other
    // modes the text is appended to the stored note without going through the edit.
    if (mMode == kNotesMode) {
        mNoteEdit->SetFocus();
        mNoteEdit->SendMessage(WM_CHAR, kCtrlV, 1);
        return;
    }
    LearnerService* profile = mHost.Profile();
    const int32_t word = CurrentItem();
    if (!profile || word < 0)
        return;
    UnicodeString pasted;
    // A clipboard that offers text but cannot be read adds nothing to the note.
    if (ClipboardHasText() && !GetUnicodeFromClipboard(pasted)) {
        MessageBeep(MB_OK);
        return;
    }
    // Also covers a clipboard without text, for which the read above is skipped and pasted stays
    // empty.
    if (pasted.IsEmpty())
        return;
    UnicodeString note = NoteOf(word);
    // One space separates the old note from the new text unless the note already ends in
    // whitespace: "ab" and "cd" give "ab cd", while "ab" with a line break keeps just the break.
    // The test for an empty note comes first because GetAt needs a last character.
    if (!note.IsEmpty() && !UnicodeCharDatabase::IsWhitespace(note.GetAt(note.GetLength() - 1)))
        note.AppendChar(u' ');
    note += pasted;
    StoreNote(word, note);
    // Toggling a word that is already listed would take it off the list, so it is done only for an
    // unlisted one.
    if (!IsOnList(kNoteKind, word)) {
        int atFirst = 1;
        int atLast = 1;
        profile->ToggleListItem(kNoteKind, word, atFirst, atLast);
    }
}

void CheckWordsWindow::PutOnClipboard(const UnicodeString& text)
{
    // The text is handed over in two forms, as Unicode and converted to a byte string.
    std::string bytes;
    ConvertUnicodeToCString(text.GetData(), &bytes);
    PutUnicodeOnClipboard(text, bytes);
}

void CheckWordsWindow::CopyNoteToClipboard()
{
    const int32_t word = CurrentItem();
    // A word that is not on the note list leaves the clipboard as it was.
    if (word < 0 || !IsOnList(kNoteKind, word))
        return;
    PutOnClipboard(NoteOf(word));
}

void CheckWordsWindow::AppendNoteToClipboard()
{
    const int32_t word = CurrentItem();
    if (word < 0)
        return;
    const UnicodeString note = NoteOf(word);
    if (note.IsEmpty())
        return;
    UnicodeString text;
    if (ClipboardHasText())
        GetUnicodeFromClipboard(text);
    // The space is added whatever the clipboard text ends with, unlike in PasteToNote. With no
    // text there, the note goes on the clipboard alone, without a leading space.
    if (!text.IsEmpty())
        text.AppendChar(u' ');
    text += note;
    PutOnClipboard(text);
}

void CheckWordsWindow::CopySelection()
{
    // The edit carries out the copy when it receives the control character. The mode is not tested
    // here, as it is in CanCopy.
    if (mNoteTarget && mNoteTarget->GetSafeHwnd())
        mNoteTarget->SendMessage(WM_CHAR, kCtrlC, 1);
}

bool CheckWordsWindow::CanCopy()
{
    if (mMode != kNotesMode || !mNoteEdit || !mNoteEdit->GetSafeHwnd())
        return false;
    int32_t start = 0;
    int32_t end = 0;
    mNoteEdit->GetSel(&start, &end);
    // A caret without a selection has equal start and end, which means there is nothing to copy.
    return start != end;
}

// ---- Modes and layout ----

void CheckWordsWindow::SetListMode(int)
{
    // The argument is ignored: whatever its value, the tab panel and the grammar window are shown
    // and the list and note edit are hidden.
    mCheckwordCtl->Show(SW_HIDE);
    mNotesCtl->Show(SW_HIDE);
    mPanel->Show(SW_SHOW);
    if (mGrammar)
        mGrammar->ShowWindow(SW_SHOW);
    mList->ShowWindow(SW_HIDE);
    mNoteEdit->ShowWindow(SW_HIDE);
    mPanel->OnGrammarTab();
}

void CheckWordsWindow::ClearPanes()
{
    // mMode is left alone, so the next Layout brings back the pane of the current mode.
    if (mGrammar)
        mGrammar->ShowWindow(SW_SHOW);
    mList->ShowWindow(SW_HIDE);
    mNoteEdit->ShowWindow(SW_HIDE);
    mList->SetWindowText("");
}

void CheckWordsWindow::SetPlacement(POINT bottomRight, POINT topLeft)
{
    // The bottom right corner is the first argument. A top left of (10, 20) and a bottom right of
    // (200, 300) give a window from (4, 20) to (212, 306).
    CQVWnd::MoveTo(RECT{topLeft.x - 6, topLeft.y, bottomRight.x + 12, bottomRight.y + 6});
    Layout();
}

int CheckWordsWindow::GetMinimumHeight()
{
    // The font of script 16 is preferred and that of script 1 is the fallback. The minimum is the
    // panel plus eight lines of that font: at a text height of 20 it adds 160. With neither
    // conversion it is the panel's height alone.
    ScriptConversion* conversion = FindConversionByScript(16);
    if (!conversion)
        conversion = FindConversionByScript(1);
    const int textHeight = conversion ? conversion->GetScriptFont().GetMaxHeight() : 0;
    return mPanel->GetPanelHeight() + 8 * textHeight;
}

void CheckWordsWindow::Layout()
{
    RECT client;
    GetClientRect(&client);
    mPanel->SetRect(RECT{client.left, client.top, client.right + 2, kMargin + kPanelHeight});
    mPanel->Show(SW_SHOW);
    mHeight = GetHeight();
    mContentRect = client;
    mContentRect.top = kMargin + kPanelHeight;
    // The panes are inset by two margins at the left, right and bottom, but start directly below
    // the panel.
    RECT area{mContentRect.left + 2 * kMargin, mContentRect.top, mContentRect.right - 2 * kMargin,
              mContentRect.bottom - 2 * kMargin};
    switch (mMode) {
    case kListMode: {
        if (mGrammar)
            mGrammar->ShowWindow(SW_HIDE);
        // Raises the list above its siblings, since the note edit occupies the same area. The
        // zeros are ignored because of the two flags.
        mList->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        area.left += 6;
        area.right -= 6;
        area.bottom -= 6;
        mList->MoveTo(area);
        mList->ShowWindow(SW_SHOW);
        mNoteEdit->ShowWindow(SW_HIDE);
        // The low word is the horizontal base unit; the lower limit of 1 keeps the division below
        // from dividing by zero.
        const int baseUnit = std::max<int>(1, LOWORD(GetDialogBaseUnits()));
        // A content width of 400 and a base unit of 8 give 800 / 40, a stop of 20.
        const int32_t stop = 2 * (mContentRect.right - mContentRect.left) / (5 * baseUnit);
        mList->SetTabStops(1, &stop);
        // The old selection is dropped first; the forced update then selects the current word's
        // row if it is a checkword. A plain update could return early for an unchanged word and
        // leave no row selected.
        mList->SetCurSel(-1);
        ForceUpdateForWord(CurrentItem());
        break;
    }
    case kNotesMode:
        if (mGrammar)
            mGrammar->ShowWindow(SW_HIDE);
        mNoteTarget = mNoteEdit.get();
        mNoteEdit->MoveTo(area);
        mNoteEdit->ShowWindow(SW_SHOW);
        mList->ShowWindow(SW_HIDE);
        // Puts the caret in the note, so typing can start as soon as the pane is shown.
        mNoteEdit->SetFocus();
        break;
    default:
        mList->ShowWindow(SW_HIDE);
        mNoteEdit->ShowWindow(SW_HIDE);
        if (mGrammar) {
            mGrammar->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            // The message carries a pointer to the local rectangle, so it has to be sent; a posted
            // one would arrive after the rectangle is gone.
            mGrammar->SendMessage(WM_GRAMMAR_MOVE, 0, reinterpret_cast<LPARAM>(&area));
            mGrammar->ShowWindow(SW_SHOW);
            mGrammar->Invalidate(TRUE);
        }
        break;
    }
    mPanel->Layout();
    Invalidate(TRUE);
}

// ---- Fonts ----

void CheckWordsWindow::SetTextFont(int pointSize, const std::string& faceName)
{
    // The list and the note edit both get the font whichever of them is visible, so changing tabs
    // needs no font update.
    panelfonts::SetTextFont(mList.get(), {mList.get(), mNoteTarget}, pointSize, faceName);
}

void CheckWordsWindow::SetScriptFontSize(int pointSize, uint32_t scriptMask)
{
    panelfonts::SetScriptFontSize({mList.get(), mNoteTarget}, pointSize, scriptMask);
}

void CheckWordsWindow::SetShowStress(int flag) { panelfonts::SetShowStress({mList.get(), mNoteTarget}, flag); }

// ---- Messages ----

void CheckWordsWindow::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    CGdiObject* oldBrush = dc.SelectStockObject(WHITE_BRUSH);
    CGdiObject* oldPen = dc.SelectStockObject(NULL_PEN);
    // With a null pen, Rectangle fills one pixel less at the right and bottom, so both are
    // extended by one to cover the whole client area.
    dc.Rectangle(client.left, client.top, client.right + 1, client.bottom + 1);
    // The DC's own brush and pen go back before the DC is released at the end of the method.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    // The grammar window is told to repaint after the background behind it has been filled.
    if (mGrammar)
        mGrammar->Invalidate(TRUE);
}

void CheckWordsWindow::OnNotesTab()
{
    // The mode is set before the update because UpdateForWord fills the edit only in notes mode.
    // The reset of mLastWord makes it load the note even if the word has not changed since the
    // last update.
    mMode = kNotesMode;
    mLastWord = -1;
    UpdateForWord(CurrentItem());
    Layout();
    Invalidate(TRUE);
}

void CheckWordsWindow::OnCheckwordsTab()
{
    mMode = kListMode;
    // No separate update is needed, since Layout forces one itself in list mode.
    Layout();
    Invalidate(TRUE);
}

void CheckWordsWindow::OnGrammarTab()
{
    mMode = kGrammarMode;
    Layout();
    Invalidate(TRUE);
}

void CheckWordsWindow::OnExpand()
{
    // Every mode other than the list, grammar included, asks for the note lists.
    SendOwnerCommand(mMode == kListMode ? ID_SHOW_CHECKWORD_LISTS : ID_SHOW_NOTE_LISTS);
    if (mOwner)
        mOwner->SetFocus();
}

void CheckWordsWindow::OnExpandRightClick()
{
    if (mOwner)
        mOwner->SendMessage(WM_SHOW_LIST_MENU, 0, 0);
}

void CheckWordsWindow::OnKeyboard()
{
    // Posted, so the owner handles it only after this button's own message is finished.
    if (mOwner)
        mOwner->PostMessage(WM_COMMAND, ID_TOGGLE_KEYBOARD_LANGUAGE, 0);
}

void CheckWordsWindow::OnPreviousNote()
{
    // Taking the focus from the note edit makes it report a changed note. This has to happen
    // before the command below changes the current item, because the note is stored for the item
    // that is current then.
    if (mOwner)
        mOwner->SetFocus();
    // Makes the update after the move look the item up again, even if the move ends on the same
    // item.
    mLastWord = -1;
    SendOwnerCommand(ID_PREVIOUS_NOTE);
}

void CheckWordsWindow::OnNextNote()
{
    // The focus is moved before the command for the same reason as in OnPreviousNote.
    if (mOwner)
        mOwner->SetFocus();
    mLastWord = -1;
    SendOwnerCommand(ID_NEXT_NOTE);
}

void CheckWordsWindow::OnPreviousCheckword()
{
    mLastWord = -1;
    SendOwnerCommand(ID_PREVIOUS_CHECKWORD);
}

void CheckWordsWindow::OnNextCheckword()
{
    mLastWord = -1;
    SendOwnerCommand(ID_NEXT_CHECKWORD);
}

// Nothing is changed in this window; the owner receives the command and decides what follows.
void CheckWordsWindow::OnCheckwordButton() { SendOwnerCommand(ID_TOGGLE_CHECKWORD); }

LRESULT CheckWordsWindow::OnNextCheckwordRow(WPARAM wParam, LPARAM lParam)
{
    return mOwner ? mOwner->SendMessage(WM_NEXT_CHECKWORD, wParam, lParam) : 0;
}

LRESULT CheckWordsWindow::GoToListItem(int kind, WPARAM n)
{
    LearnerService* profile = mHost.Profile();
    WORDLIST* items = profile ? profile->GetItems(kind) : nullptr;
    // The row arrives as an unsigned WPARAM. Converting it through a signed type turns a row of -1
    // back into a negative number, which the range test rejects.
    const auto index = static_cast<int64_t>(static_cast<intptr_t>(n));
    if (!items || index < 0 || index >= items->GetCount())
        return 0;
    const int32_t* item = items->GetNth(static_cast<int>(index));
    if (!item)
        return 0;
    mLastWord = -1;
    // The owner is sent the item number stored in the row, not the row: for a list of 4, 17 and
    // 30, row 1 sends 17. Without a profile, a valid row or an owner the answer is 0.
    return mOwner ? mOwner->SendMessage(WM_GOTO_ITEM, static_cast<WPARAM>(*item), 0) : 0;
}

LRESULT CheckWordsWindow::OnListGotoItem(WPARAM wParam, LPARAM) { return GoToListItem(kCheckwordKind, wParam); }

LRESULT CheckWordsWindow::OnListGotoNoteItem(WPARAM wParam, LPARAM) { return GoToListItem(kNoteKind, wParam); }
