/*
 * Breaks text into lines of measured glyph blocks and keeps a table of line starts. NextBlock
 * reads a token and gives it a conversion or splits it by script; LayoutPass collects blocks until
 * a break or an overflow, and FinishLine records the next line's start and hands it the blocks
 * that did not fit. Layout, the direction search and FillLine share the reading state in `info`,
 * mLevel and the block buffers, so they set it up or save it before reading. A whole layout can
 * pause at a paragraph start and be continued in steps.
 */
#include "ui/ExtractTools.h"

#include "foundation/ScriptCharMap.h"
#include "foundation/ScriptConversion.h"
#include "platform/gdi/DC.h"
#include "platform/resource/Resources.h"
#include "platform/time/WallClock.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Wnd.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

// Stands in the block for text units that none of the selected conversions can show.
constexpr char16_t kPlaceholder = 0x0001;
constexpr int32_t kLineTableGrowth = 100;
constexpr char kUnknownCharacterFallback[] = "No font can show the character %04X (text position %d).";

// A context compatible with the screen for measuring: a memory context on a 1 by 1 bitmap, which
// measures as the screen does without a screen-sized surface.
class ScreenDC {
public:
    ScreenDC() { mDc.CreateCompatibleDC(nullptr); }
    ~ScreenDC() { mDc.DeleteDC(); }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    CDC& Dc() { return mDc; }

private:
    CDC mDc;
};

// Formats the warning text: "%d" and "%x"/"%X" (with an optional zero flag and width) take the two
// numbers in order, "%%" is a per-cent sign; anything else is copied, so a resource text can never
// read beyond the two arguments.
std::string FormatWarning(const std::string& pattern, int code, int position)
{
    const int args[] = {code, position};
    size_t next = 0;
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            out.push_back(pattern[i]);
            continue;
        }
        size_t j = i + 1;
        if (pattern[j] == '%') {
            out.push_back('%');
            i = j;
            continue;
        }
        const bool zero = pattern[j] == '0';
        int width = 0;
        // The cap of 16 is applied at each digit, so even "%0500d" ends with width 16 and the
        // result fits the 48 bytes of `number`.
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9')
            width = std::min(width * 10 + (pattern[j++] - '0'), 16);
        // An unknown letter, a third number or a pattern that ends here leaves the sign as plain
        // text. Scanning goes on with the next character, so "%s" comes out as "%s".
        if (j >= pattern.size() || next >= 2 || (pattern[j] != 'd' && pattern[j] != 'x' && pattern[j] != 'X')) {
            out.push_back(pattern[i]);
            continue;
        }
        char format[16];
        // Builds the format for one number: "%04X" gives zero = true and width 4, hence "%04X"
        // again. A plain "%d" becomes "%0d", which prints the same.
        std::snprintf(format, sizeof format, zero ? "%%0%d%c" : "%%%d%c", width, pattern[j]);
        char number[48];
        std::snprintf(number, sizeof number, format, args[next++]);
        out += number;
        i = j;
    }
    return out;
}

// A copy of `list`, or an empty list.
std::shared_ptr<DefaultConversionList> CopyOfList(const DefaultConversionList* list)
{
    return list ? std::make_shared<DefaultConversionList>(*list) : std::make_shared<DefaultConversionList>();
}

}  // namespace

// ---- Construction ----

SharedConversions SharedConversions::WithLogFont(const LOGFONT& font, uint32_t mask)
{
    std::shared_ptr<DefaultConversionList> list = CopyOfList(GetDefaultConversionList());
    list->ApplyLogFont(font, mask, nullptr);
    // The request is kept beside the list so that WouldChangeFonts can recognise the same font and
    // mask while the list is still shared.
    return SharedConversions{std::move(list), font, mask};
}

SharedConversions SharedConversions::OwnCopyOf(const DefaultConversionList* list)
{
    return SharedConversions{CopyOfList(list ? list : GetDefaultConversionList()), LOGFONT{}, 0};
}

ExtractTools::ExtractTools(const DefaultConversionList* conversions)
    : ExtractTools(SharedConversions::OwnCopyOf(conversions))
{
}

ExtractTools::ExtractTools(SharedConversions shared)
    : mConversions(std::move(shared.list)), mSharedFont(shared.font), mSharedMask(shared.mask)
{
    if (!mConversions)
        mConversions = std::make_shared<DefaultConversionList>();
    mLineTable.reserve(kLineTableGrowth);
    // UpdateScriptMask never arrives at 0, so starting from 0 makes it see a change and compute
    // the selected entries and the line metrics.
    mScriptMask = 0;
    UpdateScriptMask();
    mCurrentConversion = mPreferredConversion;
    mLastProgressTime = platform::CurrentTime();
}

ExtractTools::~ExtractTools() = default;

// Gives a list that may be changed: the present one if it is not shared, otherwise a copy made
// now. Entry pointers held by this object are moved to the copy, but those in a caller's local
// variables still point into the old list and must be looked up again.
DefaultConversionList& ExtractTools::OwnConversions()
{
    if (!SharesConversions())
        return *mConversions;
    // Held until the function ends, because the old pointers are matched against the old entries
    // by index.
    const std::shared_ptr<DefaultConversionList> shared = std::move(mConversions);
    mConversions = std::make_shared<DefaultConversionList>(*shared);
    // The copy holds the same entries in the same order.
    auto same = [&](ScriptConversion* entry) {
        for (size_t i = 0; entry && i < shared->GetEntryCount(); ++i) {
            if (shared->GetEntry(i) == entry)
                return mConversions->GetEntry(i);
        }
        // Null, or a pointer that is not in the old list, is passed through unchanged.
        return entry;
    };
    auto follow = [&](LineInfo& line) {
        line.currentConversion = same(line.currentConversion);
        line.chosenConversion = same(line.chosenConversion);
    };
    mCurrentConversion = same(mCurrentConversion);
    mPreferredConversion = same(mPreferredConversion);
    follow(info);
    follow(mLine.info);
    for (auto& line : mLineTable)
        follow(*line);
    // A paused layout has its own saved state, which would otherwise go on with entries of the
    // shared list.
    if (mPass) {
        follow(mPass->info);
        mPass->currentConversion = same(mPass->currentConversion);
    }
    auto followBlock = [&](GlyphBlock& block) { block.SetConversion(same(block.GetConversion())); };
    if (mCurrentBlock)
        followBlock(*mCurrentBlock);
    for (auto& piece : mPendingBlocks)
        followBlock(*piece);
    for (int32_t i = 0; i < mLine.GetBlockCount(); ++i)
        followBlock(*mLine.GetBlock(i));
    return *mConversions;
}

