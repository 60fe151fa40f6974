// The frame's window helpers, list menus, searches, segment list, print set-up and the web
// account commands, through the real frame on the virtual clock. The title selection and text
// screens, the grammar panel, the video control and the web client are recording stand-ins
// registered under their class names; titles besides the demo title (a right-to-left Arabic
// title, titles for speakers of other languages) are written by the title writer.
#include "QVData/MediaLocator.h"
#include "QVData/QVDoc.h"
#include "foundation/AppGlobals.h"
#include "foundation/WORDLIST.h"
#include "shell/LearnerPreferences.h"
#include "learner/ListManager.h"
#include "learner/LearnerProfile.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/UserInput.h"
#include "platform/dialog/CommonDialogs.h"
#include "platform/menu/Menu.h"
#include "platform/ui/DialogScript.h"
#include "platform/window/MessageLoop.h"
#include "shell/dialogs/FindTextDlg.h"
#include "shell/KestrelApp.h"
#include "shell/LessonPanels.h"
#include "shell/ListService.h"
#include "shell/MediaPrompt.h"
#include "shell/ScreenView.h"
#include "shell/dialogs/SegmentListDlg.h"
#include "shell/TabWindow.h"
#include "shell/WebClientLink.h"
#include "shell/resource.h"
#include "shell/LessonCommands.h"
#include "shell/ListCommands.h"
#include "shell/MenuManager.h"
#include "shell/SoundSession.h"
#include "shell/TabAndPanelCommands.h"
#include "shell/PrintCommands.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/FakeDictServer.h"
#include "tools/titlewriter/TitleDescription.h"
#include "ui/keyboard/InputServices.h"
#include "ui/story/AlternateMeaningsDlg.h"
#include "ui/story/StoryWindow.h"
#include "ui/UnicodeEdit.h"
#include "ui/UnicodeListBox.h"
#include "tests/support/QuietPanels.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using platform::DialogScript;

// ---- Recording stand-ins, made by the frame by class name ----

// A screen that records what the frame asks of it.
class RecordingScreen : public BlankScreenView {
public:
    // One list serves both screens below. The frame creates the screens itself by class name, so a
    // test holds no pointer to them and reads what they were asked here.
    static inline std::vector<std::string> calls;

    // The two cases are recorded under different words, so a test that expects "help popup" also
    // fails when the popup was asked for as an automatic one.
    void ShowHelpPopup(bool automatic) override { calls.push_back(automatic ? "automatic help popup" : "help popup"); }
    void OnFrameLayoutChanged() override { calls.push_back("layout changed"); }
    void OnFrameSettingsChanged() override { calls.push_back("settings changed"); }
};

class TitleSelViewV2 : public RecordingScreen {
    DECLARE_DYNCREATE(TitleSelViewV2)
};
// The base named here is BlankScreenView because RecordingScreen declares no runtime class of its
// own for the macro to refer to.
IMPLEMENT_DYNCREATE(TitleSelViewV2, BlankScreenView)

class TextView : public RecordingScreen {
    DECLARE_DYNCREATE(TextView)
};
IMPLEMENT_DYNCREATE(TextView, BlankScreenView)

// The sound window: the title's sound is there and every word has some.
class SoundWindow : public CWnd {
    DECLARE_DYNCREATE(SoundWindow)

protected:
    // Plays a title with full sound without playing anything. The three queries are tested before
    // the number range, so they get 1 whether or not their numbers fall within it; the other
    // messages from 5700 to 5899 get 0, and the rest keep the normal window behaviour.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SOUND_GET_DELIVERY_STATE || message == WM_SOUND_HAS_WORD_SOUND ||
            message == WM_SOUND_HAS_SEGMENT_SOUND)
            return 1;
        if (message >= 5700 && message < 5900)
            return 0;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(SoundWindow, CWnd)

// The grammar panel: its label open or folded as a test sets it.
class GrammarHelpWindow : public CWnd, public testsupport::QuietGrammarPanel {
    DECLARE_DYNCREATE(GrammarHelpWindow)

public:
    static inline int labelOpen = 0;

    // The panel and its window are the same object here, so the frame can place and show it like a
    // real panel.
    CWnd* GetPanelWindow() override { return this; }
    // Makes a real child window of the frame under the lesson panel's control id. CreateEx answers
    // a BOOL, so the comparison turns it into the bool that the interface wants.
    bool CreatePanel(CWnd* frame) override
    {
        return CreateEx(0, nullptr, "GrammarHelpWindow", WS_CHILD, CRect(500, 60, 1000, 260), frame->m_hWnd,
                        IDC_LESSON_PANEL) != FALSE;
    }
    // Nothing is closed: the value a test has set is only reported. The panel settings test
    // expects exactly this answer to end up in the preferences.
    int CloseLabel() override { return labelOpen; }
};
IMPLEMENT_DYNCREATE(GrammarHelpWindow, CWnd)

