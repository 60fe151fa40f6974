// The formatted-text layout tools and the static tools on the fixed-advance test fonts (10 pixels
// a character): style runs split blocks and give them font styles, colours and links; the
// one-line modes cut and shrink; the list tools place tabs and pull rows from their owner.
#include "UiStyleSheet.h"
#include "UiTestSupport.h"

#include "ui/ListBoxExtractTools.h"
#include "ui/ScreenContext.h"
#include "ui/StaticExtractTools.h"

#include "platform/window/SystemMetrics.h"
#include "platform/window/Wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using uitest::kAdvance;
using uitest::TextOf;

// The part of a laid-out block that the tests compare: its text and its bold flag. The defaulted
// equality lets whole lines be checked against a list in one step.
struct BlockView {
    std::u16string text;
    int bold;
    bool operator==(const BlockView&) const = default;
};

// Lays text out with the static tools and reads the finished lines back as plain values. The style
// sheet is set before each test because runs are given by style name.
class FormattedToolsTest : public ::testing::Test {
protected:
    void SetUp() override { uitest::UseUiStyleSheet(); }

    // Adds 4 to the width because the layout keeps that much back from the text. The shrink test
    // depends on it: 100 pixels of text in exactly 50 make 7 points of 15.
    void Lay(UnicodeStaticExtractTools& tools, const std::u16string& text, int availableWidth)
    {
        tools.SetTextCopy(text.data(), static_cast<int32_t>(text.size()));
        tools.LayoutAll(RECT{0, 0, availableWidth + 4, 400}, 0);
    }
    // Fills the line afresh on each call, so runs and modes changed since the last call show in
    // the result.
    std::vector<BlockView> Blocks(UnicodeStaticExtractTools& tools, int32_t lineIndex = 0)
    {
        GlyphLine line;
        tools.FillLine(screen.Dc(), lineIndex, line);
        std::vector<BlockView> out;
        for (int32_t i = 0; i < line.GetBlockCount(); ++i)
            out.push_back({TextOf(line.GetBlock(i)->Text()), line.GetBlock(i)->bold});
        return out;
    }
    std::u16string LineText(UnicodeStaticExtractTools& tools, int32_t lineIndex = 0)
    {
        std::u16string out;
        for (const BlockView& b : Blocks(tools, lineIndex))
            out += b.text;
        return out;
    }

    // Supplies the device context on which FillLine measures and shapes the text.
    ScreenContext screen;
};

TEST_F(FormattedToolsTest, RunsTakeEffectFromTheBlockThatStartsInsideThem)
{
    UnicodeStaticExtractTools tools;
    Lay(tools, u"hello world again", 400);
    bool layout = false;
    // Bold in the middle of "hello" only: the word stays plain; a later run still takes effect.
    ASSERT_TRUE(tools.AddStyleRun(u"bold", u"", 2, 4, layout));
    // Set to true because bold can change widths, so the caller has to lay the text out again, as
    // is done below.
    EXPECT_TRUE(layout);
    // Units 6 to 11 are exactly "world", so this run takes hold at the start of the block and ends
    // with it.
    ASSERT_TRUE(tools.AddStyleRun(u"bold", u"", 6, 11, layout));
    tools.LayoutAll(RECT{0, 0, 404, 400}, 0);
    EXPECT_EQ(Blocks(tools),
              (std::vector<BlockView>{{u"hello", 0}, {u" ", 0}, {u"world", 1}, {u" ", 0}, {u"again", 0}}));
}

TEST_F(FormattedToolsTest, ABlockStartingInsideARunIsSplitWhereTheRunEnds)
{
    UnicodeStaticExtractTools tools;
    Lay(tools, u"hello world", 400);
    bool layout = false;
    // The block starts inside the run, which ends at 3, so it is split into "hel" and "lo". The
    // split shows without another call to LayoutAll.
    ASSERT_TRUE(tools.AddStyleRun(u"bold", u"", 0, 3, layout));
    EXPECT_EQ(Blocks(tools), (std::vector<BlockView>{{u"hel", 1}, {u"lo", 0}, {u" ", 0}, {u"world", 0}}));
    // A run over the whole block and beyond: one bold piece, then the next block bold too.
    ASSERT_TRUE(tools.ClearStyleRuns(0, 11, layout));
    // The run ends at 8, two units into "world", which starts at 6. It colours no part of the
    // rule: "hello", the space and "wo" are bold, and "rld" is plain.
    ASSERT_TRUE(tools.AddStyleRun(u"bold", u"", 0, 8, layout));
    EXPECT_EQ(Blocks(tools), (std::vector<BlockView>{{u"hello", 1}, {u" ", 1}, {u"wo", 1}, {u"rld", 0}}));
}

