// One installed title of the catalog: its names, languages, file path, media flags and formats.
// The title document fills the names, languages and format version from the title file
// (QVDoc::ReadTitleInfo); the catalog's loaders and the media locator fill the rest. The facts
// that are costly to find out again are cached in the main INI file, in the section "@" followed
// by the title code.
#pragma once

#include "foundation/UnicodeString.h"
#include "platform/windef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class ProfileDocument;
}

// An INI file read once for the cached facts of many entries: the catalog's scan reads every
// title's section from one look at the disk rather than one look per title. It holds what the
// file held when it was taken.
struct TitleIniSnapshot {
    explicit TitleIniSnapshot(LPCSTR iniPath);

    std::string path;
    // Null when there was no file to read.
    std::shared_ptr<const platform::ProfileDocument> document;
};

class CTitleListItem {
public:
    CTitleListItem() = default;
    virtual ~CTitleListItem() = default;
    CTitleListItem(const CTitleListItem&) = default;
    CTitleListItem& operator=(const CTitleListItem&) = default;

    // The INI section of the entry's cached facts: "@" followed by the title code.
    std::string GetIniSection() const;
    // Reads the cached facts from the entry's section of the given INI file; what is missing takes
    // its default. A title code that is no plain name reads nothing and gives the defaults. TRUE.
    BOOL ReadFromIni(LPCSTR iniPath);
    // The same from a snapshot of the INI file: the facts the file held when it was taken.
    BOOL ReadFromIni(const TitleIniSnapshot& ini);
    // Writes every cached fact back to the entry's section (nothing for a title code that is no
    // plain name). TRUE.
    BOOL WriteToIni(LPCSTR iniPath) const;
    void SetFileTimeAndSize(int32_t time, int32_t fileSize);
    // With a true flag, a fact that is still -1 (not determined) becomes 1; known values stay.
    void MarkSoundFound(bool found);
    void MarkVideoFound(bool found);
    void MarkConPracFound(bool found);
    // The title's name as the program shows it (the caption, the print job): the first name for a
    // title in one of the five core European languages, the second otherwise.
    const UnicodeString& DisplayName(int titleLanguage) const;
    // The first three characters of the title code, the third dropped when it is a digit.
    const char* GetLanguagePrefix();
    // The same prefix of a title code.
    static std::string LanguagePrefixOf(std::string_view titleCode);
    // Sets the title code, cut to the field's 256 characters.
    void SetTitleCode(std::string_view code);

    // 3 also in the web server's list, 1 media on the web with a web list, 2 media on the web
    // without one, 0 otherwise.
    int32_t mMenuStatus = 0;
    char mLanguagePrefix[6] = {};
    // Letter of the screen the title opens on, 0 for none.
    uint8_t UseView = 0;
    UnicodeString mListText;
    // 0 a local title, 1 a web title, 2 to 7 entries the title-selection screen makes itself.
    int32_t mItemKind = 0;
    int32_t mGroupKey = 0;
    int32_t mTargetKey = 0;
    bool TitleIsOnWeb = false;
    bool MediaIsOnWeb = false;
    char TitleExt[4] = {};
    char SoundFormat[24] = {};
    char VideoFormat[24] = {};
    char ConPracExt[4] = {};
    char SmmExt[4] = {};
    bool HasVideoPoster = false;
    bool HasVideoNormal = false;
    bool HasVideoSmall = false;
    int32_t SoundVersion = 401;
    bool HasSty = false;
    // Upper-case file name of the title file without folder and extension.
    char mTitleCode[257] = {};
    UnicodeString mName;
    int32_t TitleLanguage = -1;
    int32_t TargetLanguage = -1;
    std::string mPath;
    UnicodeString mSecondName;
    // -1 not yet determined; 1 found.
    int32_t Sound = -1;
    int32_t VideoType = -1;
    int32_t HasConPrac = -1;
    int32_t TitleType = -1;
    int32_t TitleVersion = -1;
    int32_t NoSoundCheck = 0;
    int32_t time_create = -1;
    int32_t size = -1;
};
