/*
 * Shows the open title and keeps its current word located, scrolled into view and highlighted. A
 * move goes through GoToItem or SelectAtPoint: the old segment's lines are noted, the document's
 * current item is changed, the word's block is found in mCurrentLine, and UpdateHighlight repaints
 * the old and new lines. The old span must be taken before the item changes, or the former
 * highlight stays on screen. While a line is drawn, BeginDrawLine, HighlightBlock and
 * AfterDrawBlock share an item position that is counted along the blocks. Document errors are
 * stopped by Guarded, and owner messages can end the window, so handlers test the handle
 * afterwards.
 */
#include "ui/story/StoryWindow.h"

#include "ui/story/AlternateMeaningsDlg.h"
#include "ui/story/StoryExtractTools.h"
#include "ui/story/StoryProgressDlg.h"
#include "ui/story/StoryServices.h"

#include "QVData/QVDoc.h"
#include "foundation/DefaultConversionList.h"
#include "foundation/FileHelpers.h"
#include "foundation/LanguageTable.h"
#include "foundation/ScriptConversion.h"
#include "foundation/ScriptTable.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/SystemMetrics.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr int kEnglish = 3;

std::string UpperAscii(const UnicodeString& text)
{
    std::string out;
    for (uint32_t i = 0; i < text.GetLength(); ++i) {
        const char16_t unit = text.GetAt(static_cast<int>(i));
        // One character comes out for each unit, with '?' for those outside ASCII. The cast
        // matters because toupper is undefined for negative values.
        out.push_back(unit < 0x80 ? static_cast<char>(std::toupper(static_cast<unsigned char>(unit))) : '?');
    }
    return out;
}

}  // namespace

// ---- Scroll modes and the nearest-word rule ----

StoryScrollRange ComputeStoryScrollRange(int mode, int32_t first, int32_t last, const StoryViewLines& view)
{
    // At least 0, so an empty layout still gives a valid upper limit.
    const int32_t lastLine = std::max(view.lineCount - 1, 0);
    const int32_t visible = view.visible;
    StoryScrollRange range{first, last, true};
    switch (mode) {
    // The segment's first line goes to the top: first 50, 20 visible and 60 lines give 50 to 59.
    case 1: range.last = std::min(lastLine, first + visible); break;
    case 2:
        // The segment's end goes to the bottom, with one line more: last 50 and 20 visible give 31
        // to 51.
        range.last = last + 1;
        range.first = std::max(0, range.last - visible);
        break;
    case 3: {
        const int32_t spare = visible + first - last - 1;
        const int32_t half = spare / 2;
        range.first = std::max(0, first - half);
        range.last = std::min(lastLine, last + half + spare % 2);
        break;
    }
    case 4: {
        // Moves by whole pages, then shifts the page to fit the segment. With top 40 and 20
        // visible, a segment at 65 gives 60 to 80.
        const int32_t top = view.top;
        int32_t start = top;
        int32_t end = top + visible;
        if (first < top) {
            start = top - visible;
            end = top;
        } else if (first > top) {
            start = top + visible;
            end = top + 2 * visible;
        }
        // A segment starting at 45 lies above that next page, so the page slides up to 45 to 65.
        if (first < start) {
            end -= start - first;
            start = first;
        }
        // Done second, so the segment's end wins when it does not fit: 45 to 70 turns 45 to 65
        // into 50 to 70.
        if (last > end) {
            start += last - end;
            end = last;
        }
        range.first = std::max(0, start);
        range.last = std::min(lastLine, end);
        break;
    }
    case 5:
        // Tests the current word's line, not the segment: above the view acts as mode 1, below it
        // as mode 2, and within it nothing scrolls.
        if (view.currentLine < view.firstVisible)
            return ComputeStoryScrollRange(1, first, last, view);
        if (view.currentLine <= view.lastVisible) {
            range.scroll = false;
            return range;
        }
        return ComputeStoryScrollRange(2, first, last, view);
    default: break;
    }
    return range;
}

// The furthest line whose existence can change the mode's range, needed before the line count is
// known. Mode 2 and unlisted modes do not use the line count, hence 0; mode 5 answers for the mode
// 1 it may turn into.
int32_t StoryScrollReach(int mode, int32_t first, int32_t last, const StoryViewLines& view)
{
    switch (mode) {
    case 1:
    case 5: return first + view.visible;
    case 3: return last + view.visible;
    case 4: return std::max(view.top + 2 * view.visible, last);
    default: return 0;
    }
}

