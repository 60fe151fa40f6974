/*
 * Turns the style runs over a display's text into font attributes and colours of glyph blocks, and
 * answers which link lies at a position. Layout (ApplyStyles, SplitByStyle) and drawing
 * (ColourBlock) both walk the text forwards and share the run list's one cursor: SeekRunAt brings
 * it to the block's start, and the walk steps it past each run that ends inside the block. A new
 * pass from an earlier position therefore needs RestartStyles first. GetLinkAt moves the same
 * cursor, so it does not belong in the middle of a pass.
 */
#include "ui/FormattedTextExtractTools.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

using NameTable = std::map<StyleName, int32_t>;

// Names are matched exactly, so u"Red" is not found. The values belong to this table and differ
// from what the names may suggest: yellow is the dark (128, 128, 0).
const std::map<StyleName, COLORREF>& ColourTable()
{
    static const std::map<StyleName, COLORREF> table{
        {u"black", RGB(0, 0, 0)},  {u"red", RGB(255, 0, 0)},      {u"green", RGB(0, 128, 0)},
        {u"blue", RGB(0, 0, 255)}, {u"purple", RGB(255, 0, 255)}, {u"yellow", RGB(128, 128, 0)},
    };
    return table;
}

// These are codes to switch on, not bits to combine: kUnderline is 3, which does not mean bold and
// italic together.
enum FontFlag : int32_t { kBold = 1, kItalic = 2, kUnderline = 3 };

const NameTable& FontStyleTable()
{
    static const NameTable table{{u"bold", kBold}, {u"italics", kItalic}, {u"underlined", kUnderline}};
    return table;
}

// The kinds skip from 2 to 16 because GetLinkAt returns activity codes 3 to 15 through the same
// number; a new kind must stay clear of that range.
const NameTable& LinkKindTable()
{
    static const NameTable table{{u"title_link", kLinkTitle},
                                 {u"grammar_link", kLinkGrammar},
                                 {u"kes_link", kLinkActivity},
                                 {u"exe_link", kLinkProgram},
                                 {u"url_link", kLinkWebAddress}};
    return table;
}

const NameTable& ActivityTable()
{
    static const NameTable table{
        {u"ListenAndSpeakMain", 3}, {u"WordPronunciation", 4}, {u"WordDictation", 5},     {u"SentencePronunciation", 6},
        {u"SentenceDictation", 7},  {u"GameMain", 8},          {u"Crosswords", 9},        {u"Wordorama", 10},
        {u"PlugAndPlay", 11},       {u"Unscramble", 12},       {u"VidSegUnscramble", 13}, {u"ConPracMain", 14},
    };
    return table;
}

// Sets flags and never clears them, so the caller must start from a block with the wanted state.
// Names outside the table are passed over.
void ApplyFontStyles(const StyleNameList& styles, GlyphBlock& block)
{
    for (const StyleName& name : styles) {
        const auto found = FontStyleTable().find(name);
        if (found == FontStyleTable().end())
            continue;
        switch (found->second) {
        case kBold: block.bold = 1; break;
        case kItalic: block.italic = 1; break;
        // Underline is the default branch, so a new code in FontStyleTable needs its own case or
        // it would underline.
        default: block.underline = 1; break;
        }
    }
}

}  // namespace

UnicodeDisplayFormattedTextExtractTools::UnicodeDisplayFormattedTextExtractTools(
    const DefaultConversionList* conversions)
    : UnicodeDisplayFormattedTextExtractTools(SharedConversions::OwnCopyOf(conversions))
{
}

UnicodeDisplayFormattedTextExtractTools::UnicodeDisplayFormattedTextExtractTools(SharedConversions shared)
    : UnicodeDisplayExtractTools(std::move(shared))
{
    // The tables are built here, before any layout reads them.
    (void)ColourTable();
    (void)FontStyleTable();
    (void)LinkKindTable();
    (void)ActivityTable();
}

