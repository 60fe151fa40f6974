// The web title catalogue and a title's files: the catalogue reply read into the title catalog,
// records whose code could not name a file dropped, the first-time learner's pair and media level,
// and WM_WEB_LOAD_TITLE storing the server's files whole inside the title's folder.
#include "QVData/TitleList.h"
#include "foundation/LanguageTable.h"
#include "platform/framework/File.h"
#include "tests/web/WebClientFixture.h"
#include "messages/WebMessages.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using webtest::ScriptedReply;
using webtest::ServerTitle;

// Two heading lines come before the first record, and an empty line ends each record. The
// lower-case "sku" and the two sound formats are there on purpose: the key must still be found,
// and the item keeps x-qv-501.
const std::string kBody = "V\r\nx\r\nsku=ENF01\r\nSOURCELANG=English\r\nTITLE=French\r\nSOUND=x-qv-401 x-qv-501\r\n"
                          "FILES=qv4 sty smu\r\nVIDEO=quicktime normal\r\nNAME=Le titre\r\n\r\n";

// A window that records the title-files notices it receives.
class ReplyWindow : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> notices;

protected:
    LRESULT OnFilesReady(WPARAM wParam, LPARAM lParam)
    {
        notices.emplace_back(wParam, lParam);
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

// Without this entry the message would go to the default handling, and the notices would stay
// empty whatever the client sent.
BEGIN_MESSAGE_MAP(ReplyWindow, CWnd)
ON_MESSAGE(WM_TITLE_FILES_READY, OnFilesReady)
END_MESSAGE_MAP()

class TitleCatalogueTest : public webtest::WebClientTest {
protected:
    void SetUp() override
    {
        WebClientTest::SetUp();
        mServer.AddUser("ann", "pw", {"EJ"});
        // The window must exist before its handle is given to the client on the next line. Login
        // is left to the tests, because the first-time learner's test has to set the edition code
        // before it.
        ASSERT_TRUE(mReply.CreateEx(0, AfxRegisterWndClass(0), "reply", 0, RECT{0, 0, 10, 10}, HWND(), 0));
        ::SendMessage(mClient->GetSafeHwnd(), WM_WEB_SET_REPLY_WINDOW, 0, LPARAM(mReply.GetSafeHwnd().id));
    }
    void TearDown() override
    {
        mReply.DestroyWindow();
        WebClientTest::TearDown();
    }
    // Requests go out once the learner is logged in.
    void ConnectWithCatalog()
    {
        ASSERT_TRUE(mClient->Connect(&mCatalog, "ann", "pw", mServer.Address(), "", ""));
        ASSERT_EQ(mClient->Login(), 200);
        // Forgets the login's requests, so that a test can compare the complete list of what it
        // caused itself.
        mServer.ClearRequests();
    }
    // The version request's reply, then the catalogue's.
    void ScriptCatalogue(const std::string& body)
    {
        // Scripted replies are used up in order, one for each request, and the client asks for the
        // version first. Swapped, the catalogue text would answer the version request.
        mServer.Script(ScriptedReply::Status(200, "version=1\r\n"));
        mServer.Script(ScriptedReply::Status(200, body));
    }
    std::vector<std::string> Codes()
    {
        std::vector<std::string> codes;
        // GetNth gives null past the last item, which ends the loop.
        for (int i = 0; CTitleListItem* item = mCatalog.GetNth(i); ++i)
            codes.push_back(item->mTitleCode);
        return codes;
    }
    std::string ReadFile(const std::string& name) const
    {
        // Binary mode leaves line ends and zero bytes as they are. A missing file reads as empty
        // text, so Exists has to tell the two apart.
        std::ifstream in(mFolder.Path() + "/" + name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(mFolder.Path() + "/" + name); }

    TitleList mCatalog;
    ReplyWindow mReply;
};

TEST_F(TitleCatalogueTest, ReadsARecordIntoTheCatalog)
{
    ConnectWithCatalog();
    ScriptCatalogue(kBody);
    ASSERT_EQ(mClient->LoadTitleCatalog(), 200);
    ASSERT_EQ(mCatalog.GetCount(), 1);
    const CTitleListItem& item = *mCatalog.GetNth(0);
    EXPECT_STREQ(item.mTitleCode, "ENF01");
    EXPECT_STREQ(item.SoundFormat, "x-qv-501");
    EXPECT_EQ(item.SoundVersion, 501);
    EXPECT_EQ(item.Sound, 1);
    EXPECT_STREQ(item.TitleExt, "qv4");
    EXPECT_TRUE(item.HasSty);
    // The record's files name no conversation kind, so the item must not offer any.
    EXPECT_EQ(item.HasConPrac, 0);
    EXPECT_STREQ(item.SmmExt, "smu");
    // The type needs both "quicktime" and a video index kind among the files, here smu; the test
    // of keys and value words has the first without the second and gets 0.
    EXPECT_EQ(item.VideoType, 1);
    EXPECT_STREQ(item.VideoFormat, "quicktime");
    EXPECT_TRUE(item.HasVideoNormal);
    EXPECT_FALSE(item.HasVideoSmall);
    EXPECT_TRUE(item.MediaIsOnWeb);
    EXPECT_EQ(item.TitleLanguage, GetLanguageTable().FindIdByName("English"));
    EXPECT_EQ(item.TargetLanguage, GetLanguageTable().FindIdByName("French"));
    EXPECT_EQ(item.mName, UnicodeString(u"Le titre"));
    // The record has no second name, so the item takes its name for both.
    EXPECT_EQ(item.mSecondName, item.mName);
    EXPECT_EQ(RequestLines(mServer),
              (std::vector<std::string>{Line("/servlet/Info?version"), Line("/servlet/Info?available")}));
}

struct BodyCase {
    const char* what;
    std::string body;
    std::vector<std::string> codes;
};

TEST_F(TitleCatalogueTest, RecordsAndTheirEnds)
{
    const LanguageTable& languages = GetLanguageTable();
    // The catalogue is ordered by the sort index of the title language. Asking the table which
    // language comes first keeps the expected order right if the table changes.
    const bool englishFirst = languages.GetSortIndex(languages.FindIdByName("English")) <
                              languages.GetSortIndex(languages.FindIdByName("French"));
    const std::vector<std::string> byLanguage =
        englishFirst ? std::vector<std::string>{"EN1", "FR1"} : std::vector<std::string>{"FR1", "EN1"};
    // A record counts once its empty line has arrived. Cutting 4 characters from the sample takes
    // off both its last line ends and leaves no title, and a cut second record does not harm the
    // first. A code with a slash, backslash, colon or tab, or that is just "..", drops its record,
    // since codes become file names.
    const std::vector<BodyCase> cases = {
        {"cut before its last two line ends", kBody.substr(0, kBody.size() - 4), {}},
        {"no empty line after the only record", "V\r\nx\r\nSKU=A1\r\nN=a\r\n", {}},
        {"the second record cut", "V\r\nx\r\nSKU=A1\r\n\r\nSKU=B1\r\nN=b", {"A1"}},
        {"two records, ordered by title language",
         "V\r\nx\r\nSKU=FR1\r\nSOURCELANG=French\r\n\r\nSKU=EN1\r\nSOURCELANG=English\r\n\r\n", byLanguage},
        {"no code", "V\r\nx\r\nN=nameless\r\n\r\nSKU=A1\r\n\r\n", {"A1"}},
        {"codes that could name another file",
         "V\r\nx\r\nSKU=../x\r\n\r\nSKU=a\\b\r\n\r\nSKU=C:x\r\n\r\nSKU=..\r\n\r\nSKU=a\tb\r\n\r\nSKU=a/b\r\n\r\n"
         "SKU=OK1\r\n\r\n",
         {"OK1"}},
        {"only the header lines", "V\r\nx\r\n", {}},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // This item without a code must be gone afterwards, even where the body yields no title;
        // otherwise Codes would list an extra empty entry.
        mCatalog.Append(new CTitleListItem());
        EXPECT_TRUE(mClient->Connect(&mCatalog, "ann", "pw", mServer.Address(), "", ""));
        // True comes back for cut bodies too, so the result does not say that a title was found.
        EXPECT_TRUE(mClient->ParseAvailableTitles(c.body));
        EXPECT_EQ(Codes(), c.codes);
    }
}

TEST_F(TitleCatalogueTest, KeysAndValueWords)
{
    ConnectWithCatalog();
    // Keys match in either case but as whole words: SOUNDX is not SOUND, so the format stays aiff,
    // which has no version number and leaves 0. The name splits at its first "=" and keeps the
    // second.
    mClient->ParseAvailableTitles(
        "V\r\nx\r\nSKU=A1\r\nsound=aiff\r\nSOUNDX=x-qv-601\r\nvideo=quicktime small poster\r\n"
        "files=qv6 cnv sty\r\nname=a=b\r\n\r\n");
    ASSERT_EQ(mCatalog.GetCount(), 1);
    const CTitleListItem& item = *mCatalog.GetNth(0);
    EXPECT_STREQ(item.SoundFormat, "aiff");
    EXPECT_EQ(item.SoundVersion, 0);
    EXPECT_EQ(item.Sound, 0);
    EXPECT_TRUE(item.HasVideoSmall);
    EXPECT_TRUE(item.HasVideoPoster);
    EXPECT_EQ(item.VideoType, 0) << "no video index kind among the files";
    EXPECT_STREQ(item.TitleExt, "qv6");
    EXPECT_STREQ(item.ConPracExt, "cnv");
    EXPECT_EQ(item.HasConPrac, 1);
    EXPECT_EQ(item.mName, UnicodeString(u"a=b"));
}

TEST_F(TitleCatalogueTest, SixFailedTriesKeepTheCatalog)
{
    ConnectWithCatalog();
    mCatalog.Append(new CTitleListItem());
    mCatalog.GetNth(0)->SetTitleCode("OLD");
    // A scripted reply would serve one request; this one has to fail them all.
    mServer.AnswerAlways(ScriptedReply::Status(404));
    EXPECT_EQ(mClient->LoadTitleCatalog(), 0);
    EXPECT_EQ(Codes(), std::vector<std::string>{"OLD"});
    // Twelve requests fit six tries of two each, the version and the catalogue. The old catalogue
    // is still there, so it is not emptied before a good reply has come.
    EXPECT_EQ(RequestLines(mServer).size(), 12u);
}

TEST_F(TitleCatalogueTest, FirstTimeLearnerGetsThePairOfTheFirstTitle)
{
    // Has to come before the login, which with this edition code answers 3 for the learner instead
    // of 200.
    SetEditionCode(400);
    ASSERT_TRUE(mClient->Connect(&mCatalog, "ann", "pw", mServer.Address(), "", ""));
    ASSERT_EQ(mClient->Login(), 3);
    ASSERT_TRUE(mClient->IsFirstTimeUser());
    // Scripted after the login, whose own requests would otherwise use up these replies.
    ScriptCatalogue(kBody);
    ASSERT_EQ(mClient->LoadTitleCatalog(), 200);
    const std::string ini = UserIni();
    // Loading the catalogue also writes the learner's settings: the pair and media level come from
    // the single record, and the pair becomes the learner's first class as well.
    EXPECT_NE(ini.find("LangPair=ENF"), std::string::npos) << ini;
    EXPECT_NE(ini.find("MediaLevel=4"), std::string::npos) << ini;
    ASSERT_NE(mClient->GetLearnerClasses().GetNth(0), nullptr);
    EXPECT_EQ(mClient->GetLearnerClasses().GetNth(0)->GetCode(), "ENF");
}

class TitleFilesTest : public TitleCatalogueTest {
protected:
    void SetUp() override
    {
        TitleCatalogueTest::SetUp();
        ServerTitle title;
        title.code = "ENF01";
        // The catalogue says qv4 while the server keeps the file under qv6. The client asks for
        // qv6 but saves with the catalogue's extension, so the tests look for ENF01.qv4. The cn7
        // file is promised here and not held below.
        title.catalogue = {{"SKU", "ENF01"}, {"FILES", "qv4 sty cn7 smm"}, {"VIDEO", "quicktime"}};
        // Thirteen bytes with a zero, a 0xFF and a line end: a write that stopped at the zero or
        // converted line ends would change them.
        title.files = {{"qv6", std::string("QV4\0\x01\xFFtitle\r\n", 13)}, {"sty", "style"}, {"smm", "index"}};
        mServer.Servlets().AddTitle(title);
        ConnectWithCatalog();
        ASSERT_EQ(mClient->LoadTitleCatalog(), 200);
        ASSERT_EQ(mCatalog.GetCount(), 1);
        mItem = mCatalog.GetNth(0);
        // The path is put directly before the file name, so it needs its closing slash.
        mItem->mPath = mFolder.Path() + "/";
        mServer.ClearRequests();
    }
    // SendMessage waits for the handler and returns its result: 1 when the title was loaded, or
    // the status of the failed title request.
    LRESULT LoadTitle() { return ::SendMessage(mClient->GetSafeHwnd(), WM_WEB_LOAD_TITLE, 0, LPARAM(mItem)); }

    // Points at the catalogue's own item, so a test must not load the catalogue again while it
    // uses this.
    CTitleListItem* mItem = nullptr;
};

TEST_F(TitleFilesTest, StoresTheFilesByteForByteThenTellsTheReplyWindow)
{
    // The old file has 34 characters against the new 13, so any of its tail left behind would
    // show.
    mFolder.Write("ENF01.qv4", "an older title file that is longer");
    EXPECT_EQ(LoadTitle(), 1);
    EXPECT_EQ(ReadFile("ENF01.qv4"), std::string("QV4\0\x01\xFFtitle\r\n", 13));
    EXPECT_EQ(ReadFile("ENF01.smm"), "index");
    EXPECT_EQ(ReadFile("ENF01.sty"), "style");
    EXPECT_FALSE(Exists("ENF01.cn7")) << "the server has no conversation file";
    // The title file is asked for first, as nothing else is of use without it. The 404 for cn7
    // neither stops the sty request after it nor changes the result 1.
    EXPECT_EQ(RequestLines(mServer), (std::vector<std::string>{
                                         Line("/servlet/Info?file=qv6&sku=ENF01"),
                                         Line("/servlet/Info?file=smm&sku=ENF01"),
                                         Line("/servlet/Info?file=cn7&sku=ENF01"),
                                         Line("/servlet/Info?file=sty&sku=ENF01"),
                                     }));
    ASSERT_EQ(mReply.notices.size(), 1u);
    // One notice for the whole title, not one for each file, with the item itself as its second
    // parameter.
    EXPECT_EQ(mReply.notices[0], (std::pair<WPARAM, LPARAM>{1, LPARAM(mItem)}));
    EXPECT_EQ(mClient->GetCurrentTitle(), mItem);
}

TEST_F(TitleFilesTest, AFailedTitleRequestWritesAndSendsNothing)
{
    mServer.Script(ScriptedReply::Status(404));
    EXPECT_EQ(LoadTitle(), 404);
    EXPECT_FALSE(Exists("ENF01.qv4"));
    // The failed title file ends the load at once: the other three files are not asked for.
    EXPECT_EQ(RequestLines(mServer).size(), 1u);
    EXPECT_TRUE(mReply.notices.empty());
}

TEST_F(TitleFilesTest, ABodyCutShortIsNotWritten)
{
    mFolder.Write("ENF01.qv4", "old");
    // The header promises 100 bytes and 15 arrive. The old file must survive, so the body has to
    // be complete before the file is opened for writing.
    mServer.Script(ScriptedReply::Raw("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nonly part of it"));
    EXPECT_NE(LoadTitle(), 1);
    EXPECT_EQ(ReadFile("ENF01.qv4"), "old");
    EXPECT_TRUE(mReply.notices.empty());
}

TEST_F(TitleFilesTest, AFileThatCannotBeWrittenLeavesNoPartialFile)
{
    mItem->mPath = mFolder.Path() + "/missing/";
    // The handler is called directly, not through a message, so the exception comes straight to
    // the test.
    EXPECT_THROW(mClient->OnLoadTitle(0, LPARAM(mItem)), CFileException);
    EXPECT_TRUE(mReply.notices.empty());

    // With the good folder back, the code alone can cause the second exception. The file it would
    // name lies one folder above the title's, so that is where the last check looks.
    mItem->mPath = mFolder.Path() + "/";
    mItem->SetTitleCode("../ENF01");
    EXPECT_THROW(mClient->OnLoadTitle(0, LPARAM(mItem)), CFileException);
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path() + "/../ENF01.qv4"));
}

}  // namespace