// ---- Script mask and metrics ----

void ExtractTools::UpdateScriptMask()
{
    uint32_t mask = mConversions->GetAllScriptFlags() & GetGlobalScriptMask();
    // The mask is never empty: script bit 1, the one DefaultConversion looks for first, stands in.
    if (mask == 0)
        mask = 1;
    // A paused layout is finished under the old mask, so that one line table does not mix two
    // script choices.
    if (mask != mScriptMask)
        CompleteLayout();
    // Which entries are selected can change while the mask stays the same, so the set is rebuilt
    // before the early return.
    ComputeSelectedEntries();
    if (mask == mScriptMask)
        return;
    mScriptMask = mask;
    ComputeSelectedEntries();
    RecomputeLineMetrics();
}

void ExtractTools::SetScriptMask(uint32_t mask)
{
    if ((mask ? mask : 1) != mScriptMask)
        CompleteLayout();
    mScriptMask = mask ? mask : 1;
    ComputeSelectedEntries();
    RecomputeLineMetrics();
}

void ExtractTools::ComputeSelectedEntries()
{
    mSelectedEntries = 0;
    // Bit i stands for list entry i, so entries 0 and 2 give 5. The limit of 32 matches the width
    // of the mask; shifting further would be undefined.
    for (size_t i = 0; i < mConversions->GetEntryCount() && i < 32; ++i) {
        const ScriptConversion* entry = mConversions->GetEntry(i);
        if (entry->IsSelected() && (entry->GetScriptFlag() & mScriptMask))
            mSelectedEntries |= uint32_t{1} << i;
    }
}

// Takes the largest ascent and the largest descent separately, so that fonts mixed on one baseline
// fit. Fonts with ascent 12 of height 15 and ascent 10 of height 16 give 12 + 6 = 18, more than
// either alone. With no matching entry the height is still at least 1.
int32_t ExtractTools::RecomputeLineMetrics()
{
    int32_t aveWidth = 1;
    int32_t ascent = 1;
    int32_t descent = 0;
    for (size_t i = 0; i < mConversions->GetEntryCount(); ++i) {
        ScriptConversion* entry = mConversions->GetEntry(i);
        if (!entry->IsSelected() || !(entry->GetScriptFlag() & mScriptMask))
            continue;
        // The metrics are the font's measured ones; the font itself is made when first drawn with.
        const ScriptFont& font = entry->GetScriptFont();
        aveWidth = std::max(aveWidth, font.GetAveCharWidth());
        ascent = std::max(ascent, font.GetMaxAscent());
        descent = std::max(descent, font.GetMaxHeight() - font.GetMaxAscent());
    }
    mMaxAveCharWidth = aveWidth;
    mMaxAscent = ascent;
    mLineHeight = descent + ascent;
    // AdjustLineHeight can make the line taller but not lower than its fonts need.
    mLineHeight = std::max(mLineHeight, AdjustLineHeight(mLineHeight));
    return mLineHeight;
}

// ---- Conversions ----

ScriptConversion* ExtractTools::DefaultConversion() const
{
    if (ScriptConversion* roman = mConversions->FindSelectedInScriptMask(1))
        return roman;
    return mConversions->GetEntry(0);
}

// Serves breaks, the end of the text and placeholders, which have no script to choose by, and is
// the last resort of ChooseConversion.
ScriptConversion* ExtractTools::LineConversion() const
{
    if (info.currentConversion)
        return info.currentConversion;
    if (mCurrentConversion)
        return mCurrentConversion;
    return DefaultConversion();
}

ScriptConversion* ExtractTools::ChooseConversion(uint32_t scriptFlags)
{
    ScriptConversion* chosen =
        mConversions->ChooseConversion(info.currentConversion, info.chosenConversion, scriptFlags, mScriptMask);
    if (!chosen)
        chosen = LineConversion();
    // The choice is remembered because it is an input to the next one. The same text can therefore
    // get another conversion after different text, which is why FinishLine compares this value
    // too.
    info.chosenConversion = chosen;
    return chosen;
}

uint32_t ExtractTools::GetCurrentScript() const { return mCurrentConversion ? mCurrentConversion->GetScriptFlag() : 0; }

ScriptConversion* ExtractTools::FindConversion(uint32_t scriptFlag) const
{
    return mConversions->FindSelectedByScript(scriptFlag);
}

// After a font change the entry that was selected for a script may be another one, so both
// conversions are found again by script flag. The flags have to be read before the list changes; a
// flag of 0 leaves its pointer alone.
void ExtractTools::FindPreferredAgain(uint32_t currentFlag, uint32_t preferredFlag)
{
    ComputeSelectedEntries();
    if (currentFlag)
        mCurrentConversion = mConversions->FindSelectedByScript(currentFlag);
    if (preferredFlag)
        mPreferredConversion = mConversions->FindSelectedByScript(preferredFlag);
    RecomputeLineMetrics();
}

void ExtractTools::CopyFontsFrom(const ExtractTools& other, CWnd* window)
{
    CompleteLayout();
    const uint32_t currentFlag = GetCurrentScript();
    const uint32_t preferredFlag = mPreferredConversion ? mPreferredConversion->GetScriptFlag() : 0;
    OwnConversions().CopyFontsFrom(*other.mConversions, window);
    mScriptMask = other.mScriptMask;
    FindPreferredAgain(currentFlag, preferredFlag);
}

void ExtractTools::SetPointSize(int size, uint32_t mask, CWnd* window)
{
    CompleteLayout();
    OwnConversions().SetPointSize(size, mask, window);
    RecomputeLineMetrics();
}

void ExtractTools::SetDeviceResolution(int pixelsPerInch)
{
    CompleteLayout();
    OwnConversions().SetDeviceResolution(pixelsPerInch);
    RecomputeLineMetrics();
}

void ExtractTools::SelectFontFace(std::string_view face, CWnd* window)
{
    CompleteLayout();
    const uint32_t currentFlag = GetCurrentScript();
    const uint32_t preferredFlag = mPreferredConversion ? mPreferredConversion->GetScriptFlag() : 0;
    OwnConversions().SelectFontFace(face, window);
    FindPreferredAgain(currentFlag, preferredFlag);
}

