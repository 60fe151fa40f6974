/*
 * Serves reads and writes on one stream of a file from pages held in movable pool blocks. A
 * request outside the window goes through MoveWindow, which checks the position, has LoadPage
 * fetch an absent page and stamps its time of use; bytes are then copied straight from the
 * window's block. An allocation may release other pages, so entries must be read again after it.
 * Page table, window and mLoadedPages describe the same blocks and have to change together. The
 * first failure sticks in mStatus and stops window moves until the next Open.
 */
#include "QVData/PageCache.h"

#include "foundation/BufferedFile.h"
#include "platform/crt/Crt.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// What GetBytePointer hands out for a byte it cannot reach.
unsigned char gFillerByte = 0;

// Page table entries live in a pool block, whose address is only 2-byte aligned: each field is
// copied in and out at a fixed offset.
constexpr size_t kEntryScratch = 0;
constexpr size_t kEntryBlock = kEntryScratch + sizeof(int32_t);
constexpr size_t kEntryLastUse = kEntryBlock + sizeof(PoolHandle);
constexpr size_t kEntryChanged = kEntryLastUse + sizeof(int32_t);
constexpr size_t kEntryBytesRead = kEntryChanged + sizeof(int16_t);
constexpr size_t kEntrySize = kEntryBytesRead + sizeof(int16_t);

int32_t Now() { return platform::clock(); }

// Keeps a pool handle locked for a scope and restores its earlier lock state.
class HandleLock {
public:
    explicit HandleLock(PoolHandle handle) : mHandle(handle)
    {
        // Remembering the earlier state lets locks nest: an inner scope on a locked handle neither
        // locks nor unlocks it, so the outer scope keeps its lock.
        mWasLocked = handle && (PoolGetHandleState(handle) & kPoolLocked);
        if (mHandle && !mWasLocked)
            PoolLockHandle(mHandle);
    }
    ~HandleLock()
    {
        if (mHandle && !mWasLocked)
            PoolUnlockHandle(mHandle);
    }
    HandleLock(const HandleLock&) = delete;
    HandleLock& operator=(const HandleLock&) = delete;

private:
    PoolHandle mHandle;
    bool mWasLocked = false;
};

}  // namespace

PageCache::PageCache() : MemoryPoolClient(1) {}

PageCache::~PageCache() { Close(); }

PageCache::PageEntry PageCache::GetEntry(int32_t page) const
{
    PageEntry e;
    const char* at = PoolHandleAddress(mPageTable) + static_cast<size_t>(page) * kEntrySize;
    std::memcpy(&e.scratchPosition, at + kEntryScratch, sizeof(e.scratchPosition));
    std::memcpy(&e.block, at + kEntryBlock, sizeof(e.block));
    std::memcpy(&e.lastUse, at + kEntryLastUse, sizeof(e.lastUse));
    std::memcpy(&e.changed, at + kEntryChanged, sizeof(e.changed));
    std::memcpy(&e.bytesRead, at + kEntryBytesRead, sizeof(e.bytesRead));
    return e;
}

void PageCache::SetEntry(int32_t page, const PageEntry& e)
{
    char* at = PoolHandleAddress(mPageTable) + static_cast<size_t>(page) * kEntrySize;
    std::memcpy(at + kEntryScratch, &e.scratchPosition, sizeof(e.scratchPosition));
    std::memcpy(at + kEntryBlock, &e.block, sizeof(e.block));
    std::memcpy(at + kEntryLastUse, &e.lastUse, sizeof(e.lastUse));
    std::memcpy(at + kEntryChanged, &e.changed, sizeof(e.changed));
    std::memcpy(at + kEntryBytesRead, &e.bytesRead, sizeof(e.bytesRead));
}

int16_t PageCache::Fail(int16_t status)
{
    // Only the first failure is kept, and the kept status is returned: after 1002, Fail(1001)
    // still gives 1002.
    if (mStatus == 0)
        mStatus = status;
    return mStatus;
}

void PageCache::NoteLoaded(int32_t page, bool loaded)
{
    const auto at = std::lower_bound(mLoadedPages.begin(), mLoadedPages.end(), page);
    const bool present = at != mLoadedPages.end() && *at == page;
    if (loaded && !present)
        mLoadedPages.insert(at, page);
    else if (!loaded && present)
        mLoadedPages.erase(at);
}

int32_t PageCache::PageLength(int32_t page) const { return page == mPageCount - 1 ? mLastPageLength : mPageSize; }

void PageCache::ClearWindow()
{
    mWindowPage = -1;
    mWindowStart = -1;
    mWindowEnd = -1;
    mWindowBlock = nullptr;
}

