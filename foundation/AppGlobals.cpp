/*
 * Holds the program's settings in one Globals object behind State(), which the accessors below
 * read or change in place. InitAppGlobals resets that object, checks the INI file, names it in
 * mainIni and only then reads the edition from it, so the INI readers and what rests on them
 * (title, popup flags, font sizes) need a successful start first. FreeAppGlobals puts the defaults
 * back. The edition steers the title and the IsWebEdition group of questions. The exit hook lives
 * outside Globals and survives both resets.
 */
#include "foundation/AppGlobals.h"

#include "foundation/IniFile.h"
#include "foundation/LanguageTable.h"
#include "foundation/ResourceLanguage.h"
#include "foundation/VersionInfo.h"
#include "platform/fs/FileSystem.h"
#include "platform/ui/MessageBox.h"
#include "platform/winconst.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <cstdlib>
#include <utility>

namespace {

constexpr char kProductName[] = "Meridian Tongues";
constexpr char kMainIniName[] = "MRDT.ini";
constexpr int kLocalEdition = 1000;
// The editions a program folder can be set to by [@QvConfig] "Edition".
constexpr int kKnownEditions[] = {200, 300, 400, 500, 600, 700, 800, 950, 1000};
constexpr int kFailureExitStatus = 1;
// [@QvConfig] "Target" holds at most 64 characters; the INI reader keeps size - 2 of them.
constexpr std::size_t kTargetBufferSize = 66;

// The member defaults are the state before start-up and after exit, since InitAppGlobals and
// FreeAppGlobals both assign a fresh Globals{}.
struct Globals {
    std::string programFolder;
    IniFile mainIni;
    int edition = kLocalEdition;
    std::string appTitle = "0";
    std::string titleCode = "0";
    std::string logonUserName = "DEFAULT";
    int targetLanguage = -1;
    int nativeLanguage = -1;
    bool titleOpen = false;
    bool sameLanguage = false;
};

// A function-local static is built on the first call, so a static initializer in another source
// file can use it whatever the initialization order.
Globals& State()
{
    static Globals globals;
    return globals;
}

// Kept apart from Globals so that the reset at the top of InitAppGlobals doesn't drop a hook
// installed before start-up.
AppExitHook& ExitHook()
{
    static AppExitHook hook;
    return hook;
}

// Without a hook the caller ends the program through its failed start, which stops the helper
// threads (the toolkit's warm-up, the pictures' prefetch) before anything they use is destroyed:
// an exit from here ran the static destructors under them.
void EndProgram(int status)
{
    // Calling an empty std::function throws std::bad_function_call, hence the test.
    if (ExitHook())
        ExitHook()(status);
}

// Shows the message before telling the hook, and returns false so that a failed check can report
// and leave in one return statement.
bool FailStart(const char* text)
{
    MessageBox(HWND{}, text, "Error", MB_OK);
    EndProgram(kFailureExitStatus);
    return false;
}

// Tries the language's own key, then the shared default key, then the built-in number. With
// neither "DefaultMinSize" nor a language key in the file, the minimum comes out as 8.
int ReadSizeKey(const std::string& languageKey, const char* defaultKey, int fallback)
{
    int value = 0;
    if (ReadMainIniInt("FontRanges", languageKey.c_str(), value))
        return value;
    if (ReadMainIniInt("FontRanges", defaultKey, value))
        return value;
    return fallback;
}

}  // namespace

