/*
 * Switches the interface between languages by loading a pair of modules for each, and keeps the
 * result in one process-wide state that the getters read. A language name is cut to a short code,
 * the code gives the module paths, and both modules must load before the state changes. Only then
 * do the framework's resource handle, the font manager, the version information and the layout
 * block move to the new language. A font manager provider has to be set before the load that
 * should use it.
 */
#include "foundation/ResourceLanguage.h"

#include "foundation/AppGlobals.h"
#include "foundation/FontManagerProvider.h"
#include "foundation/VersionInfo.h"
#include "platform/LastError.h"
#include "platform/fs/Paths.h"
#include "platform/module/Module.h"
#include "platform/resource/Resources.h"
#include "platform/ui/MessageBox.h"
#include "platform/winconst.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// "Could not load the language module" in the current interface language, and the same in English
// for the start, when no language module is there to say it.
constexpr UINT kModuleLoadFailedString = 35294;
constexpr const char* kModuleLoadFailedText = "Meridian Tongues cannot show its menus and texts in the chosen "
                                              "interface language: its language file is missing or cannot be read.";

struct LanguageState {
    std::string language;
    std::string code;
    std::string lastPath;
    HMODULE resource{};
    HMODULE strings{};
    FontManager* fonts = nullptr;
    // Kept beside `fonts` because SetFontManagerProvider may change the current provider while
    // this font manager is still alive.
    FontManagerProvider* fontsProvider = nullptr;  // the provider that made `fonts`
    ResourceLayoutInfo layout{};
};

// Built on the first call, so code that runs during static initialization elsewhere can use it
// too.
LanguageState& State()
{
    static LanguageState state;
    return state;
}

FontManagerProvider*& Provider()
{
    static FontManagerProvider* provider = nullptr;
    return provider;
}

bool BothLoaded() { return State().resource != HMODULE{} && State().strings != HMODULE{}; }

// The first three letters of the name; the Japanese module is named "Jpn".
std::string CodeOf(std::string_view languageName)
{
    // A name shorter than three letters is taken whole, and an empty one gives an empty code,
    // which IsLetterCode turns down.
    std::string code(languageName.substr(0, 3));
    if (platform::EqualNamesNoCase(code, "Jap"))
        code = "Jpn";
    return code;
}