// Blocks must come in order from left to right. The first one overlapping the span wins, else the
// nearer neighbour, else -1 when no block is navigable. For a span 100 to 120 with neighbours
// ending at 90 and starting at 125 the gaps are 10 and 5, so the right one is taken; equal gaps
// also go right.
int32_t FindNearestStoryBlock(const std::vector<StoryBlockExtent>& visualBlocks, int32_t left, int32_t right)
{
    int32_t leftCandidate = -1;
    int32_t rightCandidate = -1;
    int32_t overlap = -1;
    for (size_t i = 0; i < visualBlocks.size(); ++i) {
        const StoryBlockExtent& block = visualBlocks[i];
        if (!block.navigable)
            continue;
        // A block that merely touches the span's edge counts as beside it. Later blocks on the
        // left overwrite earlier ones, which leaves the closest.
        if (block.right <= left) {
            leftCandidate = static_cast<int32_t>(i);
        } else if (block.left >= right) {
            rightCandidate = static_cast<int32_t>(i);
            break;
        } else if (overlap < 0) {
            overlap = static_cast<int32_t>(i);
        }
    }
    if (overlap >= 0)
        return overlap;
    if (leftCandidate >= 0 && rightCandidate >= 0) {
        const int32_t leftGap = left - visualBlocks[static_cast<size_t>(leftCandidate)].right;
        const int32_t rightGap = visualBlocks[static_cast<size_t>(rightCandidate)].left - right;
        return leftGap < rightGap ? leftCandidate : rightCandidate;
    }
    return leftCandidate >= 0 ? leftCandidate : rightCandidate;
}

// ---- Construction and creation ----

IMPLEMENT_DYNAMIC(StoryWindow, UnicodeLinkStatic)

BEGIN_MESSAGE_MAP(StoryWindow, UnicodeLinkStatic)
ON_WM_CREATE()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONUP()
ON_WM_TIMER()
ON_WM_CHAR()
ON_WM_VSCROLL()
ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
ON_MESSAGE(WM_DISPLAY_SET_SCRIPT_MASK, OnSetScriptMaskMessage)
ON_MESSAGE(WM_STORY_GO_TO_WORD, OnGoToWord)
ON_MESSAGE(WM_STORY_SET_COLOR_SET, OnSetColorSet)
ON_MESSAGE(WM_STORY_RELAYOUT, OnRelayout)
ON_MESSAGE(WM_STORY_APPLY_SETTINGS, OnApplySettings)
ON_MESSAGE(WM_STORY_HIGHLIGHT_SEGMENT, OnHighlightSegment)
ON_MESSAGE(WM_STORY_HIGHLIGHT_PHRASE, OnHighlightPhrase)
// Clipboard and reference commands: StoryWindowCommands.cpp.
ON_MESSAGE(WM_STORY_COPY_WORD, OnCopyWord)
ON_MESSAGE(WM_STORY_COPY_WORD_NOTE, OnCopyWordNote)
ON_MESSAGE(WM_STORY_COPY_SEGMENT, OnCopySegment)
ON_MESSAGE(WM_STORY_APPEND_WORD, OnAppendWord)
ON_MESSAGE(WM_STORY_APPEND_WORD_NOTE, OnAppendWordNote)
ON_MESSAGE(WM_STORY_APPEND_SEGMENT, OnAppendSegment)
ON_MESSAGE(WM_STORY_REFERENCE_COMMAND, OnReferenceCommand)
ON_MESSAGE(WM_STORY_SEND_WORD_PAIR, OnSendWordPair)
ON_MESSAGE(WM_STORY_SEND_WORD_FORMS, OnSendWordForms)
ON_MESSAGE(WM_STORY_SHOW_MEANINGS, OnShowMeanings)
END_MESSAGE_MAP()

StoryWindow::StoryWindow(QVDoc* document) : UnicodeLinkStatic(nullptr), mDocument(document)
{
    std::string folder;
    GetProgramFolder(folder);
    StoryServices& services = GetStoryServices();
    // Connecting comes before GetReferenceServer below, which hands out the connected driver.
    services.ConnectReferenceServer(folder);
    services.InitializeKeyboardsAndClipboard();
    SetProgressOnLayout(true);
    mColours.background = GetSysColor(COLOR_WINDOW);
    mColours.text = GetSysColor(COLOR_WINDOWTEXT);
    mColours.currentWordBackground = GetSysColor(COLOR_WINDOW);
    // COLORREF keeps red in the low byte, so these three are red, green and blue.
    mColours.currentWordText = 0x0000FF;
    mColours.segmentText = 0x00FF00;
    mColours.phraseText = 0xFF0000;
    mReferenceServer = services.GetReferenceServer();
    Tools().SetColours(Tools().GetTextColour(), GetSysColor(COLOR_WINDOW));
}

