/*
 * Holds one index tree node as parallel arrays of whole keys, record numbers and, in interior
 * nodes, child offsets, and converts it to its 512 bytes and back. A leaf is stored compressed, so
 * its size depends on neighbouring keys and on its largest record number; the editing methods keep
 * running totals of both, and fits answers from them. Nothing here splits a node: a caller that
 * edits one has to bring it to a size that fits before encode. decode checks counts and bounds
 * before it copies keys out of a page and rejects one that contradicts itself.
 */
#include "dbase/CdxNode.h"

#include "dbase/ByteOrder.h"
#include "dbase/DbError.h"
#include "dbase/d4all.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace dbase {

namespace {

constexpr size_t kLeafHeader = 24;
constexpr size_t kLeafSpace = CdxNode::kSize - kLeafHeader;
constexpr size_t kInteriorHeader = 12;
constexpr uint8_t kTrailByte = ' ';

// Counts the bits needed to hold a value, at least 1 even for 0; 10 needs 4. The limit of 32 also
// keeps the shift below the width of the type.
unsigned bitsFor(uint32_t value)
{
    unsigned bits = 1;
    while (bits < 32 && (value >> bits) != 0)
        ++bits;
    return bits;
}

// How one leaf entry divides its bits; the trail count gets the same width as the duplicate count.
struct LeafLayout {
    unsigned recBits;
    unsigned dupBits;
    unsigned bytes;
};

// Picks the smallest whole number of bytes, at least 3, that holds the record number and both
// counts, then gives the spare bits to the record number. With 10-byte keys and record 1000 that
// is 10 + 4 + 4 = 18 bits, so 3 bytes with 16 record bits; record 70000 needs 25 bits, so 4 bytes
// with 24.
LeafLayout leafLayout(unsigned keyLen, uint32_t maxRecno)
{
    LeafLayout l{};
    l.dupBits = bitsFor(keyLen);
    unsigned need = bitsFor(maxRecno) + 2 * l.dupBits;
    l.bytes = std::max(3u, (need + 7) / 8);
    l.recBits = std::min(32u, l.bytes * 8 - 2 * l.dupBits);
    return l;
}

unsigned trailingBlanks(const uint8_t* key, unsigned keyLen)
{
    unsigned n = 0;
    while (n < keyLen && key[keyLen - 1 - n] == kTrailByte)
        ++n;
    return n;
}

unsigned sharedPrefix(const uint8_t* a, const uint8_t* b, unsigned keyLen)
{
    unsigned n = 0;
    while (n < keyLen && a[n] == b[n])
        ++n;
    return n;
}

// A shift by the full 64 bits is undefined, hence the separate case.
uint64_t mask(unsigned bits) { return bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1; }

}  // namespace

CdxNode::CdxNode(uint32_t offset, unsigned keyLen, bool leaf)
    : offset_(offset), keyLen_(keyLen), attr_(leaf ? kLeaf : 0)
{
}

// The shared prefix is capped at the part before the trailing blanks, so no byte is left out
// twice. A 10-byte key "AB" after an equal key shares 10 bytes and has 8 blanks; the cap makes the
// prefix 2 and the stored length 0.
unsigned CdxNode::storedAt(size_t i) const
{
    unsigned trail = trailingBlanks(key(i), keyLen_);
    unsigned dup = i == 0 ? 0 : sharedPrefix(key(i), key(i - 1), keyLen_);
    return keyLen_ - std::min(dup, keyLen_ - trail) - trail;
}

// Rebuilds both totals from the arrays after a bulk change. Interior nodes leave them at 0, as
// their size follows from the entry count alone.
void CdxNode::recount()
{
    keyBytes_ = 0;
    maxRecno_ = 0;
    if (!isLeaf())
        return;
    for (size_t i = 0; i < count(); ++i) {
        keyBytes_ += storedAt(i);
        maxRecno_ = std::max(maxRecno_, recnos_[i]);
    }
}

