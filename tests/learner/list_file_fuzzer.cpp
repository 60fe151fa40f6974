// List exchange files come from other installations and from the server: arbitrary bytes read
// as a list file, header and items.
#include "learner/ListFile.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string ScratchFile()
{
    static std::string path;
    if (path.empty()) {
        char folder[] = "/tmp/list_file_fuzz_XXXXXX";
        const char* made = mkdtemp(folder);
        path = std::string(made ? made : "/tmp") + "/list.unl";
    }
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = ScratchFile();
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    ListFile file;
    file.ReadHeader(path);
    ListFileItemList items;
    file.ReadItems(path, items);
    return 0;
}
