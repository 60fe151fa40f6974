// The web editions' dialogs on the English module's templates, driven through the platform's
// scripted answers against the protocol test server: the proxy dialog in a login, the
// language-pair dialog in its editions and modes, the password change, the offline notice, the
// please-wait notice and the error line.
#include "tests/ui/UiTestSupport.h"
#include "tests/web/WebClientFixture.h"

#include "foundation/UnicodeString.h"
#include "learner/PasswordHash.h"
#include "platform/http/HttpConnection.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/controls/UserInput.h"
#include "platform/fs/Paths.h"
#include "platform/module/Module.h"
#include "platform/resource/Resources.h"
#include "platform/ui/DialogScript.h"
#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "ui/UnicodeListBox.h"
#include "ui/controls/PictBtn.h"
#include "web/AccountDialogs.h"
#include "web/ErrorWindow.h"
#include "web/LanguagePairDlg.h"
#include "web/ResourceText.h"
#include "web/StandardWebDialogs.h"
#include "messages/WebMessages.h"

#include <filesystem>

namespace {

using platform::DialogScript;
using platform::DialogStep;
using platform::MessageBoxScript;
using webtest::ScriptedReply;

// The proxy is told to require this exact header value, so the name and password typed in the
// proxy test have to produce it; change one and the other must follow. That test also searches the
// server's requests for the leading piece of the encoded part, which has to be kept in step as
// well.
constexpr const char* kProxyCredentials = "Basic cHJveHl1c2VyOnMzY3JldA==";  // proxyuser:s3cret

// The dialog a step runs on, as its own class.
template <class Dialog>
Dialog& As(CDialog& dialog)
{
    // The cast is to a reference, so a step that runs on a dialog of another class throws
    // std::bad_cast instead of going on with a null pointer. A step that is one place off in the
    // script shows up here.
    return dynamic_cast<Dialog&>(dialog);
}

// Copies the row out with its length given explicitly, so the result does not depend on a
// terminator and compares directly with u"..." literals.
std::u16string Row(UnicodeListBox& list, int row)
{
    UnicodeString text;
    list.GetText(row, text);
    return std::u16string(text.GetData(), static_cast<std::size_t>(text.GetLength()));
}

// Reads the rows from top to bottom, so comparisons with the result check the order of the pairs
// as well as their presence.
std::vector<std::u16string> Rows(UnicodeListBox* list)
{
    std::vector<std::u16string> rows;
    for (int i = 0; i < list->GetCount(); ++i)
        rows.push_back(Row(*list, i));
    return rows;
}

// Selects the row with this text in one of the language-pair dialog's lists.
void Choose(UnicodeListBox* list, const std::u16string& text)
{
    for (int i = 0; i < list->GetCount(); ++i)
        if (Row(*list, i) == text) {
            // The first row with the text wins. The selection is set directly and not by a mouse
            // click, so the step that follows has to press a button or send the double-click that
            // acts on it.
            list->SetCurSel(i);
            return;
        }
    // This failure is not fatal: the script goes on with whatever selection the list had, so later
    // expectations in the same test may fail as a result of this one.
    ADD_FAILURE() << "no such row";
}

// Runs the web client with its real dialogs instead of the counting ones of the base fixture. A
// test first queues steps in DialogScript and answers in MessageBoxScript, then calls the client;
// the steps run inside the modal dialog which that call opens, and what was shown is read from the
// two scripts' records afterwards.
class WebDialogsTest : public webtest::WebClientTest {
protected:
    void SetUp() override
    {
        // The base goes first because it makes the temporary folder, the application globals and
        // the parent window that the rest of this method uses. It also sets edition 700, which
        // holds for every test that does not call SetEditionCode itself.
        WebClientTest::SetUp();
        mModule = LoadLibrary(ENGRES_PATH);
        ASSERT_NE(mModule, HMODULE());
        // Dialog templates and strings are looked up through this handle, so it has to be set
        // before a dialog opens or a test calls LoadResourceText.
        AfxSetResourceHandle(mModule);
        // The picture buttons' bitmaps in the program folder.
        std::filesystem::create_directories(mFolder / "KestrelBitmaps");
        // Seven files: four states for the Add button and three for Remove, which has no "Foc"
        // picture here. copy_file throws if a source is absent, so a missing bitmap ends the
        // set-up at this point.
        for (const char* name : {"AddLanguageRes.bmp", "AddLanguageSel.bmp", "AddLanguageDis.bmp", "AddLanguageFoc.bmp",
                                 "RemoveLanguageRes.bmp", "RemoveLanguageSel.bmp", "RemoveLanguageDis.bmp"})
            std::filesystem::copy_file(std::string(MT_PROGRAM_DIR) + "/KestrelBitmaps/" + name,
                                       mFolder / (std::string("KestrelBitmaps/") + name));
        // Points the program's file lookups at the temporary folder, where the bitmaps were just
        // copied. TearDown sets it back to an empty string so that the next test does not inherit
        // a deleted folder.
        platform::SetProgramFolder(mFolder.Path());
        // A client with its own dialogs.
        mClient = std::make_unique<webtest::TestWebClient>();
        // The base's client had SetDialogs called with the scripted dialogs; this replacement does
        // not, and that is what brings up the real ones. The old client is destroyed by the
        // assignment above, while the parent window still exists.
        ASSERT_TRUE(mClient->CreateClient(&mParent));
        // The tests rely on these three names and on their order: the list of available pairs is
        // expected as French, German, Japanese, less the pairs the learner already has.
        mServer.SetClasses({{"FE", "French"}, {"GE", "German"}, {"EJ", "Japanese"}});
        mServer.AddUser("ann", "pw", {"FE"});
        // With no pair on the server, a login as "bob" opens the language-pair dialog as a first
        // choice, while "ann", who has French, logs on without it in edition 700.
        mServer.AddUser("bob", "pw", {});
    }
    void TearDown() override
    {
        // The client goes before the resource module is unloaded, since its dialogs are built from
        // that module's templates. The base resets the same pointer again, which does nothing on
        // an empty one.
        mClient.reset();
        platform::SetProgramFolder("");
        AfxSetResourceHandle(HINSTANCE());
        if (mModule)
            FreeLibrary(mModule);
        WebClientTest::TearDown();
    }

