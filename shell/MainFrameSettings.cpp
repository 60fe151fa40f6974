// The colour scheme at start-up, the text size, the tab bar's colour factors, the learner's
// playback settings and the main window's dialogs over the open title.
#include "QVData/QVDoc.h"
#include "QVData/QVDocExceptions.h"
#include "foundation/AppGlobals.h"
#include "foundation/ResourceLanguage.h"
#include "shell/LearnerService.h"
#include "messages/ListMessages.h"
#include "platform/font/LogFont.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ui/MessageBox.h"
#include "shell/dialogs/CheckListSearchDlg.h"
#include "shell/dialogs/ColorFactorDlg.h"
#include "shell/ColorScheme.h"
#include "shell/dialogs/FindTextDlg.h"
#include "shell/dialogs/GoToSegmentDlg.h"
#include "shell/KestrelApp.h"
#include "shell/MainFrame.h"
#include "shell/dialogs/PlaybackSettingsDlg.h"
#include "shell/ResourceText.h"
#include "shell/ScreenView.h"
#include "shell/dialogs/TitleDialogs.h"
#include "shell/resource.h"
#include "ui/controls/GradientBoxBtn.h"
#include "ui/DisplayMessages.h"
#include "ui/FontManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Sets up the colour scheme at start-up and carries out the text size, tab colour, playback and
// title dialog commands. The text size commands all end in SetTitleFontSize, which limits the
// size, stores it in the learner's preferences and passes it to the font manager, story window,
// panels and current screen. Sizes come in two units: ranges and preferences hold whole sizes,
// while the font manager's base size is in tenths, hence the factors of 10. The colour and
// playback dialogs change settings only when they end with IDOK.
constexpr int kSmallWindowHeight = 700;
constexpr int kSmallWindowLargestSize = 30;
constexpr uint32_t kAllScripts = 0x1fffff;

}  // namespace

bool CMainFrame::StartColorScheme()
{
    // Scheme 0 is used if the read leaves the variable untouched.
    int scheme = 0;
    ReadMainIniInt("@Misc", "ColorScheme", scheme);
    if (!CreateColorScheme(scheme))
        return false;
    // The game buttons' captions start at their fonts' own size.
    GameButton::SetCaptionSteps(0, 0);
    return true;
}

// ---- Text size ----

void CMainFrame::GetFontSizeRange(int& minSize, int& maxSize) const
{
    CKestrelApp* app = App();
    // Without an application or a document, language -1 is asked for, so the range can be had
    // before a title is opened.
    const QVDoc* doc = app ? app->GetDocument() : nullptr;
    ::GetFontSizeRange(doc ? doc->GetTitleLanguage() : -1, minSize, maxSize);
    CRect client;
    GetClientRect(&client);
    // Only the upper limit depends on the window: at a client height of 699 a largest size of 36
    // becomes 30 and one of 24 stays, while at 700 nothing is capped.
    if (client.Height() < kSmallWindowHeight)
        maxSize = std::min(maxSize, kSmallWindowLargestSize);
}

// Takes the size in tenths and accepts values outside the range, so callers may step past an end
// and rely on the clamp here. The range is worked out anew on each call, because it depends on the
// title's language and the window's height.
void CMainFrame::SetTitleFontSize(int size)
{
    CWaitCursor wait;
    int minSize = 0;
    int maxSize = 0;
    GetFontSizeRange(minSize, maxSize);
    // The text-size items: "smaller" only above the smallest size, "larger" only below the largest.
    EnableListItem0(size > minSize * 10);
    EnableListItem2(size < maxSize * 10);
    size = std::clamp(size, minSize * 10, maxSize * 10);
    FontManager::SetBaseSize(size);
    // The base size keeps its tenths but the preference and the story font do not: 245 is stored
    // as 24 and sent as 240.
    const int points = size / 10;
    CKestrelApp* app = App();
    if (!app)
        return;
    LearnerPreferences& prefs = app->GetPreferences();
    prefs.mTitleFontSize = points;
    prefs.mReferenceFontSize = LearnerPreferences::ReferenceFontSize(points, minSize, maxSize);
    LOGFONT font;
    font.lfHeight = points * 10;
    std::strncpy(font.lfFaceName, prefs.mTitleFontFacename, LF_FACESIZE - 1);
    // SendMessage returns only after the window has handled the message, so the local font
    // outlives its use there.
    if (HWND story = FindStoryWindow())
        ::SendMessage(story, WM_DISPLAY_SET_LOGFONT, kAllScripts, reinterpret_cast<LPARAM>(&font));
    // Panels and screen come last, when the base size, the preferences and the story font already
    // hold the new size.
    ApplyPanelFonts();
    if (mCurrentScreen)
        mCurrentScreen->LayoutScreen();
}

