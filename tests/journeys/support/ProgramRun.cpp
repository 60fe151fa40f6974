/*
 * Runs the program in a forked child of the test and turns what it leaves behind into a RunResult.
 * Spawn forks, RunChild prepares the process and starts the program with the journey installed,
 * and Collect waits for the end and parses the output file. BackgroundRun holds one such run
 * between start and Finish, and the plain run is the two in a row. Variables the journey changes
 * in the child stay unchanged in the test, so findings travel as the wait status, printed
 * "journey-" lines and files.
 */
#include "tests/journeys/support/ProgramRun.h"

#include "app/Program.h"
#include "platform/fs/Paths.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/journeys/support/Learner.h"
#include "tests/support/Commands.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace journey {

namespace {

// What the run prints for the test to read: one "journey-<key>=<value>" line each.
constexpr const char* kLinePrefix = "journey-";

// A file that cannot be opened reads as "", the same as an empty one.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The child as another user (root's child only): the runtime folder given to them first. It stays
// open to the sanitizers' leak check, which reads the process as a debugger does.
void BecomeUser(int user, const std::string& runtimeFolder)
{
    const auto id = static_cast<uid_t>(user);
    // The order matters: changing the owner and the groups needs root's rights, which setresuid
    // gives up last. Setting the real, effective and saved ids together leaves no way back to
    // root.
    if (::chown(runtimeFolder.c_str(), id, id) != 0 || ::setgroups(0, nullptr) != 0 || ::setresgid(id, id, id) != 0 ||
        ::setresuid(id, id, id) != 0) {
        std::perror("becoming the learner's user");
        // _Exit skips the exit handlers and stdio buffers the child inherited from the test.
        std::_Exit(125);
    }
    ::prctl(PR_SET_DUMPABLE, 1);
}

// The child: the program started in the folder with the journey inside it; never returns.
[[noreturn]] void RunChild(const ProgramFolder& folder, const RunOptions& options, const Journey& journey,
                           const std::string& outputFile)
{
    // Opened before the change of user, so the descriptor keeps working although the file belongs
    // to the test's user.
    const int fd = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    // Output to a file would otherwise be fully buffered, and a run ended by SIGKILL would lose
    // its last lines.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    ::mkdir(folder.RuntimeFolder().c_str(), 0700);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (options.screenWidth > 0 && options.screenHeight > 0) {
        // The temporary stream closes at the end of its statement, so the file is complete before
        // Qt is pointed to it.
        const std::string config = folder.RuntimeFolder() + "/screen.json";
        std::ofstream(config) << "{\"screens\": [{\"name\": \"journey\", \"x\": 0, \"y\": 0, \"width\": "
                              << options.screenWidth << ", \"height\": " << options.screenHeight
                              << ", \"logicalDpi\": 96}]}";
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
    }
    setenv("MERIDIAN_AUDIO", "virtual", 1);
    setenv("XDG_RUNTIME_DIR", folder.RuntimeFolder().c_str(), 1);
    // Set after the defaults so that a run can replace them: RealDisplay::Apply turns "offscreen"
    // into "xcb" this way.
    for (const auto& [name, value] : options.environment)
        setenv(name.c_str(), value.c_str(), 1);
    // Ignored unless the test runs as root. It comes before the program folder is set, so the
    // program's own file access happens under the new user.
    if (options.asUser >= 0 && ::geteuid() == 0)
        BecomeUser(options.asUser, folder.RuntimeFolder());
    platform::SetProgramFolder(folder.Path());
    // Started from its folder, as scripts/run.sh starts it.
    if (::chdir(folder.Path().c_str()) != 0)
        std::perror("chdir");
    Learner::Install(journey);
    if (options.beforeStart)
        options.beforeStart();
    std::vector<std::string> arguments{folder / "meridian"};
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `arguments`, which must not change from here on.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The count leaves out the closing null: with one extra argument argv has 3 entries and the
    // count is 2.
    const int status = meridian::RunProgram(static_cast<int>(argv.size()) - 1, argv.data());
    Learner::CheckQtWarnings();
    // HasFailure is read after CheckQtWarnings, so a failure added there is reported too.
    Learner::Report(::testing::Test::HasFailure());
    std::fflush(stdout);
    std::fflush(stderr);
    // As returning from main: the run-time's exit processing runs.
    std::exit(status);
}