    // Lists the template ids in the order the dialogs were shown. The proxy test expects the proxy
    // dialog alone here although the please-wait notice was up too, so that notice does not count
    // among these.
    std::vector<UINT> ShownTemplates() const
    {
        std::vector<UINT> ids;
        for (const auto& shown : DialogScript::Shown())
            ids.push_back(shown.templateId);
        return ids;
    }
    // A value of the learner ann's section of the per-user INI.
    std::string UserIniValue(const char* key) const
    {
        char value[400] = {};
        // A missing key and an empty value both come back as "", because the default is empty. The
        // buffer holds up to 399 characters; a longer value would be cut off.
        GetPrivateProfileString("ann", key, "", value, sizeof value, (mFolder / "QVUser.ini").c_str());
        return value;
    }
    // Joins the captions and texts of the message boxes with the captions of the dialogs, for
    // searches that must not find a password. What was typed into dialog fields is not part of it,
    // so the search covers messages and titles alone.
    std::string ShownTexts() const
    {
        std::string all;
        for (const auto& box : MessageBoxScript::Shown())
            all += box.caption + "\n" + box.text + "\n";
        for (const auto& dialog : DialogScript::Shown())
            all += dialog.caption + "\n";
        return all;
    }
    static DialogStep Type(int id, const std::string& text)
    {
        // The id and text are captured by value because the step runs later, inside the modal
        // loop, when the arguments of this call no longer exist. The other step makers do the
        // same.
        return [id, text](CDialog& d) { EXPECT_TRUE(platform::TypeText(d, id, text)); };
    }
    static DialogStep Click(int id)
    {
        return [id](CDialog& d) { EXPECT_TRUE(platform::ClickDialogButton(d, id)); };
    }
    static DialogStep ChooseAvailable(const std::u16string& name)
    {
        return [name](CDialog& d) { Choose(As<LanguagePairDlg>(d).GetAvailableList(), name); };
    }
    static DialogStep ChooseLearner(const std::u16string& name)
    {
        return [name](CDialog& d) { Choose(As<LanguagePairDlg>(d).GetLearnerList(), name); };
    }

    // Loaded in SetUp and freed in TearDown, after the resource handle has been taken off it.
    HMODULE mModule;
};

// ---- Proxy dialog ----

TEST_F(WebDialogsTest, ProxyDialogOkMakesTwoLoginsAndOnlyTheProxySeesTheCredentials)
{
    // A second server in proxy mode, next to mServer as the real destination. Both keep their own
    // record of requests, which lets the test compare what each of them saw.
    webtest::ProtocolServer proxy(webtest::ProtocolServer::Mode::Proxy);
    proxy.RequireProxyCredentials(kProxyCredentials);
    DialogScript::Add({
        [](CDialog& d) { EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(ProxyAuthDlg::IDC_PROXY_USER)); },
        Type(ProxyAuthDlg::IDC_PROXY_USER, "proxyuser"),
        Type(ProxyAuthDlg::IDC_PROXY_PASSWORD, "s3cret"),
        Click(IDOK),
    });
    ASSERT_TRUE(Connect("ann", "pw", "", proxy.Address()));
    ASSERT_EQ(mClient->Login(), 200);
    // The please-wait notice came and went, then the proxy dialog.
    EXPECT_EQ(ShownTemplates(), std::vector<UINT>{ProxyAuthDlg::kTemplate});
    EXPECT_EQ(DialogScript::Shown()[0].result, IDOK);

    ExpectOnlyTheProxySawTheCredentials(proxy, kProxyCredentials, {"s3cret", "proxyuser", "cHJveHl1c2Vy"});
    EXPECT_EQ(ShownTexts().find("s3cret"), std::string::npos);
}

