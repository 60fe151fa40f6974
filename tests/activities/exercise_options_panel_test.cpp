// The listen-and-speak options panel on a writer-made title of 50 segments: the count buttons by
// edition, the range buttons and what they write into the from and to boxes, the range check with
// its beeps and corrections, the pages and their texts, the check-word label's limit and the Start
// command to the owner screen.
#include "screens/ActivityExchangeRecord.h"
#include "activities/CFromToBox.h"
#include "activities/DictationRangeSettings.h"
#include "activities/screens/ListenSpeakOptionsPanel.h"

#include "QVData/QVDoc.h"
#include "foundation/AppGlobals.h"
#include "platform/ObjectIds.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "tests/QVData/QVDataTestUtil.h"
#include "tests/activities/ListenSpeakTestSupport.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/bitmap/Image.h"
#include "ui/controls/GradientBoxBtn.h"
#include "ui/controls/PictBtn.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using listenspeaktest::StringOf;
using Panel = ListenSpeakOptionsPanel;

// The tests act on the panel through commands and read the result from its boxes, buttons and
// getters. What the panel reports to its owner arrives at screen and is read from the log.
class OptionsPanelTest : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Image::ResetSharedState();
        platform::MessageBoxScript::Start();
        paletteImage = std::make_unique<Image>(GetAppDirectory() + "KestrelBitmaps/MissingBitmap.bmp", &palette);
        SetButtonPalette(&palette);
        doc.Open(folder.WriteTitle("N.QV6", listenspeaktest::NumberedTitle(50)));
        // The position counts from 0, while the boxes count segments from 1, so up to the current
        // segment ends at 13.
        doc.SetCurrentItem(12);  // the word of segment 12: the 13th
        screen = Top("screen", RECT{0, 0, 800, 600});
        screen->watched = {WM_COMMAND};
        app.m_pMainWnd = screen;
    }
    void TearDown() override
    {
        // The panel was given pointers to the record and the document, so it goes before anything
        // it may still refer to.
        panel.reset();
        // The id leads to the string's character buffer and must be withdrawn before the string is
        // destroyed.
        platform::ForgetObjectId(listName.data());
        app.m_pMainWnd = nullptr;
        // The edition is global; without this, a test of edition 400 would change the panels of
        // the tests after it.
        SetEditionCode(1000);
        SetButtonPalette(nullptr);
        paletteImage.reset();
        Image::ResetSharedState();
        platform::MessageBoxScript::Stop();
        WindowTest::TearDown();
    }

    Panel& Make(int edition = 1000)
    {
        // Set before the panel is built, because the edition decides the starting count and
        // whether there are count buttons.
        SetEditionCode(edition);
        panel = std::make_unique<Panel>(&record, &doc, nullptr, nullptr, nullptr);
        EXPECT_TRUE(
            panel->Create(nullptr, "ListenSpeakIntro", WS_CHILD | WS_VISIBLE, RECT{270, 60, 770, 500}, screen, 0));
        // The controls must exist before SetPage, which fills the boxes and shows or hides them.
        // The rectangle above gives the panel 500 by 440 pixels, the numbers used in the layout
        // test.
        panel->CreateControls(Panel::kIntroPage, nullptr);
        panel->SetPage(Panel::kIntroPage);
        return *panel;
    }
    void Command(UINT id) { panel->SendMessage(WM_COMMAND, id, 0); }
    std::pair<std::string, std::string> Boxes() const
    {
        return {panel->FromBox().GetWindowTextString(), panel->ToBox().GetWindowTextString()};
    }
    // The position in the list is the range mode: entire title, up to current, from-to and check
    // words. Exactly one entry should be 1.
    std::vector<int> RangeStates() const
    {
        std::vector<int> states;
        for (int i = 0; i < 4; ++i)
            states.push_back(panel->RangeButton(i).GetState());
        return states;
    }
    // A running total for the test, so callers take the difference around the step they check.
    size_t Beeps() const { return platform::MessageBoxScript::Beeps().size(); }
    std::vector<std::string> ScreenCommands() const
    {
        std::vector<std::string> out;
        // For a notification from a control the high word holds its code. Keeping those with zero
        // leaves the plain commands, whose wParam is then the id itself.
        for (const testsupport::Sent& s : log)
            if (s.message == WM_COMMAND && HIWORD(s.wParam) == 0)
                out.push_back(std::to_string(s.wParam));
        return out;
    }

    CWinApp app;
    qvdata_test::TempFolder folder;
    CPalette palette;
    std::unique_ptr<Image> paletteImage;
    QVDoc doc;
    ActivityExchangeRecord record;
    // The record holds just an id for this text, so the string has to live as long as the panel
    // that reads it.
    std::string listName;
    testsupport::RecordingWnd* screen = nullptr;
    std::unique_ptr<Panel> panel;
};

