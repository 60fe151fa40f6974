/*
 * Shows help for the current word in three text panes under foldable labels: the segment's
 * translation, the word line and the phrase text. A word arrives by message or direct call, is
 * compared with the last one filled, and its texts are read from the host's open document into the
 * panes. Relayout picks one of three arrangements, copies that arrangement's fold flags into the
 * preferences and labels, and only then places the parts, because the layouts ask the labels
 * whether they are open. Layouts, resizes and font changes reset the remembered word and phrase
 * caption to -1, so the next fill writes everything again. The children must exist before
 * captions, preferences, toggles or button states are set, since those methods use the labels
 * unchecked.
 */
#include "screens/TranslationHelpWindow.h"

#include "QVData/QVDoc.h"
#include "foundation/AppGlobals.h"
#include "shell/LearnerPreferences.h"
#include "platform/gdi/DC.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"
#include "screens/BarMessages.h"
#include "screens/LessonPanelIds.h"
#include "shell/resource.h"
#include "ui/CQVWnd.h"
#include "ui/DisplayMessages.h"
#include "ui/UnicodeStatic.h"

#include <algorithm>

namespace {

constexpr RECT kLabelPlace{0, 0, 500, 27};
constexpr UINT kSegmentPaneId = 100;
constexpr UINT kWordPaneId = 101;
constexpr UINT kPhrasePaneId = 103;
constexpr int kPhraseNoteMarker = u'%';

// The note of the word's group as the phrase pane shows it, and the caption it goes under.
void PhraseText(const UnicodeString& note, UnicodeString& text, UINT& caption)
{
    caption = lessonids::kCaptionPhrase;
    text.Empty();
    if (note.GetLength() < 2)
        return;
    if (note.GetAt(0) == kPhraseNoteMarker) {
        caption = lessonids::kCaptionPhraseNote;
        // Skips the marker: for "%abc" the copy starts at the second unit and takes 4 - 1 = 3
        // units. The length test above guarantees at least one unit after the marker.
        text = UnicodeString(note.GetData() + 1, static_cast<int>(note.GetLength() - 1));
        return;
    }
    text = note;
}

void Append(UnicodeString& to, const char16_t* text) { to += UnicodeString(text); }

}  // namespace

IMPLEMENT_DYNCREATE(TranslationHelpWindow, LessonPanelWnd)

BEGIN_MESSAGE_MAP(TranslationHelpWindow, LessonPanelWnd)
ON_WM_PAINT()
ON_WM_SIZE()
ON_COMMAND(lessonids::kSegSoundToggle, OnSegmentToggle)
ON_COMMAND(lessonids::kWordSoundToggle, OnWordToggle)
ON_COMMAND(lessonids::kPhraseToggle, OnPhraseToggle)
ON_COMMAND(lessonids::kPlainSegmentToggle, OnPlainSegmentToggle)
ON_COMMAND(lessonids::kInertCommand, OnNothing)
ON_MESSAGE(WM_HELP_UPDATE_WORD, OnHelpUpdateWord)
ON_MESSAGE(WM_HELP_SET_LINES, OnSetLines)
END_MESSAGE_MAP()

TranslationHelpWindow::TranslationHelpWindow() = default;

// A virtual call made in a destructor reaches this class's own version, so the labels and panes go
// while the window object is still whole.
TranslationHelpWindow::~TranslationHelpWindow() { DestroyChildren(); }

// Resetting an empty pointer does nothing, so this also serves a half-built window and may run
// twice. Afterwards mSegLabel is null, which Relayout takes to mean that there is nothing to lay
// out.
void TranslationHelpWindow::DestroyChildren()
{
    mSegLabel.reset();
    mPlainSegLabel.reset();
    mWordLabel.reset();
    mPhraseLabel.reset();
    mSegPane.reset();
    mPlainSegPane.reset();
    mWordPane.reset();
    mPhrasePane.reset();
}

bool TranslationHelpWindow::CreatePanel(CWnd* frame)
{
    if (!Create(nullptr, kTranslationHelpClass, WS_CHILD, kFramePlace, frame, IDC_LESSON_PANEL))
        return false;
    Show(SW_HIDE);
    return true;
}

BOOL TranslationHelpWindow::Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                                   CWnd* parent, UINT id)
{
    return CreatePanelWindow(0, className, windowName, style, rect, parent, id);
}