TEST_F(WebDialogsTest, ProxyDialogCancelEndsTheLoginWith407)
{
    // The server itself plays the refusing proxy here, so no second server is needed. The name
    // typed before Cancel must go nowhere: a single request shows that the login was not repeated.
    mServer.AnswerAlways(ScriptedReply::Status(407));
    DialogScript::Add({Type(ProxyAuthDlg::IDC_PROXY_USER, "someone"), Click(IDCANCEL)});
    ASSERT_TRUE(Connect());
    EXPECT_EQ(mClient->Login(), 407);
    EXPECT_EQ(ShownTemplates(), std::vector<UINT>{ProxyAuthDlg::kTemplate});
    EXPECT_EQ(mServer.Requests().size(), 1u);
}

// ---- Please wait ----

TEST_F(WebDialogsTest, PleaseWaitIsShownCentredOverTheClientAndItsCancelEndsTheProgram)
{
    // The notice is driven directly through its own StandardWebDialogs, without a request in
    // progress, so nothing but the Cancel click can post the WM_QUIT looked for below.
    StandardWebDialogs dialogs;
    dialogs.ShowPleaseWait(*mClient);
    PleaseWaitDlg* notice = dialogs.GetPleaseWait();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->IsWindowVisible());
    EXPECT_EQ(notice->TemplateId(), PleaseWaitDlg::kTemplate);
    EXPECT_FALSE(platform::MessageQueue::Contains([](const MSG& m) { return m.message == WM_QUIT; }));
    platform::ClickDialogButton(*notice, PleaseWaitDlg::IDC_CANCEL_WAIT);
    EXPECT_TRUE(platform::MessageQueue::Contains([](const MSG& m) { return m.message == WM_QUIT; }));
    // Cancel only hides the window; it is destroyed by ClosePleaseWait. The handle is therefore
    // saved before that call, as the notice pointer must not be used after it.
    EXPECT_FALSE(notice->IsWindowVisible());
    const HWND window = notice->m_hWnd;
    dialogs.ClosePleaseWait();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(dialogs.GetPleaseWait(), nullptr);
    // Takes the posted WM_QUIT out of the queue, which would otherwise end the first message loop
    // of a later test.
    platform::MessageQueue::Clear();
}

// ---- Language pairs: edition 400 ----

TEST_F(WebDialogsTest, Edition400WithoutAStoredPairGives3AfterALogoutWithoutADialog)
{
    // This edition looks for a pair stored on this computer. The server knows French for "ann",
    // but the fresh QVUser.ini has no such entry, so the login is undone with a logout and returns
    // 3.
    SetEditionCode(400);
    ASSERT_TRUE(Connect());
    EXPECT_EQ(mClient->Login(), 3);
    EXPECT_TRUE(mClient->IsFirstTimeUser());
    EXPECT_TRUE(DialogScript::Shown().empty());
    EXPECT_EQ(RequestLines(mServer).back(), Line("/servlet/User?logout&username=ann&password=pw"));
}

TEST_F(WebDialogsTest, Edition400RegistrationTakesThePairChosenInTheDialog)
{
    // In this edition the learner has one pair and the choice stays in the dialog: adding or
    // removing sends nothing, and the server learns the code from the registration request.
    SetEditionCode(400);
    DialogScript::Add({
        [](CDialog& d) {
            auto& dialog = As<LanguagePairDlg>(d);
            EXPECT_TRUE(dialog.IsSinglePair());
            EXPECT_TRUE(dialog.IsFirstChoice());
            EXPECT_EQ(dialog.GetWindowTextString(), web::LoadResourceText(35708));
            EXPECT_EQ(dialog.GetDlgItemTextString(LanguagePairDlg::IDC_CANCEL_OR_QUIT), "Quit");
        },
        ChooseAvailable(u"German"),
        Click(LanguagePairDlg::IDC_ADD),
        // A second pair sends the first one back.
        ChooseAvailable(u"French"),
        Click(LanguagePairDlg::IDC_ADD),
        [](CDialog& d) {
            auto& dialog = As<LanguagePairDlg>(d);
            EXPECT_EQ(Rows(dialog.GetLearnerList()), std::vector<std::u16string>{u"French"});
            // Worked through: the list starts as French, German, Japanese. Adding German leaves
            // French, Japanese; adding French then takes French out and returns German at the end,
            // giving Japanese, German. A returned pair is appended and not sorted back into its
            // old place.
            EXPECT_EQ(Rows(dialog.GetAvailableList()), (std::vector<std::u16string>{u"Japanese", u"German"}));
            ASSERT_EQ(dialog.GetLearnerItems().GetCount(), 1);
        },
        Click(IDOK),
    });
    ASSERT_TRUE(Connect("carl", "pw"));
    ASSERT_EQ(mClient->CreateNewUser(), 200);
    EXPECT_EQ(ShownTemplates(), std::vector<UINT>{LanguagePairDlg::kTemplate});
    EXPECT_EQ(DialogScript::Shown()[0].result, 1);
    EXPECT_EQ(mClient->GetLanguagePairCode(), "FE");
    EXPECT_NE(UserIni().find("LangPair=FE"), std::string::npos);
    EXPECT_EQ(mServer.User("carl").classes, std::vector<std::string>{"FE"});
    // The moves went nowhere; only the registration named the pair.
    for (const std::string& line : RequestLines(mServer))
        EXPECT_EQ(line.find("UserClass&"), std::string::npos) << line;
    EXPECT_NE(std::find(RequestLines(mServer).begin(), RequestLines(mServer).end(),
                        Line("/servlet/User?new&username=carl&password=pw&userClass=FE")),
              RequestLines(mServer).end());
}

