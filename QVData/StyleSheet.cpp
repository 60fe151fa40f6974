/*
 * Reads the style sheet file into a list of primitives and two maps of aggregates, then replaces
 * every aggregate by the primitives it stands for. The expansion treats aggregates as a graph:
 * FindCycles finds those that include themselves and an order for the rest, and ExpandAggregates
 * adds up the members in that order. Word aggregates must be expanded before segment aggregates,
 * which may draw on them. After construction the lookups only search sorted lists and maps, so a
 * query never has to follow one aggregate into another.
 */
#include "QVData/StyleSheet.h"

#include "QVData/UnicodeTextReader.h"
#include "foundation/WideStringHelpers.h"
#include "platform/fs/Paths.h"

#include <algorithm>
#include <utility>

namespace {

// Copies of one primitive that an expanded member list keeps at most. Aggregates that include
// each other several times over would otherwise multiply their members without bound.
constexpr int kMaxCopiesPerMember = 8;

// Gives GetAggregateMembers something to return by reference that outlives the call.
const StyleNameList& EmptyList()
{
    static const StyleNameList empty;
    return empty;
}

bool Contains(const StyleNameList& sorted, const StyleName& name)
{
    // The list must be sorted: the constructor sorts the built-in lists, and Read sorts the
    // primitives before they are searched.
    return std::binary_search(sorted.begin(), sorted.end(), name);
}

// Primitive name -> number of copies in an expanded member list.
using MemberCounts = std::map<StyleName, int>;

void AddCopies(MemberCounts& counts, const StyleName& name, int copies)
{
    // A new name starts at 0. With 5 copies present and 6 more to add, the count stops at 8.
    int& count = counts[name];
    count = std::min(kMaxCopiesPerMember, count + copies);
}

// Aggregates that name themselves, directly or through others of the same map: the members of
// every strongly connected component with more than one aggregate or with an edge to itself.
// Also gives the order in which the others can be expanded (everything an aggregate includes
// comes before it). Iterative, so that long chains of aggregates need no deep recursion.
void FindCycles(const std::vector<std::vector<int>>& edges, std::vector<bool>& inCycle, std::vector<int>& order)
{
    // Tarjan's algorithm with its own call stack. index is the order of discovery and low the
    // smallest index known to be reachable within the open component. For a including b, and b and
    // c including each other, the indexes are 0, 1 and 2; c sees b on the stack and gets low 1, so
    // b closes the component of b and c. Only a goes into order.
    const int count = static_cast<int>(edges.size());
    std::vector<int> index(count, -1);
    std::vector<int> low(count, 0);
    std::vector<bool> onStack(count, false);
    std::vector<int> stack;
    std::vector<std::pair<int, std::size_t>> calls;
    int next = 0;
    inCycle.assign(count, false);
    order.clear();

    for (int root = 0; root < count; ++root) {
        if (index[root] >= 0)
            continue;
        index[root] = low[root] = next++;
        stack.push_back(root);
        onStack[root] = true;
        calls.emplace_back(root, 0);
        while (!calls.empty()) {
            auto& [node, edge] = calls.back();
            if (edge < edges[node].size()) {
                // The edge position advances in the stored frame before a new one is pushed, so
                // the node resumes at its next edge. The push can move the frames, so node and
                // edge must not be used after it.
                const int target = edges[node][edge++];
                if (index[target] < 0) {
                    index[target] = low[target] = next++;
                    stack.push_back(target);
                    onStack[target] = true;
                    calls.emplace_back(target, 0);
                } else if (onStack[target]) {
                    low[node] = std::min(low[node], index[target]);
                }
                continue;
            }
            // Copied, because node refers into the frame that is about to be popped.
            const int done = node;
            calls.pop_back();
            if (!calls.empty())
                low[calls.back().first] = std::min(low[calls.back().first], low[done]);
            // A lower value means that the node belongs to a component begun further down the
            // stack, which closes later.
            if (low[done] != index[done])
                continue;
            std::vector<int> component;
            int member;
            do {
                member = stack.back();
                stack.pop_back();
                onStack[member] = false;
                component.push_back(member);
            } while (member != done);
            // A component of one node is a cycle only if the node names itself.
            const bool selfEdge = std::find(edges[done].begin(), edges[done].end(), done) != edges[done].end();
            if (component.size() > 1 || selfEdge) {
                for (int m : component)
                    inCycle[m] = true;
            } else {
                // Components close after everything they lead to, so whatever this aggregate
                // includes is already in order or in a cycle.
                order.push_back(done);
            }
        }
    }
}

// Replaces every member list by the primitives it stands for: primitives stay, names of other
// aggregates of the map (else of `fallback`, already expanded) give their members, empty and
// unknown names go. Aggregates with an empty name, aggregates that include themselves and
// aggregates left without members are removed.
void ExpandAggregates(StyleAggregateMap& aggregates, const StyleAggregateMap* fallback, const StyleNameList& primitives)
{
    // With no empty key, looking up the members of a run that has no aggregate finds nothing.
    aggregates.erase(StyleName());

    std::vector<StyleAggregateMap::iterator> nodes;
    std::map<StyleName, int> ids;
    for (auto it = aggregates.begin(); it != aggregates.end(); ++it) {
        ids.emplace(it->first, static_cast<int>(nodes.size()));
        nodes.push_back(it);
    }
    std::vector<std::vector<int>> edges(nodes.size());
    for (std::size_t id = 0; id < nodes.size(); ++id) {
        for (const StyleName& member : nodes[id]->second) {
            // A primitive wins over an aggregate of the same name and therefore makes no edge.
            if (member.empty() || Contains(primitives, member))
                continue;
            const auto found = ids.find(member);
            if (found != ids.end())
                edges[id].push_back(found->second);
        }
    }

    std::vector<bool> inCycle;
    std::vector<int> order;
    FindCycles(edges, inCycle, order);

    std::vector<MemberCounts> counts(nodes.size());
    // With primitives bold and red, x = bold and y = x;x;red, x is counted first as one bold. y
    // then gets two of bold and one of red, and its list becomes bold, bold, red.
    for (int id : order) {
        MemberCounts& mine = counts[id];
        for (const StyleName& member : nodes[id]->second) {
            if (member.empty())
                continue;
            if (Contains(primitives, member)) {
                AddCopies(mine, member, 1);
                continue;
            }
            const auto found = ids.find(member);
            // A member that is in a cycle counts as unknown here and is looked for in the
            // fallback; without one it is dropped, but the aggregate that names it stays.
            if (found != ids.end() && !inCycle[found->second]) {
                for (const auto& [name, copies] : counts[found->second])
                    AddCopies(mine, name, copies);
                continue;
            }
            if (!fallback)
                continue;
            const auto other = fallback->find(member);
            if (other == fallback->end())
                continue;
            // The fallback list holds its copies one by one, so adding 1 per entry carries their
            // number over.
            for (const StyleName& name : other->second)
                AddCopies(mine, name, 1);
        }
    }

    for (std::size_t id = 0; id < nodes.size(); ++id) {
        StyleNameList members;
        if (!inCycle[id]) {
            // The map yields names in order, so the list comes out sorted, as the binary search in
            // StyleRun::HasStyle needs.
            for (const auto& [name, copies] : counts[id])
                members.insert(members.end(), static_cast<std::size_t>(copies), name);
        }
        // Erasing from a map leaves the iterators of other entries valid, so the rest of nodes can
        // still be used.
        if (members.empty())
            aggregates.erase(nodes[id]);
        else
            nodes[id]->second = std::move(members);
    }
}

}  // namespace

