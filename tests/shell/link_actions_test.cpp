// Link actions, web links, external programs and help files: the link texts' numbers and commands,
// what may be opened with the desktop, the reference-links file, the import list, the help files'
// choice and the export name as tables; then the frame on the demo title with a recording shell
// service (item links, web links without a title, the import tool, context help, documents).
#include "shell/HelpFiles.h"
#include "shell/LinkActions.h"

#include "QVData/QVDoc.h"
#include "foundation/LanguageTable.h"
#include "platform/dialog/CommonDialogs.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ui/DialogScript.h"
#include "platform/ole/Bstr.h"
#include "platform/shell/fake/FakeShellService.h"
#include "shell/LinksAndHelp.h"
#include "shell/ListCommands.h"
#include "QVData/CTitleListItem.h"
#include "shell/resource.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/UnicodeLinkStatic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(LinkText, NumbersAsTheLinksReadThem)
{
    struct Case {
        std::u16string text;
        int32_t number;
    };
    // Leading blanks and one sign are accepted, reading stops at the first character that is no
    // digit ("42x" gives 42), and text without a number gives 0. Values too large either way stop
    // at the int32 limits. The long run of zeros before 1234 gives 0: digits beyond a certain
    // length are not read.
    for (const Case& c : {Case{u"300012", 300012}, Case{u"  42x", 42}, Case{u"", 0}, Case{u"abc", 0}, Case{u"-5", -5},
                          Case{u"+7", 7}, Case{u"99999999999999999999999", INT32_MAX},
                          Case{u"-99999999999999999999", INT32_MIN}, Case{u"000000000000000000001234", 0}})
        EXPECT_EQ(LinkNumber(c.text), c.number) << std::string(c.text.begin(), c.text.end());
    // The hundred thousands are the segment and the rest is the word: 300012 is 3 * 100000 + 12.
    // Both count from 1.
    const ItemLinkParts parts = SplitItemLink(300012);
    EXPECT_EQ(parts.segment, 3);
    EXPECT_EQ(parts.word, 12);
}

TEST(LinkText, CommandLinksNameOnlyGrammarTopics)
{
    struct Case {
        std::u16string text;
        UINT command;
    };
    // Just 12000 to 14999 pass, tried at both ends and one step outside. Other numbers, such as
    // the program's own commands 57665 and 1373, give 0, so the text of a link cannot set off an
    // arbitrary command.
    for (const Case& c : {Case{u"12000", 12000u}, Case{u"12345", 12345u}, Case{u"14999", 14999u}, Case{u"11999", 0u},
                          Case{u"15000", 0u}, Case{u"57665", 0u}, Case{u"1373", 0u}, Case{u"topic", 0u}})
        EXPECT_EQ(LinkTopicCommand(c.text), c.command) << std::string(c.text.begin(), c.text.end());
    // Keys are in small letters, so the spelling of a link's name in capitals does not matter.
    EXPECT_EQ(LinkCommandKey(u"AlphabetReference"), u"alphabetreference");
}

