// Reads arbitrary bytes as a hint list: the reader must refuse a bad header, stop at a bad index
// record and never hold a hint longer than its bound, whatever the offsets and numbers say.
#include "shell/Hints.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const std::string& ListPath()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("mt_hint_fuzz_" + std::to_string(getpid())) / "EngMRDTHINTLIST.UNI")
            .string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::filesystem::create_directories(std::filesystem::path(ListPath()).parent_path());
    {
        std::ofstream file(ListPath(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Hints hints;
    hints.Init(size > 0 ? data[0] % 8 : 0, 2, 0, 0);
    if (!hints.Open(ListPath()))
        return 0;
    for (int i = 0; i < 4; ++i) {
        hints.NextHint(true);
        if (hints.GetText().GetLength() > static_cast<uint32_t>(Hints::kMaxHintUnits))
            std::abort();
    }
    int next = 0;
    int show = 0;
    hints.GetState(next, show);
    if (next < 0 || (next > 0 && next >= hints.GetCount()))
        std::abort();
    return 0;
}
