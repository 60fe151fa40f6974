// Reader of UTF-16 text files that start with a byte-order mark: the style sheet and the titles'
// style files. Reads unit by unit in the file's byte order and hands out lines, either as they are
// or with "//" comments cut, trimmed and empty lines skipped. A file without a mark reads as empty.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

class UnicodeTextReader {
public:
    // Opens the file for binary input and checks its byte-order mark. A file that cannot be
    // opened leaves the reader failed.
    explicit UnicodeTextReader(const std::string& path);
    UnicodeTextReader(const UnicodeTextReader&) = delete;
    UnicodeTextReader& operator=(const UnicodeTextReader&) = delete;

    // Reads one unit: U+FEFF selects low-byte-first order, 0xFFFE high-byte-first, anything else
    // puts the reader into the failed state.
    void CheckByteOrderMark();
    // The next unit in the file's byte order; 0xFFFF when the reader has ended after the read
    // (an odd last byte is not a unit).
    char16_t ReadUnit();
    // The next line without its break (LF, CR, CR LF, U+0085, U+2028, U+2029); empty when the
    // reader has ended.
    void ReadLine(std::u16string& text);
    // The next line that is not empty once cut at its first "//" and trimmed; empty when the
    // reader ends first.
    void ReadNextLine(std::u16string& text);

    // End of file or failure: nothing more can be read.
    bool HasEnded() const { return mStream.eof() || mStream.fail(); }
    bool good() const { return mStream.good(); }
    bool eof() const { return mStream.eof(); }
    bool fail() const { return mStream.fail(); }

private:
    static constexpr char16_t kNoUnit = 0xFFFF;

    std::ifstream mStream;
    char16_t mPushedBack = kNoUnit;
    uint8_t mLittleEndian = 1;
};
