// The learner's lists on a fake host, without a frame: the list manager comes with the learner and
// the learner library, the list commands reach it, a list change names the current list, the
// bookmark state follows the learner's list, and without an open title nothing is walked, toggled
// or saved.
#include "messages/ListMessages.h"
#include "platform/window/CmdUI.h"
#include "QVData/CTitleListItem.h"
#include "shell/LearnerPreferences.h"
#include "shell/ListCommands.h"
#include "shell/ListService.h"
#include "shell/MenuManager.h"
#include "shell/resource.h"
#include "tests/shell/FakeTitleSession.h"
#include "tests/support/FakeLearner.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A list manager that writes down what it is asked.
class FakeLists : public ListService {
public:
    // The log is borrowed, not owned: it is the library's `calls`, so its entries outlast this
    // list manager and run on across a renewal. The vector must outlive the object.
    explicit FakeLists(std::vector<std::string>& calls) : mCalls(calls) {}

    // The two names start differently on purpose: a filled one is passed on at a list change,
    // while the empty note name covers the case where there is nothing to pass on.
    std::string checkwordList = "Verbs";
    std::string noteList;

    CWnd* ListWindow() override { return &mWindow; }
    void RefreshCurrentLists() override { mCalls.push_back("refresh"); }
    std::string GetCurrentListName() const override { return checkwordList; }
    std::string GetCurrentCheckwordListName() const override { return checkwordList; }
    std::string GetCurrentNoteListName() const override { return noteList; }
    // The row queries leave no entry in the log; their trace is the answer 1, which differs from
    // the 0 expected when the list manager is not asked.
    int GetNextCheckword(WPARAM, CheckwordRowQuery*) override { return 1; }
    int GetNextNote(WPARAM, CheckwordRowQuery*) override { return 1; }
    void SetTargetWindow(HWND) override { mCalls.push_back("target"); }
    void SetSyncMode(int mode) override { mCalls.push_back("sync " + std::to_string(mode)); }
    void ShowCheckwordLists() override { mCalls.push_back("checkword lists"); }
    void ShowNoteLists() override { mCalls.push_back("note lists"); }
    void SaveCheckwordsAsText(const std::string& path) override { mCalls.push_back("save " + path); }
    void SaveNotesAsText(const std::string& path) override { mCalls.push_back("save " + path); }
    // The sync calls stay out of the log, so the exact call lists compared in the tests say
    // nothing about them.
    void SyncCheckwordLists() override {}
    void SyncNoteLists() override {}
    void SyncListsAtTitleClose() override {}

private:
    std::vector<std::string>& mCalls;
    CWnd mWindow;
};

// Stands in for the learner library and counts as the factory of list managers: making one is
// logged first, then the new object writes into the same vector, which gives one ordered record of
// both.
class FakeLibrary : public LearnerLibrary {
public:
    std::vector<std::string> calls;
    // Points at the newest list manager without owning it. It dangles once that manager is
    // destroyed, so use it only while the commands still hold the manager.
    FakeLists* made = nullptr;

    std::unique_ptr<LearnerService> MakeLearner(std::string_view) override { return nullptr; }
    std::unique_ptr<ListService> MakeListManager(CWnd*, QVDoc*, LearnerService*) override
    {
        calls.push_back("make");
        auto lists = std::make_unique<FakeLists>(calls);
        // The raw pointer is taken before the return hands ownership to the caller.
        made = lists.get();
        return lists;
    }
    void ReadPreferences(const std::string&, std::string_view, LearnerPreferences&) override {}
    void WriteSoundDefaults(const std::string&, const LearnerPreferences&) override {}
};

// The frame's side: no title, sound session, bars or panels.
class FakeHost : public ListCommandsHost {
public:
    std::vector<std::string> steps;
    testsupport::FakeLearner learner;
    // Cleared by a test to make the host answer with no learner, while the `learner` object itself
    // and its lists stay intact.
    bool hasLearner = true;
    LearnerPreferences prefs;
    // Filled only through SetListName, so an index that is absent means no name was set for it,
    // which is different from an empty name.
    std::map<int, std::string> listNames;
    testsupport::FakeTitleSession title;
    CTitleListItem& entry = title.session.Entry();
    MenuManager menus;

