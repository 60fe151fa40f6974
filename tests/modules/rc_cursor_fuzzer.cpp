// Feeds arbitrary bytes to the cursor file reader, as they are and behind a well-formed header
// (so that the picture's own fields are reached).
#include "tools/rc/CursorFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rc::Cursor cursor;
    std::string error;
    std::vector<uint8_t> bytes(data, data + size);
    rc::DecodeCursorFile(bytes, cursor, error);

    std::vector<uint8_t> framed = {0, 0, 2, 0, 1, 0, 32, 32, 0, 0, 3, 0, 4, 0};
    uint32_t length = static_cast<uint32_t>(size);
    for (int i = 0; i < 4; ++i)
        framed.push_back(static_cast<uint8_t>(length >> (8 * i)));
    framed.insert(framed.end(), {22, 0, 0, 0});
    framed.insert(framed.end(), data, data + size);
    rc::DecodeCursorFile(framed, cursor, error);
    return 0;
}
