/*
 * Keeps one child at a time: fork and execv start it, and waitpid collects it in Ended or Stop,
 * after which the pid is -1 again.
 */
#include "tests/support/ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

bool ServerProcess::Start(const std::vector<std::string>& argv, const std::string& log)
{
    // A server still running is stopped first, or its pid would be lost.
    Stop();
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    // execv needs a null pointer after the last argument.
    args.push_back(nullptr);
    mPid = ::fork();
    if (mPid < 0)
        return false;
    if (mPid == 0) {
        const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (logFd >= 0) {
            ::dup2(logFd, STDOUT_FILENO);
            ::dup2(logFd, STDERR_FILENO);
        }
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    return true;
}

bool ServerProcess::Ended()
{
    if (mPid <= 0)
        return true;
    int status = 0;
    // With WNOHANG waitpid returns 0 while the child runs, so this does not block.
    if (::waitpid(mPid, &status, WNOHANG) != mPid)
        return false;
    mPid = -1;
    return true;
}

void ServerProcess::Stop()
{
    if (mPid <= 0)
        return;
    ::kill(mPid, SIGTERM);
    int status = 0;
    ::waitpid(mPid, &status, 0);
    mPid = -1;
}

}  // namespace testsupport
