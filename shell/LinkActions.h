// What the frame's link actions, web links and external programs need that does not depend on a
// window: the number an item link holds, the grammar-topic command a command link names, whether
// a text may be opened with the desktop (web and mail addresses, and documents inside the title's
// folder only), the reference-links file's value of a web link, the executable that stands for
// "X.EXE", and the word-list import tool's list file "tempImport.list".
#pragma once

#include "platform/windef.h"

#include <cstdint>
#include <string>
#include <string_view>

// A link's UTF-16 text (or a title's name) as UTF-8.
std::string Utf8Of(const std::u16string& text);

// The links' longest number text.
constexpr size_t kLinkNumberChars = 20;

// A link text as a number, as the C library's atol reads it from at most 20 characters: leading
// blanks, a sign and digits; 0 when there are none. Values beyond 32 bits are held at the bounds.
int32_t LinkNumber(std::u16string_view text);

// n = segment x 100000 + word (the 1-based segment and word of an item link).
struct ItemLinkParts {
    int32_t segment = 0;
    int32_t word = 0;
};
ItemLinkParts SplitItemLink(int32_t n);

// The command of a command link (kind 1): a grammar topic's command, else 0.
UINT LinkTopicCommand(std::u16string_view text);

// The named-command table's key of a link text: ASCII letters lowered.
std::u16string LinkCommandKey(std::u16string_view text);

// What a link or web-link text may be opened as.
enum class ExternalTarget { Refused, Address, Document };
// "http://", "https://" and "mailto:" addresses (no case, no blanks or control characters) are
// addresses; any other text is a document path, relative to `titleFolder` unless absolute, that
// must name an existing file inside `titleFolder` (`resolved` becomes its real path).
ExternalTarget ClassifyExternal(const std::string& text, const std::string& titleFolder, std::string& resolved);

// The section of a web link: the title language's and the interface language's three-letter
// codes joined, or "Redirect" without an open title.
std::string WebLinkSection(bool titleOpen, const std::string& titleCode, const std::string& interfaceCode);
// The value of `key` in `section` of the reference-links file (at most 259 characters), else
// the one in [Redirect].
std::string ReadWebLink(const std::string& linksFile, const std::string& section, const std::string& key);

// The executable a program path stands for: "X.EXE" (no case) is X beside it.
std::string ExecutableOf(const std::string& programPath);

// Writes "tempImport.list" in `folder` for the list `name` (its lines: "DOD LIST", "Version 1",
// an empty line, "<name> unique list.dod", the name, an empty line, "END"); false when it cannot.
bool WriteImportList(const std::string& folder, const std::string& name);
