// Sound and movies from the server through the web client: the media level's say over each
// request, the request lines and headers, the hand-over of a sound reply to the sound window, the
// movies stored in "TempMedia\" and the pruning of that folder when the disk runs short.
#include "tests/web/ServerTitleFixture.h"

#include "platform/fs/FileSystem.h"
#include "messages/SoundMessages.h"
#include "messages/WebMessages.h"

#include <deque>
#include <memory>

namespace {

using webtest::ScriptedReply;
namespace fs = std::filesystem;

// A sound window that takes the delivered buffers over, as the network sound source does.
class SoundSink : public CWnd {
public:
    // The message carries the buffer in lParam and its length in wParam. Returning 1 tells the
    // client that the buffer has been taken over, so the client must not free it as well.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_SOUND_DATA_READY)
            return CWnd::WindowProc(message, wParam, lParam);
        // Owned before anything else happens, so the buffer is freed even if storing the copy
        // throws.
        std::unique_ptr<BYTE[]> buffer(reinterpret_cast<BYTE*>(lParam));
        delivered.emplace_back(reinterpret_cast<const char*>(buffer.get()), static_cast<size_t>(wParam));
        return 1;
    }
    std::vector<std::string> delivered;
};

// One title with a few sounds and movies, whose contents name their own kind and number, so a
// wrong choice shows in the bytes. The free disk space is scripted through mFreeUnits.
class MediaTest : public webtest::ServerTitleTest {
protected:
    void SetUp() override
    {
        ServerTitleTest::SetUp();
        webtest::ServerTitle title;
        title.code = "ENF01";
        title.wordSounds = {{7, "word7"}};
        title.segmentSounds = {{3, "three;"}};
        title.movies = {{"n7", "normal7"}, {"s7", "small7"}, {"p7", "poster7"}, {"f12", "frame12"}};
        mServer.Servlets().AddTitle(title);
        ASSERT_TRUE(mSink.CreateMessageOnly("sink"));
        // The client learns the window by its handle, so the sink has to be created first.
        EXPECT_EQ(Send(WM_WEB_SET_SOUND_WINDOW, 0, static_cast<LPARAM>(mSink.GetSafeHwnd().id)), 1);
        platform::SetDiskSpaceProvider([this](const std::string&, platform::DiskSpace& answer) {
            // Each question uses up one entry, but the last one stays and answers all later
            // questions. With {19, 19, 21} the answers are 19, 19, 21, 21 and so on. The queue
            // must never be empty, since back() would then be undefined.
            const int units = mFreeUnits.size() > 1 ? mFreeUnits.front() : mFreeUnits.back();
            if (mFreeUnits.size() > 1)
                mFreeUnits.pop_front();
            answer.freeToCaller = 1024000ull * static_cast<uint64_t>(units);
            answer.total = answer.totalFree = answer.freeToCaller;
            return true;
        });
    }
    void TearDown() override
    {
        // The provider holds a pointer to this fixture, so it is removed before the fixture goes
        // away.
        platform::SetDiskSpaceProvider({});
        mSink.DestroyWindow();
        ServerTitleTest::TearDown();
    }
    // A file of TempMedia written `age` seconds before the others.
    void Cached(const std::string& name, int age)
    {
        mFolder.Write("TempMedia/" + name, name);
        // The time is set by hand because files written one after another could get nearly equal
        // times, and pruning goes by age.
        fs::last_write_time(TempMedia(name), fs::file_time_type::clock::now() - std::chrono::seconds(age));
    }

    SoundSink mSink;
    std::deque<int> mFreeUnits{100};
};

// Without a request only the result is checked. With a request but no file, the folder must stay
// empty.
struct MovieCase {
    int level;
    char letter;
    LRESULT result;
    const char* request;  // nullptr: none is made
    const char* file;
    const char* bytes;
};