TEST_F(FormattedToolsTest, AColourRunEndingInsideABlockColoursOnlyItsOwnPiece)
{
    UnicodeStaticExtractTools tools;
    // Sets the display's own text and background colours, which apply where no run gives one.
    tools.SetColours(RGB(0, 0, 0), RGB(255, 255, 255));
    Lay(tools, u"hello world", 400);
    bool layout = false;
    ASSERT_TRUE(tools.AddStyleRun(u"red", u"", 0, 3, layout));
    // A colour changes no widths, so no new layout is asked for, unlike with bold.
    EXPECT_FALSE(layout);
    GlyphLine line;
    tools.FillLine(screen.Dc(), 0, line);
    ASSERT_GE(line.GetBlockCount(), 2);
    EXPECT_EQ(TextOf(line.GetBlock(0)->Text()), u"hel");
    EXPECT_EQ(TextOf(line.GetBlock(1)->Text()), u"lo");
    // Puts the walk over the runs back to its start. ColourBlock is then called with ascending
    // offsets, 0 and 3.
    tools.RestartStyles();
    // The first argument is the block's offset in the text. True means that a run gave the block a
    // colour, which is then found in its first text run.
    ASSERT_TRUE(tools.ColourBlock(0, *line.GetBlock(0)));
    EXPECT_EQ(line.GetBlock(0)->Info().Runs().front().text, RGB(255, 0, 0));
    EXPECT_FALSE(tools.ColourBlock(3, *line.GetBlock(1)));  // the display's colours
}

TEST_F(FormattedToolsTest, ColoursComeFromTheColourTable)
{
    // Two names do not have their usual values: purple is full red and blue, and yellow is the
    // dark 128, 128, 0. The tests hold them to the table and not to the names.
    const struct {
        const char16_t* name;
        COLORREF colour;
    } cases[] = {{u"black", RGB(0, 0, 0)},  {u"red", RGB(255, 0, 0)},      {u"green", RGB(0, 128, 0)},
                 {u"blue", RGB(0, 0, 255)}, {u"purple", RGB(255, 0, 255)}, {u"yellow", RGB(128, 128, 0)}};
    for (const auto& c : cases) {
        COLORREF colour = 1;
        EXPECT_TRUE(UnicodeDisplayFormattedTextExtractTools::LookUpColour(c.name, colour));
        EXPECT_EQ(colour, c.colour);
    }
    COLORREF colour = 7;
    // An unknown name gives false and leaves the caller's colour as it was, here the marker 7.
    EXPECT_FALSE(UnicodeDisplayFormattedTextExtractTools::LookUpColour(u"orange", colour));
    EXPECT_EQ(colour, 7u);
}

// A style name and link text to attach, with the kind and text that GetLinkAt has to give back. A
// kind of -1 means no link, and the text is then not compared.
struct LinkCase {
    const char16_t* style;
    const char16_t* linkText;
    int32_t kind;
    const char16_t* text;
};

class LinkAt : public FormattedToolsTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkAt, GivesTheKindAndText)
{
    const LinkCase& c = GetParam();
    UnicodeStaticExtractTools tools;
    Lay(tools, u"see here now", 400);
    bool layout = false;
    // The run covers "here", units 4 to 8, so offset 5 is inside it and offset 1 is outside.
    ASSERT_TRUE(tools.AddStyleRun(c.style, c.linkText, 4, 8, layout));
    // 99 is a marker that no case expects, so a call that leaves the kind unset fails.
    int32_t kind = 99;
    StyleName text;
    tools.GetLinkAt(5, kind, text);
    EXPECT_EQ(kind, c.kind);
    if (c.kind != -1) {
        EXPECT_EQ(text, c.text);
    }
    tools.GetLinkAt(1, kind, text);  // no run there
    EXPECT_EQ(kind, -1);
}

