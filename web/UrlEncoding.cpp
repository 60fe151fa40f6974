/*
 * Prepares typed text for requests: one function splits a server address into host, port and TLS
 * flag, the other makes bytes fit for a query. Neither reports an error by throwing a parse
 * failure; a bad port shows as 0.
 */
#include "web/UrlEncoding.h"

namespace web {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        // Only the text is lowered, so the prefix must be passed in lower case.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

}  // namespace

ServerAddress ParseServerAddress(std::string_view text)
{
    ServerAddress address;
    if (StartsWithNoCase(text, "https://")) {
        address.https = true;
        address.port = 443;
        text.remove_prefix(8);
    } else if (StartsWithNoCase(text, "http://")) {
        text.remove_prefix(7);
    }
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        address.host = std::string(text);
        return address;
    }
    address.host = std::string(text.substr(0, colon));
    const std::string_view digits = text.substr(colon + 1);
    // A colon with nothing behind it keeps the port set above, 8080 or 443.
    if (digits.empty())
        return address;
    long port = 0;
    for (char c : digits) {
        // Testing the port before it is multiplied keeps it at 655359 or less, so a long row of
        // digits cannot overflow. "70000" passes the loop and is refused by the range test after
        // it.
        if (c < '0' || c > '9' || port > 65535) {
            address.port = 0;
            return address;
        }
        port = port * 10 + (c - '0');
    }
    address.port = port >= 1 && port <= 65535 ? static_cast<int>(port) : 0;
    return address;
}

std::string PercentEncode(std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (char c : bytes) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            out += c;
            continue;
        }
        // A plain char may be negative, which would give a wrong table index; as unsigned, byte
        // 0xE9 becomes "%E9".
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    return out;
}

}  // namespace web
