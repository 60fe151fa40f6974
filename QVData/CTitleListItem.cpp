#include "QVData/CTitleListItem.h"

#include "QVData/TitleCode.h"
#include "foundation/AppGlobals.h"
#include "platform/fs/Paths.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ini/ProfileDocument.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Texts are read with at most this many characters.
constexpr DWORD kTextRead = 12;
// The first room for a section listing; a larger section is read again with more.
constexpr size_t kListingRoom = 2048;

// The cached facts of one entry as GetPrivateProfileInt and GetPrivateProfileString give them. The
// section is listed once, so the INI file is looked up once rather than once per key; with a
// snapshot of the file the listing is taken from it, as GetPrivateProfileSection would list it. A
// listing that cannot stand for the section's lines (a NUL byte in a line splits it into pieces)
// is dropped, and each key is then read on its own. A null INI path reads nothing.
class SectionFacts {
public:
    SectionFacts(std::string section, LPCSTR iniPath, const TitleIniSnapshot* snapshot)
        : mSection(std::move(section)), mIniPath(iniPath)
    {
        if (!mIniPath)
            return;
        if (snapshot)
            ListFrom(*snapshot);
        else
            ListFromFile();
        mListed = ParseListing();
    }
    // The entries point into the listing.
    SectionFacts(const SectionFacts&) = delete;
    SectionFacts& operator=(const SectionFacts&) = delete;

    int32_t Int(const char* key, int32_t defaultValue) const
    {
        if (!mIniPath)
            return defaultValue;
        if (!mListed)
            return static_cast<int32_t>(GetPrivateProfileInt(mSection.c_str(), key, defaultValue, mIniPath));
        const std::optional<std::string_view> value = Find(key);
        if (!value)
            return defaultValue;
        const std::string text = platform::StripQuotes(*value);
        if (text.empty())
            return defaultValue;
        return static_cast<int32_t>(platform::ParseProfileNumber(text));
    }

    bool Flag(const char* key) const { return Int(key, 0) != 0; }

    // The text as a buffer of kTextRead bytes receives it, the default being empty.
    std::string Text(const char* key) const
    {
        if (!mIniPath)
            return std::string();
        if (!mListed) {
            char buffer[kTextRead] = {};
            GetPrivateProfileString(mSection.c_str(), key, "", buffer, kTextRead, mIniPath);
            return std::string(buffer);
        }
        const std::optional<std::string_view> value = Find(key);
        if (!value)
            return std::string();
        std::string text = platform::StripQuotes(*value);
        text.resize(std::min<size_t>(text.size(), kTextRead - 1));
        return text;
    }

private:
    void ListFromFile()
    {
        size_t room = kListingRoom;
        DWORD length = 0;
        for (;;) {
            mListing.assign(room, '\0');
            length = GetPrivateProfileSection(mSection.c_str(), mListing.data(), static_cast<DWORD>(room), mIniPath);
            // A cut listing comes back two short of the room; one that fits leaves more.
            if (length + 2 < room)
                break;
            room *= 2;
        }
        mListing.resize(length);
    }

    // Each entry followed by a NUL: the whole listing that the file gives.
    void ListFrom(const TitleIniSnapshot& snapshot)
    {
        mListing.clear();
        if (!snapshot.document)
            return;
        for (const std::string& item : snapshot.document->SectionEntries(mSection)) {
            mListing.insert(mListing.end(), item.begin(), item.end());
            mListing.push_back('\0');
        }
    }

    // Splits the listing into entries; false when it is not a faithful one.
    bool ParseListing()
    {
        const std::string_view listing(mListing.data(), mListing.size());
        size_t at = 0;
        while (at < listing.size()) {
            const size_t end = std::min(listing.find('\0', at), listing.size());
            const std::string_view item = listing.substr(at, end - at);
            at = end + 1;
            const size_t equals = item.find('=');
            // An empty piece or one without "=" may be part of a line that a NUL byte split; a
            // line of text without "=" is no key either way, and reading key by key answers both.
            if (item.empty() || equals == std::string_view::npos)
                return false;
            mEntries.emplace_back(item.substr(0, equals), item.substr(equals + 1));
        }
        return true;
    }

    // The value of the first entry of the key (trimmed, quotes kept); none when it is missing.
    std::optional<std::string_view> Find(std::string_view key) const
    {
        for (const auto& [name, value] : mEntries)
            if (platform::CompareNamesNoCase(name, key) == 0)
                return value;
        return std::nullopt;
    }

    std::string mSection;
    LPCSTR mIniPath;
    bool mListed = false;
    std::vector<char> mListing;
    std::vector<std::pair<std::string_view, std::string_view>> mEntries;
};

// A text of at most 11 characters, of which the field keeps what fits (at most N - 1).
template <std::size_t N>
void ReadText(const SectionFacts& facts, const char* key, char (&field)[N])
{
    const std::string text = facts.Text(key);
    const std::size_t length = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), length);
    field[length] = 0;
}

// A text of at most 11 characters converted as a decimal long; empty gives 0.
int32_t ReadLong(const SectionFacts& facts, const char* key)
{
    return static_cast<int32_t>(std::strtol(facts.Text(key).c_str(), nullptr, 10));
}

template <std::size_t N>
std::string FieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

