// The list manager on a writer-made title and the learner's real tables: the single DEFAULT and
// current list of each kind, selecting lists, the item walks that shed non-words, going to an item,
// the name check, and emptying and deleting lists, with a small frame that records what it is told.
#include "ListManagerFixture.h"

#include "learner/ChoiceDlg.h"
#include "learner/SegmentRangeDlg.h"
#include "platform/shell/ShellService.h"
#include "shell/resource.h"

namespace {

using namespace list_test;

// Sends messages to the list manager and checks what they leave behind: the lists in the profile,
// the items of the current list, and what the recording frame received. List names are written as
// plain strings, with a star at the end of the current one, as in the before and after of this
// struct. Where lists matter, a test sets them, refreshes the current lists, chooses a kind and
// then fills in items. Answers to dialogs and message boxes are queued before the message that
// opens them, because sending it runs the dialog to its end.
struct OrderCase {
    std::vector<std::string> before;
    std::vector<std::string> after;
};

TEST_F(ListManagerTest, EachKindKeepsOneDefaultAndOneCurrentList)
{
    // In the first case three names differ from DEFAULT in case alone: the first of them is kept
    // with its spelling, the others go, and it becomes current. Two current lists, as in the
    // second case, fall back to DEFAULT. In the third, B is the single current list and stays so,
    // while the missing DEFAULT is added at the end.
    const std::vector<OrderCase> cases = {
        {{"default", "Lists", "DEFAULT*", "Default*"}, {"default*", "Lists"}},
        {{"DEFAULT", "A*", "B*"}, {"DEFAULT*", "A", "B"}},
        {{"A", "B*"}, {"A", "B*", "DEFAULT"}},
        {{}, {"DEFAULT*"}},
    };
    for (const OrderCase& c : cases) {
        // Both kinds go through the same cases, each in its own collection, so the rule is shown
        // to hold for each separately.
        for (char kind : {'c', 'n'}) {
            UserListCollection& lists = kind == 'c' ? mProfile->GetCheckwordLists() : mProfile->GetNoteLists();
            SetLists(lists, c.before, kind);
            mManager->RefreshCurrentLists();
            EXPECT_EQ(Names(lists), c.after) << kind << " from " << c.before.size() << " lists";
        }
    }
    // The last case started from no lists at all, so this entry was made by the manager and its
    // fields are the manager's own defaults, not values from the fixture.
    UserListInfo* added = Find(mProfile->GetNoteLists(), "DEFAULT");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->mOwner, "DEFAULT");
    EXPECT_EQ(added->mKind, 'n');
    EXPECT_EQ(added->mValue, 1);
    EXPECT_EQ(added->mTitleCode, "T1");
}

TEST_F(ListManagerTest, SelectingAListSavesTheOldLoadsTheNewAndTellsTheFrame)
{
    SetLists(mProfile->GetCheckwordLists(), {"DEFAULT*", "Verbs"}, 'c');
    mManager->RefreshCurrentLists();
    mManager->UseKind(ListManager::kCheckwords);
    Fill(Checkwords(), {0, 2});

    // Answers 1 like a real change, so the caller cannot tell the two apart by the result; the
    // absence of a message to the frame is the difference.
    EXPECT_EQ(Send(WM_SELECT_LIST, 0, reinterpret_cast<LPARAM>(mManager->GetCurrentCheckwordList())), 1);
    EXPECT_TRUE(mFrame.Messages().empty()) << "selecting the current list changes nothing";

    UserListInfo* verbs = Find(mProfile->GetCheckwordLists(), "Verbs");
    EXPECT_EQ(Send(WM_SELECT_LIST, 3, reinterpret_cast<LPARAM>(verbs)), 1);
    EXPECT_EQ(mFrame.Messages(), (std::vector<UINT>{WM_CHECKWORD_LIST_CHANGED}));
    EXPECT_EQ(Names(mProfile->GetCheckwordLists()), (std::vector<std::string>{"DEFAULT", "Verbs*"}));
    // Verbs has no stored items, so the 0 and 2 of the old list must be gone from the list in
    // memory after the change.
    EXPECT_TRUE(Checkwords()->IsEmpty());
    EXPECT_EQ(mManager->GetCurrentListName(), "Verbs");

    // Coming back is the proof of the save: the items were no longer in memory and have to be
    // loaded again.
    Send(WM_SELECT_LIST, 0, reinterpret_cast<LPARAM>(Find(mProfile->GetCheckwordLists(), "DEFAULT")));
    EXPECT_EQ(Items(Checkwords()), (std::vector<int>{0, 2})) << "the DEFAULT items came back from the table";
}

