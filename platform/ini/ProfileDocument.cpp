/*
 * Parses INI bytes into a list of classified lines, answers lookups from that list, edits it and
 * joins it back into bytes. Each line keeps its raw text and line end beside the trimmed name and
 * value taken from them, so lines an edit leaves alone are written back byte for byte. Work on a
 * single section starts at FindSection, which gives the range of the first header with that name;
 * a later section of the same name is reached only by deletion and by the list of section names.
 * That range holds until lines are added or erased.
 */
#include "platform/ini/ProfileDocument.h"

#include "platform/fs/Paths.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool SameName(std::string_view a, std::string_view b) { return CompareNamesNoCase(a, b) == 0; }

// "[name]", appended piece by piece: GCC 12 at -O3 takes "[" + std::string(...) for an
// overlapping copy and warns (-Wrestrict).
std::string SectionHeader(std::string_view section)
{
    const std::string_view name = TrimSpaces(section);
    std::string header;
    header.reserve(name.size() + 2);
    header.append(1, '[').append(name).append(1, ']');
    return header;
}

}  // namespace

// The result is a view into the caller's bytes and lives no longer than they do; text made of
// blanks alone gives an empty view.
std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Names passed in by callers go through here and keep their tabs, while names found in the file
// lose theirs through TrimBlanks.
std::string_view TrimSpaces(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

std::string StripQuotes(std::string_view value)
{
    // The size test stops a lone quote from counting as both ends. Both ends must be the same
    // character, and one pair goes: ''a'' becomes 'a'.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

// Unsigned arithmetic lets large numbers wrap modulo 2^32 instead of overflowing: 4294967297 gives
// 1, and -5 gives 4294967291, the bits of a signed -5. "12ab" gives 12, and "- 5" gives 0 because
// the digits must follow the sign directly.
uint32_t ParseProfileNumber(std::string_view text)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    uint32_t number = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        number = number * 10u + static_cast<uint32_t>(text[at] - '0');
    }
    return negative ? 0u - number : number;
}

ProfileDocument::Line ProfileDocument::Classify(std::string text, std::string ending)
{
    Line line;
    line.text = std::move(text);
    line.ending = std::move(ending);
    // The view must be taken from line.text, since the parameter has already been moved from. The
    // tests below run in order, so "[a=b" is a section and ";a=b" a comment although both hold
    // "=".
    const std::string_view content = TrimBlanks(line.text);
    if (content.empty()) {
        line.kind = Kind::Blank;
        return line;
    }
    if (content.front() == ';') {
        line.kind = Kind::Comment;
        return line;
    }
    if (content.front() == '[') {
        // A header without its "]" ends at the line end.
        const std::string_view inside = content.substr(1);
        line.kind = Kind::Section;
        // Without a "]" find gives npos and substr takes the whole rest. Text after the first "]"
        // is ignored here but stays in line.text: "[ a ] x" has the name "a".
        line.name = TrimBlanks(inside.substr(0, inside.find(']')));
        return line;
    }
    const size_t equals = content.find('=');
    if (equals == std::string_view::npos) {
        line.kind = Kind::Text;
        line.name = content;
        return line;
    }
    // The first "=" splits the line, so "a = b=c" has the name "a" and the value "b=c". Quotes
    // stay in the value, and so does a ";" after it.
    line.kind = Kind::Entry;
    line.name = TrimBlanks(content.substr(0, equals));
    line.value = TrimBlanks(content.substr(equals + 1));
    return line;
}

// The text must hold no CR or LF: it would be one line here but several once written and parsed
// again.
ProfileDocument::Line ProfileDocument::NewLine(std::string text)
{
    return Classify(std::move(text), std::string(kLineEnd));
}

ProfileDocument ProfileDocument::Parse(std::string_view bytes)
{
    ProfileDocument document;
    // The mark is set aside so that a header on the first line still starts with "[" when
    // classified; Serialize puts it back.
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        document.mPrefix = kByteOrderMark;
        bytes.remove_prefix(kByteOrderMark.size());
    }
    while (!bytes.empty()) {
        // A NUL byte where a line would start ends the text, as Windows reads it (a NUL after the
        // last line is no line of the last section); the bytes from there on are kept as they are.
        if (bytes.front() == '\0') {
            document.mSuffix = bytes;
            break;
        }
        const size_t end = bytes.find_first_of("\r\n");
        // An empty ending marks a last line without a line end; EndLastLine and Insert look for it
        // before anything is put after that line.
        if (end == std::string_view::npos) {
            document.mLines.push_back(Classify(std::string(bytes), std::string()));
            break;
        }
        // CR LF counts as one line end, a lone CR or LF as one each, so "a\r\n\nb" gives "a", an
        // empty line and "b".
        size_t endLength = 1;
        if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') {
            endLength = 2;
        }
        document.mLines.push_back(
            Classify(std::string(bytes.substr(0, end)), std::string(bytes.substr(end, endLength))));
        bytes.remove_prefix(end + endLength);
    }
    return document;
}

