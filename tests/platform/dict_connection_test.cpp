/*
 * Runs DictConnection against a local fake server that answers command lines through a callback
 * and records what it received. Open waits for the greeting; Define, Match and ShowDatabases then
 * send one command and read a status line, with a list or texts after it when there are results;
 * Close sends QUIT. A refused word or an empty answer leaves the session open, while a broken,
 * oversized or stalled reply closes it. Tests that compare the bytes sent must close the
 * connection and wait for the session to end first.
 */
#include "platform/dict/DictConnection.h"
#include "tests/support/FakeDictServer.h"

#include <gtest/gtest.h>

using namespace platform::dict;

namespace {

// A greeting with status 220 is what lets Open succeed; the tests for other greetings pass their
// own.
constexpr const char* kBanner = "220 test dictd <auth.mime> <1.2@test>\r\n";

// Short time-outs: the stalling servers below are left by their time-out.
DictSettings SettingsFor(const FakeDictServer& server)
{
    DictSettings settings;
    settings.host = "127.0.0.1";
    // The port comes from the running server, so that server has to exist before the settings are
    // made.
    settings.port = server.Port();
    settings.connectTimeoutMs = 2000;
    // The smallest of the three limits, which keeps the cases that wait for a time-out short.
    settings.idleTimeoutMs = 300;
    settings.replyTimeoutMs = 2000;
    return settings;
}

std::string DefineReply()
{
    // Two definitions that cover the awkward forms: a word with an escaped quote, a bare word, a
    // description with quotes inside, and a text line that starts with a dot. Such a line is sent
    // with one dot more, because a lone dot ends the text.
    return "150 2 definitions retrieved\r\n"
           "151 \"march\\\"e\" fd-fra-eng \"French-English FreeDict\"\r\n"
           "marché /maʁʃe/\r\n"
           " 1. market\r\n"
           "..dotted line\r\n"
           ".\r\n"
           "151 marché other \"Other \\\"quoted\\\" dictionary\"\r\n"
           "deal\r\n"
           ".\r\n"
           "250 ok [d/m/c = 2/0/20; 0.000r 0.000u 0.000s]\r\n";
}

}  // namespace

TEST(DictConnectionTest, DefineReadsEveryDefinitionAndSendsOnlyTheQuotedWord)
{
    FakeDictServer server(kBanner, [](const std::string&) { return DefineReply(); });
    DictConnection connection(SettingsFor(server));
    ASSERT_EQ(connection.Open(), DictResult::Ok);
    std::vector<DictDefinition> definitions;
    ASSERT_EQ(connection.Define("fd-fra-eng", "say \"hi\\", definitions), DictResult::Ok);
    ASSERT_EQ(definitions.size(), 2u);
    EXPECT_EQ(definitions[0].word, "march\"e");
    EXPECT_EQ(definitions[0].database, "fd-fra-eng");
    EXPECT_EQ(definitions[0].description, "French-English FreeDict");
    // Line ends are kept, "..dotted line" loses its extra dot, and the closing dot is not part of
    // the text.
    EXPECT_EQ(definitions[0].text, "marché /maʁʃe/\r\n 1. market\r\n.dotted line\r\n");
    EXPECT_EQ(definitions[1].description, "Other \"quoted\" dictionary");
    EXPECT_EQ(definitions[1].text, "deal\r\n");
    connection.Close();
    // The server may still be reading when Close returns; without this wait QUIT could be missing
    // from the record.
    ASSERT_TRUE(server.WaitForEndedSessions(1));
    EXPECT_EQ(server.Received(), "DEFINE fd-fra-eng \"say \\\"hi\\\\\"\r\nQUIT\r\n");
}

TEST(DictConnectionTest, NoMatchAndNoDatabasesAreEmptyAnswers)
{
    FakeDictServer server(kBanner, [](const std::string& line) {
        // Searching from position 0 only makes this a test for the beginning of the line.
        return line.rfind("SHOW DB", 0) == 0 ? "554 no databases present\r\n" : "552 no match\r\n";
    });
    DictConnection connection(SettingsFor(server));
    ASSERT_EQ(connection.Open(), DictResult::Ok);
    // The list starts with one entry, so finding it empty shows that the call drops old results.
    // The matches and databases below are prepared the same way.
    std::vector<DictDefinition> definitions{DictDefinition{}};
    EXPECT_EQ(connection.Define("*", "zzz", definitions), DictResult::Ok);
    EXPECT_TRUE(definitions.empty());
    std::vector<DictMatch> matches{DictMatch{}};
    EXPECT_EQ(connection.Match("*", "prefix", "zzz", matches), DictResult::Ok);
    EXPECT_TRUE(matches.empty());
    std::vector<DictDatabase> databases{DictDatabase{}};
    EXPECT_EQ(connection.ShowDatabases(databases), DictResult::Ok);
    EXPECT_TRUE(databases.empty());
    // Status 552 and 554 are answers without results, not errors, so the session goes on.
    EXPECT_TRUE(connection.IsOpen());
}

