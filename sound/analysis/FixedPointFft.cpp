#include "sound/analysis/FixedPointFft.h"

#include <algorithm>
#include <cmath>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#define MT_FFT_SSE2 1
#endif

// The transform is the split-radix decomposition for real input. The frame is first placed in
// bit-reversed order; the transform then works on blocks of consecutive values: a block of n
// values is transformed as its first half and its last two quarters, then combined by one set of
// butterflies. Every butterfly shifts its inputs right before combining, so that the result is
// the DFT divided by N and every value stays within 16 bits. Afterwards bin k's real part lies at
// k and its imaginary part at N - k.
//
// The butterflies of one combination touch disjoint values, and a block's parts are finished
// before it is combined, so working block by block gives exactly the values of working level by
// level. Sums and differences are kept to 16 bits (two's complement), shifts are arithmetic and a
// rotation by a Q14 constant keeps the high 16 bits of the 32-bit product.

namespace {

inline int16_t S16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v))); }

int Log2(int n)
{
    int m = 0;
    while ((1 << m) < n)
        ++m;
    return m;
}

// The rotation constants of the general butterflies of blocks of n values, for j = 1 .. n/8 - 1:
// (S - C, -(S + C), C) of the angles j 2 pi / n and 3 j 2 pi / n, C and S in Q14 truncated. The
// lists run a vector's width past the last j, with lane masks of the j that exist and of the one
// whose inputs are halved once more (j = n/16: the real part of its quarter bin is at twice the
// scale).
struct Level {
    int n8 = 0;
    std::vector<int16_t> c1, c2, c3, c4, c5, c6, used, halve;
};

// The first blocks transformed: every block of 32 values, and the blocks of 16 that are quarters
// of blocks of 64. Their values are gathered from the windowed frame eight blocks at a time, one
// block per vector lane: the block at (bit-reversed) position P takes its k-th value from
// windowed[rev(P) + rev(k) x N / S] (rev over all bits of N for P, over those of S for k), so
// that lane l of the group at column c holds the block with rev(P) = c + l and each of the S
// vectors is one load. Lanes whose block is not of the set's kind are computed and dropped.
struct LeafGroup {
    int column = 0;        // rev(P) of lane 0
    int position[8] = {};  // P of each lane's block, or -1 when it is not transformed here
};

struct LeafSet {
    int size = 0;                // S
    std::vector<int> rowOffset;  // rev(k) x N / S for k < S
    std::vector<LeafGroup> groups;
};

struct Tables {
    std::vector<uint16_t> rev;
    Level levels[11];  // by log2 of the block size
    LeafSet leaves32, leaves16;
};

int Reverse(int value, int bits)
{
    int r = 0;
    for (int b = 0; b < bits; ++b)
        if (value & (1 << b))
            r |= 1 << (bits - 1 - b);
    return r;
}

// Positions of the blocks of 32 and of the blocks of 16 that are quarters of blocks of 64.
void CollectLeaves(int position, int size, std::vector<int>& of32, std::vector<int>& of16)
{
    if (size == 32) {
        of32.push_back(position);
        return;
    }
    if (size == 16) {
        of16.push_back(position);
        return;
    }
    CollectLeaves(position, size / 2, of32, of16);
    CollectLeaves(position + size / 2, size / 4, of32, of16);
    CollectLeaves(position + 3 * size / 4, size / 4, of32, of16);
}

LeafSet MakeLeafSet(int n, int size, const std::vector<int>& positions)
{
    LeafSet set;
    set.size = size;
    const int m = Log2(n), bits = Log2(size), columns = n / size;
    for (int k = 0; k < size; ++k)
        set.rowOffset.push_back(Reverse(k, bits) * columns);
    for (int column = 0; column < columns; column += 8) {
        LeafGroup group;
        group.column = column;
        bool any = false;
        for (int lane = 0; lane < 8; ++lane) {
            const int p = column + lane < columns ? Reverse(column + lane, m) : -1;
            const bool leaf = p >= 0 && std::find(positions.begin(), positions.end(), p) != positions.end();
            group.position[lane] = leaf ? p : -1;
            any = any || leaf;
        }
        if (any)
            set.groups.push_back(group);
    }
    return set;
}

