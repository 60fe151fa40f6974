/*
 * Checks the CWave buffer and its sign state, then how WaveFile reads, refuses and writes wave
 * files. Small builders assemble chunks byte by byte and Riff joins them, so that a test can spoil
 * one field and expect one exact error text. Files live in a temporary folder made for each test,
 * and written files are checked both as raw bytes and by reading them back. Where sox is
 * installed, it serves as an independent reader and writer.
 */
#include "sound/CWave.h"
#include "sound/WaveFile.h"

#include "SoundTestUtil.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

using soundtest::TempDir;

namespace {

// A file that cannot be opened gives an empty vector, so callers compare the size before they
// index the bytes.
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& b)
{
    // Replaces what the file held. The stream closes at the end of the function, so the bytes are
    // on file before the caller reads them.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    // Low byte first, as RIFF wants: 22050 (0x5622) becomes 22 56 00 00.
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Put16(std::vector<uint8_t>& b, uint16_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// Copies four characters without the terminator, so shorter ids need their trailing space, as in
// "fmt ".
void PutId(std::vector<uint8_t>& b, const char* id)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(id[i]));
}

// A "fmt " chunk of the given tag, channels and sample width at 22050 Hz, zero-padded to size.
std::vector<uint8_t> FormatChunk(uint16_t tag, uint16_t channels, uint16_t bits, uint32_t size = 16)
{
    // Rounds the width up to whole bytes: 12 bits on one channel give 2, 16 bits on two channels
    // give 4.
    const uint16_t blockAlign = static_cast<uint16_t>(channels * ((bits + 7) / 8));
    std::vector<uint8_t> b;
    PutId(b, "fmt ");
    // The size leaves out the 8 bytes of id and size. The 16 fields bytes are written in any case,
    // so `size` must be 16 or more to be true.
    Put32(b, size);
    Put16(b, tag);
    Put16(b, channels);
    Put32(b, 22050);
    Put32(b, 22050u * blockAlign);
    Put16(b, blockAlign);
    Put16(b, bits);
    for (uint32_t i = 16; i < size; ++i)
        b.push_back(0);
    return b;
}

// Tag 1 and one channel: plain mono PCM, the form in which the width alone decides whether the
// reader takes it.
std::vector<uint8_t> FmtChunk(uint16_t bits, uint32_t size = 16) { return FormatChunk(1, 1, bits, size); }