    CWnd* FrameWindow() override { return nullptr; }
    LearnerService* GetLearnerProfile() override { return hasLearner ? &learner : nullptr; }
    LearnerPreferences* GetLearnerPreferences() override { return &prefs; }
    TitleSession& GetTitleSession() override { return title.session; }
    void SetListName(int index, const std::string& name) override { listNames[index] = name; }
    SoundSession* GetSound() const override { return nullptr; }
    FrameBars* GetBars() const override { return nullptr; }
    CWnd* GetCheckWords() const override { return nullptr; }
    StoryWindow* GetStoryWindow() const override { return nullptr; }
    HWND GetWebClientHandle() const override { return HWND(); }
    MenuManager& GetMenus() override { return menus; }
    void StopPlayback(bool) override { steps.push_back("stop"); }
    void RestoreFocus() override { steps.push_back("focus"); }
};

class CheckRecord : public CCmdUI {
public:
    // Stays -1 when no handler sets the check, which keeps that case apart from 0 for unchecked.
    int check = -1;
    void SetCheck(int value) override { check = value; }
};

// The library is registered globally for the length of a test and unregistered in TearDown, before
// the fixture's members are destroyed, so the global pointer does not outlive it.
class ListCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { SetLearnerLibrary(&library); }
    void TearDown() override { SetLearnerLibrary(nullptr); }

    // Clears the steps first, so afterwards `host.steps` holds what this one command caused. The
    // command must also be reported as taken, even where it has nothing to do.
    void Command(UINT id)
    {
        host.steps.clear();
        EXPECT_TRUE(lists.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id;
    }
    // The result starts at -1, so an answer of 0 must have been written by the handler.
    LRESULT Message(UINT message)
    {
        LRESULT result = -1;
        EXPECT_TRUE(lists.TakeMessage(message, 0, 0, result)) << message;
        return result;
    }
    // Asks for the menu state by the route a real menu update takes, through DoUpdate and the
    // command target, instead of reading IsBookmarked directly.
    int BookmarkCheck()
    {
        CheckRecord record;
        record.m_nID = ID_TOGGLE_BOOKMARK_MENU;
        EXPECT_TRUE(record.DoUpdate(&lists, FALSE));
        return record.check;
    }

    // The order matters: members are destroyed in reverse, so `lists` goes first, while the host
    // it refers to and the log its list manager writes to still exist.
    FakeLibrary library;
    FakeHost host;
    ListCommands lists{host};
};

