// The title session without an application or a frame: the document's open and close with the
// application's share on a fake host, the open and give-up through fake frame steps, the order of
// the open and the close on a fake frame's window work, the one entry, and the command line's title
// found in a catalogue.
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

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Steps = std::vector<std::string>;

// The application's side: what the session told it, with the current title code at each step.
class FakeDocumentHost : public TitleDocumentHost {
public:
    // Both fakes keep a plain ordered log, so a test compares the whole sequence at once and an
    // extra, absent or misplaced step fails it.
    Steps steps;

    void TitleDocumentOpening(const std::string& path) override
    {
        // The code is read from the global at the moment of the call, so the log shows whether the
        // session changes it before or after telling the host.
        steps.push_back("opening " + path + " code '" + GetCurrentTitleCode() + "'");
    }
    void TitleDocumentOpened(const QVDoc& document) override
    {
        // The item is read from the document passed in, which shows that the first word is already
        // current when the host hears of the open.
        steps.push_back("opened code '" + GetCurrentTitleCode() + "' item " +
                        std::to_string(document.GetCurrentItem().mItem));
    }
    void TitleDocumentClosing() override { steps.push_back("closing"); }
};

// The frame's side: the steps it was asked to run.
class FakeOpenSteps : public TitleOpenSteps {
public:
    Steps steps;
    // Any value other than 0 would do: LocateMedia gives 0 when no steps are set, so the test can
    // tell a real answer from none.
    int mediaAnswer = 2001;

    void StartTitleOpen(const std::string& path) override { steps.push_back("open " + path); }
    void LeaveTitleForSelection() override { steps.push_back("give up"); }
    int PromptForTitleMedia(int mode) override
    {
        steps.push_back("media " + std::to_string(mode));
        return mediaAnswer;
    }
};

// Gives each test a fresh session with a document made but not opened, a fake host and a temporary
// folder. The conversion list is built once for the suite, and the current title code is global,
// so it is cleared on both sides of a test.
class TitleSessionTest : public ::testing::Test {
protected:
    // The script conversion list through which the document reads the titles' text.
    static void SetUpTestSuite() { qvdata_test::BuildConversionList(sFonts); }
    // The list and the font provider are process-wide and would otherwise outlast the suite. The
    // list goes first, while the provider is still set.
    static void TearDownTestSuite()
    {
        DestroyDefaultConversionList();
        platform::SetFontProvider(nullptr);
    }
    void SetUp() override
    {
        // The tests expect code '' in the first step, so a code left by an earlier test would
        // break them.
        SetCurrentTitleCode("");
        session.SetDocumentHost(&host);
        // OpenDocument returns false for a session without a document, so it has to be made here.
        session.CreateDocument(false);
    }
    void TearDown() override
    {
        // Closing reports to the document host, so it is done while that host is still alive. In
        // the derived fixture the host is a member that is destroyed before the session.
        session.CloseDocument();
        SetCurrentTitleCode("");
    }

