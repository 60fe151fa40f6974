/*
 * Checks how sound bodies of the numbered versions become PCM, and how the encoders produce such
 * bodies. VersionWave pairs a raw body with the format of its version, DecodeToPcm turns that into
 * a new wave, and the samples are compared with hand-worked values, with the encoder's input or
 * with the output of outside tools. ChunkOf pulls the raw body out of a WAVE file for the last
 * kind. Lossy round trips are judged by signal-to-noise ratio, while comparisons with other
 * decoders must match sample for sample.
 */
#include "platform/audio/RiffFile.h"
#include "sound/SoundDecoding.h"
#include "sound/WaveFile.h"
#include "tools/soundenc/SoundEncoder.h"

#include "SoundTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Sets the format first, then hands the wave a buffer of its own, so the body passed in may be a
// temporary. The size set is that of the body, not of the slightly larger block.
std::unique_ptr<CWave> VersionWave(int version, const std::vector<uint8_t>& body)
{
    auto w = std::make_unique<CWave>();
    SetSoundVersionFormat(version, *w);
    auto block = std::make_unique<BYTE[]>(body.size() + 1);
    // An empty vector may give a null pointer, which memcpy must not get even for zero bytes.
    if (!body.empty())
        std::memcpy(block.get(), body.data(), body.size());
    w->AttachBuffer(std::move(block));
    w->SetSize(static_cast<LONG>(body.size()));
    return w;
}

// The data of the first chunk of the given id in a RIFF WAVE file; for "data", the body of an
// encoded sound without its header.
std::vector<uint8_t> ChunkOf(const std::string& path, uint32_t id)
{
    // Walks the chunks one by one until the id matches. A file that can't be opened, isn't RIFF
    // WAVE or lacks the chunk gives an empty vector, which callers catch with their size checks.
    RiffReader r;
    RiffChunk riff, chunk;
    if (!r.Open(path) || !r.ReadRiffHeader(riff, MakeFourCC('W', 'A', 'V', 'E')))
        return {};
    // The first chunk starts after the RIFF id, the size and the WAVE id, 4 bytes each.
    for (uint64_t at = 12; r.ReadChunkHeader(riff, at, chunk); at = RiffReader::NextOffset(chunk)) {
        if (chunk.id != id)
            continue;
        std::vector<uint8_t> data(chunk.size);
        r.Seek(chunk.dataOffset);
        // The size in the header may exceed what the file holds, so the vector is cut to the bytes
        // really read.
        data.resize(r.Read(data.data(), data.size()));
        return data;
    }
    return {};
}

}  // namespace

TEST(SoundVersions, FormatsOfTheVersionTable)
{
    struct Case {
        int version;
        WORD tag;
        DWORD rate, average;
        WORD align, bits, extra;
        int32_t sign;
    } cases[] = {
        {301, 1, 22050, 22050, 1, 8, 0, CWave::kSigned},       {401, 0x5156, 22050, 11000, 1, 8, 0, CWave::kUnsigned},
        {501, 0x5156, 22050, 11000, 2, 16, 0, CWave::kSigned}, {601, 17, 22050, 11000, 512, 4, 2, CWave::kSigned},
        {602, 17, 11025, 5500, 512, 4, 2, CWave::kSigned},
    };
    // For tag 0x5156 the bits column gives the width of the decoded samples, 8 or 16, though the
    // body holds two 4-bit codes to a byte. For tag 17, IMA ADPCM, it is the width of a code, and
    // the alignment is the 512-byte block.
    for (const Case& c : cases) {
        CWave w;
        SetSoundVersionFormat(c.version, w);
        const WAVEFORMATEX& f = w.GetFormat();
        EXPECT_EQ(f.wFormatTag, c.tag) << c.version;
        EXPECT_EQ(f.nChannels, 1);
        EXPECT_EQ(f.nSamplesPerSec, c.rate);
        EXPECT_EQ(f.nAvgBytesPerSec, c.average);
        EXPECT_EQ(f.nBlockAlign, c.align);
        EXPECT_EQ(f.wBitsPerSample, c.bits);
        EXPECT_EQ(f.cbSize, c.extra);
        EXPECT_EQ(w.GetSignState(), c.sign);
    }
    // An unknown version leaves the format zeroed, and a wave with such a format is refused by the
    // decoder.
    CWave other;
    SetSoundVersionFormat(700, other);
    EXPECT_EQ(other.GetFormat(), WAVEFORMATEX{});
    EXPECT_EQ(DecodeToPcm(other, WAVE_FORMAT_PCM), nullptr);
}

