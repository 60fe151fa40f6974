// The screenshot tool on the two choosers of the demo title: the listen-and-speak chooser with the
// options panel's grey field and its white explanation box where the screen places them, and the
// activities chooser; on both, the windows the screen keeps hidden do not show.
#include "tests/support/TempFolder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The screenshot tool's picture of screen `view` on the demo title, in `folder`.
QImage PictureOfScreen(const testsupport::TempFolder& folder, int view)
{
    const std::filesystem::path program = folder / "program";
    std::filesystem::copy(MT_PROGRAM_DIR, program, std::filesystem::copy_options::recursive);
    const std::string png = folder / "chooser.png";
    const std::string command = "XDG_RUNTIME_DIR='" + folder.Path() + "' '" + MT_SCREENSHOT_PATH + "' --folder '" +
                                program.string() + "' --title FE01DEMO.QV6 --view " + std::to_string(view) + " '" +
                                png + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return QImage(QString::fromStdString(png));
}

// Where a screen's hidden Start button would stand, 15 pixels from the right and 8 from the
// bottom, the background shows as it does further left on the same row.
void ExpectNoStartButtonAtTheBottomRight(const QImage& picture)
{
    const int y = picture.height() - 16;
    EXPECT_EQ(picture.pixel(picture.width() - 24, y), picture.pixel(picture.width() - 200, y));
}

TEST(ChooserPicture, TheChooserShowsTheOptionsPanelBesideTheSelector)
{
    testsupport::TempFolder folder;
    const QImage picture = PictureOfScreen(folder, 11);
    ASSERT_FALSE(picture.isNull());
    ASSERT_GE(picture.width(), 700);
    ASSERT_GE(picture.height(), 600);
    // The panel's field (light grey 221) below its white explanation box.
    EXPECT_EQ(picture.pixel(500, 500) & 0xFFFFFF, 0xDDDDDDu);
    EXPECT_EQ(picture.pixel(500, 250) & 0xFFFFFF, 0xFFFFFFu);
    // Left of the panel the screen's gradient shows, not the panel.
    EXPECT_NE(picture.pixel(10, 400) & 0xFFFFFF, 0xDDDDDDu);
    // The Start anchor is hidden.
    ExpectNoStartButtonAtTheBottomRight(picture);
}

// The activities chooser before an activity is chosen: the option panel shows the name and the
// description only (no level or range buttons, no part-of-speech box, no Start or High Scores),
// and the screen's own Start button stays hidden.
TEST(ChooserPicture, TheActivitiesChooserShowsNoHiddenControls)
{
    testsupport::TempFolder folder;
    const QImage picture = PictureOfScreen(folder, 9);
    ASSERT_FALSE(picture.isNull());
    ASSERT_GE(picture.width(), 700);
    ASSERT_GE(picture.height(), 600);
    ExpectNoStartButtonAtTheBottomRight(picture);
    // The option panel (from x 270, y 60 of the screen) below its description: the panel's colour
    // all down its left column, where the buttons would stand, and across its top.
    constexpr QRgb kPanel = 0xEEEEEE;
    const int screenTop = picture.height() - 721;
    for (int y = screenTop + 300; y < picture.height() - 60; y += 4)
        ASSERT_EQ(picture.pixel(297, y) & 0xFFFFFF, kPanel) << y;
    for (int x = 280; x < 470; x += 4)
        ASSERT_EQ(picture.pixel(x, screenTop + 71) & 0xFFFFFF, kPanel) << x;
    for (int x = 300; x < 440; x += 4)
        ASSERT_EQ(picture.pixel(x, picture.height() - 50) & 0xFFFFFF, kPanel) << x;
}

}  // namespace
