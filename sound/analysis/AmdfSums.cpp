#include "sound/analysis/AmdfSums.h"

#include <cstdlib>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MT_AMDF_X86 1
#endif

namespace {

void AmdfPlain(const int16_t* x, int first, int lags, int n, int32_t* out)
{
    for (int i = 0; i < lags; ++i) {
        const int16_t* y = x + first + i;
        int32_t sum = 0;
        for (int j = 0; j < n; ++j)
            sum += std::abs(static_cast<int32_t>(x[j]) - y[j]);
        out[i] = sum;
    }
}

#ifdef MT_AMDF_X86

// The vector routines work on four lags at a time, one accumulator each, and on the window in
// blocks of 8 or 16 samples. The differences are summed in pairs into 32-bit lanes by a
// multiply-add with weights of 1 (0 for the samples of the last block beyond the window).
//
// A multiply-add takes its 16-bit operands as signed, so two ways of forming |a - b| are used:
// - narrow: when no two samples of the frame lie 32768 or more apart, a - b never wraps and its
//   absolute value is a positive 16-bit number;
// - wide: otherwise |a - b| = max - min, exact as an unsigned 16-bit number, is offset by -32768
//   (the sign bit flipped) into the signed range, and 32768 per sample is added back at the end.
// Either way every sum is the exact integer sum.

// Whether every two of the samples differ by less than 32768.
bool NarrowDifferences(const int16_t* x, int count)
{
    __m128i hi = _mm_set1_epi16(-32768);
    __m128i lo = _mm_set1_epi16(32767);
    int j = 0;
    for (; j + 8 <= count; j += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + j));
        hi = _mm_max_epi16(hi, v);
        lo = _mm_min_epi16(lo, v);
    }
    alignas(16) int16_t h[8], l[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(h), hi);
    _mm_store_si128(reinterpret_cast<__m128i*>(l), lo);
    int32_t top = -32768, bottom = 32767;
    for (int k = 0; k < 8; ++k) {
        top = top > h[k] ? top : h[k];
        bottom = bottom < l[k] ? bottom : l[k];
    }
    for (; j < count; ++j) {
        top = top > x[j] ? top : x[j];
        bottom = bottom < x[j] ? bottom : x[j];
    }
    return top - bottom < 32768;
}

// The four 32-bit lanes of each of four accumulators summed: (sum a0, sum a1, sum a2, sum a3).
inline __m128i SumLanes(__m128i a0, __m128i a1, __m128i a2, __m128i a3)
{
    const __m128i s01 = _mm_add_epi32(_mm_unpacklo_epi32(a0, a1), _mm_unpackhi_epi32(a0, a1));
    const __m128i s23 = _mm_add_epi32(_mm_unpacklo_epi32(a2, a3), _mm_unpackhi_epi32(a2, a3));
    return _mm_add_epi32(_mm_unpacklo_epi64(s01, s23), _mm_unpackhi_epi64(s01, s23));
}

// Weights of a block of `width` samples starting at sample `start`: 1 below n, 0 from n on.
inline void BlockWeights(int16_t* w, int width, int start, int n)
{
    for (int k = 0; k < width; ++k)
        w[k] = start + k < n ? 1 : 0;
}

template <bool Wide>
inline __m128i Diff8(__m128i a, __m128i b)
{
    if (Wide)
        return _mm_xor_si128(_mm_sub_epi16(_mm_max_epi16(a, b), _mm_min_epi16(a, b)), _mm_set1_epi16(-32768));
    const __m128i t = _mm_sub_epi16(a, b);
    return _mm_max_epi16(t, _mm_sub_epi16(_mm_setzero_si128(), t));
}

