// Writes a hint list file: UTF-16 little-endian lines ending with U+2029. Line 1 is a word and
// the format version, line 2 words with the number of hints, the byte offset of the index and
// the record length; then one 60-byte index record a hint ("%6ld %6ld %3d %3d %3d %3d" and the
// line end: the text's start and end byte offsets and four small numbers), then the texts, each
// followed by a line end that the end offset includes. The build writes the English list with
// it; tests write lists with chosen versions, record lengths and numbers.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace hintlist {

struct HintEntry {
    // The third to the sixth number of the index line.
    int third = 0;
    int fourth = 0;
    int fifth = 0;
    int sixth = 0;
    std::u16string text;
};

struct HintListDescription {
    int version = 2;
    int recordLength = 60;
    std::vector<HintEntry> hints;
};

class HintListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The byte offset where the index records begin.
long IndexOffset();
// The file's bytes; throws HintListError when an offset or number does not fit its field.
std::string BuildHintList(const HintListDescription& description);
// Throws HintListError when the file cannot be written.
void WriteHintList(const std::string& path, const HintListDescription& description);
// Hints from UTF-8 text: one hint a line; "#" lines and empty lines are left out; a line may
// start with "[third fourth fifth sixth]" to set the numbers (0 0 0 0 otherwise).
HintListDescription ParseHintSource(const std::string& text);

}  // namespace hintlist
