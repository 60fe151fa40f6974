/*
 * Shows the pop-up tips of controls and runs the hint-of-the-day dialog on behalf of the main
 * frame, which it reaches through mHost. A control first becomes the tip owner through
 * OnHintOwner; only then does OnShowTip measure, place and show the shared tip window, until a
 * hide, a close or a new owner takes it away. The dialog lives in mHints from a successful
 * ShowHintOfTheDay until CloseHints. Its state must be written to the main ini settings before
 * that, because WriteHintState reads it from mHints.
 */
#include "shell/TipsAndHints.h"

#include "foundation/AppGlobals.h"
#include "foundation/DefaultConversionList.h"
#include "foundation/ResourceLanguage.h"
#include "foundation/ScriptConversion.h"
#include "messages/GraphMessages.h"
#include "platform/window/CmdUI.h"
#include "platform/window/WindowPos.h"
#include "shell/Hints.h"
#include "shell/ResourceText.h"
#include "shell/ScreenView.h"
#include "shell/TabWindow.h"
#include "shell/dialogs/HintsDlg.h"
#include "shell/resource.h"
#include "ui/FontManager.h"
#include "ui/controls/ButtonMessages.h"
#include "ui/controls/HintWnd.h"

BEGIN_MESSAGE_MAP(TipsAndHints, FrameCommandTarget)
ON_MESSAGE(WM_TIP_BUTTON_ENTERED, OnHintOwner)
ON_MESSAGE(WM_HINT_OWNER, OnHintOwner)
ON_MESSAGE(WM_SHOW_TIP, OnShowTip)
ON_MESSAGE(WM_SHOW_TIP_B, OnShowTip)
ON_COMMAND(ID_HIDE_TIP, OnHideTip)
ON_COMMAND(ID_CLOSE_HINT, OnCloseHintCommand)
ON_COMMAND(ID_CLOSE_HINT_B, OnCloseHintCommand)
ON_MESSAGE(WM_CLOSE_HINT, OnCloseHintMessage)
ON_MESSAGE(WM_CLOSE_HINT_B, OnCloseHintMessage)
ON_COMMAND(ID_LESSON_TOOLS, OnToggleHints)
ON_UPDATE_COMMAND_UI(ID_LESSON_TOOLS, OnUpdateToggleHints)
ON_MESSAGE(WM_HINTS_CLOSED, OnHintsClosed)
ON_MESSAGE(WM_HINTS_PUMP, OnHintsPump)
ON_COMMAND(ID_SHOW_HINT_OF_THE_DAY, OnShowHintCommand)
ON_UPDATE_COMMAND_UI(ID_SHOW_HINT_OF_THE_DAY, OnUpdateShowHintCommand)
END_MESSAGE_MAP()

TipsAndHints::TipsAndHints(TipsAndHintsHost& host) : mHost(host) {}

// Defaulted here, where CHintWnd and Hints are complete types, as deleting them requires.
TipsAndHints::~TipsAndHints() = default;

// ---- The tip window ----

CRect TipsAndHints::PlaceTip(const CRect& owner, const CRect& frame, CSize text)
{
    const int width = text.cx + 8;
    const int height = text.cy + 2;
    // The tip starts at the owner's middle and is pushed left to stay 10 pixels inside the frame.
    // An owner from 100 to 140 with text 60 wide gives x = 120 and width 68; a frame ending at 180
    // moves x to 102.
    int x = owner.left + owner.Width() / 2;
    if (x > frame.right - width - 10)
        x = frame.right - width - 10;
    int y = owner.bottom + 2;
    // With no room below, the tip goes above the owner, leaving a gap of 4. For an owner from 20
    // to 50, text 14 high and a frame bottom of 60, 52 + 16 exceeds 50, so y becomes 20 - 16 - 4 =
    // 0.
    if (y + height > frame.bottom - 10)
        y = owner.top - height - 4;
    return CRect(x, y, x + width, y + height);
}

