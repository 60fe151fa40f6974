// The screenshot tool on the screens: the start-up screen with its gradient and logo, and an
// introduction popup with the reading screen's texts.
#include "tests/support/TempFolder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kLogoWidth = 240;  // NewKSLogo.bmp as the bitmap tool draws it
constexpr int kLogoHeight = 90;

int RunTool(const testsupport::TempFolder& folder, const std::string& arguments)
{
    const std::filesystem::path program = folder / "program";
    if (!std::filesystem::exists(program))
        std::filesystem::copy(MT_PROGRAM_DIR, program, std::filesystem::copy_options::recursive);
    const std::string command = "XDG_RUNTIME_DIR='" + folder.Path() + "' '" + MT_SCREENSHOT_PATH + "' --folder '" +
                                program.string() + "' " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool IsLogoNavy(QRgb pixel) { return qRed(pixel) == 0 && qGreen(pixel) == 0 && qBlue(pixel) == 128; }

TEST(Screenshot, TheStartupScreenShowsTheGradientAndTheLogoInItsPlace)
{
    testsupport::TempFolder folder;
    const std::string png = folder / "startup.png";
    ASSERT_EQ(RunTool(folder, "--startup '" + png + "'"), 0);
    QImage picture(QString::fromStdString(png));
    ASSERT_FALSE(picture.isNull());
    // The gradient starts at 0x66CCCC (red and green 0xCC, blue 0x66) at the top.
    const QRgb top = picture.pixel(0, 0);
    EXPECT_EQ(qRed(top), 0xCC);
    EXPECT_EQ(qGreen(top), 0xCC);
    EXPECT_EQ(qBlue(top), 0x66);
    // The logo: centred across, its middle at three quarters of the client's middle.
    const int left = picture.width() / 2 - kLogoWidth / 2;
    const int logoTop = picture.height() / 2 * 3 / 4 - kLogoHeight / 2;
    EXPECT_TRUE(IsLogoNavy(picture.pixel(left + 10, logoTop + 8)));
    EXPECT_TRUE(IsLogoNavy(picture.pixel(left + kLogoWidth - 10, logoTop + kLogoHeight - 6)));
    EXPECT_FALSE(IsLogoNavy(picture.pixel(left - 3, logoTop + 8)));
    EXPECT_FALSE(IsLogoNavy(picture.pixel(left + 10, logoTop - 3)));
}

TEST(Screenshot, TheReadingScreensIntroductionPopup)
{
    testsupport::TempFolder folder;
    const std::string png = folder / "intro.png";
    ASSERT_EQ(RunTool(folder, "--intro-popup PopupReading '" + png + "'"), 0);
    QImage picture(QString::fromStdString(png));
    ASSERT_FALSE(picture.isNull());
    // The popup's client is 500 by 300 within its frame; the text panel is white.
    EXPECT_GE(picture.width(), 500);
    EXPECT_GE(picture.height(), 300);
    const QRgb panel = picture.pixel(picture.width() / 2, picture.height() / 2);
    EXPECT_EQ(panel & 0xFFFFFF, 0xFFFFFFu);
    // An unknown key pictures nothing and fails.
    EXPECT_NE(RunTool(folder, "--intro-popup PopupNowhere '" + folder.Path() + "/none.png" + "'"), 0);
}

}  // namespace