// Writes from text and ending alone, so a change made just to a line's name or value would be
// lost.
std::string ProfileDocument::Serialize() const
{
    std::string bytes = mPrefix;
    for (const Line& line : mLines) {
        bytes += line.text;
        bytes += line.ending;
    }
    return bytes + mSuffix;
}

// Returns the index of the header and sets *end to one past the section's last line: for "[A]",
// "x=1", "[B]", looking up A gives 0 and an end of 2. When nothing matches, *end is left as it
// was.
size_t ProfileDocument::FindSection(std::string_view section, size_t* end) const
{
    section = TrimSpaces(section);
    for (size_t i = 0; i < mLines.size(); ++i) {
        if (mLines[i].kind != Kind::Section || !SameName(mLines[i].name, section)) {
            continue;
        }
        if (end) {
            size_t j = i + 1;
            while (j < mLines.size() && mLines[j].kind != Kind::Section) {
                ++j;
            }
            *end = j;
        }
        return i;
    }
    return std::string::npos;
}

// The first of several equal keys wins. A key with nothing after its "=" gives an empty string,
// which differs from the nullopt of a missing key or section.
std::optional<std::string> ProfileDocument::Value(std::string_view section, std::string_view key) const
{
    size_t end = 0;
    const size_t start = FindSection(section, &end);
    if (start == std::string::npos) {
        return std::nullopt;
    }
    const std::string_view wanted = TrimSpaces(key);
    for (size_t i = start + 1; i < end; ++i) {
        if (mLines[i].kind == Kind::Entry && SameName(mLines[i].name, wanted)) {
            return mLines[i].value;
        }
    }
    return std::nullopt;
}

std::vector<std::string> ProfileDocument::SectionNames() const
{
    std::vector<std::string> names;
    for (const Line& line : mLines) {
        if (line.kind == Kind::Section) {
            names.push_back(line.name);
        }
    }
    return names;
}

// A missing section and one without keys both give an empty list.
std::vector<std::string> ProfileDocument::KeyNames(std::string_view section) const
{
    std::vector<std::string> names;
    size_t end = 0;
    const size_t start = FindSection(section, &end);
    if (start == std::string::npos) {
        return names;
    }
    for (size_t i = start + 1; i < end; ++i) {
        if (mLines[i].kind == Kind::Entry) {
            names.push_back(mLines[i].name);
        }
    }
    return names;
}

std::vector<std::string> ProfileDocument::SectionEntries(std::string_view section) const
{
    std::vector<std::string> entries;
    size_t end = 0;
    const size_t start = FindSection(section, &end);
    if (start == std::string::npos) {
        return entries;
    }
    for (size_t i = start + 1; i < end; ++i) {
        if (mLines[i].kind == Kind::Entry) {
            // Built from the trimmed parts, so "a = 1" is listed as "a=1".
            entries.push_back(mLines[i].name + "=" + mLines[i].value);
        } else if (mLines[i].kind == Kind::Text) {
            entries.push_back(mLines[i].name);
        }
    }
    return entries;
}

// Without this a header appended after an unended "a=1" would be written as "a=1[B]" and read back
// as part of the value.
void ProfileDocument::EndLastLine()
{
    if (!mLines.empty() && mLines.back().ending.empty()) {
        mLines.back().ending = kLineEnd;
    }
}

// The index may equal the number of lines, which appends; the line before it then may lack its
// line end and gets one first.
void ProfileDocument::Insert(size_t index, std::string text)
{
    if (index > 0 && mLines[index - 1].ending.empty()) {
        mLines[index - 1].ending = kLineEnd;
    }
    mLines.insert(mLines.begin() + static_cast<std::ptrdiff_t>(index), NewLine(std::move(text)));
}

