// Glyph strips, blocks and lines on the fixed-advance test fonts: display order of strips,
// block directions, splitting, carets and hit tests, the block-level bidirectional ordering and
// the placement marks of a line, tabs and hidden vowel marks.
#include "UiTestSupport.h"

#include "ui/GlyphBlock.h"
#include "ui/GlyphLine.h"
#include "ui/GlyphStrip.h"

#include "tests/support/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using uitest::Codes;
using uitest::Conversion;
using uitest::kAdvance;
using uitest::TextOf;

// Tests text layout from single glyph codes up to whole lines. Strips put codes into display
// order, blocks add a kind, direction, width and caret to a piece of text, and lines arrange
// blocks by direction and place them. Most tests build measured blocks with this helper, and the
// line tests append them in reading order, call Finish to settle directions and display order, and
// only then place or query the line. The fonts give glyphs a fixed advance, so expected widths and
// positions are simple multiples of it.
std::unique_ptr<GlyphBlock> MakeBlock(const std::u16string& text, uint32_t kind, ScriptConversion* conversion,
                                      int level, CDC& dc)
{
    auto block = std::make_unique<GlyphBlock>();
    block->Text() = UnicodeString(text.data(), static_cast<int>(text.size()));
    block->kind = kind;
    // Level -1 leaves the direction to kind and script. With a level set, odd means right to left
    // and even left to right.
    block->SetConversionAndLevel(conversion, level);
    // Comes last because the glyphs and width are worked out from the text, kind, conversion and
    // level set above.
    block->Measure(dc);
    return block;
}

TEST(GlyphStrip, RightToLeftReversesAllButNumbers)
{
    ScriptConversion* roman = Conversion(kScriptRoman);
    GlyphStrip strip;
    strip.SetConversion(roman);
    // Set before the codes are handed over, because SetGlyphs arranges them for the current
    // direction.
    strip.SetDirection(GlyphStrip::kRightToLeft);
    const std::vector<uint16_t> codes = Codes(roman, u"AB1.2.");
    strip.SetGlyphs(codes.data(), static_cast<int32_t>(codes.size()));
    // The number 1.2 keeps its inner order while the rest is reversed. The final point has no
    // digit after it, so it is not part of the number and moves to the front.
    EXPECT_EQ(strip.GetGlyphs(), Codes(roman, u".1.2BA"));

    strip.SetDirection(GlyphStrip::kLeftToRight);
    // The codes are passed in reading order again, since the strip has just given them back
    // rearranged.
    strip.SetGlyphs(codes.data(), static_cast<int32_t>(codes.size()));
    EXPECT_EQ(strip.GetGlyphs(), codes);
}

TEST(GlyphStrip, NumbersKeepInnerPunctuationRunsOnlyBeforeDigits)
{
    ScriptConversion* roman = Conversion(kScriptRoman);
    GlyphStrip strip;
    strip.SetConversion(roman);
    strip.SetDirection(GlyphStrip::kRightToLeft);
    const std::vector<uint16_t> codes = Codes(roman, u"x 1,000.50!");
    strip.SetGlyphs(codes.data(), static_cast<int32_t>(codes.size()));
    // The comma and the point each have a digit after them and stay inside the number. The
    // exclamation mark does not, so it changes sides together with the space and the x.
    EXPECT_EQ(strip.GetGlyphs(), Codes(roman, u"!1,000.50 x"));
}

TEST(GlyphStrip, MarksFirstFontMovesBasesBehindTheirMarks)
{
    ScriptConversion* hebrew = Conversion(kScriptHebrew);
    ASSERT_NE(hebrew, nullptr);
    // The expected order holds only for a font that wants marks before their base, so this is
    // checked first.
    ASSERT_TRUE(ScriptMarksPrecedeBase(hebrew));
    // Gimel with qamats and hiriq, dalet with sheva: B1 M1 M2 B2 M3.
    const std::vector<uint16_t> logical = Codes(hebrew, u"\u05D2\u05B8\u05B4\u05D3\u05B0");
    // The indexes below rely on one code for each character.
    ASSERT_EQ(logical.size(), 5u);
    GlyphStrip strip;
    strip.SetConversion(hebrew);
    strip.SetDirection(GlyphStrip::kLeftToRight);
    strip.SetGlyphs(logical.data(), 5);
    // Each base moves behind its own marks, while the marks keep their order: B1 M1 M2 becomes M1
    // M2 B1, and B2 M3 becomes M3 B2. This happens even in a left-to-right strip.
    const std::vector<uint16_t> expected = {logical[1], logical[2], logical[0], logical[4], logical[3]};
    EXPECT_EQ(strip.GetGlyphs(), expected);
    // A whole cluster is one step: marks and their base.
    EXPECT_EQ(strip.NextClusterEnd(0), 3);
    EXPECT_EQ(strip.PreviousClusterStart(3), 0);
}