void Twiddles(double t, int16_t& c1, int16_t& c2, int16_t& c3)
{
    const int32_t c = static_cast<int32_t>(16384.0 * std::cos(t));
    const int32_t s = static_cast<int32_t>(16384.0 * std::sin(t));
    c1 = static_cast<int16_t>(s - c);
    c2 = static_cast<int16_t>(-(s + c));
    c3 = static_cast<int16_t>(c);
}

Tables MakeTables(int n)
{
    Tables t;
    const int m = Log2(n);
    t.rev.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        t.rev[static_cast<size_t>(i)] = static_cast<uint16_t>(Reverse(i, m));
    for (int k = 4; k <= m; ++k) {
        const int n2 = 1 << k;
        Level& level = t.levels[k];
        level.n8 = n2 / 8;
        const size_t size = static_cast<size_t>(level.n8 + 8);
        for (auto* v : {&level.c1, &level.c2, &level.c3, &level.c4, &level.c5, &level.c6, &level.used, &level.halve})
            v->assign(size, 0);
        const double e = 6.283185307179586 / n2;
        for (int j = 1; j < level.n8; ++j) {
            const size_t i = static_cast<size_t>(j);
            Twiddles(j * e, level.c1[i], level.c2[i], level.c3[i]);
            Twiddles(3 * j * e, level.c4[i], level.c5[i], level.c6[i]);
            level.used[i] = -1;
            level.halve[i] = 2 * j == level.n8 ? -1 : 0;
        }
    }
    if (n >= 64) {
        std::vector<int> of32, of16;
        CollectLeaves(0, n, of32, of16);
        t.leaves32 = MakeLeafSet(n, 32, of32);
        t.leaves16 = MakeLeafSet(n, 16, of16);
    }
    return t;
}

// Used only by the split of two points, which transforms of some sizes never reach.
[[maybe_unused]] inline void TwoPoint(int16_t* p)
{
    const int32_t a = p[0] >> 1, b = p[1] >> 1;
    p[0] = S16(a + b);
    p[1] = S16(a - b);
}

inline void ThreePoint(int16_t* p, int i1, int i3, int i4)
{
    const int32_t a = p[i1] >> 1, b = p[i3] >> 1, c = p[i4] >> 1;
    p[i4] = S16((c - b) >> 1);
    const int32_t e = (c + b) >> 1;
    p[i3] = S16(a - e);
    p[i1] = S16(a + e);
}

inline void QuarterTurn(int16_t* p, int i1, int i2, int i3, int i4)
{
    const int32_t a = p[i1] >> 2, b = p[i2] >> 1;
    const int32_t s = (p[i3] * 11585) >> 16, t = (p[i4] * 11585) >> 16;
    p[i1] = S16(a + s - t);
    p[i2] = S16(a - s + t);
    p[i3] = S16(-(b + s + t));
    p[i4] = S16(b - s - t);
}