// Builds labels and panes at provisional places; the closing Relayout gives them their real ones.
// It returns at the first pane that fails, leaving the children made so far in their members.
bool TranslationHelpWindow::CreateChildren()
{
    mSegLabel = std::make_unique<SegSoundLabel>(this);
    mSegLabel->ShowSecondButton(false);
    mSegLabel->MoveTo(kLabelPlace);
    mPlainSegLabel = std::make_unique<SegmentLabel>(this);
    mPlainSegLabel->MoveTo(kLabelPlace);
    const DWORD paneStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL;
    mPlainSegPane = std::make_unique<UnicodeStatic>();
    mSegPane = std::make_unique<UnicodeStatic>();
    // Both segment panes share one place and one control id, so they must be told apart by
    // pointer, as PaneOf does, and not by id.
    if (!mPlainSegPane->Create(paneStyle, RECT{0, 30, 500, 177}, this, kSegmentPaneId) ||
        !mSegPane->Create(paneStyle, RECT{0, 30, 500, 177}, this, kSegmentPaneId))
        return false;
    mWordLabel = std::make_unique<WordSoundLabel>(this);
    mWordLabel->ShowSecondButton(false);
    mWordLabel->MoveTo(RECT{0, 50, 500, 77});
    mWordLabel->Show(SW_SHOW);
    mWordPane = std::make_unique<UnicodeStatic>();
    if (!mWordPane->Create(paneStyle, RECT{0, 80, 500, 102}, this, kWordPaneId))
        return false;
    mPhraseLabel = std::make_unique<PhraseMeaningLabel>(this);
    mPhraseLabel->MoveTo(RECT{0, 100, 500, 127});
    mPhraseLabel->Show(SW_SHOW);
    mPhrasePane = std::make_unique<UnicodeStatic>();
    if (!mPhrasePane->Create(paneStyle, RECT{0, 130, 500, 152}, this, kPhrasePaneId))
        return false;
    // The label constructors return no result, so a label whose window could not be made shows up
    // only here, as a missing handle.
    for (CWnd* label : {static_cast<CWnd*>(mSegLabel.get()), static_cast<CWnd*>(mPlainSegLabel.get()),
                        static_cast<CWnd*>(mWordLabel.get()), static_cast<CWnd*>(mPhraseLabel.get())})
        if (!label->GetSafeHwnd())
            return false;
    // Pen and brush are lent out through GetRulePen and GetRuleBrush and so must live as long as
    // this window. In both greys the three colour bytes are equal, so the byte order of the colour
    // value does not matter.
    mPen.CreatePen(PS_SOLID, 1, 0x666666);
    mBrush.CreateSolidBrush(0x808080);
    // Has to come last: the layouts use the labels and the plain segment and phrase panes without
    // a null check.
    Relayout();
    return true;
}

// ---- Filling ----

void TranslationHelpWindow::UpdateForWord(int full, int32_t word)
{
    if (word == mLastWord)
        return;
    // Stored before the visibility test, so a word that arrives while the window is hidden counts
    // as filled.
    mLastWord = word;
    // Tests this window's own style bit, so a shown panel inside a hidden parent is still filled.
    if (!(GetStyle() & WS_VISIBLE))
        return;
    ShowSegmentTranslation();
    if (full == 0)
        return;
    QVDoc* document = mHost.Document();
    if (!document)
        return;
    document->CheckCurrentItem();
    const ItemRecord& record = document->GetCurrentItem();
    UnicodeString line;
    document->GetRecordText(record, line);
    const bool rightToLeft = AskTitleDirection().rightToLeft;
    UnicodeString meaning;
    document->GetRecordMeaning(record, meaning);
    const uint32_t length = meaning.GetLength();
    // In a right-to-left title the enclosing angle brackets are swapped and a space is added:
    // "<abc>" becomes ">abc< ". The length test comes first because length is unsigned, and length
    // - 1 on an empty meaning would wrap to a huge index.
    if (rightToLeft && length > 0 && meaning.GetAt(0) == u'<' && meaning.GetAt(length - 1) == u'>') {
        meaning.SetAt(0, u'>');
        meaning.SetAt(length - 1, u'<');
        meaning.AppendChar(u' ');
    }
    UnicodeString form;
    document->GetRecordForm(record, form);
    if (!form.IsEmpty()) {
        // Word "w", form "f" and meaning "m" give "w [f]  - m", or "w ]f[  - m" in a right-to-left
        // title. An empty form or meaning drops out together with its punctuation.
        Append(line, rightToLeft ? u" ]" : u" [");
        line += form;
        Append(line, rightToLeft ? u"[ " : u"] ");
    }
    if (!meaning.IsEmpty()) {
        Append(line, u" - ");
        line += meaning;
    }
    mWordPane->SetText(line.GetData());
    UnicodeString note;
    document->GetWordGroupNote(record, note);
    document->CheckCurrentItem();
    UnicodeString phrase;
    UINT caption = 0;
    PhraseText(note, phrase, caption);
    // The label is changed and repainted only when the caption differs from the last one set. The
    // stored -1 matches no caption that PhraseText returns, so it forces the update.
    if (static_cast<int>(caption) != mPhraseCaption) {
        mPhraseLabel->SetCaptionId(caption);
        mPhraseLabel->Invalidate(TRUE);
        mPhraseCaption = static_cast<int>(caption);
    }
    mPhrasePane->SetText(phrase.GetData());
    mPhrasePane->Invalidate(TRUE);
}

