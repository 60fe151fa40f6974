// The learner's rules at each title open, and the interface language switch.
#include "QVData/MediaLocator.h"
#include "QVData/QVDoc.h"
#include "QVData/QVDocExceptions.h"
#include "platform/ui/MessageBox.h"
#include "QVData/TitleMediaPaths.h"
#include "foundation/AppGlobals.h"
#include "foundation/DefaultConversionList.h"
#include "foundation/ScriptConversion.h"
#include "foundation/LanguageModule.h"
#include "foundation/LanguageTable.h"
#include "foundation/ResourceLanguage.h"
#include "shell/LearnerService.h"
#include "platform/menu/Menu.h"
#include "platform/ole/Bstr.h"
#include "platform/shell/ShellService.h"
#include "platform/window/CmdUI.h"
#include "platform/window/Object.h"
#include "platform/window/WindowPos.h"
#include "ui/DisplayMessages.h"
#include "ui/FontManager.h"
#include "ui/UnicodeLinkStatic.h"
#include "ui/controls/ButtonMessages.h"
#include "ui/controls/GradientBoxBtn.h"
#include "ui/controls/HintWnd.h"
#include "ui/keyboard/AutomationReferenceServer.h"
#include "ui/keyboard/InputServices.h"
#include "ui/keyboard/KeyboardMessages.h"
#include "ui/keyboard/UnicodeClipboard.h"
#include "ui/story/StoryMessages.h"
#include "ui/story/StoryWindow.h"
#include "shell/ColorScheme.h"
#include "shell/FrameActivityInfo.h"
#include "shell/FrameBars.h"
#include "shell/Hints.h"
#include "shell/dialogs/HintsDlg.h"
#include "shell/LinkActions.h"
#include "shell/ScreenHelp.h"
#include "foundation/FileHelpers.h"
#include "foundation/UtfConversion.h"
#include "platform/dialog/CommonDialogs.h"
#include "platform/fs/Paths.h"
#include <filesystem>
#include "shell/TabWindow.h"
#include "shell/KestrelApp.h"
#include "shell/LessonPanels.h"
#include "shell/MainFrame.h"
#include "shell/ResourceText.h"
#include "shell/ScreenView.h"
#include "shell/resource.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <strings.h>

namespace {

// The movie name the video control answers with: a path.
constexpr size_t kMovieNameSize = 260;

}  // namespace

// Decides which of the learner's preferences give way to those of the DEFAULT learner. The main
// ini first says whether several learners are in use; if so, its Force keys are read one group at
// a time, and a group whose key is 0 is overwritten from the defaults. The result goes straight
// into the application's preferences, while mMayChangePreferences keeps the answer for the lesson
// panels.
void CMainFrame::ApplyLearnerRules()
{
    CKestrelApp* app = App();
    if (!app)
        return;
    int multiUser = 0;
    ReadMainIniInt("Learners", "MultiUserType", multiUser);
    // With a MultiUserType of 0, or for the learner called DEFAULT in any letter case, nothing is
    // forced: the return comes before any preference is touched.
    if (multiUser == 0 || strcasecmp(mLearnerName.c_str(), "DEFAULT") == 0) {
        mMayChangePreferences = true;
        return;
    }
    // Without a learner library these stay as LearnerPreferences constructs them, and the forced
    // groups below are still copied from them.
    LearnerPreferences defaults;
    if (LearnerLibrary* library = GetLearnerLibrary())
        library->ReadPreferences(GetAppDirectory() + "CfgData\\Default\\", "DEFAULT", defaults);
    int mayChange = 0;
    ReadMainIniInt("Force", "Ref", mayChange);
    mMayChangePreferences = mayChange != 0;
    // The value starts at 0, and 0 means forced. With Color=1 the learner keeps the color scheme;
    // with Color=0 the default scheme replaces it.
    auto force = [](const char* key) {
        int value = 0;
        ReadMainIniInt("Force", key, value);
        return value;
    };
    // A reference, so each assignment below changes the application's own preferences and not a
    // copy.
    LearnerPreferences& prefs = app->GetPreferences();
    // These five follow the Ref key, the same one that decides whether the learner may change the
    // settings. Color, Sound, Font and Keyboard each have their own key and are tested whatever
    // Ref says.
    if (!mMayChangePreferences) {
        prefs.mSegments = defaults.mSegments;
        prefs.mWordMeaning = defaults.mWordMeaning;
        prefs.mBaseWord = defaults.mBaseWord;
        prefs.mPhraseInfo = defaults.mPhraseInfo;
        prefs.mGrammarComments = defaults.mGrammarComments;
    }
    // The cast gives null when there is no grammar panel or the window is of another type, and the
    // panel is then not told.
    if (auto* grammar = dynamic_cast<GrammarPanel*>(GetGrammarHelp()))
        grammar->SetHelpSettingsCopy(mMayChangePreferences ? 1 : 0);
    if (force("Color") == 0)
        prefs.mColorScheme = defaults.mColorScheme;
    if (force("Sound") == 0) {
        prefs.mWordSpacing = defaults.mWordSpacing;
        prefs.mSlowFactor = defaults.mSlowFactor;
        prefs.mVolume = defaults.mVolume;
        prefs.mAutoPlay = defaults.mAutoPlay;
    }
    if (force("Font") == 0) {
        prefs.mTitleFontSize = defaults.mTitleFontSize;
        LearnerPreferences::SetText(prefs.mTitleFontFacename, defaults.mTitleFontFacename);
        prefs.mReferenceFontSize = defaults.mReferenceFontSize;
        LearnerPreferences::SetText(prefs.mReferenceFontFacename, defaults.mReferenceFontFacename);
    }
    if (force("Keyboard") == 0)
        prefs.mShowKeyboard = defaults.mShowKeyboard;
}