TEST(LinkText, OnlyAddressesAndDocumentsOfTheTitleOpen)
{
    testsupport::TempFolder folder;
    folder.Write("title/notes.htm", "<p>notes</p>");
    folder.Write("title/sub/page.htm", "<p>page</p>");
    folder.Write("secret.txt", "secret");
    // The title's folder is one level down, so secret.txt is a real file that lies outside it: the
    // refusals below are for its place, not for its absence.
    const std::string title = folder / "title";
    struct Case {
        std::string text;
        ExternalTarget target;
    };
    // An address needs a known scheme, in capitals or not, and something without blanks after it.
    // A document must be an existing file, not a folder, that lies under the title's folder once
    // the path is resolved: "sub/../../secret.txt" starts inside but ends one level above.
    // Backslashes count as separators.
    for (const Case& c :
         {Case{"http://example.org/a", ExternalTarget::Address}, Case{"HTTPS://example.org", ExternalTarget::Address},
          Case{"mailto:teacher@example.org", ExternalTarget::Address}, Case{"http://", ExternalTarget::Refused},
          Case{"http://a b", ExternalTarget::Refused}, Case{"file:///etc/passwd", ExternalTarget::Refused},
          Case{"javascript:alert(1)", ExternalTarget::Refused}, Case{"notes.htm", ExternalTarget::Document},
          Case{"sub\\page.htm", ExternalTarget::Document}, Case{"../secret.txt", ExternalTarget::Refused},
          Case{folder / "secret.txt", ExternalTarget::Refused}, Case{"sub/../../secret.txt", ExternalTarget::Refused},
          Case{"missing.htm", ExternalTarget::Refused}, Case{"sub", ExternalTarget::Refused},
          Case{"", ExternalTarget::Refused}}) {
        std::string resolved;
        EXPECT_EQ(ClassifyExternal(c.text, title, resolved), c.target) << c.text;
    }
    std::string resolved;
    ASSERT_EQ(ClassifyExternal("notes.htm", title, resolved), ExternalTarget::Document);
    // The answer is the full canonical path, so the expected one is made canonical too; a
    // temporary folder may be reached through a symbolic link.
    EXPECT_EQ(resolved, std::filesystem::weakly_canonical(title + "/notes.htm").string());
    // With no title folder there is nothing to be inside of, so even the name accepted just above
    // is refused.
    EXPECT_EQ(ClassifyExternal("notes.htm", "", resolved), ExternalTarget::Refused);
}

TEST(LinkText, WebLinksFallBackToRedirect)
{
    testsupport::TempFolder folder;
    const std::string links =
        folder.Write("KESZ3Reslinks.ini", "[FreEng]\nCode2=https://example.org/fr\n[Redirect]\nCode1=https://"
                                          "example.org/r1\nCode2=https://example.org/r2\n");
    // The flag decides whether the two language codes are joined into a section name or the common
    // section is used.
    EXPECT_EQ(WebLinkSection(false, "Fre", "Eng"), "Redirect");
    EXPECT_EQ(WebLinkSection(true, "Fre", "Eng"), "FreEng");
    EXPECT_EQ(ReadWebLink(links, "FreEng", "Code2"), "https://example.org/fr");
    // [FreEng] has no Code1, so the value comes from [Redirect]. The fallback goes by key, not by
    // section: Code2 above came from [FreEng] although [Redirect] has one too.
    EXPECT_EQ(ReadWebLink(links, "FreEng", "Code1"), "https://example.org/r1");
    // Missing from the fallback section as well, the link is empty, which the frame answers with a
    // message.
    EXPECT_EQ(ReadWebLink(links, "Redirect", "Code3"), "");
}

TEST(LinkText, ExecutablesAndTheImportList)
{
    EXPECT_EQ(ExecutableOf("/p/DOD.exe"), "/p/DOD");
    EXPECT_EQ(ExecutableOf("/p/LEXI.EXE"), "/p/LEXI");
    EXPECT_EQ(ExecutableOf("/p/tool"), "/p/tool");
    // A name that is nothing but the extension is kept whole, as removing it would leave no
    // program name.
    EXPECT_EQ(ExecutableOf(".exe"), ".exe");
    testsupport::TempFolder folder;
    ASSERT_TRUE(WriteImportList(folder.Path(), "Verbs"));
    // The whole text is compared, blank lines included. The first entry is the name with " unique
    // list.dod" added, the second the bare name.
    EXPECT_EQ(folder.Read("tempImport.list"), "DOD LIST\nVersion 1\n\nVerbs unique list.dod\nVerbs\n\nEND\n");
}

