#include "sound/analysis/PitchTracker.h"

#include "sound/analysis/AmdfSums.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Tolerance of the contour smoothing, per frame of distance from the anchor.
const float kSmoothingTolerance = 10.0f * 0.01f;

// A valley must reach this share of the deepest one to become a candidate.
const double kCandidateScore = 0.88;

}  // namespace

void PitchTracker::Configure(const WAVEFORMATEX& format, int16_t hint)
{
    m_rate = static_cast<int32_t>(format.nSamplesPerSec);
    m_hint = hint;
    m_samplesPerMs = static_cast<int16_t>(std::floor(static_cast<float>(m_rate) * 0.001f));
    if (hint == 0) {
        m_minLag = static_cast<int16_t>(m_rate / 440);
        m_maxLag = static_cast<int16_t>(m_rate / 60);
        m_window = static_cast<int16_t>(5 * m_samplesPerMs);
    } else {
        const float r = static_cast<float>(m_rate);
        m_maxLag = static_cast<int16_t>(std::floor(r / (hint / 2.1)));
        m_minLag = static_cast<int16_t>(std::floor(r / (hint * 2.1)));
        m_window = static_cast<int16_t>(std::floor(r / hint));
    }
    m_lagCount = static_cast<int16_t>(m_maxLag - m_minLag);
    m_requiredLength = static_cast<int16_t>(m_maxLag + m_window);
    m_format = format;
    // One sum per lag and room for the sums routine to write past the last one.
    const size_t lags = static_cast<size_t>(std::max(0, static_cast<int>(m_lagCount)));
    m_amdf.assign(lags + kAmdfSlack, 0);
    // The frame is copied into a buffer with room for the routine to read past its end.
    m_frame.assign(static_cast<size_t>(std::max(0, static_cast<int>(m_requiredLength))) + kAmdfSlack, 0);
    m_candidates.clear();
}

void PitchTracker::FindCandidates()
{
    const int count = m_lagCount;
    m_work.assign(m_amdf.begin(), m_amdf.begin() + count);
    std::vector<int32_t>& b = m_work;
    m_candidates.clear();
    m_currentLag = 0;

    int32_t maximum = b[0];
    int32_t minimum = b[0];
    int minIndex = 0;
    for (int i = 1; i < count; ++i) {
        if (b[static_cast<size_t>(i)] < minimum) {
            minimum = b[static_cast<size_t>(i)];
            minIndex = i;
        } else if (b[static_cast<size_t>(i)] > maximum) {
            maximum = b[static_cast<size_t>(i)];
        }
    }
    if (minimum == 0)
        minimum = 1;
    m_amdfMax = maximum;
    m_amdfMin = minimum;
    m_currentLag = static_cast<int16_t>(m_minLag + minIndex);
    m_candidates.push_back({m_currentLag, 1.0f});

    const int m = m_minLag / 4;
    int k = minIndex;
    for (int round = 0; round < 4; ++round) {
        // Fill the valley just found and the slopes on both sides up to the neighbouring peaks.
        const int from = std::max(k - m, 0);
        const int to = std::min(k + m, count);
        for (int i = from; i < to; ++i)
            b[static_cast<size_t>(i)] = maximum;
        for (int j = from - 1; j >= 0; --j) {
            const bool peak = (j >= 2 && b[static_cast<size_t>(j - 2)] < b[static_cast<size_t>(j)] &&
                               b[static_cast<size_t>(j - 1)] < b[static_cast<size_t>(j)]) ||
                              (j == 1 && b[0] < b[1]);
            if (peak)
                break;
            b[static_cast<size_t>(j)] = maximum;
        }
        for (int j = to; j < count; ++j) {
            const bool peak = (j < count - 2 && b[static_cast<size_t>(j + 2)] < b[static_cast<size_t>(j)] &&
                               b[static_cast<size_t>(j + 1)] < b[static_cast<size_t>(j)]) ||
                              (j == count - 2 && b[static_cast<size_t>(j + 1)] < b[static_cast<size_t>(j)]);
            if (peak)
                break;
            b[static_cast<size_t>(j)] = maximum;
        }
        int valley = 0;
        for (int i = 1; i < count; ++i)
            if (b[static_cast<size_t>(i)] < b[static_cast<size_t>(valley)])
                valley = i;
        const int32_t c = b[static_cast<size_t>(valley)];
        if (c == maximum || maximum - minimum <= 0)
            break;
        const float score = static_cast<float>(static_cast<double>(maximum - c) / (maximum - minimum));
        if (score < kCandidateScore)
            break;
        m_candidates.push_back({m_minLag + valley, score});
        k = valley;
    }
}