int16_t PageCache::Open(RawFile* mainFile, RawFile* scratchFile, int16_t exponent, int32_t base, int32_t length)
{
    if (mPageTable)
        return kCacheRefused;
    mMainFile = mainFile;
    mScratchFile = scratchFile;
    mMode = kOpenMode;
    mStatus = 0;
    mLength = length;
    mBase = base;
    // An empty stream is given one page of one byte, so that the table has an entry; mLength keeps
    // the true 0.
    const int32_t arithmeticLength = length == 0 ? 1 : length;
    if (exponent <= 10 || exponent > 15)
        exponent = kDefaultExponent;
    mExponent = exponent;
    mPageSize = int32_t{1} << exponent;
    mPageMask = mPageSize - 1;
    // With 8192-byte pages a length of 20000 gives 3 pages, the last of 3616 bytes. A length of
    // 16384 leaves a remainder of 0, which stands for a full last page, and gives 2 pages.
    mLastPageLength = arithmeticLength & mPageMask;
    if (mLastPageLength == 0)
        mLastPageLength = mPageSize;
    mPageCount = static_cast<int32_t>((int64_t{arithmeticLength} + mPageMask) >> exponent);
    ClearWindow();
    const int64_t tableBytes = int64_t{mPageCount} * static_cast<int64_t>(kEntrySize);
    if (tableBytes >= MemoryPool::kZoneSize)
        return Fail(kCacheNoMemory);
    mPageTable = PoolNewHandle(static_cast<int32_t>(tableBytes));
    if (!mPageTable)
        return Fail(kCacheNoMemory);
    for (int32_t page = 0; page < mPageCount; ++page)
        SetEntry(page, PageEntry{});
    return mStatus;
}

int16_t PageCache::OpenAt(RawFile* mainFile, RawFile* scratchFile, int16_t exponent, int32_t offset)
{
    return OpenAt(mainFile, scratchFile, exponent, offset, FileStart{});
}

int16_t PageCache::OpenAt(RawFile* mainFile, RawFile* scratchFile, int16_t exponent, int32_t offset,
                          const FileStart& start)
{
    if (!mainFile || !mainFile->mOpen || offset == -1)
        return Open(mainFile, scratchFile, exponent, 0, 0);
    if (mPageTable)
        return kCacheRefused;
    int32_t length = 0;
    if (offset >= 0 && int64_t{offset} + 4 <= start.count)
        length = Int32BE(start.bytes + offset);
    else if (int16_t status = RawFileReadInt32BEAt(mainFile->mDescriptor, offset, length))
        return status;
    int32_t fileSize = start.size;
    if (fileSize < 0) {
        if (int16_t status = RawFileGetSize(mainFile->mDescriptor, fileSize))
            return status;
    }
    // Summed in 64 bits, so a huge length cannot wrap past the check. At offset 100 a length of 50
    // ends at 154: a file of 154 bytes is accepted, one of 153 refused.
    const int64_t end = int64_t{offset} + 4 + length;
    if (length < 0 || end > fileSize)
        return kCacheOutsideStream;
    return Open(mainFile, scratchFile, exponent, offset + 4, length);
}

bool PageCache::MoveWindow(int32_t position)
{
    if (!mPageTable) {
        Fail(kCacheOutsideStream);
        return false;
    }
    // The range is checked before the table is read, since GetEntry does not check it. In a
    // 20000-byte stream of 8192-byte pages, position 20000 falls on page 2 at offset 3616, which
    // equals that page's length, and is refused.
    const int32_t page = position >> mExponent;
    if (position < 0 || page >= mPageCount || (position & mPageMask) >= PageLength(page)) {
        Fail(kCacheOutsideStream);
        return false;
    }
    // After a failure even a loaded page is refused, so GetBytePointer gives the filler byte from
    // then on.
    if (mStatus != 0)
        return false;
    if (!GetEntry(page).block && LoadPage(page) != 0)
        return false;
    PageEntry e = GetEntry(page);
    mWindowPage = page;
    mWindowStart = position & ~mPageMask;
    mWindowEnd = mWindowStart + PageLength(page);
    mWindowBlock = e.block;
    e.lastUse = Now();
    SetEntry(page, e);
    return true;
}

unsigned char* PageCache::GetBytePointer(int32_t position)
{
    if (!MoveWindow(position))
        return &gFillerByte;
    return reinterpret_cast<unsigned char*>(PoolHandleAddress(mWindowBlock)) + (position - mWindowStart);
}

