/*
 * Turns the text of a link into something that can be acted on, without needing a window. Numbers
 * are parsed within fixed bounds and then read as an item position or a topic command. Text to be
 * opened on the desktop goes through ClassifyExternal, which sorts it into an address, a document
 * inside the title's folder or a refusal. The remaining functions look up web links in an INI
 * file, map a program name to its executable and write the import list. Failure is reported by
 * return value: 0, an empty string, Refused or false.
 */
#include "shell/LinkActions.h"

#include "foundation/UtfConversion.h"
#include "platform/fs/Paths.h"
#include "platform/ini/PrivateProfile.h"
#include "shell/resource.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Only `text` is lowered, so `head` must be given in lower case.
bool StartsWithNoCase(const std::string& text, std::string_view head)
{
    if (text.size() < head.size())
        return false;
    for (size_t i = 0; i < head.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != head[i])
            return false;
    return true;
}

// Compares whole path components, so "/a/bc" is not inside "/a/b". Both paths must already be
// canonical, because ".." would be compared here like a name.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty())
            continue;
        if (p == path.end() || *p != *f)
            return false;
    }
    return true;
}

}  // namespace

std::string Utf8Of(const std::u16string& text)
{
    // Four bytes per UTF-16 unit is more than UTF-8 can need. The extra byte keeps the buffer from
    // being empty when the text is.
    std::vector<unsigned char> bytes(text.size() * 4 + 1);
    int32_t written = 0;
    ConvertUtf16ToUtf8(text.data(), text.data() + text.size(), bytes.data(), bytes.data() + bytes.size() - 1, written);
    return std::string(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(written));
}

int32_t LinkNumber(std::u16string_view text)
{
    text = text.substr(0, std::min(text.size(), kLinkNumberChars));
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        // Holding the value at 2147483648 on each step keeps the 64-bit sum from overflowing. It
        // is one above INT32_MAX so that "-2147483648" comes out exact, while "2147483648" ends as
        // 2147483647.
        if (value > static_cast<int64_t>(INT32_MAX) + 1)
            value = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// 300012 gives segment 3, word 12; the word part can't pass 99999.
ItemLinkParts SplitItemLink(int32_t n) { return ItemLinkParts{n / 100000, n % 100000}; }

UINT LinkTopicCommand(std::u16string_view text)
{
    const int32_t command = LinkNumber(text);
    // A link can name only commands of this range; text without digits parses as 0 and is refused
    // as well.
    if (command < ID_GRAMMAR_TOPIC_FIRST || command > ID_CONTEXT_HELP_LAST)
        return 0;
    return static_cast<UINT>(command);
}

std::u16string LinkCommandKey(std::u16string_view text)
{
    std::u16string key(text);
    for (char16_t& unit : key)
        if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit - u'A' + u'a');
    return key;
}

ExternalTarget ClassifyExternal(const std::string& text, const std::string& titleFolder, std::string& resolved)
{
    resolved.clear();
    if (text.empty())
        return ExternalTarget::Refused;
    for (const char* scheme : {"http://", "https://", "mailto:"}) {
        if (!StartsWithNoCase(text, scheme))
            continue;
        // A blank, control character or DEL anywhere refuses the address, and so does a bare
        // scheme with nothing after it. The cast keeps bytes from 0x80 up from counting as
        // negative, which would refuse them.
        const bool plain = std::none_of(text.begin(), text.end(),
                                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
        if (!plain || text.size() == std::string_view(scheme).size())
            return ExternalTarget::Refused;
        resolved = text;
        return ExternalTarget::Address;
    }
    // Anything else with a scheme ("file:", "javascript:") or a drive is no document of the title.
    if (titleFolder.empty() || text.find(':') != std::string::npos)
        return ExternalTarget::Refused;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(platform::ResolvePath(titleFolder), error);
    if (error)
        return ExternalTarget::Refused;
    std::string relative = text;
    // Backslashes become slashes first, so that "sub\a.txt" splits into components on any
    // platform.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const bool absolute = !relative.empty() && relative[0] == '/';
    const std::string joined = absolute ? relative : (folder / relative).string();
    // Folder and target are both made canonical before they are compared, so "../x.txt", or a
    // symbolic link that leads out of the folder, is refused. An absolute path has to pass the
    // same test.
    const std::filesystem::path path = std::filesystem::weakly_canonical(platform::ResolvePath(joined), error);
    if (error || !IsInside(path, folder) || !std::filesystem::is_regular_file(path, error))
        return ExternalTarget::Refused;
    resolved = path.string();
    return ExternalTarget::Document;
}

std::string WebLinkSection(bool titleOpen, const std::string& titleCode, const std::string& interfaceCode)
{
    return titleOpen ? titleCode + interfaceCode : std::string("Redirect");
}

std::string ReadWebLink(const std::string& linksFile, const std::string& section, const std::string& key)
{
    char value[260] = {};
    GetPrivateProfileString(section.c_str(), key.c_str(), "", value, sizeof value, linksFile.c_str());
    if (value[0] == 0)
        GetPrivateProfileString("Redirect", key.c_str(), "", value, sizeof value, linksFile.c_str());
    return value;
}

std::string ExecutableOf(const std::string& programPath)
{
    std::string path = programPath;
    // The length test leaves a bare ".exe" alone; "DOD.EXE" becomes "DOD".
    if (path.size() > 4) {
        std::string tail = path.substr(path.size() - 4);
        std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
        if (tail == ".exe")
            path.resize(path.size() - 4);
    }
    return path;
}

bool WriteImportList(const std::string& folder, const std::string& name)
{
    std::string path = folder;
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    // A list left from an earlier import is overwritten, and binary mode writes the line ends as
    // "\n" everywhere.
    std::ofstream out(platform::ResolvePathForWrite(path + "tempImport.list"), std::ios::binary | std::ios::trunc);
    out << "DOD LIST\nVersion 1\n\n" << name << " unique list.dod\n" << name << "\n\nEND\n";
    return static_cast<bool>(out);
}
