#include "sound/analysis/FixedPointFft.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

// The split-radix decomposition of one transform size, worked out once: the butterflies of each
// level with their positions in the work buffer and their twiddle constants. The input stays in
// natural order, so every index of the textbook in-place algorithm is taken bit-reversed.
struct GeneralButterfly {
    std::array<uint16_t, 8> at;
    int32_t c1, c2, c3, c4, c5, c6;
    bool halve;
};

struct Level {
    std::vector<std::array<uint16_t, 3>> three;
    std::vector<std::array<uint16_t, 4>> quarter;
    std::vector<GeneralButterfly> general;
};

struct Plan {
    int size = 0;
    std::vector<uint16_t> rev;
    std::vector<std::array<uint16_t, 2>> two;
    std::vector<Level> levels;
};

int Log2(int n)
{
    int m = 0;
    while ((1 << m) < n)
        ++m;
    return m;
}

// Q14 rotation constants of angle t: (S - C, -(S + C), C), each of C and S truncated.
void Twiddles(double t, int32_t& c1, int32_t& c2, int32_t& c3)
{
    const int32_t c = static_cast<int32_t>(16384.0 * std::cos(t));
    const int32_t s = static_cast<int32_t>(16384.0 * std::sin(t));
    c1 = s - c;
    c2 = -(s + c);
    c3 = c;
}

Plan MakePlan(int n)
{
    Plan plan;
    plan.size = n;
    const int m = Log2(n);
    plan.rev.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        int r = 0;
        for (int b = 0; b < m; ++b)
            if (i & (1 << b))
                r |= 1 << (m - 1 - b);
        plan.rev[static_cast<size_t>(i)] = static_cast<uint16_t>(r);
    }
    auto at = [&](int i) { return plan.rev[static_cast<size_t>(i)]; };

    // Length-two butterflies: the first level, pairing x[i] with x[i + N/2].
    for (int is = 0, id = 4; is < n; is = 2 * id - 2, id *= 4)
        for (int i0 = is; i0 < n; i0 += id)
            plan.two.push_back({at(i0), at(i0 + 1)});

    int n2 = 2;
    for (int k = 2; k <= m; ++k) {
        n2 *= 2;
        const int n4 = n2 / 4;
        const int n8 = n2 / 8;
        Level level;
        for (int is = 0, id = 2 * n2; is < n; is = 2 * id - n2, id *= 4) {
            for (int i = is; i < n; i += id) {
                const int i1 = i, i2 = i1 + n4, i3 = i2 + n4, i4 = i3 + n4;
                level.three.push_back({at(i1), at(i3), at(i4)});
                if (n4 == 1)
                    continue;
                level.quarter.push_back({at(i1 + n8), at(i2 + n8), at(i3 + n8), at(i4 + n8)});
            }
        }
        const double e = 6.283185307179586 / n2;
        for (int j = 1; j < n8; ++j) {
            GeneralButterfly g{};
            Twiddles(j * e, g.c1, g.c2, g.c3);
            Twiddles(3 * j * e, g.c4, g.c5, g.c6);
            // The real part of the quarter bin of each quarter-length part is at twice the scale.
            g.halve = 2 * j == n8;
            for (int is = 0, id = 2 * n2; is < n; is = 2 * id - n2, id *= 4) {
                for (int i = is; i < n; i += id) {
                    const int i1 = i + j, i2 = i1 + n4, i3 = i2 + n4, i4 = i3 + n4;
                    const int i5 = i + n4 - j, i6 = i5 + n4, i7 = i6 + n4, i8 = i7 + n4;
                    g.at = {at(i1), at(i2), at(i3), at(i4), at(i5), at(i6), at(i7), at(i8)};
                    level.general.push_back(g);
                }
            }
        }
        plan.levels.push_back(std::move(level));
    }
    return plan;
}

inline int16_t S16(int32_t v)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v)));
}

