// The title selection screen in the program, pictured by the screenshot tool:
// the title page with the demo title selected and its introduction shown, and
// the reference page.
#include "tests/support/Commands.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class TitleSelectionPicture : public ::testing::TestWithParam<const char*> {};

TEST_P(TitleSelectionPicture, IsWrittenOnTheTitleSelectionScreen)
{
    testsupport::TempFolder folder;
    const std::filesystem::path program = folder / "program";
    std::filesystem::copy(MT_PROGRAM_DIR, program, std::filesystem::copy_options::recursive);
    // A language's reference tools, for the reference page to list.
    for (const char* tool : {"FREALPHA.EXE", "FREGPRO.HLP", "FREGRAMR.HLP"})
        std::ofstream(program / tool) << "x";
    const std::string png = folder / "screen.png";
    const std::string command = "XDG_RUNTIME_DIR='" + folder.Path() + "' '" + MT_SCREENSHOT_PATH + "' --folder '" +
                                program.string() + "' " + GetParam() + " '" + png + "'";
    const testsupport::CommandRun run = testsupport::RunCommand(command);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("view=2\n"), std::string::npos) << run.output;
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    // Kept beside the build for a look: title_selection_<page>.png.
    const std::string page = std::string(GetParam()).empty() ? "titles" : "reference";
    std::filesystem::copy_file(png, MT_BINARY_DIR "/title_selection_" + page + ".png",
                               std::filesystem::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(Pages, TitleSelectionPicture, ::testing::Values("", "--command 3207"),
                         [](const auto& info) { return std::string(info.index == 0 ? "Titles" : "Reference"); });

}  // namespace
