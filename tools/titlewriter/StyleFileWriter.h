// The title writer's style files: the UTF-16 ".sty" file that marks a title's segments (headings,
// narrative, comments, section starts, no sound or games) and word ranges (fonts, colours, actor
// names, links). Written beside the title file for the tests and the program folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace titlewriter {

struct SegmentStyleLine {
    int32_t segment = 0;
    int32_t noSound = 0;
    int32_t noGames = 0;
    int32_t sectionStart = 0;
    int32_t kind = 0;  // 1 heading, 2 subheading, 3 narrative, 4 comment
};

struct WordStyleLine {
    int32_t first = 0;  // counted over the items of types 0 to 4
    int32_t last = 0;   // inclusive
    int32_t noSound = 0;
    int32_t noGames = 0;
    int32_t bold = 0;
    int32_t italics = 0;
    int32_t underlined = 0;
    int32_t color = 0;        // 1 red, 2 green, 3 blue
    int32_t fontDrop = 0;     // 1 or 2 drop the bold, 3 the italics
    int32_t kind = 0;         // 1 actor name, 2 title, 3 program, 4 reference, 5 web link, 6 actor without italics
    std::u32string linkText;  // kinds 2 to 5
};

struct StyleFileDescription {
    bool present = false;  // a style file is written beside the title
    int32_t version = 1;
    int32_t header1 = 0;
    int32_t header2 = 0;
    std::vector<SegmentStyleLine> segments;
    std::vector<WordStyleLine> words;
};

// The bytes of the style file: a byte-order mark, then UTF-16 little-endian lines ending in CR LF.
// A link text starts at the 35th unit of its line, after the numbers and blanks.
std::vector<uint8_t> WriteStyleFile(const StyleFileDescription& styles);
// The title file's path with the extension "sty".
std::string StyleFilePathFor(const std::string& titlePath);
// Writes the style file beside the title file; false when it cannot be written.
bool WriteStyleFileBeside(const StyleFileDescription& styles, const std::string& titlePath);

}  // namespace titlewriter