TEST(SoundVersions, Version401ByteDecodesFromTheMiddle)
{
    auto w = VersionWave(401, {0x80});
    auto pcm = DecodeToPcm(*w, WAVE_FORMAT_PCM);
    ASSERT_NE(pcm, nullptr);
    // The byte holds codes 8 and 0. Neither has a magnitude bit set, so both samples stay at the
    // starting value, the midpoint of unsigned 8-bit sound.
    ASSERT_EQ(pcm->GetSampleCount(), 2);
    EXPECT_EQ(pcm->GetData()[0], 128);
    EXPECT_EQ(pcm->GetData()[1], 128);
    EXPECT_EQ(pcm->GetFormat().wBitsPerSample, 8);
    EXPECT_EQ(pcm->GetFormat().nAvgBytesPerSec, 22050u);
    EXPECT_EQ(pcm->GetSignState(), CWave::kUnsigned);
    EXPECT_EQ(pcm->GetEndMark(), 1);
}

TEST(SoundVersions, Version501StartsFromZero)
{
    // Code 7 from predictor 0, step 7: d = 0 + 7 + 3 + 1 = 11.
    auto w = VersionWave(501, {0x70});
    auto pcm = DecodeToPcm(*w, WAVE_FORMAT_PCM);
    ASSERT_NE(pcm, nullptr);
    const auto s = soundtest::Samples16(*pcm);
    ASSERT_EQ(s.size(), 2u);
    // Only the high half of 0x70 holds the 7, so a first sample of 11 also proves that this
    // version reads the high nibble first.
    EXPECT_EQ(s[0], 11);
    EXPECT_EQ(pcm->GetFormat().nAvgBytesPerSec, 44100u);
    EXPECT_EQ(DecodeToPcm(*pcm, WAVE_FORMAT_PCM), nullptr);  // already PCM
}

TEST(SoundVersions, OwnAdpcmEncodersRoundTrip)
{
    const auto tone = soundtest::Sine(220, 9000, 22050, 4001);
    const auto body = soundenc::EncodeVersion501(tone.data(), tone.size());
    // Two codes fit in a byte, so the odd 4001st sample takes a byte of its own, and decoding
    // gives one sample more than went in.
    ASSERT_EQ(body.size(), 2001u);
    auto pcm = DecodeToPcm(*VersionWave(501, body), WAVE_FORMAT_PCM);
    ASSERT_NE(pcm, nullptr);
    const auto back = soundtest::Samples16(*pcm);
    ASSERT_EQ(back.size(), 4002u);
    double err = 0, sig = 0;
    for (size_t i = 0; i < tone.size(); ++i) {
        // One factor is a double because the square of a large 16-bit difference would overflow
        // int.
        err += (back[i] - tone[i]) * double(back[i] - tone[i]);
        sig += tone[i] * double(tone[i]);
    }
    // 20 dB means that the error carries less than a hundredth of the signal's power.
    EXPECT_GT(10 * std::log10(sig / err), 20.0);

    std::vector<uint8_t> bytes(tone.size());
    for (size_t i = 0; i < tone.size(); ++i)
        bytes[i] = static_cast<uint8_t>(128 + tone[i] / 256);
    auto pcm8 = DecodeToPcm(*VersionWave(401, soundenc::EncodeVersion401(bytes.data(), bytes.size())), WAVE_FORMAT_PCM);
    ASSERT_NE(pcm8, nullptr);
    int worst = 0;
    // The first 50 samples don't count, so the start, where the step size is still adapting, can't
    // decide the result.
    for (size_t i = 50; i < bytes.size(); ++i)
        worst = std::max(worst, std::abs(int(pcm8->GetData()[i]) - int(bytes[i])));
    EXPECT_LE(worst, 12);
}

