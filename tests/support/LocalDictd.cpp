/*
 * Makes a dictionary with dictfmt and serves it with dictd, all from one temp folder. Start turns
 * the entries into dictfmt's input, writes a configuration that names the two resulting files,
 * launches the server on an unused port and polls that port until a client is greeted. A failed
 * start puts its reason in why, with the failing program's output where there is some.
 */
#include "tests/support/LocalDictd.h"

#include "tests/support/Commands.h"
#include "tests/support/FakeDictServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace testsupport {

namespace {

constexpr const char* kDictdProgram = "/usr/sbin/dictd";

// True when a connection to the port is greeted with the server's "220" banner.
bool Greets(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    bool greeted = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // A connection alone does not prove that the server is serving, so the banner is awaited
        // for up to 2 seconds.
        pollfd ready{fd, POLLIN, 0};
        // Three bytes are received into four, so the last zero ends the string for the comparison.
        char banner[4] = {};
        greeted =
            ::poll(&ready, 1, 2000) == 1 && ::recv(fd, banner, 3, MSG_WAITALL) == 3 && std::string(banner) == "220";
        (void)::send(fd, "QUIT\r\n", 6, MSG_NOSIGNAL);
    }
    ::close(fd);
    return greeted;
}

}  // namespace

bool LocalDictd::Installed()
{
    // The server is looked for at its fixed path, dictfmt wherever the shell's PATH finds it, just
    // as Start runs them.
    return ::access(kDictdProgram, X_OK) == 0 && RunCommand("command -v dictfmt >/dev/null 2>&1").status == 0;
}

// The name serves as file stem, as database name in the configuration and as a quoted shell word,
// so it should be a plain word without spaces or quotes.
bool LocalDictd::Start(const std::string& name, const std::vector<Entry>& entries, std::string* why)
{
    // dictfmt's "jargon" input: ":headword:first line", further lines indented.
    std::string source;
    for (const Entry& entry : entries) {
        // An entry "cat" with the lines "an animal" and "small" becomes ":cat:an animal", then "
        // small" on the next line. The line break comes from the definition lines, so an entry
        // needs at least one.
        source += ":" + entry.first + ":";
        for (std::size_t i = 0; i < entry.second.size(); ++i)
            source += (i ? " " : "") + entry.second[i] + "\n";
    }
    mFolder.Write("source.txt", source);
    // Changing into the folder first makes dictfmt write its .dict and .index files there, where
    // the configuration expects them.
    const CommandRun made = RunCommand("cd '" + mFolder.Path() + "' && dictfmt -j --utf8 -s 'Test dictionary' '" +
                                       name + "' < source.txt 2>&1");
    if (made.status != 0) {
        *why = "dictfmt failed: " + made.output;
        return false;
    }
    const std::string config =
        mFolder.Write("dictd.conf", "access { allow 127.0.0.1 allow localhost }\n"
                                    "database " +
                                        name + " { data \"" + (mFolder / (name + ".dict")) + "\" index \"" +
                                        (mFolder / (name + ".index")) + "\" }\n");

    mPort = FakeDictServer::UnusedPort();
    const std::string port = std::to_string(mPort);
    const std::string log = mFolder / "dictd.log";
    const std::string pidFile = mFolder / "dictd.pid";
    // "nodetach" keeps the server in the foreground as this process's child; it then logs to its
    // standard error, which goes to the log file.
    if (!mServer.Start({kDictdProgram, "--config", config, "--port", port, "--listen-to", "127.0.0.1", "--locale",
                        "C.UTF-8", "--debug", "nodetach", "--pid-file", pidFile},
                       log)) {
        *why = "fork failed";
        return false;
    }
    // Up to 100 rounds with 100 ms pauses: about 10 seconds while connections are refused, longer
    // if the server accepts but stays silent.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (Greets(mPort))
            return true;
        if (mServer.Ended()) {
            *why = "dictd exited: " + mFolder.Read("dictd.log");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    *why = "dictd did not answer: " + mFolder.Read("dictd.log");
    Stop();
    return false;
}

void LocalDictd::Stop() { mServer.Stop(); }

LocalDictd::~LocalDictd() { Stop(); }

}  // namespace testsupport