bool InitAppGlobals(std::string_view programFolder)
{
    Globals& g = State();
    g = Globals{};

    g.programFolder = std::string(programFolder);
    // Either slash counts as a separator. An empty folder stays empty, which makes the INI path
    // plain "MRDT.ini", relative to the current directory.
    if (!g.programFolder.empty() && g.programFolder.back() != '/' && g.programFolder.back() != '\\')
        g.programFolder += '/';

    const std::string iniPath = g.programFolder + kMainIniName;
    // The failure value has all its bits set, so it must be ruled out before the read-only test,
    // or a missing file would be reported as read only. A directory of that name counts as
    // missing.
    const DWORD attributes = GetFileAttributes(iniPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return FailStart("No .INI File");
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return FailStart("The .INI File is Read Only");

    // Has to come before the edition is read: ReadMainIniInt goes through this same object.
    g.mainIni.SetFileName(iniPath.c_str());
    ResetVersionRecords();
    g.edition = kLocalEdition;
    // The installation's edition: [@QvConfig] "Edition" when it names a known one, else local.
    int configured = 0;
    // A number outside the list is ignored: 750 leaves the edition at 1000, 950 replaces it.
    if (ReadMainIniInt("@QvConfig", "Edition", configured) &&
        std::find(std::begin(kKnownEditions), std::end(kKnownEditions), configured) != std::end(kKnownEditions))
        g.edition = configured;
    ReadVersionInfo(HMODULE{}, GetAppVersionInfo());
    SetVersionInfoSlot(0, GetAppVersionInfo());
    return true;
}

void FreeAppGlobals()
{
    FreeResourceLanguage();
    ResetVersionRecords();
    // Assigns into the existing object, so references handed out by GetAppDirectory or
    // GetMainIniPath stay bound but now show the defaults.
    State() = Globals{};
}

void SetAppExitHook(AppExitHook hook) { ExitHook() = std::move(hook); }

const std::string& GetAppDirectory() { return State().programFolder; }

const IniFile& GetMainIniPath() { return State().mainIni; }

bool ReadMainIniString(const char* section, const char* key, char* buffer, std::size_t size)
{
    return State().mainIni.ReadString(section, key, buffer, size);
}

bool ReadMainIniInt(const char* section, const char* key, int& value)
{
    return State().mainIni.ReadInt(section, key, value);
}

bool ReadMainIniBool(const char* section, const char* key, BYTE& flag)
{
    return State().mainIni.ReadBool(section, key, flag);
}

bool WriteMainIniString(const char* section, const char* key, const char* value)
{
    return State().mainIni.WriteString(section, key, value);
}

bool WriteMainIniInt(const char* section, const char* key, int value)
{
    return State().mainIni.WriteInt(section, key, value);
}

bool ReadShowPopupFlag(const char* name)
{
    // The read's result is ignored: a missing key leaves the 0, which means not shown.
    int value = 0;
    ReadMainIniInt("ShowPopup", name, value);
    return value != 0;
}

bool WriteShowPopupFlag(const char* name, bool flag) { return WriteMainIniInt("ShowPopup", name, flag ? 1 : 0); }

int GetEditionCode() { return State().edition; }

void SetEditionCode(int edition) { State().edition = edition; }

bool IsWebEdition()
{
    const int edition = GetEditionCode();
    return edition == 400 || edition == 700 || edition == 950;
}

bool IsTargetLanguageEdition()
{
    const int edition = GetEditionCode();
    return edition == 200 || edition == 800;
}

// Of the known editions this leaves 500, 600 and 1000.
bool IsIntroVideoEdition() { return !IsWebEdition() && !IsTargetLanguageEdition() && GetEditionCode() != 300; }

// Rebuilds the shared string on each call, starting from the product name so that the target isn't
// appended twice. A reference kept from an earlier call changes with it; copy the text to keep it.
const std::string& GetAppTitle()
{
    Globals& g = State();
    g.appTitle = kProductName;
    if (g.edition == 600 && IsSameLanguageTitle())
        g.appTitle.clear();
    if (!IsTargetLanguageEdition())
        return g.appTitle;

    char target[kTargetBufferSize] = {};
    ReadMainIniString("@QvConfig", "Target", target, sizeof target);
    // An empty target only warns; the title is still built and returned.
    if (target[0] == 0)
        AfxMessageBox("You Must supply Target \nin the @QvConfig section\nThis is the Language", MB_OK);
    g.appTitle += ' ';
    g.appTitle += target;
    return g.appTitle;
}

const std::string& GetCurrentTitleCode() { return State().titleCode; }

void SetCurrentTitleCode(std::string_view code)
{
    std::string upper(code);
    // std::toupper is defined only for unsigned char values and EOF, so a char above 127 must be
    // converted first.
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    State().titleCode = std::move(upper);
}

void SetLogonUserName(std::string_view name) { State().logonUserName = std::string(name); }

const std::string& GetLogonUserName() { return State().logonUserName; }

void SetTitleLanguages(int target, int native)
{
    State().targetLanguage = target;
    State().nativeLanguage = native;
}

void SetTitleOpenFlag(bool open) { State().titleOpen = open; }

// The open flag is tested first, so ids left from a closed title don't count. Ids 3 and 3 give
// true; -1 and -1 give false, because two unknown languages aren't a match.
bool IsSameLanguageTitle()
{
    Globals& g = State();
    if (!g.titleOpen)
        return false;
    g.sameLanguage = g.targetLanguage != -1 && g.nativeLanguage != -1 && g.targetLanguage == g.nativeLanguage;
    return g.sameLanguage;
}

bool IsCoreEuropeanLanguage(int languageId) { return languageId >= 2 && languageId <= 6; }

int GetPlatformCode() { return 0; }

bool IsWin32s() { return GetPlatformCode() == 1; }

const char* GetProductName() { return kProductName; }

const char* GetCopyrightText() { return "Copyright (C) Meridian Tongues. All rights reserved."; }

const char* GetVersionText() { return "v4.000"; }

int GetVersionSuffixNumber() { return 9; }

bool GetReferenceProgramName(std::string& name)
{
    name = "MRDTRef.exe";
    return true;
}

bool GetOptionalProgramName(std::string& name)
{
    name.clear();
    return true;
}

void GetFontSizeRange(int languageId, int& minSize, int& maxSize)
{
    const LanguageTable& table = GetLanguageTable();
    minSize = ReadSizeKey(table.GetMinSizeKey(languageId), "DefaultMinSize", 8);
    maxSize = ReadSizeKey(table.GetMaxSizeKey(languageId), "DefaultMaxSize", 30);
    // The two limits may come from different keys: a default minimum of 8 with a language maximum
    // of 6 becomes the range 6 to 8.
    if (maxSize < minSize)
        std::swap(minSize, maxSize);
}

int GetStandardFontSize(int languageId)
{
    return ReadSizeKey(GetLanguageTable().GetStdSizeKey(languageId), "DefaultStdSize", 12);
}

// Relies on GetFontSizeRange returning the limits in ascending order. With the built-in range of 8
// to 30, 5 becomes 8 and 40 becomes 30.
int ClampFontSize(int size, int languageId)
{
    int minSize = 0;
    int maxSize = 0;
    GetFontSizeRange(languageId, minSize, maxSize);
    if (size < minSize)
        return minSize;
    if (size > maxSize)
        return maxSize;
    return size;
}
