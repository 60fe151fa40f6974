/*
 * Answers word look-ups through a dictionary server, opening a new connection for each exchange,
 * so that no session lasts between calls. CreateDispatch checks that the server answers, Open then
 * fetches its database names, and ChooseDatabase picks one for the two languages, which may be set
 * before or after Open. Look-ups yield nothing until both the connected flag and a chosen database
 * are there. A word is converted to UTF-8, defined by the server, trimmed line by line and
 * converted to the 8-bit codes of the meanings.
 */
#include "ui/keyboard/AutomationReferenceServer.h"

#include "foundation/AppGlobals.h"
#include "foundation/CodeConverter.h"
#include "foundation/ScriptTable.h"
#include "platform/framework/WinApp.h"
#include "platform/window/MessageLoop.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string_view>
#include <utility>

namespace {

using platform::dict::DictConnection;
using platform::dict::DictResult;

constexpr const char* kSection = "@ReferenceServer";

// Windows-1252 0x80..0x9F; 0 where the code page has no character.
constexpr std::array<char32_t, 32> kHighControls = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes one to four bytes by the size of the code point: 0xE9 gives C3 A9, and 0x20AC gives E2 82
// AC. Surrogates are not checked here; Utf16ToUtf8 replaces lone ones before calling.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next character of UTF-8 text; a malformed sequence gives 0xFFFD for its first byte.
char32_t NextUtf8(std::string_view& text)
{
    // The text must not be empty. The lead byte is taken off at once, so even a malformed sequence
    // moves the caller's loop forward.
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    // Lead bytes 0x80 to 0xC1 get no continuation count: they are continuation bytes or could only
    // begin overlong forms. Those from 0xF5 up get 2 here but are refused below.
    int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
    if (lead < 0x80)
        return lead;
    if (extra == 0 || lead >= 0xF5 || text.size() < static_cast<std::size_t>(extra))
        return 0xFFFD;
    // The shift leaves the lead byte's payload bits: 0x1F for one continuation byte, 0x0F for two,
    // 0x07 for three.
    char32_t c = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        const auto next = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        // The continuation bytes are still in the text at this point, so decoding resumes right
        // after the lead: E9 20 gives 0xFFFD and then a space.
        if ((next & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (next & 0x3F);
    }
    text.remove_prefix(static_cast<std::size_t>(extra));
    return c;
}

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

platform::dict::DictSettings SettingsFromMainIni()
{
    // A time-out that is missing, zero or negative in the INI file leaves the default of
    // DictSettings in place.
    platform::dict::DictSettings settings;
    char address[256] = {};
    if (ReadMainIniString(kSection, "Server", address, sizeof address) && address[0])
        platform::dict::ParseServerAddress(address, settings);
    int value = 0;
    if (ReadMainIniInt(kSection, "ConnectTimeoutMs", value) && value > 0)
        settings.connectTimeoutMs = value;
    if (ReadMainIniInt(kSection, "IdleTimeoutMs", value) && value > 0)
        settings.idleTimeoutMs = value;
    if (ReadMainIniInt(kSection, "ReplyTimeoutMs", value) && value > 0)
        settings.replyTimeoutMs = value;
    return settings;
}

// One session's work with the server, done while the windows stay painted and the wait cursor
// shows (the server may stall): only the settings and what `work` itself holds are touched.
template <typename Work>
void Ask(const platform::dict::DictSettings& settings, Work work)
{
    CWaitCursor wait;
    // The work is captured by reference and writes its results into the caller's locals, so this
    // relies on RunBusy returning only after the work has ended.
    platform::RunBusy([&settings, &work] {
        DictConnection connection(settings);
        work(connection);
    });
}

}  // namespace

std::string DictionaryLanguageCode(const std::string& displayName)
{
    static constexpr std::pair<std::string_view, std::string_view> kCodes[] = {
        {"Arabic", "ara"},    {"Brazilian", "por"}, {"Chinese", "zho"},    {"Czech", "ces"},      {"Danish", "dan"},
        {"Dutch", "nld"},     {"English", "eng"},   {"Finnish", "fin"},    {"French", "fra"},     {"German", "deu"},
        {"Greek", "ell"},     {"Hebrew", "heb"},    {"Hungarian", "hun"},  {"Indonesian", "ind"}, {"Irish", "gle"},
        {"Italian", "ita"},   {"Japanese", "jpn"},  {"Korean", "kor"},     {"Latin", "lat"},      {"Malay", "msa"},
        {"Norwegian", "nor"}, {"Polish", "pol"},    {"Portuguese", "por"}, {"Russian", "rus"},    {"Spanish", "spa"},
        {"Swahili", "swh"},   {"Swedish", "swe"},   {"Tagalog", "tgl"},    {"Thai", "tha"},       {"Turkish", "tur"},
    };
    // The match is exact, case included. Brazilian and Portuguese share "por", so ChooseDatabase
    // sees that pair as one language and finds no database for it.
    for (const auto& [name, code] : kCodes)
        if (name == displayName)
            return std::string(code);
    return {};
}

std::string Cp1252ToUtf8(const std::string& text)
{
    std::string out;
    for (char byte : text) {
        // Without the cast a signed char would turn bytes from 0x80 up into negative values and
        // miss the table. Outside 0x80 to 0x9F the byte is its own code point.
        const auto code = static_cast<unsigned char>(byte);
        const char32_t c = code >= 0x80 && code < 0xA0 ? kHighControls[code - 0x80] : code;
        // Zero marks a gap in the table, so 0x81 becomes U+FFFD; a zero byte in the text does too.
        AppendUtf8(out, c != 0 ? c : 0xFFFD);
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        const bool high = c >= 0xD800 && c < 0xDC00;
        // A high surrogate followed by a low one is joined and both are consumed: D83D DE00 gives
        // 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
        AppendUtf8(out, c);
    }
    return out;
}

int MeaningsEncoding()
{
    // The first Roman row with a descriptor decides: its first descriptor's alternative encoding,
    // or the plain encoding when the alternative is negative. Without such a row the result is -1.
    for (const ScriptRow& row : GetScriptTable())
        if (row.flag == kScriptRoman && row.descriptorCount > 0)
            return row.descriptors[0].alternativeEncoding >= 0 ? row.descriptors[0].alternativeEncoding
                                                               : row.descriptors[0].encoding;
    return -1;
}

std::string Utf8ToMeaningsCodes(const std::string& text)
{
    CodeConverter* made = nullptr;
    if (text.empty() || !CreateCodeConverter(MeaningsEncoding(), made))
        return {};
    // The converter and the byte array it returns are both owned here and freed on return. A null
    // array gives an empty string.
    const std::unique_ptr<CodeConverter> converter(made);
    std::u16string units;
    std::string_view rest = text;
    while (!rest.empty()) {
        const char32_t c = NextUtf8(rest);
        // Nothing beyond the 16-bit plane has an 8-bit code.
        units += c < 0x10000 ? static_cast<char16_t>(c) : u'\uFFFD';
    }
    uint32_t length = 0;
    const std::unique_ptr<char[]> bytes(
        converter->UnicodeToNewBytes(units.data(), static_cast<uint32_t>(units.size()), length));
    return bytes ? std::string(bytes.get(), length) : std::string();
}

AutomationReferenceServer::AutomationReferenceServer() : mSettings(SettingsFromMainIni()) {}

AutomationReferenceServer::AutomationReferenceServer(const platform::dict::DictSettings& settings) : mSettings(settings)
{
}

bool AutomationReferenceServer::CreateDispatch(const std::string& progId, uint32_t& status)
{
    // Both results are set to failure first, so each early return below reports an unregistered
    // class.
    mConnected = false;
    status = kClassNotRegistered;
    if (progId != kProgId)
        return false;
    // A server that does not answer is one that is not installed.
    DictResult greeted = DictResult::NotOpen;
    Ask(mSettings, [&greeted](DictConnection& connection) { greeted = connection.Open(); });
    if (greeted != DictResult::Ok)
        return false;
    status = 0;
    // The flag records that the server answered once; the greeting's connection is already gone.
    // Open must still list the databases before one can be chosen.
    mConnected = true;
    return true;
}

void AutomationReferenceServer::ReleaseDispatch()
{
    // The language names are kept, so a later CreateDispatch and Open can choose the database
    // again without their being set anew.
    mConnected = false;
    mDatabases.clear();
    mDatabase.clear();
}

// The dictionary of the title's pair is the reference tool: the server is there for the title
// exactly when it has one.
int16_t AutomationReferenceServer::GetState() { return IsAvailable() ? 1 : 0; }

void AutomationReferenceServer::SetLanguageName(const std::string& name)
{
    // Each setter chooses at once, so between the two calls the database is that of the new name
    // paired with the old one. Both names start as English, a pair that has no database.
    mLanguage = name;
    ChooseDatabase();
}

void AutomationReferenceServer::SetSecondLanguageName(const std::string& name)
{
    mSecondLanguage = name;
    ChooseDatabase();
}

// A dictionary server has no window of its own to show a word in.
void AutomationReferenceServer::RunCommand() {}

bool AutomationReferenceServer::Open(const std::string&)
{
    if (!mConnected)
        return false;
    std::vector<platform::dict::DictDatabase> databases;
    DictResult listed = DictResult::NotOpen;
    Ask(mSettings, [&databases, &listed](DictConnection& connection) {
        listed = connection.Open();
        if (listed == DictResult::Ok)
            listed = connection.ShowDatabases(databases);
    });
    // A failed listing leaves the earlier names and the chosen database untouched. The folder
    // argument plays no part.
    if (listed != DictResult::Ok)
        return false;
    mDatabases.clear();
    for (const auto& database : databases)
        mDatabases.push_back(database.name);
    // The languages may have been set before the list was there, when no candidate could be found
    // in it.
    ChooseDatabase();
    return true;
}

void AutomationReferenceServer::SendWordForms(const std::string&, const std::string&) {}

void AutomationReferenceServer::SendWordPair(const std::string&, const std::string&) {}

std::string AutomationReferenceServer::GetMeanings(const std::string& word) { return Define(Cp1252ToUtf8(word)); }

std::string AutomationReferenceServer::GetMeaningsOf(const std::u16string& letters, const std::string&)
{
    // The letters alone are used; the word's 8-bit codes are ignored.
    return Define(Utf16ToUtf8(letters));
}

std::string AutomationReferenceServer::Define(const std::string& utf8)
{
    if (!IsAvailable())
        return {};
    if (!platform::dict::IsSendableWord(utf8))
        return {};
    std::vector<platform::dict::DictDefinition> definitions;
    DictResult defined = DictResult::NotOpen;
    // The database name is copied into the work, so no member of this object is read during the
    // wait.
    Ask(mSettings, [database = mDatabase, &utf8, &definitions, &defined](DictConnection& connection) {
        defined = connection.Open();
        if (defined == DictResult::Ok)
            defined = connection.Define(database, utf8, definitions);
    });
    if (defined != DictResult::Ok)
        return {};
    // One meaning a line, without the indentation and blank lines of the dictionary's layout.
    std::string meanings;
    for (const auto& definition : definitions) {
        std::string_view text = definition.text;
        while (!text.empty()) {
            // Without a further line break the rest of the text is the last line. For example,
            // "chat\r\n  1. cat\r\n\r\n" becomes "chat\r\n1. cat\r\n", and several definitions run
            // on in one list.
            const std::size_t end = text.find("\r\n");
            const std::string_view line = Trimmed(text.substr(0, end));
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
            if (!line.empty())
                meanings.append(line).append("\r\n");
        }
    }
    return Utf8ToMeaningsCodes(meanings);
}

// The pair's own database when the main INI file maps one, else a FreeDict name the server has.
void AutomationReferenceServer::ChooseDatabase()
{
    // Clearing first makes each way out without a match leave the server unavailable.
    mDatabase.clear();
    const std::string first = DictionaryLanguageCode(mLanguage);
    const std::string second = DictionaryLanguageCode(mSecondLanguage);
    if (!mConnected || first.empty() || second.empty() || first == second)
        return;
    const std::string pair = first + "-" + second;
    std::vector<std::string> candidates;
    char mapped[256] = {};
    // A mapped name replaces the usual candidates altogether: if the server does not list it,
    // there is no falling back to them. The key follows the order of the languages, so "fra-eng"
    // and "eng-fra" are mapped separately.
    if (ReadMainIniString(kSection, pair.c_str(), mapped, sizeof mapped) && mapped[0])
        candidates.emplace_back(mapped);
    else
        candidates = {pair, "fd-" + pair, "freedict-" + pair};
    // Candidates are tried in order, so for French and English a listed "fra-eng" wins over
    // "fd-fra-eng".
    for (const std::string& candidate : candidates) {
        if (std::find(mDatabases.begin(), mDatabases.end(), candidate) != mDatabases.end()) {
            mDatabase = candidate;
            return;
        }
    }
}
