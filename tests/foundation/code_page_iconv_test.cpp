// The generated code-page tables agree with the system's iconv for every byte and double-byte code
// that the program does not deliberately change, and the committed tables are what the generator
// makes today.
#include "foundation/CodeConverter.h"
#include "foundation/UnicodeCharDatabase.h"
#include "foundation/UnicodeString.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Owns one iconv descriptor from construction to destruction. An instance must not be copied,
// since both copies would close the same descriptor. Ok has to be checked before Convert is
// called.
class Iconv {
public:
    Iconv(const char* to, const char* from) : mCd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (Ok())
            iconv_close(mCd);
    }
    // On failure iconv_open returns -1 cast to the descriptor type, not null, so this is the value
    // to compare with; the destructor uses the same test to avoid closing it.
    bool Ok() const { return mCd != reinterpret_cast<iconv_t>(-1); }

    // The converted bytes, or nothing when iconv refuses or leaves input over.
    std::optional<std::string> Convert(const std::string& input)
    {
        // A call without buffers puts the descriptor back in its initial state, so a conversion
        // that was refused before cannot influence this one.
        iconv(mCd, nullptr, nullptr, nullptr, nullptr);
        // iconv takes non-const pointers and moves them forward, so it works on a copy of the
        // input.
        std::string in = input;
        char out[64];
        char* ip = in.data();
        size_t il = in.size();
        char* op = out;
        size_t ol = sizeof out;
        // An invalid or incomplete sequence gives -1, and so would a result longer than the 64
        // bytes of output. The inputs here are one or two bytes or a single character, far below
        // that.
        if (iconv(mCd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0)
            return std::nullopt;
        return std::string(out, op);
    }

private:
    iconv_t mCd;
};