TEST_F(ListManagerTest, CheckwordWalkShedsNonWordsAndCountsOnlyEntriesGiven)
{
    mManager->UseKind(ListManager::kCheckwords);
    // Of these, 5 and 9 are words, 6 is punctuation and 40 lies past the end of the title, so both
    // reasons for shedding an item occur in one walk.
    Fill(Checkwords(), {5, 6, 9, 40});
    ListItemQuery query;
    query.itemNumber = -1;
    std::vector<std::pair<int, int>> rows;
    std::vector<std::u16string> texts;
    // The query carries the walk: the number of the entry given last and the row counter both live
    // in it between calls.
    while (Send(WM_NEXT_CHECKWORD, 1, reinterpret_cast<LPARAM>(&query)) == 1) {
        rows.emplace_back(query.itemNumber, query.rowCounter);
        texts.push_back(Units(query.texts[0]));
    }
    // Item 9 has row 1 although 6 was passed over before it: the counter goes up for entries
    // given, not for entries looked at.
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{5, 0}, {9, 1}}));
    // The walk changes the list itself; the rejected numbers are removed, not merely skipped, so a
    // second walk would not meet them.
    EXPECT_EQ(Items(Checkwords()), (std::vector<int>{5, 9})) << "punctuation and a number past the title go";
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].substr(0, 1), u"[");

    ListItemQuery bare;
    bare.itemNumber = -1;
    // Calls the method directly with 0 where the message passed 1. With 1 the text is a position
    // in brackets, a tab and the entry; with 0 it is what follows the tab.
    ASSERT_EQ(mManager->GetNextCheckword(0, &bare), 1);
    EXPECT_EQ(Units(bare.texts[0]), texts[0].substr(texts[0].find(u'\t') + 1)) << "wParam 0 drops the position";
}

// One question to the profile: the items in the list, the number to go on from, and the number
// expected back.
struct NextItemCase {
    std::vector<int> items;
    int after;
    int answer;
};

// The profile's answer that the walks build on, quirks kept: past the end it answers the last item,
// and a list whose first item is negative answers its last for any item.
TEST_F(ListManagerTest, TheProfileAnswersTheNextItemOrTheLast)
{
    // After 5 the first larger item is 9, and after 9 there is none, so 9 comes again. A negative
    // item further on does no harm: in {1, -2, 5} the walk from 1 passes over -2 and gives 5. An
    // empty list gives -1. Callers that loop must therefore compare the answer with the number
    // they asked from.
    const std::vector<NextItemCase> cases = {
        {{1, 4, 9}, -1, 1}, {{1, 4, 9}, 1, 4},  {{1, 4, 9}, 5, 9},  {{1, 4, 9}, 9, 9}, {{-3, 2, 5}, -5, 5},
        {{-3, 2, 5}, 2, 5}, {{1, -2, 5}, 1, 5}, {{1, -2, 5}, 0, 1}, {{}, -1, -1},
    };
    for (const NextItemCase& c : cases) {
        Fill(Checkwords(), c.items);
        EXPECT_EQ(mProfile->GetNextListItem(LearnerProfile::kCheckwordItems, c.after), c.answer)
            << testing::PrintToString(c.items) << " after " << c.after;
    }
}

TEST_F(ListManagerTest, EmptyListsAndNoKindAnswerZero)
{
    ListItemQuery query;
    query.itemNumber = -1;
    // The first call fails for want of a kind, the second for want of items. They are separate
    // early exits, and both leave the query's item number at -1.
    EXPECT_EQ(Send(WM_NEXT_CHECKWORD, 1, reinterpret_cast<LPARAM>(&query)), 0) << "no kind in use";
    mManager->UseKind(ListManager::kCheckwords);
    Checkwords()->DeleteAll();
    EXPECT_EQ(Send(WM_NEXT_CHECKWORD, 1, reinterpret_cast<LPARAM>(&query)), 0);
    EXPECT_EQ(query.itemNumber, -1);
}