// For kes_link the first word of the text decides: "WordDictation 12" gives kind 5 and keeps "12",
// an unknown word gives 15 with the whole text, and "ConPracMain" gives 14 with nothing left. The
// other link styles have a fixed kind and pass their text through. The bold case shows that link
// text alone makes no link.
INSTANTIATE_TEST_SUITE_P(Kinds, LinkAt,
                         ::testing::Values(LinkCase{u"kes_link", u"WordDictation 12", 5, u"12"},
                                           LinkCase{u"kes_link", u"Foo 12", 15, u"Foo 12"},
                                           LinkCase{u"kes_link", u"ConPracMain", 14, u""},
                                           LinkCase{u"title_link", u"T1", 0, u"T1"},
                                           LinkCase{u"grammar_link", u"g", 1, u"g"},
                                           LinkCase{u"exe_link", u"prog.exe", 16, u"prog.exe"},
                                           LinkCase{u"url_link", u"http://example.org", 17, u"http://example.org"},
                                           LinkCase{u"bold", u"x", -1, u""}));

TEST_F(FormattedToolsTest, RangesStartingAtTheEndAreRefusedAndEndsAreCut)
{
    UnicodeStaticExtractTools tools;
    Lay(tools, u"abcde", 400);
    bool layout = true;
    // The text has 5 units, so a start of 5 is already past the last one. The call stores nothing
    // and sets the layout flag to false, although it came in as true.
    EXPECT_FALSE(tools.AddStyleRun(u"red", u"", 5, 9, layout));
    EXPECT_FALSE(layout);
    EXPECT_TRUE(tools.GetStyleRuns().IsEmpty());
    // The start is valid, so the run is kept with its end cut from 50 to 5.
    EXPECT_TRUE(tools.AddStyleRun(u"red", u"", 2, 50, layout));
    ASSERT_EQ(tools.GetStyleRuns().GetCount(), 1u);
    EXPECT_EQ(tools.GetStyleRuns().GetRuns()[0].mStart, 2);
    EXPECT_EQ(tools.GetStyleRuns().GetRuns()[0].mEnd, 5);
    // Removing and clearing follow the same rule for the start, so both calls are refused and the
    // run stays.
    EXPECT_FALSE(tools.RemoveStyleRun(u"red", 7, 9, layout));
    EXPECT_FALSE(tools.ClearStyleRuns(5, 9, layout));
    EXPECT_EQ(tools.GetStyleRuns().GetCount(), 1u);
}

// ---- One-line modes ----

bool IsEllipsis(const std::u16string& text) { return text == u"\u2026" || text == u"..."; }

TEST_F(FormattedToolsTest, EndEllipsisTurnsTheSpaceAfterTheLastWholeWordIntoTheEllipsis)
{
    UnicodeStaticExtractTools tools;
    // Mode 2 keeps one line and ends it with an ellipsis when the text is too wide.
    tools.SetLayoutMode(2);
    // "aaa bbb" takes 70 pixels. The ellipsis adds 10 as one character or 30 as three dots, so
    // either form stays within 105.
    Lay(tools, u"aaa bbb ccc", 105);  // 110 pixels of text; "aaa bbb" and an ellipsis fit
    const std::vector<BlockView> blocks = Blocks(tools);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0].text + blocks[1].text + blocks[2].text, u"aaa bbb");
    EXPECT_TRUE(IsEllipsis(blocks[3].text));
}

TEST_F(FormattedToolsTest, EndEllipsisCutsASingleWordToTheLongestPrefixThatFits)
{
    UnicodeStaticExtractTools tools;
    tools.SetLayoutMode(2);
    Lay(tools, u"abcdefghij", 55);
    const std::vector<BlockView> blocks = Blocks(tools);
    ASSERT_EQ(blocks.size(), 1u);
    const std::u16string& text = blocks[0].text;
    // The ellipsis is one character or three dots, so its length is taken off before the rest is
    // compared with the start of the word.
    const size_t ellipsis = text.ends_with(u"...") ? 3 : 1;
    const size_t prefix = text.size() - ellipsis;
    EXPECT_EQ(text.substr(0, prefix), std::u16string(u"abcdefghij").substr(0, prefix));
    // Five characters make 50 pixels and six make 60, so with 55 available the block must have
    // exactly five, ellipsis included.
    EXPECT_LE(static_cast<int>(text.size()) * kAdvance, 55);
    EXPECT_GT(static_cast<int>(text.size() + 1) * kAdvance, 55);  // one character more would not fit
}

