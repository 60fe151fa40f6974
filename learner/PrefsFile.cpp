/*
 * Moves a learner's preferences and list names between memory and "Prefs.ini". The file must be
 * set first; Read then remembers the owner and section, which LoadListNames and SaveListNames use
 * afterwards, while Write takes its section from the preferences it is given. Values come from the
 * learner's own section or, when that has no keys, from "DEFAULT"; font sizes and faces are kept
 * in "DEFAULT" for everyone. Out-of-range numbers are corrected on the way. List names lie under
 * numbered keys, a prefix and a count from 0.
 */
#include "learner/PrefsFile.h"

#include "foundation/AppGlobals.h"
#include "shell/LearnerHost.h"
#include "shell/LearnerPreferences.h"
#include "platform/fs/Paths.h"
#include "platform/ini/PrivateProfile.h"

#include <vector>

namespace {

bool SameName(std::string_view a, std::string_view b) { return platform::CompareNamesNoCase(a, b) == 0; }

constexpr char kDefaultSection[] = "DEFAULT";
// A section with at least one key is probed with a read of this many characters.
constexpr DWORD kSectionProbeSize = 2000;
constexpr int kSmallestFontSize = 8;
constexpr int kDefaultFontSize = 12;
constexpr char kDefaultFace[] = "Arial";
constexpr int kLargestWordSpacing = 100;
constexpr int kDefaultWordSpacing = 40;

int TitleLanguageId()
{
    LearnerHost* host = GetLearnerHost();
    return host ? host->GetTitleLanguageId() : -1;
}

// List names read from the section are at most this long (with the terminator).
constexpr std::size_t kListNameRead = 64;

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

char KindOfPrefix(std::string_view prefix)
{
    if (prefix == "BML")
        return 'b';
    if (prefix == "CWL")
        return 'c';
    if (prefix == "NWL")
        return 'n';
    return 0;
}

void ClampWordSpacing(LearnerPreferences& prefs)
{
    // Too large a value falls back to the default, not to the limit: 100 stays, 101 becomes 40.
    if (prefs.mWordSpacing > kLargestWordSpacing)
        prefs.mWordSpacing = kDefaultWordSpacing;
}

// -10 to -100, with -70 for a factor that was never set (0).
void ClampSlowFactor(LearnerPreferences& prefs)
{
    if (prefs.mSlowFactor < -100)
        prefs.mSlowFactor = -100;
    // 0 has to be caught before the upper limit, which would turn it into -10. So -250 gives -100,
    // 0 gives -70 and -5 gives -10.
    if (prefs.mSlowFactor == 0)
        prefs.mSlowFactor = -70;
    if (prefs.mSlowFactor > -10)
        prefs.mSlowFactor = -10;
}

}  // namespace

PrefsFile::PrefsFile() : mOwner(kDefaultSection), mSection(kDefaultSection), mIni(std::make_unique<IniFile>()) {}

PrefsFile::~PrefsFile() = default;

// The folder must end in a separator, as the file name is simply joined to it.
bool PrefsFile::SetFolder(const std::string& folder) { return SetFile(folder + "Prefs.ini"); }

bool PrefsFile::SetFile(const std::string& path)
{
    mPath = path;
    mIni->SetFileName(mPath.c_str());
    return true;
}

// Titles in these two languages keep font sizes of their own. Without a host the id is -1 and the
// suffix empty.
std::string PrefsFile::FontKeySuffix(int languageId)
{
    if (languageId == 8)
        return "Arabic";
    if (languageId == 13)
        return "Hebrew";
    return std::string();
}

template <std::size_t N>
bool PrefsFile::ReadText(const char* section, const char* key, char (&field)[N]) const
{
    // One more than the field: a value that fills the field (as the program writes it) arrives whole.
    char value[N + 1];
    const bool found = mIni->ReadString(section, key, value, sizeof value);
    // The field is overwritten whether or not the key was found, so a caller's default has to be
    // set after this call.
    LearnerPreferences::SetText(field, value);
    return found;
}

bool PrefsFile::ReadFontSize(const char* key, const std::string& suffix, int& size) const
{
    // With the suffix "Hebrew" the key "TitleFontSizeHebrew" is tried first, and the plain
    // "TitleFontSize" serves when that one is missing.
    if (!suffix.empty() && mIni->ReadInt(kDefaultSection, (key + suffix).c_str(), size))
        return true;
    return mIni->ReadInt(kDefaultSection, key, size);
}