bool ExtractTools::WouldChangeFonts(const LOGFONT& font, uint32_t mask) const
{
    // The shared list's own request again: the list skips a repeat of the request last applied to it.
    if (SharesConversions() && mask == mSharedMask && font == mSharedFont)
        return false;
    return !mConversions->IsRepeatOfLastLogFont(font, mask);
}

bool ExtractTools::ApplyLogFont(const LOGFONT& font, uint32_t mask, CWnd* window)
{
    // Asked first, so that a repeated request neither finishes a paused layout nor makes a private
    // copy of a shared list.
    if (!WouldChangeFonts(font, mask))
        return false;
    // A layout still in steps ends with the fonts it began with.
    CompleteLayout();
    const uint32_t currentFlag = GetCurrentScript();
    const uint32_t preferredFlag = mPreferredConversion ? mPreferredConversion->GetScriptFlag() : 0;
    if (!OwnConversions().ApplyLogFont(font, mask, window))
        return false;
    FindPreferredAgain(currentFlag, preferredFlag);
    return true;
}

void ExtractTools::GetMergedLogFont(LOGFONT& out, uint32_t mask) const { mConversions->GetMergedLogFont(out, mask); }

void ExtractTools::SetPreferredScript(uint32_t scriptFlag)
{
    ScriptConversion* found = mConversions->FindSelectedByScript(scriptFlag);
    if (!found)
        return;
    // A paragraph without a direction of its own falls back to the preferred conversion, so a
    // paused layout must end before that changes.
    if (found != mPreferredConversion)
        CompleteLayout();
    mPreferredConversion = found;
    ComputeSelectedEntries();
}

void ExtractTools::SetPreferredConversionId(int id)
{
    ScriptConversion* found = mConversions->FindByConversionId(id);
    if (!found)
        return;
    if (found != mPreferredConversion || !found->IsSelected())
        CompleteLayout();
    if (!found->IsSelected()) {
        DefaultConversionList& own = OwnConversions();
        // OwnConversions may just have replaced the list, and `found` would then still belong to
        // the shared one.
        found = own.FindByConversionId(id);
        own.SelectConversion(found);
    }
    mPreferredConversion = found;
    ComputeSelectedEntries();
    RecomputeLineMetrics();
}

void ExtractTools::SetPreferredLanguage(int language)
{
    ScriptConversion* found = mConversions->FindSelectedByLanguage(language);
    if (!found)
        return;
    if (found != mPreferredConversion)
        CompleteLayout();
    mPreferredConversion = found;
    ComputeSelectedEntries();
}

// ---- Line table ----

int32_t ExtractTools::FindLineOfPosition(int32_t pos) const
{
    // A position at or after the start of the line still being laid out needs more lines.
    while (mPass && !mPassRunning && (mLineTable.empty() || pos >= mLineTable.back()->start))
        ExtendLayout(static_cast<int32_t>(mLineTable.size()) + 1);
    // With one line or none the answer is 0, which also covers an empty table.
    const int32_t count = static_cast<int32_t>(mLineTable.size());
    if (count < 2)
        return 0;
    if (pos >= mLineTable.back()->start)
        return count - 1;
    int32_t low = 0;
    int32_t high = count - 1;  // start(high) > pos
    while (high - low > 1) {
        const int32_t middle = (low + high) / 2;
        if (mLineTable[static_cast<size_t>(middle)]->start <= pos)
            low = middle;
        else
            high = middle;
    }
    return low;
}

void ExtractTools::ShiftLinePositions(int32_t delta, int32_t fromLine)
{
    // A paused pass keeps positions of its own that are not shifted here, so it must be finished
    // first.
    CompleteLayout();
    for (int32_t i = std::max(fromLine, 0); i < GetLineCount(); ++i) {
        mLineTable[static_cast<size_t>(i)]->start += delta;
        // blockChars moves along with the start because FinishLine compares it to recognise an
        // unchanged line after an edit.
        mLineTable[static_cast<size_t>(i)]->blockChars += delta;
    }
}

void ExtractTools::GoToLine(int32_t lineIndex)
{
    const LineInfo* entry = GetLineEntry(lineIndex);
    if (!entry)
        return;
    info = *entry;
    // mCurrentConversion must already be the one in force before this line, since the paragraph
    // restarts from it; LayoutFrom sets it before calling.
    if (info.restart)
        info.Restart(mCurrentConversion);
}

// ---- Reading blocks ----

std::unique_ptr<GlyphBlock> ExtractTools::NewBlock()
{
    if (mSpareBlocks.empty())
        return std::make_unique<GlyphBlock>();
    std::unique_ptr<GlyphBlock> block = std::move(mSpareBlocks.back());
    mSpareBlocks.pop_back();
    block->Reset();
    return block;
}

void ExtractTools::Recycle(std::unique_ptr<GlyphBlock>& block)
{
    if (block)
        mSpareBlocks.push_back(std::move(block));
}

void ExtractTools::RecyclePending()
{
    for (auto& piece : mPendingBlocks)
        Recycle(piece);
    mPendingBlocks.clear();
}

