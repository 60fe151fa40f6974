// Reads a symbol from arbitrary bytes taken as a module file: the reader must refuse or find it,
// never read outside the bytes.
#include "platform/module/ElfSymbol.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::FileBytesReader read = [&](uint64_t offset, size_t count, uint8_t* out) {
        if (offset > size || count > size - offset)
            return false;
        std::memcpy(out, data + offset, count);
        return true;
    };
    std::vector<uint8_t> bytes;
    platform::ReadElfSymbolBytes(read, "mt_version_info", 1u << 16, bytes);
    return 0;
}