TEST(DictConnectionTest, ShowDatabasesAndMatchReadTheirLists)
{
    FakeDictServer server(kBanner, [](const std::string& line) -> std::string {
        if (line == "SHOW DB")
            return "110 2 databases present\r\n"
                   "fd-fra-eng \"French-English FreeDict Dictionary ver. 0.4.1\"\r\n"
                   "fd-deu-eng \"German-English\"\r\n"
                   ".\r\n"
                   "250 ok\r\n";
        // One word is quoted and the other bare, and both forms must be read. This goes out for
        // whatever is not SHOW DB.
        return "152 2 matches found\r\nfd-fra-eng \"marché\"\r\nfd-fra-eng marcher\r\n.\r\n250 ok\r\n";
    });
    DictConnection connection(SettingsFor(server));
    ASSERT_EQ(connection.Open(), DictResult::Ok);
    std::vector<DictDatabase> databases;
    ASSERT_EQ(connection.ShowDatabases(databases), DictResult::Ok);
    ASSERT_EQ(databases.size(), 2u);
    EXPECT_EQ(databases[0].name, "fd-fra-eng");
    EXPECT_EQ(databases[0].description, "French-English FreeDict Dictionary ver. 0.4.1");
    EXPECT_EQ(databases[1].name, "fd-deu-eng");
    std::vector<DictMatch> matches;
    ASSERT_EQ(connection.Match("fd-fra-eng", "prefix", "march", matches), DictResult::Ok);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].word, "marché");
    EXPECT_EQ(matches[1].word, "marcher");
    connection.Close();
    ASSERT_TRUE(server.WaitForEndedSessions(1));
    EXPECT_EQ(server.Received(), "SHOW DB\r\nMATCH fd-fra-eng prefix \"march\"\r\nQUIT\r\n");
}

// Nothing but the word leaves the program: a word or a name that could end the command line or
// start another is refused before anything is sent.
TEST(DictConnectionTest, RefusesWordsAndNamesThatAreNotSent)
{
    struct Case {
        const char* database;
        std::string word;
    };
    // The word is varied first: empty, with line ends, with other control characters, and as long
    // as a whole line, which leaves no room for the command around it. The NUL case gives its
    // length of 8, as the string would otherwise stop after "nul". The rest vary the database
    // name, which is sent without quotes and so may hold no space, quote or line end.
    const Case cases[] = {
        {"fd-fra-eng", ""},
        {"fd-fra-eng", "word\r\nSHOW SERVER"},
        {"fd-fra-eng", "word\nQUIT"},
        {"fd-fra-eng", "tab\there"},
        {"fd-fra-eng", std::string("nul\0byte", 8)},
        {"fd-fra-eng", "del\x7f"},
        {"fd-fra-eng", std::string(kMaxLineBytes, 'a')},
        {"", "word"},
        {"fd fra", "word"},
        {"db\"x", "word"},
        {"db\r\nSHOW", "word"},
    };
    // A command that did get through would be answered with "no match" and give Ok, so Refused
    // cannot come from the server.
    FakeDictServer server(kBanner, [](const std::string&) { return "552 no match\r\n"; });
    DictConnection connection(SettingsFor(server));
    ASSERT_EQ(connection.Open(), DictResult::Ok);
    for (const Case& c : cases) {
        std::vector<DictDefinition> definitions;
        EXPECT_EQ(connection.Define(c.database, c.word, definitions), DictResult::Refused) << c.word;
        std::vector<DictMatch> matches;
        EXPECT_EQ(connection.Match(c.database, "exact", c.word, matches), DictResult::Refused) << c.word;
    }
    std::vector<DictMatch> matches;
    // The strategy name is sent bare as well, and its space would split it into two arguments.
    EXPECT_EQ(connection.Match("*", "ex act", "word", matches), DictResult::Refused);
    EXPECT_TRUE(connection.IsOpen());
    connection.Close();
    ASSERT_TRUE(server.WaitForEndedSessions(1));
    // QUIT alone arrived, so none of the refused calls sent even part of a command.
    EXPECT_EQ(server.Received(), "QUIT\r\n");
}

TEST(DictConnectionTest, QuotesWordsAsProtocolStrings)
{
    // Only double quotes and backslashes get a backslash in front. Spaces, apostrophes and
    // accented letters pass as they are, inside the outer quotes.
    const std::pair<std::string, std::string> cases[] = {
        {"marché", "\"marché\""},
        {"two words", "\"two words\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"it's", "\"it's\""},
    };
    for (const auto& [word, quoted] : cases) {
        EXPECT_TRUE(IsSendableWord(word)) << word;
        EXPECT_EQ(QuoteWord(word), quoted);
    }
}

