// The six tables of a title file and the string-pool helpers. Each table class only fixes how its
// records are converted from the file's big-endian layout; framing and lookup are the stores'.
#pragma once

#include "QVData/RecordStore.h"

#include <cstdint>

// Item types of table 0.
constexpr int16_t kItemWord = 0;
constexpr int16_t kItemPunctuation = 1;
constexpr int16_t kItemOtherText = 2;
constexpr int16_t kItemSpace = 3;
constexpr int16_t kItemParagraph = 4;
constexpr int16_t kItemValue = 10;

// Table 0: one record per item, converted by item type.
class ItemTable : public KeyedRecordStore {
public:
    using KeyedRecordStore::KeyedRecordStore;
    // The item's type alone, from the first two bytes of its record.
    int16_t GetItemType(int32_t number, int16_t& type);

protected:
    void Convert(unsigned char* buffer, int32_t length) override;
};

// Table 1: a group's note reference, then the item numbers of its words.
class WordGroupTable : public KeyedRecordStore {
public:
    using KeyedRecordStore::KeyedRecordStore;

protected:
    void Convert(unsigned char* buffer, int32_t length) override;
};

// Table 2: the string references of a word's grammar entries.
class GrammarListTable : public KeyedRecordStore {
public:
    using KeyedRecordStore::KeyedRecordStore;

protected:
    void Convert(unsigned char* buffer, int32_t length) override;
};

// Table 3: the string pool; records are raw bytes (UTF-16 units low byte first from version 3 on,
// 8-bit text before).
class StringPool : public KeyedRecordStore {
public:
    using KeyedRecordStore::KeyedRecordStore;

protected:
    void Convert(unsigned char*, int32_t) override {}
};

// Tables 4 and 5: 10-byte records of first item (32-bit), item count (16-bit) and a string
// reference (32-bit).
class SegmentTable : public FixedRecordStore {
public:
    static constexpr int32_t kRecordSize = 10;
    explicit SegmentTable(PageCache& cache) : FixedRecordStore(cache, kRecordSize) {}

protected:
    void Convert(unsigned char* buffer, int32_t length) override;
};

class ExtraFixedTable : public SegmentTable {
public:
    using SegmentTable::SegmentTable;
};

// A segment record as the segment table converts it.
struct SegmentRecord {
    int32_t firstItem = 0;
    int16_t itemCount = 0;
    int32_t translation = -1;
};
// Reads segment number's record; the store's status.
int16_t ReadSegmentRecord(SegmentTable& table, int32_t number, SegmentRecord& record);

// Immediate strings: a negative reference other than -1 holds up to four bytes itself, lowest
// byte first; -2147483648 is empty. Writes the bytes and a zero byte into out (room for 5) and
// returns the length up to the first zero byte.
int32_t DecodeImmediateString(int32_t reference, unsigned char out[5]);

// A pool string's length and stream position; for an immediate string its length and position -1.
int16_t GetPoolStringSize(StringPool& pool, int32_t reference, int32_t& length, int32_t& position);
// Reads a pool string into buffer (room bytes); an immediate string's bytes are followed by a zero
// byte. kStoreRecordTooLong when it does not fit.
int16_t ReadPoolString(StringPool& pool, int32_t reference, void* buffer, int32_t room);

// Numbers in converted records are in the machine's own order; these read them at a byte offset.
int16_t RecordInt16(const unsigned char* record, int32_t offset);
int32_t RecordInt32(const unsigned char* record, int32_t offset);
