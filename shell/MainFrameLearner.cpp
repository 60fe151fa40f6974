// The learner's rules at each title open, and the interface language switch.
#include "foundation/AppGlobals.h"
#include "foundation/ResourceLanguage.h"
#include "learner/PrefsFile.h"
#include "shell/KestrelApp.h"
#include "shell/MainFrame.h"

#include <strings.h>

void CMainFrame::ApplyLearnerRules()
{
    CKestrelApp* app = App();
    if (!app)
        return;
    int multiUser = 0;
    ReadMainIniInt("Learners", "MultiUserType", multiUser);
    if (multiUser == 0 || strcasecmp(mLearnerName.c_str(), "DEFAULT") == 0) {
        mMayChangePreferences = true;
        return;
    }
    LearnerPreferences defaults;
    PrefsFile file;
    file.SetFolder(GetAppDirectory() + "CfgData\\Default\\");
    file.Read("DEFAULT", defaults);
    int mayChange = 0;
    ReadMainIniInt("Force", "Ref", mayChange);
    mMayChangePreferences = mayChange != 0;
    auto force = [](const char* key) {
        int value = 0;
        ReadMainIniInt("Force", key, value);
        return value;
    };
    LearnerPreferences& prefs = app->GetPreferences();
    if (!mMayChangePreferences) {
        prefs.mSegments = defaults.mSegments;
        prefs.mWordMeaning = defaults.mWordMeaning;
        prefs.mBaseWord = defaults.mBaseWord;
        prefs.mPhraseInfo = defaults.mPhraseInfo;
        prefs.mGrammarComments = defaults.mGrammarComments;
    }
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

BOOL CMainFrame::SetResourceLanguage(const std::string& name)
{
    std::string language = name;
    if (language.empty()) {
        char value[36] = {};
        ReadMainIniString("ResourceLanguage", "ResourceLanguage", value, sizeof value);
        language = value;
    }
    if (IsTargetLanguageEdition())
        language = "APL";
    // A language that does not load leaves the previous modules in use, and the frame closable.
    return LoadResourceLanguage(language) ? TRUE : FALSE;
}
