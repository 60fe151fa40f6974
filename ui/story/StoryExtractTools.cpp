/*
 * Turns the open title's numbered items into layout blocks. Each layout call first copies the
 * document's style runs, then the base engine works through ReadToken, which makes one block from
 * the item at the reader position and moves on. mPreviousItemType carries over from one read to
 * the next and decides where a made-up space goes, so a line restart resets it and a look-ahead
 * restores it. FindWrapBlock chooses the blocks that leave a full line, and EstimateTextWeight
 * weighs a stretch of items without laying it out.
 */
#include "ui/story/StoryExtractTools.h"

#include "QVData/QVDoc.h"
#include "foundation/UnicodeCharDatabase.h"
#include "foundation/UnicodeString.h"

#include <algorithm>

namespace {

bool EndsWithWhitespace(const GlyphBlock& block)
{
    const UnicodeString& text = block.Text();
    // The empty test comes first: the length is unsigned, so length minus 1 would wrap round for
    // an empty text.
    return !text.IsEmpty() && UnicodeCharDatabase::IsWhitespace(text.GetAt(static_cast<int>(text.GetLength()) - 1));
}

bool EndsWithPunctuation(const GlyphBlock& block)
{
    const UnicodeString& text = block.Text();
    return !text.IsEmpty() && UnicodeCharDatabase::IsPunctuation(text.GetAt(static_cast<int>(text.GetLength()) - 1));
}

// An empty text holds none, so ReadToken files an empty punctuation item under whitespace.
bool HoldsNonWhitespace(const UnicodeString& text)
{
    for (uint32_t i = 0; i < text.GetLength(); ++i) {
        if (!UnicodeCharDatabase::IsWhitespace(text.GetAt(static_cast<int>(i))))
            return true;
    }
    return false;
}

// A piece of a split item that is not its first piece.
bool ContinuesItem(const GlyphBlock& block) { return block.splitPiece && !block.firstPiece; }

// The index of the first block of the item whose last block is at `last`.
int32_t FirstBlockOfItem(const GlyphLine& line, int32_t last)
{
    // Stops at block 0 even if that block continues an item begun on the line above.
    int32_t i = last;
    while (i > 0 && ContinuesItem(*line.GetBlock(i)))
        --i;
    return i;
}

}  // namespace

StoryExtractTools::StoryExtractTools(QVDoc* document, const DefaultConversionList* conversions)
    : UnicodeLinkStaticExtractTools(conversions), mDocument(document)
{
    TakeDocumentRuns();
}

bool StoryExtractTools::TitleOpen() const { return mDocument && mDocument->IsTitleOpen(); }

int32_t StoryExtractTools::GetTextLength() { return TitleOpen() ? mDocument->GetItemCount() : 0; }

const StyleRunList& StoryExtractTools::GetStyleRuns() { return mDocument ? mDocument->GetStyleRuns() : mReadRuns; }

void StoryExtractTools::TakeDocumentRuns()
{
    if (mDocument)
        mReadRuns.Assign(mDocument->GetStyleRuns().GetRuns());
    else
        mReadRuns.RemoveAll();
    // The cursor belonged to the runs just replaced, so it starts again with the new ones.
    mReadRuns.ResetCursor();
}

void StoryExtractTools::LayoutAll(const RECT& rect, int32_t scrollBarWidth)
{
    TakeDocumentRuns();
    UnicodeLinkStaticExtractTools::LayoutAll(rect, scrollBarWidth);
}

void StoryExtractTools::LayoutFrom(int32_t lineIndex, const RECT& rect, int32_t scrollBarWidth)
{
    TakeDocumentRuns();
    UnicodeLinkStaticExtractTools::LayoutFrom(lineIndex, rect, scrollBarWidth);
}

void StoryExtractTools::RestartStylesForLine()
{
    // With no previous word, the first word of a line gets no made-up space before it.
    mPreviousItemType = kNoItemType;
    RestartStyles();
}

