// The network sound source against the protocol test server: the segment player opens a title
// whose sound comes from the web client, fetches a segment in the title's sound format and plays
// it on the virtual sound device; a segment the server does not have shows its message and plays
// nothing; a word's sound is asked by its word-index entry.
#include "sound/NetworkSoundDelivery.h"
#include "sound/SegmentPlayer.h"
#include "sound/SoundDecoding.h"
#include "messages/SoundMessages.h"
#include "tools/soundenc/SoundEncoder.h"

#include "QVData/CTitleListItem.h"
#include "QVData/MediaLocator.h"
#include "QVData/TitleList.h"
#include "SoundDeviceFixture.h"
#include "SoundTestUtil.h"
#include "tests/support/TempFolder.h"
#include "tests/web/WebClientFixture.h"

#include <cstring>

namespace {

// A 601 body of three whole blocks of 1017 samples.
std::vector<uint8_t> Segment601()
{
    const auto tone = soundtest::Sine(220, 9000, 22050, 3 * 1017);
    return soundenc::EncodeImaBlocks(tone.data(), tone.size());
}

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The fixture joins a test server with one title, a logged-in web client and a segment player
// whose open record names the client's window. The steps of SetUp build on each other: the server
// knows the title and the user before the login, and both windows exist before the record is sent.
class NetworkSound : public soundtest::SoundDeviceTest {
protected:
    void SetUp() override
    {
        SoundDeviceTest::SetUp();
        // The file has to be on disk before InitAppGlobals is given its folder. The short idle
        // time bounds the wait in the test whose server never answers.
        mFolder.Write("MRDT.ini", "[@WebConnect]\r\nConnectTimeoutMs=10000\r\nIdleTimeoutMs=1500\r\n");
        ASSERT_TRUE(InitAppGlobals(mFolder.Path() + "/"));
        SetEditionCode(700);
        mLevelBefore = CurrentMediaLevel;
        CurrentMediaLevel = 4;

        webtest::ServerTitle title;
        title.code = "ENF01";
        title.segmentSounds = {{0, Text(Segment601())}};
        title.wordSounds = {{9, Text(Segment601())}};
        mServer.Servlets().AddTitle(title);
        mServer.SetClasses({{"EJ", "Japanese"}});
        mServer.AddUser("ann", "pw", {"EJ"});

        mItem = mCatalog.Append(new CTitleListItem());
        mItem->SetTitleCode("ENF01");
        std::strcpy(mItem->SoundFormat, "x-qv-601");
        mItem->SoundVersion = 601;
        mItem->Sound = 1;
        ASSERT_TRUE(mClient.CreateClient(&parent));
        mClient.SetDialogs(&mDialogs);
        ASSERT_TRUE(mClient.Connect(&mCatalog, "ann", "pw", mServer.Address(), "", ""));
        ASSERT_EQ(mClient.Login(), 200);
        mClient.SetCurrentTitle(mItem);
        // The login has already made requests of its own. Dropping them lets the tests demand
        // exactly one request for one sound.
        mServer.ClearRequests();

        ASSERT_TRUE(mPlayer.CreateEx(0, "Test", "SoundWindow", 0, RECT{0, 0, 10, 10}, HWND(), 0));
        mPlayer.CreatePalettes();
        mPlayer.SetFrameWindow(parent.m_hWnd);
        // The word-sound file: item 2 is word-index entry 9.
        const std::string wordSound = mFolder.Write("ENF01.WSN", std::string("\0\0\0\0\0\0\0\0\x09\0\0\0", 12));
        mRecord.lastSegment = 5;
        mRecord.lastItem = 2;
        mRecord.mediaLevel = 4;
        mRecord.slowSoundSpeed = -100;
        mRecord.networkSound = 1;
        // The record carries a window id, not a pointer: the source reaches the client by
        // messages, so the client's window must exist by now and outlive the player's.
        mRecord.webClientWindow = mClient.GetSafeHwnd().id;
        SoundSessionBlock::SetText(mRecord.titleCode, SoundSessionBlock::kPathSize, "ENF01");
        // The 12 bytes are three little-endian entries of four bytes: 0, 0 and 9, so item 2 starts
        // at byte 8. The length is given with the literal because its first zero byte would
        // otherwise end the string.
        SoundSessionBlock::SetText(mRecord.wordSoundFile, SoundSessionBlock::kPathSize, wordSound);
        // SendMessage returns only when the player has handled the open, so the tests can read
        // soundAvailable, which the player writes back into mRecord.
        mPlayer.SendMessage(WM_SOUND_OPEN, 0, reinterpret_cast<LPARAM>(&mRecord));
    }
    void TearDown() override
    {
        // The player goes before the client whose window it was given, and the globals are freed
        // only when neither window is left.
        mPlayer.DestroyWindow();
        mClient.DestroyWindow();
        CurrentMediaLevel = mLevelBefore;
        FreeAppGlobals();
        SoundDeviceTest::TearDown();
    }
    // The length the device should receive, found by decoding the same body here. Equal lengths
    // show that nothing was lost on the way, not that the decoder itself is right. A failed
    // decoding gives 0.
    size_t ExpectedPcmBytes() const
    {
        const auto body = Segment601();
        auto wave = std::make_unique<CWave>();
        SetSoundVersionFormat(601, *wave);
        auto block = std::make_unique<BYTE[]>(body.size());
        std::memcpy(block.get(), body.data(), body.size());
        wave->AttachBuffer(std::move(block));
        wave->SetSize(static_cast<LONG>(body.size()));
        auto pcm = DecodeToPcm(*wave, WAVE_FORMAT_PCM);
        return pcm ? static_cast<size_t>(pcm->GetSampleCount()) * pcm->GetFormat().nBlockAlign : 0;
    }

