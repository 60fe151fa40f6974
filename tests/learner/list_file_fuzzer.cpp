// List exchange files come from other installations and from the server: arbitrary bytes read
// as a list file, header and items.
#include "learner/ListFile.h"
#include "tests/support/TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// In a folder removed when the run ends.
std::string ScratchFile()
{
    static const testsupport::TempFolder folder;
    return folder / "list.unl";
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
