// The list chooser run by the list manager: its list selector and entry list, choosing a list,
// the context menu's operations and what the dialog shows after them, the note list's rows, the
// hidden run that saves the current list as text, and a list left that the folder would not take.
#include "ListManagerFixture.h"

#include "learner/ListChooserDlg.h"
#include "learner/WordListTable.h"
#include "platform/controls/ComboBox.h"
#include "platform/shell/ShellService.h"
#include "ui/UnicodeListBox.h"
#include "ui/controls/PictBtn.h"
#include "tests/support/FailingFolders.h"

#include <fstream>
#include <sstream>

namespace {

using namespace list_test;

// What the chooser showed at one moment: its rows, the selected row and the entry list's rows.
struct ChooserState {
    // The names come from the chooser's own rows of lists, in row order, so an index in `selected`
    // can be read as an index into this vector.
    std::vector<std::string> rows;
    // A control reports -1 when nothing is selected, so starting at -2 keeps a state that was
    // never filled apart from a real "no selection".
    int selected = -2;
    std::vector<std::u16string> entries;
    int entrySelection = -2;
};

// Copies everything out of the open dialog, because the tests compare the states after the dialog
// has gone. The script steps receive a plain CDialog and the cast is unchecked, so call this only
// from a step that runs on the list chooser, not on a name dialog.
ChooserState Look(CDialog& dialog)
{
    auto& chooser = static_cast<ListChooserDlg&>(dialog);
    ChooserState state;
    for (UserListInfo* list : chooser.GetRows())
        state.rows.push_back(list->mName);
    auto* selector = static_cast<CComboBox*>(chooser.GetDlgItem(ListChooserDlg::kListSelector));
    state.selected = selector->GetCurSel();
    UnicodeListBox* entries = chooser.GetEntryList();
    for (int32_t i = 0; i < entries->GetCount(); ++i) {
        UnicodeString text;
        entries->GetText(i, text);
        state.entries.push_back(Units(text));
    }
    state.entrySelection = entries->GetCurSel();
    return state;
}

std::string ReadText(const std::string& path)
{
    // Binary mode keeps the CRLF pairs as they are in the file. A file that does not exist reads
    // as an empty string, so a test for an empty file has to check that it exists as well.
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Adds to the list manager's fixture two check-word lists: DEFAULT, the current one, with two
// stored items, and Verbs without any. Tests queue their dialog steps in DialogScript first and
// then call a Show method, which runs those steps and returns when the dialog has ended.
class ListChooserTest : public ListManagerTest {
protected:
    void SetUp() override
    {
        ListManagerTest::SetUp();
        // The star marks the list that is to be current.
        SetLists(mProfile->GetCheckwordLists(), {"DEFAULT*", "Verbs"}, 'c');
        // Get('F') starts at the first list and Get('N') moves on to the next until it returns
        // null. The position is kept in the list object itself, so nothing inside the loop may
        // walk the same list.
        for (UserListInfo* list = mProfile->GetCheckwordLists().Get('F'); list;
             list = mProfile->GetCheckwordLists().Get('N'))
            list->mOffered = 1;
        mManager->RefreshCurrentLists();
        Fill(Checkwords(), {0, 4});
        // Fill changes the items in memory. Saving them as well lets a test leave DEFAULT and find
        // its two items again later.
        mProfile->SaveCheckwordList(*mManager->GetCurrentCheckwordList());
    }
};

TEST_F(ListChooserTest, ShowsTheListsAndTheCurrentEntriesAndSelectsAnother)
{
    // The steps capture `seen` by reference and run inside ShowCheckwordLists, so it must outlive
    // that call. They take a look, choose row 0, which is already current, look again, choose row
    // 1, look once more and press OK.
    std::vector<ChooserState> seen;
    platform::DialogScript::Add({[&](CDialog& d) { seen.push_back(Look(d)); },
                                 [&](CDialog& d) { platform::SelectListItem(d, ListChooserDlg::kListSelector, 0); },
                                 [&](CDialog& d) { seen.push_back(Look(d)); },
                                 [&](CDialog& d) { platform::SelectListItem(d, ListChooserDlg::kListSelector, 1); },
                                 [&](CDialog& d) { seen.push_back(Look(d)); },
                                 [](CDialog& d) { platform::ClickDialogButton(d, IDOK); }});
    mManager->ShowCheckwordLists();

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].rows, (std::vector<std::string>{"DEFAULT", "Verbs"}));
    EXPECT_EQ(seen[0].selected, 0);
    ASSERT_EQ(seen[0].entries.size(), 2u);
    EXPECT_EQ(seen[0].entries[0].substr(0, 1), u"[") << "the chooser shows the position part";
    EXPECT_EQ(seen[1].entries, seen[0].entries) << "choosing the current list changes nothing";
    EXPECT_TRUE(seen[2].entries.empty()) << "Verbs has no items";
    // Two choices were made but one message arrived, so the frame hears of a choice only when the
    // current list really changes.
    EXPECT_EQ(mFrame.Messages(), (std::vector<UINT>{WM_CHECKWORD_LIST_CHANGED}));
    EXPECT_EQ(mManager->GetCurrentCheckwordList()->mName, "Verbs");
    EXPECT_EQ(mManager->GetKind(), ListManager::kNoKind) << "the kind in use ends with the chooser";
    EXPECT_EQ(mManager->GetChooser(), nullptr);
    ASSERT_FALSE(platform::DialogScript::Shown().empty());
    EXPECT_EQ(platform::DialogScript::Shown().back().templateId, ListChooserDlg::kTemplate);
    EXPECT_EQ(platform::DialogScript::Shown().back().caption, "Check-Word Lists");
}