// The general butterfly of j in a block whose quarters are n4 long.
inline void General(int16_t* p, int j, int n4, const Level& level)
{
    const size_t k = static_cast<size_t>(j);
    const int a1 = j, a2 = a1 + n4, a3 = a2 + n4, a4 = a3 + n4;
    const int a5 = n4 - j, a6 = a5 + n4, a7 = a6 + n4, a8 = a7 + n4;
    int32_t x3 = p[a3], x4 = p[a4];
    if (level.halve[k]) {
        x3 >>= 1;
        x4 >>= 1;
    }
    const int32_t x7 = p[a7], x8 = p[a8];
    const int32_t u = (S16(x3 + x7) * level.c3[k]) >> 16;
    const int32_t pr = ((x7 * level.c1[k]) >> 16) + u;
    const int32_t pi = ((x3 * level.c2[k]) >> 16) + u;
    const int32_t v = (S16(x4 + x8) * level.c6[k]) >> 16;
    const int32_t qr = ((x8 * level.c4[k]) >> 16) + v;
    const int32_t qi = ((x4 * level.c5[k]) >> 16) + v;
    const int32_t h1 = p[a1] >> 1, h2 = p[a2] >> 1, h5 = p[a5] >> 1, h6 = p[a6] >> 1;
    p[a1] = S16(h1 + pr + qr);
    p[a6] = S16(h1 - pr - qr);
    p[a7] = S16(qr - pr - h2);
    p[a4] = S16(h2 + qr - pr);
    p[a3] = S16(pi + qi - h6);
    p[a8] = S16(h6 + pi + qi);
    p[a5] = S16(h5 - pi + qi);
    p[a2] = S16(h5 + pi - qi);
}

#ifdef MT_FFT_SSE2

inline __m128i Load(const int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

inline void Store(int16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

inline __m128i Reverse(__m128i v)
{
    return _mm_shuffle_epi32(_mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0x1B), 0x1B), 0x4E);
}

// Lanes of `b` where the mask is set, of `a` elsewhere.
inline __m128i Select(__m128i mask, __m128i a, __m128i b)
{
    return _mm_xor_si128(a, _mm_and_si128(mask, _mm_xor_si128(a, b)));
}

// The general butterflies of j = j0 .. j0 + 7 side by side: the values at j + q n4 lie in order,
// those at (q + 1) n4 - j in reverse order. Lanes past the level's last j keep their values.
void GeneralEight(int16_t* p, int j0, int n4, const Level& level)
{
    const size_t k = static_cast<size_t>(j0);
    int16_t* f1 = p + j0;
    int16_t* f2 = f1 + n4;
    int16_t* f3 = f2 + n4;
    int16_t* f4 = f3 + n4;
    int16_t* r5 = p + n4 - j0 - 7;
    int16_t* r6 = r5 + n4;
    int16_t* r7 = r6 + n4;
    int16_t* r8 = r7 + n4;
    const __m128i a1 = Load(f1), a2 = Load(f2), a3 = Load(f3), a4 = Load(f4);
    const __m128i a5 = Reverse(Load(r5)), a6 = Reverse(Load(r6)), a7 = Reverse(Load(r7)), a8 = Reverse(Load(r8));
    const __m128i halve = Load(&level.halve[k]);
    const __m128i x3 = Select(halve, a3, _mm_srai_epi16(a3, 1));
    const __m128i x4 = Select(halve, a4, _mm_srai_epi16(a4, 1));
    const __m128i u = _mm_mulhi_epi16(_mm_add_epi16(x3, a7), Load(&level.c3[k]));
    const __m128i pr = _mm_add_epi16(_mm_mulhi_epi16(a7, Load(&level.c1[k])), u);
    const __m128i pi = _mm_add_epi16(_mm_mulhi_epi16(x3, Load(&level.c2[k])), u);
    const __m128i v = _mm_mulhi_epi16(_mm_add_epi16(x4, a8), Load(&level.c6[k]));
    const __m128i qr = _mm_add_epi16(_mm_mulhi_epi16(a8, Load(&level.c4[k])), v);
    const __m128i qi = _mm_add_epi16(_mm_mulhi_epi16(x4, Load(&level.c5[k])), v);
    const __m128i h1 = _mm_srai_epi16(a1, 1), h2 = _mm_srai_epi16(a2, 1);
    const __m128i h5 = _mm_srai_epi16(a5, 1), h6 = _mm_srai_epi16(a6, 1);
    const __m128i prqr = _mm_add_epi16(pr, qr), qrpr = _mm_sub_epi16(qr, pr);
    const __m128i piqi = _mm_add_epi16(pi, qi), qipi = _mm_sub_epi16(qi, pi);
    __m128i o1 = _mm_add_epi16(h1, prqr);
    __m128i o6 = _mm_sub_epi16(h1, prqr);
    __m128i o7 = _mm_sub_epi16(qrpr, h2);
    __m128i o4 = _mm_add_epi16(h2, qrpr);
    __m128i o3 = _mm_sub_epi16(piqi, h6);
    __m128i o8 = _mm_add_epi16(h6, piqi);
    __m128i o5 = _mm_add_epi16(h5, qipi);
    __m128i o2 = _mm_sub_epi16(h5, qipi);
    if (j0 + 7 >= level.n8) {
        const __m128i used = Load(&level.used[k]);
        o1 = Select(used, a1, o1);
        o2 = Select(used, a2, o2);
        o3 = Select(used, a3, o3);
        o4 = Select(used, a4, o4);
        o5 = Select(used, a5, o5);
        o6 = Select(used, a6, o6);
        o7 = Select(used, a7, o7);
        o8 = Select(used, a8, o8);
    }
    Store(f1, o1);
    Store(f2, o2);
    Store(f3, o3);
    Store(f4, o4);
    Store(r5, Reverse(o5));
    Store(r6, Reverse(o6));
    Store(r7, Reverse(o7));
    Store(r8, Reverse(o8));
}

