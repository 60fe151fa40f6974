// The code converter a fuzz input selects: one of every encoding, made once and kept for the run.
#pragma once

#include "foundation/CodeConverter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace fuzzing {

inline constexpr int kFuzzedEncodings[] = {1,  2,  3,  4,  5,  6,  7,  8,  11, 12, 13, 14, 15, 16,
                                           17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};

// The selector taken modulo the number of encodings.
inline size_t EncodingIndex(uint8_t selector) { return selector % std::size(kFuzzedEncodings); }

inline CodeConverter& ConverterFor(uint8_t selector)
{
    static std::array<std::unique_ptr<CodeConverter>, std::size(kFuzzedEncodings)> converters;
    const size_t i = EncodingIndex(selector);
    if (!converters[i]) {
        CodeConverter* made = nullptr;
        if (!CreateCodeConverter(kFuzzedEncodings[i], made))
            std::abort();
        converters[i].reset(made);
    }
    return *converters[i];
}

}  // namespace fuzzing
