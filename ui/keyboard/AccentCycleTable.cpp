/*
 * Turns a language's accent-cycle text into a flat array of 16-bit units and steps through it to
 * swap a letter for a variant. SelectByScript builds the array and drops the remembered place,
 * which is an index into it; SetLanguage gets there through the conversion entries. Cycle looks up
 * the given cluster, starting from the remembered place if that still fits, and steps within the
 * group it finds. A success stores the new place for the next call; a failure gives empty text and
 * forgets it.
 */
#include "ui/keyboard/AccentCycleTable.h"

#include "ui/keyboard/KeyMapData.h"

#include "foundation/DefaultConversionList.h"
#include "foundation/ScriptConversion.h"
#include "foundation/UnicodeCharDatabase.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// The spaces between variants are dropped, so in the array a cluster's border shows only by its
// marks: each unit that is not a non-spacing mark starts a new one.
void AppendGroup(std::vector<char16_t>& units, std::u16string_view group, bool upper)
{
    for (char16_t unit : group) {
        if (unit == u' ')
            continue;
        const bool mark = UnicodeCharDatabase::IsNonSpacingMark(unit);
        units.push_back(upper && !mark ? static_cast<char16_t>(UnicodeCharDatabase::ToUpper(unit)) : unit);
    }
    units.push_back(0);
}

}  // namespace

std::vector<char16_t> BuildCycleTableUnits(int table)
{
    const char* text = keyboard_data::CycleTableText(table);
    if (!text)
        return {};
    std::vector<char16_t> units;
    const std::u16string all = keyboard_data::Utf16FromUtf8(text);
    size_t at = 0;
    while (at < all.size()) {
        const size_t end = std::min(all.find(u'\n', at), all.size());
        std::u16string_view group(all.data() + at, end - at);
        at = end + 1;
        if (group.empty())
            continue;
        const bool withUpper = group.front() == u'+';
        if (withUpper)
            group.remove_prefix(1);
        AppendGroup(units, group, false);
        if (withUpper)
            AppendGroup(units, group, true);
    }
    units.push_back(0);
    return units;
}

// ---- Selection ----

void AccentCycleTable::SelectByScript(uint32_t scriptFlag)
{
    const ScriptConversion* conversion = FindConversionByScript(scriptFlag);
    mLanguage = conversion ? conversion->GetCurrentLanguage() : -1;
    // A script without a conversion entry has language -1, which has no table, so the array
    // becomes empty. The last match must be forgotten with it, being an index into the old array.
    mUnits = BuildCycleTableUnits(keyboard_data::CycleTableOfLanguage(mLanguage));
    mCycling = false;
    Forget();
}

void AccentCycleTable::SetLanguage(int language)
{
    // This comes first because SelectByScript reads the language back from the conversion entry.
    SetConversionLanguage(language);
    const ScriptConversion* serving = FindConversionByLanguage(mLanguage);
    if (serving && serving->SupportsLanguage(language))
        SelectByScript(serving->GetScriptFlag());
}

bool AccentCycleTable::SetCycling(bool cycling)
{
    const bool previous = mCycling;
    mCycling = cycling;
    return previous;
}

void AccentCycleTable::ResetCycle()
{
    if (!mCycling)
        Forget();
}

void AccentCycleTable::Forget()
{
    mHasLastMatch = false;
    mLastMatch = 0;
    mGroupStart = 0;
}

// ---- Walking the table ----

int AccentCycleTable::ClusterLength(size_t at) const
{
    if (at >= mUnits.size() || mUnits[at] == 0)
        return 0;
    size_t end = at + 1;
    while (end < mUnits.size() && mUnits[end] != 0 && UnicodeCharDatabase::IsNonSpacingMark(mUnits[end]))
        ++end;
    return static_cast<int>(end - at);
}

size_t AccentCycleTable::GroupEnd(size_t groupStart) const
{
    size_t end = groupStart;
    while (end < mUnits.size() && mUnits[end] != 0)
        ++end;
    return end;
}

size_t AccentCycleTable::StepForward(size_t at, int step, size_t groupStart) const
{
    // With y ý ÿ ý at 0 to 3 and the group's end at 4, a step of 1 from the last ý reaches 4 and
    // wraps to y.
    const size_t next = at + static_cast<size_t>(step);
    return next >= GroupEnd(groupStart) ? groupStart : next;
}

size_t AccentCycleTable::StepBackward(size_t at, size_t groupStart) const
{
    // From the first cluster it goes back from the group's end, passing over marks: in а а́ (units
    // 0, 1 and mark 2) the end is 3, unit 2 is a mark, so the result is 1.
    size_t previous = at == groupStart ? GroupEnd(groupStart) : at;
    if (previous == groupStart)
        return groupStart;
    --previous;
    while (previous > groupStart && UnicodeCharDatabase::IsNonSpacingMark(mUnits[previous]))
        --previous;
    return previous;
}

bool AccentCycleTable::Matches(size_t at, const UnicodeString& text) const
{
    const size_t length = text.GetLength();
    if (static_cast<size_t>(ClusterLength(at)) != length)
        return false;
    return std::equal(text.GetData(), text.GetData() + length, mUnits.begin() + static_cast<ptrdiff_t>(at));
}

void AccentCycleTable::Cycle(UnicodeString& text, int direction, uint32_t scriptMask)
{
    const UnicodeString taken(text);
    text.Empty();
    if (taken.IsEmpty() || mUnits.empty()) {
        mCycling = false;
        Forget();
        return;
    }
    // A variant can stand twice in its group (â on the way to ä and back), so the place, not the
    // text, tells which one was reached. It is dropped when the text there no longer begins with
    // the given cluster. The length is compared first to keep the comparison inside the group.
    if (mHasLastMatch) {
        const size_t end = GroupEnd(mLastMatch);
        const size_t length = taken.GetLength();
        const bool begins =
            end - mLastMatch >= length &&
            std::equal(taken.GetData(), taken.GetData() + length, mUnits.begin() + static_cast<ptrdiff_t>(mLastMatch));
        if (!begins)
            Forget();
    }

    size_t groupStart = mHasLastMatch ? mGroupStart : 0;
    size_t at = mHasLastMatch ? mLastMatch : 0;
    while (at < mUnits.size() && mUnits[at] != 0) {
        if (!Matches(at, taken)) {
            at += static_cast<size_t>(ClusterLength(at));
            if (mUnits[at] == 0) {  // the group's end: the next group starts after it
                ++at;
                groupStart = at;
            }
            continue;
        }
        // Without a remembered place stepping starts from the group's plain letter, whichever of
        // its clusters matched.
        const size_t found = mHasLastMatch ? at : groupStart;
        const int step = ClusterLength(found);
        const size_t groupLength = GroupEnd(groupStart) - groupStart;
        size_t variant = found;
        // One lap of the group at most: a group whose variants are all refused gives none.
        for (size_t steps = 0; steps <= groupLength; ++steps) {
            variant = direction == 2 ? StepForward(variant, step, groupStart) : StepBackward(variant, groupStart);
            if (variant == found)
                break;
            const UnicodeString candidate(mUnits.data() + variant, ClusterLength(variant));
            if (GetScriptFlagsOfText(candidate) & scriptMask) {
                mLastMatch = variant;
                mGroupStart = groupStart;
                mHasLastMatch = true;
                mCluster = candidate;
                text = candidate;
                return;
            }
        }
        // The first group that holds the cluster decides: later groups are not tried, and the
        // cycling flag stays as it was, unlike when no group matches.
        Forget();
        return;
    }
    mCycling = false;
    Forget();
}
