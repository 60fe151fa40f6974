// The two commands that make a check-word list from the open title: a range of segments and chosen
// word categories (rows of 40 words and more, chosen ids in row order, words ascending and each
// once), with their dialogs' refusals, the export of a generated list and its adoption.
#include "ListManagerFixture.h"

#include "learner/CategoryListDlg.h"
#include "learner/ListFile.h"
#include "learner/SegmentRangeDlg.h"
#include "platform/controls/ListBox.h"
#include "platform/dialog/CommonDialogs.h"

namespace {

using namespace list_test;

// A title whose words alternate between category 7 and category 3, `count` of each.
std::string CategoryTitle(int count)
{
    std::string text = "version 3\nlanguage \"French\"\ntarget \"English\"\nsegment \"one\"\n";
    for (int i = 0; i < count; ++i) {
        // Each turn adds the verb before the noun, so the verbs get the even item numbers and the
        // nouns the odd ones: v0 is 0, n0 is 1, v1 is 2. Choosing a single category would thus
        // leave gaps.
        text += "word \"v" + std::to_string(i) + "\" meaning \"V\" gram \"verb\" 7\n";
        text += "word \"n" + std::to_string(i) + "\" meaning \"N\" gram \"noun\" 3\n";
    }
    return text;
}

std::vector<platform::DialogStep> ChooseRange(const std::string& first, const std::string& last,
                                              const std::string& name)
{
    // The texts are captured by value because the steps run later, when the dialog is open and the
    // arguments of this call may be gone.
    return {[first](CDialog& d) { platform::TypeText(d, SegmentRangeDlg::kFirstEdit, first); },
            [last](CDialog& d) { platform::TypeText(d, SegmentRangeDlg::kLastEdit, last); },
            [name](CDialog& d) { platform::TypeText(d, SegmentRangeDlg::kNameEdit, name); },
            [](CDialog& d) { platform::ClickDialogButton(d, IDOK); }};
}

// Starts each test with DEFAULT as the one check-word list, current and holding item 0. That item
// is the witness: a test can tell from it whether the old list was kept, saved or replaced.
class ListGenerateTest : public ListManagerTest {
protected:
    void SetUp() override
    {
        // Comes first, as the profile and the manager used below belong to the base fixture.
        ListManagerTest::SetUp();
        SetLists(mProfile->GetCheckwordLists(), {"DEFAULT*"}, 'c');
        mManager->RefreshCurrentLists();
        mManager->UseKind(ListManager::kCheckwords);
        Fill(Checkwords(), {0});
        // Back to no kind, so the commands are shown to work without the check-word list being in
        // use beforehand.
        mManager->UseKind(ListManager::kNoKind);
    }
    void Command(UINT id) { Send(WM_COMMAND, id); }
};

TEST_F(ListGenerateTest, ARangeOfSegmentsBecomesTheCurrentList)
{
    platform::DialogScript::Add(ChooseRange("2", "2", "Two"));
    Command(ID_NEW_LIST_FROM_SEGMENTS);
    EXPECT_EQ(Names(mProfile->GetCheckwordLists()), (std::vector<std::string>{"DEFAULT", "Two*"}));
    EXPECT_EQ(Items(Checkwords()), (std::vector<int>{8, 9})) << "the words of the second segment";
    // One message for the whole command, though a list is made, filled and made current.
    EXPECT_EQ(mFrame.Messages(), (std::vector<UINT>{WM_CHECKWORD_LIST_CHANGED}));
    UserListInfo* two = Find(mProfile->GetCheckwordLists(), "Two");
    EXPECT_EQ(two->mOwner, "Anna");
    EXPECT_EQ(two->mKind, 'c');
    // Compares pointers: the current list is the very entry in the collection, not a copy with the
    // same name.
    EXPECT_EQ(mProfile->GetCurrentCheckwordList(), two);

    // The empty name makes the command ask for one in a second dialog, which the next script
    // answers. Scripts are queued in the order in which the dialogs open.
    platform::DialogScript::Add(ChooseRange("1", "2", ""));
    platform::DialogScript::Add(TypeName("All"));
    Command(ID_NEW_LIST_FROM_SEGMENTS);
    // The range spans both segments, yet 1, 3, 6 and 7 are absent: item numbers that are not words
    // are left out when the list is made.
    EXPECT_EQ(Items(Checkwords()), (std::vector<int>{0, 2, 4, 5, 8, 9})) << "every word of the title";

    // Selecting works on the kind in use, so it is set before the message is sent.
    mManager->UseKind(ListManager::kCheckwords);
    Send(WM_SELECT_LIST, 0, reinterpret_cast<LPARAM>(Find(mProfile->GetCheckwordLists(), "DEFAULT")));
    EXPECT_EQ(Items(Checkwords()), (std::vector<int>{0})) << "the list that was current was saved";
}

TEST_F(ListGenerateTest, CancellingTheRangeOrTheNameChangesNothing)
{
    // Cancels the range dialog itself. The second round accepts the range with an empty name and
    // cancels the name dialog that follows, so the command has to drop a range already chosen.
    platform::DialogScript::AddAnswer(IDCANCEL);
    Command(ID_NEW_LIST_FROM_SEGMENTS);
    platform::DialogScript::Add(ChooseRange("1", "1", ""));
    platform::DialogScript::AddAnswer(IDCANCEL);
    Command(ID_NEW_LIST_FROM_SEGMENTS);
    EXPECT_EQ(Names(mProfile->GetCheckwordLists()), (std::vector<std::string>{"DEFAULT*"}));
    EXPECT_EQ(Items(Checkwords()), (std::vector<int>{0}));
    EXPECT_TRUE(mFrame.Messages().empty());
}

TEST_F(ListGenerateTest, AnExportedListThatIsNotCreatedOnlyWritesTheFile)
{
    const std::string path = mFolder.Path() + "/first.dod";
    // The first segment is not typed. The items found below start at 0, so the field begins with
    // segment 1.
    platform::DialogScript::Add({[](CDialog& d) { platform::TypeText(d, SegmentRangeDlg::kLastEdit, "1"); },
                                 [](CDialog& d) { platform::TypeText(d, SegmentRangeDlg::kNameEdit, "First"); },
                                 [](CDialog& d) { d.CheckDlgButton(SegmentRangeDlg::kCreateCheck, 0); },
                                 [](CDialog& d) { d.CheckDlgButton(SegmentRangeDlg::kExportCheck, 1); },
                                 [](CDialog& d) { platform::ClickDialogButton(d, IDOK); }});
    // Answers the file dialog, which opens after the range dialog has been accepted.
    platform::DialogScript::Add({platform::AnswerFileDialog(path)});
    Command(ID_NEW_LIST_FROM_SEGMENTS);

    ListFileItemList items;
    ListFile file;
    // Reads the export back with the same class that handles exchange files, so header and items
    // are both checked for what another installation would receive.
    ASSERT_TRUE(file.ReadItems(path, items));
    EXPECT_EQ(file.GetListName(), "First");
    std::vector<int> numbers;
    for (ListFileItem* item = items.Get('F'); item; item = items.Get('N'))
        numbers.push_back(item->mItem);
    // The words of the first segment; 8 and 9 belong to the second and must not be in the file.
    EXPECT_EQ(numbers, (std::vector<int>{0, 2, 4, 5}));
    EXPECT_EQ(Names(mProfile->GetCheckwordLists()), (std::vector<std::string>{"DEFAULT*"}));
    EXPECT_EQ(Items(Checkwords()), (std::vector<int>{0}));
}

TEST_F(ListGenerateTest, CategoriesOfFortyWordsAndMoreAreOfferedAscending)
{
    // The limit of 40 is inclusive: 39 and 0 drop out, 40 and 41 stay. The map is ordered by
    // category, so 3 comes before 7 whatever the order written here.
    const std::map<int32_t, int32_t> counts = {{9, 39}, {7, 40}, {3, 41}, {12, 0}};
    // The name is looked up under 12000 plus the category, so category 7 asks for 12007. The same
    // number ends the row after the second tab, where the dialog can take it from again.
    const auto rows = ListManager::CategoryRows(counts, [](UINT id) { return id == 12007 ? "Verbs" : "Nouns"; });
    EXPECT_EQ(rows, (std::vector<std::string>{"Nouns \t(41) \t12003", "Verbs \t(40) \t12007"}));
}

TEST_F(ListGenerateTest, WordsOfSeveralCategoriesGoInAscendingAndEachOnce)
{
    // Forty of each is just enough for both categories to be offered, and makes 80 items numbered
    // 0 to 79.
    mDoc.Open(mTitles.WriteTitle("CAT.QV6", CategoryTitle(40)));
    std::vector<std::string> offered;
    // Captures by reference, since the rows can be read from the list box while the dialog is open
    // but are checked after the command has returned.
    platform::DialogScript::Add({[&](CDialog& d) {
                                     auto* list = static_cast<CListBox*>(d.GetDlgItem(CategoryListDlg::kRowList));
                                     for (int i = 0; i < list->GetCount(); ++i) {
                                         std::string row;
                                         list->GetText(i, row);
                                         offered.push_back(row);
                                     }
                                     // Row 0 holds the nouns, the odd item numbers. Joining the
                                     // chosen categories one after the other would give 1, 3, 5
                                     // and so on before 0, so the result has to be sorted.
                                     list->SetSel(0, TRUE);
                                     list->SetSel(1, TRUE);
                                 },
                                 [](CDialog& d) { platform::TypeText(d, CategoryListDlg::kNameEdit, "Both"); },
                                 [](CDialog& d) { platform::ClickDialogButton(d, IDOK); }});
    Command(ID_NEW_LIST_FROM_CATEGORIES);

    ASSERT_EQ(offered.size(), 2u);
    EXPECT_NE(offered[0].find("\t(40) \t12003"), std::string::npos) << offered[0];
    EXPECT_NE(offered[1].find("\t(40) \t12007"), std::string::npos) << offered[1];
    std::vector<int> all;
    for (int i = 0; i < 80; ++i)
        all.push_back(i);
    EXPECT_EQ(Items(Checkwords()), all) << "nouns chosen first, yet every word in title order";
    EXPECT_EQ(Names(mProfile->GetCheckwordLists()), (std::vector<std::string>{"DEFAULT", "Both*"}));

    mManager->UseKind(ListManager::kCheckwords);
    ListItemQuery query;
    // Starts before item 0. Each answer writes its item number into the query, and the next call
    // goes on from there, so the same query must be passed throughout.
    query.itemNumber = -1;
    int rowsGiven = 0;
    // At item 79 the profile answers the last item again instead of an end, so the manager has to
    // notice that the number did not advance. Otherwise this loop would not finish.
    while (Send(WM_NEXT_CHECKWORD, 1, reinterpret_cast<LPARAM>(&query)) == 1)
        ++rowsGiven;
    EXPECT_EQ(rowsGiven, 80) << "the walk ends";
}

TEST_F(ListGenerateTest, TheCategoryDialogRefusesNoActionAndATakenNameAndCutsLongNames)
{
    std::vector<std::string> rows = {"Verbs \t(40) \t12007", "no tab here", "Nouns \t(41) \t12003"};
    std::vector<int> chosen;
    // The dialog asks the frame whether a name exists; 0 answers that it is free, so the refusal
    // here can come from the missing action alone.
    mFrame.answers[WM_LIST_NAME_EXISTS] = 0;
    CategoryListDlg noAction(rows, chosen, &mFrame);
    platform::DialogScript::Add({[](CDialog& d) { d.CheckDlgButton(CategoryListDlg::kCreateCheck, 0); },
                                 [](CDialog& d) { platform::ClickDialogButton(d, IDOK); }});
    // The dialog refuses OK and stays open; IDCANCEL is what the modal call gives once the script
    // has no more steps.
    EXPECT_EQ(noAction.DoModal(), IDCANCEL);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text, "There is No Action Selected");