// Joins little-endian byte pairs: 0x29, 0x20 becomes U+2029. The casts through uint8_t keep bytes
// from 0x80 up from being sign-extended where char is signed, which would fill the high half with
// ones. A last odd byte is ignored.
std::u16string FromUtf16(const std::string& bytes)
{
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(
            static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    return text;
}

std::string ToUtf16(const std::u16string& text)
{
    std::string bytes;
    for (char16_t u : text) {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    return bytes;
}

struct SingleBytePage {
    int encoding;
    const char* charset;
    std::map<int, char16_t> changed;  // the program's own values for these bytes
};

std::u16string Decode(CodeConverter& converter, const std::string& bytes)
{
    UnicodeString out;
    converter.BytesToUnicode(bytes.data(), static_cast<uint32_t>(bytes.size()), out);
    return std::u16string(out.GetData(), out.GetLength());
}

std::string Encode(CodeConverter& converter, const std::u16string& text)
{
    // Two bytes per unit cover a line break or a double-byte code, and the two extra ones leave
    // space for the terminator. The result is cut to the returned count.
    std::vector<char> buffer(text.size() * 2 + 2);
    const uint32_t n = converter.UnicodeToBytes(text.data(), static_cast<uint32_t>(text.size()), buffer.data(),
                                                static_cast<uint32_t>(buffer.size()));
    return std::string(buffer.data(), n);
}

TEST(CodePages, SingleByteTablesAgreeWithIconv)
{
    const char16_t kBreak = 0x2029, kUndefined = 0xFFFF;
    const SingleBytePage pages[] = {
        {1, "CP437", {{10, kBreak}, {13, kBreak}, {0x7F, 0x2302}}},
        {3,
         "CP437",
         {{10, kBreak}, {13, kBreak}, {0x7F, 0x2302}, {0x84, 0xE3}, {0x8E, 0xC3}, {0x94, 0xF5}, {0x99, 0xD5}}},
        {4, "MACINTOSH", {{10, kBreak}, {13, kBreak}, {0xBD, 0x2126}, {0xDB, 0xA4}}},
        {5, "CP1252", {{10, kBreak}, {13, kBreak}, {0x80, kUndefined}, {0x8E, kUndefined}, {0x9E, kUndefined}}},
        {7, "CP1251", {{10, kBreak}, {13, kBreak}}},
        {15, "CP1250", {{10, kBreak}, {13, kBreak}, {0x80, kUndefined}, {0x83, 0x192}, {0x88, 0x302}, {0x98, 0x2DC}}},
        {17, "CP1254", {{10, kBreak}, {13, kBreak}, {0x80, kUndefined}, {0x8E, kUndefined}, {0x9E, kUndefined}}},
        {30, "CP1253", {{10, kBreak}, {13, kBreak}, {0x80, kUndefined}}},
    };
    for (const SingleBytePage& page : pages) {
        Iconv toUnicode("UTF-16LE", page.charset);
        ASSERT_TRUE(toUnicode.Ok()) << page.charset;
        CodeConverter* raw = nullptr;
        ASSERT_TRUE(CreateCodeConverter(page.encoding, raw));
        std::unique_ptr<CodeConverter> converter(raw);

        std::map<char16_t, int> decodedBy;  // how many bytes decode to each character
        std::vector<char16_t> expected(256);
        // The expectation comes from the page's own changes first and from iconv otherwise. A byte
        // that iconv refuses is expected to decode as U+FFFF, so undefined bytes are checked too.
        for (int byte = 0; byte < 256; ++byte) {
            auto it = page.changed.find(byte);
            if (it != page.changed.end()) {
                expected[byte] = it->second;
            } else {
                std::optional<std::string> out = toUnicode.Convert(std::string(1, static_cast<char>(byte)));
                const std::u16string text = out ? FromUtf16(*out) : std::u16string();
                // Has to hold before the first unit is taken as the whole character on the next
                // line.
                ASSERT_LE(text.size(), 1u) << page.charset << " byte " << byte;
                expected[byte] = text.empty() ? kUndefined : text[0];
            }
            EXPECT_EQ(Decode(*converter, std::string(1, static_cast<char>(byte))), std::u16string(1, expected[byte]))
                << "table " << page.encoding << " byte " << byte;
            ++decodedBy[expected[byte]];
        }
        // Encoding gives the byte back, except for what never encodes: undefined bytes, line breaks,
        // controls (written as the placeholder) and, in 1251, the Latin letters.
        for (int byte = 0; byte < 256; ++byte) {
            const char16_t u = expected[byte];
            if (u == kUndefined || u == kBreak || UnicodeCharDatabase::IsControl(u))
                continue;
            const bool latin = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
            if (page.encoding == 7 && latin) {
                EXPECT_EQ(Encode(*converter, std::u16string(1, u)), " ");
                continue;
            }
            const std::string bytes = Encode(*converter, std::u16string(1, u));
            ASSERT_EQ(bytes.size(), 1u) << "table " << page.encoding << " byte " << byte;
            // Of several bytes for one character any one will do, as long as it reads back.
            EXPECT_EQ(expected[static_cast<uint8_t>(bytes[0])], u) << "table " << page.encoding << " byte " << byte;
            // When exactly one byte decodes to the character, encoding has no choice and must
            // return that byte; the weaker check above is enough for the rest.
            if (decodedBy[u] == 1) {
                EXPECT_EQ(static_cast<uint8_t>(bytes[0]), byte) << "table " << page.encoding << " byte " << byte;
            }
        }
    }
}

TEST(CodePages, DoubleByteTablesAgreeWithIconv)
{
    struct Page {
        int encoding;
        const char* charset;
    } pages[] = {{20, "CP932"}, {21, "CP949"}, {22, "CP936"}};
    for (const Page& page : pages) {
        Iconv toUnicode("UTF-16LE", page.charset);
        Iconv fromUnicode(page.charset, "UTF-16LE");
        ASSERT_TRUE(toUnicode.Ok() && fromUnicode.Ok()) << page.charset;
        CodeConverter* raw = nullptr;
        ASSERT_TRUE(CreateCodeConverter(page.encoding, raw));
        std::unique_ptr<CodeConverter> converter(raw);

        // Single bytes: ASCII, and the single-byte characters above the lead-byte range.
        int singles = 0;
        for (int byte = 0; byte < 256; ++byte) {
            if (byte == 0x80)
                continue;  // the pair code
            const std::string in(1, static_cast<char>(byte));
            std::optional<std::string> out = toUnicode.Convert(in);
            // A lead byte on its own is incomplete input, so iconv refuses it and it is skipped
            // here; the sweep below covers it together with a trail byte.
            if (!out)
                continue;
            ++singles;
            EXPECT_EQ(Decode(*converter, in), FromUtf16(*out)) << page.charset << " byte " << byte;
            const std::u16string text = FromUtf16(*out);
            if (UnicodeCharDatabase::IsControl(text[0]))
                continue;
            EXPECT_EQ(Encode(*converter, text), in) << page.charset << " byte " << byte;
        }
        // Guards against a loop that skipped nearly everything and passed without testing. The
        // ASCII bytes alone make up 128.
        EXPECT_GE(singles, 128);

        int codes = 0;
        // The sweep is wider than the code pages need, and invalid pairs are left to iconv to
        // reject.
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x21; trail <= 0xFF; ++trail) {
                const std::string in{static_cast<char>(lead), static_cast<char>(trail)};
                std::optional<std::string> out = toUnicode.Convert(in);
                // One UTF-16 unit is two bytes. A pair such as 0xB1, 'a' in CP932 is two
                // single-byte characters and gives four bytes, so it is not a double-byte code and
                // is skipped.
                if (!out || out->size() != 2)
                    continue;
                ++codes;
                const std::u16string text = FromUtf16(*out);
                ASSERT_EQ(Decode(*converter, in), text) << page.charset << " code " << std::hex << lead << trail;
                if (UnicodeCharDatabase::IsControl(text[0]))
                    continue;  // written as the placeholder
                // Whatever code the table writes for the character, iconv reads the character back.
                const std::string written = Encode(*converter, text);
                std::optional<std::string> back = toUnicode.Convert(written);
                ASSERT_TRUE(back) << page.charset << " code " << std::hex << lead << trail;
                EXPECT_EQ(FromUtf16(*back), text) << page.charset << " code " << std::hex << lead << trail;
                // And where iconv writes the same code for it, so does the table.
                std::optional<std::string> iconvWritten = fromUnicode.Convert(ToUtf16(text));
                // Several codes may stand for one character. If iconv prefers another one, this
                // code cannot be demanded, and the reading back above is the whole check.
                if (!iconvWritten || *iconvWritten != in)
                    continue;
                EXPECT_EQ(written, in) << page.charset << " code " << std::hex << lead << trail;
            }
        }
        EXPECT_GT(codes, 7000) << page.charset;
    }
}

