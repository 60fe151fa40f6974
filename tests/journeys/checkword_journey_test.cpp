// Marking check-words as a learner does on the demo title: the word marked with the check-word
// button of the lesson panel shows in the panel's check-word list and in the list chooser at once,
// and leaves both when it is unmarked.
#include "tests/journeys/support/Learner.h"
#include "tests/journeys/support/ProgramRun.h"
#include "tests/journeys/support/ScreenParts.h"

#include "platform/controls/ControlMessages.h"
#include "platform/dialog/Dialog.h"
#include "platform/ui/DialogScript.h"
#include "platform/window/Wnd.h"
#include "screens/CheckWordsWindow.h"
#include "screens/GramCheckNotesCtl.h"
#include "shell/FrameServices.h"
#include "shell/resource.h"
#include "ui/UnicodeListBox.h"

#include <gtest/gtest.h>

namespace {

using journey::Learner;
using journey::ProgramFolder;
using journey::RunOptions;

constexpr int kChooserEntries = 100;  // the list chooser's list of the current list's entries

int Rows(CWnd& list) { return static_cast<int>(list.SendMessage(LB_GETCOUNT, 0, 0)); }

// The rows the list chooser shows for the current check-word list (View > Check-Word List).
int ChooserRows(Learner& learner)
{
    int rows = -1;
    platform::DialogScript::Add({[&](CDialog& dialog) {
        if (CWnd* entries = dialog.GetDlgItem(kChooserEntries))
            rows = Rows(*entries);
        dialog.EndDialog(IDCANCEL);
    }});
    EXPECT_TRUE(learner.ChooseMenu({"View", "Check-Word List"}));
    learner.WaitUntil([&] { return rows >= 0; }, 5000);
    return rows;
}

TEST(CheckwordJourney, AMarkedWordShowsInTheListsAtOnce)
{
    ProgramFolder folder;
    // No hint of the day over the screen: it would take the keyboard's focus when it opens.
    folder.SetIni("Hints", "ShowHint", "0");
    RunOptions options;
    options.arguments = {"FE01DEMO.QV6"};
    const journey::RunResult run = journey::RunProgram(folder, options, [](Learner& learner) {
        ASSERT_TRUE(learner.WaitForTitleOpened());
        CWnd* readingTab = journey::Tab("Reading");
        ASSERT_NE(readingTab, nullptr);
        learner.Click(*readingTab);
        ASSERT_TRUE(learner.WaitUntil([&] { return learner.Screen() == VIEW_READING; }));

        auto* panel = dynamic_cast<CheckWordsWindow*>(learner.Program().Windows().checkWords);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->IsWindowVisible());
        if (panel->GetMode() != CheckWordsWindow::kListMode)
            panel->ButtonPanel()->OnCheckwordsTab();
        ASSERT_EQ(panel->GetMode(), CheckWordsWindow::kListMode);
        CheckwordSelectList* list = panel->List();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->IsWindowVisible());
        const int before = Rows(*list);
        EXPECT_EQ(ChooserRows(learner), before);

        CPictBtn& mark = panel->ButtonPanel()->CheckwordButton();
        EXPECT_EQ(learner.Click(mark), &mark);
        EXPECT_TRUE(learner.WaitUntil([&] { return Rows(*list) == before + 1; }, 5000))
            << "the marked word is not in the panel's list";
        EXPECT_EQ(ChooserRows(learner), before + 1) << "the marked word is not in the list chooser";

        EXPECT_EQ(learner.Click(mark), &mark);
        EXPECT_TRUE(learner.WaitUntil([&] { return Rows(*list) == before; }, 5000))
            << "the unmarked word is still in the panel's list";
        EXPECT_EQ(ChooserRows(learner), before) << "the unmarked word is still in the list chooser";
    });
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
