// The logon dialog and the logon host on the English module's templates, driven through the
// platform's scripted answers against the protocol test server: the refusals and where they
// leave the learner, the remembered connection and password hash, working offline, the user
// name's length, and the host's mapping of the dialog's end codes.
#include "tests/web/WebClientFixture.h"

#include "QVData/TitleList.h"
#include "learner/PasswordHash.h"
#include "platform/controls/UserInput.h"
#include "platform/fs/Paths.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/module/Module.h"
#include "platform/resource/Resources.h"
#include "platform/ui/DialogScript.h"
#include "platform/window/Paint.h"
#include "platform/gdi/PixelBuffer.h"
#include "web/LogonDlg.h"
#include "web/LogonHostWnd.h"
#include "web/ResourceText.h"
#include "messages/WebMessages.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using platform::DialogScript;
using platform::DialogStep;
using platform::MessageBoxScript;
using webtest::ProtocolServer;
using webtest::ScriptedReply;

// The cast is to a reference, so a step that runs while a dialog of another class is open throws
// std::bad_cast instead of reading the wrong object.
LogonDlg& Logon(CDialog& dialog) { return dynamic_cast<LogonDlg&>(dialog); }

// A test queues its steps first and then opens the dialog, which plays them inside its modal loop.
// What the dialog remembers goes to QVUser.ini in the test's own folder, one section for each user
// name, and the tests seed and read that file directly.
class LogonTest : public webtest::WebClientTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first because the lines below use mFolder and mServer, which come
        // from the base class.
        WebClientTest::SetUp();
        mModule = LoadLibrary(ENGRES_PATH);
        // A fatal failure here makes gtest skip the test body but still run TearDown, which is why
        // TearDown looks at mModule before freeing it.
        ASSERT_NE(mModule, HMODULE());
        AfxSetResourceHandle(mModule);
        // With the program folder set to the test's folder, the QVUser.ini that the dialog uses is
        // the same file that UserValue and RememberSite open by full path.
        platform::SetProgramFolder(mFolder.Path());
        // The one account that the tests log on with. Its class EJ is what an online logon later
        // reports as the language pair.
        mServer.AddUser("ann", "pw", {"EJ"});
    }
    void TearDown() override
    {
        // These settings are global to the process and would otherwise reach the next test. The
        // resource handle is cleared before FreeLibrary so that it never names an unloaded module.
        platform::SetProgramFolder("");
        AfxSetResourceHandle(HINSTANCE());
        if (mModule)
            FreeLibrary(mModule);
        WebClientTest::TearDown();
    }

    // A missing file, section or key reads as the empty default, so an empty result does not tell
    // a removed key from one stored empty. Values longer than 511 bytes come back cut.
    std::string UserValue(const std::string& user, const char* key) const
    {
        char buffer[512] = {};
        GetPrivateProfileString(user.c_str(), key, "", buffer, sizeof buffer, (mFolder.Path() + "/QVUser.ini").c_str());
        return buffer;
    }
    // Writes the site as an earlier logon would have left it, so that a test need not visit the
    // connection page before it logs on.
    void RememberSite(const std::string& user, const std::string& site) const
    {
        WritePrivateProfileString(user.c_str(), "SiteName", site.c_str(), (mFolder.Path() + "/QVUser.ini").c_str());
    }

    // The start reset runs first, as its timer would once the window exists.
    static DialogStep Start()
    {
        // The message is sent and not posted, so the reset has finished before the next step types
        // anything.
        return [](CDialog& d) { d.SendMessage(WM_TIMER, LogonDlg::kStartTimer); };
    }
    static DialogStep Type(int id, const std::string& text)
    {
        // The id and text are captured by value because the step runs later, inside DoModal, when
        // the arguments of this call are gone.
        return [id, text](CDialog& d) { EXPECT_TRUE(platform::TypeText(d, id, text)); };
    }
    // The edit text of a combo box.
    static DialogStep SetText(int id, const std::string& text)
    {
        return [id, text](CDialog& d) { d.SetDlgItemText(id, text.c_str()); };
    }
    static DialogStep Click(int id)
    {
        // The expectation makes a click that the dialog does not take fail the test there, and not
        // at some later check.
        return [id](CDialog& d) { EXPECT_TRUE(platform::ClickDialogButton(d, id)); };
    }
    // Wraps a check as a step, so that it sees the dialog while it is still open. The texts, the
    // page and the focus cannot be asked for in this way once DoModal has returned.
    static DialogStep Expect(std::function<void(LogonDlg&)> check)
    {
        return [check](CDialog& d) { check(Logon(d)); };
    }
    static std::string Text(UINT id) { return web::LoadResourceText(id); }
    static bool HasFocus(CDialog& d, int id) { return CWnd::GetFocus() == d.GetDlgItem(id); }

    // Returns the dialog's end code. When the steps run out and the dialog is still open, it ends
    // with IDCANCEL, so a test whose last step is a refusal expects that code.
    INT_PTR RunDialog(std::vector<DialogStep> steps)
    {
        // The script has to be queued before DoModal, which does not return until the dialog has
        // ended.
        DialogScript::Add(std::move(steps));
        LogonDlg dialog(&mParent);
        dialog.SetWebClient(mClient.get());
        const INT_PTR end = dialog.DoModal();
        // Read from the dialog object after its window is gone and kept in the fixture, because
        // the object ends with this function.
        mUserName = dialog.GetUserName();
        return end;
    }

    HMODULE mModule;
    std::string mUserName;
};