// Besides serving UpdateForWord, this is called by the theater and listen-and-speak layouts, which
// can run before a title is open; the guard covers that as well as a pane not yet made.
void TranslationHelpWindow::ShowSegmentTranslation()
{
    QVDoc* document = mHost.Document();
    if (!document || !document->IsTitleOpen() || !mSegPane)
        return;
    document->CheckCurrentItem();
    UnicodeString translation;
    document->GetTheSegmentTranslation(document->GetCurrentItem().GetSegment(), translation);
    document->CheckCurrentItem();
    mSegPane->SetText(translation.GetData());
}

// Skips panes that do not exist, so it may be called before the children are made. The phrase
// caption stays as it was; only the texts and the remembered word go.
void TranslationHelpWindow::ClearTexts()
{
    for (UnicodeStatic* pane : {mSegPane.get(), mPlainSegPane.get(), mWordPane.get(), mPhrasePane.get()})
        if (pane)
            pane->SetText(u"");
    mLastWord = -1;
}

// ---- Preferences, captions, arrangement ----

void TranslationHelpWindow::ApplyPreferences(const LearnerPreferences& preferences)
{
    const struct {
        HelpWndToggle* label;
        Pane pane;
        int32_t value;
    } parts[] = {{mSegLabel.get(), kSegmentPane, preferences.mSegments},
                 {mWordLabel.get(), kWordPane, preferences.mWordMeaning},
                 {mPhraseLabel.get(), kPhrasePane, preferences.mPhraseInfo}};
    for (const auto& part : parts) {
        part.label->SetOpen(part.value != 0);
        if (UnicodeStatic* pane = PaneOf(part.pane))
            pane->ShowWindow(part.value != 0 ? SW_SHOW : SW_HIDE);
    }
}

void TranslationHelpWindow::SetLabelCaptions()
{
    // The plain caption set next may differ from what the current word needs, so the remembered
    // one is dropped and the next full fill chooses again.
    mPhraseCaption = -1;
    mPhraseLabel->SetCaptionId(lessonids::kCaptionPhrase);
    mPlainSegLabel->SetCaptionId(lessonids::kCaptionPlainSegment);
    if (IsSameLanguageTitle()) {
        mSegLabel->SetCaptionId(lessonids::kCaptionSegmentExplanation);
        mSegLabel->SetTipId(lessonids::kTipSegmentExplanation);
        mWordLabel->SetCaptionId(lessonids::kCaptionWordMeaning);
        mWordLabel->SetTipId(lessonids::kTipWordExplanation);
        return;
    }
    mSegLabel->SetCaptionId(lessonids::kCaptionSegmentMeaning);
    mSegLabel->SetTipId(lessonids::kTipSegmentMeaning);
    mWordLabel->SetCaptionId(lessonids::kCaptionWordAndMeaning);
    mWordLabel->SetTipId(lessonids::kTipWordMeaning);
}

// Only stores the values; nothing moves until the next Relayout.
void TranslationHelpWindow::SetScreenMode(int arrangement, int columnPercent)
{
    mArrangement = arrangement;
    mColumnPercent = columnPercent;
}

// ---- Fold toggles ----