// The butterflies again with one block per lane: v[i] holds value i of eight blocks.
inline void TwoPoint8(__m128i& p0, __m128i& p1)
{
    const __m128i a = _mm_srai_epi16(p0, 1), b = _mm_srai_epi16(p1, 1);
    p0 = _mm_add_epi16(a, b);
    p1 = _mm_sub_epi16(a, b);
}

inline void ThreePoint8(__m128i& p1, __m128i& p3, __m128i& p4)
{
    const __m128i a = _mm_srai_epi16(p1, 1), b = _mm_srai_epi16(p3, 1), c = _mm_srai_epi16(p4, 1);
    // c - b and c + b stay within 16 bits: both are halved 16-bit values.
    p4 = _mm_srai_epi16(_mm_sub_epi16(c, b), 1);
    const __m128i e = _mm_srai_epi16(_mm_add_epi16(c, b), 1);
    p3 = _mm_sub_epi16(a, e);
    p1 = _mm_add_epi16(a, e);
}

inline void QuarterTurn8(__m128i& p1, __m128i& p2, __m128i& p3, __m128i& p4)
{
    const __m128i k = _mm_set1_epi16(11585);
    const __m128i a = _mm_srai_epi16(p1, 2), b = _mm_srai_epi16(p2, 1);
    const __m128i s = _mm_mulhi_epi16(p3, k), t = _mm_mulhi_epi16(p4, k);
    p1 = _mm_sub_epi16(_mm_add_epi16(a, s), t);
    p2 = _mm_add_epi16(_mm_sub_epi16(a, s), t);
    p3 = _mm_sub_epi16(_mm_setzero_si128(), _mm_add_epi16(_mm_add_epi16(b, s), t));
    p4 = _mm_sub_epi16(_mm_sub_epi16(b, s), t);
}