// The error line and the message panel are checked apart: the line holds one text, the panel two
// texts joined without anything between them.
TEST_F(LogonTest, AWrongPasswordKeepsTheLearnerOnThePassword)
{
    RememberSite("ann", mServer.Address());
    // The reply is scripted, so the refusal does not depend on how the test server compares
    // passwords. The dialog shows status 451 with the same error line that a wrong password gets
    // when working offline.
    mServer.Script(ScriptedReply::Status(451));
    const INT_PTR end = RunDialog({Start(), Type(LogonDlg::IDC_USER_NAME, "ann"), Type(LogonDlg::IDC_PASSWORD, "bad"),
                                   Click(LogonDlg::IDC_LOGON), Expect([](LogonDlg& d) {
                                       EXPECT_EQ(d.GetErrorLine().GetText(), Text(35627));
                                       EXPECT_EQ(d.GetMessagePanel().GetText(), Text(35625) + Text(35626));
                                       EXPECT_EQ(d.GetPage(), 0);
                                       EXPECT_TRUE(HasFocus(d, LogonDlg::IDC_PASSWORD));
                                   })});
    // The refusal left the dialog open, so it ended only because the script ran out.
    EXPECT_EQ(end, IDCANCEL);
    // A refused password must leave no hash, or working offline would later accept it.
    EXPECT_TRUE(UserValue("ann", "encPass").empty());
}

// A user name that cannot be a learner's is refused where it is typed, as a missing one is, and
// nothing is asked of the server for it.
TEST_F(LogonTest, ANameThatCannotBeALearnersIsRefusedAsNoName)
{
    RememberSite("ann", mServer.Address());
    // The names cover blanks alone, a trailing blank after a real user's name, file names in both
    // letter cases, the parent folder, a name far over the length limit, and the word Default in
    // two spellings. "ann " matters most: trimmed, it would match the account and the remembered
    // site.
    for (const std::string& name : {std::string(" "), std::string("   "), std::string("ann "),
                                    std::string("GAMESC.DBF"), std::string("gamesc.cdx"), std::string(".."),
                                    std::string(256, 'n'), std::string("Default"), std::string("DEFAULT")}) {
        // Cleared in each round, so the check for no requests speaks for this name alone.
        mServer.ClearRequests();
        const INT_PTR end = RunDialog({Start(), Type(LogonDlg::IDC_USER_NAME, name), Type(LogonDlg::IDC_PASSWORD, "pw"),
                                       Click(LogonDlg::IDC_LOGON), Expect([](LogonDlg& d) {
                                           EXPECT_EQ(d.GetErrorLine().GetText(), Text(35609));
                                           EXPECT_EQ(d.GetPage(), 0);
                                           EXPECT_TRUE(HasFocus(d, LogonDlg::IDC_USER_NAME));
                                       })});
        EXPECT_EQ(end, IDCANCEL) << "[" << name << "]";
        EXPECT_TRUE(mServer.Requests().empty()) << "[" << name << "]";
    }
}

