// The translation help window on titles made by the title writer: the word line in both title
// directions, the phrase note and its caption, filling once per word, the fold toggles with the
// help-settings flag, the three arrangements and the preferred height.
#include "LessonPanelTestSupport.h"

#include "foundation/AppGlobals.h"
#include "screens/LessonPanelIds.h"
#include "screens/TranslationHelpWindow.h"
#include "ui/UnicodeStatic.h"

namespace {

using paneltest::PanelTest;
using paneltest::Units;

// Each word covers one shape of the help text: "casa" has a form and a percent note, "w" has angle
// brackets in its meaning and a one-character note, "solo" has neither form nor group, and "dos"
// stands in a second segment, so that a change of word also shows as a change of segment.
const char* const kTitle = R"(
version 3
language "Spanish"
target "English"
group 0 "%abc"
group 1 "x"
segment "The house"
word "casa" meaning "house" form "casa" group 0
space
word "w" meaning "<m>" form "f" group 1
space
word "solo" meaning "alone"
segment "Second"
word "dos" meaning "two"
)";

// Keeps one help window on the title above. A test makes a word current, asks the window to fill,
// and reads the panes back; what the window reports to its parent is read from the main window's
// record, and fold flags and preferences from the frame.
class TranslationHelpTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        OpenTitle(kTitle);
        window = std::make_unique<TranslationHelpWindow>();
        ASSERT_TRUE(window->CreatePanel(main.get()));
        // CreatePanel leaves the window hidden, and a hidden window fills no panes, so without
        // this the text tests would read empty strings.
        window->Show(SW_SHOW);
        window->MoveTo(RECT{20, 300, 520, 500});
    }
    void TearDown() override
    {
        // The window goes before the base class takes down the main window it was created on. The
        // open flag and the two languages are global, so they are put back for the next test.
        window.reset();
        SetTitleOpenFlag(false);
        SetTitleLanguages(-1, -1);
        PanelTest::TearDown();
    }
    std::u16string TextOf(UnicodeStatic* pane)
    {
        UnicodeString text;
        pane->GetText(text);
        return Units(text);
    }
    // Makes the word current and fills the window for it.
    void FillFor(const std::u16string& word)
    {
        const int32_t item = FindWord(word);
        ASSERT_GE(item, 0);
        // The text is read from the document's current item; the number given to UpdateForWord
        // tells whether the word has changed. Both must therefore be set, and the current item
        // first.
        document->SetCurrentItem(item);
        window->UpdateForWord(1, item);
    }
    // The main window receives other commands too; tests that count layout notices use this list
    // so that those do not disturb the number.
    std::vector<WPARAM> LayoutNotices() const
    {
        std::vector<WPARAM> notices;
        for (WPARAM id : main->Commands())
            if (id == ID_PANEL_LAYOUT_CHANGED)
                notices.push_back(id);
        return notices;
    }

    std::unique_ptr<TranslationHelpWindow> window;
};

TEST_F(TranslationHelpTest, TheWordLineJoinsWordFormAndMeaning)
{
    FillFor(u"casa");
    // With a form the line has two spaces before the dash, without one a single space, as "solo -
    // alone" below shows.
    EXPECT_EQ(TextOf(window->WordPane()), u"casa [casa]  - house");
    EXPECT_EQ(TextOf(window->SegmentPane()), u"The house");
    FillFor(u"solo");
    EXPECT_EQ(TextOf(window->WordPane()), u"solo - alone");
}

TEST_F(TranslationHelpTest, ARightToLeftTitleMirrorsTheBracketsAndTheAngledMeaning)
{
    // In a right-to-left title the characters themselves are swapped, [f] to ]f[ and <m> to >m<,
    // and the line ends in a space.
    frame->rightToLeft = true;
    FillFor(u"w");
    EXPECT_EQ(TextOf(window->WordPane()), u"w ]f[  - >m< ");
    // The same meaning in a left-to-right title stays as written.
    frame->rightToLeft = false;
    // The word is the same as before, so without clearing the update would be skipped and the
    // mirrored line would stay.
    window->ClearTexts();
    window->UpdateForWord(1, FindWord(u"w"));
    EXPECT_EQ(TextOf(window->WordPane()), u"w [f]  - <m>");
}

