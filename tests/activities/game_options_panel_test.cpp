// The activities chooser's option panel: the part-of-speech lines and their reading back, which
// ranges an activity is offered, the Start and High Scores buttons, the range buttons, the level
// choice and the beeps of an invalid from-to range, on a five-segment writer-made title.
#include "activities/screens/GameOptionsPanel.h"
#include "QVData/QVDoc.h"
#include "screens/ActivityExchangeRecord.h"
#include "activities/CFromToBox.h"
#include "activities/screens/GameView.h"
#include "foundation/WORDLIST.h"
#include "platform/ObjectIds.h"
#include "platform/fs/Paths.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "tests/QVData/ConversionListEnvironment.h"
#include "tests/QVData/QVDataTestUtil.h"
#include "tests/platform/WindowTestSupport.h"
#include "ui/bitmap/Image.h"
#include "ui/controls/GradientBoxBtn.h"
#include "ui/controls/PictBtn.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(PartOfSpeechLines, ALineGivesBackItsCategoryIdAndName)
{
    struct Case {
        std::string name;
        int count;
        int id;
        std::string readName;
    };
    // A line is 99 characters long: the name and its count, padded to 94 columns, then the five
    // digits of the id. Text is cut at 93 characters so that column 94 stays blank. With 99
    // letters the count " (7)" is therefore lost altogether.
    const Case cases[] = {
        {"Noun", 52, 12001, "Noun (52)"},
        {"Numeral", 40, 12010, "Numeral (40)"},
        {"Two words", 1234, 12099, "Two words (1234)"},
        // A name that would reach the id column is cut so a blank stays before the id.
        {std::string(99, 'n'), 7, 12003, std::string(93, 'n')},
        {std::string(120, 'm'), 7, 12004, std::string(93, 'm')},
    };
    for (const Case& c : cases) {
        const std::string line = GameOptionsPanel::FormatPartOfSpeechLine(c.name, c.count, c.id);
        EXPECT_EQ(line.size(), 99u) << c.name;
        EXPECT_EQ(line.substr(94, 5), std::to_string(c.id)) << c.name;
        std::string name;
        // Parsing returns the id and gives back the text without its padding, the count still in
        // it.
        EXPECT_EQ(GameOptionsPanel::ParsePartOfSpeechLine(line, name), c.id) << c.name;
        EXPECT_EQ(name, c.readName);
    }
    std::string name;
    // A line too short to reach the id column gives 1, with the whole text as the name.
    EXPECT_EQ(GameOptionsPanel::ParsePartOfSpeechLine("Noun", name), 1);
    EXPECT_EQ(name, "Noun");
}

TEST(PartOfSpeechLines, OnlyCategoriesOfFortyWordsOrMoreGiveALine)
{
    // The names are asked for by the full id, not by the small number in the pair, which is why
    // category 2 comes back as "cat12002".
    const auto names = [](int id) { return "cat" + std::to_string(id); };
    EXPECT_TRUE(GameOptionsPanel::PartOfSpeechLines({{1, 39}, {2, 0}, {3, 12}}, names).empty());
    // The limit includes 40: category 1 with 39 words is dropped, and categories 2 and 5 with 40
    // and 41 stay, in the order given. Their ids are the category number plus 12000.
    const std::vector<std::string> lines = GameOptionsPanel::PartOfSpeechLines({{1, 39}, {2, 40}, {5, 41}}, names);
    ASSERT_EQ(lines.size(), 2u);
    std::string name;
    EXPECT_EQ(GameOptionsPanel::ParsePartOfSpeechLine(lines[0], name), 12002);
    EXPECT_EQ(name, "cat12002 (40)");
    EXPECT_EQ(GameOptionsPanel::ParsePartOfSpeechLine(lines[1], name), 12005);
}

// Five segments: the from-to range 1 to 5 is the whole title.
std::string FiveSegments()
{
    std::string text = "version 3\nlanguage \"French\"\ntarget \"English\"\n";
    for (int i = 0; i < 5; ++i)
        text += "segment \"s" + std::to_string(i) + "\"\nword \"mot" + std::to_string(i) + "\" meaning \"w\"\n";
    return text;
}