// The video control: a movie when `movie` is set; the media levels it is told, with the three
// movie kinds, and its suspensions.
class CVideoQvX1Ctrl : public CWnd {
    DECLARE_DYNCREATE(CVideoQvX1Ctrl)

public:
    struct Level {
        WPARAM level;
        // The three bytes found behind the message's lParam, or three zeros when the message
        // carried no pointer.
        std::array<unsigned char, 3> kinds;
    };
    static inline std::vector<Level> levels;
    static inline bool movie = false;
    static inline int suspended = 0;

protected:
    // Messages with a recorded or settable answer come first and the number range after them.
    // WM_VIDEO_IS_OPEN would otherwise get the range's plain 0 whenever its number lies between
    // 5000 and 5199.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VIDEO_SET_MEDIA_LEVEL) {
            Level told{wParam, {0, 0, 0}};
            // The bytes are copied while the sender is still waiting in the call. Keeping the
            // pointer would leave the record dependent on the sender's buffer, which need not
            // outlive the message.
            if (const auto* kinds = reinterpret_cast<const unsigned char*>(lParam))
                told.kinds = {kinds[0], kinds[1], kinds[2]};
            levels.push_back(told);
            return 1;
        }
        if (message == WM_VIDEO_IS_OPEN)
            return movie ? 1 : 0;
        // Only counted here, with no return: the message goes on to the checks below and gets its
        // answer there.
        if (message == WM_VIDEO_SUSPEND)
            ++suspended;
        if (message >= 5000 && message < 5200)
            return message == WM_VIDEO_GET_PLAYER_STATE || message == WM_VIDEO_TRY_CLOSE ? 1 : 0;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(CVideoQvX1Ctrl, CWnd)

// The web client: its account dialogs answer as a test sets them.
class WebClientWnd : public CWnd, public WebClientLink {
    DECLARE_DYNCREATE(WebClientWnd)

public:
    // What the language pair dialog returns. 1 lets the program carry on;
    // WebClientLink::kQuitProgram makes the frame end it.
    static inline int pairsAnswer = 1;
    // The prefixes that count as the learner's pairs, such as "FE" for the title FE01DEMO. While
    // the set is empty, no pair belongs to the learner.
    static inline std::set<std::string> learnerPairs;
    static inline int pairDialogs = 0;
    static inline int passwordDialogs = 0;

    int SetCurrentTitle(CTitleListItem*) override { return 1; }
    int EmptyTempMedia() override { return 0; }
    // Shows nothing and returns at once, so a test needs no dialog script for it; the counter is
    // the only trace of the call.
    int RunChangePassword() override
    {
        ++passwordDialogs;
        return 200;
    }
    int RunLanguagePairs() override
    {
        ++pairDialogs;
        return pairsAnswer;
    }
    bool IsLearnerLanguagePair(std::string_view prefix) override
    {
        // The prefix is made into a string first, because a set of std::string with the default
        // ordering cannot be searched by string_view.
        return learnerPairs.count(std::string(prefix)) != 0;
    }
    // Reports its result without touching the list of titles, so a change in the catalogue's count
    // during a test does not come from here.
    int LoadTitleCatalog() override { return 200; }
};
IMPLEMENT_DYNCREATE(WebClientWnd, CWnd)

namespace {

// The media prompt of a title without sound: nothing more to do.
class NoMediaPrompt : public MediaPrompt {
public:
    int LocateTitleMedia(int) override { return 0; }
};

// A right-to-left title: three Arabic words, one a segment.
constexpr const char* kArabicTitle = R"(version 3
language "Arabic"
target "English"
name "\u0633\u0648\u0642"
name2 "Market"
segment "The market"
word "\u0633\u0648\u0642" meaning "market"
space
segment "Big"
word "\u0643\u0628\u064A\u0631" meaning "big"
space
segment "Today"
word "\u0627\u0644\u064A\u0648\u0645" meaning "today"
)";

// A French title for speakers of `target`.
std::string TitleFor(const std::string& target)
{
    // Only the target language varies. The rest is the smallest content the tests need: one
    // segment holding one word.
    return "version 3\nlanguage \"French\"\ntarget \"" + target + "\"\nname \"Un\"\nname2 \"One\"\n" +
           "segment \"s\"\nword \"un\" meaning \"one\"\n";
}

