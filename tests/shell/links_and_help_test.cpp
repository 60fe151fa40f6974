// The links and help files on a fake host, without a frame: a clicked link reaches the screen
// switch, the command or the word it names; help and program commands without their files tell
// the learner.
#include "QVData/QVDoc.h"
#include "foundation/AppGlobals.h"
#include "platform/ole/Bstr.h"
#include "platform/shell/fake/FakeShellService.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/WndClass.h"
#include "shell/LinksAndHelp.h"
#include "shell/resource.h"
#include "tests/QVData/ConversionListEnvironment.h"
#include "tests/shell/FakeTitleSession.h"
#include "tests/support/RecordingWnd.h"
#include "tests/support/TempFolder.h"
#include "tools/titlewriter/TitleDescription.h"
#include "tools/titlewriter/TitleWriter.h"
#include "ui/UnicodeLinkStatic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The frame's side: records each step asked of it; its window records the commands it is sent
// or posted. Its session opens a small written title.
class FakeHost : public LinksAndHelpHost {
public:
    std::vector<std::string> steps;
    testsupport::RecordingWnd window;
    testsupport::FakeTitleSession title;
    // The title the session opens, and the path of the title being opened (before its document is).
    std::string documentPath;
    std::string titlePath;

    FakeHost()
    {
        window.onMessage = [this](UINT message, WPARAM wParam, LPARAM) {
            if (message == WM_COMMAND)
                steps.push_back("command " + std::to_string(wParam));
        };
        window.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, CRect(0, 0, 10, 10), HWND(), 0);
        title.session.CreateDocument(false);
    }
    ~FakeHost() override
    {
        title.session.CloseDocument();
        window.DestroyWindow();
    }
    // Opens the small title, or closes what is open.
    void SetTitleOpen(bool open)
    {
        if (!open) {
            title.session.CloseDocument();
            return;
        }
        if (!title.session.IsOpen()) {
            ASSERT_TRUE(title.session.OpenDocument(documentPath));
        }
    }

    CWnd* FrameWindow() override { return &window; }
    TitleSession& GetTitleSession() override { return title.session; }
    const std::string& GetTitlePath() const override { return titlePath; }
    StoryWindow* GetStoryWindow() const override { return nullptr; }
    ScreenView* GetScreen(int) const override { return nullptr; }
    void SwitchView(int viewId) override { steps.push_back("switch " + std::to_string(viewId)); }
    void StopPlayback(bool) override { steps.push_back("stop"); }
    void RestoreFocus() override { steps.push_back("focus"); }
    void MakeWordCurrent(int item) override { steps.push_back("word " + std::to_string(item)); }
    void ShowFrameMessage(UINT stringId) override { steps.push_back("message " + std::to_string(stringId)); }
    void MinimizeFrame() override { steps.push_back("minimize"); }
    std::string GetReferenceCode(size_t) const override { return std::string(); }
};

class LinksAndHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.Write("MRDT.ini", "[@QvConfig]\n");
        ASSERT_TRUE(InitAppGlobals(folder.Path()));
        platform::SetShellService(&shell);
        // Two segments of one word each, in a folder of their own.
        const std::string description = "version 3\nlanguage \"English\"\ntarget \"English\"\n"
                                        "segment \"s\"\nword \"one\" form \"one\"\n"
                                        "segment \"s\"\nword \"two\" form \"two\"\n";
        std::filesystem::create_directory(folder / "titles");
        host.documentPath = folder / "titles/T.QV6";
        const std::vector<uint8_t> bytes = titlewriter::WriteTitle(titlewriter::ParseDescription(description));
        std::ofstream(host.documentPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void TearDown() override
    {
        host.SetTitleOpen(false);
        SetCurrentTitleCode("");
        platform::SetShellService(nullptr);
    }

    // A click on a link of `kind`: the message the link window sends, with its text to be freed.
    LRESULT Click(WPARAM kind, const std::u16string& text)
    {
        LRESULT result = 0;
        EXPECT_TRUE(
            links.TakeMessage(WM_LINK_CLICKED, kind, reinterpret_cast<LPARAM>(SysAllocString(text.c_str())), result));
        platform::PumpMessages();
        return result;
    }

    testsupport::TempFolder folder;
    FakeShellService shell;
    FakeHost host;
    LinksAndHelp links{host};
};

