/*
 * Shows the texts of a listen-and-speak exercise in four foldable panels: the word, its meaning,
 * the segment and the segment's meaning. The window is created first and the panels as its
 * children, and their heights follow from the fold state and the line counts. The text readers
 * take the document's current item, and the results are put into panels through SetPanelText. Fold
 * changes and help requests from the panels are passed up to the exercise window, which may
 * destroy this one while it handles them.
 */
#include "activities/screens/ListSpkTextWnd.h"

#include "QVData/ItemRecord.h"
#include "QVData/QVDoc.h"
#include "messages/ExerciseMessages.h"
#include "activities/FoldingWindow.h"
#include "foundation/AppGlobals.h"
#include "foundation/UnicodeString.h"
#include "shell/LearnerPreferences.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/Paint.h"
#include "screens/IntroPopupDlg.h"
#include "screens/IntroPopupTexts.h"
#include "screens/KestrelView.h"
#include "shell/resource.h"

namespace {

// The two resource ids that a FoldingWindow header is made with.
struct PanelIds {
    UINT tip;
    UINT caption;
};

// The header ids of each panel; the meaning panels take other ids in a title whose language is
// its translation language.
PanelIds HeaderIds(ListSpkTextWndWindow::Panel panel, bool sameLanguage)
{
    switch (panel) {
    case ListSpkTextWndWindow::kWord: return {35504, 35117};
    // Only the tip depends on the language here and the caption stays the same, whereas for the
    // segment meaning in the default case both change.
    case ListSpkTextWndWindow::kWordMeaning: return {sameLanguage ? 35509u : 35505u, 35513};
    case ListSpkTextWndWindow::kSegment: return {35506, 35104};
    default: return {sameLanguage ? 35511u : 35507u, sameLanguage ? 35515u : 35514u};
    }
}

// The length is passed explicitly, so the copy does not depend on a closing null.
std::u16string ToText(const UnicodeString& text) { return std::u16string(text.GetData(), text.GetLength()); }

}  // namespace

IMPLEMENT_DYNAMIC(ListSpkTextWndWindow, CQVWnd)

BEGIN_MESSAGE_MAP(ListSpkTextWndWindow, CQVWnd)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_SIZE()
ON_COMMAND(ID_FOLD_STATE_CHANGED, OnFoldStateChanged)
ON_COMMAND(ID_HELP_INDEX, OnHelp)
ON_COMMAND(ID_CONTROL_CLICKED, OnChildMouse)
END_MESSAGE_MAP()

ListSpkTextWndWindow::ListSpkTextWndWindow(CWnd* exercise, ExerciseScreenLink* screen, CFont* captionFont,
                                           QVDoc* document)
    : mOwner(exercise ? exercise->GetSafeHwnd() : HWND()), mDocument(document)
{
    // The window must exist before CreatePanels, because the panels take it as their parent. It
    // starts with an empty rectangle and gets its real size from Place. If it cannot be created,
    // the constructor throws and no panel is made.
    if (!Create(nullptr, "ListSpkTextWndWindow", WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, exercise, 0))
        throw text_window_error("The exercise text window could not be created");
    CreatePanels(screen, captionFont);
}

// The panels go first, while their parent window still exists. Destroying the parent first would
// take their windows away from under the panel objects.
ListSpkTextWndWindow::~ListSpkTextWndWindow()
{
    for (auto& panel : mPanels)
        panel.reset();
    if (m_hWnd)
        DestroyWindow();
}

void ListSpkTextWndWindow::CreatePanels(ExerciseScreenLink* screen, CFont* captionFont)
{
    const bool sameLanguage = IsSameLanguageTitle();
    // Without a document both languages are -1, so the panels can still be made.
    const int titleLanguage = mDocument ? mDocument->GetTitleLanguage() : -1;
    const int translationLanguage = mDocument ? mDocument->GetTargetLanguage() : -1;
    for (int i = 0; i < kPanelCount; ++i) {
        const auto panel = static_cast<Panel>(i);
        const PanelIds ids = HeaderIds(panel, sameLanguage);
        mPanels[i] = std::make_unique<FoldingWindow>(this, screen, captionFont, ids.tip, ids.caption);
        mPanels[i]->ShowWindow(SW_SHOW);
        const bool segmentPanel = panel == kSegment || panel == kSegmentMeaning;
        // The segment panels start with the count already stored in mSegmentLines, while the word
        // panels have a single line.
        mPanels[i]->SetLineCount(segmentPanel ? mSegmentLines : 1);
        const bool meaningPanel = panel == kWordMeaning || panel == kSegmentMeaning;
        mPanels[i]->SetLanguage(meaningPanel ? translationLanguage : titleLanguage);
    }
}