inline void General8(__m128i* v, int j, int n4, const Level& level)
{
    const size_t k = static_cast<size_t>(j);
    __m128i& p1 = v[j];
    __m128i& p2 = v[j + n4];
    __m128i& p3 = v[j + 2 * n4];
    __m128i& p4 = v[j + 3 * n4];
    __m128i& p5 = v[n4 - j];
    __m128i& p6 = v[2 * n4 - j];
    __m128i& p7 = v[3 * n4 - j];
    __m128i& p8 = v[4 * n4 - j];
    __m128i x3 = p3, x4 = p4;
    if (level.halve[k]) {
        x3 = _mm_srai_epi16(x3, 1);
        x4 = _mm_srai_epi16(x4, 1);
    }
    const __m128i u = _mm_mulhi_epi16(_mm_add_epi16(x3, p7), _mm_set1_epi16(level.c3[k]));
    const __m128i pr = _mm_add_epi16(_mm_mulhi_epi16(p7, _mm_set1_epi16(level.c1[k])), u);
    const __m128i pi = _mm_add_epi16(_mm_mulhi_epi16(x3, _mm_set1_epi16(level.c2[k])), u);
    const __m128i w = _mm_mulhi_epi16(_mm_add_epi16(x4, p8), _mm_set1_epi16(level.c6[k]));
    const __m128i qr = _mm_add_epi16(_mm_mulhi_epi16(p8, _mm_set1_epi16(level.c4[k])), w);
    const __m128i qi = _mm_add_epi16(_mm_mulhi_epi16(x4, _mm_set1_epi16(level.c5[k])), w);
    const __m128i h1 = _mm_srai_epi16(p1, 1), h2 = _mm_srai_epi16(p2, 1);
    const __m128i h5 = _mm_srai_epi16(p5, 1), h6 = _mm_srai_epi16(p6, 1);
    const __m128i prqr = _mm_add_epi16(pr, qr), qrpr = _mm_sub_epi16(qr, pr);
    const __m128i piqi = _mm_add_epi16(pi, qi), qipi = _mm_sub_epi16(qi, pi);
    p1 = _mm_add_epi16(h1, prqr);
    p6 = _mm_sub_epi16(h1, prqr);
    p7 = _mm_sub_epi16(qrpr, h2);
    p4 = _mm_add_epi16(h2, qrpr);
    p3 = _mm_sub_epi16(piqi, h6);
    p8 = _mm_add_epi16(h6, piqi);
    p5 = _mm_add_epi16(h5, qipi);
    p2 = _mm_sub_epi16(h5, qipi);
}

template <int N2>
inline void Combine8(__m128i* v, const Tables& tables)
{
    constexpr int n4 = N2 / 4;
    constexpr int n8 = N2 / 8;
    ThreePoint8(v[0], v[2 * n4], v[3 * n4]);
    if constexpr (n4 > 1)
        QuarterTurn8(v[n8], v[n4 + n8], v[2 * n4 + n8], v[3 * n4 + n8]);
    if constexpr (n8 > 1) {
        const Level& level = tables.levels[Log2(N2)];
        for (int j = 1; j < n8; ++j)
            General8(v, j, n4, level);
    }
}

template <int N>
inline void Split8(__m128i* v, const Tables& tables)
{
    if constexpr (N == 2) {
        TwoPoint8(v[0], v[1]);
    } else if constexpr (N >= 4) {
        Split8<N / 2>(v, tables);
        Split8<N / 4>(v + N / 2, tables);
        Split8<N / 4>(v + 3 * N / 4, tables);
        Combine8<N>(v, tables);
    }
}

// Rows of an 8 x 8 block of 16-bit values to columns, in place.
inline void Transpose8(__m128i* r)
{
    const __m128i t0 = _mm_unpacklo_epi16(r[0], r[1]), t1 = _mm_unpackhi_epi16(r[0], r[1]);
    const __m128i t2 = _mm_unpacklo_epi16(r[2], r[3]), t3 = _mm_unpackhi_epi16(r[2], r[3]);
    const __m128i t4 = _mm_unpacklo_epi16(r[4], r[5]), t5 = _mm_unpackhi_epi16(r[4], r[5]);
    const __m128i t6 = _mm_unpacklo_epi16(r[6], r[7]), t7 = _mm_unpackhi_epi16(r[6], r[7]);
    const __m128i u0 = _mm_unpacklo_epi32(t0, t2), u1 = _mm_unpackhi_epi32(t0, t2);
    const __m128i u2 = _mm_unpacklo_epi32(t1, t3), u3 = _mm_unpackhi_epi32(t1, t3);
    const __m128i u4 = _mm_unpacklo_epi32(t4, t6), u5 = _mm_unpackhi_epi32(t4, t6);
    const __m128i u6 = _mm_unpacklo_epi32(t5, t7), u7 = _mm_unpackhi_epi32(t5, t7);
    r[0] = _mm_unpacklo_epi64(u0, u4);
    r[1] = _mm_unpackhi_epi64(u0, u4);
    r[2] = _mm_unpacklo_epi64(u1, u5);
    r[3] = _mm_unpackhi_epi64(u1, u5);
    r[4] = _mm_unpacklo_epi64(u2, u6);
    r[5] = _mm_unpackhi_epi64(u2, u6);
    r[6] = _mm_unpacklo_epi64(u3, u7);
    r[7] = _mm_unpackhi_epi64(u3, u7);
}

