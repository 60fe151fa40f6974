// Maps the codes of one converter to those of another (or of the same one), optionally changing
// case or dropping marks on the way: each code's Unicode sequence is changed and encoded again.
#pragma once

#include <cstdint>
#include <vector>

class CodeConverter;

class CodeTranscoder {
public:
    static constexpr uint32_t kUpperCase = 0x02;
    static constexpr uint32_t kLowerCase = 0x04;
    static constexpr uint32_t kRemoveMarks = 0x40;
    static constexpr uint32_t kRemoveVowelMarks = 0x80;

    CodeTranscoder(const CodeConverter& source, const CodeConverter& target, uint32_t flags);

    // The first target code of a source code (0: the code turns into nothing).
    uint16_t Map(uint32_t code) const;
    // The second target code (0 when there is none, always 0 with one converter).
    uint16_t MapSecond(uint32_t code) const;
    // Transcodes bytes into a new zero-terminated string of at most 2 x count bytes (free it with
    // delete[]). Line breaks pass through as the bytes they were; a code that turns into nothing
    // writes nothing.
    bool TranscodeToNew(const uint8_t* bytes, uint32_t count, char*& out) const;

    uint32_t GetSourceCodeCount() const { return mCodeCount; }
    bool IsSameConverter() const { return mSame; }

private:
    uint32_t mCodeCount = 0;
    bool mSame = false;
    std::vector<uint16_t> mMap;  // one code per source code, or two with different converters
    uint16_t mDefault[2] = {0, 0};
};