void PrefsFile::ApplyFontDefaults(LearnerPreferences& prefs)
{
    if (prefs.mTitleFontSize < kSmallestFontSize)
        prefs.mTitleFontSize = kDefaultFontSize;
    if (prefs.mReferenceFontSize < kSmallestFontSize)
        prefs.mReferenceFontSize = kDefaultFontSize;
    if (prefs.mTitleFontFacename[0] == 0)
        LearnerPreferences::SetText(prefs.mTitleFontFacename, kDefaultFace);
    if (prefs.mReferenceFontFacename[0] == 0)
        LearnerPreferences::SetText(prefs.mReferenceFontFacename, kDefaultFace);
}

bool PrefsFile::Read(std::string_view owner, LearnerPreferences& prefs)
{
    mOwner = std::string(owner);
    mSection = prefs.mSection;
    const char* own = mSection.c_str();
    std::vector<char> keys(kSectionProbeSize, 0);
    // A null key name asks for the names of the section's keys, so a positive length means there
    // is at least one. The choice holds for the section as a whole: if the learner's section has
    // just "Volume", the other values read through `in` are looked up there too and not in
    // DEFAULT.
    const bool hasKeys = GetPrivateProfileString(own, nullptr, "", keys.data(), kSectionProbeSize, mPath.c_str()) > 0;
    const char* in = hasKeys ? own : kDefaultSection;
    const IniFile& ini = *mIni;

    ini.ReadInt(own, "ShowKeyboard", prefs.mShowKeyboard);
    ini.ReadInt(in, "ShowKeyboard", prefs.mShowKeyboard);
    ini.ReadBool(in, "ShowStress", prefs.mShowStress);
    ini.ReadBool(in, "HighlightSegment", prefs.mHighlightSegment);
    ini.ReadBool(in, "HighlightPhrase", prefs.mHighlightPhrase);
    ini.ReadInt(in, "PhraseInfo", prefs.mPhraseInfo);
    ini.ReadInt(in, "WordMeaning", prefs.mWordMeaning);
    ini.ReadInt(in, "BaseWord", prefs.mBaseWord);
    ini.ReadInt(in, "GrammarComments", prefs.mGrammarComments);
    ini.ReadInt(in, "Segments", prefs.mSegments);
    ini.ReadInt(in, "GameSounds", prefs.mGameSounds);
    ini.ReadInt(in, "WordSpacing", prefs.mWordSpacing);
    ini.ReadInt(in, "Volume", prefs.mVolume);
    ini.ReadInt(in, "PlayWhenCorrect", prefs.mPlayWhenCorrect);
    ini.ReadInt(in, "AutoPlay", prefs.mAutoPlay);
    ini.ReadInt(in, "SlowFactor", prefs.mSlowFactor);
    ClampWordSpacing(prefs);
    ClampSlowFactor(prefs);

    // Set before the read, unlike the numbers above, so that the value prefs came in with does not
    // survive.
    prefs.mMenuLanguage = 3;
    ini.ReadInt(in, "MenuLanguage", prefs.mMenuLanguage);
    ReadText(in, "ResourceLanguage", prefs.mResourceLanguage);
    LearnerPreferences::SetText(prefs.mLanguageCode, std::string_view(prefs.mResourceLanguage).substr(0, 3));

    const std::string suffix = FontKeySuffix(TitleLanguageId());
    ReadFontSize("TitleFontSize", suffix, prefs.mTitleFontSize);
    ReadFontSize("ReferenceFontSize", suffix, prefs.mReferenceFontSize);
    const bool titleFace = ReadText(kDefaultSection, "TitleFontFacename", prefs.mTitleFontFacename);
    // This works on the host's preferences, not on prefs. When both are the same object, the
    // reference size just read is replaced by one derived from the title size, so the title size
    // must have been read before.
    UpdateReferenceFontSize();
    const bool referenceFace = ReadText(kDefaultSection, "ReferenceFontFacename", prefs.mReferenceFontFacename);
    const bool colorScheme = ini.ReadInt(in, "ColorScheme", prefs.mColorScheme);

    ReadText(in, "CheckwordsList", prefs.mCheckwordsList);
    ReadText(in, "NotesList", prefs.mNotesList);
    ReadText(in, "BookmarksList", prefs.mBookmarksList);
    ReadText(in, "CheckwordsListOwner", prefs.mCheckwordsListOwner);
    ReadText(in, "NotesListOwner", prefs.mNotesListOwner);
    ReadText(in, "BookmarksListOwner", prefs.mBookmarksListOwner);
    if (!ReadText(in, "ConPracFoldedness", prefs.mConPracFoldedness))
        LearnerPreferences::SetText(prefs.mConPracFoldedness, "1100");
    ReadText(in, "ListenSpeakFoldedness", prefs.mListenSpeakFoldedness);

    ApplyFontDefaults(prefs);
    // False does not mean that nothing was read: it tells that a font face or the colour scheme
    // was not found, even though empty faces have been filled with the default by now.
    return titleFace && referenceFace && colorScheme;
}