bool UnicodeDisplayFormattedTextExtractTools::LookUpColour(const StyleName& name, COLORREF& colour)
{
    // On a miss the caller's colour is left as it was, so the result has to be checked before
    // using it.
    const auto found = ColourTable().find(name);
    if (found == ColourTable().end())
        return false;
    colour = found->second;
    return true;
}

int32_t UnicodeDisplayFormattedTextExtractTools::LookUpLinkKind(const StyleName& name)
{
    const auto found = LinkKindTable().find(name);
    return found == LinkKindTable().end() ? -1 : found->second;
}

int32_t UnicodeDisplayFormattedTextExtractTools::LookUpActivity(const StyleName& name)
{
    const auto found = ActivityTable().find(name);
    return found == ActivityTable().end() ? kLinkUnknownActivity : found->second;
}

void UnicodeDisplayFormattedTextExtractTools::RestartStyles() { GetStyleRunsToChange().ResetCursor(); }

bool UnicodeDisplayFormattedTextExtractTools::SeekRunAt(int32_t position)
{
    StyleRunList& runs = GetStyleRunsToChange();
    if (runs.FindRunAt(position))
        return true;
    // A run that lay wholly inside an earlier block was never stepped over; without this the
    // cursor would stay on it and every later run would be missed.
    while (const StyleRun* run = runs.GetCursorRun()) {
        // The end is exclusive: a run from 3 to 5 no longer holds position 5 and is stepped over.
        if (run->mEnd > position)
            break;
        runs.AdvanceCursor();
    }
    // The cursor may now stand on a run that starts later, or on none, so the position is tested
    // again.
    return runs.FindRunAt(position);
}

// ---- Layout ----

void UnicodeDisplayFormattedTextExtractTools::ApplyStyles(int32_t blockStart)
{
    // Blocks are walked through plain pointers while ownership sits in `owned`; moving a
    // unique_ptr does not move its block, so the pointers stay good. The current block comes first
    // and is not in `owned`.
    std::vector<GlyphBlock*> pieces{&CurrentBlock()};
    std::vector<std::unique_ptr<GlyphBlock>> owned = std::move(PendingBlocks());
    PendingBlocks().clear();
    for (auto& piece : owned)
        pieces.push_back(piece.get());

    std::vector<std::unique_ptr<GlyphBlock>> result;
    int32_t p = blockStart;
    for (size_t i = 0; i < pieces.size(); ++i) {
        GlyphBlock& piece = *pieces[i];
        // Measured before the split, which shortens the piece: a block of 10 cut at 4 must still
        // move p on by 10.
        const int32_t span = BlockStyleSpan(piece.GetLength());
        std::vector<GlyphBlock*> newPieces;
        std::vector<std::unique_ptr<GlyphBlock>> made;
        std::vector<StyleName> colours;
        // When no run holds the piece's start it stays whole, even if a run begins further inside
        // it.
        if (SeekRunAt(p))
            SplitByStyle(p, piece, newPieces, made, colours);
        // Neighbours of one style become one piece again; pieces of different colours stay apart,
        // so that a colour run ending inside a block colours only its own characters.
        for (size_t k = 1; k < newPieces.size();) {
            // `colours` runs parallel to newPieces, so each removal is made in both. After a merge
            // k stays put, because the next piece has moved into its place and must be compared
            // with the grown one.
            if (!newPieces[k - 1]->SameStyle(*newPieces[k]) || colours[k - 1] != colours[k]) {
                ++k;
                continue;
            }
            newPieces[k - 1]->AppendText(*newPieces[k]);
            GlyphBlock* gone = newPieces[k];
            newPieces.erase(newPieces.begin() + static_cast<std::ptrdiff_t>(k));
            colours.erase(colours.begin() + static_cast<std::ptrdiff_t>(k));
            // Frees the merged block, so it comes after its pointer has left newPieces. Since k
            // starts at 1, the original piece, which `made` does not own, is never the one
            // removed.
            std::erase_if(made, [gone](const std::unique_ptr<GlyphBlock>& b) { return b.get() == gone; });
        }
        // Index 0 is the current block, held elsewhere, so pending piece i sits at owned[i - 1].
        if (i > 0)
            result.push_back(std::move(owned[i - 1]));
        // The piece itself stays first; its tails follow it in order.
        for (auto& tail : made)
            result.push_back(std::move(tail));
        p += span;
    }
    PendingBlocks() = std::move(result);
    if (!PendingBlocks().empty())
        CurrentBlock().firstPiece = 1;
}

