// The hint of the day: the list reader (filters, wrap, the header's checks, the checked index
// records) on lists the hint-list writer makes, and the frame's hint on the demo title (once a
// run, the [Hints] keys it reads and writes, the unreadable list's message).
#include "shell/Hints.h"
#include "shell/TipsAndHints.h"
#include "shell/dialogs/HintsDlg.h"
#include "shell/resource.h"
#include "tests/support/CommandUpdate.h"
#include "tests/shell/ShellFixture.h"
#include "tools/hintlist/HintListWriter.h"
#include "ui/UnicodeStatic.h"

#include "platform/controls/ControlMessages.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/window/CmdUI.h"

#include <gtest/gtest.h>

namespace {

using hintlist::HintEntry;
using hintlist::HintListDescription;

// The three arguments set the second field of each entry, the one the filter tests vary. With a
// reader initialised with 2 as its second argument, records with 0 or 2 are shown and one with 3
// is passed over.
HintListDescription ThreeHints(int fourth0, int fourth1, int fourth2)
{
    HintListDescription list;
    list.hints = {HintEntry{0, fourth0, 0, 0, u"First hint"}, HintEntry{0, fourth1, 0, 0, u"Second hint"},
                  HintEntry{0, fourth2, 0, 0, u"Third hint"}};
    return list;
}

// Makes its own copy with the explicit length, so the result stays the same when the reader moves
// on to another hint.
std::u16string Text(const Hints& hints)
{
    const UnicodeString& text = hints.GetText();
    return std::u16string(text.GetData(), text.GetLength());
}

class HintList : public ::testing::Test {
protected:
    // With the default name each call in a test writes to the same path, so a later list takes the
    // place of the earlier one.
    std::string Write(const HintListDescription& list, const std::string& name = "EngMRDTHINTLIST.UNI")
    {
        const std::string path = folder / name;
        hintlist::WriteHintList(path, list);
        return path;
    }
    // Writes raw bytes over the file from `offset`.
    void Patch(const std::string& path, long offset, const std::string& bytes)
    {
        // Opening for both input and output keeps the existing content, where output alone would
        // empty the file. The file must therefore exist already.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(offset);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    testsupport::TempFolder folder;
};

TEST_F(HintList, SkipsFilteredRecordsAndWrapsToTheFirst)
{
    Hints hints;
    // The search starts at index 1. That record has 3 and is skipped, so index 2 gives "Third
    // hint" and the next index wraps to 0.
    ASSERT_TRUE(hints.Init(1, 2, 0, 0));
    ASSERT_TRUE(hints.Open(Write(ThreeHints(0, 3, 2))));
    ASSERT_TRUE(hints.NextHint(true));
    EXPECT_EQ(Text(hints), u"Third hint");
    int next = -1;
    int show = -1;
    hints.GetState(next, show);
    EXPECT_EQ(next, 0);
    EXPECT_EQ(show, 1);
    ASSERT_TRUE(hints.NextHint(true));
    EXPECT_EQ(Text(hints), u"First hint");
    // Without wrap the end of the list ends the search.
    ASSERT_TRUE(hints.NextHint(false));
    // After "First hint" the search stands at index 1, skips it again and finds index 2. Nothing
    // follows, so the next call without wrap answers false.
    EXPECT_EQ(Text(hints), u"Third hint");
    EXPECT_FALSE(hints.NextHint(false));
}

TEST_F(HintList, HeaderChecksRefuseTheList)
{
    struct Case {
        int version;
        int recordLength;
        bool opens;
    };
    // Only version 2 with records of 60 bytes opens. The version is tried on both sides of 2, and
    // the record length just below 60.
    for (const Case& c : {Case{2, 60, true}, Case{1, 60, false}, Case{3, 60, false}, Case{2, 59, false}}) {
        HintListDescription list = ThreeHints(0, 0, 0);
        list.version = c.version;
        list.recordLength = c.recordLength;
        Hints hints;
        hints.Init(0, 2, 0, 0);
        // Starts as true, so the check below shows that Open itself sets it to false: a list
        // refused for its header does not count as unreadable.
        bool unreadable = true;
        EXPECT_EQ(hints.Open(Write(list), &unreadable), c.opens) << c.version << " " << c.recordLength;
        EXPECT_FALSE(unreadable);
    }
}

TEST_F(HintList, AMissingFileIsUnreadableAndAFolderNameFindsHintListUni)
{
    Hints missing;
    missing.Init(0, 0, 0, 0);
    // Starts as false, so the true expected below must come from Open.
    bool unreadable = false;
    EXPECT_FALSE(missing.Open(folder / "EngMRDTHINTLIST.UNI", &unreadable));
    EXPECT_TRUE(unreadable);

    Write(ThreeHints(0, 0, 0), "HintList.uni");
    Hints inFolder;
    inFolder.Init(0, 0, 0, 0);
    ASSERT_TRUE(inFolder.Open(folder.Path()));
    ASSERT_TRUE(inFolder.NextHint(true));
    EXPECT_EQ(Text(inFolder), u"First hint");
}

TEST_F(HintList, ABadIndexRecordEndsTheSearchAndKeepsTheLastText)
{
    // The second record's offsets, as text over its first 13 characters.
    struct Case {
        const char* offsets;
        const char* why;
    };
    // Each text has 13 characters: the start offset ends at the sixth and the end offset at the
    // thirteenth. In the first case that gives 300 and 200, a hint that would end before it
    // starts.
    for (const Case& c : {Case{"   300    200", "start after end"}, Case{"   200    200", "empty range"},
                          Case{"   200 999990", "end beyond the file"}, Case{"    -4    200", "negative start"}}) {
        // Written anew for each case, so the patch of the case before does not remain.
        const std::string path = Write(ThreeHints(0, 0, 0));
        std::string bytes;
        // The index is text of two bytes for each character, low byte first. Spaces, digits and
        // the minus sign have a high byte of 0, so 13 characters become 26 bytes.
        for (const char* p = c.offsets; *p; ++p) {
            bytes.push_back(*p);
            bytes.push_back(0);
        }
        // Each index record is 60 bytes.
        Patch(path, hintlist::IndexOffset() + 60, bytes);
        Hints hints;
        hints.Init(0, 0, 0, 0);
        ASSERT_TRUE(hints.Open(path)) << c.why;
        ASSERT_TRUE(hints.NextHint(true)) << c.why;
        EXPECT_EQ(Text(hints), u"First hint") << c.why;
        EXPECT_EQ(hints.ReadHint(1), Hints::kReadError) << c.why;
        // The third record is intact, yet the search does not go on to it: a bad record ends the
        // search, unlike a filtered one, which is skipped.
        EXPECT_FALSE(hints.NextHint(true)) << c.why;
        EXPECT_EQ(Text(hints), u"First hint") << c.why;
    }
}

TEST_F(HintList, MoreThanFiftyOneFilteredRecordsEndTheSearch)
{
    HintListDescription list;
    // The filtered records take the indexes 0 to 59, so the only one that can be shown is at index
    // 60, out of reach of a single call.
    for (int i = 0; i < 60; ++i)
        list.hints.push_back(HintEntry{0, 3, 0, 0, u"Left out"});
    list.hints.push_back(HintEntry{0, 2, 0, 0, u"Shown"});
    Hints hints;
    hints.Init(0, 2, 0, 0);
    ASSERT_TRUE(hints.Open(Write(list)));
    EXPECT_FALSE(hints.NextHint(true));
    // The search began at 0 and moves on by one record for each attempt, so it stops at the index
    // equal to the number of attempts.
    EXPECT_EQ(hints.GetNextIndex(), Hints::kMaxAttempts);
    // The search goes on from there in the next call and finds the last one.
    EXPECT_TRUE(hints.NextHint(true));
    EXPECT_EQ(Text(hints), u"Shown");
}

// ---- The frame's hint of the day ----

class HintOfTheDay : public shelltest::ShellAppTest {
protected:
    // Must run before Start, since the frame reads the two keys and the list when the first title
    // opens. An existing list is removed first, so withList = false really leaves the folder
    // without one.
    void Prepare(const char* showHint, const char* nextHint, bool withList = true)
    {
        MakeProgramFolder(true);
        const std::string ini = programFolder + "/MRDT.ini";
        WritePrivateProfileString("Hints", "ShowHint", showHint, ini.c_str());
        WritePrivateProfileString("Hints", "NextHint", nextHint, ini.c_str());
        const std::string list = programFolder + "/EngMRDTHINTLIST.UNI";
        std::filesystem::remove(list);
        if (withList)
            hintlist::WriteHintList(list, ThreeHints(0, 3, 2));
    }
    // A key that is not there gives an empty string, which differs from a written "0".
    std::string IniValue(const char* key) const
    {
        char value[32] = {};
        GetPrivateProfileString("Hints", key, "", value, sizeof value, (programFolder + "/MRDT.ini").c_str());
        return value;
    }
    // Null when no hint is on show. The hints object goes away once its dialog closes, so callers
    // ask again and do not keep the pointer.
    HintsDlg* Dialog() const
    {
        return Running().Tips().GetHints() ? Running().Tips().GetHints()->GetDialog() : nullptr;
    }
    // What the menu's update pass answers for the command (true when it leaves the item alone).
    bool CommandEnabled(UINT id) const { return testsupport::CommandEnabled(&Running().Window(), id); }
};

TEST_F(HintOfTheDay, TheFirstTitleShowsTheNextHintAndOkWritesTheState)
{
    // The ini file asks for index 1, but that record is filtered out, so the dialog opens with
    // index 2, "Third hint".
    Prepare("1", "1");
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    HintsDlg* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetDisplay(), nullptr);
    // The learner sees it at once.
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_EQ(Text(*Running().Tips().GetHints()), u"Third hint");
    EXPECT_EQ(dialog->IsDlgButtonChecked(IDC_HINTS_KEEP_SHOWING), 1u);
    // The next hint wraps to the first.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HINTS_NEXT, BN_CLICKED), 0);
    EXPECT_EQ(Text(*Running().Tips().GetHints()), u"First hint");
    dialog->CheckDlgButton(IDC_HINTS_KEEP_SHOWING, BST_UNCHECKED);
    // OK writes the state, and the pump lets the closing finish, so that GetHints gives null
    // afterwards.
    dialog->SendMessage(WM_COMMAND, IDOK, 0);
    platform::PumpMessages();
    EXPECT_EQ(Running().Tips().GetHints(), nullptr);
    EXPECT_EQ(IniValue("ShowHint"), "0");
    // "First hint" is index 0, so 1 is kept as the next. The 0 in ShowHint comes from the box
    // cleared above.
    EXPECT_EQ(IniValue("NextHint"), "1");
}

TEST_F(HintOfTheDay, ShowHintZeroShowsNothing)
{
    Prepare("0", "0");
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    EXPECT_EQ(Running().Tips().GetHints(), nullptr);
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
}

TEST_F(HintOfTheDay, ASecondTitleInTheRunShowsNoHint)
{
    Prepare("1", "0");
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    ASSERT_NE(Dialog(), nullptr);
    Dialog()->SendMessage(WM_COMMAND, IDCANCEL, 0);
    platform::PumpMessages();
    ASSERT_EQ(Running().Tips().GetHints(), nullptr);
    // Cancel keeps the position as well: the hint at index 0 was shown, so the next one is 1.
    EXPECT_EQ(IniValue("NextHint"), "1");
    Services()->GetTitleSession().Open(programFolder + "/FE01DEMO.QV6");
    platform::PumpMessages();
    EXPECT_EQ(Running().Tips().GetHints(), nullptr);
    EXPECT_FALSE(Running().Tips().ShouldShowHint());
    // The menu command still shows one, and is grey only while it shows.
    EXPECT_TRUE(CommandEnabled(ID_SHOW_HINT_OF_THE_DAY));
    Running().Window().SendMessage(WM_COMMAND, ID_SHOW_HINT_OF_THE_DAY, 0);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Dialog()->IsWindowVisible());
    EXPECT_FALSE(CommandEnabled(ID_SHOW_HINT_OF_THE_DAY));
    Dialog()->SendMessage(WM_COMMAND, IDOK, 0);
    platform::PumpMessages();
    EXPECT_TRUE(CommandEnabled(ID_SHOW_HINT_OF_THE_DAY));
}