void TipsAndHints::CreateHintWindow()
{
    // Without a font manager the font stays null, and the window is created with that.
    CFont* font = nullptr;
    if (FontManager* fonts = GetFontManager())
        fonts->GetStyleFont(108, font);
    mHintWnd = std::make_unique<CHintWnd>(mHost.FrameWindow(), font, font);
    mHintWnd->SetTopMargin(GetResourceLayoutInfo().Int(ResourceLayoutInfo::kHintWindowValue));
}

void TipsAndHints::TakeHintOwner(HWND owner)
{
    // Only a change of owner hides the tip and notifies the old one; the same owner announcing
    // itself again merely re-enables tips. IsWindow guards against an owner destroyed in the
    // meantime.
    if (owner != mHintOwner) {
        mHintHiddenByCommand = false;
        if (mHintOwner && IsWindow(mHintOwner))
            ::SendMessage(mHintOwner, WM_HINT_OWNER_LOST, 0, 0);
        if (mHintWnd && mHintWnd->GetSafeHwnd())
            mHintWnd->ShowWindow(SW_HIDE);
        mHintShown = false;
    }
    mHintOwner = owner;
    mHintEnabled = true;
}

LRESULT TipsAndHints::OnHintOwner(WPARAM, LPARAM lParam)
{
    TakeHintOwner(HWND{static_cast<uint32_t>(lParam)});
    return 1;
}

LRESULT TipsAndHints::OnShowTip(WPARAM wParam, LPARAM lParam)
{
    // A positive wParam is a string id; otherwise lParam points to the text, which is copied
    // before use. The answer is 1 whether or not a tip appears.
    const int id = static_cast<int>(wParam);
    if (!mHintWnd || !mHintOwner || !IsWindow(mHintOwner) || !mHintEnabled || !mHintsOn)
        return 1;
    if ((id == 0 && lParam == 0) || mHost.IsPlaybackBusy())
        return 1;
    const std::string text = id > 0 ? ResourceText(static_cast<UINT>(id)) : reinterpret_cast<const char*>(lParam);
    if (text.empty())
        return 1;
    const CSize size = mHintWnd->MeasureText(text, GetResourceLanguageId());
    CRect owner;
    ::GetWindowRect(mHintOwner, &owner);
    CRect frame;
    mHost.FrameWindow()->GetWindowRect(&frame);
    const CRect place = PlaceTip(owner, frame, size);
    // SWP_NOACTIVATE leaves activation where it is, so a tip does not interrupt typing. The
    // Invalidate after it is needed when the window is already showing another text.
    mHintWnd->SetWindowPos(&CWnd::wndTopMost, place.left, place.top, place.Width(), place.Height(),
                           SWP_NOACTIVATE | SWP_SHOWWINDOW);
    mHintWnd->Invalidate();
    mHintShown = true;
    return 1;
}

// Hiding keeps the owner and mHintEnabled, so the same control can show a tip again without
// announcing itself, whereas CloseHint gives both up.
void TipsAndHints::OnHideTip()
{
    if (mHintWnd && mHintWnd->GetSafeHwnd())
        mHintWnd->ShowWindow(SW_HIDE);
    mHintHiddenByCommand = true;
    mHintShown = false;
}

void TipsAndHints::CloseHint()
{
    mHintHiddenByCommand = false;
    if (mHintWnd && mHintWnd->GetSafeHwnd())
        mHintWnd->ShowWindow(SW_HIDE);
    mHintShown = false;
    mHintEnabled = false;
    // The owner is told before its handle is cleared, since the handle is the only way to reach
    // it.
    if (mHintOwner && IsWindow(mHintOwner))
        ::SendMessage(mHintOwner, WM_HINT_CLOSED, 0, 0);
    mHintOwner = HWND();
}

void TipsAndHints::OnCloseHintCommand() { CloseHint(); }

LRESULT TipsAndHints::OnCloseHintMessage(WPARAM, LPARAM)
{
    CloseHint();
    return 1;
}

// Unlike CloseHint, this sends the owner no message and leaves the tip window alone.
void TipsAndHints::ForgetHintOwner()
{
    mHintOwner = HWND();
    mHintEnabled = false;
}

// ---- The hints switch ----