void ProfileDocument::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string_view name = TrimSpaces(key);
    size_t end = 0;
    const size_t start = FindSection(section, &end);
    if (start == std::string::npos) {
        EndLastLine();
        mLines.push_back(NewLine(SectionHeader(section)));
        mLines.push_back(NewLine(std::string(name) + "=" + std::string(value)));
        return;
    }
    // Starting at the header puts the first key of an empty section right below it. Comments,
    // blank and unkeyed lines do not move the mark: with "[A]", "x=1", a blank line and "[B]", a
    // new key goes in at index 2, above the blank line.
    size_t lastEntry = start;
    for (size_t i = start + 1; i < end; ++i) {
        if (mLines[i].kind != Kind::Entry) {
            continue;
        }
        if (SameName(mLines[i].name, name)) {
            // The file's spelling of the key stays; a last line without its line end gets one.
            const std::string ending = mLines[i].ending.empty() ? std::string(kLineEnd) : mLines[i].ending;
            // Classifying the new text keeps name and value in step with what a later parse would
            // find. Indentation and blanks around the old "=" are not kept.
            Line replaced = Classify(mLines[i].name + "=" + std::string(value), ending);
            mLines[i] = std::move(replaced);
            return;
        }
        lastEntry = i;
    }
    Insert(lastEntry + 1, std::string(name) + "=" + std::string(value));
}

bool ProfileDocument::DeleteKey(std::string_view section, std::string_view key)
{
    size_t end = 0;
    const size_t start = FindSection(section, &end);
    if (start == std::string::npos) {
        return false;
    }
    const std::string_view name = TrimSpaces(key);
    const auto first = mLines.begin() + static_cast<std::ptrdiff_t>(start + 1);
    const auto last = mLines.begin() + static_cast<std::ptrdiff_t>(end);
    // remove_if moves the kept lines forward in their order and leaves unspecified contents behind
    // them, so the tail must be erased. Every duplicate of the key within this section goes at
    // once.
    const auto kept = std::remove_if(
        first, last, [&](const Line& line) { return line.kind == Kind::Entry && SameName(line.name, name); });
    if (kept == last) {
        return false;
    }
    mLines.erase(kept, last);
    return true;
}

bool ProfileDocument::DeleteSection(std::string_view section)
{
    bool deleted = false;
    // Each pass removes one header, so the search reaches the next section of that name and
    // finally finds none. The range is looked up again because erasing shifts the indexes. "[A]",
    // ";n", "a=1", "[A]", "b=2" leaves just ";n".
    for (;;) {
        size_t end = 0;
        const size_t start = FindSection(section, &end);
        if (start == std::string::npos) {
            return deleted;
        }
        // The header and the section's keyed and unkeyed lines go; comments and blank lines stay.
        const auto first = mLines.begin() + static_cast<std::ptrdiff_t>(start);
        const auto last = mLines.begin() + static_cast<std::ptrdiff_t>(end);
        mLines.erase(
            std::remove_if(first, last,
                           [](const Line& line) { return line.kind != Kind::Comment && line.kind != Kind::Blank; }),
            last);
        deleted = true;
    }
}

// Unlike DeleteSection, this also drops the comments inside the section. An empty list leaves the
// header and the blank lines at the section's end.
void ProfileDocument::ReplaceSection(std::string_view section, const std::vector<std::string>& lines)
{
    size_t end = 0;
    size_t start = FindSection(section, &end);
    if (start == std::string::npos) {
        EndLastLine();
        mLines.push_back(NewLine(SectionHeader(section)));
        start = mLines.size() - 1;
        end = mLines.size();
    }
    // Blank lines that separate the section from the next one stay.
    size_t keepFrom = end;
    // The bound keeps the header out of the walk. With "[A]", "a=1", two blank lines and "[B]",
    // end is 4 and keepFrom stops at 2, so only "a=1" is erased.
    while (keepFrom > start + 1 && mLines[keepFrom - 1].kind == Kind::Blank) {
        --keepFrom;
    }
    mLines.erase(mLines.begin() + static_cast<std::ptrdiff_t>(start + 1),
                 mLines.begin() + static_cast<std::ptrdiff_t>(keepFrom));
    size_t at = start + 1;
    // Counting the index up keeps the given order, above the blank lines that were kept.
    for (const std::string& text : lines) {
        Insert(at++, text);
    }
}

}  // namespace platform