// Quit after a pair was already moved over: since moves are local here, there is nothing to undo
// on the server. The one request is the fetch of all pairs that fills the dialog, and the 3 of the
// dialog becomes the result of CreateNewUser.
TEST_F(WebDialogsTest, Edition400QuitSendsNothingAndEndsTheRegistrationWith3)
{
    SetEditionCode(400);
    DialogScript::Add(
        {ChooseAvailable(u"German"), Click(LanguagePairDlg::IDC_ADD), Click(LanguagePairDlg::IDC_CANCEL_OR_QUIT)});
    ASSERT_TRUE(Connect("carl", "pw"));
    EXPECT_EQ(mClient->CreateNewUser(), 3);
    EXPECT_EQ(DialogScript::Shown()[0].result, 3);
    EXPECT_EQ(RequestLines(mServer), std::vector<std::string>{Line("/servlet/User?getAllUserClasses&locale=en")});
    EXPECT_TRUE(MessageBoxScript::Beeps().empty());
}

// ---- Language pairs: editions 700 and 950 ----

TEST_F(WebDialogsTest, FirstChoiceAddsOnTheServerAsksAboutMissingHelpAndLogsOn)
{
    // With edition 700 each add goes to the server at once. No answer is queued for the question
    // about the missing help files, and the add still goes through, so the test depends on what
    // MessageBoxScript does with an unscripted box.
    DialogScript::Add({
        [](CDialog& d) {
            auto& dialog = As<LanguagePairDlg>(d);
            EXPECT_FALSE(dialog.IsSinglePair());
            EXPECT_TRUE(dialog.IsFirstChoice());
            EXPECT_EQ(Rows(dialog.GetAvailableList()),
                      (std::vector<std::u16string>{u"French", u"German", u"Japanese"}));
            EXPECT_NE(dialog.GetAddButton()->GetStateImage(0), nullptr);
        },
        ChooseAvailable(u"French"),
        Click(LanguagePairDlg::IDC_ADD),
        Click(IDOK),
    });
    ASSERT_TRUE(Connect("bob", "pw"));
    ASSERT_EQ(mClient->Login(), 200);
    EXPECT_EQ(mClient->GetLanguagePairCode(), "FE");
    EXPECT_EQ(mServer.User("bob").classes, std::vector<std::string>{"FE"});
    // French is taught in English, the interface language: only the missing help files asked.
    ASSERT_EQ(MessageBoxScript::Shown().size(), 1u);
    EXPECT_NE(MessageBoxScript::Shown()[0].text.find("help for French is not installed"), std::string::npos);
    const std::vector<std::string> lines = RequestLines(mServer);
    EXPECT_NE(std::find(lines.begin(), lines.end(), Line("/servlet/User?addUserClass&username=bob&userClass=FE")),
              lines.end());
}

TEST_F(WebDialogsTest, BothQuestionsCanComeForOneAddAndCancelStopsIt)
{
    // Japanese here teaches English to Japanese speakers: another language than the interface's.
    MessageBoxScript::AddAnswer(IDOK);
    // Answers are used up in order: OK goes to the question about the language of instruction,
    // Cancel to the one about missing help. Cancelling the second still stops the add before it
    // reaches the server, so the learner's list and the server's classes both stay empty.
    MessageBoxScript::AddAnswer(IDCANCEL);
    DialogScript::Add({
        ChooseAvailable(u"Japanese"),
        Click(LanguagePairDlg::IDC_ADD),
        [](CDialog& d) { EXPECT_TRUE(Rows(As<LanguagePairDlg>(d).GetLearnerList()).empty()); },
        Click(LanguagePairDlg::IDC_CANCEL_OR_QUIT),
    });
    ASSERT_TRUE(Connect("bob", "pw"));
    EXPECT_EQ(mClient->Login(), 3);
    ASSERT_EQ(MessageBoxScript::Shown().size(), 2u);
    EXPECT_EQ(MessageBoxScript::Shown()[0].text, web::JoinResourceTexts({35724, 35725, 35726}));
    EXPECT_NE(MessageBoxScript::Shown()[1].text.find("Japanese"), std::string::npos);
    EXPECT_TRUE(mServer.User("bob").classes.empty());
}