StyleSheet& StyleSheet::Instance()
{
    // Built on the first call and kept until the program ends, so references to its lists can be
    // held that long.
    static StyleSheet sheet(platform::ProgramFolder() + kFileName);
    return sheet;
}

StyleSheet::StyleSheet(const std::string& path)
    : mColors{u"red", u"blue", u"green", u"purple", u"black", u"yellow"},
      mFontStyles{u"bold", u"italics", u"underlined"}, mLinkStyles{u"grammar_link", u"title_link", u"exe_link",
                                                                   u"kes_link", u"url_link"}
{
    // Sorted here because the lists are written in no particular order and Contains needs them
    // sorted.
    std::sort(mColors.begin(), mColors.end());
    std::sort(mFontStyles.begin(), mFontStyles.end());
    std::sort(mLinkStyles.begin(), mLinkStyles.end());
    Read(path);
}

bool StyleSheet::IsColor(const StyleName& name) const { return Contains(mColors, name); }
bool StyleSheet::IsFontStyle(const StyleName& name) const { return Contains(mFontStyles, name); }
bool StyleSheet::IsLinkStyle(const StyleName& name) const { return Contains(mLinkStyles, name); }
bool StyleSheet::IsPrimitive(const StyleName& name) const { return Contains(mPrimitives, name); }