TEST_F(ListChooserTest, AfterDeletingTheCurrentListDefaultIsSelectedWithItsEntries)
{
    mManager->UseKind(ListManager::kCheckwords);
    // Verbs is made current and given one item, so its entries can be told from DEFAULT's two
    // after the deletion. The kind is set around this by hand because no chooser is open to do it.
    Send(WM_SELECT_LIST, 1, reinterpret_cast<LPARAM>(Find(mProfile->GetCheckwordLists(), "Verbs")));
    Fill(Checkwords(), {8});
    mManager->UseKind(ListManager::kNoKind);

    // Both answers are queued ahead: the menu choice is used when the menu button opens the
    // context menu, and IDOK then answers the confirmation box.
    platform::DialogScript::AddMenuChoice(WM_DELETE_CURRENT_LIST);
    platform::MessageBoxScript::AddAnswer(IDOK);
    std::vector<ChooserState> seen;
    platform::DialogScript::Add({[&](CDialog& d) { seen.push_back(Look(d)); },
                                 [](CDialog& d) { platform::ClickDialogButton(d, ListChooserDlg::kMenuButton); },
                                 [&](CDialog& d) { seen.push_back(Look(d)); }});
    mManager->ShowCheckwordLists();

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].rows, (std::vector<std::string>{"DEFAULT", "Verbs"}));
    EXPECT_EQ(seen[0].selected, 1);
    EXPECT_EQ(seen[0].entries.size(), 1u);
    // The deletion must refresh three things in the open dialog: the rows shrink from two to one,
    // the selected row moves from 1 to 0, and the entries change from Verbs' one to DEFAULT's two.
    EXPECT_EQ(seen[1].rows, (std::vector<std::string>{"DEFAULT"}));
    EXPECT_EQ(seen[1].selected, 0);
    EXPECT_EQ(seen[1].entries.size(), 2u) << "DEFAULT's two items";
    ASSERT_EQ(platform::DialogScript::ShownMenus().size(), 1u);
    EXPECT_EQ(platform::DialogScript::ShownMenus()[0].chosen, static_cast<UINT>(WM_DELETE_CURRENT_LIST));
    ASSERT_EQ(Shown().size(), 1u) << "the confirmation";
    EXPECT_EQ(Shown()[0].text, "Delete this list?");
}