// Reads one token into mCurrentBlock, with any further pieces in mPendingBlocks. False means the
// end of the text or a break; after a break the block is still there with its kind, so the caller
// can tell which it was. Pending pieces must have been appended or recycled before the next call.
bool ExtractTools::NextBlock(CDC& dc)
{
    Recycle(mCurrentBlock);
    mCurrentBlock = NewBlock();
    if (AtEndOfText())
        return false;
    // Warnings and styles need the position of the block's first unit, so it is taken before the
    // token is read.
    const int32_t blockStart = info.start;
    ReadToken();
    GlyphBlock& block = *mCurrentBlock;
    block.chosenBefore = info.chosenConversion;
    // Counted before a break's text is emptied, so that breaks are part of the running total.
    info.blockChars += BlockLength(block);
    if (block.IsBreak()) {
        block.Text().Empty();
        block.SetConversion(LineConversion());
        block.SetDirection(GlyphStrip::kNeutral);
        return false;
    }
    if (block.kind == GlyphBlock::kEndOfText) {
        block.SetConversion(LineConversion());
        block.SetDirection(GlyphStrip::kNeutral);
        return true;
    }
    const ScriptCharMap* charMap = GetScriptCharMap();
    // An answer of 0 means that no selected entry can show the text, 1 that one set of entries
    // serves the whole block, and a larger one that it must be split. Without a character map the
    // block is treated as one run in any allowed script.
    const int common = charMap ? charMap->FindCommonScripts(block.Text(), mScriptSets, mSelectedEntries) : 1;
    if (common == 0) {
        // The map is keyed by position, so text read again when a pass restarts still gives one
        // warning. The first unit of the block speaks for the rest.
        if (mWarnDuringRead && GetConversionWarningsEnabled())
            mGatheredWarnings.emplace(blockStart, block.Text().GetAt(0));
        // One placeholder for each unit read, so that the block's length stays the length of the
        // text it stands for (line starts and offsets are counted in block lengths).
        const std::u16string placeholders(static_cast<size_t>(block.GetLength()), kPlaceholder);
        block.Text() = UnicodeString(placeholders.data(), static_cast<int>(placeholders.size()));
        block.kind = GlyphBlock::kOther;
        block.SetConversion(LineConversion());
        block.SetDirection(GlyphStrip::kNeutral);
    } else if (common == 1) {
        const uint32_t flags = charMap ? mConversions->ScriptFlagsFromIndexSet(mScriptSets[0]) : mScriptMask;
        block.SetConversionAndLevel(ChooseConversion(flags), mLevel);
    } else {
        SplitByScripts();
    }
    ApplyStyles(blockStart);
    if (!mMeasureDuringRead)
        return true;
    MeasureBlock(block, dc);
    for (auto& piece : mPendingBlocks)
        MeasureBlock(*piece, dc);
    return true;
}

void ExtractTools::SplitByScripts()
{
    GlyphBlock& block = *mCurrentBlock;
    // A copy, because the first run overwrites the block's own text. That run stays in
    // mCurrentBlock and the later ones are queued in text order: five units with runs of three and
    // two leave three here and one pending piece of two.
    const UnicodeString text = block.Text();
    size_t index = 0;
    bool first = true;
    while (index < mScriptSets.size() && index < text.GetLength()) {
        const size_t runStart = index;
        const uint32_t set = ScriptCharMap::ExtendCommonScriptRun(mScriptSets, index);
        if (index == runStart)
            ++index;  // a unit with an empty set is a run of its own
        UnicodeString run;
        text.Mid(static_cast<int>(runStart), static_cast<int>(index - runStart), run);
        GlyphBlock* piece = &block;
        if (!first) {
            mPendingBlocks.push_back(NewBlock());
            piece = mPendingBlocks.back().get();
            piece->CopyAttributes(block);
            piece->bold = block.bold;
            piece->italic = block.italic;
            piece->underline = block.underline;
            piece->firstPiece = 0;
        } else {
            block.firstPiece = 1;
        }
        piece->splitPiece = 1;
        // Taken before ChooseConversion changes it, so that a line starting at this piece can
        // record the choice in force there.
        piece->chosenBefore = info.chosenConversion;
        piece->Text() = run;
        piece->SetConversionAndLevel(ChooseConversion(mConversions->ScriptFlagsFromIndexSet(set)), mLevel);
        first = false;
    }
}

void ExtractTools::MeasureBlock(GlyphBlock& block, CDC& dc)
{
    if (!mShowVowelMarks)
        block.showVowelMarks = 0;
    block.Measure(dc);
}

void ExtractTools::AppendCurrentToLine(GlyphLine& line)
{
    // Read before the move, which leaves mCurrentBlock null.
    const bool withPieces = mCurrentBlock->firstPiece != 0;
    line.AppendBlock(std::move(mCurrentBlock));
    if (withPieces) {
        for (auto& piece : mPendingBlocks)
            line.AppendBlock(std::move(piece));
    }
    mPendingBlocks.clear();
}

void ExtractTools::PlaceTab(GlyphBlock& block, int32_t tabNumber, int32_t lineWidth)
{
    (void)block;
    (void)tabNumber;
    (void)lineWidth;
}

bool ExtractTools::LastBlockNotSpace()
{
    const GlyphBlock* last = mLine.LastBlock();
    return !last || last->kind != GlyphBlock::kWhitespace;
}

bool ExtractTools::LineOverflows()
{
    // In these base tools trailing whitespace may hang over the edge: the line is not wrapped
    // until a block of another kind follows. Derived tools can answer differently.
    if (mLine.width <= mAvailableWidth || !LastBlockNotSpace())
        return false;
    // An empty line, or one cluster alone, cannot be wrapped: every line takes at least one
    // cluster, so a width below one character still moves through the text.
    if (mLine.GetBlockCount() == 0)
        return false;
    if (mLine.GetBlockCount() > 1)
        return true;
    // A lone block overflows only if a second cluster begins inside it, so that there is a place
    // to cut.
    const GlyphStrip& strip = mLine.GetBlock(0)->Strip();
    return strip.NextClusterEnd(0) < strip.GetGlyphCount();
}

// Tells whether the block at the break may be cut in two: when it is alone on the line or contains
// CJK text. FinishLine must ask before it removes that block, as the last block is the one judged.
bool ExtractTools::CanEndLine()
{
    if (mLine.GetBlockCount() == 1)
        return true;
    const GlyphBlock* last = mLine.LastBlock();
    return last && last->ContainsCJK();
}

// ---- Paragraph direction ----