TEST_F(TranslationHelpTest, APercentNoteShowsItsRestUnderThePhraseNoteCaption)
{
    FillFor(u"casa");
    // The group's note is "%abc": the percent sign selects the phrase note caption and is not
    // shown itself.
    EXPECT_EQ(TextOf(window->PhrasePane()), u"abc");
    EXPECT_EQ(window->GetPhraseCaption(), static_cast<int>(lessonids::kCaptionPhraseNote));
    EXPECT_EQ(window->PhraseLabelWnd()->GetCaptionId(), lessonids::kCaptionPhraseNote);
    // A one-character note shows nothing, under the phrase caption.
    FillFor(u"w");
    EXPECT_EQ(TextOf(window->PhrasePane()), u"");
    EXPECT_EQ(window->PhraseLabelWnd()->GetCaptionId(), lessonids::kCaptionPhrase);
    // A word in no group: empty, phrase caption.
    FillFor(u"solo");
    EXPECT_EQ(TextOf(window->PhrasePane()), u"");
    EXPECT_EQ(window->GetPhraseCaption(), static_cast<int>(lessonids::kCaptionPhrase));
}

TEST_F(TranslationHelpTest, TheSameWordFillsOnceUntilALayoutOrClearTexts)
{
    const int32_t casa = FindWord(u"casa");
    FillFor(u"casa");
    // The current item moves to another word while the old number is passed on purpose: if the
    // window read the document again, "dos" would appear.
    document->SetCurrentItem(FindWord(u"dos"));
    window->UpdateForWord(1, casa);  // the same word: nothing is read
    EXPECT_EQ(TextOf(window->WordPane()), u"casa [casa]  - house");
    window->ClearTexts();
    EXPECT_EQ(TextOf(window->WordPane()), u"");
    // No item has the index -1, so after ClearTexts the next update fills whichever word it is
    // given.
    EXPECT_EQ(window->GetLastWord(), -1);
    window->UpdateForWord(1, casa);
    // Passing casa's number yet getting "dos" shows that the text comes from the current item and
    // not from the argument.
    EXPECT_EQ(TextOf(window->WordPane()), u"dos - two");
    EXPECT_EQ(TextOf(window->SegmentPane()), u"Second");
    // A layout forgets the word too.
    document->SetCurrentItem(casa);
    window->UpdateForWord(1, casa);
    EXPECT_EQ(TextOf(window->WordPane()), u"dos - two");
    // The update just before was skipped because the number was unchanged; after a layout the same
    // call fills again.
    window->Relayout();
    window->UpdateForWord(1, casa);
    EXPECT_EQ(TextOf(window->WordPane()), u"casa [casa]  - house");
    // The window's own message fills too, answering 1.
    window->ClearTexts();
    EXPECT_EQ(window->SendMessage(WM_HELP_UPDATE_WORD, 0, casa), 1);
    EXPECT_EQ(TextOf(window->SegmentPane()), u"The house");
    EXPECT_EQ(TextOf(window->WordPane()), u"");  // full 0: the segment only
}

TEST_F(TranslationHelpTest, AHiddenWindowRemembersTheWordButShowsNothing)
{
    window->Show(SW_HIDE);
    const int32_t casa = FindWord(u"casa");
    document->SetCurrentItem(casa);
    window->UpdateForWord(1, casa);
    // The number is stored even though nothing is written. That is why the update after showing
    // the window is skipped as a repeat and the pane stays empty until a layout or ClearTexts.
    EXPECT_EQ(window->GetLastWord(), casa);
    EXPECT_EQ(TextOf(window->WordPane()), u"");
    window->Show(SW_SHOW);
    window->UpdateForWord(1, casa);
    EXPECT_EQ(TextOf(window->WordPane()), u"");
}

