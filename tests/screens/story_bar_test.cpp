// The story bar with its bookmark companion, the bookmark bar and the pronunciation story bar:
// the counter, right-to-left placement, tips and commands, updates, titles without sound and the
// exercise kinds.
#include "BarTestSupport.h"

#include "platform/Geometry.h"
#include "screens/BookmarkCtl.h"
#include "screens/PronunciationStoryCtl.h"
#include "screens/StoryCtl.h"

namespace {

using bartest::BarTest;

// Holds the bars under test as owning pointers that start empty, and each test makes those it
// needs on the base fixture's main window. That window stands in for the frame: it answers the
// title direction and records the commands the bars send.
class StoryBarTest : public BarTest {
protected:
    void SetUp() override
    {
        BarTest::SetUp();
        // The word flag belongs to the StoryCtl class and not to one bar, so without this reset a
        // value left by an earlier test would decide whether the first update here counts as a
        // change.
        StoryCtl::ResetSharedWordFlag();
    }
    void TearDown() override
    {
        // The bars go before the base class tears down, since they were created on its main
        // window. The bookmark bar goes before the story bar, which is its parent window once it
        // has become the companion.
        pronunciation.reset();
        bookmark.reset();
        story.reset();
        BarTest::TearDown();
    }
    // Makes a story bar 27 pixels high with its bookmark companion. A second call destroys the
    // previous pair, so a reference from an earlier call must not be used after it.
    StoryCtl& MakeStory(int width = 700)
    {
        story = std::make_unique<StoryCtl>();
        bookmark = std::make_unique<BookmarkCtl>();
        EXPECT_TRUE(bookmark->CreateCtl(main.get(), POINT{20, 20}));
        // The story bar gets a plain pointer and the fixture keeps ownership. The companion is set
        // before the story bar's window is created.
        story->SetCompanion(bookmark.get());
        EXPECT_TRUE(story->CreateCtl(main.get(), RECT{20, 70, 20 + width, 97}));
        return *story;
    }
    // The commands the main window receives when the button is clicked.
    std::vector<WPARAM> ClickCommands(CPictBtn& button)
    {
        // Earlier commands are dropped first, so the result holds only what this click caused.
        // Pumping lets posted messages arrive before the list is read.
        main->received.clear();
        button.Click();
        platform::PumpMessages();
        return main->Commands();
    }

