// The program folder may be read-only: a learner's whole visit (the title selection, every screen
// of the demo title, a segment played, a check-word marked, the list exported and imported again,
// Exit) writes nothing there but the main INI file and the learners' folder "CfgData". The copy's
// files and folders are made read-only, and what is there before and after the run is compared, so
// that a write is seen also where the file system lets it through (as it does for root).
#include "tests/journeys/support/Learner.h"
#include "tests/journeys/support/ProgramRun.h"
#include "tests/journeys/support/ScreenParts.h"

#include "learner/ListChooserDlg.h"
#include "learner/ListManager.h"
#include "learner/ListNameDlg.h"
#include "platform/controls/UserInput.h"
#include "platform/dialog/CommonDialogs.h"
#include "platform/dialog/Dialog.h"
#include "platform/ui/DialogScript.h"
#include "platform/window/Wnd.h"
#include "screens/CheckWordsWindow.h"
#include "screens/GramCheckNotesCtl.h"
#include "shell/FrameServices.h"
#include "shell/resource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;
using journey::Learner;
using journey::ProgramFolder;
using journey::RunOptions;

// What the learner's visit may change in the program folder: the main INI file, the learners'
// folder, and the web client's folder of downloaded media, which it makes in every edition and
// leaves empty in the local one.
bool MayChange(const std::string& relative)
{
    return relative == "MRDT.ini" || relative == "CfgData" || relative.rfind("CfgData/", 0) == 0 ||
           relative == "TempMedia";
}

struct Entry {
    fs::file_type type;
    uintmax_t size;
    fs::file_time_type modified;
    bool operator==(const Entry&) const = default;
};

// Every file and folder of the program folder that the visit must leave alone.
std::map<std::string, Entry> Snapshot(const fs::path& folder)
{
    std::map<std::string, Entry> entries;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const std::string relative = fs::relative(item.path(), folder).generic_string();
        if (MayChange(relative))
            continue;
        const fs::file_status status = item.symlink_status();
        entries[relative] = {status.type(), item.is_regular_file() ? item.file_size() : 0, item.last_write_time()};
    }
    return entries;
}

// Files read-only, folders open for reading only; the folder itself stays writable for the main
// INI file, which is replaced on every write, and "CfgData" for the learners' files.
void MakeReadOnly(const fs::path& folder, bool readOnly)
{
    using fs::perms;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const std::string relative = fs::relative(item.path(), folder).generic_string();
        if (MayChange(relative) || item.is_symlink())
            continue;
        const perms mode = item.is_directory() ? perms::owner_read | perms::owner_exec : perms::owner_read;
        fs::permissions(item.path(), readOnly ? mode : mode | perms::owner_write, fs::perm_options::replace);
    }
}

// The current check-word list exported into `exported` and imported again under a new name,
// through the list chooser's menu button, as View > Check-Word List shows it.
void ExportAndImport(Learner& learner, const std::string& exported)
{
    using platform::DialogScript;
    DialogScript::AddMenuChoice(WM_EXPORT_LIST);
    DialogScript::AddMenuChoice(WM_IMPORT_LIST);
    DialogScript::Add({[](CDialog& chooser) { platform::ClickDialogButton(chooser, ListChooserDlg::kMenuButton); },
                       [](CDialog& chooser) { platform::ClickDialogButton(chooser, ListChooserDlg::kMenuButton); },
                       platform::CancelDialog()});
    DialogScript::Add({platform::AnswerFileDialog(exported)});
    DialogScript::Add({platform::AnswerFileDialog(exported)});
    DialogScript::Add({[](CDialog& names) {
        platform::TypeText(names, ListNameDlg::kNameEdit, "Imported");
        platform::ClickDialogButton(names, IDOK);
    }});
    const size_t before = DialogScript::Shown().size();
    ASSERT_TRUE(learner.ChooseMenu({"View", "Check-Word List"}));
    EXPECT_TRUE(learner.WaitUntil([&] { return DialogScript::Shown().size() >= before + 4; }, 10000))
        << "the chooser, two file dialogs and the name dialog did not all show";
}

TEST(ProgramFolderJourney, AVisitWritesOnlyTheMainIniAndTheLearnersFolder)
{
    ProgramFolder folder;
    folder.SetIni("Hints", "ShowHint", "0");
    const fs::path program = folder.Path();
    const std::string exported = folder.RuntimeFolder() + "/words.dod";
    MakeReadOnly(program, true);
    const std::map<std::string, Entry> before = Snapshot(program);

    const journey::RunResult run = journey::RunProgram(folder, RunOptions{}, [&](Learner& learner) {
        if (!journey::OpenFromTitleSelection(learner, "At the Market"))
            return;
        // Every screen its tab leads to, the activities with the sample module among them.
        std::set<int> screens;
        for (const std::string& name : journey::TabNames()) {
            if (CWnd* tab = journey::Tab(name)) {
                learner.Click(*tab);
                learner.Pause(200);
                screens.insert(learner.Screen());
            }
        }
        EXPECT_TRUE(screens.count(VIEW_GAME)) << "the activities were not visited";
        CWnd* reading = journey::Tab("Reading");
        ASSERT_NE(reading, nullptr);
        learner.Click(*reading);
        ASSERT_TRUE(learner.WaitUntil([&] { return learner.Screen() == VIEW_READING; }));
        auto* panel = dynamic_cast<CheckWordsWindow*>(learner.Program().Windows().checkWords);
        ASSERT_NE(panel, nullptr);
        if (panel->GetMode() != CheckWordsWindow::kListMode)
            panel->ButtonPanel()->OnCheckwordsTab();
        learner.Click(panel->ButtonPanel()->CheckwordButton());
        ExportAndImport(learner, exported);
        ASSERT_TRUE(learner.ChooseMenu({"Title", "Exit"}));
    });
    MakeReadOnly(program, false);
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    // The demo title has no conversation practice, and its tab says so.
    EXPECT_EQ(run.boxes, std::vector<std::string>{"This title has no conversation practice."});
    EXPECT_TRUE(fs::exists(exported)) << "the list was not exported";

    const std::map<std::string, Entry> after = Snapshot(program);
    EXPECT_TRUE(!fs::exists(program / "TempMedia") || fs::is_empty(program / "TempMedia"));
    for (const auto& [path, entry] : after) {
        const auto old = before.find(path);
        if (old == before.end())
            ADD_FAILURE() << "the visit made " << path << " in the program folder";
        else if (!(old->second == entry))
            ADD_FAILURE() << "the visit changed " << path << " in the program folder";
    }
    for (const auto& [path, entry] : before)
        EXPECT_TRUE(after.count(path)) << "the visit removed " << path << " from the program folder";
}

}  // namespace