// ---- Counts by edition ----

TEST_F(OptionsPanelTest, ANewPanelHoldsTwentyInTheLocalEdition)
{
    Panel& p = Make(1000);
    EXPECT_EQ(p.GetRepeatCount(), 20);
    ASSERT_NE(p.CountButton(0), nullptr);
    EXPECT_EQ(p.CountButton(0)->GetState(), 0);
    EXPECT_EQ(p.CountButton(1)->GetState(), 1);
    EXPECT_EQ(p.CountButton(2)->GetState(), 0);
    EXPECT_STREQ(p.CountButton(2)->GetName(), "mpNumPlayOn");

    Command(ID_LISTSPK_COUNT_UNLIMITED);
    // Unlimited is stored as the number 100, not as a separate flag, so code that reads the count
    // sees an ordinary value.
    EXPECT_EQ(p.GetRepeatCount(), 100);
    EXPECT_EQ(p.CountButton(2)->GetState(), 1);
    EXPECT_EQ(p.CountButton(1)->GetState(), 0);
    Command(ID_LISTSPK_COUNT_10);
    EXPECT_EQ(p.GetRepeatCount(), 10);
}

TEST_F(OptionsPanelTest, ANewPanelHoldsTenWithoutCountButtonsInEdition400)
{
    Panel& p = Make(400);
    // Without buttons the count can't be changed here, and it starts at 10 instead of the 20 of
    // edition 1000.
    EXPECT_EQ(p.GetRepeatCount(), 10);
    EXPECT_EQ(p.CountButton(0), nullptr);
    EXPECT_EQ(p.CountButton(1), nullptr);
    EXPECT_EQ(p.CountButton(2), nullptr);
    // The options box takes the whole width of the explanation box.
    EXPECT_EQ(p.GetOptionsRect().left, p.GetExplanationRect().left);
}

// ---- Ranges ----

