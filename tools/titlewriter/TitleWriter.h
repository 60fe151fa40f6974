// The title writer: builds title files ("*.QV?") for the tests, the benchmarks and the demo title of
// the program folder. The program itself only reads title files; this tool writes the plainest form
// the format allows: records in item order, every distinct text stored once in the string pool in
// order of first use, empty tables left absent (offset -1), kind 0.
#pragma once

#include "tools/titlewriter/StyleFileWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace titlewriter {

// A text field: absent (reference -1), a text stored in the string pool, or a reference written as
// given (an immediate string such as -4407873, or any number a test wants).
struct TextValue {
    enum class Kind { None, Text, Reference };
    Kind kind = Kind::None;
    std::u32string text;  // code points; in 8-bit titles each must be below 256 and is one byte
    int32_t reference = -1;

    static TextValue None() { return {}; }
    static TextValue Of(std::u32string t) { return {Kind::Text, std::move(t), -1}; }
    static TextValue Utf8(const std::string& utf8);
    static TextValue Ref(int32_t r) { return {Kind::Reference, {}, r}; }
};

// One grammar entry of a word: its text and its word-category codes.
struct GrammarEntry {
    TextValue text;
    std::vector<int32_t> codes;
    // When set, the entry string is exactly these bytes (for malformed entries in tests).
    bool rawBytes = false;
    std::vector<uint8_t> bytes;
};

struct Item {
    int16_t type = 3;  // 0 word, 1 punctuation, 2 other text, 3 space, 4 paragraph, 10 value
    // Word fields.
    int16_t flag = 0;
    TextValue text;  // also the text of types 1 and 2
    TextValue meaning;
    TextValue form;
    int32_t sound = 0;
    int32_t group = -1;
    int32_t segment = -1;  // -1: the segment the item was added in
    std::vector<GrammarEntry> grammar;
    int32_t grammarId = -2;        // -2: assigned by the writer (-1 when the word has no grammar)
    int16_t value = 0;             // type 10
    std::vector<uint8_t> rawBody;  // types 5 to 9 and above 10: the bytes after the type
};

struct Segment {
    int32_t first = 0;
    int16_t count = 0;
    TextValue translation;
};

struct Group {
    TextValue note;
    bool explicitMembers = false;  // otherwise the words that name the group, in item order
    std::vector<int32_t> members;
};

// The sound set written beside the title (TitleSoundSet.h): its sound version (0: none) and the
// espeak-ng voice that speaks it.
struct SoundSetDescription {
    int version = 0;
    std::string voice = "en";
};

struct Title {
    int16_t version = 3;
    int16_t kind = 0;
    std::array<TextValue, 10> header;
    std::vector<Item> items;
    std::vector<Segment> segments;
    std::vector<Group> groups;    // record number = group id
    std::vector<Segment> extra;   // table 5
    StyleFileDescription styles;  // the ".sty" file written beside the title, when present
    SoundSetDescription soundSet;

    // Starts a new segment at the next item (segments are [first, first + count)).
    void BeginSegment(TextValue translation);
    // Appends an item; a word without a segment gets the current one, and the current segment's
    // count grows.
    void Add(Item item);
    void AddWord(const std::string& text, const std::string& meaning = {}, int32_t sound = 0);
    void AddPunctuation(const std::string& text);
    void AddSpace();
    void AddParagraph();
    // Splits plain text into words (runs of letters and digits), spaces and punctuation items.
    void AddText(const std::string& utf8);
};

// The bytes of the title file.
std::vector<uint8_t> WriteTitle(const Title& title);
// Writes the title file; false when the file cannot be written.
bool WriteTitleFile(const Title& title, const std::string& path);

// UTF-8 to code points; invalid sequences become U+FFFD.
std::u32string DecodeUtf8(const std::string& utf8);
// Code points to UTF-8.
std::string EncodeUtf8(const std::u32string& text);

}  // namespace titlewriter
