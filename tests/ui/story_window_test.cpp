// The story window on titles written by the title writer, on the fixed-advance test fonts (10
// pixels a character, 20-pixel lines; a line starts 2 pixels in): the current word by mouse, by
// message and by key, the owner's notifications on the virtual clock, the highlight colours, the
// clipboard commands and the reference server's commands. The English module gives the dialogs.
#include "FakeTextInputServices.h"
#include "UiStyleSheet.h"
#include "UiTestSupport.h"

#include "ui/UnicodeTranslate.h"
#include "ui/story/AlternateMeaningsDlg.h"
#include "ui/keyboard/AutomationReferenceServer.h"
#include "tests/support/FakeDictServer.h"
#include "tests/support/LocalDictd.h"
#include "ui/story/StoryExtractTools.h"
#include "ui/story/StoryProgressDlg.h"
#include "ui/story/StoryServices.h"
#include "ui/story/StoryWindow.h"

#include "QVData/QVDoc.h"
#include "platform/controls/ControlMessages.h"
#include "platform/framework/WinApp.h"
#include "platform/module/Module.h"
#include "platform/ole/Bstr.h"
#include "platform/resource/Resources.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Input.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Paint.h"
#include "tests/QVData/QVDataTestUtil.h"
#include "tests/platform/WindowTestSupport.h"

#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using uitest::TextOf;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kGrey = RGB(0xEE, 0xEE, 0xEE);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

LPARAM At(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<int16_t>(x)), static_cast<WORD>(static_cast<int16_t>(y)));
}

// Three segments on three lines (item numbers in brackets):
//   [0]alpha [2]be[3], [5]gamma          x: alpha 2-52, be 62-82, "," 82-92, gamma 102-152
//   [7]delta [9]epsilonlong             x: delta 2-52, epsilonlong 62-172
//   [11]zeta [13]eta                     x: zeta 2-42, eta 52-82
const char* const kThreeLines = R"(
segment "s0"
word "alpha"
space
word "be"
punct ","
space
word "gamma"
para
segment "s1"
word "delta"
space
word "epsilonlong"
para
segment "s2"
word "zeta"
space
word "eta"
)";

// The text-input services with a clipboard of their own.
class ClipboardServices : public uitest::QuietTextInputServices {
public:
    bool ClipboardHasText() override { return !clip.IsEmpty(); }
    void GetUnicodeFromClipboard(UnicodeString& out) override { out = clip; }
    bool PutUnicodeOnClipboard(const UnicodeString& text, const std::string& textBytes) override
    {
        clip = text;
        bytes = textBytes;
        return true;
    }

    UnicodeString clip;
    std::string bytes;
};

// A reference server that records what it is given.
class FakeReferenceServer : public ReferenceServerDriver {
public:
    void SetLanguageName(const std::string& name) override { language = name; }
    void SetSecondLanguageName(const std::string& name) override { secondLanguage = name; }
    void RunCommand() override { calls.push_back("command"); }
    void SendWordPair(const std::string& word, const std::string& form) override
    {
        calls.push_back("pair " + word + "/" + form);
    }
    void SendWordForms(const std::string& word, const std::string& form) override
    {
        calls.push_back("forms " + word + "/" + form);
    }
    std::string GetMeanings(const std::string& word) override
    {
        calls.push_back("meanings " + word);
        return meanings;
    }
    bool IsAvailable() const override { return available; }
    int16_t GetState() override { return state; }

    bool available = true;
    int16_t state = 1;
    std::string language;
    std::string secondLanguage;
    std::string meanings;
    std::vector<std::string> calls;
};

class ServerServices : public StoryServices {
public:
    void ConnectReferenceServer(const std::string& folder) override { connectedFolder = folder; }
    ReferenceServerDriver* GetReferenceServer() override { return &server; }
    void InitializeKeyboardsAndClipboard() override {}
    void SetTitleLanguage(int language, int) override { titleLanguage = language; }

    FakeReferenceServer server;
    std::string connectedFolder;
    int titleLanguage = -1;
};

// Thirty lines, one segment each: line i holds [4i]wI [4i+2]xI and a paragraph break.
std::string ThirtyLines()
{
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "segment\nword \"w" + std::to_string(i) + "\"\nspace\nword \"x" + std::to_string(i) + "\"\npara\n";
    return text;
}

// A story window that records the lines each paint draws.
class PaintRecordingStory : public StoryWindow {
public:
    using StoryWindow::StoryWindow;
    void OnDraw(CDC* dc) override
    {
        paints.emplace_back();
        StoryWindow::OnDraw(dc);
    }
    int32_t BeginDrawLine(GlyphLine& line, CDC* dc) override
    {
        if (!paints.empty())
            paints.back().push_back(line.info.lineIndex);
        return StoryWindow::BeginDrawLine(line, dc);
    }
    std::vector<std::vector<int32_t>> paints;
};

class StoryWindowTest : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        uitest::UseUiStyleSheet();
        WindowTest::SetUp();
        module = LoadLibrary(ENGRES_PATH);
        ASSERT_NE(module, HMODULE());
        AfxSetResourceHandle(module);
        owner = Top("owner", RECT{0, 0, 600, 600});
        owner->watched = {WM_STORY_CURRENT_WORD_CHANGED, WM_STORY_WORD_DOUBLE_CLICKED, WM_STORY_CONTEXT_MENU,
                          WM_STORY_CONTROL_KEY};
        app.m_pMainWnd = owner;
        platform::MessageBoxScript::Start();
        SetTextInputServices(&clipboard);
    }
    void TearDown() override
    {
        story.reset();
        DestroySharedUnicodeTranslate();
        SetTextInputServices(nullptr);
        SetStoryServices(nullptr);
        platform::MessageBoxScript::Stop();
        app.m_pMainWnd = nullptr;
        SetGlobalScriptMask(0x1FFFFF);
        AfxSetResourceHandle(HINSTANCE());
        FreeLibrary(module);
        WindowTest::TearDown();
    }

    std::vector<std::string> MeaningsFromDictionaryServer(int port, UINT message, const std::string& words,
                                                          const std::string& language = "French");

    static StoryDisplaySettings Settings()
    {
        StoryDisplaySettings settings;
        settings.phraseHighlight = 1;
        settings.segmentHighlight = 1;
        settings.showMarks = 1;
        settings.colours.background = kWhite;
        settings.colours.text = kBlack;
        settings.colours.currentWordBackground = kGrey;
        settings.colours.currentWordText = kRed;
        settings.colours.segmentText = kBlue;
        settings.colours.phraseText = kGreen;
        return settings;
    }

    void Make(const std::string& description, int width = 300, int height = 200,
              const std::string& language = "English", bool recordPaints = false)
    {
        doc.Open(folder.WriteTitleAndStyles("S.QV6", "version 3\nlanguage \"" + language + "\"\ntarget \"English\"\n" +
                                                         description));
        if (recordPaints)
            story = std::make_unique<PaintRecordingStory>(&doc);
        else
            story = std::make_unique<StoryWindow>(&doc);
        const StoryDisplaySettings settings = Settings();
        ASSERT_TRUE(story->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | 0x8, RECT{10, 10, 10 + width, 10 + height},
                                  owner, 9747, &settings));
        story->UpdateWindow();
        log.clear();
    }

    int32_t Current() const { return doc.GetCurrentItem().mItem; }
    std::vector<WPARAM> Reported(UINT message) const
    {
        std::vector<WPARAM> out;
        for (const testsupport::Sent& s : log)
            if (s.message == message)
                out.push_back(s.wParam);
        return out;
    }
    void Click(int x, int y)
    {
        story->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
        story->SendMessage(WM_LBUTTONUP, 0, At(x, y));
    }
    void Key(UINT key, bool shift = false, bool ctrl = false)
    {
        platform::SetKeyState(VK_SHIFT, shift);
        platform::SetKeyState(VK_CONTROL, ctrl);
        story->SendMessage(WM_KEYDOWN, key, 0);
        platform::SetKeyState(VK_SHIFT, false);
        platform::SetKeyState(VK_CONTROL, false);
    }
    void GoTo(int32_t item)
    {
        ASSERT_EQ(story->SendMessage(WM_STORY_GO_TO_WORD, static_cast<WPARAM>(item), 0), 1);
        log.clear();
    }
    size_t Beeps() const { return platform::MessageBoxScript::Beeps().size(); }
    std::u16string Clip() const { return TextOf(clipboard.clip); }

    HMODULE module;
    CWinApp app;
    testsupport::RecordingWnd* owner = nullptr;
    ClipboardServices clipboard;
    qvdata_test::TempFolder folder;
    QVDoc doc;
    std::unique_ptr<StoryWindow> story;
};