// The window's pixels, row after row.
std::vector<uint32_t> PixelsOf(HWND hwnd)
{
    // A window without pixels gives an empty vector. Callers must check for that before comparing,
    // since two empty vectors are equal and would pass for a match.
    const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(hwnd);
    if (!pixels)
        return {};
    // The pixels are copied, so the result keeps its values when the window is painted again. The
    // width is widened first so that the product is computed in size_t.
    return {pixels->Data(), pixels->Data() + static_cast<std::size_t>(pixels->Width()) * pixels->Height()};
}

// What a window shows when it is painted whole again from its state.
std::vector<uint32_t> PaintedAfresh(HWND hwnd)
{
    ::ShowWindow(hwnd, SW_HIDE);
    ::ShowWindow(hwnd, SW_SHOW);
    ::UpdateWindow(hwnd);
    // UpdateWindow paints before it returns, so these are already the new pixels.
    return PixelsOf(hwnd);
}

// A refusal changes the message panel's text and the connection page the heading: what both
// show then is what a fresh paint shows, nothing of the texts before.
TEST_F(LogonTest, ChangedTextsLeaveNothingOfTheOldOnes)
{
    RememberSite("ann", mServer.Address());
    mServer.Script(ScriptedReply::Status(451));
    // The dialog must have painted the first texts before the refusal changes them. If it were
    // first painted afterwards, there would be no old text that could remain.
    const auto show = [](CDialog& d) {
        d.ShowWindow(SW_SHOW);
        d.UpdateWindow();
    };
    RunDialog({Start(), show, Type(LogonDlg::IDC_USER_NAME, "ann"), Type(LogonDlg::IDC_PASSWORD, "bad"),
               Click(LogonDlg::IDC_LOGON), Click(LogonDlg::IDC_CONNECTION_PAGE), Expect([](LogonDlg& d) {
                   // A failed ASSERT leaves only this lambda. The test itself goes on after
                   // RunDialog.
                   ASSERT_EQ(d.GetPage(), 1);
                   // Paints what is still pending in the dialog, and the panel follows as a window
                   // of its own. Otherwise the copies below could hold a state from before the
                   // texts changed.
                   d.UpdateWindow();
                   const HWND panel = d.GetMessagePanel().m_hWnd;
                   ::UpdateWindow(panel);
                   // Both copies are taken before either window is painted afresh, because
                   // PaintedAfresh overwrites the very pixels that are being judged.
                   const std::vector<uint32_t> dialogShown = PixelsOf(d.m_hWnd);
                   const std::vector<uint32_t> panelShown = PixelsOf(panel);
                   ASSERT_FALSE(dialogShown.empty());
                   ASSERT_FALSE(panelShown.empty());
                   // Compared inside EXPECT_TRUE so that a failure names the window and does not
                   // print the pixel values.
                   EXPECT_TRUE(panelShown == PaintedAfresh(panel)) << "message panel";
                   EXPECT_TRUE(dialogShown == PaintedAfresh(d.m_hWnd)) << "heading";
               })});
}

// Status 404 is no answer about the password, so it is handled apart from 451: the page stays 0,
// but the heading is emptied and the logon button is disabled, so the learner cannot simply try
// again.
TEST_F(LogonTest, AnUnexpectedReplyDisablesLogOn)
{
    RememberSite("ann", mServer.Address());
    mServer.Script(ScriptedReply::Status(404));
    RunDialog({Start(), Type(LogonDlg::IDC_USER_NAME, "ann"), Type(LogonDlg::IDC_PASSWORD, "pw"),
               Click(LogonDlg::IDC_LOGON), Expect([](LogonDlg& d) {
                   EXPECT_EQ(d.GetErrorLine().GetText(), Text(37864));
                   EXPECT_EQ(d.GetMessagePanel().GetText(), Text(37865));
                   EXPECT_EQ(d.GetPage(), 0);
                   EXPECT_TRUE(d.GetHeading().empty());
                   EXPECT_FALSE(d.GetDlgItem(LogonDlg::IDC_LOGON)->IsWindowEnabled());
               })});
}