void ExtractTools::FindParagraphDirection(CDC& dc)
{
    // The search reads ahead with the same members as the pass that calls it, so they are put
    // aside here and restored afterwards; the text is then read again from the same place.
    const LineInfo savedInfo = info;
    const int32_t savedLimit = mTextLimit;
    std::unique_ptr<GlyphBlock> savedBlock = std::move(mCurrentBlock);
    std::vector<std::unique_ptr<GlyphBlock>> savedPending = std::move(mPendingBlocks);
    mPendingBlocks.clear();
    const bool savedWarn = mWarnDuringRead;
    mWarnDuringRead = false;
    // Only the kinds, conversions and directions of the blocks are looked at: the blocks are read
    // again, and measured, by the pass that lays them out.
    mMeasureDuringRead = false;
    RestartStyles();

    int32_t foundDirection = GlyphStrip::kNeutral;
    ScriptConversion* foundConversion = nullptr;
    // Stops at the first word with a direction, or at the next break. Words without one are passed
    // over.
    while (NextBlock(dc)) {
        const GlyphBlock& block = *mCurrentBlock;
        if (block.kind == GlyphBlock::kWord && block.GetDirection() != GlyphStrip::kNeutral) {
            foundDirection = block.GetDirection();
            foundConversion = block.GetConversion();
            break;
        }
        RecyclePending();
    }

    mWarnDuringRead = savedWarn;
    mMeasureDuringRead = true;
    RecyclePending();
    Recycle(mCurrentBlock);
    mPendingBlocks = std::move(savedPending);
    mCurrentBlock = std::move(savedBlock);
    info = savedInfo;
    mTextLimit = savedLimit;
    RestartStyles();

    if (foundDirection != GlyphStrip::kNeutral && foundConversion) {
        mCurrentConversion = foundConversion;
    } else {
        ScriptConversion* fallback = mPreferredConversion;
        if (!fallback)
            fallback = mConversions->FindSelectedInScriptMask(mScriptMask);
        if (!fallback)
            fallback = mConversions->FindSelectedByScript(1);
        if (!fallback)
            fallback = mConversions->GetEntry(0);
        mCurrentConversion = fallback;
        // Nothing up to the break decided the direction, so the fallback holds for one line;
        // LayoutPass restarts the paragraph at the next line and searches again.
        mRestartParagraph = 1;
    }
    info.level = mLevel;
    info.paragraphDirection = mCurrentConversion && mCurrentConversion->GetDirection() == 1 ? GlyphStrip::kRightToLeft
                                                                                            : GlyphStrip::kLeftToRight;
    info.currentConversion = mCurrentConversion;
}

// ---- Wrapping ----

int32_t ExtractTools::FindWrapBlock()
{
    const int32_t count = mLine.GetBlockCount();
    if (count == 0)
        return 0;
    // Final punctuation is counted at once, so it moves together with the word before it and does
    // not start a line alone.
    int32_t c = mLine.LastBlock()->kind == GlyphBlock::kPunctuation ? 1 : 0;
    int32_t w = mLine.width;
    int32_t fit = -1;
    for (int32_t i = count - 1 - c; i >= 0; --i) {
        const GlyphBlock* block = mLine.GetBlock(i);
        if (block->kind == GlyphBlock::kWhitespace)
            return c;
        ++c;
        w -= block->GetWidth();
        if (fit < 0 && w <= mAvailableWidth)
            fit = c;
    }
    return fit >= 0 ? fit : c;
}