// Loads the interface language called name, or the one in the main ini when name is empty. FALSE
// means the load failed and the lesson windows keep their labels.
BOOL CMainFrame::SetResourceLanguage(const std::string& name)
{
    std::string language = name;
    if (language.empty()) {
        // Zeroed, so that the text is empty if the read writes nothing.
        char value[36] = {};
        ReadMainIniString("ResourceLanguage", "ResourceLanguage", value, sizeof value);
        language = value;
    }
    // Comes after both other sources, so in this edition neither the caller's name nor the ini
    // value has any effect.
    if (IsTargetLanguageEdition())
        language = "APL";
    // A language that does not load leaves the previous modules in use, and the frame closable.
    if (!LoadResourceLanguage(language))
        return FALSE;
    // Only after a successful load, since the labels are to come from the newly loaded language.
    mLessonWindows->ResetLabels();
    return TRUE;
}

// Gathers what an activity needs to know of the frame into info. Parts that do not exist yet give
// an empty path or a null window handle, so the receiver must expect both. The application adds
// its share last, on top of what the frame has set.
void CMainFrame::FillActivityInfo(FrameActivityInfo& info)
{
    info.videoPath = mOpening->MediaPaths() ? mOpening->MediaPaths()->mVideoPath : std::string();
    info.hintsOn = mTips->AreHintsOn();
    info.titleCode = mOpening->Entry().mTitleCode;
    info.controlsWindow = GetBars() && GetBars()->PlainBar() ? GetBars()->PlainBar()->GetSafeHwnd() : HWND();
    info.grammarHelp = GetGrammarHelp() ? GetGrammarHelp()->GetSafeHwnd() : HWND();
    info.translationHelp = GetTranslationHelp() ? GetTranslationHelp()->GetSafeHwnd() : HWND();
    info.fontManager = GetFontManager();
    info.mediaOnWeb = mOpening->Entry().MediaIsOnWeb;
    // Cleared first, because the control is not asked in every case and a reused info would
    // otherwise keep the name of an earlier movie.
    info.movieName.clear();
    // Only a web edition whose media is on the web skips the question. A web edition with local
    // media still asks the control, as does any other edition.
    if (mVideoAvailable && !(IsWebEdition() && mOpening->Entry().MediaIsOnWeb) && mhVideoControl) {
        char name[kMovieNameSize] = {};
        ::SendMessage(mhVideoControl, WM_VIDEO_GET_MOVIE_NAME, sizeof name, reinterpret_cast<LPARAM>(name));
        // The control is told the full size of 260, so the last byte is set to zero here: at most
        // 259 characters are read, even if the reply filled the buffer.
        name[sizeof name - 1] = 0;
        info.movieName = name;
    }
    info.edition = GetEditionCode();
    info.webEdition = IsWebEdition();
    if (CKestrelApp* app = App())
        app->FillActivityInfo(info);
}

