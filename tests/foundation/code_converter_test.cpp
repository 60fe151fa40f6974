/*
 * Exercises the conversion between numbered encodings and UTF-16 text, together with the glyph
 * classes, the code transcoder and the font code maps that are built on a converter. Small helpers
 * create a converter and wrap its buffer calls, so the tests compare plain strings and vectors
 * while lengths and terminators are checked on the way. Hand-picked cases pin literal codes; two
 * tests instead walk the tables by number and derive what they expect from the entries. A
 * converter carries one-shot options that the next encoding uses up, so the order of calls on one
 * converter matters in several tests.
 */
#include "foundation/CharMapData.h"
#include "foundation/CodeConverter.h"
#include "foundation/CodeTranscoder.h"
#include "foundation/GlyphClassTable.h"
#include "foundation/UnicodeCharDatabase.h"
#include "foundation/UnicodeString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The factory hands over a raw pointer, which the returned unique_ptr owns from here on. ASSERT
// macros cannot be used in a function that returns a value, so a refused number is recorded as a
// failure and the caller still gets a null pointer.
std::unique_ptr<CodeConverter> Make(int encoding)
{
    CodeConverter* converter = nullptr;
    EXPECT_TRUE(CreateCodeConverter(encoding, converter)) << encoding;
    return std::unique_ptr<CodeConverter>(converter);
}

// Checks that the returned count agrees with the length of the output string, then copies by
// length rather than up to a zero, so a decoded U+0000 stays in the result.
std::u16string Decode(CodeConverter& c, std::vector<uint8_t> bytes)
{
    UnicodeString out;
    const uint32_t n = c.BytesToUnicode(bytes.data(), static_cast<uint32_t>(bytes.size()), out);
    EXPECT_EQ(n, out.GetLength());
    return std::u16string(out.GetData(), out.GetLength());
}

// Takes the 16-bit codes of the table instead of bytes, so codes such as 258 or 0xFEB3, which have
// no single-byte form, can be decoded too.
std::u16string DecodeCodes(CodeConverter& c, std::vector<uint16_t> codes)
{
    UnicodeString out;
    c.CodesToUnicode(codes.data(), static_cast<uint32_t>(codes.size()), out);
    return std::u16string(out.GetData(), out.GetLength());
}

std::vector<uint8_t> EncodeBytes(CodeConverter& c, std::u16string text)
{
    // Room for two bytes per UTF-16 unit, since U+2029 becomes CR LF, plus spare space for the
    // terminator. The 0xEE filling proves that the zero checked below was written by the
    // converter: "a", U+2029, "b" gives 14 bytes of room, of which 4 hold text and the fifth must
    // be 0.
    std::vector<uint8_t> buffer(text.size() * 2 + 8, 0xEE);
    const uint32_t n = c.UnicodeToBytes(text.data(), static_cast<uint32_t>(text.size()), buffer.data(),
                                        static_cast<uint32_t>(buffer.size()));
    EXPECT_EQ(buffer[n], 0) << "terminated";
    buffer.resize(n);
    return buffer;
}

// Same scheme as EncodeBytes, but the room and the returned count are in 16-bit codes, not bytes.
// Codes that have no place in byte output, such as the placeholder, can be seen here.
std::vector<uint16_t> EncodeCodes(CodeConverter& c, std::u16string text)
{
    std::vector<uint16_t> buffer(text.size() * 2 + 8, 0xEEEE);
    const uint32_t n = c.UnicodeToCodes(text.data(), static_cast<uint32_t>(text.size()), buffer.data(),
                                        static_cast<uint32_t>(buffer.size()));
    EXPECT_EQ(buffer[n], 0) << "terminated";
    buffer.resize(n);
    return buffer;
}

TEST(CreateCodeConverter, RefusesNumbersWithoutATable)
{
    for (int n : {9, 10, 0, -1, 31, 1000}) {
        // Starts from a non-null value so that the check below shows the factory itself writing
        // null when it refuses. The value is never dereferenced.
        CodeConverter* converter = reinterpret_cast<CodeConverter*>(1);
        EXPECT_FALSE(CreateCodeConverter(n, converter)) << n;
        EXPECT_EQ(converter, nullptr);
    }
    // Between 1 and 30 the numbers 9 and 10 are the gaps, so 28 converters are made here and each
    // must report the number it was asked for.
    for (int n = 1; n <= 30; ++n) {
        if (n == 9 || n == 10)
            continue;
        auto converter = Make(n);
        ASSERT_TRUE(converter);
        EXPECT_EQ(converter->GetEncoding(), n);
    }
}

TEST(CodeConverter, LineBreaksDecodeToParagraphSeparators)
{
    auto cp1252 = Make(5);
    EXPECT_EQ(Decode(*cp1252, {13, 10}), u"\u2029");
    EXPECT_EQ(Decode(*cp1252, {10}), u"\u2029");
    EXPECT_EQ(Decode(*cp1252, {13}), u"\u2029");
    EXPECT_EQ(Decode(*cp1252, {10, 13}), u"\u2029");
    // The first 13 is followed by another 13, so it is a break of its own; the remaining 13, 10
    // form a pair. Three bytes therefore give two separators, not one or three.
    EXPECT_EQ(Decode(*cp1252, {13, 13, 10}), u"\u2029\u2029");
    EXPECT_EQ(Decode(*cp1252, {72, 13, 10, 73}), u"H\u2029I");
    auto cp932 = Make(20);
    // In this double-byte table a lone LF or CR keeps its control character, and just the pair in
    // the order CR LF folds into U+2029. Code that treats breaks alike for all tables would fail
    // here.
    EXPECT_EQ(Decode(*cp932, {10}), u"\n");
    EXPECT_EQ(Decode(*cp932, {13}), u"\r");
    EXPECT_EQ(Decode(*cp932, {13, 10}), u"\u2029");
    // Mac tables read CR alone as the line break, both ways.
    auto mac = Make(4);
    EXPECT_EQ(Decode(*mac, {65, 13, 66}), u"A\u2029B");
}