// GetDlgItem looks only among direct children, so both possible parents are tried: the frame,
// which the story window is created under, and then the current screen's window. The result is an
// empty handle when neither has it.
HWND CMainFrame::FindStoryWindow() const
{
    if (HWND story = ::GetDlgItem(m_hWnd, IDC_STORY_WINDOW))
        return story;
    CView* screen = mCurrentScreen ? mCurrentScreen->GetScreenWindow() : nullptr;
    return screen ? ::GetDlgItem(screen->GetSafeHwnd(), IDC_STORY_WINDOW) : HWND();
}

int CMainFrame::StandardFontSize() const
{
    CKestrelApp* app = App();
    const QVDoc* doc = app ? app->GetDocument() : nullptr;
    return ::GetStandardFontSize(doc ? doc->GetTitleLanguage() : -1);
}

void CMainFrame::OnTextLarger()
{
    int minSize = 0;
    int maxSize = 0;
    GetFontSizeRange(minSize, maxSize);
    const int current = FontManager::GetBaseSize();
    // Steps are 20 tenths from the standard size upwards and 10 below it. With a standard size of
    // 14, 130 goes to 140 and 140 goes to 160.
    const int step = current >= StandardFontSize() * 10 ? 20 : 10;
    SetTitleFontSize(std::min(current + step, maxSize * 10));
}

void CMainFrame::OnTextSmaller()
{
    const int current = FontManager::GetBaseSize();
    // The same rule as for enlarging, judged by the size before the step: with a standard size of
    // 14, 160 goes to 140 and 140 to 120. SetTitleFontSize stops it at the smallest size.
    SetTitleFontSize(current - (current >= StandardFontSize() * 10 ? 20 : 10));
}

void CMainFrame::OnTextStandard() { SetTitleFontSize(StandardFontSize() * 10); }

void CMainFrame::OnTextSmallest()
{
    int minSize = 0;
    int maxSize = 0;
    GetFontSizeRange(minSize, maxSize);
    SetTitleFontSize(minSize * 10);
}

void CMainFrame::OnTextLargest()
{
    int minSize = 0;
    int maxSize = 0;
    GetFontSizeRange(minSize, maxSize);
    SetTitleFontSize(maxSize * 10);
}

// Cuts the source into count equal slices, side by side for direction 0 and stacked for direction
// 1, and returns the one at the zero-based index. Any other direction returns false with out
// holding the whole source.
bool FrameServices::GetRectSlice(const RECT& source, RECT& out, int direction, int count, int index)
{
    out = source;
    if (direction != 0 && direction != 1)
        return false;
    const LONG start = direction == 0 ? source.left : source.top;
    const LONG end = direction == 0 ? source.right : source.bottom;
    // The fractional width keeps rounding from adding up: 0 to 10 in 4 slices ends at 2, 5, 7 and
    // 10.
    const double width = static_cast<double>(end - start) / count;
    // Each slice starts one unit before its exact edge and so overlaps the one before it. For 0 to
    // 100 in 4 slices, index 1 gives 24 to 50 and index 2 gives 49 to 75.
    const LONG first = static_cast<LONG>(start + index * width - 1);
    const LONG last = static_cast<LONG>(start + (index + 1) * width);
    if (direction == 0) {
        out.left = first;
        out.right = last;
    } else {
        out.top = first;
        out.bottom = last;
    }
    return true;
}

// ---- Colour factors ----

void CMainFrame::WriteColorFactors(bool titleSelection, int tab, double factorA, double factorB)
{
    const std::string file = GetAppDirectory() + "ModifyColors.ini";
    char keyA[32];
    char keyB[32];
    // The two screens keep separate keys for each tab: tab 2 is written as TitleOpenTop2 and
    // TitleOpenBot2, or as ReadingScreenT2 and ReadingScreenB2.
    std::snprintf(keyA, sizeof keyA, titleSelection ? "TitleOpenTop%d" : "ReadingScreenT%d", tab);
    std::snprintf(keyB, sizeof keyB, titleSelection ? "TitleOpenBot%d" : "ReadingScreenB%d", tab);
    char value[64];
    std::snprintf(value, sizeof value, "%f", factorA);
    WritePrivateProfileString("Colors", keyA, value, file.c_str());
    std::snprintf(value, sizeof value, "%f", factorB);
    WritePrivateProfileString("Colors", keyB, value, file.c_str());
}