TEST(GlyphStrip, LowBytesForExport)
{
    ScriptConversion* roman = Conversion(kScriptRoman);
    GlyphStrip strip;
    strip.SetConversion(roman);
    const std::vector<uint16_t> codes = Codes(roman, u"Hello");
    strip.SetGlyphs(codes.data(), 5);
    EXPECT_EQ(strip.CodesToLowBytes(1, 4), "ell");
    // The end is exclusive and is held to the strip's length, so 99 acts as 5 and leaves the last
    // letter.
    EXPECT_EQ(strip.CodesToLowBytes(4, 99), "o");
}

struct DirectionCase {
    const char* name;
    uint32_t script;
    std::u16string text;
    uint32_t kind;
    // Overrides kind and script when set: 1 turns a Roman word right to left, and 2 turns an
    // Arabic word left to right.
    int level;
    // 1 is right to left, 2 left to right and 3 neutral, which means the line decides later.
    int32_t direction;
};

class BlockDirection : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(BlockDirection, FollowsLevelKindAndScript)
{
    const DirectionCase& c = GetParam();
    uitest::ScreenContext screen;
    auto block = MakeBlock(c.text, c.kind, Conversion(c.script), c.level, screen.Dc());
    EXPECT_EQ(block->GetDirection(), c.direction);
}

// Numbers and punctuation without a level come out neutral even in Roman script. The function at
// the end names the cases, and since GoogleTest accepts just letters, digits and underscores
// there, the names have no spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, BlockDirection,
    ::testing::Values(DirectionCase{"RomanWord", kScriptRoman, u"word", GlyphBlock::kWord, -1, 2},
                      DirectionCase{"RomanComma", kScriptRoman, u",", GlyphBlock::kPunctuation, -1, 3},
                      DirectionCase{"RomanNumber", kScriptRoman, u"12", GlyphBlock::kNumber, -1, 3},
                      DirectionCase{"ArabicWord", kScriptArabic, u"\u0643\u062A\u0628", GlyphBlock::kWord, -1, 1},
                      DirectionCase{"HebrewWord", kScriptHebrew, u"\u05E9\u05DC\u05D5\u05DD", GlyphBlock::kWord, -1, 1},
                      // Farsi words run right to left like the other right-to-left scripts.
                      DirectionCase{"FarsiWord", kScriptFarsi, u"\u06A9\u062A\u0627\u0628", GlyphBlock::kWord, -1, 1},
                      DirectionCase{"OddLevel", kScriptRoman, u"word", GlyphBlock::kWord, 1, 1},
                      DirectionCase{"EvenLevel", kScriptArabic, u"\u0643\u062A\u0628", GlyphBlock::kWord, 2, 2}),
    [](const ::testing::TestParamInfo<DirectionCase>& info) { return std::string(info.param.name); });

TEST(GlyphBlock, ResolvedPunctuationRunIsReversedForRightToLeft)
{
    uitest::ScreenContext screen;
    ScriptConversion* roman = Conversion(kScriptRoman);
    auto block = MakeBlock(u"?!", GlyphBlock::kPunctuation, roman, -1, screen.Dc());
    ASSERT_EQ(block->GetDirection(), GlyphStrip::kNeutral);
    // Giving a neutral block its direction rebuilds its codes in the new order. The width must
    // stay at two advances.
    block->SetDirection(GlyphStrip::kRightToLeft);
    EXPECT_EQ(block->Info().GetCodes(), Codes(roman, u"!?"));
    EXPECT_EQ(block->GetWidth(), 2 * kAdvance);
}

TEST(GlyphBlock, SplitToFitCutsClustersFromTheEnd)
{
    uitest::ScreenContext screen;
    ScriptConversion* roman = Conversion(kScriptRoman);
    auto block = MakeBlock(u"abcdefgh", GlyphBlock::kWord, roman, -1, screen.Dc());
    GlyphBlock tail;
    // Whole clusters move from the end into the tail until the rest fits. Five advances count as
    // fitting, so five of the eight letters stay and three leave.
    block->SplitToFit(tail, screen.Dc(), 5 * kAdvance);
    EXPECT_EQ(TextOf(block->Text()), u"abcde");
    EXPECT_EQ(TextOf(tail.Text()), u"fgh");
    EXPECT_EQ(block->GetWidth(), 5 * kAdvance);
    EXPECT_EQ(tail.GetWidth(), 3 * kAdvance);
    // The tail takes over the kind, so it can be laid out like the block it came from.
    EXPECT_EQ(tail.kind, GlyphBlock::kWord);
}

