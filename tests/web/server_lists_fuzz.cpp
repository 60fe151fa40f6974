// Arbitrary bytes as the server's list-of-lists reply: the reader stays inside the bytes (the
// address checker sees to that) and every list it keeps has a name that can name a list file and
// stamp texts of at most 11 characters.
#include "platform/fs/Paths.h"
#include "web/ServerListReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's size, so that any read past its end is caught.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string_view text(bytes.data(), bytes.size());
    ListTimeRecordList lists;
    web::ReadServerLists(text, lists, 'c', "learner", "T1");
    for (ListTimeRecord* record = lists.Get('F'); record; record = lists.Get('N')) {
        if (!platform::IsSafeComponent(record->mListName) || record->mListName.size() > web::kLongestServerListName)
            __builtin_trap();
        for (const std::string& stamp : record->mStamps)
            if (stamp.size() > web::kLongestRecordStamp)
                __builtin_trap();
    }
    return 0;
}
