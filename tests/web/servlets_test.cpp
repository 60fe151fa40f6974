// The protocol test server's title, media and list servlets, through the web client's request
// engine: what later requests of the client will be answered, and what the server keeps.
#include "tests/web/WebClientFixture.h"

namespace {

using webtest::ListKey;
using webtest::ServerList;
using webtest::ServerTitle;

// Gives the server two titles and one learner and logs the client in, so that requests take the
// client's real path. Statuses and bodies are therefore what the engine hands to its callers, not
// the raw reply.
class ServletsTest : public webtest::WebClientTest {
protected:
    void SetUp() override
    {
        WebClientTest::SetUp();
        ServerTitle title;
        title.code = "ENF01";
        // The catalogue servlet sends these pairs as key=value lines in this order. FILES names
        // cn7 and sm7, but neither is among the files below, which is why asking for cn7 gives
        // 404.
        title.catalogue = {{"SKU", "ENF01"},          {"Name", "Le Petit Prince"}, {"SOURCELANG", "French"},
                           {"TARGETLANG", "English"}, {"SOUND", "x-qv-601"},       {"FILES", "qv6 sty cn7 sm7"}};
        // Length 9 is three letters, the zero byte and five letters; without it the literal would
        // stop at the zero.
        title.files = {{"qv6", std::string("QV6\0title", 9)}, {"sty", "style"}};
        title.wordSounds = {{7, "word7"}};
        // The ";" after each text shows in a joined reply which segments came and in what order.
        title.segmentSounds = {{1, "one;"}, {2, "two;"}, {3, "three;"}};
        // The letter in a key picks the kind of request that gets the movie: f12 answers frame=12,
        // and for segment=3 n3 is the plain one, p3 the poster and s3 the small one.
        title.movies = {{"f12", "frame12"}, {"n3", "normal3"}, {"p3", "poster3"}, {"s3", "small3"}};
        title.authorIntro = "Bonjour";
        mServer.Servlets().AddTitle(title);
        ServerTitle second;
        second.code = "EJ101";
        second.catalogue = {{"SKU", "EJ101"}, {"N", "Second"}};
        mServer.Servlets().AddTitle(second);
        mServer.AddUser("ann", "pw", {"EJ"});
        ASSERT_TRUE(Connect());
        // Before a login SendRequest opens no connection and returns 0, so each test needs this to
        // have worked.
        ASSERT_EQ(mClient->Login(), 200);
    }
    // A GET through the engine: the status and the body.
    std::pair<int, std::string> Get(const std::string& object)
    {
        // The request has to be finished first, because GetReplyBody gives the body of the latest
        // reply. After a failing status that body is empty.
        const int status = mClient->SendRequest("GET", object);
        return {status, mClient->GetReplyBody()};
    }
    // A PUT as the list and score requests send one: the body announced with its length.
    int Put(const std::string& object, const std::string& body)
    {
        // Queued headers go out in the order they are queued and serve one request, so each Put
        // queues its own.
        mClient->QueueHeader("Content-Type: text/plain; charset=utf-8\r\n");
        mClient->QueueHeader("Content-Length: " + std::to_string(body.size()) + "\r\n");
        mClient->QueueBodyText(body);
        const int status = mClient->SendRequest("PUT", object);
        // Emptying the queue keeps the text of one Put out of the next.
        mClient->ClearBodyQueue();
        return status;
    }
};

struct GetCase {
    const char* object;
    int status;
    std::string body;
};

TEST_F(ServletsTest, AnswersTheTitleAndMediaRequests)
{
    // A word sound needs segmentEnd=0: another value or none is a bad request, 400, while an
    // unknown word is 404. A segment range includes both its ends, and one missing segment fails
    // it whole: 2 to 4 gives 404, not the two segments that exist.
    const std::vector<GetCase> cases = {
        {"/servlet/Info?version", 200, "version=1\r\n"},
        {"/servlet/Info?available", 200,
         "available\r\ntitles=2\r\nSKU=ENF01\r\nName=Le Petit Prince\r\nSOURCELANG=French\r\nTARGETLANG=English\r\n"
         "SOUND=x-qv-601\r\nFILES=qv6 sty cn7 sm7\r\n\r\nSKU=EJ101\r\nN=Second\r\n\r\n"},
        {"/servlet/Info?file=qv6&sku=ENF01", 200, std::string("QV6\0title", 9)},
        {"/servlet/Info?file=sty&sku=ENF01", 200, "style"},
        {"/servlet/Info?file=cn7&sku=ENF01", 404, ""},
        {"/servlet/Info?file=qv6&sku=NONE", 404, ""},
        {"/servlet/Sound?sku=ENF01&wordSound=7&segmentEnd=0", 200, "word7"},
        {"/servlet/Sound?sku=ENF01&wordSound=7&segmentEnd=2", 400, ""},
        {"/servlet/Sound?sku=ENF01&wordSound=7", 400, ""},
        {"/servlet/Sound?sku=ENF01&wordSound=8&segmentEnd=0", 404, ""},
        {"/servlet/Sound?sku=ENF01&segmentStart=1&segmentEnd=3", 200, "one;two;three;"},
        {"/servlet/Sound?sku=ENF01&segmentStart=2&segmentEnd=4", 404, ""},
        {"/servlet/Video?sku=ENF01&prepare", 200, ""},
        {"/servlet/Video?sku=ENF01&frame=12", 200, "frame12"},
        {"/servlet/Video?sku=ENF01&segment=3", 200, "normal3"},
        {"/servlet/Video?sku=ENF01&segment=3&poster", 200, "poster3"},
        {"/servlet/Video?sku=ENF01&segment=3&small", 200, "small3"},
        {"/servlet/Video?sku=ENF01&segment=4", 404, ""},
        {"/servlet/Title?sku=ENF01&username=ann&authorIntro", 200, "Bonjour"},
        {"/servlet/Title?sku=EJ101&username=ann&authorIntro", 404, ""},
        {"/servlet/Other?x", 404, ""},
    };
    for (const GetCase& c : cases) {
        SCOPED_TRACE(c.object);
        const auto [status, body] = Get(c.object);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(body, c.body);
    }
}

TEST_F(ServletsTest, KeepsTheLearnersListsPerTitleAndKind)
{
    // Lists are kept under learner, title and kind. This one is put straight into the server with
    // its own stamp, so the later stamp must not touch it.
    mServer.Servlets().SetList({"ann", "ENF01", 'c'}, "Old", {"2026-01-02 10:00:00", "old words"});
    // A fixed stamp for the lists that arrive from here on lets the replies be compared as whole
    // texts.
    mServer.Servlets().SetListStamp("2026-12-15 05:00:00");
    // The name travels percent-encoded and is kept decoded, as "My List".
    EXPECT_EQ(Put("/servlet/UserList?sku=ENF01&username=ann&sendCheckwords=My%20List", "caf\xC3\xA9\r\n"), 200);
    EXPECT_EQ(Put("/servlet/UserList?sku=ENF01&username=ann&sendNotes=Notes", "a note"), 200);

    EXPECT_EQ(
        Get("/servlet/UserList?listCheckwords&sku=ENF01&username=ann"),
        std::make_pair(200, std::string("lists\r\n\r\nMy List\t2026-12-15 05:00:00\r\nOld\t2026-01-02 10:00:00\r\n")));
    EXPECT_EQ(Get("/servlet/UserList?listNotes&sku=ENF01&username=ann"),
              std::make_pair(200, std::string("lists\r\n\r\nNotes\t2026-12-15 05:00:00\r\n")));
    // A title without lists is no error: the reply is 200 with just its heading and the empty
    // line.
    EXPECT_EQ(Get("/servlet/UserList?listCheckwords&sku=EJ101&username=ann"),
              std::make_pair(200, std::string("lists\r\n\r\n")));
    // The same object that stored the list reads it back; the method, PUT or GET, makes the
    // difference.
    EXPECT_EQ(Get("/servlet/UserList?sku=ENF01&username=ann&sendCheckwords=My%20List"),
              std::make_pair(200, std::string("caf\xC3\xA9\r\n")));
    EXPECT_EQ(Get("/servlet/UserList?sku=ENF01&username=bob&sendCheckwords=My%20List").first, 404);

    EXPECT_EQ(Get("/servlet/UserList?sku=ENF01&username=ann&deleteCheckwords=Old").first, 200);
    // Deleting again gives 404, so the first delete really removed the list.
    EXPECT_EQ(Get("/servlet/UserList?sku=ENF01&username=ann&deleteCheckwords=Old").first, 404);
    const auto lists = mServer.Servlets().Lists({"ann", "ENF01", 'c'});
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists.begin()->first, "My List");
}

TEST_F(ServletsTest, KeepsScoresAndUsageStatistics)
{
    EXPECT_EQ(Put("/servlet/UserList?stats&username=ann&client=Sg&sku=ENF01", "stats line\r\n"), 200);
    EXPECT_EQ(Put("/servlet/UserList?scores&username=ann&sku=ENF01", "score line\r\n"), 200);
    EXPECT_EQ(mServer.Servlets().Stats(), std::vector<std::string>{"stats line\r\n"});
    EXPECT_EQ(mServer.Servlets().Scores(), std::vector<std::string>{"score line\r\n"});
    // The scores were sent last, so they are the last request. Their length is 12: ten characters
    // and the line end.
    EXPECT_NE(mServer.Requests().back().find(
                  "\r\nContent-Length: 12\r\nCookie: JSESSIONID=s1\r\nclient=Sg\r\n\r\nscore line\r\n"),
              std::string::npos);
}

}  // namespace
