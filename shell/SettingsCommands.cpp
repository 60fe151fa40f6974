/*
 * Carries out the menu commands for the text size, the tab colours and the playback settings, and
 * opens the title and segment text dialogs. Each text-size command works out a target in tenths of
 * a point and hands it to SetTitleFontSize, which clamps it and passes it to the font manager, the
 * preferences, the story window, the panels and the current screen. The settings dialogs take
 * effect only after OK: the values in memory change first, then the files. The state itself lives
 * behind the host.
 */
#include "shell/SettingsCommands.h"

#include "QVData/QVDoc.h"
#include "foundation/AppGlobals.h"
#include "foundation/ScriptTable.h"
#include "platform/font/LogFont.h"
#include "platform/framework/WinApp.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/window/Wnd.h"
#include "shell/LearnerPreferences.h"
#include "shell/LearnerService.h"
#include "shell/MenuManager.h"
#include "shell/ResourceText.h"
#include "shell/ScreenView.h"
#include "shell/SoundSession.h"
#include "shell/TitleSession.h"
#include "shell/dialogs/ColorFactorDlg.h"
#include "shell/dialogs/PlaybackSettingsDlg.h"
#include "shell/dialogs/TitleDialogs.h"
#include "shell/resource.h"
#include "ui/DisplayMessages.h"
#include "ui/FontManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Client height in pixels and size in points: a height of 699 brings the limit, 700 does not.
constexpr int kSmallWindowHeight = 700;
constexpr int kSmallWindowLargestSize = 30;

}  // namespace

BEGIN_MESSAGE_MAP(SettingsCommands, CCmdTarget)
ON_COMMAND(ID_TEXT_LARGER, OnTextLarger)
ON_COMMAND(ID_TEXT_SMALLER, OnTextSmaller)
ON_COMMAND(ID_TEXT_STANDARD, OnTextStandard)
ON_COMMAND(ID_TEXT_SMALLEST, OnTextSmallest)
ON_COMMAND(ID_TEXT_LARGEST, OnTextLargest)
ON_COMMAND(ID_COLOR_FACTORS, OnColorFactors)
ON_COMMAND(ID_PLAYBACK_SETTINGS, OnPlaybackSettings)
ON_COMMAND(ID_TITLE_INTRODUCTION, OnTitleIntroduction)
ON_COMMAND(ID_TITLE_INFORMATION, OnTitleInformation)
ON_COMMAND(ID_VIDEO_SEGMENT_TEXT, OnVideoSegmentText)
END_MESSAGE_MAP()

SettingsCommands::SettingsCommands(SettingsCommandsHost& host) : mHost(host) {}

SettingsCommands::~SettingsCommands() = default;

// ---- Text size ----

void SettingsCommands::GetFontSizeRange(int& minSize, int& maxSize) const
{
    // Without an open document the language passed on is -1.
    const QVDoc* doc = mHost.GetTitleSession().Document();
    ::GetFontSizeRange(doc ? doc->GetTitleLanguage() : -1, minSize, maxSize);
    CRect client;
    if (CWnd* frame = mHost.FrameWindow())
        frame->GetClientRect(&client);
    // The limit only ever lowers the maximum: at a height of 650 a maximum of 48 becomes 30, while
    // one of 24 stays 24.
    if (client.Height() < kSmallWindowHeight)
        maxSize = std::min(maxSize, kSmallWindowLargestSize);
}