    testsupport::TempFolder mFolder;
    webtest::ProtocolServer mServer;
    webtest::ScriptedDialogs mDialogs;
    webtest::TestWebClient mClient;
    TitleList mCatalog;
    CTitleListItem* mItem = nullptr;
    SegmentPlayer mPlayer;
    SoundSessionBlock mRecord{};
    // Starts at 4 because TearDown runs even when SetUp stops at a failed assertion, and then
    // needs a value to restore.
    int mLevelBefore = 4;
};

TEST_F(NetworkSound, ASegmentFromTheServerPlaysThroughTheSegmentPlayer)
{
    ASSERT_EQ(mRecord.soundAvailable, 1);
    ASSERT_NE(dynamic_cast<NetworkSoundDelivery*>(mPlayer.GetDelivery()), nullptr);
    EXPECT_EQ(mPlayer.GetDelivery()->GetSegmentVersion(), 601);
    EXPECT_EQ(mPlayer.SendMessage(WM_SOUND_PLAY_SEGMENTS_POSTED, 0, 0), 1);
    platform::AdvanceTime(1000);

    ASSERT_EQ(device.Played().size(), 1u);
    EXPECT_EQ(device.Played()[0].bytes.size(), ExpectedPcmBytes());
    const auto requests = mServer.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // rfind from position 0 can match only at the start, so the result 0 means that the request
    // begins with this line. Matching on through HTTP/1.0 also shows that no further parameter
    // follows.
    EXPECT_EQ(requests[0].rfind("GET /servlet/Sound?sku=ENF01&segmentStart=0&segmentEnd=0 HTTP/1.0\r\n", 0), 0u);
    EXPECT_NE(requests[0].find("\r\naccept: audio/x-qv-601\r\n"), std::string::npos);
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
}

TEST_F(NetworkSound, ASegmentTheServerDoesNotHaveShowsItsNumberAndPlaysNothing)
{
    // The server holds only segment 0, so 3 gets the 404. The call still returns 1; the failure
    // shows only in the box, which counts segments from 1 and so names 4.
    EXPECT_EQ(mPlayer.SendMessage(WM_SOUND_PLAY_SEGMENTS_POSTED, 3, 3), 1);
    platform::AdvanceTime(1000);
    EXPECT_TRUE(device.Played().empty());
    const auto shown = platform::MessageBoxScript::Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Error 404\nSound is not available for Segment 4");
}

// The server gone: no box with its error number here; the frame is told, once the player's call
// has ended, and says it in its own words. A reply that came cut is told without a number.
TEST_F(NetworkSound, ASegmentAskedOfAServerGoneTellsTheFrameAndShowsNoNumber)
{
    parent.watched.push_back(WM_SERVER_UNREACHABLE);
    // A server that takes the request and never answers: it is gone once the idle time passed.
    mServer.AnswerAlways(webtest::ScriptedReply::Stall());
    EXPECT_EQ(mPlayer.SendMessage(WM_SOUND_PLAY_SEGMENTS_POSTED, 0, 0), 1);
    EXPECT_TRUE(Received(WM_SERVER_UNREACHABLE).empty()) << "posted, not sent during the player's call";
    platform::AdvanceTime(1000);
    EXPECT_TRUE(device.Played().empty());
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
    EXPECT_EQ(Received(WM_SERVER_UNREACHABLE).size(), 1u);
}

TEST_F(NetworkSound, ASegmentWhoseReplyCameCutIsToldWithoutANumber)
{
    mServer.Script(webtest::ScriptedReply::Cut(10));
    EXPECT_EQ(mPlayer.SendMessage(WM_SOUND_PLAY_SEGMENTS_POSTED, 0, 0), 1);
    platform::AdvanceTime(1000);
    EXPECT_TRUE(device.Played().empty());
    const auto shown = platform::MessageBoxScript::Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Sound is not available for Segment 1.");
}

TEST_F(NetworkSound, AWordIsAskedByItsWordIndexEntry)
{
    // Item 2 is looked up in the word-sound file, and the request carries the entry found there,
    // 9, not the item. Item 5, asked further down, lies beyond the file's three entries.
    EXPECT_EQ(mPlayer.SendMessage(WM_SOUND_PLAY_WORDS, 2, 2), 1);
    platform::AdvanceTime(1000);
    ASSERT_EQ(device.Played().size(), 1u);
    EXPECT_EQ(device.Played()[0].bytes.size(), ExpectedPcmBytes());
    ASSERT_EQ(mServer.Requests().size(), 1u);
    EXPECT_EQ(mServer.Requests()[0].rfind("GET /servlet/Sound?sku=ENF01&wordSound=9&segmentEnd=0 HTTP/1.0", 0), 0u);
    // An item without an entry asks for nothing.
    EXPECT_FALSE(mPlayer.GetDelivery()->GetWordSound(5));
    EXPECT_EQ(mServer.Requests().size(), 1u);
}

TEST_F(NetworkSound, WithoutAWebClientOrWordSoundFileTheTitleHasNoSound)
{
    NetworkSoundDelivery delivery;
    SoundMediaPart media;
    EXPECT_FALSE(delivery.OpenMedia(&media));
    media.webClientWindow = mClient.GetSafeHwnd();
    media.titleCode = "ENF01";
    media.wordSoundPath = mFolder.Path() + "/missing.WSN";
    // The client's window is valid this time; the missing file alone makes the open fail.
    EXPECT_FALSE(delivery.OpenMedia(&media));
    EXPECT_EQ(delivery.GetWordVersion(), 601);
}

// A web client that hands bytes over whatever its answer, to see that the source keeps only
// those of a 200.
class HandingClient : public CWnd {
public:
    // The bytes arrive in a nested WM_SOUND_DATA_READY before this call returns its answer. The
    // source therefore holds them before it can know the status, and has to decide afterwards
    // whether to keep them.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_WEB_GET_AUDIO_KIND) {
            *reinterpret_cast<int32_t*>(wParam) = 601;
            return 200;
        }
        if (message != WM_WEB_GET_WORD_SOUND && message != WM_WEB_GET_SEGMENT_SOUND)
            return CWnd::WindowProc(message, wParam, lParam);
        asked.push_back({"web", message, wParam, lParam});
        auto* bytes = new BYTE[4]{1, 2, 3, 4};
        // A result of 1 means that the receiver has taken over the buffer; with any other result
        // it still belongs to this side and is deleted here. The 4 is the length in bytes.
        if (::SendMessage(soundWindow, WM_SOUND_DATA_READY, 4, reinterpret_cast<LPARAM>(bytes)) != 1)
            delete[] bytes;
        return answer;
    }
    HWND soundWindow;
    LRESULT answer = 200;
    std::vector<testsupport::Sent> asked;
};

