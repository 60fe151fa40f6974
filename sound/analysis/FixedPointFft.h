// Power spectrum of one analysis frame in fixed point: a Q14 Hamming window, zero padding to
// 128, 256, 512 or 1024 points and a 16-bit split-radix real FFT scaled by 1/N.
#pragma once

#include <cstdint>
#include <memory>

class FixedPointFft {
public:
    FixedPointFft();
    ~FixedPointFft();
    FixedPointFft(const FixedPointFft&) = delete;
    FixedPointFft& operator=(const FixedPointFft&) = delete;

    // Chooses the transform size for frames of `frameLength` samples and fills the window;
    // returns the number of power values that Run hands out (0 above 1024 samples).
    int Setup(int frameLength);
    // Windows and transforms the first frame-length samples; writes the bin count of powers.
    int Run(const int16_t* samples, int32_t* out);

    int GetFrameLength() const { return mFrameLength; }
    int GetTransformSize() const { return mSize; }
    int GetBinCount() const { return mBinCount; }
    const int16_t* GetWindow() const { return mWindow.get(); }
    // All N/2 + 1 powers of the last Run.
    const int32_t* GetPower() const { return mPower.get(); }

private:
    std::unique_ptr<int16_t[]> mWork;
    std::unique_ptr<int16_t[]> mWindow;
    std::unique_ptr<int32_t[]> mPower;
    std::unique_ptr<int16_t[]> mWindowed;  // the windowed frame, zero-padded to N
    int mFrameLength = 0;
    int mSize = 0;
    int mBinCount = 0;
    void (*mTransform)(const int16_t* windowed, int16_t* work, int32_t* power) = nullptr;
};
