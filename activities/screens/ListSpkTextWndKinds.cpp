// The four exercise kinds of the text window: their panels, heights, texts, fold flags and help.
#include "activities/FoldingWindow.h"
#include "activities/screens/ListSpkTextWnd.h"
#include "shell/LearnerHost.h"
#include "shell/LearnerPreferences.h"

namespace {

// The shared fold flags that open the kinds' panels.
constexpr int kWordPronunciationSegmentMeaning = 7;
constexpr int kWordPronunciationSegment = 8;
constexpr int kWordPronunciationWordMeaning = 9;
constexpr int kSentencePronunciationSegmentMeaning = 10;
constexpr int kWordDictationWordMeaning = 15;
constexpr int kWordDictationCorrectWord = 16;
constexpr int kWordDictationSegment = 17;
constexpr int kWordDictationSegmentMeaning = 18;
constexpr int kSentenceDictationSegment = 23;
constexpr int kSentenceDictationSegmentMeaning = 24;

// The word dictation's word panel holds the answer: its own header ids.
constexpr UINT kCorrectWordTip = 35516;
constexpr UINT kCorrectWordCaption = 35348;

// Heights and layouts must use the same gap: the owner sizes the window by GetHeight, so a
// difference would cut off a panel or leave a strip.
constexpr int g = ListSpkTextWndWindow::kPanelGap;

}  // namespace

// ---- Word pronunciation ----

WordPronunciationTextWnd::WordPronunciationTextWnd(CWnd* exercise, ExerciseScreenLink* screen, CFont* captionFont,
                                                   QVDoc* document)
    : ListSpkTextWndWindow(exercise, screen, captionFont, document)
{
    SetKindTexts("PopupWordPronunciation", false);
}

// Counts the panels that LayoutPanels places, so the hidden word panel is left out. With headers
// of 20 and lines of 16 pixels, two segment lines and all panels open, this is 52 + 2 + 52 + 2 +
// 36 = 144; all folded it is 3 * 20 + 4 = 64.
int32_t WordPronunciationTextWnd::GetHeight()
{
    const int n = GetSegmentLines();
    return ShownHeight(kSegmentMeaning, n) + g + ShownHeight(kSegment, n) + g + ShownHeight(kWordMeaning, 1);
}

// Takes two segment lines whatever SetSegmentLines chose, so the result does not shrink when a
// cramped exercise window falls back to one line.
int32_t WordPronunciationTextWnd::GetFullHeight()
{
    return OpenHeight(kSegmentMeaning, 2) + g + OpenHeight(kSegment, 2) + g + OpenHeight(kWordMeaning, 1);
}

// Stacks from the top edge: each panel starts one gap below the end of the one before. With all
// panels open in the example of GetHeight, the bands are 0 to 36, 38 to 90 and 92 to 144, which
// ends exactly at GetHeight.
void WordPronunciationTextWnd::LayoutPanels()
{
    const int n = GetSegmentLines();
    HidePanel(kWord);
    int32_t top = 0;
    const int32_t wordMeaning = ShownHeight(kWordMeaning, 1);
    PlacePanel(kWordMeaning, top, wordMeaning);
    top += wordMeaning + g;
    const int32_t segment = ShownHeight(kSegment, n);
    PlacePanel(kSegment, top, segment);
    top += segment + g;
    PlacePanel(kSegmentMeaning, top, ShownHeight(kSegmentMeaning, n));
}

// The item number is not used: the texts come from the document's current item, so the caller must
// have moved the document there first. An exception part way leaves the panels filled before it
// with the new item's texts.
void WordPronunciationTextWnd::UpdateTexts(int32_t)
{
    SetPanelText(kWord, CurrentWordText());
    SetPanelText(kWordMeaning, CurrentWordMeaning());
    SetPanelText(kSegment, CurrentSegmentText());
    SetPanelText(kSegmentMeaning, CurrentSegmentTranslation());
}

void WordPronunciationTextWnd::ApplyFoldFlags()
{
    OpenFromFlag(kWordMeaning, kWordPronunciationWordMeaning);
    OpenFromFlag(kSegment, kWordPronunciationSegment);
    OpenFromFlag(kSegmentMeaning, kWordPronunciationSegmentMeaning);
    if (LearnerHost* host = GetLearnerHost()) {
        host->GetPreferences().mWordPanel = 0;
        host->GetPreferences().mSegmentPanel = 1;
    }
}

// ---- Sentence pronunciation ----

SentencePronunciationTextWnd::SentencePronunciationTextWnd(CWnd* exercise, ExerciseScreenLink* screen,
                                                           CFont* captionFont, QVDoc* document)
    : ListSpkTextWndWindow(exercise, screen, captionFont, document)
{
    SetKindTexts("PopupSentencePronunciation", false);
}

// Counts one body line whatever SetSegmentLines chose, so the retry with fewer lines in the
// exercise window's layout does not change this kind.
int32_t SentencePronunciationTextWnd::GetHeight() { return ShownHeight(kSegmentMeaning, 1); }

int32_t SentencePronunciationTextWnd::GetFullHeight() { return OpenHeight(kSegmentMeaning, 2); }

void SentencePronunciationTextWnd::LayoutPanels()
{
    HidePanel(kWord);
    HidePanel(kWordMeaning);
    HidePanel(kSegment);
    PlacePanel(kSegmentMeaning, 0, ClientHeight());
}

