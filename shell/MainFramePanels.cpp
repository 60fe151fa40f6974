// The fonts the frame hands to the lesson panels and takes back from the story window.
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

// The scripts the title language is written in; 0 when the language has no conversion.
uint32_t TitleScriptMask(const QVDoc* document)
{
    if (!document)
        return 0;
    const ScriptConversion* conversion = FindConversionByLanguage(document->GetTitleLanguage());
    return conversion ? conversion->GetScriptFlag() : 0;
}

}  // namespace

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
    auto* checkWords = dynamic_cast<CheckWordsPanel*>(GetCheckWords());
    auto* grammar = dynamic_cast<GrammarPanel*>(GetGrammarHelp());
    auto* translation = dynamic_cast<TranslationPanel*>(GetTranslationHelp());
    if (checkWords)
        checkWords->SetTextFont(size, face);
    if (grammar)
        grammar->SetTextFont(size, face);
    if (translation)
        translation->SetTextFont(size, face);
    // A size outside the title language's range is given again, limited, for its scripts only.
    const QVDoc* document = mSession->IsOpen() ? mSession->Document() : nullptr;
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
    if (!mSession->IsOpen())
        return;
    const uint32_t scripts = TitleScriptMask(mSession->Document());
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
    if (auto* translation = dynamic_cast<TranslationPanel*>(GetTranslationHelp())) {
        LOGFONT font{};
        translation->QueryWordPaneFont(scripts, &font);
        if (font.lfHeight > 0 && font.lfFaceName[0]) {
            prefs.mReferenceFontSize = font.lfHeight;
            LearnerPreferences::SetText(prefs.mReferenceFontFacename, font.lfFaceName);
        }
    }
}