StoryWindow::~StoryWindow()
{
    // Run here so that this class's DestroyWindow closes the dialogs while the members still
    // exist.
    if (m_hWnd)
        DestroyWindow();
    LimitScriptsToTitle(false);
}

// The settings reach OnCreate as the creation parameter, where they become const again. They are
// read during this call.
BOOL StoryWindow::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, const StoryDisplaySettings* settings)
{
    return CWnd::CreateEx(0, nullptr, nullptr, style, rect, parent ? parent->m_hWnd : HWND(), id,
                          const_cast<StoryDisplaySettings*>(settings));
}

BOOL StoryWindow::DestroyWindow()
{
    // The dialogs go before the window they belong to. A second call finds nothing left and
    // answers FALSE.
    if (mMeaningsDialog) {
        mMeaningsDialog->DestroyWindow();
        mMeaningsDialog.reset();
    }
    mProgressDialog.reset();
    if (!m_hWnd)
        return FALSE;
    return UnicodeLinkStatic::DestroyWindow();
}

int StoryWindow::OnCreate(LPCREATESTRUCT cs)
{
    const auto* settings = static_cast<const StoryDisplaySettings*>(cs->lpCreateParams);
    if (!cs->hwndParent || !settings)
        return -1;
    // Set first, because LimitScriptsToTitle and the choice of progress caption depend on it.
    mPrinting = settings->printing;
    LimitScriptsToTitle(true);
    ApplySettings(*settings);
    if (!mPrinting) {
        auto dialog = std::make_unique<AlternateMeaningsDlg>(this);
        if (!dialog->m_hWnd)
            return -1;
        mMeaningsDialog = std::move(dialog);
    }
    // The base is created after the settings are in place. If it fails, the meanings dialog made
    // above is taken down again; -1 cancels the window's creation.
    if (UnicodeLinkStatic::OnCreate(cs) == -1) {
        if (mMeaningsDialog)
            mMeaningsDialog->DestroyWindow();
        mMeaningsDialog.reset();
        return -1;
    }
    return 0;
}

UnicodeDisplayExtractTools* StoryWindow::CreateExtractTools(const DefaultConversionList* conversions)
{
    return new StoryExtractTools(mDocument, conversions);
}

// The cast holds because CreateExtractTools makes this type and no other.
StoryExtractTools& StoryWindow::StoryTools() { return static_cast<StoryExtractTools&>(Tools()); }

// ---- Helpers ----

bool StoryWindow::TitleOpen() const { return mDocument && mDocument->IsTitleOpen(); }

int32_t StoryWindow::GetCurrentItem() const { return mDocument ? mDocument->GetCurrentItem().mItem : -1; }

// Stops the document's errors and lets other exceptions pass. The body may have run partly, so
// callers give their results a default beforehand.
bool StoryWindow::Guarded(const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (const qvdoc_error&) {
        return false;
    }
}

bool StoryWindow::IsWordItem(int32_t item)
{
    if (!TitleOpen() || item < 0)
        return false;
    bool word = false;
    // The item count is tested first, so the type is not asked for an item past the end.
    Guarded([&] { word = item < mDocument->GetItemCount() && mDocument->GetTheItemType(item) == kItemWord; });
    return word;
}

bool StoryWindow::InCurrentGroup(int32_t item)
{
    bool in = false;
    Guarded([&] { in = mDocument->IsInCurrentWordGroup(item); });
    return in;
}

void StoryWindow::Notify(UINT message, LPARAM lParam)
{
    ::SendMessage(GetLinkOwner(), message, static_cast<WPARAM>(GetCurrentItem()), lParam);
}

// ---- Settings ----

void StoryWindow::SetColorSet(const StoryColorSet& colours)
{
    // The palette is held as a pointer and selected again for drawing, so it must outlive its use
    // here.
    mColours = colours;
    SetColors(colours.text, colours.background);
}

