// The header of a title file: format version, kind, the offsets of the six tables and the ten
// header string references. Opening it reads the header and opens the six stores.
//
// Header, big-endian: version (16-bit; 1 and 2 store 8-bit text, 3 and above UTF-16), kind
// (16-bit), six table offsets (32-bit, -1 absent), header string references [0] to [8] (32-bit),
// and from version 2 on reference [9] (so the header is 64 bytes in version 1, 68 after).
#pragma once

#include <array>
#include <cstdint>

class BufferedFile;
class RawFile;
class ItemTable;
class WordGroupTable;
class GrammarListTable;
class StringPool;
class SegmentTable;
class ExtraFixedTable;
class RecordStore;

constexpr int16_t kDirectoryWrongKind = 3500;

class TitleFileDirectory {
public:
    static constexpr int kTableCount = 6;
    static constexpr int kHeaderStringCount = 10;

    TitleFileDirectory(int16_t expectedKind, ItemTable& items, WordGroupTable& groups, GrammarListTable& grammar,
                       StringPool& strings, SegmentTable& segments, ExtraFixedTable& extra);

    // Reads the header through file and opens the six stores on tableFile (the same title file).
    // The first failing read or store returns its status; 3500 when kind 1 was expected and the
    // file is of another kind.
    int16_t Open(BufferedFile& file, RawFile* tableFile, RawFile* scratchFile);
    RecordStore& Store(int table) const;

    int16_t mVersion = 2;
    int16_t mKind = 0;
    std::array<int32_t, kTableCount> mTableOffsets{};
    std::array<int32_t, kHeaderStringCount> mHeaderStrings{};

    ItemTable& mItems;
    WordGroupTable& mGroups;
    GrammarListTable& mGrammar;
    StringPool& mStrings;
    SegmentTable& mSegments;
    ExtraFixedTable& mExtra;
    BufferedFile* mFile = nullptr;
    RawFile* mScratchFile = nullptr;

private:
    int16_t mExpectedKind;
};
