/*
 * Cuts the raw bytes of a web reply into the pieces the client works with. The free functions
 * share no state: each scans the view it is given and returns a number or fills copies, so its
 * result outlives the reply buffer. KeyValueLines instead keeps views into the body, which must
 * stay alive while the walk goes on. A walk calls NextKeyValueLine to split a line and then
 * MoveToNextLine to step on; without the second call the same line is split again.
 */
#include "web/ReplyParsers.h"

namespace web {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int ParseStatusLine(std::string_view head)
{
    // "HTTP/" digit "." digit, one blank, three digits, then a blank or the line's end.
    constexpr std::string_view kPrefix = "HTTP/";
    if (head.substr(0, kPrefix.size()) != kPrefix)
        return -1;
    std::size_t at = kPrefix.size();
    // The length test stands first, so the three reads behind it stay inside the text.
    if (head.size() < at + 3 || !IsDigit(head[at]) || head[at + 1] != '.' || !IsDigit(head[at + 2]))
        return -1;
    at += 3;
    // Four bytes are asked for at once, the blank and three digits, so the loop below needs no
    // bounds test of its own.
    if (head.size() < at + 4 || head[at] != ' ')
        return -1;
    ++at;
    int status = 0;
    for (int i = 0; i < 3; ++i, ++at) {
        if (!IsDigit(head[at]))
            return -1;
        status = status * 10 + (head[at] - '0');
    }
    if (at < head.size() && head[at] != ' ' && head[at] != '\r')
        return -1;
    // Three digits can still make a number below 100: "HTTP/1.1 099" gives 99 and is refused.
    return status < 100 ? -1 : status;
}

std::string GetReplyHeader(std::string_view head, std::string_view key)
{
    while (!head.empty()) {
        const std::size_t end = head.find("\r\n");
        const std::string_view line = head.substr(0, end);
        // A last line without CR LF is still looked at; the rest then becomes empty, which ends
        // the loop.
        head = end == std::string_view::npos ? std::string_view() : head.substr(end + 2);
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos)
            continue;
        if (line.substr(0, blank) == key)
            return std::string(line.substr(blank + 1));
    }
    return {};
}

bool ParseContentLength(std::string_view value, long cap, long& length)
{
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    if (value.empty())
        return false;
    long result = 0;
    for (char c : value) {
        if (!IsDigit(c))
            return false;
        result = result * 10 + (c - '0');
        if (result > cap)
            return false;
    }
    // Written only on success, so the caller's value stays as it was after a refusal.
    length = result;
    return true;
}

std::string CookieFromSetCookie(std::string_view value)
{
    // Without a ";" the whole value is taken: "id=7; Path=/" and "id=7" both give "id=7".
    const std::string_view cookie = value.substr(0, value.find(';'));
    // Sent back on every request of the session, such a cookie would make each one fail.
    if (cookie.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        return std::string();
    return std::string(cookie);
}

bool KeyValueLines::NextKeyValueLine()
{
    const std::size_t end = mRest.find("\r\n");
    // An unfinished last line is not handed out. Key and value keep the texts of the line split
    // before it, so they count only after a true result.
    if (end == std::string_view::npos) {
        mHasNext = false;
        mNext = {};
        return false;
    }
    const std::string_view line = mRest.substr(0, end);
    // Set before the search for "=", so that a walk can step over a line that has none.
    mNext = mRest.substr(end + 2);
    mHasNext = true;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    mKey = line.substr(0, equals);
    // Only the first "=" splits: "a=b=c" gives the key "a" and the value "b=c".
    mValue = line.substr(equals + 1);
    return true;
}

int ParseCodeNameText(std::string_view text, std::vector<RawCodeName>& items)
{
    constexpr std::string_view kCode = "<Code>", kCodeEnd = "</Code>", kName = "<Name>", kNameEnd = "</Name>";
    std::size_t at = text.find(kCode);
    while (at != std::string_view::npos) {
        const std::size_t codeStart = at + kCode.size();
        const std::size_t codeEnd = text.find(kCodeEnd, codeStart);
        if (codeEnd == std::string_view::npos)
            return 401;
        const std::size_t name = text.find(kName, codeEnd + kCodeEnd.size());
        if (name == std::string_view::npos)
            return 401;
        const std::size_t nameStart = name + kName.size();
        const std::size_t nameEnd = text.find(kNameEnd, nameStart);
        if (nameEnd == std::string_view::npos)
            return 401;
        items.push_back({std::string(text.substr(codeStart, codeEnd - codeStart)),
                         std::string(text.substr(nameStart, nameEnd - nameStart))});
        // The search goes on behind the finished item. A text with no "<Code>" at all skips the
        // loop, so it gives 200 with nothing appended.
        at = text.find(kCode, nameEnd + kNameEnd.size());
    }
    return 200;
}

}  // namespace web