// ---- Creation and settings ----

TEST_F(StoryWindowTest, CreationNeedsSettingsAndLaysTheTitleOut)
{
    doc.Open(
        folder.WriteTitle("S.QV6", std::string("version 3\nlanguage \"English\"\ntarget \"English\"\n") + kThreeLines));
    StoryWindow bare(&doc);
    EXPECT_FALSE(bare.Create(WS_CHILD, RECT{0, 0, 100, 100}, owner, 9747, nullptr));

    Make(kThreeLines);
    EXPECT_EQ(story->GetLineCount(), 3);
    EXPECT_EQ(story->SendMessage(WM_GETDLGCODE, 0, 0), 131);
    EXPECT_TRUE(story->AreScriptsLimited());
    EXPECT_NE(story->GetMeaningsDialog(), nullptr);
    EXPECT_EQ(story->GetCurrentBlockIndex(), 0);
    EXPECT_EQ(TextOf(story->CurrentBlock().Text()), u"alpha");
    EXPECT_EQ(story->GetColorSet().currentWordBackground, kGrey);
}

TEST_F(StoryWindowTest, APrintingWindowKeepsTheScriptMaskAndHasNoMeaningsDialog)
{
    doc.Open(
        folder.WriteTitle("S.QV6", std::string("version 3\nlanguage \"Russian\"\ntarget \"English\"\n") + kThreeLines));
    SetGlobalScriptMask(0x1FFFFF);
    StoryWindow print(&doc);
    StoryDisplaySettings settings = Settings();
    settings.printing = 1;
    ASSERT_TRUE(print.Create(WS_CHILD | WS_BORDER | WS_VSCROLL, RECT{0, 0, 300, 200}, owner, 100, &settings));
    EXPECT_TRUE(print.IsPrinting());
    EXPECT_EQ(print.GetMeaningsDialog(), nullptr);
    EXPECT_EQ(GetGlobalScriptMask(), 0x1FFFFFu);
    print.DestroyWindow();
    EXPECT_EQ(GetGlobalScriptMask(), 0x1FFFFFu);
}

TEST_F(StoryWindowTest, TheScreenWindowLimitsTheScriptsToTheTitleUntilItGoes)
{
    Make(kThreeLines, 300, 200, "Russian");
    EXPECT_EQ(GetGlobalScriptMask(), 1u | FindConversionByLanguage(doc.GetTitleLanguage())->GetScriptFlag());
    EXPECT_NE(GetGlobalScriptMask(), 1u);
    EXPECT_EQ(story->SendMessage(WM_STORY_RELAYOUT, 0, 0), 1);
    EXPECT_EQ(GetGlobalScriptMask(), 0x1FFFFFu);
    EXPECT_FALSE(story->AreScriptsLimited());
}

TEST_F(StoryWindowTest, TheHighlightFlagsFollowTheirMessages)
{
    Make(kThreeLines);
    EXPECT_EQ(story->SendMessage(WM_STORY_HIGHLIGHT_SEGMENT, 0, 0), 0);
    EXPECT_FALSE(story->GetSegmentHighlight());
    EXPECT_EQ(story->SendMessage(WM_STORY_HIGHLIGHT_PHRASE, 0, 0), 0);
    EXPECT_FALSE(story->GetPhraseHighlight());
    StoryDisplaySettings settings = Settings();
    settings.colours.segmentText = RGB(1, 2, 3);
    EXPECT_EQ(story->SendMessage(WM_STORY_APPLY_SETTINGS, 0, reinterpret_cast<LPARAM>(&settings)), 1);
    EXPECT_TRUE(story->GetSegmentHighlight());
    EXPECT_TRUE(story->GetPhraseHighlight());
    EXPECT_EQ(story->GetColorSet().segmentText, RGB(1, 2, 3));
    StoryColorSet colours = Settings().colours;
    colours.background = RGB(9, 9, 9);
    EXPECT_EQ(story->SendMessage(WM_STORY_SET_COLOR_SET, 0, reinterpret_cast<LPARAM>(&colours)), 1);
    EXPECT_EQ(story->Tools().GetBackgroundColour(), RGB(9, 9, 9));
}

// ---- Going to a word ----

TEST_F(StoryWindowTest, GoingToAWordMakesItCurrentAndTellsTheOwner)
{
    Make(kThreeLines);
    EXPECT_EQ(story->SendMessage(WM_STORY_GO_TO_WORD, 9, 0), 1);
    EXPECT_EQ(Current(), 9);
    EXPECT_EQ(Reported(WM_STORY_CURRENT_WORD_CHANGED), std::vector<WPARAM>{9});
    EXPECT_EQ(story->CurrentLine().info.lineIndex, 1);
    EXPECT_EQ(TextOf(story->CurrentBlock().Text()), u"epsilonlong");
}

TEST_F(StoryWindowTest, AWordOutsideTheTitleIsIgnoredAndNothingEscapes)
{
    // Items before the first word and after the last are outside the valid range too.
    Make("segment\npunct \"(\"\nword \"one\"\nspace\nword \"two\"\npunct \")\"\n");
    ASSERT_EQ(Current(), 1);
    for (const int32_t item : {-1, -5000, 0, 4, 5, 6, 100000}) {
        EXPECT_EQ(story->SendMessage(WM_STORY_GO_TO_WORD, static_cast<WPARAM>(item), 0), 0) << item;
        EXPECT_EQ(Current(), 1) << item;
    }
    EXPECT_TRUE(Reported(WM_STORY_CURRENT_WORD_CHANGED).empty());
    // The same message posted goes through the message loop without an exception.
    owner->PostMessage(WM_NULL, 0, 0);
    ::PostMessage(story->m_hWnd, WM_STORY_GO_TO_WORD, static_cast<WPARAM>(-7), 0);
    EXPECT_NO_THROW(platform::PumpMessages());
    EXPECT_EQ(Current(), 1);

    doc.Close();
    EXPECT_EQ(story->SendMessage(WM_STORY_GO_TO_WORD, 3, 0), 0);
}

// ---- Mouse ----

