// Segments, sections and segment texts: segment ranges and translations, word offsets within a
// segment, style-based word exclusion, section bounds, the active segment range and a segment's
// text with one word masked.
#include "QVData/QVDoc.h"

#include "QVData/StyleRunList.h"
#include "QVData/StyleSheet.h"

#include <algorithm>
#include <cstdint>

namespace {

const StyleName kSectionStart = u"section_start";
const StyleName kNoWordGames = u"no_word_games";
const StyleName kUnderlined = u"underlined";
const StyleName kBlack = u"black";

// The run of the sorted, non-overlapping runs that holds the position; null when none does.
const StyleRun* FindRunHolding(const std::vector<StyleRun>& runs, int32_t position)
{
    // upper_bound gives the first run starting after the position, so the run before it is the
    // only candidate. With runs [3,7) and [10,12), position 8 selects [3,7) and fails the end
    // test, giving null; position 3 is held, position 7 is not.
    auto after = std::upper_bound(runs.begin(), runs.end(), position,
                                  [](int32_t p, const StyleRun& run) { return p < run.mStart; });
    if (after == runs.begin())
        return nullptr;
    const StyleRun& run = *std::prev(after);
    return position < run.mEnd ? &run : nullptr;
}

}  // namespace

// The range end is summed in 64 bits, so the test itself cannot overflow. Callers rely on it when
// they add firstItem and itemCount in 32 bits.
bool QVDoc::ReadSegmentRecordChecked(int32_t segment, SegmentRecord& record)
{
    if (ReadSegmentRecord(mSegmentTable, segment, record) != 0)
        return false;
    // A record whose item range does not fit item numbers is damaged.
    const int64_t end = int64_t{record.firstItem} + record.itemCount;
    return end >= INT32_MIN && end <= INT32_MAX;
}

void QVDoc::GetSegmentStartEnd(int32_t segment, int32_t& firstItem, int32_t& endItem)
{
    SegmentRecord record;
    if (!ReadSegmentRecordChecked(segment, record))
        throw qvdoc_segment_error("GetSegmentStartEnd failed!");
    firstItem = record.firstItem;
    endItem = record.firstItem + record.itemCount;
}

// The output is emptied before the read, so a caller that catches the exception holds no text from
// an earlier segment.
void QVDoc::GetTheSegmentTranslation(int32_t segment, UnicodeString& out)
{
    out.Empty();
    SegmentRecord record;
    if (!ReadSegmentRecordChecked(segment, record))
        throw qvdoc_segment_error("GetTheSegmentTranslation failed!");
    GetPoolString(record.translation, out);
}

int32_t QVDoc::GetSegmentOfWord(int32_t item)
{
    CheckCurrentItem();
    ItemRecord record;
    ExtractItem(item, record);
    CheckCurrentItem();
    return record.GetSegment();
}

// Counts the words from the segment's start up to, but not including, the record's own item, so
// the first word has offset 0. If items 40 to 42 are word, space, word, item 42 has offset 1.
int32_t QVDoc::GetTheWordOffsetInSegment(const ItemRecord& record)
{
    SegmentRecord segment;
    if (!ReadSegmentRecordChecked(record.GetSegment(), segment))
        throw qvdoc_segment_error("GetTheWordOffsetInSegment failed!");
    int32_t words = 0;
    for (int32_t item = segment.firstItem; item < record.mItem; ++item) {
        if (GetItemTypeChecked(item) == kItemWord)
            ++words;
    }
    return words;
}

int32_t QVDoc::GetWordOffsetOfItem(int32_t item)
{
    CheckItem(item);
    ItemRecord record;
    ExtractItem(item, record);
    return GetTheWordOffsetInSegment(record);
}

// The inverse of GetTheWordOffsetInSegment: n counts from 0 over words alone, skipping other item
// types.
int32_t QVDoc::GetWordFromSegmentAndOffset(int32_t segment, int32_t n)
{
    CheckCurrentItem();
    // The segment is tested first, so a number out of range raises the state error before the
    // segment table is read. The empty style list excludes no word, which keeps this count in step
    // with the loop below.
    if (segment < 0 || segment > mLastSegment || n < 0 || n >= CountWordsInSegment(segment, {}))
        throw CurrentWordError();
    SegmentRecord record;
    if (!ReadSegmentRecordChecked(segment, record))
        throw qvdoc_segment_error("GetWordFromSegmentAndOffset failed!");
    int32_t words = 0;
    const int32_t end = record.firstItem + record.itemCount;
    for (int32_t item = record.firstItem; item < end; ++item) {
        if (GetItemTypeChecked(item) != kItemWord)
            continue;
        if (words == n)
            return item;
        ++words;
    }
    throw qvdoc_segment_error("GetWordFromSegmentAndOffset failed!");
}

int32_t QVDoc::CountWordsInSegment(int32_t segment, const StyleNameList& excluded)
{
    int32_t first = 0;
    int32_t end = 0;
    GetSegmentStartEnd(segment, first, end);
    int32_t words = 0;
    for (int32_t item = first; item < end; ++item) {
        if (GetItemTypeChecked(item) == kItemWord && !IsWordExcluded(item, excluded))
            ++words;
    }
    return words;
}