TEST(HelpFileChoiceTable, YearsChooseTheFile)
{
    struct Case {
        int firstYear;
        int secondYear;
        int choice;
        UINT command;
        const char* file;
    };
    // The choice is 2 when the first year is later, 1 when the second is, 0 when they are equal
    // and -1 when both are zero. With 1995 and 1998, commands 12100 and 12224 stay with the first
    // file while 12300 goes to the second; with a first year of zero, 12000 goes to the second
    // too. An empty name means no file for that command.
    for (const Case& c :
         {Case{1998, 1995, 2, 12300, "first"}, Case{1995, 1998, 1, 12300, "second"},
          Case{1995, 1998, 1, 12100, "first"}, Case{1995, 1998, 1, 12224, "first"}, Case{1995, 1995, 0, 12300, ""},
          Case{1995, 1995, 0, 12000, "first"}, Case{0, 1998, 1, 12000, "second"}, Case{0, 1998, 1, 12300, "second"},
          Case{0, 0, -1, 12300, ""}, Case{0, 0, -1, 12000, "second"}}) {
        const HelpFileChoice files = ChooseHelpFiles("first", c.firstYear, "second", c.secondYear);
        EXPECT_EQ(files.choice, c.choice) << c.firstYear << " " << c.secondYear;
        EXPECT_EQ(ContextHelpFile(files, c.command), c.file) << c.firstYear << " " << c.secondYear << " " << c.command;
    }
    // The offset turns a menu command into the help topic's number: 12000 + 119072 = 131072, which
    // is 0x20000.
    EXPECT_EQ(12000 + kContextHelpOffset, 0x20000u);
}

TEST(ExportName, PunctuationBecomesBlanksAndTheEndsAreTrimmed)
{
    // Each mark becomes one blank and runs are not shortened, so the colon and the blank after it
    // leave two. The blank from the final "!" is trimmed before the extension is added.
    EXPECT_EQ(ExportFileName("Don't Stop: Part 1!", "", ""), "Don t Stop  Part 1.txt");
    // The three parts are joined before trimming, so the last part "." leaves no trace.
    EXPECT_EQ(ExportFileName("  Le Petit Prince", " Notes", "."), "Le Petit Prince Notes.txt");
    // Dots and slashes turn into blanks as well, so a title's name cannot bring a folder into the
    // file name.
    EXPECT_EQ(ExportFileName("../../etc/passwd", "", ""), "etc passwd.txt");
    // The two UTF-8 bytes of the accented letter pass unchanged; they are not taken for
    // punctuation.
    EXPECT_EQ(ExportFileName("Caf\xc3\xa9", "", ""), "Caf\xc3\xa9.txt");
    EXPECT_EQ(ExportFileName("?!", "", ""), ".txt");
}

// ---- The frame ----

class FrameLinks : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        platform::SetShellService(&shell);
        // The recorded help calls are global and would otherwise carry over from an earlier test.
        platform::ClearHelpCalls();
    }
    void TearDown() override
    {
        ShellAppTest::TearDown();
        platform::SetShellService(nullptr);
    }
    // Sends a link click as the frame receives it: kind 0 for item links, 1 for command links, 17
    // for documents and addresses. The text travels as a BSTR that is not freed here but left to
    // the receiver. SendMessage returns after the handling, so its effects can be checked at once.
    LRESULT Link(WPARAM kind, const std::u16string& text)
    {
        return Running().Window().SendMessage(WM_LINK_CLICKED, kind,
                                              reinterpret_cast<LPARAM>(SysAllocString(text.c_str())));
    }
    FakeShellService shell;
};

TEST_F(FrameLinks, AnItemLinkNamesTheWordOfItsSegment)
{
    MakeProgramFolder(true);
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    QVDoc* document = app->GetTitleSession().Document();
    ASSERT_NE(document, nullptr);
    // The demo title is short: its second segment's third word (link "200003").
    const int expected = document->GetWordFromSegmentAndOffset(1, 2);
    int segment = 0;
    int word = 0;
    // The link counts from 1 and the document from 0: 200003 is segment 2, word 3, which the
    // document calls (1, 2). The two outputs keep the link's own numbers.
    EXPECT_EQ(Running().Links().ParseItemLink(u"200003", segment, word), expected);
    EXPECT_EQ(segment, 2);
    EXPECT_EQ(word, 3);
    EXPECT_EQ(Link(0, u"200003"), expected);
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
    // A number that names no item: the document's error, then the first valid item.
    int32_t current = 0;
    int32_t firstValid = 0;
    // The document itself supplies the item to fall back on, so the test holds no number that
    // depends on the title's text.
    document->CheckCurrentItem(current, firstValid);
    // Splits into segment 9999 and word 99999, far outside the short demo title.
    EXPECT_EQ(Running().Links().ParseItemLink(u"999999999", segment, word), firstValid);
    EXPECT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
}

