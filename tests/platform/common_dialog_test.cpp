// The common dialogs answered by script: open and save with their flags, print setup and the
// folder chooser; and what they do with no one to ask.
#include "platform/dialog/CommonDialogs.h"
#include "platform/ui/MessageBox.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using platform::AnswerFileDialog;
using platform::DialogScript;
using platform::MessageBoxScript;

class CommonDialogs : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        // The window support is set up before the message box script starts, and TearDown undoes
        // the two in reverse order. lesson.txt is the file that the tests expect to exist.
        WindowTest::SetUp();
        MessageBoxScript::Start();
        folder.Write("lesson.txt", "hello");
    }
    void TearDown() override
    {
        MessageBoxScript::Stop();
        WindowTest::TearDown();
    }
    testsupport::TempFolder folder;
};

TEST_F(CommonDialogs, TheOpenFileDialogAnsweredByScriptReturnsThePath)
{
    CFileDialog dialog(TRUE, "txt", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "Text Files (*.txt)|*.txt||");
    // Answers are queued before DoModal, which takes them in order. The missing file is refused
    // and the dialog stays open for the second answer, "lesson", which becomes lesson.txt and is
    // found.
    DialogScript::Add({AnswerFileDialog(folder / "missing.txt"), AnswerFileDialog(folder / "lesson")});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), folder / "lesson.txt");  // the default extension added
    EXPECT_EQ(dialog.GetFileName(), "lesson.txt");
    EXPECT_EQ(dialog.GetFileExt(), "txt");
    EXPECT_EQ(dialog.GetFileTitle(), "lesson");
    ASSERT_EQ(MessageBoxScript::Shown().size(), 1u);  // the missing file was refused first
    EXPECT_EQ(MessageBoxScript::Shown()[0].caption, "Open");
    EXPECT_NE(MessageBoxScript::Shown()[0].text.find("File not found."), std::string::npos);
    // Two answers but one dialog: the refusal did not open a new one.
    ASSERT_EQ(DialogScript::Shown().size(), 1u);
    EXPECT_EQ(DialogScript::Shown()[0].result, IDOK);
}

TEST_F(CommonDialogs, TheSaveDialogAsksBeforeReplacingAFile)
{
    // Starts the script again with an answer for each expected box: OK to the missing path, then
    // No to replacing the file.
    MessageBoxScript::Start({IDOK, IDNO});
    CFileDialog dialog(FALSE, "dod", "Scores", OFN_LONGNAMES | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT,
                       "Score Files (*.dod)|*.dod||");
    // The flags are kept as given: 0x200000 for long names, 0x800 for the path that must exist and
    // 0x2 for the overwrite prompt.
    EXPECT_EQ(dialog.m_ofn.Flags, 0x200802u);
    folder.Write("old.dod", "x");
    // The first answer fails on its folder, the second names an existing file and is turned down
    // by the No, and the third is accepted although new.dod does not exist yet.
    DialogScript::Add({AnswerFileDialog(folder / "no/such/folder/a.dod"), AnswerFileDialog(folder / "old.dod"),
                       AnswerFileDialog(folder / "new.dod")});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), folder / "new.dod");
    const auto& boxes = MessageBoxScript::Shown();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].text.find("Path does not exist."), std::string::npos);
    EXPECT_EQ(boxes[1].text, folder / "old.dod" + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(boxes[1].caption, "Save As");
}

TEST_F(CommonDialogs, UnansweredOrCancelledDialogsGiveCancel)
{
    CFileDialog unanswered(TRUE);
    // Nothing was queued for this dialog, so it ends as if cancelled.
    EXPECT_EQ(unanswered.DoModal(), IDCANCEL);
    CFileDialog cancelled(TRUE);
    DialogScript::Add({platform::CancelDialog()});
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    CFileDialog refused(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST);
    // The one answer is refused and no other follows. The dialog is therefore recorded as left
    // open, gives IDCANCEL and must not keep the refused path.
    DialogScript::Add({AnswerFileDialog(folder / "nothing.here")});
    EXPECT_EQ(refused.DoModal(), IDCANCEL);
    EXPECT_TRUE(refused.GetPathName().empty());
    ASSERT_EQ(DialogScript::Shown().size(), 3u);
    EXPECT_TRUE(DialogScript::Shown()[2].leftOpen);
}

TEST_F(CommonDialogs, WithNoDisplayAFileDialogIsCancelledAndPrintSetupTakesTheDefaultPrinter)
{
    // Ending the script that SetUp started leaves no one to answer.
    MessageBoxScript::Stop();
    CFileDialog open(TRUE);
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    CPrintDialog setup(TRUE, 0x0014000C);
    EXPECT_EQ(setup.DoModal(), IDOK);
    EXPECT_EQ(setup.GetDeviceName(), platform::kDefaultPrinterName);
    // PD_PRINTSETUP is not among the flags passed in, so it comes from the TRUE in the
    // constructor.
    EXPECT_TRUE(setup.m_pd.Flags & PD_PRINTSETUP);
}

TEST_F(CommonDialogs, PrintSetupAndTheFolderChooserTakeScriptedAnswers)
{
    CPrintDialog print(FALSE);
    // An answer is a function that gets the open dialog. It has to end the dialog itself, and the
    // cast holds because the print dialog is the next one shown.
    DialogScript::Add({[](CDialog& d) {
        static_cast<CPrintDialog&>(d).SetDeviceName("Office");
        d.EndDialog(IDOK);
    }});
    EXPECT_EQ(print.DoModal(), IDOK);
    EXPECT_EQ(print.GetDeviceName(), "Office");

    CFolderDialog chooser("Choose the title folder", folder.Path());
    // The file is refused with a message box, after which the same chooser accepts the folder.
    DialogScript::Add({AnswerFileDialog(folder / "lesson.txt"), AnswerFileDialog(folder.Path())});
    EXPECT_EQ(chooser.DoModal(), IDOK);
    EXPECT_EQ(chooser.GetFolderPath(), folder.Path());
    ASSERT_EQ(MessageBoxScript::Shown().size(), 1u);  // a file is no folder
    EXPECT_EQ(DialogScript::Shown().back().caption, "Choose the title folder");
}

TEST_F(CommonDialogs, FilterStringsSplitIntoDescriptionsAndPatterns)
{
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Descriptions and patterns alternate between bars, and a double bar ends the list. The
    // closing bars may be left out, and an empty description gives no pair, even with a pattern
    // after it.
    EXPECT_EQ(platform::ParseFileFilter("Text Files (*.txt)|*.txt||"), (Pairs{{"Text Files (*.txt)", "*.txt"}}));
    EXPECT_EQ(platform::ParseFileFilter("English French (*.dod)|*.dod|All Files (*.*)|*.*||"),
              (Pairs{{"English French (*.dod)", "*.dod"}, {"All Files (*.*)", "*.*"}}));
    EXPECT_EQ(platform::ParseFileFilter("Lists|*.unl;*.txt"), (Pairs{{"Lists", "*.unl;*.txt"}}));
    EXPECT_TRUE(platform::ParseFileFilter("").empty());
    EXPECT_TRUE(platform::ParseFileFilter("|*.txt||").empty());
}

}  // namespace
