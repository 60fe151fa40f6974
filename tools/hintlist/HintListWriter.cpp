/*
 * Turns hint source text into the bytes of a hint list and saves them. ParseHintSource makes a
 * description from the text, BuildHintList lays it out in memory, and WriteHintList puts the
 * result on disk. The layout rests on fixed widths: the header and the records keep their length
 * whatever numbers they hold, so offsets can be worked out before the texts are put in place. A
 * number too wide for its field would shift what follows, which is why the checks throw
 * HintListError.
 */
#include "tools/hintlist/HintListWriter.h"

#include "foundation/UtfConversion.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace hintlist {

namespace {

constexpr char16_t kLineEnd = u'\u2029';

// One unit a char with no decoding, so the input must be ASCII; hint texts go through FromUtf8
// instead.
std::u16string Widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// The low byte goes first by arithmetic, so the result does not depend on the machine's byte
// order.
void AppendUnits(std::string& bytes, const std::u16string& units)
{
    for (char16_t unit : units) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
}

// UTF-8 to UTF-16; throws on a malformed sequence.
std::u16string FromUtf8(const std::string& text)
{
    // UTF-16 needs no more units than UTF-8 has bytes (three bytes make one unit, four make two),
    // so the text's size is room enough. The converter reports its output in bytes, hence the
    // division below.
    std::u16string out(text.size() + 1, u'\0');
    int32_t bytes = 0;
    const auto* source = reinterpret_cast<const unsigned char*>(text.data());
    if (ConvertUtf8ToUtf16(source, source + text.size(), out.data(), out.data() + text.size(), bytes,
                           Utf8Reading::Strict) != kUtfConversionOk)
        throw HintListError("malformed UTF-8 in the hint source");
    out.resize(static_cast<size_t>(bytes) / sizeof(char16_t));
    return out;
}

// The two header lines; their numbers have fixed widths, so the length never changes.
std::u16string Header(int version, size_t count, long offset, int recordLength)
{
    if (version < 0 || version > 9 || count > 999999 || recordLength < 0 || recordLength > 999)
        throw HintListError("a header number does not fit its field");
    char line1[48];
    std::snprintf(line1, sizeof line1, "MRDTHINTLIST %d", version);
    char line2[96];
    std::snprintf(line2, sizeof line2, "Hints %6zu IndexAt %8ld Record length %3d", count, offset, recordLength);
    std::u16string units = Widen(line1);
    units.push_back(kLineEnd);
    units += Widen(line2);
    units.push_back(kLineEnd);
    return units;
}

}  // namespace

// Any values give the same length: 15 units for the first line and 48 for the second, line ends
// included, so 63 units or 126 bytes.
long IndexOffset() { return static_cast<long>(Header(2, 0, 0, 60).size() * 2); }

std::string BuildHintList(const HintListDescription& description)
{
    const size_t count = description.hints.size();
    const auto header = [&](long offset) {
        return Header(description.version, count, offset, description.recordLength);
    };
    const long indexOffset = IndexOffset();
    // Stays 60 even when the description gives another record length, which goes into the header
    // alone.
    const long recordBytes = 60;  // the records as written: 29 characters and the line end
    long textOffset = indexOffset + recordBytes * static_cast<long>(count);

    std::string bytes;
    AppendUnits(bytes, header(indexOffset));
    std::string texts;
    for (const HintEntry& hint : description.hints) {
        const long start = textOffset;
        // The size counts UTF-16 units, plus one for the line end, at two bytes each. With two
        // hints the texts begin at 126 + 120 = 246; a first hint "Hi" then ends at 246 + 6 = 252,
        // where the second starts.
        const long end = start + static_cast<long>((hint.text.size() + 1) * 2);
        if (end > 999999)
            throw HintListError("the hint texts do not fit six-digit offsets");
        // The minus sign takes one of the three places, so the range is -99 to 999.
        for (int number : {hint.third, hint.fourth, hint.fifth, hint.sixth})
            if (number < -99 || number > 999)
                throw HintListError("a hint's number does not fit its three digits");
        char record[96];  // room for any values, though the checks above keep the record to 29 characters
        std::snprintf(record, sizeof record, "%6ld %6ld %3d %3d %3d %3d", start, end, hint.third, hint.fourth,
                      hint.fifth, hint.sixth);
        std::u16string units = Widen(record);
        units.push_back(kLineEnd);
        AppendUnits(bytes, units);
        std::u16string text = hint.text;
        text.push_back(kLineEnd);
        AppendUnits(texts, text);
        textOffset = end;
    }
    return bytes + texts;
}

void WriteHintList(const std::string& path, const HintListDescription& description)
{
    // Built before the file is opened, so a description that does not fit throws without
    // truncating an existing file.
    const std::string bytes = BuildHintList(description);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw HintListError("cannot write " + path);
}

HintListDescription ParseHintSource(const std::string& text)
{
    HintListDescription description;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        HintEntry entry;
        // A hint whose own text begins with "[" needs the four numbers in front of it, since any
        // line starting that way is read as having them. Their range is checked later, in
        // BuildHintList.
        if (line[0] == '[') {
            const size_t close = line.find(']');
            if (close == std::string::npos || std::sscanf(line.c_str() + 1, "%d %d %d %d", &entry.third, &entry.fourth,
                                                          &entry.fifth, &entry.sixth) != 4)
                throw HintListError("a hint's numbers are not four numbers in brackets: " + line);
            line.erase(0, close + 1);
            while (!line.empty() && line[0] == ' ')
                line.erase(0, 1);
        }
        entry.text = FromUtf8(line);
        description.hints.push_back(std::move(entry));
    }
    return description;
}

}  // namespace hintlist
