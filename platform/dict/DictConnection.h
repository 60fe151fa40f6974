// The client side of a dictionary server speaking the DICT protocol (RFC 2229), the dictionary
// service of Linux systems. One DictConnection is one session: Open connects and reads the banner,
// then SHOW DB, DEFINE and MATCH each send one command line and read its whole reply, and Close
// says QUIT. The only outside text ever sent is the word looked up, as one quoted string; a word
// holding a control character (CR and LF included) is refused before anything is sent, and a
// database or strategy name that is not a plain atom likewise.
//
// Every read is bounded, as the web client's are: a connect time-out, an idle time-out for the
// next bytes, a time-out for a whole reply, a longest line and a largest reply. A server that breaks
// any of them ends the session with an error; nothing it sent is given out then. Blocking, for the
// one thread that asks.
#pragma once

#include "platform/net/ReplyDeadline.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dict {

enum class DictResult {
    Ok,
    CannotConnect,  // no server answered at the address
    Timeout,        // the server stalled
    Aborted,        // the server closed the connection
    BadReply,       // a reply the protocol does not allow, or an error status
    TooLong,        // a line or a reply past its limit
    Refused,        // a word or name that is not sent
    NotOpen,        // no session
};

// The largest line and the largest text of one reply that are read.
constexpr std::size_t kMaxLineBytes = 8 * 1024;
constexpr std::size_t kMaxReplyBytes = 1024 * 1024;

struct DictSettings {
    std::string host = "localhost";
    int port = 2628;
    long connectTimeoutMs = 15000;
    long idleTimeoutMs = 30000;   // the longest wait for the next bytes
    long replyTimeoutMs = 30000;  // the longest wait for one whole reply, as the web client's
};

struct DictDatabase {
    std::string name;
    std::string description;
};

struct DictDefinition {
    std::string word;
    std::string database;
    std::string description;
    std::string text;  // the definition's lines, each ended by CR LF
};

struct DictMatch {
    std::string database;
    std::string word;
};

// "host:port" or "host" (port 2628) into `settings`; false, leaving it alone, for anything else.
bool ParseServerAddress(std::string_view address, DictSettings& settings);

// True for a word that may be sent: not empty, no byte below 0x20 and no 0x7F.
bool IsSendableWord(std::string_view word);
// The word as one protocol string: in double quotes, with '"' and '\' escaped by a backslash.
std::string QuoteWord(std::string_view word);

class DictConnection {
public:
    explicit DictConnection(const DictSettings& settings);
    ~DictConnection();
    DictConnection(const DictConnection&) = delete;
    DictConnection& operator=(const DictConnection&) = delete;

    // Connects and reads the server's banner (status 220).
    DictResult Open();
    bool IsOpen() const { return mSocket >= 0; }
    // The databases the server offers; none (Ok) when it says it has none.
    DictResult ShowDatabases(std::vector<DictDatabase>& databases);
    // The definitions of `word` in `database` ("*" or "!" for all); none (Ok) when nothing matches.
    DictResult Define(std::string_view database, std::string_view word, std::vector<DictDefinition>& definitions);
    // The headwords matching `word` by `strategy` ("exact", "prefix", "." for the server's own).
    DictResult Match(std::string_view database, std::string_view strategy, std::string_view word,
                     std::vector<DictMatch>& matches);
    // Says QUIT (without waiting long for the answer) and closes.
    void Close();

private:
    DictResult Fail(DictResult result);
    DictResult Send(std::string_view line);
    DictResult ReadLine(std::string& line);
    DictResult ReadStatus(int& code, std::string& line);
    DictResult ReadText(std::string& text);
    DictResult ListCommand(std::string_view command, int listCode, std::string& text);
    DictResult Receive();
    void StartReply();

    DictSettings mSettings;
    int mSocket = -1;
    std::string mPending;          // bytes read and not yet taken as lines
    net::ReplyDeadline mDeadline;  // of the reply being read
    std::size_t mReplyBytes = 0;
};

}  // namespace platform::dict
