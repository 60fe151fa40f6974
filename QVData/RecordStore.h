// The record stores of a title file: each table is read through page caches that belong to the
// title document. A keyed store has an index stream of 32-bit record starts followed by a data
// stream (a record runs to the next record's start); a fixed store has one stream of equal-sized
// records. Reading converts a record's big-endian fields to numbers in the table's own layout.
//
// Statuses are 16-bit: 0 success, the page cache's 1000 to 1004 (see PageCache.h), the raw file's
// codes, 2000 for changes a store cannot make, and kStoreRecordTooLong when a record does not fit
// the reader's buffer. A record number outside the table, or a record whose index places it
// outside the data stream, gives 1001 without touching the caches, so one bad request never
// leaves the table failed.
#pragma once

#include "QVData/PageCache.h"

#include <cstdint>

class RawFile;

constexpr int16_t kStoreCannotChange = 2000;
constexpr int16_t kStoreRecordTooLong = 2001;

class RecordStore {
public:
    virtual ~RecordStore() = default;

    // Opens the store's streams at the table offset (-1: an absent, empty table); start is what the
    // opener has read of the file's start (see PageCache::OpenAt).
    virtual int16_t Open(RawFile* file, RawFile* scratchFile, int32_t tableOffset, const FileStart& start) = 0;
    virtual int16_t Close() = 0;
    virtual int32_t GetCount() = 0;
    // Reads record number whole into buffer, converted; kStoreRecordTooLong when it is longer than
    // room (nothing is copied). length gets the record's length.
    virtual int16_t ReadRecord(int32_t number, void* buffer, int32_t room, int32_t& length);
    virtual int16_t GetRecordPlace(int32_t number, int32_t& length, int32_t& position) = 0;
    // The number of the first record whose stored bytes equal the key; -1 when none.
    virtual int16_t FindRecord(const void* key, int32_t keyLength, int32_t& number);
    // Adds delta to the release priority of each cache, clamped to 0..3.
    virtual void AdjustPriority(int16_t delta) = 0;
    virtual int32_t GetDataSize() = 0;
    // What writing the streams out would take: the data plus 4 bytes per stream.
    virtual int32_t GetFileSize() = 0;
    // Reads bytes at a data-stream position and converts them from big-endian in the table's layout.
    virtual int16_t ReadAt(int32_t position, void* buffer, int32_t length);

protected:
    // The stream that holds the records.
    virtual PageCache& DataCache() = 0;
    // Converts a record read into buffer from the file's big-endian layout.
    virtual void Convert(unsigned char* buffer, int32_t length) = 0;
    static void AdjustCachePriority(PageCache& cache, int16_t delta);
};

class KeyedRecordStore : public RecordStore {
public:
    KeyedRecordStore(PageCache& indexCache, PageCache& dataCache);

    int16_t Open(RawFile* file, RawFile* scratchFile, int32_t tableOffset, const FileStart& start) override;
    int16_t Close() override;
    int32_t GetCount() override;
    int16_t GetRecordPlace(int32_t number, int32_t& length, int32_t& position) override;
    void AdjustPriority(int16_t delta) override;
    int32_t GetDataSize() override;
    int32_t GetFileSize() override;

protected:
    PageCache& DataCache() override { return mData; }

    PageCache& mIndex;
    PageCache& mData;
    // The record located last.
    int32_t mLastNumber = -1;
    int32_t mLastLength = 0;
    int32_t mLastPosition = 0;
};

class FixedRecordStore : public RecordStore {
public:
    FixedRecordStore(PageCache& cache, int32_t recordSize);

    int16_t Open(RawFile* file, RawFile* scratchFile, int32_t tableOffset, const FileStart& start) override;
    int16_t Close() override;
    int32_t GetCount() override;
    int16_t GetRecordPlace(int32_t number, int32_t& length, int32_t& position) override;
    void AdjustPriority(int16_t delta) override;
    int32_t GetDataSize() override;
    int32_t GetFileSize() override;

protected:
    PageCache& DataCache() override { return mCache; }

    PageCache& mCache;
    int32_t mRecordSize;
};
