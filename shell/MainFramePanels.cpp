// The lesson panels' help parts and folds as the menu commands change them, and the fonts the
// frame hands to the panels and takes back from the story window.
#include "QVData/QVDoc.h"
#include "foundation/AppGlobals.h"
#include "foundation/DefaultConversionList.h"
#include "foundation/ScriptConversion.h"
#include "shell/LearnerPreferences.h"
#include "shell/LearnerService.h"
#include "platform/font/LogFont.h"
#include "ui/DisplayMessages.h"
#include "shell/KestrelApp.h"
#include "shell/LessonPanels.h"
#include "shell/MainFrame.h"
#include "shell/ScreenView.h"
#include "shell/TabWindow.h"
#include "shell/resource.h"

#include <algorithm>
#include <string>

namespace {

// Fold flags 0 to 6: the help parts of the theater (segment, word), the reading screen (segment,
// word, phrase) and the listen-and-speak screen (segment, word).
constexpr size_t kHelpPartFoldFlags = 7;

// The scripts the title language is written in; 0 when the language has no conversion.
uint32_t TitleScriptMask(const QVDoc* document)
{
    if (!document)
        return 0;
    const ScriptConversion* conversion = FindConversionByLanguage(document->GetTitleLanguage());
    return conversion ? conversion->GetScriptFlag() : 0;
}

}  // namespace

// ---- The help-panel commands ----

bool CMainFrame::BeginHelpPanelCommand()
{
    // Forced help settings and a screen without help panels leave these commands without effect.
    if (!mMayChangePreferences || !IsGateOpen(kHelpPanelGate))
        return false;
    StopPlayback();
    return true;
}

void CMainFrame::RunHelpPanelCommand(void (TranslationPanel::*change)())
{
    if (!BeginHelpPanelCommand())
        return;
    auto* translation = dynamic_cast<TranslationPanel*>(mTranslationHelp.get());
    if (translation && change)
        (translation->*change)();
    if (mCurrentScreen)
        mCurrentScreen->ApplyPreferences(0);
    RestoreFocus();
}

void CMainFrame::OnHelpPanelSegments() { RunHelpPanelCommand(&TranslationPanel::ToggleSegments); }

void CMainFrame::OnHelpPanelWordMeaning() { RunHelpPanelCommand(&TranslationPanel::ToggleWordMeaning); }

void CMainFrame::OnHelpPanelPhrase() { RunHelpPanelCommand(&TranslationPanel::TogglePhraseInfo); }

void CMainFrame::OnFoldsOpenAll() { RunHelpPanelCommand(nullptr); }

void CMainFrame::OnFoldsCloseAll()
{
    if (!BeginHelpPanelCommand())
        return;
    RestoreFocus();
}

void CMainFrame::OnResetHelpPanels()
{
    CKestrelApp* app = App();
    if (!app || !BeginHelpPanelCommand())
        return;
    // -1 opens every part: the panels' own defaults.
    LearnerPreferences& prefs = app->GetPreferences();
    prefs.mSegments = -1;
    prefs.mWordMeaning = -1;
    prefs.mBaseWord = -1;
    prefs.mPhraseInfo = -1;
    // The screens lay the help parts out by their fold flags: these open too, or the next layout
    // would fold the labels again over texts that show.
    std::fill_n(mFoldFlags.begin(), kHelpPartFoldFlags, uint8_t{1});
    if (auto* translation = dynamic_cast<TranslationPanel*>(mTranslationHelp.get()))
        translation->ApplyPreferences(prefs);
    if (mCurrentScreen)
        mCurrentScreen->ApplyPreferences(0);
    prefs.mGrammarComments = -1;
    if (mCurrentScreen)
        mCurrentScreen->LayoutScreen();
    UpdateVideoButtons();
    if (mCurrentScreen)
        mCurrentScreen->GetScreenWindow()->Invalidate();
    if (mTabBar && mTabBar->GetSafeHwnd())
        mTabBar->Invalidate();
    if (mCheckWords && mCheckWords->GetSafeHwnd())
        mCheckWords->Invalidate();
    RestoreFocus();
}

// ---- Panel and story fonts ----

void CMainFrame::ApplyPanelFonts()
{
    CKestrelApp* app = App();
    if (!app)
        return;
    if (LearnerService* profile = app->GetLearnerProfile())
        profile->UpdateReferenceFontSize();
    const LearnerPreferences& prefs = app->GetPreferences();
    const int size = prefs.mReferenceFontSize;
    const std::string face = prefs.mReferenceFontFacename;
    auto* checkWords = dynamic_cast<CheckWordsPanel*>(mCheckWords.get());
    auto* grammar = dynamic_cast<GrammarPanel*>(mGrammarHelp.get());
    auto* translation = dynamic_cast<TranslationPanel*>(mTranslationHelp.get());
    if (checkWords)
        checkWords->SetTextFont(size, face);
    if (grammar)
        grammar->SetTextFont(size, face);
    if (translation)
        translation->SetTextFont(size, face);
    // A size outside the title language's range is given again, limited, for its scripts only.
    const QVDoc* document = app->IsTitleOpen() ? app->GetDocument() : nullptr;
    if (document) {
        const int limited = ClampFontSize(size, document->GetTitleLanguage());
        const uint32_t scripts = TitleScriptMask(document);
        if (limited != size) {
            if (checkWords)
                checkWords->SetScriptFontSize(limited, scripts);
            if (grammar)
                grammar->SetScriptFontSize(limited, scripts);
            if (translation)
                translation->SetScriptFontSize(limited, scripts);
        }
    }
    RestoreFocus();
}

void CMainFrame::ReadStoryFonts()
{
    CKestrelApp* app = App();
    if (!app || !app->IsTitleOpen())
        return;
    const uint32_t scripts = TitleScriptMask(app->GetDocument());
    LearnerPreferences& prefs = app->GetPreferences();
    if (HWND story = FindStoryWindow()) {
        LOGFONT font{};
        ::SendMessage(story, WM_DISPLAY_GET_LOGFONT, scripts, reinterpret_cast<LPARAM>(&font));
        // A display that answered nothing leaves the learner's font as it was.
        if (font.lfHeight > 0 && font.lfFaceName[0]) {
            prefs.mTitleFontSize = font.lfHeight;
            LearnerPreferences::SetText(prefs.mTitleFontFacename, font.lfFaceName);
        }
    }
    if (auto* translation = dynamic_cast<TranslationPanel*>(mTranslationHelp.get())) {
        LOGFONT font{};
        translation->QueryWordPaneFont(scripts, &font);
        if (font.lfHeight > 0 && font.lfFaceName[0]) {
            prefs.mReferenceFontSize = font.lfHeight;
            LearnerPreferences::SetText(prefs.mReferenceFontFacename, font.lfFaceName);
        }
    }
}
