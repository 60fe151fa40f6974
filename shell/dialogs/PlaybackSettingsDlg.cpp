/*
 * Lets the learner edit a copy of the playback preferences. LoadFrom fills the public members and
 * the controls from either of two records of the caller, which are held by reference and so must
 * outlive the dialog. The check boxes travel through DoDataExchange, but the two sliders do not:
 * LoadFrom sets them and OnOK reads them back. The members change with each load, even if the
 * learner then cancels, so they count as the answer only after IDOK.
 */
#include "shell/dialogs/PlaybackSettingsDlg.h"

#include "platform/dialog/DataExchange.h"
#include "platform/shell/ShellService.h"
#include "platform/window/WndMessageMap.h"
#include "shell/KestrelApp.h"
#include "shell/resource.h"

namespace {
constexpr int kSpacingMin = 1;
constexpr int kSpacingMax = 100;
// Slow-speed positions are the factor plus 100, so 30 to 90 stand for factors of -70 to -10.
constexpr int kSlowMin = 30;
constexpr int kSlowMax = 90;
constexpr int kPage = 10;
}  // namespace

BEGIN_MESSAGE_MAP(PlaybackSettingsDlg, CDialog)
ON_COMMAND(IDC_PLAYBACK_LOAD_DEFAULTS, OnLoadDefaults)
ON_COMMAND(IDC_PLAYBACK_LOAD_CURRENT, OnLoadCurrent)
ON_COMMAND(ID_HELP_INDEX, OnHelp)
ON_COMMAND(IDC_PLAYBACK_UNUSED, OnUnusedBox)
ON_COMMAND(IDC_PLAYBACK_GAME_SOUNDS, OnGameSoundsBox)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

PlaybackSettingsDlg::PlaybackSettingsDlg(const LearnerPreferences& defaults, const LearnerPreferences& current,
                                         CWnd* parent)
    : CDialog(IDD_PLAYBACK_SETTINGS, parent), mDefaults(defaults), mCurrent(current)
{
}

void PlaybackSettingsDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_PLAYBACK_UNUSED, mUnused);
    DDX_Check(dx, IDC_PLAYBACK_GAME_SOUNDS, mGameSounds);
    DDX_Check(dx, IDC_PLAYBACK_PLAY_CORRECT, mPlayWhenCorrect);
    DDX_Check(dx, IDC_PLAYBACK_SAVE_DEFAULTS, mSaveAsDefaults);
}

BOOL PlaybackSettingsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Both ranges must be set before LoadFrom, because a scroll position is held to the range in
    // force when it is set.
    if (CWnd* spacing = GetDlgItem(IDC_PLAYBACK_WORD_SPACING))
        spacing->SetScrollRange(SB_CTL, kSpacingMin, kSpacingMax, TRUE);
    if (CWnd* slow = GetDlgItem(IDC_PLAYBACK_SLOW_SPEED))
        slow->SetScrollRange(SB_CTL, kSlowMin, kSlowMax, TRUE);
    LoadFrom(mCurrent);
    mInitialised = true;
    return TRUE;
}

void PlaybackSettingsDlg::LoadFrom(const LearnerPreferences& record)
{
    mUnused = 0;
    mGameSounds = record.mGameSounds;
    mPlayWhenCorrect = record.mPlayWhenCorrect;
    mSaveAsDefaults = 0;
    mWordSpacing = record.mWordSpacing;
    // A factor of -40 gives position 60, and GetSlowFactor turns 60 back into -40.
    mSlowPosition = record.mSlowFactor + 100;
    if (CWnd* spacing = GetDlgItem(IDC_PLAYBACK_WORD_SPACING))
        spacing->SetScrollPos(SB_CTL, mWordSpacing, TRUE);
    if (CWnd* slow = GetDlgItem(IDC_PLAYBACK_SLOW_SPEED))
        slow->SetScrollPos(SB_CTL, mSlowPosition, TRUE);
    UpdateData(FALSE);
}

int PlaybackSettingsDlg::SliderPosition(int id) const
{
    CWnd* slider = GetDlgItem(id);
    return slider ? slider->GetScrollPos(SB_CTL) : 0;
}

void PlaybackSettingsDlg::OnLoadDefaults() { LoadFrom(mDefaults); }

void PlaybackSettingsDlg::OnLoadCurrent() { LoadFrom(mCurrent); }

// The boxes check themselves.
void PlaybackSettingsDlg::OnUnusedBox() {}

void PlaybackSettingsDlg::OnGameSoundsBox() {}

void PlaybackSettingsDlg::OnHelp()
{
    if (CKestrelApp* app = GetKestrelApp())
        app->OpenHelpFile(kHelpContext, HELP_CONTEXT);
}

void PlaybackSettingsDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    if (bar) {
        int p = bar->GetScrollPos(SB_CTL);
        switch (static_cast<int>(code)) {
        case SB_LINELEFT: --p; break;
        case SB_LINERIGHT: ++p; break;
        case SB_PAGELEFT: p -= kPage; break;
        case SB_PAGERIGHT: p += kPage; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: p = static_cast<int>(pos); break;
        case SB_LEFT: p = 0; break;
        case SB_RIGHT: p = kSpacingMax; break;
        default: break;
        }
        // These limits are those of the spacing slider, but both sliders come through here. Page
        // right at 85 on the slow slider asks for 95, and the control holds it at 90.
        if (p <= 0)
            p = 1;
        if (p > kSpacingMax)
            p = kSpacingMax;
        // The control keeps the position within its own range.
        bar->SetScrollPos(SB_CTL, p, TRUE);
    }
    CDialog::OnHScroll(code, pos, bar);
}

void PlaybackSettingsDlg::OnOK()
{
    // If the exchange fails, the dialog stays open and the slider members keep their loaded
    // values.
    if (!UpdateData(TRUE))
        return;
    mWordSpacing = SliderPosition(IDC_PLAYBACK_WORD_SPACING);
    mSlowPosition = SliderPosition(IDC_PLAYBACK_SLOW_SPEED);
    EndDialog(IDOK);
}