// Looks up the help texts for the kind of exercise. An unknown key leaves both texts empty. The
// key is moved into the member only after the look-up, and ShowHelpPopup uses it for the show
// flag.
void ListSpkTextWndWindow::SetKindTexts(std::string popupKey, bool markedWord)
{
    const IntroPopupText* texts = FindIntroPopupText(popupKey);
    mHelpText = texts ? texts->body : "";
    mHelpLinkText = texts ? texts->link : "";
    mPopupKey = std::move(popupKey);
    mMarkedWord = markedWord;
}

// ---- Geometry ----

int32_t ListSpkTextWndWindow::GetTop() { return GetRect()->top; }

int32_t ListSpkTextWndWindow::GetFirstHeaderHeight() { return HeaderOf(kWord); }

int32_t ListSpkTextWndWindow::HeaderOf(Panel panel) const { return mPanels[panel]->GetHeaderHeight(); }

int32_t ListSpkTextWndWindow::LineOf(Panel panel) const { return mPanels[panel]->GetBodyLineHeight(); }

// The height as it is now: a folded panel takes only its header. With a header of 20, lines of 18
// and three lines, the result is 74 when open and 20 when folded.
int32_t ListSpkTextWndWindow::ShownHeight(Panel panel, int bodyLines) const
{
    return HeaderOf(panel) + (mPanels[panel]->IsFolded() ? 0 : bodyLines * LineOf(panel));
}

// The height the panel would need if it were open, whatever its fold state: 74 in the same
// example.
int32_t ListSpkTextWndWindow::OpenHeight(Panel panel, int bodyLines) const
{
    return HeaderOf(panel) + bodyLines * LineOf(panel);
}

int32_t ListSpkTextWndWindow::ClientWidth() const
{
    RECT client;
    GetClientRect(&client);
    return client.right - client.left;
}

int32_t ListSpkTextWndWindow::ClientHeight() const
{
    RECT client;
    GetClientRect(&client);
    return client.bottom - client.top;
}

// The panel spans the full client width, so the window must have its new size before panels are
// placed.
void ListSpkTextWndWindow::PlacePanel(Panel panel, int32_t top, int32_t height)
{
    mPanels[panel]->MoveTo(RECT{0, top, ClientWidth(), top + height});
    mPanels[panel]->ShowWindow(SW_SHOW);
}

void ListSpkTextWndWindow::HidePanel(Panel panel) { mPanels[panel]->ShowWindow(SW_HIDE); }

// The move comes first, because the layout depends on the client size it produces.
void ListSpkTextWndWindow::Place(const RECT& rect)
{
    MoveTo(rect);
    LayoutPanels();
}

// The count is stored even while there are no panels, and CreatePanels picks it up from there.
void ListSpkTextWndWindow::SetSegmentLines(int lines)
{
    mSegmentLines = lines;
    // The window is sized while it is made, before its panels exist.
    if (!mPanels[kSegmentMeaning])
        return;
    mPanels[kSegment]->SetLineCount(lines);
    mPanels[kSegmentMeaning]->SetLineCount(lines);
}

// ---- Folding ----

void ListSpkTextWndWindow::OpenFromFlag(Panel panel, int flag)
{
    // The shared pointer is held for the whole call, so the flags cannot go away while they are
    // read. Without flags the panel keeps its state. The flag must be a valid index into them.
    const std::shared_ptr<CKestrelView::FoldFlags> flags = CKestrelView::GetFoldFlags();
    if (!flags)
        return;
    mPanels[panel]->SetOpen((*flags)[static_cast<std::size_t>(flag)] != 0);
}

// The layout runs once, after all four panels have their state, since a folded panel leaves room
// for the ones below it.
void ListSpkTextWndWindow::ApplyFoldPreferences(const LearnerPreferences& preferences)
{
    mPanels[kWord]->SetOpen(preferences.mWordPanel != 0);
    mPanels[kWordMeaning]->SetOpen(preferences.mWordMeaning != 0);
    mPanels[kSegment]->SetOpen(preferences.mSegmentPanel != 0);
    mPanels[kSegmentMeaning]->SetOpen(preferences.mSegments != 0);
    LayoutPanels();
}

