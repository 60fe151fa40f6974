// The learner rules and files that need no learner: a learner's name, the shared preference file's
// fold flags and the values written into its existing sections, the message for a save the
// learner's folder did not take; and the learner library's slot.
#include "shell/LearnerService.h"

#include "foundation/AppGlobals.h"
#include "shell/resource.h"
#include "platform/framework/WinApp.h"
#include "platform/fs/Paths.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/resource/Resources.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Wnd.h"
#include "platform/winconst.h"

#include <cstdlib>

namespace {

constexpr char kSharedPrefs[] = "CfgData\\Default\\Prefs.ini";
// The section is probed for keys with a read of this many characters.
constexpr DWORD kSectionProbeSize = 128;

// The keys of [FolderStatus], in the order of the flags.
constexpr const char* kFolderKeys[LearnerService::kFolderFlagCount] = {
    "Theater_View_Segment_Meaning",
    "Theater_View_Word_Meaning",
    "Reading_View_Segment_Meaning",
    "Reading_View_Word_Meaning",
    "Reading_View_Phrase_Meaning",
    "Listen_and_Speak_Segment_Meaning",
    "Listen_and_Speak_Word_Meaning",
    "Word_Pronunciation_Segment_Meaning",
    "Word_Pronunciation_Segment",
    "Word_Pronunciation_Word_Meaning",
    "Sentence_Pronunciation_Segment_Meaning",
    "Crosswords_Segment",
    "Crosswords_Segment_Meaning",
    "Wordorama_Segment_Meaning",
    "Wordorama_Word_Meaning",
    "Word_Dictation_Word_Meaning",
    "Word_Dictation_Correct_Word",
    "Word_Dictation_Segment",
    "Word_Dictation_Segment_Meaning",
    "Unscramble_Segment_Meaning",
    "VerbSafari_Segment_Meaning",
    "VerbSafari_Word_Meaning",
    "Graffiti_Segment_Meaning",
    "Sentence_Dictation_Segment",
    "Sentence_Dictation_Segment_Meaning",
};

LearnerLibrary* gLibrary = nullptr;

// The interface language's string `textId` with the folder in place of its "%s", in a box over the main window.
void TellNotSaved(UINT textId, const std::string& folder)
{
    char loaded[512] = {};
    AfxLoadString(textId, loaded, sizeof loaded);
    std::string text = loaded;
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, folder);
    CWnd* main = AfxGetMainWnd();
    ::MessageBox(main ? main->GetSafeHwnd() : HWND{}, text.c_str(), GetAppTitle().c_str(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

void SetLearnerLibrary(LearnerLibrary* library) { gLibrary = library; }

LearnerLibrary* GetLearnerLibrary() { return gLibrary; }

bool LearnerService::IsUsableName(std::string_view name)
{
    constexpr std::size_t kLongestFolderName = 255;
    if (name.empty() || name.size() > kLongestFolderName || name.back() == ' ')
        return false;
    if (name.find_first_not_of(' ') == std::string_view::npos)
        return false;
    if (name == "." || name == ".." || name.find_first_of("\\/:") != std::string_view::npos)
        return false;
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
    }
    for (const char* shared : {"GAMESC.DBF", "GAMESC.CDX", "DefPref.ini", "Default"}) {
        if (platform::CompareNamesNoCase(name, shared) == 0)
            return false;
    }
    return true;
}

void LearnerService::TellListsNotSaved(const std::string& folder) { TellNotSaved(IDS_LISTS_NOT_SAVED, folder); }

void LearnerService::TellScoresNotSaved(const std::string& folder) { TellNotSaved(IDS_SCORES_NOT_SAVED, folder); }

void LearnerService::MakeProgramPath(const std::string& relativePath, std::string& path)
{
    path = GetAppDirectory() + relativePath;
}

void LearnerService::ReadFolderStatus(std::string& path, FolderFlags& flags)
{
    MakeProgramPath(kSharedPrefs, path);
    for (std::size_t i = 0; i < flags.size(); ++i) {
        char value[2] = {};
        GetPrivateProfileString("FolderStatus", kFolderKeys[i], "1", value, sizeof value, path.c_str());
        flags[i] = std::atoi(value) != 0 ? 1 : 0;
    }
}

int LearnerService::WriteDefaultPrefsValue(std::string& path, const char* section, const char* key, const char* value)
{
    MakeProgramPath(kSharedPrefs, path);
    char keys[kSectionProbeSize] = {};
    if (GetPrivateProfileString(section, nullptr, "", keys, sizeof keys, path.c_str()) == 0)
        return 0;
    return WritePrivateProfileString(section, key, value, path.c_str()) ? 1 : 0;
}
