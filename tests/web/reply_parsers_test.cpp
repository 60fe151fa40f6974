// The reply parsers and the text forms of user input, as tables of cases.
#include "web/ReplyParsers.h"
#include "web/UrlEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ServerAddressTest, SplitsHostAndPort)
{
    struct Case {
        const char* text;
        const char* host;
        int port;
        bool https;
    };
    // Port 0 marks a port that was given but cannot be used: trailing letters, zero, or a number
    // above 65535. The twelve digits are more than a 32-bit int holds, so they must be refused,
    // not wrapped round to some other port.
    const std::vector<Case> cases = {
        {"srv", "srv", 8080, false},           {"srv:", "srv", 8080, false},
        {"srv:81", "srv", 81, false},          {":81", ":81", 8080, false},
        {"https://srv", "srv", 443, true},     {"HTTPS://srv:8443", "srv", 8443, true},
        {"http://srv", "srv", 8080, false},    {"srv:81x", "srv", 0, false},
        {"srv:99999", "srv", 0, false},        {"srv:0", "srv", 0, false},
        {"srv:123456789012", "srv", 0, false},
    };
    for (const Case& c : cases) {
        const web::ServerAddress address = web::ParseServerAddress(c.text);
        EXPECT_EQ(address.host, c.host) << c.text;
        EXPECT_EQ(address.port, c.port) << c.text;
        EXPECT_EQ(address.https, c.https) << c.text;
    }
}

// Each byte that is not a letter or digit becomes "%" and two upper-case hex digits, even "-",
// which a URL could carry as it is.
TEST(PercentEncodeTest, KeepsOnlyLettersAndDigits)
{
    EXPECT_EQ(web::PercentEncode("a b-c"), "a%20b%2Dc");
    // The encoder works byte by byte: one character of two UTF-8 bytes gives two escapes.
    // Conversion to UTF-8 has to happen before this call.
    EXPECT_EQ(web::PercentEncode("\xC3\xA9"), "%C3%A9");
    EXPECT_EQ(web::PercentEncode("Az09&=%?/\r\n"), "Az09%26%3D%25%3F%2F%0D%0A");
    // The explicit length 2 keeps the zero byte; made from the bare literal, the string would end
    // before it and be empty.
    EXPECT_EQ(web::PercentEncode(std::string("\0\xFF", 2)), "%00%FF");
}

// A status is three digits that do not start with 0, one blank after a numeric version; the reason
// text may be missing. Everything else gives -1, so "20", "2000" and "099" are no statuses.
TEST(StatusLineTest, ReadsOnlyWellFormedStatusLines)
{
    const std::vector<std::pair<std::string, int>> cases = {
        {"HTTP/1.0 200 OK\r\n", 200},
        {"HTTP/1.1 407 Proxy\r\n", 407},
        {"HTTP/1.0 452\r\n", 452},
        {"HTTP/1.0 302 Found\r\n", 302},
        {"HTTP/1.0 20 OK\r\n", -1},
        {"HTTP/1.0 2000 OK\r\n", -1},
        {"HTTP/1.0 abc OK\r\n", -1},
        {"garbage\r\n", -1},
        {"", -1},
        {"HTTP/1.0 099 x\r\n", -1},
        {"HTTP/x.0 200 OK\r\n", -1},
        {"HTTP/1.0  200 OK\r\n", -1},
    };
    for (const auto& [head, status] : cases)
        EXPECT_EQ(web::ParseStatusLine(head), status) << head;
}

TEST(ReplyHeaderTest, FirstExactKeyWins)
{
    // Two cookies show that the first line wins, "NoBlank:x" has no blank to start a value, and
    // "X-Empty: " has the blank but nothing after it.
    const std::string head = "HTTP/1.0 200 OK\r\nSet-Cookie: A=1; Path=/\r\nSet-Cookie: B=2\r\nNoBlank:x\r\n"
                             "Content-Length: 12\r\nX-Empty: \r\n\r\n";
    EXPECT_EQ(web::GetReplyHeader(head, "Set-Cookie:"), "A=1; Path=/");
    EXPECT_EQ(web::CookieFromSetCookie(web::GetReplyHeader(head, "Set-Cookie:")), "A=1");
    EXPECT_EQ(web::GetReplyHeader(head, "set-cookie:"), "");
    EXPECT_EQ(web::GetReplyHeader(head, "Content-Length:"), "12");
    EXPECT_EQ(web::GetReplyHeader(head, "NoBlank:x"), "");
    // The status line is searched like the header lines, so its version works as a key.
    EXPECT_EQ(web::GetReplyHeader(head, "HTTP/1.0"), "200 OK");
    EXPECT_EQ(web::GetReplyHeader(head, "X-Empty:"), "");
    EXPECT_EQ(web::GetReplyHeader("", "Set-Cookie:"), "");
    // 606 characters come back uncut, so a long session cookie is not shortened.
    EXPECT_EQ(web::CookieFromSetCookie("whole=" + std::string(600, 'v')), "whole=" + std::string(600, 'v'));
    // A cookie that no request could carry back is no cookie; what follows its ";" does not count.
    for (const std::string& bad :
         {std::string("S=a\rb"), std::string("S=a\nb; Path=/"), std::string("S=a\0b", 5), std::string("\r")})
        EXPECT_EQ(web::CookieFromSetCookie(bad), "") << bad.size();
    // The value is cut at ";" before its characters are judged, so the carriage return in the note
    // does no harm.
    EXPECT_EQ(web::CookieFromSetCookie("S=ab; Note=\r"), "S=ab");
}