void TranslationHelpWindow::ToggleSegments()
{
    if (!mHost.MayChangeHelpSettings())
        return;
    const bool listen = mArrangement == kListenSpeak;
    FoldPart(*mSegLabel, kSegmentPane, &LearnerPreferences::mSegments,
             listen ? kFoldListenSegment : kFoldReadingSegment, listen ? -1 : kFoldTheaterSegment);
}

// Writes the same preference and flags as ToggleSegments but works on the plain label and pane, so
// the two segment variants share one open state.
void TranslationHelpWindow::TogglePlainSegments()
{
    if (!mHost.MayChangeHelpSettings())
        return;
    const bool listen = mArrangement == kListenSpeak;
    FoldPart(*mPlainSegLabel, kPlainSegmentPane, &LearnerPreferences::mSegments,
             listen ? kFoldListenSegment : kFoldReadingSegment, listen ? -1 : kFoldTheaterSegment);
}

void TranslationHelpWindow::ToggleWordMeaning()
{
    const bool listen = mArrangement == kListenSpeak;
    FoldPart(*mWordLabel, kWordPane, &LearnerPreferences::mWordMeaning, listen ? kFoldListenWord : kFoldReadingWord,
             listen ? -1 : kFoldTheaterWord);
}

// Only reading has a phrase flag; in the other arrangements the preference alone records the
// state.
void TranslationHelpWindow::TogglePhraseInfo()
{
    FoldPart(*mPhraseLabel, kPhrasePane, &LearnerPreferences::mPhraseInfo,
             mArrangement == kReading ? kFoldReadingPhrase : -1, -1);
}

void TranslationHelpWindow::FoldPart(HelpWndToggle& label, Pane pane, int32_t LearnerPreferences::*preference,
                                     int flagA, int flagB)
{
    // The new state is reduced to 1 or 0 so that the preference and the flags hold the same value.
    const int open = TogglePart(label, PaneOf(pane)) ? 1 : 0;
    if (LearnerPreferences* preferences = mHost.Preferences())
        preferences->*preference = open;
    uint8_t* flags = mHost.FoldFlags();
    for (int flag : {flagA, flagB})
        if (flag >= 0)
            flags[flag] = static_cast<uint8_t>(open);
    // Must follow the writes above: a relayout started by the owner reads the flags back into the
    // labels, and with old flags it would undo the toggle.
    NotifyFoldChanged(mPaneRects[pane]);
}

// Tells the owner about the fold, then repaints the frame around the pane if the window kept its
// height. The rectangle is a reference into mPaneRects, so if PlacePane runs during the owner's
// layout, the strips follow the pane's new place.
void TranslationHelpWindow::NotifyFoldChanged(const RECT& pane)
{
    RECT before;
    GetClientRect(&before);
    // The screen lays itself out again and may resize this window.
    SendOwnerCommand(ID_PANEL_LAYOUT_CHANGED);
    // Handling the command may have destroyed this window, so the handle is tested before it is
    // used again.
    if (!IsWindow(m_hWnd))
        return;
    RECT after;
    GetClientRect(&after);
    if (after.bottom - after.top != before.bottom - before.top)
        return;
    // Four strips surround the pane without covering its text. With mInner 1, mOuter 2 and a pane
    // of {10, 26, 279, 60}, the left strip is {9, 25, 10, 60} and the bottom one {10, 60, 280,
    // 62}. While both widths are 0 all four are empty.
    const RECT strips[4] = {
        {pane.left - mInner, pane.top - mInner, pane.left, pane.bottom},
        {pane.left, pane.bottom, pane.right + 1, pane.bottom + mOuter},
        {pane.left, pane.top - mInner, pane.right + 1, pane.top},
        {pane.right, pane.top - mInner, pane.right + mOuter, pane.bottom + mOuter},
    };
    for (const RECT& strip : strips)
        InvalidateRect(&strip, TRUE);
}

// ---- Layout ----

UnicodeStatic* TranslationHelpWindow::PaneOf(Pane pane)
{
    switch (pane) {
    case kSegmentPane: return mSegPane.get();
    case kPlainSegmentPane: return mPlainSegPane.get();
    case kWordPane: return mWordPane.get();
    case kPhrasePane: return mPhrasePane.get();
    }
    return nullptr;
}

