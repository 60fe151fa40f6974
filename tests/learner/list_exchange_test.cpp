// The list manager's exchange files: export and import through the file dialogs (round trip,
// another title's list, items found by segment and offset, note texts, the debug dump's name, an
// export that cannot be written), the export before an upload and the adoption of a download.
#include "ListManagerFixture.h"

#include "learner/ListFile.h"
#include "platform/dialog/CommonDialogs.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

using namespace list_test;

// The current directory moved to `folder` for one scope (the debug dump must not be written there).
class InFolder {
public:
    // The old folder is stored before the move, as the member is initialised ahead of the
    // constructor body. The current folder belongs to the whole process, so without the move back
    // later tests would run in this one.
    explicit InFolder(const fs::path& folder) : mBefore(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(mBefore); }
    // Copying is ruled out because a copy would restore the folder a second time, at the end of
    // its own scope.
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    fs::path mBefore;
};

// Points the system's folder for temporary files at `folder` for a scope.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const fs::path& folder)
    {
        // The value is copied into a string because the pointer from getenv may no longer be valid
        // once setenv has changed the variable.
        if (const char* before = std::getenv("TMPDIR"))
            mBefore = before;
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolder()
    {
        // An unset variable and an empty one are different states, which is why the old value is
        // optional. If there was none, the variable is removed again and not set to an empty text.
        if (mBefore)
            setenv("TMPDIR", mBefore->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

private:
    std::optional<std::string> mBefore;
};

// Leaves the manager with the check-word kind in use, because these tests send the list commands
// to it directly, without a chooser that would set the kind.
class ListExchangeTest : public ListManagerTest {
protected:
    void SetUp() override
    {
        ListManagerTest::SetUp();
        SetLists(mProfile->GetCheckwordLists(), {"DEFAULT*"}, 'c');
        mManager->RefreshCurrentLists();
        mManager->UseKind(ListManager::kCheckwords);
    }

    std::string PathOf(const std::string& name) const { return mFolder.Path() + "/" + name; }

    // The file dialog opens while the message is being handled, so its answer must be queued
    // before Send. The result 1 does not mean that the file was written: an export into a folder
    // that does not exist answers 1 as well.
    void Export(const std::string& path)
    {
        platform::DialogScript::Add({platform::AnswerFileDialog(path)});
        EXPECT_EQ(Send(WM_EXPORT_LIST), 1);
    }
    // Imports `path` under the name typed.
    void Import(const std::string& path, const std::string& name)
    {
        // An import opens two dialogs, first for the file and then for the name, and the script is
        // used up in that order.
        platform::DialogScript::Add({platform::AnswerFileDialog(path)});
        platform::DialogScript::Add(TypeName(name));
        EXPECT_EQ(Send(WM_IMPORT_LIST), 1);
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const auto& box : Shown())
            out.push_back(box.text);
        return out;
    }
    // A list file of one item per (item, segment, offset, title) row.
    void WriteFile(const std::string& path, const std::vector<std::tuple<int, int, int, std::string>>& rows,
                   const char* type = "WORD LIST")
    {
        // An item number of -1 leaves the segment and offset to locate the word. Each item gets
        // the text "note", which the note list test looks for after its import.
        ListFileItemList items;
        for (const auto& [item, segment, offset, title] : rows) {
            auto* record = items.Append(new ListFileItem);
            record->mItem = item;
            record->mSegment = segment;
            record->mOffset = offset;
            record->mTitleCode = title;
            record->mNote = UnicodeString(u"note");
        }
        ListFile file;
        // A failed ASSERT here returns from this helper only; the calling test continues without a
        // usable file.
        ASSERT_TRUE(file.Write(items, "KS", "FRENCH", "ENGLISH", "Sent", path, type));
    }
};

TEST_F(ListExchangeTest, ExportedAndImportedUnderANewNameTheListKeepsItsItems)
{
    Fill(Checkwords(), {0, 4, 9});
    const std::string path = PathOf("words.dod");
    Export(path);
    EXPECT_EQ(mFrame.Messages(), (std::vector<UINT>(3, WM_LIST_EXPORTING))) << "one ask per item";
    ASSERT_FALSE(platform::DialogScript::Shown().empty());

    ListFile file;
    ASSERT_TRUE(file.ReadHeader(path));
    EXPECT_EQ(file.GetListName(), "DEFAULT");
    EXPECT_EQ(file.GetSource(), "KS");

    Import(path, "Copy");
    // The import makes the new list current, shown by the star, so the items checked next are
    // those of Copy.
    EXPECT_EQ(Names(mProfile->GetCheckwordLists()), (std::vector<std::string>{"DEFAULT", "Copy*"}));
    EXPECT_EQ(Items(Checkwords()), (std::vector<int>{0, 4, 9}));
    EXPECT_TRUE(Shown().empty()) << "no warning";
    mManager->UseKind(ListManager::kCheckwords);
    // DEFAULT was filled in memory and never saved by the test. Getting 0, 4 and 9 on returning to
    // it means that the import saved it before switching to Copy.
    Send(WM_SELECT_LIST, 0, reinterpret_cast<LPARAM>(Find(mProfile->GetCheckwordLists(), "DEFAULT")));
    EXPECT_EQ(Items(Checkwords()), (std::vector<int>{0, 4, 9})) << "the source list was saved";
}

TEST_F(ListExchangeTest, AListOfAnotherTitleImportsEmptyAfterBothWarnings)
{
    Fill(Checkwords(), {0, 4});
    // The title code is shared state and is changed for the export alone, so the file's items
    // carry T9 while the import runs under T1 again.
    SetCurrentTitleCode("T9");
    const std::string path = PathOf("other.dod");
    Export(path);
    SetCurrentTitleCode("T1");

    Import(path, "Other");
    EXPECT_EQ(Texts(), (std::vector<std::string>{LoadListText(35210), LoadListText(35211)}));
    // If both texts failed to load in the same way, the comparison above could still pass;
    // requiring them to differ rules that out.
    EXPECT_NE(Texts()[0], Texts()[1]);
    EXPECT_EQ(Shown()[0].caption, "Lists");
    EXPECT_EQ(Names(mProfile->GetCheckwordLists()), (std::vector<std::string>{"DEFAULT", "Other*"}));
    // The list is still created and made current, but none of the other title's items enter it.
    EXPECT_TRUE(Checkwords()->IsEmpty());
}

TEST_F(ListExchangeTest, ItemsAreFoundBySegmentAndOffsetAndRefusedNumbersLeftOut)
{
    const int byPosition = mDoc.GetWordFromSegmentAndOffset(1, 1);
    const std::string path = PathOf("mixed.dod");
    // A word, punctuation, a number past the title, a position, a position that names nothing.
    WriteFile(path, {{2, 0, 0, "T1"}, {6, 0, 0, "T1"}, {400, 0, 0, "T1"}, {-1, 1, 1, "t1"}, {-1, 7, 3, "T1"}});
    Import(path, "Mixed");
    // Of the five rows two remain: item 2, and the one located by segment 1 and offset 1. Items 6
    // and 400 and the position 7, 3 are dropped without a warning. The row marked "t1" is kept
    // under title T1, so case does not count in title codes.
    EXPECT_EQ(Items(Checkwords()), (std::vector<int>{2, byPosition}));
    // Guards the expected value itself: had the lookup failed, the comparison above would rest on
    // a number that names no word.
    EXPECT_TRUE(byPosition == 8 || byPosition == 9) << byPosition;
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ListExchangeTest, ANameThatIsTakenIsAskedForAgainAndCancelChangesNothing)
{
    Fill(Checkwords(), {0});
    const std::string path = PathOf("default.dod");
    Export(path);
    platform::DialogScript::Add({platform::AnswerFileDialog(path)});
    std::string prompt;
    // The first step reads the prompt while the dialog is open, and the second presses OK with the
    // proposed name unchanged. As DEFAULT exists, the dialog refuses it and stays open when the
    // script has no steps left.
    platform::DialogScript::Add({[&](CDialog& d) { prompt = d.GetDlgItemTextString(ListNameDlg::kPrompt); },
                                 [](CDialog& d) { platform::ClickDialogButton(d, IDOK); }});
    EXPECT_EQ(Send(WM_IMPORT_LIST), 1);
    EXPECT_EQ(prompt, LoadListText(35192)) << "the file's list name is taken";
    ASSERT_FALSE(platform::DialogScript::Shown().empty());
    EXPECT_EQ(platform::DialogScript::Shown().back().caption, LoadListText(35172));
    EXPECT_TRUE(platform::DialogScript::Shown().back().leftOpen) << "DEFAULT was refused";
    EXPECT_EQ(Names(mProfile->GetCheckwordLists()), (std::vector<std::string>{"DEFAULT*"}));

    // This time the file dialog is cancelled, so no name is asked for. The message still answers
    // 1, and the current list keeps its item.
    platform::DialogScript::Add({platform::CancelDialog()});
    EXPECT_EQ(Send(WM_IMPORT_LIST), 1);
    EXPECT_EQ(Items(Checkwords()), (std::vector<int>{0}));
}

TEST_F(ListExchangeTest, ImportedNotesAreStoredUnderTheNewListName)
{
    // The fixture prepares check-word lists only, so the note lists and the note kind are set up
    // here.
    SetLists(mProfile->GetNoteLists(), {"DEFAULT*"}, 'n');
    mManager->RefreshCurrentLists();
    mManager->UseKind(ListManager::kNotes);
    const std::string path = PathOf("notes.unl");
    WriteFile(path, {{2, 0, 0, "T1"}, {8, 0, 0, "T1"}}, "NOTE LIST");
    Import(path, "Imported");
    WORDLIST* notes = mProfile->GetItems(LearnerProfile::kNoteItems);
    EXPECT_EQ(Items(notes), (std::vector<int>{2, 8}));
    UnicodeString text;
    // Loads the list from the store under its new name before asking for a text, so the check
    // covers where the import put the notes.
    mProfile->LoadNoteList(*Find(mProfile->GetNoteLists(), "Imported"));
    EXPECT_EQ(mProfile->GetNoteText(8, text), 1);
    EXPECT_EQ(Units(text), u"note");
    EXPECT_EQ(mFrame.Messages(), (std::vector<UINT>{WM_NOTE_LIST_CHANGED}));
}

// The dump goes to the folder of temporary files, never into the current folder (often the
// program folder, which may be read-only).
TEST_F(ListExchangeTest, TheDebugDumpIsNamedOnlyFromAPlainTitleCode)
{
    const fs::path work = mFolder / "work";
    const fs::path folder = mFolder / "temporary";
    fs::create_directories(work);
    fs::create_directories(folder);
    // Both folders must exist by now, since moving into one that does not would throw. At the end
    // of the test the two guards undo their changes in reverse order.
    InFolder inFolder(work);
    TemporaryFolder temporary(folder);
    // Of these codes only T1 can serve as part of a file name. The others hold a path separator, a
    // drive colon, dots or a bracket, and for them the import must write no dump.
    const std::vector<std::pair<std::string, bool>> cases = {{"T1", true},   {"../T1", false}, {"a\\b", false},
                                                             {"C:x", false}, {"..", false},    {"a]b", false}};
    int n = 0;
    for (const auto& [code, dump] : cases) {
        SCOPED_TRACE(code);
        const std::string path = PathOf("dump" + std::to_string(n++) + ".dod");
        WriteFile(path, {{2, 0, 0, code}});
        platform::MessageBoxScript::ClearRecord();
        // The counter has already moved on, so dump0.dod is imported as L1, dump1.dod as L2 and so
        // on. Each import needs a new name, because one that is taken would be refused.
        Import(path, "L" + std::to_string(n));
        EXPECT_EQ(fs::exists(folder / (code + " DOD Debug.txt")), dump);
    }
    std::vector<std::string> made;
    // Listing the whole folder also catches a dump made under some altered name, which the check
    // for one exact name in the loop would miss.
    for (const auto& entry : fs::directory_iterator(folder))
        made.push_back(entry.path().filename().string());
    EXPECT_EQ(made, (std::vector<std::string>{"T1 DOD Debug.txt"}));
    // This is where "../T1" would lead if the code were joined to the temporary folder unchanged:
    // one level up, into the test's own folder.
    EXPECT_FALSE(fs::exists(mFolder / "T1 DOD Debug.txt"));
    EXPECT_TRUE(fs::is_empty(work));
}

TEST_F(ListExchangeTest, AnExportThatCannotBeWrittenIsReported)
{
    Fill(Checkwords(), {0});
    const std::string path = PathOf("missing/words.dod");
    Export(path);
    // The folder "missing" was never created, so the file can't be opened. The learner gets one
    // box, and it names the path that failed.
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].text.find(path), std::string::npos);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(ListExchangeTest, TheExportForAnUploadAnswersWhetherTheFileWasWritten)
{
    Fill(Checkwords(), {4, 8});
    const std::string good = PathOf("up.dod");
    // The path travels as a bare pointer in the message, so the string must live until Send
    // returns. The result does tell whether the file was written, unlike that of the export
    // command, since the caller has no box to go by.
    EXPECT_EQ(Send(WM_SEND_CHECKWORD_LIST, 0, reinterpret_cast<LPARAM>(good.c_str())), 1);
    ListFileItemList items;
    ListFile file;
    ASSERT_TRUE(file.ReadItems(good, items));
    EXPECT_EQ(file.GetListName(), "DEFAULT");
    std::vector<int> numbers;
    for (ListFileItem* item = items.Get('F'); item; item = items.Get('N'))
        numbers.push_back(item->mItem);
    EXPECT_EQ(numbers, (std::vector<int>{4, 8}));

    const std::string bad = PathOf("missing/up.dod");
    EXPECT_EQ(Send(WM_SEND_CHECKWORD_LIST, 0, reinterpret_cast<LPARAM>(bad.c_str())), 0);
    EXPECT_TRUE(Shown().empty()) << "an upload shows no box";
}

