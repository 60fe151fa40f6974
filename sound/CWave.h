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

    BYTE* GetData() { return m_data; }
    const BYTE* GetData() const { return m_data; }
    DWORD GetMemoryKind() const { return m_memoryKind; }
    LONG GetSize() const { return m_size; }
    void SetSize(LONG size) { m_size = size; }
    LONG GetSampleCount() const { return m_sampleCount; }
    void SetSampleCount(LONG count) { m_sampleCount = count; }
    LONG GetStartMark() const { return m_startMark; }
    void SetStartMark(LONG mark) { m_startMark = mark; }
    LONG GetEndMark() const { return m_endMark; }
    void SetEndMark(LONG mark) { m_endMark = mark; }
    // Sets count, start mark 0 and end mark count - 1, as every fill of the buffer does.
    void SetFilled(LONG count);
    const WAVEFORMATEX& GetFormat() const { return m_format; }
    void SetFormat(const WAVEFORMATEX& format) { m_format = format; }
    int32_t GetSignState() const { return m_signState; }
    void SetSignState(int32_t state) { m_signState = state; }

    // Bytes per sample of the format (0 below 8 bits).
    int BytesPerSample() const { return m_format.wBitsPerSample / 8; }
    // Samples that the buffer really holds: the sample count, limited by the buffer's size.
    LONG SamplesHeld() const;

private:
    void ClearCounts();
    void FlipBytes();

    BYTE* m_data = nullptr;
    DWORD m_memoryKind = kMemoryNone;
    LONG m_size = 0;
    LONG m_sampleCount = 0;
    LONG m_startMark = 0;
    LONG m_endMark = 0;
    WAVEFORMATEX m_format;
    int32_t m_signState = kSignUnknown;
};