template <bool Wide>
void AmdfSse2Lags(const int16_t* x, int first, int lags, int n, int32_t* out)
{
    const int blocks = (n + 7) / 8;
    alignas(16) int16_t tailWeights[8];
    BlockWeights(tailWeights, 8, (blocks - 1) * 8, n);
    const __m128i ones = _mm_set1_epi16(1);
    const __m128i tail = _mm_load_si128(reinterpret_cast<const __m128i*>(tailWeights));
    const __m128i offset = _mm_set1_epi32(Wide ? 32768 * n : 0);
    for (int i = 0; i < lags; i += 4) {
        const int16_t* y = x + first + i;
        __m128i acc0 = _mm_setzero_si128(), acc1 = acc0, acc2 = acc0, acc3 = acc0;
        for (int b = 0; b < blocks; ++b) {
            const __m128i w = b + 1 < blocks ? ones : tail;
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + 8 * b));
            const int16_t* yb = y + 8 * b;
            auto load = [&](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(yb + k)); };
            acc0 = _mm_add_epi32(acc0, _mm_madd_epi16(Diff8<Wide>(a, load(0)), w));
            acc1 = _mm_add_epi32(acc1, _mm_madd_epi16(Diff8<Wide>(a, load(1)), w));
            acc2 = _mm_add_epi32(acc2, _mm_madd_epi16(Diff8<Wide>(a, load(2)), w));
            acc3 = _mm_add_epi32(acc3, _mm_madd_epi16(Diff8<Wide>(a, load(3)), w));
        }
        const __m128i sums = _mm_add_epi32(SumLanes(acc0, acc1, acc2, acc3), offset);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), sums);
    }
}

void AmdfSse2(const int16_t* x, int first, int lags, int n, int32_t* out)
{
    if (NarrowDifferences(x, first + lags + n - 1))
        AmdfSse2Lags<false>(x, first, lags, n, out);
    else
        AmdfSse2Lags<true>(x, first, lags, n, out);
}

__attribute__((target("avx2"))) inline __m256i Load16(const int16_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

template <bool Wide>
__attribute__((target("avx2"))) inline __m256i Diff16(__m256i a, __m256i b)
{
    if (Wide)
        return _mm256_xor_si256(_mm256_sub_epi16(_mm256_max_epi16(a, b), _mm256_min_epi16(a, b)),
                                _mm256_set1_epi16(-32768));
    return _mm256_abs_epi16(_mm256_sub_epi16(a, b));
}

__attribute__((target("avx2"))) inline __m128i Fold(__m256i a)
{
    return _mm_add_epi32(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1));
}

template <bool Wide>
__attribute__((target("avx2"))) void AmdfAvx2Lags(const int16_t* x, int first, int lags, int n, int32_t* out)
{
    const int blocks = (n + 15) / 16;
    alignas(32) int16_t tailWeights[16];
    BlockWeights(tailWeights, 16, (blocks - 1) * 16, n);
    const __m256i ones = _mm256_set1_epi16(1);
    const __m256i tail = _mm256_load_si256(reinterpret_cast<const __m256i*>(tailWeights));
    const __m128i offset = _mm_set1_epi32(Wide ? 32768 * n : 0);
    for (int i = 0; i < lags; i += 4) {
        const int16_t* y = x + first + i;
        __m256i acc0 = _mm256_setzero_si256(), acc1 = acc0, acc2 = acc0, acc3 = acc0;
        for (int b = 0; b < blocks; ++b) {
            const __m256i w = b + 1 < blocks ? ones : tail;
            const __m256i a = Load16(x + 16 * b);
            const int16_t* yb = y + 16 * b;
            acc0 = _mm256_add_epi32(acc0, _mm256_madd_epi16(Diff16<Wide>(a, Load16(yb)), w));
            acc1 = _mm256_add_epi32(acc1, _mm256_madd_epi16(Diff16<Wide>(a, Load16(yb + 1)), w));
            acc2 = _mm256_add_epi32(acc2, _mm256_madd_epi16(Diff16<Wide>(a, Load16(yb + 2)), w));
            acc3 = _mm256_add_epi32(acc3, _mm256_madd_epi16(Diff16<Wide>(a, Load16(yb + 3)), w));
        }
        const __m128i sums = _mm_add_epi32(SumLanes(Fold(acc0), Fold(acc1), Fold(acc2), Fold(acc3)), offset);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), sums);
    }
}