TEST_F(ListManagerTest, GotoItemSendsTheNthItemToTheFrame)
{
    // Nothing is passed to the frame here, which the count of two received messages below
    // confirms.
    EXPECT_EQ(Send(WM_LIST_GOTO_ITEM, 0), 0) << "no item list in use";
    mManager->UseKind(ListManager::kCheckwords);
    Fill(Checkwords(), {2, 4, 8});
    // The position counts from 0, so in a list of three items 2 is the last valid one and 3 is
    // refused.
    EXPECT_EQ(Send(WM_LIST_GOTO_ITEM, 0), 7);
    EXPECT_EQ(Send(WM_LIST_GOTO_ITEM, 2), 7);
    EXPECT_EQ(Send(WM_LIST_GOTO_ITEM, 3), 0) << "n equal to the length";
    ASSERT_EQ(mFrame.Received().size(), 2u);
    // The frame gets the item number and not the position: position 0 holds item 2 and position 2
    // holds item 8.
    EXPECT_EQ(mFrame.Received()[0].wParam, 2u);
    EXPECT_EQ(mFrame.Received()[1].wParam, 8u);
}

TEST_F(ListManagerTest, NameCheckIgnoresCaseButNotTitleOrLearner)
{
    UserListCollection& lists = mProfile->GetCheckwordLists();
    SetLists(lists, {"Verbs*"}, 'c');
    // Each added list differs in one respect. Other belongs to another title and Hers to another
    // learner, so their names are free here. Shared has the owner "default" and the title "t1",
    // and still counts: DEFAULT lists are shared by all learners, and both fields are compared
    // without regard to case.
    lists.Append(new UserListInfo("Other", "T2", 1, "Anna", 'c'));
    lists.Append(new UserListInfo("Hers", "T1", 1, "Berta", 'c'));
    lists.Append(new UserListInfo("Shared", "t1", 1, "default", 'c'));
    mManager->UseKind(ListManager::kCheckwords);
    const std::vector<std::pair<const char*, LRESULT>> cases = {{"verbs", 1}, {"VERBS", 1},  {"Other", 0},
                                                                {"Hers", 0},  {"SHARED", 1}, {"Nouns", 0}};
    for (const auto& [name, taken] : cases)
        EXPECT_EQ(Send(WM_LIST_NAME_EXISTS, 0, reinterpret_cast<LPARAM>(name)), taken) << name;
}

TEST_F(ListManagerTest, DeletingTheCurrentListMakesDefaultCurrentWithItsItems)
{
    SetLists(mProfile->GetCheckwordLists(), {"DEFAULT*", "Verbs"}, 'c');
    mManager->RefreshCurrentLists();
    mManager->UseKind(ListManager::kCheckwords);
    Fill(Checkwords(), {0, 4});
    // Leaving DEFAULT stores its items 0 and 4. The 9 filled in next belongs to Verbs, so the two
    // lists can be told apart after the deletion.
    Send(WM_SELECT_LIST, 0, reinterpret_cast<LPARAM>(Find(mProfile->GetCheckwordLists(), "Verbs")));
    Fill(Checkwords(), {9});
    platform::MessageBoxScript::AddAnswer(IDOK);

    EXPECT_EQ(Send(WM_DELETE_CURRENT_LIST, 1), 1);
    EXPECT_EQ(Names(mProfile->GetCheckwordLists()), (std::vector<std::string>{"DEFAULT*"}));
    // The deleted list's 9 must not be carried over into DEFAULT; the items come from what was
    // stored when it was left.
    EXPECT_EQ(Items(Checkwords()), (std::vector<int>{0, 4}));
    // The first message comes from the selection, the second from the deletion, which changes the
    // current list once more.
    EXPECT_EQ(mFrame.Messages(), (std::vector<UINT>{WM_CHECKWORD_LIST_CHANGED, WM_CHECKWORD_LIST_CHANGED}));
    // The one box shown is the question answered with OK above; the fallback to DEFAULT is not
    // announced.
    ASSERT_EQ(Shown().size(), 1u);
}

