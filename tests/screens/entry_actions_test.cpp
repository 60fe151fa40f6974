// Opening entries of the title selection screen outside the screen: reference programs started
// with an argument list in their own folder (a folder with a blank in its name), the wait-window
// programs, help files that are not available, and server entries that would leave the program's
// folders.
#include "screens/TitleSelEntryActions.h"

#include "QVData/CTitleListItem.h"
#include "platform/shell/ShellService.h"
#include "platform/shell/fake/FakeShellService.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Makes title entries from a code and a path and hands them to the functions that start programs,
// open help files or check server entries. One test starts a real shell script and waits for the
// file it writes; another puts a fake shell service in place and reads the requests it recorded.
// The help test reads the platform's call log, which it clears first. The server checks run as a
// table of codes and paths, each against a fresh temporary program folder.
CTitleListItem Entry(const std::string& code, const std::string& path)
{
    CTitleListItem entry;
    entry.SetTitleCode(code);
    entry.mPath = path;
    return entry;
}

// Polls up to 600 times at 50 ms, about 30 seconds. If the file never appears the result is an
// empty string, so the caller's comparison fails instead of hanging.
std::string ReadWhenWritten(const fs::path& path)
{
    // The program runs on its own; wait for what it writes (a slow machine takes its time).
    for (int i = 0; i < 600 && !fs::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ReferenceProgram, RunsWithItsArgumentListInItsOwnFolder)
{
    testsupport::TempFolder root;
    const fs::path folder = fs::path(root.Path()) / "Reference Tools";
    fs::create_directories(folder);
    const fs::path script = folder / "MRDTRef";
    {
        // The inner block closes the stream before the start, so the script is complete on disk
        // and no longer open for writing.
        std::ofstream out(script);
        // Writes under another name and renames at the end, so ran.txt never appears half written.
        // The relative name also puts it in whatever folder the program was started in.
        out << "#!/bin/sh\n{ pwd; echo \"$#\"; } > ran.txt.part && mv ran.txt.part ran.txt\n";
    }
    fs::permissions(script, fs::perms::owner_all, fs::perm_options::add);
    // The entry names MRDTREF.EXE while the file is MRDTRef, so the start has to find it despite
    // the extension and the letter case.
    const CTitleListItem entry = Entry("Reference", (folder / "MRDTREF.EXE").string());
    ASSERT_TRUE(titlesel::StartReferenceProgram(entry, true));
    // The first line is the working folder, made canonical because the temporary path may hold
    // links; the 0 is the argument count.
    EXPECT_EQ(ReadWhenWritten(folder / "ran.txt"), fs::canonical(folder).string() + "\n0\n");
}

TEST(ReferenceProgram, WaitWindowProgramsStartWithoutAFolder)
{
    testsupport::TempFolder root;
    const fs::path program = fs::path(root.Path()) / "FREALPHA";
    std::ofstream(program) << "x";
    FakeShellService shell;
    platform::SetShellService(&shell);
    EXPECT_TRUE(titlesel::StartReferenceProgram(Entry("French Alphabet", root.Path() + "/FREALPHA.EXE"), false));
    // An entry without a path is refused before any request is made, which is why one request is
    // expected below.
    EXPECT_FALSE(titlesel::StartReferenceProgram(Entry("Nothing", ""), false));
    // The fake is a local object, so it is taken out before an ASSERT can leave the test.
    platform::SetShellService(nullptr);
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].kind, "program");
    EXPECT_EQ(shell.requests[0].target, program.string());
    EXPECT_TRUE(shell.requests[0].arguments.empty());
    EXPECT_EQ(shell.requests[0].workingFolder, "");
}

TEST(ReferenceHelp, OldHelpFilesAreNotAvailable)
{
    platform::ClearHelpCalls();
    EXPECT_FALSE(titlesel::OpenReferenceHelp(Entry("French Grammar", "/opt/mt/FREGRAMR.HLP")));
    // The call is still made and logged, although the answer is false.
    ASSERT_EQ(platform::HelpCalls().size(), 1u);
    EXPECT_EQ(platform::HelpCalls()[0].file, "/opt/mt/FREGRAMR.HLP");
    EXPECT_EQ(platform::HelpCalls()[0].command, 3u);
}

struct ServerCase {
    const char* name;
    std::string code;
    std::string path;  // below the program folder when relative
    bool inside;
};

class ServerEntryTest : public ::testing::TestWithParam<ServerCase> {};

TEST_P(ServerEntryTest, StaysInsideTheProgramFolder)
{
    testsupport::TempFolder program;
    fs::create_directories(fs::path(program.Path()) / "TempMedia");
    const ServerCase& c = GetParam();
    // Empty and absolute paths go in as they are; the empty test comes first so that c.path[0] is
    // not read from an empty path.
    const std::string path = c.path.empty() || c.path[0] == '/' ? c.path : program.Path() + "/" + c.path;
    EXPECT_EQ(titlesel::IsServerEntryInside(Entry(c.code, path), program.Path() + "/"), c.inside);
}

// A bad code is refused even when the path is empty. In pathClimbsUp the first ".." only leaves
// TempMedia, and the second steps out of the program folder.
INSTANTIATE_TEST_SUITE_P(Entries, ServerEntryTest,
                         ::testing::Values(ServerCase{"plainCodeNoPath", "FE01DEMO", "", true},
                                           ServerCase{"plainCodeInside", "FE01DEMO", "TempMedia/FE01DEMO.QV6", true},
                                           ServerCase{"codeClimbsUp", "..", "", false},
                                           ServerCase{"codeWithSlash", "A/B", "", false},
                                           ServerCase{"codeWithBackslash", "..\\B", "", false},
                                           ServerCase{"codeWithDrive", "C:X", "", false},
                                           ServerCase{"emptyCode", "", "", false},
                                           ServerCase{"pathClimbsUp", "FE01DEMO", "TempMedia/../../x.QV6", false},
                                           ServerCase{"pathElsewhere", "FE01DEMO", "/etc/passwd", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