    mFrame.answers[WM_LIST_NAME_EXISTS] = 1;
    CategoryListDlg taken(rows, chosen, &mFrame);
    platform::DialogScript::Add({[](CDialog& d) { platform::TypeText(d, CategoryListDlg::kNameEdit, "Verbs"); },
                                 [](CDialog& d) { platform::ClickDialogButton(d, IDOK); }});
    EXPECT_EQ(taken.DoModal(), IDCANCEL) << "a taken name keeps the dialog open";
    // Told when the field loses the focus and again on OK.
    ASSERT_GE(Shown().size(), 3u);
    for (size_t i = 1; i < Shown().size(); ++i)
        EXPECT_EQ(Shown()[i].text, LoadListText(kListNameTakenText));
    // A refused dialog must leave the caller's vector untouched, which also lets the same vector
    // serve the next dialog.
    EXPECT_TRUE(chosen.empty());

    mFrame.answers[WM_LIST_NAME_EXISTS] = 0;
    CategoryListDlg good(rows, chosen, &mFrame);
    platform::DialogScript::Add(
        {[](CDialog& d) {
             // Selects all three rows, including the one without a tab. Its missing number has to
             // be skipped and not entered as 0.
             auto* list = static_cast<CListBox*>(d.GetDlgItem(CategoryListDlg::kRowList));
             for (int i = 0; i < 3; ++i)
                 list->SetSel(i, TRUE);
         },
         [](CDialog& d) { platform::TypeText(d, CategoryListDlg::kNameEdit, "abcdefghijklmnopqrstuvwxyz"); },
         [](CDialog& d) { platform::ClickDialogButton(d, IDOK); }});
    EXPECT_EQ(good.DoModal(), IDOK);
    // The numbers are those at the row ends, still with 12000 added, and they follow the rows even
    // though 12007 is the larger.
    EXPECT_EQ(chosen, (std::vector<int>{12007, 12003})) << "row order; a row without a tab gives none";
    EXPECT_EQ(good.GetName(), "abcdefghijklmnopqrst") << "at most 20 characters";
}

}  // namespace
