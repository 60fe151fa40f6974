#include "tests/support/BusyCores.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <thread>

extern char** environ;

namespace testsupport {

BusyCores::BusyCores(int perCore)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    char sh[] = "sh";
    char option[] = "-c";
    char loop[] = "while :; do :; done";
    char* argv[] = {sh, option, loop, nullptr};
    // In this process's session: where the scheduler shares the cores between sessions first, a
    // load in another session would hardly reach the test's own threads.
    for (unsigned i = 0; i < cores * static_cast<unsigned>(perCore); ++i) {
        pid_t pid = -1;
        if (posix_spawnp(&pid, "sh", nullptr, nullptr, argv, environ) != 0)
            break;
        mBusy.push_back(pid);
    }
}

BusyCores::~BusyCores()
{
    for (pid_t pid : mBusy)
        ::kill(pid, SIGKILL);
    for (pid_t pid : mBusy) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

}  // namespace testsupport