void RunPlan(const Plan& plan, int16_t* p, int32_t* power)
{
    for (const auto& b : plan.two) {
        const int32_t a = p[b[0]] >> 1, c = p[b[1]] >> 1;
        p[b[0]] = S16(a + c);
        p[b[1]] = S16(a - c);
    }
    for (const Level& level : plan.levels) {
        for (const auto& b : level.three) {
            const int32_t a = p[b[0]] >> 1, x = p[b[1]] >> 1, c = p[b[2]] >> 1;
            p[b[2]] = S16((c - x) >> 1);
            const int32_t e = (c + x) >> 1;
            p[b[1]] = S16(a - e);
            p[b[0]] = S16(a + e);
        }
        for (const auto& b : level.quarter) {
            const int32_t a = p[b[0]] >> 2, x = p[b[1]] >> 1;
            const int32_t s = (p[b[2]] * 11585) >> 16, t = (p[b[3]] * 11585) >> 16;
            p[b[0]] = S16(a + s - t);
            p[b[1]] = S16(a - s + t);
            p[b[2]] = S16(-(x + s + t));
            p[b[3]] = S16(x - s - t);
        }
        for (const GeneralButterfly& g : level.general) {
            const auto& a = g.at;
            int32_t x3 = p[a[2]], x4 = p[a[3]];
            if (g.halve) {
                x3 >>= 1;
                x4 >>= 1;
            }
            const int32_t x7 = p[a[6]], x8 = p[a[7]];
            const int32_t u = (S16(x3 + x7) * g.c3) >> 16;
            const int32_t pr = ((x7 * g.c1) >> 16) + u;
            const int32_t pi = ((x3 * g.c2) >> 16) + u;
            const int32_t v = (S16(x4 + x8) * g.c6) >> 16;
            const int32_t qr = ((x8 * g.c4) >> 16) + v;
            const int32_t qi = ((x4 * g.c5) >> 16) + v;
            const int32_t h1 = p[a[0]] >> 1, h2 = p[a[1]] >> 1, h5 = p[a[4]] >> 1, h6 = p[a[5]] >> 1;
            p[a[0]] = S16(h1 + pr + qr);
            p[a[5]] = S16(h1 - pr - qr);
            p[a[6]] = S16(qr - pr - h2);
            p[a[3]] = S16(h2 + qr - pr);
            p[a[2]] = S16(pi + qi - h6);
            p[a[7]] = S16(h6 + pi + qi);
            p[a[4]] = S16(h5 - pi + qi);
            p[a[1]] = S16(h5 + pi - qi);
        }
    }
    // The real part of bin N/4 comes out at twice the common scale.
    p[2] = static_cast<int16_t>(p[2] >> 1);
    const int n = plan.size;
    auto sq = [](int16_t v) { return static_cast<uint32_t>(static_cast<int32_t>(v) * v); };
    power[0] = static_cast<int32_t>(sq(p[0]));
    power[n / 2] = static_cast<int32_t>(sq(p[1]));
    for (int k = 1; k < n / 2; ++k)
        power[k] = static_cast<int32_t>(sq(p[plan.rev[static_cast<size_t>(k)]]) +
                                        sq(p[plan.rev[static_cast<size_t>(n - k)]]));
}

template <int N>
void Transform(int16_t* work, int32_t* power)
{
    static const Plan plan = MakePlan(N);
    RunPlan(plan, work, power);
}

}  // namespace

FixedPointFft::FixedPointFft()
    : m_work(new int16_t[1026]()), m_window(new int16_t[1026]()), m_power(new int32_t[514]())
{
}

FixedPointFft::~FixedPointFft() = default;

int FixedPointFft::Setup(int frameLength)
{
    m_frameLength = frameLength;
    if (frameLength <= 128) {
        m_size = 128;
        m_transform = &Transform<128>;
    } else if (frameLength <= 256) {
        m_size = 256;
        m_transform = &Transform<256>;
    } else if (frameLength <= 512) {
        m_size = 512;
        m_transform = &Transform<512>;
    } else if (frameLength <= 1024) {
        m_size = 1024;
        m_transform = &Transform<1024>;
    } else {
        m_size = 0;
        m_binCount = 0;
        m_transform = nullptr;
        return 0;
    }
    m_binCount = m_size / 2 - 1;
    // A one-sample frame has no window span: it takes the end coefficient.
    const int span = frameLength > 1 ? frameLength - 1 : 1;
    for (int i = 0; i < frameLength; ++i) {
        const double w = (0.54 - 0.46 * std::cos(i * 6.28318530718 / span)) * 16384 + 0.5;
        m_window[static_cast<size_t>(i)] = static_cast<int16_t>(static_cast<int32_t>(w));
    }
    return m_binCount;
}

int FixedPointFft::Run(const int16_t* samples, int32_t* out)
{
    if (!m_transform)
        return 0;
    int16_t* work = m_work.get();
    for (int j = 0; j < m_frameLength; ++j)
        work[j] = S16((static_cast<int32_t>(samples[j]) * m_window[static_cast<size_t>(j)]) >> 14);
    for (int j = m_frameLength; j < m_size; ++j)
        work[j] = 0;
    m_transform(work, m_power.get());
    for (int k = 0; k < m_binCount; ++k)
        out[k] = m_power[static_cast<size_t>(k)];
    return m_binCount;
}