void SettingsCommands::SetTitleFontSize(int size)
{
    CWaitCursor wait;
    int minSize = 0;
    int maxSize = 0;
    GetFontSizeRange(minSize, maxSize);
    // The text-size items: "smaller" only above the smallest size, "larger" only below the largest.
    MenuManager& menus = mHost.GetMenus();
    // Both items follow the requested size, before the clamp. With a range of 10 to 40 points a
    // request of 90 disables "smaller", enables "larger" and is then raised to 100.
    menus.EnableSmallerTextItem(size > minSize * 10);
    menus.EnableLargerTextItem(size < maxSize * 10);
    size = std::clamp(size, minSize * 10, maxSize * 10);
    FontManager::SetBaseSize(size);
    // Whole points only: a size of 125 is stored as 12, while the font manager keeps 125.
    const int points = size / 10;
    LearnerPreferences* prefs = mHost.GetLearnerPreferences();
    // Before the learner is known only the menu items and the base size change; no window is told.
    if (!prefs)
        return;
    prefs->mTitleFontSize = points;
    prefs->mReferenceFontSize = LearnerPreferences::ReferenceFontSize(points, minSize, maxSize);
    LOGFONT font;
    font.lfHeight = points * 10;
    std::strncpy(font.lfFaceName, prefs->mTitleFontFacename, LF_FACESIZE - 1);
    // Sent, not posted: the message carries the address of a local, which is gone once this method
    // returns.
    if (HWND story = mHost.FindStoryWindow())
        ::SendMessage(story, WM_DISPLAY_SET_LOGFONT, kAllScripts, reinterpret_cast<LPARAM>(&font));
    mHost.ApplyPanelFonts();
    // The layout comes last, after the story window and the panels were given the new font.
    if (ScreenView* screen = mHost.GetCurrentScreen())
        screen->LayoutScreen();
}

void SettingsCommands::ApplyLearnerFontSize()
{
    LearnerPreferences* prefs = mHost.GetLearnerPreferences();
    if (!prefs)
        return;
    int minSize = 0;
    int maxSize = 0;
    GetFontSizeRange(minSize, maxSize);
    const int size = prefs->mTitleFontSize;
    // A stored size below the range, such as 0, leaves the present size alone; one above the range
    // goes through and is clamped.
    if (size >= minSize)
        SetTitleFontSize(size * 10);
}

int SettingsCommands::StandardFontSize() const
{
    const QVDoc* doc = mHost.GetTitleSession().Document();
    return ::GetStandardFontSize(doc ? doc->GetTitleLanguage() : -1);
}

void SettingsCommands::OnTextLarger()
{
    int minSize = 0;
    int maxSize = 0;
    GetFontSizeRange(minSize, maxSize);
    const int current = FontManager::GetBaseSize();
    // Steps are two points from the standard size upwards and one point below it. With a standard
    // of 14, 130 goes to 140 and 140 to 160.
    const int step = current >= StandardFontSize() * 10 ? 20 : 10;
    SetTitleFontSize(std::min(current + step, maxSize * 10));
}

void SettingsCommands::OnTextSmaller()
{
    const int current = FontManager::GetBaseSize();
    // No lower limit is needed here because SetTitleFontSize clamps. With a standard of 14, 160
    // goes to 140, then 120, then 110.
    SetTitleFontSize(current - (current >= StandardFontSize() * 10 ? 20 : 10));
}

void SettingsCommands::OnTextStandard() { SetTitleFontSize(StandardFontSize() * 10); }

void SettingsCommands::OnTextSmallest()
{
    int minSize = 0;
    int maxSize = 0;
    GetFontSizeRange(minSize, maxSize);
    SetTitleFontSize(minSize * 10);
}

void SettingsCommands::OnTextLargest()
{
    int minSize = 0;
    int maxSize = 0;
    GetFontSizeRange(minSize, maxSize);
    SetTitleFontSize(maxSize * 10);
}

// ---- Colour factors ----

void SettingsCommands::WriteColorFactors(bool titleSelection, int tab, double factorA, double factorB)
{
    // The name is appended without a separator, so the directory must end with one.
    const std::string file = GetAppDirectory() + "ModifyColors.ini";
    char keyA[32];
    char keyB[32];
    // Tab 2 gives "TitleOpenTop2" and "TitleOpenBot2" in the title selection, "ReadingScreenT2"
    // and "ReadingScreenB2" elsewhere.
    std::snprintf(keyA, sizeof keyA, titleSelection ? "TitleOpenTop%d" : "ReadingScreenT%d", tab);
    std::snprintf(keyB, sizeof keyB, titleSelection ? "TitleOpenBot%d" : "ReadingScreenB%d", tab);
    char value[64];
    std::snprintf(value, sizeof value, "%f", factorA);
    WritePrivateProfileString("Colors", keyA, value, file.c_str());
    std::snprintf(value, sizeof value, "%f", factorB);
    WritePrivateProfileString("Colors", keyB, value, file.c_str());
}

