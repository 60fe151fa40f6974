// Runs the program as a learner meets it: in a fresh copy of the built program folder, through the
// program's own start (the same as `meridian`), offscreen, on the virtual sound device, in a child
// process of the test. The journey given to a run is the learner: it runs inside the program once
// the program has started, drives it only through input events, the menu bar and the answers of the
// box and dialog script (Learner.h), and checks what it sees with GoogleTest's EXPECT/ASSERT. When
// it returns, the program is closed as the learner closes a window, unless the journey ended it.
//
// The run reports the program's exit status (or the signal that ended it), everything it printed,
// the message boxes it showed, and whether the journey saw a failure; the test adds that failure.
#pragma once

#include "tests/support/TempFolder.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace journey {

class Learner;
using Journey = std::function<void(Learner& learner)>;

// A copy of the built program folder (without the executable), removed after the test. The
// screens' introductions, which open by themselves on a learner's first visit, are turned off
// unless `withIntroductions` asks for the folder exactly as shipped: each would open over the screen
// a journey goes to.
class ProgramFolder {
public:
    explicit ProgramFolder(bool withIntroductions = false);
    // An installed program folder, used where it is and left as it is.
    struct Installed {
        std::string path;
    };
    explicit ProgramFolder(Installed installed);
    std::string Path() const { return mProgram.string(); }
    std::string operator/(const std::string& relative) const { return (mProgram / relative).string(); }
    // The folder the runs use as the user's runtime folder.
    std::string RuntimeFolder() const { return mTemp / "runtime"; }
    std::string Read(const std::string& relative) const;
    void Write(const std::string& relative, const std::string& bytes) const;
    void Remove(const std::string& relative) const;
    // A key of the program folder's "MRDT.ini" ("" when missing), and a key written there.
    std::string Ini(const std::string& section, const std::string& key) const;
    void SetIni(const std::string& section, const std::string& key, const std::string& value) const;

private:
    testsupport::TempFolder mTemp;
    std::filesystem::path mProgram;
};

struct RunOptions {
    std::vector<std::string> arguments;              // the command line after the program's name
    std::map<std::string, std::string> environment;  // more settings for the run
    int timeoutSeconds = 240;                        // a run still going then is ended and fails
    // The size of the screen the program runs on; 0 for the offscreen platform's own (800x600).
    int screenWidth = 0;
    int screenHeight = 0;
    // Runs in the program's process just before it starts, after the box and dialog script is on:
    // the answers to dialogs that come before the journey can run (the web editions' logon).
    std::function<void()> beforeStart;
    // The user the program runs as when the test runs as root (-1: root itself), so that the file
    // system refuses that user what it refuses a learner: the run's own folder becomes theirs.
    int asUser = -1;

    // A run with this command line and nothing else changed.
    static RunOptions CommandLine(std::vector<std::string> arguments)
    {
        RunOptions options;
        options.arguments = std::move(arguments);
        return options;
    }
};

struct RunResult {
    int status = -1;  // the exit status; -1 when a signal ended the run
    int signal = 0;   // the signal that ended the run, or 0
    bool timedOut = false;
    bool journeyRan = false;
    bool journeyFailed = false;
    bool sanitizerReport = false;    // a sanitizer reported an error (its exit status is 1, as a refusal's)
    std::vector<std::string> boxes;  // the texts of the message boxes shown, in order
    std::string output;              // everything the run printed
    // A line of the run's output starting with `key` + "=", without the key; "" when none.
    std::string Seen(const std::string& key) const;
};

// Where each thread of process `pid` is waiting, as gdb shows it (scripts/setup.sh installs it); empty
// when gdb cannot read the process (the system's rules on reading another process may forbid it).
// A run that does not end has its stacks added to its output before it is stopped.
std::string ThreadStacks(int pid);

// Runs the program to its end. The journey's failures are reported into the calling test.
RunResult RunProgram(const ProgramFolder& folder, const RunOptions& options, const Journey& journey);

// A run started in the background, for journeys with two programs at once.
class BackgroundRun {
public:
    BackgroundRun(const ProgramFolder& folder, const RunOptions& options, const Journey& journey);
    ~BackgroundRun();
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;
    RunResult Finish();

private:
    int mPid = -1;
    std::string mOutputFile;
    int mTimeoutSeconds;
    bool mFinished = false;
};

// The journeys' failures inside the run, for the test's message.
std::string Failures(const RunResult& result);

// A text on one line of the run's output: backslashes and line ends escaped, and back.
std::string Escape(const std::string& text);
std::string Unescape(const std::string& text);

}  // namespace journey