TEST_F(StoryWindowTest, AClickMakesTheWordCurrentAtOnceAndTellsTheOwnerAfterTheDoubleClickTime)
{
    Make(kThreeLines);
    Click(70, 10);  // "be"
    EXPECT_EQ(Current(), 2);
    EXPECT_TRUE(story->IsClickPending());
    EXPECT_TRUE(Reported(WM_STORY_CURRENT_WORD_CHANGED).empty());
    platform::AdvanceTime(GetDoubleClickTime() + StoryWindow::kClickSlackMs - 1);
    EXPECT_TRUE(Reported(WM_STORY_CURRENT_WORD_CHANGED).empty());
    platform::AdvanceTime(1);
    EXPECT_EQ(Reported(WM_STORY_CURRENT_WORD_CHANGED), std::vector<WPARAM>{2});
    EXPECT_FALSE(story->IsClickPending());
    platform::AdvanceTime(5000);
    EXPECT_EQ(Reported(WM_STORY_CURRENT_WORD_CHANGED).size(), 1u);
}

TEST_F(StoryWindowTest, ADoubleClickSendsDoubleClickedAndNoCurrentWordChanged)
{
    Make(kThreeLines);
    Click(110, 10);  // "gamma"
    platform::AdvanceTime(100);
    story->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, At(110, 10));
    story->SendMessage(WM_LBUTTONUP, 0, At(110, 10));
    EXPECT_EQ(Reported(WM_STORY_WORD_DOUBLE_CLICKED), std::vector<WPARAM>{5});
    platform::AdvanceTime(5000);
    EXPECT_TRUE(Reported(WM_STORY_CURRENT_WORD_CHANGED).empty());
    EXPECT_FALSE(story->IsClickPending());
    EXPECT_EQ(Current(), 5);
}

TEST_F(StoryWindowTest, AClickOnPunctuationOrASpaceKeepsTheCurrentWord)
{
    Make(kThreeLines);
    GoTo(2);
    Click(85, 10);  // ","
    EXPECT_EQ(Current(), 2);
    Click(96, 10);  // the space after it
    EXPECT_EQ(Current(), 2);
    Click(250, 10);  // past the end of the line
    EXPECT_EQ(Current(), 2);
}

TEST_F(StoryWindowTest, AClickOnALinkPostsItAndKeepsTheCurrentWord)
{
    Make(std::string(kThreeLines) + "wordstyle 2 2 url \"http://example.org/be\"\n");
    story->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(70, 10));
    story->SendMessage(WM_LBUTTONUP, 0, At(70, 10));
    EXPECT_EQ(Current(), 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, owner->m_hWnd, WM_LINK_CLICKED, WM_LINK_CLICKED, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 17u);
    SysFreeString(reinterpret_cast<BSTR>(msg.lParam));
    platform::AdvanceTime(2000);
    EXPECT_TRUE(Reported(WM_STORY_CURRENT_WORD_CHANGED).empty());
}

TEST_F(StoryWindowTest, ARightButtonReleaseSelectsAndAsksForTheContextMenu)
{
    Make(kThreeLines);
    story->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, At(20, 30));
    story->SendMessage(WM_RBUTTONUP, 0, At(20, 30));  // "delta"
    EXPECT_EQ(Current(), 7);
    std::vector<UINT> order;
    for (const testsupport::Sent& s : log)
        order.push_back(s.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_STORY_CURRENT_WORD_CHANGED, WM_STORY_CONTEXT_MENU}));
    EXPECT_EQ(Reported(WM_STORY_CONTEXT_MENU), std::vector<WPARAM>{7});
}

// ---- Highlight ----

// The colours a drawn line gives each block, as (text, background) of its first run.
std::vector<std::pair<COLORREF, COLORREF>> LineColours(StoryWindow& story, int32_t index)
{
    GlyphLine line;
    EXPECT_TRUE(story.FillLineAt(index, line));
    CClientDC dc(&story);
    story.DrawLine(line, &dc);
    std::vector<std::pair<COLORREF, COLORREF>> out;
    for (int32_t b = 0; b < line.GetBlockCount(); ++b) {
        const std::vector<ColourRun>& runs = line.GetBlock(b)->Info().Runs();
        out.emplace_back(runs.empty() ? COLORREF(0xFFFFFFFF) : runs[0].text,
                         runs.empty() ? COLORREF(0xFFFFFFFF) : runs[0].back);
    }
    return out;
}

TEST_F(StoryWindowTest, TheCurrentWordItsGroupAndItsSegmentTakeTheirColours)
{
    // [0]one [2]two [4]three | [6]four ; "one" and "three" form group 0.
    Make("group 0 \"one ... three\"\nsegment\nword \"one\" group 0\nspace\nword \"two\"\nspace\n"
         "word \"three\" group 0\npara\nsegment\nword \"four\"\n");
    const auto line0 = LineColours(*story, 0);
    ASSERT_EQ(line0.size(), 6u);
    EXPECT_EQ(line0[0], std::make_pair(kRed, kGrey));     // current
    EXPECT_EQ(line0[2], std::make_pair(kBlue, kWhite));   // segment
    EXPECT_EQ(line0[4], std::make_pair(kGreen, kWhite));  // phrase
    const auto line1 = LineColours(*story, 1);
    EXPECT_EQ(line1[0], std::make_pair(kBlack, kWhite));  // another segment

    story->SendMessage(WM_STORY_HIGHLIGHT_SEGMENT, 0, 0);
    const auto phraseOnly = LineColours(*story, 0);
    EXPECT_EQ(phraseOnly[2], std::make_pair(kBlack, kWhite));
    EXPECT_EQ(phraseOnly[4], std::make_pair(kGreen, kWhite));
}

TEST_F(StoryWindowTest, AMoveRepaintsOnlyTheRowsOfTheOldAndTheNewSegment)
{
    // A segment's rows run from its first item's line to the line of the item after it.
    Make(ThirtyLines(), 300, 600, "English", true);
    auto& paints = static_cast<PaintRecordingStory&>(*story).paints;
    const auto drew = [&](int32_t line) {
        for (const auto& paint : paints)
            if (std::find(paint.begin(), paint.end(), line) != paint.end())
                return true;
        return false;
    };
    paints.clear();
    GoTo(4);  // the next segment, on the next line: one range of rows
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_TRUE(drew(0));
    EXPECT_TRUE(drew(2));
    EXPECT_FALSE(drew(5));
    paints.clear();
    GoTo(40);  // far away: the old rows and the new rows apart
    ASSERT_EQ(paints.size(), 2u);
    EXPECT_TRUE(drew(1));
    EXPECT_TRUE(drew(10));
    EXPECT_FALSE(drew(6));
}

TEST_F(StoryWindowTest, AWordWithAColourStyleKeepsItsTextColour)
{
    // "one" (current) and "two" (in the segment) are red by their style.
    Make("segment\nword \"one\"\nspace\nword \"two\"\nspace\nword \"six\"\nwordstyle 0 2 red\n");
    const auto line = LineColours(*story, 0);
    EXPECT_EQ(line[0], std::make_pair(kRed, kGrey));
    EXPECT_EQ(line[2].first, kRed);
    EXPECT_EQ(line[4], std::make_pair(kBlue, kWhite));
}

// ---- Keys ----

struct MoveCase {
    const char* name;
    int32_t from;
    UINT key;
    bool shift;
    bool ctrl;
    int32_t to;  // -1: a beep, the current word stays
};

