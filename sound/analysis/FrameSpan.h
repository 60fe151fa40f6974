// A stretch of analysis frames in milliseconds from the analysis start (frame index x 10; the
// end is exclusive) with a value whose meaning the derived segment gives.
#pragma once

#include <cstdint>

class FrameSpan {
public:
    FrameSpan() = default;
    FrameSpan(int32_t start, int32_t end) : m_start(start), m_end(end) {}
    virtual ~FrameSpan() = default;

    virtual void SetValue(int32_t value) { m_value = value; }
    virtual int32_t GetValue() const { return m_value; }
    virtual void SetStart(int32_t start) { m_start = start; }
    virtual int32_t GetStart() const { return m_start; }
    virtual void SetEnd(int32_t end) { m_end = end; }
    virtual int32_t GetEnd() const { return m_end; }
    virtual int32_t GetLength() const { return m_end - m_start; }

    int32_t GetFirstFrame() const { return m_start == -1 ? -1 : m_start / 10; }
    int32_t GetLastFrame() const { return m_end == -1 ? -1 : m_end / 10 - 1; }
    int32_t GetFrameCount() const { return GetLength() / 10; }

protected:
    int32_t m_start = -1;
    int32_t m_end = -1;
    int32_t m_value = 0;
};
