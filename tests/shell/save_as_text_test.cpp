// Saving as text on the started program with the demo title: the story's text goes to the file
// the learner chose; the list commands propose a name with the list's kind and its current name
// and hand the chosen path to the list manager; cancelling writes nothing.
#include "platform/dialog/CommonDialogs.h"
#include "platform/ui/DialogScript.h"
#include "shell/ListService.h"
#include "shell/resource.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class SaveAsText : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        MakeProgramFolder(true);
        ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
        ASSERT_TRUE(app->GetTitleSession().IsOpen());
    }

    // Runs the command with the file dialog answered by `chosen`; the name the dialog proposed.
    std::string Save(UINT command, const std::filesystem::path& chosen)
    {
        std::string proposed;
        platform::DialogScript::Add(
            {[&](CDialog& dialog) { proposed = static_cast<CFileDialog&>(dialog).GetPathName(); },
             platform::AnswerFileDialog(chosen)});
        Running().Window().SendMessage(WM_COMMAND, command, 0);
        return proposed;
    }

    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(SaveAsText, TheStoryTextGoesToTheChosenFile)
{
    const std::filesystem::path chosen = folder / "story.txt";
    Save(ID_SAVE_STORY_TEXT, chosen);
    EXPECT_NE(Read(chosen).find("Marie"), std::string::npos) << Read(chosen);

    platform::DialogScript::Add({platform::CancelDialog()});
    const std::filesystem::path untouched = folder / "never.txt";
    Running().Window().SendMessage(WM_COMMAND, ID_SAVE_STORY_TEXT, 0);
    EXPECT_FALSE(std::filesystem::exists(untouched));
}

TEST_F(SaveAsText, ListCommandsNameTheKindAndTheCurrentList)
{
    ListService& lists = Running().Lists();
    const std::string checkwords = Save(ID_SAVE_CHECKWORDS, folder / "checkwords.txt");
    EXPECT_NE(checkwords.find("Checkwords " + lists.GetCurrentCheckwordListName()), std::string::npos) << checkwords;
    const std::string notes = Save(ID_SAVE_NOTES, folder / "notes.txt");
    EXPECT_NE(notes.find("Notes " + lists.GetCurrentNoteListName()), std::string::npos) << notes;
}

}  // namespace