// The key must not point into this node's own keys, which move during the insertion.
void CdxNode::insert(size_t i, const uint8_t* key, uint32_t recno, uint32_t child)
{
    // A leaf keeps its encoded size up to date: only the new entry and the one after it change.
    bool leaf = isLeaf();
    // The entry now at i is about to get a new predecessor, so its old share is taken off here and
    // its new one added once the key is in place.
    if (leaf && i < count())
        keyBytes_ -= storedAt(i);
    keys_.insert(keys_.begin() + static_cast<ptrdiff_t>(i * keyLen_), key, key + keyLen_);
    recnos_.insert(recnos_.begin() + static_cast<ptrdiff_t>(i), recno);
    if (!leaf) {
        children_.insert(children_.begin() + static_cast<ptrdiff_t>(i), child);
        return;
    }
    keyBytes_ += storedAt(i);
    if (i + 1 < count())
        keyBytes_ += storedAt(i + 1);
    maxRecno_ = std::max(maxRecno_, recno);
}

// Both the entry and its successor are taken off the total first, because the successor's shared
// prefix is measured against the key that goes.
void CdxNode::erase(size_t i)
{
    bool leaf = isLeaf();
    uint32_t gone = recnos_[i];
    if (leaf) {
        keyBytes_ -= storedAt(i);
        if (i + 1 < count())
            keyBytes_ -= storedAt(i + 1);
    }
    auto k = keys_.begin() + static_cast<ptrdiff_t>(i * keyLen_);
    keys_.erase(k, k + keyLen_);
    recnos_.erase(recnos_.begin() + static_cast<ptrdiff_t>(i));
    if (!leaf) {
        children_.erase(children_.begin() + static_cast<ptrdiff_t>(i));
        return;
    }
    if (i < count())
        keyBytes_ += storedAt(i);
    // The whole list is searched only when the largest record number itself was removed.
    if (gone == maxRecno_)
        maxRecno_ = recnos_.empty() ? 0 : *std::max_element(recnos_.begin(), recnos_.end());
}

// An interior entry is overwritten in place and keeps its child. In a leaf the change goes through
// erase and insert, so that the totals and the following entry's prefix stay right.
void CdxNode::set(size_t i, const uint8_t* key, uint32_t recno)
{
    if (!isLeaf()) {
        std::memcpy(keys_.data() + i * keyLen_, key, keyLen_);
        recnos_[i] = recno;
        return;
    }
    erase(i);
    insert(i, key, recno);
}

// Both nodes must be of the same kind and have the same key length. The neighbour links are left
// to the caller.
void CdxNode::moveFront(size_t n, CdxNode& to)
{
    for (size_t i = 0; i < n; ++i)
        to.insert(to.count(), key(i), recno(i), isLeaf() ? 0 : child(i));
    keys_.erase(keys_.begin(), keys_.begin() + static_cast<ptrdiff_t>(n * keyLen_));
    recnos_.erase(recnos_.begin(), recnos_.begin() + static_cast<ptrdiff_t>(n));
    if (!isLeaf())
        children_.erase(children_.begin(), children_.begin() + static_cast<ptrdiff_t>(n));
    // The first remaining entry has lost its predecessor and now stores its shared bytes itself,
    // so the totals are worked out anew.
    recount();
}

// Measures a range as if it were a leaf of its own: the first key shares nothing, and the entry
// width follows the largest record number inside the range, not in the whole node.
size_t CdxNode::leafBytes(size_t from, size_t to) const
{
    uint32_t maxRecno = 0;
    size_t keyBytes = 0;
    for (size_t i = from; i < to; ++i) {
        maxRecno = std::max(maxRecno, recnos_[i]);
        unsigned trail = trailingBlanks(key(i), keyLen_);
        unsigned dup = i == from ? 0 : sharedPrefix(key(i), key(i - 1), keyLen_);
        dup = std::min(dup, keyLen_ - trail);
        keyBytes += keyLen_ - dup - trail;
    }
    return (to - from) * leafLayout(keyLen_, maxRecno).bytes + keyBytes;
}