TEST(ContentLengthTest, AcceptsOnlyANumberWithinTheCap)
{
    // The cap itself is allowed, as 1000 shows, and so are blanks around the number.
    const std::vector<std::pair<std::string, long>> good = {{"0", 0}, {"12", 12}, {" 7 ", 7}, {"1000", 1000}};
    for (const auto& [text, value] : good) {
        long length = -1;
        EXPECT_TRUE(web::ParseContentLength(text, 1000, length)) << text;
        EXPECT_EQ(length, value) << text;
    }
    for (const char* text : {"", " ", "-1", "+5", "abc", "12abc", "1 2", "1001", "99999999999999999999999", "0x10"}) {
        // 42 must survive each refusal: the length is written on success alone, and a caller's
        // earlier value stays.
        long length = 42;
        EXPECT_FALSE(web::ParseContentLength(text, 1000, length)) << text;
        EXPECT_EQ(length, 42) << text;
    }
}

// NextKeyValueLine reads the current line without leaving it, so a loop has to call MoveToNextLine
// itself.
TEST(KeyValueLinesTest, SplitsLinesAtTheFirstEquals)
{
    web::KeyValueLines lines("a=1\r\nnoequals\r\nb=x=y\r\ntail=without end");
    ASSERT_TRUE(lines.NextKeyValueLine());
    EXPECT_EQ(lines.Key(), "a");
    EXPECT_EQ(lines.Value(), "1");
    lines.MoveToNextLine();
    // False has two meanings, a line without "=" or the end of the text; HasNextLine tells them
    // apart.
    EXPECT_FALSE(lines.NextKeyValueLine());
    EXPECT_TRUE(lines.HasNextLine());
    lines.MoveToNextLine();
    ASSERT_TRUE(lines.NextKeyValueLine());
    EXPECT_EQ(lines.Key(), "b");
    EXPECT_EQ(lines.Value(), "x=y");
    lines.MoveToNextLine();
    // The last line has an "=" but no line end, so it counts as cut off and is not handed out.
    EXPECT_FALSE(lines.NextKeyValueLine());
    EXPECT_FALSE(lines.HasNextLine());
}

TEST(CodeNameTextTest, ReadsItemsAndStopsAtAMissingTag)
{
    struct Case {
        const char* text;
        int result;
        std::vector<std::string> codes;
    };
    // Text with no further opening code tag ends well with 200, even when empty. Once a code is
    // opened, a missing later tag gives 401 and drops that item, while the items before it stay.
    // Text between the tags is skipped.
    const std::vector<Case> cases = {
        {"<Code>EJ</Code><Name>Japanese</Name>", 200, {"EJ"}},
        {"junk<Code>EJ</Code> x <Name>Japanese</Name>\r\n<Code>EF</Code><Name>French</Name>tail", 200, {"EJ", "EF"}},
        {"<Code>EJ</Code><Name>Japanese</Name><Code>EF</Code><Name>French", 401, {"EJ"}},
        {"<Code>EJ</Code><Name>Japanese</Name><Code>EF", 401, {"EJ"}},
        {"<Code>EJ</Code>Japanese</Name>", 401, {}},
        {"", 200, {}},
        {"<Code></Code><Name></Name>", 200, {""}},
    };
    for (const Case& c : cases) {
        std::vector<web::RawCodeName> items;
        EXPECT_EQ(web::ParseCodeNameText(c.text, items), c.result) << c.text;
        std::vector<std::string> codes;
        for (const auto& item : items)
            codes.push_back(item.code);
        EXPECT_EQ(codes, c.codes) << c.text;
    }
}

}  // namespace