TEST(CodeConverter, LineBreaksEncodeAsCrLf)
{
    auto cp1252 = Make(5);
    EXPECT_EQ(EncodeBytes(*cp1252, u"H\u2029I"), (std::vector<uint8_t>{72, 13, 10, 73}));
    // One and two-unit spellings must each leave as a single CR LF. The two-unit ones show that
    // the longest sequence is taken: matching "\r\n" unit by unit would write four bytes.
    for (std::u16string text : {u"\n", u"\r", u"\r\n", u"\n\r", u"\u2029"})
        EXPECT_EQ(EncodeBytes(*cp1252, text), (std::vector<uint8_t>{13, 10}));
    // U+000A alone is the pair code 256, which leaves as CR LF also among 16-bit codes.
    const char16_t lf = 10;
    EXPECT_EQ(cp1252->GetTable().FindLongestUnicode(&lf, 1)->Code(), 256);
    EXPECT_EQ(EncodeCodes(*cp1252, u"a\nb"), (std::vector<uint16_t>{'a', 13, 10, 'b'}));
    // The Mac tables write every line break as a single CR.
    auto mac = Make(4);
    // The reversed pair "\n\r" is in the list for table 5 but not in this one.
    for (std::u16string text : {u"\n", u"\r", u"\r\n", u"\u2029"})
        EXPECT_EQ(EncodeBytes(*mac, text), (std::vector<uint8_t>{13}));
    // 72, 13, 10, 73 survives the round trip.
    EXPECT_EQ(EncodeBytes(*cp1252, Decode(*cp1252, {72, 13, 10, 73})), (std::vector<uint8_t>{72, 13, 10, 73}));
}

TEST(CodeConverter, ControlCharactersBecomeThePlaceholder)
{
    auto cp1252 = Make(5);
    // The placeholder code 258 does not fit in a byte and is left out of byte output, so the tab
    // disappears here, while the same text gives three codes on the next line.
    EXPECT_EQ(EncodeBytes(*cp1252, u"a\tb"), (std::vector<uint8_t>{'a', 'b'}));
    EXPECT_EQ(EncodeCodes(*cp1252, u"a\tb"), (std::vector<uint16_t>{'a', 258, 'b'}));
    EXPECT_EQ(cp1252->GetPlaceholderCode(), 258);
    // Dropping is a one-shot option.
    cp1252->SetDropControlCharacters();
    // The option covers U+200D as well as the tab. Encoding uses it up, and the same converter
    // writes the placeholder again on the next call.
    EXPECT_EQ(EncodeCodes(*cp1252, u"a\t\u200Db"), (std::vector<uint16_t>{'a', 'b'}));
    EXPECT_EQ(EncodeCodes(*cp1252, u"a\tb"), (std::vector<uint16_t>{'a', 258, 'b'}));
    // Line breaks are not controls here; a character the table lacks is a space.
    EXPECT_EQ(EncodeCodes(*cp1252, u"\u0430"), (std::vector<uint16_t>{' '}));
    // U+2028 is not taken for a line break as U+2029 is; it ends up as a space like any character
    // the table lacks.
    EXPECT_EQ(EncodeCodes(*cp1252, u"\u2028"), (std::vector<uint16_t>{' '}));
}

// The text needs five bytes, a, b, CR, LF and c, and a sixth for the terminator. The buffer is
// refilled with 0xEE between the checked calls so that bytes left from an earlier call cannot pass
// for new ones.
TEST(CodeConverter, ShortRoomStopsAtAWholeGlyph)
{
    auto cp1252 = Make(5);
    const std::u16string text = u"ab\u2029c";
    uint8_t buffer[8];
    std::memset(buffer, 0xEE, sizeof buffer);
    EXPECT_EQ(cp1252->UnicodeToBytes(text.data(), 4, buffer, 2), 2u);  // no room for the terminator
    EXPECT_EQ(buffer[2], 0xEE);
    std::memset(buffer, 0xEE, sizeof buffer);
    // With a and b written, one byte is left but CR LF needs two, so that byte becomes zero. The
    // result is 3, the whole room, although only two bytes are text: the returned count is not
    // always the text length when the room is short.
    EXPECT_EQ(cp1252->UnicodeToBytes(text.data(), 4, buffer, 3), 3u);  // the line break does not fit
    EXPECT_EQ(buffer[2], 0);
    EXPECT_EQ(buffer[3], 0xEE);
    EXPECT_EQ(cp1252->UnicodeToBytes(text.data(), 4, buffer, 0), 0u);
    std::memset(buffer, 0xEE, sizeof buffer);
    // Five bytes hold the whole text exactly. No terminator is written then, since index 5 is
    // already outside the given room, so a caller must not rely on a zero when the count equals
    // the room.
    EXPECT_EQ(cp1252->UnicodeToBytes(text.data(), 4, buffer, 5), 5u);
    EXPECT_EQ(buffer[4], 'c');
    EXPECT_EQ(buffer[5], 0xEE);

    auto cp936 = Make(22);
    const std::u16string chinese = u"a\u4E2D";
    std::memset(buffer, 0xEE, sizeof buffer);
    // After the a one byte remains and U+4E2D needs two. A zero goes there instead of a lone lead
    // byte, which a later decoding would misread.
    EXPECT_EQ(cp936->UnicodeToBytes(chinese.data(), 2, buffer, 2), 2u);  // half a double-byte code
    EXPECT_EQ(buffer[1], 0);
}

