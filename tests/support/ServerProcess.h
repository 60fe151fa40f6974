// A server a test starts as a child process of its own: its standard output and error go to a log
// file, and it is stopped (SIGTERM, then reaped) by Stop or when the object goes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

class ServerProcess {
public:
    ServerProcess() = default;
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    ~ServerProcess() { Stop(); }

    // Runs the program argv[0] with `argv`, its output written to `log`; false when no process
    // could be made (a program that cannot be run ends at once with status 127).
    bool Start(const std::vector<std::string>& argv, const std::string& log);
    // True once the process has ended by itself; it is then reaped and no longer running.
    bool Ended();
    void Stop();
    bool Running() const { return mPid > 0; }

private:
    pid_t mPid = -1;
};

}  // namespace testsupport
