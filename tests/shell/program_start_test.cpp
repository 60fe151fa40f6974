// The program as a learner starts it, through the screenshot tool: offscreen, on the demo title,
// closed by a WM_CLOSE; its screens pictured in turn; a damaged title that fails after its open;
// and starts it refuses, told on the standard error.
#include "tests/support/Commands.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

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

// The darkest ink of the picture's menu bar over its first item ("Title", enabled on every screen):
// black on an enabled item, the mid grey of a disabled one.
int DarkestInkOfTheFirstMenu(const std::string& png)
{
    const QImage picture(QString::fromStdString(png));
    int darkest = 255;
    for (int y = 2; y < 16 && y < picture.height(); ++y)
        for (int x = 6; x < 40 && x < picture.width(); ++x)
            darkest = std::min(darkest, qGray(picture.pixel(x, y)));
    return darkest;
}

// Pictures of the screens one after the other, each with its introduction shown on the first visit:
// every picture is of the screen once the introduction is answered, the menu bar as the learner
// then has it, never grayed whole by the introduction's modal loop.
TEST(ProgramStart, ScreenPicturesAreTakenOnceTheIntroductionIsAnswered)
{
    testsupport::TempFolder folder;
    const std::filesystem::path program = folder / "program";
    std::filesystem::copy(MT_PROGRAM_DIR, program, std::filesystem::copy_options::recursive);
    const std::string png = folder / "screen.png";
    const std::string command = "XDG_RUNTIME_DIR='" + folder.Path() + "' '" + MT_SCREENSHOT_PATH + "' --folder '" +
                                program.string() + "' --title FE01DEMO.QV6 --view 9,5,10,8,2,7 '" + png + "'";
    const testsupport::CommandRun run = testsupport::RunCommand(command);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* view : {"9", "5", "10", "8", "2", "7"}) {
        const std::string picture = (folder / "screen-") + view + ".png";
        ASSERT_TRUE(std::filesystem::exists(picture)) << view << "\n" << run.output;
        EXPECT_LT(DarkestInkOfTheFirstMenu(picture), 60) << "the menu bar is gray on screen " << view;
    }
}

// The demo title with two bytes of its header damaged opens, but reading its current word fails
// once the activities screen is left: the error is told once, the learner is back on the title
// selection with its tab bar and an enabled menu bar, and the program closes as usual.
TEST(ProgramStart, ATitleFailingAfterItsOpenIsLeftForTheTitleSelectionAndTheProgramClosesWithZero)
{
    testsupport::TempFolder folder;
    const std::filesystem::path program = folder / "program";
    std::filesystem::copy(MT_PROGRAM_DIR, program, std::filesystem::copy_options::recursive);
    {
        std::fstream title(program / "FE01DEMO.QV6", std::ios::in | std::ios::out | std::ios::binary);
        title.seekp(212);
        title.write("\x0b\x0b", 2);
        ASSERT_TRUE(title.good());
    }
    const std::string png = folder / "screen.png";
    const std::string command = "XDG_RUNTIME_DIR='" + folder.Path() + "' '" + MT_SCREENSHOT_PATH + "' --folder '" +
                                program.string() + "' --title FE01DEMO.QV6 --view 9,4 '" + png + "' 2>&1";
    const testsupport::CommandRun run = testsupport::RunCommand(command);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("picture=9\npicture=2\nmessage=Current word not valid!\n"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("message=", run.output.find("message=") + 1), std::string::npos) << "one box\n"
                                                                                               << run.output;
    EXPECT_NE(run.output.find("caption=Meridian Tongues\nview=2\n"), std::string::npos) << run.output;
    const std::string picture = folder / "screen-4.png";
    ASSERT_TRUE(std::filesystem::exists(picture)) << run.output;
    EXPECT_LT(DarkestInkOfTheFirstMenu(picture), 60) << "the menu bar is gray";
}

// A start the program refuses ends with status 1, and the screenshot tool says why on its
// standard error, with the text of the box the program showed.
TEST(ProgramStart, ARefusedStartIsToldOnTheStandardError)
{
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> spoil;
        const char* boxText;
    };
    const std::vector<Case> cases = {
        {"no fallback bitmap",
         [](const std::filesystem::path& program) {
             std::filesystem::remove(program / "KestrelBitmaps" / "MissingBitmap.bmp");
         },
         "MissingBitmap"},
        {"an interface language without its module",
         [](const std::filesystem::path& program) {
             std::ifstream in(program / "MRDT.ini");
             std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             const size_t at = text.find("ResourceLanguage=English");
             ASSERT_NE(at, std::string::npos);
             text.replace(at, 24, "ResourceLanguage=Japanese");
             std::ofstream(program / "MRDT.ini", std::ios::trunc) << text;
         },
         "JpnRes.DLL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder folder;
        const std::filesystem::path program = folder / "program";
        std::filesystem::copy(MT_PROGRAM_DIR, program, std::filesystem::copy_options::recursive);
        c.spoil(program);
        const std::string command = "XDG_RUNTIME_DIR='" + folder.Path() + "' '" + MT_SCREENSHOT_PATH + "' --folder '" +
                                    program.string() + "' '" + (folder / "main.png") + "' 2>&1";
        const testsupport::CommandRun run = testsupport::RunCommand(command);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("mt_screenshot: the program did not start"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.boxText), std::string::npos) << run.output;
    }
}

}  // namespace