void TipsAndHints::OnToggleHints()
{
    // Turning the switch off makes OnShowTip refuse new tips. In the game view the current screen
    // gets the toggle as well.
    mHintsOn = !mHintsOn;
    if (ScreenView* screen = mHost.GetCurrentScreen(); screen && mHost.GetCurrentViewId() == VIEW_GAME)
        screen->OnToggleCommand();
    mHost.RestoreFocus();
}

void TipsAndHints::OnUpdateToggleHints(CCmdUI* cmdUI) { cmdUI->SetCheck(mHintsOn ? 1 : 0); }

// ---- Hint of the day ----

bool TipsAndHints::ShouldShowHint() const
{
    // Only a query: the hint appears at most once a run by this test, and not at all when ShowHint
    // is 0. ShowHintOfTheDay does not call it, so the menu command works regardless.
    if (mHintOfTheDayShown)
        return false;
    int show = 1;
    ReadMainIniInt("Hints", "ShowHint", show);
    return show != 0;
}

void TipsAndHints::ShowHintOfTheDay()
{
    // A dialog opened for the other kind of title is dropped, so the block below builds a new one
    // from the list path read now.
    if (mHints && IsSameLanguageTitle() != mHintsSameLanguage)
        CloseHints();
    if (!mHints) {
        mHintsSameLanguage = IsSameLanguageTitle();
        int show = 1;
        int next = 1;
        ReadMainIniInt("Hints", "ShowHint", show);
        ReadMainIniInt("Hints", "NextHint", next);
        std::string path;
        GetHintListPath(path);
        const ScriptConversion* conversion = FindConversionByLanguage(GetResourceLanguageId());
        const uint32_t mask = conversion ? conversion->GetScriptFlag() : 0;
        auto hints = std::make_unique<Hints>();
        bool unreadable = false;
        // A list that fails counts as this run's hint too: its message is said once.
        mHintOfTheDayShown = true;
        if (!hints->Init(next, 2, 0, 0) || !hints->Open(path, &unreadable)) {
            if (unreadable)
                mHost.ShowFrameMessage(IDS_HINTS_UNREADABLE);
            return;
        }
        // mHints is set only once the dialog is up. On any earlier return the local pointer frees
        // the list and mHints stays empty, so a later command can try again.
        if (!hints->ShowDialog(mHost.FrameWindow(), show, mask))
            return;
        mHints = std::move(hints);
    }
    mHintOfTheDayShown = true;
}

void TipsAndHints::CloseHints() { mHints.reset(); }

void TipsAndHints::Destroy()
{
    WriteHintState();
    CloseHints();
    mHintWnd.reset();
}

void TipsAndHints::WriteHintState()
{
    // Without a Hints object there is no state to read, and the stored settings stay as they are.
    if (!mHints)
        return;
    int next = 0;
    int show = 1;
    mHints->GetState(next, show);
    WriteMainIniInt("Hints", "ShowHint", show);
    WriteMainIniInt("Hints", "NextHint", next);
}

void TipsAndHints::SaveHintState()
{
    WriteHintState();
    if (TabWindow* tabBar = mHost.GetTabBar(); tabBar && tabBar->GetSafeHwnd())
        tabBar->Invalidate();
    CloseHints();
}

void TipsAndHints::PumpHintsDialog()
{
    // Passes the same message on to the dialog itself; each link is tested because the list, its
    // dialog and the dialog's window can be absent separately.
    if (mHints && mHints->GetDialog() && mHints->GetDialog()->GetSafeHwnd())
        mHints->GetDialog()->SendMessage(WM_HINTS_PUMP, 0, 0);
}

LRESULT TipsAndHints::OnHintsClosed(WPARAM, LPARAM)
{
    SaveHintState();
    return 1;
}

LRESULT TipsAndHints::OnHintsPump(WPARAM, LPARAM)
{
    PumpHintsDialog();
    return 1;
}

void TipsAndHints::OnShowHintCommand() { ShowHintOfTheDay(); }

void TipsAndHints::OnUpdateShowHintCommand(CCmdUI* cmdUI)
{
    // The command is greyed while a dialog exists, so it cannot be asked for twice.
    cmdUI->Enable(!(mHints && mHints->GetDialog()) ? TRUE : FALSE);
}
