/*
 * Gives callers a repeatable random sequence per thread, a 32-bit millisecond clock and a rounded
 * multiply-divide; only rand and srand share state, the thread's generator word.
 */
#include "platform/crt/Crt.h"

#include "platform/time/Clock.h"

namespace platform {
namespace {

thread_local uint32_t randState = 1;

}  // namespace

int rand()
{
    // Unsigned arithmetic wraps modulo 2^32 as the generator needs. Seed 1 gives state 2745024,
    // whose upper half is 41.
    randState = randState * 214013u + 2531011u;
    return static_cast<int>((randState >> 16) & 0x7FFFu);
}

void srand(unsigned int seed) { randState = seed; }

int32_t clock() { return static_cast<int32_t>(static_cast<uint32_t>(Clock::NowMs())); }

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0) {
        return -1;
    }
    const int64_t product = static_cast<int64_t>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    // Magnitudes fit: |product| <= 2^62 and |denominator| <= 2^31.
    const uint64_t top = product < 0 ? static_cast<uint64_t>(-(product + 1)) + 1 : static_cast<uint64_t>(product);
    const uint64_t bottom = denominator < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(denominator))
                                            : static_cast<uint64_t>(denominator);
    // Round half away from zero: floor((2*top + bottom) / (2*bottom)).
    const uint64_t rounded = (top / bottom) + ((top % bottom) * 2 >= bottom ? 1 : 0);
    if (negative) {
        // The negative side reaches one further, to -2147483648. MulDiv(-5, 1, 2) has magnitude 2
        // remainder 1, rounds to 3 and returns -3.
        if (rounded > 0x80000000ull) {
            return -1;
        }
        return static_cast<int>(-static_cast<int64_t>(rounded));
    }
    if (rounded > 0x7FFFFFFFull) {
        return -1;
    }
    return static_cast<int>(rounded);
}

}  // namespace platform
