// The title screens pictured by the screenshot tool at a 1024 x 768 client, with the demo movie
// open, on the demo title and on a small right-to-left title made by the title writer: each
// picture is written, and the story, the bars, the panels and the video stand where the screen's
// layout puts them (the tool prints their places; the layout does not turn with the direction).
#include "tests/support/TempFolder.h"
#include "tools/titlewriter/TitleDescription.h"
#include "tools/titlewriter/TitleWriter.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// The media column's left edge: W - margin - 240 - 12.
constexpr int kMediaLeft = kWidth - 10 - 240 - 12;

// A Hebrew story of two segments for English speakers.
constexpr const char* kRightToLeftTitle = R"(version 3
short "Rtl"
name "Rtl"
language "Hebrew"
target "English"
segment "Good morning."
word "\u05d1\u05d5\u05e7\u05e8" meaning "morning" form "[\u05d1\u05d5\u05e7\u05e8]" gram "noun, masculine" 12
space
word "\u05d8\u05d5\u05d1" meaning "good" form "[\u05d8\u05d5\u05d1]" gram "adjective" 14
punct "."
para
segment "The boy goes to the market."
word "\u05d4\u05d9\u05dc\u05d3" meaning "the boy" form "[\u05d9\u05dc\u05d3]" gram "noun, masculine" 12
space
word "\u05d4\u05d5\u05dc\u05da" meaning "goes" form "[\u05d4\u05dc\u05da]" gram "verb" 20
space
word "\u05dc\u05e9\u05d5\u05e7" meaning "to the market" form "[\u05e9\u05d5\u05e7]" gram "noun" 12
punct "."
)";

struct Place {
    long left = 0;
    long top = 0;
    long right = 0;
    long bottom = 0;
};

constexpr const char* kViews = "3,4,5,6,8";

// One run of the tool over the five screens of a title: its exit status and output, and the
// places it printed for each screen.
struct ToolRun {
    int status = -1;
    std::string output;
    std::map<int, std::map<std::string, Place>> places;
};

ToolRun TakePictures(const std::string& folder, const std::string& title, const std::string& png,
                     const std::string& runtime)
{
    ToolRun run;
    const std::string command = "XDG_RUNTIME_DIR='" + runtime + "' '" + MT_SCREENSHOT_PATH + "' --folder '" + folder +
                                "' --title " + title + " --movie FE01DEMO.Su8 --size " + std::to_string(kWidth) + "x" +
                                std::to_string(kHeight) + " --places --view " + kViews + " '" + png + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe))
        run.output += buffer.data();
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(run.output);
    int view = -1;
    for (std::string line; std::getline(lines, line);) {
        char name[32] = {};
        Place p;
        if (std::sscanf(line.c_str(), "picture=%d", &view) == 1)
            run.places[view];
        else if (std::sscanf(line.c_str(), "place=%31s %ld,%ld,%ld,%ld", name, &p.left, &p.top, &p.right, &p.bottom) ==
                 5)
            run.places[view][name] = p;
    }
    return run;
}

struct Shot {
    int view;
    bool rightToLeft;
};

// One copy of the program folder for the suite, with the right-to-left title beside the demo one,
// a private runtime folder (mode 0700), and one run of the tool per title, made when first needed.
class VideoScreenPicture : public ::testing::TestWithParam<Shot> {
protected:
    static void SetUpTestSuite()
    {
        sFolder = std::make_unique<testsupport::TempFolder>();
        std::filesystem::copy(MT_PROGRAM_DIR, *sFolder / "program", std::filesystem::copy_options::recursive);
        sWritten = titlewriter::WriteTitleFile(titlewriter::ParseDescription(kRightToLeftTitle),
                                               *sFolder / "program/HE01DEMO.QV6");
        std::filesystem::create_directories(*sFolder / "runtime");
        std::filesystem::permissions(*sFolder / "runtime", std::filesystem::perms::owner_all);
    }
    static void TearDownTestSuite()
    {
        sRuns.clear();
        sFolder.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(sWritten);
        const Shot shot = GetParam();
        const std::string stem = shot.rightToLeft ? "rtl" : "ltr";
        if (!sRuns.count(shot.rightToLeft))
            sRuns[shot.rightToLeft] =
                TakePictures(*sFolder / "program", shot.rightToLeft ? "HE01DEMO.QV6" : "FE01DEMO.QV6",
                             *sFolder / (stem + ".png"), *sFolder / "runtime");
        const ToolRun& run = sRuns[shot.rightToLeft];
        output = run.output;
        ASSERT_EQ(run.status, 0) << output;
        ASSERT_TRUE(run.places.count(shot.view)) << output;
        places = run.places.at(shot.view);
        const std::string png = *sFolder / (stem + "-" + std::to_string(shot.view) + ".png");
        ASSERT_TRUE(std::filesystem::exists(png));
        EXPECT_GT(std::filesystem::file_size(png), 1000u);
        // Kept beside the build for a look: title_screen_<view>[_rtl].png.
        std::filesystem::copy_file(png,
                                   std::string(MT_BINARY_DIR) + "/title_screen_" + std::to_string(shot.view) +
                                       (shot.rightToLeft ? "_rtl" : "") + ".png",
                                   std::filesystem::copy_options::overwrite_existing);
        const Place screen = At("screen");
        ASSERT_EQ(screen.right, kWidth) << output;
        ASSERT_EQ(screen.bottom, kHeight) << output;
    }
    Place At(const std::string& name)
    {
        const auto found = places.find(name);
        EXPECT_NE(found, places.end()) << name << " is not shown\n" << output;
        return found == places.end() ? Place{} : found->second;
    }
    bool Shown(const std::string& name) const { return places.count(name) != 0; }