void SettingsCommands::OnColorFactors()
{
    MenuManager& menus = mHost.GetMenus();
    ColorFactorDlg dialog(menus.GetTabColorFactorA(), menus.GetTabColorFactorB(), mHost.FrameWindow());
    if (dialog.DoModal() != IDOK)
        return;
    // The tab colours follow factor A; the tab bar and the scheme's base colour take them.
    menus.SetTabColorFactors(dialog.mFactorA, dialog.mFactorB);
    WriteColorFactors(menus.GetMenuViewId() == VIEW_TITLE_SELECTION, menus.GetSelectedTab(), dialog.mFactorA,
                      dialog.mFactorB);
    // Any screen but the title selection is switched to again under its own id, after the menus
    // hold the new factors.
    if (menus.GetMenuViewId() != VIEW_TITLE_SELECTION)
        mHost.SwitchView(menus.GetMenuViewId());
}

// ---- Playback settings ----

void SettingsCommands::OnPlaybackSettings()
{
    LearnerPreferences* prefs = mHost.GetLearnerPreferences();
    if (!prefs)
        return;
    // The palettes would show values the dialog is about to change.
    mHost.HideListeningPalettes();
    LearnerService* profile = mHost.GetLearnerProfile();
    // Without a profile the dialog's defaults are those of a newly constructed object.
    LearnerPreferences defaults;
    if (profile)
        profile->LoadDefaultPreferences(defaults);
    PlaybackSettingsDlg dialog(defaults, *prefs, mHost.FrameWindow());
    if (dialog.DoModal() != IDOK)
        return;
    // Reached only after OK; a cancelled dialog leaves the preferences, the sound session and the
    // files as they were.
    prefs->mGameSounds = dialog.mGameSounds;
    prefs->mPlayWhenCorrect = dialog.mPlayWhenCorrect;
    prefs->mWordSpacing = dialog.mWordSpacing;
    prefs->mSlowFactor = dialog.GetSlowFactor();
    // The sound session's copies, which the sound window plays by.
    mHost.GetSound()->TakePlaybackSettings(prefs->mSlowFactor, prefs->mWordSpacing);
    if (profile)
        profile->SavePreferences(*prefs);
    // Runs after the preferences took the dialog's values, so the defaults file receives the new
    // settings and not the earlier ones.
    if (dialog.mSaveAsDefaults) {
        if (LearnerLibrary* library = GetLearnerLibrary())
            library->WriteSoundDefaults(GetAppDirectory() + "CfgData\\DefPref.ini", *prefs);
    }
}

// ---- Main-window dialogs ----

void SettingsCommands::FocusCurrentScreen()
{
    ScreenView* current = mHost.GetCurrentScreen();
    if (CView* screen = current ? current->GetScreenWindow() : nullptr)
        screen->SetFocus();
}

void SettingsCommands::OnTitleIntroduction()
{
    QVDoc* doc = mHost.GetTitleSession().Document();
    if (!doc)
        return;
    TitleIntroductionDlg dialog(doc, mHost.FrameWindow());
    dialog.DoModal();
    FocusCurrentScreen();
}

void SettingsCommands::OnTitleInformation()
{
    QVDoc* doc = mHost.GetTitleSession().Document();
    if (!doc)
        return;
    TitleInfoDlg dialog(doc, mHost.FrameWindow());
    dialog.DoModal();
    FocusCurrentScreen();
}

void SettingsCommands::OnVideoSegmentText()
{
    HWND video = mHost.GetVideoControl();
    if (!video)
        return;
    CWaitCursor wait;
    // The video control fills this through the pointer in the message; SendMessage returns only
    // when that is done, so the dialog can use it at once.
    UnicodeString text;
    ::SendMessage(video, WM_VIDEO_GET_SEGMENT_TEXT, static_cast<WPARAM>(mHost.GetSound()->CurrentSegment()),
                  reinterpret_cast<LPARAM>(&text));
    // The caption follows the video control's last answer for the segment: 2 is a picture.
    const UINT caption = mHost.GetVideoSegmentAnswer() == 2 ? IDS_PICTURE_TEXT_CAPTION : IDS_SEGMENT_TEXT_CAPTION;
    TextDlg dialog(mHost.FrameWindow(), ResourceText(caption), text);
    dialog.DoModal();
    mHost.RestoreFocus();
}