// The open title's two languages and its code; English and no code without a title.
void StoryWindow::GetTitleLanguages(int& titleLanguage, int& targetLanguage, std::string& titleCode)
{
    // Defaults go in first: a document that refuses the code string still leaves both languages
    // filled and the code empty.
    titleLanguage = kEnglish;
    targetLanguage = kEnglish;
    titleCode.clear();
    if (!TitleOpen())
        return;
    titleLanguage = mDocument->GetTitleLanguage();
    targetLanguage = mDocument->GetTargetLanguage();
    Guarded([&] {
        UnicodeString code;
        mDocument->GetPoolString(mDocument->GetHeaderStrings()[0], code);
        titleCode = UpperAscii(code);
    });
}

void StoryWindow::TellReferenceServerLanguages()
{
    if (!mReferenceServer)
        return;
    int titleLanguage = kEnglish;
    int targetLanguage = kEnglish;
    std::string titleCode;
    GetTitleLanguages(titleLanguage, targetLanguage, titleCode);
    const LanguageTable& languages = GetLanguageTable();
    mReferenceServer->SetLanguageName(languages.GetDisplayLanguageName(titleLanguage, titleCode));
    mReferenceServer->SetSecondLanguageName(languages.GetDisplayLanguageName(targetLanguage, titleCode));
}

// Used both during creation and for later changes. It sets fonts, colours and script but does not
// lay out; OnApplySettings does that afterwards.
void StoryWindow::ApplySettings(const StoryDisplaySettings& settings)
{
    int titleLanguage = kEnglish;
    int targetLanguage = kEnglish;
    std::string titleCode;
    GetTitleLanguages(titleLanguage, targetLanguage, titleCode);
    mTitleLanguage = titleLanguage;
    mPhraseHighlight = settings.phraseHighlight;
    mSegmentHighlight = settings.segmentHighlight;
    Tools().SetShowVowelMarks(settings.showMarks != 0);
    SetColorSet(settings.colours);
    if (settings.pointSize != 0)
        Tools().SetPointSize(settings.pointSize, kAllScripts, this);
    // The length is bounded because a name may fill the whole array without a terminating zero.
    const std::string face(settings.faceName, strnlen(settings.faceName, sizeof settings.faceName));
    if (!face.empty())
        Tools().SelectFontFace(face, this);
    // A window that prints has its fonts made for the printer: the point size is the size on paper.
    if (settings.dc)
        Tools().SetDeviceResolution(GetDeviceCaps(settings.dc, LOGPIXELSY));
    GetStoryServices().SetTitleLanguage(titleLanguage, 1);
    TellReferenceServerLanguages();
    if (ScriptConversion* conversion = StoryTools().ChooseLanguageConversion(titleLanguage, targetLanguage))
        SendMessage(WM_DISPLAY_SELECT_SCRIPT, 0, static_cast<LPARAM>(conversion->GetScriptFlag()));
    // Makes GoToItem take the document's own current item as the previous word.
    mLastCurrentItem = -1;
}

void StoryWindow::LimitScriptsToTitle(bool limit)
{
    // A printing window just notes the flag and leaves the mask shared with the other windows
    // alone.
    if (mPrinting) {
        mScriptsLimited = limit ? 1 : 0;
        return;
    }
    uint32_t mask = kAllScripts;
    mScriptsLimited = 0;
    if (limit && TitleOpen()) {
        // Bit 0 stays in whatever the languages add: script flags 4 and 16 would give a mask of
        // 21. A language without a conversion adds nothing.
        mask = 1;
        for (int language : {mDocument->GetTitleLanguage(), mDocument->GetTargetLanguage()}) {
            if (ScriptConversion* conversion = FindConversionByLanguage(language))
                mask |= conversion->GetScriptFlag();
        }
        mScriptsLimited = 1;
    }
    SetGlobalScriptMask(mask);
    HWND root;
    if (CWnd* main = AfxGetMainWnd())
        root = main->m_hWnd;
    else if (m_hWnd)
        root = GetTopLevelParent()->m_hWnd;
    if (root)
        SendMessageToDescendants(root, WM_DISPLAY_SET_SCRIPT_MASK, 0, static_cast<LPARAM>(mask));
}

// ---- Messages ----

LRESULT StoryWindow::OnGetDlgCode(WPARAM, LPARAM) { return kDlgCode; }

LRESULT StoryWindow::OnSetScriptMaskMessage(WPARAM wParam, LPARAM lParam)
{
    // Before initialisation the mask goes straight to the tools, and the base's handler is not
    // run.
    if (IsInitialised())
        return OnSetScriptMask(wParam, lParam);
    Tools().SetScriptMask(static_cast<uint32_t>(lParam));
    return 1;
}

