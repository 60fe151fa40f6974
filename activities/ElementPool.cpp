/*
 * Collects the numbers of words or sentences fit for an exercise and deals them out at random. A
 * fill calls BeginFill, empties the pool, runs the candidates through Accept and closes with
 * EndFill. The derived pools supply the range and the tests: sentences are checked against copied
 * segment styles, words against their text and a cursor over the style runs. Both ask the sound
 * window last or nearly so. PickRandom leaves its element in the pool, so a caller that wants no
 * repeats must follow it with Remove.
 */
#include "activities/ElementPool.h"

#include "QVData/QVDoc.h"
#include "QVData/StyleFile.h"
#include "QVData/StyleSheet.h"
#include "foundation/ScriptConversion.h"
#include "foundation/UnicodeCharDatabase.h"
#include "foundation/UnicodeString.h"
#include "platform/window/Wnd.h"
#include "messages/SoundMessages.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

namespace {

// Runs EndFill however the fill ends, so what BeginFill copied never outlives it.
class FillScope {
public:
    explicit FillScope(RandomElementPool& pool) : mPool(pool) { mPool.BeginFill(); }
    ~FillScope() { mPool.EndFill(); }
    // A copy would run EndFill a second time on the same pool.
    FillScope(const FillScope&) = delete;
    FillScope& operator=(const FillScope&) = delete;

private:
    RandomElementPool& mPool;
};

// Counts the numbers [first, end) without making a vector of them.
struct NumberRange {
    int32_t from;
    int32_t to;
    struct Iterator {
        int32_t value;
        int32_t operator*() const { return value; }
        Iterator& operator++()
        {
            ++value;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return value != other.value; }
    };
    Iterator begin() const { return {from}; }
    // The loop compares with !=, so an end below the start would never be met on the way up.
    // Raising it to the start makes {7, 5} an empty range.
    Iterator end() const { return {std::max(from, to)}; }
};

}  // namespace

// ---- RandomElementPool ----

RandomElementPool::RandomElementPool(QVDoc& doc) : mDoc(doc), mRandom(static_cast<uint32_t>(std::time(nullptr))) {}

template <typename Candidates>
void RandomElementPool::FillOver(const Candidates& candidates)
{
    for (const int32_t element : candidates)
        if (Accept(element))
            mElements.push_back(element);
}

void RandomElementPool::Fill()
{
    // The scope opens before the elements go: a BeginFill that throws still has its EndFill.
    FillScope scope(*this);
    // Emptied before the range is read, so a GetRange that throws leaves an empty pool, not the
    // old elements.
    mElements.clear();
    int32_t first = 0;
    int32_t end = 0;
    GetRange(first, end);
    FillOver(NumberRange{first, end});
}

void RandomElementPool::FillFrom(const std::vector<int32_t>& candidates)
{
    FillScope scope(*this);
    // GetRange plays no part here, so candidates outside the active range can be taken. They must
    // not be this pool's own Elements(), which this line empties, and a word pool needs them in
    // ascending order.
    mElements.clear();
    FillOver(candidates);
}

int32_t RandomElementPool::PickRandom()
{
    // Must come before the distribution is built: with no elements, size() - 1 would wrap to the
    // largest size_t.
    if (mElements.empty())
        throw qvdoc_random_element_error("No valid elements available!");
    // Every index is reachable, however many elements there are.
    std::uniform_int_distribution<size_t> index(0, mElements.size() - 1);
    return mElements[index(mRandom)];
}

void RandomElementPool::Remove(int32_t element)
{
    const auto it = std::find(mElements.begin(), mElements.end(), element);
    if (it == mElements.end())
        throw qvdoc_invalidate_element_error("Element not found!");
    // Erasing keeps the order of the rest, and a second equal element stays in the pool.
    mElements.erase(it);
}

// ---- StyleFilteredPool and SentencePool ----

void StyleFilteredPool::GetRange(int32_t& first, int32_t& end)
{
    mDoc.CheckCurrentItem();
    first = mDoc.GetRangeFirstSegment();
    // The last segment belongs to the range, so segments 3 to 5 give first 3 and end 6.
    end = mDoc.GetRangeLastSegment() + 1;
}

bool StyleFilteredPool::Accept(int32_t segment)
{
    // A segment missing from the map has no styles and goes straight on to AcceptSegment.
    const auto it = mSegmentStyles.find(segment);
    if (it != mSegmentStyles.end() && HasExcludedStyle(it->second))
        return false;
    return AcceptSegment(segment);
}

void StyleFilteredPool::BeginFill()
{
    mDoc.CheckCurrentItem();
    std::filesystem::path path(mDoc.GetTitlePath());
    path.replace_extension("sty");
    // The StyleFile is a temporary that ends with this statement, so Accept works on the pool's
    // own map.
    mSegmentStyles = StyleFile(path.string()).mSegmentStyles;
}

void StyleFilteredPool::EndFill() { mSegmentStyles.clear(); }

