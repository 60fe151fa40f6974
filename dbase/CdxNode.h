// One 512-byte node of a compact index tree, decoded.
//
// Interior node: attributes (2), key count (2), left and right neighbours (4 + 4), then per key
// the whole key, the record number (4, big-endian) and the child node's offset (4, big-endian).
// An interior key is the greatest key of its child.
//
// Leaf node: attributes, key count, neighbours as above, free bytes (2), the record-number mask
// (4), the duplicate and trail masks (1 + 1), the bit counts of record number, duplicate and
// trail count (1 + 1 + 1) and the bytes per entry (1); from offset 24 the entries, each packing
// record number, duplicate count (bytes shared with the previous key) and trail count (trailing
// blanks left out); the remaining key bytes are packed from the end of the node backwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dbase {

class CdxNode {
public:
    static constexpr size_t kSize = 512;
    static constexpr uint16_t kRoot = 1;
    static constexpr uint16_t kLeaf = 2;
    static constexpr uint32_t kNone = 0xFFFFFFFF;

    CdxNode(uint32_t offset, unsigned keyLen, bool leaf);

    uint32_t offset() const { return offset_; }
    unsigned keyLen() const { return keyLen_; }
    bool isLeaf() const { return (attr_ & kLeaf) != 0; }
    bool isRoot() const { return (attr_ & kRoot) != 0; }
    void setRoot(bool root) { attr_ = static_cast<uint16_t>(root ? (attr_ | kRoot) : (attr_ & ~kRoot)); }

    uint32_t left = kNone;
    uint32_t right = kNone;

    size_t count() const { return recnos_.size(); }
    bool empty() const { return recnos_.empty(); }
    const uint8_t* key(size_t i) const { return keys_.data() + i * keyLen_; }
    uint32_t recno(size_t i) const { return recnos_[i]; }
    uint32_t child(size_t i) const { return children_[i]; }

    void insert(size_t i, const uint8_t* key, uint32_t recno, uint32_t child = 0);
    void erase(size_t i);
    void set(size_t i, const uint8_t* key, uint32_t recno);
    // Moves entries [0, n) into `to` (appended there) and removes them here.
    void moveFront(size_t n, CdxNode& to);

    // Whether the node, encoded, fits its 512 bytes.
    bool fits() const;
    // How many entries of an interior node fit.
    static size_t interiorCapacity(unsigned keyLen) { return (kSize - 12) / (keyLen + 8); }
    // Whether entries [from, to) would fit one leaf.
    bool leafRangeFits(size_t from, size_t to) const;
    // How many of the n entries given fit one leaf, at least 1.
    static size_t leafEntriesThatFit(const uint8_t* keys, const uint32_t* recnos, size_t n, unsigned keyLen);

    void encode(uint8_t* page) const;
    // Throws e4index (naming `path`) for a node that cannot be sound.
    static CdxNode decode(const uint8_t* page, uint32_t offset, unsigned keyLen, const char* path);

private:
    size_t leafBytes(size_t from, size_t to) const;
    // A leaf entry's key bytes as encoded: the key less the bytes shared with the previous key
    // and the trailing blanks.
    unsigned storedAt(size_t i) const;
    void recount();

    uint32_t offset_;
    unsigned keyLen_;
    uint16_t attr_;
    std::vector<uint8_t> keys_;
    std::vector<uint32_t> recnos_;
    std::vector<uint32_t> children_;
    // For a leaf: the encoded key bytes and the largest record number, kept as entries change.
    size_t keyBytes_ = 0;
    uint32_t maxRecno_ = 0;
};

}  // namespace dbase