bool StyleSheet::IsWordAggregate(const StyleName& name) const
{
    return mWordAggregates.find(name) != mWordAggregates.end();
}

bool StyleSheet::IsSegmentAggregate(const StyleName& name) const
{
    return mSegmentAggregates.find(name) != mSegmentAggregates.end();
}

const StyleNameList& StyleSheet::GetAggregateMembers(const StyleName& name) const
{
    // A name in both maps gives its word members.
    auto found = mWordAggregates.find(name);
    if (found != mWordAggregates.end())
        return found->second;
    found = mSegmentAggregates.find(name);
    if (found != mSegmentAggregates.end())
        return found->second;
    return EmptyList();
}

StyleNameList StyleSheet::SplitStyleList(const StyleName& value)
{
    StyleNameList members;
    std::size_t from = 0;
    // For "bold; red;" the cuts at 4 and 9 give bold and red; from is then 10, the length, so the
    // closing semicolon adds no empty member. Two semicolons in a row do add one, which the
    // expansion skips.
    for (std::size_t cut = value.find(u';'); cut != StyleName::npos; cut = value.find(u';', from)) {
        members.push_back(TrimWideString(value.substr(from, cut - from)));
        from = cut + 1;
    }
    if (from < value.size())
        members.push_back(TrimWideString(value.substr(from)));
    std::sort(members.begin(), members.end());
    return members;
}

void StyleSheet::Read(const std::string& path)
{
    UnicodeTextReader reader(path);
    Section section = Section::None;
    StyleName line;
    while (!reader.HasEnded()) {
        reader.ReadNextLine(line);
        if (line.empty())
            continue;
        // Makes names in the file match the lower-case names in the code whatever their case.
        line = LowerCaseWideString(line);

        if (line.front() == u'[') {
            // A header without its closing bracket is ignored and the current section goes on; an
            // unknown section name turns reading off until the next known one.
            const std::size_t close = line.find(u']');
            if (close == StyleName::npos)
                continue;
            const StyleName name = TrimWideString(line.substr(1, close - 1));
            if (name == u"file")
                section = Section::File;
            else if (name == u"primitives")
                section = Section::Primitives;
            else if (name == u"word aggregates")
                section = Section::WordAggregates;
            else if (name == u"segment aggregates")
                section = Section::SegmentAggregates;
            else
                section = Section::None;
            continue;
        }

        const std::size_t equals = line.find(u'=');
        if (section == Section::None || equals == StyleName::npos)
            continue;
        const StyleName key = TrimWideString(line.substr(0, equals));
        const StyleName value = line.substr(equals + 1);
        // emplace keeps the first definition of a repeated key. For a primitive only the key
        // counts, though the line must still have an equals sign.
        switch (section) {
        case Section::File: mFileMap.emplace(key, TrimWideString(value)); break;
        case Section::Primitives: mPrimitives.push_back(key); break;
        case Section::WordAggregates: mWordAggregates.emplace(key, SplitStyleList(value)); break;
        case Section::SegmentAggregates: mSegmentAggregates.emplace(key, SplitStyleList(value)); break;
        case Section::None: break;
        }
    }
    // The order matters: the expansion searches the primitives by halves, and the segment step
    // takes members from word aggregates that are already expanded.
    std::sort(mPrimitives.begin(), mPrimitives.end());
    ExpandWordAggregates();
    ExpandSegmentAggregates();
}

// Without a fallback, a word aggregate that names a segment aggregate gets nothing from it.
void StyleSheet::ExpandWordAggregates() { ExpandAggregates(mWordAggregates, nullptr, mPrimitives); }

void StyleSheet::ExpandSegmentAggregates() { ExpandAggregates(mSegmentAggregates, &mWordAggregates, mPrimitives); }