void SentencePool::BeginFill()
{
    StyleFilteredPool::BeginFill();
    // Starts again from the single name, so repeated fills don't pile up aggregates. The aggregate
    // names are needed because a segment may carry only the aggregate's name and not the style
    // inside it.
    mExcluded.assign(1, kNoSegmentSoundStyle);
    for (const auto& [name, members] : StyleSheet::Instance().GetSegmentAggregates())
        if (std::find(members.begin(), members.end(), kNoSegmentSoundStyle) != members.end())
            mExcluded.push_back(name);
}

void SentencePool::EndFill()
{
    mExcluded.clear();
    StyleFilteredPool::EndFill();
}

bool SentencePool::HasExcludedStyle(const StyleNameList& segmentStyles) const
{
    for (const StyleName& name : segmentStyles)
        if (std::find(mExcluded.begin(), mExcluded.end(), name) != mExcluded.end())
            return true;
    return false;
}

bool SentencePool::AcceptSegment(int32_t segment)
{
    // The send waits for the answer. A sound window that no longer exists also yields 0, so no
    // sentence is accepted then.
    if (::SendMessage(mSoundWindow, WM_SOUND_HAS_SEGMENT_SOUND, 0, segment) == 0)
        return false;
    UnicodeString text;
    mDoc.GetSegmentText(segment, text);
    return text.FindOneOf(u"()") < 0;
}

// ---- SegmentRangePool and WordPool ----

void SegmentRangePool::GetRange(int32_t& first, int32_t& end)
{
    mDoc.CheckCurrentItem();
    // From the range's first segment up to the next segment's start: the items in between that
    // are not words fail the type check, so a segment without words bounds the range as well.
    int32_t unused = 0;
    mDoc.GetSegmentStartEnd(mDoc.GetRangeFirstSegment(), first, unused);
    const int32_t last = mDoc.GetRangeLastSegment();
    // The title's last segment has no next segment to bound it, so the end is one past the last
    // valid item.
    if (last >= mDoc.GetLastSegment()) {
        end = mDoc.GetLastValidItem() + 1;
        return;
    }
    mDoc.GetSegmentStartEnd(last + 1, end, unused);
}

const char16_t* SegmentRangePool::GetSeparators() const
{
    // Static because the pointer outlives the call; the closing 0 ends the list.
    static constexpr char16_t kSeparators[] = {u'-',   u'_',   u'/',   u'.',   u',',   u':',   u' ',
                                               0x060C, 0x061B, 0x061F, 0x066A, 0x066B, 0x066C, 0};
    return kSeparators;
}

bool SegmentRangePool::PassesWordChecks(int32_t item)
{
    UnicodeString word;
    mDoc.GetWordText(item, word);
    const auto length = static_cast<int32_t>(word.GetLength());
    // This also guards GetAt(0) below: an override of GetMinLength must stay at 1 or more, or an
    // empty word would get through.
    if (length < GetMinLength() || length > GetMaxLength())
        return false;
    const char16_t first = word.GetAt(0);
    const ScriptConversion* conversion = mDoc.GetConversion();
    if (!conversion || !conversion->CanShowCharacter(first))
        return false;
    if (UnicodeCharDatabase::IsDecimalDigit(first))
        return false;
    if (word.FindOneOf(GetSeparators()) >= 0)
        return false;
    // With title and target language equal, the tests of the meaning don't apply.
    if (mDoc.GetTitleLanguage() == mDoc.GetTargetLanguage())
        return true;
    UnicodeString meaning;
    mDoc.GetWordMeaning(item, meaning);
    if (meaning.GetLength() == 0)
        return false;
    // Both are lowered so that a word whose meaning differs only in case, such as "Taxi" and
    // "taxi", is refused.
    word.MakeLower();
    meaning.MakeLower();
    return meaning != word;
}

bool SegmentRangePool::Accept(int32_t item)
{
    if (mDoc.GetItemTypeChecked(item) != 0)
        return false;
    if (!PassesWordChecks(item) || IsExcludedItem(item))
        return false;
    const std::vector<StyleRun>& runs = mDoc.GetStyleRuns().GetRuns();
    // Drops the runs that end at or before the item, mEnd being exclusive. With runs [2, 5) and
    // [8, 10), item 5 moves the cursor to the second run, whose start lies beyond 5, so no style
    // applies. The runs must be sorted, and the cursor stays where it is for the next item.
    while (mRunCursor < runs.size() && runs[mRunCursor].mEnd <= item)
        ++mRunCursor;
    if (mRunCursor < runs.size() && runs[mRunCursor].mStart <= item && RunHasExcludedStyle(runs[mRunCursor]))
        return false;
    return AcceptWord(item);
}

// Reached only by words that passed the other tests, which spares the sound window needless
// questions.
bool WordPool::AcceptWord(int32_t item) { return ::SendMessage(mSoundWindow, WM_SOUND_HAS_WORD_SOUND, 0, item) != 0; }