TEST(CodeConverter, NewBytesAreZeroTerminated)
{
    auto cp1252 = Make(5);
    const std::u16string text = u"caf\u00E9\u2029";
    uint32_t length = 0;
    // The array belongs to the caller and is released with delete[], which the char[] form of
    // unique_ptr does. The length leaves out the terminator: c, a, f, 0xE9, 13, 10 is 6.
    std::unique_ptr<char[]> bytes(cp1252->UnicodeToNewBytes(text.data(), static_cast<uint32_t>(text.size()), length));
    EXPECT_EQ(length, 6u);
    EXPECT_EQ(std::string(bytes.get()), "caf\xE9\r\n");
    // A null text is accepted with length 0 and still gives an array, holding just the terminator,
    // so the caller can read its first byte.
    std::unique_ptr<char[]> empty(cp1252->UnicodeToNewBytes(nullptr, 0, length));
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(empty[0], 0);
}

TEST(CodeConverter, CountsMatchTheConversions)
{
    auto cp1252 = Make(5);
    // Seven bytes but five units: a, one separator for 13, 10, then b, one separator for 10, 13,
    // and U+FFFF for the undefined 0x80. Counting has to fold the pairs just as decoding does.
    const std::vector<uint8_t> bytes = {'a', 13, 10, 'b', 10, 13, 0x80};
    EXPECT_EQ(cp1252->CountUnicodeFromBytes(bytes.data(), 7), Decode(*cp1252, bytes).size());
    const std::vector<uint16_t> codes = {'a', 13, 10, 256, 257, 258};
    EXPECT_EQ(cp1252->CountUnicodeFromCodes(codes.data(), 6), DecodeCodes(*cp1252, codes).size());
    const std::u16string text = u"ab\u2029c\td";
    // Six units give seven codes: a, b, CR, LF, c, the placeholder for the tab, and d.
    EXPECT_EQ(cp1252->CountCodesFromUnicode(text.data(), static_cast<uint32_t>(text.size())), 7u);
    auto hebrew = Make(24);
    const std::u16string shin = u"\u05E9\u05BC\u05C2x";
    // Shin with its two points is one entry of the table, so three units count as one code and the
    // x adds the second.
    EXPECT_EQ(hebrew->CountCodesFromUnicode(shin.data(), 4), 2u);
}

TEST(CodeConverter, CodePageDeparturesOfTheProgram)
{
    // Each case decodes one byte alone. An expected 0xFFFF means that the byte has no character in
    // that table; it still produces one unit, so the length of the output does not reveal
    // undefined bytes.
    struct Case {
        int encoding;
        uint8_t byte;
        char16_t unicode;
    } cases[] = {
        {1, 0x7F, 0x2302},  {3, 0x7F, 0x2302},  {3, 0x84, 0x00E3},  {3, 0x8E, 0x00C3},  {3, 0x94, 0x00F5},
        {3, 0x99, 0x00D5},  {4, 0xBD, 0x2126},  {4, 0xDB, 0x00A4},  {5, 0x80, 0xFFFF},  {5, 0x8E, 0xFFFF},
        {5, 0x9E, 0xFFFF},  {5, 0x81, 0xFFFF},  {5, 0x7F, 0x007F},  {15, 0x80, 0xFFFF}, {15, 0x83, 0x0192},
        {15, 0x88, 0x0302}, {15, 0x98, 0x02DC}, {17, 0x8E, 0xFFFF}, {30, 0x80, 0xFFFF}, {11, 0x7F, 0x0637},
        {12, 0x7F, 0x0625}, {24, 0x7F, 0xFFFF}, {5, 0x09, 0x0009},
    };
    for (const Case& c : cases) {
        auto converter = Make(c.encoding);
        EXPECT_EQ(Decode(*converter, {c.byte}), std::u16string(1, c.unicode)) << c.encoding << " byte " << int(c.byte);
    }
    // An undefined byte never comes back from encoding.
    auto cp1252 = Make(5);
    // Several bytes of this table decode to U+FFFF, 0x80 and 0x81 among them, but encoding it must
    // pick none of them and falls back to the space.
    EXPECT_EQ(EncodeBytes(*cp1252, u"\uFFFF"), (std::vector<uint8_t>{' '}));
}

TEST(CodeConverter, Cp1251LatinDecodesOnlyAndStressedVowelsLoseTheAccent)
{
    auto cp1251 = Make(7);
    EXPECT_EQ(Decode(*cp1251, {'A', 'z'}), u"Az");
    // This table reads Latin letters but does not write them, so a round trip of "Az" ends as two
    // spaces.
    EXPECT_EQ(EncodeBytes(*cp1251, u"Az"), (std::vector<uint8_t>{' ', ' '}));
    // Six units become four bytes. The acute after U+0430 and after U+042F is consumed together
    // with the vowel; after the consonant U+0431 it stands alone, is not in the table, and becomes
    // the final space.
    EXPECT_EQ(EncodeBytes(*cp1251, u"\u0430\u0301\u042F\u0301\u0431\u0301"),
              (std::vector<uint8_t>{0xE0, 0xDF, 0xE1, ' '}));  // a consonant keeps no accent glyph
}

