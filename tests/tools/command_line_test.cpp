// The tools' command lines: --help prints the usage on standard output and succeeds; mt_soundenc
// names the file each version needs, refuses an unknown version before it looks at the file, and
// says which input a wave that does not fit lacks; mt_playsegment plays a title's segment on the
// virtual sound device and says why it cannot.
#include "tests/support/TempFolder.h"
#include "tools/soundset/SoundSetWriter.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using testsupport::TempFolder;

// The status stays -1 when the run did not end with a normal exit; no test expects that value.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string, so a missing output looks the same as an
// empty one.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs `tool arguments` with its standard output and error kept apart.
ToolRun RunTool(const std::string& tool, const std::string& arguments)
{
    // The folder is removed on return, so both outputs must be read into the result before that.
    TempFolder dir;
    // The shell sees `arguments` as they are, so callers put quotes around paths and empty
    // arguments themselves. Input comes from /dev/null, so a tool that reads it gets the end of
    // file instead of waiting.
    const std::string command =
        "'" + tool + "' " + arguments + " >'" + (dir / "out") + "' 2>'" + (dir / "err") + "' </dev/null";
    const int status = std::system(command.c_str());
    ToolRun run;
    // std::system gives a wait status, not the exit code: on Linux an exit with 2 arrives as 512,
    // which WEXITSTATUS turns back into 2.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(dir / "out");
    run.err = ReadAll(dir / "err");
    return run;
}

// A one-channel PCM WAVE file of `samples` silent samples.
std::string Wave(int rate, int bits, int samples)
{
    // 100 samples take 100 bytes at 8 bits and 200 bytes at 16.
    const uint32_t data = static_cast<uint32_t>(samples * bits / 8);
    std::string w;
    // Low byte first, as RIFF wants it: 22050 (0x5622) is written as 22 56 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            w.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        w.push_back(static_cast<char>(v));
        w.push_back(static_cast<char>(v >> 8));
    };
    w += "RIFF";
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk and 8 for
    // the data chunk's header, then the samples. 100 samples of 8 bits give 136.
    u32(36 + data);
    w += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // one channel
    u32(static_cast<uint32_t>(rate));
    // Bytes a second, then bytes a sample: 22050 Hz at 16 bits gives 44100 and 2.
    u32(static_cast<uint32_t>(rate * bits / 8));
    u16(static_cast<uint16_t>(bits / 8));
    u16(static_cast<uint16_t>(bits));
    w += "data";
    u32(data);
    // 8-bit PCM is unsigned with its silence in the middle, at 0x80; 16-bit PCM is signed, so its
    // silence is 0.
    w.append(data, bits == 8 ? '\x80' : '\0');
    return w;
}

TEST(ToolCommandLine, HelpPrintsTheUsageOnStandardOutput)
{
    const std::vector<std::pair<const char*, const char*>> tools = {
        {MT_RC_PATH, "usage: mt_rc "},
        {MT_TITLEWRITER_PATH, "usage: mt_titlewriter "},
        {MT_SOUNDENC_PATH, "usage: mt_soundenc "},
        {MT_PLAYSEGMENT_PATH, "usage: mt_playsegment "},
    };
    for (const auto& [tool, usage] : tools) {
        for (const char* option : {"--help", "-h"}) {
            SCOPED_TRACE(std::string(tool) + " " + option);
            const ToolRun run = RunTool(tool, option);
            EXPECT_EQ(run.status, 0);
            // rfind with position 0 can match only at the very start, so this checks the beginning
            // of the text and leaves the rest free.
            EXPECT_EQ(run.out.rfind(usage, 0), 0u) << run.out;
            EXPECT_EQ(run.err, "");
        }
    }
}

TEST(ToolCommandLine, WrongArgumentsPrintTheUsageAsAnError)
{
    for (const char* tool : {MT_RC_PATH, MT_TITLEWRITER_PATH, MT_SOUNDENC_PATH, MT_PLAYSEGMENT_PATH}) {
        SCOPED_TRACE(tool);
        const ToolRun run = RunTool(tool, "");
        // 2 is the status for a wrong command line; the tests below expect 1 where the arguments
        // are well formed but the input cannot be used.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("usage: ", 0), 0u) << run.err;
    }
}