int16_t PageCache::Read(int32_t position, void* buffer, int32_t length)
{
    unsigned char* out = static_cast<unsigned char*>(buffer);
    // Outside the window one byte goes through GetBytePointer, which moves the window, and the
    // rest of the page follows as a run: with 8192-byte pages and the window on page 0, 10 bytes
    // at 8190 are copied as 2, 1 and 7. A failed move yields the filler byte, so the buffer is
    // filled to its end in any case.
    while (length > 0) {
        // Runs inside the window do not refresh lastUse; the page stays loaded all the same,
        // because Release passes over the window page unless the pass is 3.
        if (mWindowBlock && position >= mWindowStart && position < mWindowEnd) {
            const int32_t run = std::min(length, mWindowEnd - position);
            std::memcpy(out, PoolHandleAddress(mWindowBlock) + (position - mWindowStart), static_cast<size_t>(run));
            out += run;
            position += run;
            length -= run;
            continue;
        }
        *out++ = *GetBytePointer(position);
        ++position;
        --length;
    }
    return mStatus;
}

int16_t PageCache::Write(int32_t position, const void* data, int32_t length)
{
    const unsigned char* in = static_cast<const unsigned char*>(data);
    // Unlike Read, this stops at the first failure; what was copied into earlier pages stays
    // there, marked changed.
    while (length > 0 && mStatus == 0) {
        if (!(mWindowBlock && position >= mWindowStart && position < mWindowEnd) && !MoveWindow(position))
            break;
        const int32_t run = std::min(length, mWindowEnd - position);
        std::memcpy(PoolHandleAddress(mWindowBlock) + (position - mWindowStart), in, static_cast<size_t>(run));
        PageEntry e = GetEntry(mWindowPage);
        e.changed = 1;
        SetEntry(mWindowPage, e);
        in += run;
        position += run;
        length -= run;
    }
    return mStatus;
}

int16_t PageCache::ReadInt16BE(int32_t position, int16_t& value)
{
    unsigned char b[2];
    const int16_t status = Read(position, b, 2);
    if (status == 0)
        value = static_cast<int16_t>((b[0] << 8) | b[1]);
    return status;
}

int16_t PageCache::ReadInt32BE(int32_t position, int32_t& value)
{
    unsigned char b[4];
    const int16_t status = Read(position, b, 4);
    if (status == 0)
        value = static_cast<int32_t>((uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3]);
    return status;
}

// The refusal is recorded as a sticky status too, so the window can no longer move until the cache
// is opened again. kCacheRefused is returned directly, because Fail may hand back an earlier
// status.
int16_t PageCache::InsertBytes(int32_t, const void*, int32_t)
{
    Fail(kCacheRefused);
    return kCacheRefused;
}

int16_t PageCache::DeleteBytes(int32_t, int32_t)
{
    Fail(kCacheRefused);
    return kCacheRefused;
}

int32_t PageCache::AppendBytes(const void*, int32_t)
{
    Fail(kCacheRefused);
    return -1;
}

int32_t PageCache::SetLength(int32_t)
{
    Fail(kCacheRefused);
    return -1;
}

// The page must have no block yet, since the entry's handle is overwritten. The new block is
// entered before the read and taken out again if the read fails.
int16_t PageCache::LoadPage(int32_t page)
{
    PageEntry e = GetEntry(page);
    const int32_t length = PageLength(page);
    // A page once written back is read from its scratch copy, as the main file lacks the changes.
    RawFile* source = e.scratchPosition >= 0 ? mScratchFile : mMainFile;
    const int64_t from =
        e.scratchPosition >= 0 ? int64_t{e.scratchPosition} : int64_t{mBase} + (int64_t{page} << mExponent);
    PoolHandle block = PoolNewHandle(length);
    if (!block)
        return Fail(kCacheNoMemory);
    e = GetEntry(page);  // the allocation may have released other pages
    e.block = block;
    e.lastUse = Now();
    SetEntry(page, e);
    NoteLoaded(page, true);
    int32_t count = length;
    int16_t status = kCacheFileError;
    {
        // Both addresses have to hold still while the file is read into the block, and a locked
        // block is passed over by Release.
        HandleLock tableLock(mPageTable);
        HandleLock blockLock(block);
        // The stores of a title share its descriptor: main-file pages are read at their place,
        // from what the opener read of the file's start when they lie within it.
        if (source == mMainFile) {
            if (source && source->mOpen && from <= INT32_MAX &&
                source->ReadAt(from, count, PoolHandleAddress(block)) == 0)
                status = 0;
        } else if (source && source->mOpen && from <= INT32_MAX &&
                   RawFileSeek(source->mDescriptor, 0, static_cast<int32_t>(from)) == 0 &&
                   RawFileRead(source->mDescriptor, count, PoolHandleAddress(block)) == 0) {
            status = 0;
        }
    }
    if (status != 0) {
        PoolDisposeHandle(&block);
        e.block = nullptr;
        SetEntry(page, e);
        NoteLoaded(page, false);
        return Fail(status);
    }
    e.changed = 0;
    e.bytesRead = static_cast<int16_t>(count);
    SetEntry(page, e);
    return 0;
}

