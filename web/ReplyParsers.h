// Parsers of the web server's replies, pure functions over the bytes received: the status line,
// reply header lines (key = text before the first blank, colon included, matched with case), the
// Content-Length value, key=value body lines and the code/name items of the user servlet. None of
// them trusts the bytes: every length and position is checked.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace web {

// The largest reply body the client accepts, in bytes.
constexpr long kMaxContentLength = 512L * 1024 * 1024;

// The status number of a status line "HTTP/x.y NNN ...", or -1 when the line is not one.
int ParseStatusLine(std::string_view head);

// The value of the first header line (after the status line) whose key equals `key` exactly; a
// line without a blank is passed over; empty when no line matches.
std::string GetReplyHeader(std::string_view head, std::string_view key);

// A Content-Length value: decimal digits (blanks around them allowed), at most `cap`. False for
// anything else: empty, negative, not a number, over the cap.
bool ParseContentLength(std::string_view value, long cap, long& length);

// The session cookie from a Set-Cookie value: the text before its first ";". Empty (no cookie)
// when that text holds a CR, LF or NUL, which no request line may carry.
std::string CookieFromSetCookie(std::string_view value);

// Walks a reply body line by line: each line ends at CR LF; a line is split at its first "=".
class KeyValueLines {
public:
    explicit KeyValueLines(std::string_view text) : mRest(text) {}

    // Splits the current line (the one that starts at the cursor) into key and value. False when
    // there is no complete line left or the line has no "="; the next line is set either way.
    bool NextKeyValueLine();
    // Moves the cursor to the line after the one last split.
    void MoveToNextLine() { mRest = mNext; }

    std::string_view Key() const { return mKey; }
    std::string_view Value() const { return mValue; }
    bool HasNextLine() const { return mHasNext; }
    // Whether nothing is left at the cursor.
    bool AtEnd() const { return mRest.empty(); }
    // Whether the line at the cursor is empty: nothing left, or a line that begins with CR.
    bool AtEmptyLine() const { return mRest.empty() || mRest.front() == '\r'; }

private:
    std::string_view mRest;
    std::string_view mNext;
    std::string_view mKey;
    std::string_view mValue;
    bool mHasNext = false;
};

// One "<Code>c</Code>...<Name>n</Name>" item: the code and the name's bytes (UTF-8 as sent).
struct RawCodeName {
    std::string code;
    std::string name;
};

// The items of a user-class reply, in order. 200 when the text ends cleanly, 401 when a
// "</Code>", "<Name>" or "</Name>" is missing (the items before it are kept).
int ParseCodeNameText(std::string_view text, std::vector<RawCodeName>& items);

}  // namespace web
