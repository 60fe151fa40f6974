/*
 * Edits a sorted vector of style runs by range. Each range edit first calls SplitAt, so that no
 * run crosses the range's ends, and then works on whole runs between two indexes. Adding and
 * removing finish with Join, which drops empty runs and merges equal neighbours. Every change ends
 * in Changed, which sends the cursor to the end and forces a search, because indexes may have
 * moved. Readers walk the text with FindRunAt and AdvanceCursor, which avoids a search at each
 * position.
 */
#include "QVData/StyleRunList.h"

#include <algorithm>

namespace {

bool SameStyles(const StyleRun& a, const StyleRun& b)
{
    return a.mAggregate == b.mAggregate && a.mPrimitives == b.mPrimitives;
}

bool HasFontStyle(const StyleRun& run)
{
    if (StyleRunList::AggregateHasFontStyle(run.mAggregate))
        return true;
    const StyleSheet& sheet = StyleSheet::Instance();
    return std::any_of(run.mPrimitives.begin(), run.mPrimitives.end(),
                       [&sheet](const StyleName& name) { return sheet.IsFontStyle(name); });
}

StyleRun Covering(const StyleRun& run, int32_t start, int32_t end)
{
    StyleRun copy(run);
    copy.mStart = start;
    copy.mEnd = end;
    return copy;
}

}  // namespace

std::size_t StyleRunList::LowerBound(int32_t position) const
{
    // Binary search, which relies on the runs being sorted by start.
    const auto found = std::lower_bound(mRuns.begin(), mRuns.end(), position,
                                        [](const StyleRun& run, int32_t p) { return run.mStart < p; });
    return static_cast<std::size_t>(found - mRuns.begin());
}

void StyleRunList::Changed()
{
    mCursor = mRuns.size();
    mSearchNeeded = true;
}

void StyleRunList::SplitAt(int32_t start, int32_t end, std::size_t& first, std::size_t& last)
{
    first = LowerBound(start);
    // Cuts a run that begins before start and reaches past it. With one run [0, 10) and the range
    // [3, 6), this leaves [0, 3) and [3, 10) with first at 1; the cut at end below then gives [3,
    // 6) and [6, 10) with last at 2.
    if (first > 0 && start < mRuns[first - 1].mEnd) {
        StyleRun& before = mRuns[first - 1];
        const int32_t oldEnd = before.mEnd;
        before.mEnd = start;
        mRuns.insert(mRuns.begin() + static_cast<std::ptrdiff_t>(first), Covering(mRuns[first - 1], start, oldEnd));
    }
    if (first == mRuns.size()) {
        last = first;
        return;
    }
    std::size_t walk = first;
    // Passes the runs that end within the range. The run it stops at either begins at or after
    // end, and is outside, or crosses end and must be cut.
    while (walk < mRuns.size() && end >= mRuns[walk].mEnd)
        ++walk;
    if (walk == mRuns.size() || mRuns[walk].mStart >= end) {
        last = walk;
        return;
    }
    const int32_t oldEnd = mRuns[walk].mEnd;
    mRuns[walk].mEnd = end;
    mRuns.insert(mRuns.begin() + static_cast<std::ptrdiff_t>(walk + 1), Covering(mRuns[walk], end, oldEnd));
    last = walk + 1;
}

void StyleRunList::Join(std::size_t first, std::size_t last)
{
    // Starts one run early so that the run before the range can merge with the first one inside
    // it. The loop also compares the last run inside with the one after it.
    std::size_t at = first > 0 ? first - 1 : first;
    while (at < last && at < mRuns.size()) {
        if (!mRuns[at].HasStyles()) {
            mRuns.erase(mRuns.begin() + static_cast<std::ptrdiff_t>(at));
            --last;
            // Steps back because the run before now has a new neighbour that it may equal.
            if (at > 0)
                --at;
            continue;
        }
        const std::size_t next = at + 1;
        if (next < mRuns.size() && mRuns[at].mEnd == mRuns[next].mStart && SameStyles(mRuns[at], mRuns[next])) {
            // The later run is widened to the left and survives, so its link text is the one kept.
            // The index stays, to compare the widened run with the next.
            mRuns[next].mStart = mRuns[at].mStart;
            mRuns.erase(mRuns.begin() + static_cast<std::ptrdiff_t>(at));
            --last;
            continue;
        }
        ++at;
    }
}