// A hostile or broken server ends the session with an error and gives nothing out.
TEST(DictConnectionTest, BoundsEveryReadOfAHostileServer)
{
    struct Case {
        const char* name;
        std::string reply;
        DictResult expected;
    };
    std::string manyLines = "150 1 definitions retrieved\r\n151 w db \"d\"\r\n";
    // Adds lines of 1002 bytes until the reply is over its limit, which it then passes by 1002
    // bytes at most.
    while (manyLines.size() <= kMaxReplyBytes)
        manyLines.append(1000, 'y').append("\r\n");
    // The overlong line has no line end, so the reader must give up by length and not wait for
    // one. The two Timeout replies are sound as far as they go but never finish. Status 550 is an
    // error here, unlike 552.
    const Case cases[] = {
        {"line past its limit", "150 1\r\n151 w db \"d\"\r\n" + std::string(kMaxLineBytes + 10, 'x'),
         DictResult::TooLong},
        {"reply past its limit", manyLines, DictResult::TooLong},
        {"text never ended", "150 1\r\n151 w db \"d\"\r\nsome text\r\n", DictResult::Timeout},
        {"stall after the status", "150 1 definitions retrieved\r\n", DictResult::Timeout},
        {"no status", "hello there\r\n", DictResult::BadReply},
        {"status glued to text", "150x\r\n", DictResult::BadReply},
        {"error status", "550 invalid database\r\n", DictResult::BadReply},
        {"definition header missing", "150 1\r\nplain text\r\n.\r\n250 ok\r\n", DictResult::BadReply},
    };
    for (const Case& c : cases) {
        // Each case needs a new server and connection, because the failure ends the session.
        FakeDictServer server(kBanner, [&](const std::string&) { return c.reply; });
        DictConnection connection(SettingsFor(server));
        ASSERT_EQ(connection.Open(), DictResult::Ok) << c.name;
        std::vector<DictDefinition> definitions;
        EXPECT_EQ(connection.Define("db", "w", definitions), c.expected) << c.name;
        // Even when a first definition had begun to arrive, nothing of it may be handed out.
        EXPECT_TRUE(definitions.empty()) << c.name;
        EXPECT_FALSE(connection.IsOpen()) << c.name;
        // The connection does not reopen by itself; a later call reports NotOpen.
        EXPECT_EQ(connection.Define("db", "w", definitions), DictResult::NotOpen) << c.name;
    }
}

TEST(DictConnectionTest, OpenNeedsAServerThatGreets)
{
    DictSettings settings;
    settings.host = "127.0.0.1";
    // Nothing listens on this port, so the connection attempt itself fails.
    settings.port = FakeDictServer::UnusedPort();
    settings.connectTimeoutMs = 2000;
    DictConnection nobody(settings);
    EXPECT_EQ(nobody.Open(), DictResult::CannotConnect);
    EXPECT_FALSE(nobody.IsOpen());

    // The greeting is well formed, but its status is a refusal, so Open reports BadReply and
    // leaves the connection closed.
    FakeDictServer refusing("530 access denied\r\n", [](const std::string&) { return std::string(); });
    DictConnection refused(SettingsFor(refusing));
    EXPECT_EQ(refused.Open(), DictResult::BadReply);
    EXPECT_FALSE(refused.IsOpen());

    // This server accepts the connection and sends no greeting, so Open must end by its time-out.
    FakeDictServer silent("", [](const std::string&) { return std::string(); });
    DictConnection stalled(SettingsFor(silent));
    EXPECT_EQ(stalled.Open(), DictResult::Timeout);
}

TEST(DictConnectionTest, ParsesServerAddresses)
{
    struct Case {
        const char* address;
        bool valid;
        const char* host;
        int port;
    };
    // Without a colon the port is 2628, but a colon with nothing after it is an error and not a
    // request for that default. Ports 0 and 70000 lie outside 1 to 65535, and "26x" is not read as
    // 26.
    const Case cases[] = {
        {"localhost:2628", true, "localhost", 2628},
        {"dict.example.org", true, "dict.example.org", 2628},
        {"127.0.0.1:9999", true, "127.0.0.1", 9999},
        {"host:0", false, "", 0},
        {"host:70000", false, "", 0},
        {"host:", false, "", 0},
        {"host:26x", false, "", 0},
        {"", false, "", 0},
        {"bad host:2628", false, "", 0},
        {"host/../x:1", false, "", 0},
    };
    for (const Case& c : cases) {
        DictSettings settings;
        // A marker that shows whether a failed parse has touched the settings; it must leave the
        // host as it was.
        settings.host = "unchanged";
        EXPECT_EQ(ParseServerAddress(c.address, settings), c.valid) << c.address;
        if (c.valid) {
            EXPECT_EQ(settings.host, c.host);
            EXPECT_EQ(settings.port, c.port);
        } else {
            EXPECT_EQ(settings.host, "unchanged");
        }
    }
}
