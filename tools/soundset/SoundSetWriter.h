// A title's sound set as the program reads it: a data file of word chunks (each chunk of sound
// version 301 behind a 20-byte text header of two 10-digit numbers), a segment data file of
// segment chunks back to back, a word index (8-byte entries: offset, length) and a segment index
// (32-bit offsets, one more than the segments), both behind a 45-byte header whose bytes 41 to 44
// hold the version as four ASCII digits; and the word-sound file (one 32-bit word-index entry per
// item). Chunks are given already encoded (see tools/soundenc); the raw fields stay open to
// tests that need a damaged or unusual set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundset {

struct WordIndexEntry {
    uint32_t offset = 0;
    uint32_t length = 0;
};

struct SoundSet {
    std::string wordVersionText = "0401";     // bytes 41 to 44 of the word index
    std::string segmentVersionText = "0401";  // bytes 41 to 44 of the segment index
    std::vector<uint8_t> data;
    std::vector<WordIndexEntry> wordIndex;
    std::vector<uint8_t> segmentData;
    std::vector<uint32_t> segmentOffsets{0};
    std::vector<int32_t> wordSoundEntries;  // per item

    // A set whose two indexes both say `version`.
    static SoundSet OfVersion(int version);
    int WordVersion() const;
    // Appends a word chunk (behind its text header when the word version is 301) and its index
    // entry; returns the entry number.
    int32_t AddWord(const std::vector<uint8_t>& chunk);
    // Appends a segment chunk; segment n is offsets n .. n + 1.
    void AddSegment(const std::vector<uint8_t>& chunk);
};

struct SoundSetPaths {
    std::string data;
    std::string wordIndex;
    std::string segmentData;
    std::string segmentIndex;
    std::string wordSound;
};

// Writes the set as "<folder>/<code>.SN4", ".in4", ".sg4", ".si4" and "<folder>/<code>.WSN" (the
// names the media locator looks for first); throws std::runtime_error when a file cannot be written.
SoundSetPaths WriteSoundSet(const SoundSet& set, const std::string& folder, const std::string& code);

// The 45-byte index header with the version text at bytes 41 to 44.
std::vector<uint8_t> IndexHeader(const std::string& versionText);

}  // namespace soundset