void CMainFrame::OnColorFactors()
{
    ColorFactorDlg dialog(GetTabColorFactorA(), GetTabColorFactorB(), this);
    if (dialog.DoModal() != IDOK)
        return;
    // The tab colours follow factor A; the tab bar and the scheme's base colour take them.
    SetTabColorFactors(dialog.mFactorA, dialog.mFactorB);
    WriteColorFactors(GetMenuViewId() == VIEW_TITLE_SELECTION, GetSelectedTab(), dialog.mFactorA, dialog.mFactorB);
    if (GetMenuViewId() != VIEW_TITLE_SELECTION)
        SwitchView(GetMenuViewId());
}

// ---- Playback settings ----

void CMainFrame::OnPlaybackSettings()
{
    CKestrelApp* app = App();
    if (!app)
        return;
    // The palettes would show values the dialog is about to change.
    HideListeningPalettes();
    LearnerService* profile = app->GetLearnerProfile();
    // Without a learner profile the dialog gets the default-constructed preferences as its
    // defaults.
    LearnerPreferences defaults;
    if (profile)
        profile->LoadDefaultPreferences(defaults);
    // A reference, so the assignments after the dialog change the application's own preferences,
    // and both saves below write the accepted values.
    LearnerPreferences& prefs = app->GetPreferences();
    PlaybackSettingsDlg dialog(defaults, prefs, this);
    if (dialog.DoModal() != IDOK)
        return;
    prefs.mGameSounds = dialog.mGameSounds;
    prefs.mPlayWhenCorrect = dialog.mPlayWhenCorrect;
    prefs.mWordSpacing = dialog.mWordSpacing;
    prefs.mSlowFactor = dialog.GetSlowFactor();
    // The sound session's copies, which the sound window plays by.
    mSound->TakePlaybackSettings(prefs.mSlowFactor, prefs.mWordSpacing);
    if (profile)
        profile->SavePreferences(prefs);
    // Separate from the learner's save above: the defaults file is written even when there is no
    // profile.
    if (dialog.mSaveAsDefaults) {
        if (LearnerLibrary* library = GetLearnerLibrary())
            library->WriteSoundDefaults(GetAppDirectory() + "CfgData\\DefPref.ini", prefs);
    }
}

// ---- Main-window dialogs ----

QVDoc* CMainFrame::TitleDocument() const
{
    CKestrelApp* app = App();
    return app ? app->GetDocument() : nullptr;
}

void CMainFrame::FocusCurrentScreen()
{
    if (CView* screen = mCurrentScreen ? mCurrentScreen->GetScreenWindow() : nullptr)
        screen->SetFocus();
}

void CMainFrame::OnTitleIntroduction()
{
    QVDoc* doc = TitleDocument();
    if (!doc)
        return;
    TitleIntroductionDlg dialog(doc, this);
    dialog.DoModal();
    FocusCurrentScreen();
}

void CMainFrame::OnTitleInformation()
{
    QVDoc* doc = TitleDocument();
    if (!doc)
        return;
    TitleInfoDlg dialog(doc, this);
    dialog.DoModal();
    FocusCurrentScreen();
}

void CMainFrame::OnVideoSegmentText()
{
    if (!mhVideoControl)
        return;
    CWaitCursor wait;
    // The video control fills this string through the pointer in lParam during the send, so it is
    // complete when the dialog is built.
    UnicodeString text;
    ::SendMessage(mhVideoControl, WM_VIDEO_GET_SEGMENT_TEXT, static_cast<WPARAM>(mSound->CurrentSegment()),
                  reinterpret_cast<LPARAM>(&text));
    // The caption follows the video control's last answer for the segment: 2 is a picture.
    const UINT caption = mVideoSegmentAnswer == 2 ? IDS_PICTURE_TEXT_CAPTION : IDS_SEGMENT_TEXT_CAPTION;
    TextDlg dialog(this, ResourceText(caption), text);
    dialog.DoModal();
    RestoreFocus();
}