__attribute__((target("avx2"))) void AmdfAvx2(const int16_t* x, int first, int lags, int n, int32_t* out)
{
    if (NarrowDifferences(x, first + lags + n - 1))
        AmdfAvx2Lags<false>(x, first, lags, n, out);
    else
        AmdfAvx2Lags<true>(x, first, lags, n, out);
}

#define MT_AMDF_AVX512 __attribute__((target("avx512f,avx512bw,avx512vnni")))

// GCC 12's AVX-512 intrinsics start from an undefined vector, which its flow analysis reports.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

MT_AMDF_AVX512 inline __m512i Load32(const int16_t* p) { return _mm512_loadu_si512(p); }

template <bool Wide>
MT_AMDF_AVX512 inline __m512i Diff32(__m512i a, __m512i b)
{
    if (Wide)
        return _mm512_xor_si512(_mm512_sub_epi16(_mm512_max_epi16(a, b), _mm512_min_epi16(a, b)),
                                _mm512_set1_epi16(-32768));
    return _mm512_abs_epi16(_mm512_sub_epi16(a, b));
}

// One block of one lag: the differences summed in pairs (weighted) into the accumulator.
template <bool Wide>
MT_AMDF_AVX512 inline void Accumulate(__m512i& acc, __m512i a, const int16_t* y, __m512i w)
{
    acc = _mm512_dpwssd_epi32(acc, Diff32<Wide>(a, Load32(y)), w);
}

// Two vectors' 64-bit lanes picked by index (0 .. 7 from a, 8 .. 15 from b) and added in pairs
// of picks: (a, b) folded by `first` and `second`.
MT_AMDF_AVX512 inline __m512i FoldPair(__m512i a, __m512i b, __m512i first, __m512i second)
{
    return _mm512_add_epi32(_mm512_permutex2var_epi64(a, first, b), _mm512_permutex2var_epi64(a, second, b));
}

// Each accumulator's sixteen lanes summed: (sum a0, ..., sum a7).
MT_AMDF_AVX512 inline __m256i SumEight(__m512i a0, __m512i a1, __m512i a2, __m512i a3, __m512i a4, __m512i a5,
                                       __m512i a6, __m512i a7)
{
    // Halves: [a folded to 256 bits, b folded to 256 bits].
    const __m512i lowHalves = _mm512_setr_epi64(0, 1, 2, 3, 8, 9, 10, 11);
    const __m512i highHalves = _mm512_setr_epi64(4, 5, 6, 7, 12, 13, 14, 15);
    // Quarters of two such pairs: one accumulator folded to 128 bits per 128-bit chunk.
    const __m512i evenQuarters = _mm512_setr_epi64(0, 1, 4, 5, 8, 9, 12, 13);
    const __m512i oddQuarters = _mm512_setr_epi64(2, 3, 6, 7, 10, 11, 14, 15);
    const __m512i u = FoldPair(FoldPair(a0, a1, lowHalves, highHalves), FoldPair(a2, a3, lowHalves, highHalves),
                               evenQuarters, oddQuarters);
    const __m512i v = FoldPair(FoldPair(a4, a5, lowHalves, highHalves), FoldPair(a6, a7, lowHalves, highHalves),
                               evenQuarters, oddQuarters);
    // Per chunk c: (sum of a_c, sum of a_c+4, the same again).
    __m512i s = _mm512_add_epi32(_mm512_unpacklo_epi32(u, v), _mm512_unpackhi_epi32(u, v));
    s = _mm512_add_epi32(s, _mm512_shuffle_epi32(s, _MM_PERM_BADC));
    const __m512i order = _mm512_setr_epi32(0, 4, 8, 12, 1, 5, 9, 13, 0, 0, 0, 0, 0, 0, 0, 0);
    return _mm512_castsi512_si256(_mm512_permutexvar_epi32(order, s));
}

