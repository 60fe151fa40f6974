// The title selection screen without a frame: the learner's last title
// preselected and scrolled into view, the warnings when nothing is selected,
// entries that do not exist, the reference page and its descriptions, opening
// reference tools by index and by double click.
#include "screens/TitleSelViewV2.h"

#include "TitleSelTestSupport.h"
#include "learner/LearnerProfile.h"
#include "foundation/IniFile.h"
#include "platform/fs/Paths.h"
#include "platform/shell/ShellService.h"
#include "platform/ui/MessageBox.h"
#include "screens/IntroPopupDlg.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/WndClass.h"
#include "screens/ReferenceList.h"
#include "screens/TitleDisplayWnd.h"
#include "screens/TitleSelIds.h"
#include "screens/TitleSelWnd.h"
#include "shell/KestrelApp.h"
#include "shell/resource.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/support/AppFrame.h"
#include "ui/UnicodeStatic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using titleseltest::MakeEntry;

// Runs the screen without its real frame: a recording top window is the parent and AppFrame stands
// in for the shared windows. Whatever a page should list (titles, help files, a server list) is
// put in place before that page opens, because the tests then check what the page made of it.
class TitleSelectionTest : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The shared view state is static and SetSharedWindows below stores this fixture's own
        // frame in it, so it is reset before a test and again in TearDown; otherwise the next test
        // could meet a frame that no longer exists.
        CKestrelView::ResetSharedState();
        platform::MessageBoxScript::Start();
        platform::ClearHelpCalls();
        app.SetLearner("DEFAULT");
        main = Top("main", RECT{0, 0, 900, 700});
        app.m_pMainWnd = main;
        CKestrelView::SetSharedWindows(&frame);
    }
    void TearDown() override
    {
        // The view goes while the main window and the shared frame are still set. It is null when
        // a test never called Show or has destroyed its view itself, as the popup test does.
        if (view)
            view->DestroyWindow();
        app.m_pMainWnd = nullptr;
        for (const std::string& file : madeFiles)
            fs::remove(file);
        platform::MessageBoxScript::Stop();
        CKestrelView::ResetSharedState();
        WindowTest::TearDown();
    }
    // Codes stay unique (T0, T1, ...) while the letter in the name wraps after 26: entry 27 has
    // code T27 and the name "Title B".
    void AddTitles(int count)
    {
        for (int i = 0; i < count; ++i)
            app.GetTitles().Append(MakeEntry("T" + std::to_string(i), u"Title " + std::u16string(1, u'A' + i % 26)));
    }
    // A help file of the program folder, removed after the test.
    void AddHelpFile(const std::string& name)
    {
        // The name is joined without a separator, so this relies on GetAppDirectory ending in one.
        const std::string path = GetAppDirectory() + name;
        std::ofstream(path) << "x";
        madeFiles.push_back(path);
    }
    // Creates the view, picks the page, then activates it; the mode comes first so that activation
    // already works on the wanted page. The pump delivers posted messages before the test looks. A
    // failed ASSERT leaves only this helper, not the calling test.
    void Show(int mode)
    {
        view = new TitleSelViewV2;
        ASSERT_TRUE(view->Create(AfxRegisterWndClass(CS_DBLCLKS), "TitleSelView", WS_CHILD | WS_VISIBLE,
                                 RECT{0, 0, 900, 700}, main, VIEW_TITLE_SELECTION));
        view->SendMessage(WM_TITLESEL_SET_MODE, static_cast<WPARAM>(mode), 0);
        view->ActivateScreen();
        platform::PumpMessages();
    }
    // Gives each recorded box as "caption: text", so that one comparison checks the wording, the
    // number and the order of the warnings.
    std::vector<std::string> Warnings() const
    {
        std::vector<std::string> shown;
        for (const auto& box : platform::MessageBoxScript::Shown())
            shown.push_back(box.caption + ": " + box.text);
        return shown;
    }
    std::u16string Description() const
    {
        UnicodeString text;
        view->GetDescription()->GetText(text);
        return std::u16string(text.GetData(), text.GetLength());
    }

    CKestrelApp app;
    // Declared after app because it is built on it; members are destroyed in reverse order, so the
    // frame goes first.
    testsupport::AppFrame frame{app};
    windowtest::RecordingWnd* main = nullptr;
    TitleSelViewV2* view = nullptr;
    std::vector<std::string> madeFiles;
};