// ---- Texts ----

void ListSpkTextWndWindow::SetPanelText(Panel panel, const std::u16string& text)
{
    mPanels[panel]->SetText(text.c_str());
}

// Lets the document check its current item before reading it, as the other readers do. They use
// mDocument without a test, so they need a window that was made with a document.
std::u16string ListSpkTextWndWindow::CurrentWordText()
{
    mDocument->CheckCurrentItem();
    UnicodeString text;
    mDocument->GetRecordText(mDocument->GetCurrentItem(), text);
    return ToText(text);
}

std::u16string ListSpkTextWndWindow::CurrentWordMeaning()
{
    mDocument->CheckCurrentItem();
    UnicodeString text;
    mDocument->GetRecordMeaning(mDocument->GetCurrentItem(), text);
    return ToText(text);
}

// The segment is not stored with the current item; it is read from the item's full record. The
// document's check runs in here, so the two segment readers below need no call of their own.
int32_t ListSpkTextWndWindow::CurrentSegment()
{
    mDocument->CheckCurrentItem();
    ItemRecord record;
    mDocument->ExtractItem(mDocument->GetCurrentItem().mItem, record);
    return record.GetSegment();
}

std::u16string ListSpkTextWndWindow::CurrentSegmentText()
{
    UnicodeString text;
    mDocument->GetSegmentText(CurrentSegment(), text);
    return ToText(text);
}

std::u16string ListSpkTextWndWindow::CurrentSegmentTranslation()
{
    UnicodeString text;
    mDocument->GetTheSegmentTranslation(CurrentSegment(), text);
    return ToText(text);
}

std::u16string ListSpkTextWndWindow::CurrentSegmentMarkingWord()
{
    mDocument->CheckCurrentItem();
    UnicodeString text;
    mDocument->GetSegmentTextMarkingWord(mDocument->GetCurrentItem().mItem, false, text);
    return ToText(text);
}

// ---- Help popup ----

void ListSpkTextWndWindow::ShowHelpPopup(bool onlyWhenFlagged)
{
    // The help timer passes true and respects the learner's saved choice; a call with false shows
    // the popup regardless.
    if (onlyWhenFlagged && !ReadShowPopupFlag(mPopupKey.c_str()))
        return;
    IntroPopupDlg popup(this, GetAppDirectory());
    // The choice is saved only when the popup is closed with OK. A ticked box stores false, and
    // closing it another way leaves the flag as it was.
    if (popup.DoModalWithTexts(mHelpText, mHelpLinkText) == IDOK)
        WriteShowPopupFlag(mPopupKey.c_str(), popup.GetDontShowState() == 0);
}

// ---- Messages ----

bool ListSpkTextWndWindow::TellOwner(UINT command)
{
    // The handle is copied because the owner may destroy this window during the call, and members
    // could then no longer be read. False tells the caller that the window is gone and that it
    // must not touch it again.
    const HWND self = m_hWnd;
    if (mOwner && ::IsWindow(mOwner))
        ::SendMessage(mOwner, WM_COMMAND, command, 0);
    return ::IsWindow(self);
}

// The result can be ignored here and in OnHelp, since nothing follows the call.
void ListSpkTextWndWindow::OnFoldStateChanged() { TellOwner(ID_FOLD_STATE_CHANGED); }

void ListSpkTextWndWindow::OnHelp() { TellOwner(ID_EXERCISE_HELP_BUTTON); }

void ListSpkTextWndWindow::OnChildMouse()
{
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, ID_CLOSE_HINT_POPUP, 0);
}

void ListSpkTextWndWindow::OnPaint()
{
    // Constructing CPaintDC also marks the area as painted; without it Windows would keep sending
    // WM_PAINT.
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    CBrush white(RGB(255, 255, 255));
    dc.FillRect(&client, &white);
}

void ListSpkTextWndWindow::OnTimer(UINT_PTR id)
{
    if (id != kHelpTimer)
        return;
    // Stopped before the popup opens. The popup runs its own message loop, in which a live timer
    // would fire again and open a second one.
    KillTimer(id);
    ShowHelpPopup(true);
}

void ListSpkTextWndWindow::OnSize(UINT type, int cx, int cy)
{
    // Hands the stored line count to the panels again at each new size. This can also run while
    // Create is still at work, which SetSegmentLines allows for.
    SetSegmentLines(mSegmentLines);
    CQVWnd::OnSize(type, cx, cy);
}
