// The screenshot tool's picture of the activities' score report: written for each page and view,
// the whole dialog with its menu and status bar, and the player's bars in the chart.
#include "tests/support/Commands.h"
#include "tests/support/TempFolder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace {

// Pixels of the picture's band from `top` to `bottom` that are drawn in colour (neither white nor
// grey nor black): the bars' faces.
int ColouredPixels(const QImage& picture, int top, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom && y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                ++count;
        }
    return count;
}

class ScoreReportPicture : public ::testing::TestWithParam<const char*> {};

TEST_P(ScoreReportPicture, ShowsTheWholeDialog)
{
    testsupport::TempFolder folder;
    const std::string png = folder / "report.png";
    const testsupport::CommandRun run =
        testsupport::RunCommand("XDG_RUNTIME_DIR='" + folder.Path() + "' '" + MT_SCREENSHOT_PATH + "' --score-report " +
                                GetParam() + " '" + png + "' 2>/dev/null");
    ASSERT_EQ(run.status, 0) << run.output;
    QImage picture(QString::fromStdString(png));
    ASSERT_FALSE(picture.isNull());
    // Template 639 is 600 by 480 pixels of client area, with the menu and the status bar besides.
    EXPECT_GE(picture.width(), 600);
    EXPECT_GE(picture.height(), 500);
    const int chartBand = ColouredPixels(picture, picture.height() / 2, picture.height() * 4 / 5);
    if (std::string(GetParam()) == "table") {
        EXPECT_EQ(chartBand, 0) << "no bars on the table page";
    } else {
        EXPECT_GT(chartBand, 1000) << "the bars stand in the lower half";
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, ScoreReportPicture, ::testing::Values("player", "all", "table"));

}  // namespace
