/*
 * Serializes a style description into the bytes of a style file and stores them next to the title.
 * WriteStyleFile emits the mark, the version and header lines, the two counts, then the segment
 * lines and the word lines, in that fixed order. Text goes out through PutLine, which turns ASCII
 * and code points into UTF-16 units and ends the line. WriteStyleFileBeside derives the path and
 * writes the result in binary mode, so the line ends stay as they were built.
 */
#include "tools/titlewriter/StyleFileWriter.h"

#include <fstream>

namespace titlewriter {

namespace {

// The numbers of a word line take the line's first 34 units; the link text follows.
constexpr std::size_t kLinkColumn = 34;

void PutUnit(std::vector<uint8_t>& out, char16_t unit)
{
    out.push_back(static_cast<uint8_t>(unit & 0xFF));
    out.push_back(static_cast<uint8_t>(unit >> 8));
}

void PutLine(std::vector<uint8_t>& out, const std::string& ascii, const std::u32string& tail = {})
{
    // Going through unsigned char keeps a byte above 0x7F from being sign-extended into a 0xFFxx
    // unit.
    for (char c : ascii)
        PutUnit(out, static_cast<char16_t>(static_cast<unsigned char>(c)));
    for (char32_t c : tail) {
        if (c < 0x10000) {
            PutUnit(out, static_cast<char16_t>(c));
            continue;
        }
        // Code points past 0xFFFF need a surrogate pair. U+1F600 leaves 0xF600, whose upper bits
        // 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
        c -= 0x10000;
        PutUnit(out, static_cast<char16_t>(0xD800 + (c >> 10)));
        PutUnit(out, static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
    PutUnit(out, u'\r');
    PutUnit(out, u'\n');
}

std::string Numbers(std::initializer_list<int32_t> values)
{
    std::string line;
    for (int32_t v : values) {
        if (!line.empty())
            line += ' ';
        line += std::to_string(v);
    }
    return line;
}

}  // namespace

std::vector<uint8_t> WriteStyleFile(const StyleFileDescription& styles)
{
    std::vector<uint8_t> out;
    // Written low byte first like the other units, so the file starts with the bytes FF FE.
    PutUnit(out, 0xFEFF);
    PutLine(out, "StyleFile " + std::to_string(styles.version));
    PutLine(out, std::to_string(styles.header1));
    PutLine(out, std::to_string(styles.header2));
    // Both counts stand before the lines they count, so they must come from the same vectors the
    // loops below walk.
    PutLine(out, std::to_string(styles.segments.size()));
    PutLine(out, std::to_string(styles.words.size()));
    for (const SegmentStyleLine& s : styles.segments)
        PutLine(out, Numbers({s.segment, s.noSound, s.noGames, s.sectionStart, s.kind}));
    for (const WordStyleLine& w : styles.words) {
        std::string line = Numbers(
            {0, w.first, w.last, w.noSound, w.noGames, w.bold, w.italics, w.underlined, w.color, w.fontDrop, w.kind});
        if (w.linkText.empty()) {
            PutLine(out, line);
            continue;
        }
        // Eleven one-digit numbers with their separators take 21 characters; this blank makes 22,
        // and 12 more bring the line to 34 before the link text is added.
        line.push_back(' ');
        if (line.size() < kLinkColumn)
            line.append(kLinkColumn - line.size(), ' ');
        PutLine(out, line, w.linkText);
    }
    return out;
}

std::string StyleFilePathFor(const std::string& titlePath)
{
    const std::size_t slash = titlePath.find_last_of("/\\");
    const std::size_t dot = titlePath.find_last_of('.');
    // A dot before the last slash belongs to a folder name: "a.b/title" becomes "a.b/title.sty",
    // while "a.b/title.x" has its extension replaced.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return titlePath + ".sty";
    return titlePath.substr(0, dot) + ".sty";
}

bool WriteStyleFileBeside(const StyleFileDescription& styles, const std::string& titlePath)
{
    const std::vector<uint8_t> bytes = WriteStyleFile(styles);
    std::ofstream out(StyleFilePathFor(titlePath), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace titlewriter
