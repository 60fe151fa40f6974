// One stream of a title file read in pages of 2^n bytes. A page is loaded from the file the first
// time one of its bytes is needed and kept in a movable pool block; when the pool runs short the
// least recently used page goes back first. The last page used is the window: runs of bytes inside
// it are copied without any lookup. Pages changed through the cache go to a scratch file before
// their memory is released, so the title file itself is never written. The cache keeps the numbers
// of its loaded pages in page order, so that giving one back looks at the few loaded pages and not
// at every page of the stream: its cost does not grow with the title.
//
// Status codes (16-bit, sticky until the cache is opened again): 1000 no memory for the page table
// or a page, 1001 a position outside the stream, 1002 a seek, read or write of a file failed,
// 1003 a changed page must be released but there is no scratch file, 1004 the cache is already
// open or a length-changing stream operation was asked for.
#pragma once

#include "foundation/MemoryPool.h"
#include "foundation/RawFile.h"

#include <cstdint>
#include <vector>

class BufferedFile;

// What the opener of several streams of one file has read of it already: its first count bytes
// and its size (-1 when not measured). A stream whose length stands wholly within those bytes is
// opened without reading the file again.
struct FileStart {
    const unsigned char* bytes = nullptr;
    int32_t count = 0;
    int32_t size = -1;
};

constexpr int16_t kCacheNoMemory = 1000;
constexpr int16_t kCacheOutsideStream = 1001;
constexpr int16_t kCacheFileError = 1002;
constexpr int16_t kCacheNoScratchFile = 1003;
constexpr int16_t kCacheRefused = 1004;

class PageCache : public MemoryPoolClient {
public:
    static constexpr int16_t kDefaultExponent = 13;
    static constexpr uint16_t kOpenMode = 0x6000;

    PageCache();
    ~PageCache() override;

    // Gives back the least recently used unlocked page (see the algorithm in the source).
    int32_t Release(int32_t bytesNeeded, PoolHandle protectedHandle, int pass) override;

    // Opens the stream [base, base + length) of the main file. An exponent of 10 or less or above
    // 15 becomes 13. 1004 when the cache is already open, 1000 when the page table finds no room.
    virtual int16_t Open(RawFile* mainFile, RawFile* scratchFile, int16_t exponent, int32_t base, int32_t length);
    // Opens the stream whose 32-bit big-endian length stands at offset; an offset of -1 or a
    // closed file give an empty stream. A length that is negative or runs past the end of the file
    // is refused with 1001: such a file is damaged.
    virtual int16_t OpenAt(RawFile* mainFile, RawFile* scratchFile, int16_t exponent, int32_t offset);
    // The same, with what the caller has read of the main file's start: start must hold the file's
    // own first bytes and size.
    int16_t OpenAt(RawFile* mainFile, RawFile* scratchFile, int16_t exponent, int32_t offset, const FileStart& start);
    // The byte at a stream position, its page loaded and made the window; the shared zero filler
    // byte when the position is outside the stream or the page cannot be had (status recorded).
    // The pointer is valid until the next pool allocation.
    virtual unsigned char* GetBytePointer(int32_t position);
    // Length-changing stream operations: a page cache refuses them (status 1004).
    virtual int16_t InsertBytes(int32_t position, const void* data, int32_t length);
    virtual int16_t DeleteBytes(int32_t position, int32_t length);
    virtual int32_t AppendBytes(const void* data, int32_t length);
    virtual int32_t SetLength(int32_t length);
    virtual int16_t LoadPage(int32_t page);

    int16_t Read(int32_t position, void* buffer, int32_t length);
    int16_t Write(int32_t position, const void* data, int32_t length);
    int16_t ReadInt16BE(int32_t position, int16_t& value);
    int16_t ReadInt32BE(int32_t position, int32_t& value);
    // Frees every page (changed pages are not written anywhere) and the page table.
    int16_t Close();
    // Writes the stream as its 32-bit length and its bytes; bytes gets the count written added.
    int16_t WriteStreamToFile(BufferedFile& file, int32_t& bytes);

    void SetPriority(int16_t priority) { mPriority = priority; }
    bool IsOpen() const { return mPageTable != nullptr; }
    int16_t GetStatus() const { return mStatus; }
    int32_t GetLength() const { return mLength; }
    int32_t GetPageCount() const { return mPageCount; }
    int32_t GetPageSize() const { return mPageSize; }
    int32_t GetLastPageLength() const { return mLastPageLength; }
    // Pages that hold a block now (for tests and diagnostics).
    int32_t CountLoadedPages() const;

private:
    struct PageEntry {
        int32_t scratchPosition = -1;
        PoolHandle block = nullptr;
        int32_t lastUse = 0;
        int16_t changed = 0;
        int16_t bytesRead = 0;
    };
    PageEntry GetEntry(int32_t page) const;
    void SetEntry(int32_t page, const PageEntry& entry);
    int32_t PageLength(int32_t page) const;
    // The page's block is set or cleared: the loaded pages follow.
    void NoteLoaded(int32_t page, bool loaded);
    // Moves the window to the page of position; false (status recorded) when that fails.
    bool MoveWindow(int32_t position);
    void ClearWindow();
    int16_t WritePageBack(int32_t page);
    int16_t Fail(int16_t status);

    RawFile* mMainFile = nullptr;
    RawFile* mScratchFile = nullptr;
    uint16_t mMode = 0;
    int16_t mStatus = 0;
    int16_t mExponent = kDefaultExponent;
    int32_t mLength = 0;
    int32_t mPageCount = 0;
    int32_t mBase = 0;
    int32_t mPageSize = 0;
    int32_t mPageMask = 0;
    int32_t mLastPageLength = 0;
    PoolHandle mPageTable = nullptr;
    int32_t mWindowPage = -1;
    int32_t mWindowStart = -1;
    int32_t mWindowEnd = -1;
    PoolHandle mWindowBlock = nullptr;
    // The pages that hold a block, ascending.
    std::vector<int32_t> mLoadedPages;
};
