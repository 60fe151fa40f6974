// C run-time details the program counts on, which the Linux C library does differently: the
// 0..32767 random generator whose numbers the program assumes, a millisecond clock in place of
// the processor-time clock(), and MulDiv with its rounding.
#pragma once

#include "platform/windef.h"

#include <cstdint>

namespace platform {

inline constexpr int RandMax = 32767;          // RAND_MAX of the program's run-time library
inline constexpr int32_t ClocksPerSec = 1000;  // clock() counts milliseconds

// The linear congruential generator state*214013+2531011, giving (state>>16)&0x7FFF. The start
// seed is 1. The state is per thread, as in the program's run-time library.
int rand();
void srand(unsigned int seed);

// Milliseconds from the program's clock (platform/time/Clock.h, virtual in tests).
int32_t clock();

// number*numerator/denominator with a 64-bit intermediate, rounded to the nearest integer, halves
// away from zero. -1 when the denominator is 0 or the result does not fit in 32 bits.
int MulDiv(int number, int numerator, int denominator);

}  // namespace platform
