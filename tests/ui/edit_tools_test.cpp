// The edit control's layout tools on the fixed-advance test fonts (10 pixels a character): the gap
// buffer (reading through the gap, moving the caret, inserting up to the maximum length, the
// 4000-unit limit), cluster-wise deletion, the wrap flag and the widest line, the empty last line
// after a final break, accent cycling with its cycle kept across its own delete and insert, and
// the clipboard's format and medium records.
#include "FakeTextInputServices.h"
#include "UiTestSupport.h"

#include "ui/ClipboardRecords.h"
#include "ui/EditExtractTools.h"
#include "ui/TextInputServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using uitest::kAdvance;
using uitest::TextOf;

// The rectangle is 4 pixels wider than the width passed in, because the layout keeps 4 pixels of
// it back from the text: Area(60) is 64 wide and a line may fill 60.
RECT Area(int textWidth, int height = 1000) { return RECT{0, 0, textWidth + 4, height}; }

std::u16string Text(UnicodeEditExtractTools& tools)
{
    UnicodeString out;
    tools.GetText(out);
    return TextOf(out);
}

// Replaces the whole text and leaves the caret behind the last unit, so a test that needs it
// elsewhere calls SetCaret afterwards.
void Set(UnicodeEditExtractTools& tools, const std::u16string& text)
{
    tools.ReplaceText(text.data(), static_cast<int32_t>(text.size()));
}

// Returns how many units really went in at the caret, which is fewer than the text has once a
// limit is reached.
int32_t Insert(UnicodeEditExtractTools& tools, const std::u16string& text)
{
    return tools.Insert(text.data(), static_cast<int32_t>(text.size()));
}

TEST(EditTools, TextReadsBackWithTheCaretAtItsEnd)
{
    UnicodeEditExtractTools tools;
    Set(tools, u"hello world");
    EXPECT_EQ(Text(tools), u"hello world");
    EXPECT_EQ(tools.GetCaretOffset(), 11);
    EXPECT_EQ(tools.GetTextLength(), 11);
}

TEST(EditTools, InsertingBeforeTheTextMovesTheCaretPastTheInsertion)
{
    UnicodeEditExtractTools tools;
    Set(tools, u"abc");
    // With the caret at 0 the whole text stands after the gap, so the two new units go in front
    // and the caret ends at 2, not at the end of the text.
    tools.SetCaret(0);
    EXPECT_EQ(Insert(tools, u"xy"), 2);
    EXPECT_EQ(Text(tools), u"xyabc");
    EXPECT_EQ(tools.GetCaretOffset(), 2);
}

TEST(EditTools, ReadingThroughTheGapAfterMoves)
{
    UnicodeEditExtractTools tools;
    Set(tools, u"abcdef");
    // Each caret move shifts the gap, here to 2 and then to 5, and the text read back must not
    // show where it lies.
    tools.SetCaret(2);
    EXPECT_EQ(Text(tools), u"abcdef");
    tools.SetCaret(5);
    EXPECT_EQ(Text(tools), u"abcdef");
    UnicodeString range;
    // The end is exclusive: 1 to 4 gives the units at 1, 2 and 3, from both sides of where the gap
    // once stood.
    tools.GetTextRange(1, 4, range);
    EXPECT_EQ(TextOf(range), u"bcd");
    // An end past the text is cut to its length, so 4 to 99 reads as 4 to 6.
    tools.GetTextRange(4, 99, range);
    EXPECT_EQ(TextOf(range), u"ef");
    // Removes "bc" and pulls the caret from 5 to the start of the removed range.
    tools.DeleteRange(1, 3);
    EXPECT_EQ(Text(tools), u"adef");
    EXPECT_EQ(tools.GetCaretOffset(), 1);
    Insert(tools, u"Z");
    // Takes back the Z just inserted at 1, which leaves the caret at 1 for the refused call below.
    tools.RemoveBeforeCaret(1);
    EXPECT_EQ(Text(tools), u"adef");
    tools.RemoveBeforeCaret(5);  // more than stands before the caret: nothing
    EXPECT_EQ(Text(tools), u"adef");
}

TEST(EditTools, InsertionIsCutAtTheMaximumLength)
{
    UnicodeEditExtractTools tools;
    tools.SetMaxLength(5);
    Set(tools, u"abcd");
    // Four of five units are taken, so one of the three goes in and the result is 1. A text that
    // does not fit is shortened, not refused.
    EXPECT_EQ(Insert(tools, u"xyz"), 1);
    EXPECT_EQ(Text(tools), u"abcdx");
    EXPECT_EQ(Insert(tools, u"q"), 0);
    EXPECT_EQ(Text(tools), u"abcdx");
}