TEST_F(HintOfTheDay, AMissingListShowsTheMessageAndNoDialog)
{
    Prepare("1", "0", false);
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    EXPECT_EQ(Running().Tips().GetHints(), nullptr);
    const auto& shown = platform::MessageBoxScript::Shown();
    ASSERT_EQ(shown.size(), 1u);
    // Looks only for one word of the message, so the rest of its wording may change.
    EXPECT_NE(shown[0].text.find("hints"), std::string::npos);
    // The message counts as this run's hint: the next title says nothing more.
    EXPECT_FALSE(Running().Tips().ShouldShowHint());
    Services()->GetTitleSession().Open(programFolder + "/FE01DEMO.QV6");
    platform::PumpMessages();
    // The count covers both titles, so it would be 2 if the second one had brought the message
    // again.
    EXPECT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
}

TEST_F(HintOfTheDay, ClosingTheFrameKeepsTheState)
{
    Prepare("1", "2");
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    ASSERT_NE(Dialog(), nullptr);
    // The frame goes while the hint is still open, without OK or Cancel, so the state has to be
    // written as part of the closing.
    Running().Window().DestroyWindow();
    // Index 2 was on show and is the last, so the kept position has wrapped to 0. ShowHint stays
    // 1, as the box was left checked.
    EXPECT_EQ(IniValue("NextHint"), "0");
    EXPECT_EQ(IniValue("ShowHint"), "1");
}

}  // namespace