TEST_F(ListChooserTest, ACancelledNewListKeepsTheRowsAndClearsTheEntrySelection)
{
    std::vector<ChooserState> seen;
    platform::DialogScript::Add(
        {[](CDialog& d) { static_cast<ListChooserDlg&>(d).GetEntryList()->SetCurSel(1); },
         [&](CDialog& d) { seen.push_back(Look(d)); },
         [&](CDialog& d) {
             // A list appears behind the dialog's back: only a refill shows it.
             auto* extra = mProfile->GetCheckwordLists().Append(new UserListInfo("Hidden", "T1", 1, "Anna", 'c'));
             // The list is marked as offered so that a refill would show it. Its absence from the
             // next look is what proves that the cancelled command did not rebuild the rows.
             extra->mOffered = 1;
             d.SendMessage(WM_COMMAND, WM_NEW_LIST);
         },
         [&](CDialog& d) { seen.push_back(Look(d)); }, [&](CDialog& d) { d.SendMessage(WM_COMMAND, WM_RENAME_LIST); },
         [&](CDialog& d) { seen.push_back(Look(d)); }});
    platform::DialogScript::AddAnswer(IDCANCEL);  // the name dialog of the new list
    platform::DialogScript::AddAnswer(IDCANCEL);  // the name dialog of the rename
    // The script's answers are taken in the order the dialogs open: the chooser's comes first.
    mManager->ShowCheckwordLists();

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].entrySelection, 1);
    EXPECT_EQ(seen[1].rows, (std::vector<std::string>{"DEFAULT", "Verbs"})) << "not refilled";
    // The entry selected before the command was 1; cancelling the name dialog leaves the rows
    // alone but still clears that selection.
    EXPECT_EQ(seen[1].entrySelection, -1);
    EXPECT_EQ(seen[2].rows, seen[1].rows);
    // Neither cancelled command changed the current list, so the frame was told nothing.
    EXPECT_TRUE(mFrame.Messages().empty());
}

TEST_F(ListChooserTest, TheNoteChooserShowsEachNoteUnderItsEntry)
{
    SetLists(mProfile->GetNoteLists(), {"DEFAULT*"}, 'n');
    mManager->RefreshCurrentLists();
    // The notes are put straight into the stored table, for items 2 and 5. LoadNoteList then has
    // to bring them into the profile before the chooser opens.
    mProfile->GetNotesTable().SetNote("T1", "DEFAULT", 2, UnicodeString(u"remember b"));
    mProfile->GetNotesTable().SetNote("T1", "DEFAULT", 5, UnicodeString(u"and d"));
    mProfile->LoadNoteList(*mManager->GetCurrentNoteList());
    std::vector<ChooserState> seen;
    platform::DialogScript::Add({[&](CDialog& d) { seen.push_back(Look(d)); }});
    mManager->ShowNoteLists();

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].rows, (std::vector<std::string>{"DEFAULT"}));
    ASSERT_FALSE(seen[0].entries.empty());
    // The rows are joined into one text because the test asks whether the note is shown at all,
    // not on which row it stands.
    std::u16string all;
    for (const std::u16string& entry : seen[0].entries)
        all += entry;
    EXPECT_NE(all.find(u"remember b"), std::u16string::npos) << std::string(all.begin(), all.end());
    EXPECT_EQ(platform::DialogScript::Shown().back().caption, "Note Lists");
}

TEST_F(ListChooserTest, TheHelpButtonTakesTheHelpPathAndTheMenuOnlyItemSaysCreateYourList)
{
    // The record of help calls can hold calls made earlier, and the count below expects just one.
    platform::ClearHelpCalls();
    bool pictured = false;
    platform::DialogScript::Add({[&](CDialog& d) {
                                     CPictBtn* help = static_cast<ListChooserDlg&>(d).GetHelpButton();
                                     // A failed ASSERT inside a lambda leaves only the lambda, and
                                     // the test runs on. `pictured` then stays false, so the check
                                     // after the dialog fails too.
                                     ASSERT_NE(help, nullptr);
                                     pictured = help->GetStateImage(0) != nullptr;
                                     help->Click();
                                 },
                                 [](CDialog& d) { d.SendMessage(WM_COMMAND, ListChooserDlg::kCreateYourList); }});
    mManager->ShowCheckwordLists();
    EXPECT_TRUE(pictured);
    ASSERT_EQ(platform::HelpCalls().size(), 1u);
    EXPECT_EQ(platform::HelpCalls()[0].data, kListHelpTopic);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text, "Create your list");
}