TEST_F(MediaTest, TheMediaLevelAndTheLetterChooseTheMovieAndItsFile)
{
    // The level can change the letter asked for: at level 3 an n becomes the small movie, stored
    // as s, ENF01, 7 and .MOV, while levels 2 and 4 keep the letter. Levels 0 and 1 give 0 and an
    // unknown letter gives 400, all without a request.
    const std::vector<MovieCase> cases = {
        {3, 'n', 200, "/servlet/Video?sku=ENF01&segment=7&small", "sENF017.MOV", "small7"},
        {2, 'n', 200, "/servlet/Video?sku=ENF01&segment=7", "nENF017.MOV", "normal7"},
        {4, 'p', 200, "/servlet/Video?sku=ENF01&segment=7&poster", "pENF017.MOV", "poster7"},
        {3, 'f', 404, "/servlet/Video?sku=ENF01&frame=7", nullptr, nullptr},  // the server has none
        {1, 'n', 0, nullptr, nullptr, nullptr},
        {0, 'n', 0, nullptr, nullptr, nullptr},
        {4, 'x', 400, nullptr, nullptr, nullptr},
    };
    for (const MovieCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + c.letter);
        mServer.ClearRequests();
        // Emptied in each round, so a file found below was stored by this request and not by an
        // earlier one.
        mClient->EmptyTempMedia();
        CurrentMediaLevel = c.level;
        const LRESULT result = Send(WM_WEB_GET_MOVIE, static_cast<WPARAM>(c.letter), 7);
        if (!c.request) {
            EXPECT_EQ(result, c.result);
            EXPECT_TRUE(mServer.Requests().empty());
            continue;
        }
        EXPECT_EQ(RequestLines(mServer), std::vector<std::string>{Line(c.request)});
        EXPECT_EQ(result, c.result);
        if (!c.file) {
            EXPECT_TRUE(fs::is_empty(mFolder / "TempMedia")) << "a failed movie stores nothing";
            continue;
        }
        EXPECT_EQ(mFolder.Read(std::string("TempMedia/") + c.file), c.bytes);
    }
    EXPECT_EQ(mClient->GetVideoTitleCode(), "ENF01");
}

TEST_F(MediaTest, PruningDeletesTheOldestMoviesUntilEnoughIsFree)
{
    // The two files that are not movies are the oldest of all, so they would go first if pruning
    // looked at age without the name pattern.
    Cached("fENF011.MOV", 400);
    Cached("nENF012.MOV", 300);
    Cached("Intro.txt", 500);
    Cached("L.DOD", 500);
    Cached("sENF013.MOV", 200);
    Cached("pENF014.MOV", 100);
    const std::string pattern = mClient->TempMediaFolder() + "*.MOV";

    // Exactly the wanted amount is enough: 20 free for 20 wanted deletes nothing.
    mFreeUnits = {20};
    EXPECT_TRUE(mClient->PruneTempMedia(pattern, 20));
    for (const char* name : {"fENF011.MOV", "nENF012.MOV", "sENF013.MOV", "pENF014.MOV"})
        EXPECT_TRUE(InTempMedia(name)) << name;

    // The first 19 costs the movie aged 400 seconds and the second 19 the one aged 300. Then 21 is
    // enough, so the two youngest stay.
    mFreeUnits = {19, 19, 21};
    EXPECT_TRUE(mClient->PruneTempMedia(pattern, 20));
    EXPECT_FALSE(InTempMedia("fENF011.MOV"));
    EXPECT_FALSE(InTempMedia("nENF012.MOV"));
    EXPECT_TRUE(InTempMedia("sENF013.MOV"));
    EXPECT_TRUE(InTempMedia("pENF014.MOV"));
    EXPECT_TRUE(InTempMedia("Intro.txt"));
    EXPECT_TRUE(InTempMedia("L.DOD"));

    // A disk that stays full loses every movie, and the new one is still stored.
    mFreeUnits = {1};
    CurrentMediaLevel = 4;
    EXPECT_EQ(Send(WM_WEB_GET_MOVIE, 'n', 7), 200);
    EXPECT_EQ(mFolder.Read("TempMedia/nENF017.MOV"), "normal7");
    EXPECT_FALSE(InTempMedia("sENF013.MOV"));
    EXPECT_FALSE(InTempMedia("pENF014.MOV"));
    EXPECT_TRUE(InTempMedia("Intro.txt"));
}

