// Queries arbitrary version blocks: VerQueryValue must stay inside the block it is given.
#include "platform/resource/VersionInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A block as GetFileVersionInfo hands it out: magic and the size of what the caller holds.
    std::vector<uint8_t> block = {'M', 'T', 'V', 'I', 0, 0, 0, 0};
    block.insert(block.end(), data, data + size);
    uint32_t length = static_cast<uint32_t>(block.size());
    for (int i = 0; i < 4; ++i)
        block[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    static const char* const kPaths[] = {"\\", "\\StringFileInfo\\040904E4\\ProductName", "\\VarFileInfo\\Translation",
                                         "\\StringFileInfo\\x\\y\\z"};
    for (const char* path : kPaths) {
        void* value = nullptr;
        UINT valueLength = 0;
        if (VerQueryValue(block.data(), path, &value, &valueLength) && valueLength > 0) {
            volatile uint8_t sink = static_cast<const uint8_t*>(value)[valueLength - 1];
            (void)sink;
        }
    }
    return 0;
}