TEST_F(TitleSelectionTest, TheLastTitleIsPreselectedAndScrolledIntoView)
{
    AddTitles(40);
    // The profile holds a lower-case code while the catalogue has "T33", so the match must ignore
    // case.
    app.GetLearnerProfile()->SetLastTitle("t33");
    Show(TitleSelViewV2::kLocalTitles);
    EXPECT_EQ(view->GetSelectedEntryIndex(), 33);
    TitleSelWnd* list = view->GetListWindow();
    ASSERT_NE(list->GetSelectedRow(), nullptr);
    EXPECT_STREQ(list->GetSelectedRow()->GetCode(), "T33");
    RECT client;
    list->GetClientRect(&client);
    const RECT& row = list->GetSelectedRow()->GetLayoutRect();
    EXPECT_GT(list->GetScrollOffset(), 0);
    // Row rectangles are in the coordinates of the whole list, not of the visible part, so the
    // offset is added to the client's bottom: with an offset of 500 and a client height of 300, a
    // row is in view down to 800.
    EXPECT_LE(row.bottom, list->GetScrollOffset() + client.bottom);
    EXPECT_STREQ(app.GetTitleSession().Entry().mTitleCode, "T33");
    EXPECT_EQ(view->GetHeading(), "Select a Title");
}

TEST_F(TitleSelectionTest, AnUnlistedLastTitleSelectsTheFirst)
{
    AddTitles(5);
    // The catalogue holds T0 to T4, so nothing matches and the choice falls back to entry 0 rather
    // than to no selection.
    app.GetLearnerProfile()->SetLastTitle("GONE");
    Show(TitleSelViewV2::kLocalTitles);
    EXPECT_EQ(view->GetSelectedEntryIndex(), 0);
    EXPECT_STREQ(view->GetListWindow()->GetSelectedRow()->GetCode(), "T0");
}

TEST_F(TitleSelectionTest, OpeningWithNothingSelectedWarnsByPage)
{
    Show(TitleSelViewV2::kLocalTitles);  // an empty catalogue: no rows
    view->SendMessage(WM_COMMAND, ID_TITLESEL_OPEN, 0);
    // With a tool on the reference page, the second warning comes from the missing selection and
    // not from an empty list.
    AddHelpFile("FREGPRO.HLP");
    view->SendMessage(WM_COMMAND, ID_TAB_REFERENCE_TOOLS, 0);
    EXPECT_EQ(view->GetMode(), TitleSelViewV2::kReferenceTools);
    EXPECT_EQ(view->GetListWindow()->GetSelectedRow(), nullptr);
    // Return takes the same way as the open command, and the wording of the warning follows the
    // page shown at that moment.
    view->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"Meridian Tongues: Please Select a Title",
                                                    "Meridian Tongues: Please Select a Reference"}));
    EXPECT_TRUE(platform::HelpCalls().empty());
}

TEST_F(TitleSelectionTest, AnEntryPastTheListShowsTheNoSuchEntryString)
{
    AddTitles(3);
    Show(TitleSelViewV2::kLocalTitles);
    // Three titles have the indexes 0 to 2, so 3 is the first one past the end. The answer 0 means
    // nothing was opened.
    EXPECT_EQ(view->SendMessage(WM_TITLESEL_OPEN_ENTRY, 3, 0), 0);
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, "There is no such entry in the list.");
    EXPECT_FALSE(view->IsOpening());
}

