/*
 * Builds, reads, checks and changes an index file that holds one tree per tag and a directory tree
 * naming the tags. INDEX4 hands out nodes by file offset from a cache; TAG4 searches and edits its
 * tree through them, and commit later writes the changed nodes, then the moved roots, then the
 * change counter. Entries are ordered by key bytes and then by record number. Each branch entry
 * repeats the last entry of its child, and insert, remove and split keep that true by walking back
 * up the path that descend recorded.
 */
#include "dbase/Index4.h"

#include "dbase/ByteOrder.h"
#include "dbase/DbError.h"
#include "dbase/d4all.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <numeric>

using dbase::CdxNode;
using dbase::CdxTagHeader;
using dbase::DbError;
using dbase::TagCursor;
using dbase::TagEntries;

namespace dbase {

namespace {

// Bounds the descents, so that a damaged branch pointing back to itself ends in an error and not
// in an endless loop.
constexpr int kMaxDepth = 32;
// Equal to the longest name validTagName accepts; shorter names are padded with spaces.
constexpr size_t kDirectoryKeyLen = 10;
constexpr size_t kMaxExpressionText = 220;
// Up to this many tags the directory is one leaf right after its header, as other engines lay
// it out; beyond, it is a tree of its own at the end of the file.
constexpr size_t kTagsInFirstLeaf = 20;

// One branch passed on the way down and the index of the child taken there. A path lists them from
// the root, so path[depth - 1] is the parent of the node at depth.
struct Step {
    CdxNode* node;
    size_t idx;
};

// The record number breaks ties, so entries with equal keys still have one fixed order: a key at
// record 3 comes before the same key at record 7. An exact entry can therefore be found among many
// duplicates.
int compareEntry(const uint8_t* ek, uint32_t er, const uint8_t* k, uint32_t r, unsigned kl)
{
    int c = std::memcmp(ek, k, kl);
    if (c != 0)
        return c;
    return er < r ? -1 : (er > r ? 1 : 0);
}

// The first index of `n` whose entry is not `before` the target (entries are in order, so
// `before` holds for a leading run).
template <typename Before>
size_t firstNotBefore(const CdxNode& n, Before before)
{
    // With 4 entries of which the first 2 are before the target, the range goes from [0, 4) to [0,
    // 2) to [2, 2), giving 2. When all are before it, the result is count(), one past the last
    // entry.
    size_t lo = 0;
    size_t hi = n.count();
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (before(n.key(mid), n.recno(mid)))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Descends from the root to the leaf where the first entry not `before` the target is, or
// would be inserted; `pos` is its place in that leaf (possibly past the last entry).
template <typename Before>
CdxNode& descend(TAG4& tag, Before before, std::vector<Step>* path, size_t& pos)
{
    INDEX4& index = *tag.index;
    CdxNode* n = &index.node(tag.header.root, tag.keyLen());
    if (path)
        path->clear();
    for (int depth = 0; !n->isLeaf(); ++depth) {
        // An empty branch must be refused here, since count() - 1 below would wrap. An empty leaf
        // is fine: it is the root of a tag without entries.
        if (depth > kMaxDepth || n->empty())
            throw DbError(e4index, std::string("\"") + index.path() + "\" is damaged: tag " + tag.name +
                                       " has an empty or endless branch");
        // A target beyond the last key is sent into the last child, so an insert of a new highest
        // entry lands at the end of the last leaf. The branch keys are then too low until fixMax
        // raises them.
        size_t i = std::min(firstNotBefore(*n, before), n->count() - 1);
        if (path)
            path->push_back({n, i});
        n = &index.node(n->child(i), tag.keyLen());
    }
    pos = firstNotBefore(*n, before);
    return *n;
}

// Undoes the padding of directory keys and folds case, so names from the file and names from a
// caller compare equal in one form.
std::string trimName(const uint8_t* key, size_t len)
{
    std::string s(reinterpret_cast<const char*>(key), len);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool validTagName(const std::string& name)
{
    if (name.empty() || name.size() > 10 || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

int uniqueCodeOf(const CdxTagHeader& h)
{
    // Without the unique option the stored code is ignored and duplicates are kept.
    if (!h.unique())
        return 0;
    if (h.uniqueCode == r4unique || h.uniqueCode == e4unique || h.uniqueCode == r4uniqueContinue)
        return h.uniqueCode;
    // Another engine's unique tag: keep the first record of each key and never refuse.
    return r4uniqueContinue;
}

// Walks a tree in order, checking its shape: every node once, the root flag on the root only,
// no empty branch, each interior key equal to its child's last entry, leaves linked in order.
class TreeWalker {
public:
    // seen belongs to the caller and may already hold pages of other trees. That is how a page
    // shared by two trees is found, and not just a loop within one.
    TreeWalker(INDEX4& index, unsigned keyLen, std::set<uint32_t>& seen, std::string what)
        : index_(index), keyLen_(keyLen), seen_(seen), what_(std::move(what))
    {
        out_.keyLen = keyLen;
    }

    TagEntries run(uint32_t root)
    {
        visit(root, 0, true);
        // The chain can be checked only after the visit has collected the leaves in key order. For
        // leaves A, B, C, the links of B must be A and C, and the outer ends must be kNone.
        for (size_t i = 0; i < leaves_.size(); ++i) {
            const CdxNode& leaf = index_.node(leaves_[i], keyLen_);
            uint32_t wantLeft = i == 0 ? CdxNode::kNone : leaves_[i - 1];
            uint32_t wantRight = i + 1 == leaves_.size() ? CdxNode::kNone : leaves_[i + 1];
            if (leaf.left != wantLeft || leaf.right != wantRight)
                throw fail("has leaves linked out of order at offset " + std::to_string(leaves_[i]));
        }
        // The entries are moved out, so a walker serves for one run.
        return std::move(out_);
    }

private:
    DbError fail(const std::string& why) const
    {
        return DbError(e4index, std::string("\"") + index_.path() + "\" is damaged: " + what_ + " " + why);
    }

    // Returns the place in out_ of the node's last entry.
    size_t visit(uint32_t offset, int depth, bool root)
    {
        if (depth > kMaxDepth)
            throw fail("is deeper than any sound tree");
        // Recording the offset before going into the children is what stops a cycle in the tree.
        if (!seen_.insert(offset).second)
            throw fail("reaches the node at offset " + std::to_string(offset) + " twice");
        CdxNode& n = index_.node(offset, keyLen_);
        if (n.isRoot() != root)
            throw fail("has a misplaced root mark at offset " + std::to_string(offset));
        if (n.isLeaf()) {
            if (n.empty() && !root)
                throw fail("has an empty leaf at offset " + std::to_string(offset));
            leaves_.push_back(offset);
            for (size_t i = 0; i < n.count(); ++i) {
                out_.keys.insert(out_.keys.end(), n.key(i), n.key(i) + keyLen_);
                out_.recnos.push_back(n.recno(i));
            }
            // For an empty root leaf this wraps around, but run ignores the value and no branch
            // can stand above a root.
            return out_.size() - 1;
        }
        if (n.empty())
            throw fail("has an empty branch at offset " + std::to_string(offset));
        size_t last = 0;
        for (size_t i = 0; i < n.count(); ++i) {
            // n stays valid: the cache keeps every node at a fixed address.
            last = visit(n.child(i), depth + 1, false);
            // Searches steer by branch keys alone, so a key that differs from the child's last
            // entry would send them to the wrong leaf.
            if (compareEntry(&out_.keys[last * keyLen_], out_.recnos[last], n.key(i), n.recno(i), keyLen_) != 0)
                throw fail("has a branch key that is not its child's last key at offset " + std::to_string(offset));
        }
        return last;
    }

    INDEX4& index_;
    unsigned keyLen_;
    std::set<uint32_t>& seen_;
    std::string what_;
    TagEntries out_;
    std::vector<uint32_t> leaves_;
};

// Borrows the expression and the filter; both must outlive the rule and must not move in memory.
struct TagRule {
    const KeyExpression* key;
    const TagFilter* filter;
    bool unique;
};

// The entries the records call for, per tag, in storage order; a unique tag keeps the first
// record of each key.
std::vector<TagEntries> entriesFor(const std::vector<TagRule>& rules, const RecordScan& scan)
{
    std::vector<TagEntries> raw(rules.size());
    for (size_t t = 0; t < rules.size(); ++t)
        raw[t].keyLen = rules[t].key->length();
    // One pass over the records feeds the rules together. Keys lie end to end in one byte array:
    // it grows by keyLen and evaluate fills the new tail, so entry i starts at i * keyLen.
    scan([&](uint32_t recno, const uint8_t* record) {
        for (size_t t = 0; t < rules.size(); ++t) {
            if (!rules[t].filter->passes(record))
                continue;
            TagEntries& e = raw[t];
            e.keys.resize(e.keys.size() + e.keyLen);
            rules[t].key->evaluate(record, &e.keys[e.keys.size() - e.keyLen]);
            e.recnos.push_back(recno);
        }
    });
    std::vector<TagEntries> sorted(rules.size());
    for (size_t t = 0; t < rules.size(); ++t) {
        const TagEntries& e = raw[t];
        unsigned kl = e.keyLen;
        // Sorts a list of indices, because the keys are plain runs of bytes in one array and
        // cannot be swapped as elements.
        std::vector<uint32_t> order(e.size());
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            return compareEntry(&e.keys[a * kl], e.recnos[a], &e.keys[b * kl], e.recnos[b], kl) < 0;
        });
        TagEntries& out = sorted[t];
        out.keyLen = kl;
        out.keys.reserve(e.keys.size());
        out.recnos.reserve(e.size());
        for (uint32_t i : order) {
            const uint8_t* k = &e.keys[i * kl];
            // Equal keys are neighbours after the sort, lowest record first, so comparing with the
            // last kept key is enough. If records 9 and 4 share a key, 4 is kept and 9 is dropped.
            if (rules[t].unique && !out.recnos.empty() && std::memcmp(&out.keys[out.keys.size() - kl], k, kl) == 0)
                continue;
            out.keys.insert(out.keys.end(), k, k + kl);
            out.recnos.push_back(e.recnos[i]);
        }
    }
    return sorted;
}

// Lays a tree over sorted entries at the end of `file`; returns the root's offset.
uint32_t buildTree(const TagEntries& e, std::vector<uint8_t>& file)
{
    unsigned kl = e.keyLen;
    auto next = static_cast<uint32_t>(file.size());
    std::vector<CdxNode> nodes;
    std::vector<size_t> level;
    // Numbers the new node's place from the end of the file and returns its index, not a
    // reference, since adding to nodes can move the earlier ones. file itself grows only once the
    // tree is complete.
    auto add = [&](bool leaf) {
        nodes.emplace_back(next, kl, leaf);
        next += CdxNode::kSize;
        level.push_back(nodes.size() - 1);
        return nodes.size() - 1;
    };
    // Chains the nodes of the current level to each other; branches are linked as well as leaves.
    auto link = [&]() {
        for (size_t i = 0; i + 1 < level.size(); ++i) {
            nodes[level[i]].right = nodes[level[i + 1]].offset();
            nodes[level[i + 1]].left = nodes[level[i]].offset();
        }
    };
    size_t n = e.size();
    // A tag without entries still needs a root, so it gets one empty leaf.
    if (n == 0)
        add(true);
    for (size_t i = 0; i < n;) {
        // How many entries a leaf takes depends on the entries themselves, so it is asked anew for
        // each leaf; a branch has a fixed capacity for its key length.
        size_t k = CdxNode::leafEntriesThatFit(&e.keys[i * kl], &e.recnos[i], n - i, kl);
        size_t leaf = add(true);
        for (size_t j = i; j < i + k; ++j)
            nodes[leaf].insert(nodes[leaf].count(), &e.keys[j * kl], e.recnos[j]);
        i += k;
    }
    link();
    size_t capacity = CdxNode::interiorCapacity(kl);
    while (level.size() > 1) {
        std::vector<size_t> children = std::move(level);
        level.clear();
        // Spreads the children evenly and does not fill each parent to the brim. With 25 children
        // and a capacity of 10, groups is 3 and per is 9, giving 9, 9 and 7 where plain filling
        // would give 10, 10 and 5.
        size_t groups = (children.size() + capacity - 1) / capacity;
        size_t per = (children.size() + groups - 1) / groups;
        for (size_t i = 0; i < children.size(); i += per) {
            size_t parent = add(false);
            for (size_t j = i; j < std::min(children.size(), i + per); ++j) {
                const CdxNode& c = nodes[children[j]];
                nodes[parent].insert(nodes[parent].count(), c.key(c.count() - 1), c.recno(c.count() - 1), c.offset());
            }
        }
        link();
    }
    CdxNode& root = nodes[level[0]];
    root.setRoot(true);
    // Offsets were counted from the old end of the file, so each node encodes straight to its own
    // offset once the room exists.
    file.resize(next, 0);
    for (const CdxNode& node : nodes)
        node.encode(&file[node.offset()]);
    return root.offset();
}

}  // namespace

std::vector<TagDefinition> tagsFromInfo(const TAG4INFO* info, const std::vector<DbfField>& fields)
{
    std::vector<TagDefinition> tags;
    if (!info)
        return tags;
    for (const TAG4INFO* ti = info; ti->name; ++ti) {
        TagDefinition t;
        // Folding first makes the duplicate check below ignore case: "Name" and "NAME" collide.
        t.name = trimName(reinterpret_cast<const uint8_t*>(ti->name), std::strlen(ti->name));
        if (!validTagName(t.name))
            throw DbError(e4tagName, std::string("invalid tag name \"") + ti->name + "\"");
        for (const TagDefinition& other : tags) {
            if (other.name == t.name)
                throw DbError(e4tagName, "tag " + t.name + " appears twice");
        }
        t.keyExpr = ti->expression ? ti->expression : "";
        t.forExpr = ti->filter ? ti->filter : "";
        if (t.keyExpr.size() > kMaxExpressionText || t.forExpr.size() > kMaxExpressionText)
            throw DbError(e4expression, "tag " + t.name + ": an expression is longer than 220 characters");
        // The parsed results are dropped. The calls are here so that a bad expression raises its
        // error before a file is built; buildIndexFile parses the texts again.
        KeyExpression::parse(t.keyExpr, fields);
        TagFilter::parse(t.forExpr);
        if (ti->unique != 0 && ti->unique != r4unique && ti->unique != r4uniqueContinue && ti->unique != e4unique)
            throw DbError(e4parm, "tag " + t.name + ": unknown duplicate rule " + std::to_string(ti->unique));
        if (ti->descending != 0 && ti->descending != r4descending)
            throw DbError(e4parm, "tag " + t.name + ": the order is 0 or r4descending");
        t.uniqueCode = ti->unique;
        t.descending = ti->descending == r4descending;
        tags.push_back(t);
    }
    // buildIndexFile fills the directory in this order and the directory is itself a tree, so its
    // names must ascend. Padding with spaces keeps the order, as a space sorts below the
    // characters a name may hold.
    std::sort(tags.begin(), tags.end(), [](const TagDefinition& a, const TagDefinition& b) { return a.name < b.name; });
    return tags;
}

std::vector<uint8_t> buildIndexFile(const std::vector<TagDefinition>& tags, const std::vector<DbfField>& fields,
                                    const RecordScan& scan)
{
    std::vector<KeyExpression> keys;
    std::vector<TagFilter> filters;
    for (const TagDefinition& t : tags) {
        keys.push_back(KeyExpression::parse(t.keyExpr, fields));
        filters.push_back(TagFilter::parse(t.forExpr));
    }
    std::vector<TagRule> rules;
    // Takes addresses only now that both vectors are complete; growing them later would leave the
    // rules pointing at moved elements.
    for (size_t i = 0; i < tags.size(); ++i)
        rules.push_back({&keys[i], &filters[i], tags[i].uniqueCode != 0});
    std::vector<TagEntries> entries = entriesFor(rules, scan);

    bool directoryFirst = tags.size() <= kTagsInFirstLeaf;
    // Reserves the directory's header, and its leaf when the tags fit in one, ahead of the tags.
    // They are filled last, because the tag header offsets are known only then. Each tag follows
    // as its header and then its tree.
    std::vector<uint8_t> file(CdxTagHeader::kSize + (directoryFirst ? CdxNode::kSize : 0), 0);
    TagEntries directory;
    directory.keyLen = kDirectoryKeyLen;
    for (size_t i = 0; i < tags.size(); ++i) {
        auto headerOffset = static_cast<uint32_t>(file.size());
        file.resize(file.size() + CdxTagHeader::kSize, 0);
        CdxTagHeader h;
        h.keyLen = static_cast<uint16_t>(keys[i].length());
        if (tags[i].uniqueCode != 0)
            h.options |= CdxTagHeader::kUnique;
        h.descending = tags[i].descending;
        h.uniqueCode = tags[i].uniqueCode;
        h.keyExpr = tags[i].keyExpr;
        h.forExpr = tags[i].forExpr;
        // buildTree can move the bytes of file, so the header is kept as an offset and written
        // through a fresh address afterwards.
        h.root = buildTree(entries[i], file);
        h.build(&file[headerOffset]);
        std::string name = tags[i].name;
        name.resize(kDirectoryKeyLen, ' ');
        directory.keys.insert(directory.keys.end(), name.begin(), name.end());
        // In the directory the record number of an entry is the offset of the tag's header;
        // readDirectory takes it back from there.
        directory.recnos.push_back(headerOffset);
    }
    CdxTagHeader dir;
    dir.keyLen = kDirectoryKeyLen;
    dir.options = CdxTagHeader::kCompact | CdxTagHeader::kCompound | CdxTagHeader::kDirectory;
    if (directoryFirst) {
        CdxNode leaf(static_cast<uint32_t>(CdxTagHeader::kSize), kDirectoryKeyLen, true);
        leaf.setRoot(true);
        for (size_t i = 0; i < directory.size(); ++i)
            leaf.insert(i, &directory.keys[i * kDirectoryKeyLen], directory.recnos[i]);
        leaf.encode(&file[CdxTagHeader::kSize]);
        dir.root = leaf.offset();
    } else {
        dir.root = buildTree(directory, file);
    }
    dir.build(file.data());
    return file;
}

}  // namespace dbase

// ---- TAG4 ----

using namespace dbase;

namespace {

using dbase::Step;

DbError damagedTag(const TAG4& tag, const std::string& why)
{
    return DbError(e4index, std::string("\"") + tag.index->path() + "\" is damaged: tag " + tag.name + " " + why);
}

// Turns a place that may be one past the end of a leaf into a real entry by following the right
// links over empty leaves. Returns a default cursor, the end, when the chain runs out.
TagCursor normalize(TAG4& tag, const CdxNode& leaf, size_t pos)
{
    if (pos < leaf.count())
        return {leaf.offset(), pos};
    uint32_t right = leaf.right;
    for (int hops = 0; right != CdxNode::kNone; ++hops) {
        const CdxNode& n = tag.index->node(right, tag.keyLen());
        // The hop limit ends the walk when damaged links form a circle of empty leaves.
        if (!n.isLeaf() || hops > 1000000)
            throw damagedTag(tag, "has a broken leaf chain");
        if (!n.empty())
            return {right, 0};
        right = n.right;
    }
    return {};
}

// Sets each ancestor's key for `child` to the child's last entry, as far up as it was the last.
void fixMax(std::vector<Step>& path, size_t upto, CdxNode* child, INDEX4& index)
{
    for (size_t d = upto; d-- > 0;) {
        Step& s = path[d];
        // The child must not be empty, or this would wrap; remove and unlinkNode both rule that
        // out before they call.
        size_t last = child->count() - 1;
        s.node->set(s.idx, child->key(last), child->recno(last));
        index.touch(*s.node);
        if (s.idx + 1 != s.node->count())
            break;
        child = s.node;
    }
}

// Moves the front part into a fresh node on the left. The node keeps its offset and its last
// entry, so its parent entry and the link from its right neighbour stay correct and only the left
// side needs repair.
void split(TAG4& tag, CdxNode& node, std::vector<Step>& path, size_t depth)
{
    INDEX4& index = *tag.index;
    unsigned kl = tag.keyLen();
    size_t n = node.count();
    size_t m = n / 2;
    // Half the entries need not be half the bytes in a leaf. The first loop shrinks the front
    // until it fits, the second grows it until the back fits: with 9 entries the cut starts at 4
    // and moves to 3 if entries 0 to 3 are too large together.
    if (node.isLeaf()) {
        while (m > 1 && !node.leafRangeFits(0, m))
            --m;
        while (m + 1 < n && !node.leafRangeFits(m, n))
            ++m;
    }
    CdxNode& fresh = index.newNode(kl, node.isLeaf());
    node.moveFront(m, fresh);
    fresh.left = node.left;
    fresh.right = node.offset();
    // Without this the left neighbour would still point at the node, and a walk to the right would
    // skip the entries that were moved.
    if (node.left != CdxNode::kNone) {
        CdxNode& l = index.node(node.left, kl);
        l.right = fresh.offset();
        index.touch(l);
    }
    node.left = fresh.offset();
    index.touch(node);
    index.touch(fresh);
    size_t freshLast = fresh.count() - 1;
    // A root has no parent to take the new entry, so a new root goes above both halves and the
    // tree gets one level deeper. The root's offset changes, hence the dirty header.
    if (node.isRoot()) {
        node.setRoot(false);
        CdxNode& root = index.newNode(kl, false);
        root.setRoot(true);
        root.insert(0, fresh.key(freshLast), fresh.recno(freshLast), fresh.offset());
        root.insert(1, node.key(node.count() - 1), node.recno(node.count() - 1), node.offset());
        tag.header.root = root.offset();
        tag.headerDirty = true;
        return;
    }
    Step& parent = path[depth - 1];
    parent.node->insert(parent.idx, fresh.key(freshLast), fresh.recno(freshLast), fresh.offset());
    // The fresh node went in ahead of this one, so the step moves on by one to keep pointing at
    // the same child.
    parent.idx += 1;
    index.touch(*parent.node);
    if (!parent.node->fits())
        split(tag, *parent.node, path, depth - 1);
}

// Drops a root with a single child and makes that child the root, repeating while the new root is
// again a branch with one child. The tree gets shallower and the stored root offset changes.
void collapseRoot(TAG4& tag)
{
    INDEX4& index = *tag.index;
    while (true) {
        CdxNode& root = index.node(tag.header.root, tag.keyLen());
        if (root.isLeaf() || root.count() != 1)
            return;
        CdxNode& child = index.node(root.child(0), tag.keyLen());
        child.setRoot(true);
        child.left = CdxNode::kNone;
        child.right = CdxNode::kNone;
        index.touch(child);
        index.freeNode(root.offset());
        tag.header.root = child.offset();
        tag.headerDirty = true;
    }
}

// Takes an emptied node out of the tree: out of its level's chain and out of its parent.
void unlinkNode(TAG4& tag, uint32_t offset, std::vector<Step>& path, size_t depth)
{
    INDEX4& index = *tag.index;
    unsigned kl = tag.keyLen();
    CdxNode& node = index.node(offset, kl);
    // Both links are copied first, because freeNode destroys the node.
    uint32_t left = node.left;
    uint32_t right = node.right;
    index.freeNode(offset);
    if (left != CdxNode::kNone) {
        CdxNode& l = index.node(left, kl);
        l.right = right;
        index.touch(l);
    }
    if (right != CdxNode::kNone) {
        CdxNode& r = index.node(right, kl);
        r.left = left;
        index.touch(r);
    }
    Step& parent = path[depth - 1];
    CdxNode* p = parent.node;
    p->erase(parent.idx);
    index.touch(*p);
    // A branch must not stay empty, so it is taken out one level higher in the same way. That call
    // does the remaining repairs.
    if (p->empty() && !p->isRoot()) {
        unlinkNode(tag, p->offset(), path, depth - 1);
        return;
    }
    if (p->empty()) {
        // The last entry of the tag went: the root becomes an empty leaf.
        index.freeNode(p->offset());
        CdxNode& leaf = index.newNode(kl, true);
        leaf.setRoot(true);
        tag.header.root = leaf.offset();
        tag.headerDirty = true;
        return;
    }
    // True when the erased entry was the last: with 3 entries and idx 2, 2 remain. The branch then
    // ends in a lower entry and its ancestors must be told.
    if (parent.idx == p->count())
        fixMax(path, depth - 1, p, index);
    // Has to come after fixMax, since it can free nodes that path still points to.
    collapseRoot(tag);
}

}  // namespace

// Nothing is before the target, so the descent takes the first child at each branch. normalize
// turns an empty tag into the end cursor.
TagCursor TAG4::first()
{
    size_t pos = 0;
    CdxNode& leaf = descend(
        *this, [](const uint8_t*, uint32_t) { return false; }, nullptr, pos);
    return normalize(*this, leaf, 0);
}

// Everything is before the target, so descend falls back to the last child at each branch and ends
// in the last leaf.
TagCursor TAG4::last()
{
    size_t pos = 0;
    CdxNode& leaf = descend(
        *this, [](const uint8_t*, uint32_t) { return true; }, nullptr, pos);
    if (leaf.empty())
        return {};
    return {leaf.offset(), leaf.count() - 1};
}

TagCursor TAG4::next(TagCursor c)
{
    if (c.atEnd())
        return c;
    const CdxNode& leaf = index->node(c.leaf, keyLen());
    return normalize(*this, leaf, c.pos + 1);
}

// From the end cursor this steps back to the last entry. Stepping back from the first entry also
// gives the end cursor, so a caller that goes on calling starts again from the last entry.
TagCursor TAG4::prev(TagCursor c)
{
    if (c.atEnd())
        return last();
    if (c.pos > 0)
        return {c.leaf, c.pos - 1};
    uint32_t left = index->node(c.leaf, keyLen()).left;
    for (int hops = 0; left != CdxNode::kNone; ++hops) {
        const CdxNode& n = index->node(left, keyLen());
        if (!n.isLeaf() || hops > 1000000)
            throw damagedTag(*this, "has a broken leaf chain");
        if (!n.empty())
            return {left, n.count() - 1};
        left = n.left;
    }
    return {};
}

// Finds the first entry whose leading len bytes are not below k, so a short k works as a prefix:
// "AB" finds the first key starting with AB, or else the next higher one. len must not exceed the
// key length.
TagCursor TAG4::lowerBound(const uint8_t* k, size_t len, uint32_t recno, bool useRecno)
{
    // Record numbers ascend only among entries with the same full key, so they can decide only
    // when the whole key is compared.
    bool tieBreak = useRecno && len == keyLen();
    auto before = [&](const uint8_t* ek, uint32_t er) {
        int c = std::memcmp(ek, k, len);
        return c < 0 || (c == 0 && tieBreak && er < recno);
    };
    size_t pos = 0;
    CdxNode& leaf = descend(*this, before, nullptr, pos);
    return normalize(*this, leaf, pos);
}

// Passes over entries equal to k in the first len bytes, so it lands just after the run that
// lowerBound starts. prev from here gives the last entry of that run, if there is one.
TagCursor TAG4::upperBound(const uint8_t* k, size_t len)
{
    auto before = [&](const uint8_t* ek, uint32_t) { return std::memcmp(ek, k, len) <= 0; };
    size_t pos = 0;
    CdxNode& leaf = descend(*this, before, nullptr, pos);
    return normalize(*this, leaf, pos);
}

// The cursor must not be at the end. It holds only a leaf offset and a place, so after an insert
// or remove in the tag it may stand for another entry.
const uint8_t* TAG4::keyAt(TagCursor c) { return index->node(c.leaf, keyLen()).key(c.pos); }

uint32_t TAG4::recnoAt(TagCursor c) { return index->node(c.leaf, keyLen()).recno(c.pos); }

// Among duplicates this gives the lowest record number. 0 can mean absent because records count
// from 1.
uint32_t TAG4::find(const uint8_t* k)
{
    TagCursor c = lowerBound(k, keyLen(), 0, false);
    if (c.atEnd() || std::memcmp(keyAt(c), k, keyLen()) != 0)
        return 0;
    return recnoAt(c);
}

// The tag's duplicate rule is not applied here, so a caller that must refuse or skip a duplicate
// has to look for the key first.
void TAG4::insert(const uint8_t* k, uint32_t recno)
{
    unsigned kl = keyLen();
    auto before = [&](const uint8_t* ek, uint32_t er) { return compareEntry(ek, er, k, recno, kl) < 0; };
    std::vector<Step> path;
    size_t pos = 0;
    CdxNode& leaf = descend(*this, before, &path, pos);
    leaf.insert(pos, k, recno);
    index->touch(leaf);
    // Must run before split: it relies on the indices in path, which a split makes stale, and
    // split expects the parent's key for this leaf to be right already.
    if (pos + 1 == leaf.count())
        fixMax(path, path.size(), &leaf, *index);
    if (!leaf.fits())
        split(*this, leaf, path, path.size());
}

void TAG4::remove(const uint8_t* k, uint32_t recno)
{
    unsigned kl = keyLen();
    auto before = [&](const uint8_t* ek, uint32_t er) { return compareEntry(ek, er, k, recno, kl) < 0; };
    std::vector<Step> path;
    size_t pos = 0;
    CdxNode& leaf = descend(*this, before, &path, pos);
    // descend gives only the place where the entry would be, so an exact match on key and record
    // is needed before erasing. Otherwise a neighbour's entry would go.
    if (pos == leaf.count() || compareEntry(leaf.key(pos), leaf.recno(pos), k, recno, kl) != 0) {
        throw DbError(e4index, std::string("\"") + index->path() + "\" does not match its table: tag " + name +
                                   " lacks the entry of record " + std::to_string(recno));
    }
    leaf.erase(pos);
    index->touch(leaf);
    // An empty leaf may stay only as the root, where it stands for a tag without entries.
    if (leaf.empty() && !leaf.isRoot()) {
        unlinkNode(*this, leaf.offset(), path, path.size());
        return;
    }
    if (pos == leaf.count() && !leaf.empty())
        fixMax(path, path.size(), &leaf, *index);
}

TagEntries TAG4::walk(std::set<uint32_t>& seen)
{
    dbase::TreeWalker w(*index, keyLen(), seen, "tag " + name);
    return w.run(header.root);
}

// ---- INDEX4 ----

std::unique_ptr<INDEX4> INDEX4::open(DATA4* data, const std::string& path, const std::vector<dbase::DbfField>& fields)
{
    auto index = std::make_unique<INDEX4>();
    index->data = data;
    index->file = dbase::OsFile::openExisting(path);
    index->readDirectory(fields);
    return index;
}

void INDEX4::reload(const std::vector<dbase::DbfField>& fields)
{
    // Must come first, or readDirectory would be served old nodes from the cache in place of the
    // file's present content.
    dropCache();
    readDirectory(fields);
}

void INDEX4::readDirectory(const std::vector<dbase::DbfField>& fields)
{
    // Set before any node is read, because node checks offsets against it.
    fileEnd_ = file.size();
    auto fail = [&](const std::string& why) {
        return DbError(e4index, std::string("\"") + path() + "\" is damaged: " + why);
    };
    if (fileEnd_ < CdxTagHeader::kSize + CdxNode::kSize)
        throw fail("the file is shorter than an index header and one node");
    uint8_t raw[CdxTagHeader::kSize];
    file.readExact(0, raw, sizeof raw, "index header");
    CdxTagHeader dir = CdxTagHeader::parse(raw, 0, path());
    counter = dir.counter;
    // A header covers two pages of node size, and the directory's own header occupies the first
    // two.
    std::set<uint32_t> seen{0, static_cast<uint32_t>(CdxNode::kSize)};
    TagEntries names = dbase::TreeWalker(*this, dir.keyLen, seen, "the tag directory").run(dir.root);
    // Copied before the tag headers join seen; verify adds the headers of the current tags to this
    // set itself.
    directoryPages_ = seen;

    std::vector<std::unique_ptr<TAG4>> fresh;
    for (size_t i = 0; i < names.size(); ++i) {
        std::string name = dbase::trimName(&names.keys[i * names.keyLen], names.keyLen);
        uint32_t offset = names.recnos[i];
        if (!dbase::validTagName(name))
            throw fail("the directory holds an invalid tag name");
        // Added in 64 bits, so an offset close to the 32-bit limit cannot wrap and pass as inside
        // the file.
        if (offset % CdxNode::kSize != 0 || offset + uint64_t(CdxTagHeader::kSize) > fileEnd_)
            throw fail("tag " + name + "'s header lies outside the file");
        if (!seen.insert(offset).second || !seen.insert(offset + static_cast<uint32_t>(CdxNode::kSize)).second)
            throw fail("tag " + name + "'s header overlaps another part of the file");
        file.readExact(offset, raw, sizeof raw, "tag header");
        CdxTagHeader h = CdxTagHeader::parse(raw, offset, path());
        std::unique_ptr<TAG4> tag;
        // A tag whose name is still present keeps its TAG4 object, so a pointer to it stays good
        // across a reload. The move leaves a null in tags, which the loops here skip.
        for (auto& old : tags) {
            if (old && old->name == name)
                tag = std::move(old);
        }
        if (!tag)
            tag = std::make_unique<TAG4>();
        tag->index = this;
        tag->name = name;
        tag->headerOffset = offset;
        tag->header = h;
        tag->headerDirty = false;
        tag->gone = false;
        tag->uniqueCode = dbase::uniqueCodeOf(h);
        try {
            tag->key = dbase::KeyExpression::parse(h.keyExpr, fields);
            tag->filter = dbase::TagFilter::parse(h.forExpr);
        } catch (const DbError& e) {
            throw DbError(e4index, std::string("\"") + path() + "\" cannot be used: tag " + name + ": " + e.what());
        }
        // Stored keys and keys made from records are compared byte for byte, so both must have the
        // same length.
        if (tag->key.length() != h.keyLen) {
            throw fail("tag " + name + " stores keys of " + std::to_string(h.keyLen) + " bytes but \"" + h.keyExpr +
                       "\" makes " + std::to_string(tag->key.length()));
        }
        fresh.push_back(std::move(tag));
    }
    for (auto& old : tags) {
        if (!old)
            continue;
        // Tags that left the directory are marked and set aside, not destroyed, so that a pointer
        // to one still leads to an object that can say it is gone.
        old->gone = true;
        goneTags_.push_back(std::move(old));
    }
    tags = std::move(fresh);
}

// Rebuilds the entries from the records and requires each tree to hold exactly the same ones in
// the same order. Throws at the first tag that differs.
void INDEX4::verify(const dbase::RecordScan& scan)
{
    std::vector<dbase::TagRule> rules;
    for (auto& t : tags)
        rules.push_back({&t->key, &t->filter, t->unique()});
    std::vector<TagEntries> expected = dbase::entriesFor(rules, scan);
    // Tag trees may share no page with the directory's header and nodes or a tag header.
    std::set<uint32_t> seen = directoryPages_;
    for (auto& t : tags) {
        seen.insert(t->headerOffset);
        seen.insert(t->headerOffset + static_cast<uint32_t>(CdxNode::kSize));
    }
    // The same seen set passes through the walks, so a page used by two tags is caught at the
    // second.
    for (size_t i = 0; i < tags.size(); ++i) {
        TAG4& t = *tags[i];
        TagEntries got = t.walk(seen);
        const TagEntries& want = expected[i];
        if (got.keys == want.keys && got.recnos == want.recnos)
            continue;
        // Only looks for the place to report. Records 1, 2, 5 against 1, 2, 4 stop at k = 2,
        // reported as entry 3. If the shorter list matches throughout, k ends at its length and
        // the first surplus entry is named.
        size_t n = std::min(got.size(), want.size());
        size_t k = 0;
        while (k < n && got.recnos[k] == want.recnos[k] &&
               std::memcmp(&got.keys[k * got.keyLen], &want.keys[k * want.keyLen], got.keyLen) == 0)
            ++k;
        std::string where = k < n ? "entry " + std::to_string(k + 1) + " is record " + std::to_string(got.recnos[k]) +
                                        " where record " + std::to_string(want.recnos[k]) + " belongs"
                                  : "the entries differ from entry " + std::to_string(k + 1);
        throw DbError(e4index, std::string("\"") + path() + "\" does not match its table: tag " + t.name + " holds " +
                                   std::to_string(got.size()) + " keys where the records call for " +
                                   std::to_string(want.size()) + "; " + where);
    }
}

dbase::CdxNode& INDEX4::node(uint32_t offset, unsigned keyLen)
{
    auto it = nodes_.find(offset);
    if (it != nodes_.end()) {
        // A cached node was decoded with one key length, so a request with another means two trees
        // claim the page.
        if (it->second->keyLen() != keyLen)
            throw DbError(e4index, std::string("\"") + path() + "\" is damaged: the node at offset " +
                                       std::to_string(offset) + " belongs to two tags");
        return *it->second;
    }
    // A node must start on a page boundary, after the directory's header and wholly inside the
    // file. Offsets come from the file, so this is checked before reading.
    if (offset % CdxNode::kSize != 0 || offset < CdxTagHeader::kSize || offset + uint64_t(CdxNode::kSize) > fileEnd_)
        throw DbError(e4index, std::string("\"") + path() + "\" is damaged: a node offset " + std::to_string(offset) +
                                   " lies outside the file");
    uint8_t page[CdxNode::kSize];
    file.readExact(offset, page, sizeof page, "index node");
    auto n = std::make_unique<CdxNode>(CdxNode::decode(page, offset, keyLen, path()));
    CdxNode& ref = *n;
    nodes_.emplace(offset, std::move(n));
    return ref;
}

dbase::CdxNode& INDEX4::newNode(unsigned keyLen, bool leaf)
{
    uint32_t offset = 0;
    // Pages given up since the cache was last dropped are used again before the file is made
    // longer.
    if (!freePages_.empty()) {
        offset = freePages_.back();
        freePages_.pop_back();
    } else {
        if (fileEnd_ + CdxNode::kSize > 0xFFFFFE00u)
            throw DbError(e4index, std::string("\"") + path() + "\" is full");
        // The page exists only in memory until commit writes it, so fileEnd_ can run ahead of the
        // real file size.
        offset = static_cast<uint32_t>(fileEnd_);
        fileEnd_ += CdxNode::kSize;
    }
    auto n = std::make_unique<CdxNode>(offset, keyLen, leaf);
    CdxNode& ref = *n;
    nodes_[offset] = std::move(n);
    dirty_.insert(offset);
    return ref;
}

// Destroys the node, so references to it end here. It must leave dirty_ too, since commit looks up
// each dirty offset in nodes_ and would throw on a missing one.
void INDEX4::freeNode(uint32_t offset)
{
    nodes_.erase(offset);
    dirty_.erase(offset);
    freePages_.push_back(offset);
}

bool INDEX4::hasChanges() const
{
    if (!dirty_.empty())
        return true;
    // A tag whose root moved counts as changed even when no node is waiting to be written.
    return std::any_of(tags.begin(), tags.end(), [](const std::unique_ptr<TAG4>& t) { return t->headerDirty; });
}

void INDEX4::commit()
{
    if (!hasChanges())
        return;
    // Neighbouring pages go out in one write.
    std::vector<uint8_t> run;
    uint32_t runStart = 0;
    auto flushRun = [&]() {
        if (!run.empty())
            file.writeAll(runStart, run.data(), run.size());
        run.clear();
    };
    for (uint32_t offset : dirty_) {
        // A gap ends the run. With page size P, dirty offsets 4P, 5P and 8P taken in that order
        // give two writes: 2P bytes at 4P and P bytes at 8P.
        if (!run.empty() && runStart + run.size() != offset)
            flushRun();
        if (run.empty())
            runStart = offset;
        size_t at = run.size();
        run.resize(at + CdxNode::kSize);
        nodes_.at(offset)->encode(&run[at]);
    }
    flushRun();
    dirty_.clear();
    // Only the first four header bytes, the root offset, are rewritten, and only after the nodes,
    // so a stored root refers to a page that has been written.
    for (auto& t : tags) {
        if (!t->headerDirty)
            continue;
        uint8_t root[4];
        dbase::putLE32(root, t->header.root);
        file.writeAll(t->headerOffset, root, sizeof root);
        t->headerDirty = false;
    }
    // The step passes over kReplaced and goes to 0 in its place, so an ordinary commit does not
    // produce that value by counting up.
    counter = counter + 1 == kReplaced ? 0 : counter + 1;
    uint8_t c[4];
    dbase::putLE32(c, counter);
    file.writeAll(CdxTagHeader::kCounterOffset, c, sizeof c);
}

// Throws away changes that were not committed and ends references to cached nodes. Only the header
// flags are reset here; reload gets the stored roots back through readDirectory.
void INDEX4::dropCache()
{
    nodes_.clear();
    dirty_.clear();
    freePages_.clear();
    for (auto& t : tags)
        t->headerDirty = false;
    // Goes back to the real size, giving up pages that newNode handed out but commit did not
    // write.
    fileEnd_ = file.size();
}
