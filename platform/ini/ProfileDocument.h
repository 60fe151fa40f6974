// One INI file held as its lines, so that a change rewrites only the lines it touches and every
// other byte (comments, spacing, line ends) stays as it was. No I/O.
//
// The file's lines, as Windows reads them: "[name" opens a section whether or not "]" follows (text
// after "]" is ignored); ";" starts a comment; "key=value" is an entry, "=value" one with an empty
// key; any other text is a line of its section that has no key. A NUL byte at the start of a line
// ends the text: what follows is kept but not read. Names and values in the file lose their blanks
// (spaces and tabs) at both ends. Names given by the caller lose only their spaces, so a tab in a
// name is part of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Blanks (spaces and tabs) taken off both ends: names and values read from the file.
std::string_view TrimBlanks(std::string_view text);
// Spaces taken off both ends: section and key names given by the caller.
std::string_view TrimSpaces(std::string_view text);
// One pair of matching surrounding quotes ('…' or "…") taken off.
std::string StripQuotes(std::string_view value);
// A stored number as GetPrivateProfileInt reads it (quotes already taken off): blanks, then a sign,
// then decimal digits up to the first other character, wrapping as an unsigned number.
uint32_t ParseProfileNumber(std::string_view text);

class ProfileDocument {
public:
    // Splits the bytes into lines (ended by CR LF, LF or CR) and classifies each one.
    static ProfileDocument Parse(std::string_view bytes);
    std::string Serialize() const;

    // Reads; names compare without regard to ASCII case, the first section and key of a name count.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;  // trimmed, quotes kept
    // Every header's name in file order, duplicates as they stand.
    std::vector<std::string> SectionNames() const;
    // Every key of the section in file order, duplicates as they stand.
    std::vector<std::string> KeyNames(std::string_view section) const;
    // The section's entries as "key=value" and its lines without a key as their text.
    std::vector<std::string> SectionEntries(std::string_view section) const;

    // Changes. SetValue rewrites the key's line (keeping its spelling of the key and its line end, or
    // ending it with CR LF when it was the file's unended last line) or adds "key=value" after the
    // section's last entry, or adds the section, its name trimmed of spaces, at the end. The deletions
    // return false when there was nothing to delete; a deleted section's comment and blank lines stay.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);
    // The section's lines replaced by `lines` (the blank lines before the next section kept).
    void ReplaceSection(std::string_view section, const std::vector<std::string>& lines);

private:
    enum class Kind { Blank, Comment, Section, Entry, Text };
    struct Line {
        std::string text;    // without its line end
        std::string ending;  // "\r\n", "\n", "\r" or "" on an unterminated last line
        Kind kind = Kind::Blank;
        std::string name;   // section name or key, trimmed; the trimmed text of a Text line
        std::string value;  // entry value, trimmed
    };

    static Line Classify(std::string text, std::string ending);
    static Line NewLine(std::string text);
    // Index of the first header of the section, or npos; `end` gets the index after its last line.
    size_t FindSection(std::string_view section, size_t* end = nullptr) const;
    void EndLastLine();
    void Insert(size_t index, std::string text);

    std::string mPrefix;  // a UTF-8 byte-order mark, kept but not parsed
    std::string mSuffix;  // the bytes from a NUL that starts a line on, kept but not parsed
    std::vector<Line> mLines;
};

}  // namespace platform
