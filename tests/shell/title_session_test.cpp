// The title session without an application or a frame: the document's open and close with the
// application's share on a fake host, the open and give-up through fake frame steps, the one
// entry, and the command line's title found in a catalogue.
#include "QVData/CTitleListItem.h"
#include "QVData/QVDoc.h"
#include "QVData/TitleList.h"
#include "foundation/AppGlobals.h"
#include "shell/TitleSession.h"
#include "tests/QVData/ConversionListSetup.h"
#include "tests/support/TempFolder.h"
#include "tools/titlewriter/TitleDescription.h"
#include "tools/titlewriter/TitleWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Steps = std::vector<std::string>;

// The application's side: what the session told it, with the current title code at each step.
class FakeDocumentHost : public TitleDocumentHost {
public:
    Steps steps;

    void TitleDocumentOpening(const std::string& path) override
    {
        steps.push_back("opening " + path + " code '" + GetCurrentTitleCode() + "'");
    }
    void TitleDocumentOpened(const QVDoc& document) override
    {
        steps.push_back("opened code '" + GetCurrentTitleCode() + "' item " +
                        std::to_string(document.GetCurrentItem().mItem));
    }
    void TitleDocumentClosing() override { steps.push_back("closing"); }
};

// The frame's side: the steps it was asked to run.
class FakeOpenSteps : public TitleOpenSteps {
public:
    Steps steps;
    int mediaAnswer = 2001;

    void StartTitleOpen(const std::string& path) override { steps.push_back("open " + path); }
    void LeaveTitleForSelection() override { steps.push_back("give up"); }
    int PromptForTitleMedia(int mode) override
    {
        steps.push_back("media " + std::to_string(mode));
        return mediaAnswer;
    }
};

class TitleSessionTest : public ::testing::Test {
protected:
    // The script conversion list through which the document reads the titles' text.
    static void SetUpTestSuite() { qvdata_test::BuildConversionList(sFonts); }
    static void TearDownTestSuite()
    {
        DestroyDefaultConversionList();
        platform::SetFontProvider(nullptr);
    }
    void SetUp() override
    {
        SetCurrentTitleCode("");
        session.SetDocumentHost(&host);
        session.CreateDocument(false);
    }
    void TearDown() override
    {
        session.CloseDocument();
        SetCurrentTitleCode("");
    }