class StoryKeys : public StoryWindowTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(StoryKeys, MoveTheCurrentWord)
{
    const MoveCase& c = GetParam();
    Make(kThreeLines);
    GoTo(c.from);
    const size_t beeps = Beeps();
    Key(c.key, c.shift, c.ctrl);
    if (c.to < 0) {
        EXPECT_EQ(Current(), c.from);
        EXPECT_EQ(Beeps(), beeps + 1);
        EXPECT_TRUE(Reported(WM_STORY_CURRENT_WORD_CHANGED).empty());
        return;
    }
    EXPECT_EQ(Current(), c.to);
    EXPECT_EQ(Beeps(), beeps);
    EXPECT_EQ(Reported(WM_STORY_CURRENT_WORD_CHANGED), std::vector<WPARAM>{static_cast<WPARAM>(c.to)});
}

INSTANTIATE_TEST_SUITE_P(Table, StoryKeys,
                         ::testing::Values(MoveCase{"RightSkipsPunctuation", 2, VK_RIGHT, false, false, 5},
                                           MoveCase{"RightGoesOnToTheNextLine", 5, VK_RIGHT, false, false, 7},
                                           MoveCase{"RightAtTheEndBeeps", 13, VK_RIGHT, false, false, -1},
                                           MoveCase{"LeftGoesBackToThePreviousLine", 7, VK_LEFT, false, false, 5},
                                           MoveCase{"LeftAtTheStartBeeps", 0, VK_LEFT, false, false, -1},
                                           MoveCase{"SpaceSkipsPunctuationAndSpaces", 2, VK_SPACE, false, false, 5},
                                           MoveCase{"ShiftSpaceGoesBack", 7, VK_SPACE, true, false, 5},
                                           MoveCase{"ShiftSpaceOnTheFirstItemBeeps", 0, VK_SPACE, true, false, -1},
                                           MoveCase{"DownTakesTheOverlappingWord", 2, VK_DOWN, false, false, 9},
                                           MoveCase{"DownFromALongWord", 9, VK_DOWN, false, false, 13},
                                           MoveCase{"UpTakesTheOverlappingWord", 13, VK_UP, false, false, 9},
                                           MoveCase{"UpOnTheFirstLineBeeps", 5, VK_UP, false, false, -1},
                                           MoveCase{"HomeGoesToTheLineStart", 5, VK_HOME, false, false, 0},
                                           MoveCase{"EndGoesToTheLineEnd", 0, VK_END, false, false, 5},
                                           MoveCase{"CtrlHomeGoesToTheFirstWord", 13, VK_HOME, false, true, 0},
                                           MoveCase{"CtrlEndGoesToTheLastWord", 0, VK_END, false, true, 13},
                                           MoveCase{"TabGoesToTheNextSegment", 2, VK_TAB, false, false, 7},
                                           MoveCase{"TabInTheLastSegmentBeeps", 11, VK_TAB, false, false, -1},
                                           MoveCase{"ShiftTabInTheSecondSegment", 9, VK_TAB, true, false, 0},
                                           MoveCase{"ShiftTabInTheThirdSegment", 13, VK_TAB, true, false, 7},
                                           MoveCase{"ShiftTabInTheFirstSegmentBeeps", 5, VK_TAB, true, false, -1},
                                           MoveCase{"PageDownGoesToTheLineAPageDown", 0, VK_NEXT, false, false, 11},
                                           MoveCase{"PageUpGoesToTheFirstLine", 13, VK_PRIOR, false, false, 0}),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(StoryWindowTest, SpaceSkipsLinkWordsAndShiftSpaceTakesTheFirstWordAgain)
{
    // "(" before the first word; "be" is a link.
    Make("segment\npunct \"(\"\nword \"alpha\"\nspace\nword \"be\"\nspace\nword \"gamma\"\n"
         "wordstyle 3 3 url \"http://example.org\"\n");
    ASSERT_EQ(Current(), 1);
    Key(VK_SPACE);
    EXPECT_EQ(Current(), 5);
    GoTo(1);
    const size_t beeps = Beeps();
    Key(VK_SPACE, true);
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(Beeps(), beeps);
    EXPECT_EQ(Reported(WM_STORY_CURRENT_WORD_CHANGED), std::vector<WPARAM>{1});
}

TEST_F(StoryWindowTest, InARightToLeftLineLeftMovesForwardAndOnToTheNextLine)
{
    // A level marker, then Hebrew words: [1] [3] on the first line, [5] on the second.
    Make("segment\nvalue 1\nword \"\u05d0\u05d1\"\nspace\nword \"\u05d2\u05d3\"\npara\nword \"\u05d4\u05d5\"\n", 300,
         200, "Hebrew");
    ASSERT_EQ(Current(), 1);
    ASSERT_EQ(story->CurrentLine().info.paragraphDirection, GlyphStrip::kRightToLeft);
    Key(VK_LEFT);
    EXPECT_EQ(Current(), 3);
    Key(VK_LEFT);
    EXPECT_EQ(Current(), 5);
    Key(VK_RIGHT);
    EXPECT_EQ(Current(), 3);
    Key(VK_RIGHT);
    EXPECT_EQ(Current(), 1);
}

TEST_F(StoryWindowTest, CtrlHomeOnALinkLandsOnTheWordAfterIt)
{
    Make("segment\nword \"alpha\"\nspace\nword \"be\"\nwordstyle 0 0 url \"http://example.org\"\n");
    GoTo(2);
    Key(VK_HOME, false, true);
    EXPECT_EQ(Current(), 2);
}

TEST_F(StoryWindowTest, TheCtrlKeyIsReportedToTheOwnerView)
{
    Make(kThreeLines);
    story->SendMessage(WM_KEYDOWN, VK_CONTROL, 0);
    story->SendMessage(WM_KEYUP, VK_CONTROL, 0);
    std::vector<LPARAM> states;
    for (const testsupport::Sent& s : log)
        if (s.message == WM_STORY_CONTROL_KEY)
            states.push_back(s.lParam);
    EXPECT_EQ(states, (std::vector<LPARAM>{1, 0}));
    EXPECT_EQ(Current(), 0);
}

// ---- Scrolling, resizing and progress ----

TEST_F(StoryWindowTest, AfterTheBarIsLetGoTheTopWordOfTheViewBecomesCurrent)
{
    Make(ThirtyLines(), 300, 100);
    ASSERT_EQ(Current(), 0);
    story->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    story->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(Current(), 0);
    story->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    EXPECT_EQ(story->GetFirstVisibleLine(), 10);
    EXPECT_EQ(Current(), 40);
    EXPECT_EQ(Reported(WM_STORY_CURRENT_WORD_CHANGED), std::vector<WPARAM>{40});
    // Scrolled back up past it: the last word of the view's bottom line.
    log.clear();
    story->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    story->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    EXPECT_EQ(Current(), 4 * story->GetLastVisibleLine() + 2);
    EXPECT_EQ(Reported(WM_STORY_CURRENT_WORD_CHANGED).size(), 1u);
}

TEST_F(StoryWindowTest, AfterAResizeTheSameWordStaysCurrentAndInView)
{
    Make(ThirtyLines(), 300, 100);
    GoTo(82);  // line 20
    story->MoveWindow(10, 10, 200, 140);
    platform::AdvanceTime(UnicodeDisplay::kResizeDelayMs + 10);
    EXPECT_EQ(Current(), 82);
    EXPECT_LE(story->GetFirstVisibleLine(), 20);
    EXPECT_GE(story->GetLastVisibleLine(), 20);
}

TEST_F(StoryWindowTest, TheProgressDialogSaysWhatIsLaidOutAndSitsBelowTheHintWindow)
{
    Make(kThreeLines);
    Top("Hint of the Day", RECT{100, 100, 300, 200});
    StoryProgressDlg dialog(IDS_STORY_PRINT_LAYOUT, story.get());
    EXPECT_EQ(dialog.GetWindowTextString(), "Preparing the story for printing...");
    EXPECT_TRUE(dialog.IsWindowVisible());
    RECT r;
    dialog.GetWindowRect(&r);
    EXPECT_EQ(r.top, 205);
    CWnd* bar = dialog.ProgressBar();
    ASSERT_NE(bar, nullptr);
    bar->SendMessage(WM_LAYOUT_PROGRESS, 40, 0);
    EXPECT_EQ(bar->SendMessage(PBM_GETPOS, 0, 0), 40);
    // A layout makes its dialog and removes it when it ends.
    StoryDisplaySettings settings = Settings();
    story->SendMessage(WM_STORY_APPLY_SETTINGS, 0, reinterpret_cast<LPARAM>(&settings));
    EXPECT_EQ(story->GetProgressDialog(), nullptr);
}

// ---- Clipboard ----

TEST_F(StoryWindowTest, TheSegmentTextJoinsWordsWithOneSpace)
{
    Make("segment\nword \"a\"\nword \"b\"\npunct \",\"\nspace\nword \"c\"\npara\nsegment\nword \"next\"\n");
    EXPECT_EQ(story->SendMessage(WM_STORY_COPY_SEGMENT, 0, 0), 0);
    EXPECT_EQ(Clip(), u"a b, c\u2029");
    EXPECT_EQ(clipboard.bytes, "a b, c\n");
}

TEST_F(StoryWindowTest, CopyingAndAppendingWordsAndNotes)
{
    Make("group 0 \"a note\"\nsegment\nword \"one\" group 0\nspace\nword \"two\"\n");
    story->SendMessage(WM_STORY_COPY_WORD, 0, 0);
    EXPECT_EQ(Clip(), u"one");
    story->SendMessage(WM_STORY_COPY_WORD_NOTE, 0, 0);
    EXPECT_EQ(Clip(), u"a note");
    story->SendMessage(WM_STORY_APPEND_WORD, 0, 0);
    EXPECT_EQ(Clip(), u"a note one");
    clipboard.clip = UnicodeString(u"ends with a space ");
    story->SendMessage(WM_STORY_APPEND_WORD, 0, 0);
    EXPECT_EQ(Clip(), u"ends with a space one");
    clipboard.clip = UnicodeString(u"line\u2029");
    story->SendMessage(WM_STORY_APPEND_WORD_NOTE, 0, 0);
    EXPECT_EQ(Clip(), u"line\u2029a note");
    clipboard.clip.Empty();
    story->SendMessage(WM_STORY_APPEND_SEGMENT, 0, 0);
    EXPECT_EQ(Clip(), u"one two");
    GoTo(2);
    clipboard.clip.Empty();
    story->SendMessage(WM_STORY_COPY_WORD_NOTE, 0, 0);
    EXPECT_EQ(Clip(), u"");
}

// ---- The reference server ----

TEST_F(StoryWindowTest, WithoutAServerTheReferenceCommandsAnswerZero)
{
    Make(kThreeLines);
    for (const UINT message :
         {WM_STORY_REFERENCE_COMMAND, WM_STORY_SEND_WORD_PAIR, WM_STORY_SEND_WORD_FORMS, WM_STORY_SHOW_MEANINGS})
        EXPECT_EQ(story->SendMessage(message, 0, 0), 0) << message;
    EXPECT_FALSE(story->GetMeaningsDialog()->IsWindowVisible());
}

class StoryServerTest : public StoryWindowTest {
protected:
    void SetUp() override
    {
        StoryWindowTest::SetUp();
        SetStoryServices(&services);
    }
    ServerServices services;
};

TEST_F(StoryServerTest, TheServerLearnsTheLanguagesAndTakesTheWord)
{
    Make("segment\nword \"go\" form \"to go\" flag 1\nspace\nword \"run\" form \"TO run\"\nspace\n"
         "word \"tor\" form \"tor\" flag 1\n");
    EXPECT_EQ(services.server.language, "English");
    EXPECT_EQ(services.server.secondLanguage, "English");
    EXPECT_EQ(services.titleLanguage, 3);
    EXPECT_EQ(story->SendMessage(WM_STORY_REFERENCE_COMMAND, 0, 0), 1);
    EXPECT_EQ(story->SendMessage(WM_STORY_SEND_WORD_PAIR, 0, 0), 1);
    GoTo(2);
    EXPECT_EQ(story->SendMessage(WM_STORY_SEND_WORD_FORMS, 0, 0), 1);
    GoTo(4);
    story->SendMessage(WM_STORY_SEND_WORD_PAIR, 0, 0);
    // The English "TO " goes only with the word flag set.
    EXPECT_EQ(services.server.calls,
              (std::vector<std::string>{"command", "pair go/go", "forms run/TO run", "pair tor/tor"}));
}

// A server without a dictionary for the title's languages is no server to the reference commands.
TEST_F(StoryServerTest, WhileTheServerHasNothingToAnswerWithTheCommandsAnswerZero)
{
    Make(kThreeLines);
    services.server.available = false;
    services.server.meanings = "first\r\n";
    for (UINT message :
         {WM_STORY_REFERENCE_COMMAND, WM_STORY_SEND_WORD_PAIR, WM_STORY_SEND_WORD_FORMS, WM_STORY_SHOW_MEANINGS})
        EXPECT_EQ(story->SendMessage(message, 0, 0), 0) << message;
    EXPECT_TRUE(services.server.calls.empty());
    EXPECT_FALSE(story->GetMeaningsDialog()->IsWindowVisible());
}

// A server in state 0 has no reference program behind it: the commands that hand it the word
// answer as without a server, while its meanings still show.
TEST_F(StoryServerTest, WithoutAReferenceProgramOnlyTheMeaningsAnswer)
{
    Make(kThreeLines);
    services.server.state = 0;
    services.server.meanings = "first\r\n";
    for (UINT message : {WM_STORY_REFERENCE_COMMAND, WM_STORY_SEND_WORD_PAIR, WM_STORY_SEND_WORD_FORMS})
        EXPECT_EQ(story->SendMessage(message, 0, 0), 0) << message;
    EXPECT_TRUE(services.server.calls.empty());
    EXPECT_EQ(story->SendMessage(WM_STORY_SHOW_MEANINGS, 0, 0), 1);
    EXPECT_EQ(services.server.calls, std::vector<std::string>{"meanings alpha"});
    EXPECT_TRUE(story->GetMeaningsDialog()->IsWindowVisible());
}

// The screens do not apply the settings again when a title opens: each lookup tells the server
// the open title's languages first.
TEST_F(StoryServerTest, EachLookupTellsTheServerTheOpenTitlesLanguages)
{
    Make("segment\nword \"plain\"\n", 300, 200, "French");
    services.server.language.clear();
    services.server.secondLanguage.clear();
    EXPECT_EQ(story->SendMessage(WM_STORY_SHOW_MEANINGS, 0, 0), 1);
    EXPECT_EQ(services.server.language, "French");
    EXPECT_EQ(services.server.secondLanguage, "English");
}

TEST_F(StoryServerTest, AWordWithoutAFormIsSentAsItsOwnForm)
{
    Make("segment\nword \"plain\"\n", 300, 200, "French");
    story->SendMessage(WM_STORY_SEND_WORD_PAIR, 0, 0);
    EXPECT_EQ(services.server.calls, std::vector<std::string>{"pair plain/plain"});
    EXPECT_EQ(services.server.language, "French");
}

TEST_F(StoryServerTest, TheMeaningsShowOneALine)
{
    Make(kThreeLines);
    services.server.meanings = "first\r\nsecond\r\n  \t";
    EXPECT_EQ(story->SendMessage(WM_STORY_SHOW_MEANINGS, 0, 0), 1);
    AlternateMeaningsDlg& dialog = *story->GetMeaningsDialog();
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_EQ(dialog.GetDlgItemTextString(IDC_MEANINGS_WORD), "alpha");
    ASSERT_EQ(dialog.SendDlgItemMessage(IDC_MEANINGS_LIST, LB_GETCOUNT), 2);
    char text[64] = {};
    dialog.SendDlgItemMessage(IDC_MEANINGS_LIST, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(std::string(text), "second");
    EXPECT_EQ(services.server.calls, std::vector<std::string>{"meanings alpha"});
    const CodeTranscoder* transcoder = dialog.GetTranscoder();

    services.server.meanings = "only one";
    GoTo(2);
    story->SendMessage(WM_STORY_SHOW_MEANINGS, 0, 0);
    EXPECT_EQ(dialog.SendDlgItemMessage(IDC_MEANINGS_LIST, LB_GETCOUNT), 1);
    EXPECT_EQ(dialog.GetDlgItemTextString(IDC_MEANINGS_WORD), "be");
    // The same scripts again: the fonts and the transcoder stay.
    EXPECT_EQ(dialog.GetTranscoder(), transcoder);
    EXPECT_EQ(dialog.GetWordScript(), 1u);
}

// The services with the dictionary server's driver.
class DictionaryServices : public StoryServices {
public:
    explicit DictionaryServices(ReferenceServerDriver* driver) : mDriver(driver) {}
    void ConnectReferenceServer(const std::string&) override {}
    ReferenceServerDriver* GetReferenceServer() override { return mDriver; }
    void InitializeKeyboardsAndClipboard() override {}
    void SetTitleLanguage(int, int) override {}

private:
    ReferenceServerDriver* mDriver;
};

// The story's command `message` on its first word, with the reference server the dictionary
// server on the loopback port: the lines of the meanings dialog.
std::vector<std::string> StoryWindowTest::MeaningsFromDictionaryServer(int port, UINT message, const std::string& words,
                                                                       const std::string& language)
{
    platform::dict::DictSettings settings;
    settings.host = "127.0.0.1";
    settings.port = port;
    settings.idleTimeoutMs = 2000;
    AutomationReferenceServer driver(settings);
    uint32_t status = 0;
    EXPECT_TRUE(driver.CreateDispatch(AutomationReferenceServer::kProgId, status));
    EXPECT_TRUE(driver.Open("/opt/program/"));
    DictionaryServices services(&driver);
    SetStoryServices(&services);
    Make("segment\n" + words, 300, 200, language);
    // The dictionary of the title's pair is the reference tool.
    EXPECT_EQ(driver.GetState(), 1);

    std::vector<std::string> lines;
    // The word pair and the word forms tell the frame that no reference program is to be waited for.
    EXPECT_EQ(story->SendMessage(message, 0, 0), message == WM_STORY_SHOW_MEANINGS ? 1 : kMeaningsShownHere);
    AlternateMeaningsDlg& dialog = *story->GetMeaningsDialog();
    EXPECT_TRUE(dialog.IsWindowVisible());
    const LRESULT count = dialog.SendDlgItemMessage(IDC_MEANINGS_LIST, LB_GETCOUNT);
    for (LRESULT i = 0; i < count; ++i) {
        char text[256] = {};
        if (dialog.SendDlgItemMessage(IDC_MEANINGS_LIST, LB_GETTEXTLEN, static_cast<WPARAM>(i)) < LRESULT(sizeof text))
            dialog.SendDlgItemMessage(IDC_MEANINGS_LIST, LB_GETTEXT, static_cast<WPARAM>(i),
                                      reinterpret_cast<LPARAM>(text));
        lines.emplace_back(text);
    }
    // The dialog shows the word itself in the codes of its font.
    EXPECT_EQ(dialog.GetDlgItemTextString(IDC_MEANINGS_WORD), story->GetCurrentWordBytes());
    story.reset();
    SetStoryServices(nullptr);
    return lines;
}

// The meanings command, and the reference program's two commands, which a dictionary has no
// program for: each looks the word up, and the two with its base form too when that differs.
TEST_F(StoryWindowTest, ADictionaryServersMeaningsReachTheMeaningsDialog)
{
    struct Case {
        UINT message;
        const char* words;
        std::vector<std::string> defined;  // the words looked up, in order
        std::size_t lines;
    };
    const Case cases[] = {
        {WM_STORY_SHOW_MEANINGS, "word \"marché\" form \"marcher\"\n", {"marché"}, 3},
        {WM_STORY_SEND_WORD_PAIR, "word \"marché\" form \"marcher\"\n", {"marché", "marcher"}, 6},
        {WM_STORY_SEND_WORD_FORMS, "word \"marché\" form \"marcher\"\n", {"marché", "marcher"}, 6},
        {WM_STORY_SEND_WORD_PAIR, "word \"marché\"\n", {"marché"}, 3},
        {WM_STORY_SEND_WORD_FORMS, "word \"marché\" form \"marché\"\n", {"marché"}, 3},
    };
    for (const Case& c : cases) {
        FakeDictServer dictionary("220 dictd\r\n", [](const std::string& line) -> std::string {
            if (line == "SHOW DB")
                return "110 1 databases present\r\nfd-fra-eng \"French-English\"\r\n.\r\n250 ok\r\n";
            return "150 1 definitions retrieved\r\n151 \"marché\" fd-fra-eng \"French-English\"\r\n"
                   "marché /maʀʃe/ <n, masc>\r\n 1. market\r\n 2. deal\r\n.\r\n250 ok\r\n";
        });
        const std::vector<std::string> lines = MeaningsFromDictionaryServer(dictionary.Port(), c.message, c.words);
        ASSERT_EQ(lines.size(), c.lines) << c.message << " " << c.words;
        // The list's font draws code page 1252; the pronunciation's two letters have no 8-bit code.
        EXPECT_EQ(lines[0], "march\xE9 /ma  e/ <n, masc>");
        EXPECT_EQ(lines[1], "1. market");
        EXPECT_EQ(lines[2], "2. deal");
        const std::string received = dictionary.Received();
        std::size_t at = 0;
        for (const std::string& word : c.defined) {
            at = received.find("DEFINE fd-fra-eng \"" + word + "\"\r\n", at);
            EXPECT_NE(at, std::string::npos) << c.message << " " << word;
        }
        std::size_t defines = 0;
        for (std::size_t i = received.find("DEFINE"); i != std::string::npos; i = received.find("DEFINE", i + 1))
            ++defines;
        EXPECT_EQ(defines, c.defined.size()) << c.message << " " << c.words;
        EXPECT_EQ(received.find("MATCH"), std::string::npos);
    }
}

// The same path through a real dictd serving a dictionary made for the test: a French word, and a
// Russian one, which reaches the server in its own letters.
TEST_F(StoryWindowTest, ARealDictionaryServersMeaningsReachTheMeaningsDialog)
{
    if (!testsupport::LocalDictd::Installed())
        GTEST_SKIP() << "dictd or dictfmt is not installed";
    {
        testsupport::LocalDictd dictd;
        std::string why;
        ASSERT_TRUE(dictd.Start(
            "fra-eng", {{"maison", {"house"}}, {"marché", {"market", "deal, bargain"}}, {"marcher", {"to walk"}}},
            &why))
            << why;
        // The headword line, then its meanings.
        const std::vector<std::string> lines =
            MeaningsFromDictionaryServer(dictd.Port(), WM_STORY_SHOW_MEANINGS, "word \"marché\"\n");
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].rfind("march\xE9", 0), 0u);
        EXPECT_EQ(lines[1], "market");
        EXPECT_EQ(lines[2], "deal, bargain");
    }
    testsupport::LocalDictd dictd;
    std::string why;
    ASSERT_TRUE(dictd.Start("rus-eng", {{"дом", {"house, home"}}, {"город", {"town, city"}}}, &why)) << why;
    const std::vector<std::string> lines =
        MeaningsFromDictionaryServer(dictd.Port(), WM_STORY_SEND_WORD_PAIR, "word \"дом\"\n", "Russian");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "house, home");
}