TEST_F(OptionsPanelTest, RangeButtonsSelectTheirRangeAndWriteTheBoxes)
{
    Panel& p = Make();
    EXPECT_EQ(p.GetRangeMode(), Panel::kEntireTitle);
    EXPECT_EQ(RangeStates(), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(Boxes(), std::make_pair(std::string("1"), std::string("50")));

    Command(ID_LISTSPK_UP_TO_CURRENT);
    EXPECT_EQ(p.GetRangeMode(), Panel::kUpToCurrent);
    EXPECT_EQ(RangeStates(), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(Boxes(), std::make_pair(std::string("1"), std::string("13")));

    // From-to starts from the numbers the last range wrote.
    Command(ID_FROM_TO_BTN);
    // The mode changes but the numbers stay, so the learner can adjust the range just shown
    // instead of typing both ends.
    EXPECT_EQ(p.GetRangeMode(), Panel::kFromTo);
    EXPECT_EQ(RangeStates(), (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(Boxes(), std::make_pair(std::string("1"), std::string("13")));

    Command(ID_LISTSPK_CHECKWORDS);
    EXPECT_EQ(p.GetRangeMode(), Panel::kCheckwords);
    EXPECT_EQ(RangeStates(), (std::vector<int>{0, 0, 0, 1}));

    Command(ID_LISTSPK_ENTIRE_TITLE);
    EXPECT_EQ(p.GetRangeMode(), Panel::kEntireTitle);
    EXPECT_EQ(Boxes(), std::make_pair(std::string("1"), std::string("50")));

    // Setting the numbers also switches the mode, here away from the entire title.
    p.SetFromTo(4, 9);
    EXPECT_EQ(p.GetRangeMode(), Panel::kFromTo);
    int first = 0;
    int last = 0;
    p.GetFromTo(first, last);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(last, 9);
}

TEST_F(OptionsPanelTest, TakingTheFocusInABoxChoosesFromTo)
{
    Panel& p = Make();
    p.FromBox().SetFocus();
    // Messages posted by the change of focus must be handled before the mode is read.
    platform::PumpMessages();
    EXPECT_EQ(p.GetRangeMode(), Panel::kFromTo);
}

// The first two numbers go into the check. The beeps are those of this one check, and the last two
// are the texts expected in the boxes afterwards.
struct RangeCase {
    int first;
    int last;
    bool valid;
    size_t beeps;
    const char* shownFirst;
    const char* shownLast;
};

class OptionsPanelRangeTest : public OptionsPanelTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(OptionsPanelRangeTest, ValidateRangeBeepsAndCorrectsTheBoxes)
{
    const RangeCase& c = GetParam();
    Panel& p = Make();
    // The boxes start with numbers different from those of every case. A valid range must leave 11
    // and 12 standing, which shows that the check writes only when it corrects something.
    p.SetFromTo(11, 12);
    const size_t before = Beeps();
    EXPECT_EQ(p.ValidateRange(c.first, c.last), c.valid);
    EXPECT_EQ(Beeps() - before, c.beeps);
    EXPECT_EQ(Boxes(), std::make_pair(std::string(c.shownFirst), std::string(c.shownLast)));
}

// Each end that needs correcting costs one beep. For 60 and 70 both ends are beyond the title, so
// both become 50 with two beeps. For 7 and 5 the first is acceptable and just the last is raised
// to 7. For 0 and 0 both become 1.
INSTANTIATE_TEST_SUITE_P(Ranges, OptionsPanelRangeTest,
                         ::testing::Values(RangeCase{5, 9, true, 0, "11", "12"},   // valid: boxes untouched
                                           RangeCase{1, 50, true, 0, "11", "12"},  // the whole title
                                           RangeCase{3, 60, false, 1, "3", "50"},  // last beyond the title
                                           RangeCase{7, 5, false, 1, "7", "7"},    // reversed
                                           RangeCase{0, 10, false, 1, "1", "10"},  // first below 1
                                           RangeCase{0, 0, false, 2, "1", "1"},    // both unreadable
                                           RangeCase{60, 70, false, 2, "50", "50"}));

TEST_F(OptionsPanelTest, LeavingABoxChecksTheRangeAndTextReadsAsZero)
{
    Panel& p = Make();
    Command(ID_FROM_TO_BTN);
    p.FromBox().UserReplaceAll("x3");
    // Too large for a 32-bit number, yet it has to count as beyond the title and become 50. The
    // text "x3" in the other box reads as 0 and becomes 1, so there are two corrections and two
    // beeps.
    p.ToBox().UserReplaceAll("99999999999");
    const size_t before = Beeps();
    Command(ID_FROM_TO_FIELD_LEFT);
    EXPECT_EQ(Beeps() - before, 2u);
    EXPECT_EQ(Boxes(), std::make_pair(std::string("1"), std::string("50")));
    EXPECT_EQ(p.GetRangeMode(), Panel::kFromTo);
}

// ---- Pages ----

TEST_F(OptionsPanelTest, PagesShowTheirTextsAndTheSentencePagesHaveNoCheckwords)
{
    Panel& p = Make();
    EXPECT_TRUE(p.IsIntro());
    // The introduction also answers 1 here, the same as the real page 1; IsIntro is what tells
    // them apart.
    EXPECT_EQ(p.GetPage(), 1);
    EXPECT_EQ(p.GetPageTitle(), StringOf(37881));
    EXPECT_EQ(p.GetExplanation(), StringOf(37880));

    struct Case {
        int page;
        std::string title;
        std::string explanation;
        bool checkwords;
    };
    const Case cases[] = {
        {0, StringOf(37889), StringOf(37888), true},
        {1, StringOf(35098), StringOf(35502), true},
        {2, StringOf(35099), StringOf(35089) + " " + StringOf(35090) + StringOf(35091), false},
        {3, StringOf(35096), StringOf(35093) + "\n", true},
        {4, StringOf(35097), StringOf(35094) + "\n", false},
    };
    for (const Case& c : cases) {
        // Chooses another range before each page change. Otherwise the check that SetPage returns
        // to the entire title would pass without it doing anything.
        Command(ID_LISTSPK_UP_TO_CURRENT);
        p.SetPage(c.page);
        EXPECT_FALSE(p.IsIntro());
        EXPECT_EQ(p.GetPage(), c.page);
        EXPECT_EQ(p.GetPageTitle(), c.title) << c.page;
        EXPECT_EQ(p.GetExplanation(), c.explanation) << c.page;
        EXPECT_EQ(p.GetRangeMode(), Panel::kEntireTitle) << c.page;
        EXPECT_EQ(Boxes(), std::make_pair(std::string("1"), std::string("50"))) << c.page;
        p.UpdateWindow();
        // Page 0 shows no range buttons, so its entry is overridden here even though the table
        // says true.
        EXPECT_EQ(p.RangeButton(Panel::kCheckwords).IsWindowVisible() != 0, c.checkwords && c.page != 0) << c.page;
    }
}

TEST_F(OptionsPanelTest, TheCheckwordLabelIsCutTo63Characters)
{
    // 80 characters exceed the limit before the words around the name are added, so the cut is
    // sure to be reached.
    listName = std::string(80, 'L');
    record.mCheckWordListName = platform::ObjectId(listName.data());
    Panel& p = Make();
    const std::string label = p.GetCheckwordLabel();
    EXPECT_EQ(label.size(), 63u);
    const std::string format = StringOf(35263);
    // A search from the back limited to position 0 is a test for a prefix: the label must begin
    // with the format's text before its placeholder. The cut therefore falls at the end.
    EXPECT_EQ(label.rfind(format.substr(0, format.find('%')), 0), 0u);

    // The registered id points at the character buffer, so this relies on the shorter text reusing
    // the buffer of the 80-character one. No new id is registered for it.
    listName = "Kitchen";
    // Changing the page rebuilds the label, so a new list name appears without making the panel
    // again.
    p.SetPage(1);
    char expected[128] = {};
    std::snprintf(expected, sizeof expected, StringOf(35263).c_str(), "Kitchen");
    EXPECT_EQ(p.GetCheckwordLabel(), expected);
}

TEST_F(OptionsPanelTest, LayoutPlacesStartAtTheBottomRightAndTheCountBoxOnTheLeft)
{
    Panel& p = Make();
    RECT start;
    p.StartButton().GetWindowRect(&start);
    p.ScreenToClient(&start);
    // In the panel of 500 by 440 this gives a button from 355 to 475 and from 412 to 436, so 120
    // wide and 24 high.
    EXPECT_EQ(start.left, 500 - 145);
    EXPECT_EQ(start.top, 440 - 28);
    EXPECT_EQ(start.right, 500 - 25);
    EXPECT_EQ(start.bottom, 440 - 4);
    EXPECT_EQ(p.GetExplanationRect().left, 35);
    EXPECT_EQ(p.GetExplanationRect().top, 40);
    EXPECT_EQ(p.GetExplanationRect().right, 460);
    EXPECT_EQ(p.GetOptionsRect().top, p.GetExplanationRect().bottom + 70);
    // The options box fills the height that is left: it starts 70 below the explanation and ends
    // 20 above Start, at 392. A taller explanation makes it smaller.
    EXPECT_EQ(p.GetOptionsRect().bottom, start.top - 20);
    EXPECT_EQ(p.GetCountRect().left, 35);
    EXPECT_EQ(p.GetCountRect().right, p.GetOptionsRect().left - 16);
    // The range buttons stand in the options box, one below the other.
    RECT previous{0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        RECT at;
        p.RangeButton(i).GetWindowRect(&at);
        p.ScreenToClient(&at);
        EXPECT_GE(at.top, p.GetOptionsRect().top) << i;
        EXPECT_LE(at.bottom, p.GetOptionsRect().bottom) << i;
        EXPECT_GT(at.top, previous.top) << i;
        previous = at;
    }
}

TEST_F(OptionsPanelTest, StartPostsTheStartCommandToTheOwnerScreen)
{
    Make();
    Command(ID_LISTSPK_PANEL_START);
    // The command must still be waiting at this point. The owner then handles it after the panel's
    // own handler has returned.
    EXPECT_TRUE(ScreenCommands().empty()) << "posted, not sent";
    platform::PumpMessages();
    EXPECT_EQ(ScreenCommands(), std::vector<std::string>{"9955"});
}

TEST_F(OptionsPanelTest, TheIntroductionAndPageZeroHideTheOptions)
{
    Panel& p = Make();
    p.UpdateWindow();
    EXPECT_FALSE(p.StartButton().IsWindowVisible());
    EXPECT_FALSE(p.FromBox().IsWindowVisible());
    p.SetPage(0);
    p.UpdateWindow();
    // Page 0 differs from the introduction in that Start is available, though the range can't be
    // chosen yet.
    EXPECT_TRUE(p.StartButton().IsWindowVisible());
    EXPECT_FALSE(p.RangeButton(Panel::kEntireTitle).IsWindowVisible());
    p.SetPage(1);
    p.UpdateWindow();
    EXPECT_TRUE(p.FromBox().IsWindowVisible());
    EXPECT_TRUE(p.RangeButton(Panel::kEntireTitle).IsWindowVisible());
    EXPECT_TRUE(p.CountButton(0)->IsWindowVisible());
}

TEST(DictationRange, StartsAtOneToOneUpToTheCurrentSegment)
{
    // The settings are shared by the whole process, so an earlier user could have changed them;
    // the reset comes before any value is read.
    DictationRangeSettings::Reset();
    const DictationRangeSettings& s = DictationRangeSettings::Shared();
    EXPECT_EQ(s.firstSegment, 1);
    EXPECT_EQ(s.lastSegment, 1);
    // Mode 1 is the up-to-current choice, the same number as the position of that button in the
    // options panel.
    EXPECT_EQ(s.rangeMode, 1);
}

}  // namespace