LRESULT StoryWindow::OnGoToWord(WPARAM wParam, LPARAM)
{
    const auto item = static_cast<int32_t>(wParam);
    // An item outside the title's words would make the document throw: it is ignored.
    if (!TitleOpen() || item < mDocument->GetFirstValidItem() || item > mDocument->GetLastValidItem())
        return 0;
    // If the document refuses the item, the owner is not told of a change.
    if (!Guarded([&] { GoToItem(item); }))
        return 0;
    Notify(WM_STORY_CURRENT_WORD_CHANGED);
    return 1;
}

LRESULT StoryWindow::OnSetColorSet(WPARAM, LPARAM lParam)
{
    if (const auto* colours = reinterpret_cast<const StoryColorSet*>(lParam))
        SetColorSet(*colours);
    return 1;
}

LRESULT StoryWindow::OnRelayout(WPARAM, LPARAM)
{
    RelayoutAll(TRUE);
    LimitScriptsToTitle(false);
    return 1;
}

// Timers and a stepped layout are stopped before the settings change, so neither goes on with the
// old ones. The new settings must be in place before UpdateLayout. A null record changes nothing.
LRESULT StoryWindow::OnApplySettings(WPARAM, LPARAM lParam)
{
    const auto* settings = reinterpret_cast<const StoryDisplaySettings*>(lParam);
    if (!settings)
        return 1;
    StopResizeTimers();
    // The whole layout below replaces one still in steps.
    Tools().DiscardPendingLayout();
    ApplySettings(*settings);
    Invalidate(TRUE);
    UpdateLayout();
    UpdateWindow();
    return 1;
}

LRESULT StoryWindow::OnHighlightSegment(WPARAM wParam, LPARAM)
{
    mSegmentHighlight = wParam != 0 ? 1 : 0;
    UpdateHighlight();
    return 0;
}

LRESULT StoryWindow::OnHighlightPhrase(WPARAM wParam, LPARAM)
{
    mPhraseHighlight = wParam != 0 ? 1 : 0;
    UpdateHighlight();
    return 0;
}

// ---- The current word ----

StoryWindow::SegmentSpan StoryWindow::GetSegmentSpan(int32_t item)
{
    // `end` is the item after the segment, as HighlightBlock treats it, so its line can lie below
    // the segment's last word. Document errors pass to the caller.
    int32_t first = 0;
    int32_t end = 0;
    mDocument->GetSegmentStartEnd(mDocument->GetSegmentOfWord(item), first, end);
    const StoryExtractTools& tools = StoryTools();
    SegmentSpan span;
    span.start = SpanEnd{tools.FindLineOfPosition(first), first};
    span.end = SpanEnd{tools.FindLineOfPosition(end), end};
    return span;
}

// Call before SetCurrentItem. When the current item is no word the span stays invalid, and
// UpdateHighlight then repaints just the new segment.
void StoryWindow::RememberOldSpan()
{
    mOldSpan = SegmentSpan{};
    const int32_t current = GetCurrentItem();
    if (IsWordItem(current))
        Guarded([&] { mOldSpan = GetSegmentSpan(current); });
}

bool StoryWindow::LoadLine(int32_t line)
{
    if (line < 0 || !StoryTools().GetLineEntry(line))
        return false;
    return FillLineAt(line, mCurrentLine) != FALSE;
}

bool StoryWindow::LoadCurrentItemLine()
{
    const bool loaded = LoadLine(StoryTools().FindLineOfPosition(GetCurrentItem()));
    // Done even when loading failed, so the block fields match whatever mCurrentLine holds.
    LocateCurrentBlock();
    return loaded;
}

// Counts items from the line's first, as BlockLength does, passing over made-up spaces and later
// pieces. On a line starting at item 40 with word, made-up space, a word in two pieces and a
// comma, item 42 is found at block 4.
void StoryWindow::LocateCurrentBlock()
{
    const int32_t current = GetCurrentItem();
    const int32_t count = mCurrentLine.GetBlockCount();
    int32_t item = mCurrentLine.info.start;
    int32_t found = -1;
    for (int32_t k = 0; k < count && found < 0; ++k) {
        const GlyphBlock& block = *mCurrentLine.GetBlock(k);
        if (!block.isItem || (block.splitPiece && !block.firstPiece))
            continue;
        if (item == current)
            found = k;
        ++item;
    }
    if (found >= 0) {
        mCurrentBlockIndex = found;
        mCurrentBlock.CopyFrom(*mCurrentLine.GetBlock(found));
    } else {
        // An item not on this line gives an index one past the last block, while mCurrentBlock
        // copies the last block or is reset on an empty line.
        mCurrentBlockIndex = count;
        if (count > 0)
            mCurrentBlock.CopyFrom(*mCurrentLine.GetBlock(count - 1));
        else
            mCurrentBlock.Reset();
    }
    mCurrentVisualIndex = mCurrentLine.VisualPositionOf(mCurrentBlockIndex);
}

