/*
 * Runs dictionary lookups over a TCP socket that is non-blocking underneath but blocks the caller
 * through timed waits. A command is built from checked names and a quoted word, and Send starts
 * the reply's deadline and byte count before writing it. ReadLine then takes lines out of
 * mPending, which Receive refills, and ReadStatus and ReadText give them meaning; NextToken splits
 * the entries into fields. A time-out, lost connection or unexpected reply goes through Fail,
 * which closes the socket, so Open must succeed again before the next command.
 */
#include "platform/dict/DictConnection.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::dict {

namespace {

constexpr std::size_t kReadChunk = 4096;
constexpr std::size_t kMaxNameBytes = 256;

// Letters, digits, dots, hyphens and colons pass; the colon lets a numeric IPv6 address through
// when the settings name one directly.
bool IsValidHost(std::string_view host)
{
    if (host.empty() || host.size() > 253)
        return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == ':';
    });
}

// A database or strategy name goes out as a bare atom, so it may hold no blank, quote or backslash.
bool IsAtom(std::string_view name)
{
    if (name.empty() || name.size() > kMaxNameBytes)
        return false;
    // The unsigned copy matters where char is signed. Bytes from 0x80 up are refused with the
    // control characters, while "*", "!" and "." pass.
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte < 0x7F && c != '"' && c != '\'' && c != '\\';
    });
}

// The next word of a reply line: an atom, or a string in double or single quotes whose backslash
// escapes the next character. False at the end of the line or on an unclosed string.
bool NextToken(std::string_view& line, std::string& token)
{
    token.clear();
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    if (line.empty())
        return false;
    const char quote = line.front();
    // An unquoted word ends only at a blank, so a quote inside it is kept: it's stays one token.
    if (quote != '"' && quote != '\'') {
        const std::size_t end = line.find_first_of(" \t");
        token = line.substr(0, end);
        line.remove_prefix(end == std::string_view::npos ? line.size() : end);
        return true;
    }
    line.remove_prefix(1);
    while (!line.empty()) {
        char c = line.front();
        line.remove_prefix(1);
        if (c == quote)
            return true;
        // The escaped character is added without being compared with the quote, so "a\"b" gives
        // a"b. A backslash that ends the line is kept as it is.
        if (c == '\\' && !line.empty()) {
            c = line.front();
            line.remove_prefix(1);
        }
        token += c;
    }
    return false;
}

// Each line of a text reply, without its CR LF.
template <typename Each>
void ForEachLine(const std::string& text, Each each)
{
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        each(std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
}

// Returns a connected socket that the caller must close, or -1 with nothing left open. The socket
// stays non-blocking, which is why Send and Receive handle EAGAIN.
int ConnectWithin(const addrinfo& address, long timeoutMs)
{
    const int socket = ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol);
    if (socket < 0)
        return -1;
    ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
    if (::connect(socket, address.ai_addr, address.ai_addrlen) == 0)
        return socket;
    if (errno == EINPROGRESS) {
        pollfd fd{socket, POLLOUT, 0};
        int ready = 0;
        do
            ready = ::poll(&fd, 1, static_cast<int>(timeoutMs));
        while (ready < 0 && errno == EINTR);
        int error = 0;
        socklen_t length = sizeof error;
        // A socket also polls as ready when the connection was refused, so SO_ERROR decides
        // whether it really succeeded.
        if (ready > 0 && ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
            return socket;
    }
    ::close(socket);
    return -1;
}

}  // namespace