// The panel works on the record and the document by pointer. Both are members declared before it,
// and TearDown destroys the panel first, so it never outlives them.
class PanelTest : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        CCtlButt::ResetLastMousePoint();
        Image::ResetSharedState();
        // From here on beeps and message boxes are recorded, which is what Beeps() counts.
        platform::MessageBoxScript::Start();
        platform::SetProgramFolder(ACTIVITIES_PROGRAM_DIR);
        paletteImage = std::make_unique<Image>(ACTIVITIES_PROGRAM_DIR "/KestrelBitmaps/MissingBitmap.bmp", &palette);
        // The buttons share this palette, so it is set before the panel makes its controls.
        SetButtonPalette(&palette);
        document.Open(folder.WriteTitleAndStyles("T.QV6", FiveSegments()));
        screen = Top("screen", RECT{0, 0, 700, 500});
        screen->watched = {WM_COMMAND, GameOptionsPanel::WM_CUSTOM_OPTIONS};
        panel = std::make_unique<GameOptionsPanel>(&record, &document, std::array<CFont*, 3>{});
        ASSERT_TRUE(panel->Create(RECT{0, 0, 600, 400}, screen));
        panel->CreateControls(0, nullptr);
        panel->ShowWindow(SW_SHOW);
        levels.mLevelCount = 3;
        levels.mDefaultLevel = 1;
    }
    void TearDown() override
    {
        // The panel goes while the palette is still set. The shared pointer is then cleared,
        // because the palette it names is a member that dies with the fixture.
        panel.reset();
        SetButtonPalette(nullptr);
        paletteImage.reset();
        Image::ResetSharedState();
        platform::SetProgramFolder("");
        platform::MessageBoxScript::Stop();
        WindowTest::TearDown();
    }
    // A control that was never made, or has no window, counts as not visible, so a check for a
    // hidden control also passes on a missing one.
    static bool Visible(CWnd* window) { return window && window->GetSafeHwnd() && window->IsWindowVisible(); }
    size_t Beeps() const { return platform::MessageBoxScript::Beeps().size(); }

    qvdata_test::TempFolder folder;
    QVDoc document;
    ActivityExchangeRecord record;
    ActivityLevelBlock levels;
    CPalette palette;
    std::unique_ptr<Image> paletteImage;
    windowtest::RecordingWnd* screen = nullptr;
    std::unique_ptr<GameOptionsPanel> panel;
};

TEST_F(PanelTest, RangeFlagsZeroShowNeitherStartNorHighScores)
{
    panel->SetActivity("Quiz", "Only a description.", 0, &levels, true);
    EXPECT_FALSE(Visible(panel->StartButton()));
    EXPECT_FALSE(Visible(panel->HighScoresButton()));
    for (int i = 0; i < GameOptionsPanel::kRangeButtons; ++i)
        EXPECT_FALSE(Visible(panel->RangeButton(i))) << i;

    // The same panel is given another activity, so the controls hidden by the first call have to
    // come back.
    panel->SetActivity("Quiz", "Now with a range.", 1, &levels, true);
    EXPECT_TRUE(Visible(panel->StartButton()));
    EXPECT_TRUE(Visible(panel->HighScoresButton()));
    EXPECT_TRUE(Visible(panel->RangeButton(0)));
    // Flag 1 offers only the first range, so the second button stays hidden.
    EXPECT_FALSE(Visible(panel->RangeButton(1)));
}

TEST_F(PanelTest, TheChoosersFirstTextShowsNoControls)
{
    // All four range flags are set, but without a level block the text still brings up neither the
    // Start button nor the fields.
    panel->SetActivity("Choose an Activity", "Pick one on the left.", 15, nullptr, false);
    EXPECT_FALSE(Visible(panel->StartButton()));
    EXPECT_FALSE(Visible(panel->FromBox()));
}

