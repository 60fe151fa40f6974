// The segment player on writer-made sound sets and the virtual sound device: single segments and
// runs, word runs with their pauses, runs that meet a piece without sound, stopping, slow sound,
// titles without sound and the recording format chosen by the sound version.
#include "sound/SegmentPlayer.h"
#include "messages/SoundMessages.h"
#include "tools/soundset/SoundSetWriter.h"

#include "SoundDeviceFixture.h"
#include "tests/support/TempFolder.h"

#include <cmath>
#include <fstream>

namespace {

using soundset::SoundSet;

// Version-301 chunks: signed 8-bit samples at 22050 Hz, an even number of them (a chunk is read
// into a buffer of even length). A tone, so that slow sound finds a pitch.
std::vector<uint8_t> Tone(int ms, double hz = 110.0)
{
    std::vector<uint8_t> b(static_cast<size_t>(22050 * ms / 1000 + 1) & ~size_t{1});
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<uint8_t>(static_cast<int8_t>(std::lround(90.0 * std::sin(2 * M_PI * hz * i / 22050.0))));
    return b;
}

class Player : public soundtest::SoundDeviceTest {
protected:
    void SetUp() override
    {
        SoundDeviceTest::SetUp();
        parent.watched = {WM_SOUND_PLAY_DONE, WM_COMMAND, WM_SOUND_NEXT_WORD, WM_ADVANCE_SEGMENT};
        parent.onMessage = [this](UINT message, WPARAM, LPARAM lParam) {
            if (message == WM_ADVANCE_SEGMENT)
                parent.answers[WM_ADVANCE_SEGMENT] = lParam;  // the segment just started becomes current
            if (message == WM_SOUND_NEXT_WORD) {
                const LRESULT next = nextWords.empty() ? -1 : nextWords.front();
                if (!nextWords.empty())
                    nextWords.erase(nextWords.begin());
                parent.answers[WM_SOUND_NEXT_WORD] = next;
            }
        };
        ASSERT_TRUE(player.CreateEx(0, "Test", "SoundWindow", 0, RECT{0, 0, 10, 10}, HWND(), 0));
        player.CreatePalettes();
        player.SetFrameWindow(parent.m_hWnd);
    }
    void TearDown() override
    {
        player.DestroyWindow();
        SoundDeviceTest::TearDown();
    }

    void Open(const SoundSet& set, int lastSegment, int lastItem)
    {
        const auto paths = soundset::WriteSoundSet(set, dir.Path(), "FE01DEMO");
        record.lastSegment = lastSegment;
        record.lastItem = lastItem;
        record.mediaLevel = 1;
        record.timeBetweenWords = 35;
        record.slowSoundSpeed = -100;
        record.nextWordMessage = WM_SOUND_NEXT_WORD;
        record.advanceSegmentMessage = WM_ADVANCE_SEGMENT;
        soundtest::UseSoundSet(record, paths);
        player.SendMessage(WM_SOUND_OPEN, 0, reinterpret_cast<LPARAM>(&record));
    }

    size_t Count(UINT message) const { return Received(message).size(); }
    size_t Commands(UINT id) const
    {
        size_t n = 0;
        for (const auto& s : Received(WM_COMMAND))
            n += s.wParam == id;
        return n;
    }