TEST_F(StoryWindowTest, TheMeaningsDialogSizesItsFontsByScript)
{
    Make(kThreeLines);
    AlternateMeaningsDlg& dialog = *story->GetMeaningsDialog();
    ScriptConversion* roman = uitest::Conversion(1);
    ScriptConversion* large = uitest::Conversion(16);
    ASSERT_NE(large, nullptr);
    dialog.Show(*large, "ab", *roman, "one\r\ntwo");
    EXPECT_EQ(dialog.GetWordScript(), 16u);
    EXPECT_EQ(dialog.GetWordPointSize(), 18);
    EXPECT_EQ(dialog.GetMeaningsPointSize(), 12);
    EXPECT_EQ(dialog.SendDlgItemMessage(IDC_MEANINGS_LIST, LB_GETCOUNT), 2);
    dialog.Show(*roman, "ab", *roman, "no line break");
    EXPECT_EQ(dialog.GetWordPointSize(), 12);
    EXPECT_EQ(dialog.SendDlgItemMessage(IDC_MEANINGS_LIST, LB_GETCOUNT), 1);
}

// The meanings come in code page 437 and show in the Roman font's 1252; the word is in the codes
// of its own font already.
TEST_F(StoryWindowTest, TheMeaningsShowInTheCodesOfTheirFont)
{
    Make(kThreeLines);
    AlternateMeaningsDlg& dialog = *story->GetMeaningsDialog();
    ScriptConversion* roman = uitest::Conversion(1);
    dialog.Show(*roman, "march\xE9", *roman, "march\x82 gar\x87on \x85\r\n\x91\x9B\x9C");
    EXPECT_EQ(dialog.GetDlgItemTextString(IDC_MEANINGS_WORD), "march\xE9");
    ASSERT_EQ(dialog.SendDlgItemMessage(IDC_MEANINGS_LIST, LB_GETCOUNT), 2);
    char text[64] = {};
    dialog.SendDlgItemMessage(IDC_MEANINGS_LIST, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(std::string(text), "march\xE9 gar\xE7on \xE0");
    dialog.SendDlgItemMessage(IDC_MEANINGS_LIST, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(std::string(text), "\xE6\xA2\xA3");
}

}  // namespace

// ---- Re-wrapping a long story ----

// `count` paragraphs of eight words, one segment each: 16 items a paragraph.
std::string ManyParagraphs(int count)
{
    std::string text;
    for (int p = 0; p < count; ++p) {
        text += "segment\n";
        for (int w = 0; w < 8; ++w)
            text += std::string(w ? "space\n" : "") + "word \"w" + std::to_string(p * 8 + w) + "\"\n";
        text += "para\n";
    }
    return text;
}

class StoryRewrapTest : public StoryWindowTest {
protected:
    static constexpr int kParagraphs = 400;
    static constexpr int32_t kDeepItem = 16 * 300 + 2;  // a word

    // The story re-wrapped for a narrower window with a word far down current.
    void RewrapDeep()
    {
        Make(ManyParagraphs(kParagraphs), 300, 100);
        GoTo(kDeepItem);
        story->MoveWindow(10, 10, 180, 120);
        story->FlushResizeTimers();
    }
    // The line starts of a story laid out whole in a window of that size (with the font).
    std::vector<int32_t> WholeLayoutStarts(const LOGFONT* font = nullptr)
    {
        StoryWindow whole(&doc);
        const StoryDisplaySettings settings = Settings();
        EXPECT_TRUE(
            whole.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | 0x8, RECT{10, 10, 190, 130}, owner, 9748, &settings));
        if (font)
            whole.SendMessage(WM_DISPLAY_SET_LOGFONT, 0x1FFFFF, reinterpret_cast<LPARAM>(font));
        std::vector<int32_t> starts;
        for (int32_t i = 0; i < whole.StoryTools().GetLineCount(); ++i)
            starts.push_back(whole.StoryTools().GetLineEntry(i)->start);
        whole.DestroyWindow();
        return starts;
    }
    std::vector<int32_t> Starts()
    {
        std::vector<int32_t> starts;
        for (int32_t i = 0; i < story->StoryTools().GetLineCount(); ++i)
            starts.push_back(story->StoryTools().GetLineEntry(i)->start);
        return starts;
    }
};