// Running the generator again gives the committed tables byte for byte.
TEST(CodePages, CommittedTablesAreWhatTheGeneratorMakes)
{
    // Tries the interpreter and the two imported modules first, so a machine without them skips
    // the test instead of failing it.
    if (std::system("python3 -c 'import ctypes, unicodedata' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not available";
    const std::filesystem::path source = MT_SOURCE_DIR;
    const std::filesystem::path out = std::filesystem::path(MT_BINARY_DIR) / "codepages_check";
    // Output of an earlier run is deleted first; otherwise a file that the generator no longer
    // writes would still be found and compared.
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    const std::string command =
        "python3 '" + (source / "tools/codepages/gen_codepages.py").string() + "' '" + out.string() + "' >/dev/null";
    // The command joins two steps into one status: a non-zero result stops the test before
    // incomplete output is compared.
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto read = [](const std::filesystem::path& path) {
        // Binary mode keeps line endings untouched, as the comparison is byte for byte. A file
        // that cannot be opened reads as an empty string, which the check for emptiness below
        // catches for the generated side.
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    };
    for (const char* name : {"CharMapTablesStandard.cpp", "CharMapTablesCp932.cpp", "CharMapTablesCp949.cpp",
                             "CharMapTablesCp936.cpp", "CharMapTablesFonts.cpp"}) {
        const std::string made = read(out / name);
        ASSERT_FALSE(made.empty()) << name;
        // Compares inside EXPECT_TRUE so that a mismatch prints the file name and not the full
        // contents of two large tables.
        EXPECT_TRUE(made == read(source / "foundation" / name)) << name << " differs from a fresh run of the generator";
    }
}

}  // namespace
