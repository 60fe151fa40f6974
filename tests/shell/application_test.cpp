// The application object's own commands: the help files, the web help pages and the learner names;
// and the bitmaps of the program folder decoded at start on another thread.
#include "foundation/AppGlobals.h"
#include "foundation/ResourceLanguage.h"
#include "platform/shell/ShellService.h"
#include "platform/shell/fake/FakeShellService.h"
#include "platform/ui/MessageBox.h"
#include "shell/KestrelApp.h"
#include "shell/resource.h"
#include "tests/shell/ShellFixture.h"
#include "ui/bitmap/Image.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class Application : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        platform::SetShellService(&shell);
        platform::ClearHelpCalls();
        MakeProgramFolder(false);
        ASSERT_TRUE(Start());
    }
    void TearDown() override
    {
        ShellAppTest::TearDown();
        platform::SetShellService(nullptr);
    }
    FakeShellService shell;
};

// The program's fonts (tab bar, panels, dialogs, score report) come from the font manager that
// the interface language brings.
TEST_F(Application, TheInterfaceLanguageComesWithItsFontManager) { ASSERT_NE(GetFontManager(), nullptr); }

TEST_F(Application, TheHelpFileOfTheInterfaceLanguageIsAskedForAndIsNotAvailable)
{
    EXPECT_FALSE(app->OpenHelpFile(0, HELP_FINDER));
    ASSERT_EQ(platform::HelpCalls().size(), 1u);
    const std::string& file = platform::HelpCalls()[0].file;
    EXPECT_NE(file.find("EngMRDT4.HLP"), std::string::npos) << file;
    EXPECT_EQ(platform::HelpCalls()[0].command, HELP_FINDER);
    app->OnCmdMsg(ID_HELP_INDEX, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(platform::HelpCalls().size(), 2u);
}

// The help menu's contents and getting-started items tell the learner when no help file is there.
TEST_F(Application, TheHelpMenuSaysWhenTheHelpFileIsNotAvailable)
{
    for (const UINT command : {UINT(ID_HELP_USING), UINT(ID_HELP_GETTING_STARTED)}) {
        platform::MessageBoxScript::ClearRecord();
        platform::ClearHelpCalls();
        Running().Window().SendMessage(WM_COMMAND, command, 0);
        EXPECT_EQ(platform::HelpCalls().size(), 1u) << command;
        const auto& shown = platform::MessageBoxScript::Shown();
        ASSERT_EQ(shown.size(), 1u) << command;
        EXPECT_EQ(shown[0].text, "No help file is installed for this language.") << command;
    }
}

TEST_F(Application, AWebHelpPageOpensFromTheWebHelpFolder)
{
    std::filesystem::create_directories(std::filesystem::path(programFolder) / "WebHelp");
    std::ofstream(std::filesystem::path(programFolder) / "WebHelp" / "start.htm") << "<html></html>";
    app->OpenWebHelp("start.htm");
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].kind, "document");
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
}

TEST_F(Application, AMissingWebHelpPageSaysSoInTheShellsWords)
{
    app->OpenWebHelp("missing.htm");
    EXPECT_TRUE(shell.requests.empty());
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, "The specified file was not found.  ");
    EXPECT_STREQ(CKestrelApp::ShellErrorText(31),
                 "There is no application associated with the given filename extension.  ");
    EXPECT_STREQ(CKestrelApp::ShellErrorText(99), "An Unknown Error occurred.  \n Don't you love this one? ");
}

TEST_F(Application, ANewLearnerNameTakesTheFirstFreeKeyEvenWhenAlreadyStored)
{
    WriteMainIniString("Learners", "L0", "Anna");
    WriteMainIniString("Learners", "L1", "Ben");
    app->AddLearnerName("Anna");
    EXPECT_EQ(app->GetLearnerNames(), (std::vector<std::string>{"Anna", "Ben", "Anna"}));
}

class StartPrefetch : public shelltest::ShellAppTest {};

// Every bitmap of the program folder is kept once the start's prefetch is done, one that the
// program never loads too.
TEST_F(StartPrefetch, KeepsTheProgramFolderBitmaps)
{
    namespace fs = std::filesystem;
    MakeProgramFolder(false);
    const fs::path bitmaps = fs::path(programFolder) / "KestrelBitmaps";
    const fs::path unused = bitmaps / "NeverLoaded.bmp";
    fs::copy_file(bitmaps / "MissingBitmap.bmp", unused);
    // Files copied now are not settled: dated an hour back, they may be kept.
    std::vector<std::string> paths;
    for (const fs::directory_entry& entry : fs::directory_iterator(bitmaps)) {
        if (platform::CompareNamesNoCase(entry.path().extension().string(), ".bmp") != 0)
            continue;
        fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
        paths.push_back(entry.path().string());
    }
    ASSERT_TRUE(Start());
    app->FinishPrefetch();
    for (const std::string& path : paths)
        EXPECT_TRUE(Image::HasKeptCopy(path)) << path;
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
}

}  // namespace