// The blocks of one leaf set, transformed eight at a time from the windowed frame into the work
// buffer.
template <int S>
void TransformLeaves(const LeafSet& set, const int16_t* windowed, int16_t* work, const Tables& tables)
{
    for (const LeafGroup& group : set.groups) {
        __m128i v[S];
        for (int k = 0; k < S; ++k)
            v[k] = Load(windowed + set.rowOffset[static_cast<size_t>(k)] + group.column);
        Split8<S>(v, tables);
        for (int t = 0; t < S; t += 8) {
            Transpose8(v + t);
            for (int lane = 0; lane < 8; ++lane)
                if (group.position[lane] >= 0)
                    Store(work + group.position[lane] + t, v[t + lane]);
        }
    }
}

#endif

// The butterflies that combine a block of N2 values from its transformed half and quarters.
template <int N2>
inline void Combine(int16_t* p, const Tables& tables)
{
    constexpr int n4 = N2 / 4;
    constexpr int n8 = N2 / 8;
    ThreePoint(p, 0, 2 * n4, 3 * n4);
    if constexpr (n4 > 1)
        QuarterTurn(p, n8, n4 + n8, 2 * n4 + n8, 3 * n4 + n8);
    if constexpr (n8 > 1) {
        const Level& level = tables.levels[Log2(N2)];
#ifdef MT_FFT_SSE2
        if constexpr (n8 >= 8) {
            for (int j0 = 1; j0 < n8; j0 += 8)
                GeneralEight(p, j0, n4, level);
            return;
        }
#endif
        for (int j = 1; j < n8; ++j)
            General(p, j, n4, level);
    }
}

template <int N>
void Split(int16_t* p, const Tables& tables)
{
    if constexpr (N == 2) {
        TwoPoint(p);
    } else if constexpr (N >= 4) {
        Split<N / 2>(p, tables);
        Split<N / 4>(p + N / 2, tables);
        Split<N / 4>(p + 3 * N / 4, tables);
        Combine<N>(p, tables);
    }
}

// Powers of bins 0 .. N/2 from the transformed values.
template <int N>
void Powers(const int16_t* q, int32_t* power)
{
    auto sq = [](int16_t v) { return static_cast<uint32_t>(static_cast<int32_t>(v) * v); };
    int k = 1;
#ifdef MT_FFT_SSE2
    // Bins k .. k + 7 at once: the real parts in order, the imaginary parts reversed, squared and
    // added in pairs. The last group reaches bin N/2, which is set on its own below.
    for (; k < N / 2; k += 8) {
        const __m128i re = Load(q + k);
        const __m128i im = Reverse(Load(q + N - k - 7));
        const __m128i lo = _mm_unpacklo_epi16(re, im), hi = _mm_unpackhi_epi16(re, im);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(power + k), _mm_madd_epi16(lo, lo));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(power + k + 4), _mm_madd_epi16(hi, hi));
    }
#endif
    for (; k < N / 2; ++k)
        power[k] = static_cast<int32_t>(sq(q[k]) + sq(q[N - k]));
    power[0] = static_cast<int32_t>(sq(q[0]));
    power[N / 2] = static_cast<int32_t>(sq(q[N / 2]));
}