TEST_F(MediaTest, FreeSpaceIsCountedInRoundedUnitsOfTheProgramFolderDisk)
{
    std::string asked;
    // A unit is 1024000 bytes and half of one rounds up: 20 units and 511999 bytes count as 20,
    // one byte more as 21.
    for (const auto& [bytes, units] : std::vector<std::pair<uint64_t, int>>{
             {0, 0}, {511999, 0}, {512000, 1}, {1024000ull * 20 + 511999, 20}, {1024000ull * 20 + 512000, 21}}) {
        // The copy bytes = bytes is needed because C++17 does not let a lambda capture a
        // structured binding by its plain name.
        platform::SetDiskSpaceProvider([&asked, bytes = bytes](const std::string& path, platform::DiskSpace& answer) {
            asked = path;
            answer.freeToCaller = bytes;
            return true;
        });
        EXPECT_EQ(mClient->GetFreeDiskMegabytes(), units) << bytes;
    }
    EXPECT_EQ(fs::path(asked), fs::path(mFolder.Path() + "/"));
    // A query that fails counts as no free space and not as an error.
    platform::SetDiskSpaceProvider([](const std::string&, platform::DiskSpace&) { return false; });
    EXPECT_EQ(mClient->GetFreeDiskMegabytes(), 0);
}

TEST_F(MediaTest, ASoundReplyGoesToTheSoundWindowWithTheTitlesAcceptHeader)
{
    // A word sound takes the word in lParam, and its wParam of 0 appears as segmentEnd. A segment
    // sound takes the first segment in wParam and the last in lParam.
    EXPECT_EQ(Send(WM_WEB_GET_WORD_SOUND, 0, 7), 200);
    EXPECT_EQ(Send(WM_WEB_GET_SEGMENT_SOUND, 3, 3), 200);
    EXPECT_EQ(mSink.delivered, (std::vector<std::string>{"word7", "three;"}));
    EXPECT_EQ(RequestLines(mServer), (std::vector<std::string>{
                                         Line("/servlet/Sound?sku=ENF01&wordSound=7&segmentEnd=0"),
                                         Line("/servlet/Sound?sku=ENF01&segmentStart=3&segmentEnd=3"),
                                     }));
    // The search text runs across the line ends, so it also fixes that Cookie follows directly
    // after accept.
    EXPECT_NE(LastRequest().find("\r\naccept: audio/x-qv-601\r\nCookie: "), std::string::npos);

    // A failed request hands nothing over.
    EXPECT_EQ(Send(WM_WEB_GET_SEGMENT_SOUND, 4, 4), 404);
    EXPECT_EQ(Send(WM_WEB_GET_WORD_SOUND, 0, 8), 404);
    EXPECT_EQ(mSink.delivered.size(), 2u);
}

// Neither call reaches the server, yet the word sound returns 0 and the segment sound 200, so a
// 200 there does not prove that a sound was delivered.
TEST_F(MediaTest, WithoutMediaNoSoundIsAskedFor)
{
    CurrentMediaLevel = 0;
    EXPECT_EQ(Send(WM_WEB_GET_WORD_SOUND, 0, 7), 0);
    EXPECT_EQ(Send(WM_WEB_GET_SEGMENT_SOUND, 3, 3), 200);
    EXPECT_TRUE(mServer.Requests().empty());
    EXPECT_TRUE(mSink.delivered.empty());
}

// The version is written through the pointer in wParam even when the title has no sound. Then the
// result is 0, but version still becomes 401.
TEST_F(MediaTest, TheAudioKindIsTheTitlesSoundVersion)
{
    int version = 0;
    EXPECT_EQ(Send(WM_WEB_GET_AUDIO_KIND, reinterpret_cast<WPARAM>(&version)), 200);
    EXPECT_EQ(version, 601);
    mItem->Sound = 0;
    mItem->SoundVersion = 401;
    EXPECT_EQ(Send(WM_WEB_GET_AUDIO_KIND, reinterpret_cast<WPARAM>(&version)), 0);
    EXPECT_EQ(version, 401);
    EXPECT_TRUE(mServer.Requests().empty());
}

TEST_F(MediaTest, ABufferNobodyTakesIsFreedByTheClient)
{
    // A window that does not handle the message: the leak checker would see the buffer otherwise.
    EXPECT_EQ(Send(WM_WEB_SET_SOUND_WINDOW, 0, static_cast<LPARAM>(mParent.GetSafeHwnd().id)), 1);
    EXPECT_EQ(Send(WM_WEB_GET_WORD_SOUND, 0, 7), 200);
    // A further request after the buffer was refused shows that the client goes on working. The
    // title code travels as a pointer in lParam.
    EXPECT_EQ(Send(WM_WEB_PREPARE_VIDEO, 0, reinterpret_cast<LPARAM>("ENF01")), 200);
    EXPECT_EQ(RequestLines(mServer).back(), Line("/servlet/Video?sku=ENF01&prepare"));
}

}  // namespace