void StoryExtractTools::FindParagraphDirection(CDC& dc)
{
    // The base does not know these two fields. Left as the look-ahead set them, a stale word type
    // would put a space before the next word read.
    const int32_t previousType = mPreviousItemType;
    const uint8_t syntheticSpace = mSyntheticSpace;
    UnicodeLinkStaticExtractTools::FindParagraphDirection(dc);
    mPreviousItemType = previousType;
    mSyntheticSpace = syntheticSpace;
}

int32_t StoryExtractTools::BlockLength(const GlyphBlock& block)
{
    // An item split into three pieces counts 1 + 0 + 0, and a made-up space counts 0, so the
    // lengths of a line's blocks add up to its items.
    if (!block.isItem || ContinuesItem(block))
        return 0;
    return 1;
}

// Words at items 5 and 6 with nothing between take three calls: the first reads 5 and advances,
// the second finds a word after a word and gives a space without advancing, the third reads 6 as a
// word.
void StoryExtractTools::ReadToken()
{
    GlyphBlock& block = CurrentBlock();
    const int32_t item = info.start;
    mSyntheticSpace = 0;
    int16_t type = mDocument->GetItemTypeChecked(item);
    if (type == kItemWord && mPreviousItemType == kItemWord) {
        mSyntheticSpace = 1;
        type = kItemSpace;
    }
    // Stores the type as changed above. If the word type were kept after a made-up space, the next
    // call would make another space and never reach the word.
    mPreviousItemType = type;

    UnicodeString text;
    // Level markers and unlisted types keep this kind and an empty text, yet still count as items
    // and advance the reader.
    uint32_t kind = GlyphBlock::kEndOfText;
    switch (type) {
    case kItemWord:
        mDocument->GetWordText(item, text);
        // The first character decides: "3rd" is a number.
        kind = !text.IsEmpty() && UnicodeCharDatabase::IsDecimalDigit(text.GetAt(0)) ? GlyphBlock::kNumber
                                                                                     : GlyphBlock::kWord;
        break;
    case kItemPunctuation:
        mDocument->GetPunctuationText(item, text);
        // A lone newline acts as a paragraph item does; a newline with other characters goes to
        // the test below.
        if (text.GetLength() == 1 && text.GetAt(0) == u'\n') {
            text = UnicodeString(&kParagraphSeparator, 1);
            kind = GlyphBlock::kParagraphSeparator;
        } else {
            kind = HoldsNonWhitespace(text) ? GlyphBlock::kPunctuation : GlyphBlock::kWhitespace;
        }
        break;
    case kItemOtherText:
        mDocument->GetType2Text(item, text);
        kind = GlyphBlock::kPunctuation;
        break;
    case kItemSpace:
        text = UnicodeString(u" ");
        kind = GlyphBlock::kWhitespace;
        break;
    case kItemParagraph:
        text = UnicodeString(&kParagraphSeparator, 1);
        kind = GlyphBlock::kParagraphSeparator;
        break;
    case kItemValue: SetLevel(mDocument->GetType10Value(item)); break;
    default: break;
    }
    block.Text() = text;
    block.kind = kind;
    if (mSyntheticSpace) {
        // The word is read again next time, as a word after a space.
        block.isItem = 0;
        return;
    }
    block.isItem = 1;
    Advance();
}