TEST(CodeConverter, FontEncodingsKeepStressedVowels)
{
    // Five units give four codes, because the o and its acute share one code at index 1. Unlike
    // table 7, these tables keep that pair as a code from 0xE000 up, so decoding restores the
    // accent.
    for (int encoding : {2, 6, 8}) {
        auto cyrillic = Make(encoding);
        const std::u16string word = u"\u0432\u043E\u0301\u0434\u0430";  // "water", stressed on the o
        const std::vector<uint16_t> codes = EncodeCodes(*cyrillic, word);
        // Must stop the test on a mismatch, since the next line reads index 1.
        ASSERT_EQ(codes.size(), 4u) << encoding;
        EXPECT_GE(codes[1], 0xE000) << encoding;
        EXPECT_EQ(DecodeCodes(*cyrillic, codes), word) << encoding;
    }
    auto cyrillic = Make(8);
    EXPECT_EQ(EncodeCodes(*cyrillic, u"Ab"), (std::vector<uint16_t>{' ', ' '}));  // Latin goes elsewhere
    EXPECT_EQ(DecodeCodes(*cyrillic, {'A'}), u"A");
    auto latinCyrillic = Make(2);
    EXPECT_EQ(EncodeCodes(*latinCyrillic, u"Ab\u0439"), (std::vector<uint16_t>{'A', 'b', 0x0439}));
    // A decomposed letter finds its precomposed glyph.
    EXPECT_EQ(EncodeCodes(*latinCyrillic, u"\u0438\u0306"), (std::vector<uint16_t>{0x0439}));
}

TEST(CodeConverter, LatinFontEncodingsUsePrecomposedGlyphs)
{
    // Codes here equal the Unicode value where one precomposed character exists; sequences without
    // one, such as g with U+0303, use codes from 0xE000 up. U+0102 is the number 258 and moves up
    // by 0xE000 to 0xE102, whereas U+0103, number 259, keeps its value.
    struct Case {
        int encoding;
        std::u16string text;
        std::vector<uint16_t> codes;
    } cases[] = {
        {29, u"\u1EBF", {0x1EBF}},                // Vietnamese e with circumflex and acute
        {29, u"e\u0302\u0301", {0x1EBF}},         // fully decomposed
        {29, u"\u00EA\u0301", {0x1EBF}},          // partly composed
        {29, u"\u0102\u0103", {0xE102, 0x0103}},  // the letters where the pair codes sit move aside
        {19, u"\u0101\u1E43", {0xE101, 0x1E43}},
        {26, u"\u0109\u0175g\u0303", {0x0109, 0x0175, 0xE001}},
        {27, u"\u1EB9\u0301\u0253", {0xE002, 0x0253}},
        {23, u"\u0219\u015F", {0x0219, 0x015F}},
        {18, u"\u0259\u0131", {0x0259, 0x0131}},
        {28, u"\u0540\u0561", {0x0540, 0x0561}},
    };
    for (const Case& c : cases) {
        auto converter = Make(c.encoding);
        EXPECT_EQ(EncodeCodes(*converter, c.text), c.codes) << c.encoding;
    }
    auto vietnamese = Make(29);
    EXPECT_EQ(DecodeCodes(*vietnamese, {0xE102}), u"\u0102");
}

// Every code that decodes and is written back unshaped gives itself again.
TEST(CodeConverter, EveryTableRoundTripsItsCodes)
{
    for (int n = 1; n <= 30; ++n) {
        if (n == 9 || n == 10)
            continue;
        auto converter = Make(n);
        const CharMapTable& table = converter->GetTable();
        for (uint32_t i = 0; i < table.GetCodeIndexSize(); ++i) {
            const CharMapEntry* entry = table.GetEntry(i);
            // Entries that do not work in both directions cannot be written back, and the
            // non-isolated forms are chosen by neighbouring letters, so a single letter encoded
            // unshaped would not produce them.
            if (entry->Direction() != charmap::kBothWays || entry->Form() != charmap::kIsolated)
                continue;
            const uint16_t code = entry->Code();
            std::u16string text(entry->unicode.GetData(), entry->unicode.GetLength());
            if (text.size() == 1 && (UnicodeCharDatabase::IsControl(text[0]) || text[0] == 0x200B))
                continue;  // line breaks and controls are written their own way
            // The first of equal sequences is the one written.
            const CharMapEntry* first = table.FindLongestUnicode(text.data(), static_cast<uint32_t>(text.size()));
            // An entry hidden by an earlier one with the same characters still decodes, but
            // encoding reaches the earlier code, so a round trip cannot be expected of it.
            if (first != entry)
                continue;
            EXPECT_EQ(DecodeCodes(*converter, {code}), text) << "table " << n << " code " << code;
            // Set again for each entry because the encoding on the next line uses the option up.
            converter->SetSkipContextualForms();
            const std::vector<uint16_t> codes = EncodeCodes(*converter, text);
            EXPECT_EQ(codes, std::vector<uint16_t>{code}) << "table " << n << " code " << code;
        }
    }
}

