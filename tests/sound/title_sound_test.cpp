// Sound sets made by the title writer from speech: what each word-index entry and segment holds,
// every sound version read back through local sound delivery and decoded close to the speech, and
// espeak-ng speech played by the segment player on the virtual device.
#include "sound/SegmentPlayer.h"
#include "sound/SoundDecoding.h"
#include "sound/SoundDelivery.h"
#include "messages/SoundMessages.h"
#include "tools/titlewriter/TitleDescription.h"
#include "tools/titlewriter/TitleSoundSet.h"

#include "SoundDeviceFixture.h"
#include "SoundTestUtil.h"
#include "tests/support/TempFolder.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace {

using titlewriter::ParseDescription;

// Speech made up for the tests: a tone 80 ms long per byte of the text, its pitch taken from the
// text, so that each text sounds different and its length is known. (A version-602 segment needs
// more than a second of sound to count as having sound.)
class ToneSpeaker : public titlewriter::Speaker {
public:
    std::vector<int16_t> Speak(const std::string& utf8) override
    {
        asked.push_back(utf8);
        const double hz = 150.0 + static_cast<double>(std::hash<std::string>{}(utf8) % 200);
        return soundtest::Sine(hz, 12000, 22050, static_cast<int>(utf8.size()) * 1764);
    }
    std::vector<std::string> asked;
};

const char kTitle[] = R"(
soundset 401 voice fr
segment "one"
word "bonjour" sound 1
space
word "Marie" sound 2
punct "."
segment "two"
word "bonjour" sound 1
space
word "encore" sound 4
segment "three"
para
)";

// The PCM samples of an encoded chunk, 16-bit, at the chunk's own rate.
std::vector<int16_t> Decode(const SoundBytes& bytes, int version)
{
    CWave encoded;
    SetSoundVersionFormat(version, encoded);
    auto copy = std::make_unique<BYTE[]>(static_cast<size_t>(bytes.length));
    std::memcpy(copy.get(), bytes.data.get(), static_cast<size_t>(bytes.length));
    encoded.AttachBuffer(std::move(copy));
    encoded.SetSize(bytes.length);
    if (version == 301) {
        std::vector<int16_t> s(static_cast<size_t>(bytes.length));
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<int16_t>(static_cast<int8_t>(bytes.data[i]) * 256);
        return s;
    }
    auto pcm = DecodeToPcm(encoded, WAVE_FORMAT_PCM);
    if (!pcm)
        return {};
    if (pcm->GetFormat().wBitsPerSample == 16)
        return soundtest::Samples16(*pcm);
    std::vector<int16_t> s(static_cast<size_t>(pcm->SamplesHeld()));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>((pcm->GetData()[i] - 128) * 256);
    return s;
}

// Signal to noise of `got` against `want`, over the samples both have.
double SnrDb(const std::vector<int16_t>& want, const std::vector<int16_t>& got)
{
    double signal = 0, noise = 0;
    for (size_t i = 0; i < std::min(want.size(), got.size()); ++i) {
        signal += double(want[i]) * want[i];
        noise += (double(got[i]) - want[i]) * (double(got[i]) - want[i]);
    }
    return 10 * std::log10(signal / std::max(noise, 1.0));
}

// Every other sample, as version 602 keeps the speech (at half the rate).
std::vector<int16_t> Halved(const std::vector<int16_t>& s)
{
    std::vector<int16_t> out;
    for (size_t i = 0; i < s.size(); i += 2)
        out.push_back(s[i]);
    return out;
}

class TitleSound : public soundtest::SoundDeviceTest {
protected:
    bool Open(const soundset::SoundSetPaths& paths)
    {
        soundtest::UseSoundSet(media, paths);
        return delivery.OpenMedia(&media);
    }

    testsupport::TempFolder dir;
    SoundMediaPart media;
    LocalSoundDelivery delivery;
};