TEST(EditTools, NeverHoldsMoreThanItsCapacity)
{
    UnicodeEditExtractTools tools;
    const std::u16string longText(4100, u'a');
    // ReplaceText obeys the same limit as Insert: 4100 units are cut to the first 4000.
    Set(tools, longText);
    EXPECT_EQ(tools.GetTextLength(), UnicodeEditExtractTools::kCapacity);
    EXPECT_EQ(tools.GetCaretOffset(), UnicodeEditExtractTools::kCapacity);
    EXPECT_EQ(Insert(tools, u"b"), 0);

    // A maximum above the capacity is lowered to the capacity, so it cannot make the buffer hold
    // more.
    tools.SetMaxLength(6000);
    EXPECT_EQ(tools.GetMaxLength(), UnicodeEditExtractTools::kCapacity);
    // Moving the caret into the text makes no room either: the insertion gives 0 and the text
    // stays as it was.
    tools.SetCaret(10);
    EXPECT_EQ(Insert(tools, u"b"), 0);
    EXPECT_EQ(Text(tools), longText.substr(0, 4000));
}

TEST(EditTools, DeletionTakesWholeClusters)
{
    UnicodeEditExtractTools tools;
    Set(tools, u"xe\u0301\u0300y");
    // Offset 4 is behind both combining marks. The cluster is the e with its two marks, three
    // units, so the caret goes back from 4 to 1.
    tools.SetCaret(4);
    EXPECT_TRUE(tools.DeleteBeforeCaret());
    EXPECT_EQ(Text(tools), u"xy");
    EXPECT_EQ(tools.GetCaretOffset(), 1);

    Set(tools, u"xe\u0301 y");
    tools.SetCaret(1);
    // Forward deletion removes the e together with its mark, two units, and stops before the
    // space.
    EXPECT_TRUE(tools.DeleteAfterCaret());
    EXPECT_EQ(Text(tools), u"x y");
}

TEST(EditTools, DeletingAtTheEndsChangesNothing)
{
    UnicodeEditExtractTools tools;
    Set(tools, u"ab");
    // The caret is still at the end after Set, so nothing follows it. The false result tells the
    // caller that no text changed.
    EXPECT_FALSE(tools.DeleteAfterCaret());
    tools.SetCaret(0);
    EXPECT_FALSE(tools.DeleteBeforeCaret());
    EXPECT_EQ(Text(tools), u"ab");
    UnicodeEditExtractTools empty;
    EXPECT_FALSE(empty.DeleteAfterCaret());
    EXPECT_FALSE(empty.DeleteBeforeCaret());
}

TEST(EditTools, WrapFlagDecidesWhetherLinesBreak)
{
    UnicodeEditExtractTools wrapping;
    Set(wrapping, u"aaa bbb ccc");
    wrapping.LayoutAll(Area(60), 0);
    // An overflowing line gives exactly its last block to the next line.
    EXPECT_EQ(wrapping.GetLineCount(), 3);
    // The first line is "aaa " with its space, 40 pixels; adding "bbb" would make 70 against the
    // 60 allowed. The widest line therefore counts the trailing space.
    EXPECT_EQ(wrapping.GetWidestLine(), 4 * kAdvance);

    UnicodeEditExtractTools oneLine;
    // Turned off before the text is set and laid out. All 11 characters then stay on one line of
    // 110 pixels, although only 60 are available.
    oneLine.SetWrap(false);
    Set(oneLine, u"aaa bbb ccc");
    oneLine.LayoutAll(Area(60), 0);
    EXPECT_EQ(oneLine.GetLineCount(), 1);
    EXPECT_EQ(oneLine.GetWidestLine(), 11 * kAdvance);
    // The answer follows the wrap flag: false without wrapping, true with it.
    EXPECT_FALSE(oneLine.NewlineEndsParagraph());
    EXPECT_TRUE(wrapping.NewlineEndsParagraph());
}

TEST(EditTools, FinalBreakGetsAnEmptyLineForTheCaret)
{
    UnicodeEditExtractTools tools;
    // Six units: the lines start at 0 and 3, and the break at 5 opens a third, empty line at 6,
    // where Set leaves the caret.
    Set(tools, u"ab\u2029cd\u2029");
    tools.LayoutAll(Area(200), 0);
    EXPECT_EQ(tools.GetLineCount(), 3);
    EXPECT_EQ(tools.GetCaretLine(), 2);
    tools.SetCaret(0);
    EXPECT_EQ(tools.GetCaretLine(), 0);
    tools.SetCaret(4);
    EXPECT_EQ(tools.GetCaretLine(), 1);
    // The second argument is the direction: 1 goes up a line and 2 goes down. At the first and
    // last lines the same line comes back.
    EXPECT_EQ(tools.AdjacentLine(1, 1), 0);
    EXPECT_EQ(tools.AdjacentLine(1, 2), 2);
    EXPECT_EQ(tools.AdjacentLine(0, 1), 0);
    EXPECT_EQ(tools.AdjacentLine(2, 2), 2);

    UnicodeEditExtractTools single;
    // In layout mode 1 the final break opens no further line, so the count stays at 1.
    single.SetLayoutMode(1);
    Set(single, u"ab\u2029");
    single.LayoutAll(Area(200), 0);
    EXPECT_EQ(single.GetLineCount(), 1);
}

