// A stretch of analysis frames in milliseconds from the analysis start (frame index x 10; the
// end is exclusive) with a value whose meaning the derived segment gives.
#pragma once

#include <cstdint>

class FrameSpan {
public:
    FrameSpan() = default;
    FrameSpan(int32_t start, int32_t end) : mStart(start), mEnd(end) {}
    virtual ~FrameSpan() = default;

    virtual void SetValue(int32_t value) { mValue = value; }
    virtual int32_t GetValue() const { return mValue; }
    virtual void SetStart(int32_t start) { mStart = start; }
    virtual int32_t GetStart() const { return mStart; }
    virtual void SetEnd(int32_t end) { mEnd = end; }
    virtual int32_t GetEnd() const { return mEnd; }
    virtual int32_t GetLength() const { return mEnd - mStart; }

    int32_t GetFirstFrame() const { return mStart == -1 ? -1 : mStart / 10; }
    int32_t GetLastFrame() const { return mEnd == -1 ? -1 : mEnd / 10 - 1; }
    int32_t GetFrameCount() const { return GetLength() / 10; }

protected:
    int32_t mStart = -1;
    int32_t mEnd = -1;
    int32_t mValue = 0;
};
