// The program installed for every user of the computer, as learners meet it: `cmake --install` into
// a scratch prefix lays out the program folder, the launcher and the desktop entry with its icon.
// The prefix is made read-only; a learner who cannot write it opens the demo title, marks a
// check-word and answers a dictation, then starts the program again and finds the check-word and
// the settings kept in their own store. No box shows, nothing under the prefix changes, and a
// second learner of the computer starts with none of the first one's data. Run as root (who may
// write anything) the learners are other users; otherwise the test's own user, with a home each.
#include "tests/journeys/support/Learner.h"
#include "tests/journeys/support/ProgramRun.h"
#include "tests/journeys/support/ScreenParts.h"

#include "activities/AnswerEdit.h"
#include "activities/screens/ListenSpeakExerciseWnd.h"
#include "platform/controls/ControlMessages.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/window/Wnd.h"
#include "screens/CheckWordsWindow.h"
#include "screens/GramCheckNotesCtl.h"
#include "shell/FrameServices.h"
#include "shell/resource.h"
#include "ui/UnicodeListBox.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace {

namespace fs = std::filesystem;
using journey::Learner;
using journey::ProgramFolder;
using journey::RunOptions;

// Users the learners run as when the test runs as root: users without a say over the prefix.
constexpr int kFirstLearner = 61001;
constexpr int kSecondLearner = 61002;
constexpr int kLauncherLearner = 61003;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a command to its end with its output in `log`; its exit status, or -1.
int RunCommand(const std::vector<std::string>& command, const std::string& log)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& part : command)
            argv.push_back(const_cast<char*>(part.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// What every file and folder under the prefix is: its kind, permissions, time and bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root)
{
    std::map<std::string, std::string> entries;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        const fs::file_status status = item.symlink_status();
        std::string facts = std::to_string(static_cast<int>(status.type())) + " " +
                            std::to_string(static_cast<unsigned>(status.permissions())) + " " +
                            std::to_string(item.last_write_time().time_since_epoch().count());
        if (item.is_regular_file())
            facts += " " + std::to_string(std::hash<std::string>{}(ReadAll(item.path())));
        entries[fs::relative(item.path(), root).string()] = facts;
    }
    return entries;
}

// Every write permission taken away, or the owner's given back (for the clean-up).
void MakeReadOnly(const fs::path& root, bool readOnly)
{
    const fs::perm_options how = readOnly ? fs::perm_options::remove : fs::perm_options::add;
    const fs::perms write =
        readOnly ? fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write : fs::perms::owner_write;
    for (const auto& item : fs::recursive_directory_iterator(root))
        if (!item.is_symlink())
            fs::permissions(item.path(), write, how);
    fs::permissions(root, write, how);
}

// A learner of the computer: the user they run as (root's test only) and their home.
struct LearnerAccount {
    int user;
    fs::path home;
};

LearnerAccount MakeAccount(const fs::path& home, int user)
{
    fs::create_directories(home);
    const bool root = ::geteuid() == 0;
    if (root && ::chown(home.c_str(), user, user) != 0)
        ADD_FAILURE() << "the learner's home could not be given to them";
    return {root ? user : -1, home};
}

RunOptions RunAs(const LearnerAccount& account)
{
    RunOptions options;
    options.arguments = {"FE01DEMO.QV6"};
    options.asUser = account.user;
    options.environment["HOME"] = account.home.string();
    options.environment["XDG_DATA_HOME"] = (account.home / "data").string();
    return options;
}

// The check-word list of the reading screen's lesson panel, shown.
CheckwordSelectList* CheckwordList(Learner& learner)
{
    CWnd* reading = journey::Tab("Reading");
    if (!reading)
        return nullptr;
    learner.Click(*reading);
    if (!learner.WaitUntil([&] { return learner.Screen() == VIEW_READING; }))
        return nullptr;
    auto* panel = dynamic_cast<CheckWordsWindow*>(learner.Program().Windows().checkWords);
    if (!panel)
        return nullptr;
    if (panel->GetMode() != CheckWordsWindow::kListMode)
        panel->ButtonPanel()->OnCheckwordsTab();
    return panel->List();
}

int Rows(CWnd& list) { return static_cast<int>(list.SendMessage(LB_GETCOUNT, 0, 0)); }

// Tells the test how many check-words the learner's list shows.
void TellRows(Learner& learner)
{
    CheckwordSelectList* list = CheckwordList(learner);
    ASSERT_NE(list, nullptr);
    Learner::Tell("rows", std::to_string(Rows(*list)));
}

class InstallJourney : public testing::Test {
protected:
    void TearDown() override
    {
        if (fs::exists(mPrefix))
            MakeReadOnly(mPrefix, false);
    }

    // This build installed into the scratch prefix, as `cmake --install` installs it.
    void Install()
    {
        fs::permissions(mScratch.Path(), fs::perms(0755), fs::perm_options::replace);
        const std::string log = mScratch / "install.log";
        ASSERT_EQ(RunCommand({MT_CMAKE_COMMAND, "--install", MT_BINARY_DIR, "--prefix", mPrefix.string()}, log), 0)
            << ReadAll(log);
    }

    testsupport::TempFolder mScratch;
    fs::path mPrefix = fs::path(mScratch.Path()) / "prefix";
};

TEST_F(InstallJourney, AnInstalledProgramKeepsEachLearnersWorkInTheirOwnStore)
{
    ASSERT_NO_FATAL_FAILURE(Install());

    // The layout: the program folder, the launcher, the desktop entry and its icon.
    const fs::path programFolder = mPrefix / "share/meridian-tongues";
    for (const char* part : {"meridian", "MRDT.ini", "EngRes.DLL", "FE01DEMO.QV6", "KestrelBitmaps", "CfgData"})
        EXPECT_TRUE(fs::exists(programFolder / part)) << part << " is not in the program folder";
    EXPECT_FALSE(fs::exists(programFolder / "CfgData/Default")) << "a run's learner data was installed";
    const fs::path launcher = mPrefix / "bin/meridian-tongues";
    EXPECT_EQ(::access(launcher.c_str(), X_OK), 0) << "no launcher";
    const std::string entry = ReadAll(mPrefix / "share/applications/meridian-tongues.desktop");
    EXPECT_NE(entry.find("\nExec=" + launcher.string() + " %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=meridian-tongues\n"), std::string::npos) << entry;
    EXPECT_TRUE(fs::exists(mPrefix / "share/icons/hicolor/scalable/apps/meridian-tongues.svg"));

    // The administrator's settings for the computer (no introductions over the screens, no hint of
    // the day), then the whole prefix read-only.
    ProgramFolder installed(ProgramFolder::Installed{programFolder.string()});
    installed.SetIni("Hints", "ShowHint", "0");
    WritePrivateProfileString("ShowPopup", nullptr, nullptr, (programFolder / "MRDT.ini").c_str());
    MakeReadOnly(mPrefix, true);
    const std::map<std::string, std::string> before = Snapshot(mPrefix);

    const LearnerAccount first = MakeAccount(mScratch / "ann", kFirstLearner);
    const journey::RunResult visit = journey::RunProgram(installed, RunAs(first), [](Learner& learner) {
        ASSERT_TRUE(learner.WaitForTitleOpened());
        CheckwordSelectList* list = CheckwordList(learner);
        ASSERT_NE(list, nullptr);
        const int rows = Rows(*list);
        Learner::Tell("rows-before", std::to_string(rows));
        auto* panel = dynamic_cast<CheckWordsWindow*>(learner.Program().Windows().checkWords);
        learner.Click(panel->ButtonPanel()->CheckwordButton());
        EXPECT_TRUE(learner.WaitUntil([&] { return Rows(*list) == rows + 1; }, 5000)) << "the word was not marked";

        ListenSpeakExerciseWnd* exercise = journey::StartDictation(learner, ID_EXERCISE_DICTATION_WORDS);
        ASSERT_NE(exercise, nullptr);
        learner.Click(*exercise->GetAnswerBox());
        learner.Type("xyz");
        learner.PressKey(Qt::Key_Return);
        EXPECT_TRUE(learner.WaitUntil([&] { return exercise->GetCheckResult() == -1; }))
            << "the answer was not checked";
        ASSERT_TRUE(learner.ChooseMenu({"Title", "Exit"}));
    });
    EXPECT_TRUE(visit.journeyRan) << visit.output;
    EXPECT_EQ(visit.status, 0) << visit.output;
    EXPECT_TRUE(visit.boxes.empty()) << testing::PrintToString(visit.boxes);
    const int rowsBefore = std::atoi(visit.Seen("rows-before").c_str());

    // The main INI file's settings went to the learner's store: the title they left, the place of
    // its sound.
    const fs::path store = first.home / "data/meridian-tongues" / fs::canonical(programFolder).relative_path();
    const std::string storedIni = (store / "MRDT.ini").string();
    char value[260] = {};
    GetPrivateProfileString("PREF-DEFAULT", "LastTitle", "", value, sizeof value, storedIni.c_str());
    EXPECT_NE(std::string(value).find("FE01DEMO"), std::string::npos) << ReadAll(storedIni);
    GetPrivateProfileString("@SoundLoc", "FE01DEMOWF", "", value, sizeof value, storedIni.c_str());
    EXPECT_NE(std::string(value), "") << ReadAll(storedIni);

    const journey::RunResult again = journey::RunProgram(installed, RunAs(first), [](Learner& learner) {
        ASSERT_TRUE(learner.WaitForTitleOpened());
        TellRows(learner);
    });
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_TRUE(again.boxes.empty()) << testing::PrintToString(again.boxes);
    EXPECT_EQ(again.Seen("rows"), std::to_string(rowsBefore + 1)) << "the check-word was not kept";

    const LearnerAccount second = MakeAccount(mScratch / "bob", kSecondLearner);
    const journey::RunResult other = journey::RunProgram(installed, RunAs(second), [](Learner& learner) {
        ASSERT_TRUE(learner.WaitForTitleOpened());
        TellRows(learner);
    });
    EXPECT_EQ(other.status, 0) << other.output;
    EXPECT_EQ(other.Seen("rows"), std::to_string(rowsBefore)) << "the second learner sees the first one's list";
    EXPECT_TRUE(fs::exists(first.home / "data/meridian-tongues"));
    EXPECT_TRUE(fs::exists(second.home / "data/meridian-tongues"));

    const std::map<std::string, std::string> after = Snapshot(mPrefix);
    for (const auto& [path, facts] : after) {
        const auto old = before.find(path);
        if (old == before.end())
            ADD_FAILURE() << "the learners made " << path << " under the prefix";
        else if (old->second != facts)
            ADD_FAILURE() << "the learners changed " << path << " under the prefix";
    }
    for (const auto& [path, facts] : before)
        EXPECT_TRUE(after.count(path)) << "the learners removed " << path << " from the prefix";
}

// The launcher starts the installed program from its folder, from wherever the learner is: the
// program makes the learners' folder in the learner's store as it starts.
TEST_F(InstallJourney, TheLauncherStartsTheInstalledProgram)
{
    ASSERT_NO_FATAL_FAILURE(Install());
    MakeReadOnly(mPrefix, true);
    const LearnerAccount learner = MakeAccount(mScratch / "cy", kLauncherLearner);
    const fs::path runtime = learner.home / "runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    if (learner.user >= 0) {
        ASSERT_EQ(::chown(runtime.c_str(), learner.user, learner.user), 0);
    }
    const fs::path store = learner.home / "data/meridian-tongues" / fs::canonical(mPrefix).relative_path() /
                           "share/meridian-tongues/CfgData/Default";

    const std::string output = learner.home / "launcher.out";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        if (learner.user >= 0 &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(learner.user, learner.user, learner.user) != 0 ||
             ::setresuid(learner.user, learner.user, learner.user) != 0))
            std::_Exit(125);
        ::setenv("HOME", learner.home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (learner.home / "data").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("MERIDIAN_AUDIO", "virtual", 1);
        if (::chdir(learner.home.c_str()) != 0)
            std::_Exit(126);
        const std::string program = (mPrefix / "bin/meridian-tongues").string();
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ASSERT_GT(pid, 0);
    bool started = false;
    int status = 0;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!started && !ended && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        started = fs::is_directory(store);
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(started) << "the installed program did not start; it printed:\n" << ReadAll(output);
    EXPECT_FALSE(ended) << "the program ended by itself; it printed:\n" << ReadAll(output);
}

}  // namespace
