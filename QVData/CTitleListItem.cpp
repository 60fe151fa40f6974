#include "QVData/CTitleListItem.h"

#include "QVData/TitleCode.h"
#include "platform/ini/PrivateProfile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// Texts are read with at most this many characters.
constexpr DWORD kTextRead = 12;

// A null INI path reads nothing: every value is its default.
int32_t ReadInt(const std::string& section, const char* key, int32_t defaultValue, LPCSTR iniPath)
{
    if (!iniPath)
        return defaultValue;
    return static_cast<int32_t>(GetPrivateProfileInt(section.c_str(), key, defaultValue, iniPath));
}

bool ReadFlag(const std::string& section, const char* key, LPCSTR iniPath)
{
    return ReadInt(section, key, 0, iniPath) != 0;
}

// A text of at most 11 characters, of which the field keeps what fits (at most N - 1).
template <std::size_t N>
void ReadText(const std::string& section, const char* key, char (&field)[N], LPCSTR iniPath)
{
    char buffer[kTextRead] = {};
    if (iniPath)
        GetPrivateProfileString(section.c_str(), key, "", buffer, kTextRead, iniPath);
    const std::size_t length = std::min(std::strlen(buffer), N - 1);
    std::memcpy(field, buffer, length);
    field[length] = 0;
}

// A text of at most 11 characters converted as a decimal long; empty gives 0.
int32_t ReadLong(const std::string& section, const char* key, LPCSTR iniPath)
{
    char buffer[kTextRead] = {};
    if (iniPath)
        GetPrivateProfileString(section.c_str(), key, "", buffer, kTextRead, iniPath);
    return static_cast<int32_t>(std::strtol(buffer, nullptr, 10));
}

template <std::size_t N>
std::string FieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

}  // namespace

std::string CTitleListItem::GetIniSection() const { return "@" + FieldText(mTitleCode); }

void CTitleListItem::SetTitleCode(std::string_view code)
{
    const std::size_t length = std::min(code.size(), sizeof mTitleCode - 1);
    std::memcpy(mTitleCode, code.data(), length);
    mTitleCode[length] = 0;
}

BOOL CTitleListItem::ReadFromIni(LPCSTR iniPath)
{
    // An unsafe code reads as a title without a cache section.
    const bool safe = IsSafeTitleCode(FieldText(mTitleCode));
    const std::string section = GetIniSection();
    const LPCSTR file = safe ? iniPath : nullptr;
    TitleLanguage = ReadInt(section, "TitleLanguage", -1, file);
    TargetLanguage = ReadInt(section, "TargetLanguage", -1, file);
    Sound = ReadInt(section, "Sound", -1, file);
    VideoType = ReadInt(section, "VideoType", -1, file);
    HasConPrac = ReadInt(section, "HasConPrac", -1, file);
    TitleType = ReadInt(section, "TitleType", -1, file);
    TitleVersion = ReadInt(section, "TitleVersion", -1, file);
    SoundVersion = ReadInt(section, "SoundVersion", 401, file);
    NoSoundCheck = ReadInt(section, "NoSoundCheck", 0, file);
    time_create = ReadLong(section, "time_create", file);
    size = ReadLong(section, "size", file);
    UseView = static_cast<uint8_t>(ReadInt(section, "UseView", 0, file));
    TitleIsOnWeb = ReadFlag(section, "TitleIsOnWeb", file);
    MediaIsOnWeb = ReadFlag(section, "MediaIsOnWeb", file);
    ReadText(section, "TitleExt", TitleExt, file);
    ReadText(section, "SoundFormat", SoundFormat, file);
    ReadText(section, "VideoFormat", VideoFormat, file);
    ReadText(section, "ConPracExt", ConPracExt, file);
    ReadText(section, "SmmExt", SmmExt, file);
    HasVideoPoster = ReadFlag(section, "HasVideoPoster", file);
    HasVideoNormal = ReadFlag(section, "HasVideoNormal", file);
    HasVideoSmall = ReadFlag(section, "HasVideoSmall", file);
    HasSty = ReadFlag(section, "HasSty", file);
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

const char* CTitleListItem::GetLanguagePrefix()
{
    const std::size_t length = std::min<std::size_t>(strnlen(mTitleCode, sizeof mTitleCode), 3);
    std::memcpy(mLanguagePrefix, mTitleCode, length);
    mLanguagePrefix[length] = 0;
    if (length == 3 && std::isdigit(static_cast<unsigned char>(mLanguagePrefix[2])))
        mLanguagePrefix[2] = 0;
    return mLanguagePrefix;
}