// Gives 0 both for no server and for one that is not connected; otherwise the server's own state.
int CMainFrame::GetReferenceServerState() const
{
    AutomationReferenceServer* server = GetReferenceServer();
    if (!server || !server->IsConnected())
        return 0;
    // The state is the open title's: the server first learns that title's languages.
    if (StoryWindow* story = GetStoryWindow())
        story->TellReferenceServerLanguages();
    return server->GetState();
}

// ---- Small lesson commands ----

void CMainFrame::OnRelocateMedia()
{
    // Playback stops before the media is looked for again, as the paths it plays from may change.
    StopPlayback();
    LocateTitleMedia(0);
    if (mhVideoControl)
        ::SendMessage(mhVideoControl, WM_VIDEO_SET_AUX_WINDOW, 0, static_cast<LPARAM>(mWeb->GetClientHandle().id));
    // Follows LocateTitleMedia, so that the locator in place after the search is the one that gets
    // the web client.
    if (mOpening->Locator())
        mOpening->Locator()->SetWebClient(mWeb->GetClient());
    // Posted, not sent: the story window goes to the current word when the message loop next runs,
    // after this command has ended and the focus is restored.
    if (mStoryWindow && mStoryWindow->GetSafeHwnd())
        mStoryWindow->PostMessage(WM_STORY_GO_TO_WORD, static_cast<WPARAM>(mSound->CurrentItem()), 0);
    RestoreFocus();
}

void CMainFrame::OnNextExerciseItem()
{
    // Sent to the current screen's window as a menu command, so the screen has handled it before
    // this returns. Without a screen the command does nothing.
    if (mCurrentScreen)
        mCurrentScreen->GetScreenWindow()->SendMessage(WM_COMMAND, ID_NEXT_EXERCISE_ITEM, 0);
}

// ---- What the lesson panels ask of the frame ----

bool CMainFrame::MayChangeHelpSettings() { return mMayChangePreferences; }

bool CMainFrame::HasGrammarHelpFile() { return mLinks->GetToolFound(1) != 0; }

uint8_t* CMainFrame::GetFoldFlags() { return mLessonWindows->GetFoldFlags(); }

QVDoc* CMainFrame::GetTitleDocument() { return OpenDocument(); }

// Null without an application, and also when the application has no learner yet, so callers must
// test it.
LearnerService* CMainFrame::GetLearnerProfile()
{
    CKestrelApp* app = App();
    return app ? app->GetLearnerProfile() : nullptr;
}

void CMainFrame::SetListName(int index, const std::string& name)
{
    if (CKestrelApp* app = App())
        app->SetListName(index, name);
}

// Points at the application's own preferences, so what a panel writes through it takes effect
// without being handed back. Null without an application.
LearnerPreferences* CMainFrame::GetLearnerPreferences()
{
    CKestrelApp* app = App();
    return app ? &app->GetPreferences() : nullptr;
}

std::string CMainFrame::GetListName(int n) const
{
    CKestrelApp* app = App();
    return app ? app->GetListName(n) : std::string();
}

std::vector<std::string> CMainFrame::GetLearnerNames()
{
    CKestrelApp* app = App();
    return app ? app->GetLearnerNames() : std::vector<std::string>();
}

void CMainFrame::AddLearnerName(const std::string& name)
{
    if (CKestrelApp* app = App())
        app->AddLearnerName(name);
}

// False without an application as well as when the application reports failure.
bool CMainFrame::OpenHelpFile(UINT_PTR data, UINT command)
{
    CKestrelApp* app = App();
    return app && app->OpenHelpFile(data, command);
}

// The panels' list positions gray the lists' previous and next menu items.
void CMainFrame::EnableCheckwordNavigation(bool atFirst, bool atLast) { EnableCheckwordStepItems(atFirst, atLast); }

void CMainFrame::EnableNoteNavigation(bool atFirst, bool atLast) { EnableNoteStepItems(atFirst, atLast); }
