// Arbitrary bytes as a server's reply, through every reply parser: the status line and header
// lines, the Content-Length value, key=value body lines and the code/name items.
#include "web/ReplyParsers.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    (void)web::ParseStatusLine(text);
    for (std::string_view key : {"Content-Length:", "Set-Cookie:", "HTTP/1.0", ""}) {
        const std::string value = web::GetReplyHeader(text, key);
        long length = 0;
        if (web::ParseContentLength(value, web::kMaxContentLength, length) &&
            (length < 0 || length > web::kMaxContentLength))
            __builtin_trap();
        (void)web::CookieFromSetCookie(value);
    }

    web::KeyValueLines lines(text);
    std::size_t seen = 0;
    do {
        if (lines.NextKeyValueLine() && lines.Key().size() + lines.Value().size() >= size)
            __builtin_trap();
        lines.MoveToNextLine();
    } while (lines.HasNextLine() && ++seen <= size);

    std::vector<web::RawCodeName> items;
    const int result = web::ParseCodeNameText(text, items);
    if (result != 200 && result != 401)
        __builtin_trap();
    return 0;
}