TEST(GlyphBlock, SplitToFitKeepsOneClusterEvenWhenTooWide)
{
    uitest::ScreenContext screen;
    ScriptConversion* roman = Conversion(kScriptRoman);
    // "e" with a combining acute accent, then "x": the accent stays with its letter.
    auto block = MakeBlock(u"e\u0301x", GlyphBlock::kWord, roman, -1, screen.Dc());
    GlyphBlock tail;
    // A limit of 1 is narrower than a glyph, yet the first cluster stays, so a split never empties
    // the block. That cluster is two characters, the letter and its accent.
    block->SplitToFit(tail, screen.Dc(), 1);
    EXPECT_EQ(TextOf(block->Text()), u"e\u0301");
    EXPECT_EQ(TextOf(tail.Text()), u"x");

    auto single = MakeBlock(u"w", GlyphBlock::kWord, roman, -1, screen.Dc());
    GlyphBlock none;
    single->SplitToFit(none, screen.Dc(), 1);
    EXPECT_EQ(TextOf(single->Text()), u"w");
    // With a single cluster there is nothing to cut off, and the tail stays empty.
    EXPECT_TRUE(none.Text().IsEmpty());
}

TEST(GlyphBlock, CaretStepsAndHitTestsByCluster)
{
    uitest::ScreenContext screen;
    ScriptConversion* roman = Conversion(kScriptRoman);
    auto block = MakeBlock(u"abc", GlyphBlock::kWord, roman, -1, screen.Dc());
    block->Place(100, 0, 20, 16, screen.Dc());
    block->SetCaret(0);
    // 2 steps to the right and 1 to the left. In a left-to-right block that raises and lowers the
    // offset.
    block->StepCaret(2);
    EXPECT_EQ(block->caret, 1u);
    block->StepCaret(1);
    EXPECT_EQ(block->caret, 0u);
    EXPECT_TRUE(block->CaretAtEdge(1));
    // Goes to offset 3, although CaretAtEdge(1) was true at offset 0. This suits a caret that
    // enters the block while moving left and so arrives at its right end.
    block->CaretToEdge(1);
    EXPECT_EQ(block->caret, 3u);
    EXPECT_TRUE(block->CaretAtEdge(2));

    POINT near{100 + 14, 5};  // past the middle of the second glyph's start: boundary after one glyph
    EXPECT_EQ(block->HitTest(screen.Dc(), near), 1u);
    // HitTest also moves the point to the boundary it chose. 114 lies before 115, the middle
    // between 110 and 120, so it becomes 110.
    EXPECT_EQ(near.x, 110);
    POINT middle{100 + 16, 5};  // past the middle between 10 and 20
    EXPECT_EQ(block->HitTest(screen.Dc(), middle), 2u);
    EXPECT_EQ(middle.x, 120);

    // In a right-to-left block offsets count from the right end.
    auto rtl = MakeBlock(u"abc", GlyphBlock::kWord, roman, 1, screen.Dc());
    rtl->Place(0, 0, 20, 16, screen.Dc());
    POINT left{1, 5};
    // The point is next to the left end, which is the end of the text here, so three characters
    // come before it.
    EXPECT_EQ(rtl->HitTest(screen.Dc(), left), 3u);
    rtl->SetCaret(0);
    rtl->StepCaret(1);  // moving left grows the caret of a right-to-left block
    EXPECT_EQ(rtl->caret, 1u);
}

TEST(GlyphBlock, HiddenVowelMarksAreNotDrawnButStayInTheText)
{
    uitest::ScreenContext screen;
    ScriptConversion* hebrew = Conversion(kScriptHebrew);
    auto shown = MakeBlock(u"\u05D2\u05B8\u05D3", GlyphBlock::kWord, hebrew, 2, screen.Dc());
    // Built by hand because the helper measures before it returns, and the vowel mark setting has
    // to be in place before measuring.
    auto hidden = std::make_unique<GlyphBlock>();
    hidden->Text() = UnicodeString(u"\u05D2\u05B8\u05D3");
    hidden->kind = GlyphBlock::kWord;
    hidden->showVowelMarks = 0;
    hidden->SetConversionAndLevel(hebrew, 2);
    hidden->Measure(screen.Dc());
    EXPECT_EQ(shown->Info().GetCodeCount(), 3);
    EXPECT_EQ(hidden->Info().GetCodeCount(), 2);
    // Hiding a mark drops its glyph code, not its character, so offsets into the text stay the
    // same.
    EXPECT_EQ(TextOf(hidden->Text()), u"\u05D2\u05B8\u05D3");
}