TEST_F(StoryRewrapTest, ShowsTheCurrentWordFirstAndEndsWithTheWholeLayout)
{
    RewrapDeep();
    ASSERT_FALSE(story->IsLayoutComplete());
    EXPECT_EQ(Current(), kDeepItem);
    const int32_t line = story->StoryTools().FindLineOfPosition(kDeepItem);
    EXPECT_LE(story->GetFirstVisibleLine(), line);
    EXPECT_GE(story->GetLastVisibleLine(), line);
    EXPECT_EQ(story->CurrentLine().info.lineIndex, line);
    EXPECT_FALSE(story->IsLayoutComplete());
    story->UpdateWindow();

    // The rest follows between messages; then the scroll sizes are the whole layout's.
    platform::AdvanceTime(2000);
    EXPECT_TRUE(story->IsLayoutComplete());
    const std::vector<int32_t> starts = Starts();
    int mode = 0;
    CSize total, page, lineSize;
    story->GetDeviceScrollSizes(mode, total, page, lineSize);
    EXPECT_EQ(total.cy, static_cast<int>(starts.size()) * story->GetLineHeight());
    EXPECT_EQ(story->StoryTools().FindLineOfPosition(kDeepItem), line);
    EXPECT_EQ(starts, WholeLayoutStarts());
}