class FrameHelpers : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        Reset();
    }

    void TearDown() override
    {
        // Tests change the edition code and the media level, and both are global to the process.
        // They go back to 1000 and 4 here, the values that the test of the local edition relies
        // on.
        SetEditionCode(1000);
        CurrentMediaLevel = 4;
        ShellAppTest::TearDown();
        Reset();
    }

    static void Reset()
    {
        RecordingScreen::calls.clear();
        GrammarHelpWindow::labelOpen = 0;
        CVideoQvX1Ctrl::levels.clear();
        CVideoQvX1Ctrl::suspended = 0;
        CVideoQvX1Ctrl::movie = false;
        WebClientWnd::pairsAnswer = 1;
        WebClientWnd::learnerPairs.clear();
        WebClientWnd::pairDialogs = 0;
        WebClientWnd::passwordDialogs = 0;
    }

    // Compiles a textual description into title bytes and writes them to the program folder, so
    // MakeProgramFolder must have run before.
    void WriteTitle(const std::string& fileName, const std::string& description)
    {
        const std::vector<uint8_t> bytes = titlewriter::WriteTitle(titlewriter::ParseDescription(description));
        // Binary mode matters: in text mode Windows would widen each 0x0A byte to two bytes and
        // damage the title.
        std::ofstream out(std::filesystem::path(programFolder) / fileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The program started on the title selection with the demo title and `titles` beside it.
    void StartWith(const std::vector<std::pair<std::string, std::string>>& titles)
    {
        // The order counts: the folder must exist before titles can be written to it, and the
        // titles must be there before the start so that the catalogue can find them.
        MakeProgramFolder(true);
        for (const auto& [name, description] : titles)
            WriteTitle(name, description);
        // A failed ASSERT leaves only this helper, not the test that called it. A caller that must
        // not go on has to check for a fatal failure itself.
        ASSERT_TRUE(Start());
        // The written titles have no sound, so the prompt is replaced by one that has nothing to
        // locate. The frame gets a pointer to a member of the fixture, which lives as long as the
        // test.
        Running().SetMediaPrompt(&prompt);
    }

    // Starts the program with the demo title as its argument. Anything recorded while opening is
    // cleared at the end, so tests count from zero; this also sets CVideoQvX1Ctrl::movie back to
    // false.
    void OpenDemo()
    {
        MakeProgramFolder(true);
        ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
        ASSERT_TRUE(app->GetTitleSession().IsOpen());
        platform::PumpMessages();
        Reset();
    }

    // Opens the catalogue entry of `code` as the title selection does.
    void Open(const char* code)
    {
        TitleList& titles = app->GetTitles();
        // 'F' fetches the first entry and 'N' the one after the last fetched; a null pointer ends
        // the list.
        for (CTitleListItem* entry = titles.Get('F'); entry; entry = titles.Get('N')) {
            if (std::string(entry->mTitleCode) != code)
                continue;
            // The session gets its own copy of the catalogue entry before it opens the path, so
            // that title code and file belong together.
            Services()->GetTitleSession().Entry() = *entry;
            Services()->GetTitleSession().Open(entry->mPath);
            platform::PumpMessages();
            return;
        }
        // Reached only when no entry matched. The texts of the message boxes shown so far are
        // added as failures, since they may tell why the title was left out.
        for (const auto& box : platform::MessageBoxScript::Shown())
            ADD_FAILURE() << box.text;
        FAIL() << "no catalogue entry " << code;
    }

    // Opens a title file that the catalogue may have left out, on an entry of its own.
    void OpenFile(const std::string& fileName)
    {
        CTitleListItem entry;
        entry.mPath = programFolder + "/" + fileName;
        // The code is the file name up to its first dot, so "KO01TEST.QV6" gives "KO01TEST".
        const std::string code = fileName.substr(0, fileName.find('.'));
        // snprintf cuts a code that is too long for the fixed array and still ends it with a zero.
        std::snprintf(entry.mTitleCode, sizeof entry.mTitleCode, "%s", code.c_str());
        Services()->GetTitleSession().Entry() = entry;
        Services()->GetTitleSession().Open(entry.mPath);
        platform::PumpMessages();
    }

    // Follows the document pointer without a check, so it may be used only while a title is open.
    QVDoc& Doc() { return *app->GetTitleSession().Document(); }
    int Current() { return Doc().GetCurrentItem().mItem; }
    // The document's words in order.
    std::vector<int32_t> Words()
    {
        std::vector<int32_t> words;
        // FindNextWord moves `item` on in place and answers false after the last word. A negative
        // first item means that there is nothing to list, and the result stays empty.
        for (int32_t item = Doc().GetFirstValidItem(); item >= 0;) {
            words.push_back(item);
            if (!Doc().FindNextWord(item))
                break;
        }
        return words;
    }
    // SendMessage returns after the frame has handled the command. Work that the handler posts for
    // later needs a PumpMessages call before a test looks at the result.
    void Command(UINT id) { Running().Window().SendMessage(WM_COMMAND, id, 0); }
    // `by` says whether `item` is a command id or a position. GetMenuState answers -1 for an item
    // that does not exist, which has every bit set, so a missing item reads as grayed too.
    static bool Grayed(HMENU menu, UINT item, UINT by) { return (::GetMenuState(menu, item, by) & MF_GRAYED) != 0; }

    NoMediaPrompt prompt;
};

// ---- Window helpers ----

// Dragging the frame hides a shown movie and suspends the video control; without a movie, or with
// its window hidden, nothing happens.
TEST_F(FrameHelpers, MovingTheFrameHidesAShownMovie)
{
    // Must be set before the title is opened. OpenDemo clears it again at its end, so the
    // availability asserted below rests on what the control answered during the opening.
    CVideoQvX1Ctrl::movie = true;
    OpenDemo();
    ASSERT_TRUE(Services()->IsVideoAvailable());
    CWnd* video = CWnd::FromHandle(Services()->GetVideoControl());
    ASSERT_NE(video, nullptr);
    RECT place{10, 10, 300, 200};
    // The hidden window comes first: the move must leave the count at 0, so that the 1 further
    // down belongs to the second move alone.
    video->ShowWindow(SW_HIDE);
    // The lParam of WM_MOVING points to the drag rectangle, so `place` has to exist for the whole
    // call; SendMessage guarantees that by waiting for the handler.
    Running().Window().SendMessage(WM_MOVING, 0, reinterpret_cast<LPARAM>(&place));
    EXPECT_EQ(CVideoQvX1Ctrl::suspended, 0);
    video->ShowWindow(SW_SHOW);
    Running().Window().SendMessage(WM_MOVING, 0, reinterpret_cast<LPARAM>(&place));
    EXPECT_FALSE(video->IsWindowVisible());
    EXPECT_EQ(CVideoQvX1Ctrl::suspended, 1);
}

TEST_F(FrameHelpers, MovingTheFrameWithoutAMovieLeavesTheVideoWindow)
{
    OpenDemo();
    ASSERT_FALSE(Services()->IsVideoAvailable());
    CWnd* video = CWnd::FromHandle(Services()->GetVideoControl());
    ASSERT_NE(video, nullptr);
    // Shown by hand, although there is no movie, so that a frame which hid the window regardless
    // of the movie would be noticed.
    video->ShowWindow(SW_SHOW);
    RECT place{10, 10, 300, 200};
    Running().Window().SendMessage(WM_MOVING, 0, reinterpret_cast<LPARAM>(&place));
    EXPECT_TRUE(video->IsWindowVisible());
    EXPECT_EQ(CVideoQvX1Ctrl::suspended, 0);
}

TEST_F(FrameHelpers, TheOpenTitleItemIsGrayedAndEnabledByMessage)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    const HMENU titleMenu = Running().Menus().GetTopMenu(MenuManager::kTitleMenu);
    ASSERT_TRUE(titleMenu);
    // The wParam carries the wanted state: 0 grays the item and 1 enables it. The message answers
    // 1 in both cases.
    EXPECT_EQ(Running().Window().SendMessage(WM_ENABLE_OPEN_TITLE_ITEM, 0, 0), 1);
    EXPECT_TRUE(Grayed(titleMenu, ID_VIEW_TITLE_SELECTION, MF_BYCOMMAND));
    EXPECT_EQ(Running().Window().SendMessage(WM_ENABLE_OPEN_TITLE_ITEM, 1, 0), 1);
    EXPECT_FALSE(Grayed(titleMenu, ID_VIEW_TITLE_SELECTION, MF_BYCOMMAND));
}

