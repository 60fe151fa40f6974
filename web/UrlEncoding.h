// The forms that user-given text takes on its way to the server: the server text split into host
// and port, and query values percent-encoded from their UTF-8 bytes.
#pragma once

#include <string>
#include <string_view>

namespace web {

// Host and port of the server text. Without a colon, or with the colon first, the whole text is
// the host; otherwise the host is the text before the first colon and the port the decimal
// number after it. The port is 8080 when none is given; a number that is no port gives 0.
// "https://" before the text asks for TLS (port 443 when none is given); "http://" is dropped.
struct ServerAddress {
    std::string host;
    int port = 8080;
    bool https = false;
};
ServerAddress ParseServerAddress(std::string_view text);

// Every byte but ASCII letters and digits as "%" and two upper-case hexadecimal digits.
std::string PercentEncode(std::string_view bytes);

}  // namespace web