TEST_F(WebDialogsTest, EscapeAndTheCloseBoxDoNothingAndQuitUndoesTheAdds)
{
    // IDCANCEL is the command that Escape sends; the visible button has an id of its own,
    // IDC_CANCEL_OR_QUIT. That separation lets the dialog ignore Escape and WM_CLOSE and still be
    // left by the button.
    DialogScript::Add({
        ChooseAvailable(u"German"),
        Click(LanguagePairDlg::IDC_ADD),
        Click(IDCANCEL),
        [](CDialog& d) { d.SendMessage(WM_CLOSE); },
        [this](CDialog& d) {
            EXPECT_TRUE(d.InModalLoop());
            // The add is already on the server while the dialog is open. Quit therefore has to
            // take German away again, and the login then ends with a logout as its last request.
            EXPECT_EQ(mServer.User("bob").classes, std::vector<std::string>{"GE"});
        },
        Click(LanguagePairDlg::IDC_CANCEL_OR_QUIT),
    });
    ASSERT_TRUE(Connect("bob", "pw"));
    EXPECT_EQ(mClient->Login(), 3);
    EXPECT_EQ(DialogScript::Shown()[0].result, 3);
    EXPECT_TRUE(mServer.User("bob").classes.empty());
    EXPECT_EQ(RequestLines(mServer).back(), Line("/servlet/User?logout&username=bob&password=pw"));
}

TEST_F(WebDialogsTest, NoSelectionShowsTheErrorLineAndOkWithoutAPairAsksToQuit)
{
    // One answer for each press of OK below: Cancel returns to the dialog, which the InModalLoop
    // check between the presses confirms, and OK then quits with 3.
    MessageBoxScript::AddAnswer(IDCANCEL);
    MessageBoxScript::AddAnswer(IDOK);
    DialogScript::Add({
        Click(LanguagePairDlg::IDC_ADD),
        [](CDialog& d) {
            ErrorWindow* line = As<LanguagePairDlg>(d).GetErrorLine();
            EXPECT_EQ(line->GetText(), web::LoadResourceText(35714));
            EXPECT_TRUE(line->IsWindowVisible());
        },
        Click(IDOK),
        [](CDialog& d) { EXPECT_TRUE(d.InModalLoop()); },
        Click(IDOK),
    });
    ASSERT_TRUE(Connect("bob", "pw"));
    EXPECT_EQ(mClient->Login(), 3);
    EXPECT_EQ(DialogScript::Shown()[0].result, 3);
    ASSERT_EQ(MessageBoxScript::Shown().size(), 2u);
    EXPECT_EQ(MessageBoxScript::Shown()[0].text, web::LoadResourceText(35713));
    EXPECT_GE(MessageBoxScript::Beeps().size(), 3u);
}

// The warning of an earlier attempt goes once a pair has moved: it no longer holds.
TEST_F(WebDialogsTest, AMoveClearsTheWarningOfAnEarlierAttempt)
{
    // Traced through: Add without a selection sets the warning and adding French clears it. The
    // added row is not selected in the learner's list, so Remove warns again until French is
    // chosen there. French is added back at the end because OK without a pair would ask about
    // quitting and the login would not return 200.
    DialogScript::Add({
        Click(LanguagePairDlg::IDC_ADD),
        [](CDialog& d) { EXPECT_TRUE(As<LanguagePairDlg>(d).GetErrorLine()->HasText()); },
        ChooseAvailable(u"French"),
        Click(LanguagePairDlg::IDC_ADD),
        [](CDialog& d) {
            auto& dialog = As<LanguagePairDlg>(d);
            ASSERT_EQ(Rows(dialog.GetLearnerList()), std::vector<std::u16string>{u"French"});
            EXPECT_FALSE(dialog.GetErrorLine()->HasText());
            EXPECT_FALSE(dialog.GetErrorLine()->IsWindowVisible());
        },
        Click(LanguagePairDlg::IDC_REMOVE),
        [](CDialog& d) { EXPECT_TRUE(As<LanguagePairDlg>(d).GetErrorLine()->IsWindowVisible()); },
        ChooseLearner(u"French"),
        Click(LanguagePairDlg::IDC_REMOVE),
        [](CDialog& d) { EXPECT_FALSE(As<LanguagePairDlg>(d).GetErrorLine()->IsWindowVisible()); },
        ChooseAvailable(u"French"),
        Click(LanguagePairDlg::IDC_ADD),
        Click(IDOK),
    });
    ASSERT_TRUE(Connect("bob", "pw"));
    ASSERT_EQ(mClient->Login(), 200);
}