    // A title of two segments written as `name` in the test's folder; its path.
    std::string WriteTitle(const std::string& name)
    {
        const std::string description = "version 3\nlanguage \"English\"\ntarget \"English\"\n"
                                        "segment \"s\"\nword \"one\" form \"one\"\n"
                                        "segment \"s\"\nword \"two\" form \"two\"\n";
        const std::string path = folder / name;
        const std::vector<uint8_t> bytes = titlewriter::WriteTitle(titlewriter::ParseDescription(description));
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static inline FakeFontProvider sFonts;
    testsupport::TempFolder folder;
    FakeDocumentHost host;
    TitleSession session;
};

TEST_F(TitleSessionTest, TheDocumentOpensOnItsFirstWordWithTheLearnersShareAround)
{
    const std::string path = WriteTitle("fe01demo.qv6");
    ASSERT_TRUE(session.OpenDocument(path));
    EXPECT_TRUE(session.IsOpen());
    EXPECT_EQ(GetCurrentTitleCode(), "FE01DEMO");
    const int first = session.Document()->GetFirstValidItem();
    EXPECT_EQ(session.Document()->GetCurrentItem().mItem, first);
    EXPECT_EQ(session.TitleLanguage(), session.Document()->GetTitleLanguage());
    // The learner's share is told before the open with no title code, and after it with the new one.
    EXPECT_EQ(host.steps,
              (Steps{"opening " + path + " code ''", "opened code 'FE01DEMO' item " + std::to_string(first)}));
}

TEST_F(TitleSessionTest, OpeningAnotherTitleClosesTheFirstAfterSavingTheLearnersState)
{
    const std::string first = WriteTitle("a.qv6");
    const std::string second = WriteTitle("b.qv6");
    ASSERT_TRUE(session.OpenDocument(first));
    host.steps.clear();
    ASSERT_TRUE(session.OpenDocument(second));
    ASSERT_EQ(host.steps.size(), 3u);
    EXPECT_EQ(host.steps[0], "closing");
    EXPECT_EQ(host.steps[1], "opening " + second + " code ''");
    EXPECT_EQ(GetCurrentTitleCode(), "B");

    host.steps.clear();
    session.CloseDocument();
    session.CloseDocument();
    EXPECT_EQ(host.steps, (Steps{"closing"})) << "a closed session has nothing to save";
    EXPECT_FALSE(session.IsOpen());
    EXPECT_EQ(session.TitleLanguage(), -1);
}

TEST_F(TitleSessionTest, ATitleThatDoesNotOpenLeavesTheSessionClosed)
{
    const std::string path = folder / "NOTATITLE.QV6";
    std::ofstream(path) << "not a title";
    bool opened = true;
    try {
        opened = session.OpenDocument(path);
    } catch (const std::exception&) {
        // The reader's errors go to the frame's open, which tells the learner.
        opened = false;
    }
    EXPECT_FALSE(opened);
    EXPECT_FALSE(session.IsOpen());
    EXPECT_EQ(session.TitleLanguage(), -1);
    ASSERT_FALSE(host.steps.empty());
    EXPECT_EQ(host.steps.back().rfind("opening ", 0), 0u) << "no learner data opens for it";
}

TEST(TitleSessionAlone, WithoutADocumentOrAFrameNothingOpens)
{
    TitleSession session;
    EXPECT_EQ(session.Document(), nullptr);
    EXPECT_FALSE(session.OpenDocument("/nowhere/T.QV6"));
    EXPECT_FALSE(session.IsOpen());
    session.CloseDocument();
    session.Open("/nowhere/T.QV6");
    session.GiveUp();
    EXPECT_EQ(session.LocateMedia(1), 0);
}

TEST(TitleSessionAlone, TheOpenTheGiveUpAndTheMediaPromptAreTheFramesSteps)
{
    TitleSession session;
    FakeOpenSteps steps;
    session.SetOpenSteps(&steps);
    session.Open("/titles/T.QV6");
    EXPECT_EQ(session.LocateMedia(3), 2001);
    session.GiveUp();
    EXPECT_EQ(steps.steps, (Steps{"open /titles/T.QV6", "media 3", "give up"}));
    session.SetOpenSteps(nullptr);
    session.Open("/titles/T.QV6");
    EXPECT_EQ(steps.steps.size(), 3u) << "a frame that went is not asked";
}

TEST(TitleSessionAlone, TheLastOpenedEntryIsTheEntryWhenItWasRemembered)
{
    TitleSession session;
    session.Entry().SetTitleCode("A");
    session.RememberOpenedEntry();
    session.Entry().SetTitleCode("B");
    EXPECT_STREQ(session.LastOpenedEntry().mTitleCode, "A");
    EXPECT_STREQ(session.Entry().mTitleCode, "B");
}

TEST(TitleSessionAlone, ATitleCodeIsTheUpperCasedStemOfTheFileName)
{
    struct Case {
        const char* path;
        const char* code;
    };
    for (const Case& c :
         {Case{"C:\\Titles\\fe01demo.qv6", "FE01DEMO"}, Case{"/titles/fe01demo.QV4", "FE01DEMO"},
          Case{"/titles/a.b.qv6", "A.B"}, Case{"NAME", "NAME"}, Case{"/titles.d/name", "NAME"}, Case{"", ""}})
        EXPECT_EQ(TitleSession::TitleCodeOf(c.path), c.code) << c.path;
}

TEST(TitleSessionAlone, TheCommandLineNamesAFileAndAViewCode)
{
    struct Case {
        const char* argument;
        const char* path;
        char viewCode;
    };
    for (const Case& c : {Case{"FE01DEMO.QV6", "FE01DEMO.QV6", 0}, Case{"FE01DEMO.QV6,", "FE01DEMO.QV6", 0},
                          Case{"/t/fe01demo.qv6,5", "/t/fe01demo.qv6", '5'}, Case{"", "", 0}}) {
        TitleSession session;
        session.SetCommandLineTitle(c.argument);
        EXPECT_EQ(session.CommandLinePath(), c.path) << c.argument;
        EXPECT_EQ(session.CommandLineViewCode(), c.viewCode) << c.argument;
    }
}

TEST(TitleSessionAlone, TheCommandLinesEntryIsFoundInTheCatalogueInAnyCase)
{
    TitleList catalogue;
    std::vector<std::unique_ptr<CTitleListItem>> entries;
    for (const char* code : {"FE01AAA", "fe01demo"}) {
        entries.push_back(std::make_unique<CTitleListItem>());
        entries.back()->SetTitleCode(code);
    }
    catalogue.InsertAllSorted(std::move(entries));

    TitleSession session;
    session.SetCommandLineTitle("/titles/FE01DEMO.QV6,4");
    session.FindCommandLineEntry(catalogue);
    ASSERT_NE(session.CommandLineEntry(), nullptr);
    EXPECT_STREQ(session.CommandLineEntry()->mTitleCode, "fe01demo");
    EXPECT_EQ(session.CommandLineEntry()->UseView, '4');

    // A command line of no catalogued title, or of none, finds nothing, and forgets what it found.
    for (const char* argument : {"/titles/FE99NONE.QV6", ""}) {
        session.SetCommandLineTitle(argument);
        session.FindCommandLineEntry(catalogue);
        EXPECT_EQ(session.CommandLineEntry(), nullptr) << argument;
    }
}

}  // namespace