TEST_F(ListChooserTest, SavingAsTextWritesTheEntriesWithoutShowingTheDialog)
{
    const std::string path = mFolder.Path() + "/words.txt";
    // No script is queued here. The dialog still runs and is recorded, but it has to end by itself
    // with IDOK; `leftOpen` would be true if it had waited for a user.
    mManager->SaveCheckwordsAsText(path);
    const std::string text = ReadText(path);
    EXPECT_NE(text.find("[1-1]"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n"), std::string::npos) << "one row per line";
    EXPECT_EQ(mManager->GetChooser(), nullptr);
    ASSERT_FALSE(platform::DialogScript::Shown().empty());
    EXPECT_EQ(platform::DialogScript::Shown().back().result, IDOK);
    EXPECT_FALSE(platform::DialogScript::Shown().back().leftOpen);

    mManager->UseKind(ListManager::kCheckwords);
    Send(WM_SELECT_LIST, 1, reinterpret_cast<LPARAM>(Find(mProfile->GetCheckwordLists(), "Verbs")));
    mManager->UseKind(ListManager::kNoKind);
    const std::string empty = mFolder.Path() + "/empty.txt";
    mManager->SaveCheckwordsAsText(empty);
    // An empty list still produces a file. This check is needed beside the next one, since
    // ReadText returns an empty string for an absent file too.
    EXPECT_TRUE(fs::exists(empty));
    EXPECT_EQ(ReadText(empty), "");
}

}  // namespace

// Choosing another list saves the one left. Into a folder that refuses new files each save fails:
// the learner is told once for each, the list left shows its items when chosen again, and the
// next save that can stores it.
TEST_F(ListChooserTest, AListLeftInAFolderThatRefusesNewFilesIsToldAndKeptForTheNextSave)
{
    // The third item is in memory only: the fixture stored 0 and 4. Three entries later on
    // therefore mean that the unsaved items were kept, while two would mean that the stored list
    // had been loaded over them.
    Fill(Checkwords(), {0, 4, 8});
    std::vector<ChooserState> seen;
    {
        // The folder refuses new files until the end of this block, so the selection made after it
        // is the first save that can succeed.
        testsupport::RefusingFolder refusing(mFolder / "CfgData/Anna");
        // If the folder could not be made to refuse, the saves would succeed and the test would
        // prove nothing, so it stops here.
        ASSERT_TRUE(refusing.Refuses());
        platform::DialogScript::Add({[&](CDialog& d) { platform::SelectListItem(d, ListChooserDlg::kListSelector, 1); },
                                     [&](CDialog& d) { platform::SelectListItem(d, ListChooserDlg::kListSelector, 0); },
                                     [&](CDialog& d) { seen.push_back(Look(d)); },
                                     [](CDialog& d) { platform::ClickDialogButton(d, IDOK); }});
        mManager->ShowCheckwordLists();
        ASSERT_EQ(Shown().size(), 2u) << "DEFAULT left for Verbs, Verbs left for DEFAULT";
        for (const platform::ShownMessageBox& box : Shown()) {
            // Searching backwards from position 0 can match only at the start, so this checks how
            // the message begins.
            EXPECT_EQ(box.text.rfind("Your lists could not be saved in the folder\n", 0), 0u) << box.text;
            EXPECT_NE(box.text.find("CfgData/Anna"), std::string::npos) << box.text;
        }
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].entries.size(), 3u) << "DEFAULT's items as the learner left them";
    }
    // The next save, with room again, stores the list that waited.
    mManager->UseKind(ListManager::kCheckwords);
    // Selecting Verbs leaves DEFAULT, and leaving a list is what saves it. The count of boxes
    // stays at two because this save succeeds.
    Send(WM_SELECT_LIST, 1, reinterpret_cast<LPARAM>(Find(mProfile->GetCheckwordLists(), "Verbs")));
    mManager->UseKind(ListManager::kNoKind);
    EXPECT_EQ(Shown().size(), 2u);
    EXPECT_FALSE(mProfile->GetCheckwordTable().HasUnsaved());
    learner_test::Engine engine;
    // A separate table with its own engine opens the files again, so the items come from disk and
    // not from what the profile holds in memory. Finding 8 among them shows that the refused
    // change was stored in the end.
    WordListTable stored("Chkword");
    stored.SetEngine(&engine.c4);
    ASSERT_TRUE(stored.Open(ProgramPath("CfgData\\Anna\\")));
    WORDLIST items;
    stored.ReadListItems("T1", "DEFAULT", items);
    EXPECT_EQ(Items(&items), (std::vector<int>{0, 4, 8}));
}