TEST_F(FrameHelpers, TheStoredTabIsSelectedOnlyWhenThereIsOne)
{
    OpenDemo();
    TabWindow* tabs = Services()->GetTabBar();
    ASSERT_NE(tabs, nullptr);
    const int before = tabs->GetSelectedIndex();
    // No tab has been stored yet, which GetCurrentTab reports as -1, so the command must leave the
    // selection as it was.
    Command(ID_SELECT_STORED_TAB);
    EXPECT_EQ(tabs->GetSelectedIndex(), before);
    EXPECT_EQ(Running().TabsAndPanels().GetCurrentTab(), -1);
    // Picks a tab that differs from the selected one, or the change could not be seen: with tab 0
    // selected it takes 3, with tab 3 selected it takes 2.
    const int other = before == 3 ? 2 : 3;
    Running().TabsAndPanels().SetStoredTab(other);
    Command(ID_SELECT_STORED_TAB);
    EXPECT_EQ(tabs->GetSelectedIndex(), other);
    EXPECT_EQ(Running().TabsAndPanels().GetCurrentTab(), other);
}

TEST_F(FrameHelpers, HelpAndPanelChangesReachTheCurrentScreen)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_TITLE_SELECTION);
    Command(ID_HELP_POPUP_OF_VIEW);
    // A panel's command reaches the frame through the screen, which leaves it to the frame.
    Command(ID_PANEL_LAYOUT_CHANGED);
    EXPECT_EQ(RecordingScreen::calls, (std::vector<std::string>{"help popup", "layout changed"}));
}

TEST_F(FrameHelpers, ThePanelSettingsKeepTheGrammarLabelsState)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    for (int open : {1, 0}) {
        RecordingScreen::calls.clear();
        GrammarHelpWindow::labelOpen = open;
        // 7 is neither of the two label states, so the value must really be written in both
        // rounds; starting from 0 or 1 would let one round pass by chance.
        app->GetPreferences().mGrammarComments = 7;
        Command(ID_PANEL_SETTINGS_CHANGED);
        EXPECT_EQ(app->GetPreferences().mGrammarComments, open);
        EXPECT_EQ(RecordingScreen::calls, (std::vector<std::string>{"settings changed"}));
    }
}

// Titles for speakers of languages the interface cannot show are given up (the demo title, for
// English speakers, opens in the other tests). The catalogue leaves these titles out where no
// installed font shows their names, so they are opened by file.
TEST_F(FrameHelpers, ATitleTranslatedIntoKoreanChineseOrJapaneseIsRefused)
{
    StartWith({{"JA01TEST.QV6", TitleFor("Japanese")},
               {"KO01TEST.QV6", TitleFor("Korean")},
               {"CH01TEST.QV6", TitleFor("Chinese")}});
    for (const char* file : {"JA01TEST.QV6", "KO01TEST.QV6", "CH01TEST.QV6"}) {
        SCOPED_TRACE(file);
        // Started afresh for each file, so that the single box expected below is the one for this
        // title and not one left from the title before.
        platform::MessageBoxScript::Start();
        Running().SetMediaPrompt(&prompt);
        OpenFile(file);
        EXPECT_FALSE(app->GetTitleSession().IsOpen());
        const auto& shown = platform::MessageBoxScript::Shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].text.find("another language than the program's interface"), std::string::npos);
        EXPECT_NE(shown[0].text.find("Choose OK to go on."), std::string::npos);
        // The refusal must leave the learner on the title selection and not on a screen of a title
        // that is closed.
        EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TITLE_SELECTION);
    }
}

// ---- The segment list ----

TEST_F(FrameHelpers, TheSegmentListsChosenRowBecomesTheCurrentWord)
{
    OpenDemo();
    Command(ID_VIEW_TEXT);
    ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_TEXT);
    const std::vector<int32_t> words = Words();
    ASSERT_GE(words.size(), 4u);
    WORDLIST list;
    list.Append(new int32_t(words[1]));
    list.Append(new int32_t(words[3]));
    // Read before the dialog is shown, because the frame returns to this screen afterwards and a
    // change of screen may alter the answer.
    const int previous = Running().PreviousViewId();
    int rows = -1;
    // The script has to be queued before the dialog opens, since it is what operates and ends it.
    // Casting to a reference throws if a different dialog turns up.
    DialogScript::Add({[&](CDialog& dialog) {
        auto& segments = dynamic_cast<SegmentListDlg&>(dialog);
        rows = segments.GetRowList()->GetCount();
        // Rows count from 0, so row 1 is the second word appended, words[3]; the current word is
        // compared with it after the dialog has ended.
        EXPECT_EQ(segments.OnGoToEntry(1), 1);
        dialog.EndDialog(IDOK);
    }});
    Running().ShowSegmentListDlg(&list);
    platform::PumpMessages();
    ASSERT_FALSE(DialogScript::Shown().empty());
    EXPECT_EQ(DialogScript::Shown().back().templateId, static_cast<UINT>(IDD_SEGMENT_LIST));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(Current(), words[3]);
    EXPECT_EQ(Services()->GetCurrentViewId(), previous);
    // Makes sure that the screen did change. If the previous screen had been the text screen as
    // well, the check above would prove nothing.
    EXPECT_NE(previous, VIEW_TEXT);
}