// An empty list excludes nothing, not even words caught by the fixed style rule below. An item
// outside every style run is not excluded either.
bool QVDoc::IsWordExcluded(int32_t item, const StyleNameList& excluded)
{
    CheckCurrentItem();
    if (excluded.empty())
        return false;
    // A lookup of its own: the run list's cursor belongs to whoever walks the runs in order.
    const StyleRun* run = FindRunHolding(mStyleRuns.GetRuns(), item);
    if (!run)
        return false;
    // This combination excludes a word whatever names the list holds, provided the list is not
    // empty; black cancels it, but the word can still be excluded by a listed name.
    if (run->HasStyle(kNoWordGames) && run->HasStyle(kUnderlined) && !run->HasStyle(kBlack))
        return true;
    for (const StyleName& name : excluded) {
        if (run->HasStyle(name))
            return true;
    }
    return false;
}

bool QVDoc::IsSectionStart(const StyleNameList& segmentStyles)
{
    const StyleSheet& sheet = StyleSheet::Instance();
    for (const StyleName& name : segmentStyles) {
        if (name == kSectionStart)
            return true;
        const StyleNameList& members = sheet.GetAggregateMembers(name);
        // The binary search needs the aggregate's members in ascending order.
        if (std::binary_search(members.begin(), members.end(), kSectionStart))
            return true;
    }
    return false;
}

// With section starts at 5 and 9, segments 5 and 7 both give 5 and 9. Where no start is found on a
// side, the default remains: 0 before, the last segment after.
void QVDoc::GetSectionBounds(int32_t segment, int32_t& sectionStart, int32_t& nextSectionStart)
{
    sectionStart = 0;
    nextSectionStart = mLastSegment;
    // The entry at the segment or the nearest before it, then earlier ones, nearest first.
    auto after = mSegmentStyles.upper_bound(segment);
    for (auto at = after; at != mSegmentStyles.begin();) {
        --at;
        if (IsSectionStart(at->second)) {
            sectionStart = at->first;
            break;
        }
    }
    // Begins past the segment's own entry, so a segment that starts a section is never reported as
    // the next start.
    for (auto at = after; at != mSegmentStyles.end(); ++at) {
        if (IsSectionStart(at->second)) {
            nextSectionStart = at->first;
            break;
        }
    }
}

// Both ends are inclusive and may be equal. They are stored only after all checks pass, so a
// rejected call keeps the previous range.
void QVDoc::SetSegmentRange(int32_t firstSegment, int32_t lastSegment)
{
    if (firstSegment < 0)
        throw CurrentWordError();
    CheckCurrentItem();
    if (lastSegment > mLastSegment || firstSegment > lastSegment)
        throw CurrentWordError();
    mRangeFirstSegment = firstSegment;
    mRangeLastSegment = lastSegment;
}

void QVDoc::BuildSegmentText(int32_t segment, int32_t maskItem, int paragraphMode, bool ignoreStyles, bool removeMarks,
                             UnicodeString& out)
{
    out.Empty();
    int32_t first = 0;
    int32_t end = 0;
    GetSegmentStartEnd(segment, first, end);
    // If this list is empty, the text is never cut short, because IsWordExcluded then returns
    // false for every item.
    const StyleNameList& linkStyles = StyleSheet::Instance().GetLinkStyles();
    int16_t previousType = -1;
    for (int32_t item = first; item < end; ++item) {
        // The text ends before a linked word or a word marked to stay out of the games.
        if (!ignoreStyles && IsWordExcluded(item, linkStyles))
            break;
        const int16_t type = GetTheItemType(item);
        UnicodeString text;
        switch (type) {
        case kItemWord:
            // Only two directly adjacent words get a blank here; a space or punctuation item
            // between them changes previousType and prevents a second one.
            if (previousType == kItemWord)
                out.AppendChar(u' ');
            GetWordText(item, text);
            if (item == maskItem) {
                // Marks go before the length is taken, so they get no asterisk: a word of 5 units
                // that loses 2 is masked by 3.
                if (removeMarks)
                    text.RemoveVowelMarks();
                text.Fill(u'*', text.GetLength());
            }
            out.Append(text);
            break;
        case kItemPunctuation:
            GetPunctuationText(item, text);
            out.Append(text);
            break;
        case kItemOtherText:
            GetType2Text(item, text);
            out.Append(text);
            break;
        case kItemSpace: out.AppendChar(u' '); break;
        case kItemParagraph:
            if (paragraphMode == 1)
                out.AppendChar(0x2029);
            else if (paragraphMode == 2)
                out.AppendChar(u' ');
            break;
        default: break;
        }
        previousType = type;
    }
}

// Mode 2 turns paragraph breaks into blanks, and trimming then drops those at either end. The mask
// item -1 leaves all words readable.
void QVDoc::GetSegmentText(int32_t segment, UnicodeString& out)
{
    BuildSegmentText(segment, -1, 2, false, false, out);
    out.TrimLeft();
    out.TrimRight();
}

// Paragraph breaks add nothing here and the ends are not trimmed. Masking applies to word items
// only, so an item of another type leaves the text unmasked.
void QVDoc::GetSegmentTextMarkingWord(int32_t item, bool removeMarks, UnicodeString& out)
{
    BuildSegmentText(GetSegmentOfWord(item), item, 0, false, removeMarks, out);
}