    testsupport::TempFolder dir;
    SoundSessionBlock record{};
    SegmentPlayer player;
    std::vector<LRESULT> nextWords;
};

SoundSet Segments(const std::vector<int>& lengthsMs)
{
    SoundSet set = SoundSet::OfVersion(301);
    for (int ms : lengthsMs)
        set.AddSegment(ms ? Tone(ms) : std::vector<uint8_t>{});
    return set;
}

TEST_F(Player, ARangeIsClippedToTheTitleAndAnEmptyRangePlaysNothing)
{
    Open(Segments({100, 100, 100}), 2, 0);
    ASSERT_EQ(record.soundAvailable, 1);
    EXPECT_EQ(player.SendMessage(WM_SOUND_PLAY_SEGMENTS_POSTED, 5, 3), 0);
    EXPECT_TRUE(device.Played().empty());

    EXPECT_EQ(player.SendMessage(WM_SOUND_PLAY_SEGMENTS_POSTED, static_cast<WPARAM>(-2), 0), 1);
    EXPECT_EQ(player.GetPlayMode(), SegmentPlayer::kSingleSegment);
    platform::AdvanceTime(1000);
    ASSERT_EQ(device.Played().size(), 1u);
    EXPECT_EQ(device.Played()[0].bytes.size(), Tone(100).size());
    EXPECT_EQ(Count(WM_SOUND_PLAY_DONE), 1u);
    EXPECT_EQ(player.GetPlayMode(), SegmentPlayer::kIdle);
    EXPECT_EQ(player.GetCurrentSegment(), 0);
}

TEST_F(Player, ASegmentRunPlaysEachSegmentInTurnAndAdvancesTheFrame)
{
    Open(Segments({200, 400, 600}), 2, 0);
    EXPECT_EQ(player.SendMessage(WM_SOUND_PLAY_SEGMENTS_POSTED, 0, 9), 1);
    platform::AdvanceTime(3000);
    ASSERT_EQ(device.Played().size(), 3u);
    EXPECT_EQ(device.Played()[1].startMs - device.Played()[0].startMs, 200u);  // no gap between segments
    EXPECT_EQ(device.Played()[2].bytes.size(), Tone(600).size());
    const auto advanced = Received(WM_ADVANCE_SEGMENT);
    ASSERT_EQ(advanced.size(), 2u);
    EXPECT_EQ(advanced[0].lParam, 1);
    EXPECT_EQ(advanced[1].lParam, 2);
    EXPECT_EQ(Count(WM_SOUND_PLAY_DONE), 1u);
    EXPECT_EQ(player.GetPlayMode(), SegmentPlayer::kIdle);
}

TEST_F(Player, ARequestDuringARunStopsItAndAnswers0)
{
    Open(Segments({500, 500, 500}), 2, 0);
    player.SendMessage(WM_SOUND_PLAY_SEGMENTS_POSTED, 0, 2);
    platform::AdvanceTime(200);
    EXPECT_EQ(player.SendMessage(WM_SOUND_PLAY_SEGMENTS_POSTED, 1, 1), 0);
    EXPECT_EQ(Commands(ID_SOUND_STOPPED), 1u);
    EXPECT_EQ(GetSoundDeviceState(), 0);
    EXPECT_EQ(player.GetPlayMode(), SegmentPlayer::kIdle);
    platform::AdvanceTime(3000);
    EXPECT_EQ(device.Played().size(), 1u);
}

TEST_F(Player, ASegmentRunEndsAtASegmentWithoutSound)
{
    Open(Segments({100, 0, 100}), 2, 0);
    player.SendMessage(WM_SOUND_PLAY_SEGMENTS_POSTED, 0, 2);
    platform::AdvanceTime(1000);
    EXPECT_EQ(device.Played().size(), 1u);
    EXPECT_EQ(Count(WM_SOUND_PLAY_DONE), 1u);
    EXPECT_EQ(player.GetPlayMode(), SegmentPlayer::kIdle);
    EXPECT_EQ(platform::Scheduler::NextDue(), UINT64_MAX);  // nothing left waiting
}

SoundSet Words(const std::vector<int>& lengthsMs)
{
    SoundSet set = SoundSet::OfVersion(301);
    set.AddSegment(Tone(100));
    for (int ms : lengthsMs)
        set.wordSoundEntries.push_back(set.AddWord(ms ? Tone(ms) : std::vector<uint8_t>(4)));
    return set;
}

TEST_F(Player, TheWordSpacingPause)
{
    struct Case {
        int wordMs;
        uint64_t pauseMs;
    };
    // 2 x trunc(35 x 800 / 35 + 300) and 2 x trunc(1205 + 300).
    for (const Case& c : {Case{400, 2200}, Case{1200, 3010}}) {
        device.ClearPlayed();
        Open(Words({c.wordMs, c.wordMs}), 0, 9);
        nextWords = {1};
        player.SendMessage(WM_SOUND_PLAY_WORDS, 0, 1);
        platform::AdvanceTime(20000);
        ASSERT_EQ(device.Played().size(), 2u) << c.wordMs;
        EXPECT_EQ(device.Played()[1].startMs - device.Played()[0].startMs, c.wordMs + c.pauseMs) << c.wordMs;
    }
}

TEST_F(Player, AWordRunSkipsWordsWithoutSoundAndEndsAboveItsRange)
{
    Open(Words({100, 0, 100, 100}), 0, 9);
    nextWords = {1, 2, 3};  // word 1 has no sound; word 3 is above the range 0 .. 2
    player.SendMessage(WM_SOUND_PLAY_WORDS, 0, 2);
    platform::AdvanceTime(20000);
    ASSERT_EQ(device.Played().size(), 2u);
    EXPECT_EQ(player.GetCurrentWord(), 2);
    EXPECT_EQ(player.GetPlayMode(), SegmentPlayer::kIdle);
    EXPECT_GE(Count(WM_SOUND_PLAY_DONE), 1u);
    EXPECT_EQ(platform::Scheduler::NextDue(), UINT64_MAX);
}

TEST_F(Player, AWordRunEndsAtAWordWhoseSoundCannotBeRead)
{
    SoundSet set = Words({100, 100});
    // Word 1's header is damaged: it has sound by its index but none can be read. As the title's
    // last word it would also end the run by itself.
    set.data[set.wordIndex[1].offset - 5] = 'x';
    for (int lastItem : {9, 1}) {
        SCOPED_TRACE(lastItem);
        device.ClearPlayed();
        const size_t done = Received(WM_SOUND_PLAY_DONE).size();
        Open(set, 0, lastItem);
        nextWords = {1};
        player.SendMessage(WM_SOUND_PLAY_WORDS, 0, 1);
        platform::AdvanceTime(20000);
        EXPECT_EQ(device.Played().size(), 1u);
        EXPECT_EQ(player.GetPlayMode(), SegmentPlayer::kIdle);
        EXPECT_EQ(Received(WM_SOUND_PLAY_DONE).size(), done + 1);  // the run's end
        EXPECT_EQ(platform::Scheduler::NextDue(), UINT64_MAX);
        // Nothing is left running: the next request plays.
        player.SendMessage(WM_SOUND_PLAY_WORDS, 0, 0);
        platform::AdvanceTime(1000);
        EXPECT_EQ(device.Played().size(), 2u);
    }
}

TEST_F(Player, AWordOfTheSameSoundEntryReplaysTheWaveHeld)
{
    SoundSet set = Words({200, 200});
    set.wordSoundEntries = {0, 1, 0};  // items 0 and 2 share entry 0
    Open(set, 0, 2);
    player.SendMessage(WM_SOUND_PLAY_WORDS, 0, 0);
    platform::AdvanceTime(1000);
    ASSERT_EQ(device.Played().size(), 1u);

    // The data file changes under the player: only a word read again would show it.
    {
        std::fstream data(std::string(record.soundPath1), std::ios::in | std::ios::out | std::ios::binary);
        data.seekp(set.wordIndex[0].offset);
        const std::string changed(Tone(200).size(), '\x11');
        data.write(changed.data(), static_cast<std::streamsize>(changed.size()));
    }
    player.SendMessage(WM_SOUND_PLAY_WORDS, 2, 2);  // the same entry: replayed
    platform::AdvanceTime(1000);
    ASSERT_EQ(device.Played().size(), 2u);
    EXPECT_EQ(device.Played()[1].bytes, device.Played()[0].bytes);

    player.SendMessage(WM_SOUND_PLAY_WORDS, 1, 1);  // another entry
    platform::AdvanceTime(1000);
    player.SendMessage(WM_SOUND_PLAY_WORDS, 0, 0);  // entry 0 again, after another word: read again
    platform::AdvanceTime(1000);
    ASSERT_EQ(device.Played().size(), 4u);
    EXPECT_EQ(device.Played()[3].bytes.front(), 0x11 ^ 0x80);  // the changed bytes, made unsigned
}

TEST_F(Player, SlowSoundPlaysTheStretchedCopyAndKeepsIt)
{
    Open(Segments({1000}), 0, 0);
    parent.answers[WM_SOUND_QUERY_SLOW] = 1;
    player.SendMessage(WM_SOUND_PLAY_SEGMENTS_POSTED, 0, 0);
    const CWave* slow = player.Objects().slow->GetWave();
    ASSERT_NE(slow, nullptr);
    EXPECT_EQ(player.Objects().slowFactor, -100);
    platform::AdvanceTime(5000);
    ASSERT_EQ(device.Played().size(), 1u);
    EXPECT_GT(device.Played()[0].bytes.size(), Tone(1000).size() * 3 / 2);  // about twice as long

    // The same segment again: the wave still held is replayed, the slow copy reused.
    player.SendMessage(WM_SOUND_PLAY_SEGMENTS_POSTED, 0, 0);
    EXPECT_EQ(player.Objects().slow->GetWave(), slow);
    platform::AdvanceTime(5000);
    EXPECT_EQ(device.Played().size(), 2u);
}

TEST_F(Player, ATitleWithoutSound)
{
    record.mediaLevel = 0;
    player.SendMessage(WM_SOUND_OPEN, 0, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(record.soundAvailable, 0);
    EXPECT_EQ(player.SendMessage(WM_SOUND_PLAY_SEGMENTS_POSTED, 0, 0), -1);
    EXPECT_EQ(player.SendMessage(WM_SOUND_HAS_WORD_SOUND, 0, 3), 1);
    EXPECT_EQ(player.SendMessage(WM_SOUND_HAS_SEGMENT_SOUND, 0, 3), 1);

    SegmentPlayer bare;
    ASSERT_TRUE(bare.CreateMessageOnly());
    EXPECT_EQ(bare.SendMessage(WM_SOUND_PLAY_SEGMENTS_POSTED, 0, 0), 0);
    EXPECT_EQ(bare.SendMessage(WM_SOUND_HAS_WORD_SOUND, 0, 3), 0);
}

TEST_F(Player, TheRecordingFormatFollowsTheSoundVersion)
{
    struct Case {
        int version;
        int type;
    };
    for (const Case& c : {Case{602, 1}, Case{601, 3}, Case{501, 3}, Case{401, 2}, Case{301, 2}}) {
        Open(SoundSet::OfVersion(c.version), 0, 0);
        EXPECT_EQ(player.Objects().learner->GetRecordingFormatType(), c.type) << c.version;
        EXPECT_EQ(player.SendMessage(WM_SOUND_GET_VERSION), c.version);
    }
    // A device without the preferred format: the next in the fixed order.
    device.SetInputDevices({WAVE_FORMAT_4M08});
    Open(SoundSet::OfVersion(602), 0, 0);
    EXPECT_EQ(player.Objects().learner->GetRecordingFormatType(), 4);
}

TEST_F(Player, TheStopCommandStopsAndTellsTheFrame)
{
    Open(Segments({500}), 0, 0);
    player.SendMessage(WM_SOUND_PLAY_SEGMENTS_POSTED, 0, 0);
    EXPECT_EQ(player.SendMessage(WM_SOUND_IS_PLAYING), 1);
    player.SendMessage(WM_COMMAND, ID_SOUND_STOP, 0);
    EXPECT_EQ(player.SendMessage(WM_SOUND_IS_PLAYING), 0);
    EXPECT_EQ(Commands(ID_SOUND_STOPPED), 1u);
    EXPECT_TRUE(device.Played()[0].reset);
}

}  // namespace
