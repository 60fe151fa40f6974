// The two small records with which the Unicode clipboard functions describe a clipboard format
// and a storage medium. The format record holds the format description in the shape the clipboard
// data object exchanges; the medium record holds a global memory block and, while it owns the
// block, frees it (unlocking it first) on Free or when it is destroyed.
#pragma once

#include "platform/memory/GlobalMemory.h"
#include "platform/window/Object.h"
#include "platform/windef.h"

#include <cstdint>

// Medium types.
constexpr int32_t TYMED_NULL = 0;
constexpr int32_t TYMED_HGLOBAL = 1;
// Aspect of a format: the content itself.
constexpr int32_t DVASPECT_CONTENT = 1;

// A clipboard format as the data object exchanges it.
struct ClipboardFormatEtc {
    uint32_t format = 0;
    void* targetDevice = nullptr;
    int32_t aspect = DVASPECT_CONTENT;
    int32_t index = -1;
    int32_t medium = TYMED_HGLOBAL;
};

class ClipboardFormatRecord : public CObject {
public:
    ClipboardFormatRecord() = default;
    ClipboardFormatRecord(uint32_t format, int32_t medium)
    {
        mFormat.format = format;
        mFormat.medium = medium;
    }
    ClipboardFormatEtc* Get() { return &mFormat; }
    const ClipboardFormatEtc* Get() const { return &mFormat; }

private:
    ClipboardFormatEtc mFormat;
};

class ClipboardMediumRecord : public CObject {
public:
    ClipboardMediumRecord() = default;
    ClipboardMediumRecord(const ClipboardMediumRecord&) = delete;
    ClipboardMediumRecord& operator=(const ClipboardMediumRecord&) = delete;
    ~ClipboardMediumRecord() override;

    // The record takes the block (freeing a block it owned before).
    void TakeGlobal(HGLOBAL memory);
    // The block stays the caller's.
    void BorrowGlobal(HGLOBAL memory);
    HGLOBAL GetGlobal() const { return mGlobal; }
    int32_t GetMediumType() const { return mMediumType; }
    bool OwnsMemory() const { return mOwnsMemory; }
    // The block's address, or null when there is none.
    void* Lock();
    // Unlocks and frees an owned block; a borrowed block is only let go.
    void Free();

private:
    int32_t mMediumType = TYMED_HGLOBAL;
    HGLOBAL mGlobal{};
    bool mOwnsMemory = false;
};