TEST_F(FormattedToolsTest, WholeWordModeCutsAfterTheLastWordThatFits)
{
    UnicodeStaticExtractTools tools;
    // Mode 5 cuts without an ellipsis. "aaa bbb" takes 70 of the 85 pixels and the third word
    // would need 110; the space after "bbb" is dropped although it would fit.
    tools.SetLayoutMode(5);
    Lay(tools, u"aaa bbb ccc", 85);
    EXPECT_EQ(LineText(tools), u"aaa bbb");
    // In mode 3 the same text comes back whole, even though it is wider than the area. The mode
    // takes effect when the line is next filled.
    tools.SetLayoutMode(3);  // left as it is
    EXPECT_EQ(LineText(tools), u"aaa bbb ccc");
}

TEST_F(FormattedToolsTest, ShrinkModeShrinksProportionallyButNotBelowSixPoints)
{
    // The tools work on a copy of the default list, handed over by address. It is declared first
    // so that it is destroyed after the tools.
    DefaultConversionList conversions(*GetDefaultConversionList());
    UnicodeStaticExtractTools tools(&conversions);
    tools.SetLayoutMode(4);
    // 15 points times 50 / 100 is 7.5, which is cut to 7.
    Lay(tools, u"abcdefghij", 50);  // 100 pixels at 15 points: 7 points asked
    GlyphLine line;
    // Filling the line is what shrinks the font. The old size is saved so that RestorePointSize
    // can bring it back; a saved size of -1 means that nothing is waiting to be restored.
    tools.FillLine(screen.Dc(), 0, line);
    EXPECT_EQ(tools.GetPointSize(), 7);
    EXPECT_EQ(tools.GetSavedPointSize(), uitest::kPointSize);
    tools.RestorePointSize();
    EXPECT_EQ(tools.GetPointSize(), uitest::kPointSize);
    EXPECT_EQ(tools.GetSavedPointSize(), -1);

    // 15 times 20 / 100 is 3, below the lower limit, so 6 is used. The text is then still too
    // wide, and cutting it keeps the line within 20 pixels.
    Lay(tools, u"abcdefghij", 20);  // 3 points asked: 6, then cut with an ellipsis
    tools.FillLine(screen.Dc(), 0, line);
    EXPECT_EQ(tools.GetPointSize(), 6);
    EXPECT_LE(line.width, 20);
    tools.RestorePointSize();
    EXPECT_EQ(tools.GetPointSize(), uitest::kPointSize);
}

TEST_F(FormattedToolsTest, OneLineModesShowLineBreaksAsSpaces)
{
    UnicodeStaticExtractTools tools;
    tools.SetLayoutMode(1);
    // The five break characters are each replaced by one space in the stored text, so offsets into
    // it do not shift.
    Lay(tools, u"a\u2029b\nc\u2028d\re\u0085f", 400);
    EXPECT_EQ(tools.TextBuffer(), u"a b c d e f");
    EXPECT_EQ(tools.GetLineCount(), 1);
    // Mode 0 keeps the break and makes two lines. The text is set again because the earlier mode
    // had changed its own copy.
    tools.SetLayoutMode(0);
    Lay(tools, u"a\u2029b", 400);
    EXPECT_EQ(tools.GetLineCount(), 2);
}

TEST_F(FormattedToolsTest, ReplacingTheTextRemovesTheRuns)
{
    UnicodeStaticExtractTools tools;
    Lay(tools, u"hello", 400);
    bool layout = false;
    ASSERT_TRUE(tools.AddStyleRun(u"red", u"", 0, 2, layout));
    // Runs are offsets into the old text, so they are dropped with it.
    tools.ReplaceText(u"other", 5);
    EXPECT_TRUE(tools.GetStyleRuns().IsEmpty());
    // A null pointer counts as empty text whatever the length beside it says, so the 3 is not used
    // to read anything.
    tools.ReplaceText(nullptr, 3);
    EXPECT_EQ(tools.GetTextLength(), 0);
    UnicodeString range;
    tools.ReplaceText(u"abcdef", 6);
    tools.GetTextRange(1, 4, range);
    EXPECT_EQ(TextOf(range), u"bcd");
}

// ---- The shared drawing window's tools ----

