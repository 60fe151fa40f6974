// The header of a title file: format version, kind, the offsets of the six tables and the ten
// header string references. Opening it reads the file's start once, for the header and the
// stream lengths that lie within it (the file keeps those bytes for the stores' first pages), looks
// at the file once for its size and time, and opens the six stores on the same file.
//
// Header, big-endian: version (16-bit; 1 and 2 store 8-bit text, 3 and above UTF-16), kind
// (16-bit), six table offsets (32-bit, -1 absent), header string references [0] to [8] (32-bit),
// and from version 2 on reference [9] (so the header is 64 bytes in version 1, 68 after).
#pragma once

#include "foundation/RawFile.h"

#include <array>
#include <cstdint>
#include <optional>

struct FileStart;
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
    // The title's start is read in one go: its header and, in a small title, the lengths of all its
    // streams. As much as one buffer of the buffered reader takes.
    static constexpr int32_t kStartBytes = 8192;

    TitleFileDirectory(int16_t expectedKind, ItemTable& items, WordGroupTable& groups, GrammarListTable& grammar,
                       StringPool& strings, SegmentTable& segments, ExtraFixedTable& extra);

    // Reads the header of tableFile and opens the six stores on it; with no open file, the stores
    // open empty. The first failing read or store returns its status: -1 when the file ends
    // within the header (the field it cuts reads as 0), 3002 when the read fails; 3500 when kind
    // 1 was expected and the file is of another kind.
    int16_t Open(RawFile* tableFile, RawFile* scratchFile);
    RecordStore& Store(int table) const;
    // What the last Open's look at the file told of its size and last change; none when the open
    // failed before it or the look failed.
    const std::optional<RawFileStatus>& FileStatus() const { return mFileStatus; }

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
    RawFile* mScratchFile = nullptr;

private:
    // The header's fields from the bytes read of the file's start.
    int16_t ReadHeader(const FileStart& start);

    int16_t mExpectedKind;
    std::optional<RawFileStatus> mFileStatus;
};