TEST_F(TitleSelectionTest, TheReferencePageListsDescribesAndOpensTools)
{
    AddHelpFile("FREGPRO.HLP");
    AddHelpFile("FREGRAMR.HLP");
    Show(TitleSelViewV2::kReferenceTools);
    EXPECT_EQ(view->GetMode(), TitleSelViewV2::kReferenceTools);
    EXPECT_EQ(view->GetEntryCount(), 2);
    EXPECT_EQ(view->GetHeading(), "Select a Reference Tool");
    TitleSelWnd* list = view->GetListWindow();
    ASSERT_EQ(list->GetRowCount(),
              3);  // the language's header, then its two help files
    // The message carries the row's id, not its position. Position 0 is the header, so position 2
    // is the second tool.
    list->SendMessage(WM_TITLE_ROW_SELECTED, 0, list->GetRow(2)->GetRowId());
    const std::string expected = reference::DescriptionOf(reference::kGrammarHelp);
    EXPECT_EQ(Description(), std::u16string(expected.begin(), expected.end()));

    // An index of -1 stands for the current selection, here the grammar help picked above; the
    // answer 1 says that it was opened.
    EXPECT_EQ(view->SendMessage(WM_TITLESEL_OPEN_ENTRY, static_cast<WPARAM>(-1), 0),
              1);  // the second
    ASSERT_EQ(platform::HelpCalls().size(), 1u);
    EXPECT_EQ(platform::HelpCalls()[0].file, GetAppDirectory() + "FREGRAMR.HLP");
}

TEST_F(TitleSelectionTest, ADoubleClickOpensOnlyInsideTheList)
{
    AddHelpFile("FREGPRO.HLP");
    Show(TitleSelViewV2::kReferenceTools);
    const RECT& list = view->GetListRect();
    // The height is that of the list but the point lies 20 pixels beyond its right edge, so the
    // horizontal check alone must refuse it.
    view->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(list.right + 20, list.top + 5));
    EXPECT_TRUE(platform::HelpCalls().empty());
    view->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(list.left + 5, list.top + 5));
    ASSERT_EQ(platform::HelpCalls().size(), 1u);
    EXPECT_EQ(platform::HelpCalls()[0].file, GetAppDirectory() + "FREGPRO.HLP");
}

TEST_F(TitleSelectionTest, TheIntroductionPopupOfThePageComesOnceAfterActivation)
{
    int shown = 0;
    // The hook closes the popup from inside, so no test waits for an answer. It captures a local
    // by reference and therefore has to be taken off before the test returns.
    IntroPopupDlg::SetAnswerHook([&](IntroPopupDlg& popup) {
        ++shown;
        popup.EndDialog(IDCANCEL);
    });
    // The two flags are set opposite to each other, so the count shows that each page reads its
    // own flag.
    WriteShowPopupFlag("PopupOpening", false);
    WriteShowPopupFlag("PopupReference", true);
    AddHelpFile("FREGPRO.HLP");
    Show(TitleSelViewV2::kLocalTitles);
    platform::AdvanceTime(200);
    EXPECT_EQ(shown, 0);  // the title pages' popup is switched off
    view->DestroyWindow();
    // Cleared so that TearDown does not destroy the same view twice if the next Show fails early.
    view = nullptr;
    Show(TitleSelViewV2::kReferenceTools);
    platform::AdvanceTime(200);
    // The second advance would bring the popup again if its timer went on running after the first.
    platform::AdvanceTime(200);
    EXPECT_EQ(shown, 1);
    IntroPopupDlg::SetAnswerHook(nullptr);
    WriteShowPopupFlag("PopupReference", false);
}

// The web client's stand-in: answers the author introduction by writing the file it is given.
struct AuthorIntroStandIn {
    LRESULT answer = 200;
    std::vector<uint8_t> bytes;
    std::vector<std::string> codes;

