// A real dictionary server of the test's own: `dictd` started as a child process (not daemonised)
// on a free loopback port with its own configuration in a temp folder, serving one small
// dictionary that `dictfmt` makes at start from the entries given. The destructor stops it.
#pragma once

#include "tests/support/ServerProcess.h"
#include "tests/support/TempFolder.h"

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class LocalDictd {
public:
    // A headword and the lines of its definition (UTF-8).
    using Entry = std::pair<std::string, std::vector<std::string>>;

    LocalDictd() = default;
    ~LocalDictd();
    LocalDictd(const LocalDictd&) = delete;
    LocalDictd& operator=(const LocalDictd&) = delete;

    // True when the server and the dictionary maker are installed.
    static bool Installed();

    // Makes the database `name` from `entries`, starts the server and waits until it greets a
    // client; false, with the reason, where it cannot.
    bool Start(const std::string& name, const std::vector<Entry>& entries, std::string* why);
    int Port() const { return mPort; }
    // "127.0.0.1:PORT".
    std::string Address() const { return "127.0.0.1:" + std::to_string(mPort); }

private:
    void Stop();

    TempFolder mFolder;
    ServerProcess mServer;
    int mPort = 0;
};

}  // namespace testsupport
