// The shell functions: what ShellExecute and WinHelp ask of the shell service, and what they
// answer when there is nothing to open.
#include "platform/fs/Paths.h"
#include "platform/shell/ShellService.h"
#include "platform/shell/fake/FakeShellService.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Puts a recording service and an empty program folder in place of the global ones for each test,
// so a test can check both the answer of a call and what was asked of the desktop.
class Shell : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetShellService(&service);
        platform::SetProgramFolder(folder.Path());
        // The list of help calls is global too and would otherwise carry over from an earlier
        // test.
        platform::ClearHelpCalls();
    }
    void TearDown() override
    {
        // The service is a member of the fixture and dies with it, so the global pointer must be
        // dropped before that.
        platform::SetShellService(nullptr);
        platform::SetProgramFolder("");
    }

    testsupport::TempFolder folder;
    FakeShellService service;
};

TEST_F(Shell, AddressesGoToTheDesktop)
{
    // ShellExecute reports success by a value above 32; error codes lie at or below it.
    EXPECT_GT(ShellExecute(HWND(), "open", "https://example.org/page", nullptr, nullptr, 1), 32);
    ASSERT_EQ(service.requests.size(), 1u);
    EXPECT_EQ(service.requests[0].kind, "address");
    EXPECT_EQ(service.requests[0].target, "https://example.org/page");
}

// The .exe ending is dropped to find the file DOD. The arguments are split at spaces only, so
// "a;rm" remains one argument and the semicolon separates nothing.
TEST_F(Shell, AProgramNamedExeIsTheExecutableInTheProgramFolderWithItsArgumentsKeptApart)
{
    folder.Write("DOD", "#!/bin/sh\n");
    const std::string work = folder.Path();
    EXPECT_GT(ShellExecute(HWND(), nullptr, "DOD.exe", "tempImport.list a;rm x", work.c_str(), 1), 32);
    ASSERT_EQ(service.requests.size(), 1u);
    EXPECT_EQ(service.requests[0].kind, "program");
    EXPECT_EQ(service.requests[0].target, folder / "DOD");
    EXPECT_EQ(service.requests[0].arguments, (std::vector<std::string>{"tempImport.list", "a;rm", "x"}));
    EXPECT_EQ(service.requests[0].workingFolder, work);
}

// A missing program, a missing document and an empty name are all turned down before the service
// is asked.
TEST_F(Shell, NothingToOpenAnswersFileNotFoundAndAsksNothing)
{
    EXPECT_EQ(ShellExecute(HWND(), "open", "MISSING.EXE", nullptr, nullptr, 1), SE_ERR_FNF);
    EXPECT_EQ(ShellExecute(HWND(), "open", "nothing.htm", nullptr, folder.Path().c_str(), 1), SE_ERR_FNF);
    EXPECT_EQ(ShellExecute(HWND(), "open", "", nullptr, nullptr, 1), SE_ERR_FNF);
    EXPECT_TRUE(service.requests.empty());
}

TEST_F(Shell, ADocumentOpensFromTheWorkingFolderAndARefusalIsNoAssociation)
{
    folder.Write("WebHelp/index.htm", "<html></html>");
    const std::string work = folder / "WebHelp";
    EXPECT_GT(ShellExecute(HWND(), nullptr, "index.htm", nullptr, work.c_str(), 1), 32);
    ASSERT_EQ(service.requests.size(), 1u);
    EXPECT_EQ(service.requests[0].kind, "document");
    EXPECT_EQ(service.requests[0].target, folder / "WebHelp/index.htm");
    // The file is still there, so the answer changes from success to SE_ERR_NOASSOC only because
    // the service refuses.
    service.answer = false;
    EXPECT_EQ(ShellExecute(HWND(), nullptr, "index.htm", nullptr, work.c_str(), 1), SE_ERR_NOASSOC);
}

TEST_F(Shell, OldHelpFilesAreNotAvailableButEveryCallIsRecorded)
{
    folder.Write("EngMRDT4.HLP", "x");
    // The file exists, yet the call fails because of its .HLP ending; the next call shows the same
    // for lower case.
    EXPECT_FALSE(WinHelp(HWND(), (folder / "EngMRDT4.HLP").c_str(), HELP_FINDER, 0));
    EXPECT_FALSE(WinHelp(HWND(), (folder / "EngMRDT4.hlp").c_str(), HELP_CONTEXT, 0x20000));
    ASSERT_EQ(platform::HelpCalls().size(), 2u);
    EXPECT_EQ(platform::HelpCalls()[1].command, HELP_CONTEXT);
    EXPECT_EQ(platform::HelpCalls()[1].data, 0x20000u);
    EXPECT_TRUE(service.requests.empty());
}

TEST_F(Shell, OtherHelpFilesOpenWithTheViewer)
{
    folder.Write("Guide.pdf", "%PDF");
    EXPECT_TRUE(WinHelp(HWND(), (folder / "Guide.pdf").c_str(), HELP_FINDER, 0));
    ASSERT_EQ(service.requests.size(), 1u);
    EXPECT_EQ(service.requests[0].kind, "document");
    // Same ending but no such file, so this call fails where the one above succeeded.
    EXPECT_FALSE(WinHelp(HWND(), (folder / "Missing.pdf").c_str(), HELP_FINDER, 0));
}

}  // namespace
