/*
 * Builds a sound set in memory and writes it out as five files. A SoundSet starts empty, from
 * OfVersion or its defaults, and grows through AddWord and AddSegment, which append the chunk
 * bytes and keep the index in step with them. WriteSoundSet then puts the version header before
 * both indexes and serializes the numbers in little-endian order. The version must be set before
 * the first AddWord, because it decides whether chunks get a text header.
 */
#include "tools/soundset/SoundSetWriter.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace soundset {

namespace {

void PutLe32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace

SoundSet SoundSet::OfVersion(int version)
{
    char text[8];
    // Zero padding fills the four-digit field: 301 becomes "0301".
    std::snprintf(text, sizeof text, "%04d", version);
    SoundSet set;
    set.wordVersionText = text;
    set.segmentVersionText = text;
    return set;
}

// std::stoi reads base 10, so the leading zero of "0401" does not make it octal; text that does
// not start with a number throws.
int SoundSet::WordVersion() const { return std::stoi(wordVersionText); }

int32_t SoundSet::AddWord(const std::vector<uint8_t>& chunk)
{
    if (WordVersion() == 301) {
        char header[24];
        // The first number is 0 and the second is the chunk's size, so 1500 bytes give
        // "00000000000000001500". The buffer also has room for the terminating zero, which is not
        // copied.
        std::snprintf(header, sizeof header, "%010u%010u", 0u, static_cast<unsigned>(chunk.size()));
        data.insert(data.end(), header, header + 20);
    }
    // Taken after the text header went in and before the chunk does, so the entry points at the
    // sound itself and its length leaves the header out.
    wordIndex.push_back({static_cast<uint32_t>(data.size()), static_cast<uint32_t>(chunk.size())});
    data.insert(data.end(), chunk.begin(), chunk.end());
    return static_cast<int32_t>(wordIndex.size() - 1);
}

void SoundSet::AddSegment(const std::vector<uint8_t>& chunk)
{
    segmentData.insert(segmentData.end(), chunk.begin(), chunk.end());
    // The list starts with 0 and gains the end of each chunk, which is also the start of the next:
    // chunks of 100 and 50 bytes give 0, 100, 150.
    segmentOffsets.push_back(static_cast<uint32_t>(segmentData.size()));
}

std::vector<uint8_t> IndexHeader(const std::string& versionText)
{
    // The bytes before the version stay blank, as do version places that a shorter text does not
    // fill; a longer text is cut to four characters.
    std::vector<uint8_t> header(45, ' ');
    for (size_t i = 0; i < 4 && i < versionText.size(); ++i)
        header[41 + i] = static_cast<uint8_t>(versionText[i]);
    return header;
}

SoundSetPaths WriteSoundSet(const SoundSet& set, const std::string& folder, const std::string& code)
{
    const std::string base = folder + "/" + code;
    SoundSetPaths paths{base + ".SN4", base + ".in4", base + ".sg4", base + ".si4", base + ".WSN"};

    std::vector<uint8_t> wordIndex = IndexHeader(set.wordVersionText);
    for (const WordIndexEntry& e : set.wordIndex) {
        PutLe32(wordIndex, e.offset);
        PutLe32(wordIndex, e.length);
    }
    std::vector<uint8_t> segmentIndex = IndexHeader(set.segmentVersionText);
    for (uint32_t offset : set.segmentOffsets)
        PutLe32(segmentIndex, offset);
    std::vector<uint8_t> wordSound;
    for (int32_t entry : set.wordSoundEntries)
        PutLe32(wordSound, static_cast<uint32_t>(entry));

    WriteFile(paths.data, set.data);
    WriteFile(paths.wordIndex, wordIndex);
    WriteFile(paths.segmentData, set.segmentData);
    WriteFile(paths.segmentIndex, segmentIndex);
    WriteFile(paths.wordSound, wordSound);
    return paths;
}

}  // namespace soundset
