// Fixtures of the style tests: UTF-16 text files with or without a byte-order mark, and the
// process-wide style sheet read from a test program folder.
#pragma once

#include "platform/fs/Paths.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace style_test {

enum class Encoding { LittleEndian, BigEndian, NoMark };

// The bytes of a UTF-16 file holding the text (UTF-8 in, "\n" written as CR LF when asked).
inline std::vector<uint8_t> Utf16Bytes(const std::u16string& text, Encoding encoding = Encoding::LittleEndian)
{
    std::vector<uint8_t> bytes;
    auto put = [&](char16_t unit) {
        if (encoding == Encoding::BigEndian) {
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
            bytes.push_back(static_cast<uint8_t>(unit));
        } else {
            bytes.push_back(static_cast<uint8_t>(unit));
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
        }
    };
    if (encoding != Encoding::NoMark)
        put(0xFEFF);
    for (char16_t unit : text)
        put(unit);
    return bytes;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteUtf16(const std::string& path, const std::u16string& text, Encoding encoding = Encoding::LittleEndian)
{
    WriteFile(path, Utf16Bytes(text, encoding));
}

// The style sheet that the run and style-file tests classify names with.
inline const char16_t* kTestSheet = u"[primitives]\r\n"
                                    u"red=\r\nblue=\r\ngreen=\r\nblack=\r\npurple=\r\n"
                                    u"bold=\r\nitalics=\r\nunderlined=\r\n"
                                    u"grammar_link=\r\ntitle_link=\r\nexe_link=\r\nkes_link=\r\nurl_link=\r\n"
                                    u"no_word_sound=\r\nno_word_games=\r\n"
                                    u"no_segment_sound=\r\nno_segment_games=\r\nsection_start=\r\n"
                                    u"[word aggregates]\r\n"
                                    u"link = blue; underlined; no_word_sound; no_word_games\r\n"
                                    u"actor_name = purple; italics; no_word_games\r\n"
                                    u"actor_name_no_italics = purple; no_word_games\r\n"
                                    u"shout = red; bold\r\n"
                                    u"quiet = green\r\n"
                                    u"[segment aggregates]\r\n"
                                    u"heading = section_start; no_segment_games; bold\r\n"
                                    u"narrative = italics\r\n";

// Points the program folder at a folder holding kTestSheet, so that StyleSheet::Instance reads it
// on first use. Call before anything builds a style run.
inline void UseTestStyleSheet()
{
    static testsupport::TempFolder folder;
    static bool written = false;
    if (!written) {
        WriteUtf16(folder / "QVStyleSheet.ini", kTestSheet);
        written = true;
    }
    platform::SetProgramFolder(folder.Path() + "/");
}

}  // namespace style_test