TEST(SoundVersions, ImaBlockEncoderRoundTrips)
{
    // 2500 samples: two whole blocks of 1017 and a partial one of 466 (1 + 465 codes, padded to
    // 472 codes in whole 4-byte groups: 4 + 236 bytes).
    const auto tone = soundtest::Concat(soundtest::Sine(300, 12000, 22050, 2000), soundtest::Noise(4000, 500));
    const auto body = soundenc::EncodeImaBlocks(tone.data(), tone.size());
    ASSERT_EQ(body.size(), 2u * 512 + 240);
    // Both versions use the same block layout, so one body serves for both and only the rate of
    // the result differs.
    for (int version : {601, 602}) {
        auto pcm = DecodeToPcm(*VersionWave(version, body), WAVE_FORMAT_PCM);
        ASSERT_NE(pcm, nullptr);
        EXPECT_EQ(pcm->GetFormat().nSamplesPerSec, version == 601 ? 22050u : 11025u);
        const auto back = soundtest::Samples16(*pcm);
        // The partial block gives its header sample and 472 codes, so seven samples of padding
        // follow the 2500 real ones.
        ASSERT_EQ(back.size(), 2u * 1017 + 473);
        // Each block starts on its sample exactly; the padding repeats the last sample.
        EXPECT_EQ(back[0], tone[0]);
        EXPECT_EQ(back[1017], tone[1017]);
        EXPECT_EQ(back[2034], tone[2034]);
        double err = 0, sig = 0;
        // Only the tone is measured; the noise that begins at sample 2000 is much harder for ADPCM
        // to follow and would spoil the ratio.
        for (size_t i = 0; i < 2000; ++i) {
            err += (back[i] - tone[i]) * double(back[i] - tone[i]);
            sig += tone[i] * double(tone[i]);
        }
        EXPECT_GT(10 * std::log10(sig / err), 20.0) << version;
        int worst = 0;
        for (size_t i = tone.size(); i < back.size(); ++i)
            worst = std::max(worst, std::abs(back[i] - tone.back()));
        EXPECT_LE(worst, 2000) << version;
    }
    // The step index runs on: the second block's header carries the first block's last index.
    EXPECT_NE(body[512 + 2], 0);
    EXPECT_EQ(body[512 + 3], 0);
    EXPECT_TRUE(soundenc::EncodeImaBlocks(tone.data(), 0).empty());
    EXPECT_TRUE(soundenc::EncodeImaBlocks(tone.data(), tone.size(), 6).empty());
}

TEST(SoundVersions, EncodeWaveTakesTheInputEachVersionNeeds)
{
    struct Case {
        int version;
        DWORD rate;
        WORD bits;
        bool fits;
    };
    // Each version takes one sample width, and the two IMA versions differ in the rate they
    // accept, so 601 at 11025 Hz and 602 at 22050 Hz are both refused, as is the unknown version
    // 701.
    for (const Case& c : {Case{301, 22050, 8, true}, Case{401, 22050, 8, true}, Case{501, 22050, 16, true},
                          Case{601, 22050, 16, true}, Case{602, 11025, 16, true}, Case{601, 11025, 16, false},
                          Case{602, 22050, 16, false}, Case{601, 22050, 8, false}, Case{701, 22050, 16, false}}) {
        auto wave = std::make_unique<CWave>();
        wave->SetFormat(MakePcmFormat(c.rate, c.bits));
        // The allocation is in bytes, while the fill below is in samples: 200 samples take 400
        // bytes at 16 bits.
        wave->WaveAlloc(200 * (c.bits / 8));
        wave->SetFilled(200);
        const auto body = soundenc::EncodeWave(*wave, c.version);
        EXPECT_EQ(!body.empty(), c.fits) << c.version << " " << c.rate << "/" << c.bits;
        if (c.fits) {
            // Version 301 is PCM already, and DecodeToPcm returns null for that, so only its body
            // is checked.
            auto pcm = c.version == 301 ? nullptr : DecodeToPcm(*VersionWave(c.version, body), WAVE_FORMAT_PCM);
            // Padding may add samples: under 601, 200 samples are a header sample and 199 codes,
            // padded to 200 codes, which decode to 201.
            EXPECT_TRUE(c.version == 301 || (pcm && pcm->SamplesHeld() >= 200)) << c.version;
        }
    }
}

