// The story's layout tools on titles written by the title writer, on the fixed-advance test
// fonts (10 pixels a character, 20-pixel lines), and the two rules the story window computes
// without a window: the lines each scroll mode brings into view and the nearest word in a line.
#include "UiTestSupport.h"

#include "ui/story/StoryExtractTools.h"
#include "ui/story/StoryWindow.h"

#include "QVData/QVDoc.h"
#include "tests/QVData/QVDataTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using uitest::TextOf;

// A layout rectangle whose text width (less the 4-pixel margins) is `textWidth`.
RECT Area(int textWidth, int height = 1000) { return RECT{0, 0, textWidth + 4, height}; }

struct SeenBlock {
    std::u16string text;
    uint32_t kind = 0;
    bool isItem = false;
    int32_t readerAfter = 0;
    bool operator==(const SeenBlock&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SeenBlock& b)
{
    out << "{\"";
    for (char16_t c : b.text)
        out << (c < 0x80 ? std::string(1, static_cast<char>(c)) : "U+" + std::to_string(c));
    return out << "\", kind " << b.kind << ", item " << b.isItem << ", reader " << b.readerAfter << "}";
}

// The tools with every block they read recorded as the tokeniser made it.
class RecordingStoryTools : public StoryExtractTools {
public:
    using StoryExtractTools::StoryExtractTools;

    void ReadToken() override
    {
        StoryExtractTools::ReadToken();
        seen.push_back(
            SeenBlock{TextOf(CurrentBlock().Text()), CurrentBlock().kind, CurrentBlock().isItem != 0, GetReaderItem()});
    }

    // Every block of the title, read from the first item on.
    std::vector<SeenBlock> ReadAll(CDC& dc)
    {
        seen.clear();
        info.Init(0, nullptr);
        SetTextLimit(GetTextLength());
        RestartStylesForLine();
        while (!AtEndOfText())
            NextBlock(dc);
        return seen;
    }

    // The texts of the blocks of each line, items separated by "|".
    std::vector<std::u16string> Lines(CDC& dc)
    {
        std::vector<std::u16string> out;
        for (int32_t i = 0; i < GetLineCount(); ++i) {
            GlyphLine line;
            FillLine(dc, i, line);
            std::u16string text;
            for (int32_t b = 0; b < line.GetBlockCount(); ++b)
                text += (b ? u"|" : u"") + TextOf(line.GetBlock(b)->Text());
            out.push_back(text);
        }
        return out;
    }

    std::vector<SeenBlock> seen;
};

class StoryToolsTest : public ::testing::Test {
protected:
    void Open(const std::string& body)
    {
        doc.Open(folder.WriteTitle("T.QV6", "version 3\nlanguage \"English\"\ntarget \"English\"\nsegment\n" + body));
    }