bool PrefsFile::Write(LearnerPreferences& prefs)
{
    // The corrections are made in the caller's prefs too, so that memory and file agree
    // afterwards.
    ApplyFontDefaults(prefs);
    ClampWordSpacing(prefs);
    const char* out = prefs.mSection;
    const IniFile& ini = *mIni;
    const std::string suffix = FontKeySuffix(TitleLanguageId());
    bool ok = true;
    auto text = [&](const char* section, const char* key, const char* value) {
        // The write stands before `&& ok`, so one failure does not keep the later values from
        // being written; it just makes the result false.
        ok = ini.WriteString(section, key, value) && ok;
    };
    auto number = [&](const char* section, const char* key, int value) {
        ok = ini.WriteInt(section, key, value) && ok;
    };

    text(out, "// +Text+", "Preferences to show");
    number(out, "ShowKeyboard", prefs.mShowKeyboard);
    number(out, "ShowStress", prefs.mShowStress ? 1 : 0);
    number(out, "HighlightSegment", prefs.mHighlightSegment ? 1 : 0);
    number(out, "HighlightPhrase", prefs.mHighlightPhrase ? 1 : 0);
    text(out, "// +Reference+", "reference windows to show");
    number(out, "PhraseInfo", prefs.mPhraseInfo);
    number(out, "WordMeaning", prefs.mWordMeaning);
    number(out, "BaseWord", prefs.mBaseWord);
    number(out, "GrammarComments", prefs.mGrammarComments);
    number(out, "Segments", prefs.mSegments);
    text(out, "// +Sound+", " Play Sound Options");
    number(out, "GameSounds", prefs.mGameSounds);
    number(out, "WordSpacing", prefs.mWordSpacing);
    number(out, "Volume", prefs.mVolume);
    number(out, "PlayWhenCorrect", prefs.mPlayWhenCorrect);
    number(out, "AutoPlay", prefs.mAutoPlay);
    number(out, "SlowFactor", prefs.mSlowFactor);
    text(out, "// +Fonts+", "Fonts and Menu Language");
    number(out, "MenuLanguage", prefs.mMenuLanguage);
    text(out, "ResourceLanguage", prefs.mResourceLanguage);
    // Under an Arabic title this changes "TitleFontSizeArabic" and leaves the size for other
    // languages alone.
    number(kDefaultSection, ("TitleFontSize" + suffix).c_str(), prefs.mTitleFontSize);
    number(kDefaultSection, ("ReferenceFontSize" + suffix).c_str(), prefs.mReferenceFontSize);
    text(kDefaultSection, "TitleFontFacename", prefs.mTitleFontFacename);
    text(kDefaultSection, "ReferenceFontFacename", prefs.mReferenceFontFacename);
    text(out, "// +Graphics+", "Backgroung Graphics");
    number(out, "ColorScheme", prefs.mColorScheme);
    text(out, "// +Lists+", "Previous Lists");
    text(out, "CheckwordsList", prefs.mCheckwordsList);
    text(out, "NotesList", prefs.mNotesList);
    text(out, "BookmarksList", prefs.mBookmarksList);
    text(out, "CheckwordsListOwner", prefs.mCheckwordsListOwner);
    text(out, "NotesListOwner", prefs.mNotesListOwner);
    text(out, "BookmarksListOwner", prefs.mBookmarksListOwner);
    text(out, "ConPracFoldedness", prefs.mConPracFoldedness);
    text(out, "ListenSpeakFoldedness", prefs.mListenSpeakFoldedness);
    return ok;
}