void StyleRunList::AddStyle(const StyleName& name, const StyleName& linkText, int32_t start, int32_t end,
                            bool& layoutChanged)
{
    const StyleRun style(name, linkText, start, end);
    // The runs that fill gaps start without the primitives, so that adding them below reports a
    // font style that appears where there was none.
    StyleRun gap(style);
    gap.mPrimitives.clear();
    std::size_t first = 0;
    std::size_t last = 0;
    SplitAt(start, end, first, last);

    if (first == last) {
        mRuns.insert(mRuns.begin() + static_cast<std::ptrdiff_t>(last), gap);
        last = first + 1;
    } else {
        // p is where the covered part ends so far. For runs [2, 4) and [6, 8) and the range [0,
        // 10), gap runs are put in at [0, 2), [4, 6) and, after the loop, [8, 10), which makes
        // five runs without holes.
        int32_t p = start;
        for (std::size_t at = first; at < last; ++at) {
            if (mRuns[at].mStart != p) {
                mRuns.insert(mRuns.begin() + static_cast<std::ptrdiff_t>(at), Covering(gap, p, mRuns[at].mStart));
                // Moves back onto the run that the insertion pushed up, and last grows with it.
                ++at;
                ++last;
            }
            p = mRuns[at].mEnd;
        }
        if (p != end) {
            mRuns.insert(mRuns.begin() + static_cast<std::ptrdiff_t>(last), Covering(gap, p, end));
            ++last;
        }
    }

    if (!style.mAggregate.empty()) {
        for (std::size_t at = first; at < last; ++at)
            mRuns[at].mAggregate = style.mAggregate;
        layoutChanged = AggregateHasFontStyle(style.mAggregate);
    } else {
        for (std::size_t at = first; at < last; ++at)
            mRuns[at].AddPrimitives(style.mPrimitives, layoutChanged);
    }
    // A name that is neither aggregate nor primitive leaves the gap runs without styles, and they
    // are deleted here.
    Join(first, last);
    Changed();
}

bool StyleRunList::RemoveStyle(const StyleName& name, int32_t start, int32_t end, bool& layoutChanged)
{
    const StyleRun style(name, start, end);
    std::size_t first = 0;
    std::size_t last = 0;
    SplitAt(start, end, first, last);

    bool changed = false;
    if (!style.mAggregate.empty()) {
        // The call stands before the "or" so that it runs for every run, even after one has
        // changed.
        for (std::size_t at = first; at < last; ++at)
            changed = mRuns[at].ClearAggregateIfEqual(name) || changed;
        if (changed)
            layoutChanged = AggregateHasFontStyle(style.mAggregate);
    } else {
        for (std::size_t at = first; at < last; ++at)
            changed = mRuns[at].RemovePrimitives(style.mPrimitives, layoutChanged) || changed;
    }
    Join(first, last);
    Changed();
    return changed;
}

bool StyleRunList::ClearStyles(int32_t start, int32_t end, bool& layoutChanged)
{
    std::size_t first = 0;
    std::size_t last = 0;
    SplitAt(start, end, first, last);
    // Must look at the runs before they are erased. No Join is needed, since the cleared range
    // separates the runs that remain.
    for (std::size_t at = first; at < last && !layoutChanged; ++at)
        layoutChanged = HasFontStyle(mRuns[at]);
    mRuns.erase(mRuns.begin() + static_cast<std::ptrdiff_t>(first), mRuns.begin() + static_cast<std::ptrdiff_t>(last));
    Changed();
    return last > first;
}

void StyleRunList::Assign(const std::vector<StyleRun>& runs)
{
    mRuns = runs;
    std::stable_sort(mRuns.begin(), mRuns.end(),
                     [](const StyleRun& a, const StyleRun& b) { return a.mStart < b.mStart; });
    JoinAll();
    Changed();
}

void StyleRunList::Assign(const std::list<StyleRun>& runs) { Assign(std::vector<StyleRun>(runs.begin(), runs.end())); }

void StyleRunList::RemoveAll()
{
    mRuns.clear();
    Changed();
}

bool StyleRunList::FindRunAt(int32_t position)
{
    if (mSearchNeeded) {
        // Leaves the cursor on the run that holds the position, else on the first run after it.
        // With runs [0, 5) and [8, 10), position 6 stops at the second run and gives false; a
        // later call for 8 then succeeds without a search.
        std::size_t found = LowerBound(position);
        if ((found == mRuns.size() || mRuns[found].mStart != position) && found != 0) {
            --found;
            if (position >= mRuns[found].mEnd)
                ++found;
        }
        mCursor = found;
        mSearchNeeded = false;
    }
    if (mCursor >= mRuns.size())
        return false;
    const StyleRun& run = mRuns[mCursor];
    return run.mStart <= position && position < run.mEnd;
}

void StyleRunList::ResetCursor() { Changed(); }

// The pointer goes into the vector, so it must not be kept across a change of the runs.
const StyleRun* StyleRunList::GetCursorRun() const { return mCursor < mRuns.size() ? &mRuns[mCursor] : nullptr; }

void StyleRunList::AdvanceCursor()
{
    if (mCursor < mRuns.size())
        ++mCursor;
}

bool StyleRunList::AggregateHasFontStyle(const StyleName& name)
{
    if (name.empty())
        return false;
    const StyleSheet& sheet = StyleSheet::Instance();
    const StyleNameList& members = sheet.GetAggregateMembers(name);
    return std::any_of(members.begin(), members.end(), [&sheet](const StyleName& m) { return sheet.IsFontStyle(m); });
}
