/*
 * Holds a block of wave samples together with its format, sample count and start and end marks.
 * mMemoryKind records ownership: WaveFree deletes heap blocks and leaves borrowed ones alone.
 * 8-bit samples can be switched between signed and unsigned in place.
 */
#include "sound/CWave.h"

#include <algorithm>
#include <cstring>
#include <new>

CWave::CWave() = default;

CWave::CWave(const WAVEFORMATEX& format, LONG bytes, const void* source)
{
    // The sample size comes from the parameter because mFormat is not set yet: 1000 bytes of
    // 16-bit sound give 500 samples, with marks 0 and 499.
    if (bytes > 0 && WaveAlloc(bytes) && source) {
        std::memcpy(mData, source, static_cast<size_t>(bytes));
        SetFilled(bytes / (format.wBitsPerSample == 8 ? 1 : 2));
    }
    mFormat = format;
}

CWave::~CWave() { CWave::WaveFree(); }

void CWave::ClearCounts()
{
    mSize = 0;
    mSampleCount = 0;
    mStartMark = 0;
    mEndMark = 0;
}

bool CWave::WaveAlloc(LONG bytes)
{
    WaveFree();
    // WaveFree returns early for a borrowed buffer, so the pointer and counts are reset here as
    // well.
    mData = nullptr;
    mMemoryKind = kMemoryNone;
    ClearCounts();
    if (bytes < 0)
        return false;
    // Wave memory is a zero-filled heap block owned by the wave.
    BYTE* block = new (std::nothrow) BYTE[static_cast<size_t>(bytes) + (bytes == 0 ? 1 : 0)]();
    if (!block)
        return false;
    mData = block;
    mMemoryKind = kMemoryHeap;
    mSize = bytes;
    return true;
}

bool CWave::WaveFree()
{
    if (!mData || mMemoryKind == kMemoryNone)
        return true;
    delete[] mData;
    mData = nullptr;
    mMemoryKind = kMemoryNone;
    ClearCounts();
    return true;
}

bool CWave::WaveShrink(LONG n)
{
    if (mMemoryKind == kMemoryNone || !mData || n < 0 || n >= mSampleCount)
        return false;
    // n is the last sample kept: 99 at two bytes per sample leaves 200 bytes. mSampleCount stays
    // as it was, which is why SamplesHeld also limits by mSize.
    const LONG bytes = (n + 1) * std::max(1, BytesPerSample());
    if (bytes > mSize)
        return false;
    // The block stays where it is; only the part in use becomes smaller.
    mSize = bytes;
    return true;
}

void CWave::AttachBuffer(std::unique_ptr<BYTE[]> block)
{
    WaveFree();
    mData = block.release();
    mMemoryKind = mData ? kMemoryHeap : kMemoryNone;
}

void CWave::BorrowBuffer(BYTE* data, LONG size)
{
    WaveFree();
    mData = data;
    mMemoryKind = kMemoryNone;
    mSize = size;
}

void CWave::SetFilled(LONG count)
{
    mSampleCount = count;
    mStartMark = 0;
    mEndMark = count - 1;
}

LONG CWave::SamplesHeld() const
{
    const int bps = BytesPerSample();
    if (!mData || bps == 0 || mSampleCount <= 0)
        return 0;
    return std::min<LONG>(mSampleCount, mSize / bps);
}

void CWave::FlipBytes()
{
    const LONG n = std::min<LONG>(mSampleCount, mSize);
    // Adding 128 modulo 256 is its own inverse (200 becomes 72, then 200 again), so one loop
    // serves both directions.
    for (LONG i = 0; i < n; ++i)
        mData[i] = static_cast<BYTE>(mData[i] + 128);
}

void CWave::ToUnsigned()
{
    if (mSignState == kUnsigned || mFormat.wBitsPerSample != 8)
        return;
    if (mData)
        FlipBytes();
    mSignState = kUnsigned;
}

void CWave::ToSigned()
{
    // The recorded state keeps a second call from flipping the samples back.
    if (mSignState == kSigned || mFormat.wBitsPerSample != 8)
        return;
    if (mData)
        FlipBytes();
    mSignState = kSigned;
}