// Puts the sound values into DEFAULT, where Read finds them for a learner whose own section has no
// keys; a section that has keys is not affected.
bool PrefsFile::WriteSoundDefaults(const LearnerPreferences& prefs)
{
    const IniFile& ini = *mIni;
    ini.WriteInt(kDefaultSection, "GameSounds", prefs.mGameSounds);
    ini.WriteInt(kDefaultSection, "WordSpacing", prefs.mWordSpacing);
    ini.WriteInt(kDefaultSection, "Volume", prefs.mVolume);
    ini.WriteInt(kDefaultSection, "PlayWhenCorrect", prefs.mPlayWhenCorrect);
    ini.WriteInt(kDefaultSection, "AutoPlay", prefs.mAutoPlay);
    ini.WriteInt(kDefaultSection, "SlowFactor", prefs.mSlowFactor);
    return true;
}

void PrefsFile::UpdateReferenceFontSize()
{
    LearnerHost* host = GetLearnerHost();
    if (!host)
        return;
    int minSize = 0;
    int maxSize = 0;
    GetFontSizeRange(host->GetTitleLanguageId(), minSize, maxSize);
    LearnerPreferences& current = host->GetPreferences();
    current.mReferenceFontSize = LearnerPreferences::ReferenceFontSize(current.mTitleFontSize, minSize, maxSize);
}

// Appends to `lists` without clearing it, taking the names from mSection as the last Read set it.
// The result is the entry marked as current.
UserListInfo* PrefsFile::LoadListNames(UserListCollection& lists, const char* prefix, int32_t value,
                                       std::string_view currentName)
{
    const char kind = KindOfPrefix(prefix);
    bool metDefault = false;
    UserListInfo* current = nullptr;
    for (int n = 0;; ++n) {
        char name[kListNameRead];
        // The first missing number ends the search, so the numbering must have no gap: with CWL0
        // and CWL2 stored, CWL2 is not reached.
        if (!mIni->ReadString(mSection.c_str(), (prefix + std::to_string(n)).c_str(), name, sizeof name))
            break;
        // Names are compared without regard to case and a repeated DEFAULT is dropped. With
        // "DEFAULT", "Verbs" and "default" stored and "verbs" as the current name, two lists are
        // appended and "Verbs" is marked.
        if (SameName(name, kDefaultSection)) {
            if (metDefault)
                continue;
            metDefault = true;
        }
        if (IsBlank(name))
            continue;
        UserListInfo* list = lists.Append(new UserListInfo(name, mSection, value, mOwner, kind));
        if (!current && SameName(name, currentName)) {
            list->mCurrent = 1;
            current = list;
        }
    }
    if (!metDefault)
        lists.Append(new UserListInfo(kDefaultSection, mSection, value, mOwner, kind));
    if (!current) {
        // An empty current name stands for "DEFAULT", which then comes a second time.
        current = lists.Append(new UserListInfo(currentName.empty() ? std::string_view(kDefaultSection) : currentName,
                                                mSection, value, mOwner, kind));
        current->mCurrent = 1;
    }
    return current;
}

void PrefsFile::SaveListNames(UserListCollection& lists, const char* prefix)
{
    const char* section = mSection.c_str();
    int n = 0;
    for (UserListInfo* list = lists.Get('F'); list; list = lists.Get('N')) {
        // A skipped list uses up no number, so the saved names stay consecutive as LoadListNames
        // needs: of A, an unnamed list and B, B gets number 1.
        if (list->mName.empty() || list->mTitleCode.empty())
            continue;
        mIni->WriteString(section, (prefix + std::to_string(n++)).c_str(), list->mName.c_str());
    }
    // n goes on from the last name written. If five names were stored and two are saved now,
    // numbers 2 to 4 are blanked, and LoadListNames makes no list from a blank name.
    for (;; ++n) {
        const std::string key = prefix + std::to_string(n);
        char old[kListNameRead];
        if (!mIni->ReadString(section, key.c_str(), old, sizeof old))
            break;
        mIni->WriteString(section, key.c_str(), "");
    }
}