bool PitchTracker::ChooseFromAmdf(const std::vector<int32_t>& amdf)
{
    if (m_lagCount <= 0 || amdf.size() < static_cast<size_t>(m_lagCount))
        return false;
    std::copy(amdf.begin(), amdf.begin() + m_lagCount, m_amdf.begin());
    return Choose();
}

bool PitchTracker::Choose()
{
    FindCandidates();
    const double ratio = static_cast<double>(m_amdfMax) / m_amdfMin;
    m_clarity = static_cast<float>(ratio);
    if (ratio < static_cast<double>(3.2f))
        return false;

    // Octave correction: a shorter candidate of which the chosen lag is (nearly) a multiple wins.
    if (m_currentLag >= 2 * m_minLag) {
        PitchCandidate best = m_candidates.front();
        for (size_t i = 1; i < m_candidates.size() && m_candidates[i].score >= kCandidateScore; ++i)
            if (m_candidates[i].lag < best.lag)
                best = m_candidates[i];
        if (best.lag != m_currentLag && best.lag > 0) {
            const int r = m_currentLag % best.lag;
            if (r < best.lag / 12 || best.lag - r < best.lag / 12) {
                m_candidates.insert(m_candidates.begin(), best);
                m_currentLag = static_cast<int16_t>(best.lag);
            }
        }
    }
    return true;
}

bool PitchTracker::IsRisingOnset(const int16_t* x) const
{
    const int half = m_requiredLength / 2;
    int64_t s1 = 0;
    int64_t s2 = 0;
    for (int i = 0; i < half; ++i)
        s1 += std::abs(static_cast<int32_t>(x[i]));
    for (int i = half; i < m_requiredLength; ++i)
        s2 += std::abs(static_cast<int32_t>(x[i]));
    return 1.5 * static_cast<double>(s1) < static_cast<double>(s2);
}

int PitchTracker::TrackFrame(const int16_t* x, const FrameStats& stats)
{
    bool voiced = stats.energy >= 400000.0f && stats.zeroCrossings < 50 && m_lagCount > 0 && m_minLag > 0;
    if (voiced) {
        std::copy(x, x + m_requiredLength, m_frame.begin());
        AmdfSums(m_frame.data(), m_minLag, m_lagCount, m_window, m_amdf.data());
        voiced = Choose();
    }
    if (voiced && m_currentLag - m_minLag < m_lagCount / 3 && IsRisingOnset(x))
        voiced = false;
    if (!voiced || m_currentLag < 1) {
        m_currentLag = 0;
        m_candidates.clear();
        return 0;
    }
    return m_rate / m_currentLag;
}