// ---- Lines ----

struct LineFixture : ::testing::Test {
    uitest::ScreenContext screen;
    ScriptConversion* roman = Conversion(kScriptRoman);
    ScriptConversion* hebrew = Conversion(kScriptHebrew);

    // Lists the blocks from left to right, with a bar after each. The text inside a block stays in
    // reading order, so just the order of the blocks is visible.
    std::u16string VisualTexts(const GlyphLine& line)
    {
        std::u16string out;
        for (const GlyphBlock* block : line.Visual())
            out += TextOf(block->Text()) + u"|";
        return out;
    }
    void Add(GlyphLine& line, const std::u16string& text, uint32_t kind, ScriptConversion* conversion)
    {
        // Level -1 leaves the directions for the line to settle. The line takes ownership of the
        // new block.
        line.AppendBlock(MakeBlock(text, kind, conversion, -1, screen.Dc()));
    }
};

TEST_F(LineFixture, NeutralBetweenRightToLeftWordsJoinsTheirRun)
{
    GlyphLine line;
    line.info.paragraphDirection = GlyphStrip::kLeftToRight;
    Add(line, u"ab", GlyphBlock::kWord, roman);
    Add(line, u" ", GlyphBlock::kWhitespace, roman);
    Add(line, u"\u05D0", GlyphBlock::kWord, hebrew);
    Add(line, u" ", GlyphBlock::kWhitespace, roman);
    Add(line, u"\u05D1", GlyphBlock::kWord, hebrew);
    Add(line, u" ", GlyphBlock::kWhitespace, roman);
    Add(line, u"cd", GlyphBlock::kWord, roman);
    // The display order, the spaces' directions, the width and the character count are read after
    // this call.
    line.Finish();
    // The space between the two Hebrew words is right to left; the spaces beside the Latin words
    // take the paragraph's direction.
    EXPECT_EQ(VisualTexts(line), u"ab| |\u05D1| |\u05D0| |cd|");
    // GetBlock counts in reading order, so 3 is the space between the Hebrew words and 1 the one
    // after ab.
    EXPECT_EQ(line.GetBlock(3)->GetDirection(), GlyphStrip::kRightToLeft);
    EXPECT_EQ(line.GetBlock(1)->GetDirection(), GlyphStrip::kLeftToRight);
    // Two Latin words of 2, two Hebrew words of 1 and three spaces make 9 characters, each one
    // advance wide.
    EXPECT_EQ(line.width, 9 * kAdvance);
    EXPECT_EQ(line.charCount, 9);
}

TEST_F(LineFixture, RightToLeftParagraphListsRunsFromTheRight)
{
    GlyphLine line;
    line.info.paragraphDirection = GlyphStrip::kRightToLeft;
    Add(line, u"\u05D0", GlyphBlock::kWord, hebrew);
    Add(line, u" ", GlyphBlock::kWhitespace, roman);
    Add(line, u"ab", GlyphBlock::kWord, roman);
    Add(line, u" ", GlyphBlock::kWhitespace, roman);
    Add(line, u"cd", GlyphBlock::kWord, roman);
    line.Finish();
    // The space between ab and cd joins their left-to-right run, so that run keeps its order. The
    // other space follows the paragraph, and the Hebrew word, first in reading order, ends up at
    // the right.
    EXPECT_EQ(VisualTexts(line), u"ab| |cd| |\u05D0|");
}