TEST_F(PanelTest, NoPartOfSpeechWithoutCategoriesAndNoCheckWordsWithAnEmptyList)
{
    // 15 is 1 + 2 + 4 + 8. Without check words the 4 is dropped and without categories the 8,
    // which leaves 3.
    panel->SetActivity("Quiz", "", 15, &levels, false);
    EXPECT_EQ(panel->GetRangeFlags(), 3);
    EXPECT_FALSE(Visible(panel->RangeButton(3)));
    EXPECT_FALSE(Visible(panel->RangeButton(4)));
    EXPECT_FALSE(Visible(panel->HighScoresButton()));

    WORDLIST checkwords;
    checkwords.InsertSorted(new int32_t(4));
    // The record holds an object id and not a pointer, so the list is registered to get one. One
    // word in the list is enough to bring the 4 back: 3 + 4 = 7.
    record.mCheckWordList = platform::ObjectId(&checkwords);
    panel->SetActivity("Quiz", "", 15, &levels, false);
    EXPECT_EQ(panel->GetRangeFlags(), 7);
    EXPECT_TRUE(Visible(panel->RangeButton(3)));
    // The list is a local object, while the record keeps the id and the panel lives until
    // TearDown. The id is withdrawn here so that it cannot lead to a list that is gone.
    platform::ForgetObjectId(&checkwords);
}

TEST_F(PanelTest, TheFieldsStartAtTheWholeTitleAndARangeButtonSetsTheMode)
{
    panel->SetActivity("Quiz", "", 3, &levels, false);
    int from = 0, to = 0;
    // The fields count segments from 1, so five segments give 1 to 5.
    panel->GetFromTo(from, to);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 5);
    EXPECT_EQ(panel->GetRangeMode(), 0);
    panel->SendMessage(WM_COMMAND, GameOptionsPanel::kFromToBtn, 0);
    EXPECT_EQ(panel->GetRangeMode(), 2);
    // The chosen button is in state 8, and the button of the earlier mode has to be at 0.
    EXPECT_EQ(panel->RangeButton(2)->GetState(), 8);
    EXPECT_EQ(panel->RangeButton(0)->GetState(), 0);
    EXPECT_FALSE(panel->UsesStandardOptions());
}

TEST_F(PanelTest, EachBrokenConditionOfTheRangeBeepsOnceOnLeavingAField)
{
    panel->SetActivity("Quiz", "", 3, &levels, false);
    struct Case {
        const char* from;
        const char* to;
        size_t beeps;
    };
    // Three conditions are checked apart: a start below 1, an end above 5 and a start after the
    // end. "0" to "6" breaks two and beeps twice. "x" and the empty text both read as 0, which
    // breaks only the first, since 0 is not after 0.
    const Case cases[] = {{"1", "5", 0}, {"0", "3", 1}, {"2", "6", 1}, {"4", "3", 1}, {"0", "6", 2}, {"x", "", 1}};
    for (const Case& c : cases) {
        panel->FromBox()->SetWindowText(c.from);
        panel->ToBox()->SetWindowText(c.to);
        // The record of beeps grows through the whole loop, so each case counts only what it
        // added.
        const size_t before = Beeps();
        panel->SendMessage(WM_COMMAND, GameOptionsPanel::kFromToFieldLeft, 0);
        EXPECT_EQ(Beeps() - before, c.beeps) << c.from << " to " << c.to;
        EXPECT_EQ(panel->GetRangeMode(), 0);
    }
}

TEST_F(PanelTest, TheLevelIsTheDefaultUntilTheLearnerPicksAnother)
{
    panel->SetActivity("Quiz", "", 1, &levels, false);
    EXPECT_EQ(panel->GetLevel(), 1);
    EXPECT_TRUE(panel->UsesStandardOptions());
    // The level command is the first one plus the level, so adding 2 picks level 2 in place of the
    // default 1.
    panel->SendMessage(WM_COMMAND, GameOptionsPanel::kFirstLevelCommand + 2, 0);
    EXPECT_EQ(panel->GetLevel(), 2);
    EXPECT_FALSE(panel->UsesStandardOptions());
}

TEST_F(PanelTest, StartPostsTheStartCommandToTheScreen)
{
    panel->SetActivity("Quiz", "", 1, &levels, false);
    // The panel gets its own start command directly but posts the screen's, so the queue must be
    // pumped before the screen's messages are read.
    panel->SendMessage(WM_COMMAND, GameOptionsPanel::kStartCommand, 0);
    platform::PumpMessages();
    bool started = false;
    for (const auto& sent : screen->Received())
        started = started || (sent.message == WM_COMMAND && LOWORD(sent.wParam) == GameView::kStartCommand);
    EXPECT_TRUE(started);
}

}  // namespace