template <bool Wide>
MT_AMDF_AVX512 void AmdfAvx512Lags(const int16_t* x, int first, int lags, int n, int32_t* out)
{
    const int blocks = (n + 31) / 32;
    alignas(64) int16_t tailWeights[32];
    BlockWeights(tailWeights, 32, (blocks - 1) * 32, n);
    const __m512i ones = _mm512_set1_epi16(1);
    const __m512i tail = _mm512_load_si512(tailWeights);
    const __m256i offset = _mm256_set1_epi32(Wide ? 32768 * n : 0);
    for (int i = 0; i < lags; i += 8) {
        const int16_t* y = x + first + i;
        __m512i acc0 = _mm512_setzero_si512(), acc1 = acc0, acc2 = acc0, acc3 = acc0;
        __m512i acc4 = acc0, acc5 = acc0, acc6 = acc0, acc7 = acc0;
        for (int b = 0; b < blocks; ++b) {
            const __m512i w = b + 1 < blocks ? ones : tail;
            const __m512i a = Load32(x + 32 * b);
            const int16_t* yb = y + 32 * b;
            Accumulate<Wide>(acc0, a, yb, w);
            Accumulate<Wide>(acc1, a, yb + 1, w);
            Accumulate<Wide>(acc2, a, yb + 2, w);
            Accumulate<Wide>(acc3, a, yb + 3, w);
            Accumulate<Wide>(acc4, a, yb + 4, w);
            Accumulate<Wide>(acc5, a, yb + 5, w);
            Accumulate<Wide>(acc6, a, yb + 6, w);
            Accumulate<Wide>(acc7, a, yb + 7, w);
        }
        const __m256i sums = _mm256_add_epi32(SumEight(acc0, acc1, acc2, acc3, acc4, acc5, acc6, acc7), offset);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), sums);
    }
}

MT_AMDF_AVX512 void AmdfAvx512(const int16_t* x, int first, int lags, int n, int32_t* out)
{
    if (NarrowDifferences(x, first + lags + n - 1))
        AmdfAvx512Lags<false>(x, first, lags, n, out);
    else
        AmdfAvx512Lags<true>(x, first, lags, n, out);
}

#pragma GCC diagnostic pop

#endif

}  // namespace

bool AmdfRoutineAvailable(AmdfRoutine routine)
{
    switch (routine) {
    case AmdfRoutine::Plain: return true;
#ifdef MT_AMDF_X86
    case AmdfRoutine::Sse2: return true;
    case AmdfRoutine::Avx2: return __builtin_cpu_supports("avx2");
    case AmdfRoutine::Avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vnni");
#endif
    default: return false;
    }
}

AmdfRoutine BestAmdfRoutine()
{
    static const AmdfRoutine best = AmdfRoutineAvailable(AmdfRoutine::Avx512) ? AmdfRoutine::Avx512
                                    : AmdfRoutineAvailable(AmdfRoutine::Avx2) ? AmdfRoutine::Avx2
                                    : AmdfRoutineAvailable(AmdfRoutine::Sse2) ? AmdfRoutine::Sse2
                                                                              : AmdfRoutine::Plain;
    return best;
}

void AmdfSums(AmdfRoutine routine, const int16_t* x, int first, int lags, int n, int32_t* out)
{
    if (lags <= 0 || n <= 0)
        return;
#ifdef MT_AMDF_X86
    if (routine == AmdfRoutine::Avx512 && AmdfRoutineAvailable(routine))
        return AmdfAvx512(x, first, lags, n, out);
    if (routine == AmdfRoutine::Avx2 && AmdfRoutineAvailable(routine))
        return AmdfAvx2(x, first, lags, n, out);
    if (routine == AmdfRoutine::Sse2)
        return AmdfSse2(x, first, lags, n, out);
#endif
    AmdfPlain(x, first, lags, n, out);
}

void AmdfSums(const int16_t* x, int first, int lags, int n, int32_t* out)
{
    AmdfSums(BestAmdfRoutine(), x, first, lags, n, out);
}