int16_t PageCache::WritePageBack(int32_t page)
{
    // A missing scratch file is returned but not recorded, so the cache goes on working and
    // Release just keeps the page.
    if (!mScratchFile || !mScratchFile->mOpen)
        return kCacheNoScratchFile;
    PageEntry e = GetEntry(page);
    if (!e.changed || mStatus != 0 || !e.block)
        return mStatus;
    HandleLock tableLock(mPageTable);
    const int descriptor = mScratchFile->mDescriptor;
    // The first write of a page goes to the end of the scratch file; later ones reuse that place,
    // which fits because a page's length does not change while the stream is open.
    int32_t at = e.scratchPosition;
    if (at < 0 && RawFileGetSize(descriptor, at) != 0)
        return Fail(kCacheFileError);
    HandleLock blockLock(e.block);
    int32_t back = 0;
    int32_t count = PageLength(page);
    if (RawFileTell(descriptor, back) != 0 || RawFileSeek(descriptor, 0, at) != 0 ||
        RawFileWrite(descriptor, count, PoolHandleAddress(e.block)) != 0 || RawFileSeek(descriptor, 0, back) != 0)
        return Fail(kCacheFileError);
    e.changed = 0;
    e.scratchPosition = at;
    SetEntry(page, e);
    return 0;
}

int32_t PageCache::Release(int32_t, PoolHandle protectedHandle, int pass)
{
    if (pass < mPriority || !mPageTable)
        return 0;
    const int32_t now = Now();
    int32_t chosen = -1;
    int32_t oldest = 0;
    // The loaded pages in page order: the same choice as a walk over every page of the stream.
    for (const int32_t page : mLoadedPages) {
        const PageEntry e = GetEntry(page);
        if ((page == mWindowPage && pass != 3) || !e.block || e.block == protectedHandle ||
            (PoolGetHandleState(e.block) & kPoolLocked))
            continue;
        // Ages of 10, 50 and 50 pick the second page: the comparison is strict, so the lower page
        // number wins a tie.
        const int32_t age = now - e.lastUse;
        // Pages used this very millisecond stay, except in the last pass: a reader fast enough
        // to use every page within one millisecond would otherwise find the pool full for good.
        if (age > oldest || (pass == 3 && chosen < 0)) {
            oldest = age;
            chosen = page;
        }
    }
    if (chosen < 0)
        return 0;
    PageEntry e = GetEntry(chosen);
    if (e.changed && WritePageBack(chosen) != 0)
        return 0;
    // The window would otherwise keep the handle of a block that is about to be disposed of.
    if (chosen == mWindowPage)
        ClearWindow();
    // WritePageBack has stored the scratch position in the table. Storing the older copy would
    // lose it, and the page would come back from the main file without its changes.
    e = GetEntry(chosen);
    int32_t size = PoolGetHandleSize(e.block);
    // A result of 0 would say that nothing was released.
    if (size == 0)
        size = 2;
    PoolDisposeHandle(&e.block);
    e.changed = 0;
    SetEntry(chosen, e);
    NoteLoaded(chosen, false);
    return size;
}

int16_t PageCache::Close()
{
    if (!mPageTable)
        return 0;
    // The blocks go first, because their handles are found through the page table.
    for (const int32_t page : mLoadedPages) {
        PageEntry e = GetEntry(page);
        if (e.block)
            PoolDisposeHandle(&e.block);
    }
    mLoadedPages.clear();
    PoolDisposeHandle(&mPageTable);
    ClearWindow();
    return 0;
}

int32_t PageCache::CountLoadedPages() const
{
    if (!mPageTable)
        return 0;
    int32_t loaded = 0;
    for (int32_t page = 0; page < mPageCount; ++page)
        if (GetEntry(page).block)
            ++loaded;
    return loaded;
}

int16_t PageCache::WriteStreamToFile(BufferedFile& file, int32_t& bytes)
{
    // The number of bytes is not known yet, so 0 holds its place. After 10 bytes the file stands
    // 14 past the start: Seek(1, -14) goes back, the length is written and Seek(1, 10) returns to
    // the end. A stream that breaks off after 6 bytes gets the length 6.
    int16_t status = file.WriteInt32BE(0);
    if (status != 0)
        return status;
    int32_t written = 0;
    for (int32_t position = 0; position < mLength; ++position) {
        const unsigned char byte = *GetBytePointer(position);
        if (mStatus != 0)
            break;
        if (file.PutChar(byte) < 0)
            break;
        ++written;
    }
    status = file.Seek(1, -(written + 4));
    if (status == 0)
        status = file.WriteInt32BE(written);
    if (status == 0)
        status = file.Seek(1, written);
    bytes += written + 4;
    return status != 0 ? status : mStatus;
}
