// The fixed-point split-radix transform written the plain way, for the tests: the frame in
// natural order, every butterfly applied level by level at bit-reversed positions with the
// 16-bit arithmetic of the system's routines, and the power spectrum read from those positions.
// The library's routine must give exactly these powers.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace soundtest {

// Keeps the low 16 bits as a signed value: 40000 becomes -25536.
inline int16_t Wrap16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v))); }

// Powers 0 .. N/2 of the N work values (windowed and zero-padded frame).
inline std::vector<int32_t> SplitRadixPower(std::vector<int16_t> p)
{
    const int n = static_cast<int>(p.size());
    // 2^m equals n only when n is a power of two, which the bit reversal needs; the use of p[2]
    // below also asks for at least four values.
    int m = 0;
    while ((1 << m) < n)
        ++m;
    std::vector<int> rev(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        int r = 0;
        for (int b = 0; b < m; ++b)
            if (i & (1 << b))
                r |= 1 << (m - 1 - b);
        // With n = 8, index 1 (001) maps to 4 (100) and 3 (011) to 6 (110).
        rev[static_cast<size_t>(i)] = r;
    }
    auto at = [&](int i) -> int16_t& { return p[static_cast<size_t>(rev[static_cast<size_t>(i)])]; };
    auto twiddles = [](double t, int32_t& c1, int32_t& c2, int32_t& c3) {
        // 16384 stands for 1.0, and the products are later shifted by 16, so a rotated value also
        // comes out divided by 4. The three factors let a rotation use three multiplications
        // instead of four.
        const int32_t c = static_cast<int32_t>(16384.0 * std::cos(t));
        const int32_t s = static_cast<int32_t>(16384.0 * std::sin(t));
        c1 = s - c;
        c2 = -(s + c);
        c3 = c;
    };

    // Visits just the blocks of length 2 that the split leaves: for n = 16 they start at 0, 4, 8,
    // 12 and then 6. `is` is worked out from the old `id`, so the two updates must stay in this
    // order.
    for (int is = 0, id = 4; is < n; is = 2 * id - 2, id *= 4) {
        for (int i0 = is; i0 < n; i0 += id) {
            const int32_t a = at(i0) >> 1, b = at(i0 + 1) >> 1;
            at(i0) = Wrap16(a + b);
            at(i0 + 1) = Wrap16(a - b);
        }
    }
    int n2 = 2;
    for (int k = 2; k <= m; ++k) {
        n2 *= 2;
        const int n4 = n2 / 4, n8 = n2 / 8;
        for (int is = 0, id = 2 * n2; is < n; is = 2 * id - n2, id *= 4) {
            for (int i = is; i < n; i += id) {
                const int i1 = i, i2 = i1 + n4, i3 = i2 + n4, i4 = i3 + n4;
                {
                    // Each level halves the values of the half-length block and quarters those of
                    // the two quarter-length blocks, which scales the whole transform by 1/n.
                    // Position i2 is left out here and stays unhalved until a later step makes up
                    // for it.
                    const int32_t a = at(i1) >> 1, b = at(i3) >> 1, c = at(i4) >> 1;
                    at(i4) = Wrap16((c - b) >> 1);
                    const int32_t e = (c + b) >> 1;
                    at(i3) = Wrap16(a - e);
                    at(i1) = Wrap16(a + e);
                }
                if (n4 == 1)
                    continue;
                // i1 + n8 was the i2 of the half-length block one level down, so it takes its
                // missed halving together with this level's: a shift of 2, not 1.
                const int32_t a = at(i1 + n8) >> 2, b = at(i2 + n8) >> 1;
                const int32_t s = (at(i3 + n8) * 11585) >> 16, t = (at(i4 + n8) * 11585) >> 16;
                at(i1 + n8) = Wrap16(a + s - t);
                at(i2 + n8) = Wrap16(a - s + t);
                at(i3 + n8) = Wrap16(-(b + s + t));
                at(i4 + n8) = Wrap16(b - s - t);
            }
        }
        const double e = 6.283185307179586 / n2;
        for (int j = 1; j < n8; ++j) {
            int32_t c1, c2, c3, c4, c5, c6;
            twiddles(j * e, c1, c2, c3);
            twiddles(3 * j * e, c4, c5, c6);
            // The quarter-length blocks have the same halving outstanding at their own quarter
            // position, which is j = n8 / 2.
            const bool halve = 2 * j == n8;
            for (int is = 0, id = 2 * n2; is < n; is = 2 * id - n2, id *= 4) {
                for (int i = is; i < n; i += id) {
                    const int a1 = i + j, a2 = a1 + n4, a3 = a2 + n4, a4 = a3 + n4;
                    const int a5 = i + n4 - j, a6 = a5 + n4, a7 = a6 + n4, a8 = a7 + n4;
                    int32_t x3 = at(a3), x4 = at(a4);
                    if (halve) {
                        x3 >>= 1;
                        x4 >>= 1;
                    }
                    const int32_t x7 = at(a7), x8 = at(a8);
                    const int32_t u = (Wrap16(x3 + x7) * c3) >> 16;
                    const int32_t pr = ((x7 * c1) >> 16) + u, pi = ((x3 * c2) >> 16) + u;
                    const int32_t v = (Wrap16(x4 + x8) * c6) >> 16;
                    const int32_t qr = ((x8 * c4) >> 16) + v, qi = ((x4 * c5) >> 16) + v;
                    const int32_t h1 = at(a1) >> 1, h2 = at(a2) >> 1, h5 = at(a5) >> 1, h6 = at(a6) >> 1;
                    at(a1) = Wrap16(h1 + pr + qr);
                    at(a6) = Wrap16(h1 - pr - qr);
                    at(a7) = Wrap16(qr - pr - h2);
                    at(a4) = Wrap16(h2 + qr - pr);
                    at(a3) = Wrap16(pi + qi - h6);
                    at(a8) = Wrap16(h6 + pi + qi);
                    at(a5) = Wrap16(h5 - pi + qi);
                    at(a2) = Wrap16(h5 + pi - qi);
                }
            }
        }
    }
    // p[2] is position n / 4, the i2 of the last level, so its outstanding halving is done here.
    p[2] = static_cast<int16_t>(p[2] >> 1);
    auto sq = [](int16_t v) { return static_cast<uint32_t>(static_cast<int32_t>(v) * v); };
    std::vector<int32_t> power(static_cast<size_t>(n / 2 + 1));
    // Position k holds the real part and n - k the imaginary part. Bins 0 and n / 2 have a real
    // part only, and n / 2 bit-reversed is 1, hence p[1].
    power[0] = static_cast<int32_t>(sq(p[0]));
    power[static_cast<size_t>(n / 2)] = static_cast<int32_t>(sq(p[1]));
    for (int k = 1; k < n / 2; ++k)
        power[static_cast<size_t>(k)] =
            static_cast<int32_t>(sq(p[static_cast<size_t>(rev[static_cast<size_t>(k)])]) +
                                 sq(p[static_cast<size_t>(rev[static_cast<size_t>(n - k)])]));
    return power;
}

}  // namespace soundtest