void StoryWindow::GoToItem(int32_t item)
{
    // The word last highlighted is preferred, since the document's current item need not be the
    // one still painted.
    const int32_t previous = mLastCurrentItem >= 0 ? mLastCurrentItem : GetCurrentItem();
    mOldSpan = SegmentSpan{};
    if (IsWordItem(previous))
        Guarded([&] { mOldSpan = GetSegmentSpan(previous); });
    mDocument->SetCurrentItem(item);
    const int32_t line = StoryTools().FindLineOfPosition(item);
    // The line is filled again when none is held or the word lies on another line.
    if (mCurrentLine.GetBlockCount() == 0 || mCurrentLine.info.lineIndex != line)
        LoadLine(line);
    LocateCurrentBlock();
    // Centres the segment and ends by repainting the highlight. Document errors leave this method,
    // so callers wrap it in Guarded.
    ScrollToCurrent(3);
}

void StoryWindow::AfterLayout()
{
    // The held line belongs to the former layout. Empty, it makes GoToItem load a new one even if
    // the line number is the same.
    mCurrentLine.Clear();
    if (!TitleOpen())
        return;
    Guarded([&] {
        int32_t item = GetCurrentItem();
        if (!IsWordItem(item))
            item = mDocument->GetFirstValidItem();
        GoToItem(item);
    });
}

// ---- Highlight ----

int32_t StoryWindow::BeginDrawLine(GlyphLine& line, CDC* dc)
{
    if (mColours.palette && dc) {
        mOldPalette = dc->SelectPalette(mColours.palette, TRUE);
        dc->RealizePalette();
    }
    // An empty span, so no block counts as inside the segment if the document refuses to give its
    // limits.
    mDrawSegmentFirst = mDrawSegmentEnd = 0;
    const int32_t current = GetCurrentItem();
    if (IsWordItem(current)) {
        Guarded([&] {
            mDocument->GetSegmentStartEnd(mDocument->GetSegmentOfWord(current), mDrawSegmentFirst, mDrawSegmentEnd);
        });
    }
    // The starting position that AfterDrawBlock counts on from.
    return line.info.start;
}

void StoryWindow::EndDrawLine(CDC* dc)
{
    if (mOldPalette && dc)
        dc->SelectPalette(mOldPalette, TRUE);
    // Cleared so that a later line drawn without a palette does not restore this one.
    mOldPalette = nullptr;
}

void StoryWindow::AfterDrawBlock(GlyphBlock& block, BOOL endsPiece, int32_t* position)
{
    // The position moves on after an item's last piece, so the pieces of a split item share one
    // number and are highlighted alike. Made-up spaces do not count.
    if (block.isItem && endsPiece)
        ++*position;
}

// The current word comes first, then the phrase, then the segment. TRUE means the block counts as
// highlighted, even where its style's colours are left as they are.
BOOL StoryWindow::HighlightBlock(int32_t position, GlyphBlock& block)
{
    if (!block.isItem || !TitleOpen())
        return FALSE;
    std::vector<ColourRun>& runs = block.Info().Runs();
    const COLORREF background = Tools().GetBackgroundColour();
    if (position == GetCurrentItem()) {
        // A word coloured by its style keeps its text colours.
        if (!runs.empty()) {
            for (ColourRun& run : runs)
                run.back = mColours.currentWordBackground;
        } else {
            block.SetColours(mColours.currentWordText, mColours.currentWordBackground);
        }
        return TRUE;
    }
    // Phrase colour is also limited to the segment: group words outside it stay plain.
    if (position < mDrawSegmentFirst || position >= mDrawSegmentEnd)
        return FALSE;
    if (mPhraseHighlight && block.IsWordOrNumber() && InCurrentGroup(position)) {
        block.SetColours(mColours.phraseText, background);
        return TRUE;
    }
    if (!mSegmentHighlight)
        return FALSE;
    // A block coloured by its style keeps those colours, yet still answers TRUE.
    if (runs.empty())
        block.SetColours(mColours.segmentText, background);
    return TRUE;
}