    // A title of two segments written as `name` in the test's folder; its path.
    std::string WriteTitle(const std::string& name)
    {
        // Two segments of one word each are enough for a title with a first valid item to open on.
        const std::string description = "version 3\nlanguage \"English\"\ntarget \"English\"\n"
                                        "segment \"s\"\nword \"one\" form \"one\"\n"
                                        "segment \"s\"\nword \"two\" form \"two\"\n";
        const std::string path = folder / name;
        // The text is parsed into a description and then encoded to the bytes of a title file, so
        // the tests need no stored sample title.
        const std::vector<uint8_t> bytes = titlewriter::WriteTitle(titlewriter::ParseDescription(description));
        // Binary mode keeps newline bytes in the title from being translated on Windows. The
        // stream is a temporary, so the file is flushed and closed at the end of this statement
        // and can be opened straight away.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Static because SetUpTestSuite has no fixture object, and the list built with it serves all
    // tests of the suite.
    static inline FakeFontProvider sFonts;
    testsupport::TempFolder folder;
    FakeDocumentHost host;
    // Declared last so that it is destroyed first, before the host it points to and the folder
    // that holds its title file.
    TitleSession session;
};

TEST_F(TitleSessionTest, TheDocumentOpensOnItsFirstWordWithTheLearnersShareAround)
{
    // The lower-case name shows the upper-casing: the stem fe01demo becomes the code FE01DEMO.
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
    // Drops the steps of the first open, so the three counted below are closing, opening and
    // opened for the second title.
    host.steps.clear();
    ASSERT_TRUE(session.OpenDocument(second));
    ASSERT_EQ(host.steps.size(), 3u);
    EXPECT_EQ(host.steps[0], "closing");
    // The first title set the code to A. The empty code here shows that the close cleared it
    // before the second title was announced.
    EXPECT_EQ(host.steps[1], "opening " + second + " code ''");
    EXPECT_EQ(GetCurrentTitleCode(), "B");

    host.steps.clear();
    session.CloseDocument();
    // The repeated close is deliberate: it must not tell the host a second time.
    session.CloseDocument();
    EXPECT_EQ(host.steps, (Steps{"closing"})) << "a closed session has nothing to save";
    EXPECT_FALSE(session.IsOpen());
    EXPECT_EQ(session.TitleLanguage(), -1);
}

TEST_F(TitleSessionTest, ATitleThatDoesNotOpenLeavesTheSessionClosed)
{
    const std::string path = folder / "NOTATITLE.QV6";
    std::ofstream(path) << "not a title";
    // Starts as true so that the test passes only if the open itself returns false or throws. Both
    // count as a refusal.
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
    // Searching backwards from position 0 makes this a prefix test: it gives 0 when the step
    // starts with the text and npos otherwise. With the announcement as the last step, no opened
    // step can have followed.
    EXPECT_EQ(host.steps.back().rfind("opening ", 0), 0u) << "no learner data opens for it";
}

// The frame's window work, written down in one log with the application's share of the document.
class FakeSequenceHost : public TitleSequenceHost, public TitleDocumentHost {
public:
    // The session is kept so that a step can record whether the title was still open when it ran.
    explicit FakeSequenceHost(TitleSession& session) : mSession(session) {}

    Steps steps;
    // When false, Open returns before its first step, so even the wait cursor stays untouched.
    bool canOpen = true;
    // With an open server, an entry marked as on the web is downloaded, and one that is not is
    // reported to the server before its document opens.
    bool serverOpen = false;
    bool downloads = true;
    bool acceptsLanguage = true;
    // Matters when the media prompt is refused: together with a previousPath it sends the learner
    // back to that title instead of giving up.
    bool onTitleScreen = false;
    std::string previousPath;
    // The first screen PrepareTitle gives; -1 is a refused media prompt.
    int firstView = 3;
    bool prepareThrows = false;

    bool CanOpenTitle() const override { return canOpen; }
    void ShowWaitCursor(bool on) override { Note(on ? "wait" : "wait over"); }
    void ResetWindowsForTitle() override { Note("reset"); }
    bool IsServerOpen() const override { return serverOpen; }
    bool DownloadTitle() override
    {
        Note("download");
        return downloads;
    }
    void TellServerTitle() override { Note("tell server"); }
    // The code is part of the step because the open has by then made the entry's code current,
    // before the new document is announced.
    void StopPreviousTitle() override { Note("stop previous, code " + GetCurrentTitleCode()); }
    void ShowOpenProgress() override { Note("progress"); }
    void HideOpenProgress() override { Note("progress over"); }
    bool AcceptTranslationLanguage() override
    {
        Note("language");
        return acceptsLanguage;
    }
    void EndOpen() override { Note("end open"); }
    void ShowProgramCaption() override { Note("caption"); }
    bool IsOnTitleScreen() const override { return onTitleScreen; }
    std::string PreviousTitlePath() const override { return previousPath; }
    void TakeOpenDocument() override { Note("take document"); }
    int PrepareTitle(const std::string&) override
    {
        // Noted before the throw, so the log shows that the failure came from this step.
        Note("prepare");
        if (prepareThrows)
            throw std::runtime_error("unreadable");
        return firstView;
    }
    void ShowOpenedTitle(int viewId) override { Note("show " + std::to_string(viewId)); }
    void StopTitleWindows() override { Note("stop windows"); }
    void ReleaseTitleMedia() override { Note("release media"); }
    // No expected list contains the closed wording, so syncing after the document has closed fails
    // the comparison.
    void SyncListsAtTitleClose() override { Note(mSession.IsOpen() ? "sync lists" : "sync lists, title closed"); }
    void ClearTitlePanels() override { Note("clear panels"); }
    void ForgetTitleMedia() override { Note("forget media"); }
    void ShowTitleSelection() override { Note("title selection"); }