TEST_F(LogonTest, AnUnreachableServerLeadsToTheConnectionPage)
{
    // No server answers at this address, so the failure comes before there is any status to read.
    // That sets this case apart from the 404 and from the broken replies.
    RememberSite("ann", "127.0.0.1:" + std::to_string(webtest::ClosedPort()));
    RunDialog({Start(), Type(LogonDlg::IDC_USER_NAME, "ann"), Type(LogonDlg::IDC_PASSWORD, "pw"),
               Click(LogonDlg::IDC_LOGON), Expect([](LogonDlg& d) {
                   EXPECT_EQ(d.GetErrorLine().GetText(), Text(35619));
                   // Page 1 is the connection page, where the site can be corrected. A refusal
                   // that comes from a server's reply leaves the dialog on page 0.
                   EXPECT_EQ(d.GetPage(), 1);
                   EXPECT_TRUE(d.GetDlgItem(LogonDlg::IDC_SITE)->IsWindowVisible());
               })});
}

// A server that answered, with a reply that broke off or could not be read, is not told as
// unreachable: the learner stays on the logon page with the site as it is and may log on again.
TEST_F(LogonTest, ABrokenReplyIsToldAsSuchAndNotAsAnUnreachableServer)
{
    // The three replies fail at different points: after part of the body has arrived, before
    // anything has arrived, and with bytes that are no HTTP status line. The learner is told the
    // same in each case.
    const std::pair<const char*, ScriptedReply> cases[] = {
        {"cut in its body", ScriptedReply::Cut(3)},
        {"dropped before a word", ScriptedReply::Close()},
        {"not HTTP", ScriptedReply::Raw("hello there\r\n\r\n")},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        RememberSite("ann", mServer.Address());
        // The reply is set for all requests and not scripted once, so a repeated request would
        // meet the same broken answer. AnswerNormally at the end of the round takes it back.
        mServer.AnswerAlways(reply);
        RunDialog({Start(), Type(LogonDlg::IDC_USER_NAME, "ann"), Type(LogonDlg::IDC_PASSWORD, "pw"),
                   Click(LogonDlg::IDC_LOGON), Expect([](LogonDlg& d) {
                       EXPECT_EQ(d.GetErrorLine().GetText(), Text(35719));
                       EXPECT_EQ(d.GetMessagePanel().GetText(), Text(35718));
                       EXPECT_EQ(d.GetPage(), 0);
                       // The button stays enabled, unlike after a 404, because the same logon may
                       // succeed at the next try.
                       EXPECT_TRUE(d.GetDlgItem(LogonDlg::IDC_LOGON)->IsWindowEnabled());
                   })});
        mServer.AnswerNormally();
    }
}

TEST_F(LogonTest, ALogonRemembersTheSiteAndOnlyAHashOfThePassword)
{
    ProtocolServer proxy(ProtocolServer::Mode::Proxy);
    // The site is given by the host name srv and not by the server's own address, so the logon is
    // expected to get there through the proxy typed beside it.
    const std::string site = "srv:" + std::to_string(mServer.Port());
    // An older clear password is put in first, so that the check for an empty tPass shows that the
    // logon removed it and not merely that it wrote none.
    WritePrivateProfileString("ann", "tPass", "old", (mFolder.Path() + "/QVUser.ini").c_str());
    // No step follows the last click, because a logon that succeeds ends the dialog by itself.
    const INT_PTR end = RunDialog({Start(), Type(LogonDlg::IDC_USER_NAME, "ann"), Type(LogonDlg::IDC_PASSWORD, "pw"),
                                   Click(LogonDlg::IDC_CONNECTION_PAGE), SetText(LogonDlg::IDC_SITE, site),
                                   SetText(LogonDlg::IDC_PROXY, proxy.Address()), Click(LogonDlg::IDC_LOGON)});
    EXPECT_EQ(end, LogonDlg::kLoggedOn);
    EXPECT_EQ(UserValue("ann", "SiteName"), site);
    EXPECT_EQ(UserValue("ann", "ProxyName"), proxy.Address());
    const std::string stored = UserValue("ann", "encPass");
    // This check alone would also pass for an empty value. The next two add that the value has the
    // form of a hash and that the typed password verifies against it.
    EXPECT_NE(stored, "pw");
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_TRUE(VerifyPassword("pw", stored));
    EXPECT_TRUE(UserValue("ann", "tPass").empty());
    char known[64] = {};
    // The site is also entered in the list of known sites, which lies outside the user's section.
    // It was empty before, so the site takes the first place, Site0.
    ReadMainIniString("@WebConnect", "Site0", known, sizeof known);
    EXPECT_EQ(std::string(known), site);
}