TEST_F(FrameHelpers, TheSegmentListWithoutAWordListHasNoRows)
{
    OpenDemo();
    const int item = Current();
    // Starts at -1 so that the 0 expected at the end can come only from the script having run and
    // counted the rows.
    int rows = -1;
    DialogScript::Add({[&](CDialog& dialog) {
        auto& segments = dynamic_cast<SegmentListDlg&>(dialog);
        rows = segments.GetRowList()->GetCount();
        // With no rows, even the first index has no entry: the call answers 0 and the current word
        // stays where it was.
        EXPECT_EQ(segments.OnGoToEntry(0), 0);
    }});
    Running().ShowSegmentListDlg();
    platform::PumpMessages();
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(Current(), item);
}

// ---- The lists' menu items and the sound items of a word ----

// Previous (submenu 7) and next (submenu 8) list items: check-words 0, bookmarks 1, notes 2.
TEST_F(FrameHelpers, TheListItemsAreGrayedAtTheListsEnds)
{
    OpenDemo();
    const std::vector<int32_t> words = Words();
    ASSERT_GE(words.size(), 3u);
    LearnerService* profile = app->GetLearnerProfile();
    // Only the first and the third word are check-words. The word between them is in no list,
    // which shows that the neighbours are found by position and not by membership.
    profile->GetItems(LearnerProfile::kCheckwordItems)->InsertSorted(new int32_t(words[0]));
    profile->GetItems(LearnerProfile::kCheckwordItems)->InsertSorted(new int32_t(words[2]));
    const HMENU lesson = Running().Menus().GetTopMenu(MenuManager::kLessonMenu);
    ASSERT_TRUE(lesson);
    const HMENU previous = ::GetSubMenu(lesson, 7);
    const HMENU next = ::GetSubMenu(lesson, 8);
    ASSERT_TRUE(previous && next);
    struct Case {
        int word;
        bool previousGrayed;
        bool nextGrayed;
    };
    // At word 0 there is no earlier check-word, so previous is gray; word 1 has one on each side;
    // at word 2 no later one is left, so next is gray.
    for (const Case& c : {Case{0, true, false}, Case{1, false, false}, Case{2, false, true}}) {
        SCOPED_TRACE(c.word);
        // Both steps are needed: the first moves the document to the word, the second tells the
        // sound session, through which the menu items are brought up to date.
        Doc().SetCurrentItem(words[c.word]);
        Running().Sound().OnCurrentWordChanged(words[c.word]);
        EXPECT_EQ(Grayed(previous, 0, MF_BYPOSITION), c.previousGrayed);
        EXPECT_EQ(Grayed(next, 0, MF_BYPOSITION), c.nextGrayed);
        // The empty bookmark and note lists have nothing before or after any word.
        for (UINT item : {1u, 2u}) {
            EXPECT_TRUE(Grayed(previous, item, MF_BYPOSITION));
            EXPECT_TRUE(Grayed(next, item, MF_BYPOSITION));
        }
    }
    const HMENU edit = Running().Menus().GetTopMenu(MenuManager::kEditMenu);
    // The loop ended on words[2], which is a check-word, so its item carries the tick; the
    // bookmark list is empty, so the bookmark item does not.
    EXPECT_TRUE(::GetMenuState(edit, ID_TOGGLE_CHECKWORD, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(::GetMenuState(edit, ID_TOGGLE_BOOKMARK_MENU, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(FrameHelpers, AWordWithSoundEnablesThePlayItems)
{
    OpenDemo();
    ASSERT_TRUE(Services()->IsSoundAvailable());
    const HMENU sound = Running().Menus().GetTopMenu(MenuManager::kSoundMenu);
    ASSERT_TRUE(sound);
    ::EnableMenuItem(sound, ID_PLAY_WORD_BUTTON, MF_BYCOMMAND | MF_GRAYED);
    ::EnableMenuItem(sound, ID_PLAY_SEGMENT_BUTTON, MF_BYCOMMAND | MF_GRAYED);
    // Both items were grayed by hand just before, so finding them enabled afterwards must be the
    // work of this call.
    Running().Sound().OnCurrentWordChanged(Current());
    EXPECT_FALSE(Grayed(sound, ID_PLAY_WORD_BUTTON, MF_BYCOMMAND));
    EXPECT_FALSE(Grayed(sound, ID_PLAY_SEGMENT_BUTTON, MF_BYCOMMAND));
}

// ---- Searches ----

TEST_F(FrameHelpers, ASearchFromTheDialogIsRepeatedByFindNext)
{
    OpenDemo();
    // The script types the word and presses OK as a learner would. Find next and find previous
    // then run without a dialog and have to remember the text.
    DialogScript::Add({[](CDialog& dialog) {
        dynamic_cast<FindTextDlg&>(dialog).GetEdit()->SetText(u"marché");
        platform::ClickDialogButton(dialog, IDOK);
    }});
    Command(ID_FIND_TEXT);
    platform::PumpMessages();
    const int first = Current();
    Command(ID_FIND_AGAIN);
    platform::PumpMessages();
    const int second = Current();
    // The repeated search must move forward to another place. Finding the same word again would
    // leave both numbers equal.
    EXPECT_GT(second, first);
    UnicodeString text;
    Doc().GetWordText(second, text);
    EXPECT_TRUE(text == UnicodeString(u"marché"));
    // Going back from the second hit must land on the first one, so both directions share the
    // remembered text and agree on the hits.
    Command(ID_FIND_PREVIOUS);
    platform::PumpMessages();
    EXPECT_EQ(Current(), first);
    EXPECT_FALSE(Grayed(Running().Menus().GetTopMenu(MenuManager::kLessonMenu), ID_FIND_AGAIN, MF_BYCOMMAND));
}

// ---- The learner's lists after the learner changed ----

TEST_F(FrameHelpers, TheListsFollowALearnerSetAfterTheStart)
{
    OpenDemo();
    ASSERT_NE(&Running().Lists(), nullptr);
    // A new logon replaces the learner's profile; the lists must not use the old one.
    Running().ConnectWeb();
    // Fetched after ConnectWeb and not before it, because that call may put another list service
    // in place and leave an earlier pointer dangling.
    ListService* lists = &Running().Lists();
    ASSERT_NE(lists, nullptr);
    Running().Window().SendMessage(WM_CHECKWORD_LIST_CHANGED, 0, 0);
    EXPECT_FALSE(lists->GetCurrentCheckwordListName().empty());
}

// ---- Print set-up ----

TEST_F(FrameHelpers, PrintSetUpRunsTheSetUpDialogOnThePdfPrinter)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    // Copied out inside the script, because the dialog object belongs to the command and cannot be
    // asked once the command has returned.
    std::string device;
    DWORD flags = 0;
    DialogScript::Add({[&](CDialog& dialog) {
        auto& setup = dynamic_cast<CPrintDialog&>(dialog);
        device = setup.GetDeviceName();
        flags = setup.m_pd.Flags;
        dialog.EndDialog(IDOK);
    }});
    Command(ID_FILE_PRINT_SETUP);
    ASSERT_FALSE(DialogScript::Shown().empty());
    EXPECT_EQ(DialogScript::Shown().back().caption, "Print Setup");
    EXPECT_EQ(DialogScript::Shown().back().result, IDOK);
    EXPECT_EQ(device, platform::kDefaultPrinterName);
    // Masked first, so that all the bits of kPrintSetupFlags must be set while the dialog may
    // carry further ones.
    EXPECT_EQ(flags & PrintCommands::kPrintSetupFlags, PrintCommands::kPrintSetupFlags);
    EXPECT_TRUE(flags & PD_PRINTSETUP);
}

// ---- A right-to-left title ----

TEST_F(FrameHelpers, NextNoteOnARightToLeftTitleGoesToTheEntryBefore)
{
    StartWith({{"AR01TEST.QV6", kArabicTitle}});
    Open("AR01TEST");
    ASSERT_TRUE(app->GetTitleSession().IsOpen());
    ASSERT_EQ(Doc().GetTitleLanguage(), LessonCommands::kArabicLanguage);
    const std::vector<int32_t> words = Words();
    ASSERT_EQ(words.size(), 3u);
    WORDLIST* notes = app->GetLearnerProfile()->GetItems(LearnerProfile::kNoteItems);
    // The notes stand on the first and third word and the test starts from the second, so each
    // direction has exactly one note to reach.
    notes->InsertSorted(new int32_t(words[0]));
    notes->InsertSorted(new int32_t(words[2]));
    struct Case {
        UINT command;
        int32_t expected;
    };
    // The directions are swapped against the order of the text: from words[1] the next note is
    // words[0] and the previous one words[2].
    for (const Case& c : {Case{ID_NEXT_NOTE, words[0]}, Case{ID_PREVIOUS_NOTE, words[2]}}) {
        // Set again for each case, since the command before has moved the current word away from
        // the middle.
        Doc().SetCurrentItem(words[1]);
        Command(c.command);
        platform::PumpMessages();
        EXPECT_EQ(Current(), c.expected) << c.command;
    }
}

TEST_F(FrameHelpers, TheContextMenuOfAnArabicTitleOffersTheMeanings)
{
    StartWith({{"AR01TEST.QV6", kArabicTitle}});
    Open("AR01TEST");
    ASSERT_TRUE(app->GetTitleSession().IsOpen());
    CMenu menu;
    Running().LessonActions().BuildContextMenu(menu);
    // The position is searched for, not just the id, because the separator has no useful id and
    // can be checked only as the item at the following position.
    int meanings = -1;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
        if (menu.GetMenuItemID(i) == ID_SHOW_MEANINGS)
            meanings = i;
    ASSERT_GE(meanings, 0);
    // An item must follow the meanings item, or the separator check would ask for a position
    // beyond the end of the menu.
    ASSERT_LT(meanings + 1, menu.GetMenuItemCount());
    EXPECT_TRUE(menu.GetMenuState(static_cast<UINT>(meanings + 1), MF_BYPOSITION) & MF_SEPARATOR);
    char text[64] = {};
    ::GetMenuString(menu.m_hMenu, ID_SHOW_MEANINGS, text, sizeof text, MF_BYCOMMAND);
    EXPECT_NE(std::string(text), "");
}

// A dictionary server on the loopback port with the one database `database`, whose every
// definition is that of "marché".
FakeDictServer::Responder DictionaryOf(const std::string& database)
{
    // The name is captured by value, because the server calls the responder long after this
    // function and its argument are gone.
    return [database](const std::string& line) -> std::string {
        if (line == "SHOW DB")
            return "110 1 databases present\r\n" + database + " \"A dictionary\"\r\n.\r\n250 ok\r\n";
        // rfind with position 0 tests only the start of the line, so the database and word that
        // follow DEFINE make no difference to the answer.
        if (line.rfind("DEFINE", 0) == 0)
            return "150 1 definitions retrieved\r\n151 \"march\" fd-fra-eng \"French-English\"\r\n"
                   "marché /maʀʃe/ <n, masc>\r\n1. market\r\n.\r\n250 ok\r\n";
        // Commands other than these two are turned down, so a client that depended on one of them
        // would show it in a test.
        return "500 unknown command\r\n";
    };
}

class FrameDictionary : public FrameHelpers {
protected:
    // The French demo title open, with `dictionary` as the reference server; the menus as they are
    // then, and the story's meanings dialog.
    void OpenDemoWith(const FakeDictServer& dictionary)
    {
        MakeProgramFolder(true);
        const std::string ini = (std::filesystem::path(programFolder) / "MRDT.ini").string();
        // Written before the start, so that the server's address is already in the settings when
        // the program reads them.
        WritePrivateProfileString("@ReferenceServer", "Server", dictionary.Address().c_str(), ini.c_str());
        WritePrivateProfileString("@ReferenceServer", "IdleTimeoutMs", "2000", ini.c_str());
        ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
        ASSERT_TRUE(app->GetTitleSession().IsOpen());
        platform::PumpMessages();
        // These assertions end only this helper, which is why the tests ask HasFatalFailure before
        // they use `story` or `dialog`.
        ASSERT_NE(GetReferenceServer(), nullptr);
        story = Running().Windows().storyWindow;
        ASSERT_NE(story, nullptr);
        dialog = story->GetMeaningsDialog();
        ASSERT_NE(dialog, nullptr);
    }
    // Whether the reference menu and the context menu hold the reference program's two items.
    void ExpectTheReferenceItems(bool present)
    {
        const HMENU reference = Running().Menus().GetTopMenu(MenuManager::kReferenceMenu);
        ASSERT_TRUE(reference);
        CMenu context;
        // Built anew on each call, so it shows the reference state of this moment; the reference
        // menu is the frame's own lasting one.
        Running().LessonActions().BuildContextMenu(context);
        for (const UINT id : {ID_KEYBOARD_REFERENCE_A, ID_KEYBOARD_REFERENCE_B}) {
            // GetMenuState answers -1 for an id that a menu does not hold, so this tells present
            // from absent whether or not the item is grayed.
            EXPECT_EQ(::GetMenuState(reference, id, MF_BYCOMMAND) != static_cast<UINT>(-1), present) << id;
            EXPECT_EQ(context.GetMenuState(id, MF_BYCOMMAND) != static_cast<UINT>(-1), present) << id;
        }
    }

    // Both are filled in by OpenDemoWith and belong to the running program; the fixture only
    // borrows them and must not delete them.
    StoryWindow* story = nullptr;
    AlternateMeaningsDlg* dialog = nullptr;
};

// The open title's dictionary is the reference tool: the reference menu and the context menu offer
// the reference program's two items, which show the current word's meanings in the program's own
// meanings dialog, as the meanings command does.
TEST_F(FrameDictionary, TheDictionaryOfTheTitlesPairIsTheReferenceTool)
{
    // The database name has to fit the pair of the open title, which is French for speakers of
    // English. The next test offers fd-deu-eng instead, and the tool is then absent.
    FakeDictServer dictionary("220 dictd\r\n", DictionaryOf("fd-fra-eng"));
    OpenDemoWith(dictionary);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Running().ReferenceServerState(), 1);
    ExpectTheReferenceItems(true);
    for (const UINT command : {ID_KEYBOARD_REFERENCE_A, ID_KEYBOARD_REFERENCE_B, ID_SHOW_MEANINGS}) {
        // Hidden before every command, so that a visible dialog afterwards is due to this command
        // and not to the one before.
        dialog->ShowWindow(SW_HIDE);
        Command(command);
        EXPECT_TRUE(dialog->IsWindowVisible()) << command;
        ASSERT_GE(dialog->SendDlgItemMessage(IDC_MEANINGS_LIST, LB_GETCOUNT), 2) << command;
        char text[64] = {};
        dialog->SendDlgItemMessage(IDC_MEANINGS_LIST, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
        // The list's text is read in a single-byte character set. The é becomes the byte E9, while
        // ʀ and ʃ have no place there and each turns into a space, so "/maʀʃe/" reads as "/ma",
        // two spaces and "e/".
        EXPECT_EQ(std::string(text), "march\xE9 /ma  e/ <n, masc>") << command;
    }
    // The meanings must come from DEFINE alone; the server would have refused a MATCH with its 500
    // answer.
    EXPECT_EQ(dictionary.Received().find("MATCH"), std::string::npos);

    // Back on the title selection no title is open: no pair, so no reference tool either.
    Running().ReturnToTitleSelection();
    platform::PumpMessages();
    EXPECT_EQ(Running().ReferenceServerState(), 0);
}

// A server without a dictionary for the title's pair is no reference tool: the items stay away and
// the story's reference commands answer 0 without asking it anything.
TEST_F(FrameDictionary, WithoutADictionaryForTheTitlesPairTheReferenceItemsStayAway)
{
    FakeDictServer dictionary("220 dictd\r\n", DictionaryOf("fd-deu-eng"));
    OpenDemoWith(dictionary);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Running().ReferenceServerState(), 0);
    ExpectTheReferenceItems(false);
    for (const UINT message :
         {WM_STORY_REFERENCE_COMMAND, WM_STORY_SEND_WORD_PAIR, WM_STORY_SEND_WORD_FORMS, WM_STORY_SHOW_MEANINGS})
        EXPECT_EQ(story->SendMessage(message, 0, 0), 0) << message;
    // Besides answering 0, the messages must not have opened the dialog, and the server's log
    // below shows that no definition was asked for either.
    EXPECT_FALSE(dialog->IsWindowVisible());
    EXPECT_EQ(dictionary.Received().find("DEFINE"), std::string::npos);
}

// ---- Web account commands ----

TEST_F(FrameHelpers, TheMediaLevelIsStoredAndToldToTheVideoControl)
{
    OpenDemo();
    // Set only after the title is open. With the code 1000 these commands are ignored, as the next
    // test shows.
    SetEditionCode(400);
    struct Case {
        UINT command;
        int level;
    };
    // The level starts at 4, so the order 3, 2, 4 makes every command a real change; beginning
    // with 4 could pass without anything having happened.
    for (const Case& c : {Case{ID_MEDIA_LEVEL_3, 3}, Case{ID_MEDIA_LEVEL_2, 2}, Case{ID_MEDIA_LEVEL_4, 4}}) {
        CVideoQvX1Ctrl::levels.clear();
        Command(c.command);
        EXPECT_EQ(CurrentMediaLevel, c.level);
        // The default of -1 is no level, so a missing entry in the file fails the check instead of
        // looking like a stored value.
        EXPECT_EQ(GetPrivateProfileInt("DEFAULT", "MediaLevel", -1, (programFolder + "/QVUser.ini").c_str()), c.level);
        // Exactly one message per command: the list was emptied just before, so a repeated or
        // forgotten one would be seen.
        ASSERT_EQ(CVideoQvX1Ctrl::levels.size(), 1u);
        EXPECT_EQ(CVideoQvX1Ctrl::levels[0].level, static_cast<WPARAM>(c.level));
        EXPECT_TRUE(app->GetTitleSession().IsOpen());
    }
    // Level 0: no media at all, so the text screen.
    Command(ID_MEDIA_LEVEL_0);
    EXPECT_EQ(CurrentMediaLevel, 0);
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TEXT);
}

TEST_F(FrameHelpers, TheAccountCommandsDoNothingInTheLocalEdition)
{
    OpenDemo();
    // The edition code is left alone here, so the commands meet the value that the tear-down
    // restores. The level must stay 4 even though level 0 was asked for.
    for (UINT command : {ID_MEDIA_LEVEL_0, ID_LANGUAGE_PAIRS, ID_CHANGE_PASSWORD})
        Command(command);
    EXPECT_EQ(CurrentMediaLevel, 4);
    EXPECT_TRUE(CVideoQvX1Ctrl::levels.empty());
    EXPECT_EQ(WebClientWnd::pairDialogs, 0);
    EXPECT_EQ(WebClientWnd::passwordDialogs, 0);
    EXPECT_TRUE(app->GetTitleSession().IsOpen());
}

TEST_F(FrameHelpers, TheOpenTitleIsGivenUpWhenItsLanguagePairIsDropped)
{
    OpenDemo();
    SetEditionCode(400);
    // The demo title's code begins with FE, so with this pair the learner may keep it: the dialog
    // runs and the title stays open.
    WebClientWnd::learnerPairs = {"FE"};
    Command(ID_LANGUAGE_PAIRS);
    EXPECT_EQ(WebClientWnd::pairDialogs, 1);
    EXPECT_TRUE(app->GetTitleSession().IsOpen());
    // Now only GE is left and FE is missing, so the same command has to close the title and go
    // back to the title selection.
    WebClientWnd::learnerPairs = {"GE"};
    Command(ID_LANGUAGE_PAIRS);
    EXPECT_FALSE(app->GetTitleSession().IsOpen());
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TITLE_SELECTION);
}

TEST_F(FrameHelpers, WithoutAnOpenTitleTheLanguagePairsReloadTheCatalogue)
{
    StartWith({});
    SetEditionCode(400);
    // Written after the start, so the catalogue does not know the file yet. The count can rise by
    // one only if the command reads the folder again.
    WriteTitle("EN01TEST.QV6", TitleFor("English"));
    const int before = app->GetTitles().GetCount();
    Command(ID_LANGUAGE_PAIRS);
    EXPECT_EQ(app->GetTitles().GetCount(), before + 1);
}

TEST_F(FrameHelpers, QuittingInTheLanguagePairsEndsTheProgram)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    SetEditionCode(400);
    // The dialog itself ends nothing; it is the frame that must see this answer and close, after
    // which the program has no frame any more.
    WebClientWnd::pairsAnswer = WebClientLink::kQuitProgram;
    Command(ID_LANGUAGE_PAIRS);
    EXPECT_FALSE(Running().HasFrame());
}

TEST_F(FrameHelpers, ThePasswordCommandRunsTheWebClientsDialog)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    SetEditionCode(400);
    Command(ID_CHANGE_PASSWORD);
    EXPECT_EQ(WebClientWnd::passwordDialogs, 1);
}

}  // namespace
