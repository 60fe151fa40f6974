// The searches on a fake host, without a frame: a search by text or word form goes to the word found
// and keeps its text for the repeats, a search that finds nothing says so, a cancelled dialog
// changes nothing, the repeats run only after a search of the open title, going to a segment goes
// to its word, and the grammar search without grammar topics says there are none. The dialogs run
// on the English module's templates and are answered through the dialog script.
#include "QVData/QVDoc.h"
#include "foundation/AppGlobals.h"
#include "foundation/UnicodeString.h"
#include "messages/ListMessages.h"
#include "platform/controls/UserInput.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/WndClass.h"
#include "shell/ResourceText.h"
#include "shell/TitleSearch.h"
#include "shell/dialogs/FindTextDlg.h"
#include "ui/UnicodeEdit.h"
#include "shell/resource.h"
#include "tests/QVData/ConversionListEnvironment.h"
#include "tests/shell/EnglishModule.h"
#include "tests/shell/FakeTitleSession.h"
#include "tests/support/RecordingWnd.h"
#include "tests/support/TempFolder.h"
#include "tools/titlewriter/TitleDescription.h"
#include "tools/titlewriter/TitleWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::DialogScript;

// The frame's side: its window takes WM_GOTO_ITEM as the frame does (the word becomes the
// document's current one); the other requests are recorded.
class FakeHost : public TitleSearchHost {
public:
    std::vector<std::string> steps;
    std::vector<testsupport::Sent> log;
    testsupport::RecordingWnd window;
    testsupport::FakeTitleSession title;

    FakeHost()
    {
        title.session.CreateDocument(false);
        window.log = &log;
        window.watched = {WM_GOTO_ITEM};
        window.onMessage = [this](UINT message, WPARAM wParam, LPARAM) {
            if (message == WM_GOTO_ITEM && title.session.Document())
                title.session.Document()->SetCurrentItem(static_cast<int32_t>(wParam));
        };
        window.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, CRect(0, 0, 400, 300), HWND(), 0);
    }
    ~FakeHost() override { window.DestroyWindow(); }

    CWnd* FrameWindow() override { return &window; }
    TitleSession& GetTitleSession() override { return title.session; }
    CWnd* GetGrammarHelp() const override { return nullptr; }
    void StopPlayback(bool) override { steps.push_back("stop"); }
    void RestoreFocus() override { steps.push_back("focus"); }
    void MakeWordCurrent(int item) override
    {
        steps.push_back("word " + std::to_string(item));
        title.session.Document()->SetCurrentItem(item);
    }
    void EnableRepeatSearch() override { steps.push_back("repeat on"); }
};

class TitleSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::MessageBoxScript::Start();
        // Three segments: "one two", "three one", "two four", each word its own form.
        std::string description = "version 3\nlanguage \"English\"\ntarget \"English\"\n";
        for (const auto& [first, second] : {std::pair{"one", "two"}, {"three", "one"}, {"two", "four"}})
            description += std::string("segment \"s\"\nword \"") + first + "\" form \"" + first + "\"\nspace\nword \"" +
                           second + "\" form \"" + second + "\"\n";
        const std::string path = folder / "T.QV6";
        const std::vector<uint8_t> bytes = titlewriter::WriteTitle(titlewriter::ParseDescription(description));
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The session opens the title on its first word.
        ASSERT_TRUE(host.title.session.OpenDocument(path));
    }
    void TearDown() override
    {
        host.title.session.CloseDocument();
        SetCurrentTitleCode("");
        platform::MessageBoxScript::Stop();
    }

    // The word `offset` (from 0) of segment `segment` (from 0).
    int Word(int segment, int offset) { return doc.GetWordFromSegmentAndOffset(segment, offset); }
    int Current()
    {
        int32_t current = -1;
        int32_t first = -1;
        doc.CheckCurrentItem(current, first);
        return current;
    }
    // The learner types `text` into the find dialog and confirms it.
    static void AnswerFind(const std::u16string& text)
    {
        DialogScript::Add({[text](CDialog& dialog) {
            dynamic_cast<FindTextDlg&>(dialog).GetEdit()->SetText(text.c_str());
            platform::ClickDialogButton(dialog, IDOK);
        }});
    }
    bool Command(UINT id)
    {
        host.steps.clear();
        host.log.clear();
        return search.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE;
    }
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> texts;
        for (const platform::ShownMessageBox& box : platform::MessageBoxScript::Shown())
            texts.push_back(box.text);
        return texts;
    }

    testsupport::TempFolder folder;
    FakeHost host;
    QVDoc& doc = *host.title.session.Document();
    TitleSearch search{host};
};

