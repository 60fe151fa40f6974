#include "tools/rc/Emitter.h"

#include "platform/resource/ResourceData.h"
#include "tools/rc/Text.h"

#include <cstdio>
#include <sstream>

namespace rc {

namespace {

bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// A C++ literal of UTF-16 text, with escapes for everything but printable ASCII.
std::string Literal16(const std::u16string& text)
{
    std::string out = "u\"";
    bool afterHex = false;
    for (char16_t c : text) {
        if (c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\') {
            if (afterHex && IsHexDigit(c))
                out += "\" u\"";  // a hex escape would swallow the digit
            out.push_back(static_cast<char>(c));
            afterHex = false;
            continue;
        }
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%04X", static_cast<unsigned>(c));
        out += buf;
        afterHex = true;
    }
    return out + "\"";
}

std::string Literal8(const std::string& text)
{
    std::string out = "\"";
    bool afterHex = false;
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            if (afterHex && IsHexDigit(c))
                out += "\" \"";
            out.push_back(static_cast<char>(c));
            afterHex = false;
            continue;
        }
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c));
        out += buf;
        afterHex = true;
    }
    return out + "\"";
}

std::string Hex(uint32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", v);
    return buf;
}

void Put16(std::vector<uint8_t>& b, uint16_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutText(std::vector<uint8_t>& b, const std::string& text)
{
    std::string t = text.substr(0, 0xFFFE);
    Put16(b, static_cast<uint16_t>(t.size() + 1));
    b.insert(b.end(), t.begin(), t.end());
    b.push_back(0);
}

class Writer {
public:
    explicit Writer(std::ostringstream& out) : out_(out) {}

    // Writes the arrays of a menu level (children first) and returns the level's array name.
    std::string MenuLevel(const std::vector<MenuItem>& items, const std::string& name)
    {
        std::vector<std::string> childNames(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            if (!items[i].children.empty())
                childNames[i] = MenuLevel(items[i].children, name + "_" + std::to_string(i));
        }
        out_ << "const MtRcMenuItem " << name << "[] = {\n";
        for (size_t i = 0; i < items.size(); ++i) {
            const MenuItem& m = items[i];
            out_ << "    {" << m.id << "u, " << Hex(m.flags) << "u, " << m.helpId << "u, " << m.children.size() << "u, "
                 << Literal16(m.text) << ", " << (childNames[i].empty() ? "nullptr" : childNames[i]) << "},\n";
        }
        out_ << "};\n";
        return name;
    }

private:
    std::ostringstream& out_;
};

}  // namespace

std::vector<uint8_t> BuildVersionBlock(const VersionInfo& info)
{
    std::vector<uint8_t> b(mtrc::kVersionMagic, mtrc::kVersionMagic + 4);
    Put32(b, 0);  // size, filled in below
    for (uint32_t v : info.fixed)
        Put32(b, v);
    Put32(b, static_cast<uint32_t>(info.strings.size()));
    for (const VersionString& s : info.strings) {
        PutText(b, s.block);
        PutText(b, s.key);
        PutText(b, ToCp1252(s.value));
    }
    while (b.size() % 4 != 0)  // the translation numbers are read in place as DWORDs
        b.push_back(0);
    Put32(b, static_cast<uint32_t>(info.translations.size()));
    for (uint32_t t : info.translations)
        Put32(b, t);
    uint32_t size = static_cast<uint32_t>(b.size());
    for (int i = 0; i < 4; ++i)
        b[4 + i] = static_cast<uint8_t>(size >> (8 * i));
    return b;
}