TEST_F(TranslationHelpTest, ForcedHelpSettingsStopOnlyTheSegmentToggle)
{
    frame->mayChange = false;
    // The permission reaches the toggle button at a layout, so it must follow the change of the
    // flag.
    window->Relayout();
    EXPECT_EQ(window->SegmentLabelWnd()->ToggleButton().GetState(), 4);
    EXPECT_EQ(window->SegmentLabelWnd()->ToggleButton().GetTipId(), 0);
    const bool segmentOpen = window->SegmentLabelWnd()->IsOpen();
    // Drops what the layout itself may have sent, so that the notices counted below come from the
    // toggles alone.
    main->received.clear();
    window->SendMessage(WM_COMMAND, lessonids::kSegSoundToggle, 0);
    EXPECT_EQ(window->SegmentLabelWnd()->IsOpen(), segmentOpen);
    EXPECT_TRUE(LayoutNotices().empty());
    // The word and phrase toggles still fold and open.
    const bool phraseOpen = window->PhraseLabelWnd()->IsOpen();
    window->SendMessage(WM_COMMAND, lessonids::kWordSoundToggle, 0);
    window->SendMessage(WM_COMMAND, lessonids::kPhraseToggle, 0);
    EXPECT_FALSE(window->WordLabelWnd()->IsOpen());
    EXPECT_NE(window->PhraseLabelWnd()->IsOpen(), phraseOpen);
    // One notice for the word toggle and one for the phrase toggle; the refused segment toggle
    // added none.
    EXPECT_EQ(LayoutNotices().size(), 2u);
}

TEST_F(TranslationHelpTest, AFoldStoresThePreferenceAndTheArrangementsFlags)
{
    // Reading: the segment part's flags 2 and 0.
    ASSERT_TRUE(window->SegmentLabelWnd()->IsOpen());
    window->ToggleSegments();
    EXPECT_FALSE(window->SegmentLabelWnd()->IsOpen());
    EXPECT_EQ(frame->prefs.mSegments, 0);
    EXPECT_EQ(frame->folds[2], 0);
    EXPECT_EQ(frame->folds[0], 0);
    // A flag of another part keeps its value: the fold writes just the flags named above.
    EXPECT_EQ(frame->folds[5], 1);
    EXPECT_FALSE(window->SegmentPane()->IsWindowVisible());
    EXPECT_EQ(LayoutNotices().size(), 1u);
    // Listen-and-speak: the word part's flag 6 only; the phrase part sets no flag there.
    window->SetScreenMode(TranslationPanel::kListenSpeak, 58);
    // The layout loads the flags of the new arrangement into the labels, so the toggle after it
    // starts from the listen-and-speak state.
    window->Relayout();
    window->ToggleWordMeaning();
    EXPECT_EQ(frame->folds[6], 0);
    EXPECT_EQ(frame->folds[3], 1);
    EXPECT_EQ(frame->prefs.mWordMeaning, 0);
    window->TogglePhraseInfo();
    // Folding the phrase part here still changes the label, but this flag must keep its 1.
    EXPECT_EQ(frame->folds[4], 1);
    // The arrangement's flags come back into the labels at the next layout.
    window->SetScreenMode(TranslationPanel::kReading, 58);
    window->Relayout();
    // The segment flag is still 0 from the first fold, so that part returns folded. The word part
    // was folded in the other arrangement only, so its reading flag is 1 and it opens again,
    // taking the preference back to 1 with it.
    EXPECT_FALSE(window->SegmentLabelWnd()->IsOpen());
    EXPECT_TRUE(window->WordLabelWnd()->IsOpen());
    EXPECT_EQ(frame->prefs.mWordMeaning, 1);
}

TEST_F(TranslationHelpTest, ThePreferencesOpenOrFoldEachPart)
{
    LearnerPreferences prefs;
    prefs.mSegments = 0;
    prefs.mWordMeaning = 1;
    prefs.mPhraseInfo = 0;
    // Zero folds a part and one opens it. The parts get different values so that a mix-up between
    // them would show.
    window->ApplyPreferences(prefs);
    EXPECT_FALSE(window->SegmentLabelWnd()->IsOpen());
    EXPECT_FALSE(window->SegmentPane()->IsWindowVisible());
    EXPECT_TRUE(window->WordLabelWnd()->IsOpen());
    EXPECT_FALSE(window->PhraseLabelWnd()->IsOpen());
    EXPECT_EQ(window->PhraseLabelWnd()->ToggleButton().GetState(), 8);
}

