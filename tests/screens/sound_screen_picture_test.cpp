// The screenshot tool on the listen-and-speak recording screen after a scripted take on the demo
// title: on the virtual sound device the picture is written, and the meter's red needle points
// where the score it reports says, along the dial's Bezier arc (0 % the left end, 50 % the top,
// 100 % the right end); on a real sound server the segment is heard and the take scored; with no
// sound server the program's device error ends the take and the tool.
#include "platform/ini/PrivateProfile.h"
#include "tests/support/Commands.h"
#include "tests/support/PrivateSoundServer.h"
#include "tests/support/TempFolder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

// Runs the tool with `environment` (assignments for `env`) on a copy of the program folder; unless
// `asShipped`, without the hint of the day and the screens' introductions.
testsupport::CommandRun RunTool(const testsupport::TempFolder& folder, const std::string& environment,
                                const std::string& arguments, bool asShipped = false)
{
    const std::filesystem::path program = folder / "program";
    if (!std::filesystem::exists(program)) {
        std::filesystem::copy(MT_PROGRAM_DIR, program, std::filesystem::copy_options::recursive);
        if (!asShipped) {
            // No hint of the day over the title as it opens, no introduction over the screen.
            WritePrivateProfileString("Hints", "ShowHint", "0", (program / "MRDT.ini").string().c_str());
            WritePrivateProfileString("ShowPopup", nullptr, nullptr, (program / "MRDT.ini").string().c_str());
        }
    }
    return testsupport::RunCommand("env -u MERIDIAN_AUDIO XDG_RUNTIME_DIR='" + folder.Path() + "' " + environment +
                                   " '" + MT_SCREENSHOT_PATH + "' --folder '" + program.string() + "' " + arguments +
                                   " 2>&1");
}

// The value after "key=" on its own line of the tool's output; empty when there is none.
std::string Value(const std::string& output, const std::string& key)
{
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    return {};
}

// Angle in degrees of the direction from (x0, y0) to (x, y), y growing downwards: 0 to the right,
// 90 straight up, 180 to the left.
double Degrees(double x0, double y0, double x, double y)
{
    return std::atan2(y0 - y, x - x0) * 180.0 / std::acos(-1.0);
}