// The code names the module files, so it may hold letters only: a name beginning "../" must not
// lead out of the program folder.
bool IsLetterCode(std::string_view code)
{
    return !code.empty() && std::all_of(code.begin(), code.end(),
                                        [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// Interfaces in these scripts have no resource module.
bool IsRefusedCode(std::string_view code)
{
    return platform::EqualNamesNoCase(code, "Kor") || platform::EqualNamesNoCase(code, "Chi") ||
           platform::EqualNamesNoCase(code, "Jpn");
}

// One box: what failed, the module's path and, when the system gave one, its reason.
void ShowModuleFailure(const std::string& path, const std::string& reason = {})
{
    // The text comes from the module the framework uses at this moment, thus the previous language
    // when a switch fails.
    std::string text = platform::FindString(AfxGetResourceHandle(), kModuleLoadFailedString).value_or("");
    if (text.empty())
        text = kModuleLoadFailedText;
    text += "\nPath = " + path;
    if (!reason.empty())
        text += "\n\n" + reason;
    MessageBox(HWND{}, text.c_str(), GetProductName(), MB_OK);
}

void ShowLoadLibraryFailure(const std::string& path, DWORD error)
{
    ShowModuleFailure(path, platform::LastErrorText(error));
}

void DestroyFontManager()
{
    LanguageState& s = State();
    if (s.fonts && s.fontsProvider)
        s.fontsProvider->Destroy(s.fonts);
    s.fonts = nullptr;
    s.fontsProvider = nullptr;
}

void ReplaceFontManager(const std::string& code)
{
    // The old font manager goes even when no provider is set; GetFontManager then answers null.
    LanguageState& s = State();
    DestroyFontManager();
    FontManagerProvider* provider = Provider();
    if (!provider)
        return;
    int basePoints = 0;
    ReadMainIniInt("@Misc", "BasePntSize", basePoints);
    if (basePoints == 0)
        basePoints = 12;
    // The size is passed in tenths of a point: the default of 12 becomes 120.
    s.fonts = provider->Create(GetAppDirectory(), code, basePoints * 10);
    s.fontsProvider = provider;
}

void FillLayoutInfo(HMODULE module)
{
    ResourceLayoutInfo& layout = State().layout;
    // Done before the export is looked up, so a module without that export keeps these preset
    // values and not the previous language's.
    layout.PresetUnset();
    const auto fill =
        platform::GetProcAddressAs<LanguageModuleLayoutInfoProc>(module, MAKEINTRESOURCE(kLayoutInfoOrdinal));
    if (fill)
        fill(&layout);
}

}  // namespace

bool LoadResourceLanguage(std::string_view languageName)
{
    LanguageState& s = State();
    if (languageName == s.language && BothLoaded())
        return true;

    const std::string code = CodeOf(languageName);
    const std::string path = GetAppDirectory() + code + "Res.DLL";
    // Different names can share a code: "English" and "Engl" both give "Eng", so only the
    // remembered name changes.
    if (path == s.lastPath && BothLoaded()) {
        s.language = std::string(languageName);
        return true;
    }
    if (!IsLetterCode(code) || IsRefusedCode(code)) {
        ShowModuleFailure(path);
        return false;
    }

    // The new modules are loaded before the old ones are let go, so that a failure leaves the
    // interface running on the language it had.
    const HMODULE resource = LoadLibrary(path.c_str());
    if (resource == HMODULE{}) {
        // The error number is read at once, before showing the box makes other system calls that
        // could replace it.
        ShowLoadLibraryFailure(path, GetLastError());
        return false;
    }
    const std::string stringsPath = GetAppDirectory() + code + "GRES.DLL";
    const HMODULE strings = LoadLibrary(stringsPath.c_str());
    if (strings == HMODULE{}) {
        ShowModuleFailure(stringsPath);
        // The state has not been touched yet, so this handle would otherwise be lost and the
        // module never released.
        FreeLibrary(resource);
        return false;
    }

    const HMODULE oldResource = s.resource;
    const HMODULE oldStrings = s.strings;
    s.language = std::string(languageName);
    s.code = code;
    s.lastPath = path;
    s.resource = resource;
    s.strings = strings;
    // The framework handle and the font manager leave the old language first; its modules are
    // unloaded only after nothing here refers to them.
    AfxSetResourceHandle(resource);
    ReplaceFontManager(code);
    if (oldStrings != HMODULE{})
        FreeLibrary(oldStrings);
    if (oldResource != HMODULE{})
        FreeLibrary(oldResource);

    ReadVersionInfo(resource, GetResourceVersionInfo());
    SetVersionInfoSlot(1, GetResourceVersionInfo());
    FillLayoutInfo(resource);
    return true;
}

void FreeResourceLanguage()
{
    LanguageState& s = State();
    DestroyFontManager();
    // A handle that someone else has set since then is left alone.
    if (s.resource != HMODULE{} && AfxGetResourceHandle() == s.resource)
        AfxSetResourceHandle(HINSTANCE{});
    if (s.strings != HMODULE{})
        FreeLibrary(s.strings);
    if (s.resource != HMODULE{})
        FreeLibrary(s.resource);
    // With the handles null again, a second call frees nothing and the next load cannot return
    // early.
    s = LanguageState{};
}

// Takes effect at the next load of new modules; a font manager already made stays in use until
// then.
void SetFontManagerProvider(FontManagerProvider* provider) { Provider() = provider; }

HMODULE GetResourceDll() { return State().resource; }

HMODULE GetExtraStringsDll() { return State().strings; }

int GetResourceLanguageId()
{
    if (State().resource == HMODULE{})
        return -1;
    const auto languageId =
        platform::GetProcAddressAs<LanguageModuleLanguageIdProc>(State().resource, MAKEINTRESOURCE(kLanguageIdOrdinal));
    // A loaded module that lacks the export answers -1 as well.
    return languageId ? languageId() : -1;
}

// Refers to the live state: the text changes with the next load, so copy it to keep the old name.
const std::string& GetResourceLanguage() { return State().language; }

const std::string& InterfaceLanguageCode() { return State().code; }

// The object is destroyed when another language's modules are loaded, so ask again instead of
// keeping the pointer.
FontManager* GetFontManager() { return State().fonts; }

const ResourceLayoutInfo& GetResourceLayoutInfo() { return State().layout; }

bool GetHelpFileBasePath(std::string& path)
{
    // With "Eng" loaded the file name is "EngMRDT4"; before the first load the code is empty and
    // it is just "MRDT4".
    path = GetAppDirectory() + State().code + "MRDT4";
    return true;
}

bool GetHintListPath(std::string& path)
{
    path = GetAppDirectory() + State().code + "MRDTHINTLIST.UNI";
    return true;
}