// A word with its form and meaning often takes two lines: the word pane has room for them,
// whether or not the title's two languages are the same.
TEST_F(TranslationHelpTest, TheReadingLayoutGrowsUpFromTheBottomWithTwoLinesForTheWord)
{
    // A pane needs four pixels more per line than the text itself, so heights are counted in this
    // unit.
    const int lineHeight = window->SegmentPane()->GetLineHeight() + 4;
    window->MoveTo(RECT{20, 300, 520, 500});
    const RECT* placement = window->GetRect();
    EXPECT_EQ(placement->bottom, 500);
    // The bottom edge is held and the top follows from the content: for a content height of 170, a
    // bottom of 500 gives a top of 330, whatever top MoveTo was given.
    EXPECT_EQ(placement->bottom - placement->top, window->GetContentHeight());
    RECT word;
    window->WordPane()->GetWindowRect(&word);
    EXPECT_EQ(word.bottom - word.top, 2 * lineHeight);
    const int differentLanguages = window->GetContentHeight();
    SetTitleLanguages(3, 3);
    SetTitleOpenFlag(true);
    // Makes sure the globals really turned this into a same-language title; otherwise the
    // comparison below would measure the first case twice.
    ASSERT_TRUE(IsSameLanguageTitle());
    window->MoveTo(RECT{20, 300, 520, 500});
    EXPECT_EQ(window->GetContentHeight(), differentLanguages);
    // Folded, the word part adds nothing.
    window->ToggleWordMeaning();
    window->MoveTo(RECT{20, 300, 520, 500});
    // The folded part loses its pane of two lines while its label keeps its place.
    EXPECT_EQ(window->GetContentHeight(), differentLanguages - 2 * lineHeight);
}

// The phrase label's window is taller than its picture and reaches into the phrase pane below
// it: the pane lies above the label, so the label never paints over the top of its text.
TEST_F(TranslationHelpTest, ThePhrasePaneLiesAboveThePhraseLabelItOverlaps)
{
    LearnerPreferences prefs;
    prefs.mSegments = 1;
    prefs.mWordMeaning = 1;
    prefs.mPhraseInfo = 1;
    window->ApplyPreferences(prefs);
    window->MoveTo(RECT{20, 300, 520, 500});
    ASSERT_TRUE(window->PhraseLabelWnd()->IsOpen());
    RECT label = bartest::BarTest::RectIn(*window->PhraseLabelWnd());
    RECT pane = bartest::BarTest::RectIn(*window->PhrasePane());
    RECT both;
    // The order of the two windows matters only where they overlap, so the overlap itself is
    // required first.
    ASSERT_TRUE(IntersectRect(&both, &label, &pane));
    CWnd* first = nullptr;
    // GetTopWindow gives the uppermost child and GetNextWindow goes downwards, so whichever of the
    // two is met first lies above the other.
    for (CWnd* child = window->GetTopWindow(); child && !first; child = child->GetNextWindow())
        if (child == window->PhrasePane() || child == window->PhraseLabelWnd())
            first = child;
    EXPECT_EQ(first, window->PhrasePane());
}

TEST_F(TranslationHelpTest, ColumnPercentZeroHidesTheTheaterSegmentColumn)
{
    window->SetScreenMode(TranslationPanel::kTheater, 0);
    window->MoveTo(RECT{0, 300, 600, 420});
    EXPECT_FALSE(window->SegmentLabelWnd()->IsWindowVisible());
    EXPECT_FALSE(window->SegmentPane()->IsWindowVisible());
    EXPECT_FALSE(window->PhraseLabelWnd()->IsWindowVisible());
    // With no segment column the word part starts at the window's left margin of 10.
    EXPECT_EQ(bartest::BarTest::RectIn(*window->WordLabelWnd()).left, 10);
    // The current sound buttons show in the theater arrangement.
    EXPECT_TRUE(window->WordLabelWnd()->IsSecondButtonShown());
    window->SetScreenMode(TranslationPanel::kTheater, 50);
    window->MoveTo(RECT{0, 300, 600, 420});
    EXPECT_TRUE(window->SegmentLabelWnd()->IsWindowVisible());
    // Half of the 600 pixels puts the column border at 300: the word label begins 10 to the right
    // of it, and the segment label ends at 302.
    EXPECT_EQ(bartest::BarTest::RectIn(*window->WordLabelWnd()).left, 310);
    EXPECT_EQ(bartest::BarTest::RectIn(*window->SegmentLabelWnd()).right, 302);
}