// The limit refuses the whole input and does not cut it: after 32 letters b are typed over 31
// letters a, the field still holds the 31 letters a.
TEST_F(LogonTest, AUserNameTakesAtMost31Bytes)
{
    const std::string taken(31, 'a');
    const std::string refused(32, 'b');
    RunDialog({Start(), Type(LogonDlg::IDC_USER_NAME, taken), Expect([&](LogonDlg& d) {
                   EXPECT_EQ(d.GetDlgItemTextString(LogonDlg::IDC_USER_NAME), taken);
                   // Clears what was recorded up to here, so that a beep found in the last step
                   // belongs to the refused name.
                   MessageBoxScript::ClearRecord();
               }),
               Type(LogonDlg::IDC_USER_NAME, refused), Expect([&](LogonDlg& d) {
                   EXPECT_EQ(d.GetDlgItemTextString(LogonDlg::IDC_USER_NAME), taken);
                   EXPECT_FALSE(MessageBoxScript::Beeps().empty());
               })});
}

// The field line is a text id and focus a control id, both for the state after the click. They are
// 0 in the case that ends the dialog with kWorkOffline.
struct OfflineCase {
    const char* what;
    bool siteKnown;
    std::string typed;
    UINT line;
    int focus;
    INT_PTR end;
};

// The password is checked against the hash in QVUser.ini alone. A user with nothing stored gets a
// different error from one who mistypes, and the focus goes back to the name and not to the
// password.
TEST_F(LogonTest, WorkingOfflineChecksTheRememberedHash)
{
    const std::vector<OfflineCase> cases = {
        {"never logged on here", false, "pw", 35649, LogonDlg::IDC_USER_NAME, IDCANCEL},
        {"a wrong password", true, "bad", 35627, LogonDlg::IDC_PASSWORD, IDCANCEL},
        {"the right password", true, "pw", 0, 0, LogonDlg::kWorkOffline},
    };
    const std::string ini = mFolder.Path() + "/QVUser.ini";
    for (const OfflineCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without the file, so the first finds no section for ann and the later
        // ones find only what is written here.
        std::filesystem::remove(ini);
        if (c.siteKnown) {
            RememberSite("ann", mServer.Address());
            // Stored in the form that an online logon leaves behind, so the case does not need a
            // logon first.
            WritePrivateProfileString("ann", "encPass", HashPassword("pw").c_str(), ini.c_str());
            WritePrivateProfileString("ann", "ExplainOffline", "N", ini.c_str());
        }
        const INT_PTR end =
            RunDialog({Start(), Type(LogonDlg::IDC_USER_NAME, "ann"), Type(LogonDlg::IDC_PASSWORD, c.typed),
                       Click(LogonDlg::IDC_OFFLINE), Expect([&](LogonDlg& d) {
                           EXPECT_EQ(d.GetErrorLine().GetText(), Text(c.line));
                           EXPECT_TRUE(HasFocus(d, c.focus));
                       })});
        EXPECT_EQ(end, c.end);
    }
    // Nothing clears the requests between the cases, so this one check covers all three.
    EXPECT_TRUE(mServer.Requests().empty());
}

// With tPass stored and no encPass, the typed password is compared with tPass. Working offline
// leaves the clear value where it is, while an online logon removes it and stores a hash.
TEST_F(LogonTest, AnOlderClearPasswordIsOnlyCompared)
{
    const std::string ini = mFolder.Path() + "/QVUser.ini";
    RememberSite("ann", mServer.Address());
    WritePrivateProfileString("ann", "tPass", "pw", ini.c_str());
    WritePrivateProfileString("ann", "ExplainOffline", "N", ini.c_str());
    EXPECT_EQ(RunDialog({Start(), Type(LogonDlg::IDC_USER_NAME, "ann"), Type(LogonDlg::IDC_PASSWORD, "pw"),
                         Click(LogonDlg::IDC_OFFLINE)}),
              LogonDlg::kWorkOffline);
    EXPECT_EQ(UserValue("ann", "tPass"), "pw");
}

