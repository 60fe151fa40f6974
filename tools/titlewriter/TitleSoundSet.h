// A title's sound set made from speech, so that fixtures and the demo title have real speech:
// segment s is the spoken text of segment s; word-index entry r is the spoken text of the first
// word whose sound reference is r (entries that no word names stay empty, and so have no sound);
// the word-sound file holds each word's reference and 0 for every other item, as the title
// document writes it. The speech is encoded in the sound version the description asks for (see
// tools/soundenc) and written beside the title file under its code (the file name without its
// extension, see tools/soundset).
#pragma once

#include "tools/soundset/SoundSetWriter.h"
#include "tools/titlewriter/TitleWriter.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace titlewriter {

class SoundSetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Speaks a text: one-channel 16-bit samples at 22050 Hz.
class Speaker {
public:
    virtual ~Speaker() = default;
    virtual std::vector<int16_t> Speak(const std::string& utf8) = 0;
};

// espeak-ng run as a program, without a shell: the text goes to it in a file and the speech comes
// back in a WAVE file, in a folder of its own that goes with the speaker. The same text is spoken
// once. Throws SoundSetError when espeak-ng cannot be run or gives no WAVE file.
class EspeakSpeaker : public Speaker {
public:
    explicit EspeakSpeaker(std::string voice);
    ~EspeakSpeaker() override;
    EspeakSpeaker(const EspeakSpeaker&) = delete;
    EspeakSpeaker& operator=(const EspeakSpeaker&) = delete;

    std::vector<int16_t> Speak(const std::string& utf8) override;

private:
    std::string mVoice;
    std::filesystem::path mFolder;
    std::map<std::string, std::vector<int16_t>> mSpoken;
};

// The highest word sound reference a sound set takes (its word index holds every entry up to it).
constexpr int32_t kMaxSoundReference = 65535;

// The chunk of sound version `version` (301, 401, 501, 601 or 602) made from 22050 Hz speech:
// 8 bits for 301 and 401, half the rate for 602. Throws SoundSetError for another version.
std::vector<uint8_t> EncodeSpeech(const std::vector<int16_t>& samples, int version);

// The text of segment `segment`: its words, punctuation and other texts, a space for each space
// and paragraph item.
std::string SegmentText(const Title& title, size_t segment);

// Throws SoundSetError for a word sound reference above kMaxSoundReference.
soundset::SoundSet MakeTitleSoundSet(const Title& title, int version, Speaker& speaker);

// Makes the title's sound set and writes it beside `titlePath`; throws SoundSetError or
// std::runtime_error (a file that cannot be written).
soundset::SoundSetPaths WriteTitleSoundSet(const Title& title, const std::string& titlePath, Speaker& speaker);

}  // namespace titlewriter