    std::unique_ptr<StoryCtl> story;
    std::unique_ptr<BookmarkCtl> bookmark;
    std::unique_ptr<PronunciationStoryCtl> pronunciation;
};

TEST_F(StoryBarTest, TheCounterShowsSegmentThenWordCountedFromOne)
{
    StoryCtl& s = MakeStory();
    // The word index comes first and the segment second, both counted from zero, while the text
    // shows the segment first: segment 2 and word 4 give "3 - 5".
    s.SetCounterText(4, 2);
    EXPECT_EQ(s.GetCounterText(), "3 - 5");
    EXPECT_EQ(s.CounterButton()->GetCaptionLine1(), "3 - 5");
}

TEST_F(StoryBarTest, ARightToLeftTitlePutsTheLeftArrowAfterTheAllButtonAsNextSegment)
{
    main->rightToLeft = true;
    StoryCtl& s = MakeStory();
    s.SetSoundAvailable(1);
    s.MoveTo(RECT{20, 70, 720, 97});
    const RECT all = RectIn(s.AllSegRtlButton());
    const RECT arrow = RectIn(s.PrevSegButton());
    // The order from the left is all, arrow, current segment, the mirror of a left-to-right bar,
    // with gaps of 4 pixels at this width.
    EXPECT_EQ(arrow.left, all.right + 4);
    EXPECT_EQ(RectIn(s.CurSegButton()).left, arrow.right + 4);
    EXPECT_FALSE(Visible(s.NextSegButton()));
    EXPECT_FALSE(Visible(s.AllSegButton()));
    EXPECT_EQ(s.PrevSegButton().GetTipId(), 35235);
    // The button keeps its PrevSegButton name but moves forward in a right-to-left title, so tip
    // and command are both checked.
    EXPECT_EQ(ClickCommands(s.PrevSegButton()), std::vector<WPARAM>{ID_LESSON_NEXT_SEGMENT});
    EXPECT_EQ(s.NextSegButton().GetTipId(), 35234);

    // The state begins with word and segment, then the segment edge. Edge 0 keeps the forward
    // arrow, and edge 1 below takes it away.
    s.UpdateNavButtons(StoryNavState{0, 3, 0, 0, 1});
    EXPECT_TRUE(Visible(s.PrevSegButton()));
    s.UpdateNavButtons(StoryNavState{0, 9, 1, 0, 1});  // the last segment
    EXPECT_FALSE(Visible(s.PrevSegButton()));
    EXPECT_FALSE(Visible(s.NextSegButton()));
}

TEST_F(StoryBarTest, ALeftToRightTitleKeepsItsArrowsAndCommands)
{
    StoryCtl& s = MakeStory();
    s.SetSoundAvailable(1);
    s.MoveTo(RECT{20, 70, 720, 97});
    EXPECT_EQ(RectIn(s.NextSegButton()).left, RectIn(s.CurSegButton()).right + 4);
    EXPECT_EQ(RectIn(s.AllSegButton()).left, RectIn(s.NextSegButton()).right + 4);
    EXPECT_FALSE(Visible(s.PrevSegButton()));
    EXPECT_FALSE(Visible(s.AllSegRtlButton()));
    EXPECT_EQ(ClickCommands(s.NextSegButton()), std::vector<WPARAM>{ID_LESSON_NEXT_SEGMENT});
    // With the segment edge and the value after it both 1, the next-word button goes as well as
    // the two segment buttons.
    s.UpdateNavButtons(StoryNavState{0, 9, 1, 1, 1});
    EXPECT_FALSE(Visible(s.NextSegButton()));
    EXPECT_FALSE(Visible(s.AllSegButton()));
    EXPECT_FALSE(Visible(s.NextWordButton()));
    // The companion stands inside the bar before the magnify button.
    EXPECT_EQ(bookmark->GetParent(), story.get());
    EXPECT_GT(RectIn(*bookmark).left, RectIn(s.AllWordButton()).right);
    EXPECT_LT(RectIn(*bookmark).right, RectIn(*s.MagnifyButton()).left);
    EXPECT_TRUE(Visible(*bookmark));
}

TEST_F(StoryBarTest, TwoUpdatesAtEdge1000WithTheSameWordFlagOnlyChangeTheCounter)
{
    StoryCtl& s = MakeStory();
    s.SetSoundAvailable(1);
    // Sets the shared word flag to 1, the value the following updates are compared with.
    s.UpdateNavButtons(StoryNavState{0, 0, 0, 0, 1});
    // State 4 hides these two buttons and so marks them: an update that set the button states
    // again would bring them back.
    s.SetNextSegBtnState(4);
    s.SetCurWordBtnState(4);
    const int directions = main->directionQuestions;
    // Word 2 of segment 5 reads "6 - 3". The hidden buttons prove that nothing but the counter was
    // touched.
    s.UpdateNavButtons(StoryNavState{2, 5, StoryCtl::kEdgeUnchanged, 0, 1});
    EXPECT_FALSE(Visible(s.NextSegButton()));
    EXPECT_FALSE(Visible(s.CurWordButton()));
    EXPECT_EQ(s.GetCounterText(), "6 - 3");
    s.UpdateNavButtons(StoryNavState{3, 5, StoryCtl::kEdgeUnchanged, 0, 1});
    EXPECT_FALSE(Visible(s.NextSegButton()));
    EXPECT_EQ(s.GetCounterText(), "6 - 4");
    EXPECT_GT(main->directionQuestions, directions);  // asked every time, never cached
    // A changed word flag at edge 1000 resets the segment buttons as an edge above 10 does.
    s.UpdateNavButtons(StoryNavState{3, 5, StoryCtl::kEdgeUnchanged, 0, 0});
    EXPECT_TRUE(Visible(s.NextSegButton()));
    EXPECT_FALSE(Visible(s.CurWordButton()));
}

TEST_F(StoryBarTest, ATitleWithoutSoundMakesPushButtonsAndAppliesOnlyStateZero)
{
    StoryCtl& s = MakeStory();
    EXPECT_FALSE(s.IsSoundAvailable());
    EXPECT_EQ(s.NextSegButton().GetButtonMode(), 0);
    EXPECT_FALSE(Visible(s.SlowToggle()));
    // Without sound any state but 0 is ignored, so the button stays at 0.
    s.SetNextSegBtnState(1);
    EXPECT_EQ(s.NextSegButton().GetState(), 0);
    s.SetSoundAvailable(1);
    EXPECT_EQ(s.NextSegButton().GetButtonMode(), 3);
    EXPECT_TRUE(Visible(s.SlowToggle()));
    // Only the value 1 means that sound is available; 2 counts as a title without sound.
    s.SetSoundAvailable(2);
    EXPECT_FALSE(s.IsSoundAvailable());
    s.SetSoundAvailable(1);
    s.SetNextSegBtnState(4);
    EXPECT_FALSE(Visible(s.NextSegButton()));
    // The button is still hidden from state 4 when sound goes. The next 4 is ignored and the 0 is
    // applied, so it ends up shown.
    s.SetSoundAvailable(0);
    s.SetNextSegBtnState(4);
    s.SetNextSegBtnState(0);
    EXPECT_TRUE(Visible(s.NextSegButton()));
}

TEST_F(StoryBarTest, ANarrowBarShrinksTheGapsToOnePixel)
{
    StoryCtl& s = MakeStory(300);
    s.SetSoundAvailable(1);
    s.MoveTo(RECT{0, 0, 300, 27});
    EXPECT_EQ(RectIn(s.NextSegButton()).left, RectIn(s.CurSegButton()).right + 1);
    // This replaces the 300 pixel bar, so s is dead from here on and only wide may be used.
    StoryCtl& wide = MakeStory(900);
    wide.SetSoundAvailable(1);
    EXPECT_EQ(RectIn(wide.NextSegButton()).left, RectIn(wide.CurSegButton()).right + 4);
}

// The parameter is the width of the bar in pixels.
class StoryBarWidth : public StoryBarTest, public ::testing::WithParamInterface<int> {};

// The story bar of an 800 x 600 reading screen is under 500 pixels wide: a bar too narrow for all
// its buttons leaves some out instead of laying them over each other or past its edge.
TEST_P(StoryBarWidth, NoTwoButtonsOverlapAndNoneLeavesTheBar)
{
    StoryCtl& s = MakeStory(GetParam());
    s.SetSoundAvailable(1);
    s.MoveTo(RECT{0, 0, GetParam(), 27});
    ExpectShownButtonsApartWithin(s, GetParam(), 7u);
}

// 420 and 496 lie below the 500 pixels of the small reading screen, and the other widths cover
// bars with more room.
INSTANTIATE_TEST_SUITE_P(Widths, StoryBarWidth, ::testing::Values(420, 496, 600, 766, 900));

// ---- Bookmark bar ----

TEST_F(StoryBarTest, TheBookmarkArrowsFollowTheTitleDirection)
{
    for (bool rtl : {false, true}) {
        main->rightToLeft = rtl;
        bookmark = std::make_unique<BookmarkCtl>();
        ASSERT_TRUE(bookmark->CreateCtl(main.get(), POINT{20, 20}));
        // The second argument disables the way back, whichever button that is: PrevButton in a
        // left-to-right title, NextButton in a right-to-left one.
        bookmark->ShowBookmarkState(false, true, false);
        CPictBtn& disabled = rtl ? bookmark->NextButton() : bookmark->PrevButton();
        CPictBtn& enabled = rtl ? bookmark->PrevButton() : bookmark->NextButton();
        EXPECT_EQ(disabled.GetState(), 4) << rtl;
        EXPECT_TRUE(Visible(disabled)) << rtl;  // shown disabled, not hidden
        EXPECT_EQ(enabled.GetState(), 0) << rtl;
        // Both arrows are enabled again first, because PrevButton is the disabled one in the
        // left-to-right round and is clicked next.
        bookmark->ShowBookmarkState(false, false, false);
        EXPECT_EQ(ClickCommands(bookmark->PrevButton()),
                  std::vector<WPARAM>{static_cast<WPARAM>(rtl ? ID_NEXT_BOOKMARK_BUTTON : ID_PREVIOUS_BOOKMARK_MENU)});
        EXPECT_EQ(bookmark->PrevButton().GetTipId(), rtl ? 35260 : 35233);
    }
}

TEST_F(StoryBarTest, TheBookmarkToggleShowsCheckedAndSendsItsCommand)
{
    bookmark = std::make_unique<BookmarkCtl>();
    ASSERT_TRUE(bookmark->CreateCtl(main.get(), POINT{20, 20}));
    const RECT prev = RectIn(bookmark->PrevButton());
    EXPECT_EQ(RectIn(bookmark->ToggleButton()).left, prev.right + 2);
    EXPECT_EQ(RectIn(bookmark->NextButton()).left, RectIn(bookmark->ToggleButton()).right + 2);
    // The bar ends exactly at its last button, with no margin added.
    EXPECT_EQ(bookmark->GetBarWidth(), RectIn(bookmark->NextButton()).right);
    bookmark->ShowBookmarkState(true, false, false);
    EXPECT_EQ(bookmark->ToggleButton().GetState(), 8);
    EXPECT_EQ(bookmark->PrevButton().GetState(), 0);
    EXPECT_EQ(bookmark->NextButton().GetState(), 0);
    EXPECT_EQ(ClickCommands(bookmark->ToggleButton()), std::vector<WPARAM>{ID_TOGGLE_BOOKMARK_BUTTON});
    EXPECT_EQ(bookmark->ToggleButton().GetState(), 0);  // flipped at once
}

// ---- Pronunciation story bar ----

TEST_F(StoryBarTest, TheExerciseKindChoosesThePlayButtonsAndTheCounter)
{
    struct Case {
        int kind;
        bool sentence;
        bool word;
        bool clickable;
        int counterState;
    };
    // Kind 0 offers both play buttons, 1 and 3 only the word, 2 and 4 only the sentence, and 5
    // neither. Kind 5 leaves the counter in state 0 although it does not react, so the counter's
    // look alone does not tell whether it is clickable.
    for (const Case c :
         {Case{0, true, true, true, 0}, Case{1, false, true, false, 4}, Case{3, false, true, false, 4},
          Case{2, true, false, false, 4}, Case{4, true, false, false, 4}, Case{5, false, false, false, 0}}) {
        pronunciation = std::make_unique<PronunciationStoryCtl>();
        ASSERT_TRUE(pronunciation->CreateCtl(main.get(), RECT{0, 0, 600, 27}));
        pronunciation->SetSoundAvailable(1);
        pronunciation->SetExerciseKind(c.kind);
        EXPECT_EQ(Visible(pronunciation->CurSegButton()), c.sentence) << c.kind;
        EXPECT_EQ(Visible(pronunciation->CurWordButton()), c.word) << c.kind;
        // State 4 disables the counter without hiding it, unlike the segment and word buttons of
        // the story bar.
        EXPECT_TRUE(Visible(*pronunciation->CounterButton())) << c.kind;
        EXPECT_EQ(pronunciation->IsCounterClickable(), c.clickable) << c.kind;
        EXPECT_EQ(pronunciation->CounterButton()->GetState(), c.counterState) << c.kind;
        for (CWnd* hidden : std::initializer_list<CWnd*>{
                 &pronunciation->NextSegButton(), &pronunciation->AllSegButton(), &pronunciation->NextWordButton(),
                 &pronunciation->AllWordButton(), pronunciation->MagnifyButton()})
            EXPECT_FALSE(Visible(*hidden)) << c.kind;
        main->received.clear();
        // The command goes straight to the bar, past the counter button and its state, so this
        // tests the bar's own decision: it passes the command to the main window for kind 0 and
        // swallows it for the others.
        pronunciation->SendMessage(WM_COMMAND, ID_GO_TO_SEGMENT_BUTTON, 0);
        EXPECT_EQ(main->Commands(), c.clickable ? std::vector<WPARAM>{ID_GO_TO_SEGMENT_BUTTON} : std::vector<WPARAM>{})
            << c.kind;
    }
}

TEST_F(StoryBarTest, TheFreeExerciseCounterClickOpensTheGoToSegmentDialog)
{
    pronunciation = std::make_unique<PronunciationStoryCtl>();
    ASSERT_TRUE(pronunciation->CreateCtl(main.get(), RECT{0, 0, 600, 27}));
    pronunciation->SetExerciseKind(0);
    // The counter reports to the bar and not to the main window, which gives the bar the chance to
    // hold the command back. The click below therefore travels from button to bar to main window.
    EXPECT_EQ(pronunciation->CounterButton()->GetNotifyWindow(), pronunciation.get());
    EXPECT_EQ(ClickCommands(*pronunciation->CounterButton()), std::vector<WPARAM>{ID_GO_TO_SEGMENT_BUTTON});
    const RECT word = RectIn(pronunciation->CurWordButton());
    // The word button starts at three quarters of the 600 pixels, at 450, and the reported bar
    // width ends at that button's right edge instead of at 600.
    EXPECT_EQ(word.left, 3 * 600 / 4);
    EXPECT_EQ(pronunciation->GetBarWidth(), word.right);
}

}  // namespace