void UnicodeDisplayFormattedTextExtractTools::SplitByStyle(int32_t position, GlyphBlock& piece,
                                                           std::vector<GlyphBlock*>& newPieces,
                                                           std::vector<std::unique_ptr<GlyphBlock>>& made,
                                                           std::vector<StyleName>& colours)
{
    StyleName colour;
    StyleRunList& runs = GetStyleRunsToChange();
    // Taken once, before any split, since the piece itself gets shorter. For a piece at 0 of
    // length 10 and a bold run 0 to 4, the first round makes the piece bold with d = 4, and the
    // second cuts off a tail of 6 without that bold.
    const int32_t length = piece.GetLength();
    const int32_t end = StylePositionAfter(position, length);
    GlyphBlock* current = &piece;
    int32_t b = position;
    int32_t previous = 0;
    bool first = true;
    // Relies on a cursor run that ends after b, as SeekRunAt leaves it; otherwise d would not be
    // positive and the loop would not move on. A piece that is one single stretch leaves newPieces
    // and colours empty, so nothing is split.
    while (b < end) {
        if (!first) {
            if (newPieces.empty()) {
                piece.firstPiece = 1;
                piece.splitPiece = 1;
                newPieces.push_back(&piece);
            }
            // `colour` still holds the first stretch's name here, which was not recorded while it
            // was unclear whether a split would follow.
            if (colours.empty())
                colours.push_back(colour);
            auto tail = std::make_unique<GlyphBlock>();
            // The last piece holds all the remaining text, so it is cut at the length of the
            // stretch just finished, not at a distance from the block's start.
            newPieces.back()->SplitAt(StyleSpanToLength(previous, length), *tail);
            // A stretch takes only its own run's font styles.
            tail->bold = tail->italic = tail->underline = 0;
            current = tail.get();
            newPieces.push_back(current);
            made.push_back(std::move(tail));
        }
        const StyleRun* run = runs.GetCursorRun();
        int32_t d = end - b;
        colour.clear();
        // A gap before the next run becomes a stretch of its own, without colour or font styles.
        if (run && run->mStart > b) {
            d = std::min(run->mStart - b, end - b);
        } else if (run) {
            d = std::min(run->mEnd - b, end - b);
            run->GetColor(colour);
            StyleNameList styles;
            run->GetFontStyles(styles);
            ApplyFontStyles(styles, *current);
            // A run reaching beyond this piece keeps the cursor, so the next piece can go on with
            // it: with end 8, a run 0 to 10 stays and a run 0 to 8 is passed.
            if (run->mEnd <= end)
                runs.AdvanceCursor();
        }
        if (!newPieces.empty())
            colours.push_back(colour);
        b += d;
        previous = d;
        first = false;
    }
}

// ---- Drawing ----

bool UnicodeDisplayFormattedTextExtractTools::ColourBlock(int32_t position, GlyphBlock& block)
{
    if (!SeekRunAt(position))
        return false;
    return ColourBlockFromRuns(position, block);
}