    void Install(windowtest::RecordingWnd* window)
    {
        window->onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) {
            if (message != WM_WEB_GET_AUTHOR_INTRO)
                return;
            codes.emplace_back(reinterpret_cast<const CTitleListItem*>(lParam)->mTitleCode);
            // The stream is a temporary that closes at the end of the statement, so the file is
            // complete before the sender gets its answer.
            std::ofstream(platform::ResolvePath(reinterpret_cast<const char*>(wParam)), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        };
        // The answer is copied here, while bytes is read at each message: a later change of answer
        // has to be made in window->answers, as the test below does.
        window->answers[WM_WEB_GET_AUTHOR_INTRO] = answer;
    }
};

TEST_F(TitleSelectionTest, ServerTitlesShowTheIntroductionTheWebClientWrites)
{
    fs::create_directories(fs::path(GetAppDirectory()) / "TempMedia");
    TitleList server;
    server.Append(MakeEntry("WEBA", u"Web title A"));
    server.Append(MakeEntry("WEBB", u"Web title B"));
    windowtest::RecordingWnd* web = Top("web", RECT{0, 0, 10, 10});
    AuthorIntroStandIn standIn;
    // Nine bytes make four UTF-16 units (H, i, zero, x) and one odd byte; reading must stop at the
    // zero and give "Hi".
    standIn.bytes = {'H', 0, 'i', 0, 0, 0, 'x', 0, 'y'};  // the text ends at the zero unit
    standIn.Install(web);
    AddTitles(2);
    Show(TitleSelViewV2::kLocalTitles);
    view->SetServerTitles(&server);
    view->SetAuthorIntroWindow(web->m_hWnd);
    view->SendMessage(WM_COMMAND, ID_TAB_SERVER_TITLES, 0);
    EXPECT_EQ(view->GetMode(), TitleSelViewV2::kWebTitles);
    // The marks are read from the test's own list, so the view works on the list it was given and
    // not on a copy.
    EXPECT_EQ(server.Get('F')->mItemKind, 1);
    EXPECT_TRUE(server.Get('F')->TitleIsOnWeb);

    view->SendMessage(WM_TITLESEL_SELECT_ENTRY, 1, 0);
    // Exactly one code was asked for: opening the page asks nothing by itself, a selection does.
    EXPECT_EQ(standIn.codes, std::vector<std::string>{"WEBB"});
    EXPECT_EQ(Description(), u"Hi");

    web->answers[WM_WEB_GET_AUTHOR_INTRO] = 0;  // no answer: the description keeps its text
    // The file is still written with "No", so the old text can stay only because the answer is
    // checked before the file is used.
    standIn.bytes = {'N', 0, 'o', 0};
    view->SendMessage(WM_TITLESEL_SELECT_ENTRY, 0, 0);
    EXPECT_EQ(Description(), u"Hi");
    fs::remove_all(fs::path(GetAppDirectory()) / "TempMedia");
}

TEST_F(TitleSelectionTest, AServerTitleLeavingTheProgramFolderIsNeitherKeptNorOpened)
{
    TitleList server;
    server.Append(MakeEntry("..", u"Climbing"));
    server.Append(MakeEntry("WEBOK", u"Plain"));
    server.Get('L')->mPath = GetAppDirectory() + "TempMedia\\WEBOK.QV6";
    Show(TitleSelViewV2::kLocalTitles);
    view->SetServerTitles(&server);
    view->SendMessage(WM_COMMAND, ID_TAB_SERVER_TITLES, 0);
    // The refused entry comes first: once entry 1 has opened, IsOpening is true and could no
    // longer show that entry 0 was turned down.
    view->SendMessage(WM_TITLESEL_OPEN_ENTRY, 0, 0);
    EXPECT_FALSE(view->IsOpening());
    view->SendMessage(WM_TITLESEL_OPEN_ENTRY, 1, 0);
    EXPECT_TRUE(view->IsOpening());
    std::ifstream ini(GetMainIniPath().GetFileName());
    // The parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[@WEBOK]"), std::string::npos);
    EXPECT_EQ(text.find("[@..]"), std::string::npos);
}

}  // namespace
