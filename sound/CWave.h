// The program's in-memory sound: a block of sample bytes with its format, sample count and a
// marked range of samples. Recording, playback, decoding, the graphs and the analysis share it.
#pragma once

#include "platform/windef.h"
#include "sound/WaveFormat.h"

#include <cstdint>
#include <memory>

class CWave {
public:
    // How the sample buffer is owned.
    static constexpr DWORD kMemoryNone = 0;  // no buffer, or a buffer the wave does not own
    static constexpr DWORD kMemoryHeap = 2;  // a heap block the wave owns

    // Form of 8-bit samples; 16-bit samples are always signed.
    static constexpr int32_t kUnsigned = 0;  // offset by 128, as in WAVE files and on the devices
    static constexpr int32_t kSigned = 1;    // two's complement
    static constexpr int32_t kSignUnknown = 3;

    CWave();
    // Takes the format; allocates `bytes` and, when `source` is given, copies them and sets the
    // sample count and marks.
    CWave(const WAVEFORMATEX& format, LONG bytes, const void* source);
    virtual ~CWave();

    CWave(const CWave&) = delete;
    CWave& operator=(const CWave&) = delete;

    // Frees the old buffer, clears counts and marks and allocates a zero-filled block.
    virtual bool WaveAlloc(LONG bytes);
    // Frees an owned buffer and clears counts and marks; a borrowed buffer is kept. Always true.
    virtual bool WaveFree();
    // Cuts the buffer to samples 0 .. n without moving it.
    virtual bool WaveShrink(LONG n);

    // Frees the old buffer and takes ownership of a heap block; size, count and marks are the
    // caller's to set.
    void AttachBuffer(std::unique_ptr<BYTE[]> block);
    // Points at a buffer that the caller keeps owning.
    void BorrowBuffer(BYTE* data, LONG size);

    // 8-bit samples to unsigned / signed form; both flip the bytes unless the state says done.
    void ToUnsigned();
    void ToSigned();

    BYTE* GetData() { return mData; }
    const BYTE* GetData() const { return mData; }
    DWORD GetMemoryKind() const { return mMemoryKind; }
    LONG GetSize() const { return mSize; }
    void SetSize(LONG size) { mSize = size; }
    LONG GetSampleCount() const { return mSampleCount; }
    void SetSampleCount(LONG count) { mSampleCount = count; }
    LONG GetStartMark() const { return mStartMark; }
    void SetStartMark(LONG mark) { mStartMark = mark; }
    LONG GetEndMark() const { return mEndMark; }
    void SetEndMark(LONG mark) { mEndMark = mark; }
    // Sets count, start mark 0 and end mark count - 1, as every fill of the buffer does.
    void SetFilled(LONG count);
    const WAVEFORMATEX& GetFormat() const { return mFormat; }
    void SetFormat(const WAVEFORMATEX& format) { mFormat = format; }
    int32_t GetSignState() const { return mSignState; }
    void SetSignState(int32_t state) { mSignState = state; }

    // Bytes per sample of the format (0 below 8 bits).
    int BytesPerSample() const { return mFormat.wBitsPerSample / 8; }
    // Samples that the buffer really holds: the sample count, limited by the buffer's size.
    LONG SamplesHeld() const;

private:
    void ClearCounts();
    void FlipBytes();

    BYTE* mData = nullptr;
    DWORD mMemoryKind = kMemoryNone;
    LONG mSize = 0;
    LONG mSampleCount = 0;
    LONG mStartMark = 0;
    LONG mEndMark = 0;
    WAVEFORMATEX mFormat;
    int32_t mSignState = kSignUnknown;
};
