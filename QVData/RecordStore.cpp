/*
 * Finds numbered records in paged streams and reads them. GetRecordPlace turns a number into a
 * length and a position, and ReadAt fetches the bytes there and passes them through Convert. Keyed
 * stores take the positions from an index stream of big-endian starts, while fixed stores multiply
 * the number by the record size. A status of 0 means success, and failures of the caches are
 * handed up to the caller. A store must be opened before lookups, because its record count comes
 * from the stream's length.
 */
#include "QVData/RecordStore.h"

#include <algorithm>
#include <vector>

int16_t RecordStore::ReadRecord(int32_t number, void* buffer, int32_t room, int32_t& length)
{
    int32_t position = 0;
    length = 0;
    const int16_t status = GetRecordPlace(number, length, position);
    if (status != 0)
        return status;
    // The buffer stays untouched here, but length already holds the record's full size, so the
    // caller can see how much room it needs.
    if (length > room)
        return kStoreRecordTooLong;
    return ReadAt(position, buffer, length);
}

int16_t RecordStore::ReadAt(int32_t position, void* buffer, int32_t length)
{
    const int16_t status = DataCache().Read(position, buffer, length);
    if (status == 0)
        Convert(static_cast<unsigned char*>(buffer), length);
    return status;
}

int16_t RecordStore::FindRecord(const void* key, int32_t keyLength, int32_t& number)
{
    number = -1;
    const int32_t count = GetCount();
    std::vector<unsigned char> bytes;
    for (int32_t i = 0; i < count; ++i) {
        int32_t length = 0;
        int32_t position = 0;
        int16_t status = GetRecordPlace(i, length, position);
        if (status != 0)
            return status;
        if (length != keyLength)
            continue;
        bytes.resize(static_cast<size_t>(length));
        // This reads the stored bytes without Convert, so the key must be in the stored byte
        // order. The first match wins; without one the status is still 0 and number stays -1.
        status = DataCache().Read(position, bytes.data(), length);
        if (status != 0)
            return status;
        if (std::equal(bytes.begin(), bytes.end(), static_cast<const unsigned char*>(key))) {
            number = i;
            return 0;
        }
    }
    return 0;
}

void RecordStore::AdjustCachePriority(PageCache& cache, int16_t delta)
{
    const int priority = std::clamp(cache.Priority() + delta, 0, 3);
    cache.SetPriority(static_cast<int16_t>(priority));
}

// ---- keyed stores ----

KeyedRecordStore::KeyedRecordStore(PageCache& indexCache, PageCache& dataCache) : mIndex(indexCache), mData(dataCache)
{
}

int16_t KeyedRecordStore::Open(RawFile* file, RawFile* scratchFile, int32_t tableOffset, const FileStart& start)
{
    // The remembered place belongs to the stream opened before and must not answer for the new
    // one.
    mLastNumber = -1;
    int16_t status = mIndex.OpenAt(file, scratchFile, PageCache::kDefaultExponent, tableOffset, start);
    if (status != 0)
        return status;
    // The data stream follows the index, which takes 4 bytes besides its content: a table at 100
    // with an index of 12 bytes puts the data at 116. An offset of -1 is passed on as it is.
    const int32_t dataOffset = tableOffset == -1 ? -1 : tableOffset + 4 + mIndex.GetLength();
    return mData.OpenAt(file, scratchFile, PageCache::kDefaultExponent, dataOffset, start);
}

int16_t KeyedRecordStore::Close()
{
    mLastNumber = -1;
    // Both caches are closed even if the first fails; the index's failure is the one reported.
    const int16_t index = mIndex.Close();
    const int16_t data = mData.Close();
    return index != 0 ? index : data;
}

int32_t KeyedRecordStore::GetCount() { return mIndex.GetLength() / 4; }

int16_t KeyedRecordStore::GetRecordPlace(int32_t number, int32_t& length, int32_t& position)
{
    // The test for 0 or more keeps a request for -1 from matching the reset value.
    if (number == mLastNumber && number >= 0) {
        length = mLastLength;
        position = mLastPosition;
        return 0;
    }
    if (number < 0 || number >= GetCount())
        return kCacheOutsideStream;
    int32_t start = 0;
    int16_t status = mIndex.ReadInt32BE(4 * number, start);
    if (status != 0)
        return status;
    // A record ends where the next one starts, and the last one at the end of the data: starts 0,
    // 10, 25 with 40 bytes of data give record 1 a length of 15 and record 2 also 15.
    int32_t end = mData.GetLength();
    if (number + 1 < GetCount()) {
        status = mIndex.ReadInt32BE(4 * number + 4, end);
        if (status != 0)
            return status;
    }
    // An index that places a record outside the data stream, or ends it before its start.
    if (start < 0 || start > end || end > mData.GetLength())
        return kCacheOutsideStream;
    length = end - start;
    position = start;
    mLastNumber = number;
    mLastLength = length;
    mLastPosition = position;
    return 0;
}

void KeyedRecordStore::AdjustPriority(int16_t delta)
{
    AdjustCachePriority(mIndex, delta);
    AdjustCachePriority(mData, delta);
}

int32_t KeyedRecordStore::GetDataSize() { return mIndex.GetLength() + mData.GetLength(); }

int32_t KeyedRecordStore::GetFileSize() { return GetDataSize() + 8; }

// ---- fixed stores ----

FixedRecordStore::FixedRecordStore(PageCache& cache, int32_t recordSize) : mCache(cache), mRecordSize(recordSize) {}

int16_t FixedRecordStore::Open(RawFile* file, RawFile* scratchFile, int32_t tableOffset, const FileStart& start)
{
    return mCache.OpenAt(file, scratchFile, PageCache::kDefaultExponent, tableOffset, start);
}

int16_t FixedRecordStore::Close() { return mCache.Close(); }

// Only whole records count: 50 bytes with a record size of 20 give 2. The record size must not be
// 0.
int32_t FixedRecordStore::GetCount() { return mCache.GetLength() / mRecordSize; }

int16_t FixedRecordStore::GetRecordPlace(int32_t number, int32_t& length, int32_t& position)
{
    if (number < 0 || number >= GetCount())
        return kCacheOutsideStream;
    length = mRecordSize;
    position = number * mRecordSize;
    return 0;
}

void FixedRecordStore::AdjustPriority(int16_t delta) { AdjustCachePriority(mCache, delta); }

int32_t FixedRecordStore::GetDataSize() { return mCache.GetLength(); }

int32_t FixedRecordStore::GetFileSize() { return GetDataSize() + 4; }