void StoryWindow::InvalidateLines(int32_t first, int32_t last)
{
    if (!m_hWnd)
        return;
    const int32_t h = GetLineHeight();
    const int32_t scrollY = GetDeviceScrollPosition().y;
    RECT client;
    GetClientRect(&client);
    const RECT rows{0, h * first - scrollY, client.right, h * (last + 1) - scrollY};
    InvalidateRect(&rows, FALSE);
    UpdateWindow();
}

// Repaints the lines of the segment left and the segment entered, then records the current word as
// painted.
void StoryWindow::UpdateHighlight()
{
    const int32_t current = GetCurrentItem();
    if (!IsWordItem(current))
        return;
    SegmentSpan now;
    if (!Guarded([&] { now = GetSegmentSpan(current); }))
        return;
    if (!mOldSpan.Valid()) {
        InvalidateLines(now.start.line, now.end.line);
    } else {
        const bool oldEarlier = mOldSpan.start.line <= now.start.line && mOldSpan.end.line <= now.end.line;
        const SegmentSpan& earlier = oldEarlier ? mOldSpan : now;
        const SegmentSpan& later = oldEarlier ? now : mOldSpan;
        // Touching or overlapping spans are painted in one go: 10 to 12 and 13 to 14 become 10 to
        // 14. With 20 to 21 instead, the lines between are left alone.
        if (later.start.line - earlier.end.line <= 1) {
            InvalidateLines(earlier.start.line, later.end.line);
        } else {
            InvalidateLines(earlier.start.line, earlier.end.line);
            InvalidateLines(later.start.line, later.end.line);
        }
    }
    // Used once; the next call without a fresh span repaints the current segment alone.
    mOldSpan = SegmentSpan{};
    mLastCurrentItem = current;
}

// ---- Scrolling ----

StoryViewLines StoryWindow::ViewLines(int mode, int32_t first, int32_t last)
{
    // The line count is filled last, because StoryScrollReach reads `visible` and `top` from this
    // record. Its answer is a line index, so 1 is added to make a count.
    StoryViewLines view;
    view.visible = GetVisibleLineCount();
    const int32_t h = GetLineHeight();
    // A line height of 0 would divide by zero.
    view.top = h > 0 ? GetDeviceScrollPosition().y / h : 0;
    view.firstVisible = GetFirstVisibleLine();
    view.lastVisible = GetLastVisibleLine();
    view.currentLine = StoryTools().FindLineOfPosition(GetCurrentItem());
    // A layout still in steps is laid out only as far as the mode's range can look.
    view.lineCount = StoryTools().CountLinesUpTo(StoryScrollReach(mode, first, last, view) + 1);
    return view;
}

// Document calls here are unguarded, so callers use Guarded. The highlight is refreshed even when
// nothing scrolls.
void StoryWindow::ScrollToCurrent(int mode)
{
    const int32_t current = GetCurrentItem();
    if (!IsWordItem(current) || !m_hWnd)
        return;
    int32_t first = 0;
    int32_t end = 0;
    mDocument->GetSegmentStartEnd(mDocument->GetSegmentOfWord(current), first, end);
    const StoryExtractTools& tools = StoryTools();
    const int32_t firstLine = tools.FindLineOfPosition(first);
    const int32_t endLine = tools.FindLineOfPosition(end);
    const StoryScrollRange range =
        ComputeStoryScrollRange(mode, firstLine, endLine, ViewLines(mode, firstLine, endLine));
    if (range.scroll && ScrollLinesIntoView(range.first, range.last, FALSE))
        UpdateWindow();
    UpdateHighlight();
}

// ---- Progress ----

CWnd* StoryWindow::MakeProgress(UINT textId)
{
    // A layout can run without its dialog, so a failure to make it becomes a null bar. The reset
    // also drops an earlier dialog, which the failed assignment left in place.
    try {
        mProgressDialog = std::make_unique<StoryProgressDlg>(textId, this);
        return mProgressDialog->ProgressBar();
    } catch (const story_progress_error&) {
        mProgressDialog.reset();
        return nullptr;
    }
}

CWnd* StoryWindow::BeginLayoutProgress() { return MakeProgress(mPrinting ? IDS_STORY_PRINT_LAYOUT : IDS_STORY_LAYOUT); }

void StoryWindow::EndLayoutProgress() { mProgressDialog.reset(); }

CWnd* StoryWindow::BeginRelayoutProgress() { return MakeProgress(IDS_STORY_RELAYOUT); }

void StoryWindow::EndRelayoutProgress() { mProgressDialog.reset(); }