TEST_F(ListExchangeTest, ADownloadedListReplacesTheLocalListOfThatName)
{
    SetLists(mProfile->GetCheckwordLists(), {"DEFAULT*", "Verbs"}, 'c');
    mManager->RefreshCurrentLists();
    mManager->UseKind(ListManager::kCheckwords);
    // Gives each list an item of its own, 0 for DEFAULT and 2 for Verbs, and ends on DEFAULT. The
    // download then has to switch lists as well as replace the old item of Verbs.
    Fill(Checkwords(), {0});
    Send(WM_SELECT_LIST, 0, reinterpret_cast<LPARAM>(Find(mProfile->GetCheckwordLists(), "Verbs")));
    Fill(Checkwords(), {2});
    Send(WM_SELECT_LIST, 0, reinterpret_cast<LPARAM>(Find(mProfile->GetCheckwordLists(), "DEFAULT")));

    // The local name comes from the file's name without its extension: the file is written with
    // "Sent" inside, yet the list it replaces is Verbs.
    const std::string path = PathOf("Verbs.DOD");
    WriteFile(path, {{9, 0, 0, "T9"}, {5, 0, 0, "T9"}, {5, 0, 0, "T9"}});
    EXPECT_EQ(Send(WM_FETCH_CHECKWORD_LIST, 0, reinterpret_cast<LPARAM>(path.c_str())), 1);
    EXPECT_EQ(Names(mProfile->GetCheckwordLists()), (std::vector<std::string>{"DEFAULT", "Verbs*"}));
    // The rows 9, 5, 5 become 5, 9, and the old item 2 is gone. The items carry T9 while the title
    // is T1, but a download is taken as it is, without the title check and warnings of an import.
    EXPECT_EQ(Items(Checkwords()), (std::vector<int>{5, 9})) << "ascending, each once, unchecked";
    EXPECT_TRUE(Shown().empty());

    const std::string fresh = PathOf("Nouns.DOD");
    WriteFile(fresh, {{4, 0, 0, "T1"}});
    EXPECT_EQ(Send(WM_FETCH_CHECKWORD_LIST, 0, reinterpret_cast<LPARAM>(fresh.c_str())), 1);
    // No list is called Nouns yet, so the download adds one at the end and makes it current,
    // leaving the others in place.
    EXPECT_EQ(Names(mProfile->GetCheckwordLists()), (std::vector<std::string>{"DEFAULT", "Verbs", "Nouns*"}));
    EXPECT_EQ(Items(Checkwords()), (std::vector<int>{4}));
}

}  // namespace
