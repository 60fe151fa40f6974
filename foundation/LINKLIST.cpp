#include "foundation/LINKLIST.h"

#include "platform/crt/Crt.h"

#include <cstdint>

int LinkListRandomIndex(int count, int r)
{
    // The product is taken in 64 bits: count * 32767 passes 32 bits for lists over 65,538 nodes.
    const int64_t k = int64_t{count} * r;
    const double x = static_cast<double>(k) * static_cast<double>(3.0518509e-05f) + 0.5;
    int64_t i = static_cast<int64_t>(x);
    if (i > count - 1)
        i = count - 1;
    if (i < 0)
        i = 0;
    return static_cast<int>(i);
}

int LinkListNextRandom() { return platform::rand(); }