void SentencePronunciationTextWnd::UpdateTexts(int32_t)
{
    SetPanelText(kWord, CurrentWordText());
    SetPanelText(kWordMeaning, CurrentWordMeaning());
    SetPanelText(kSegment, CurrentSegmentText());
    SetPanelText(kSegmentMeaning, CurrentSegmentTranslation());
}

void SentencePronunciationTextWnd::ApplyFoldFlags()
{
    OpenFromFlag(kSegmentMeaning, kSentencePronunciationSegmentMeaning);
}

// ---- Word dictation ----

WordDictationTextWnd::WordDictationTextWnd(CWnd* exercise, ExerciseScreenLink* screen, CFont* captionFont,
                                           QVDoc* document)
    : ListSpkTextWndWindow(exercise, screen, captionFont, document)
{
    SetKindTexts("PopupWordDictation", true);
    // The base constructor has made the panels by now, so PanelAt has one to return.
    PanelAt(kWord).SetCaptionId(kCorrectWordCaption);
    PanelAt(kWord).SetTipId(kCorrectWordTip);
}

// Besides measuring, this makes the word meaning panel visible. Each body counts one line, as in
// LayoutPanels, so SetSegmentLines has no effect on this kind.
int32_t WordDictationTextWnd::GetHeight()
{
    PanelAt(kWordMeaning).ShowWindow(SW_SHOW);
    return ShownHeight(kSegmentMeaning, 1) + g + ShownHeight(kSegment, 1) + g + ShownHeight(kWord, 1) + g +
           ShownHeight(kWordMeaning, 1);
}

int32_t WordDictationTextWnd::GetFullHeight()
{
    PanelAt(kWordMeaning).ShowWindow(SW_SHOW);
    return OpenHeight(kSegmentMeaning, 1) + g + OpenHeight(kSegment, 1) + g + OpenHeight(kWord, 1) + g +
           OpenHeight(kWordMeaning, 1);
}

// Works from the bottom edge up, so spare height stays above the panels. With a client height of
// 200 and four folded panels of 20, the tops are 180, 158, 136 and 114. In a window shorter than
// GetHeight the upper panels run out past the top edge.
void WordDictationTextWnd::LayoutPanels()
{
    int32_t bottom = ClientHeight();
    for (const Panel panel : {kSegmentMeaning, kSegment, kWord, kWordMeaning}) {
        const int32_t height = ShownHeight(panel, 1);
        PlacePanel(panel, bottom - height, height);
        bottom -= height + g;
    }
}

void WordDictationTextWnd::UpdateTexts(int32_t)
{
    // RevealAnswer left the last item's word here; it must go before the learner sees the new
    // item.
    SetPanelText(kWord, u"");
    SetPanelText(kSegment, CurrentSegmentMarkingWord());
    SetPanelText(kSegmentMeaning, CurrentSegmentTranslation());
    SetPanelText(kWordMeaning, CurrentWordMeaning());
}

// Reads the document's current item, so it has to run before the document moves on.
void WordDictationTextWnd::RevealAnswer(int32_t) { SetPanelText(kWord, CurrentWordText()); }

void WordDictationTextWnd::ApplyFoldFlags()
{
    OpenFromFlag(kWordMeaning, kWordDictationWordMeaning);
    OpenFromFlag(kWord, kWordDictationCorrectWord);
    OpenFromFlag(kSegment, kWordDictationSegment);
    OpenFromFlag(kSegmentMeaning, kWordDictationSegmentMeaning);
}

// ---- Sentence dictation ----

SentenceDictationTextWnd::SentenceDictationTextWnd(CWnd* exercise, ExerciseScreenLink* screen, CFont* captionFont,
                                                   QVDoc* document)
    : ListSpkTextWndWindow(exercise, screen, captionFont, document)
{
    SetKindTexts("PopupSentenceDictation", false);
}

int32_t SentenceDictationTextWnd::GetHeight() { return ShownHeight(kSegmentMeaning, 1) + g + ShownHeight(kSegment, 1); }

int32_t SentenceDictationTextWnd::GetFullHeight()
{
    return OpenHeight(kSegmentMeaning, 1) + g + OpenHeight(kSegment, 1);
}

// The meaning sits on the bottom edge and the segment ends one gap above it: folded panels of 20
// in a client height of 100 start at 80 and 58.
void SentenceDictationTextWnd::LayoutPanels()
{
    HidePanel(kWord);
    HidePanel(kWordMeaning);
    const int32_t bottom = ClientHeight();
    const int32_t segmentMeaning = ShownHeight(kSegmentMeaning, 1);
    PlacePanel(kSegmentMeaning, bottom - segmentMeaning, segmentMeaning);
    const int32_t segment = ShownHeight(kSegment, 1);
    PlacePanel(kSegment, bottom - segmentMeaning - g - segment, segment);
}

// Leaves the two hidden panels with their old texts, since this kind does not place them.
void SentenceDictationTextWnd::UpdateTexts(int32_t)
{
    SetPanelText(kSegment, u"");
    SetPanelText(kSegmentMeaning, CurrentSegmentTranslation());
}

void SentenceDictationTextWnd::RevealAnswer(int32_t) { SetPanelText(kSegment, CurrentSegmentText()); }

void SentenceDictationTextWnd::ApplyFoldFlags()
{
    OpenFromFlag(kSegment, kSentenceDictationSegment);
    OpenFromFlag(kSegmentMeaning, kSentenceDictationSegmentMeaning);
}
