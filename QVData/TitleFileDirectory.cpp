#include "QVData/TitleFileDirectory.h"

#include "QVData/TitleTables.h"
#include "foundation/BufferedFile.h"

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

int16_t TitleFileDirectory::Open(BufferedFile& file, RawFile* tableFile, RawFile* scratchFile)
{
    mFile = &file;
    mScratchFile = scratchFile;
    mTableOffsets.fill(-1);
    mHeaderStrings.fill(-1);
    const bool open = file.IsOpen() && tableFile != nullptr;
    if (open) {
        mKind = mExpectedKind;
        int16_t status = file.Seek(0, 0);
        if (status == 0)
            status = file.ReadInt16BE(mVersion);
        if (status == 0)
            status = file.ReadInt16BE(mKind);
        for (int i = 0; status == 0 && i < kTableCount; ++i)
            status = file.ReadInt32BE(mTableOffsets[i]);
        for (int i = 0; status == 0 && i < 9; ++i)
            status = file.ReadInt32BE(mHeaderStrings[i]);
        if (status == 0 && mVersion > 1)
            status = file.ReadInt32BE(mHeaderStrings[9]);
        if (status != 0)
            return status;
        if (mExpectedKind == 1 && mKind != 1)
            return kDirectoryWrongKind;
    }
    for (int table = 0; table < kTableCount; ++table) {
        const int16_t status = Store(table).Open(open ? tableFile : nullptr, scratchFile, mTableOffsets[table]);
        if (status != 0)
            return status;
    }
    return 0;
}