TEST_F(ListManagerTest, DefaultCannotBeDeletedAndCancelKeepsTheList)
{
    SetLists(mProfile->GetCheckwordLists(), {"DEFAULT*", "Verbs"}, 'c');
    mManager->RefreshCurrentLists();
    mManager->UseKind(ListManager::kCheckwords);
    // The refusal answers 1, just as a deletion does, so the text shown and the unchanged names
    // are what tell them apart. Both ways of deleting are tried, as each has to guard DEFAULT.
    EXPECT_EQ(Send(WM_DELETE_CURRENT_LIST, 1), 1);
    EXPECT_EQ(Send(WM_DELETE_LIST, 0, reinterpret_cast<LPARAM>(Find(mProfile->GetCheckwordLists(), "DEFAULT"))), 1);
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[0].text, "The DEFAULT list cannot be deleted.");
    EXPECT_EQ(Shown()[1].text, Shown()[0].text);
    EXPECT_EQ(Names(mProfile->GetCheckwordLists()), (std::vector<std::string>{"DEFAULT*", "Verbs"}));

    Send(WM_SELECT_LIST, 0, reinterpret_cast<LPARAM>(Find(mProfile->GetCheckwordLists(), "Verbs")));
    platform::MessageBoxScript::AddAnswer(IDCANCEL);
    // A cancelled question answers 0, and the list stays both present and current.
    EXPECT_EQ(Send(WM_DELETE_CURRENT_LIST, 1), 0);
    EXPECT_EQ(Names(mProfile->GetCheckwordLists()), (std::vector<std::string>{"DEFAULT", "Verbs*"}));
}

TEST_F(ListManagerTest, DeletingAnotherListKeepsTheCurrentOne)
{
    SetLists(mProfile->GetCheckwordLists(), {"DEFAULT", "Verbs*", "Nouns"}, 'c');
    mManager->RefreshCurrentLists();
    mManager->UseKind(ListManager::kCheckwords);
    EXPECT_EQ(Send(WM_DELETE_LIST, 0, reinterpret_cast<LPARAM>(Find(mProfile->GetCheckwordLists(), "Nouns"))), 1);
    EXPECT_EQ(Names(mProfile->GetCheckwordLists()), (std::vector<std::string>{"DEFAULT", "Verbs*"}));
    // The frame is told although the current list is the same as before, since the set of lists it
    // may be showing has changed.
    EXPECT_EQ(mFrame.Messages(), (std::vector<UINT>{WM_CHECKWORD_LIST_CHANGED}));
}

TEST_F(ListManagerTest, ClearingEmptiesTheCurrentListAfterConfirmation)
{
    mManager->UseKind(ListManager::kCheckwords);
    Fill(Checkwords(), {0, 2});
    // Cancel comes first, while there is something to lose. The single message at the end then
    // also shows that the cancelled attempt told the frame nothing.
    platform::MessageBoxScript::AddAnswer(IDCANCEL);
    EXPECT_EQ(Send(WM_CLEAR_LIST), 0);
    EXPECT_EQ(Items(Checkwords()), (std::vector<int>{0, 2}));
    platform::MessageBoxScript::AddAnswer(IDOK);
    EXPECT_EQ(Send(WM_CLEAR_LIST), 1);
    EXPECT_TRUE(Checkwords()->IsEmpty());
    EXPECT_EQ(mFrame.Messages(), (std::vector<UINT>{WM_CHECKWORD_LIST_CHANGED}));
}

TEST_F(ListManagerTest, PrintRequestAndHelpTakeTheFrameAndTheHelpPath)
{
    // The request itself names no kind; the manager turns the kind in use into the matching print
    // command for the frame.
    mManager->UseKind(ListManager::kNotes);
    Send(WM_PRINT_LIST_REQUEST);
    mManager->UseKind(ListManager::kCheckwords);
    Send(WM_PRINT_LIST_REQUEST);
    ASSERT_EQ(mFrame.Received().size(), 2u);
    EXPECT_EQ(mFrame.Received()[0].wParam, ID_PRINT_NOTES);
    EXPECT_EQ(mFrame.Received()[1].wParam, ID_PRINT_CHECKWORDS);

    // The help calls are recorded outside the fixture, so earlier ones are cleared before
    // counting.
    platform::ClearHelpCalls();
    Send(WM_COMMAND, ID_LIST_HELP);
    ASSERT_EQ(platform::HelpCalls().size(), 1u);
    // HELP_CONTEXT opens a help topic by its number, which is passed as the data.
    EXPECT_EQ(platform::HelpCalls()[0].command, static_cast<UINT>(HELP_CONTEXT));
    EXPECT_EQ(platform::HelpCalls()[0].data, 560u);
}