#ifdef MT_FFT_SSE2
// The rest of the decomposition once the blocks of 32 and the quarter blocks of 16 are done.
template <int N>
void SplitAbove32(int16_t* p, const Tables& tables)
{
    if constexpr (N > 32) {
        SplitAbove32<N / 2>(p, tables);
        SplitAbove32<N / 4>(p + N / 2, tables);
        SplitAbove32<N / 4>(p + 3 * N / 4, tables);
        Combine<N>(p, tables);
    }
}
#endif

template <int N>
void Transform(const int16_t* windowed, int16_t* work, int32_t* power)
{
    static const Tables tables = MakeTables(N);
#ifdef MT_FFT_SSE2
    if constexpr (N >= 64) {
        TransformLeaves<32>(tables.leaves32, windowed, work, tables);
        TransformLeaves<16>(tables.leaves16, windowed, work, tables);
        SplitAbove32<N>(work, tables);
    } else
#endif
    {
        const uint16_t* rev = tables.rev.data();
        for (int t = 0; t < N; ++t)
            work[t] = windowed[rev[t]];
        Split<N>(work, tables);
    }
    // The real part of bin N/4 comes out at twice the common scale.
    work[N / 4] = static_cast<int16_t>(work[N / 4] >> 1);
    Powers<N>(work, power);
}

}  // namespace

FixedPointFft::FixedPointFft()
    : mWork(new int16_t[1026]()), mWindow(new int16_t[1026]()), mPower(new int32_t[514]()),
      mWindowed(new int16_t[1024 + 8]())
{
}

FixedPointFft::~FixedPointFft() = default;

int FixedPointFft::Setup(int frameLength)
{
    mFrameLength = frameLength;
    if (frameLength <= 128) {
        mSize = 128;
        mTransform = &Transform<128>;
    } else if (frameLength <= 256) {
        mSize = 256;
        mTransform = &Transform<256>;
    } else if (frameLength <= 512) {
        mSize = 512;
        mTransform = &Transform<512>;
    } else if (frameLength <= 1024) {
        mSize = 1024;
        mTransform = &Transform<1024>;
    } else {
        mSize = 0;
        mBinCount = 0;
        mTransform = nullptr;
        return 0;
    }
    mBinCount = mSize / 2 - 1;
    // A one-sample frame has no window span: it takes the end coefficient.
    const int span = frameLength > 1 ? frameLength - 1 : 1;
    for (int i = 0; i < frameLength; ++i) {
        const double w = (0.54 - 0.46 * std::cos(i * 6.28318530718 / span)) * 16384 + 0.5;
        mWindow[static_cast<size_t>(i)] = static_cast<int16_t>(static_cast<int32_t>(w));
    }
    // The padding of the frame (and a vector's width past it, read but not used): Run writes only
    // the first frame length of windowed samples.
    for (int i = frameLength; i < mSize + 8; ++i)
        mWindowed[static_cast<size_t>(i)] = 0;
    return mBinCount;
}

int FixedPointFft::Run(const int16_t* samples, int32_t* out)
{
    if (!mTransform)
        return 0;
    int16_t* windowed = mWindowed.get();
    const int16_t* window = mWindow.get();
    int j = 0;
#ifdef MT_FFT_SSE2
    // (s x w) >> 14 kept to 16 bits: bits 14 .. 29 of the 32-bit product.
    for (; j + 8 <= mFrameLength; j += 8) {
        const __m128i s = Load(samples + j), w = Load(window + j);
        const __m128i hi = _mm_mulhi_epi16(s, w), lo = _mm_mullo_epi16(s, w);
        Store(windowed + j, _mm_or_si128(_mm_slli_epi16(hi, 2), _mm_srli_epi16(lo, 14)));
    }
#endif
    for (; j < mFrameLength; ++j)
        windowed[j] = S16((static_cast<int32_t>(samples[j]) * window[j]) >> 14);
    mTransform(windowed, mWork.get(), mPower.get());
    for (int k = 0; k < mBinCount; ++k)
        out[k] = mPower[static_cast<size_t>(k)];
    return mBinCount;
}