TEST(SoundVersions, ImaBlocksAndTheirSizes)
{
    // The fill also lands in the block headers: a first sample of 0x1717, step index 23 and a
    // reserved byte that is not zero, which the decoder must accept.
    const std::vector<uint8_t> body(1024, 0x17);
    auto pcm = DecodeToPcm(*VersionWave(601, body), WAVE_FORMAT_PCM);
    ASSERT_NE(pcm, nullptr);
    // A 512-byte block has a 4-byte header holding one sample and 508 bytes of codes at two per
    // byte: 1 + 1016 = 1017.
    EXPECT_EQ(pcm->GetSampleCount(), 2 * 1017);
    EXPECT_EQ(pcm->GetSize(), 4 * 1017);
    EXPECT_EQ(pcm->GetFormat().wBitsPerSample, 16);
    EXPECT_EQ(pcm->GetFormat().nBlockAlign, 2);
    EXPECT_EQ(pcm->GetFormat().nAvgBytesPerSec, 44100u);

    auto rate602 = DecodeToPcm(*VersionWave(602, body), WAVE_FORMAT_PCM);
    ASSERT_NE(rate602, nullptr);
    EXPECT_EQ(rate602->GetFormat().nSamplesPerSec, 11025u);
}

// A body that ends in a partial block: that block gives its header's sample and eight samples
// per whole 4-byte group after the header, as other readers decode it.
TEST(SoundVersions, AFinalPartialImaBlockIsDecoded)
{
    struct Case {
        int bytes;
        LONG samples;
    };
    // For 1000 bytes, the tail of 488 has 484 bytes after its header, or 121 groups: 1 + 121 * 8 =
    // 969. A tail below 4 bytes has no full header and adds nothing, as with 3 and 515. Even with
    // no samples the result is a wave, not null.
    const Case cases[] = {
        {3, 0}, {4, 1}, {7, 1}, {8, 9}, {400, 793}, {512, 1017}, {515, 1017}, {516, 1018}, {1000, 1017 + 969},
    };
    for (const Case& c : cases) {
        auto pcm =
            DecodeToPcm(*VersionWave(601, std::vector<uint8_t>(static_cast<size_t>(c.bytes), 0x17)), WAVE_FORMAT_PCM);
        ASSERT_NE(pcm, nullptr) << c.bytes;
        EXPECT_EQ(pcm->GetSampleCount(), c.samples) << c.bytes;
        EXPECT_EQ(pcm->SamplesHeld(), c.samples) << c.bytes;
    }
    // The partial block decodes as the same bytes do at the start of a whole block.
    std::vector<uint8_t> body(600);
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<uint8_t>(i * 37 + 11);
    // The fill pattern would give both headers step index 85, close to the top of 88; with 20 they
    // start from a small step instead.
    body[2] = body[512 + 2] = 20;
    std::vector<uint8_t> second(body.begin() + 512, body.end());
    // Zeros fill the tail to a whole block, so it decodes to 1017 samples, of which only those
    // from the real 88 bytes are compared below.
    second.resize(512, 0);
    const auto both = soundtest::Samples16(*DecodeToPcm(*VersionWave(601, body), WAVE_FORMAT_PCM));
    const auto alone = soundtest::Samples16(*DecodeToPcm(*VersionWave(601, second), WAVE_FORMAT_PCM));
    ASSERT_EQ(both.size(), 1017u + 1 + 84 / 4 * 8);
    for (size_t i = 1017; i < both.size(); ++i)
        ASSERT_EQ(both[i], alone[i - 1017]) << i;
}

