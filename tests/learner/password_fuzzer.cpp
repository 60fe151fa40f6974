// The stored password value comes from the main INI file, which anyone can edit: arbitrary text
// through the check of its stored form (the key derivation itself is not run).
#include "learner/PasswordHash.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    IsPasswordHash(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