TEST_F(FrameLinks, AWebLinkWithoutATitleReadsRedirect)
{
    MakeProgramFolder(false);
    // [Redirect] has an address for Code1 alone, so the first web link command opens one and the
    // next finds none.
    std::ofstream(programFolder + "/KESZ3Reslinks.ini")
        << "[MenuItem]\nCode0=Code0\nCode1=Code1\nCode2=Code2\n[Redirect]\nCode1=https://example.org/redirect\n";
    ASSERT_TRUE(Start());
    Running().Window().SendMessage(WM_COMMAND, ID_WEB_LINK_FIRST, 0);
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].kind, "address");
    EXPECT_EQ(shell.requests[0].target, "https://example.org/redirect");
    // No value: the message, nothing opened.
    Running().Window().SendMessage(WM_COMMAND, ID_WEB_LINK_FIRST + 1, 0);
    EXPECT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
}

TEST_F(FrameLinks, TheImportToolGetsItsListBesideIt)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    // The unique list is not in the program folder yet: neither the import list is written nor the
    // tool started.
    Running().Links().ImportUniqueWordList("Verbs");
    EXPECT_FALSE(std::filesystem::exists(programFolder + "/tempImport.list"));
    EXPECT_TRUE(shell.requests.empty());

    // The extension is in capitals here and in small letters in the list, so finding the file must
    // not depend on case.
    std::ofstream(programFolder + "/Verbs unique list.DOD") << "DOD LIST\n";
    Running().Links().ImportUniqueWordList("Verbs");
    EXPECT_EQ(ReadProgramFile("tempImport.list"), "DOD LIST\nVersion 1\n\nVerbs unique list.dod\nVerbs\n\nEND\n");
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].kind, "program");
    // The program is named without ".exe", as ExecutableOf gives it.
    EXPECT_EQ(std::filesystem::path(shell.requests[0].target).filename(), "DOD");
    EXPECT_TRUE(std::filesystem::path(shell.requests[0].target).is_absolute());
    // The bare file name is enough because the tool runs in the program folder, where the list was
    // just written.
    EXPECT_EQ(shell.requests[0].arguments, std::vector<std::string>{"tempImport.list"});
    EXPECT_EQ(std::filesystem::weakly_canonical(shell.requests[0].workingFolder),
              std::filesystem::weakly_canonical(programFolder));
}

TEST_F(FrameLinks, ContextHelpAsksForTheTopicOfTheRecentFile)
{
    MakeProgramFolder(true);
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    // Help files are named after the title's language code, so the code is looked up instead of
    // being written into the test.
    const std::string code = GetLanguageTable().GetCode(app->GetTitleSession().Document()->GetTitleLanguage());
    const std::string first = programFolder + "/" + code + "GPRO.HLP";
    const std::string second = programFolder + "/" + code + "GRAMR.HLP";
    std::ofstream(first) << "help";
    std::ofstream(second) << "help";
    // Gives a file time in June of the year, far enough from New Year that no time zone moves it
    // into another. The distance from now is taken on the system clock and added to the file
    // clock's now, since the two clocks need not count from the same start.
    const auto at = [](int year) {
        std::tm parts{};
        parts.tm_year = year - 1900;
        parts.tm_mon = 5;
        parts.tm_mday = 1;
        parts.tm_hour = 12;
        return std::filesystem::file_time_type::clock::now() +
               (std::chrono::system_clock::from_time_t(std::mktime(&parts)) - std::chrono::system_clock::now());
    };
    std::filesystem::last_write_time(first, at(1995));
    std::filesystem::last_write_time(second, at(1998));
    // The files were made and dated after Start, so the search must be run again to see them. 1995
    // against 1998 gives choice 1, as in the table above.
    Running().Links().FindHelpFiles();
    EXPECT_EQ(Running().Links().GetHelpFiles().choice, 1);
    platform::ClearHelpCalls();
    // Topic 12000 belongs to the first file and 12300 to the second, so these two commands show
    // both sides of choice 1.
    Running().Window().SendMessage(WM_COMMAND, ID_GRAMMAR_TOPIC_FIRST, 0);
    Running().Window().SendMessage(WM_COMMAND, ID_GRAMMAR_TOPIC_FIRST + 300, 0);
    const auto& calls = platform::HelpCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].data, 0x20000u);
    EXPECT_EQ(calls[0].command, HELP_CONTEXT);
    EXPECT_EQ(std::filesystem::path(calls[0].file).filename(), code + "GPRO.HLP");
    EXPECT_EQ(std::filesystem::path(calls[1].file).filename(), code + "GRAMR.HLP");
    // The old help engine's files are not available: the learner is told.
    EXPECT_EQ(platform::MessageBoxScript::Shown().size(), 2u);
}

