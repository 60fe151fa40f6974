// One preference file ("Prefs.ini"; the learner's own, the shared "CfgData\Default\Prefs.ini" or the
// factory file "CfgData\DefPref.ini", all of one layout) read into and written from a
// LearnerPreferences record. A section is named after a title code; a title without a section of
// its own uses [DEFAULT], which also always holds the font settings. Missing keys are never errors:
// a field keeps its value or takes its default. Write failures are shown by the IniFile and make
// Write return false; the remaining keys are still written.
//
// Font sizes of Arabic and Hebrew titles are kept under keys of their own ("TitleFontSizeArabic",
// "ReferenceFontSizeHebrew"), read back from the same keys, with the plain keys as the fallback.
#pragma once

#include "foundation/IniFile.h"
#include "learner/UserListInfo.h"

#include <memory>
#include <string>
#include <string_view>

class LearnerPreferences;

class PrefsFile {
public:
    PrefsFile();
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;
    ~PrefsFile();

    // The file becomes `folder` (ending in a separator) followed by "Prefs.ini". True.
    bool SetFolder(const std::string& folder);
    // The file becomes `path` as it is. True.
    bool SetFile(const std::string& path);

    // Reads the record's section, or [DEFAULT] when that section has no key, and keeps `owner`
    // and the section name. True when the font faces and the colour scheme were all present.
    bool Read(std::string_view owner, LearnerPreferences& prefs);
    // Writes the record into its section (font settings into [DEFAULT]); true when every write
    // succeeded. The font defaults and the word-spacing limit are applied to the record first.
    bool Write(LearnerPreferences& prefs);
    // Writes the sound settings into [DEFAULT]. True.
    bool WriteSoundDefaults(const LearnerPreferences& prefs);
    // Derives the application's current reference font size from its title font size and the
    // title language's size range (see LearnerPreferences::ReferenceFontSize).
    void UpdateReferenceFontSize();

    // Fills `lists` from the keys prefix + "0", prefix + "1", ... of the section in use, up to the
    // first missing key ("BML" bookmark, "CWL" check-word, "NWL" note lists). Blank values are
    // skipped and "DEFAULT" (any case) is taken once; a "DEFAULT" list is added when none was met,
    // and a list named `currentName` ("DEFAULT" when empty) when no value was that name. Returns
    // the list marked current: the first named `currentName` (any case).
    UserListInfo* LoadListNames(UserListCollection& lists, const char* prefix, int32_t value,
                                std::string_view currentName);
    // Writes the names of the lists that have a name and a title code as prefix + "0", ...; the
    // keys after them that exist are emptied.
    void SaveListNames(UserListCollection& lists, const char* prefix);

    // "Arabic" for language 8, "Hebrew" for 13, else empty: the font size keys' suffix.
    static std::string FontKeySuffix(int languageId);

    const std::string& GetPath() const { return mPath; }
    const std::string& GetOwner() const { return mOwner; }
    const std::string& GetSection() const { return mSection; }

private:
    template <std::size_t N>
    bool ReadText(const char* section, const char* key, char (&field)[N]) const;
    // Reads key + suffix, or the plain key when that is missing.
    bool ReadFontSize(const char* key, const std::string& suffix, int& size) const;
    // Font sizes below 8 become 12 and empty faces "Arial".
    static void ApplyFontDefaults(LearnerPreferences& prefs);

    std::string mOwner;
    std::string mSection;
    std::unique_ptr<IniFile> mIni;
    std::string mPath;
};