TEST_F(ListCommandsTest, TheListManagerComesWithTheLearnerAndTheLibrary)
{
    struct Case {
        const char* name;
        bool learner;
        bool library;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"no learner yet", false, true, {}},
        {"no learner library", true, false, {}},
        {"both", true, true, {"make", "target", "sync 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        library.calls.clear();
        host.hasLearner = c.learner;
        SetLearnerLibrary(c.library ? &library : nullptr);
        lists.CreateListManager(2);
        EXPECT_EQ(library.calls, c.calls);
        EXPECT_EQ(lists.GetListService() != nullptr, !c.calls.empty());
        // Runs in the cases that made nothing too, so destroying must be harmless without a list
        // manager; it also lets the next case start with none.
        lists.DestroyListManager();
        EXPECT_EQ(lists.GetListService(), nullptr);
    }
}

TEST_F(ListCommandsTest, ARenewalMakesTheListManagerAgainOnlyWhenThereIsOne)
{
    lists.RenewListManager(1);
    EXPECT_TRUE(library.calls.empty());
    lists.CreateListManager(0);
    lists.SetSyncMode(1);
    lists.RenewListManager(2);
    // The first three entries come from creating with mode 0, "sync 1" from SetSyncMode, and the
    // last three from the renewal, whose own mode 2 replaces the 1 set before.
    EXPECT_EQ(library.calls,
              (std::vector<std::string>{"make", "target", "sync 0", "sync 1", "make", "target", "sync 2"}));
    ASSERT_NE(lists.GetListService(), nullptr);
    EXPECT_EQ(lists.GetListService(), library.made);
}

TEST_F(ListCommandsTest, TheListChoosersReachTheListManager)
{
    // Without a list manager the commands are taken and do nothing.
    Command(ID_SHOW_CHECKWORD_LISTS);
    Command(ID_SHOW_NOTE_LISTS);
    lists.CreateListManager(0);
    // Drops the entries from making the list manager, so that the comparison sees the two choosers
    // alone.
    library.calls.clear();
    Command(ID_SHOW_CHECKWORD_LISTS);
    Command(ID_SHOW_NOTE_LISTS);
    EXPECT_EQ(library.calls, (std::vector<std::string>{"checkword lists", "note lists"}));
}

TEST_F(ListCommandsTest, AListChangeNamesTheCurrentList)
{
    // Without a list manager the change is only acknowledged.
    EXPECT_EQ(Message(WM_CHECKWORD_LIST_CHANGED), 1);
    EXPECT_TRUE(host.listNames.empty());
    lists.CreateListManager(0);
    library.calls.clear();
    EXPECT_EQ(Message(WM_CHECKWORD_LIST_CHANGED), 1);
    EXPECT_EQ(host.listNames, (std::map<int, std::string>{{0, "Verbs"}}));
    EXPECT_STREQ(host.prefs.mCheckwordsList, "Verbs");
    // A note list without a name leaves the names as they were.
    EXPECT_EQ(Message(WM_NOTE_LIST_CHANGED), 1);
    // Uses count because operator[] would insert the missing index 2.
    EXPECT_EQ(host.listNames.count(2), 0u);
    library.made->noteList = "Travel";
    EXPECT_EQ(Message(WM_NOTE_LIST_CHANGED), 1);
    EXPECT_EQ(host.listNames[2], "Travel");
    EXPECT_STREQ(host.prefs.mNotesList, "Travel");
    // One refresh for the checkword change and two for the note changes: the lists are refreshed
    // even when the note list has no name.
    EXPECT_EQ(library.calls, (std::vector<std::string>{"refresh", "refresh", "refresh"}));
}

TEST_F(ListCommandsTest, TheBookmarkStateFollowsTheLearnersList)
{
    int atFirst = 0;
    int atLast = 0;
    host.learner.ToggleListItem(LearnerService::kBookmarkItems, 7, atFirst, atLast);
    lists.UpdateBookmarkState(7);
    EXPECT_TRUE(lists.IsBookmarked());
    EXPECT_EQ(BookmarkCheck(), 1);
    lists.UpdateBookmarkState(8);
    EXPECT_FALSE(lists.IsBookmarked());
    EXPECT_EQ(BookmarkCheck(), 0);
    // Without a learner the state stays as it was.
    host.learner.ToggleListItem(LearnerService::kBookmarkItems, 8, atFirst, atLast);
    host.hasLearner = false;
    lists.UpdateBookmarkState(8);
    // Item 8 is in the bookmark list by now, so a state looked up afresh would be true; false
    // shows the earlier one was kept.
    EXPECT_FALSE(lists.IsBookmarked());
}

TEST_F(ListCommandsTest, WithoutAnOpenTitleNothingIsWalkedToggledOrSaved)
{
    // With a list manager and a learner both present, the closed title is what holds the commands
    // back.
    lists.CreateListManager(0);
    library.calls.clear();
    struct Case {
        UINT command;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {ID_NEXT_BOOKMARK_MENU, {"stop", "focus"}},
        {ID_PREVIOUS_CHECKWORD, {"stop", "focus"}},
        {ID_TOGGLE_BOOKMARK_BUTTON, {"stop", "focus"}},
        // No check-word panel: a beep, and the focus stays where it is.
        {ID_TOGGLE_CHECKWORD, {"stop"}},
        {ID_SAVE_STORY_TEXT, {"stop"}},
        {ID_SAVE_CHECKWORDS, {"stop"}},
        {ID_SAVE_NOTES, {"stop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Command(c.command);
        EXPECT_EQ(host.steps, c.steps);
    }
    EXPECT_TRUE(host.learner.calls.empty());
    EXPECT_TRUE(library.calls.empty());
    EXPECT_FALSE(lists.IsBookmarked());
    // The rows the panels and activities ask for: none without an open title.
    EXPECT_EQ(Message(WM_FRAME_NEXT_CHECKWORD), 0);
    // The fake list manager would answer 1 here, so 0 means it was not asked.
    EXPECT_EQ(Message(WM_FRAME_NEXT_NOTE), 0);
    EXPECT_EQ(Message(WM_ACTIVITY_NEXT_CHECKWORD), 0);
}

}  // namespace