TEST_F(FormattedToolsTest, FreeDrawingNeverWrapsAndStartsAtTheGivenX)
{
    UnicodeTranslateExtractTools tools;
    // Alignment 3 makes a line start at the x passed to PlaceLineAt, 7 here.
    tools.SetAlignment(3);
    // The text needs 110 pixels and gets 40, yet it stays on one line.
    Lay(tools, u"aaa bbb ccc", 40);
    EXPECT_EQ(tools.GetLineCount(), 1);
    GlyphLine line;
    tools.FillLine(screen.Dc(), 0, line);
    tools.PlaceLineAt(7, 3, screen.Dc(), line);
    EXPECT_EQ(line.GetBlock(0)->Info().GetLeft(), 7);
    // Turns wrapping on for the next layout. In 40 pixels "aaa " just fits, so each word gets a
    // line of its own.
    tools.SetWrapToWindow(true);
    Lay(tools, u"aaa bbb ccc", 40);
    EXPECT_EQ(tools.GetLineCount(), 3);
}

// ---- The list tools ----

TEST_F(FormattedToolsTest, ATabWithoutStopsMovesToTheNextStep)
{
    UnicodeListBoxExtractTools tools;
    tools.AddItem(UnicodeString(u"ab\tc"));
    tools.LayoutAll(RECT{0, 0, 400, 400}, 0);
    GlyphLine line;
    tools.FillLine(screen.Dc(), 0, line);
    ASSERT_EQ(line.GetBlockCount(), 4);  // "ab", tab, "c", the separator
    const int32_t w = tools.GetMaxAveCharWidth();
    // The tab ends on a multiple of w, more than one step past the text. If w were 8, the text
    // would end at 20 and the tab would be 16 - 4 = 12 wide, ending at 32.
    EXPECT_EQ(line.GetBlock(1)->GetWidth(), 2 * w - (2 * kAdvance) % w);
    // The list has a single line, so the widest line is this one.
    EXPECT_EQ(tools.GetWidestLine(), line.width);
    EXPECT_EQ(tools.GetItemCount(), 1);
}

TEST_F(FormattedToolsTest, TabStopsMustStrictlyIncrease)
{
    UnicodeListBoxExtractTools tools;
    const int32_t reversed[] = {10, 5};
    // A refused list leaves no stops behind: the first stop reads as 0.
    EXPECT_FALSE(tools.SetTabStops(2, reversed));
    EXPECT_EQ(tools.TabStop(0), 0);
    const int32_t ordered[] = {5, 10};
    ASSERT_TRUE(tools.SetTabStops(2, ordered));
    // Stops are given in horizontal dialog base units, the low word of GetDialogBaseUnits, and are
    // handed back in pixels. An index past the last stop gives 0.
    const int32_t unit = LOWORD(GetDialogBaseUnits());
    EXPECT_EQ(tools.TabStop(0), 5 * unit);
    EXPECT_EQ(tools.TabStop(1), 10 * unit);
    EXPECT_EQ(tools.TabStop(2), 0);
}

TEST_F(FormattedToolsTest, ItemTextAndDeletingItemLines)
{
    UnicodeListBoxExtractTools tools;
    tools.AddItem(UnicodeString(u"one"));
    tools.AddItem(UnicodeString(u"two"));
    tools.AddItem(UnicodeString(u"three"));
    tools.LayoutAll(RECT{0, 0, 400, 400}, 0);
    ASSERT_EQ(tools.GetLineCount(), 3);
    std::u16string item;
    // The arguments are a first line and an exclusive last line. The result is the length without
    // the separator, 3 for "two".
    EXPECT_EQ(tools.GetItemText(1, 2, item), 3);
    EXPECT_EQ(item, u"two");
    EXPECT_EQ(tools.GetItemText(2, 3, item), 5);
    EXPECT_EQ(item, u"three");
    // An empty range of lines names no item and gives -1, which sets it apart from an item with no
    // text.
    EXPECT_EQ(tools.GetItemText(2, 2, item), -1);
    // Returns the number of items removed. Their separators go with them, so the text stays one
    // separator per item.
    EXPECT_EQ(tools.DeleteItemLines(1, 2), 1);
    EXPECT_EQ(tools.GetItemCount(), 2);
    UnicodeString text;
    tools.GetText(text);
    EXPECT_EQ(TextOf(text), u"one\u2029three\u2029");
    // "one" and its separator take 4 units, so "three" now starts at 4 instead of 8. The line
    // records are moved along with the text.
    EXPECT_EQ(tools.GetLineEntry(2)->start, 4);
}

