// Reads arbitrary bytes as a style sheet and checks what every reader relies on: each aggregate's
// member list is sorted, not empty and holds primitives only.
#include "QVData/StyleSheet.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const testsupport::TempFolder folder;
    const std::string path = folder / "QVStyleSheet.ini";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const StyleSheet sheet(path);
    for (const StyleAggregateMap* map : {&sheet.GetWordAggregates(), &sheet.GetSegmentAggregates()}) {
        for (const auto& [name, members] : *map) {
            if (name.empty() || members.empty() || !std::is_sorted(members.begin(), members.end()))
                std::abort();
            for (const StyleName& member : members) {
                if (!sheet.IsPrimitive(member))
                    std::abort();
            }
            (void)sheet.GetAggregateMembers(name);
        }
    }
    for (const auto& [key, value] : sheet.GetFileMap())
        (void)StyleSheet::SplitStyleList(value);
    std::filesystem::remove(path);
    return 0;
}