TEST(TitleSoundDescription, TheSoundsetStatement)
{
    const titlewriter::Title title = ParseDescription(kTitle);
    EXPECT_EQ(title.soundSet.version, 401);
    EXPECT_EQ(title.soundSet.voice, "fr");
    EXPECT_EQ(ParseDescription("soundset 602").soundSet.voice, "en");
    EXPECT_EQ(ParseDescription("word \"a\"").soundSet.version, 0);
    for (const char* bad : {"soundset 402", "soundset", "soundset 301 voice -w", "soundset 301 voice \"fr\"",
                            "soundset 301 voice fr;rm", "soundset 301 voice", "soundset 301 fr"})
        EXPECT_THROW(ParseDescription(bad), titlewriter::DescriptionError) << bad;
}

TEST_F(TitleSound, EntriesSegmentsAndTheWordSoundFile)
{
    titlewriter::Title title = ParseDescription(kTitle);
    ToneSpeaker speaker;
    const soundset::SoundSet set = titlewriter::MakeTitleSoundSet(title, 401, speaker);
    // Each text is spoken once: the words of entries 1, 2 and 4, then the two segments with speech.
    const std::vector<std::string> asked{"bonjour", "Marie", "encore", "bonjour Marie.", "bonjour encore"};
    EXPECT_EQ(speaker.asked, asked);
    EXPECT_EQ(set.wordSoundEntries, (std::vector<int32_t>{1, 0, 2, 0, 1, 0, 4, 0}));
    ASSERT_EQ(set.wordIndex.size(), 5u);
    EXPECT_EQ(set.wordIndex[0].length, 0u);  // no word names entries 0 and 3
    EXPECT_EQ(set.wordIndex[3].length, 0u);
    EXPECT_EQ(set.wordIndex[1].length, 7u * 1764 / 2);  // 401 packs two samples a byte
    ASSERT_EQ(set.segmentOffsets.size(), 4u);
    EXPECT_EQ(set.segmentOffsets[3], set.segmentOffsets[2]);  // the segment of a paragraph is silent
    EXPECT_EQ(titlewriter::SegmentText(title, 0), "bonjour Marie.");

    title.items[0].sound = titlewriter::kMaxSoundReference + 1;
    EXPECT_THROW(titlewriter::MakeTitleSoundSet(title, 401, speaker), titlewriter::SoundSetError);
    EXPECT_THROW(titlewriter::EncodeSpeech({1, 2, 3}, 402), titlewriter::SoundSetError);
}

TEST_F(TitleSound, EveryVersionReadsBackAsTheSpeech)
{
    titlewriter::Title title = ParseDescription(kTitle);
    for (int version : {301, 401, 501, 601, 602}) {
        SCOPED_TRACE(version);
        title.soundSet.version = version;
        ToneSpeaker speaker;
        const auto paths = titlewriter::WriteTitleSoundSet(title, dir / "FE02TEST.QV6", speaker);
        EXPECT_EQ(paths.data, dir / "FE02TEST.SN4");
        ASSERT_TRUE(Open(paths));
        EXPECT_EQ(delivery.GetWordVersion(), version);
        EXPECT_EQ(delivery.GetSegmentVersion(), version);

        // The index headers carry the version in four digits ("0301").
        std::ifstream index(paths.segmentIndex, std::ios::binary);
        const std::string header((std::istreambuf_iterator<char>(index)), std::istreambuf_iterator<char>());
        ASSERT_GE(header.size(), 45u);
        EXPECT_EQ(header.substr(41, 4), "0" + std::to_string(version));

        // Words: items 0 and 4 share entry 1; spaces (entry 0) and entry 3 have no sound.
        EXPECT_TRUE(delivery.HasWordSound(0));
        EXPECT_TRUE(delivery.HasWordSound(2));
        EXPECT_FALSE(delivery.HasWordSound(1));
        EXPECT_EQ(delivery.GetWordEntry(4), 1);
        const SoundBytes word = delivery.GetWordSound(2);
        ASSERT_TRUE(word);
        const std::vector<int16_t> marie = ToneSpeaker().Speak("Marie");
        const std::vector<int16_t> want = version == 602 ? Halved(marie) : marie;
        const std::vector<int16_t> got = Decode(word, version);
        EXPECT_GE(got.size(), want.size());
        EXPECT_LE(got.size(), want.size() + 8);  // encoder padding at most
        EXPECT_GT(SnrDb(want, got), version == 301 || version == 401 ? 15.0 : 20.0);

        // Segments: two spoken, the third silent.
        EXPECT_TRUE(delivery.HasSegmentSound(0));
        EXPECT_TRUE(delivery.HasSegmentSound(1));
        EXPECT_FALSE(delivery.HasSegmentSound(2));
        EXPECT_FALSE(delivery.GetSegmentSound(2, 2));
        const SoundBytes segment = delivery.GetSegmentSound(1, 1);
        ASSERT_TRUE(segment);
        const std::vector<int16_t> spoken = ToneSpeaker().Speak("bonjour encore");
        EXPECT_GT(SnrDb(version == 602 ? Halved(spoken) : spoken, Decode(segment, version)), 15.0);
        delivery.Close();
    }
}