// Installs the fake services through a global pointer for the length of a test. TearDown clears
// the pointer before the member is destroyed, so later tests do not reach a dead object.
class EditToolsCycling : public ::testing::Test {
protected:
    void SetUp() override { SetTextInputServices(&services); }
    void TearDown() override { SetTextInputServices(nullptr); }
    uitest::CyclingServices services;
};

TEST_F(EditToolsCycling, RepeatedCyclingWalksTheVariants)
{
    UnicodeEditExtractTools tools;
    Set(tools, u"le");
    UnicodeString old;
    EXPECT_EQ(tools.CycleAccentBeforeCaret(2, &old), 1);
    EXPECT_EQ(TextOf(old), u"e");
    EXPECT_EQ(Text(tools), u"l\u00e9");
    EXPECT_EQ(tools.CycleAccentBeforeCaret(2, &old), 1);
    EXPECT_EQ(TextOf(old), u"\u00e9");
    EXPECT_EQ(Text(tools), u"l\u00e8");
    EXPECT_EQ(services.directions, (std::vector<int>{2, 2}));

    tools.SetCaret(0);  // a caret move starts the cycle afresh
    tools.SetCaret(2);
    EXPECT_EQ(tools.CycleAccentBeforeCaret(1, &old), 0);
    EXPECT_EQ(Text(tools), u"l\u00e8");
}

TEST_F(EditToolsCycling, NothingToCycle)
{
    UnicodeEditExtractTools tools;
    UnicodeString old;
    // With empty text no cluster stands before the caret.
    EXPECT_EQ(tools.CycleAccentBeforeCaret(2, &old), 0);
    Set(tools, u"e");
    tools.SetMaxLength(1);
    tools.SetCaret(1);
    EXPECT_EQ(tools.CycleAccentBeforeCaret(2, &old), 1);  // the text without the cluster is shorter
    tools.SetMaxLength(0);
    EXPECT_EQ(tools.CycleAccentBeforeCaret(2, &old), 0);
    EXPECT_EQ(Text(tools), u"\u00e9");
}

TEST(ClipboardRecords, FormatRecordDefaults)
{
    ClipboardFormatRecord record(49300, TYMED_HGLOBAL);
    const ClipboardFormatEtc* format = record.Get();
    EXPECT_EQ(format->format, 49300u);
    EXPECT_EQ(format->targetDevice, nullptr);
    EXPECT_EQ(format->aspect, DVASPECT_CONTENT);
    EXPECT_EQ(format->index, -1);
    EXPECT_EQ(format->medium, TYMED_HGLOBAL);
}

TEST(ClipboardRecords, MediumFreesOnlyTheMemoryItOwns)
{
    // One block is handed over to a record and the other is only lent. The test itself has to free
    // the lent one at the end.
    const HGLOBAL owned = GlobalAlloc(GHND, 16);
    const HGLOBAL borrowed = GlobalAlloc(GHND, 16);
    {
        // The inner scope ends the record's life, so its destructor does the freeing that is
        // checked after the brace.
        ClipboardMediumRecord medium;
        EXPECT_EQ(medium.GetMediumType(), TYMED_HGLOBAL);
        // With no memory attached yet, Lock gives null instead of failing.
        EXPECT_EQ(medium.Lock(), nullptr);
        medium.TakeGlobal(owned);
        EXPECT_TRUE(medium.OwnsMemory());
        auto* bytes = static_cast<char*>(medium.Lock());
        ASSERT_NE(bytes, nullptr);
        bytes[0] = 'x';
        medium.Lock();  // locked twice: freeing still unlocks and frees
    }
    // GlobalFlags gives GMEM_INVALID_HANDLE for a handle that is no longer valid, which shows that
    // the block was freed.
    EXPECT_EQ(GlobalFlags(owned), GMEM_INVALID_HANDLE);

    ClipboardMediumRecord medium;
    medium.BorrowGlobal(borrowed);
    EXPECT_FALSE(medium.OwnsMemory());
    // Free drops the record's handle but leaves lent memory allocated, as the flags of the handle
    // still show.
    medium.Free();
    EXPECT_FALSE(static_cast<bool>(medium.GetGlobal()));
    EXPECT_NE(GlobalFlags(borrowed), GMEM_INVALID_HANDLE);
    GlobalFree(borrowed);
}

}  // namespace
