#include "QVData/TitleFileDirectory.h"

#include "QVData/PageCache.h"
#include "QVData/TitleTables.h"
#include "foundation/RawFile.h"

namespace {

// The header's big-endian fields, taken in file order from the bytes one read got. A field that
// the file cuts short reads as 0 and answers -1, as reading field by field from the file would.
class HeaderFields {
public:
    HeaderFields(const unsigned char* bytes, int32_t count) : mBytes(bytes), mCount(count) {}

    int16_t Take(int16_t& value)
    {
        uint32_t raw = 0;
        const int16_t status = Take(2, raw);
        value = static_cast<int16_t>(raw);
        return status;
    }
    int16_t Take(int32_t& value)
    {
        uint32_t raw = 0;
        const int16_t status = Take(4, raw);
        value = static_cast<int32_t>(raw);
        return status;
    }

private:
    int16_t Take(int32_t width, uint32_t& raw)
    {
        if (mCount - mAt < width)
            return kFileStatusEnd;
        for (int32_t i = 0; i < width; ++i)
            raw = (raw << 8) | mBytes[mAt++];
        return kFileStatusOk;
    }

    const unsigned char* mBytes;
    int32_t mCount;
    int32_t mAt = 0;
};

}  // namespace

TitleFileDirectory::TitleFileDirectory(int16_t expectedKind, ItemTable& items, WordGroupTable& groups,
                                       GrammarListTable& grammar, StringPool& strings, SegmentTable& segments,
                                       ExtraFixedTable& extra)
    : mKind(expectedKind), mItems(items), mGroups(groups), mGrammar(grammar), mStrings(strings), mSegments(segments),
      mExtra(extra), mExpectedKind(expectedKind)
{
    mTableOffsets.fill(-1);
    mHeaderStrings.fill(-1);
}

RecordStore& TitleFileDirectory::Store(int table) const
{
    switch (table) {
    case 0: return mItems;
    case 1: return mGroups;
    case 2: return mGrammar;
    case 3: return mStrings;
    case 4: return mSegments;
    default: return mExtra;
    }
}

int16_t TitleFileDirectory::ReadHeader(const FileStart& start)
{
    HeaderFields fields(start.bytes, start.count);
    int16_t status = fields.Take(mVersion);
    if (status == 0)
        status = fields.Take(mKind);
    for (int i = 0; status == 0 && i < kTableCount; ++i)
        status = fields.Take(mTableOffsets[i]);
    for (int i = 0; status == 0 && i < 9; ++i)
        status = fields.Take(mHeaderStrings[i]);
    if (status == 0 && mVersion > 1)
        status = fields.Take(mHeaderStrings[9]);
    return status;
}

int16_t TitleFileDirectory::Open(RawFile* tableFile, RawFile* scratchFile)
{
    mScratchFile = scratchFile;
    mTableOffsets.fill(-1);
    mHeaderStrings.fill(-1);
    mFileStatus.reset();
    const bool open = tableFile != nullptr && tableFile->mOpen;
    FileStart start;
    if (open) {
        mKind = mExpectedKind;
        // The file keeps what it read of its start, so that the stores' pages within it are not read again.
        start.count = kStartBytes;
        const int16_t read = tableFile->ReadStart(start.count);
        if (read != kFileStatusOk && read != kFileStatusEnd) {
            // A failed read fails the first field, with the status of a read that met the error.
            mVersion = 0;
            return kFileStatusErrorFlag;
        }
        start.bytes = tableFile->StartBytes();
        if (const int16_t status = ReadHeader(start))
            return status;
        if (mExpectedKind == 1 && mKind != 1)
            return kDirectoryWrongKind;
        // Looked at once for every stream (and for the catalog's size and time); when that fails,
        // each stream measures the file again.
        RawFileStatus status;
        start.size = -1;
        if (tableFile->GetStatus(status) == kFileStatusOk) {
            mFileStatus = status;
            if (RawFileGetSize(tableFile->mDescriptor, status, start.size) != kFileStatusOk)
                start.size = -1;
        }
    }
    for (int table = 0; table < kTableCount; ++table) {
        const int16_t status = Store(table).Open(open ? tableFile : nullptr, scratchFile, mTableOffsets[table], start);
        if (status != 0)
            return status;
    }
    return 0;
}