TEST_F(FrameLinks, DocumentAndCommandLinksOpenOnlyWhatIsSafe)
{
    MakeProgramFolder(true);
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    Link(17, u"file:///etc/passwd");
    Link(17, u"../outside.htm");
    EXPECT_TRUE(shell.requests.empty());
    Link(17, u"https://example.org/page");
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].kind, "address");
    // Empty text opens nothing. One message box is all that the four links so far have brought up.
    Link(17, u"");
    EXPECT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    // A command link naming the program's exit posts nothing.
    Link(1, u"57665");
    // A posted command would run only now; without this the checks below would pass even if the
    // exit had been posted.
    platform::PumpMessages();
    ASSERT_TRUE(Running().HasFrame());
    EXPECT_TRUE(Running().Window().GetSafeHwnd() != HWND());
    // Kinds the frame does not handle answer 0.
    EXPECT_EQ(Link(2, u"x"), 0);
    EXPECT_EQ(Link(18, u"x"), 0);
}

TEST_F(FrameLinks, TheExportFileIsProposedInTheProgramFolderUnderTheTitlesName)
{
    MakeProgramFolder(true);
    ASSERT_TRUE(Start());
    // A value from before, to show that a refused call empties the path instead of leaving it.
    // With no title open there is no name to propose.
    std::string path = "kept";
    EXPECT_FALSE(Running().ListActions().ChooseExportFile(" Notes", "", path));
    EXPECT_EQ(path, "");

    Services()->GetTitleSession().Open(programFolder + "/FE01DEMO.QV6");
    ASSERT_TRUE(app->GetTitleSession().IsOpen());
    std::string proposed;
    // The first step reads the proposed path while the dialog still holds it; the second then puts
    // the chosen file in and closes it.
    platform::DialogScript::Add({[&](CDialog& dialog) { proposed = static_cast<CFileDialog&>(dialog).GetPathName(); },
                                 platform::AnswerFileDialog(folder / "chosen.txt")});
    EXPECT_TRUE(Running().ListActions().ChooseExportFile(" Notes", ":", path));
    // The entry's second name as the screens stored it (none on the stand-in screens), then the parts.
    const UnicodeString& second = Services()->GetTitleSession().Entry().mSecondName;
    const std::string name(second.GetData(), second.GetData() + second.GetLength());
    EXPECT_EQ(proposed, programFolder + "/" + ExportFileName(name, " Notes", ":"));
    // Holds with or without a second name: the ":" becomes a blank and is trimmed, and "Notes.txt"
    // is the nine characters left at the end.
    EXPECT_EQ(proposed.substr(proposed.size() - 9), "Notes.txt");
    EXPECT_EQ(path, folder / "chosen.txt");
    // Cancelling empties the path too, so the file chosen before cannot be written to by mistake.
    platform::DialogScript::Add({platform::CancelDialog()});
    EXPECT_FALSE(Running().ListActions().ChooseExportFile("", "", path));
    EXPECT_EQ(path, "");
}

}  // namespace