    void TitleDocumentOpening(const std::string&) override { Note("document opening"); }
    void TitleDocumentOpened(const QVDoc&) override { Note("document opened"); }
    void TitleDocumentClosing() override { Note("document closing"); }

private:
    // Window steps and document steps go through here into one list, which is what makes their
    // relative order testable.
    void Note(const std::string& step) { steps.push_back(step); }
    TitleSession& mSession;
};

// Concatenates the parts in order, so the expected logs can share common stretches: {a} and {b, c}
// give {a, b, c}.
Steps Joined(std::initializer_list<Steps> parts)
{
    Steps all;
    for (const Steps& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Runs the session's sequence against one fake that is both window host and document host. The
// base fixture's host is replaced and hears nothing in these tests.
class TitleOpenSequenceTest : public TitleSessionTest {
protected:
    void SetUp() override
    {
        // The base comes first because it sets its own document host, which the next line has to
        // override.
        TitleSessionTest::SetUp();
        session.SetDocumentHost(&frame);
        session.SetOpenSteps(&frameSteps);
        session.Sequence().SetHost(&frame);
        // Differs from the code T of the file these tests open, so the log tells the entry's code
        // from the file's.
        session.Entry().SetTitleCode("ENTRY");
    }
    void TearDown() override
    {
        // The session belongs to the base fixture and outlives frame and frameSteps, so it must
        // let go of them here. The base teardown runs last because its close still reports to
        // frame.
        session.Sequence().SetHost(nullptr);
        session.SetOpenSteps(nullptr);
        TitleSessionTest::TearDown();
    }

    FakeSequenceHost frame{session};
    FakeOpenSteps frameSteps;
};

// Giving up: the title's windows stopped, the session closed (an open title's lists synced while
// it is still open, its panels cleared, its document closed), then the title selection.
const Steps kGiveUpOpenTitle = {"stop windows",     "release media",   "sync lists", "clear panels",
                                "document closing", "forget media",    "wait",       "stop windows",
                                "release media",    "title selection", "wait over"};
// With no open title there are no lists to sync, no panels to clear and no document to close. The
// rest of the sequence is the same.
const Steps kGiveUpClosedTitle = {"stop windows", "release media", "forget media",    "wait",
                                  "stop windows", "release media", "title selection", "wait over"};
// The steps shared by the opens that get as far as the document. The code is still the entry's,
// not the file's.
const Steps kBeforeTheDocument = {"wait", "reset", "stop previous, code ENTRY", "progress", "document opening"};

TEST_F(TitleOpenSequenceTest, EachOpenTakesItsWayByWhatTheDocumentAndTheLearnerSay)
{
    const std::string title = WriteTitle("T.QV6");
    struct Case {
        const char* name;
        // Without one, nothing opens (the document is made at start-up).
        bool document;
        bool acceptsLanguage;
        int firstView;
        Steps steps;
    };
    // The failing cases end in two "wait over" steps because the give-up's own wait cursor is
    // nested in that of the open. Without a document, the give-up also runs without its two
    // "release media" steps.
    const Case cases[] = {
        {"a good open", true, true, 3,
         Joined({kBeforeTheDocument,
                 {"document opened", "language", "caption", "take document", "prepare", "progress over", "show 3",
                  "wait over"}})},
        {"a document that does not open", false, true, 3,
         Joined({kBeforeTheDocument,
                 {"caption", "progress over", "end open", "stop windows", "forget media", "wait", "stop windows",
                  "title selection", "wait over", "wait over"}})},
        {"a refused translation language", true, false, 3,
         Joined({kBeforeTheDocument,
                 {"document opened", "language", "progress over", "end open"},
                 kGiveUpOpenTitle,
                 {"wait over"}})},
        {"a refused media prompt off a title screen", true, true, -1,
         Joined({kBeforeTheDocument,
                 {"document opened", "language", "caption", "take document", "prepare", "progress over", "end open"},
                 kGiveUpOpenTitle,
                 {"wait over"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The title opened by the previous case is closed before the log is cleared, so its
        // closing step does not count towards this case.
        session.CloseDocument();
        if (!c.document)
            session.DestroyDocument();
        frame.steps.clear();
        frame.acceptsLanguage = c.acceptsLanguage;
        frame.firstView = c.firstView;
        // A previous title is on offer in all cases, yet none reopens it because onTitleScreen
        // stays false. The empty frameSteps below proves it.
        frame.previousPath = "/titles/PREVIOUS.QV6";
        session.Sequence().Open(title);
        EXPECT_EQ(frame.steps, c.steps);
        EXPECT_TRUE(frameSteps.steps.empty()) << "no other title opens";
        // The last step is always "wait over", so the one before it tells the outcome: "show 3"
        // after a good open, and the give-up's own "wait over" after the others.
        EXPECT_EQ(session.IsOpen(), c.steps[c.steps.size() - 2] == "show 3");
        // The case without a document destroyed it, and the next case needs one again.
        session.CreateDocument(false);
    }
}

TEST_F(TitleOpenSequenceTest, ARefusedMediaPromptOnATitleScreenGoesBackToThePreviousTitle)
{
    session.Entry().SetTitleCode("PREVIOUS");
    // Keeps PREVIOUS as the last opened entry. Going back to the previous title has to restore
    // that entry, not just reopen the file.
    session.RememberOpenedEntry();
    session.Entry().SetTitleCode("ENTRY");
    frame.firstView = -1;
    frame.onTitleScreen = true;
    struct Case {
        std::string previousPath;
        Steps reopened;
        const char* entryAfter;
        // The frame's steps after the prompt was refused.
        Steps after;
    };
    const Case cases[] = {
        {"/titles/PREVIOUS.QV6", {"open /titles/PREVIOUS.QV6"}, "PREVIOUS", {"end open", "wait over"}},
        // Without a previous title the new one is given up.
        {"", {}, "ENTRY", Joined({{"end open"}, kGiveUpOpenTitle, {"wait over"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previousPath);
        // The first case leaves PREVIOUS as the entry, so it is set again for the second.
        session.Entry().SetTitleCode("ENTRY");
        frame.steps.clear();
        frameSteps.steps.clear();
        frame.previousPath = c.previousPath;
        session.Sequence().Open(WriteTitle("T.QV6"));
        EXPECT_EQ(frameSteps.steps, c.reopened);
        EXPECT_STREQ(session.Entry().mTitleCode, c.entryAfter);
        const auto prompt = std::find(frame.steps.begin(), frame.steps.end(), "progress over");
        // An assertion, not an expectation: stepping past the end iterator below would be
        // undefined.
        ASSERT_NE(prompt, frame.steps.end());
        EXPECT_EQ(Steps(prompt + 1, frame.steps.end()), c.after);
        // Going back only asks the frame to open the other title, which the fake merely logs, so
        // the refused title is still open here.
        session.CloseDocument();
    }
}

TEST_F(TitleOpenSequenceTest, AWebCatalogueTitleWaitsForItsDownload)
{
    session.Entry().TitleIsOnWeb = true;
    frame.serverOpen = true;
    for (const bool downloads : {true, false}) {
        SCOPED_TRACE(downloads);
        frame.steps.clear();
        frame.downloads = downloads;
        // The path need not exist, because neither outcome of the download gets as far as opening
        // the document.
        session.Sequence().Open("/titles/T.QV6");
        // A finished download also ends this open without a document. A failed one gives the title
        // up before "end open", while a refused language or media prompt gives up after it.
        const Steps tail =
            downloads ? Steps{"end open", "wait over"} : Joined({kGiveUpClosedTitle, {"end open", "wait over"}});
        EXPECT_EQ(frame.steps, Joined({{"wait", "reset", "download"}, tail}));
        EXPECT_FALSE(session.IsOpen());
    }
    // Once it is stored, the server is told the title and the document opens.
    session.Entry().TitleIsOnWeb = false;
    frame.steps.clear();
    session.Sequence().Open(WriteTitle("T.QV6"));
    ASSERT_GE(frame.steps.size(), 3u);
    // Follows "wait" and "reset", in the place where "download" stood while the entry was marked
    // as on the web.
    EXPECT_EQ(frame.steps[2], "tell server");
    EXPECT_TRUE(session.IsOpen());
}

TEST_F(TitleOpenSequenceTest, AFailingStepTakesDownTheProgressAndTheWaitCursor)
{
    // The reader's failure, and a window's while the title is prepared.
    EXPECT_THROW(session.Sequence().Open(folder / "MISSING.QV6"), std::exception);
    // The reader threw inside the document's open, so there is no "document opened" and no "end
    // open", but the progress and the wait cursor are still taken down.
    EXPECT_EQ(frame.steps, Joined({kBeforeTheDocument, {"progress over", "wait over"}}));
    EXPECT_FALSE(session.IsOpen());

    frame.steps.clear();
    frame.prepareThrows = true;
    EXPECT_THROW(session.Sequence().Open(WriteTitle("T.QV6")), std::runtime_error);
    ASSERT_GE(frame.steps.size(), 3u);
    EXPECT_EQ(Steps(frame.steps.end() - 3, frame.steps.end()), (Steps{"prepare", "progress over", "wait over"}));
    EXPECT_TRUE(session.IsOpen()) << "the frame's open drops the unreadable title";

    // A half open title that failed is closed without asking it for its lists, then given up.
    frame.steps.clear();
    session.Sequence().DropUnreadable();
    // The document is closed first, so the give-up that follows finds no open title and takes its
    // shorter form.
    EXPECT_EQ(frame.steps, Joined({{"clear panels", "document closing"}, kGiveUpClosedTitle}));
    EXPECT_FALSE(session.IsOpen());
}

TEST_F(TitleOpenSequenceTest, LeavingAnOpenTitleSyncsItsListsBeforeTheDocumentCloses)
{
    // Opened through the session and not the sequence, so the log holds just the document's two
    // steps, which are cleared next.
    ASSERT_TRUE(session.OpenDocument(WriteTitle("T.QV6")));
    frame.steps.clear();
    session.Sequence().GiveUp();
    EXPECT_EQ(frame.steps, kGiveUpOpenTitle);
    EXPECT_FALSE(session.IsOpen());
}

TEST_F(TitleOpenSequenceTest, WithoutAnApplicationOrAFrameNothingOpensOrCloses)
{
    frame.canOpen = false;
    session.Sequence().Open(WriteTitle("T.QV6"));
    EXPECT_TRUE(frame.steps.empty());
    EXPECT_FALSE(session.IsOpen());

    ASSERT_TRUE(session.OpenDocument(WriteTitle("T.QV6")));
    frame.steps.clear();
    // Only the window host is taken away. The document host is still frame, so a close would show
    // up in the log, and its emptiness proves that the document was left alone.
    session.Sequence().SetHost(nullptr);
    session.Sequence().GiveUp();
    session.Sequence().DropUnreadable();
    EXPECT_TRUE(frame.steps.empty());
    EXPECT_TRUE(session.IsOpen());
}

TEST(TitleSessionAlone, WithoutADocumentOrAFrameNothingOpens)
{
    // A bare session, without the fixture's document, hosts or steps.
    TitleSession session;
    EXPECT_EQ(session.Document(), nullptr);
    // The refusal is a plain false and not a reader's error, although the file does not exist.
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
    // The frame's answer comes back unchanged.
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
    // Takes a copy: changing the entry afterwards leaves the remembered one at A.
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
    // The stem runs from the last slash or backslash to the last dot after it: /titles/a.b.qv6
    // gives a.b and so A.B. The dot in /titles.d/name belongs to a folder, so the whole of name is
    // kept. An empty path gives an empty code.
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
        // The character after the comma, not its number: ",5" gives '5'. Zero means that no view
        // was named, also when the comma stands alone.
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
    // One code in each case, while the command line below uses upper case, so an exact comparison
    // would not find fe01demo.
    for (const char* code : {"FE01AAA", "fe01demo"}) {
        entries.push_back(std::make_unique<CTitleListItem>());
        entries.back()->SetTitleCode(code);
    }
    // The entries are moved into the catalogue, so the vector must not be used after this.
    catalogue.InsertAllSorted(std::move(entries));

    TitleSession session;
    session.SetCommandLineTitle("/titles/FE01DEMO.QV6,4");
    // Has to follow SetCommandLineTitle, whose path gives the code FE01DEMO to look for.
    session.FindCommandLineEntry(catalogue);
    ASSERT_NE(session.CommandLineEntry(), nullptr);
    EXPECT_STREQ(session.CommandLineEntry()->mTitleCode, "fe01demo");
    // The view code after the comma is handed on to the entry that was found.
    EXPECT_EQ(session.CommandLineEntry()->UseView, '4');

    // A command line of no catalogued title, or of none, finds nothing, and forgets what it found.
    for (const char* argument : {"/titles/FE99NONE.QV6", ""}) {
        session.SetCommandLineTitle(argument);
        session.FindCommandLineEntry(catalogue);
        EXPECT_EQ(session.CommandLineEntry(), nullptr) << argument;
    }
}

}  // namespace