// Drives the source directly, without player or server. The delivery's window must exist before
// the client is told where to hand its bytes.
class SoundSource : public soundtest::SoundDeviceTest {
protected:
    void SetUp() override
    {
        SoundDeviceTest::SetUp();
        ASSERT_TRUE(mClient.CreateMessageOnly("web"));
        ASSERT_TRUE(mDelivery.CreateDelivery(&parent));
        mClient.soundWindow = mDelivery.GetSafeHwnd();
        mMedia.webClientWindow = mClient.GetSafeHwnd();
        mMedia.titleCode = "ENF01";
        mMedia.wordSoundPath = mFolder.Write("ENF01.WSN", std::string("\x05\0\0\0", 4));
        ASSERT_TRUE(mDelivery.OpenMedia(&mMedia));
    }
    void TearDown() override
    {
        mDelivery.DestroyWindow();
        mClient.DestroyWindow();
        SoundDeviceTest::TearDown();
    }

    testsupport::TempFolder mFolder;
    HandingClient mClient;
    NetworkSoundDelivery mDelivery;
    SoundMediaPart mMedia;
};

TEST_F(SoundSource, BytesThatCameWithAnAnswerOtherThan200AreDropped)
{
    EXPECT_EQ(mDelivery.GetWordVersion(), 601);
    EXPECT_EQ(mDelivery.GetSegmentVersion(), 601);
    SoundBytes word = mDelivery.GetWordSound(0);
    ASSERT_TRUE(word);
    EXPECT_EQ(word.length, 4);
    EXPECT_EQ(word.data[3], 4);
    ASSERT_EQ(mClient.asked.size(), 1u);
    EXPECT_EQ(mClient.asked[0].lParam, 5) << "the word's entry in the word-sound file";

    mClient.answer = 404;
    // The client hands over the same four bytes as before, so an empty result can only mean that
    // the source dropped them because of the 404.
    EXPECT_FALSE(mDelivery.GetWordSound(0));
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty()) << "a word has no message";
    EXPECT_FALSE(mDelivery.GetSegmentSound(6, 6));
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, "Error 404\nSound is not available for Segment 7");
    EXPECT_EQ(mClient.asked.back().message, WM_WEB_GET_SEGMENT_SOUND);
    EXPECT_EQ(mClient.asked.back().wParam, 6u);
    EXPECT_EQ(mClient.asked.back().lParam, 6);

    mClient.answer = 200;
    EXPECT_TRUE(mDelivery.GetSegmentSound(6, 6));
    // Both say yes for 99, although the word-sound file has a single entry: these calls do not
    // tell what exists, and a missing sound shows only when it is fetched.
    EXPECT_TRUE(mDelivery.HasWordSound(99));
    EXPECT_TRUE(mDelivery.HasSegmentSound(99));
}

}  // namespace