TEST(CodeConverter, ArabicLettersTakeTheirContextualForms)
{
    for (int encoding : {11, 12, 13, 14}) {
        auto arabic = Make(encoding);
        EXPECT_TRUE(arabic->HasContextualForms());
        EXPECT_TRUE(arabic->HasMarkVariants());
        // False even though lam and alef share a glyph further down, so this flag must not be read
        // as a question about lam-alef. Table 24 answers true; its case is lamed with holam.
        EXPECT_FALSE(arabic->HasPairLigature());
        // beh between two joining letters (seen ... seen) is medial.
        EXPECT_EQ(EncodeCodes(*arabic, u"\u0633\u0628\u0633"), (std::vector<uint16_t>{0xFEB3, 0xFE92, 0xFEB2}));
        // After a space and before a joining letter it is initial.
        EXPECT_EQ(EncodeCodes(*arabic, u" \u0628\u0633"), (std::vector<uint16_t>{' ', 0xFE91, 0xFEB2}));
        // U+200C after it keeps it from joining the next letter.
        EXPECT_EQ(EncodeCodes(*arabic, u"\u0633\u0628\u200C\u0633"),
                  (std::vector<uint16_t>{0xFEB3, 0xFE90, arabic->GetPlaceholderCode(), 0xFEB1}));
        // U+200D makes a lone letter join.
        EXPECT_EQ(EncodeCodes(*arabic, u"\u0628\u200D"), (std::vector<uint16_t>{0xFE91, arabic->GetPlaceholderCode()}));
        // Alef does not join the next letter: beh after it starts again.
        EXPECT_EQ(EncodeCodes(*arabic, u"\u0628\u0627\u0628"), (std::vector<uint16_t>{0xFE91, 0xFE8E, 0xFE8F}));
        // Lam-alef is one glyph, final after a joining letter.
        EXPECT_EQ(EncodeCodes(*arabic, u"\u0644\u0627"), (std::vector<uint16_t>{0xFEFB}));
        // The joining seen before it selects the final form 0xFEFC instead of the isolated 0xFEFB,
        // and the seen takes its initial form as it would before any joining letter.
        EXPECT_EQ(EncodeCodes(*arabic, u"\u0633\u0644\u0627"), (std::vector<uint16_t>{0xFEB3, 0xFEFC}));
        // Marks do not break the joining.
        const std::vector<uint16_t> vocalised = EncodeCodes(*arabic, u"\u0633\u064E\u0628\u0651\u064E\u0633");
        // Six characters give five codes because shadda and vowel merge at index 3. The letters
        // therefore sit at 0, 2 and 4, with the first vowel at 1; a different size would make the
        // indexes below point at the wrong glyphs.
        ASSERT_EQ(vocalised.size(), 5u);
        EXPECT_EQ(vocalised[0], 0xFEB3);
        EXPECT_EQ(vocalised[2], 0xFE92);
        EXPECT_EQ(vocalised[4], 0xFEB2);
        // The shadda with its vowel is one glyph in either order.
        EXPECT_EQ(vocalised[3], EncodeCodes(*arabic, u"\u064E\u0651")[0]);
        // The merged glyph decodes with the vowel before the shadda, whichever order was encoded.
        // A round trip of shadda then vowel thus returns the two marks swapped.
        EXPECT_EQ(DecodeCodes(*arabic, {vocalised[3]}), u"\u064E\u0651");
        // The skip option leaves the isolated forms, once.
        arabic->SetSkipContextualForms();
        EXPECT_EQ(EncodeCodes(*arabic, u"\u0633\u0628"), (std::vector<uint16_t>{0xFEB1, 0xFE8F}));
        // The same text on the same converter is shaped again, initial 0xFEB3 and final 0xFE90,
        // which shows that the previous call cleared the option.
        EXPECT_EQ(EncodeCodes(*arabic, u"\u0633\u0628"), (std::vector<uint16_t>{0xFEB3, 0xFE90}));
        // Every form decodes to the letter.
        EXPECT_EQ(DecodeCodes(*arabic, {0xFEB3, 0xFE92, 0xFEB2, 0xFEFC}), u"\u0633\u0628\u0633\u0644\u0627");
    }
    auto farsi = Make(14);
    EXPECT_EQ(EncodeCodes(*farsi, u"\u067E\u06CC"), (std::vector<uint16_t>{0xFB58, 0xFBFD}));
    // The digit U+06F1 is in table 14 but not in table 12, where the check below finds a space.
    EXPECT_EQ(EncodeCodes(*farsi, u"\u06F1"), (std::vector<uint16_t>{0x06F1}));
    auto arabic = Make(12);
    EXPECT_EQ(EncodeCodes(*arabic, u"\u06F1"), (std::vector<uint16_t>{' '}));
}

TEST(CodeConverter, MarksAfterTallOrDeepLettersTakeTheirAlternative)
{
    auto arabic = Make(12);
    const std::vector<uint16_t> plain = EncodeCodes(*arabic, u"\u0628\u064E");
    const std::vector<uint16_t> tall = EncodeCodes(*arabic, u"\u0627\u064E");
    ASSERT_EQ(plain.size(), 2u);
    ASSERT_EQ(tall.size(), 2u);
    EXPECT_EQ(plain[1], 0x064E);
    // The number of the alternative glyph is left open: it has to differ from the plain code and
    // decode to the same mark, so position is a matter of the glyph and does not reach the text.
    EXPECT_NE(tall[1], 0x064E);
    EXPECT_EQ(DecodeCodes(*arabic, {tall[1]}), u"\u064E");

    auto hebrew = Make(24);
    EXPECT_TRUE(hebrew->HasMarkVariants());
    EXPECT_TRUE(hebrew->HasPairLigature());
    EXPECT_FALSE(hebrew->HasContextualForms());
    // Lamed with holam writes the holam shaped for the lamed.
    EXPECT_EQ(EncodeCodes(*hebrew, u"\u05DC\u05B9"), (std::vector<uint16_t>{0x05DC, 191}));
    EXPECT_EQ(EncodeCodes(*hebrew, u"\u05D1\u05B9"), (std::vector<uint16_t>{0x05D1, 0x05B9}));
    // A point under qof, which reaches below the line, goes lower; under bet it stays.
    EXPECT_TRUE(hebrew->IsDescenderCode(0x05E7));
    EXPECT_FALSE(hebrew->IsDescenderCode(0x05D1));
    const std::vector<uint16_t> qof = EncodeCodes(*hebrew, u"\u05E7\u05B8");
    ASSERT_EQ(qof.size(), 2u);
    EXPECT_NE(qof[1], 0x05B8);
    EXPECT_EQ(DecodeCodes(*hebrew, {qof[1]}), u"\u05B8");
    EXPECT_EQ(EncodeCodes(*hebrew, u"\u05D1\u05B8"), (std::vector<uint16_t>{0x05D1, 0x05B8}));
    // A mark first in the text keeps its glyph; a later one looks back past marks to the letter.
    EXPECT_EQ(EncodeCodes(*hebrew, u"\u05B8"), (std::vector<uint16_t>{0x05B8}));
    // The mark just before U+05B8 is U+05B0, not a letter. The search has to pass over it to reach
    // the qof, otherwise the last code would be the plain 0x05B8.
    const std::vector<uint16_t> two = EncodeCodes(*hebrew, u"\u05E7\u05B0\u05B8");
    ASSERT_EQ(two.size(), 3u);
    EXPECT_NE(two[2], 0x05B8);
    // The decoded holam of the ligature is the plain holam.
    EXPECT_EQ(DecodeCodes(*hebrew, {0x05DC, 191}), u"\u05DC\u05B9");
}