bool CdxNode::fits() const
{
    if (!isLeaf())
        return count() <= interiorCapacity(keyLen_);
    return count() * leafLayout(keyLen_, maxRecno_).bytes + keyBytes_ <= kLeafSpace;
}

bool CdxNode::leafRangeFits(size_t from, size_t to) const { return leafBytes(from, to) <= kLeafSpace; }

// One large record number widens every entry of the run, not just its own, so each step prices all
// k + 1 entries at the new width. The result is 1 even when n is 0.
size_t CdxNode::leafEntriesThatFit(const uint8_t* keys, const uint32_t* recnos, size_t n, unsigned keyLen)
{
    // Grows the run while it fits; the entry size depends on the largest record number so far.
    uint32_t maxRecno = 0;
    size_t keyBytes = 0;
    size_t k = 0;
    for (; k < n; ++k) {
        const uint8_t* key = keys + k * keyLen;
        uint32_t m = std::max(maxRecno, recnos[k]);
        unsigned trail = trailingBlanks(key, keyLen);
        unsigned dup = k == 0 ? 0 : sharedPrefix(key, key - keyLen, keyLen);
        dup = std::min(dup, keyLen - trail);
        size_t kb = keyBytes + keyLen - dup - trail;
        if ((k + 1) * leafLayout(keyLen, m).bytes + kb > kLeafSpace)
            break;
        maxRecno = m;
        keyBytes = kb;
    }
    return std::max<size_t>(k, 1);
}

// The page must have room for 512 bytes, and fits() must hold, because the entries and the keys
// grow towards each other without a check between them.
void CdxNode::encode(uint8_t* page) const
{
    std::memset(page, 0, kSize);
    putLE16(page, attr_);
    putLE16(page + 2, static_cast<uint16_t>(count()));
    putLE32(page + 4, left);
    putLE32(page + 8, right);
    if (!isLeaf()) {
        uint8_t* p = page + kInteriorHeader;
        for (size_t i = 0; i < count(); ++i) {
            std::memcpy(p, key(i), keyLen_);
            putBE32(p + keyLen_, recnos_[i]);
            putBE32(p + keyLen_ + 4, children_[i]);
            p += keyLen_ + 8;
        }
        return;
    }
    uint32_t maxRecno = 0;
    for (uint32_t r : recnos_)
        maxRecno = std::max(maxRecno, r);
    LeafLayout l = leafLayout(keyLen_, maxRecno);
    putLE32(page + 14, static_cast<uint32_t>(mask(l.recBits)));
    page[18] = static_cast<uint8_t>(mask(l.dupBits));
    page[19] = static_cast<uint8_t>(mask(l.dupBits));
    page[20] = static_cast<uint8_t>(l.recBits);
    page[21] = static_cast<uint8_t>(l.dupBits);
    page[22] = static_cast<uint8_t>(l.dupBits);
    page[23] = static_cast<uint8_t>(l.bytes);
    size_t keyEnd = kSize;
    uint8_t* entry = page + kLeafHeader;
    for (size_t i = 0; i < count(); ++i) {
        unsigned trail = trailingBlanks(key(i), keyLen_);
        unsigned dup = i == 0 ? 0 : sharedPrefix(key(i), key(i - 1), keyLen_);
        dup = std::min(dup, keyLen_ - trail);
        unsigned stored = keyLen_ - dup - trail;
        keyEnd -= stored;
        std::memcpy(page + keyEnd, key(i) + dup, stored);
        // With 16 record bits and 4 duplicate bits, record 5 with 2 shared bytes and 3 blanks
        // packs to 0x320005, stored as 05 00 32.
        uint64_t v = recnos_[i] | (uint64_t(dup) << l.recBits) | (uint64_t(trail) << (l.recBits + l.dupBits));
        for (unsigned b = 0; b < l.bytes; ++b)
            entry[b] = static_cast<uint8_t>(v >> (8 * b));
        entry += l.bytes;
    }
    size_t used = static_cast<size_t>(entry - page) - kLeafHeader + (kSize - keyEnd);
    // This count must equal the gap between the last entry and the lowest key, which decode
    // compares.
    putLE16(page + 12, static_cast<uint16_t>(used <= kLeafSpace ? kLeafSpace - used : 0));
}

