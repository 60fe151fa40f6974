// The sums of the average magnitude difference function (AMDF) that the pitch tracker takes
// per frame: for each lag, the sum of |x[j] - x[j + lag]| over a window, exact in 32 bits.
// There is a plain routine and vector routines; every routine gives the same sums.
#pragma once

#include <cstdint>

// Routines of the sums. The plain one runs everywhere, SSE2 on every x86-64 processor, AVX2
// and AVX-512 (with its word and dot-product extensions) where the processor has them.
enum class AmdfRoutine { Plain, Sse2, Avx2, Avx512 };

// Samples past the last one used that the routines may read (the values do not matter), and
// sums past the last lag that they may write.
constexpr int kAmdfSlack = 64;

// True when the routine can run on this processor.
bool AmdfRoutineAvailable(AmdfRoutine routine);
// The fastest routine available, chosen once.
AmdfRoutine BestAmdfRoutine();

// out[i] = sum over j < n of |x[j] - x[j + first + i]| for i < lags. x must hold
// first + lags + n + kAmdfSlack samples, out lags + kAmdfSlack values; n is at most 2048.
void AmdfSums(AmdfRoutine routine, const int16_t* x, int first, int lags, int n, int32_t* out);
// The same with the best routine.
void AmdfSums(const int16_t* x, int first, int lags, int n, int32_t* out);