TEST_F(StoryRewrapTest, TheBarSeesTheWholeLayout)
{
    RewrapDeep();
    ASSERT_FALSE(story->IsLayoutComplete());
    story->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    EXPECT_TRUE(story->IsLayoutComplete());
    EXPECT_EQ(story->GetLastVisibleLine(), story->GetLineCount() - 1);
}

TEST_F(StoryRewrapTest, TheLastWordKeySeesTheWholeLayout)
{
    RewrapDeep();
    ASSERT_FALSE(story->IsLayoutComplete());
    Key(VK_END, false, true);
    EXPECT_EQ(Current(), 16 * kParagraphs - 2);
    EXPECT_EQ(story->StoryTools().FindLineOfPosition(Current()), story->GetLineCount() - 1);
    EXPECT_LE(story->GetFirstVisibleLine(), story->GetLineCount() - 1);
    EXPECT_EQ(story->GetLastVisibleLine(), story->GetLineCount() - 1);
    EXPECT_EQ(Starts(), WholeLayoutStarts());
}

// A step's tick that comes late, the thread busy until then, is passed by once: the step follows a
// period later, not right after the work that kept the thread busy.
TEST_F(StoryRewrapTest, ALateTickWaitsOnePeriodBeforeItsStep)
{
    RewrapDeep();
    // The re-wrap's paints are done before the busy time.
    platform::PumpMessages();
    ASSERT_FALSE(story->IsLayoutComplete());
    const int32_t first = story->StoryTools().GetLaidOutLineCount();
    platform::Clock::AdvanceVirtual(100);
    platform::PumpMessages();
    EXPECT_EQ(story->StoryTools().GetLaidOutLineCount(), first);
    platform::AdvanceTime(UnicodeDisplay::kLayoutStepDelayMs);
    EXPECT_GT(story->StoryTools().GetLaidOutLineCount(), first);
    platform::AdvanceTime(2000);
    EXPECT_TRUE(story->IsLayoutComplete());
    EXPECT_EQ(Starts(), WholeLayoutStarts());
}

