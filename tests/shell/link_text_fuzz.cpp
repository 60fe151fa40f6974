// Reads arbitrary bytes as link texts: as UTF-16 for the numbers and command keys, as 8-bit text
// for what may be opened. A number link never leaves its bounds, a command link only names a
// grammar topic, and nothing outside the title's folder is ever taken for one of its documents.
#include "shell/LinkActions.h"
#include "shell/resource.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const std::string& TitleFolder()
{
    static const std::string folder = [] {
        const auto path =
            std::filesystem::temp_directory_path() / ("mt_link_fuzz_" + std::to_string(getpid())) / "title";
        std::filesystem::create_directories(path);
        return std::filesystem::weakly_canonical(path).string();
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    const ItemLinkParts parts = SplitItemLink(LinkNumber(units));
    if (parts.word <= -100000 || parts.word >= 100000)
        std::abort();
    const UINT command = LinkTopicCommand(units);
    if (command != 0 && (command < ID_GRAMMAR_TOPIC_FIRST || command > ID_CONTEXT_HELP_LAST))
        std::abort();
    if (LinkCommandKey(units).size() != units.size())
        std::abort();

    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string resolved;
    const ExternalTarget target = ClassifyExternal(text, TitleFolder(), resolved);
    if (target == ExternalTarget::Document && resolved.rfind(TitleFolder() + "/", 0) != 0)
        std::abort();
    if (target == ExternalTarget::Refused && !resolved.empty())
        std::abort();
    return 0;
}
