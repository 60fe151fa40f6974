/*
 * Lengthens a wave by copying its input step by step and putting made pitch periods in between, so
 * the time grows while the pitch stays. Stretch turns the slow factor into a ratio, takes each
 * step's period from the pitch list and carries the rounding left over into the next step. Samples
 * are widened to 32 bits through SampleAccess, gathered in one list and stored into a new wave at
 * the end. The random state outlives a call, so repeatable output needs the seed set again before
 * each one.
 */
#include "sound/SlowSoundStretcher.h"

#include <algorithm>
#include <cstring>

namespace {

// Samples in the arithmetic form of their kind: signed 16-bit, signed 8-bit, or unsigned 8-bit.
struct SampleAccess {
    int bytes;
    bool unsignedBytes;

    int32_t Get(const BYTE* data, int64_t i) const
    {
        if (bytes == 2)
            return static_cast<int16_t>(static_cast<uint16_t>(data[2 * i] | (data[2 * i + 1] << 8)));
        return unsignedBytes ? static_cast<int32_t>(data[i]) : static_cast<int32_t>(static_cast<int8_t>(data[i]));
    }
    void Store(BYTE* data, int64_t i, int32_t v) const
    {
        if (bytes == 2) {
            const uint16_t u = static_cast<uint16_t>(v);
            data[2 * i] = static_cast<BYTE>(u);
            data[2 * i + 1] = static_cast<BYTE>(u >> 8);
            return;
        }
        data[i] = static_cast<BYTE>(v);
    }
};

}  // namespace

void SlowSoundStretcher::Reset()
{
    mBytesPerSample = 0;
    mPeriod = 0;
    mVoiced = 0;
    mInsertCount = 0;
    mRatio = 0.0f;
}

int SlowSoundStretcher::Random()
{
    // Unsigned arithmetic wraps, which the generator relies on. From seed 1 the state becomes
    // 2745024 and the result is 41.
    mSeed = mSeed * 214013u + 2531011u;
    return static_cast<int>((mSeed >> 16) & 0x7FFF);
}

