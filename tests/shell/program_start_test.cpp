// The program as a learner starts it: offscreen, on the demo title, closed by a WM_CLOSE.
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

TEST(ProgramStart, TheDemoTitleOpensWithItsMovieOnTheTheaterAndTheProgramClosesWithZero)
{
    testsupport::TempFolder folder;
    const std::filesystem::path program = folder / "program";
    std::filesystem::copy(MT_PROGRAM_DIR, program, std::filesystem::copy_options::recursive);
    const std::string png = folder / "main.png";
    const std::string command = "XDG_RUNTIME_DIR='" + folder.Path() + "' '" + MT_SCREENSHOT_PATH + "' --folder '" +
                                program.string() + "' --title FE01DEMO.QV6 '" + png + "'";
    const testsupport::CommandRun run = testsupport::RunCommand(command);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("caption=Meridian Tongues  Au march\xC3\xA9\n"), std::string::npos) << run.output;
    // The movie beside the title is found, so the title opens on the theater screen.
    EXPECT_NE(run.output.find("view=5\n"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(png));
    std::ifstream ini(program / "MRDT.ini");
    const std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    const size_t section = text.find("[@FE01DEMO]");
    ASSERT_NE(section, std::string::npos);
    EXPECT_NE(text.find("TitleType=", section), std::string::npos);
}

}  // namespace