TEST(CodeConverter, DoubleByteText)
{
    auto cp936 = Make(22);
    EXPECT_EQ(Decode(*cp936, {'a', 0xD6, 0xD0, 'b'}), u"a\u4E2Db");
    EXPECT_EQ(EncodeBytes(*cp936, u"a\u4E2Db"), (std::vector<uint8_t>{'a', 0xD6, 0xD0, 'b'}));
    // A lead byte at the end decodes as the code 0.
    EXPECT_EQ(Decode(*cp936, {'a', 0xD6}), std::u16string(u"a\0", 2));
    // 0x80 is the pair code.
    EXPECT_EQ(Decode(*cp936, {0x80}), u"\u2029");
    EXPECT_EQ(EncodeBytes(*cp936, u"x\u2029y"), (std::vector<uint8_t>{'x', 13, 10, 'y'}));
    // A lone LF stays one byte here, while table 5 widens it to CR LF; only U+2029 is written as
    // the pair in this table.
    EXPECT_EQ(EncodeBytes(*cp936, u"x\ny"), (std::vector<uint8_t>{'x', 10, 'y'}));
    // A double-byte code holds the lead byte in its high half: 0xD6, 0xD0 is 0xD6D0.
    EXPECT_EQ(EncodeCodes(*cp936, u"\u4E2D"), (std::vector<uint16_t>{0xD6D0}));
    // The half-width katakana of code page 932 are single bytes.
    auto cp932 = Make(20);
    EXPECT_EQ(Decode(*cp932, {0xB1, 'a', 0x82, 0xA0}), u"\uFF71a\u3042");
    EXPECT_EQ(EncodeBytes(*cp932, u"\uFF71a\u3042"), (std::vector<uint8_t>{0xB1, 'a', 0x82, 0xA0}));
    // CR LF after a double-byte code still pairs.
    EXPECT_EQ(Decode(*cp932, {0x82, 0xA0, 13, 10, 'b'}), u"\u3042\u2029b");
    // The temporary vector lives until the end of the full expression, so its data pointer is
    // valid during the call. Five bytes count as three units: the kana, the separator and b.
    EXPECT_EQ(cp932->CountUnicodeFromBytes(std::vector<uint8_t>{0x82, 0xA0, 13, 10, 'b'}.data(), 5), 3u);
}

TEST(CodeConverter, CanEncodeWantsAnExactEntry)
{
    auto cp1252 = Make(5);
    EXPECT_TRUE(cp1252->CanEncode(u"\u2026", 1));
    EXPECT_FALSE(cp1252->CanEncode(u"\u0430", 1));
    EXPECT_FALSE(cp1252->CanEncode(u"", 0));
    auto hebrew = Make(24);
    // The whole sequence has to be one entry. Three units pass here because the pointed shin has
    // its own entry, while the two alefs below are refused as there is none for the pair.
    EXPECT_TRUE(hebrew->CanEncode(u"\u05E9\u05BC\u05C2", 3));
    EXPECT_FALSE(hebrew->CanEncode(u"\u05D0\u05D0", 2));
}

TEST(GlyphClassTable, ClassesOfCodes)
{
    auto cp1252 = Make(5);
    GlyphClassTable classes(*cp1252);
    EXPECT_TRUE(classes.IsLetter('A'));
    EXPECT_EQ(classes.GetFlags('A'), GlyphClassTable::kLetter | GlyphClassTable::kUpper);
    EXPECT_EQ(classes.GetFlags(0xE9), GlyphClassTable::kLetter | GlyphClassTable::kLower);
    EXPECT_TRUE(classes.IsDigit('7'));
    EXPECT_TRUE(classes.IsPunctuation('.'));
    EXPECT_FALSE(classes.IsPunctuation('a'));
    EXPECT_TRUE(classes.IsWhitespace(' '));
    EXPECT_EQ(classes.GetNoBreakSpaceCode(), 0xA0);
    EXPECT_EQ(classes.GetZeroWidthSpaceCode(), 258);
    EXPECT_TRUE(classes.IsZeroWidthSpace(258));
    EXPECT_FALSE(classes.IsZeroWidthSpace(' '));
    // 70000 lies above the 16-bit codes; such a number must answer false like any code without an
    // entry.
    EXPECT_FALSE(classes.IsLetter(70000));
    EXPECT_FALSE(classes.IsMark(70000));
    // Without the second constructor argument no case transcoders are made, and a caller has to
    // expect null here.
    EXPECT_EQ(classes.GetUpperTranscoder(), nullptr);

    auto hebrew = Make(24);
    GlyphClassTable hebrewClasses(*hebrew);
    EXPECT_TRUE(hebrewClasses.IsMark(0x05B8));
    EXPECT_TRUE(hebrewClasses.IsVowelMark(0x05B8));
    EXPECT_TRUE(hebrewClasses.IsCombining(191));
    EXPECT_TRUE(hebrewClasses.IsLetter(0xFB2D));
    EXPECT_FALSE(hebrewClasses.IsMark(0xFB2D));  // a letter with points is a letter
    EXPECT_FALSE(hebrewClasses.IsVowelMark(0xFB2D));

    auto cyrillic = Make(8);
    GlyphClassTable cyrillicClasses(*cyrillic);
    const uint16_t stressed = EncodeCodes(*cyrillic, u"\u0430\u0301")[0];
    EXPECT_TRUE(cyrillicClasses.IsLetter(stressed));
    EXPECT_FALSE(cyrillicClasses.IsMark(stressed));
    // The accent stays visible in the raw flags although IsMark answers false: a stressed vowel
    // counts as a letter, and being a letter removes just the non-spacing mark flag.
    EXPECT_TRUE(cyrillicClasses.GetFlags(stressed) & GlyphClassTable::kVowelOrStressMark);
}