TEST_F(FormattedToolsTest, MultiLineItemsEndWithTwoSeparators)
{
    UnicodeMultiLineListBoxExtractTools tools;
    tools.AddItem(UnicodeString(u"aaa bbb"));
    UnicodeString text;
    tools.GetText(text);
    EXPECT_EQ(TextOf(text), u"aaa bbb\u2029\u2029");
    // The item has 7 units, so its first separator is at offset 7.
    EXPECT_TRUE(tools.StartsWithSeparator(7));
    EXPECT_FALSE(tools.StartsWithSeparator(0));
    // The text gets 50 pixels and "aaa bbb" needs 70, so the item takes two lines, and the second
    // separator adds at least one more.
    tools.LayoutAll(RECT{0, 0, 54, 400}, 0);  // wraps again
    EXPECT_GE(tools.GetLineCount(), 3);
}

// Answers three check-word rows (item numbers 4, 9, 12), then 0.
class RowOwner : public CWnd {
public:
    // Records the item number that comes in with each query, in order, so the test can see how the
    // list asks for its rows.
    std::vector<int32_t> seen;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NEXT_CHECKWORD) {
            // The message carries a pointer to the query in lParam. The answer is written into the
            // same record, so the asker reads it after the call returns.
            auto* query = reinterpret_cast<CheckwordRowQuery*>(lParam);
            seen.push_back(query->itemNumber);
            static const int32_t items[] = {4, 9, 12};
            // The query has already been recorded, so a size of 4 is the fourth one. Returning 0
            // tells the list that there are no more rows.
            if (seen.size() > 3)
                return 0;
            query->itemNumber = items[seen.size() - 1];
            // Builds "word1", "word2" and "word3", each with its paragraph separator already at
            // the end.
            query->texts[0] =
                UnicodeString((u"word" + std::u16string(1, char16_t(u'0' + seen.size())) + u"\u2029").c_str());
            return 1;
        }
        // Other messages go to the base class, which the window needs while it is created and
        // destroyed.
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(FormattedToolsTest, ACheckWordListTakesTheRowsItsOwnerAnswers)
{
    RowOwner owner;
    // The window must exist before Refill, because the rows are asked for through messages to it.
    ASSERT_TRUE(owner.CreateEx(0, "Test", "rows", 0, RECT{0, 0, 10, 10}, HWND(), 0));
    CheckwordSelectListExtractTools tools(nullptr, &owner);
    tools.Refill();
    EXPECT_EQ(tools.GetItemCount(), 3);
    EXPECT_EQ(tools.ItemNumbers(), (std::vector<int32_t>{4, 9, 12}));
    // The first query carries -1, and each later one carries the number of the row just received.
    // After 12 the owner answers 0 and the list ends with three rows.
    EXPECT_EQ(owner.seen, (std::vector<int32_t>{-1, 4, 9, 12}));
    // FindRow turns an item number into a row index: 9 is in row 1, and 5, which no row has, gives
    // -1.
    EXPECT_EQ(tools.FindRow(9), 1);
    EXPECT_EQ(tools.FindRow(5), -1);
    tools.LayoutAll(RECT{0, 0, 400, 400}, 0);
    EXPECT_EQ(tools.GetLineCount(), 3);
    // The window is destroyed while the owner object is still whole, so its messages still reach
    // RowOwner.
    owner.DestroyWindow();
}

TEST(FindRow, SearchesAscendingRows)
{
    std::vector<int32_t> rows;
    // An empty list gives -1 at once, with no row to look at.
    EXPECT_EQ(FindRowIn(rows, 3), -1);
    // Forty rows from 0 to 117 in steps of 3. Each one is searched for, so the first, the last and
    // both halves are covered.
    for (int i = 0; i < 40; ++i)
        rows.push_back(i * 3);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(FindRowIn(rows, i * 3), i);
    // 4 falls between the rows 3 and 6, and 500 lies past the last row. Both must end the search
    // with -1 and not with a neighbouring row.
    EXPECT_EQ(FindRowIn(rows, 4), -1);
    EXPECT_EQ(FindRowIn(rows, 500), -1);
}

}  // namespace