// A window that paints within a step's period (the rest of a screen switch, input being answered)
// puts the step a full period after that paint: a tick on time lays out nothing then.
TEST_F(StoryRewrapTest, APaintWithinThePeriodPutsTheStepAPeriodLater)
{
    RewrapDeep();
    platform::PumpMessages();
    ASSERT_FALSE(story->IsLayoutComplete());
    const int32_t first = story->StoryTools().GetLaidOutLineCount();
    platform::Clock::AdvanceVirtual(UnicodeDisplay::kLayoutStepDelayMs / 2);
    story->Invalidate(FALSE);
    story->UpdateWindow();
    platform::AdvanceTime(UnicodeDisplay::kLayoutStepDelayMs / 2 + 1);
    EXPECT_EQ(story->StoryTools().GetLaidOutLineCount(), first);
    platform::AdvanceTime(UnicodeDisplay::kLayoutStepDelayMs);
    EXPECT_GT(story->StoryTools().GetLaidOutLineCount(), first);
    platform::AdvanceTime(2000);
    EXPECT_TRUE(story->IsLayoutComplete());
    EXPECT_EQ(Starts(), WholeLayoutStarts());
}

// A window that paints every period (a playing movie, the sound bars while recording) puts each
// step off only a bounded number of periods: the steps still finish with the whole layout's lines.
TEST_F(StoryRewrapTest, APaintEveryPeriodStillLetsTheStepsFinish)
{
    RewrapDeep();
    platform::PumpMessages();
    ASSERT_FALSE(story->IsLayoutComplete());
    const int32_t first = story->StoryTools().GetLaidOutLineCount();
    const auto paintHalfAPeriodOn = [&] {
        platform::AdvanceTime(UnicodeDisplay::kLayoutStepDelayMs / 2);
        story->Invalidate(FALSE);
        story->UpdateWindow();
    };
    for (int32_t i = 0; i < 2 * (UnicodeDisplay::kLayoutStepMostPutOffs + 2); ++i)
        paintHalfAPeriodOn();
    EXPECT_GT(story->StoryTools().GetLaidOutLineCount(), first);
    // Each step waits the most periods; 60 s of paints is far more than the story needs then.
    for (int32_t i = 0; i < 12000 && !story->IsLayoutComplete(); ++i)
        paintHalfAPeriodOn();
    EXPECT_TRUE(story->IsLayoutComplete());
    EXPECT_EQ(Starts(), WholeLayoutStarts());
}

TEST_F(StoryRewrapTest, AFontChangeDuringTheStepsLaysOutTheNewFont)
{
    RewrapDeep();
    ASSERT_FALSE(story->IsLayoutComplete());
    const int32_t height = story->GetLineHeight();
    LOGFONT font;
    font.lfHeight = 160;
    SetLogFontFace(font, "Arial");
    story->SendMessage(WM_DISPLAY_SET_LOGFONT, 0x1FFFFF, reinterpret_cast<LPARAM>(&font));
    EXPECT_GT(story->GetLineHeight(), height);
    platform::AdvanceTime(2000);
    EXPECT_TRUE(story->IsLayoutComplete());
    EXPECT_EQ(Starts(), WholeLayoutStarts(&font));
}

// `words` words that grow longer through the story (a letter more every 600 words), twelve to a
// segment, a paragraph every 240: the first view shows the shortest words of all.
std::string GrowingWords(int words)
{
    std::string text;
    for (int w = 0; w < words; ++w) {
        if (w % 12 == 0)
            text += "segment\n";
        else
            text += "space\n";
        text += "word \"w" + std::string(static_cast<size_t>(1 + w / 600), 'o') + "\"\n";
        if (w % 240 == 239)
            text += "para\n";
    }
    return text;
}

// Right after a re-wrap the bar's range is an estimate from the story's own texts: it stays within
// a tenth of the whole layout's, and the thumb dragged to the end of the bar shows the last line.
TEST_F(StoryRewrapTest, TheThumbDraggedToTheEndRightAfterARewrapShowsTheLastLine)
{
    Make(GrowingWords(3000), 300, 100);
    story->MoveWindow(10, 10, 180, 120);
    story->FlushResizeTimers();
    ASSERT_FALSE(story->IsLayoutComplete());
    int mode = 0;
    CSize estimated, page, lineSize;
    story->GetDeviceScrollSizes(mode, estimated, page, lineSize);

    const int end = story->GetScrollLimit(SB_VERT);
    platform::SetScrollTrackPos(story->m_hWnd, SB_VERT, end);
    story->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, end), 0);
    EXPECT_TRUE(story->IsLayoutComplete());
    EXPECT_EQ(story->GetLastVisibleLine(), story->GetLineCount() - 1);
    platform::SetScrollTrackPos(story->m_hWnd, SB_VERT, story->GetScrollLimit(SB_VERT));
    story->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, end), 0);
    platform::EndScrollTrack(story->m_hWnd, SB_VERT);
    EXPECT_EQ(story->GetLastVisibleLine(), story->GetLineCount() - 1);

    CSize whole;
    story->GetDeviceScrollSizes(mode, whole, page, lineSize);
    EXPECT_NEAR(estimated.cy, whole.cy, whole.cy / 10);
}

// A thumb dragged part-way while the steps run lays out only what it shows, and the bar keeps the
// estimate's range; the steps then end with the whole layout's lines, the same lines in view.
TEST_F(StoryRewrapTest, TheThumbDraggedPartWayKeepsTheRangeAndTheStepsFinish)
{
    Make(GrowingWords(3000), 300, 100);
    story->MoveWindow(10, 10, 180, 120);
    story->FlushResizeTimers();
    ASSERT_FALSE(story->IsLayoutComplete());
    const int limit = story->GetScrollLimit(SB_VERT);
    const int half = limit / 2;
    platform::SetScrollTrackPos(story->m_hWnd, SB_VERT, half);
    story->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, half), 0);
    platform::EndScrollTrack(story->m_hWnd, SB_VERT);
    EXPECT_FALSE(story->IsLayoutComplete());
    EXPECT_EQ(story->GetScrollLimit(SB_VERT), limit);
    EXPECT_EQ(story->GetDeviceScrollPosition().y, half);
    const int32_t top = story->GetFirstVisibleLine();
    EXPECT_GE(story->StoryTools().GetLaidOutLineCount(), story->GetLastVisibleLine() + 1);

    platform::AdvanceTime(5000);
    EXPECT_TRUE(story->IsLayoutComplete());
    EXPECT_EQ(story->GetFirstVisibleLine(), top);
    EXPECT_EQ(Starts(), WholeLayoutStarts());
}