std::string EmitCpp(const ResourceSet& set, const std::string& scriptName)
{
    std::ostringstream out;
    Writer writer(out);
    out << "// Compiled by mt_rc from " << scriptName << "; do not edit.\n"
        << "#include \"platform/resource/ResourceData.h\"\n\n"
        // The exported tables are found by name from outside: in the file of a module that is not
        // loaded (read up to the symbol's size) and in every loaded file that exports the same
        // names. AddressSanitizer's padding would enlarge the symbols, and its registration of a
        // module's table would land on the executable's table of the same name.
        << "#if defined(__clang__)\n"
        << "#define MT_RC_EXPORT extern \"C\" __attribute__((visibility(\"default\"), used, "
           "no_sanitize(\"address\")))\n"
        << "#else\n"
        << "#define MT_RC_EXPORT extern \"C\" __attribute__((visibility(\"default\"), used))\n"
        << "#endif\n\n"
        << "namespace {\n\n";

    if (!set.strings.empty()) {
        out << "const MtRcString kStrings[] = {\n";
        for (const StringEntry& s : set.strings) {
            std::string narrow = ToCp1252(s.text);
            out << "    {" << s.id << "u, " << s.text.size() << "u, " << Literal16(s.text) << ", " << narrow.size()
                << "u, " << Literal8(narrow) << "},\n";
        }
        out << "};\n\n";
    }

    std::vector<std::string> menuArrays;
    for (const Menu& m : set.menus)
        menuArrays.push_back(m.items.empty() ? "nullptr" : writer.MenuLevel(m.items, "kMenu" + std::to_string(m.id)));
    if (!set.menus.empty()) {
        out << "const MtRcMenu kMenus[] = {\n";
        for (size_t i = 0; i < set.menus.size(); ++i) {
            const Menu& m = set.menus[i];
            out << "    {" << m.id << "u, " << (m.extended ? 1 : 0) << "u, " << m.helpId << "u, " << m.items.size()
                << "u, " << menuArrays[i] << "},\n";
        }
        out << "};\n\n";
    }

    for (const AccelTable& t : set.accelTables) {
        if (t.entries.empty())
            continue;
        out << "const MtRcAccel kAccel" << t.id << "[] = {\n";
        for (const Accel& a : t.entries)
            out << "    {" << Hex(a.flags) << ", " << Hex(a.key) << ", " << a.command << "},\n";
        out << "};\n";
    }
    if (!set.accelTables.empty()) {
        out << "const MtRcAccelTable kAccelTables[] = {\n";
        for (const AccelTable& t : set.accelTables)
            out << "    {" << t.id << "u, " << t.entries.size() << "u, "
                << (t.entries.empty() ? std::string("nullptr") : "kAccel" + std::to_string(t.id)) << "},\n";
        out << "};\n\n";
    }

    for (const Dialog& d : set.dialogs) {
        if (d.controls.empty())
            continue;
        out << "const MtRcDialogControl kDialog" << d.id << "Controls[] = {\n";
        for (const DialogControl& c : d.controls) {
            out << "    {" << c.id << "u, " << Hex(c.style) << "u, " << Hex(c.exStyle) << "u, " << c.helpId << "u, "
                << c.x << ", " << c.y << ", " << c.cx << ", " << c.cy << ", " << Literal16(c.className) << ", "
                << Literal16(c.text) << ", " << c.textId << "u},\n";
        }
        out << "};\n";
    }
    if (!set.dialogs.empty()) {
        out << "const MtRcDialog kDialogs[] = {\n";
        for (const Dialog& d : set.dialogs) {
            out << "    {" << d.id << "u, " << (d.extended ? 1 : 0) << "u, " << Hex(d.style) << "u, " << Hex(d.exStyle)
                << "u, " << d.helpId << "u, " << d.x << ", " << d.y << ", " << d.cx << ", " << d.cy << ", "
                << Literal16(d.caption) << ", " << Literal16(d.className) << ", " << d.menuId << "u, " << d.pointSize
                << ", " << d.weight << ", " << unsigned{d.italic} << ", " << unsigned{d.charset} << ", "
                << Literal16(d.faceName) << ", " << d.controls.size() << "u, "
                << (d.controls.empty() ? std::string("nullptr") : "kDialog" + std::to_string(d.id) + "Controls")
                << "},\n";
        }
        out << "};\n\n";
    }

    for (const Cursor& c : set.cursors) {
        if (c.pixels.empty())
            continue;
        out << "const uint32_t kCursor" << c.id << "Pixels[] = {";
        for (size_t i = 0; i < c.pixels.size(); ++i)
            out << (i % 8 == 0 ? "\n    " : " ") << Hex(c.pixels[i]) << "u,";
        out << "\n};\n";
    }
    if (!set.cursors.empty()) {
        out << "const MtRcCursor kCursors[] = {\n";
        for (const Cursor& c : set.cursors) {
            out << "    {" << c.id << "u, " << c.systemId << "u, " << c.width << ", " << c.height << ", " << c.hotX
                << ", " << c.hotY << ", "
                << (c.pixels.empty() ? std::string("nullptr") : "kCursor" + std::to_string(c.id) + "Pixels") << "},\n";
        }
        out << "};\n\n";
    }

    std::vector<uint8_t> version;
    if (set.version) {
        version = BuildVersionBlock(*set.version);
    }

    auto ref = [](bool any, const char* name) { return any ? std::string(name) : std::string("nullptr"); };
    std::string versionBytes;
    for (size_t i = 0; i < version.size(); ++i)
        versionBytes += (i % 16 == 0 ? "\n    " : " ") + Hex(version[i]) + ",";
    if (!version.empty())
        out << "const uint8_t kVersionInfo[] = {" << versionBytes << "\n};\n\n";
    out << "}  // namespace\n\n";
    if (!version.empty()) {
        // A copy under its own exported name, which the version calls read from the file of a
        // module that is not loaded. The table keeps the module's private copy: an exported name
        // would bind to the executable's block of the same name.
        out << "MT_RC_EXPORT const uint8_t " << MT_RC_VERSION_SYMBOL << "[] = {" << versionBytes << "\n};\n\n";
    }
    out << "MT_RC_EXPORT const MtRcTable mt_resource_table = {\n"
        << "    MT_RC_MAGIC,\n    MT_RC_LAYOUT_VERSION,\n"
        << "    " << set.strings.size() << "u, " << ref(!set.strings.empty(), "kStrings") << ",\n"
        << "    " << set.menus.size() << "u, " << ref(!set.menus.empty(), "kMenus") << ",\n"
        << "    " << set.accelTables.size() << "u, " << ref(!set.accelTables.empty(), "kAccelTables") << ",\n"
        << "    " << set.dialogs.size() << "u, " << ref(!set.dialogs.empty(), "kDialogs") << ",\n"
        << "    " << set.cursors.size() << "u, " << ref(!set.cursors.empty(), "kCursors") << ",\n"
        << "    " << version.size() << "u, " << ref(!version.empty(), "kVersionInfo") << ",\n"
        << "};\n";
    return out.str();
}

}  // namespace rc