TEST_F(TranslationHelpTest, ThePreferredHeightFollowsTheArrangementAndTheFolds)
{
    const int label = window->PlainSegmentLabelWnd()->GetHeight();
    const int lineHeight = window->SegmentPane()->GetLineHeight() + 4;
    // As an example, a label height of 20 and a line of 18 give 18 + 80 + 36 = 134 here, 20 + 36 =
    // 56 in the theater, 8 + 20 = 28 there with both parts folded, and 18 + 40 + 36 = 94 for
    // listen-and-speak.
    EXPECT_EQ(window->GetPreferredHeight(), 18 + 4 * label + 2 * lineHeight);
    window->SetScreenMode(TranslationPanel::kTheater, 58);
    EXPECT_EQ(window->GetPreferredHeight(), label + 2 * lineHeight);
    // The flags change in the frame with no layout in between, so the height must be worked out
    // from the frame's flags at the time of the call and not from the labels.
    frame->folds[0] = 0;
    frame->folds[1] = 0;
    EXPECT_EQ(window->GetPreferredHeight(), 8 + label);
    window->SetScreenMode(TranslationPanel::kListenSpeak, 58);
    window->SetLineCount(1);
    EXPECT_EQ(window->GetPreferredHeight(), 18 + 2 * label + 2 * lineHeight);
}

TEST_F(TranslationHelpTest, SoundButtonStatesFollowTheFrame)
{
    // In the checks below a button that may be used has state 0 and one that may not has state 4;
    // mixed values show that each argument reaches its own button.
    window->SetSoundButtonsState(true, false, false, true);
    EXPECT_EQ(window->WordLabelWnd()->CurrentButton()->GetState(), 0);
    EXPECT_EQ(window->WordLabelWnd()->NextButton()->GetState(), 4);
    EXPECT_EQ(window->SegmentLabelWnd()->CurrentButton()->GetState(), 4);
    EXPECT_EQ(window->SegmentLabelWnd()->NextButton()->GetState(), 0);
    window->SetWordPlayState(1);
    EXPECT_EQ(window->WordLabelWnd()->CurrentButton()->GetState(), 1);
    window->EnableSoundButtons();
    EXPECT_EQ(window->WordLabelWnd()->CurrentButton()->GetState(), 0);
    EXPECT_EQ(window->SegmentLabelWnd()->CurrentButton()->GetState(), 0);
    // EnableSoundButtons brings back the two current-sound buttons only; the next button of the
    // word stays off.
    EXPECT_EQ(window->WordLabelWnd()->NextButton()->GetState(), 4);
    window->SetSegmentStepState(1);
    EXPECT_EQ(window->SegmentLabelWnd()->NextButton()->GetState(), 1);
    // The step state goes to the left-to-right and the right-to-left button alike, so both look
    // the same whichever of them is in use.
    EXPECT_EQ(window->SegmentLabelWnd()->NextRtlButton()->GetState(), 1);
}

TEST_F(TranslationHelpTest, CaptionsFollowWhetherTheTitlesLanguagesAreEqual)
{
    window->SetLabelCaptions();
    EXPECT_EQ(window->SegmentLabelWnd()->GetCaptionId(), lessonids::kCaptionSegmentMeaning);
    EXPECT_EQ(window->WordLabelWnd()->GetCaptionId(), lessonids::kCaptionWordAndMeaning);
    EXPECT_EQ(window->PlainSegmentLabelWnd()->GetCaptionId(), lessonids::kCaptionPlainSegment);
    SetTitleLanguages(3, 3);
    SetTitleOpenFlag(true);
    // The captions are chosen during this call from the global languages, so it is repeated after
    // they change; the toggle's tip changes with them.
    window->SetLabelCaptions();
    EXPECT_EQ(window->SegmentLabelWnd()->GetCaptionId(), lessonids::kCaptionSegmentExplanation);
    EXPECT_EQ(window->WordLabelWnd()->GetCaptionId(), lessonids::kCaptionWordMeaning);
    EXPECT_EQ(window->WordLabelWnd()->ToggleButton().GetTipId(), lessonids::kTipWordExplanation);
}

TEST_F(TranslationHelpTest, TheFrameCreatesItByItsClassName)
{
    // The class is found by its name at run time, so this fails if the class is not registered
    // under that name. The caller owns the object and deletes it through CObject.
    CObject* made = CRuntimeClass::CreateObject(kTranslationHelpClass);
    auto* panel = dynamic_cast<TranslationPanel*>(made);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->CreatePanel(main.get()));
    EXPECT_FALSE(panel->GetPanelWindow()->IsWindowVisible());
    delete made;
}

}  // namespace