// Where the needle's tip should be in a meter of `width` x `height` for `score`: the dial is a
// cubic Bezier curve from (2, height) over (2, -15) and (width, -15) to (width, height), sampled
// at 200 points, and the score picks sample 2 x score (the last one at most).
void ExpectedTip(int width, int height, int score, double& x, double& y)
{
    const int index = std::min(200 * score / 100, 199);
    const double t = index / 199.0;
    const double u = 1.0 - t;
    const double px[4] = {2, 2, static_cast<double>(width), static_cast<double>(width)};
    const double py[4] = {static_cast<double>(height), -15, -15, static_cast<double>(height)};
    const double b[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
    x = y = 0;
    for (int k = 0; k < 4; ++k) {
        x += b[k] * px[k];
        y += b[k] * py[k];
    }
}

bool IsNeedleRed(QRgb pixel) { return qRed(pixel) >= 200 && qGreen(pixel) <= 60 && qBlue(pixel) <= 60; }

TEST(RecordingScreenPicture, AfterAScriptedTakeTheNeedlePointsAtTheScore)
{
    testsupport::TempFolder folder;
    const std::string png = folder / "recording.png";
    const testsupport::CommandRun run =
        RunTool(folder, "MERIDIAN_AUDIO=virtual", "--title FE01DEMO.QV6 --view 7 --take 1000 '" + png + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Value(run.output, "view"), "7");
    QImage picture(QString::fromStdString(png));
    ASSERT_FALSE(picture.isNull());

    long left = 0;
    long top = 0;
    long right = 0;
    long bottom = 0;
    ASSERT_EQ(std::sscanf(Value(run.output, "meter").c_str(), "%ld,%ld,%ld,%ld", &left, &top, &right, &bottom), 4)
        << run.output;
    const int score = std::atoi(Value(run.output, "score").c_str());
    ASSERT_GT(score, 0) << "a take of the native speaker's own segment scores";
    ASSERT_LE(score, 100);
    ASSERT_LE(right, picture.width());
    ASSERT_LE(bottom, picture.height());

    // The needle runs from the middle of the meter's bottom edge to the arc; its tip is the red
    // pixel farthest from there.
    const int width = static_cast<int>(right - left);
    const int height = static_cast<int>(bottom - top);
    const double baseX = left + width / 2;
    const double baseY = bottom;
    double tipX = baseX;
    double tipY = baseY;
    double farthest = -1;
    int reds = 0;
    for (long y = top; y < bottom; ++y)
        for (long x = left; x < right; ++x) {
            if (!IsNeedleRed(picture.pixel(static_cast<int>(x), static_cast<int>(y))))
                continue;
            ++reds;
            const double distance = std::hypot(x - baseX, y - baseY);
            if (distance > farthest) {
                farthest = distance;
                tipX = x;
                tipY = y;
            }
        }
    ASSERT_GT(reds, 20) << "the needle is drawn";
    double expectedX = 0;
    double expectedY = 0;
    ExpectedTip(width, height, score, expectedX, expectedY);
    EXPECT_NEAR(Degrees(baseX, baseY, tipX, tipY), Degrees(width / 2, height, expectedX, expectedY), 3.0)
        << "score " << score << ", tip at " << tipX - left << "," << tipY - top;
}

// On the program folder as shipped the recording screen's introduction comes first: the take waits
// for it, so the native speaker's segment plays whole and the take of it scores high.
TEST(RecordingScreenPicture, OnAFolderAsShippedTheTakeIsOfTheWholeSegment)
{
    testsupport::TempFolder folder;
    const testsupport::CommandRun run = RunTool(
        folder, "MERIDIAN_AUDIO=virtual", "--title FE01DEMO.QV6 --view 7 --take 1000 '" + folder / "x.png" + "'", true);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_GE(std::atoi(Value(run.output, "score").c_str()), 50) << run.output;
}

TEST(RecordingScreenPicture, WithoutASoundServerTheDeviceErrorEndsTheTake)
{
    testsupport::TempFolder folder;
    const testsupport::CommandRun run = RunTool(folder, "PULSE_SERVER='unix:" + folder / "no-server" + "'",
                                                "--title FE01DEMO.QV6 --view 7 --take 1000 '" + folder / "x.png" + "'");
    EXPECT_NE(run.status, 0) << run.output;
    const std::string error = "The sound device cannot be opened. It may be missing or in use by another program.";
    EXPECT_NE(run.output.find("mt_screenshot: the program reported: " + error), std::string::npos) << run.output;
    EXPECT_EQ(Value(run.output, "message"), error) << run.output;
}

TEST(RecordingScreenPicture, OnARealSoundServerTheSegmentIsHeardAndTheTakeScored)
{
    testsupport::PrivateSoundServer server;
    std::string why;
    if (!server.Start(&why) || !server.StartSpeakerRecording(&why))
        GTEST_SKIP() << "no private sound server: " << why;
    testsupport::TempFolder folder;
    const std::string png = folder / "recording.png";
    const testsupport::CommandRun run = RunTool(folder, "PULSE_SERVER='" + server.Address() + "'",
                                                "--title FE01DEMO.QV6 --view 7 --take 500 '" + png + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
    const std::string score = Value(run.output, "score");
    ASSERT_FALSE(score.empty()) << run.output;
    EXPECT_GE(std::atoi(score.c_str()), 0);
    // The speaker played the native speaker's segment: speech over 0.3 s at least.
    const std::vector<int16_t> heard = server.Recorded();
    const auto first = std::find_if(heard.begin(), heard.end(), [](int16_t s) { return s != 0; });
    const auto last = std::find_if(heard.rbegin(), heard.rend(), [](int16_t s) { return s != 0; }).base();
    EXPECT_GT(last - first, testsupport::PrivateSoundServer::kRate * 3 / 10);
}

}  // namespace