// Answers how many blocks at the end of the line move to the next one, 0 for none. For "said",
// space, "word", comma the comma pulls "word" along and the space stops the walk, so 2 move.
int32_t StoryExtractTools::FindWrapBlock()
{
    const GlyphLine& line = LineInProgress();
    const int32_t count = line.GetBlockCount();
    if (count == 0)
        return 0;
    const int32_t itemFirst = FirstBlockOfItem(line, count - 1);
    const int32_t lastItemBlocks = count - itemFirst;
    int32_t first = itemFirst;
    const GlyphBlock& head = *line.GetBlock(itemFirst);
    if (head.kind == GlyphBlock::kPunctuation &&
        (head.Text().IsEmpty() || !UnicodeCharDatabase::IsWhitespace(head.Text().GetAt(0)))) {
        // Punctuation stays with the word before it.
        while (first > 0) {
            const GlyphBlock& before = *line.GetBlock(first - 1);
            if (before.kind == GlyphBlock::kWhitespace || EndsWithWhitespace(before))
                break;
            const int32_t start = FirstBlockOfItem(line, first - 1);
            // The line's first item is not pulled along. For "word", comma, closing quote the walk
            // stops with the comma, so 2 blocks move and "word" stays.
            if (start == 0)
                break;
            first = start;
        }
    } else if (head.kind == GlyphBlock::kWord && itemFirst > 0 && EndsWithPunctuation(*line.GetBlock(itemFirst - 1))) {
        // An opening mark goes with the word after it.
        first = FirstBlockOfItem(line, itemFirst - 1);
    }
    // For "(" and "word" alone on a line both would move, so the count falls back to the 1 block
    // of "word".
    int32_t moved = count - first;
    // Moving every block would leave the line empty and wrap the same blocks for ever.
    if (moved >= count)
        moved = lastItemBlocks;
    // A single item fills the line, so nothing can move.
    if (moved >= count)
        return 0;
    return moved;
}

int64_t StoryExtractTools::ItemWeight(int32_t item)
{
    UnicodeString text;
    switch (mDocument->GetItemTypeChecked(item)) {
    case kItemWord: mDocument->GetWordText(item, text); break;
    case kItemPunctuation: mDocument->GetPunctuationText(item, text); break;
    case kItemOtherText: mDocument->GetType2Text(item, text); break;
    case kItemSpace: return 1;
    default: return 0;
    }
    return text.GetLength();
}

int64_t StoryExtractTools::WeighItems(int32_t from, int32_t to)
{
    int64_t weight = 0;
    for (int32_t item = from; item < to; ++item)
        weight += ItemWeight(item);
    return weight;
}

// The range is cut to the title's items, and an empty or reversed range weighs 0.
int64_t StoryExtractTools::EstimateTextWeight(int32_t from, int32_t to)
{
    from = std::max(from, 0);
    to = std::min(to, GetTextLength());
    if (to <= from || !TitleOpen())
        return 0;
    const int64_t span = int64_t{to} - from;
    try {
        if (span <= kExactWeightItems)
            return WeighItems(from, to);
        int64_t sampled = 0;
        for (int32_t run = 0; run < kWeightRuns; ++run) {
            // The first run starts at `from` and the last ends at `to`. A span of 7064 gives
            // starts 0, 1000 and so on to 7000; spans above 2048 keep the runs from overlapping.
            const auto start = static_cast<int32_t>(from + (span - kWeightRunItems) * run / (kWeightRuns - 1));
            sampled += WeighItems(start, start + kWeightRunItems);
        }
        // Scales the 512 sampled items to the span: a sample of 2560 over 7064 items gives 35320.
        return sampled * span / (int64_t{kWeightRuns} * kWeightRunItems);
    } catch (const qvdoc_error&) {
        // An item the document refuses is met by the layout itself when it gets there; the
        // estimate weighs items alike.
        return span;
    }
}

ScriptConversion* StoryExtractTools::ChooseLanguageConversion(int titleLanguage, int targetLanguage)
{
    if (TitleOpen() && mDocument->GetVersion() < 3)
        return Conversions().FindSelectedByLanguagePair(titleLanguage, targetLanguage);
    return Conversions().FindSelectedByLanguage(titleLanguage);
}

void StoryExtractTools::GetLineItems(int32_t line, int32_t* first, int32_t* next)
{
    const LineInfo* entry = GetLineEntry(line);
    *first = entry ? entry->start : 0;
    // In a title of 100 items whose last line starts at 90, that line gives 90 and 101.
    const LineInfo* following = GetLineEntry(line + 1);
    *next = following ? following->start : GetTextLength() + 1;
}