// ---- Logon host ----

class LogonHostTest : public LogonTest {
protected:
    // Plays one logon through the host and copies its results into the fixture, since the host
    // ends with this function. The host needs its window and the client before RunLogon. The media
    // level goes in from mMediaLevel and comes back into it.
    int RunHost(std::vector<DialogStep> steps)
    {
        DialogScript::Add(std::move(steps));
        LogonHostWnd host;
        // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in
        // a function that returns int.
        EXPECT_TRUE(host.CreateHost(&mParent));
        EXPECT_TRUE(host.Attach(mClient.get()));
        host.SetMediaLevel(mMediaLevel);
        const int result = host.RunLogon();
        char pair[6] = {};
        // This form fills in the user, the password and the language pair, while the form without
        // arguments gives the host's result code.
        host.GetLogonResult(mUser, mPassword, pair);
        mPair = pair;
        mMediaLevel = host.GetMediaLevel();
        mHostResult = host.GetLogonResult();
        mChosen = host.GetChosenLanguage();
        return result;
    }

    // Stays empty unless a test hands it to the client with Connect. It belongs to the fixture, so
    // the items that a test reads from it outlive the host.
    TitleList mCatalog;
    std::string mUser;
    std::string mPassword;
    std::string mPair;
    std::string mChosen;
    // Serves as both input and output of RunHost, so a second run in the same test starts from the
    // level that the first one left.
    int mMediaLevel = 4;
    int mHostResult = 0;
};

