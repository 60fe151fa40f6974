// The list servlet's requests through the web client: usage statistics and scores with their
// bodies and checks, lists of lists, list files up and down with their UTF-8 and UTF-16 forms, list
// deletion and the author's introduction.
#include "tests/web/ServerTitleFixture.h"

#include "foundation/GameScore.h"
#include "foundation/UsageTimeRecord.h"
#include "learner/ListTimeLog.h"
#include "web/ServerListReader.h"
#include "messages/WebMessages.h"
#include "platform/time/Clock.h"

#include <cstring>
#include <functional>

namespace {

using webtest::ScriptedReply;

// Builds a record for the learner ann. The default date and title code fit the session that the
// tests log in to, so a test names only the values it is about. The texts go in with strcpy, so a
// longer date or code must still fit the record's own buffers.
UsageTimeRecord Usage(int kind, int seconds, const char* date = "2004-01-02", const char* code = "ENF01")
{
    UsageTimeRecord record;
    record.mKind = kind;
    std::strcpy(record.mLearner, "ann");
    record.mSeconds = seconds;
    std::strcpy(record.mDate, date);
    std::strcpy(record.mTitleCode, code);
    return record;
}

class UserListsTest : public webtest::ServerTitleTest {
protected:
    // The body of the last request and its announced length.
    std::string LastBody() const
    {
        const std::string request = LastRequest();
        // The search runs from the front and stops at the blank line that ends the headers. That
        // matters because a statistics body has a blank line of its own after "Stats 1"; a search
        // from the back would cut that head off. The 4 skips the two line ends.
        const size_t end = request.find("\r\n\r\n");
        return end == std::string::npos ? std::string() : request.substr(end + 4);
    }
    bool LastRequestHas(const std::string& line) const
    {
        // The line ends on both sides make this a match of a whole line: "Content-Length: 3" does
        // not match a request that says 30. The request line itself can never be found this way,
        // since no line end comes before it.
        return LastRequest().find("\r\n" + line + "\r\n") != std::string::npos;
    }
    // Gives the Windows form of the path that the client receives. The tests reach the same file
    // through mFolder as "TempMedia/" plus the name.
    std::string ListPath(const std::string& name) const { return GetAppDirectory() + "TempMedia\\" + name; }

public:
    // Public because the send functions of the TroubleCase values are plain lambdas outside the
    // class, and they need the window to send their message to.
    HWND Client() const { return mClient->GetSafeHwnd(); }
};

TEST_F(UserListsTest, UsageTotalsAreSentAsOneBodyOfTheirActivityLines)
{
    UsageTimeList list;
    *list.Append(new UsageTimeRecord) = Usage(1, 30);
    *list.Append(new UsageTimeRecord) = Usage(7, 5);  // no such kind: left out
    *list.Append(new UsageTimeRecord) = Usage(4, 90, "2004-01-03");
    // The list's address travels in the LPARAM and the result is the HTTP status. A score sent
    // below gives 0 for success instead, so the results of the two messages must not be read
    // alike.
    EXPECT_EQ(Send(WM_WEB_SEND_USAGE_STATS, 0, reinterpret_cast<LPARAM>(&list)), 200);

    // Kind 1 becomes Rd and kind 4 becomes Gm, in the order of the list, while kind 7 leaves no
    // line at all. The head says 1 although two lines follow, so that figure is not a count of
    // lines.
    const std::string body = "Stats 1\r\n\r\nRd\t2004-01-02\t30\r\nGm\t2004-01-03\t90\r\n";
    EXPECT_EQ(mServer.Servlets().Stats(), std::vector<std::string>{body});
    EXPECT_EQ(RequestLines(mServer).back(), "PUT /servlet/UserList?stats&username=ann&client=Sg&sku=ENF01 HTTP/1.0");
    EXPECT_TRUE(LastRequestHas("Content-Type: text/plain; charset=ASCII"));
    EXPECT_TRUE(LastRequestHas("Content-Length: " + std::to_string(body.size())));
}

TEST_F(UserListsTest, AStoredUsageRecordIsCheckedThenSentUnderItsOwnTitle)
{
    // The title must be in the catalogue for its records to go out. The "valid" case writes the
    // code as ej101 and is still sent, so the lookup ignores case; XX999 is not found and stops
    // the record.
    mCatalog.Append(new CTitleListItem())->SetTitleCode("EJ101");
    struct Case {
        const char* name;
        UsageTimeRecord record;
        bool sent;
    };
    // Each refused record has one thing wrong, so a case that fails points to one check. The date
    // needs four characters at least: "2004" passes and "200" does not. Kind 5 is refused here
    // just as kind 7 is left out of the totals.
    const std::vector<Case> cases = {
        {"valid", Usage(2, 12, "2004-01-02", "ej101"), true},
        {"four-character date", Usage(2, 12, "2004", "EJ101"), true},
        {"short date", Usage(2, 12, "200", "EJ101"), false},
        {"unknown title", Usage(2, 12, "2004-01-02", "XX999"), false},
        {"no seconds", Usage(2, 0), false},
        {"kind 5", Usage(5, 12), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mServer.ClearRequests();
        const LRESULT result = Send(WM_WEB_SEND_STORED_STATS, 0, reinterpret_cast<LPARAM>(&c.record));
        // A refused record gives 0 and no request. Both are checked, because the result alone
        // would not show whether something had reached the server first.
        EXPECT_EQ(result, c.sent ? 200 : 0);
        EXPECT_EQ(mServer.Requests().size(), c.sent ? 1u : 0u);
    }
    // Sends the four-character date once more to look at the request itself. The sku is the
    // record's EJ101 and not the session's ENF01, and the date stands in the body as it was given,
    // without being filled up to a full one.
    const UsageTimeRecord record = Usage(2, 12, "2004", "EJ101");
    EXPECT_EQ(Send(WM_WEB_SEND_STORED_STATS, 0, reinterpret_cast<LPARAM>(&record)), 200);
    EXPECT_EQ(RequestLines(mServer),
              std::vector<std::string>{"PUT /servlet/UserList?stats&username=ann&client=Sg&sku=EJ101 HTTP/1.0"});
    EXPECT_EQ(LastBody(), "Stats 1\r\n\r\nLs\t2004\t12\r\n");

    // ENF is put into the catalogue before the record is sent, so the refusal cannot come from an
    // unknown title. It comes from the code itself, which has three characters where the accepted
    // ones have five.
    UsageTimeRecord shortCode = Usage(2, 12, "2004-01-02", "ENF");
    mCatalog.Append(new CTitleListItem())->SetTitleCode("ENF");
    EXPECT_EQ(Send(WM_WEB_SEND_STORED_STATS, 0, reinterpret_cast<LPARAM>(&shortCode)), 0);
}

TEST_F(UserListsTest, AScoreIsSentWithItsLengthAndOnlyForATitleOfTheCatalog)
{
    GameScore score;
    // In lower case on purpose: the title is found in the catalogue all the same, and the request
    // carries the sku as the score wrote it, enf01.
    score.mTitle = "enf01";
    std::strcpy(score.mCode, "AB");
    std::strcpy(score.mReportDate, "2004-01-02");
    score.mScore = 50;
    EXPECT_EQ(Send(WM_WEB_SEND_SCORES, 0, reinterpret_cast<LPARAM>(&score)), 0);
    EXPECT_EQ(mServer.Servlets().Scores(), std::vector<std::string>{"Scores 1\r\n\r\nAB\t2004-01-02\t50\r\n"});
    // The length counts the head and the line: "Scores 1" with two line ends is 12 bytes, "AB" and
    // a tab 3, the date and a tab 11, "50" and a line end 4, which makes 30.
    EXPECT_TRUE(LastRequestHas("Content-Length: 30"));
    EXPECT_TRUE(LastRequestHas("Content-Type: text/plain; charset=utf-8"));
    EXPECT_EQ(RequestLines(mServer).back(), "PUT /servlet/UserList?scores&username=ann&sku=enf01 HTTP/1.0");

    mServer.ClearRequests();
    // Three scores that must stay at home: no points, a title outside the catalogue and a code of
    // three letters. Each step puts the previous value right again, so one thing is wrong at a
    // time. A refused score gives 0 like a sent one, so the empty request list is what tells them
    // apart.
    score.mScore = 0;
    EXPECT_EQ(Send(WM_WEB_SEND_SCORES, 0, reinterpret_cast<LPARAM>(&score)), 0);
    score.mScore = 50;
    score.mTitle = "XX999";
    EXPECT_EQ(Send(WM_WEB_SEND_SCORES, 0, reinterpret_cast<LPARAM>(&score)), 0);
    score.mTitle = "ENF01";
    std::strcpy(score.mCode, "ABC");
    EXPECT_EQ(Send(WM_WEB_SEND_SCORES, 0, reinterpret_cast<LPARAM>(&score)), 0);
    EXPECT_TRUE(mServer.Requests().empty());

    // 403 ends the tries at once; another failure logs in again and tries again.
    std::strcpy(score.mCode, "AB");
    mServer.Script(ScriptedReply::Status(403));
    EXPECT_EQ(Send(WM_WEB_SEND_SCORES, 0, reinterpret_cast<LPARAM>(&score)), 403);
    EXPECT_EQ(mServer.Requests().size(), 1u);
    mServer.ClearRequests();
    // One scripted reply serves one request, so the first upload gets the 500 and what follows is
    // answered normally. The requests are then an upload, the login in second place and the
    // repeated upload at the end.
    mServer.Script(ScriptedReply::Status(500));
    EXPECT_EQ(Send(WM_WEB_SEND_SCORES, 0, reinterpret_cast<LPARAM>(&score)), 0);
    const auto lines = RequestLines(mServer);
    ASSERT_GE(lines.size(), 3u);
    // rfind with position 0 looks at the start of the text and nowhere else, so this is a test for
    // a prefix.
    EXPECT_EQ(lines[1].rfind("GET /servlet/User?login", 0), 0u);
    EXPECT_EQ(lines.back().rfind("PUT /servlet/UserList?scores", 0), 0u);
    // One score from the first send of this test and one from the repeated upload. The tries
    // answered with 403 and 500 were not stored.
    EXPECT_EQ(mServer.Servlets().Scores().size(), 2u);
}

// A server that does not answer in time is asked once: each further try of the statistics, a
// score, the lists or the catalogue would hold the learner as long again.
TEST_F(UserListsTest, AServerThatDoesNotAnswerInTimeIsAskedOnce)
{
    UsageTimeList usage;
    *usage.Append(new UsageTimeRecord) = Usage(1, 30);
    GameScore score;
    score.mTitle = "ENF01";
    std::strcpy(score.mCode, "AB");
    std::strcpy(score.mReportDate, "2004-01-02");
    score.mScore = 50;
    ListTimeRecordList lists;
    const std::string listPath = ListPath("DEFAULT.dod");
    // Six bytes: the byte-order mark, then a and b in UTF-16LE. The length is given because the
    // text holds zero bytes, and the literal is split because the a would otherwise be read as
    // another digit of \xFE.
    mFolder.Write("TempMedia/DEFAULT.dod", std::string("\xFF\xFE"
                                                       "a\0b\0",
                                                       6));
    // The results are dropped, so requests of different kinds fit one table. What counts here is
    // the number of requests each one causes.
    const struct {
        const char* what;
        std::function<void()> ask;
    } cases[] = {
        {"usage statistics", [&] { Send(WM_WEB_SEND_USAGE_STATS, 0, reinterpret_cast<LPARAM>(&usage)); }},
        {"a score", [&] { Send(WM_WEB_SEND_SCORES, 0, reinterpret_cast<LPARAM>(&score)); }},
        {"the lists of lists", [&] { Send(WM_WEB_LIST_CHECKWORD_LISTS, 0, reinterpret_cast<LPARAM>(&lists)); }},
        {"a list down", [&] { Send(WM_FETCH_CHECKWORD_LIST, 0, reinterpret_cast<LPARAM>(listPath.c_str())); }},
        {"a list up", [&] { Send(WM_SEND_NOTE_LIST, 0, reinterpret_cast<LPARAM>(listPath.c_str())); }},
        {"the catalogue", [&] { mClient->LoadTitleCatalog(); }},
    };
    mServer.AnswerAlways(ScriptedReply::Stall());
    for (const auto& c : cases) {
        mServer.ClearRequests();
        c.ask();
        // A login counts as a request too, so exactly one also shows that no new login follows the
        // timeout, unlike after a status such as 500.
        EXPECT_EQ(mServer.Requests().size(), 1u) << c.what;
    }
}

TEST_F(UserListsTest, AListOfThreeByteCharactersGoesUpAsOneAndAHalfTimesItsBytes)
{
    // UTF-16LE: the byte-order mark and twenty characters of three UTF-8 bytes each.
    std::string file = "\xFF\xFE";
    for (int i = 0; i < 20; ++i)
        file += "\x2C\x67";  // U+672C
    // The file is 42 bytes long: 2 for the mark and 20 times 2 for the characters. In UTF-8 the
    // mark takes 3 bytes and each character 3, so 63 go up. That is 42 * 3 / 2, the largest growth
    // that characters of two UTF-16 bytes can have, which makes this the case that fills a buffer
    // sized by that rule.
    mFolder.Write("TempMedia/Kanji.DOD", file);
    const std::string path = ListPath("Kanji.DOD");
    // An upload that worked gives 1, not the status 200. The list's name in the request is the
    // file name without folder and extension.
    EXPECT_EQ(Send(WM_SEND_CHECKWORD_LIST, 0, reinterpret_cast<LPARAM>(path.c_str())), 1);
    EXPECT_EQ(RequestLines(mServer).back(),
              "PUT /servlet/UserList?sku=ENF01&username=ann&sendCheckwords=Kanji HTTP/1.0");
    EXPECT_EQ(LastBody().size(), file.size() * 3 / 2);
    EXPECT_TRUE(LastRequestHas("Content-Length: " + std::to_string(file.size() * 3 / 2)));
    // The server keeps its lists by learner, title and a kind letter, where c stands for
    // check-word lists and n for note lists.
    const auto lists = mServer.Servlets().Lists({"ann", "ENF01", 'c'});
    ASSERT_EQ(lists.count("Kanji"), 1u);
    // The first three bytes are the UTF-8 byte-order mark and the next three are U+672C, so the
    // mark is converted and sent along with the text.
    EXPECT_EQ(lists.at("Kanji").text.substr(0, 6), "\xEF\xBB\xBF\xE6\x9C\xAC");

    // 12029 and (for check-word lists) 403 end the tries at once; 5 other failures give 0.
    mServer.Script(ScriptedReply::Status(403));
    EXPECT_EQ(Send(WM_SEND_CHECKWORD_LIST, 0, reinterpret_cast<LPARAM>(path.c_str())), 403);
    mServer.ClearRequests();
    mServer.AnswerAlways(ScriptedReply::Status(500));
    EXPECT_EQ(Send(WM_SEND_NOTE_LIST, 0, reinterpret_cast<LPARAM>(path.c_str())), 0);
    // The login follows the first failed upload and is not repeated after the later ones. It gets
    // the 500 as well, and the uploads go on regardless.
    EXPECT_EQ(RequestLines(mServer).size(), 6u) << "five uploads and one login";
}

TEST_F(UserListsTest, AnAsciiListComesDownAsUtf16OfTwiceItsLengthWithoutAByteOrderMark)
{
    mServer.Servlets().SetList({"ann", "ENF01", 'n'}, "My List", {"2026-12-15 04:00:00", "Hello\r\n"});
    // The old file is longer than the 14 bytes to come. If the download wrote over it without
    // cutting it off, the rest of the old text would show in the comparison below.
    mFolder.Write("TempMedia/My List.UNL", "an older file that is longer than the new one");
    const std::string path = ListPath("My List.UNL");
    EXPECT_EQ(Send(WM_FETCH_NOTE_LIST, 0, reinterpret_cast<LPARAM>(path.c_str())), 200);
    EXPECT_EQ(RequestLines(mServer).back(),
              "GET /servlet/UserList?sku=ENF01&username=ann&sendNotes=My%20List HTTP/1.0");
    // "Hello" and its line end are 7 bytes, so the file has 14. The length is passed because the
    // text holds zero bytes, at the first of which a plain literal would end.
    EXPECT_EQ(mFolder.Read("TempMedia/My List.UNL"), std::string("H\0e\0l\0l\0o\0\r\0\n\0", 14));

    // A list the server does not have: five tries, one login after the first.
    mServer.ClearRequests();
    mServer.AnswerAlways(ScriptedReply::Status(404));
    const std::string missing = ListPath("Gone.DOD");
    EXPECT_EQ(Send(WM_FETCH_CHECKWORD_LIST, 0, reinterpret_cast<LPARAM>(missing.c_str())), 0);
    EXPECT_EQ(RequestLines(mServer).size(), 6u);
    // A failed download must leave no file behind, not even an empty one that could later pass for
    // a list.
    EXPECT_FALSE(InTempMedia("Gone.DOD"));
}

TEST_F(UserListsTest, ListsOfListsAreReadUpToTheFirstLineThatIsNotOne)
{
    // The second line lacks the space between date and time. Reading ends there, so Last is not
    // taken although its own line is well formed.
    mServer.Script(ScriptedReply::Status(
        200, "lists\r\n\r\nVerbs\t2026-12-01 10:00:00\r\nNouns\t2026-12-0210:00:00\r\nLast\t2026-12-03 10:00:00\r\n"));
    ListTimeRecordList lists;
    EXPECT_EQ(Send(WM_WEB_LIST_NOTE_LISTS, 0, reinterpret_cast<LPARAM>(&lists)), 200);
    EXPECT_EQ(RequestLines(mServer).back(), Line("/servlet/UserList?listNotes&sku=ENF01&username=ann"));
    ASSERT_EQ(lists.GetCount(), 1);
    // 'F' gives the first record. The count is asserted before, so the pointer is not null here.
    const ListTimeRecord& verbs = *lists.Get('F');
    EXPECT_EQ(verbs.mKind, 'c') << "both queries mark their entries with the check-word letter";
    EXPECT_EQ(verbs.mListName, "Verbs");
    EXPECT_EQ(verbs.mLearner, "ann");
    EXPECT_EQ(verbs.mTitleCode, "ENF01");
    // The server sends one date and time for a list, and the record keeps it twice, as two pairs
    // of date and time.
    EXPECT_EQ(verbs.mStamps, (std::array<std::string, 4>{"2026-12-01", "10:00:00", "2026-12-01", "10:00:00"}));

    // A failed query is tried three times, with one login after the first, and says so.
    mServer.ClearRequests();
    mServer.AnswerAlways(ScriptedReply::Status(500));
    EXPECT_EQ(Send(WM_WEB_LIST_CHECKWORD_LISTS, 0, reinterpret_cast<LPARAM>(&lists)), 500);
    // The list still held Verbs from the query before, so a count of 0 shows that a failed query
    // empties it and leaves no old entries to be taken for an answer.
    EXPECT_EQ(lists.GetCount(), 0);
    EXPECT_EQ(RequestLines(mServer).size(), 4u);
}

struct ReaderCase {
    const char* name;
    std::string reply;
    std::vector<std::string> lists;  // names read, in order
};

TEST(ServerListReader, ReadsWhatItCanAndLeavesOutNamesThatCannotNameAList)
{
    // The first line and a blank line come before the entries. The replies that stop earlier than
    // that are read as holding no lists.
    const std::string first = "lists\r\n\r\n";
    // Two kinds of bad line are told apart. A line without a tab, or with a name of 33 characters,
    // ends the reading, so the good B after it is lost too. A name that is empty or holds a path
    // character, two dots or a control character is skipped, and Good one after it is still read.
    // A last line without its line end does not count, and a tab must stand within its own line:
    // the one after A's line end does not serve A.
    const std::vector<ReaderCase> cases = {
        {"empty", "", {}},
        {"no line end", "lists", {}},
        {"first line only", "lists\r\n", {}},
        {"no lists", first, {}},
        {"two", first + "A\t2026-01-01 01:00:00\r\nB\t2026-01-02 02:00:00\r\n", {"A", "B"}},
        {"unfinished line", first + "A\t2026-01-01 01:00:00\r\nB\t2026-01-02 02:00:00", {"A"}},
        {"no tab", first + "A 2026-01-01 01:00:00\r\nB\t2026-01-02 02:00:00\r\n", {}},
        {"tab after the line", first + "A\r\n\t2026 01\r\n", {}},
        {"33 characters", first + std::string(33, 'x') + "\t2026-01-01 01:00:00\r\nB\t2026-01-02 02:00:00\r\n", {}},
        {"32 characters", first + std::string(32, 'x') + "\t2026-01-01 01:00:00\r\n", {std::string(32, 'x')}},
        {"bad names left out",
         first + "\t2026-01-01 01:00:00\r\n..\\MRDT\t2026-01-01 01:00:00\r\na/b\t2026-01-01 01:00:00\r\n"
                 "C:x\t2026-01-01 01:00:00\r\nx..y\t2026-01-01 01:00:00\r\nb\x01\t2026-01-01 01:00:00\r\n"
                 "Good one\t2026-01-01 01:00:00\r\n",
         {"Good one"}},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        ListTimeRecordList lists;
        lists.Append(new ListTimeRecord);  // emptied first
        // The learner's name is longer than the record takes. It is cut from 40 to 35 characters,
        // while the kind is recorded as passed in.
        web::ReadServerLists(c.reply, lists, 'n', std::string(40, 'L'), "T1");
        std::vector<std::string> names;
        // 'F' starts at the first record and 'N' moves on from the last one given, with null after
        // the end. The list itself remembers the place, so two walks over one list cannot be
        // mixed.
        for (ListTimeRecord* record = lists.Get('F'); record; record = lists.Get('N')) {
            names.push_back(record->mListName);
            EXPECT_EQ(record->mKind, 'n');
            EXPECT_EQ(record->mLearner.size(), 35u);
        }
        EXPECT_EQ(names, c.lists);
    }
    ListTimeRecordList lists;
    web::ReadServerLists(first + "A\t2026-01-01-long-date 01:00:00.123456\r\n", lists, 'c', "ann", "T1");
    ASSERT_EQ(lists.GetCount(), 1);
    // A stamp is cut after 11 characters: the date keeps its 10 and one hyphen, the time its 8 and
    // ".12". Here the longer texts are cut and the entry stays.
    EXPECT_EQ(lists.Get('F')->mStamps[0], "2026-01-01-");
    EXPECT_EQ(lists.Get('F')->mStamps[3], "01:00:00.12");
}

TEST_F(UserListsTest, AListIsDeletedByItsEncodedName)
{
    mServer.Servlets().SetList({"ann", "ENF01", 'c'}, "Old words", {"2026-12-15 04:00:00", "x"});
    // The LPARAM is the bare name of the list, not a path as for the uploads and downloads. The
    // space becomes %20 in the query.
    EXPECT_EQ(Send(WM_WEB_DELETE_CHECKWORD_LIST, 0, reinterpret_cast<LPARAM>("Old words")), 200);
    EXPECT_EQ(RequestLines(mServer).back(),
              Line("/servlet/UserList?sku=ENF01&username=ann&deleteCheckwords=Old%20words"));
    EXPECT_TRUE(mServer.Servlets().Lists({"ann", "ENF01", 'c'}).empty());
    // The same name as a note list was never on the server, and its 404 comes back to the caller
    // as the result.
    EXPECT_EQ(Send(WM_WEB_DELETE_NOTE_LIST, 0, reinterpret_cast<LPARAM>("Old words")), 404);
}

TEST_F(UserListsTest, TheAuthorsIntroductionIsWrittenAsUtf16)
{
    webtest::ServerTitle title;
    title.code = "EJ101";
    title.authorIntro = "Caf\xC3\xA9";
    mServer.Servlets().AddTitle(title);
    CTitleListItem* other = mCatalog.Append(new CTitleListItem());
    other->SetTitleCode("EJ101");
    const std::string path = GetAppDirectory() + "TempMedia\\Intro.txt";
    // Here both parameters are used: the path of the file to write in the WPARAM and the title in
    // the LPARAM.
    EXPECT_EQ(Send(WM_WEB_GET_AUTHOR_INTRO, reinterpret_cast<WPARAM>(path.c_str()), reinterpret_cast<LPARAM>(other)),
              200);
    EXPECT_EQ(RequestLines(mServer).back(), Line("/servlet/Title?sku=EJ101&username=ann&authorIntro"));
    // The five UTF-8 bytes are four characters, so eight bytes are written, and no byte-order mark
    // stands before them.
    EXPECT_EQ(mFolder.Read("TempMedia/Intro.txt"), std::string("C\0a\0f\0\xE9\0", 8));
    // Asking for another title's introduction also makes that title the current one.
    EXPECT_EQ(mClient->GetCurrentTitle(), other);
    EXPECT_EQ(Send(WM_WEB_GET_AUTHOR_INTRO, reinterpret_cast<WPARAM>(path.c_str()), reinterpret_cast<LPARAM>(mItem)),
              0);
}

// A list servlet in trouble (500 to everything) while the user servlet cannot be reached: each
// request is tried as often as before, with a pause between tries and one logon at most; the
// failed logon keeps the session, whose cookie every try and the request after the trouble carry.
struct TroubleCase {
    // This becomes part of the test's name, where GoogleTest takes letters, digits and
    // underscores, without spaces and without two alike.
    const char* name;
    // Gets the running test as its argument, because the table is built before the client's window
    // exists.
    std::function<LRESULT(UserListsTest&)> send;
    LRESULT result;
    // Requests to the list servlet, the first one included; the logon is counted apart.
    size_t tries;
};

class ServletInTrouble : public UserListsTest, public ::testing::WithParamInterface<TroubleCase> {
protected:
    void SetUp() override
    {
        UserListsTest::SetUp();
        // The clock setting is static and outlives the test object. It is switched on after the
        // base has set up, and TearDown switches it off before the base cleans up, so the tests
        // that follow run on the real clock.
        platform::Clock::UseVirtual(true, 0);
    }
    void TearDown() override
    {
        platform::Clock::UseVirtual(false);
        UserListsTest::TearDown();
    }
};

TEST_P(ServletInTrouble, IsTriedWithPausesAndOneLogonAndKeepsTheSession)
{
    // Learns the session's cookie line from a real request, so the test need not know how the
    // server names its sessions. The search for the end starts at at + 2, because at itself points
    // to a line end and would be found at once.
    const std::string cookieLine = [this] {
        mServer.ClearRequests();
        mServer.Script(ScriptedReply::Status(404));
        Send(WM_WEB_DELETE_CHECKWORD_LIST, 0, reinterpret_cast<LPARAM>("x"));
        const std::string request = LastRequest();
        const size_t at = request.find("\r\nCookie: ");
        return at == std::string::npos ? std::string() : request.substr(at + 2, request.find("\r\n", at + 2) - at - 2);
    }();
    // With an empty line the checks below would look for two line ends in a row, which stand in
    // any request, and would pass without a cookie.
    ASSERT_FALSE(cookieLine.empty());
    mServer.ClearRequests();
    mServer.AnswerObjectAlways("/servlet/UserList", ScriptedReply::Status(500));
    // The question mark keeps this rule off /servlet/UserList, which begins with the same letters
    // and has its own answer above.
    mServer.AnswerObjectAlways("/servlet/User?", ScriptedReply::Close());
    const uint64_t before = platform::Clock::NowMs();

    EXPECT_EQ(GetParam().send(*this), GetParam().result);

    size_t tries = 0;
    size_t logons = 0;
    for (const std::string& request : mServer.Requests()) {
        if (request.find("/servlet/User?login") != std::string::npos) {
            ++logons;
            continue;
        }
        ++tries;
        EXPECT_NE(request.find("\r\n" + cookieLine + "\r\n"), std::string::npos) << "try " << tries;
    }
    EXPECT_EQ(tries, GetParam().tries);
    EXPECT_EQ(logons, 1u);
    // There is a pause between two tries but none after the last: six tries need at least five
    // pauses, three tries two. Time spent on other things may add to that, so this is a lower
    // bound.
    EXPECT_GE(platform::Clock::NowMs() - before, (GetParam().tries - 1) * WebClientWnd::kRetryPauseMs);

    // The server is back: the next request still carries the session's cookie.
    mServer.AnswerNormally();
    mServer.ClearRequests();
    Send(WM_WEB_DELETE_CHECKWORD_LIST, 0, reinterpret_cast<LPARAM>("x"));
    EXPECT_NE(LastRequest().find("\r\n" + cookieLine + "\r\n"), std::string::npos);
}

// Static, so that the list is still there when the message is handled. It is filled at the first
// call alone; a later call finds the record and adds no second one.
UsageTimeList& OneUsageList()
{
    static UsageTimeList list;
    if (list.IsEmpty())
        *list.Append(new UsageTimeRecord) = Usage(1, 30);
    return list;
}

INSTANTIATE_TEST_SUITE_P(Requests, ServletInTrouble,
                         ::testing::Values(TroubleCase{"Statistics",
                                                       [](UserListsTest& t) {
                                                           return ::SendMessage(
                                                               t.Client(), WM_WEB_SEND_USAGE_STATS, 0,
                                                               reinterpret_cast<LPARAM>(&OneUsageList()));
                                                       },
                                                       500, 6},
                                           TroubleCase{"Score",
                                                       [](UserListsTest& t) {
                                                           // A local score is enough: SendMessage returns after
                                                           // the window has handled the message, so the address
                                                           // is not used once the lambda has ended.
                                                           GameScore score;
                                                           score.mTitle = "ENF01";
                                                           std::strcpy(score.mCode, "AB");
                                                           std::strcpy(score.mReportDate, "2004-01-02");
                                                           score.mScore = 50;
                                                           return ::SendMessage(t.Client(), WM_WEB_SEND_SCORES, 0,
                                                                                reinterpret_cast<LPARAM>(&score));
                                                       },
                                                       500, 6},
                                           TroubleCase{"ListOfLists",
                                                       [](UserListsTest& t) {
                                                           ListTimeRecordList lists;
                                                           return ::SendMessage(t.Client(), WM_WEB_LIST_CHECKWORD_LISTS,
                                                                                0, reinterpret_cast<LPARAM>(&lists));
                                                       },
                                                       500, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
