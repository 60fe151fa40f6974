// Reads arbitrary clipboard contents as another program could leave them: the first byte says
// which formats are offered (bit 0 the program's Unicode format, bit 1 CF_TEXT), the rest is the
// data, split at its middle when both are there. Pasting must stay inside each block.
#include "UiFixtures.h"

#include "ui/keyboard/UnicodeClipboard.h"

#include "platform/clipboard/Clipboard.h"
#include "platform/clipboard/memory/MemoryClipboard.h"

#include <cstdint>
#include <vector>

namespace {

platform::MemoryClipboard& Clipboard()
{
    static platform::MemoryClipboard* clipboard = [] {
        static FakeFontProvider fonts;
        uitest::BuildConversionList(fonts);
        static platform::MemoryClipboard memory;
        platform::SetClipboardBackend(&memory);
        RegisterClipboardObjectClass();
        CreateClipboardObject();
        return &memory;
    }();
    return *clipboard;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::MemoryClipboard& clipboard = Clipboard();
    if (size == 0)
        return 0;
    const uint8_t offered = data[0];
    const std::vector<uint8_t> rest(data + 1, data + size);
    const size_t middle = (offered & 3) == 3 ? rest.size() / 2 : rest.size();
    ClipboardContents contents;
    if (offered & 1)
        contents[GetClipboardFormat()] =
            std::vector<uint8_t>(rest.begin(), rest.begin() + static_cast<ptrdiff_t>(middle));
    if (offered & 2)
        contents[CF_TEXT] =
            std::vector<uint8_t>(rest.begin() + static_cast<ptrdiff_t>((offered & 1) ? middle : 0), rest.end());
    clipboard.Put(contents);
    ClipboardHasText();
    UnicodeString text;
    GetUnicodeFromClipboard(text);
    return 0;
}