TEST_F(LineFixture, PlacementMarksCatchPointsBesideTheLine)
{
    GlyphLine line;
    line.info.paragraphDirection = GlyphStrip::kLeftToRight;
    // The line starts at character 7 of its surroundings, so positions count from there: ab at 7,
    // the space at 9 and cd at 10.
    line.info.blockChars = 7;
    Add(line, u"ab", GlyphBlock::kWord, roman);
    Add(line, u" ", GlyphBlock::kWhitespace, roman);
    Add(line, u"cd", GlyphBlock::kWord, roman);
    line.Finish();
    // With true, x is the left end. Five glyphs of 10 then run from 2 to 52, and the space covers
    // 22 to 32.
    line.Place(true, 2, 40, 20, 16, screen.Dc());
    EXPECT_EQ(line.GetBlock(0)->Info().GetLeft(), 2);
    EXPECT_EQ(line.GetBlock(2)->Info().GetRight(), 52);
    int32_t start = -1;
    // Points left or right of the line still find its first or last block, as long as their height
    // is within the line.
    EXPECT_EQ(line.BlockAtPoint(POINT{0, 45}, &start), line.GetBlock(0));
    EXPECT_EQ(start, 7);
    EXPECT_EQ(line.BlockAtPoint(POINT{500, 45}, &start), line.GetBlock(2));
    EXPECT_EQ(start, 10);
    EXPECT_EQ(line.BlockAtPoint(POINT{25, 45}, &start), line.GetBlock(1));
    // y = 10 lies above the line, which starts at 40, so no block is found.
    EXPECT_EQ(line.BlockAtPoint(POINT{25, 10}, &start), nullptr);
    EXPECT_EQ(line.BlockBeyondLine(POINT{500, 45}), line.GetBlock(2));
    // Positions outside the line are held to its ends: 0 lies before 7 and gives the first block,
    // 99 lies past the end and gives the last.
    EXPECT_EQ(line.BlockAtPosition(0, &start), line.GetBlock(0));
    EXPECT_EQ(line.BlockAtPosition(99, &start), line.GetBlock(2));
    EXPECT_EQ(line.PositionOfBlock(line.GetBlock(2)), 10);

    // Placed from the right, the line ends at x.
    GlyphLine copy = line;
    // With false, x is the right end: 100 less five advances of 10 puts the left end at 50.
    copy.Place(false, 100, 0, 20, 16, screen.Dc());
    EXPECT_EQ(copy.GetBlock(2)->Info().GetRight(), 100);
    EXPECT_EQ(copy.GetBlock(0)->Info().GetLeft(), 50);
}

TEST_F(LineFixture, TabPaintsFirstRunBackgroundOrWhite)
{
    testsupport::MemoryCanvas canvas(60, 20, testsupport::kBlack);
    auto tab = MakeBlock(u"\t", GlyphBlock::kWhitespace, roman, -1, canvas.Dc());
    tab->Place(0, 0, 20, 16, canvas.Dc());
    tab->Info().SetRect(0, 0, kAdvance, 20);  // the width a tab stop would give it
    // The origin is shared by all drawing, so it is set to zero here to make block and canvas
    // coordinates agree.
    DisplayInfo::SetDrawOrigin(POINT{0, 0});
    tab->Draw(canvas.Dc());
    EXPECT_EQ(canvas->GetPixel(5, 5), testsupport::kWhite);
    // The second colour is the background. A tab has no visible glyph, so this is the colour that
    // fills its rectangle.
    tab->SetColours(testsupport::kBlack, testsupport::kRed);
    tab->Draw(canvas.Dc());
    EXPECT_EQ(canvas->GetPixel(5, 5), testsupport::kRed);
    // One pixel past the tab's width the black canvas must still show.
    EXPECT_EQ(canvas->GetPixel(kAdvance + 1, 5), testsupport::kBlack);
}

TEST_F(LineFixture, ColourRunsInCharactersFollowRightToLeftOrder)
{
    auto block = MakeBlock(u"abcd", GlyphBlock::kWord, roman, 1, screen.Dc());
    // The four characters split into runs of 1, 2 and 1. The middle run carries the highlight's
    // text colour, 3.
    block->SetHighlightColours(1, 2, 3, 4, 1, 2);
    const std::vector<ColourRun>& runs = block->Info().Runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].count, 1);
    EXPECT_EQ(runs[1].count, 2);
    EXPECT_EQ(runs[1].text, 3u);
    EXPECT_EQ(runs[2].count, 1);
}

TEST_F(LineFixture, CopyIsDeepAndKeepsVisualOrder)
{
    GlyphLine line;
    line.info.paragraphDirection = GlyphStrip::kLeftToRight;
    Add(line, u"\u05D0", GlyphBlock::kWord, hebrew);
    Add(line, u"\u05D1", GlyphBlock::kWord, hebrew);
    line.Finish();
    GlyphLine copy;
    copy = line;
    // Clearing the source shows that the copy owns its blocks. A copy that shared them would be
    // left with dangling pointers.
    line.Clear();
    EXPECT_EQ(VisualTexts(copy), u"\u05D1|\u05D0|");
    // Last means last in reading order, although that block is displayed first here. It leaves
    // both orders at once, and the caller becomes its owner.
    std::unique_ptr<GlyphBlock> last = copy.RemoveLastBlockEverywhere();
    EXPECT_EQ(TextOf(last->Text()), u"\u05D1");
    EXPECT_EQ(VisualTexts(copy), u"\u05D0|");
}

}  // namespace