// Polls every 20 ms instead of blocking, so that the deadline can be enforced. If waitpid fails,
// the result keeps its defaults (status -1, signal 0, no output).
RunResult Collect(int pid, const std::string& outputFile, int timeoutSeconds)
{
    RunResult result;
    std::string stacks;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int wstatus = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &wstatus, WNOHANG);
        if (done == pid)
            break;
        if (done < 0)
            return result;
        if (std::chrono::steady_clock::now() > deadline) {
            result.timedOut = true;
            // gdb needs a living process, so the stacks are taken before the kill. This can add up
            // to about 60 seconds to the timeout.
            stacks = ThreadStacks(pid);
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &wstatus, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // An exit status keeps only its low 8 bits: a program returning -1 shows as 255.
    if (WIFEXITED(wstatus))
        result.status = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus))
        result.signal = WTERMSIG(wstatus);
    result.output = ReadAll(outputFile);
    if (!stacks.empty())
        result.output += "\n---- the run's threads when it was stopped ----\n" + stacks;
    std::istringstream lines(result.output);
    // The marker lines must match whole, while sanitizer texts may stand anywhere in a line
    // because their reports put a process id or source position first. The 12 is the length of
    // "journey-box=".
    for (std::string line; std::getline(lines, line);) {
        if (line == "journey-ran")
            result.journeyRan = true;
        else if (line == "journey-failed")
            result.journeyFailed = true;
        else if (line.find("ERROR: AddressSanitizer") != std::string::npos ||
                 line.find("ERROR: LeakSanitizer") != std::string::npos ||
                 line.find("runtime error:") != std::string::npos)
            result.sanitizerReport = true;
        else if (line.rfind("journey-box=", 0) == 0)
            result.boxes.push_back(Unescape(line.substr(12)));
    }
    return result;
}

int Spawn(const ProgramFolder& folder, const RunOptions& options, const Journey& journey, const std::string& outputFile)
{
    // Text still buffered at the fork would be copied into the child and printed a second time,
    // into the run's output.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid == 0)
        RunChild(folder, options, journey, outputFile);
    return pid;
}

std::string NextOutputFile(const ProgramFolder& folder)
{
    static int counter = 0;
    // The path passes through the runtime folder, which must therefore exist already; the file
    // lands beside it. The counter gives runs on the same folder separate files: run-0.out, then
    // run-1.out.
    return folder.RuntimeFolder() + "/../run-" + std::to_string(counter++) + ".out";
}

}  // namespace

