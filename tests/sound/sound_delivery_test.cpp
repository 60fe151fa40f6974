// Local sound delivery on writer-made sound sets: versions, has-sound scaling, the version-301
// chunk header, odd chunks, empty and out-of-range requests, missing files and the CD question.
#include "sound/SoundDelivery.h"
#include "messages/SoundMessages.h"
#include "tools/soundset/SoundSetWriter.h"

#include "SoundDeviceFixture.h"
#include "tests/support/TempFolder.h"

#include <numeric>

namespace {

using soundset::SoundSet;

// Counts up from first and wraps after 255, so a byte's value tells which position in the chunk it
// came from.
std::vector<uint8_t> Bytes(size_t n, uint8_t first = 0)
{
    std::vector<uint8_t> b(n);
    std::iota(b.begin(), b.end(), first);
    return b;
}

// Opens sound sets written to a temporary folder and listens at two windows. The parent doubles as
// the delivery's target and hears that the medium is missing; the locator is the window asked to
// find it, and keeps a log of its own so that the two kinds of message can be counted apart.
class Delivery : public soundtest::SoundDeviceTest {
protected:
    void SetUp() override
    {
        SoundDeviceTest::SetUp();
        parent.watched = {WM_SOUND_MEDIA_MISSING, WM_LOCATE_MEDIA};
        ASSERT_TRUE(locator.CreateMessageOnly());
        locator.name = "locator";
        locator.log = &log;
        locator.watched = {WM_LOCATE_MEDIA};
        ASSERT_TRUE(delivery.CreateDelivery(&parent));
        delivery.SetTargetWindow(parent.m_hWnd);
    }

    // Can be called several times in one test: the title code stays the same, and the set opened
    // last is the one the delivery answers from.
    bool Open(const SoundSet& set)
    {
        const auto paths = soundset::WriteSoundSet(set, dir.Path(), "FE01DEMO");
        media.mediaLocatorWindow = locator.m_hWnd;
        media.titleCode = "FE01DEMO";
        soundtest::UseSoundSet(media, paths);
        return delivery.OpenMedia(&media);
    }

