// The list manager's test fixture: a writer-made title of two segments, the learner's real tables,
// the English resource module, a small frame that records what the manager tells it, and helpers
// that set up lists and read item lists.
#pragma once

#include "LearnerTestSupport.h"

#include "tests/QVData/ConversionListEnvironment.h"
#include "tests/QVData/QVDataTestUtil.h"
#include "tests/support/RecordingWnd.h"

#include "QVData/QVDoc.h"
#include "foundation/WORDLIST.h"
#include "learner/LearnerProfile.h"
#include "learner/ListManager.h"
#include "learner/ListNameDlg.h"
#include "platform/controls/UserInput.h"
#include "platform/fs/Paths.h"
#include "platform/module/Module.h"
#include "platform/resource/Resources.h"
#include "platform/ui/DialogScript.h"
#include "platform/window/WndClass.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace list_test {

namespace fs = std::filesystem;

// Items: 0 a, 1 sp, 2 b, 3 sp, 4 c, 5 d, 6 ".", 7 sp, 8 e, 9 f, 10 "."
inline const char kTitle[] = R"DESC(
version 3
language "French"
target "English"
segment "one"
word "a" meaning "A"
space
word "b" meaning "B"
space
word "c" meaning "C"
word "d" meaning "D"
punct "."
space
segment "two"
word "e" meaning "E"
word "f" meaning "F"
punct "."
)DESC";

inline const char kFactory[] = "[DEFAULT]\r\nTitleFontSize=14\r\n";

// Walks the list with its own cursor, 'F' for the first item and 'N' for the next, until null
// comes back. An empty list gives an empty vector. Because the cursor moves, don't call this in
// the middle of another walk over the same list.
inline std::vector<int> Items(WORDLIST* list)
{
    std::vector<int> out;
    for (int32_t* item = list->Get('F'); item; item = list->Get('N'))
        out.push_back(*item);
    return out;
}

// Replaces whatever the list held. Append takes a pointer, so each number gets its own heap copy,
// and nothing here frees those copies afterwards.
inline void Fill(WORDLIST* list, const std::vector<int>& items)
{
    list->DeleteAll();
    for (int item : items)
        list->Append(new int32_t(item));
}

// "name" with "*" after the current list, in collection order.
inline std::vector<std::string> Names(UserListCollection& lists)
{
    // With DEFAULT current and Verbs not, this gives {"DEFAULT*", "Verbs"}, the same form SetLists
    // takes.
    std::vector<std::string> out;
    for (UserListInfo* list = lists.Get('F'); list; list = lists.Get('N'))
        out.push_back(list->mName + (list->mCurrent ? "*" : ""));
    return out;
}

// The reverse of Names: "Verbs*" makes a current list named Verbs, "Verbs" one that isn't current.
// An entry must not be empty, since its last character is read. Nothing limits how many entries
// carry the star, so the caller decides which lists are current.
inline void SetLists(UserListCollection& lists, const std::vector<std::string>& names, char kind)
{
    lists.DeleteAll();
    for (const std::string& entry : names) {
        const bool current = entry.back() == '*';
        const std::string name = current ? entry.substr(0, entry.size() - 1) : entry;
        // The title code and the user match those SetUp opens the profile with.
        auto* list = lists.Append(new UserListInfo(name, "T1", 1, "Anna", kind));
        list->mCurrent = current ? 1 : 0;
    }
}

// The name dialog's answer: the name typed, then OK.
inline std::vector<platform::DialogStep> TypeName(const std::string& name)
{
    // The name is captured by value because the steps run after this function has returned.
    return {[name](CDialog& d) { platform::TypeText(d, ListNameDlg::kNameEdit, name); },
            [](CDialog& d) { platform::ClickDialogButton(d, IDOK); }};
}

// Passing the length keeps any zero unit inside the text, where a plain pointer would stop at it.
inline std::u16string Units(const UnicodeString& s) { return std::u16string(s.GetData(), s.GetLength()); }

