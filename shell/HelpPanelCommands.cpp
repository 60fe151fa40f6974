#include "shell/HelpPanelCommands.h"

#include "shell/LearnerPreferences.h"
#include "shell/LessonPanels.h"
#include "shell/ScreenView.h"
#include "shell/TabWindow.h"
#include "shell/resource.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(HelpPanelCommands, CCmdTarget)
ON_COMMAND(ID_HELP_PANEL_SEGMENTS, OnHelpPanelSegments)
ON_COMMAND(ID_HELP_PANEL_WORD, OnHelpPanelWordMeaning)
ON_COMMAND(ID_HELP_PANEL_PHRASE, OnHelpPanelPhrase)
ON_COMMAND(ID_FOLDS_PHRASES, OnHelpPanelPhrase)
ON_COMMAND(ID_FOLDS_OPEN_ALL, OnFoldsOpenAll)
ON_COMMAND(ID_FOLDS_CLOSE_ALL, OnFoldsCloseAll)
ON_COMMAND(ID_HELP_PANELS_RESET, OnResetHelpPanels)
END_MESSAGE_MAP()

namespace {

// Fold flags 0 to 6: the help parts of the theater (segment, word), the reading screen (segment,
// word, phrase) and the listen-and-speak screen (segment, word).
constexpr size_t kHelpPartFoldFlags = 7;

}  // namespace

HelpPanelCommands::HelpPanelCommands(HelpPanelCommandsHost& host) : mHost(host) {}

HelpPanelCommands::~HelpPanelCommands() = default;

bool HelpPanelCommands::BeginHelpPanelCommand()
{
    // Forced help settings and a screen without help panels leave these commands without effect.
    if (!mHost.MayChangeHelpSettings() || !mHost.IsHelpPanelGateOpen())
        return false;
    mHost.StopPlayback();
    return true;
}

void HelpPanelCommands::RunHelpPanelCommand(void (TranslationPanel::*change)())
{
    if (!BeginHelpPanelCommand())
        return;
    auto* translation = dynamic_cast<TranslationPanel*>(mHost.GetTranslationHelp());
    if (translation && change)
        (translation->*change)();
    if (ScreenView* screen = mHost.GetCurrentScreen())
        screen->ApplyPreferences(0);
    mHost.RestoreFocus();
}

void HelpPanelCommands::OnHelpPanelSegments() { RunHelpPanelCommand(&TranslationPanel::ToggleSegments); }

void HelpPanelCommands::OnHelpPanelWordMeaning() { RunHelpPanelCommand(&TranslationPanel::ToggleWordMeaning); }

void HelpPanelCommands::OnHelpPanelPhrase() { RunHelpPanelCommand(&TranslationPanel::TogglePhraseInfo); }

void HelpPanelCommands::OnFoldsOpenAll() { RunHelpPanelCommand(nullptr); }

void HelpPanelCommands::OnFoldsCloseAll()
{
    if (!BeginHelpPanelCommand())
        return;
    mHost.RestoreFocus();
}

void HelpPanelCommands::OnResetHelpPanels()
{
    LearnerPreferences* learner = mHost.GetLearnerPreferences();
    if (!learner || !BeginHelpPanelCommand())
        return;
    // -1 opens every part: the panels' own defaults.
    LearnerPreferences& prefs = *learner;
    prefs.mSegments = -1;
    prefs.mWordMeaning = -1;
    prefs.mBaseWord = -1;
    prefs.mPhraseInfo = -1;
    // The screens lay the help parts out by their fold flags: these open too, or the next layout
    // would fold the labels again over texts that show.
    std::fill_n(mHost.GetFoldFlags(), kHelpPartFoldFlags, uint8_t{1});
    if (auto* translation = dynamic_cast<TranslationPanel*>(mHost.GetTranslationHelp()))
        translation->ApplyPreferences(prefs);
    if (ScreenView* screen = mHost.GetCurrentScreen())
        screen->ApplyPreferences(0);
    prefs.mGrammarComments = -1;
    if (ScreenView* screen = mHost.GetCurrentScreen())
        screen->LayoutScreen();
    mHost.UpdateVideoButtons();
    if (ScreenView* screen = mHost.GetCurrentScreen())
        screen->GetScreenWindow()->Invalidate();
    if (TabWindow* tabBar = mHost.GetTabBar(); tabBar && tabBar->GetSafeHwnd())
        tabBar->Invalidate();
    if (CWnd* checkWords = mHost.GetCheckWords(); checkWords && checkWords->GetSafeHwnd())
        checkWords->Invalidate();
    mHost.RestoreFocus();
}
