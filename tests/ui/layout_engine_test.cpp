// The layout engine on the fixed-advance test fonts (10 pixels a character, 20-pixel lines): the
// tokeniser, word wrapping, splitting of words wider than a line, the scroll-bar relayout,
// converging relayouts, paragraph direction and alignment, progress messages and the warning about
// characters that no script can show.
#include "UiTestSupport.h"

#include "foundation/ScriptConversion.h"
#include "foundation/ScriptFont.h"
#include "platform/time/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageQueue.h"
#include "tests/support/RecordingWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using uitest::kAdvance;
using uitest::kLineHeight;
using uitest::PlainTextTools;
using Blocks = std::vector<std::pair<std::u16string, uint32_t>>;

constexpr uint32_t kAllScripts = 0x1FFFFF;

// A layout rectangle whose text width (less the 4-pixel margins) is `textWidth`.
RECT Area(int textWidth, int height = 1000) { return RECT{0, 0, textWidth + 4, height}; }

struct TokenCase {
    const char* name;
    std::u16string text;
    Blocks blocks;
};

class Tokeniser : public ::testing::TestWithParam<TokenCase> {};

TEST_P(Tokeniser, CutsTextIntoBlocks)
{
    uitest::ScreenContext screen;
    PlainTextTools tools(GetParam().text);
    EXPECT_EQ(tools.Blocks(screen.Dc()), GetParam().blocks);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Tokeniser,
    ::testing::Values(TokenCase{"NumberWithPercent", u"12.5%, ok", {{u"12.5%", 6}, {u",", 5}, {u" ", 4}, {u"ok", 7}}},
                      TokenCase{"NumberGivesBackPunctuation", u"3.,x", {{u"3", 6}, {u".,", 5}, {u"x", 7}}},
                      TokenCase{"WordKeepsApostrophe", u"don't stop", {{u"don't", 7}, {u" ", 4}, {u"stop", 7}}},
                      TokenCase{"CrLfIsOneBreak", u"a\r\nb", {{u"a", 7}, {u"\r\n", 3}, {u"b", 7}}},
                      TokenCase{"LoneCrAndLf", u"\r\n\n\r", {{u"\r\n", 3}, {u"\n", 3}, {u"\r", 3}}},
                      TokenCase{"NextLine", u"a\u0085b", {{u"a", 7}, {u"\u0085", 3}, {u"b", 7}}},
                      TokenCase{"Separators", u"\u2028\u2029", {{u"\u2028", 2}, {u"\u2029", 1}}},
                      TokenCase{"TabIsWhitespace", u"\tx", {{u"\t", 4}, {u"x", 7}}},
                      TokenCase{"PunctuationRun", u"?!)", {{u"?!)", 5}}},
                      TokenCase{"JoinerBeforeLetter", u"\u200Dab", {{u"\u200Dab", 7}}},
                      TokenCase{"JoinerAlone", u"\u200D ", {{u"\u200D ", 9}}}),
    [](const ::testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

struct WrapCase {
    const char* name;
    std::u16string text;
    int width;
    std::vector<std::u16string> lines;
};

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, BreaksLinesAtTheWidth)
{
    uitest::ScreenContext screen;
    PlainTextTools tools(GetParam().text);
    tools.LayoutAll(Area(GetParam().width), 0);
    EXPECT_EQ(tools.Lines(screen.Dc()), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Wrapping,
    ::testing::Values(WrapCase{"WordAndComma", u"aaa bbb,", 60, {u"aaa ", u"bbb,"}},
                      WrapCase{"CommaOverflowTakesItsWord", u"aaa bb,", 60, {u"aaa ", u"bb,"}},
                      WrapCase{"TrailingSpacesHang", u"aaaaaa      b", 60, {u"aaaaaa      ", u"b"}},
                      WrapCase{"LongWordIsCut", u"abcdefghij", 60, {u"abcdef", u"ghij"}},
                      WrapCase{"LongWordAfterWord", u"ab abcdefghijklmn", 60, {u"ab ", u"abcdef", u"ghijkl", u"mn"}},
                      WrapCase{"Breaks", u"a\nb\u2029\nc", 60, {u"a", u"b", u"", u"c"}},
                      WrapCase{"FitsExactly", u"aaa bb", 60, {u"aaa bb"}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(LayoutEngine, LineTableRecordsStartsAndMetrics)
{
    PlainTextTools tools(u"aaa bbb,");
    tools.LayoutAll(Area(60), 0);
    ASSERT_EQ(tools.GetLineCount(), 2);
    EXPECT_EQ(tools.GetLineEntry(0)->start, 0);
    EXPECT_EQ(tools.GetLineEntry(1)->start, 4);
    EXPECT_EQ(tools.GetLineEntry(1)->blockChars, 4);
    EXPECT_EQ(tools.GetLineEntry(1)->lineIndex, 1);
    EXPECT_EQ(tools.GetLineHeight(), kLineHeight);
    EXPECT_EQ(tools.GetMaxAscent(), 16);
    EXPECT_EQ(tools.GetMaxAveCharWidth(), kAdvance);
    EXPECT_EQ(tools.GetLayoutWidth(), 64);
}

TEST(LayoutEngine, WidthBelowTheScrollBarStillTakesOneClusterALine)
{
    uitest::ScreenContext screen;
    PlainTextTools tools(u"ab cd");
    tools.LayoutAll(RECT{0, 0, 16, 20}, 16);
    EXPECT_LT(tools.GetAvailableWidth(), 0);
    EXPECT_EQ(tools.Lines(screen.Dc()), (std::vector<std::u16string>{u"a", u"b ", u"c", u"d"}));
}

TEST(LayoutEngine, EmptyTextHasNoLines)
{
    PlainTextTools tools;
    tools.LayoutAll(Area(60), 0);
    EXPECT_EQ(tools.GetLineCount(), 0);
}

TEST(LayoutEngine, TooManyLinesAreLaidOutBesideTheScrollBar)
{
    uitest::ScreenContext screen;
    // Seven words of 40 pixels: two a line at 100 would need four lines where three fit.
    PlainTextTools tools(u"aaaa aaaa aaaa aaaa aaaa aaaa aaaa");
    tools.LayoutAll(Area(100, 3 * kLineHeight), 45);
    // Beside the bar the text is 55 pixels wide: no line holds two words.
    EXPECT_EQ(tools.GetAvailableWidth(), 55);
    EXPECT_EQ(tools.GetLineCount(), 7);

    PlainTextTools fits(u"aaaa aaaa aaaa");
    fits.LayoutAll(Area(100, 3 * kLineHeight), 45);
    EXPECT_EQ(fits.GetAvailableWidth(), 100);
    EXPECT_EQ(fits.Lines(screen.Dc()), (std::vector<std::u16string>{u"aaaa aaaa ", u"aaaa"}));
}

TEST(LayoutEngine, RelayoutAfterAnEditConvergesToTheWholeLayout)
{
    uitest::ScreenContext screen;
    const std::u16string text = u"aa bb cc dd ee ff gg hh ii jj kk ll mm nn";
    PlainTextTools tools(text);
    tools.LayoutAll(Area(60), 0);
    const int before = tools.GetLineCount();

    // "cc" becomes "cccccc" on line 0: every later line start moves by 4.
    tools.Text() = u"aa bb cccccc dd ee ff gg hh ii jj kk ll mm nn";
    tools.ShiftLinePositions(4, 1);
    tools.LayoutFrom(0, Area(60), 0);

    PlainTextTools whole(tools.Text());
    whole.LayoutAll(Area(60), 0);
    ASSERT_EQ(tools.GetLineCount(), whole.GetLineCount());
    EXPECT_GE(tools.GetLineCount(), before);
    for (int i = 0; i < whole.GetLineCount(); ++i) {
        EXPECT_EQ(tools.GetLineEntry(i)->start, whole.GetLineEntry(i)->start) << i;
        EXPECT_EQ(tools.GetLineEntry(i)->lineIndex, i);
    }
    EXPECT_EQ(tools.Lines(screen.Dc()), whole.Lines(screen.Dc()));
}

TEST(LayoutEngine, RelayoutOfUnchangedTextKeepsTheTable)
{
    PlainTextTools tools(u"aa bb cc dd ee ff gg hh");
    tools.LayoutAll(Area(60), 0);
    const int count = tools.GetLineCount();
    tools.LayoutFrom(1, Area(60), 0);
    EXPECT_EQ(tools.GetLineCount(), count);
    tools.LayoutFrom(count, Area(60), 0);
    EXPECT_EQ(tools.GetLineCount(), count);
}

// The line starts of a relayout, next to those of a whole layout of the same text.
void ExpectSameTable(PlainTextTools& tools, const RECT& area, int32_t scrollBarWidth)
{
    PlainTextTools whole(tools.Text());
    whole.LayoutAll(area, scrollBarWidth);
    EXPECT_EQ(tools.GetAvailableWidth(), whole.GetAvailableWidth());
    ASSERT_EQ(tools.GetLineCount(), whole.GetLineCount());
    for (int32_t i = 0; i < whole.GetLineCount(); ++i) {
        EXPECT_EQ(tools.GetLineEntry(i)->start, whole.GetLineEntry(i)->start) << "line " << i;
        EXPECT_EQ(tools.GetLineEntry(i)->lineIndex, i);
    }
}

TEST(LayoutEngine, RelayoutFromALineInsideACutWordStartsWhereTheWordBegins)
{
    uitest::ScreenContext screen;
    // The word "ab\u00A0cd" is cut to fit 20 pixels; read from line 1 on its own, the no-break
    // space would be a block of its own and "cd" would move to the next line whole. A relayout
    // from line 2 starts at line 0, where the word begins.
    PlainTextTools tools(u"ab\u00A0cd y");
    tools.LayoutAll(Area(20), 0);
    ASSERT_EQ(tools.Lines(screen.Dc()), (std::vector<std::u16string>{u"ab", u"\u00A0c", u"d ", u"y"}));
    const bool inside[] = {false, true, true, false};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(tools.GetLineEntry(i)->insideToken != 0, inside[i]) << "line " << i;
    tools.LayoutFrom(2, Area(20), 0);
    ExpectSameTable(tools, Area(20), 0);
}

TEST(LayoutEngine, RelayoutKeepsNoLinesLaidOutAtAnotherWidth)
{
    // Three lines fit; beside the 16-pixel bar the text is 40 pixels wide, else 56.
    const RECT area = Area(56, 3 * kLineHeight);
    // Laid out beside the bar, "aa bb cc" takes three lines; a relayout from line 1 at the full
    // width would put "bb cc" on one line and meet the old table again at "dd".
    PlainTextTools besideBar(u"aa bb cc\ndd\nee\nff\ngg");
    besideBar.LayoutAll(area, 16);
    ASSERT_EQ(besideBar.GetAvailableWidth(), 40);
    besideBar.LayoutFrom(1, area, 16);
    ExpectSameTable(besideBar, area, 16);

    // Three lines at the full width; an edit on line 0 adds a line, so the kept lines no longer
    // fit and everything goes beside the bar.
    PlainTextTools full(u"aa\ncc\ndd");
    full.LayoutAll(area, 16);
    ASSERT_EQ(full.GetAvailableWidth(), 56);
    full.Text() = u"aa bb zz\ncc\ndd";
    full.ShiftLinePositions(6, 1);
    full.LayoutFrom(0, area, 16);
    ExpectSameTable(full, area, 16);
    EXPECT_EQ(full.GetAvailableWidth(), 40);
}

TEST(LayoutEngine, APlaceholderStandsForEveryUnitItReplaces)
{
    uitest::ScreenContext screen;
    // U+4E00 is in no script of the fixture: the two-unit word becomes two placeholders, and when
    // it moves to the next line with the commas that line starts where the word does.
    PlainTextTools tools(u"a \u4E00\u4E00,,, b");
    tools.LayoutAll(Area(38), 0);
    ASSERT_GE(tools.GetLineCount(), 2);
    EXPECT_EQ(tools.GetLineEntry(1)->start, 2);
    EXPECT_EQ(tools.LineText(screen.Dc(), 1).substr(0, 5), u"\u0001\u0001,,,");
    tools.LayoutFrom(1, Area(38), 0);
    ExpectSameTable(tools, Area(38), 0);
}

TEST(LayoutEngine, FindLineOfPosition)
{
    PlainTextTools tools(u"aaa bbb ccc ddd");  // lines start at 0, 4, 8, 12
    tools.LayoutAll(Area(60), 0);
    ASSERT_EQ(tools.GetLineCount(), 4);
    const std::pair<int, int> cases[] = {{0, 0}, {3, 0}, {4, 1}, {11, 2}, {12, 3}, {99, 3}};
    for (const auto& [pos, line] : cases)
        EXPECT_EQ(tools.FindLineOfPosition(pos), line) << pos;
}

struct AlignCase {
    const char* name;
    std::u16string text;
    int alignment;
    int left;  // of the line's leftmost block
};

class Alignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(Alignment, PlacesTheLine)
{
    uitest::ScreenContext screen;
    PlainTextTools tools(GetParam().text);
    tools.SetAlignment(GetParam().alignment);
    tools.LayoutAll(Area(100), 0);
    GlyphLine line;
    tools.FillLine(screen.Dc(), 0, line);
    tools.PlaceLine(screen.Dc(), line);
    EXPECT_EQ(line.Visual().front()->Info().GetLeft(), GetParam().left);
}

// Two Hebrew words and a space: 30 pixels in a 104-pixel layout.
INSTANTIATE_TEST_SUITE_P(Table, Alignment,
                         ::testing::Values(AlignCase{"NaturalLtr", u"ab c", 0, 2},
                                           AlignCase{"NaturalRtl", u"\u05D0 \u05D1", 0, 104 - 2 - 30},
                                           AlignCase{"LeftRtl", u"\u05D0 \u05D1", 1, 2},
                                           AlignCase{"Centre", u"ab c", 2, (104 - 40) / 2},
                                           AlignCase{"Right", u"ab c", 3, 104 - 2 - 40}),
                         [](const ::testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });

TEST(LayoutEngine, RightToLeftParagraphKeepsItsRunsInOrder)
{
    uitest::ScreenContext screen;
    PlainTextTools tools(u"\u05D0 \u05D1");
    tools.SetAlignment(1);
    tools.LayoutAll(Area(100), 0);
    GlyphLine line;
    tools.FillLine(screen.Dc(), 0, line);
    EXPECT_EQ(line.info.paragraphDirection, GlyphStrip::kRightToLeft);
    ASSERT_EQ(line.Visual().size(), 3u);
    EXPECT_EQ(uitest::TextOf(line.Visual().front()->Text()), u"\u05D1");
}

TEST(LayoutEngine, ParagraphWithoutWordsTakesTheDefaultConversion)
{
    uitest::ScreenContext screen;
    PlainTextTools tools(u"12 ,\n\u05D0");
    tools.LayoutAll(Area(100), 0);
    ASSERT_EQ(tools.GetLineCount(), 2);
    EXPECT_EQ(tools.GetLineEntry(0)->paragraphDirection, GlyphStrip::kLeftToRight);
    EXPECT_EQ(tools.GetLineEntry(1)->paragraphDirection, GlyphStrip::kRightToLeft);
}

TEST(LayoutEngine, ScriptsSplitIntoPiecesOfOneRun)
{
    uitest::ScreenContext screen;
    // Hebrew and Arabic letters make one word that no one font draws.
    PlainTextTools tools(u"\u05D0\u05D1\u0643\u062A");
    const Blocks blocks = tools.Blocks(screen.Dc());
    EXPECT_EQ(blocks, (Blocks{{u"\u05D0\u05D1", 7}, {u"\u0643\u062A", 7}}));
}

struct WarningFixture : ::testing::Test {
    void SetUp() override
    {
        platform::MessageBoxScript::Start();
        platform::MessageBoxScript::ClearRecord();
        SetConversionWarningsEnabled(true);
    }
    void TearDown() override
    {
        SetConversionWarningsEnabled(false);
        platform::MessageBoxScript::Stop();
    }
};

TEST_F(WarningFixture, UnknownCharacterBecomesAPlaceholderAndIsToldAfterTheLayout)
{
    uitest::ScreenContext screen;
    platform::Clock::UseVirtual(true, 1000);
    PlainTextTools tools(u"ab \u4E00 cd");
    testsupport::RecordingWnd progress;
    ASSERT_TRUE(progress.CreateMessageOnly());
    size_t boxesAtFinalProgress = 99;
    progress.onMessage = [&](UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_LAYOUT_PROGRESS && wParam == 100)
            boxesAtFinalProgress = platform::MessageBoxScript::Shown().size();
    };
    tools.SetProgressWindow(&progress);
    tools.LayoutAll(Area(100), 0);
    // No box while the layout ran; one box, naming the character and its position, afterwards.
    EXPECT_EQ(boxesAtFinalProgress, 0u);
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    const std::string& text = platform::MessageBoxScript::Shown()[0].text;
    EXPECT_NE(text.find("4E00"), std::string::npos) << text;
    EXPECT_NE(text.find('3'), std::string::npos) << text;

    // Drawing reads the character again without telling.
    GlyphLine line;
    tools.FillLine(screen.Dc(), 0, line);
    ASSERT_EQ(line.GetBlockCount(), 5);
    EXPECT_EQ(uitest::TextOf(line.GetBlock(2)->Text()), u"\u0001");
    EXPECT_EQ(line.GetBlock(2)->kind, GlyphBlock::kOther);
    EXPECT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    progress.DestroyWindow();
    platform::Clock::UseVirtual(false);
}

TEST(LayoutEngine, ProgressEndsWithOneHundredAndForgetsTheWindow)
{
    PlainTextTools tools(u"aa bb cc");
    testsupport::RecordingWnd progress;
    ASSERT_TRUE(progress.CreateMessageOnly());
    progress.watched = {WM_LAYOUT_PROGRESS};
    tools.SetProgressWindow(&progress);
    tools.LayoutAll(Area(100), 0);
    ASSERT_FALSE(progress.Received().empty());
    EXPECT_EQ(progress.Received().back().wParam, 100u);
    const size_t count = progress.Received().size();
    tools.LayoutAll(Area(100), 0);
    EXPECT_EQ(progress.Received().size(), count);
    progress.DestroyWindow();
}

// Found by the layout fuzz target: lines that start inside a token (a word or number cut to fit,
// a script piece of a word) were read again from their start, where the tokeniser cuts the text
// otherwise, so a relayout from such a line ended with another line table than a whole layout.
// So were lines kept with the conversion choice left by the blocks read ahead of them, which
// measured their first word in another font than the whole layout had.
TEST(LayoutEngine, RelayoutFromAMiddleLineMatchesAWholeLayout)
{
    struct Case {
        int width;
        int alignment;
        std::vector<char16_t> units;  // NULs included
    };
    const Case cases[] = {
        {10, 0, {0x0001, 0x0000, 0x0000, 0x0100, 0x0000, 0x0000, 0x0000, 0x002C}},
        {42, 1, {0x05D0, 0x05D0, 0x1ECC, 0x0001, 0x0000, 0x2000, 0xFE7E, 0x0017, 0x0025, 0x002C}},
        {42, 1, {0xD120, 0x05D0, 0x000A, 0x0032, 0x002E, 0x0035, 0x002E, 0x0035, 0x0025, 0x002C}},
        {42, 1, {0x05D0, 0x0020, 0x05D1, 0x200A, 0x0031, 0x0032, 0x0B2E, 0x0041, 0x0025, 0x002C}},
        {42, 3, {0xFFFF, 0xFFFF, 0xFFFF, 0x00FF, 0x0031, 0x0032, 0x002E, 0x0035, 0x0025, 0x002C}},
        {42,
         1,
         {0x05D0, 0x0500, 0x3123, 0x3200, 0x0000, 0x0000, 0x00B8, 0x006F, 0x0302, 0x0389, 0x0100, 0x0000, 0x0389,
          0x0100, 0x0000}},
        // Laid out beside the bar, where fewer lines than at the full width.
        {21,
         2,
         {0x4E00, 0x200D, 0x2A28, 0xF8F8, 0x0000, 0x200D, 0x2028, 0x2B27, 0xFF06, 0x00FF, 0x2634, 0x3525, 0x2C00,
          0x0025, 0x002E, 0x2C30}},
    };
    for (const Case& c : cases) {
        const std::u16string text(c.units.begin(), c.units.end());
        PlainTextTools tools(text);
        tools.SetAlignment(c.alignment);
        const RECT area{0, 0, c.width, 200};
        tools.LayoutAll(area, 16);
        const int32_t count = tools.GetLineCount();
        ASSERT_GT(count, 2);
        tools.LayoutFrom(count / 2, area, 16);
        PlainTextTools whole(text);
        whole.SetAlignment(c.alignment);
        whole.LayoutAll(area, 16);
        ASSERT_EQ(whole.GetLineCount(), tools.GetLineCount()) << "width " << c.width;
        for (int32_t i = 0; i < whole.GetLineCount(); ++i)
            EXPECT_EQ(whole.GetLineEntry(i)->start, tools.GetLineEntry(i)->start) << "line " << i;
    }
}

// Tools reading one shared list lay out as tools that copied the global list and applied the
// list's request themselves, and a repeat of the request changes nothing, as it does there.
TEST(LayoutEngine, ToolsSharingAListLayOutAsToolsThatAppliedItsRequest)
{
    uitest::ScreenContext screen;
    const std::u16string text = u"aaa bbb ccc ddd";
    LOGFONT bold;
    bold.lfHeight = 10 * 2 * uitest::kPointSize;
    bold.lfWeight = 700;
    const SharedConversions shared = SharedConversions::WithLogFont(bold, kAllScripts);
    PlainTextTools own(text);
    EXPECT_TRUE(own.ApplyLogFont(bold, kAllScripts, nullptr));
    PlainTextTools first(text, shared);
    PlainTextTools second(text, shared);
    EXPECT_TRUE(first.SharesConversions());
    EXPECT_FALSE(own.ApplyLogFont(bold, kAllScripts, nullptr));
    EXPECT_FALSE(first.ApplyLogFont(bold, kAllScripts, nullptr));
    EXPECT_TRUE(first.SharesConversions());
    for (PlainTextTools* tools : {&own, &first, &second}) {
        tools->LayoutAll(Area(100), 0);
        EXPECT_EQ(tools->GetLineHeight(), own.GetLineHeight());
        EXPECT_EQ(tools->GetMaxAscent(), own.GetMaxAscent());
        EXPECT_EQ(tools->GetMaxAveCharWidth(), own.GetMaxAveCharWidth());
        EXPECT_EQ(tools->GetPointSize(), own.GetPointSize());
        EXPECT_EQ(tools->Lines(screen.Dc()), own.Lines(screen.Dc()));
        LOGFONT merged;
        tools->GetMergedLogFont(merged, kAllScripts);
        LOGFONT expected;
        own.GetMergedLogFont(expected, kAllScripts);
        EXPECT_TRUE(merged == expected);
    }
    EXPECT_GT(own.GetLineHeight(), PlainTextTools(text).GetLineHeight());
}

// The first change gives the tools a list of their own: the others keep the shared fonts, and
// every conversion the changed tools hold (the line table's among them) is one of their own list,
// still used once the shared list is gone.
TEST(LayoutEngine, AChangeOfASharedListsFontsIsTheChangingToolsOwn)
{
    uitest::ScreenContext screen;
    const std::u16string text = u"aaaa aaaa aaaa aaaa aaaa aaaa";
    LOGFONT normal;
    normal.lfHeight = 10 * uitest::kPointSize;
    LOGFONT big = normal;
    big.lfHeight = 2 * normal.lfHeight;
    SharedConversions shared = SharedConversions::WithLogFont(normal, kAllScripts);
    PlainTextTools changed(text, shared);
    auto other = std::make_unique<PlainTextTools>(text, shared);
    changed.LayoutAll(Area(100), 0);
    other->LayoutAll(Area(100), 0);
    const int32_t sharedHeight = other->GetLineHeight();
    ASSERT_GT(changed.GetLineCount(), 2);

    EXPECT_TRUE(changed.ApplyLogFont(big, kAllScripts, nullptr));
    EXPECT_FALSE(changed.SharesConversions());
    EXPECT_GT(changed.GetLineHeight(), sharedHeight);
    EXPECT_EQ(other->GetLineHeight(), sharedHeight);
    other->RecomputeLineMetrics();
    EXPECT_EQ(other->GetLineHeight(), sharedHeight);
    LOGFONT otherFont;
    other->GetMergedLogFont(otherFont, kAllScripts);
    EXPECT_EQ(otherFont.lfHeight, ScriptFont::HeightForPointSize(uitest::kPointSize));

    const DefaultConversionList& own = changed.Conversions();
    auto isOwn = [&](const ScriptConversion* entry) {
        for (size_t i = 0; i < own.GetEntryCount(); ++i)
            if (own.GetEntry(i) == entry)
                return true;
        return entry == nullptr;
    };
    EXPECT_TRUE(isOwn(changed.GetCurrentConversion()));
    EXPECT_TRUE(isOwn(changed.GetPreferredConversion()));
    for (int32_t i = 0; i < changed.GetLineCount(); ++i) {
        EXPECT_TRUE(isOwn(changed.GetLineEntry(i)->currentConversion)) << "line " << i;
        EXPECT_TRUE(isOwn(changed.GetLineEntry(i)->chosenConversion)) << "line " << i;
    }

    // The shared list goes with its last reader; the changed tools lay out from a line of the
    // table they kept, then as a whole, as tools that had the big font from the start do.
    other.reset();
    shared.list.reset();
    changed.LayoutFrom(2, Area(100), 0);
    changed.LayoutAll(Area(100), 0);
    PlainTextTools fresh(text);
    fresh.ApplyLogFont(normal, kAllScripts, nullptr);
    fresh.ApplyLogFont(big, kAllScripts, nullptr);
    fresh.LayoutAll(Area(100), 0);
    EXPECT_EQ(changed.GetLineHeight(), fresh.GetLineHeight());
    EXPECT_EQ(changed.Lines(screen.Dc()), fresh.Lines(screen.Dc()));
}

}  // namespace

// ---- Layouts made in steps ----

// Words of the given scripts in turn (Latin, Hebrew right to left, Greek, CJK without spaces),
// a paragraph every `paragraph` words and a line break inside some paragraphs.
std::u16string StepText(const std::vector<std::u16string>& words, int count, int paragraph)
{
    std::u16string text;
    for (int w = 0; w < count; ++w) {
        if (w > 0)
            text += w % paragraph == 0 ? u"\u2029" : (w % 7 == 0 ? u"\u2028" : u" ");
        text += words[static_cast<size_t>(w) % words.size()];
    }
    return text;
}

struct StepCase {
    const char* name;
    int width;
    int scrollBar;
    std::vector<std::u16string> words;
    int paragraph;
};

class LayoutInSteps : public ::testing::TestWithParam<StepCase> {};

void ExpectSameTable(const ExtractTools& whole, const ExtractTools& stepped)
{
    ASSERT_EQ(whole.GetLineCount(), stepped.GetLineCount());
    auto flag = [](const ScriptConversion* c) { return c ? c->GetScriptFlag() : 0u; };
    for (int32_t i = 0; i < whole.GetLineCount(); ++i) {
        const LineInfo& a = *whole.GetLineEntry(i);
        const LineInfo& b = *stepped.GetLineEntry(i);
        EXPECT_EQ(a.start, b.start) << "line " << i;
        EXPECT_EQ(a.blockChars, b.blockChars) << "line " << i;
        EXPECT_EQ(a.lineIndex, b.lineIndex) << "line " << i;
        EXPECT_EQ(a.level, b.level) << "line " << i;
        EXPECT_EQ(a.paragraphDirection, b.paragraphDirection) << "line " << i;
        EXPECT_EQ(a.insideToken, b.insideToken) << "line " << i;
        EXPECT_EQ(flag(a.currentConversion), flag(b.currentConversion)) << "line " << i;
        EXPECT_EQ(flag(a.chosenConversion), flag(b.chosenConversion)) << "line " << i;
    }
    EXPECT_EQ(whole.GetAvailableWidth(), stepped.GetAvailableWidth());
    EXPECT_EQ(whole.GetLayoutWidth(), stepped.GetLayoutWidth());
}

// Steps of a few lines each, with lines drawn between them (drawing reads the text with the same
// reader the layout uses), end with the line table and the lines of a whole layout.
TEST_P(LayoutInSteps, EndWithTheTableOfAWholeLayout)
{
    const StepCase& c = GetParam();
    const std::u16string text = StepText(c.words, 400, c.paragraph);
    const RECT area{0, 0, c.width + 4, 200};
    uitest::ScreenContext screen;
    PlainTextTools whole(text);
    whole.LayoutAll(area, c.scrollBar);

    PlainTextTools stepped(text);
    stepped.BeginLayoutAll(area, c.scrollBar, 3);
    ASSERT_FALSE(stepped.IsLayoutComplete());
    int steps = 0;
    do {
        ++steps;
        const int32_t laidOut = stepped.GetLaidOutLineCount();
        ASSERT_GT(laidOut, 0);
        GlyphLine drawn;
        stepped.FillLine(screen.Dc(), laidOut - 1, drawn);
        EXPECT_EQ(stepped.GetLaidOutLineCount(), laidOut) << "drawing a laid-out line laid out more";
    } while (!stepped.ContinueLayout(2));
    EXPECT_GT(steps, 3);
    ExpectSameTable(whole, stepped);
    EXPECT_EQ(whole.Lines(screen.Dc()), stepped.Lines(screen.Dc()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LayoutInSteps,
    ::testing::Values(
        StepCase{"Latin", 200, 16, {u"alpha", u"be", u"gamma", u"delta,"}, 9},
        StepCase{"LatinNoBar", 130, 0, {u"alpha", u"be", u"gamma", u"delta."}, 5},
        StepCase{"HebrewRightToLeft", 150, 16, {u"\u05D0\u05D1\u05D2", u"\u05D3\u05D4"}, 6},
        StepCase{"MixedScripts", 170, 16, {u"abc", u"\u05D0\u05D1", u"\u03B1\u03B2\u03B3", u"12.5"}, 8},
        StepCase{"CjkCutToFit", 90, 16, {u"\u4E00\u4E8C\u4E09\u56DB\u4E94\u516D\u4E03\u516B\u4E5D\u5341\u4E00"}, 4},
        StepCase{"WordsWiderThanALine", 40, 16, {u"abcdefghijk", u"xy"}, 5}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// A step whose time is up ends at the first paragraph start after the lines it laid out, short of
// its lines; one whose time is never up lays out its lines; both end with a whole layout's table.
TEST(LayoutEngine, AStepWhoseTimeIsUpEndsAtTheNextParagraphStart)
{
    const std::u16string text = StepText({u"alpha", u"be", u"gamma", u"delta,"}, 600, 9);
    const RECT area{0, 0, 204, 200};
    uitest::ScreenContext screen;
    PlainTextTools whole(text);
    whole.LayoutAll(area, 16);
    std::vector<int32_t> paragraphStarts;
    for (int32_t i = 1; i < whole.GetLineCount(); ++i)
        if (whole.GetLineEntry(i)->restart)
            paragraphStarts.push_back(i);
    ASSERT_GT(paragraphStarts.size(), 10u);

    for (const bool timeUp : {true, false}) {
        SCOPED_TRACE(timeUp ? "time up" : "time never up");
        PlainTextTools stepped(text);
        stepped.BeginLayoutAll(area, 16, 3);
        int asked = 0;
        const std::function<bool()> outOfTime = [&] {
            ++asked;
            return timeUp;
        };
        bool complete = false;
        while (!complete) {
            const int32_t before = stepped.GetLaidOutLineCount();
            complete = stepped.ContinueLayout(1000, outOfTime);
            if (complete)
                break;
            const int32_t after = stepped.GetLaidOutLineCount();
            const auto next = std::upper_bound(paragraphStarts.begin(), paragraphStarts.end(), before);
            ASSERT_NE(next, paragraphStarts.end());
            if (timeUp)
                EXPECT_EQ(after, *next) << "from line " << before;
            else
                EXPECT_GE(after, before + 1000) << "from line " << before;
        }
        EXPECT_GT(asked, 0);
        ExpectSameTable(whole, stepped);
    }
}

// Asking a layout in steps for a line, a position's line or the count lays out as far as needed,
// and gives what the whole layout gives.
TEST(LayoutEngine, LayoutInStepsAnswersBeyondItsStepsAsTheWholeLayout)
{
    const std::u16string text = StepText({u"one", u"two", u"three"}, 600, 10);
    const RECT area{0, 0, 124, 200};
    PlainTextTools whole(text);
    whole.LayoutAll(area, 16);
    ASSERT_GT(whole.GetLineCount(), 100);

    PlainTextTools stepped(text);
    stepped.BeginLayoutAll(area, 16, 5);
    ASSERT_FALSE(stepped.IsLayoutComplete());
    const int32_t position = static_cast<int32_t>(text.size()) / 2;
    EXPECT_EQ(stepped.FindLineOfPosition(position), whole.FindLineOfPosition(position));
    EXPECT_FALSE(stepped.IsLayoutComplete());
    ASSERT_NE(stepped.GetLineEntry(80), nullptr);
    EXPECT_EQ(stepped.GetLineEntry(80)->start, whole.GetLineEntry(80)->start);
    EXPECT_LT(stepped.GetLaidOutLineCount(), whole.GetLineCount());
    EXPECT_GE(stepped.GetEstimatedLineCount(), stepped.GetLaidOutLineCount());
    EXPECT_EQ(stepped.GetLineCount(), whole.GetLineCount());
    EXPECT_TRUE(stepped.IsLayoutComplete());
    ExpectSameTable(whole, stepped);

    // A whole layout begun meanwhile replaces the steps.
    stepped.BeginLayoutAll(area, 16, 5);
    stepped.LayoutAll(RECT{0, 0, 84, 200}, 16);
    EXPECT_TRUE(stepped.IsLayoutComplete());
}

// A text with no paragraph break has no place for a step to end: it is laid out at once.
TEST(LayoutEngine, TextWithoutParagraphsIsLaidOutInOneStep)
{
    PlainTextTools tools(StepText({u"one", u"two"}, 300, 1000));
    tools.BeginLayoutAll(RECT{0, 0, 124, 200}, 16, 3);
    EXPECT_TRUE(tools.IsLayoutComplete());
    EXPECT_GT(tools.GetLineCount(), 20);
}
