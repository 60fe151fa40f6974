// An ordered list of word numbers, ascending.
#pragma once

#include "foundation/LINKLIST.h"

#include <cstdint>

class WORDLIST : public OrderedList<int32_t> {
public:
    int32_t Compare(const int32_t* first, const int32_t* second) override
    {
        return *first < *second ? -1 : (*first > *second ? 1 : 0);
    }
};