void PitchTracker::SmoothContour(std::vector<FrameRecord>& f) const
{
    const int n = static_cast<int>(f.size());
    auto voiced = [&](int i) { return f[static_cast<size_t>(i)].pitch != 0; };
    auto firstLag = [&](int i) {
        const auto& c = f[static_cast<size_t>(i)].pitchCandidates;
        return c.empty() ? 0 : c.front().lag;
    };

    // 1. The lag range around the wave's mean lag.
    int64_t sum = 0;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (voiced(i) && !f[static_cast<size_t>(i)].pitchCandidates.empty()) {
            sum += firstLag(i);
            ++count;
        }
    }
    if (count == 0)
        return;
    const int mean = static_cast<int>(sum / count);
    const int hi = std::min(static_cast<int>(mean * 2.1), static_cast<int>(m_maxLag));
    const int lo = std::max(static_cast<int>(mean / 2.1), static_cast<int>(m_minLag));

    // 2. Candidate choice against a running reference lag.
    int ref = 0;
    int g = 0;
    for (int i = 0; i < n; ++i) {
        FrameRecord& r = f[static_cast<size_t>(i)];
        if (r.pitch == 0 || r.pitchCandidates.empty())
            continue;
        if (g == 0 || i - g > 5) {
            int64_t s = mean;
            int k = 1;
            g = 0;
            int found = 0;
            for (int l = i + 1; l < std::min(i + 7, n) && found < 6; ++l) {
                if (!voiced(l) || f[static_cast<size_t>(l)].pitchCandidates.empty())
                    continue;
                const int lag = firstLag(l);
                if (lag < lo || lag > hi)
                    continue;
                s += lag;
                ++k;
                if (found == 0)
                    g = 2 * i - l;
                ++found;
            }
            ref = static_cast<int>(s / k);
        }
        auto passes = [&](int u) {
            return lo <= u && u <= hi &&
                   std::abs(u - ref) <= static_cast<int>(static_cast<float>(i - g) * kSmoothingTolerance * ref);
        };
        auto accept = [&](int u) {
            if (u != r.pitchCandidates.front().lag) {
                r.pitch = static_cast<int16_t>(u < 1 ? 0 : m_rate / u);
                r.pitchCandidates.front().lag = u;
            }
            ref = (ref + 2 * u) / 3;
            g = i;
        };
        int u = r.pitchCandidates.front().lag;
        if (passes(u)) {
            accept(u);
            continue;
        }
        int w = u;
        double bestRatio = -1.0;
        for (const PitchCandidate& c : r.pitchCandidates) {
            const int big = std::max(ref, c.lag);
            const double ratio = big > 0 ? static_cast<double>(std::min(ref, c.lag)) / big : 0.0;
            if (ratio > bestRatio) {
                bestRatio = ratio;
                w = c.lag;
            }
        }
        if (w == u) {
            r.pitch = 0;
            continue;
        }
        if (passes(w)) {
            accept(w);
            continue;
        }
        r.pitch = 0;
        r.pitchCandidates.clear();
    }

    // 3. Isolated voiced frames go; gaps of one or two frames are bridged.
    enum class State { Looking, Start, Inside };
    State state = State::Looking;
    auto pitch = [&](int i) -> int16_t& { return f[static_cast<size_t>(i)].pitch; };
    int c = 0;
    while (c < n) {
        switch (state) {
        case State::Looking:
            if (pitch(c) == 0)
                ++c;
            else
                state = State::Start;
            break;
        case State::Start: {
            bool more = false;
            for (int j = c + 1; j <= std::min(c + 3, n - 1); ++j)
                more = more || pitch(j) != 0;
            if (!more) {
                pitch(c) = 0;
                state = State::Looking;
            } else {
                state = State::Inside;
            }
            ++c;
            break;
        }
        case State::Inside: {
            while (c < n && pitch(c) != 0)
                ++c;
            if (c >= n)
                break;
            const int limit = std::min(c + 2, n - 1);
            int d = -1;
            for (int j = c + 1; j <= limit; ++j) {
                if (pitch(j) != 0) {
                    d = j;
                    break;
                }
            }
            if (d < 0) {
                c = limit;
                state = State::Looking;
                break;
            }
            const int delta = (static_cast<uint16_t>(pitch(d)) - static_cast<uint16_t>(pitch(c - 1))) / (d - c + 1);
            for (int j = 0; j < d - c; ++j)
                pitch(c + j) = static_cast<int16_t>(pitch(c + j - 1) + delta);
            c = d;
            break;
        }
        }
    }
}