    testsupport::TempFolder dir;
    testsupport::RecordingWnd locator;
    std::vector<testsupport::Sent> log;
    // Declared before the delivery, which is given its address, so it is destroyed after it.
    SoundMediaPart media;
    LocalSoundDelivery delivery;
};

TEST_F(Delivery, IsAHiddenChildWithItsId)
{
    EXPECT_EQ(delivery.GetParent(), &parent);
    EXPECT_EQ(delivery.GetDlgCtrlID(), 3001);
    EXPECT_EQ(delivery.GetWindowTextString(), "SoundDelivery");
    EXPECT_FALSE(delivery.IsWindowVisible());
}

// Segment versions below 400 are reported as 301, even for the text 0000, while the word version
// keeps the number as written: 0399 gives 301 for segments and 399 for words.
TEST_F(Delivery, TheSegmentVersionBelow400Is301)
{
    struct Case {
        const char* text;
        int segmentVersion;
    };
    for (const Case& c : {Case{"0301", 301}, Case{"0399", 301}, Case{"0000", 301}, Case{"0401", 401}, Case{"0501", 501},
                          Case{"0601", 601}, Case{"0602", 602}}) {
        SoundSet set;
        set.wordVersionText = c.text;
        set.segmentVersionText = c.text;
        ASSERT_TRUE(Open(set)) << c.text;
        EXPECT_EQ(delivery.GetSegmentVersion(), c.segmentVersion) << c.text;
        // atoi reads decimal whatever the leading zeros, so 0301 is 301 and not an octal number.
        EXPECT_EQ(delivery.GetWordVersion(), std::atoi(c.text)) << c.text;
        EXPECT_TRUE(delivery.IsOpen());
    }
}

// The index length is doubled and divided by 160 for version 401 and by 220 for version 601. A
// word has sound at 5 but not at 4, a segment at 52 but not at 50, so very short chunks count as
// silence.
TEST_F(Delivery, HasSoundScalesByTheSegmentVersion)
{
    SoundSet v401 = SoundSet::OfVersion(401);
    v401.wordSoundEntries = {v401.AddWord(Bytes(400)), v401.AddWord(Bytes(320))};
    ASSERT_TRUE(Open(v401));
    EXPECT_TRUE(delivery.HasWordSound(0));   // 400 x 2 / 160 = 5
    EXPECT_FALSE(delivery.HasWordSound(1));  // 320 x 2 / 160 = 4

    SoundSet v601 = SoundSet::OfVersion(601);
    v601.AddSegment(Bytes(5500));
    v601.AddSegment(Bytes(5700));
    ASSERT_TRUE(Open(v601));
    EXPECT_FALSE(delivery.HasSegmentSound(0));  // 5500 x 2 / 220 = 50
    EXPECT_TRUE(delivery.HasSegmentSound(1));   // 5700 x 2 / 220 = 51.8, rounded to 52
    EXPECT_FALSE(delivery.HasSegmentSound(2));  // past the index
    EXPECT_FALSE(delivery.HasSegmentSound(-1));
    EXPECT_FALSE(delivery.HasWordSound(0));  // no word-sound entry
}

// The header is the 20 digits just before the chunk: ten for an extra offset and ten for the
// length. For offset 1000 it sits at 980 and says 4 and 500, so the sound is bytes 1004 to 1503.
// The length 0 in the index plays no part.
TEST_F(Delivery, AVersion301WordTakesOffsetAndLengthFromItsHeader)
{
    SoundSet set = SoundSet::OfVersion(301);
    set.data = Bytes(1600);
    const std::string header = "0000000004"
                               "0000000500";
    std::copy(header.begin(), header.end(), set.data.begin() + 980);
    set.wordIndex = {{1000, 0}};
    set.wordSoundEntries = {0};
    ASSERT_TRUE(Open(set));
    SoundBytes got = delivery.GetWordSound(0);
    ASSERT_EQ(got.length, 500);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(got.data[i], static_cast<uint8_t>(1004 + i)) << i;
}

TEST_F(Delivery, AVersion301HeaderIsReadWholeAndNeedsRoomBeforeTheChunk)
{
    SoundSet set = SoundSet::OfVersion(301);
    set.data = Bytes(200);
    // Offset 10 leaves no room for a header; the second header's length digits are not digits.
    const std::string bad = "0000000000"
                            "00000x0050";
    std::copy(bad.begin(), bad.end(), set.data.begin() + 100);
    // Both entries give a length of 5 in the index. It must not serve as a fallback when the
    // header cannot be used.
    set.wordIndex = {{10, 5}, {120, 5}};
    set.wordSoundEntries = {0, 1};
    ASSERT_TRUE(Open(set));
    EXPECT_FALSE(delivery.GetWordSound(0));
    EXPECT_FALSE(delivery.GetWordSound(1));
    // A header that is malformed or has no room is simply no sound. The CD question is kept for a
    // header that cannot be read from the file.
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
}

TEST_F(Delivery, AWriterMadeWordOfEveryVersionComesBackWhole)
{
    for (int version : {301, 401, 501, 601, 602}) {
        SoundSet set = SoundSet::OfVersion(version);
        // A filler word first, so that the word under test is neither entry 0 nor at the start of
        // the data, and a wrong index or offset would show.
        set.AddWord(Bytes(30, 7));
        set.wordSoundEntries = {-1, set.AddWord(Bytes(64, 9))};
        ASSERT_TRUE(Open(set));
        EXPECT_FALSE(delivery.GetWordSound(0)) << version;  // entry -1
        SoundBytes got = delivery.GetWordSound(1);
        ASSERT_EQ(got.length, 64) << version;
        EXPECT_EQ(std::vector<uint8_t>(got.data.get(), got.data.get() + 64), Bytes(64, 9)) << version;
        EXPECT_FALSE(delivery.GetWordSound(2)) << version;   // no entry in the word-sound file
        EXPECT_FALSE(delivery.GetWordSound(-3)) << version;  // negative item
    }
}

// The length is rounded up to an even number, 5 to 6, and the extra byte is whatever follows in
// the file. Callers cannot take it for silence.
TEST_F(Delivery, AChunkOfOddLengthIsReadIntoABufferOneByteLonger)
{
    SoundSet set = SoundSet::OfVersion(401);
    set.wordSoundEntries = {set.AddWord(Bytes(5))};
    set.AddWord(Bytes(8, 100));
    ASSERT_TRUE(Open(set));
    SoundBytes got = delivery.GetWordSound(0);
    EXPECT_EQ(got.length, 6);
    EXPECT_EQ(got.data[5], 100);  // the next chunk's first byte
}

// A range runs from the offset of its first segment to the offset after its last. The offsets here
// are 0, 10, 10 and 16, so segments 0 to 2 give 16 bytes, 1 to 2 give 6, and segment 1 alone gives
// none. A range whose end lies before its start is no sound.
TEST_F(Delivery, SegmentRanges)
{
    SoundSet set = SoundSet::OfVersion(401);
    set.AddSegment(Bytes(10));
    set.AddSegment({});  // offset[1] = offset[2]
    set.AddSegment(Bytes(6, 50));
    ASSERT_TRUE(Open(set));
    EXPECT_EQ(delivery.GetSegmentSound(0, 0).length, 10);
    EXPECT_FALSE(delivery.GetSegmentSound(1, 1));
    SoundBytes two = delivery.GetSegmentSound(1, 2);
    ASSERT_EQ(two.length, 6);
    EXPECT_EQ(two.data[0], 50);
    EXPECT_EQ(delivery.GetSegmentSound(0, 2).length, 16);
    EXPECT_FALSE(delivery.GetSegmentSound(2, 3));  // past the index
    EXPECT_FALSE(delivery.GetSegmentSound(-1, 0));
    EXPECT_FALSE(delivery.GetSegmentSound(2, 1));
}

TEST_F(Delivery, ADamagedIndexIsNoSound)
{
    SoundSet set = SoundSet::OfVersion(401);
    set.data = Bytes(100);
    // The length is chosen so that 90 + 0x7FFFFFF0 no longer fits a signed 32-bit number. A bounds
    // check that adds the two in that type would overflow and could let the entry through.
    set.wordIndex = {{90, 0x7FFFFFF0u}, {500, 4}};
    set.wordSoundEntries = {0, 1, 7};
    // As a signed 32-bit number this end offset is -256, so it tests the range check from both
    // sides.
    set.segmentOffsets = {0, 0xFFFFFF00u};
    ASSERT_TRUE(Open(set));
    EXPECT_FALSE(delivery.GetWordSound(0));  // runs past the file
    EXPECT_FALSE(delivery.GetWordSound(1));  // starts past the file
    EXPECT_FALSE(delivery.GetWordSound(2));  // entry outside the word index
    EXPECT_FALSE(delivery.HasWordSound(2));
    EXPECT_FALSE(delivery.GetSegmentSound(0, 0));
}

TEST_F(Delivery, AMissingFileLeavesTheTitleWithoutSound)
{
    // Removes one of the four files per round. Writing the set again at the top of the loop brings
    // back the file removed in the round before.
    for (int missing = 0; missing < 4; ++missing) {
        SoundSet set = SoundSet::OfVersion(401);
        const auto paths = soundset::WriteSoundSet(set, dir.Path(), "FE01DEMO");
        const std::string gone[] = {paths.data, paths.wordIndex, paths.segmentData, paths.segmentIndex};
        std::remove(gone[missing].c_str());
        soundtest::UseSoundSet(media, paths);
        EXPECT_FALSE(delivery.OpenMedia(&media)) << missing;
        EXPECT_FALSE(delivery.IsOpen()) << missing;
        EXPECT_FALSE(delivery.GetSegmentSound(0, 0)) << missing;
    }
    // An index shorter than its header is no index.
    SoundSet set = SoundSet::OfVersion(401);
    // Restores the index removed in the last round, so that the short file written next is the
    // only thing wrong with the set.
    const auto paths = soundset::WriteSoundSet(set, dir.Path(), "FE01DEMO");
    dir.Write("FE01DEMO.si4", "short");
    media.segmentIndexPath = paths.segmentIndex;
    EXPECT_FALSE(delivery.OpenMedia(&media));
}

TEST_F(Delivery, AnUnreadableHeaderAsksForTheCdAndCancelTellsTheTarget)
{
    SoundSet set = SoundSet::OfVersion(301);
    set.data = Bytes(50);
    set.wordIndex = {{1000, 0}};  // its header lies past the end of the file
    set.wordSoundEntries = {0};
    ASSERT_TRUE(Open(set));
    // The first failed read brings a box answered with Retry, which asks the locator. The header
    // is still out of reach, so a second box follows, and Cancel ends the request without sound
    // and tells the target window once.
    platform::MessageBoxScript::Start({IDRETRY, IDCANCEL});
    EXPECT_FALSE(delivery.GetWordSound(0));
    const auto& shown = platform::MessageBoxScript::Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Please Replace the CD");
    EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_RETRYCANCEL | MB_ICONERROR));
    ASSERT_EQ(log.size(), 1u);  // Retry asked the media locator once
    EXPECT_EQ(log[0].message, WM_LOCATE_MEDIA);
    ASSERT_EQ(Received(WM_SOUND_MEDIA_MISSING).size(), 1u);
}

// After closing, a request for sound gives nothing, but HasSegmentSound answers yes because it has
// no index to judge by. Ask IsOpen, not HasSegmentSound, to learn whether a set is loaded.
TEST_F(Delivery, CloseForgetsTheSet)
{
    SoundSet set = SoundSet::OfVersion(401);
    set.AddSegment(Bytes(10));
    ASSERT_TRUE(Open(set));
    delivery.Close();
    EXPECT_FALSE(delivery.IsOpen());
    EXPECT_FALSE(delivery.GetSegmentSound(0, 0));
    EXPECT_TRUE(delivery.HasSegmentSound(0));  // no index loaded: the answer is yes
}

}  // namespace