// The cached facts of an entry, each with its default when missing.
void ReadFacts(const SectionFacts& facts, CTitleListItem& entry)
{
    entry.TitleLanguage = facts.Int("TitleLanguage", -1);
    entry.TargetLanguage = facts.Int("TargetLanguage", -1);
    entry.Sound = facts.Int("Sound", -1);
    entry.VideoType = facts.Int("VideoType", -1);
    entry.HasConPrac = facts.Int("HasConPrac", -1);
    entry.TitleType = facts.Int("TitleType", -1);
    entry.TitleVersion = facts.Int("TitleVersion", -1);
    entry.SoundVersion = facts.Int("SoundVersion", 401);
    entry.NoSoundCheck = facts.Int("NoSoundCheck", 0);
    entry.time_create = ReadLong(facts, "time_create");
    entry.size = ReadLong(facts, "size");
    entry.UseView = static_cast<uint8_t>(facts.Int("UseView", 0));
    entry.TitleIsOnWeb = facts.Flag("TitleIsOnWeb");
    entry.MediaIsOnWeb = facts.Flag("MediaIsOnWeb");
    ReadText(facts, "TitleExt", entry.TitleExt);
    ReadText(facts, "SoundFormat", entry.SoundFormat);
    ReadText(facts, "VideoFormat", entry.VideoFormat);
    ReadText(facts, "ConPracExt", entry.ConPracExt);
    ReadText(facts, "SmmExt", entry.SmmExt);
    entry.HasVideoPoster = facts.Flag("HasVideoPoster");
    entry.HasVideoNormal = facts.Flag("HasVideoNormal");
    entry.HasVideoSmall = facts.Flag("HasVideoSmall");
    entry.HasSty = facts.Flag("HasSty");
}

}  // namespace

std::string CTitleListItem::GetIniSection() const
{
    std::string section = "@";
    section += FieldText(mTitleCode);
    return section;
}

void CTitleListItem::SetTitleCode(std::string_view code)
{
    const std::size_t length = std::min(code.size(), sizeof mTitleCode - 1);
    std::memcpy(mTitleCode, code.data(), length);
    mTitleCode[length] = 0;
}

TitleIniSnapshot::TitleIniSnapshot(LPCSTR iniPath)
    : path(iniPath ? iniPath : ""), document(iniPath ? platform::ReadProfileSnapshot(iniPath) : nullptr)
{
}

BOOL CTitleListItem::ReadFromIni(LPCSTR iniPath)
{
    // An unsafe code reads as a title without a cache section.
    const bool safe = IsSafeTitleCode(FieldText(mTitleCode));
    ReadFacts(SectionFacts(GetIniSection(), safe ? iniPath : nullptr, nullptr), *this);
    return TRUE;
}

BOOL CTitleListItem::ReadFromIni(const TitleIniSnapshot& ini)
{
    const bool safe = IsSafeTitleCode(FieldText(mTitleCode));
    ReadFacts(SectionFacts(GetIniSection(), safe ? ini.path.c_str() : nullptr, &ini), *this);
    return TRUE;
}

BOOL CTitleListItem::WriteToIni(LPCSTR iniPath) const
{
    if (!IsSafeTitleCode(FieldText(mTitleCode)))
        return TRUE;
    const std::string section = GetIniSection();
    auto text = [&](const char* key, const std::string& value) {
        WritePrivateProfileString(section.c_str(), key, value.c_str(), iniPath);
    };
    auto number = [&](const char* key, long value) { text(key, std::to_string(value)); };
    auto flag = [&](const char* key, bool value) { text(key, value ? "1" : "0"); };
    number("TitleLanguage", TitleLanguage);
    number("TargetLanguage", TargetLanguage);
    number("Sound", Sound);
    number("VideoType", VideoType);
    number("HasConPrac", HasConPrac);
    number("TitleType", TitleType);
    number("TitleVersion", TitleVersion);
    number("SoundVersion", SoundVersion);
    number("NoSoundCheck", NoSoundCheck);
    number("UseView", UseView);
    flag("TitleIsOnWeb", TitleIsOnWeb);
    flag("MediaIsOnWeb", MediaIsOnWeb);
    text("TitleExt", FieldText(TitleExt));
    text("SoundFormat", FieldText(SoundFormat));
    text("VideoFormat", FieldText(VideoFormat));
    text("ConPracExt", FieldText(ConPracExt));
    text("SmmExt", FieldText(SmmExt));
    flag("HasVideoPoster", HasVideoPoster);
    flag("HasVideoNormal", HasVideoNormal);
    flag("HasVideoSmall", HasVideoSmall);
    flag("HasSty", HasSty);
    number("time_create", time_create);
    number("size", size);
    return TRUE;
}

void CTitleListItem::SetFileTimeAndSize(int32_t time, int32_t fileSize)
{
    time_create = time;
    size = fileSize;
}

void CTitleListItem::MarkSoundFound(bool found)
{
    if (found && Sound == -1)
        Sound = 1;
}

void CTitleListItem::MarkVideoFound(bool found)
{
    if (found && VideoType == -1)
        VideoType = 1;
}

void CTitleListItem::MarkConPracFound(bool found)
{
    if (found && HasConPrac == -1)
        HasConPrac = 1;
}

const UnicodeString& CTitleListItem::DisplayName(int titleLanguage) const
{
    return IsCoreEuropeanLanguage(titleLanguage) ? mName : mSecondName;
}

const char* CTitleListItem::GetLanguagePrefix()
{
    const std::string prefix = LanguagePrefixOf(std::string_view(mTitleCode, strnlen(mTitleCode, sizeof mTitleCode)));
    std::memcpy(mLanguagePrefix, prefix.c_str(), prefix.size() + 1);
    return mLanguagePrefix;
}

std::string CTitleListItem::LanguagePrefixOf(std::string_view titleCode)
{
    std::string prefix(titleCode.substr(0, 3));
    if (prefix.size() == 3 && std::isdigit(static_cast<unsigned char>(prefix[2])))
        prefix.resize(2);
    return prefix;
}
