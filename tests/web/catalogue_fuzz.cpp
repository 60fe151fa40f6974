// Arbitrary bytes as the server's title catalogue, read into a title catalog: every item that
// comes of it has a title code that is a plain file name.
#include "QVData/TitleList.h"
#include "platform/fs/Paths.h"
#include "web/WebClientWnd.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TitleList catalog;
    WebClientWnd::ReadCatalogue(text, catalog);
    for (int i = 0; CTitleListItem* item = catalog.GetNth(i); ++i) {
        if (!platform::IsSafeComponent(item->mTitleCode) || !item->MediaIsOnWeb)
            __builtin_trap();
    }
    return 0;
}