ProgramFolder::ProgramFolder(bool withIntroductions) : mProgram(mTemp / "program")
{
    const std::filesystem::path built = MT_PROGRAM_DIR;
    std::filesystem::create_directories(mProgram);
    for (const auto& entry : std::filesystem::directory_iterator(built)) {
        if (entry.path().filename() == "meridian")
            continue;  // the program runs from the test; its folder is this one
        std::filesystem::copy(entry.path(), mProgram / entry.path().filename(),
                              std::filesystem::copy_options::recursive);
    }
    // In the Windows call of this name, a null key removes the whole section.
    if (!withIntroductions)
        WritePrivateProfileString("ShowPopup", nullptr, nullptr, (*this / "MRDT.ini").c_str());
    std::filesystem::create_directories(RuntimeFolder());
    // Set explicitly because the mode of a new folder depends on the umask, and a runtime folder
    // is expected to be its user's alone.
    std::filesystem::permissions(RuntimeFolder(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
}

// Only the runtime folder and the outputs are temporary here. Write, Remove and SetIni act on the
// installed folder itself.
ProgramFolder::ProgramFolder(Installed installed) : mProgram(installed.path)
{
    // Open to the user a run may become: the runtime folder is theirs then.
    std::filesystem::permissions(mTemp.Path(), std::filesystem::perms(0755), std::filesystem::perm_options::replace);
    std::filesystem::create_directories(RuntimeFolder());
    std::filesystem::permissions(RuntimeFolder(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
}

std::string ProgramFolder::Read(const std::string& relative) const { return ReadAll(*this / relative); }

// Replaces the whole file; its parent folder must exist, as the stream creates none.
void ProgramFolder::Write(const std::string& relative, const std::string& bytes) const
{
    std::ofstream out(*this / relative, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Takes a file or a whole folder, and a missing path is no error. An empty `relative` names the
// program folder itself.
void ProgramFolder::Remove(const std::string& relative) const { std::filesystem::remove_all(*this / relative); }

std::string ProgramFolder::Ini(const std::string& section, const std::string& key) const
{
    // Room for 1023 characters and the closing null.
    char buffer[1024] = {};
    GetPrivateProfileString(section.c_str(), key.c_str(), "", buffer, sizeof buffer, (*this / "MRDT.ini").c_str());
    return buffer;
}

void ProgramFolder::SetIni(const std::string& section, const std::string& key, const std::string& value) const
{
    WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), (*this / "MRDT.ini").c_str());
}

// The first matching line wins. The "=" belongs to the prefix, so key "time" does not match
// "journey-timer=5".
std::string RunResult::Seen(const std::string& key) const
{
    const std::string prefix = std::string(kLinePrefix) + key + "=";
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0)
            return Unescape(line.substr(prefix.size()));
    return "";
}

std::string ThreadStacks(int pid)
{
    return testsupport::RunCommand("timeout 60 gdb -nx -batch -p " + std::to_string(pid) +
                                   " -ex 'thread apply all bt' 2>/dev/null")
        .output;
}

RunResult RunProgram(const ProgramFolder& folder, const RunOptions& options, const Journey& journey)
{
    BackgroundRun run(folder, options, journey);
    // Called explicitly because the destructor would drop the result.
    return run.Finish();
}

// The child gets its own copy of memory at the fork, so the caller may let go of the options and
// journey afterwards. The timeout counts from Finish, not from here.
BackgroundRun::BackgroundRun(const ProgramFolder& folder, const RunOptions& options, const Journey& journey)
    : mOutputFile(NextOutputFile(folder)), mTimeoutSeconds(options.timeoutSeconds)
{
    mPid = Spawn(folder, options, journey, mOutputFile);
}

// A run nobody finished is still waited for, so its failures reach the test and no child is left
// behind.
BackgroundRun::~BackgroundRun()
{
    if (!mFinished)
        Finish();
}

// Meant to be called once, since the first call reaps the child. A non-zero exit status or a
// signal is not a failure here; the test judges those from the result.
RunResult BackgroundRun::Finish()
{
    mFinished = true;
    if (mPid <= 0) {
        ADD_FAILURE() << "the program could not be started";
        return {};
    }
    RunResult result = Collect(mPid, mOutputFile, mTimeoutSeconds);
    // MT_JOURNEY_VERBOSE=1 shows everything the run printed, for writing a journey.
    if (const char* verbose = std::getenv("MT_JOURNEY_VERBOSE"); verbose && *verbose == '1')
        std::printf("%s", result.output.c_str());
    EXPECT_FALSE(result.timedOut) << "the run did not end\n" << result.output;
    EXPECT_FALSE(result.journeyFailed) << "the journey failed inside the program:\n" << Failures(result);
    EXPECT_FALSE(result.sanitizerReport) << result.output;
    return result;
}

// Keeps lines from one holding ": Failure" up to the next that starts with "[" or "journey-". When
// no such block is found, the whole output is returned, so the message is not empty without cause.
std::string Failures(const RunResult& result)
{
    // GoogleTest prints each failure as "file:line: Failure" followed by its message.
    std::string failures;
    std::istringstream lines(result.output);
    bool inFailure = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(": Failure") != std::string::npos)
            inFailure = true;
        else if (line.rfind("[", 0) == 0 || line.rfind(kLinePrefix, 0) == 0)
            inFailure = false;
        if (inFailure)
            failures += line + "\n";
    }
    return failures.empty() ? result.output : failures;
}

// Doubling the backslash keeps a typed backslash and "n" apart from a real line end: the first
// becomes \\n, the second \n.
std::string Escape(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else
            escaped += c;
    }
    return escaped;
}

std::string Unescape(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the end has nothing to pair with and is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        // Taking both characters at once makes \\n read back as a backslash and then "n", not as a
        // line end. After a backslash, characters other than "n" and "r" stand for themselves.
        const char next = text[++i];
        plain += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return plain;
}

}  // namespace journey