    static std::unique_ptr<testsupport::TempFolder> sFolder;
    static bool sWritten;
    static std::map<bool, ToolRun> sRuns;
    std::string output;
    std::map<std::string, Place> places;
};

std::map<bool, ToolRun> VideoScreenPicture::sRuns;

std::unique_ptr<testsupport::TempFolder> VideoScreenPicture::sFolder;
bool VideoScreenPicture::sWritten = false;

TEST_P(VideoScreenPicture, PutsItsWindowsWhereItsLayoutSays)
{
    switch (GetParam().view) {
    case 3: {  // text: the story from (16, 42), the translation window below it, left of the column
        EXPECT_EQ(At("story").left, 16);
        EXPECT_EQ(At("story").top, 42);
        EXPECT_EQ(At("translation").left, 16);
        EXPECT_EQ(At("translation").right, kMediaLeft - 28);
        EXPECT_EQ(At("translation").bottom, kHeight - 5 - 12);
        EXPECT_GE(At("checkwords").left, kMediaLeft);
        EXPECT_FALSE(Shown("videobar"));
        break;
    }
    case 4: {  // reading: the 240-pixel column with its video bar at the top right
        EXPECT_EQ(At("videobar").left, kMediaLeft);
        EXPECT_EQ(At("videobar").right, kMediaLeft + 240);
        EXPECT_EQ(At("story").left, 16);
        EXPECT_EQ(At("story").right, kMediaLeft - 26);
        EXPECT_EQ(At("translation").right, kMediaLeft - 28);
        EXPECT_GE(At("checkwords").top, At("videobar").bottom);
        break;
    }
    case 5: {  // theater: the 320 x 240 movie centred, its bar under it, the text below
        const Place video = At("video");
        EXPECT_EQ(video.right - video.left, 320);
        EXPECT_EQ(video.bottom - video.top, 240);
        EXPECT_EQ(video.left, (kWidth - 320) / 2);
        const Place bar = At("videobar");
        EXPECT_EQ(bar.left, video.left);
        EXPECT_EQ(bar.top, video.bottom);
        EXPECT_EQ(bar.bottom - bar.top, 30);
        EXPECT_EQ(At("story").left, 22);
        EXPECT_GE(At("story").top, bar.bottom);
        EXPECT_LE(At("story").bottom, At("translation").top);
        EXPECT_FALSE(Shown("checkwords"));
        break;
    }
    case 6: {  // full screen: the video centred above its bar, no story
        const Place video = At("video");
        EXPECT_EQ(video.left, (kWidth - (video.right - video.left)) / 2);
        EXPECT_GT(video.right - video.left, 320);
        const Place bar = At("videobar");
        EXPECT_EQ(bar.top, video.bottom);
        EXPECT_EQ(bar.bottom - bar.top, 30);
        EXPECT_FALSE(Shown("story"));
        EXPECT_FALSE(Shown("translation"));
        break;
    }
    case 8: {  // zoom: the story alone over the whole width
        EXPECT_EQ(At("story").left, 16);
        EXPECT_EQ(At("story").right, kWidth - 16);
        EXPECT_FALSE(Shown("translation"));
        EXPECT_FALSE(Shown("checkwords"));
        break;
    }
    default: FAIL();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, VideoScreenPicture,
                         ::testing::Values(Shot{3, false}, Shot{4, false}, Shot{5, false}, Shot{6, false},
                                           Shot{8, false}, Shot{3, true}, Shot{4, true}, Shot{5, true}, Shot{6, true},
                                           Shot{8, true}),
                         [](const auto& info) {
                             return "View" + std::to_string(info.param.view) +
                                    (info.param.rightToLeft ? "RightToLeft" : "");
                         });

}  // namespace
