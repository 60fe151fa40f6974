// A print server of the test's own: `cupsd` started as a child process (not daemonised) with its
// configuration, spool and logs in a temp folder, listening only on a local socket there, with one
// queue, its default, that prints to PDF files through cups-pdf. A program reaches it with the
// socket as its CUPS_SERVER. The destructor stops the server and removes the files it printed.
//
// cups-pdf runs only under a print server started as root, and writes each job's file into the
// PDF folder of the job owner's home, named after the job's title.
#pragma once

#include "tests/support/ServerProcess.h"
#include "tests/support/TempFolder.h"

#include <sys/types.h>

#include <set>
#include <string>
#include <vector>

namespace testsupport {

class LocalCups {
public:
    LocalCups() = default;
    ~LocalCups();
    LocalCups(const LocalCups&) = delete;
    LocalCups& operator=(const LocalCups&) = delete;

    // Whether such a server can run here; false, with the reason, where it cannot.
    static bool CanRun(std::string* why);

    // Starts the server with the queue `queue` as its default; false, with the reason, where it
    // cannot.
    bool Start(const std::string& queue, std::string* why);
    // The server's socket: what CUPS_SERVER names.
    std::string Server() const { return mFolder / "cups.sock"; }

    // Waits until every job sent has been printed; false when one is still waiting after
    // `timeoutMs`.
    bool WaitUntilPrinted(int timeoutMs);
    // The PDF files printed since Start, oldest first.
    std::vector<std::string> PrintedFiles() const;
    // The server's error log, for a failure's message.
    std::string Log() const { return mFolder.Read("log/error_log"); }

private:
    // Waits until the server answers; false, with the reason (the server stopped), when it does not.
    bool WaitUntilRunning(std::string* why);
    // A client command run against this server; its output.
    std::string Client(const std::string& command, int* status = nullptr) const;
    void Stop();

    TempFolder mFolder;
    ServerProcess mServer;
    std::string mOutput;          // where cups-pdf writes
    std::set<std::string> mKept;  // the files there before Start
};

}  // namespace testsupport