// The decoders read one channel (and IMA 4-bit codes); a wave of any other shape is refused rather
// than decoded as interleaved mono.
TEST(SoundVersions, DecodersRefuseWhatTheyCannotRead)
{
    struct Case {
        const char* name;
        int version;
        WORD channels;
        WORD bits;
    };
    const Case cases[] = {
        {"IMA stereo", 601, 2, 4},        {"IMA no channels", 602, 0, 4},        {"IMA 3-bit codes", 601, 1, 3},
        {"own ADPCM stereo", 501, 2, 16}, {"own ADPCM 8-bit stereo", 401, 2, 8},
    };
    for (const Case& c : cases) {
        auto w = VersionWave(c.version, std::vector<uint8_t>(1024, 0x35));
        // Starts from the version's own format and alters only channels and bits, so a refusal can
        // come from nothing else; the body is long enough for two whole blocks.
        WAVEFORMATEX f = w->GetFormat();
        f.nChannels = c.channels;
        f.wBitsPerSample = c.bits;
        w->SetFormat(f);
        EXPECT_EQ(DecodeToPcm(*w, WAVE_FORMAT_PCM), nullptr) << c.name;
    }
}

TEST(SoundVersions, ImaStepIndexAboveTheTableIsClamped)
{
    std::vector<uint8_t> high(512, 0x35), top(512, 0x35);
    high[0] = top[0] = 0x10;
    high[2] = 200;
    // 88 is the last index of the IMA step table, so an index of 200 must decode exactly as this
    // one does instead of reading past the table.
    top[2] = 88;
    auto a = DecodeToPcm(*VersionWave(601, high), WAVE_FORMAT_PCM);
    auto b = DecodeToPcm(*VersionWave(601, top), WAVE_FORMAT_PCM);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(soundtest::Samples16(*a), soundtest::Samples16(*b));
}

TEST(SoundVersions, DecodersCheckTheirSpace)
{
    const BYTE in[4] = {1, 2, 3, 4};
    int16_t out[8];
    AdpcmState st;
    // Four bytes hold eight codes. Room for seven samples is refused outright with a count of 0,
    // not filled in part, and so is a negative length; an exact fit is accepted.
    EXPECT_EQ(DecodeImaNibbles(in, 4, out, 7, st), 0);
    EXPECT_EQ(DecodeImaNibbles(in, -1, out, 8, st), 0);
    EXPECT_EQ(DecodeImaNibbles(in, 4, out, 8, st), 8);
    BYTE out8[8];
    EXPECT_EQ(DecodeOwnAdpcm8(in, 4, out8, 8, st), 8);
}

TEST(SoundVersions, ImaDecodingMatchesLibsndfile)
{
    if (!soundtest::HaveTool("sox") || !soundtest::HaveTool("sndfile-convert"))
        GTEST_SKIP() << "sox or sndfile-convert is not installed";
    soundtest::TempDir dir;
    // A tone with noise, 16-bit at 22050 Hz: libsndfile writes IMA ADPCM in 512-byte blocks.
    auto samples = soundtest::Sine(330, 9000, 22050, 22050);
    const auto noise = soundtest::Noise(3000, 22050);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(samples[i] + noise[i]);
    WaveFile file;
    ASSERT_TRUE(file.WriteWave(*soundtest::Wave16(samples, 22050), dir.File("in.wav")));
    // The tone goes through libsndfile twice: once into IMA blocks, which our decoder reads, and
    // once back to PCM as the reference.
    ASSERT_TRUE(soundtest::Run("sndfile-convert -ima-adpcm " + dir.File("in.wav") + " " + dir.File("ima.wav")));
    ASSERT_TRUE(soundtest::Run("sndfile-convert -pcm16 " + dir.File("ima.wav") + " " + dir.File("ref.wav")));
    const auto body = ChunkOf(dir.File("ima.wav"), MakeFourCC('d', 'a', 't', 'a'));
    ASSERT_GE(body.size(), 512u * 20);
    auto ref = file.ReadWave(dir.File("ref.wav"));
    ASSERT_NE(ref, nullptr);
    const auto expected = soundtest::Samples16(*ref);

    for (int version : {601, 602}) {
        auto pcm = DecodeToPcm(*VersionWave(version, body), WAVE_FORMAT_PCM);
        ASSERT_NE(pcm, nullptr);
        const auto got = soundtest::Samples16(*pcm);
        EXPECT_EQ(got.size(), body.size() / 512 * 1017);
        // The last block is padded out, so the two lengths may differ; only the common part is
        // compared, and the check below keeps that from being trivially short.
        const size_t n = std::min(got.size(), expected.size());
        ASSERT_GT(n, 20000u);
        for (size_t i = 0; i < n; ++i)
            ASSERT_EQ(got[i], expected[i]) << version << " sample " << i;
    }
}