TEST_F(WebDialogsTest, CancelPutsTheServersClassesBack)
{
    ASSERT_TRUE(Connect());
    ASSERT_EQ(mClient->Login(), 200);
    // The login's requests are dropped so that the record starts with those of the dialog.
    mServer.ClearRequests();
    // After these steps the server has gone from French to none to German. Cancel has to restore
    // the set the learner had on opening, French alone, and not merely undo the last move.
    DialogScript::Add({
        [](CDialog& d) {
            auto& dialog = As<LanguagePairDlg>(d);
            EXPECT_FALSE(dialog.IsFirstChoice());
            EXPECT_EQ(dialog.GetDlgItemTextString(LanguagePairDlg::IDC_CANCEL_OR_QUIT), "Cancel");
            EXPECT_EQ(Rows(dialog.GetLearnerList()), std::vector<std::u16string>{u"French"});
            EXPECT_EQ(Rows(dialog.GetAvailableList()), (std::vector<std::u16string>{u"German", u"Japanese"}));
        },
        ChooseLearner(u"French"),
        Click(LanguagePairDlg::IDC_REMOVE),
        ChooseAvailable(u"German"),
        [](CDialog& d) { As<LanguagePairDlg>(d).GetAvailableList()->SendMessage(WM_LBUTTONDBLCLK, 0, 0); },
        [this](CDialog& d) {
            EXPECT_EQ(mServer.User("ann").classes, std::vector<std::string>{"GE"});
            EXPECT_EQ(Rows(As<LanguagePairDlg>(d).GetLearnerList()), std::vector<std::u16string>{u"German"});
        },
        Click(LanguagePairDlg::IDC_CANCEL_OR_QUIT),
    });
    StandardWebDialogs dialogs;
    // The dialog's results are 1 for OK, 2 for Cancel on a later visit and 3 for Quit on a first
    // choice. The client's own two lists are passed in, so the learner's list is checked again
    // afterwards for leftovers of the moves.
    EXPECT_EQ(dialogs.RunLanguagePairDialog(*mClient, mClient->GetAllClasses(), mClient->GetLearnerClasses()), 2);
    EXPECT_EQ(mServer.User("ann").classes, std::vector<std::string>{"FE"});
    EXPECT_EQ(mClient->GetLearnerClasses().GetCount(), 1);
}

TEST_F(WebDialogsTest, OkFetchesTheLearnersClassesAgainAndHelpAsksTheApplication)
{
    ASSERT_TRUE(Connect());
    ASSERT_EQ(mClient->Login(), 200);
    std::vector<int> topics;
    // The opener holds a reference to the local `topics`, so it may be called only while this test
    // body is running.
    mClient->SetHelpOpener([&](int topic) { topics.push_back(topic); });
    DialogScript::Add({ChooseAvailable(u"German"), Click(LanguagePairDlg::IDC_ADD),
                       Click(LanguagePairDlg::IDC_HELP_BUTTON), Click(IDOK)});
    StandardWebDialogs dialogs;
    EXPECT_EQ(dialogs.RunLanguagePairDialog(*mClient, mClient->GetAllClasses(), mClient->GetLearnerClasses()), 1);
    EXPECT_EQ(topics, std::vector<int>{LanguagePairDlg::kHelpTopic});
    // French from the login comes first and the added German second; GetNth counts from zero, so
    // index 1 is German.
    ASSERT_EQ(mClient->GetLearnerClasses().GetCount(), 2);
    EXPECT_EQ(mClient->GetLearnerClasses().GetNth(1)->GetCode(), "GE");
}

TEST_F(WebDialogsTest, TheListsSwallowTheKeyboard)
{
    ASSERT_TRUE(Connect());
    ASSERT_EQ(mClient->Login(), 200);
    DialogScript::Add({
        [](CDialog& d) {
            UnicodeListBox* list = As<LanguagePairDlg>(d).GetAvailableList();
            list->SetFocus();
            // Row 0 of two, German above Japanese, leaves room for the Down key to move the
            // selection if the list acted on it. Return would press the default button and close
            // the dialog. The next step sees that neither happened.
            list->SetCurSel(0);
            for (UINT key : {VK_DOWN, VK_RETURN}) {
                platform::DeliverKey(key, true);
                platform::DeliverKey(key, false);
            }
        },
        [](CDialog& d) {
            EXPECT_TRUE(d.InModalLoop());
            EXPECT_EQ(As<LanguagePairDlg>(d).GetAvailableList()->GetCurSel(), 0);
        },
        Click(LanguagePairDlg::IDC_CANCEL_OR_QUIT),
    });
    StandardWebDialogs dialogs;
    EXPECT_EQ(dialogs.RunLanguagePairDialog(*mClient, mClient->GetAllClasses(), mClient->GetLearnerClasses()), 2);
}

TEST_F(WebDialogsTest, ARefusedAddIsExplainedAndARefusedRemoveBeeps)
{
    ASSERT_TRUE(Connect());
    ASSERT_EQ(mClient->Login(), 200);
    // Queued after the login, since replies are handed out to requests in order: 452 answers the
    // add of German and 403 the removal of French. Queued earlier, they would have answered the
    // login instead.
    mServer.Script(ScriptedReply::Status(452));
    mServer.Script(ScriptedReply::Status(403));
    DialogScript::Add({ChooseAvailable(u"German"), Click(LanguagePairDlg::IDC_ADD), ChooseLearner(u"French"),
                       Click(LanguagePairDlg::IDC_REMOVE),
                       [](CDialog& d) {
                           auto& dialog = As<LanguagePairDlg>(d);
                           EXPECT_EQ(Rows(dialog.GetLearnerList()), std::vector<std::u16string>{u"French"});
                       },
                       Click(IDOK)});
    MessageBoxScript::ClearRecord();
    StandardWebDialogs dialogs;
    EXPECT_EQ(dialogs.RunLanguagePairDialog(*mClient, mClient->GetAllClasses(), mClient->GetLearnerClasses()), 1);
    // The help question for German, then the refusal.
    ASSERT_EQ(MessageBoxScript::Shown().size(), 2u);
    // Index 1, because the help question comes before the request is sent and the refusal after
    // it. The refused removal adds no box, only the one beep, and French stays in the list.
    EXPECT_EQ(MessageBoxScript::Shown()[1].text, web::PairRefusedMessage());
    EXPECT_EQ(MessageBoxScript::Beeps().size(), 1u);
}