// A chunk with `width` bytes at `offset` (from the chunk's id) set to `value`, little-endian.
std::vector<uint8_t> WithField(std::vector<uint8_t> chunk, std::size_t offset, int width, uint32_t value)
{
    // Offsets include the 8 bytes of id and size: the sample rate is at 12 and the block align at
    // 20. The field must lie inside the chunk, as nothing checks it. The chunk comes by value, so
    // the caller's copy is unchanged.
    for (int i = 0; i < width; ++i)
        chunk[offset + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    return chunk;
}

std::vector<uint8_t> DataChunk(const std::vector<uint8_t>& samples, uint32_t claimed = 0)
{
    std::vector<uint8_t> b;
    PutId(b, "data");
    // `claimed` lets the size field disagree with the bytes that follow; 0 means the true size, so
    // a claim of 0 cannot be made.
    Put32(b, claimed ? claimed : static_cast<uint32_t>(samples.size()));
    b.insert(b.end(), samples.begin(), samples.end());
    // Chunks start on even offsets. The pad byte is not counted in the chunk's own size, but Riff
    // counts it in the file's.
    if (samples.size() & 1)
        b.push_back(0);
    return b;
}

// A RIFF WAVE file of the given chunks; the RIFF size is computed unless given.
std::vector<uint8_t> Riff(const std::vector<std::vector<uint8_t>>& chunks, int64_t riffSize = -1)
{
    std::vector<uint8_t> body;
    PutId(body, "WAVE");
    for (const auto& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    std::vector<uint8_t> file;
    PutId(file, "RIFF");
    // Counts "WAVE" and the chunks, not the first 8 bytes: a 16-byte format and 4 data bytes give
    // 4 + 24 + 12 = 40.
    Put32(file, riffSize < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(riffSize));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

}  // namespace

TEST(CWave, SignConversionsFlipOnlyWhenTheStateSaysSo)
{
    const BYTE bytes[] = {0x00, 0x7F, 0x80, 0xFF};
    CWave w(MakePcmFormat(22050, 8), 4, bytes);
    ASSERT_EQ(w.GetSampleCount(), 4);
    EXPECT_EQ(w.GetEndMark(), 3);
    EXPECT_EQ(w.GetSignState(), CWave::kSignUnknown);
    // An unknown state is taken as signed, so this flips the top bit of each byte: 0x00 becomes
    // 0x80 and 0xFF becomes 0x7F.
    w.ToUnsigned();
    EXPECT_EQ(w.GetSignState(), CWave::kUnsigned);
    EXPECT_EQ(w.GetData()[0], 0x80);
    EXPECT_EQ(w.GetData()[3], 0x7F);
    // The recorded state stops a second flip, which would undo the first.
    w.ToUnsigned();
    EXPECT_EQ(w.GetData()[0], 0x80);
    w.ToSigned();
    EXPECT_EQ(w.GetSignState(), CWave::kSigned);
    EXPECT_EQ(std::memcmp(w.GetData(), bytes, 4), 0);
}

TEST(CWave, SixteenBitWavesAreNeverConverted)
{
    const BYTE bytes[] = {0x01, 0x80, 0xFF, 0x7F};
    CWave w(MakePcmFormat(22050, 16), 4, bytes);
    EXPECT_EQ(w.GetSampleCount(), 2);
    // Sign conversion concerns 8-bit samples. Flipping the top bit of bytes here would corrupt
    // 16-bit values, so both calls must leave the data and the state alone.
    w.ToUnsigned();
    w.ToSigned();
    EXPECT_EQ(std::memcmp(w.GetData(), bytes, 4), 0);
    EXPECT_EQ(w.GetSignState(), CWave::kSignUnknown);
}

TEST(CWave, FreeKeepsABorrowedBufferAndClearsAnOwnedOne)
{
    BYTE buffer[8] = {};
    CWave borrowed;
    // The buffer is on the stack and stays the test's own: WaveFree reports success, yet neither
    // releases it nor forgets the pointer.
    borrowed.BorrowBuffer(buffer, 8);
    EXPECT_TRUE(borrowed.WaveFree());
    EXPECT_EQ(borrowed.GetData(), buffer);

    CWave owned;
    owned.AttachBuffer(std::make_unique<BYTE[]>(16));
    owned.SetSize(16);
    owned.SetFilled(16);
    EXPECT_EQ(owned.GetMemoryKind(), CWave::kMemoryHeap);
    // An attached buffer belongs to the wave, so freeing it must also reset the pointer, size and
    // count; a stale count would describe memory that is gone.
    EXPECT_TRUE(owned.WaveFree());
    EXPECT_EQ(owned.GetData(), nullptr);
    EXPECT_EQ(owned.GetSampleCount(), 0);
    EXPECT_EQ(owned.GetSize(), 0);
}

TEST(CWave, AllocClearsCountsAndZeroFills)
{
    CWave w;
    w.SetFormat(MakePcmFormat(22050, 16));
    ASSERT_TRUE(w.WaveAlloc(10));
    // Marks part of the first buffer as filled, to show that the second allocation forgets it.
    w.SetFilled(5);
    ASSERT_TRUE(w.WaveAlloc(6));
    EXPECT_EQ(w.GetSampleCount(), 0);
    EXPECT_EQ(w.GetEndMark(), 0);
    EXPECT_EQ(w.GetSize(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w.GetData()[i], 0);
    // A null source leaves the buffer unfilled and uncounted.
    CWave unfilled(MakePcmFormat(22050, 16), 100, nullptr);
    // Size is what the buffer can hold, while the sample count is what has been put in it; the two
    // differ until someone fills the buffer.
    EXPECT_EQ(unfilled.GetSize(), 100);
    EXPECT_EQ(unfilled.GetSampleCount(), 0);
}

TEST(CWave, ShrinkOnlyBelowTheSampleCount)
{
    const std::vector<BYTE> bytes(20, 1);
    CWave w(MakePcmFormat(22050, 16), 20, bytes.data());
    // 20 bytes are 10 samples, and 10 is not below that, so the call is refused and the buffer
    // stays as it is.
    EXPECT_FALSE(w.WaveShrink(10));
    EXPECT_TRUE(w.WaveShrink(4));
    // The buffer left holds one sample more than the argument: (4 + 1) * 2 = 10 bytes.
    EXPECT_EQ(w.GetSize(), 10);
}

TEST(WaveFile, WritesA44ByteHeaderAndReadsItBack)
{
    TempDir dir;
    const auto samples = soundtest::Sine(440, 12000, 22050, 301);
    auto w = soundtest::Wave16(samples, 22050);
    WaveFile file;
    ASSERT_TRUE(file.WriteWave(*w, dir.File("a.wav"))) << file.GetError();
    const auto bytes = ReadBytes(dir.File("a.wav"));
    // 301 samples of 2 bytes make 602, after 12 bytes of RIFF header, 24 of format chunk and 8 of
    // data header.
    ASSERT_EQ(bytes.size(), 44u + 602u);
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    // The sum is 638, too large for one byte, so the two low bytes are joined. The data id is at
    // 36, which is 12 + 24.
    EXPECT_EQ(bytes[4] | (bytes[5] << 8), 4 + 24 + 8 + 602);
    EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);

    auto back = file.ReadWave(dir.File("a.wav"));
    ASSERT_NE(back, nullptr) << file.GetError();
    EXPECT_EQ(back->GetSampleCount(), 301);
    EXPECT_EQ(back->GetStartMark(), 0);
    EXPECT_EQ(back->GetEndMark(), 300);
    // The reader sets the state from the width: 16-bit data is signed, 8-bit data unsigned.
    EXPECT_EQ(back->GetSignState(), CWave::kSigned);
    EXPECT_TRUE(SameWaveFormat(back->GetFormat(), w->GetFormat()));
    EXPECT_EQ(soundtest::Samples16(*back), samples);
}

TEST(WaveFile, EightBitRecordingIsWrittenUnsignedAndPadded)
{
    TempDir dir;
    // Signed silence, highest and lowest value; in the file they must become 0x80, 0xFF and 0x00.
    const BYTE signedBytes[] = {0x00, 0x7F, 0x80};
    CWave w(MakePcmFormat(11025, 8), 3, signedBytes);
    w.SetSignState(CWave::kSigned);
    WaveFile file;
    ASSERT_TRUE(file.WriteWave(w, dir.File("b.wav")));
    // WriteWave converts the caller's wave in place, not a copy, so its bytes and state have
    // changed after the call.
    EXPECT_EQ(w.GetSignState(), CWave::kUnsigned);
    const auto bytes = ReadBytes(dir.File("b.wav"));
    ASSERT_EQ(bytes.size(), 44u + 4u);  // three samples and a pad byte
    // The RIFF size counts the pad byte, giving 40, while the data size at offset 40 stays at the
    // true 3.
    EXPECT_EQ(bytes[4], 4 + 24 + 8 + 4);
    EXPECT_EQ(bytes[40], 3);

    auto back = file.ReadWave(dir.File("b.wav"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetSampleCount(), 3);
    EXPECT_EQ(back->GetSignState(), CWave::kUnsigned);
    EXPECT_EQ(std::memcmp(back->GetData(), w.GetData(), 3), 0);
    EXPECT_EQ(back->GetData()[0], 0x80);
}

TEST(WaveFile, SkipsUnknownChunksAndTakesTheFirst18FormatBytes)
{
    TempDir dir;
    std::vector<uint8_t> list;
    PutId(list, "LIST");
    // An odd length with a pad byte: the reader must step over 4 bytes, not 3, or it would look
    // for the next chunk id one byte too early.
    Put32(list, 3);
    list.insert(list.end(), {'a', 'b', 'c', 0});
    const std::vector<uint8_t> data = {1, 0, 2, 0};
    // The format chunk has 20 bytes, two more than are kept. The reader still has to move by the
    // full chunk size to find the data.
    WriteBytes(dir.File("c.wav"), Riff({list, FmtChunk(16, 20), DataChunk(data)}));
    WaveFile file;
    auto w = file.ReadWave(dir.File("c.wav"));
    ASSERT_NE(w, nullptr) << file.GetError();
    EXPECT_EQ(w->GetSampleCount(), 2);
    EXPECT_EQ(w->GetFormat().cbSize, 0);
}

TEST(WaveFile, RefusesBrokenFilesWithAText)
{
    TempDir dir;
    const std::vector<uint8_t> data = {1, 2, 3, 4};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    std::vector<uint8_t> notWave = Riff({FmtChunk(8), DataChunk(data)});
    // Bytes 8 to 11 hold the form type after "RIFF" and its size; the rest of the file stays
    // valid.
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    // The data chunk claims 400 bytes, while the RIFF size is the true 40.
    std::vector<uint8_t> longChunk = Riff({FmtChunk(8), DataChunk(data, 400)});
    const Case cases[] = {
        {"not RIFF WAVE", notWave, "Not a valid wave file"},
        {"too short", {'R', 'I', 'F'}, "Not a valid wave file"},
        {"chunk past the RIFF chunk", longChunk, "Invalid file chunk size"},
        {"RIFF past the end of the file", Riff({FmtChunk(8), DataChunk(data)}, 4000), "Invalid file chunk size"},
        {"data before format", Riff({DataChunk(data), FmtChunk(8)}), "No format information before data"},
        {"no data chunk", Riff({FmtChunk(8)}), "No data chunk"},
    };
    for (const Case& c : cases) {
        WriteBytes(dir.File("bad.wav"), c.bytes);
        // A fresh reader for each case, so that an error text cannot be left over from the case
        // before.
        WaveFile file;
        EXPECT_EQ(file.ReadWave(dir.File("bad.wav")), nullptr) << c.name;
        EXPECT_STREQ(file.GetError(), c.error) << c.name;
    }
    WaveFile file;
    EXPECT_EQ(file.ReadWave(dir.File("missing.wav")), nullptr);
    EXPECT_STREQ(file.GetError(), "Cannot open file");
    // Reset clears the error text to an empty string, not null, so it can still be compared.
    file.Reset();
    EXPECT_STREQ(file.GetError(), "");
}

// The program keeps one-channel PCM of 8 or 16 bits; everything else is refused by name, never
// read as something it is not.
TEST(WaveFile, RefusesFormatsTheProgramDoesNotHandle)
{
    TempDir dir;
    // 48 bytes divide evenly by the block aligns 1, 2, 3 and 4 that occur in the table, so a
    // partial last block cannot be the cause of a refusal.
    const std::vector<uint8_t> data(48, 0x11);
    struct Case {
        const char* name;
        std::vector<uint8_t> format;
        const char* error;
    };
    // Some cases are wrong in more than one way and so fix the order of the checks. Float at 32
    // bits and IMA ADPCM at 4 bits are refused for the tag before the sample size, and 0 channels,
    // which also gives a block align of 0, is refused for the channel count.
    const Case cases[] = {
        {"A-law", FormatChunk(6, 1, 8, 18), "Unsupported format tag"},
        {"mu-law", FormatChunk(7, 1, 8, 18), "Unsupported format tag"},
        {"float", FormatChunk(3, 1, 32), "Unsupported format tag"},
        {"extensible", FormatChunk(0xFFFE, 1, 16, 40), "Unsupported format tag"},
        {"IMA ADPCM", FormatChunk(17, 1, 4, 20), "Unsupported format tag"},
        {"no tag", FormatChunk(0, 1, 16), "Unsupported format tag"},
        {"0 channels", FormatChunk(1, 0, 16), "Unsupported channel count"},
        {"stereo", FormatChunk(1, 2, 16), "Unsupported channel count"},
        {"4 channels", FormatChunk(1, 4, 8), "Unsupported channel count"},
        {"4 bits", FmtChunk(4), "Unsupported sample size"},
        {"12 bits", FmtChunk(12), "Unsupported sample size"},
        {"24 bits", FmtChunk(24), "Unsupported sample size"},
        {"32 bits", FmtChunk(32), "Unsupported sample size"},
        {"rate 0", WithField(FmtChunk(16), 12, 4, 0), "Unsupported sample rate"},
        {"block align 0", WithField(FmtChunk(16), 20, 2, 0), "Unsupported block align"},
    };
    for (const Case& c : cases) {
        WriteBytes(dir.File("format.wav"), Riff({c.format, DataChunk(data)}));
        WaveFile file;
        EXPECT_EQ(file.ReadWave(dir.File("format.wav")), nullptr) << c.name;
        EXPECT_STREQ(file.GetError(), c.error) << c.name;
    }
    // The two widths the program keeps.
    for (uint16_t bits : {8, 16}) {
        WriteBytes(dir.File("format.wav"), Riff({FmtChunk(bits), DataChunk(data)}));
        WaveFile file;
        auto w = file.ReadWave(dir.File("format.wav"));
        ASSERT_NE(w, nullptr) << bits << ": " << file.GetError();
        // The same 48 bytes give 48 samples at 8 bits and 24 at 16 bits.
        EXPECT_EQ(w->GetSampleCount(), 48 / (bits / 8));
    }
}

TEST(WaveFile, TheFirstDataChunkAndTheFormatBeforeItCount)
{
    TempDir dir;
    WriteBytes(dir.File("two.wav"),
               Riff({FmtChunk(16), DataChunk({1, 0, 2, 0}), DataChunk({9, 0, 9, 0, 9, 0}), FmtChunk(8)}));
    WaveFile file;
    auto w = file.ReadWave(dir.File("two.wav"));
    ASSERT_NE(w, nullptr) << file.GetError();
    // The 8-bit format chunk comes after the data. Were it applied, the four data bytes would be
    // read as four samples instead of two.
    EXPECT_EQ(w->GetFormat().wBitsPerSample, 16);
    EXPECT_EQ(w->GetSignState(), CWave::kSigned);
    EXPECT_EQ(soundtest::Samples16(*w), (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(w->GetEndMark(), 1);
}

// Real files of other kinds, made by sox: each is refused with the text that names what is wrong.
TEST(WaveFile, RefusesSoxFilesOfOtherFormats)
{
    if (!soundtest::HaveTool("sox"))
        GTEST_SKIP() << "sox is not installed";
    TempDir dir;
    ASSERT_TRUE(soundtest::Run("sox -n -r 22050 -b 16 -c 1 " + dir.File("tone.wav") + " synth 0.1 sine 440"));
    struct Case {
        const char* name;
        const char* options;
        const char* error;
    };
    // The options go between the input and output names, so sox applies them to the output. The
    // text depends on the form sox picks as well as on the property asked for: 24 bits is refused
    // for its tag, not its sample size.
    const Case cases[] = {
        {"stereo", "-c 2", "Unsupported channel count"},
        {"4 channels", "-c 4", "Unsupported format tag"},  // sox writes the extensible form
        {"A-law", "-e a-law", "Unsupported format tag"},
        {"mu-law", "-e mu-law", "Unsupported format tag"},
        {"float", "-e floating-point -b 32", "Unsupported format tag"},
        {"IMA ADPCM", "-e ima-adpcm", "Unsupported format tag"},
        {"24 bits", "-b 24", "Unsupported format tag"},
        {"8 bits stereo", "-b 8 -c 2", "Unsupported channel count"},
    };
    for (const Case& c : cases) {
        const std::string out = dir.File(std::string("other.wav"));
        ASSERT_TRUE(soundtest::Run("sox " + dir.File("tone.wav") + " " + c.options + " " + out)) << c.name;
        WaveFile file;
        EXPECT_EQ(file.ReadWave(out), nullptr) << c.name;
        EXPECT_STREQ(file.GetError(), c.error) << c.name;
    }
    // The source tone itself is accepted, which shows that the refusals came from the conversions.
    // 0.1 s at 22050 Hz is 2205 samples.
    WaveFile file;
    auto tone = file.ReadWave(dir.File("tone.wav"));
    ASSERT_NE(tone, nullptr) << file.GetError();
    EXPECT_EQ(tone->GetSampleCount(), 2205);
}

TEST(WaveFile, WriteRefusesASampleCountBeyondTheBuffer)
{
    TempDir dir;
    CWave w(MakePcmFormat(22050, 16), 4, "\1\2\3\4");
    // The buffer holds 2 samples, but the count now claims 200 bytes; writing them would read past
    // its end.
    w.SetSampleCount(100);
    WaveFile file;
    EXPECT_FALSE(file.WriteWave(w, dir.File("d.wav")));
    EXPECT_STREQ(file.GetError(), "Cannot write data chunk");
    // The count is still wrong here, yet the text names the file: opening comes before the check
    // of the data.
    EXPECT_FALSE(file.WriteWave(w, dir.File("no/such/folder/d.wav")));
    EXPECT_STREQ(file.GetError(), "Cannot open file");
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    // The order in which a directory is listed is unspecified, so the names are sorted to compare
    // with a fixed list.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A write that fails part-way (here a file-size limit) leaves the recording that was there whole
// and no temporary file behind.
TEST(WaveFile, AFailedWriteLeavesTheOldRecordingWhole)
{
    TempDir dir;
    const std::vector<uint8_t> old(2044, 0x5A);
    // The old file is made before the limit is lowered, since the limit applies to every file this
    // process writes.
    WriteBytes(dir.File("take.wav"), old);
    auto w = soundtest::Wave16(soundtest::Sine(440, 9000, 22050, 2000), 22050);
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that WaveFile can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Just the 44-byte header fits, so the failure falls on the samples. Only the soft limit is
    // lowered; the hard one stays, so the process may raise it again.
    small.rlim_cur = 44;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    WaveFile file;
    const bool written = file.WriteWave(*w, dir.File("take.wav"));
    // The limit and the signal handler are put back before the results are checked, so that a
    // failed check cannot leave them in force for later tests.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_STREQ(file.GetError(), "Cannot write data chunk");
    EXPECT_EQ(ReadBytes(dir.File("take.wav")), old);
    // The name list shows that nothing was left beside the recording.
    EXPECT_EQ(FolderNames(dir.File("")), std::vector<std::string>{"take.wav"});
}

// A link at the destination is replaced by the new file; the file it named is not touched. The
// permission bits of a file that was there are kept.
TEST(WaveFile, WritingReplacesALinkAtTheDestinationAndKeepsPermissions)
{
    TempDir dir;
    const std::vector<uint8_t> precious = {'k', 'e', 'e', 'p'};
    WriteBytes(dir.File("victim"), precious);
    // Writing through the link would overwrite "victim", so its bytes are compared after the
    // write.
    std::filesystem::create_symlink(dir.File("victim"), dir.File("take.wav"));
    auto w = soundtest::Wave16(soundtest::Sine(440, 9000, 22050, 100), 22050);
    WaveFile file;
    ASSERT_TRUE(file.WriteWave(*w, dir.File("take.wav"))) << file.GetError();
    EXPECT_EQ(ReadBytes(dir.File("victim")), precious);
    EXPECT_FALSE(std::filesystem::is_symlink(dir.File("take.wav")));
    EXPECT_EQ(ReadBytes(dir.File("take.wav")).size(), 44u + 200u);

    // 0600 differs from the mode a new file usually gets, so a replacement that did not copy the
    // old bits would show up below.
    ASSERT_EQ(::chmod(dir.File("take.wav").c_str(), 0600), 0);
    ASSERT_TRUE(file.WriteWave(*w, dir.File("take.wav"))) << file.GetError();
    struct stat info {};
    ASSERT_EQ(::stat(dir.File("take.wav").c_str(), &info), 0);
    // st_mode also holds the file type; the mask leaves the permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(FolderNames(dir.File("")), (std::vector<std::string>{"take.wav", "victim"}));
    auto back = file.ReadWave(dir.File("take.wav"));
    ASSERT_NE(back, nullptr) << file.GetError();
    EXPECT_EQ(soundtest::Samples16(*back), soundtest::Samples16(*w));
}

TEST(WaveFile, SoxReadsOurFilesAndWeReadSox)
{
    if (!soundtest::HaveTool("sox"))
        GTEST_SKIP() << "sox is not installed";
    TempDir dir;
    const auto samples = soundtest::Sine(300, 9000, 22050, 2205);
    auto w = soundtest::Wave16(samples, 22050);
    WaveFile file;
    ASSERT_TRUE(file.WriteWave(*w, dir.File("ours.wav")));
    // sox turns our file into raw samples: they must be ours.
    ASSERT_TRUE(soundtest::Run("sox " + dir.File("ours.wav") + " -t raw -e signed -b 16 -L " + dir.File("ours.raw")));
    const auto raw = ReadBytes(dir.File("ours.raw"));
    // The size is settled first, as the loop below indexes two raw bytes for each sample, low byte
    // first.
    ASSERT_EQ(raw.size(), samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(static_cast<int16_t>(raw[2 * i] | (raw[2 * i + 1] << 8)), samples[i]) << i;

    // sox writes an 8-bit file from the raw samples; we read the same values back.
    ASSERT_TRUE(soundtest::Run("sox -t raw -r 22050 -e signed -b 16 -L -c 1 " + dir.File("ours.raw") +
                               " -b 8 -e unsigned " + dir.File("sox8.wav")));
    // sox may dither when it cuts samples to 8 bits, so its file need not match our samples
    // exactly. What sox itself reads from that file is the reference instead; with no options
    // given, the raw output keeps the 8-bit unsigned form.
    ASSERT_TRUE(soundtest::Run("sox " + dir.File("sox8.wav") + " -t raw " + dir.File("sox8.raw")));
    auto w8 = file.ReadWave(dir.File("sox8.wav"));
    ASSERT_NE(w8, nullptr) << file.GetError();
    EXPECT_EQ(w8->GetFormat().wBitsPerSample, 8);
    EXPECT_EQ(w8->GetFormat().nSamplesPerSec, 22050u);
    const auto raw8 = ReadBytes(dir.File("sox8.raw"));
    // Equal counts come first, because the byte comparison runs over the length of the raw file.
    ASSERT_EQ(static_cast<size_t>(w8->GetSampleCount()), raw8.size());
    EXPECT_EQ(std::memcmp(w8->GetData(), raw8.data(), raw8.size()), 0);
}