// sox reads an IMA ADPCM file whose data ends in a partial block; the program's decoder gives the
// same samples, the partial block's included.
TEST(SoundVersions, APartialImaBlockDecodesAsSoxDecodesIt)
{
    if (!soundtest::HaveTool("sox") || !soundtest::HaveTool("sndfile-convert"))
        GTEST_SKIP() << "sox or sndfile-convert is not installed";
    soundtest::TempDir dir;
    auto samples = soundtest::Sine(250, 8000, 22050, 8000);
    const auto noise = soundtest::Noise(2000, 8000, 3);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(samples[i] + noise[i]);
    WaveFile file;
    ASSERT_TRUE(file.WriteWave(*soundtest::Wave16(samples, 22050), dir.File("in.wav")));
    ASSERT_TRUE(soundtest::Run("sndfile-convert -ima-adpcm " + dir.File("in.wav") + " " + dir.File("ima.wav")));
    const auto format = ChunkOf(dir.File("ima.wav"), MakeFourCC('f', 'm', 't', ' '));
    auto body = ChunkOf(dir.File("ima.wav"), MakeFourCC('d', 'a', 't', 'a'));
    ASSERT_GE(format.size(), 16u);
    // Bytes 12 and 13 of the format chunk are the block alignment, low byte first. The cuts below
    // count in blocks of 512, so another size would void them.
    ASSERT_EQ(format[12] | (format[13] << 8), 512);
    ASSERT_GE(body.size(), 512u * 4);

    // The tails are 203, 4 and 511 bytes: a block with three bytes beyond its last whole group, a
    // bare header, and a block one byte short of whole. They decode to 393, 1 and 1009 samples.
    for (size_t cut : {512u * 3 + 203, 512u * 3 + 4, 512u * 2 + 511}) {
        // The same file, its data cut inside a block.
        const std::vector<uint8_t> data(body.begin(), body.begin() + static_cast<long>(cut));
        std::vector<uint8_t> wav;
        auto put32 = [&wav](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                wav.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        auto putId = [&wav](const char* id) { wav.insert(wav.end(), id, id + 4); };
        putId("RIFF");
        // The RIFF size counts the WAVE id, both 8-byte chunk headers, both bodies and the pad
        // byte. The data chunk's own size leaves the pad byte out.
        put32(static_cast<uint32_t>(4 + 8 + format.size() + 8 + data.size() + (data.size() & 1)));
        putId("WAVE");
        putId("fmt ");
        put32(static_cast<uint32_t>(format.size()));
        wav.insert(wav.end(), format.begin(), format.end());
        putId("data");
        put32(static_cast<uint32_t>(data.size()));
        wav.insert(wav.end(), data.begin(), data.end());
        if (data.size() & 1)
            wav.push_back(0);
        {
            std::FILE* out = std::fopen(dir.File("cut.wav").c_str(), "wb");
            ASSERT_NE(out, nullptr);
            ASSERT_EQ(std::fwrite(wav.data(), 1, wav.size(), out), wav.size());
            // Closing the file flushes it, which has to happen before sox opens it.
            std::fclose(out);
        }
        ASSERT_TRUE(soundtest::Run("sox " + dir.File("cut.wav") + " -t raw -e signed -b 16 -L " + dir.File("cut.raw")));
        std::vector<int16_t> expected;
        {
            std::FILE* in = std::fopen(dir.File("cut.raw").c_str(), "rb");
            ASSERT_NE(in, nullptr);
            uint8_t two[2];
            while (std::fread(two, 1, 2, in) == 2)
                expected.push_back(static_cast<int16_t>(two[0] | (two[1] << 8)));
            std::fclose(in);
        }
        auto pcm = DecodeToPcm(*VersionWave(601, data), WAVE_FORMAT_PCM);
        ASSERT_NE(pcm, nullptr);
        // If sox had dropped the partial block, equal output would say nothing about it, so the
        // reference must be longer than the whole blocks alone.
        EXPECT_GT(expected.size(), static_cast<size_t>(cut / 512 * 1017)) << cut;
        EXPECT_EQ(soundtest::Samples16(*pcm), expected) << cut;
    }
}
