/*
 * Turns a title's text into speech and the speech into the chunks of a sound set.
 * WriteTitleSoundSet has MakeTitleSoundSet collect one text for each word-index entry and each
 * segment; every text that is not silent goes through Speaker::Speak and then EncodeSpeech, and
 * the chunk is added at the position its index demands. Samples pass between the two steps at
 * kSpeechRate, whatever rate the voice or the sound version uses. EspeakSpeaker supplies the
 * speech by running a program that reads and writes files in the speaker's own temporary folder,
 * and it remembers what it has spoken.
 */
#include "tools/titlewriter/TitleSoundSet.h"

#include "sound/CWave.h"
#include "sound/WaveFile.h"
#include "tools/soundenc/SoundEncoder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

extern char** environ;

namespace titlewriter {

namespace {

constexpr DWORD kSpeechRate = 22050;

// Runs `argv` (a program looked up in PATH, no shell) with its output thrown away; true when it
// ends with status 0.
bool RunProgram(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // The spawn call finds the end of the arguments by this null. The other pointers borrow the
    // strings of `argv`, which outlive the call.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno. A program that cannot be
    // started may also show up only as a child ending with status 127, which the check at the end
    // catches.
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    // A signal can interrupt the wait; without the retry the child would be left unreaped and its
    // result lost.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Linear interpolation to another rate (espeak-ng's voices speak at 22050 Hz; some others do not).
std::vector<int16_t> Resample(const std::vector<int16_t>& in, DWORD from, DWORD to)
{
    if (from == to || in.empty())
        return in;
    // The product is taken in 64 bits and the division rounds down: 16000 samples at 16000 Hz
    // become 22050, while 5 samples at half the rate become 2 and a single one becomes none.
    const size_t count = static_cast<size_t>(static_cast<uint64_t>(in.size()) * to / from);
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        // `at` is the output sample's place on the input's scale. From 16000 to 22050 Hz, sample 1
        // lies at 0.726, so it mixes 27% of in[0] with 73% of in[1]. At half the rate `f` is 0 and
        // every second sample is taken as it is. Past the last pair both indexes stop at the last
        // sample.
        const double at = static_cast<double>(i) * from / to;
        const size_t k = std::min(static_cast<size_t>(at), in.size() - 1);
        const size_t next = std::min(k + 1, in.size() - 1);
        const double f = at - static_cast<double>(k);
        out[i] = static_cast<int16_t>(std::lround(in[k] * (1.0 - f) + in[next] * f));
    }
    return out;
}

std::unique_ptr<CWave> PcmWave(DWORD rate, WORD bits, const std::vector<uint8_t>& bytes, size_t samples)
{
    auto wave = std::make_unique<CWave>();
    wave->SetFormat(MakePcmFormat(rate, bits));
    wave->WaveAlloc(static_cast<LONG>(std::max<size_t>(bytes.size(), 1)));
    if (!bytes.empty())
        std::memcpy(wave->GetData(), bytes.data(), bytes.size());
    // The fill counts samples, not bytes, so for 16-bit data it is half of bytes.size().
    wave->SetFilled(static_cast<LONG>(samples));
    // Matters for the 8-bit case: WAVE data of that width is normally unsigned around 128, but
    // EncodeSpeech delivers signed bytes around 0.
    wave->SetSignState(CWave::kSigned);
    return wave;
}

std::string ItemText(const Item& item)
{
    if (item.type == 3 || item.type == 4)
        return " ";
    // Only items of types 0 to 2 carry text to speak. A text given as a reference, or as none,
    // yields nothing, because the string behind a reference is not known here.
    if (item.type > 2 || item.text.kind != TextValue::Kind::Text)
        return {};
    return EncodeUtf8(item.text.text);
}

}  // namespace

EspeakSpeaker::EspeakSpeaker(std::string voice) : mVoice(std::move(voice))
{
    // mkdtemp overwrites the six X's in place, hence the modifiable string. The unique folder
    // keeps two speakers from overwriting each other's text.txt and speech.wav.
    std::string pattern = (std::filesystem::temp_directory_path() / "mt_speech_XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw SoundSetError("cannot make a folder for the speech");
    mFolder = pattern;
}

EspeakSpeaker::~EspeakSpeaker()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(mFolder, ignored);
}

std::vector<int16_t> EspeakSpeaker::Speak(const std::string& utf8)
{
    // The text alone is enough as the key because the voice is fixed for the speaker's lifetime.
    if (auto known = mSpoken.find(utf8); known != mSpoken.end())
        return known->second;
    const std::string text = (mFolder / "text.txt").string();
    const std::string wav = (mFolder / "speech.wav").string();
    {
        // The inner scope closes the stream, and so flushes the text to disk, before espeak-ng
        // opens the file.
        std::ofstream out(text, std::ios::binary | std::ios::trunc);
        out << utf8 << '\n';
        if (!out)
            throw SoundSetError("cannot write the text to speak");
    }
    // Without this, a run that ends well but writes no file would pass off the previous text's
    // speech as this one's.
    std::filesystem::remove(wav);
    // The text is read from the file, so nothing in it can act as an option.
    if (!RunProgram({"espeak-ng", "-v", mVoice, "-w", wav, "-f", text}))
        throw SoundSetError("espeak-ng could not speak \"" + utf8 + "\" with the voice " + mVoice);
    WaveFile reader;
    std::unique_ptr<CWave> wave = reader.ReadWave(wav);
    if (!wave || wave->GetFormat().wBitsPerSample != 16)
        throw SoundSetError("espeak-ng gave no 16-bit speech for \"" + utf8 + "\"");
    std::vector<int16_t> samples = Resample(soundenc::Samples16(*wave), wave->GetFormat().nSamplesPerSec, kSpeechRate);
    return mSpoken.emplace(utf8, std::move(samples)).first->second;
}

std::vector<uint8_t> EncodeSpeech(const std::vector<int16_t>& samples, int version)
{
    // Checked before the empty case, so an unknown version is refused even when there is nothing
    // to encode.
    if (!soundenc::WaveNeededBy(version))
        throw SoundSetError("no sound version " + std::to_string(version));
    if (samples.empty())
        return {};
    std::unique_ptr<CWave> wave;
    if (version == 301 || version == 401) {
        std::vector<uint8_t> bytes(samples.size());
        // Adding 128 rounds to the nearest step of 256: 300 becomes 1. The clamp is needed at the
        // top, where 32767 gives 128 and is held at 127; -32768 gives -128 and just fits.
        for (size_t i = 0; i < samples.size(); ++i)
            bytes[i] = static_cast<uint8_t>(static_cast<int8_t>(std::clamp((samples[i] + 128) >> 8, -128, 127)));
        wave = PcmWave(kSpeechRate, 8, bytes, samples.size());
    } else {
        const DWORD rate = version == 602 ? kSpeechRate / 2 : kSpeechRate;
        const std::vector<int16_t> s = Resample(samples, kSpeechRate, rate);
        std::vector<uint8_t> bytes(s.size() * 2);
        for (size_t i = 0; i < s.size(); ++i) {
            // Samples are stored low byte first: -2 is 0xFFFE and becomes FE FF.
            bytes[2 * i] = static_cast<uint8_t>(static_cast<uint16_t>(s[i]));
            bytes[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(s[i]) >> 8);
        }
        wave = PcmWave(rate, 16, bytes, s.size());
    }
    return soundenc::EncodeWave(*wave, version);
}

std::string SegmentText(const Title& title, size_t segment)
{
    const Segment& s = title.segments.at(segment);
    std::string text;
    // A negative start or count is taken as 0 and the end is cut at the last item, so a segment
    // reaching beyond the items yields just the text that exists. A segment number out of range
    // throws from at().
    const size_t first = static_cast<size_t>(std::max(s.first, 0));
    const size_t end = std::min(title.items.size(), first + static_cast<size_t>(std::max<int16_t>(s.count, 0)));
    for (size_t i = first; i < end; ++i)
        text += ItemText(title.items[i]);
    return text;
}

soundset::SoundSet MakeTitleSoundSet(const Title& title, int version, Speaker& speaker)
{
    soundset::SoundSet set = soundset::SoundSet::OfVersion(version);

    // The text of each word-index entry: the first word that names it.
    std::vector<std::string> entryTexts;
    std::vector<bool> named;
    for (const Item& item : title.items) {
        const bool word = item.type == 0;
        // Every item gets an entry, words or not, so that entry i belongs to item i. A word
        // without a sound keeps its negative reference.
        set.wordSoundEntries.push_back(word ? item.sound : 0);
        if (!word || item.sound < 0)
            continue;
        // Must come before the resize, since the reference itself decides how large the tables
        // grow.
        if (item.sound > kMaxSoundReference)
            throw SoundSetError("the sound reference " + std::to_string(item.sound) + " is above " +
                                std::to_string(kMaxSoundReference));
        const size_t entry = static_cast<size_t>(item.sound);
        if (entry >= entryTexts.size()) {
            entryTexts.resize(entry + 1);
            named.resize(entry + 1, false);
        }
        // `named` is kept apart from the text because the first word's text may be empty; a later
        // word with the same reference must still not replace it.
        if (!named[entry]) {
            named[entry] = true;
            entryTexts[entry] = ItemText(item);
        }
    }
    for (size_t entry = 0; entry < entryTexts.size(); ++entry) {
        const bool spoken = named[entry] && !entryTexts[entry].empty();
        // Entries are added in order, gaps included. With references 0 and 3 in use, entries 1 and
        // 2 get empty chunks, so that 3 keeps its position.
        set.AddWord(spoken ? EncodeSpeech(speaker.Speak(entryTexts[entry]), version) : std::vector<uint8_t>{});
    }

    for (size_t s = 0; s < title.segments.size(); ++s) {
        const std::string text = SegmentText(title, s);
        // Holds for an empty text too. Such a segment still adds an empty chunk, or the sounds of
        // all later segments would shift down by one.
        const bool silent = text.find_first_not_of(' ') == std::string::npos;
        set.AddSegment(silent ? std::vector<uint8_t>{} : EncodeSpeech(speaker.Speak(text), version));
    }
    return set;
}

soundset::SoundSetPaths WriteTitleSoundSet(const Title& title, const std::string& titlePath, Speaker& speaker)
{
    const std::filesystem::path path(titlePath);
    // A bare file name has no parent path and means the current folder. For "a/b.x" the folder is
    // "a" and the code "b".
    const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
    return soundset::WriteSoundSet(MakeTitleSoundSet(title, title.soundSet.version, speaker), folder,
                                   path.stem().string());
}

}  // namespace titlewriter