// ---- Password change ----

TEST_F(WebDialogsTest, PasswordChangeNeedsTheCurrentPasswordAndTheNewOneTwice)
{
    // A real login is needed first, because the dialog compares the current password typed with
    // the one the client logged on with.
    ASSERT_TRUE(Connect());
    ASSERT_EQ(mClient->Login(), 200);
    mServer.ClearRequests();
    MessageBoxScript::ClearRecord();
    // The three failed attempts each break one rule: a wrong current password with a good new
    // pair, then a new password that differs from its repetition, then two equal but empty ones.
    // None may reach the server, which the step before the last attempt checks.
    DialogScript::Add({
        [](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemTextString(ChangePasswordDlg::IDC_USER_NAME), "ann");
            EXPECT_EQ(d.GetDlgItemTextString(ChangePasswordDlg::IDC_CURRENT_PASSWORD), "");
            EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(ChangePasswordDlg::IDC_NEW_PASSWORD));
        },
        // A wrong current password is told in words and the focus goes to it; then new ones
        // unlike, then an empty new one: each beeps.
        Type(ChangePasswordDlg::IDC_CURRENT_PASSWORD, "wrong"),
        Type(ChangePasswordDlg::IDC_NEW_PASSWORD, "n\xE9w pass"),
        Type(ChangePasswordDlg::IDC_CONFIRM_PASSWORD, "n\xE9w pass"),
        Click(IDOK),
        [](CDialog& d) {
            ASSERT_EQ(MessageBoxScript::Shown().size(), 1u);
            EXPECT_EQ(MessageBoxScript::Shown()[0].text, web::LoadResourceText(35716));
            EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(ChangePasswordDlg::IDC_CURRENT_PASSWORD));
            // Starting the record again leaves the two later failures as the beeps counted below
            // and the success message as the single box at the end.
            MessageBoxScript::ClearRecord();
        },
        Type(ChangePasswordDlg::IDC_CURRENT_PASSWORD, "pw"),
        Type(ChangePasswordDlg::IDC_CONFIRM_PASSWORD, "other"),
        Click(IDOK),
        Type(ChangePasswordDlg::IDC_NEW_PASSWORD, ""),
        Type(ChangePasswordDlg::IDC_CONFIRM_PASSWORD, ""),
        Click(IDOK),
        [this](CDialog& d) {
            EXPECT_TRUE(d.InModalLoop());
            EXPECT_TRUE(mServer.Requests().empty());
            EXPECT_EQ(MessageBoxScript::Beeps().size(), 2u);
        },
        Type(ChangePasswordDlg::IDC_NEW_PASSWORD, "n\xE9w pass"),
        Type(ChangePasswordDlg::IDC_CONFIRM_PASSWORD, "n\xE9w pass"),
        Click(IDOK),
    });
    EXPECT_EQ(ChangeLearnerPassword(*mClient), 200);
    // The typed byte E9 is é in the Windows code page; the server must receive it as UTF-8, C3 A9,
    // which appears in the request as %C3%A9, with the space as %20.
    EXPECT_EQ(mServer.User("ann").password, "n\xC3\xA9w pass");
    // The logout shows which password the client now holds: its request carries the new one, so
    // the change also took effect in the running session.
    mClient->SendMessage(WM_WEB_LOGOUT);
    EXPECT_EQ(RequestLines(mServer), (std::vector<std::string>{
                                         Line("/servlet/User?changePassword&username=ann&password=n%C3%A9w%20pass"),
                                         Line("/servlet/User?logout&username=ann&password=n%C3%A9w%20pass"),
                                     }));
    // The learner is told, and working offline now takes the new password.
    ASSERT_EQ(MessageBoxScript::Shown().size(), 1u);
    EXPECT_EQ(MessageBoxScript::Shown()[0].text, web::LoadResourceText(35715));
    // The stored value is checked against the password as typed, with the single byte E9, and not
    // against the UTF-8 form sent to the server.
    EXPECT_TRUE(VerifyPassword("n\xE9w pass", UserIniValue("encPass")));
}