TEST_F(LogonHostTest, MapsTheDialogsEndCodes)
{
    // The result is what RunLogon returns and hostResult what GetLogonResult gives afterwards.
    // They differ for working offline, where the first is 2 and the second 0.
    struct Case {
        const char* what;
        std::vector<DialogStep> steps;
        int result;
        int hostResult;
    };
    const std::string ini = mFolder.Path() + "/QVUser.ini";
    RememberSite("ann", mServer.Address());
    WritePrivateProfileString("ann", "encPass", HashPassword("pw").c_str(), ini.c_str());
    WritePrivateProfileString("ann", "ExplainOffline", "N", ini.c_str());
    WritePrivateProfileString("ann", "LangPair", "EF", ini.c_str());
    // Working offline comes twice, the second time after a language change, to show that the
    // change leaves nothing behind that disturbs a later logon. It must also stay last, because
    // the checks after the loop are about an offline round.
    const std::vector<Case> cases = {
        {"quit", {Start(), Click(LogonDlg::IDC_QUIT)}, 3, 3},
        {"cancel", {Start()}, 3, 3},
        {"offline",
         {Start(), Type(LogonDlg::IDC_USER_NAME, "ann"), Type(LogonDlg::IDC_PASSWORD, "pw"),
          Click(LogonDlg::IDC_OFFLINE)},
         2,
         0},
        {"language", {Start(), [](CDialog& d) { d.EndDialog(LogonDlg::kLanguageChanged); }}, 111, 111},
        {"offline",
         {Start(), Type(LogonDlg::IDC_USER_NAME, "ann"), Type(LogonDlg::IDC_PASSWORD, "pw"),
          Click(LogonDlg::IDC_OFFLINE)},
         2,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared at the start of each round, so after the loop only the requests of the last one
        // are left.
        mServer.ClearRequests();
        EXPECT_EQ(RunHost(c.steps), c.result);
        EXPECT_EQ(mHostResult, c.hostResult);
    }
    // Offline: no request at all, the media level as it was, the stored pair.
    EXPECT_TRUE(mServer.Requests().empty());
    // The level started at 4 and was handed back to the host in each round.
    EXPECT_EQ(mMediaLevel, 4);
}

TEST_F(LogonHostTest, AnOnlineLogonReadsTheMediaLevelAndLoadsTheCatalogue)
{
    webtest::ServerTitle title;
    title.code = "EJ101";
    title.catalogue = {{"SKU", "EJ101"}, {"N", "First"}};
    mServer.Servlets().AddTitle(title);
    RememberSite("ann", mServer.Address());
    // The stored pair differs from the account's class EJ, so the check below can tell which of
    // the two was used.
    WritePrivateProfileString("ann", "LangPair", "EF", (mFolder.Path() + "/QVUser.ini").c_str());
    // Starts at a level other than the expected 4, which shows that the logon set the level and
    // did not just keep it.
    mMediaLevel = 2;
    // Gives the client the catalogue to fill and the server to use, with no user or password yet.
    // Those come from the dialog.
    ASSERT_TRUE(mClient->Connect(&mCatalog, "", "", mServer.Address(), "", ""));
    EXPECT_EQ(RunHost({Start(), Type(LogonDlg::IDC_USER_NAME, "ann"), Type(LogonDlg::IDC_PASSWORD, "pw"),
                       Click(LogonDlg::IDC_LOGON)}),
              1);
    EXPECT_EQ(mUser, "ann");
    EXPECT_EQ(mPassword, "pw");
    EXPECT_EQ(mMediaLevel, 4) << "no MediaLevel key";
    EXPECT_EQ(mPair, "EJ") << "the server's first class replaces the stored pair";
    // A fatal check, because the next line follows the pointer to the first title.
    ASSERT_EQ(mCatalog.GetCount(), 1);
    EXPECT_STREQ(mCatalog.GetNth(0)->mTitleCode, "EJ101");
}

// End to end: a web edition logs on through the host, reads the catalogue and downloads the demo
// title that the server offers; the frame is told that the title's files are ready.
class FilesReadyWindow : public CWnd {
public:
    LPARAM ready = 0;

protected:
    // Keeps only the value of the pointer for a comparison and does not take the item over.
    LRESULT OnFilesReady(WPARAM, LPARAM lParam)
    {
        ready = lParam;
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FilesReadyWindow, CWnd)
ON_MESSAGE(WM_TITLE_FILES_READY, OnFilesReady)
END_MESSAGE_MAP()

TEST_F(LogonHostTest, AWebEditionLogsOnLoadsTheCatalogueAndDownloadsATitle)
{
    // Opened in binary mode so that the comparison at the end covers the file's exact bytes.
    std::ifstream in(std::string(MT_PROGRAM_DIR) + "/FE01DEMO.QV6", std::ios::binary);
    const std::string demo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as an empty string, and a download compared with that
    // would prove little.
    ASSERT_FALSE(demo.empty());
    webtest::ServerTitle title;
    title.code = "FE01DEMO";
    // The value of FILES is the same word as the key in title.files, and it returns as the
    // extension of the stored file, FE01DEMO.qv6.
    title.catalogue = {{"SKU", "FE01DEMO"}, {"NAME", "Demo"}, {"SOURCELANG", "French"}, {"FILES", "qv6"}};
    title.files = {{"qv6", demo}};
    mServer.Servlets().AddTitle(title);
    RememberSite("ann", mServer.Address());
    ASSERT_TRUE(mClient->Connect(&mCatalog, "", "", mServer.Address(), "", ""));

    ASSERT_EQ(RunHost({Start(), Type(LogonDlg::IDC_USER_NAME, "ann"), Type(LogonDlg::IDC_PASSWORD, "pw"),
                       Click(LogonDlg::IDC_LOGON)}),
              1);
    ASSERT_EQ(mCatalog.GetCount(), 1);
    CTitleListItem* item = mCatalog.GetNth(0);
    FilesReadyWindow frame;
    // The window must exist before its handle is given to the client as the one to notify.
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "frame", 0, RECT{0, 0, 10, 10}, HWND(), 0));
    ::SendMessage(mClient->GetSafeHwnd(), WM_WEB_SET_REPLY_WINDOW, 0, LPARAM(frame.GetSafeHwnd().id));
    // The folder is given with its closing slash, and the downloaded file is then found directly
    // inside it.
    item->mPath = mFolder.Path() + "/";
    // The call returns when the download is over, so the notice and the file can be checked at
    // once, without waiting.
    EXPECT_EQ(::SendMessage(mClient->GetSafeHwnd(), WM_WEB_LOAD_TITLE, 0, LPARAM(item)), 1);
    EXPECT_EQ(frame.ready, LPARAM(item));
    EXPECT_EQ(mFolder.Read("FE01DEMO.qv6"), demo);
    frame.DestroyWindow();
}

}  // namespace