// Works on local copies and writes `settings` only after both parts have passed. With
// "localhost:2629" the last colon splits off port 2629; "localhost:" fails for want of digits,
// "localhost:26x" because parsing stops at the x, and "localhost:70000" on the range check.
bool ParseServerAddress(std::string_view address, DictSettings& settings)
{
    std::string_view host = address;
    int port = 2628;
    const std::size_t colon = address.rfind(':');
    if (colon != std::string_view::npos) {
        host = address.substr(0, colon);
        const std::string_view digits = address.substr(colon + 1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
            return false;
    }
    if (!IsValidHost(host) || port <= 0 || port > 65535)
        return false;
    settings.host = std::string(host);
    settings.port = port;
    return true;
}

// The limit of 4096 bytes is on the raw word, which quoting can double. Bytes from 0x80 up pass,
// so UTF-8 words can be looked up; the unsigned cast keeps them from comparing as negative.
bool IsSendableWord(std::string_view word)
{
    if (word.empty() || word.size() > kMaxLineBytes / 2)
        return false;
    return std::none_of(word.begin(), word.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// Escapes but does not check: a CR LF in the word would end the command line early, so callers
// test IsSendableWord first. NextToken undoes this quoting.
std::string QuoteWord(std::string_view word)
{
    std::string quoted = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

DictConnection::DictConnection(const DictSettings& settings) : mSettings(settings) {}

DictConnection::~DictConnection() { Close(); }

// Ends the session and hands `result` back, so a caller can write return Fail(...). Closing keeps
// the unread rest of a broken reply from being taken as the answer to the next command, and
// clearing mPending does the same for bytes already received.
DictResult DictConnection::Fail(DictResult result)
{
    if (mSocket >= 0)
        ::close(mSocket);
    mSocket = -1;
    mPending.clear();
    return result;
}

DictResult DictConnection::Open()
{
    // Opening again first ends a session still in use, and leaves mSocket at -1, which the connect
    // loop below relies on.
    Close();
    if (!IsValidHost(mSettings.host) || mSettings.port <= 0 || mSettings.port > 65535)
        return DictResult::CannotConnect;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(mSettings.port);
    if (::getaddrinfo(mSettings.host.c_str(), port.c_str(), &hints, &found) != 0 || !found)
        return DictResult::CannotConnect;
    // Addresses are tried in the resolver's order until one connects. The time-out applies to
    // each, so with the default 15000 ms two silent addresses take about 30 seconds.
    for (const addrinfo* address = found; address && mSocket < 0; address = address->ai_next)
        mSocket = ConnectWithin(*address, mSettings.connectTimeoutMs);
    ::freeaddrinfo(found);
    if (mSocket < 0)
        return DictResult::CannotConnect;

    // The banner comes without a command, so no Send has started its deadline and byte count.
    StartReply();
    int code = 0;
    std::string line;
    if (const DictResult result = ReadStatus(code, line); result != DictResult::Ok)
        return result;
    return code == 220 ? DictResult::Ok : Fail(DictResult::BadReply);
}

void DictConnection::Close()
{
    if (mSocket < 0)
        return;
    // The result is ignored and the answer is not read: MSG_DONTWAIT keeps a full send buffer from
    // delaying the close. After a failure mSocket is already -1, so no QUIT goes out.
    static constexpr std::string_view kQuit = "QUIT\r\n";
    (void)::send(mSocket, kQuit.data(), kQuit.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    Fail(DictResult::Ok);
}

DictResult DictConnection::Send(std::string_view line)
{
    if (mSocket < 0)
        return DictResult::NotOpen;
    // Started before the first byte, so time spent sending counts against the reply.
    StartReply();
    while (!line.empty()) {
        // MSG_NOSIGNAL turns a connection closed by the server into an error here instead of a
        // SIGPIPE, which would by default end the process. A partial send moves `line` forward and
        // the loop sends the rest.
        const ssize_t sent = ::send(mSocket, line.data(), line.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            line.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (net::WaitForSocket(mSocket, POLLOUT, mDeadline, mSettings.idleTimeoutMs) != net::SocketWait::Ready)
                return Fail(DictResult::Timeout);
            continue;
        }
        return Fail(DictResult::Aborted);
    }
    return DictResult::Ok;
}

// The time of one reply, from its command, as a whole (no length is announced in this protocol).
void DictConnection::StartReply()
{
    mDeadline.Start({mSettings.replyTimeoutMs, 0, mSettings.replyTimeoutMs});
    mReplyBytes = 0;
}

// Appends at most one chunk to mPending. Ok can also mean that nothing arrived, after an
// interrupted or empty recv; ReadLine then looks again and waits under the same deadline.
DictResult DictConnection::Receive()
{
    if (net::WaitForSocket(mSocket, POLLIN, mDeadline, mSettings.idleTimeoutMs) != net::SocketWait::Ready)
        return Fail(DictResult::Timeout);
    char buffer[kReadChunk];
    const ssize_t got = ::recv(mSocket, buffer, sizeof buffer, 0);
    if (got == 0)
        return Fail(DictResult::Aborted);
    if (got < 0)
        return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK ? DictResult::Ok : Fail(DictResult::Aborted);
    mPending.append(buffer, static_cast<std::size_t>(got));
    return DictResult::Ok;
}

DictResult DictConnection::ReadLine(std::string& line)
{
    if (mSocket < 0)
        return DictResult::NotOpen;
    // Where the next search starts, so bytes already known to hold no newline are not scanned
    // again after each chunk.
    std::size_t searched = 0;
    for (;;) {
        const std::size_t end = mPending.find('\n', searched);
        if (end != std::string::npos) {
            // Needed besides the check below, since one chunk can carry a line past the limit
            // together with its newline: 8000 bytes pending plus 4096 more may put it at 9000.
            if (end > kMaxLineBytes)
                return Fail(DictResult::TooLong);
            // Counts line ends and status lines too, added up over the whole reply. For "250 ok"
            // with CR LF, `end` is 7, 8 bytes are counted and removed, and the 6 before the CR are
            // returned.
            mReplyBytes += end + 1;
            if (mReplyBytes > kMaxReplyBytes)
                return Fail(DictResult::TooLong);
            line.assign(mPending, 0, end > 0 && mPending[end - 1] == '\r' ? end - 1 : end);
            mPending.erase(0, end + 1);
            return DictResult::Ok;
        }
        if (mPending.size() > kMaxLineBytes)
            return Fail(DictResult::TooLong);
        searched = mPending.size();
        if (const DictResult result = Receive(); result != DictResult::Ok)
            return result;
        if (mSocket < 0)
            return DictResult::Aborted;
    }
}

// A status line: three digits, then a blank or the end of the line.
DictResult DictConnection::ReadStatus(int& code, std::string& line)
{
    if (const DictResult result = ReadLine(line); result != DictResult::Ok)
        return result;
    const bool digits =
        line.size() >= 3 && std::all_of(line.begin(), line.begin() + 3, [](char c) { return c >= '0' && c <= '9'; });
    // "250" alone and "250 ok" pass, but "2500 ok" does not. Callers may therefore skip the first
    // three characters without checking the length.
    if (!digits || (line.size() > 3 && line[3] != ' '))
        return Fail(DictResult::BadReply);
    code = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
    return DictResult::Ok;
}

// A text reply up to its line holding only ".", with the doubled leading dots undone; each line
// ends in CR LF.
DictResult DictConnection::ReadText(std::string& text)
{
    text.clear();
    std::string line;
    for (;;) {
        if (const DictResult result = ReadLine(line); result != DictResult::Ok)
            return result;
        // Tested before the dots are undone: a text line that is itself a single dot arrives as
        // ".." and must not end the text.
        if (line == ".")
            return DictResult::Ok;
        text.append(line, line.rfind("..", 0) == 0 ? 1 : 0, std::string::npos).append("\r\n");
    }
}

// A command whose answer is a list: `listCode`, the list's text and 250; "none" (552, 554) gives
// an empty text.
DictResult DictConnection::ListCommand(std::string_view command, int listCode, std::string& text)
{
    text.clear();
    if (const DictResult result = Send(command); result != DictResult::Ok)
        return result;
    int code = 0;
    std::string line;
    if (const DictResult result = ReadStatus(code, line); result != DictResult::Ok)
        return result;
    // These statuses are the whole reply. Reading on for a list or a closing 250 would wait until
    // the time-out.
    if (code == 552 || code == 554)
        return DictResult::Ok;
    if (code != listCode)
        return Fail(DictResult::BadReply);
    if (const DictResult result = ReadText(text); result != DictResult::Ok)
        return result;
    if (const DictResult result = ReadStatus(code, line); result != DictResult::Ok)
        return result;
    // The list counts only once the closing 250 has come; without it the text is dropped and the
    // session ends.
    if (code != 250) {
        text.clear();
        return Fail(DictResult::BadReply);
    }
    return DictResult::Ok;
}

DictResult DictConnection::ShowDatabases(std::vector<DictDatabase>& databases)
{
    databases.clear();
    std::string text;
    if (const DictResult result = ListCommand("SHOW DB\r\n", 110, text); result != DictResult::Ok)
        return result;
    // Each entry is a view passed by value, so NextToken can consume it. A line lacking a name or
    // a description is skipped and the others are kept.
    ForEachLine(text, [&](std::string_view entry) {
        DictDatabase database;
        if (NextToken(entry, database.name) && NextToken(entry, database.description))
            databases.push_back(std::move(database));
    });
    return DictResult::Ok;
}

DictResult DictConnection::Define(std::string_view database, std::string_view word,
                                  std::vector<DictDefinition>& definitions)
{
    definitions.clear();
    // The result list is emptied even when the request is refused, but the session stays open
    // because nothing was sent.
    if (!IsAtom(database) || !IsSendableWord(word))
        return DictResult::Refused;
    std::string command = "DEFINE ";
    command.append(database).append(" ").append(QuoteWord(word)).append("\r\n");
    if (const DictResult result = Send(command); result != DictResult::Ok)
        return result;
    int code = 0;
    std::string line;
    if (const DictResult result = ReadStatus(code, line); result != DictResult::Ok)
        return result;
    if (code == 552)
        return DictResult::Ok;
    if (code != 150)
        return Fail(DictResult::BadReply);
    // ListCommand does not fit here, as one reply holds several texts. Each round reads a status:
    // 151 brings one definition and its text, 250 ends the reply. Any failure also discards the
    // definitions already gathered.
    for (;;) {
        if (const DictResult result = ReadStatus(code, line); result != DictResult::Ok) {
            definitions.clear();
            return result;
        }
        if (code == 250)
            return DictResult::Ok;
        DictDefinition definition;
        // A view into `line`, so all the tokens must be taken before the next ReadStatus
        // overwrites it.
        std::string_view rest = std::string_view(line).substr(3);
        if (code != 151 || !NextToken(rest, definition.word) || !NextToken(rest, definition.database)) {
            definitions.clear();
            return Fail(DictResult::BadReply);
        }
        // The description is optional: its result is ignored, and a missing one stays empty.
        NextToken(rest, definition.description);
        if (const DictResult result = ReadText(definition.text); result != DictResult::Ok) {
            definitions.clear();
            return result;
        }
        definitions.push_back(std::move(definition));
    }
}

DictResult DictConnection::Match(std::string_view database, std::string_view strategy, std::string_view word,
                                 std::vector<DictMatch>& matches)
{
    matches.clear();
    // `strategy` goes out unquoted like `database`, so both must be atoms; only the word may hold
    // blanks, inside its quotes.
    if (!IsAtom(database) || !IsAtom(strategy) || !IsSendableWord(word))
        return DictResult::Refused;
    std::string command = "MATCH ";
    command.append(database).append(" ").append(strategy).append(" ").append(QuoteWord(word)).append("\r\n");
    std::string text;
    if (const DictResult result = ListCommand(command, 152, text); result != DictResult::Ok)
        return result;
    // The database comes first on each line, so the entry wn "ice cream" gives database wn and
    // word ice cream.
    ForEachLine(text, [&](std::string_view entry) {
        DictMatch match;
        if (NextToken(entry, match.database) && NextToken(entry, match.word))
            matches.push_back(std::move(match));
    });
    return DictResult::Ok;
}

}  // namespace platform::dict