TEST_F(TitleSearchTest, ASearchGoesToTheWordFoundAndKeepsItsTextApartFromTheOtherKind)
{
    struct Case {
        UINT command;
        std::u16string text;
        int found;  // -1: nothing found
        std::u16string keptText;
        std::u16string keptForm;
    };
    // From the first word: "two" is the second word; "three" then; no word is "five".
    for (const Case& c :
         {Case{ID_FIND_TEXT, u"two", 1, u"two", u""}, Case{ID_FIND_WORD_FORM, u"three", 2, u"two", u"three"},
          Case{ID_FIND_TEXT, u"five", -1, u"five", u"three"}}) {
        platform::MessageBoxScript::Start();
        AnswerFind(c.text);
        const int before = Current();
        ASSERT_TRUE(Command(c.command));
        ASSERT_EQ(DialogScript::Shown().size(), 1u);
        EXPECT_EQ(DialogScript::Shown()[0].templateId, static_cast<UINT>(IDD_FIND_TEXT));
        EXPECT_TRUE(search.IsSearchDone());
        EXPECT_EQ(host.steps, std::vector<std::string>{"repeat on"});
        if (c.found >= 0) {
            const int word = c.found == 1 ? Word(0, 1) : Word(1, 0);
            EXPECT_EQ(host.window.Messages(), std::vector<UINT>(1, WM_GOTO_ITEM)) << static_cast<int>(c.command);
            EXPECT_EQ(Current(), word);
            EXPECT_TRUE(Boxes().empty());
        } else {
            EXPECT_EQ(Current(), before);
            EXPECT_EQ(Boxes(), std::vector<std::string>{ResourceText(IDS_TEXT_NOT_FOUND)});
        }
        EXPECT_EQ(search.GetSearchText(), UnicodeString(c.keptText.c_str()));
        EXPECT_EQ(search.GetFormText(), UnicodeString(c.keptForm.c_str()));
    }
}

TEST_F(TitleSearchTest, ACancelledFindChangesNothing)
{
    DialogScript::AddAnswer(IDCANCEL);
    ASSERT_TRUE(Command(ID_FIND_TEXT));
    EXPECT_FALSE(search.IsSearchDone());
    EXPECT_TRUE(host.steps.empty());
    EXPECT_TRUE(host.window.Messages().empty());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Current(), Word(0, 0));
}

TEST_F(TitleSearchTest, TheRepeatsFollowTheLastSearchOfTheOpenTitleOnly)
{
    // Before any search the repeats do nothing.
    ASSERT_TRUE(Command(ID_FIND_AGAIN));
    EXPECT_TRUE(host.steps.empty());

    AnswerFind(u"one");
    ASSERT_TRUE(Command(ID_FIND_TEXT));
    ASSERT_EQ(Current(), Word(1, 1));

    // Both ways the search goes round the title to the other "one".
    ASSERT_TRUE(Command(ID_FIND_AGAIN));
    EXPECT_EQ(host.steps, (std::vector<std::string>{"stop", "word " + std::to_string(Word(0, 0)), "focus"}));
    ASSERT_TRUE(Command(ID_FIND_PREVIOUS));
    EXPECT_EQ(host.steps, (std::vector<std::string>{"stop", "word " + std::to_string(Word(1, 1)), "focus"}));
    EXPECT_TRUE(Boxes().empty());

    // The only "four" has no other: the repeat says so and stays.
    AnswerFind(u"four");
    ASSERT_TRUE(Command(ID_FIND_TEXT));
    ASSERT_EQ(Current(), Word(2, 1));
    ASSERT_TRUE(Command(ID_FIND_AGAIN));
    EXPECT_EQ(host.steps, (std::vector<std::string>{"stop", "focus"}));
    EXPECT_EQ(Boxes(), std::vector<std::string>{ResourceText(IDS_TEXT_NOT_FOUND)});
    EXPECT_EQ(Current(), Word(2, 1));

    // A title that opens forgets the search; so does a closed title.
    search.ForgetSearch();
    ASSERT_TRUE(Command(ID_FIND_AGAIN));
    EXPECT_TRUE(host.steps.empty());
    AnswerFind(u"two");
    ASSERT_TRUE(Command(ID_FIND_TEXT));
    host.title.session.CloseDocument();
    ASSERT_TRUE(Command(ID_FIND_AGAIN));
    EXPECT_TRUE(host.steps.empty());
}

TEST_F(TitleSearchTest, GoingToASegmentGoesToItsWord)
{
    DialogScript::Add({[](CDialog& dialog) {
        platform::TypeText(dialog, IDC_GOTO_SEGMENT, "3");
        platform::TypeText(dialog, IDC_GOTO_WORD, "2");
        platform::ClickDialogButton(dialog, IDOK);
    }});
    ASSERT_TRUE(Command(ID_GO_TO_SEGMENT_MENU));
    ASSERT_EQ(DialogScript::Shown().size(), 1u);
    EXPECT_EQ(DialogScript::Shown()[0].templateId, static_cast<UINT>(IDD_GO_TO_SEGMENT));
    EXPECT_EQ(Current(), Word(2, 1));

    DialogScript::AddAnswer(IDCANCEL);
    EXPECT_EQ(search.ChooseSegmentWord(), -1);
    EXPECT_EQ(Current(), Word(2, 1));

    // Without a title there is no dialog.
    host.title.session.DestroyDocument();
    EXPECT_EQ(search.ChooseSegmentWord(), -1);
    EXPECT_EQ(DialogScript::Shown().size(), 2u);
}

TEST_F(TitleSearchTest, TheGrammarSearchWithoutTopicsSaysThereAreNone)
{
    ASSERT_TRUE(Command(ID_FIND_GRAMMAR));
    EXPECT_EQ(Boxes(), std::vector<std::string>{ResourceText(IDS_NO_CATEGORIES)});
    EXPECT_TRUE(DialogScript::Shown().empty());
    EXPECT_EQ(host.steps, (std::vector<std::string>{"stop", "focus"}));
    EXPECT_FALSE(search.IsSearchDone());
}

}  // namespace