TEST_F(WebDialogsTest, ARefusedPasswordChangeIsShownAndCancelBeeps)
{
    ASSERT_TRUE(Connect());
    ASSERT_EQ(mClient->Login(), 200);
    MessageBoxScript::ClearRecord();
    mServer.Script(ScriptedReply::Status(403));
    DialogScript::Add({Type(ChangePasswordDlg::IDC_CURRENT_PASSWORD, "pw"),
                       Type(ChangePasswordDlg::IDC_NEW_PASSWORD, "s3cret"),
                       Type(ChangePasswordDlg::IDC_CONFIRM_PASSWORD, "s3cret"), Click(IDOK)});
    EXPECT_EQ(ChangeLearnerPassword(*mClient), 403);
    ASSERT_EQ(MessageBoxScript::Shown().size(), 1u);
    EXPECT_NE(MessageBoxScript::Shown()[0].text.find("403"), std::string::npos);
    EXPECT_EQ(ShownTexts().find("s3cret"), std::string::npos);
    // The old password is short, so a message text or caption that happens to contain the letters
    // "pw" would fail this as well.
    EXPECT_EQ(ShownTexts().find("pw"), std::string::npos);
    EXPECT_TRUE(mClient->IsCurrentPassword("pw"));
    EXPECT_EQ(UserIniValue("encPass"), "") << "a refused change is not kept for working offline";

    // A server gone is said in words, without its number.
    MessageBoxScript::ClearRecord();
    // The connection is closed without a reply, so the result is a transport error and not an HTTP
    // status. The password in use stays the old one, as after the 403.
    mServer.Script(ScriptedReply::Close());
    DialogScript::Add({Type(ChangePasswordDlg::IDC_CURRENT_PASSWORD, "pw"),
                       Type(ChangePasswordDlg::IDC_NEW_PASSWORD, "s3cret"),
                       Type(ChangePasswordDlg::IDC_CONFIRM_PASSWORD, "s3cret"), Click(IDOK)});
    EXPECT_TRUE(platform::http::IsTransportError(ChangeLearnerPassword(*mClient)));
    ASSERT_EQ(MessageBoxScript::Shown().size(), 1u);
    EXPECT_EQ(MessageBoxScript::Shown()[0].text, web::LoadResourceText(35717));
    EXPECT_TRUE(mClient->IsCurrentPassword("pw"));

    // Clears what the two failed attempts left in the record, so that an empty one proves Cancel
    // sent nothing. The result 0 sets a cancelled change apart from an HTTP status such as 200 or
    // 403.
    mServer.ClearRequests();
    DialogScript::Add({Click(IDCANCEL)});
    EXPECT_EQ(ChangeLearnerPassword(*mClient), 0);
    EXPECT_TRUE(mServer.Requests().empty());
    EXPECT_EQ(MessageBoxScript::Beeps().back(), static_cast<UINT>(MB_OK));
}

// ---- Offline notice ----

TEST_F(WebDialogsTest, OfflineNoticeExplainsAndItsBoxIsReadEitherWay)
{
    struct Case {
        int button;
        bool tick;
    };
    // The second case is the telling one: the box is ticked and the notice is then left with
    // Cancel, and the tick still has to be reported.
    for (const Case c : {Case{IDOK, false}, Case{IDCANCEL, true}, Case{IDOK, true}}) {
        DialogScript::Add({
            [](CDialog& d) {
                EXPECT_EQ(d.GetDlgItemTextString(OfflineNoticeDlg::IDC_OFFLINE_EXPLANATION),
                          web::JoinResourceTexts({35645, 35646, 35647}));
            },
            [c](CDialog& d) {
                if (c.tick) {
                    EXPECT_TRUE(platform::ClickDialogButton(d, OfflineNoticeDlg::IDC_DECLINE));
                }
            },
            Click(c.button),
        });
        OfflineNoticeDlg notice;
        EXPECT_EQ(notice.DoModal(), c.button);
        // Asked after DoModal has returned, so the notice has to keep the state of the box beyond
        // the end of its modal loop.
        EXPECT_EQ(notice.Declined(), c.tick);
    }
}

// ---- Error line ----

TEST_F(WebDialogsTest, ErrorLineBeepsShowsHidesAndShrinksALongText)
{
    // The host is created visible because IsWindowVisible is true for a child only when its
    // parents are visible too; with a hidden host the checks below would fail whatever the line
    // did.
    CWnd host;
    ASSERT_TRUE(
        host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100}, HWND(), 0));
    ErrorWindow line;
    ASSERT_TRUE(line.Create(&host, RECT{0, 0, 90, 30}));
    EXPECT_FALSE(line.IsWindowVisible());
    line.SetText("Wrong");
    EXPECT_TRUE(line.HasText());
    EXPECT_TRUE(line.IsWindowVisible());
    EXPECT_EQ(line.GetDrawnHeight(), ErrorWindow::kStartHeight);
    EXPECT_EQ(MessageBoxScript::Beeps(), std::vector<UINT>{MB_ICONWARNING});
    // Two hundred wide letters cannot fit into 90 by 30 at the starting height, so the text height
    // goes down to its lower limit and stops there.
    line.SetText(std::string(200, 'W'));
    EXPECT_EQ(line.GetDrawnHeight(), ErrorWindow::kSmallestHeight);
    line.SetText("");
    EXPECT_FALSE(line.HasText());
    EXPECT_FALSE(line.IsWindowVisible());
    // Three calls of SetText but two beeps: the empty text hides the line silently.
    EXPECT_EQ(MessageBoxScript::Beeps().size(), 2u);
    line.DestroyWindow();
    host.DestroyWindow();
}

}  // namespace