// Repeats the walk of SplitByStyle for colours alone and needs the cursor placed the same way, on
// a run that ends after the position.
bool UnicodeDisplayFormattedTextExtractTools::ColourBlockFromRuns(int32_t position, GlyphBlock& block)
{
    StyleRunList& runs = GetStyleRunsToChange();
    const int32_t length = block.GetLength();
    const int32_t end = StylePositionAfter(position, length);
    std::vector<ColourRun> collected;
    for (int32_t b = position; b < end;) {
        const StyleRun* run = runs.GetCursorRun();
        int32_t d = end - b;
        StyleName colourName;
        if (run && run->mStart > b) {
            d = std::min(run->mStart - b, end - b);
        } else if (run) {
            d = std::min(run->mEnd - b, end - b);
            run->GetColor(colourName);
            if (run->mEnd <= end)
                runs.AdvanceCursor();
        }
        COLORREF colour = 0;
        // The look-up's result decides, not the value: black is 0 too, yet it counts as a found
        // colour.
        if (!colourName.empty() && LookUpColour(colourName, colour))
            collected.push_back(ColourRun{StyleSpanToLength(d, length), colour, GetBackgroundColour()});
        b += d;
    }
    std::vector<ColourRun> joined;
    for (const ColourRun& run : collected) {
        // Neighbours that differ only in font style have equal colours and become one entry:
        // counts 3 and 2 in red give 5.
        if (!joined.empty() && joined.back().text == run.text && joined.back().back == run.back)
            joined.back().count += run.count;
        else
            joined.push_back(run);
    }
    if (joined.empty())
        return false;
    block.SetColourRuns(joined);
    return true;
}

// ---- Changes to the runs ----

bool UnicodeDisplayFormattedTextExtractTools::ClampRange(int32_t start, int32_t& end)
{
    // With a text of 20, the range 15 to 30 becomes 15 to 20, while 20 to 25 and the empty 8 to 8
    // are refused. A negative start is not altered.
    const int32_t length = GetTextLength();
    if (start >= length)
        return false;
    end = std::min(end, length);
    return start < end;
}

bool UnicodeDisplayFormattedTextExtractTools::AddStyleRun(const StyleName& name, const StyleName& linkText,
                                                          int32_t start, int32_t end, bool& layoutChanged)
{
    // Set before the range check, so a refused call also reports that no new layout is needed.
    layoutChanged = false;
    if (!ClampRange(start, end))
        return false;
    GetStyleRunsToChange().AddStyle(name, linkText, start, end, layoutChanged);
    return true;
}

bool UnicodeDisplayFormattedTextExtractTools::RemoveStyleRun(const StyleName& name, int32_t start, int32_t end,
                                                             bool& layoutChanged)
{
    layoutChanged = false;
    if (!ClampRange(start, end))
        return false;
    // False can come from the refused range above or from the run list itself; the caller cannot
    // tell which.
    return GetStyleRunsToChange().RemoveStyle(name, start, end, layoutChanged);
}

bool UnicodeDisplayFormattedTextExtractTools::ClearStyleRuns(int32_t start, int32_t end, bool& layoutChanged)
{
    layoutChanged = false;
    if (!ClampRange(start, end))
        return false;
    return GetStyleRunsToChange().ClearStyles(start, end, layoutChanged);
}

// ---- Links ----

void UnicodeDisplayFormattedTextExtractTools::GetLinkAt(int32_t position, int32_t& kind, StyleName& linkText)
{
    kind = -1;
    StyleRunList& runs = GetStyleRunsToChange();
    // Positions are asked for in no set order, so the search starts from the first run each time.
    runs.ResetCursor();
    if (!runs.FindRunAt(position))
        return;
    const StyleRun* run = runs.GetCursorRun();
    StyleName linkStyle;
    run->GetLinkStyle(linkStyle);
    const int32_t found = LookUpLinkKind(linkStyle);
    // Copied before the kind is settled, so a run without a link style still gives its text along
    // with kind -1. With no run at all, linkText keeps the caller's value.
    linkText = run->mLinkText;
    if (found == kLinkTitle || found == kLinkGrammar || found == kLinkProgram || found == kLinkWebAddress) {
        kind = found;
        return;
    }
    if (found != kLinkActivity)
        return;
    // The first word names the activity and the rest are its arguments: "WordDictation 12 3" gives
    // kind 5 and "12 3", and "Crosswords" alone gives 9 and an empty text. An unknown first word
    // gives 15 and leaves the whole text in place.
    const size_t space = linkText.find(u' ');
    const StyleName firstWord = linkText.substr(0, space);
    kind = LookUpActivity(firstWord);
    if (kind == kLinkUnknownActivity)
        return;
    linkText = space == StyleName::npos ? StyleName() : linkText.substr(space + 1);
}
