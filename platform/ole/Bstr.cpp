/*
 * Makes and frees texts as one malloc block: a 32-bit byte length, the units, then a NUL. Callers
 * hold a pointer to the units, and PrefixOf steps back from it to the start of the block.
 */
#include "platform/ole/Bstr.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kPrefix = sizeof(uint32_t);

uint32_t* PrefixOf(BSTR text) { return reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(text) - kPrefix); }

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* units, UINT length)
{
    // The byte length must fit the 32-bit prefix.
    if (length > (UINT32_MAX - kPrefix - sizeof(OLECHAR)) / sizeof(OLECHAR))
        return nullptr;
    const size_t bytes = static_cast<size_t>(length) * sizeof(OLECHAR);
    // For 3 units this is 4 + 6 + 2 = 12 bytes, and the prefix says 6: the NUL is not counted.
    auto* block = static_cast<char*>(std::malloc(kPrefix + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    const auto byteLength = static_cast<uint32_t>(bytes);
    std::memcpy(block, &byteLength, kPrefix);
    auto* text = reinterpret_cast<BSTR>(block + kPrefix);
    if (units)
        std::memcpy(text, units, bytes);
    else
        std::memset(text, 0, bytes);
    text[length] = 0;
    return text;
}

BSTR SysAllocString(const OLECHAR* text)
{
    if (!text)
        return nullptr;
    UINT length = 0;
    // Stops at the first NUL; a text with NULs inside needs SysAllocStringLen.
    while (text[length])
        ++length;
    return SysAllocStringLen(text, length);
}

void SysFreeString(BSTR text)
{
    if (text)
        std::free(PrefixOf(text));
}

UINT SysStringLen(BSTR text) { return text ? *PrefixOf(text) / sizeof(OLECHAR) : 0; }