// The classes are kept by page of 256 codes: a code without an entry has none, whether its page
// holds other codes or not, and every entry's code has the classes of its units, as the questions
// about single units answer them.
TEST(GlyphClassTable, EveryCodeHasTheClassesOfItsUnits)
{
    namespace db = UnicodeCharDatabase;
    for (int encoding = 1; encoding <= 30; ++encoding) {
        CodeConverter* made = nullptr;
        // Calls the factory directly because 9 and 10 are expected to be refused here, which Make
        // would report as a failure.
        if (!CreateCodeConverter(encoding, made))
            continue;
        SCOPED_TRACE(encoding);
        const std::unique_ptr<CodeConverter> converter(made);
        const CharMapTable& table = converter->GetTable();
        const GlyphClassTable classes(*converter);
        // Runs one past the last 16-bit code, so a number whose page would lie outside the code
        // range is asked for as well.
        for (uint32_t code = 0; code <= 0x10000; ++code) {
            if (table.FindCodePosition(code) >= 0)
                continue;
            ASSERT_EQ(classes.GetFlags(code), 0) << code;
        }
        // The value -1 is what the class table must report when no entry is exactly that one
        // character. With several such entries the last in index order counts.
        int noBreakSpace = -1;
        int zeroWidthSpace = -1;
        for (uint32_t i = 0; i < table.GetCodeIndexSize(); ++i) {
            const CharMapEntry* entry = table.GetEntry(i);
            const char16_t* u = entry->unicode.GetData();
            const uint32_t n = entry->unicode.GetLength();
            uint16_t expected = 0;
            // A glyph may stand for several units, and its flags are the union of theirs. The
            // stress question also gets the preceding unit, or 0 for the first, since its answer
            // can depend on it.
            for (uint32_t k = 0; k < n; ++k) {
                const std::pair<bool, uint16_t> questions[] = {
                    {db::IsLetter(u[k]), GlyphClassTable::kLetter},
                    {db::IsUpper(u[k]), GlyphClassTable::kUpper},
                    {db::IsLower(u[k]), GlyphClassTable::kLower},
                    {db::IsDecimalDigit(u[k]), GlyphClassTable::kDigit},
                    {db::IsWhitespace(u[k]), GlyphClassTable::kWhitespace},
                    {db::IsNonSpacingMark(u[k]), GlyphClassTable::kNonSpacingMark},
                    {db::IsVowelOrStressMark(u[k], k > 0 ? u[k - 1] : 0), GlyphClassTable::kVowelOrStressMark},
                    {db::IsPunctuation(u[k]), GlyphClassTable::kPunctuation},
                };
                for (const auto& [yes, flag] : questions)
                    expected |= yes ? flag : 0;
            }
            // A letter with points or accents is still a letter, so it loses the mark flag. The
            // vowel-or-stress flag is kept on purpose: a with U+0301 ends as a lower-case letter
            // with that flag set.
            if (expected & GlyphClassTable::kLetter)
                expected &= ~GlyphClassTable::kNonSpacingMark;
            ASSERT_EQ(classes.GetFlags(entry->Code()), expected) << entry->Code();
            if (n == 1 && u[0] == 0x00A0)
                noBreakSpace = entry->Code();
            if (n == 1 && u[0] == 0x200B)
                zeroWidthSpace = entry->Code();
        }
        EXPECT_EQ(classes.GetNoBreakSpaceCode(), noBreakSpace);
        EXPECT_EQ(classes.GetZeroWidthSpaceCode(), zeroWidthSpace);
    }
}

// Converters of one encoding read one table, but each keeps its own one-shot options, and the
// table outlives the converters it was first loaded for.
TEST(CodeConverter, ConvertersOfAnEncodingShareTheTableNotTheirOptions)
{
    auto first = Make(12);
    auto second = Make(12);
    auto other = Make(11);
    EXPECT_EQ(&first->GetTable(), &second->GetTable());
    EXPECT_NE(&first->GetTable(), &other->GetTable());

    first->SetSkipContextualForms();
    // The second converter encodes between setting the option and using it on the first. It must
    // neither see the option nor consume it.
    EXPECT_EQ(EncodeCodes(*second, u"\u0633\u0628"), (std::vector<uint16_t>{0xFEB3, 0xFE90}));
    EXPECT_EQ(EncodeCodes(*first, u"\u0633\u0628"), (std::vector<uint16_t>{0xFEB1, 0xFE8F}));

    // Both converters of encoding 12 are destroyed before the next one is made, so the results
    // below cannot depend on either of them being alive.
    first.reset();
    second.reset();
    auto later = Make(12);
    EXPECT_EQ(EncodeCodes(*later, u"\u0633\u0628\u0633"), (std::vector<uint16_t>{0xFEB3, 0xFE92, 0xFEB2}));
    EXPECT_EQ(DecodeCodes(*later, {0xFEB3, 0xFE92, 0xFEB2}), u"\u0633\u0628\u0633");
}

