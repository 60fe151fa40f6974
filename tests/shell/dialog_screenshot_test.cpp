// The screenshot tool's pictures of the main window with each of its dialogs, chosen by template
// id, open over the demo title: one picture per dialog, each with the dialog drawn where it
// stands.
#include "tests/support/Commands.h"
#include "tests/support/TempFolder.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// The last four: the media-location and media-file check dialogs and the two folder browsers.
constexpr std::array<int, 18> kDialogs = {131, 602, 603, 612, 619,   620, 628, 630,  636,
                                          645, 650, 658, 659, 37866, 641, 638, 1110, 631};

class DialogScreenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = folder / "program";
        std::filesystem::copy(MT_PROGRAM_DIR, program, std::filesystem::copy_options::recursive);
    }

    int Run(const std::string& dialogs, const std::string& png, std::string& output) const
    {
        const std::string command = "XDG_RUNTIME_DIR='" + folder.Path() + "' '" + MT_SCREENSHOT_PATH + "' --folder '" +
                                    program.string() + "' --title FE01DEMO.QV6 --dialog " + dialogs + " '" + png +
                                    "' 2>&1";
        const testsupport::CommandRun run = testsupport::RunCommand(command);
        output = run.output;
        return run.status;
    }

    testsupport::TempFolder folder;
    std::filesystem::path program;
};

// The "dialog=ID L,T,R,B" lines of the tool's output.
std::map<int, std::array<int, 4>> DialogPlaces(const std::string& output)
{
    std::map<int, std::array<int, 4>> places;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::array<int, 4> r{};
        int id = 0;
        if (std::sscanf(line.c_str(), "dialog=%d %d,%d,%d,%d", &id, &r[0], &r[1], &r[2], &r[3]) == 5)
            places[id] = r;
    }
    return places;
}

TEST_F(DialogScreenshot, EachDialogIsPicturedOverTheDemoTitle)
{
    const std::string png = folder / "dialog.png";
    std::string output;
    ASSERT_EQ(Run("all", png, output), 0) << output;
    EXPECT_NE(output.find("view=5\n"), std::string::npos) << output;
    const auto places = DialogPlaces(output);
    for (int id : kDialogs) {
        const std::string path = folder / ("dialog-" + std::to_string(id) + ".png");
        const QImage picture(QString::fromStdString(path));
        ASSERT_FALSE(picture.isNull()) << id;
        ASSERT_EQ(places.count(id), 1u) << id;
        const std::array<int, 4>& r = places.at(id);
        EXPECT_GT(r[2] - r[0], 100) << id;
        // The dialog's area shows its frame, controls and texts, not one flat colour.
        std::set<QRgb> colours;
        for (int y = r[1]; y < r[3]; y += 2)
            for (int x = r[0]; x < r[2]; x += 2)
                if (picture.valid(x, y))
                    colours.insert(picture.pixel(x, y));
        EXPECT_GT(colours.size(), 2u) << id;
    }
}

TEST_F(DialogScreenshot, OneTemplateIdWritesThePictureNamed)
{
    const std::string png = folder / "about.png";
    std::string output;
    EXPECT_EQ(Run("602", png, output), 0) << output;
    EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
}

// The folder browsers make the folder they show the current one: a picture named relatively still
// lands in the folder the tool was started in.
TEST_F(DialogScreenshot, AFolderBrowsersPictureLandsWhereItsRelativeNameSays)
{
    for (const char* id : {"1110", "631"}) {
        const std::string png = std::string("browser-") + id + ".png";
        const std::string command = "cd '" + folder.Path() + "' && XDG_RUNTIME_DIR='" + folder.Path() + "' '" +
                                    MT_SCREENSHOT_PATH + "' --folder '" + program.string() +
                                    "' --title FE01DEMO.QV6 --dialog " + id + " " + png + " 2>&1";
        const testsupport::CommandRun run = testsupport::RunCommand(command);
        EXPECT_EQ(run.status, 0) << id << "\n" << run.output;
        EXPECT_FALSE(QImage(QString::fromStdString(folder / png)).isNull()) << id;
        EXPECT_FALSE(std::filesystem::exists(program / png)) << id << ": written into the program folder";
    }
}

TEST_F(DialogScreenshot, AnUnknownTemplateIdWritesNoPicture)
{
    const std::string png = folder / "none.png";
    std::string output;
    EXPECT_NE(Run("1", png, output), 0) << output;
    EXPECT_FALSE(std::filesystem::exists(png));
}

}  // namespace
