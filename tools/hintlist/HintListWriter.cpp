#include "tools/hintlist/HintListWriter.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace hintlist {

namespace {

constexpr char16_t kLineEnd = u'\u2029';

std::u16string Widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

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
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        uint32_t code = 0;
        int extra = 0;
        if (byte < 0x80) {
            code = byte;
        } else if ((byte & 0xE0) == 0xC0) {
            code = byte & 0x1F;
            extra = 1;
        } else if ((byte & 0xF0) == 0xE0) {
            code = byte & 0x0F;
            extra = 2;
        } else if ((byte & 0xF8) == 0xF0) {
            code = byte & 0x07;
            extra = 3;
        } else {
            throw HintListError("malformed UTF-8 in the hint source");
        }
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= text.size())
                throw HintListError("truncated UTF-8 in the hint source");
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                throw HintListError("malformed UTF-8 in the hint source");
            code = (code << 6) | (next & 0x3F);
        }
        i += static_cast<size_t>(extra) + 1;
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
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

long IndexOffset() { return static_cast<long>(Header(2, 0, 0, 60).size() * 2); }

std::string BuildHintList(const HintListDescription& description)
{
    const size_t count = description.hints.size();
    const auto header = [&](long offset) {
        return Header(description.version, count, offset, description.recordLength);
    };
    const long indexOffset = IndexOffset();
    const long recordBytes = 60;  // the records as written: 29 characters and the line end
    long textOffset = indexOffset + recordBytes * static_cast<long>(count);

    std::string bytes;
    AppendUnits(bytes, header(indexOffset));
    std::string texts;
    for (const HintEntry& hint : description.hints) {
        const long start = textOffset;
        const long end = start + static_cast<long>((hint.text.size() + 1) * 2);
        if (end > 999999)
            throw HintListError("the hint texts do not fit six-digit offsets");
        for (int number : {hint.third, hint.fourth, hint.fifth, hint.sixth})
            if (number < -99 || number > 999)
                throw HintListError("a hint's number does not fit its three digits");
        char record[40];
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
