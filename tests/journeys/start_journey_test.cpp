// Starts and ends of the program as a learner meets them: a title named on the command line with a
// view code, the usage asked for with --help, a start refused for a broken program folder, a second
// start of a running program, an Exit followed by a new start that finds what the learner left, and
// a run that does not end.
#include "tests/journeys/support/Learner.h"
#include "tests/journeys/support/ProgramRun.h"

#include "platform/window/Wnd.h"
#include "shell/FrameServices.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using journey::Learner;
using journey::ProgramFolder;
using journey::RunOptions;
using journey::RunResult;

// ---- The command line ----

struct ViewCodeCase {
    const char* argument;
    int screen;
};

class CommandLineJourney : public testing::TestWithParam<ViewCodeCase> {};

TEST_P(CommandLineJourney, TheTitleOpensOnTheScreenOfItsViewCode)
{
    ProgramFolder folder;
    const RunResult run =
        journey::RunProgram(folder, RunOptions::CommandLine({GetParam().argument}), [](Learner& learner) {
            Learner::Tell("screen", std::to_string(learner.Screen()));
            Learner::Tell("caption", learner.Caption());
        });
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.Seen("screen"), std::to_string(GetParam().screen)) << GetParam().argument;
    EXPECT_EQ(run.Seen("caption"), "Meridian Tongues  Au march\xC3\xA9");
}

INSTANTIATE_TEST_SUITE_P(ViewCodes, CommandLineJourney,
                         testing::Values(ViewCodeCase{"FE01DEMO.qv6,Z", 8}, ViewCodeCase{"FE01DEMO.qv6,B", 5},
                                         ViewCodeCase{"FE01DEMO.qv6,S", 7}, ViewCodeCase{"FE01DEMO.qv6,V", 4},
                                         ViewCodeCase{"FE01DEMO.qv6", 5}));

// --help (or -h, wherever it stands) prints the usage and starts nothing: no window, no box.
class HelpJourney : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(HelpJourney, PrintsTheUsageAndEndsWithZero)
{
    ProgramFolder folder;
    const RunResult run = journey::RunProgram(folder, RunOptions::CommandLine(GetParam()),
                                              [](Learner&) { ADD_FAILURE() << "the program started"; });
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(run.journeyRan) << run.output;
    EXPECT_TRUE(run.boxes.empty()) << run.output;
    for (const char* part : {"usage: meridian [TITLE[,VIEW]]", "V reading", "Z zoom", "Edition=N",
                             "MERIDIAN_AUDIO=virtual", "MERIDIAN_DRIVES"})
        EXPECT_NE(run.output.find(part), std::string::npos) << "the usage lacks \"" << part << "\"\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P(Arguments, HelpJourney,
                         testing::Values(std::vector<std::string>{"--help"}, std::vector<std::string>{"-h"},
                                         std::vector<std::string>{"FE01DEMO.QV6", "--help"}));

// ---- Refused starts ----

struct RefusedCase {
    const char* name;
    std::function<void(const ProgramFolder&)> spoil;
    std::vector<std::string> named;  // what the box names, among its words
    std::string opening = "Meridian Tongues cannot ";
};

class RefusedStartJourney : public testing::TestWithParam<RefusedCase> {};

// One box, which says in words what is missing, and the program ends with 1.
TEST_P(RefusedStartJourney, OneBoxNamesWhatIsMissingAndTheProgramEndsWithOne)
{
    ProgramFolder folder;
    GetParam().spoil(folder);
    const RunResult run =
        journey::RunProgram(folder, RunOptions{}, [](Learner&) { ADD_FAILURE() << "the program started"; });
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_EQ(run.status, 1) << run.output;
    ASSERT_EQ(run.boxes.size(), 1u) << testing::PrintToString(run.boxes);
    const std::string& box = run.boxes[0];
    EXPECT_EQ(box.rfind(GetParam().opening, 0), 0u) << box;
    for (const std::string& named : GetParam().named)
        EXPECT_NE(box.find(named), std::string::npos) << "the box does not name " << named << ": " << box;
}

