// The 1024-byte header of one tag of a compound index, and of the index's tag directory (a tag
// whose keys are the tag names and whose record numbers are the offsets of the tag headers).
//
//   0  root node offset          4  free node list (unused here)   8  change counter
//  12  key length (2)           14  options: 1 unique, 8 has FOR, 32 compact, 64 compound,
//                                   128 tag directory
//  15  signature                16  header and node sizes (1024, 512)
// 480  "U4" and the engine's unique code (r4unique, r4uniqueContinue, e4unique) of a unique tag;
//      other engines leave this reserved area alone
// 502  descending (2)           504 FOR expression position (2), 506 its length (2)
// 508  key expression position  510 its length (2), each length counting the closing zero
// 512  the key expression, then the FOR expression, as text
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dbase {

struct CdxTagHeader {
    static constexpr size_t kSize = 1024;
    static constexpr uint8_t kUnique = 0x01;
    static constexpr uint8_t kHasFor = 0x08;
    static constexpr uint8_t kCompact = 0x20;
    static constexpr uint8_t kCompound = 0x40;
    static constexpr uint8_t kDirectory = 0x80;
    static constexpr size_t kCounterOffset = 8;

    uint32_t root = 0;
    uint32_t counter = 0;
    uint16_t keyLen = 0;
    uint8_t options = kCompact | kCompound;
    bool descending = false;
    int uniqueCode = 0;  // the engine's behaviour for duplicates; 0 when the file does not say
    std::string keyExpr;
    std::string forExpr;

    bool unique() const { return (options & kUnique) != 0; }

    // Throws e4index naming `path` and the header's offset.
    static CdxTagHeader parse(const uint8_t* data, uint32_t offset, const char* path);
    void build(uint8_t* data) const;
};

}  // namespace dbase