// espeak-ng speech through the whole road: the title writer's sound set, sound delivery, decoding,
// the segment player and the virtual device.
TEST_F(TitleSound, EspeakSpeechPlaysThroughTheSegmentPlayer)
{
    if (!soundtest::HaveTool("espeak-ng"))
        GTEST_SKIP() << "espeak-ng is not installed";
    titlewriter::Title title = ParseDescription("segment\ntext \"good morning\"\nsegment\ntext \"thank you\"\n");
    titlewriter::EspeakSpeaker speaker("en");
    const std::vector<int16_t> morning = speaker.Speak("good morning");
    ASSERT_GT(morning.size(), 22050u / 4);  // a quarter of a second at least

    SegmentPlayer player;
    SoundSessionBlock record;
    ASSERT_NO_FATAL_FAILURE(soundtest::PrepareSegmentRun(player, parent, record));
    for (int version : {301, 401, 501, 601, 602}) {
        SCOPED_TRACE(version);
        title.soundSet.version = version;
        const auto paths = titlewriter::WriteTitleSoundSet(title, dir / "EN01TEST.QV6", speaker);
        soundtest::UseSoundSet(record, paths);
        player.SendMessage(WM_SOUND_OPEN, 0, reinterpret_cast<LPARAM>(&record));
        ASSERT_EQ(record.soundAvailable, 1);
        device.ClearPlayed();
        const size_t done = Received(WM_SOUND_PLAY_DONE).size();

        EXPECT_EQ(player.SendMessage(WM_SOUND_PLAY_SEGMENTS_POSTED, 0, 1), 1);
        platform::AdvanceTime(10000);
        ASSERT_EQ(device.Played().size(), 2u);
        EXPECT_EQ(Received(WM_SOUND_PLAY_DONE).size(), done + 1);
        // The first segment lasts as long as espeak-ng spoke it, and is speech, not silence.
        const auto& first = device.Played()[0];
        const double seconds = double(first.bytes.size()) / first.format.nAvgBytesPerSec;
        EXPECT_NEAR(seconds, double(morning.size()) / 22050, 0.01);
        double energy = 0;
        const int bytesPerSample = first.format.wBitsPerSample / 8;
        for (size_t i = 0; i + bytesPerSample <= first.bytes.size(); i += bytesPerSample) {
            const int v = bytesPerSample == 1 ? (first.bytes[i] - 128) * 256
                                              : static_cast<int16_t>(first.bytes[i] | (first.bytes[i + 1] << 8));
            energy += double(v) * v;
        }
        const double rms = std::sqrt(energy / (double(first.bytes.size()) / bytesPerSample));
        EXPECT_GT(rms, 500.0);
        EXPECT_EQ(player.GetPlayMode(), SegmentPlayer::kIdle);
    }
    player.DestroyWindow();
}

}  // namespace