// Builds the list manager on a real profile and document, with a recording frame as its parent.
// The manager gets plain pointers to all three, so they are set up before it and outlive it.
class ListManagerTest : public learner_test::ProgramFolderTest {
protected:
    void SetUp() override
    {
        // Must come first: it creates the main INI file, CfgData and the globals that the rest
        // builds on.
        ProgramFolderTest::SetUp();
        mModule = LoadLibrary(ENGRES_PATH);
        ASSERT_NE(mModule, HMODULE());
        AfxSetResourceHandle(mModule);
        fs::create_directories(mFolder / "CfgData/Default");
        // The chooser's help button pictures.
        fs::create_directories(mFolder / "KestrelBitmaps");
        // The program folder is about to become the temporary one, so the pictures have to be in
        // it. A missing source file makes copy_file throw, which fails the test.
        for (const char* name : {"ID_BTN_NAV_HLP_RES.BMP", "ID_BTN_NAV_HLP_SEL.BMP"})
            fs::copy_file(std::string(MT_PROGRAM_DIR) + "/KestrelBitmaps/" + name,
                          mFolder / (std::string("KestrelBitmaps/") + name));
        // Kept before the change, so that TearDown can put the process-wide setting back for later
        // tests.
        mProgramFolderBefore = platform::ProgramFolder();
        platform::SetProgramFolder(mFolder.Path());
        mFolder.Write("CfgData/DefPref.ini", kFactory);
        SetCurrentTitleCode("T1");
        mDoc.Open(mTitles.WriteTitle("T1.QV6", kTitle));
        mProfile = std::make_unique<LearnerProfile>("Anna");
        ASSERT_TRUE(mProfile->Open("Anna", "T1", mPrefs));
        mFrame.watched = {WM_CHECKWORD_LIST_CHANGED, WM_NOTE_LIST_CHANGED, WM_GOTO_ITEM, WM_LIST_EXPORTING, WM_COMMAND};
        mFrame.answers[WM_GOTO_ITEM] = 7;
        ASSERT_TRUE(
            mFrame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 200), HWND(), 0));
        mManager = std::make_unique<ListManager>(&mFrame, &mDoc, mProfile.get());
        ASSERT_TRUE(mManager->GetSafeHwnd());
        mManager->SetSyncMode(0);
        mManager->RefreshCurrentLists();
    }
    void TearDown() override
    {
        // Takes things down in reverse: the manager goes while the frame, profile and document it
        // points to still exist.
        mManager.reset();
        mFrame.DestroyWindow();
        mProfile.reset();
        SetCurrentTitleCode("");
        platform::SetProgramFolder(mProgramFolderBefore);
        // Reset before the library is freed, so the global handle doesn't name an unloaded module.
        AfxSetResourceHandle(HINSTANCE());
        // Null when loading failed: the assertion then leaves SetUp early, but TearDown still
        // runs.
        if (mModule)
            FreeLibrary(mModule);
        ProgramFolderTest::TearDown();
    }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        // SendMessage returns only after the manager has handled the message, so a test can check
        // the results straight away.
        return ::SendMessage(mManager->GetSafeHwnd(), message, wParam, lParam);
    }
    WORDLIST* Checkwords() { return mProfile->GetItems(LearnerProfile::kCheckwordItems); }
    // Compares names exactly and returns the first match, or null. The collection's cursor stays
    // on the list found.
    UserListInfo* Find(UserListCollection& lists, const std::string& name)
    {
        for (UserListInfo* list = lists.Get('F'); list; list = lists.Get('N'))
            if (list->mName == name)
                return list;
        return nullptr;
    }

    HMODULE mModule{};
    std::string mProgramFolderBefore;
    qvdata_test::TempFolder mTitles;
    QVDoc mDoc;
    LearnerPreferences mPrefs;
    std::unique_ptr<LearnerProfile> mProfile;
    testsupport::RecordingWnd mFrame;
    // Declared last so that, even without the reset in TearDown, it would be destroyed before the
    // objects it points to.
    std::unique_ptr<ListManager> mManager;
};

}  // namespace list_test