CdxNode CdxNode::decode(const uint8_t* page, uint32_t offset, unsigned keyLen, const char* path)
{
    auto fail = [&](const std::string& why) {
        return DbError(e4index, std::string("\"") + path + "\" is damaged: the node at offset " +
                                    std::to_string(offset) + " " + why);
    };
    uint16_t attr = getLE16(page);
    if (attr > (kRoot | kLeaf))
        throw fail("has unknown attributes " + std::to_string(attr));
    CdxNode node(offset, keyLen, (attr & kLeaf) != 0);
    node.attr_ = attr;
    size_t n = getLE16(page + 2);
    node.left = getLE32(page + 4);
    node.right = getLE32(page + 8);
    node.keys_.reserve(n * keyLen);
    node.recnos_.reserve(n);

    if (!node.isLeaf()) {
        if (n > interiorCapacity(keyLen))
            throw fail("holds more keys than fit");
        node.children_.reserve(n);
        const uint8_t* p = page + kInteriorHeader;
        for (size_t i = 0; i < n; ++i) {
            node.keys_.insert(node.keys_.end(), p, p + keyLen);
            node.recnos_.push_back(getBE32(p + keyLen));
            node.children_.push_back(getBE32(p + keyLen + 4));
            p += keyLen + 8;
        }
        return node;
    }

    // The widths are taken from the page instead of being computed by leafLayout, so leaves packed
    // with other widths can be read too.
    unsigned recBits = page[20];
    unsigned dupBits = page[21];
    unsigned trailBits = page[22];
    unsigned bytes = page[23];
    // At most 8 bytes per entry, so that one fits the 64-bit value it is unpacked into.
    if (bytes < 1 || bytes > 8 || recBits < 1 || recBits > 32 || dupBits > 16 || trailBits > 16 ||
        recBits + dupBits + trailBits > bytes * 8)
        throw fail("has an impossible entry layout");
    if (n * bytes > kLeafSpace)
        throw fail("holds more entries than fit");
    // The header's own account of the layout must agree with it.
    if (getLE32(page + 14) != mask(recBits))
        throw fail("has a record-number mask that does not match its bit count");
    // Carries each key over to the next one, whose shared bytes are then already in place.
    std::vector<uint8_t> previous(keyLen, kTrailByte);
    size_t keyPos = kSize;
    size_t entriesEnd = kLeafHeader + n * bytes;
    const uint8_t* entry = page + kLeafHeader;
    for (size_t i = 0; i < n; ++i) {
        uint64_t v = 0;
        for (unsigned b = 0; b < bytes; ++b)
            v |= uint64_t(entry[b]) << (8 * b);
        entry += bytes;
        auto recno = static_cast<uint32_t>(v & mask(recBits));
        auto dup = static_cast<unsigned>((v >> recBits) & mask(dupBits));
        auto trail = static_cast<unsigned>((v >> (recBits + dupBits)) & mask(trailBits));
        // Counts above the key length would make the stored length wrap round, and the first key
        // has no predecessor to share with.
        if (dup + trail > keyLen || (i == 0 && dup != 0))
            throw fail("has an entry with impossible counts");
        unsigned stored = keyLen - dup - trail;
        // Compared by addition, since subtracting first could take keyPos below zero.
        if (keyPos < entriesEnd + stored)
            throw fail("has keys overlapping its entries");
        keyPos -= stored;
        std::memcpy(previous.data() + dup, page + keyPos, stored);
        std::memset(previous.data() + dup + stored, kTrailByte, trail);
        node.keys_.insert(node.keys_.end(), previous.begin(), previous.end());
        node.recnos_.push_back(recno);
    }
    if (getLE16(page + 12) != keyPos - entriesEnd)
        throw fail("counts free space that it does not have");
    // The arrays were filled directly, without insert, so the totals are still zero here.
    node.recount();
    return node;
}

}  // namespace dbase
