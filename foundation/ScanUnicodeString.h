// Formatted input from a zero-terminated UTF-16 text with a narrow format, in the manner of the C
// library's scan of a string. Conversions: d i u o x X p (numbers; "h" stores 16 bits, "l" and "L"
// 32 bits), c, s, [set] (units, stored as char16_t), n, %%; "*" reads without storing.
//
// Every "%s" and "%[" must carry a width (the units read at most; the destination holds width + 1
// units with the terminator), and a destination must have the type its conversion stores
// (int32_t/uint32_t, int16_t/uint16_t with "h", char16_t for c, s and [, int32_t for n): a
// conversion without width or with a destination of another type stops the scan.
//
// Returns the number of fields stored, or -1 when the input is at its end before the first
// conversion.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <variant>

namespace scanunicode {

using Destination = std::variant<int32_t*, uint32_t*, int16_t*, uint16_t*, char16_t*>;

int Scan(const char16_t* input, const char* format, std::initializer_list<Destination> destinations);

}  // namespace scanunicode

template <typename... Destinations>
int ScanUnicodeString(const char16_t* input, const char* format, Destinations*... destinations)
{
    return scanunicode::Scan(input, format, {scanunicode::Destination(destinations)...});
}