INSTANTIATE_TEST_SUITE_P(
    BrokenFolders, RefusedStartJourney,
    testing::Values(
        RefusedCase{"NoFallbackPicture",
                    [](const ProgramFolder& f) { f.Remove("KestrelBitmaps/MissingBitmap.bmp"); },
                    {"MissingBitmap.bmp", "KestrelBitmaps"}},
        RefusedCase{"InterfaceLanguageMissing",
                    [](const ProgramFolder& f) { f.SetIni("ResourceLanguage", "ResourceLanguage", "Japanese"); },
                    {"interface language", "JpnRes.DLL"}},
        RefusedCase{"LanguageModuleMissing",
                    [](const ProgramFolder& f) { f.Remove("EngRes.DLL"); },
                    {"interface language", "EngRes.DLL"}},
        // In a folder its user may write, a read-only main INI file
        // is refused; so is a missing one. Their boxes keep the
        // program's own short texts.
        RefusedCase{"MainIniReadOnly",
                    [](const ProgramFolder& f) {
                        std::filesystem::permissions(f / "MRDT.ini", std::filesystem::perms(0444),
                                                     std::filesystem::perm_options::replace);
                    },
                    {"The .INI File is Read Only"},
                    ""},
        RefusedCase{"MainIniMissing", [](const ProgramFolder& f) { f.Remove("MRDT.ini"); }, {"No .INI File"}, ""}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// ---- A second start ----

// The learner keeps the first program open until the test is done with the second.
journey::Journey StayUntilTold(const ProgramFolder& folder)
{
    const std::string started = folder / "started.flag";
    const std::string done = folder / "done.flag";
    return [started, done](Learner& learner) {
        std::ofstream(started) << "1";
        EXPECT_TRUE(learner.WaitUntil([&] { return std::filesystem::exists(done); }, 120000));
    };
}

bool WaitForFile(const std::string& path)
{
    for (int i = 0; i < 6000 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::filesystem::exists(path);
}

TEST(SecondStartJourney, TheSameFolderIsRefusedWithItsMessageAnotherFolderStarts)
{
    ProgramFolder folder;
    journey::BackgroundRun first(folder, RunOptions{}, StayUntilTold(folder));
    ASSERT_TRUE(WaitForFile(folder / "started.flag"));

    const RunResult second = journey::RunProgram(
        folder, RunOptions{}, [](Learner&) { ADD_FAILURE() << "a second program started in the same folder"; });
    EXPECT_EQ(second.signal, 0) << second.output;
    EXPECT_EQ(second.status, 1) << second.output;
    ASSERT_EQ(second.boxes.size(), 1u) << second.output;
    EXPECT_EQ(second.boxes[0], "Meridian Tongues is already running.");

    // Another program folder of the same user is another program.
    ProgramFolder other;
    RunOptions sameUser;
    sameUser.environment["XDG_RUNTIME_DIR"] = folder.RuntimeFolder();
    const RunResult third = journey::RunProgram(
        other, sameUser, [](Learner& learner) { Learner::Tell("screen", std::to_string(learner.Screen())); });
    EXPECT_EQ(third.status, 0) << third.output;
    EXPECT_TRUE(third.journeyRan) << third.output;

    folder.Write("done.flag", "1");
    const RunResult firstEnd = first.Finish();
    EXPECT_EQ(firstEnd.status, 0) << firstEnd.output;
    EXPECT_TRUE(firstEnd.boxes.empty()) << firstEnd.output;
}

TEST(SecondStartJourney, WithoutARuntimeFolderTheLockIsInAFolderOnlyTheUserCanWrite)
{
    ProgramFolder folder;
    RunOptions noRuntime;
    noRuntime.environment["XDG_RUNTIME_DIR"] = "";
    journey::BackgroundRun first(folder, noRuntime, StayUntilTold(folder));
    ASSERT_TRUE(WaitForFile(folder / "started.flag"));
    const RunResult second = journey::RunProgram(
        folder, noRuntime, [](Learner&) { ADD_FAILURE() << "a second program started in the same folder"; });
    EXPECT_EQ(second.status, 1) << second.output;
    folder.Write("done.flag", "1");
    EXPECT_EQ(first.Finish().status, 0);
}

// Another local user who made the temp folder's lock folder first stops no start: the lock is then
// in the user's cache folder, and a second program in the same folder is still refused.
TEST(SecondStartJourney, ALockFolderAnotherUserTookFirstStopsNoStart)
{
    ProgramFolder folder;
    const std::string temp = folder / "tmp";
    const std::string taken = temp + "/meridian-" + std::to_string(::getuid());
    std::filesystem::create_directories(taken);
    std::filesystem::create_directories(folder / "home");
    if (::chown(taken.c_str(), ::getuid() + 1, ::getgid()) != 0)
        GTEST_SKIP() << "giving a folder to another user takes the superuser";
    RunOptions takenTemp;
    takenTemp.environment["XDG_RUNTIME_DIR"] = "";
    takenTemp.environment["TMPDIR"] = temp;
    takenTemp.environment["HOME"] = folder / "home";
    takenTemp.environment["XDG_CACHE_HOME"] = "";
    journey::BackgroundRun first(folder, takenTemp, StayUntilTold(folder));
    ASSERT_TRUE(WaitForFile(folder / "started.flag"));
    const RunResult second = journey::RunProgram(
        folder, takenTemp, [](Learner&) { ADD_FAILURE() << "a second program started in the same folder"; });
    EXPECT_EQ(second.status, 1) << second.output;
    folder.Write("done.flag", "1");
    EXPECT_EQ(first.Finish().status, 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "home/.cache/meridian"));
}

// ---- Exit and a new start ----

TEST(RestartJourney, ExitKeepsTheLearnersTitleAndSettingsForTheNextStart)
{
    ProgramFolder folder;
    const RunResult first =
        journey::RunProgram(folder, RunOptions::CommandLine({"FE01DEMO.QV6"}), [](Learner& learner) {
            // The learner turns the segment highlight off, then leaves through Title > Exit.
            ASSERT_TRUE(learner.ChooseMenu({"View", "Highlight Segment"}));
            if (const auto item = learner.FindMenuItem({"View", "Highlight Segment"}))
                Learner::Tell("highlight", item->checked ? "on" : "off");
            ASSERT_TRUE(learner.ChooseMenu({"Title", "Exit"}));
        });
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(folder.Ini("PREF-DEFAULT", "LastTitle"), "FE01DEMO");
    const std::string highlight = first.Seen("highlight");
    ASSERT_FALSE(highlight.empty()) << first.output;

    const RunResult second = journey::RunProgram(folder, RunOptions{}, [](Learner& learner) {
        // The title selection offers the title the learner had open.
        Learner::Tell("screen", std::to_string(learner.Screen()));
        CWnd* description = learner.Find({"UnicodeStatic", 102});
        Learner::Tell("description", description ? Learner::Text(*description) : "");
        CWnd* open = learner.Find({"", -1, "mOpenTitleV2Btn"});
        ASSERT_NE(open, nullptr);
        learner.Click(*open);
        ASSERT_TRUE(learner.WaitForTitleOpened());
        Learner::Tell("caption", learner.Caption());
        if (const auto item = learner.FindMenuItem({"View", "Highlight Segment"}))
            Learner::Tell("highlight", item->checked ? "on" : "off");
    });
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.Seen("screen"), "2");
    EXPECT_EQ(second.Seen("description"), "Marie goes to the market on Saturday morning.");
    EXPECT_EQ(second.Seen("caption"), "Meridian Tongues  Au march\xC3\xA9");
    EXPECT_EQ(second.Seen("highlight"), highlight);
}

// ---- A run that does not end ----

// A run still going at its time limit is stopped, and the failure shows where each of its threads
// was waiting, so that a hang seen once can be told from its report.
TEST(StuckRunJourney, IsStoppedAndItsThreadsStacksAreReported)
{
    // Whether gdb may read another process of this test's here at all.
    const pid_t sleeper = ::fork();
    if (sleeper == 0) {
        ::execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(sleeper, 0);
    const std::string probe = journey::ThreadStacks(sleeper);
    ::kill(sleeper, SIGKILL);
    ::waitpid(sleeper, nullptr, 0);
    if (probe.find("#0 ") == std::string::npos)
        GTEST_SKIP() << "gdb cannot read another process on this system";

    ProgramFolder folder;
    RunOptions options;
    options.timeoutSeconds = 5;
    RunResult run;
    EXPECT_NONFATAL_FAILURE(
        run = journey::RunProgram(folder, options,
                                  [](Learner&) { std::this_thread::sleep_for(std::chrono::minutes(5)); }),
        "the run did not end");
    EXPECT_TRUE(run.timedOut);
    EXPECT_NE(run.output.find("the run's threads when it was stopped"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("nanosleep"), std::string::npos) << run.output;
}

}  // namespace