// ---- Mouse ----

GlyphBlock* StoryWindow::HitTestOffset(POINT clientPoint, int32_t* offset)
{
    *offset = -1;
    TextPosition pos;
    GlyphBlock* block = HitTest(ToDocument(clientPoint), &pos);
    if (!block)
        return nullptr;
    const GlyphLine& line = HitLine();
    for (int32_t k = 0; k < line.GetBlockCount(); ++k) {
        // Blocks are compared by address, so HitLine must still be the line of the hit test just
        // made.
        if (line.GetBlock(k) != block)
            continue;
        // A made-up space has no item number and keeps -1.
        if (block->isItem)
            *offset = ItemOfBlock(line, k);
        break;
    }
    return block;
}

// A point that hits no word or number leaves the current word as it is. The view is not scrolled,
// so the text stays under the pointer.
void StoryWindow::SelectAtPoint(POINT clientPoint)
{
    RememberOldSpan();
    int32_t item = -1;
    const GlyphBlock* block = HitTestOffset(clientPoint, &item);
    if (block && block->IsWordOrNumber() && item >= 0) {
        // The hit line already holds the word, so LocateCurrentBlock can search it without loading
        // the line again.
        mCurrentLine = HitLine();
        Guarded([&] {
            mDocument->SetCurrentItem(item);
            LocateCurrentBlock();
        });
    }
    UpdateHighlight();
}

void StoryWindow::OnLButtonUp(UINT flags, CPoint point)
{
    // The handle and button state are read before the base handler, which may change the state or
    // end the window.
    const HWND self = m_hWnd;
    const bool pressed = IsLeftButtonDown();
    UnicodeLinkStatic::OnLButtonUp(flags, point);
    if (!IsWindow(self) || WasLinkTaken() || !pressed || !TitleOpen())
        return;
    SelectAtPoint(point);
    // The owner hears of the new word when the timer fires, after the time for a second click has
    // passed. The release that ends a double click finds the flag set and starts no timer.
    if (mClickPending)
        return;
    mClickPending = 1;
    SetTimer(kClickTimer, GetDoubleClickTime() + kClickSlackMs);
}

void StoryWindow::OnLButtonDblClk(UINT, CPoint)
{
    const HWND self = m_hWnd;
    Default();
    // Drops the single-click notice still waiting. The guard timer then clears mClickPending once
    // the closing button release has had time to arrive.
    KillTimer(kClickTimer);
    SetTimer(kDoubleClickGuardTimer, GetDoubleClickTime() + kClickSlackMs);
    Notify(WM_STORY_WORD_DOUBLE_CLICKED);
    if (IsWindow(self))
        mClickPending = 1;
}

void StoryWindow::OnRButtonUp(UINT flags, CPoint point)
{
    const HWND self = m_hWnd;
    if (IsRightButtonDown() && TitleOpen()) {
        SelectAtPoint(point);
        // Sent at once, without the click timer, so the owner knows the word before it is asked
        // for a menu.
        Notify(WM_STORY_CURRENT_WORD_CHANGED);
        if (!IsWindow(self))
            return;
        POINT screen = point;
        ClientToScreen(&screen);
        // The point is a local variable, so the owner can use the pointer during this call and not
        // after it.
        Notify(WM_STORY_CONTEXT_MENU, reinterpret_cast<LPARAM>(&screen));
        if (!IsWindow(self))
            return;
    }
    UnicodeLinkStatic::OnRButtonUp(flags, point);
}

void StoryWindow::OnTimer(UINT_PTR id)
{
    const HWND self = m_hWnd;
    if (id == kClickTimer) {
        // Stopped before the owner is called, so that the timer does not fire again while the
        // owner is busy.
        KillTimer(kClickTimer);
        Notify(WM_STORY_CURRENT_WORD_CHANGED);
        if (IsWindow(self))
            mClickPending = 0;
        return;
    }
    if (id == kDoubleClickGuardTimer) {
        KillTimer(kDoubleClickGuardTimer);
        mClickPending = 0;
        return;
    }
    // The base does its rewrap or scroll first. A rewrap changes line numbers, so the word is
    // located anew; after a scroll it is enough to bring the word back into view.
    UnicodeLinkStatic::OnTimer(id);
    if (!IsWindow(self))
        return;
    if (id == static_cast<UINT_PTR>(kRewrapTimer))
        AfterLayout();
    else if (id == static_cast<UINT_PTR>(kRescrollTimer))
        Guarded([&] { ScrollToCurrent(3); });
}
