#include "sound/CWave.h"

#include <algorithm>
#include <cstring>
#include <new>

CWave::CWave() = default;

CWave::CWave(const WAVEFORMATEX& format, LONG bytes, const void* source)
{
    if (bytes > 0 && WaveAlloc(bytes) && source) {
        std::memcpy(m_data, source, static_cast<size_t>(bytes));
        SetFilled(bytes / (format.wBitsPerSample == 8 ? 1 : 2));
    }
    m_format = format;
}

CWave::~CWave() { CWave::WaveFree(); }

void CWave::ClearCounts()
{
    m_size = 0;
    m_sampleCount = 0;
    m_startMark = 0;
    m_endMark = 0;
}

bool CWave::WaveAlloc(LONG bytes)
{
    WaveFree();
    m_data = nullptr;
    m_memoryKind = kMemoryNone;
    ClearCounts();
    if (bytes < 0)
        return false;
    // Wave memory is a zero-filled heap block owned by the wave.
    BYTE* block = new (std::nothrow) BYTE[static_cast<size_t>(bytes) + (bytes == 0 ? 1 : 0)]();
    if (!block)
        return false;
    m_data = block;
    m_memoryKind = kMemoryHeap;
    m_size = bytes;
    return true;
}

bool CWave::WaveFree()
{
    if (!m_data || m_memoryKind == kMemoryNone)
        return true;
    delete[] m_data;
    m_data = nullptr;
    m_memoryKind = kMemoryNone;
    ClearCounts();
    return true;
}

bool CWave::WaveShrink(LONG n)
{
    if (m_memoryKind == kMemoryNone || !m_data || n < 0 || n >= m_sampleCount)
        return false;
    const LONG bytes = (n + 1) * std::max(1, BytesPerSample());
    if (bytes > m_size)
        return false;
    // The block stays where it is; only the part in use becomes smaller.
    m_size = bytes;
    return true;
}

void CWave::AttachBuffer(std::unique_ptr<BYTE[]> block)
{
    WaveFree();
    m_data = block.release();
    m_memoryKind = m_data ? kMemoryHeap : kMemoryNone;
}

void CWave::BorrowBuffer(BYTE* data, LONG size)
{
    WaveFree();
    m_data = data;
    m_memoryKind = kMemoryNone;
    m_size = size;
}

void CWave::SetFilled(LONG count)
{
    m_sampleCount = count;
    m_startMark = 0;
    m_endMark = count - 1;
}

LONG CWave::SamplesHeld() const
{
    const int bps = BytesPerSample();
    if (!m_data || bps == 0 || m_sampleCount <= 0)
        return 0;
    return std::min<LONG>(m_sampleCount, m_size / bps);
}

void CWave::FlipBytes()
{
    const LONG n = std::min<LONG>(m_sampleCount, m_size);
    for (LONG i = 0; i < n; ++i)
        m_data[i] = static_cast<BYTE>(m_data[i] + 128);
}

void CWave::ToUnsigned()
{
    if (m_signState == kUnsigned || m_format.wBitsPerSample != 8)
        return;
    if (m_data)
        FlipBytes();
    m_signState = kUnsigned;
}

void CWave::ToSigned()
{
    if (m_signState == kSigned || m_format.wBitsPerSample != 8)
        return;
    if (m_data)
        FlipBytes();
    m_signState = kSigned;
}
