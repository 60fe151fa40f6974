// The reference tools found in a test program folder: what is listed, in which order, with which
// kind, open action and caption; the CD drive's alphabet programs; the external program.
#include "screens/ReferenceList.h"

#include "TitleSelTestSupport.h"
#include "foundation/IniFile.h"
#include "foundation/LanguageTable.h"
#include "platform/framework/WinApp.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/fs/Paths.h"
#include "platform/resource/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kFrench = 4;
constexpr int kJapanese = 7;

// One list entry reduced to the fields the tests compare. The kind is taken from mMenuStatus and
// the action from mItemKind, so the names do not match one to one. A language of -1 means the
// entry belongs to none.
struct Listed {
    int kind;
    int action;
    int language;
    std::string path;
    bool operator==(const Listed&) const = default;
};

class ReferenceListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The closing slash is needed because file names are joined directly to this string, in
        // the expected paths as well.
        folder = tools.Path() + "/";
        platform::SetDriveFolder('Q', cd.Path());
    }
    void TearDown() override
    {
        platform::SetDriveFolder('Q', "");
        // A null key removes the whole section, so the drive written by one test does not reach
        // the next.
        WritePrivateProfileString("@RegularCdDrive", nullptr, nullptr, GetMainIniPath().GetFileName());
        std::error_code error;
        // With an error code, remove_all reports a failure there instead of throwing; most tests
        // never make this folder.
        fs::remove_all(fs::path(GetAppDirectory()) / "MRDTRef", error);
    }
    static void Touch(const fs::path& path)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }
    std::vector<Listed> Build(int* count = nullptr)
    {
        ReferenceListBuilder builder(folder);
        const int added = builder.Build(list);
        if (count)
            *count = added;
        std::vector<Listed> out;
        // 'F' starts at the first entry and 'N' goes on from the last one given. The position is
        // kept in the list, so nothing else may walk it during this loop.
        for (CTitleListItem* e = list.Get('F'); e; e = list.Get('N'))
            out.push_back({e->mMenuStatus, e->mItemKind, e->TitleLanguage, e->mPath});
        return out;
    }

    testsupport::TempFolder tools;
    testsupport::TempFolder cd;
    std::string folder;
    TitleList list;
};

TEST_F(ReferenceListTest, NothingInstalledListsNothing)
{
    // An old entry shows that building empties the list first, and the count starts at -1 so that
    // a 0 must have been written.
    list.Append(titleseltest::MakeEntry("OLD", u"left from before"));
    int count = -1;
    EXPECT_TRUE(Build(&count).empty());
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(ReferenceListTest, ALanguagesThreeToolsInOrderWithTheirCaptions)
{
    for (const char* name : {"FREGRAMR.HLP", "FREGPRO.HLP", "FREALPHA.EXE"})
        Touch(fs::path(folder) / name);
    int count = 0;
    // The files were made with the grammar first and the alphabet last; the list must come out the
    // other way round.
    const std::vector<Listed> expected{{8, 5, kFrench, folder + "FREALPHA.EXE"},
                                       {5, 4, kFrench, folder + "FREGPRO.HLP"},
                                       {4, 4, kFrench, folder + "FREGRAMR.HLP"}};
    EXPECT_EQ(Build(&count), expected);
    EXPECT_EQ(count, 3);

    const LanguageTable& table = GetLanguageTable();
    const std::string caption =
        platform::FindString(AfxGetResourceHandle(), static_cast<UINT>(table.GetAlphabetStringId(kFrench))).value();
    CTitleListItem* first = list.Get('F');
    EXPECT_EQ(std::string(first->mTitleCode), caption);
    EXPECT_EQ(first->mSecondName.GetLength(), caption.size());
    // The name is the caption followed by one paragraph separator: for a caption of n characters
    // the length is n + 1 and the separator stands at index n.
    EXPECT_EQ(first->mName.GetLength(), caption.size() + 1);
    EXPECT_EQ(first->mName.GetAt(static_cast<uint32_t>(caption.size())), u'\u2029');
    EXPECT_FALSE(reference::DescriptionOf(8).empty());
    EXPECT_TRUE(reference::DescriptionOf(3).empty());
}

TEST_F(ReferenceListTest, LanguagesFollowTheDisplayOrder)
{
    Touch(fs::path(folder) / "JPNGPRO.HLP");
    Touch(fs::path(folder) / "FREGPRO.HLP");
    const std::vector<Listed> listed = Build();
    ASSERT_EQ(listed.size(), 2u);
    const LanguageTable& table = GetLanguageTable();
    // The expected order is read from the language table, so the test follows a change of the
    // display order.
    const bool frenchFirst = table.GetSortIndex(kFrench) < table.GetSortIndex(kJapanese);
    EXPECT_EQ(listed[0].language, frenchFirst ? kFrench : kJapanese);
}

TEST_F(ReferenceListTest, AnAlphabetOnlyOnTheCdIsStartedBehindTheWaitWindow)
{
    WriteMainIniString("@RegularCdDrive", "Drive", "Q");
    Touch(fs::path(cd.Path()) / "Alphabet" / "JPNALPHA.EXE");
    // The path names drive Q although the file lies in the temporary folder mapped to it. The kind
    // is 9 in both places, but the action is 5 from the drive and 6 from the program folder.
    const std::vector<Listed> cdOnly{{9, 5, kJapanese, "Q:\\Alphabet\\JPNALPHA.EXE"}};
    EXPECT_EQ(Build(), cdOnly);

    Touch(fs::path(folder) / "JPNALPHA.EXE");  // in both places: once, from the program folder
    const std::vector<Listed> local{{9, 6, kJapanese, folder + "JPNALPHA.EXE"}};
    EXPECT_EQ(Build(), local);
}

TEST_F(ReferenceListTest, TheExternalProgramComesFirstWithoutALanguage)
{
    // This file goes into the program's real folder, which is why TearDown removes it. The French
    // help file gives the program something to come before.
    Touch(fs::path(GetAppDirectory()) / "MRDTRef" / "MRDTRef.exe");
    Touch(fs::path(folder) / "FREGPRO.HLP");
    const std::vector<Listed> listed = Build();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], (Listed{7, 2, -1, GetAppDirectory() + "MRDTRef\\MRDTRef.exe"}));
}

}  // namespace