// Records the start of the line about to be laid out, after moving the last `carry` blocks of the
// finished line into it. True means that the table already held this line and its old entry was
// kept; false means that a new entry was stored.
bool ExtractTools::FinishLine(CDC& dc, int32_t carry)
{
    auto entry = std::make_unique<LineInfo>(info);
    GlyphLine next;
    next.info = info;
    std::vector<std::unique_ptr<GlyphBlock>> carried;
    bool tailCarried = false;
    for (int32_t k = 0; k < carry && mLine.GetBlockCount() > 0; ++k) {
        const bool atBreak = k == carry - 1;
        // Just the block furthest to the left among the carried ones may be cut, since the blocks
        // after it move whole.
        const bool split = atBreak && CanEndLine();
        std::unique_ptr<GlyphBlock> block = mLine.RemoveLastBlock();
        // info.start is past everything read, so the carried lengths are taken off again. From 50,
        // blocks of 4 and 6 give 40; if two units of the second stay behind, the line starts at
        // 42.
        entry->start -= BlockLength(*block);
        if (split) {
            auto tail = std::make_unique<GlyphBlock>();
            // The removed block no longer counts in mLine.width, so the difference is the room
            // left for its head.
            block->SplitToFit(*tail, dc, mAvailableWidth - mLine.width);
            entry->start += BlockLength(*block);
            mLine.AppendBlock(std::move(block));
            if (tail->GetLength() > 0) {
                carried.insert(carried.begin(), std::move(tail));
                tailCarried = true;
            }
            continue;
        }
        carried.insert(carried.begin(), std::move(block));
    }
    // The line starts inside a token when it begins with the rest of a cut block or with a
    // further piece of a block split by scripts or styles.
    // Its conversion choice is the one in force where it starts, not the one the blocks read
    // ahead of it left: the rest of a cut block was read with the block's own conversion.
    entry->insideToken = 0;
    if (!carried.empty()) {
        const GlyphBlock& front = *carried.front();
        entry->insideToken = tailCarried || (front.splitPiece && !front.firstPiece) ? 1 : 0;
        entry->chosenConversion = tailCarried ? front.GetConversion() : front.chosenBefore;
    }
    int32_t level = info.level;
    if (!carried.empty()) {
        if (const GlyphBlock* last = mLine.LastBlock())
            level = last->level;
        for (auto& block : carried) {
            // Gives the total at the line's own start. The running total in `info` keeps these
            // lengths, as the carried blocks are not read again.
            entry->blockChars -= BlockLength(*block);
            next.AppendBlock(std::move(block));
        }
    }
    RecycleLine(mLine);
    mLine = std::move(next);
    ++info.lineIndex;
    info.level = level;

    // Merges the new line into the older table by blockChars. Old lines at 0, 10, 20, 30 and a new
    // second line at 15: the one at 10 is erased, 15 is inserted before 20, and a third line at 20
    // then matches the old entry.
    const size_t at = static_cast<size_t>(entry->lineIndex);
    while (at < mLineTable.size() && mLineTable[at]->blockChars < entry->blockChars)
        mLineTable.erase(mLineTable.begin() + static_cast<std::ptrdiff_t>(at));
    // A line start inside a token is never the same line as before: what the line holds depends
    // on the head of the token on the line above. Nor is one read with another conversion choice.
    if (at < mLineTable.size() && mLineTable[at]->blockChars == entry->blockChars &&
        (entry->insideToken || mLineTable[at]->insideToken ||
         entry->chosenConversion != mLineTable[at]->chosenConversion))
        mLineTable.erase(mLineTable.begin() + static_cast<std::ptrdiff_t>(at));
    if (at >= mLineTable.size()) {
        mLineTable.push_back(std::move(entry));
        return false;
    }
    if (mLineTable[at]->blockChars > entry->blockChars) {
        mLineTable.insert(mLineTable.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
        return false;
    }
    // Lines inserted or erased above leave the kept entries with old numbers, so the rest of the
    // table is renumbered at the first match.
    const int32_t shift = entry->lineIndex - mLineTable[at]->lineIndex;
    if (shift != 0) {
        for (size_t i = at; i < mLineTable.size(); ++i)
            mLineTable[i]->lineIndex += shift;
    }
    return true;
}

// ---- Layout ----

void ExtractTools::LayoutAll(const RECT& rect, int32_t scrollBarWidth)
{
    // Dropped before UpdateScriptMask, which would otherwise finish a paused layout that is about
    // to be replaced.
    mPass.reset();
    mEstimatedLines = -1;
    mLineTable.clear();
    FreeRetiredLines(std::numeric_limits<int32_t>::max());
    UpdateScriptMask();
    RestartPass();
    LayoutPass(rect, scrollBarWidth, -1);
}

void ExtractTools::RetireLineTable()
{
    if (mLineTable.empty())
        return;
    mRetiredLines.push_back(std::move(mLineTable));
    mLineTable.clear();
    mLineTable.reserve(kLineTableGrowth);
}

// Frees at most `most` entries, taking them from the end of the table retired last so that no
// others need to move. With tables of 300 and then 50 lines, a limit of 100 frees the 50 and
// leaves 250 of the others.
void ExtractTools::FreeRetiredLines(int32_t most)
{
    while (most > 0 && !mRetiredLines.empty()) {
        std::vector<std::unique_ptr<LineInfo>>& lines = mRetiredLines.back();
        const auto count = static_cast<int32_t>(std::min<size_t>(lines.size(), static_cast<size_t>(most)));
        lines.resize(lines.size() - static_cast<size_t>(count));
        most -= count;
        if (lines.empty())
            mRetiredLines.pop_back();
    }
}

void ExtractTools::BeginLayoutAll(const RECT& rect, int32_t scrollBarWidth, int32_t minLines)
{
    mPass.reset();
    mEstimatedLines = -1;
    // The lines of the layout before go in the steps: a whole layout of a long text has many.
    RetireLineTable();
    UpdateScriptMask();
    RestartPass();
    // A whole layout that may pause once minLines is reached, but not before the scroll bar is
    // decided. A text that ends sooner is finished in this call and leaves no pending pass.
    LayoutPass(rect, scrollBarWidth, -1, std::max(minLines, 1));
}

bool ExtractTools::ContinueLayout(int32_t lines, const std::function<bool()>& outOfTime)
{
    FreeRetiredLines(kRetiredLinesFreedInAStep);
    if (mPass) {
        // Points at the caller's function, so it is cleared again before returning.
        mStepOutOfTime = outOfTime ? &outOfTime : nullptr;
        mStepFirstLine = GetLaidOutLineCount();
        mStepEndedEarly = false;
        ExtendLayout(GetLaidOutLineCount() + std::max(lines, 1));
        mStepOutOfTime = nullptr;
        mStepEndedEarly = false;
    }
    return mPass == nullptr;
}

void ExtractTools::ExtendLayout(int32_t lines) const
{
    // The table is the tools' cache of the layout: laying more of it out changes no answer.
    auto* self = const_cast<ExtractTools*>(this);
    // A running pass is never entered again, for instance when a window asks for lines while
    // handling a progress message. mStepEndedEarly ends the loop when time ran out before the
    // wanted line was reached.
    while (self->mPass && !self->mPassRunning && !self->mStepEndedEarly &&
           (lines < 0 || self->GetLaidOutLineCount() < lines)) {
        const PendingPass& pass = *self->mPass;
        const RECT rect = pass.rect;
        const int32_t bar = pass.scrollBarWidth;
        self->LayoutPass(rect, bar, -1, lines < 0 ? -1 : lines, true);
    }
    // A layout made whole on demand (the line count, a scroll to the end) frees what it retired.
    if (lines < 0 && !self->mPass)
        self->FreeRetiredLines(std::numeric_limits<int32_t>::max());
}

int32_t ExtractTools::CountLinesUpTo(int32_t count) const
{
    ExtendLayout(count);
    return GetLaidOutLineCount();
}

int32_t ExtractTools::GetEstimatedLineCount()
{
    const int32_t laidOut = GetLaidOutLineCount();
    if (!mPass || mLineTable.empty())
        return laidOut;
    // The estimate is kept until a new layout begins, so that it does not waver from step to step.
    if (mEstimatedLines < 0) {
        const int32_t start = GetStartPosition();
        const int32_t done = mLineTable.back()->start;
        const int64_t held = EstimateTextWeight(start, done);
        const int64_t rest = EstimateTextWeight(done, mPass->textLength);
        // Scales the lines so far by text weight: 40 lines holding 2000 with 6000 to come give 40
        // * 8000 / 2000 = 160. The product is formed in 64 bits and capped.
        mEstimatedLines = held <= 0 ? laidOut + 1
                                    : static_cast<int32_t>(std::min<int64_t>(int64_t{laidOut} * (held + rest) / held,
                                                                             std::numeric_limits<int32_t>::max()));
    }
    // The lines laid out since may already pass it.
    return std::max(mEstimatedLines, laidOut + 1);
}

// Puts the reading state back to the start of the text with the preferred conversion. Blocks and
// table are left to the caller.
void ExtractTools::RestartPass()
{
    mCurrentConversion = mPreferredConversion;
    ResetLevel();
    info.Init(GetStartPosition(), mCurrentConversion);
    info.currentConversion = mCurrentConversion;
    info.level = mLevel;
    mRestartParagraph = 0;
}

void ExtractTools::LayoutFrom(int32_t lineIndex, const RECT& rect, int32_t scrollBarWidth)
{
    CompleteLayout();
    if (mLineTable.empty()) {
        LayoutAll(rect, scrollBarWidth);
        return;
    }
    lineIndex = std::clamp(lineIndex, 0, GetLineCount() - 1);
    // Reading from a line that starts inside a token would cut the text into other tokens than the
    // layout that carried them there: start at the line where that token begins.
    int32_t from = lineIndex;
    while (from > 0 && mLineTable[static_cast<size_t>(from)]->insideToken)
        --from;
    // The state the layout had at that line's start: the conversion the paragraph before it ended
    // with (a paragraph start restarts from it), its level, and no pending paragraph restart.
    mCurrentConversion = from > 0 ? mLineTable[static_cast<size_t>(from - 1)]->currentConversion : mPreferredConversion;
    mLevel = mLineTable[static_cast<size_t>(from)]->level;
    mRestartParagraph = 0;
    GoToLine(from);
    mLine.Clear();
    // The requested line goes along as the changed one, so that a match at or above it is not
    // taken for the end of the change.
    LayoutPass(rect, scrollBarWidth, lineIndex);
    // info.lineIndex is now the number of lines in the new layout. If it is 9 and twelve entries
    // are left, 9 to 11 belong to the old one. When the pass stopped early at a match it equals
    // the table size and nothing goes.
    if (info.lineIndex >= 0 && static_cast<size_t>(info.lineIndex) < mLineTable.size())
        mLineTable.erase(mLineTable.begin() + info.lineIndex, mLineTable.end());
}

// Lays out from the state in `info` to the end of the text. A negative changedLine means a whole
// layout; otherwise the pass may stop once it meets the old table again below that line. A
// stopLine of 0 or more lets a whole layout pause there, and `resume` goes on from mPass, doing
// nothing if there is none.
void ExtractTools::LayoutPass(const RECT& rect, int32_t scrollBarWidth, int32_t changedLine, int32_t stopLine,
                              bool resume)
{
    const std::unique_ptr<PendingPass> resumed = resume ? std::move(mPass) : nullptr;
    mPass.reset();
    if (resume && !resumed)
        return;
    mPassRunning = true;
    bool whole = changedLine < 0;
    mTextLimit = GetTextLength();
    const int32_t fullWidth = (rect.right - rect.left) - 4;
    mAvailableWidth = fullWidth;
    if (mLineHeight == 0)
        RecomputeLineMetrics();
    const int32_t textLength = mTextLimit;
    // The steps of one layout collect into the same set, which is shown when the last step is
    // done.
    if (!resumed)
        mGatheredWarnings.clear();
    mWarnDuringRead = true;
    bool barAssumed = false;
    bool paused = false;

    // A text that changed length since the steps began is not gone on with: the layout that the
    // change calls for replaces it.
    if (textLength > 0 && (!resumed || resumed->textLength == textLength)) {
        ScreenDC screen;
        CDC& dc = screen.Dc();
        const int32_t rectHeight = rect.bottom - rect.top;
        const int32_t linesThatFit = mLineHeight > 0 ? rectHeight / mLineHeight : 0;
        const bool barByRule = rectHeight < mLineHeight || info.lineIndex >= linesThatFit;
        // A relayout goes on beside the bar when the table it continues was laid out there.
        const bool barFromTable = !whole && !barByRule && mTableBesideBar;
        // Steps pause only after the bar is decided, so a resumed pass counts it as assumed and
        // takes over the saved width.
        barAssumed = resumed || barByRule || barFromTable;
        if (resumed)
            mAvailableWidth = resumed->availableWidth;
        else if (barAssumed)
            mAvailableWidth -= scrollBarWidth;
        // The lines of the table after the change are kept only when they were laid out at this
        // width; otherwise every line from here on is laid out again.
        const bool sameWidth = mAvailableWidth == mTableWidth;
        RecycleLine(mLine);
        RecyclePending();
        if (resumed) {
            // Back at the paragraph start where the last step stopped, as a line start reads.
            info = resumed->info;
            mLevel = resumed->level;
            mCurrentConversion = resumed->currentConversion;
            mRestartParagraph = resumed->restartParagraph;
            RestartStylesForLine();
        } else {
            RestartStyles();
        }
        int32_t carry = 0;
        int32_t tabNumber = 0;
        bool endedByBreak = resumed != nullptr;
        // The line at which the pass paused is already in the table; recording it again would add
        // it twice.
        bool lineRecorded = resumed != nullptr;
        // Lays out the whole text again from its start, beside the bar or at the full width.
        auto restartWhole = [&](bool besideBar) {
            mAvailableWidth = fullWidth - (besideBar ? scrollBarWidth : 0);
            barAssumed = besideBar;
            RestartPass();
            RecycleLine(mLine);
            RecyclePending();
            // Lines of the other width must not be matched, so the table is emptied and the pass
            // becomes a whole one.
            mLineTable.clear();
            RestartStyles();
            carry = 0;
            whole = true;
        };
        for (;;) {
            // Carried blocks still need a line of their own after the last text has been read.
            while (!AtEndOfText() || carry > 0) {
                if (!lineRecorded) {
                    // A step may end at a paragraph start, once the bar is decided: at its lines, or
                    // earlier once a line is laid out and its time is up.
                    const bool atStepEnd = stopLine >= 0 && whole && barAssumed && carry == 0 && info.restart;
                    const bool mayStop =
                        atStepEnd && (info.lineIndex >= stopLine ||
                                      (mStepOutOfTime && info.lineIndex > mStepFirstLine && (*mStepOutOfTime)()));
                    if (mayStop && info.lineIndex < stopLine)
                        mStepEndedEarly = true;
                    if (mRestartParagraph) {
                        info.Restart(mCurrentConversion);
                        mRestartParagraph = 0;
                    }
                    // A direction of 0 asks for the search. It has to follow the restart above, or
                    // a line due to be judged again would keep the old direction.
                    if (info.paragraphDirection == 0)
                        FindParagraphDirection(dc);
                    // FinishLine advances info.lineIndex, so the index of the recorded line is
                    // taken first.
                    const int32_t recordedIndex = info.lineIndex;
                    // FinishLine stands first in the condition because it must also run in a whole
                    // layout, where its answer is not used.
                    if (FinishLine(dc, carry) && !whole) {
                        LineInfo& same = *mLineTable[static_cast<size_t>(recordedIndex)];
                        // The match proves nothing yet at or above the changed line, or at another
                        // width: the old entry stays with its paragraph state renewed, and layout
                        // goes on.
                        if (recordedIndex <= changedLine || !sameWidth) {
                            same.paragraphDirection = info.paragraphDirection;
                            same.currentConversion = info.currentConversion;
                        } else {
                            // Converged: the rest of the table stays.
                            info = *mLineTable.back();
                            info.lineIndex = mLineTable.back()->lineIndex + 1;
                            endedByBreak = false;
                            if (barAssumed || info.lineIndex - 1 < linesThatFit || scrollBarWidth == 0)
                                break;
                            // With the lines it kept the text no longer fits.
                            restartWhole(true);
                            Recycle(mCurrentBlock);
                            continue;
                        }
                    }
                    if (mayStop) {
                        auto pending = std::make_unique<PendingPass>();
                        pending->rect = rect;
                        pending->scrollBarWidth = scrollBarWidth;
                        pending->textLength = textLength;
                        pending->availableWidth = mAvailableWidth;
                        // Kept apart from the members, because FillLine overwrites `info` and
                        // mLevel when lines are drawn between two steps.
                        pending->info = info;
                        pending->level = mLevel;
                        pending->currentConversion = mCurrentConversion;
                        pending->restartParagraph = mRestartParagraph;
                        mPass = std::move(pending);
                        paused = true;
                        break;
                    }
                }
                lineRecorded = false;
                info.restart = 0;
                // Multiplied in 64 bits, as a position times 100 can exceed 32. The enclosing
                // condition rules out a length of 0.
                ReportProgress(static_cast<int>(int64_t{info.start} * 100 / textLength));

                carry = 0;
                tabNumber = 0;
                uint32_t endingKind = GlyphBlock::kNone;
                for (;;) {
                    // Checked before more text is read, because the carried blocks alone may
                    // already be too wide and must then be wrapped again.
                    if (LineOverflows()) {
                        carry = FindWrapBlock();
                        break;
                    }
                    if (!NextBlock(dc)) {
                        endingKind = mCurrentBlock ? mCurrentBlock->kind : GlyphBlock::kNone;
                        break;
                    }
                    if (mCurrentBlock->IsTab())
                        PlaceTab(*mCurrentBlock, tabNumber++, mLine.width);
                    AppendCurrentToLine(mLine);
                }
                endedByBreak = false;
                // A paragraph separator restarts the paragraph in any case, a newline only when
                // NewlineEndsParagraph says so. The range test below relies on the order of the
                // break kinds.
                if (endingKind == GlyphBlock::kParagraphSeparator ||
                    (endingKind == GlyphBlock::kNewline && NewlineEndsParagraph()))
                    info.Restart(mCurrentConversion);
                if (endingKind >= GlyphBlock::kParagraphSeparator && endingKind <= GlyphBlock::kNewline)
                    endedByBreak = true;

                const bool lastLine = AtEndOfText() && carry == 0 && !endedByBreak;
                // info.lineIndex now counts the lines recorded. With room for 5, reaching 5 with
                // more text, a carried block or a final break means that a sixth line follows.
                if (!barAssumed && !lastLine && info.lineIndex >= linesThatFit) {
                    barAssumed = true;
                    // The lines will not fit: lay out again beside the vertical scroll bar.
                    if (scrollBarWidth != 0)
                        restartWhole(true);
                }
                Recycle(mCurrentBlock);
            }
            // A relayout beside the bar whose lines now fit the height: a whole layout decides
            // again whether the text needs the bar.
            if (paused || whole || !barFromTable || info.lineIndex - 1 >= linesThatFit || scrollBarWidth == 0)
                break;
            restartWhole(false);
        }
        // A text that ends in a break gets an entry for the empty line after it, if the tools want
        // one.
        if (!paused && whole && endedByBreak && AddLineAfterFinalBreak())
            FinishLine(dc, 0);
        RecycleLine(mLine);
        Recycle(mCurrentBlock);
        RecyclePending();
    }
    // Cleared before the progress message and the warnings go out, so that code they run can ask
    // for lines again.
    mPassRunning = false;
    mLayoutWidth = mAvailableWidth + 4;
    mTableWidth = mAvailableWidth;
    mTableBesideBar = barAssumed;
    if (paused) {
        // Progress is told by layouts made in one go.
        mProgressWindow = nullptr;
        return;
    }
    ReportProgress(100);
    mLineTable.shrink_to_fit();
    mProgressWindow = nullptr;
    ShowGatheredWarnings();
}

void ExtractTools::ReportProgress(int percent)
{
    if (!mProgressWindow)
        return;
    const int64_t now = platform::CurrentTime();
    // Sends at most one message for each clock value, except for 100, which is always sent so that
    // the window learns of the end.
    if (percent != 100 && now == mLastProgressTime)
        return;
    mLastProgressTime = now;
    CWnd* window = mProgressWindow;
    window->SendMessage(WM_LAYOUT_PROGRESS, static_cast<WPARAM>(percent), 0);
}

void ExtractTools::ShowGatheredWarnings()
{
    if (mGatheredWarnings.empty())
        return;
    // Moved to a local first, because a message box handles other messages while it is open and a
    // layout started then would change the member.
    const std::map<int32_t, char16_t> warnings = std::move(mGatheredWarnings);
    mGatheredWarnings.clear();
    char pattern[512] = {};
    if (AfxLoadString(IDS_UNKNOWN_CHARACTER, pattern, sizeof pattern) <= 0)
        std::snprintf(pattern, sizeof pattern, "%s", kUnknownCharacterFallback);
    for (const auto& [position, unit] : warnings) {
        const std::string text = FormatWarning(pattern, unit, position);
        MessageBox(HWND(), text.c_str(), nullptr, MB_OK);
    }
}

// ---- Filling a display line ----

void ExtractTools::FillLine(CDC& dc, int32_t lineIndex, GlyphLine& line)
{
    // The line after it first: asking for it may lay out more of a layout made in steps.
    const LineInfo* following = GetLineEntry(lineIndex + 1);
    const LineInfo* entry = GetLineEntry(lineIndex);
    line.Clear();
    if (!entry)
        return;
    info = *entry;
    // The next line's start is the limit, so that reading ends where the layout wrapped, even
    // inside a token.
    mTextLimit = following ? following->start : GetTextLength();
    line.info = info;
    mLevel = info.level;
    RestartStylesForLine();
    const bool savedWarn = mWarnDuringRead;
    // The layout has already gathered the warnings for this text.
    mWarnDuringRead = false;
    RecyclePending();
    while (NextBlock(dc))
        AppendCurrentToLine(line);
    // NextBlock returns a break unmeasured and with false, so it is measured and appended here to
    // be part of the line.
    if (mCurrentBlock && mCurrentBlock->IsBreak()) {
        MeasureBlock(*mCurrentBlock, dc);
        AppendCurrentToLine(line);
    }
    // An empty line gets one measured end-of-text block, so that it still has a conversion and a
    // size.
    if (line.GetBlockCount() == 0) {
        Recycle(mCurrentBlock);
        mCurrentBlock = NewBlock();
        mCurrentBlock->kind = GlyphBlock::kEndOfText;
        mCurrentBlock->SetConversion(LineConversion());
        mCurrentBlock->SetDirection(GlyphStrip::kNeutral);
        MeasureBlock(*mCurrentBlock, dc);
        AppendCurrentToLine(line);
    }
    line.Finish();
    Recycle(mCurrentBlock);
    RecyclePending();
    mWarnDuringRead = savedWarn;
}