    qvdata_test::TempFolder folder;
    QVDoc doc;
    uitest::ScreenContext screen;
};

TEST_F(StoryToolsTest, ItemsReadAsBlocksWithAMadeUpSpaceBetweenWords)
{
    Open("word \"Hi\"\nword \"there\"\npunct \"\\n\"\nword \"3rd\"\nword \"\"\n");
    RecordingStoryTools tools(&doc, nullptr);
    EXPECT_EQ(tools.GetTextLength(), 5);
    const std::vector<SeenBlock> expected{
        {u"Hi", GlyphBlock::kWord, true, 1},
        {u" ", GlyphBlock::kWhitespace, false, 1},  // made up: the reader stays on "there"
        {u"there", GlyphBlock::kWord, true, 2},
        {u"\u2029", GlyphBlock::kParagraphSeparator, true, 3},
        {u"3rd", GlyphBlock::kNumber, true, 4},
        {u" ", GlyphBlock::kWhitespace, false, 4},
        {u"", GlyphBlock::kWord, true, 5},
    };
    EXPECT_EQ(tools.ReadAll(screen.Dc()), expected);
}

TEST_F(StoryToolsTest, EveryItemKindBecomesItsBlock)
{
    Open("punct \", \"\npunct \"  \"\nother \"~\"\nspace\npara\nvalue 3\nraw 7\nword \"x\"\n");
    RecordingStoryTools tools(&doc, nullptr);
    const std::vector<SeenBlock> expected{
        {u", ", GlyphBlock::kPunctuation, true, 1},
        {u"  ", GlyphBlock::kWhitespace, true, 2},
        {u"~", GlyphBlock::kPunctuation, true, 3},
        {u" ", GlyphBlock::kWhitespace, true, 4},
        {u"\u2029", GlyphBlock::kParagraphSeparator, true, 5},
        {u"", GlyphBlock::kEndOfText, true, 6},
        {u"", GlyphBlock::kEndOfText, true, 7},
        {u"x", GlyphBlock::kWord, true, 8},
    };
    EXPECT_EQ(tools.ReadAll(screen.Dc()), expected);
}

TEST_F(StoryToolsTest, EveryItemIsOnePositionAndLinesStartAtTheirFirstItem)
{
    // Items: 0 "one" 1 "two" | 2 para | 3 "three" 4 sp 5 "four"
    Open("word \"one\"\nword \"two\"\npara\nword \"three\"\nspace\nword \"four\"\n");
    RecordingStoryTools tools(&doc, nullptr);
    tools.LayoutAll(Area(300), 0);
    ASSERT_EQ(tools.GetLineCount(), 2);
    EXPECT_EQ(tools.Lines(screen.Dc()), (std::vector<std::u16string>{u"one| |two|", u"three| |four"}));
    int32_t first = 0;
    int32_t next = 0;
    tools.GetLineItems(0, &first, &next);
    EXPECT_EQ(std::make_pair(first, next), std::make_pair(0, 3));
    tools.GetLineItems(1, &first, &next);
    EXPECT_EQ(std::make_pair(first, next), std::make_pair(3, 7));  // the item count plus 1
    EXPECT_EQ(tools.FindLineOfPosition(2), 0);
    EXPECT_EQ(tools.FindLineOfPosition(5), 1);
}

struct WrapCase {
    const char* name;
    std::string items;
    int width;
    std::vector<std::u16string> lines;
};

class StoryWrapping : public StoryToolsTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(StoryWrapping, KeepsPunctuationWithItsWord)
{
    Open(GetParam().items);
    RecordingStoryTools tools(&doc, nullptr);
    tools.LayoutAll(Area(GetParam().width), 0);
    EXPECT_EQ(tools.Lines(screen.Dc()), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoryWrapping,
    ::testing::Values(
        // A comma that would start the second line never does: it goes there with its word.
        WrapCase{"CommaStaysWithItsWord",
                 "word \"aaa\"\nspace\nword \"bbb\"\npunct \",\"\nspace\nword \"cc\"\n",
                 70,
                 {u"aaa| ", u"bbb|,| |cc"}},
        // An opening mark at the end of a line goes to the next one with its word.
        WrapCase{
            "OpeningMarkGoesWithItsWord", "word \"aaa\"\nspace\npunct \"(\"\nword \"bbb\"\n", 70, {u"aaa| ", u"(|bbb"}},
        // One item wider than the line stays alone on its line and is not cut.
        WrapCase{"OneBlockNeverWraps", "word \"abcdefghijkl\"\nspace\nword \"x\"\n", 50, {u"abcdefghijkl", u" |x"}},
        // A punctuation item holding only a line feed ends the paragraph.
        WrapCase{"LineFeedEndsTheParagraph", "word \"a\"\npunct \"\\n\"\nword \"b\"\n", 300, {u"a|", u"b"}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST_F(StoryToolsTest, ALevelMarkerWithAnOddValueLaysOutRightToLeft)
{
    Open("value 1\nword \"ab\"\nspace\nword \"cd\"\n");
    RecordingStoryTools tools(&doc, nullptr);
    tools.LayoutAll(Area(300), 0);
    GlyphLine line;
    tools.FillLine(screen.Dc(), 0, line);
    ASSERT_EQ(line.GetBlockCount(), 4);
    EXPECT_EQ(line.GetBlock(1)->level, 1);
    // The words of a right-to-left run stand in reverse order on the screen.
    const std::vector<GlyphBlock*>& visual = line.Visual();
    ASSERT_EQ(visual.size(), 4u);
    EXPECT_LT(std::find(visual.begin(), visual.end(), line.GetBlock(3)) - visual.begin(),
              std::find(visual.begin(), visual.end(), line.GetBlock(1)) - visual.begin());
}

TEST_F(StoryToolsTest, WithoutATitleTheTextIsEmpty)
{
    QVDoc closed;
    RecordingStoryTools tools(&closed, nullptr);
    EXPECT_EQ(tools.GetTextLength(), 0);
    tools.LayoutAll(Area(300), 0);
    EXPECT_EQ(tools.GetLineCount(), 0);
    UnicodeString text;
    tools.GetText(text);
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(StoryToolsTest, TheConversionFollowsTheTitleLanguage)
{
    doc.Open(folder.WriteTitle("R.QV6", "version 3\nlanguage \"Russian\"\ntarget \"English\"\nword \"x\"\n"));
    RecordingStoryTools tools(&doc, nullptr);
    ScriptConversion* conversion = tools.ChooseLanguageConversion(doc.GetTitleLanguage(), doc.GetTargetLanguage());
    ASSERT_NE(conversion, nullptr);
    ASSERT_NE(doc.GetConversion(), nullptr);
    EXPECT_EQ(conversion->GetScriptFlag(), doc.GetConversion()->GetScriptFlag());
    EXPECT_NE(conversion->GetScriptFlag(), 1u);
}

// ---- Scroll modes ----

struct ScrollCase {
    const char* name;
    int mode;
    int32_t first;
    int32_t last;
    StoryViewLines view;
    StoryScrollRange want;
};

class StoryScrollModes : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(StoryScrollModes, BringTheRightLinesIntoView)
{
    const ScrollCase& c = GetParam();
    const StoryScrollRange got = ComputeStoryScrollRange(c.mode, c.first, c.last, c.view);
    EXPECT_EQ(got.first, c.want.first);
    EXPECT_EQ(got.last, c.want.last);
    EXPECT_EQ(got.scroll, c.want.scroll);
}

// 100 lines, 10 visible.
constexpr StoryViewLines View(int32_t top, int32_t currentLine = 0)
{
    return StoryViewLines{100, 10, top, top, top + 9, currentLine};
}

INSTANTIATE_TEST_SUITE_P(Table, StoryScrollModes,
                         ::testing::Values(ScrollCase{"Unchanged", 0, 20, 22, View(0), {20, 22, true}},
                                           ScrollCase{"FromTheTop", 1, 20, 22, View(0), {20, 30, true}},
                                           ScrollCase{"FromTheTopAtTheEnd", 1, 95, 97, View(0), {95, 99, true}},
                                           ScrollCase{"UpToTheLineAfter", 2, 20, 22, View(0), {13, 23, true}},
                                           ScrollCase{"UpToTheLineAfterAtTheStart", 2, 0, 2, View(0), {0, 3, true}},
                                           ScrollCase{"Centred", 3, 20, 22, View(0), {17, 26, true}},
                                           ScrollCase{
                                               "CentredSegmentTallerThanTheView", 3, 20, 34, View(0), {22, 31, true}},
                                           ScrollCase{"CentredAtTheTop", 3, 1, 1, View(0), {0, 6, true}},
                                           ScrollCase{"PageDown", 4, 25, 25, View(15), {25, 35, true}},
                                           ScrollCase{"PageUp", 4, 5, 5, View(15), {5, 15, true}},
                                           ScrollCase{"PageStays", 4, 15, 16, View(15), {15, 25, true}},
                                           ScrollCase{"PageUpToTheSegmentStart", 4, 2, 3, View(15), {2, 12, true}},
                                           ScrollCase{"PageDownToTheSegmentEnd", 4, 26, 40, View(15), {30, 40, true}},
                                           ScrollCase{"AfterScrollAbove", 5, 20, 22, View(30, 20), {20, 30, true}},
                                           ScrollCase{"AfterScrollInView", 5, 20, 22, View(15, 20), {20, 22, false}},
                                           ScrollCase{"AfterScrollBelow", 5, 20, 22, View(0, 20), {13, 23, true}}),
                         [](const ::testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

// A layout in steps counts lines only one past a mode's reach: the counted total, capped there,
// must give the range the whole count gives, for every mode, segment and view.
TEST(StoryScrollReach, ACountOnePastTheReachGivesTheWholeLayoutsRange)
{
    for (int32_t total : {1, 12, 60}) {
        for (int mode = 0; mode <= 5; ++mode) {
            for (int32_t top = 0; top < total; top += 3) {
                for (int32_t first = 0; first < total; first += 2) {
                    for (int32_t last = first; last < std::min(total, first + 15); last += 4) {
                        StoryViewLines whole{total, 10, top, top, std::min(top + 9, total - 1), first};
                        StoryViewLines counted = whole;
                        counted.lineCount = std::min(total, StoryScrollReach(mode, first, last, whole) + 1);
                        const StoryScrollRange want = ComputeStoryScrollRange(mode, first, last, whole);
                        const StoryScrollRange got = ComputeStoryScrollRange(mode, first, last, counted);
                        EXPECT_TRUE(got.first == want.first && got.last == want.last && got.scroll == want.scroll)
                            << "mode " << mode << " total " << total << " top " << top << " segment " << first << "-"
                            << last;
                    }
                }
            }
        }
    }
}

// ---- The nearest word in a line ----

TEST(StoryNearestWord, TheLeftmostOverlappingWordWins)
{
    // The current word spans [40, 140): two words below overlap it; the first one is taken.
    const std::vector<StoryBlockExtent> below{
        {0, 30, true}, {30, 40, false}, {40, 80, true}, {90, 120, true}, {150, 200, true}};
    EXPECT_EQ(FindNearestStoryBlock(below, 40, 140), 2);
}

TEST(StoryNearestWord, WithoutOverlapTheNearerSideWins)
{
    // Left word ends 5 before, right word starts 15 after.
    const std::vector<StoryBlockExtent> below{{0, 35, true}, {35, 60, false}, {95, 120, true}};
    EXPECT_EQ(FindNearestStoryBlock(below, 40, 80), 0);
    // Left word ends 25 before, right word starts 5 after.
    const std::vector<StoryBlockExtent> other{{0, 15, true}, {85, 120, true}};
    EXPECT_EQ(FindNearestStoryBlock(other, 40, 80), 1);
}

TEST(StoryNearestWord, ATieGoesToTheRight)
{
    const std::vector<StoryBlockExtent> below{{0, 30, true}, {90, 120, true}};
    EXPECT_EQ(FindNearestStoryBlock(below, 40, 80), 1);
    // Only words that can be gone to count; none at all gives -1.
    EXPECT_EQ(FindNearestStoryBlock({{0, 30, false}, {90, 120, false}}, 40, 80), -1);
    EXPECT_EQ(FindNearestStoryBlock({{0, 30, true}}, 40, 80), 0);
}

}  // namespace