void TranslationHelpWindow::PlacePane(Pane pane, const RECT& rect, bool show)
{
    // Remembered even when the pane does not exist; NotifyFoldChanged later builds its strips from
    // it.
    mPaneRects[pane] = rect;
    UnicodeStatic* text = PaneOf(pane);
    if (!text)
        return;
    text->MoveTo(rect);
    text->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// One text line plus 4 units of space, measured on the segment pane and used for every pane.
// Without that pane the result is 4.
int TranslationHelpWindow::LineHeight() { return (mSegPane ? mSegPane->GetLineHeight() : 0) + 4; }

void TranslationHelpWindow::MoveTo(const RECT& rect)
{
    // The qualified call runs the base move and not this override, which would call itself without
    // end.
    CQVWnd::MoveTo(rect);
    Relayout();
}

// Only the x of left is used; the top edge stays where it is.
void TranslationHelpWindow::SetPlacement(POINT bottomRight, POINT left)
{
    MoveTo(RECT{left.x, GetTop(), bottomRight.x, bottomRight.y});
}

// The flags win over the preferences: whatever was stored there is replaced by this arrangement's
// state. The phrase preference is touched only in reading, the one arrangement with a phrase flag.
void TranslationHelpWindow::ApplyArrangementFlags(int segmentFlag, int wordFlag)
{
    const uint8_t* flags = mHost.FoldFlags();
    if (LearnerPreferences* preferences = mHost.Preferences()) {
        preferences->mSegments = flags[segmentFlag];
        preferences->mWordMeaning = flags[wordFlag];
        if (mArrangement == kReading)
            preferences->mPhraseInfo = flags[kFoldReadingPhrase];
    }
    mSegLabel->SetOpen(flags[segmentFlag] != 0);
    mWordLabel->SetOpen(flags[wordFlag] != 0);
}

// Does nothing until the children exist. An arrangement value that is neither listen-and-speak nor
// theater is laid out as reading.
void TranslationHelpWindow::Relayout()
{
    if (!mSegLabel)
        return;
    mPhraseCaption = -1;
    mLastWord = -1;
    switch (mArrangement) {
    case kListenSpeak:
        ApplyArrangementFlags(kFoldListenSegment, kFoldListenWord);
        mSegLabel->ShowSecondButton(false);
        mWordLabel->ShowSecondButton(false);
        ListenSpeakLayout();
        break;
    case kTheater:
        ApplyArrangementFlags(kFoldTheaterSegment, kFoldTheaterWord);
        mSegLabel->ShowSecondButton(true);
        mWordLabel->ShowSecondButton(true);
        TheaterLayout();
        break;
    default:
        ApplyArrangementFlags(kFoldReadingSegment, kFoldReadingWord);
        mSegLabel->ShowSecondButton(false);
        mWordLabel->ShowSecondButton(false);
        ReadingLayout();
        break;
    }
}

// When the host forbids changes, the three fold buttons get state 4, the value
// SetSoundButtonsState uses for what cannot be played, and lose their tips.
void TranslationHelpWindow::DisableTogglesWhenForced()
{
    if (mHost.MayChangeHelpSettings())
        return;
    for (HelpWndToggle* label :
         {static_cast<HelpWndToggle*>(mSegLabel.get()), static_cast<HelpWndToggle*>(mWordLabel.get()),
          static_cast<HelpWndToggle*>(mPhraseLabel.get())}) {
        label->SetButtonState(4);
        label->SetTipId(0);
    }
}

void TranslationHelpWindow::ReadingLayout()
{
    DisableTogglesWhenForced();
    mPlainSegPane->ShowWindow(SW_HIDE);
    mPlainSegLabel->Show(SW_HIDE);
    mSegLabel->Show(SW_SHOW);
    mWordLabel->Show(SW_SHOW);
    mPhraseLabel->Show(SW_SHOW);
    mInner = 1;
    mOuter = 2;
    const int width = GetWidth();
    const int lineHeight = LineHeight();
    const int left = mInner + 9;
    // Leaves room for the outer frame: a width of 300 gives 300 - 18 - 2 - 1 = 279.
    const int right = width - 18 - mOuter - 1;
    int y = 0;

    mSegLabel->MoveTo(RECT{6, 6, width - 12, 26});
    y = 6 + mSegLabel->GetHeight();
    if (mSegLabel->IsOpen()) {
        PlacePane(kSegmentPane, RECT{left, y, right, y + 2 * lineHeight}, true);
        y += 2 * lineHeight;
    }
    y += 4;

    mWordLabel->MoveTo(RECT{6, y, width - 15, y + 20});
    y += mWordLabel->GetHeight();
    const bool wordOpen = mWordLabel->IsOpen();
    // Two lines: a word with its form and meaning often wraps, and one line cut the second off.
    if (wordOpen)
        PlacePane(kWordPane, RECT{left, y, right, y + 2 * lineHeight}, true);
    // The doubled sum covers the two pane lines and a gap of 8: with a line height of 20 it adds
    // 48 when open and 8 when folded.
    y += 2 * ((wordOpen ? lineHeight : 0) + 4);

    mPhraseLabel->MoveTo(RECT{6, y, width - 12, y + 27});
    y += mPhraseLabel->GetHeight();
    if (mPhraseLabel->IsOpen()) {
        PlacePane(kPhrasePane, RECT{left, y, right, y + lineHeight}, true);
        // The label is taller than its picture and reaches into the pane: the pane's text stays
        // above it.
        mPhrasePane->BringWindowToTop();
        y += mOuter + lineHeight;
    }
    mContentHeight = y;

    // The window grows upward from its bottom edge.
    RECT placement = *GetRect();
    // With the bottom at 600 and a content height of 180 the top becomes 420.
    placement.top = placement.bottom - y;
    // Uses the base move because this class's MoveTo would start Relayout, and so this layout,
    // again.
    CQVWnd::MoveTo(placement);
}

// Sets segment and word side by side and leaves the window's own size alone; panes are cut at the
// client's bottom edge. The content height follows the segment column and not the word's.
void TranslationHelpWindow::TheaterLayout()
{
    DisableTogglesWhenForced();
    mWordLabel->Show(SW_SHOW);
    mSegLabel->Show(SW_SHOW);
    ShowSegmentTranslation();
    mPlainSegLabel->Show(SW_HIDE);
    mPhraseLabel->Show(SW_HIDE);
    mPhrasePane->ShowWindow(SW_HIDE);
    const int width = GetWidth();
    const int lineHeight = LineHeight();
    const int segmentHeight = mLineCount * lineHeight;
    // Whole-number division rounds down: a width of 500 at 58 percent gives 290, so the segment
    // label ends at 292 and the word label starts at 300.
    const int column = (width * mColumnPercent) / 100;
    const int wordLabelHeight = mWordLabel->GetHeight();
    RECT client;
    GetClientRect(&client);
    const int bottom = client.bottom;
    int y = 6;

    mWordLabel->MoveTo(RECT{column + 10, 6, width - 6, 6 + wordLabelHeight});
    y = 6 + wordLabelHeight;
    if (mWordLabel->IsOpen())
        PlacePane(kWordPane, RECT{column + 14, y, width - 9, std::min(y + segmentHeight - 6, bottom)}, true);

    // A column of 0 percent leaves the word alone, so the segment label and pane are hidden. The
    // height still counts mLineCount lines, whether or not the word is open: with label and line
    // heights of 20 and two lines it is 20 + 6 + 40 + 4 = 70.
    if (mColumnPercent == 0) {
        y = wordLabelHeight + 6 + segmentHeight + 4;
        mSegLabel->Show(SW_HIDE);
        mSegPane->ShowWindow(SW_HIDE);
    } else {
        const int segmentLabelHeight = mSegLabel->GetHeight();
        mSegLabel->MoveTo(RECT{6, 6, column + 2, 6 + segmentLabelHeight});
        mSegLabel->Show(SW_SHOW);
        y = segmentLabelHeight + 6;
        if (mSegLabel->IsOpen()) {
            PlacePane(kSegmentPane, RECT{14, y, column - 10, std::min(y + segmentHeight - 6, bottom)}, true);
            y += segmentHeight;
        }
        y += 4;
    }
    mContentHeight = y;
    Invalidate(TRUE);
    // Paints at once instead of waiting for the message queue to reach the paint message.
    UpdateWindow();
}

void TranslationHelpWindow::ListenSpeakLayout()
{
    mWordLabel->Show(SW_SHOW);
    mSegLabel->Show(SW_SHOW);
    ShowSegmentTranslation();
    mPlainSegLabel->Show(SW_HIDE);
    mPhraseLabel->Show(SW_HIDE);
    mPhrasePane->ShowWindow(SW_HIDE);
    const int width = GetWidth();
    const int lineHeight = LineHeight();
    const int segmentHeight = mLineCount * lineHeight;
    RECT client;
    GetClientRect(&client);
    const int bottom = client.bottom;
    int y = 6;

    const int wordLabelHeight = mWordLabel->GetHeight();
    mWordLabel->MoveTo(RECT{10, 6, width - 6, 6 + wordLabelHeight});
    y = 6 + wordLabelHeight;
    const RECT wordPane{14, y, width - 9, std::min(y + lineHeight, bottom)};
    const bool wordOpen = mWordLabel->IsOpen();
    if (wordOpen)
        y += wordPane.bottom - wordPane.top;
    // A folded pane is placed as well as hidden, so its stored rectangle is current for the
    // repaint after a toggle.
    PlacePane(kWordPane, wordPane, wordOpen);
    y += 4;

    const int segmentLabelHeight = mSegLabel->GetHeight();
    const int labelTop = y;
    mSegLabel->MoveTo(RECT{10, labelTop, width - 6, labelTop + segmentLabelHeight});
    // The pane starts 4 below the label but y moves on by 6, which leaves 2 extra units under the
    // pane.
    y += segmentLabelHeight + 6;
    const int labelBottom = labelTop + segmentLabelHeight;
    const RECT segmentPane{14, labelBottom + 4, width - 9, std::min(labelBottom + 4 + segmentHeight, bottom)};
    const bool segmentOpen = mSegLabel->IsOpen();
    if (segmentOpen)
        y += segmentHeight;
    PlacePane(kSegmentPane, segmentPane, segmentOpen);
    y += 4;
    mContentHeight = y;
    Invalidate(TRUE);
    UpdateWindow();
}

// Estimates the height from label and line sizes, not from mContentHeight. With both 20 and two
// segment lines, listen-and-speak gives 18 + 40 + 60 = 118, or 18 + 70 = 88 for a same-language
// title. It is not a plain query: the Relayout at the end moves the parts and forgets the last
// word.
int TranslationHelpWindow::GetPreferredHeight()
{
    const int labelHeight = mPlainSegLabel ? mPlainSegLabel->GetHeight() : 0;
    const int lineHeight = LineHeight();
    const bool sameLanguage = IsSameLanguageTitle();
    const int sameLanguagePart = 3 * lineHeight + 10;
    int height = 0;
    switch (mArrangement) {
    case kTheater:
        if (AreTheaterPartsFolded())
            height = 8 + (sameLanguage ? sameLanguagePart : labelHeight);
        else
            height = sameLanguage ? sameLanguagePart : labelHeight + mLineCount * lineHeight;
        break;
    case kListenSpeak:
        height = 18 + (sameLanguage ? sameLanguagePart : 2 * labelHeight + (mLineCount + 1) * lineHeight);
        break;
    default: height = 18 + (sameLanguage ? sameLanguagePart : 4 * labelHeight + 2 * lineHeight); break;
    }
    Relayout();
    return height;
}

bool TranslationHelpWindow::AreTheaterPartsFolded()
{
    const uint8_t* flags = mHost.FoldFlags();
    return flags[kFoldTheaterSegment] == 0 && flags[kFoldTheaterWord] == 0;
}

// ---- Fonts ----

void TranslationHelpWindow::SetTextFont(int pointSize, const std::string& faceName)
{
    panelfonts::SetTextFont(mSegPane.get(), {mSegPane.get(), mPlainSegPane.get(), mWordPane.get(), mPhrasePane.get()},
                            pointSize, faceName);
    // Forgetting caption and word makes the next fill send its texts again in the new font, even
    // for the same word.
    mPhraseCaption = -1;
    mLastWord = -1;
}

void TranslationHelpWindow::SetScriptFontSize(int pointSize, uint32_t scriptMask)
{
    panelfonts::SetScriptFontSize({mSegPane.get(), mPlainSegPane.get(), mWordPane.get(), mPhrasePane.get()}, pointSize,
                                  scriptMask);
}

void TranslationHelpWindow::SetShowStress(int flag)
{
    panelfonts::SetShowStress({mSegPane.get(), mPlainSegPane.get(), mWordPane.get(), mPhrasePane.get()}, flag);
}

LRESULT TranslationHelpWindow::QueryWordPaneFont(uint32_t scriptMask, LOGFONT* font)
{
    if (!mWordPane || !mWordPane->GetSafeHwnd())
        return 0;
    // SendMessage returns only after the pane has handled the request, so the caller's font
    // structure needs to stay valid just for this call.
    return mWordPane->SendMessage(WM_DISPLAY_GET_LOGFONT, scriptMask, reinterpret_cast<LPARAM>(font));
}

// ---- Sound buttons ----

void TranslationHelpWindow::SetSoundButtonsState(bool wordPlayable, bool wordStep, bool segmentPlayable,
                                                 bool segmentStep)
{
    // The step flags are kept so that EnableSoundButtons can later make the buttons playable again
    // without losing them.
    mWordStep = wordStep ? 1 : 0;
    mSegmentStep = segmentStep ? 1 : 0;
    mWordLabel->SetSoundButtonStates(wordPlayable ? 0 : 4, wordStep);
    mSegLabel->SetSoundButtonStates(segmentPlayable ? 0 : 4, segmentStep);
}

void TranslationHelpWindow::EnableSoundButtons()
{
    mWordLabel->SetSoundButtonStates(0, mWordStep != 0);
    mSegLabel->SetSoundButtonStates(0, mSegmentStep != 0);
}

void TranslationHelpWindow::SetSegmentPlayState(int state)
{
    if (CPictBtn* button = mSegLabel->CurrentButton())
        button->SetState(state);
}

void TranslationHelpWindow::SetWordPlayState(int state)
{
    if (CPictBtn* button = mWordLabel->CurrentButton())
        button->SetState(state);
}

void TranslationHelpWindow::SetSegmentContinuousState(int flag)
{
    if (CPictBtn* button = mSegLabel->ContinuousButton())
        button->SetState(flag ? 1 : 0);
}

void TranslationHelpWindow::SetWordContinuousState(int flag)
{
    if (CPictBtn* button = mWordLabel->ContinuousButton())
        button->SetState(flag ? 1 : 0);
}

void TranslationHelpWindow::SetWordStepState(int flag)
{
    // Both next buttons get the same state, so it does not matter which of them the label is
    // showing.
    for (CPictBtn* button : {mWordLabel->NextButton(), mWordLabel->NextRtlButton()})
        if (button)
            button->SetState(flag ? 1 : 0);
}

void TranslationHelpWindow::SetSegmentStepState(int flag)
{
    for (CPictBtn* button : {mSegLabel->NextButton(), mSegLabel->NextRtlButton()})
        if (button)
            button->SetState(flag ? 1 : 0);
}

// ---- Messages ----

void TranslationHelpWindow::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    // Two units larger on each side because GDI draws a rectangle one unit short at the right and
    // bottom when the pen is null; at exact size a strip there would stay unpainted.
    const RECT inflated{client.left - 2, client.top - 2, client.right + 2, client.bottom + 2};
    CGdiObject* oldBrush = dc.SelectStockObject(WHITE_BRUSH);
    CGdiObject* oldPen = dc.SelectStockObject(NULL_PEN);
    dc.Rectangle(&inflated);
    // The previous brush and pen go back before the device context is released at the end of the
    // method.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

// The reading layout's own final move can lead here too when it changes the window's size.
void TranslationHelpWindow::OnSize(UINT type, int cx, int cy)
{
    mPhraseCaption = -1;
    mLastWord = -1;
    CQVWnd::OnSize(type, cx, cy);
}

LRESULT TranslationHelpWindow::OnHelpUpdateWord(WPARAM wParam, LPARAM lParam)
{
    UpdateForWord(static_cast<int>(wParam), static_cast<int32_t>(lParam));
    return 1;
}

LRESULT TranslationHelpWindow::OnSetLines(WPARAM wParam, LPARAM lParam)
{
    // A count of 0 keeps the present number of lines, so a sender can pass just a new rectangle.
    if (wParam != 0)
        mLineCount = static_cast<int>(wParam);
    // The pointer is read during the call and not kept. The base move is used so that the Relayout
    // below is the only one started here.
    if (lParam)
        CQVWnd::MoveTo(*reinterpret_cast<const RECT*>(lParam));
    Relayout();
    return 1;
}