TEST_F(LinksAndHelpTest, EachLinkKindReachesWhatItNames)
{
    host.SetTitleOpen(true);
    const int secondWord = host.title.session.Document()->GetWordFromSegmentAndOffset(1, 0);
    ASSERT_GT(secondWord, 0);
    struct Case {
        WPARAM kind;
        std::u16string text;
        bool titleOpen;
        LRESULT answer;
        std::vector<std::string> steps;
    };
    const std::string exercises = "command " + std::to_string(ID_VIEW_EXERCISES);
    const std::string conversation = "command " + std::to_string(ID_VIEW_CONVERSATION);
    const std::string game = "switch " + std::to_string(VIEW_GAME);
    const Case cases[] = {
        // An item link names the open title's item (segment, then word, both from 1); without an
        // open title, item 0.
        {0, u"200001", true, secondWord, {"word " + std::to_string(secondWord), "focus"}},
        {0, u"200001", false, 0, {"word 0", "focus"}},
        // A grammar topic's command, only while a title is open.
        {1, u"12345", true, 1, {"command 12345"}},
        {1, u"12345", false, 1, {}},
        {1, u"57665", true, 1, {}},
        {3, u"", true, 1, {exercises}},
        {7, u"100001", true, 1, {exercises}},
        {8, u"", true, 1, {game}},
        {13, u"", true, 1, {game}},
        {14, u"", true, 1, {conversation}},
        {15, u"Dialog", true, 1, {conversation}},
        // Named commands: the key has no case; an unknown name does nothing.
        {16, u"AlphabetReference", true, 1, {"command 1461"}},
        {16, u"Unknown", true, 1, {}},
        {17, u"", true, 1, {"message " + std::to_string(IDS_NO_LINK_DOCUMENT)}},
        {2, u"x", true, 0, {}},
        {18, u"x", true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        host.SetTitleOpen(c.titleOpen);
        host.steps.clear();
        EXPECT_EQ(Click(c.kind, c.text), c.answer);
        EXPECT_EQ(host.steps, c.steps);
    }
}

TEST_F(LinksAndHelpTest, AnItemLinkThatNamesNoItemIsToldAndGivesTheFirstWord)
{
    host.SetTitleOpen(true);
    const int firstWord = host.title.session.Document()->GetFirstValidItem();
    platform::MessageBoxScript::Start();
    EXPECT_EQ(Click(0, u"900001"), firstWord);
    EXPECT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    platform::MessageBoxScript::Stop();
    EXPECT_EQ(host.steps, (std::vector<std::string>{"word " + std::to_string(firstWord), "focus"}));
}

TEST_F(LinksAndHelpTest, DocumentLinksOpenOnlyInTheTitlesFolder)
{
    folder.Write("titles/notes.htm", "<p>notes</p>");
    folder.Write("outside.htm", "<p>outside</p>");
    const std::string notes = std::filesystem::weakly_canonical(folder / "titles/notes.htm").string();
    struct Case {
        const char* name;
        bool titleOpen;
        // The path of the title being opened, which the folder comes from while its document is not open.
        bool openingPath;
        std::vector<std::string> targets;
    };
    const Case cases[] = {
        {"no title", false, false, {"https://example.org/page"}},
        {"open title", true, false, {"https://example.org/page", notes}},
        {"title being opened", false, true, {"https://example.org/page", notes}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.SetTitleOpen(c.titleOpen);
        host.titlePath = c.openingPath ? host.documentPath : std::string();
        shell.requests.clear();
        for (const char16_t* link : {u"https://example.org/page", u"notes.htm", u"../outside.htm", u"/etc/passwd"})
            Click(17, link);
        std::vector<std::string> targets;
        for (const auto& request : shell.requests)
            targets.push_back(request.target);
        EXPECT_EQ(targets, c.targets);
    }
}

TEST_F(LinksAndHelpTest, HelpAndProgramCommandsWithoutTheirFiles)
{
    struct Case {
        UINT command;
        std::vector<std::string> steps;
    };
    const std::string noHelp = "message " + std::to_string(IDS_NO_HELP_FILE);
    const Case cases[] = {
        // No application to open the program's help file.
        {ID_HELP_INDEX_B, {"stop", noHelp}},
        {ID_HELP_GETTING_STARTED, {"stop", noHelp}},
        // No help files found: the contents command does nothing, the language's contents tell.
        {ID_HELP_CONTENTS, {}},
        {ID_LANGUAGE_HELP_CONTENTS, {"stop", noHelp}},
        {ID_GRAMMAR_TOPIC_FIRST, {"stop", noHelp, "focus"}},
        // No reference program is named: nothing starts.
        {ID_REFERENCE_PROGRAM, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        host.steps.clear();
        EXPECT_TRUE(links.OnCmdMsg(c.command, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(host.steps, c.steps);
    }
    EXPECT_TRUE(shell.requests.empty());
    EXPECT_FALSE(links.OnCmdMsg(ID_VIEW_EXERCISES, CN_COMMAND, nullptr, nullptr));
}

TEST_F(LinksAndHelpTest, AStartedProgramMinimizesTheFrame)
{
    EXPECT_FALSE(links.StartProgram(""));
    EXPECT_TRUE(host.steps.empty());
    folder.Write("TOOL", "");
    EXPECT_TRUE(links.StartProgram("TOOL.EXE", {"one"}));
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].kind, "program");
    EXPECT_EQ(shell.requests[0].arguments, std::vector<std::string>{"one"});
    EXPECT_EQ(host.steps, std::vector<std::string>{"minimize"});
    shell.answer = false;
    EXPECT_FALSE(links.StartProgram("TOOL.EXE"));
    EXPECT_EQ(host.steps, std::vector<std::string>{"minimize"});
}

}  // namespace