std::unique_ptr<CWave> SlowSoundStretcher::Stretch(const CWave& wave, const std::vector<uint16_t>& pitch, int factor)
{
    if (factor < -200 || factor > -1)
        return nullptr;
    const WAVEFORMATEX& f = wave.GetFormat();
    const int bytes = f.wBitsPerSample / 8;
    const int32_t rate = static_cast<int32_t>(f.nSamplesPerSec);
    // Below 100 samples per second a frame would be 0 samples long, and the division by it further
    // down would fail.
    if ((bytes != 1 && bytes != 2) || !wave.GetData() || rate < 100)
        return nullptr;
    Reset();
    mBytesPerSample = bytes;
    // Input length over output length: factor -100 gives 0.5, -200 gives a third.
    mRatio = -100.0f / static_cast<float>(factor - 100);
    const float r = mRatio;
    const SampleAccess sa{bytes, bytes == 1 && wave.GetSignState() != CWave::kSigned};
    const BYTE* in = wave.GetData();
    const int64_t n = wave.SamplesHeld();
    const int64_t frame = rate / 100;

    std::vector<int32_t> out;
    out.reserve(static_cast<size_t>(static_cast<double>(n) / r) + 16);
    int64_t pos = 0;
    size_t k = 0;
    int64_t carry = 0;
    while (!pitch.empty() && k < pitch.size()) {
        int32_t f0 = pitch[k];
        mVoiced = f0 != 0 ? 1 : 0;
        // An unvoiced frame gets a random pitch of 100 to 139, so its inserted pieces do not
        // repeat at one fixed period and sound like a tone.
        if (!mVoiced)
            f0 = 100 + Random() % 40;
        const int64_t t = rate / f0;
        mPeriod = static_cast<int32_t>(t);
        // A step holds at least one whole period, so the first insertion below finds a full period
        // of input to copy.
        const int64_t s = std::max(frame, t);
        if (pos + s > n || t <= 0)
            break;
        const int64_t wanted = static_cast<int64_t>(static_cast<float>(s) / r);
        // Only whole periods can be inserted. At rate 22050, pitch 150 and ratio 0.5, t is 147, s
        // 220 and wanted 440: one period goes in and 73 samples are carried. The third such step
        // has 366 samples to fill and inserts two.
        const int64_t inserts = std::max<int64_t>((wanted + carry - s) / t, 0);
        mInsertCount = static_cast<int32_t>(inserts);
        int64_t consumed = 0;
        for (int64_t m = 0; m < inserts; ++m) {
            if (s - consumed >= t) {
                for (int64_t i = 0; i < t; ++i)
                    out.push_back(sa.Get(in, pos + consumed + i));
                consumed += t;
            }
            // One made period: blended from the period just written and the input that follows.
            const int64_t base = static_cast<int64_t>(out.size()) - t;
            const int64_t next = pos + consumed;
            const int64_t fl = std::min<int64_t>(t, n - next);
            // The blend zones take a fifth of the period each. With fewer than 5 input samples
            // left u is 0, and the loops that divide by it do not run.
            const int64_t u = static_cast<int64_t>(static_cast<double>(fl) * 0.2);
            auto prev = [&](int64_t i) { return base + i >= 0 ? out[static_cast<size_t>(base + i)] : 0; };
            auto nxt = [&](int64_t i) { return sa.Get(in, next + i); };
            std::vector<int32_t> made;
            made.reserve(static_cast<size_t>(t));
            // The made period starts close to the input that follows and ends as the previous
            // period ended, so both joins continue smoothly; the middle is the plain average.
            if (mVoiced) {
                for (int64_t j = 1; j <= u; ++j)
                    made.push_back(static_cast<int32_t>((j * prev(j - 1) + (2 * u - j) * nxt(j - 1)) / (2 * u)));
                for (int64_t i = u; i < fl - u; ++i)
                    made.push_back((prev(i) + nxt(i)) / 2);
                for (int64_t j = 1; j <= u && fl - u + j - 1 >= 0; ++j) {
                    const int64_t i = fl - u + j - 1;
                    made.push_back(static_cast<int32_t>(((u + j) * prev(i) + (u - j) * nxt(i)) / (2 * u)));
                }
            } else {
                for (int64_t j = 1; j <= u - 1; ++j)
                    made.push_back(static_cast<int32_t>((j * prev(j - 1) + (u - j) * nxt(j - 1)) / u));
            }
            // Fills what the blend left open, after the short unvoiced fade or at the end of the
            // input, so that exactly t samples are added.
            for (int64_t i = static_cast<int64_t>(made.size()); i < t; ++i)
                made.push_back(prev(i));
            out.insert(out.end(), made.begin(), made.end());
        }
        for (int64_t i = consumed; i < s; ++i)
            out.push_back(sa.Get(in, pos + i));
        pos += s;
        // A period longer than a frame moves past its frame, so the pitch index follows the
        // position and not the number of steps.
        k = static_cast<size_t>(pos / frame);
        carry += wanted - (s + inserts * t);
    }
    // The rest, too short for a step or beyond the pitch list, is copied unstretched.
    for (int64_t i = pos; i < n; ++i)
        out.push_back(sa.Get(in, i));

    const int64_t capacity = std::max<int64_t>(static_cast<int64_t>(static_cast<float>(bytes * n) / r),
                                               static_cast<int64_t>(out.size()) * bytes);
    if (capacity > 0x7FFFFFFF)
        return nullptr;
    auto result = std::make_unique<CWave>();
    if (!result->WaveAlloc(static_cast<LONG>(capacity)))
        return nullptr;
    result->SetFormat(f);
    result->SetSignState(wave.GetSignState());
    for (size_t i = 0; i < out.size(); ++i)
        sa.Store(result->GetData(), static_cast<int64_t>(i), out[i]);
    result->SetFilled(static_cast<LONG>(out.size()));
    return result;
}