TEST_F(ListManagerTest, NewRenameAndCopyAskForAFreeName)
{
    SetLists(mProfile->GetCheckwordLists(), {"DEFAULT*"}, 'c');
    mManager->RefreshCurrentLists();
    mManager->UseKind(ListManager::kCheckwords);
    Fill(Checkwords(), {0, 4});

    platform::DialogScript::AddAnswer(IDCANCEL);
    // A cancelled name makes no list; the names checked after the next step would show a stray
    // one.
    EXPECT_EQ(Send(WM_NEW_LIST), 0);
    platform::DialogScript::Add(TypeName("Verbs"));
    EXPECT_EQ(Send(WM_NEW_LIST), 1);
    EXPECT_EQ(Names(mProfile->GetCheckwordLists()), (std::vector<std::string>{"DEFAULT", "Verbs*"}));
    // A new list starts empty and does not inherit the 0 and 4 of the list that was current.
    EXPECT_TRUE(Checkwords()->IsEmpty());
    Fill(Checkwords(), {8});

    // Differs from the existing Verbs in case alone and is still taken, so the copy is refused
    // before anything is made.
    platform::DialogScript::Add(TypeName("VERBS"));
    EXPECT_EQ(Send(WM_COPY_LIST), 0) << "a taken name";
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text, "A list of that name exists already. Please choose another name.");

    platform::DialogScript::Add(TypeName("Copy"));
    EXPECT_EQ(Send(WM_COPY_LIST), 1);
    EXPECT_EQ(Names(mProfile->GetCheckwordLists()), (std::vector<std::string>{"DEFAULT", "Verbs", "Copy*"}));
    // The copy takes the items with it and becomes current, while the list it was made from stays
    // under its own name.
    EXPECT_EQ(Items(Checkwords()), (std::vector<int>{8}));

    platform::DialogScript::Add(TypeName("Nouns"));
    // An ordinary list is renamed in place: Copy becomes Nouns at the same position and stays
    // current.
    EXPECT_EQ(Send(WM_RENAME_LIST), 1);
    EXPECT_EQ(Names(mProfile->GetCheckwordLists()), (std::vector<std::string>{"DEFAULT", "Verbs", "Nouns*"}));

    Send(WM_SELECT_LIST, 0, reinterpret_cast<LPARAM>(Find(mProfile->GetCheckwordLists(), "DEFAULT")));
    // DEFAULT has to exist at all times, so renaming it works differently: a list called Renamed
    // appears at the end and becomes current, and DEFAULT keeps its place in the collection.
    platform::DialogScript::Add(TypeName("Renamed"));
    EXPECT_EQ(Send(WM_RENAME_LIST), 1);
    EXPECT_EQ(Names(mProfile->GetCheckwordLists()), (std::vector<std::string>{"DEFAULT", "Verbs", "Nouns", "Renamed*"}))
        << "DEFAULT stays, empty";
    Send(WM_SELECT_LIST, 0, reinterpret_cast<LPARAM>(Find(mProfile->GetCheckwordLists(), "Verbs")));
    EXPECT_EQ(Items(Checkwords()), (std::vector<int>{8})) << "the copy's source kept its items";
}

