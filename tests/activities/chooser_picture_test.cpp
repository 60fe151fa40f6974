// The screenshot tool on the listen-and-speak screen: the chooser of the demo title, with the
// options panel's grey field and its white explanation box where the screen places them.
#include "tests/support/TempFolder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(ChooserPicture, TheChooserShowsTheOptionsPanelBesideTheSelector)
{
    testsupport::TempFolder folder;
    const std::filesystem::path program = folder / "program";
    std::filesystem::copy(MT_PROGRAM_DIR, program, std::filesystem::copy_options::recursive);
    const std::string png = folder / "chooser.png";
    const std::string command = "XDG_RUNTIME_DIR='" + folder.Path() + "' '" + MT_SCREENSHOT_PATH + "' --folder '" +
                                program.string() + "' --title '" + (program / "FE01DEMO.QV6").string() +
                                "' --view 11 '" + png + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    QImage picture(QString::fromStdString(png));
    ASSERT_FALSE(picture.isNull());
    ASSERT_GE(picture.width(), 700);
    ASSERT_GE(picture.height(), 600);
    // The panel's field (light grey 221) below its white explanation box.
    EXPECT_EQ(picture.pixel(500, 500) & 0xFFFFFF, 0xDDDDDDu);
    EXPECT_EQ(picture.pixel(500, 250) & 0xFFFFFF, 0xFFFFFFu);
    // Left of the panel the screen's gradient shows, not the panel.
    EXPECT_NE(picture.pixel(10, 400) & 0xFFFFFF, 0xDDDDDDu);
}

}  // namespace
