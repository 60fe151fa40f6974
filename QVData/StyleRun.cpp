/*
 * Splits the style names given to a run into one aggregate and a sorted list of primitives, then
 * answers questions about the run from both. The aggregate is stored by name only; its members are
 * looked up in the shared style sheet at each query. Queries look at the aggregate's members
 * before the run's own primitives. The editing methods change the primitives or the aggregate in
 * place and must leave the primitives sorted, since HasStyle searches them by halves and
 * StyleRunList compares them as whole lists.
 */
#include "QVData/StyleRun.h"

#include <algorithm>

namespace {

// The first call builds the shared sheet, which reads its file; later calls return the same
// object.
const StyleSheet& Sheet() { return StyleSheet::Instance(); }

bool IsAggregate(const StyleName& name) { return Sheet().IsWordAggregate(name) || Sheet().IsSegmentAggregate(name); }

template <typename Test>
void FirstOf(const StyleNameList& aggregateMembers, const StyleNameList& primitives, Test test, StyleName& out)
{
    // Both lists are sorted, so "first" means first by name: an aggregate with red and blue gives
    // blue. A run without an aggregate has an empty member list here, so its own primitives
    // decide.
    for (const StyleNameList* list : {&aggregateMembers, &primitives}) {
        const auto found = std::find_if(list->begin(), list->end(), test);
        if (found != list->end()) {
            out = *found;
            return;
        }
    }
    out.clear();
}

}  // namespace

StyleRun::StyleRun(int32_t start, int32_t end) : mStart(start), mEnd(end) {}

StyleRun::StyleRun(const StyleName& name, int32_t start, int32_t end) : StyleRun(name, StyleName(), start, end) {}

StyleRun::StyleRun(const StyleName& name, const StyleName& linkText, int32_t start, int32_t end)
    : mLinkText(linkText), mStart(start), mEnd(end)
{
    if (IsAggregate(name))
        mAggregate = name;
    if (Sheet().IsPrimitive(name))
        mPrimitives.push_back(name);
}

StyleRun::StyleRun(const StyleNameList& names, const StyleName& linkText, int32_t start, int32_t end)
    : mLinkText(linkText), mStart(start), mEnd(end)
{
    for (const StyleName& name : names) {
        // Later aggregates in the list are dropped, so the caller's order decides which one the
        // run keeps.
        if (mAggregate.empty() && IsAggregate(name))
            mAggregate = name;
        if (Sheet().IsPrimitive(name))
            mPrimitives.push_back(name);
    }
    std::sort(mPrimitives.begin(), mPrimitives.end());
}

void StyleRun::GetColor(StyleName& color) const
{
    const StyleSheet& sheet = Sheet();
    FirstOf(
        sheet.GetAggregateMembers(mAggregate), mPrimitives, [&sheet](const StyleName& n) { return sheet.IsColor(n); },
        color);
}

void StyleRun::GetLinkStyle(StyleName& linkStyle) const
{
    const StyleSheet& sheet = Sheet();
    FirstOf(
        sheet.GetAggregateMembers(mAggregate), mPrimitives,
        [&sheet](const StyleName& n) { return sheet.IsLinkStyle(n); }, linkStyle);
}

void StyleRun::GetFontStyles(StyleNameList& styles) const
{
    const StyleSheet& sheet = Sheet();
    styles.clear();
    // A style that is both a member of the aggregate and an own primitive is listed twice.
    for (const StyleNameList* list : {&sheet.GetAggregateMembers(mAggregate), &mPrimitives}) {
        for (const StyleName& name : *list) {
            if (sheet.IsFontStyle(name))
                styles.push_back(name);
        }
    }
}

bool StyleRun::HasStyle(const StyleName& name) const
{
    const StyleNameList& members = Sheet().GetAggregateMembers(mAggregate);
    return std::binary_search(members.begin(), members.end(), name) ||
           std::binary_search(mPrimitives.begin(), mPrimitives.end(), name);
}

void StyleRun::AddPrimitives(const StyleNameList& names, bool& layoutChanged)
{
    const StyleSheet& sheet = Sheet();
    for (const StyleName& name : names) {
        // A linear search, because names appended by earlier rounds leave the list unsorted until
        // the sort at the end.
        if (std::find(mPrimitives.begin(), mPrimitives.end(), name) != mPrimitives.end())
            continue;
        // Makes room for the new colour: adding blue to bold and red erases red and ends as blue
        // and bold.
        if (sheet.IsColor(name)) {
            const auto color = std::find_if(mPrimitives.begin(), mPrimitives.end(),
                                            [&sheet](const StyleName& n) { return sheet.IsColor(n); });
            if (color != mPrimitives.end())
                mPrimitives.erase(color);
        }
        if (sheet.IsLinkStyle(name)) {
            const auto link = std::find_if(mPrimitives.begin(), mPrimitives.end(),
                                           [&sheet](const StyleName& n) { return sheet.IsLinkStyle(n); });
            if (link != mPrimitives.end())
                mPrimitives.erase(link);
        }
        mPrimitives.push_back(name);
        // Keeps a true value from an earlier name or run, as StyleRunList passes one flag through
        // a whole range of runs.
        if (!layoutChanged)
            layoutChanged = sheet.IsFontStyle(name);
    }
    std::sort(mPrimitives.begin(), mPrimitives.end());
}

bool StyleRun::RemovePrimitives(const StyleNameList& names, bool& layoutChanged)
{
    bool removed = false;
    for (const StyleName& name : names) {
        const auto found = std::find(mPrimitives.begin(), mPrimitives.end(), name);
        if (found == mPrimitives.end())
            continue;
        // Erasing keeps the order of the rest, so no sort is needed afterwards.
        mPrimitives.erase(found);
        removed = true;
        if (!layoutChanged)
            layoutChanged = Sheet().IsFontStyle(name);
    }
    return removed;
}

bool StyleRun::ClearAggregateIfEqual(const StyleName& name)
{
    // Two empty names are equal too and give true; RemoveStyle calls this only for a name that is
    // an aggregate.
    if (mAggregate != name)
        return false;
    mAggregate.clear();
    return true;
}