TEST_F(ListManagerTest, NameDialogTakesAtMostTwentyCharactersAndChecksWhenAsked)
{
    // The frame says taken for whatever name it is asked about, and this stays set for both
    // dialogs below.
    mFrame.answers[WM_LIST_NAME_EXISTS] = 1;
    ListNameDlg checked(&mFrame, "Caption", "Prompt", "", 1);
    platform::DialogScript::Add(TypeName("Taken"));
    EXPECT_EQ(checked.DoModal(), IDCANCEL) << "a taken name stays open until the script ends";
    EXPECT_FALSE(platform::MessageBoxScript::Beeps().empty());

    // The last argument switches the check off. The frame would still say taken, so acceptance
    // here shows that it was not asked or not heeded.
    ListNameDlg unchecked(&mFrame, "Caption", "Prompt", "", 0);
    platform::DialogScript::Add(TypeName("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(unchecked.DoModal(), IDOK);
    // The 26 letters typed are cut after the twentieth, t.
    EXPECT_EQ(unchecked.GetName(), "abcdefghijklmnopqrst");
}

TEST_F(ListManagerTest, SegmentRangeIsCorrectedWithBeepsAndAWrongOrderStaysOpen)
{
    // The record of beeps is shared between dialogs, so it is cleared before each count.
    platform::MessageBoxScript::ClearRecord();
    std::string first;
    std::string last;
    SegmentRangeDlg corrected(mManager.get());
    // With 10 segments, 0 is raised to 1 and 12 is lowered to 10, with a beep for each. The last
    // step reads the fields after the click on OK, which works because the corrected dialog stays
    // open for the learner to look at the new values.
    platform::DialogScript::Add({[](CDialog& d) { platform::TypeText(d, SegmentRangeDlg::kFirstEdit, "0"); },
                                 [](CDialog& d) { platform::TypeText(d, SegmentRangeDlg::kLastEdit, "12"); },
                                 [](CDialog& d) { platform::ClickDialogButton(d, IDOK); },
                                 [&](CDialog& d) {
                                     first = d.GetDlgItemTextString(SegmentRangeDlg::kFirstEdit);
                                     last = d.GetDlgItemTextString(SegmentRangeDlg::kLastEdit);
                                 }});
    EXPECT_EQ(corrected.DoModal(10), IDCANCEL);
    EXPECT_EQ(first, "1");
    EXPECT_EQ(last, "10");
    EXPECT_EQ(platform::MessageBoxScript::Beeps(), (std::vector<UINT>{MB_ICONEXCLAMATION, MB_ICONEXCLAMATION}));

    platform::MessageBoxScript::ClearRecord();
    SegmentRangeDlg reversed(mManager.get());
    // Both numbers lie within the 10 segments, so nothing is corrected and the single beep comes
    // from the wrong order alone.
    platform::DialogScript::Add({[](CDialog& d) { platform::TypeText(d, SegmentRangeDlg::kFirstEdit, "5"); },
                                 [](CDialog& d) { platform::TypeText(d, SegmentRangeDlg::kLastEdit, "3"); },
                                 [](CDialog& d) { platform::ClickDialogButton(d, IDOK); }});
    EXPECT_EQ(reversed.DoModal(10), IDCANCEL) << "stays open";
    EXPECT_EQ(platform::MessageBoxScript::Beeps().size(), 1u);

    SegmentRangeDlg good(mManager.get());
    platform::DialogScript::Add(
        {[](CDialog& d) { platform::TypeText(d, SegmentRangeDlg::kFirstEdit, "2"); },
         [](CDialog& d) { platform::TypeText(d, SegmentRangeDlg::kNameEdit, "abcdefghijklmnopqrstuvwxyz"); },
         [](CDialog& d) { platform::ClickDialogButton(d, IDOK); }});
    EXPECT_EQ(good.DoModal(10), IDOK);
    EXPECT_EQ(good.GetFirstSegment(), 2);
    // The last field was not typed: it starts with the number of segments given to DoModal.
    EXPECT_EQ(good.GetLastSegment(), 10);
    EXPECT_EQ(good.GetName(), "abcdefghijklmnopqrst") << "the name field takes at most 20 characters";
}

TEST_F(ListManagerTest, ChoiceDialogAnswersByButtonAndZeroWhenClosed)
{
    // The answer is not the position of the button: the first gives 2 and the second 1, which
    // leaves 0 for a dialog closed without a choice.
    const std::vector<std::pair<int, int>> cases = {
        {ChoiceDlg::kFirstButton, 2}, {ChoiceDlg::kSecondButton, 1}, {IDCANCEL, 0}};
    for (const auto& [button, answer] : cases) {
        ChoiceDlg dialog(&mFrame);
        std::string shown;
        // The message text is read while the dialog is open, as its controls are there only for
        // that time.
        platform::DialogScript::Add({[&](CDialog& d) { shown = d.GetDlgItemTextString(ChoiceDlg::kMessage); },
                                     [button = button](CDialog& d) { platform::ClickDialogButton(d, button); }});
        dialog.Ask("Keep the list?", "Keep", "Delete", "unused");
        EXPECT_EQ(dialog.GetAnswer(), answer) << button;
        EXPECT_EQ(shown, "Keep the list?");
    }
}

}  // namespace