TEST(SoundEncoderTool, HelpNamesTheInputOfEachVersion)
{
    const ToolRun run = RunTool(MT_SOUNDENC_PATH, "--help");
    EXPECT_NE(run.out.find("301  needs a one-channel 22050 Hz 8-bit PCM WAVE file"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("401  needs a one-channel 22050 Hz 8-bit PCM WAVE file"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("501  needs a one-channel 22050 Hz 16-bit PCM WAVE file"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("601  needs a one-channel 22050 Hz 16-bit PCM WAVE file"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("602  needs a one-channel 11025 Hz 16-bit PCM WAVE file"), std::string::npos) << run.out;
}

TEST(SoundEncoderTool, UnknownVersionIsRefusedBeforeTheFileIsRead)
{
    TempFolder dir;
    // This wave fits versions 301 and 401, so a refusal cannot come from its format.
    const std::string wave = dir.Write("tone.wav", Wave(22050, 8, 100));
    // A missing file and a good one: either way the version is what is wrong.
    for (const std::string& input : {dir / "missing.wav", wave}) {
        // 402 lies next to a known version, while 401x and -401 contain one, so a parser that
        // stops at the first odd character or drops the sign would be caught. The empty version
        // still reaches the tool as an argument because of the quotes below.
        for (const char* version : {"999", "402", "abc", "401x", "-401", ""}) {
            SCOPED_TRACE(input + " version '" + version + "'");
            const ToolRun run =
                RunTool(MT_SOUNDENC_PATH, std::string("'") + version + "' '" + input + "' '" + (dir / "out.bin") + "'");
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.err, std::string("mt_soundenc: unknown version ") + version +
                                   " (known versions: 301, 401, 501, 601, 602)\n");
            // All rounds share the folder, so an output left by one round would fail the later
            // ones too.
            EXPECT_FALSE(std::filesystem::exists(dir / "out.bin"));
        }
    }
}

TEST(SoundEncoderTool, AWaveThatDoesNotFitNamesWhatTheVersionNeeds)
{
    TempFolder dir;
    struct Case {
        const char* version;
        int rate;
        int bits;
        const char* needs;
    };
    // Each wave has just one property wrong: the rate for 401 and 602, the sample size for the
    // other three.
    const Case cases[] = {
        {"301", 22050, 16, "a one-channel 22050 Hz 8-bit PCM WAVE file"},
        {"401", 11025, 8, "a one-channel 22050 Hz 8-bit PCM WAVE file"},
        {"501", 22050, 8, "a one-channel 22050 Hz 16-bit PCM WAVE file"},
        {"601", 22050, 8, "a one-channel 22050 Hz 16-bit PCM WAVE file"},
        {"602", 22050, 16, "a one-channel 11025 Hz 16-bit PCM WAVE file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Each round writes over the same file, as Write truncates it.
        const std::string wave = dir.Write("in.wav", Wave(c.rate, c.bits, 100));
        const ToolRun run =
            RunTool(MT_SOUNDENC_PATH, std::string(c.version) + " '" + wave + "' '" + (dir / "out.bin") + "'");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  "mt_soundenc: " + wave + " does not fit version " + c.version + ", which needs " + c.needs + "\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "out.bin"));
    }
}

TEST(SoundEncoderTool, KnownVersionOfAMissingFileNamesTheFile)
{
    TempFolder dir;
    const ToolRun run = RunTool(MT_SOUNDENC_PATH, "401 '" + (dir / "missing.wav") + "' '" + (dir / "out.bin") + "'");
    EXPECT_EQ(run.status, 1);
    // Only the start is compared, so the reason after the file name may be worded in any way.
    EXPECT_EQ(run.err.rfind("mt_soundenc: " + (dir / "missing.wav") + ": ", 0), 0u) << run.err;
}

TEST(SoundEncoderTool, FittingWavesAreEncoded)
{
    TempFolder dir;
    struct Case {
        const char* version;
        int rate;
        int bits;
        size_t bodySize;
    };
    // 100 samples: 301 keeps a byte each, 401 and 501 pack two samples a byte; 601 and 602 take
    // a 4-byte block header with the first sample and codes in whole 4-byte groups for the other
    // 99 (104 codes, 52 bytes).
    const Case cases[] = {{"301", 22050, 8, 100},
                          {"401", 22050, 8, 50},
                          {"501", 22050, 16, 50},
                          {"601", 22050, 16, 56},
                          {"602", 11025, 16, 56}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const std::string wave = dir.Write("in.wav", Wave(c.rate, c.bits, 100));
        // A name for each version, so that an output of an earlier round cannot pass for this
        // one's.
        const std::string out = dir / (std::string(c.version) + ".bin");
        const ToolRun run = RunTool(MT_SOUNDENC_PATH, std::string(c.version) + " '" + wave + "' '" + out + "'");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // The whole file is measured, so this also shows that no wave header is kept: for 301 the
        // input has 144 bytes, the output 100.
        EXPECT_EQ(ReadAll(out).size(), c.bodySize);
    }
}

// mt_playsegment with the virtual sound device.
ToolRun PlayOnVirtualDevice(const std::string& arguments)
{
    // RunTool puts its tool in quotes, where the shell would not take a leading assignment as one;
    // env sets the variable instead, for this run only.
    return RunTool("env", std::string("MERIDIAN_AUDIO=virtual '") + MT_PLAYSEGMENT_PATH + "' " + arguments);
}

// A title file beside a sound set of version 301 whose segment 0 lasts 0.5 s, segment 1 is
// silent and segment 2 has a chunk too short to count as sound.
std::string SoundTitle(const TempFolder& dir)
{
    soundset::SoundSet set = soundset::SoundSet::OfVersion(301);
    // Version 301 keeps a byte a sample, so 11026 bytes at 22050 Hz last 0.50005 s, which the tool
    // prints as 0.50.
    set.AddSegment(std::vector<uint8_t>(11026, 40));
    set.AddSegment({});
    set.AddSegment(std::vector<uint8_t>(20, 40));
    soundset::WriteSoundSet(set, dir.Path(), "PS01TEST");
    // The title holds just a word, so the tests here rest on the file's name and folder, which it
    // shares with the sound set.
    return dir.Write("PS01TEST.QV6", "title");
}

TEST(PlaySegmentTool, PlaysASegmentOnTheVirtualDevice)
{
    TempFolder dir;
    const std::string title = SoundTitle(dir);
    const ToolRun run = PlayOnVirtualDevice("'" + title + "' 0");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Played segment 0 of PS01TEST (0.50 s)\n");
}

TEST(PlaySegmentTool, SaysWhyItCannotPlay)
{
    TempFolder dir;
    const std::string title = SoundTitle(dir);
    // This title exists but has no sound set, while XX01MISS.QV6 below does not exist at all; both
    // must give the same message.
    dir.Write("NS01TEST.QV6", "a title without sound");
    struct Case {
        std::string arguments;
        std::string says;
    };
    // Segment 1 is empty, 2 too short and 7 was never added, yet the tool must report all three
    // alike.
    const Case cases[] = {
        {"'" + (dir / "NS01TEST.QV6") + "' 0",
         "mt_playsegment: no sound set for " + (dir / "NS01TEST.QV6") + " beside it"},
        {"'" + (dir / "XX01MISS.QV6") + "' 0",
         "mt_playsegment: no sound set for " + (dir / "XX01MISS.QV6") + " beside it"},
        {"'" + title + "' 1", "mt_playsegment: PS01TEST has no sound for segment 1"},
        {"'" + title + "' 2", "mt_playsegment: PS01TEST has no sound for segment 2"},
        {"'" + title + "' 7", "mt_playsegment: PS01TEST has no sound for segment 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = PlayOnVirtualDevice(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        // Other lines may stand around the message, but the newline makes it end there, so
        // "segment 1" cannot match "segment 10".
        EXPECT_NE(run.err.find(c.says + "\n"), std::string::npos) << run.err;
    }
    // In turn: no segment, a negative one, one with a letter behind it, an argument too many and
    // an empty segment. No title "a" is made, so the usage must come before any complaint about a
    // missing sound set.
    for (const char* arguments : {"0", "a -1", "a 1x", "a 1 2", "a \"\""}) {
        SCOPED_TRACE(arguments);
        const ToolRun run = RunTool(MT_PLAYSEGMENT_PATH, arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "usage: mt_playsegment TITLE SEGMENT\n");
    }
}

}  // namespace