TEST(CodeTranscoder, ChangesCaseWithinOneConverter)
{
    auto cp1252 = Make(5);
    // The second argument asks for the upper and lower case transcoders, which are absent
    // otherwise.
    GlyphClassTable classes(*cp1252, true);
    const CodeTranscoder* upper = classes.GetUpperTranscoder();
    const CodeTranscoder* lower = classes.GetLowerTranscoder();
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_TRUE(upper->IsSameConverter());
    EXPECT_EQ(upper->Map('a'), 'A');
    EXPECT_EQ(upper->Map(0xE9), 0xC9);
    // A code without a counterpart in the other case maps to itself, not to 0, so text can be
    // passed through whole.
    EXPECT_EQ(upper->Map('1'), '1');
    EXPECT_EQ(lower->Map('Q'), 'q');
    // Zero means that there is no second code: the upper case of this letter is a single one.
    EXPECT_EQ(upper->MapSecond('a'), 0);
    // Six bytes stay six. CR LF is copied as a pair, and the tab survives, although encoding
    // U+0009 with this converter gives no byte at all.
    const uint8_t text[] = {'a', 'b', 13, 10, 0xE9, '\t'};
    char* out = nullptr;
    ASSERT_TRUE(upper->TranscodeToNew(text, 6, out));
    EXPECT_EQ(std::string(out), "AB\r\n\xC9\t");
    delete[] out;
}

TEST(CodeTranscoder, MapsBetweenConverters)
{
    auto cp1252 = Make(5);
    auto cp437 = Make(1);
    CodeTranscoder toDos(*cp1252, *cp437, 0);
    EXPECT_FALSE(toDos.IsSameConverter());
    EXPECT_EQ(toDos.Map(0xE9), 0x82);  // é
    EXPECT_EQ(toDos.Map('x'), 'x');
    char* out = nullptr;
    const uint8_t text[] = {'c', 'a', 'f', 0xE9, 13, 10};
    ASSERT_TRUE(toDos.TranscodeToNew(text, 6, out));
    EXPECT_EQ(std::string(out), "caf\x82\r\n");
    delete[] out;

    // Removing marks drops a Hebrew point and keeps the letter of a pointed glyph.
    auto hebrew = Make(24);
    CodeTranscoder plain(*hebrew, *hebrew, CodeTranscoder::kRemoveMarks);
    // Zero from Map means that the code is to be dropped. The pointed letter 0xFB2D instead falls
    // back to its bare letter.
    EXPECT_EQ(plain.Map(0x05B8), 0);
    EXPECT_EQ(plain.Map(0xFB2D), 0x05E9);
    CodeTranscoder unpointed(*hebrew, *hebrew, CodeTranscoder::kRemoveVowelMarks);
    EXPECT_EQ(unpointed.Map(0xFB2E), 0x05D0);
    const uint8_t pointed[] = {'a', 191, 'b'};
    ASSERT_TRUE(unpointed.TranscodeToNew(pointed, 3, out));
    // The string is built up to the first zero, so it also shows that the dropped point 191 leaves
    // no zero byte behind; otherwise the result would end after the a.
    EXPECT_EQ(std::string(out), "ab");
    delete[] out;
}

TEST(FontCodeMap, FontEncodingsDrawTheirSpecialGlyphs)
{
    auto hebrew = Make(24);
    auto map = hebrew->GetFontCodeMap(0);
    ASSERT_TRUE(map);
    // Find answers null for a code that draws as itself, so each lookup is asserted before its
    // result is used.
    ASSERT_NE(map->Find(191), nullptr);
    EXPECT_EQ(map->Find(191)->chars, u"\u05B9");
    ASSERT_NE(map->Find(258), nullptr);
    EXPECT_EQ(map->Find(258)->chars, u"");  // the placeholder draws nothing
    // The lowered glyph's code is obtained by encoding qof with the point, so this test does not
    // depend on its number. The map draws the ordinary point with a negative raise, meaning lower.
    const uint16_t lowered = EncodeCodes(*hebrew, u"\u05E7\u05B8")[1];
    ASSERT_NE(map->Find(lowered), nullptr);
    EXPECT_EQ(map->Find(lowered)->chars, u"\u05B8");
    EXPECT_LT(map->Find(lowered)->raise, 0);
    EXPECT_EQ(map->Find(0x05D0), nullptr);      // a letter draws as itself
    EXPECT_EQ(hebrew->GetFontCodeMap(0), map);  // made once per character set

    auto cyrillic = Make(8);
    const uint16_t stressed = EncodeCodes(*cyrillic, u"\u0416\u0410\u0301")[1];
    auto cyrillicMap = cyrillic->GetFontCodeMap(0);
    ASSERT_NE(cyrillicMap->Find(stressed), nullptr);
    EXPECT_EQ(cyrillicMap->Find(stressed)->chars, u"\u0410\u0301");
    EXPECT_GT(cyrillicMap->Find(stressed)->raise, 0);  // the accent of a capital sits higher

    // A code page drawn with a font of another character set shows the code page's characters.
    auto greek = Make(30);
    auto greekMap = greek->GetFontCodeMap(0);
    ASSERT_NE(greekMap->Find(0xE1), nullptr);
    EXPECT_EQ(greekMap->Find(0xE1)->chars, u"\u03B1");
    // A font of this character set already draws the A correctly at its own code, so the map lists
    // just the codes that differ.
    EXPECT_EQ(greekMap->Find('A'), nullptr);
    auto centralEurope = Make(15);
    EXPECT_EQ(centralEurope->GetFontCodeMap(238)->Find(0xA3), nullptr);  // Ł where cp1250 has it
    // With character set 238 the table and the font agree at 0xA3, hence no entry, but at 0x83 the
    // table has its own character U+0192, which needs one.
    ASSERT_NE(centralEurope->GetFontCodeMap(238)->Find(0x83), nullptr);
    EXPECT_EQ(centralEurope->GetFontCodeMap(238)->Find(0x83)->chars, u"\u0192");
    auto cp1252 = Make(5);
    EXPECT_EQ(cp1252->GetFontCodeMap(0)->Find(0xE9), nullptr);
    EXPECT_EQ(cp1252->GetFontCodeMap(0)->Find(0x80), nullptr);  // undefined: the font's own glyph
}

}  // namespace
