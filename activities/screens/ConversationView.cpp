// The conversation practice screen: starting "ConPrac.dll" when the screen becomes current, ending
// it when the learner leaves, and passing the frame's messages to the practice window. Without a
// module that starts, the screen says so under the tab bar.
#include "activities/screens/ConversationView.h"

#include "QVData/QVDoc.h"
#include "foundation/AppGlobals.h"
#include "platform/font/CFont.h"
#include "platform/font/LogFont.h"
#include "platform/gdi/DC.h"
#include "shell/FrameServices.h"
#include "shell/ResourceText.h"
#include "shell/resource.h"
#include "messages/SoundMessages.h"

#include <new>

// Carries one visit to the practice from ActivateScreen to DeactivateScreen or OnLeave.
// ActivateScreen takes over the shared windows and calls StartModule, which loads the module,
// fills the host record and runs New, Create and Show; a failed step ends in ShowUnavailable, and
// OnDraw then paints the message. mPracticeWindow points at the module's own window object, so
// messages to it are guarded by HasPracticeWindow. Both ways out close the module before the title
// goes back to mReturnItem.
IMPLEMENT_DYNCREATE(ConversationView, DllCommunicationView)

BEGIN_MESSAGE_MAP(ConversationView, DllCommunicationView)
ON_WM_SETFOCUS()
ON_COMMAND(activity_host::ID_LEAVE_CONVERSATION, OnLeave)
ON_COMMAND(ID_LESSON_STOP_ACTIVITY, OnStopActivityCommand)
ON_MESSAGE(WM_APP_ACTIVATED, OnAppActivated)
ON_MESSAGE(WM_APP_DEACTIVATED, OnAppDeactivated)
ON_MESSAGE(activity_host::WM_SET_TAB_BAR_VISIBLE, OnSetTabBarVisible)
END_MESSAGE_MAP()

namespace {

// The layout the sound window takes while the practice runs, and its mode after.
constexpr LPARAM kPracticeSoundLayout = 4;
constexpr WPARAM kSoundModeAfterPractice = 1;
// The message of a screen without its module: below the tab bar, clear of the edges.
constexpr int kUnavailableMargin = 40;
constexpr int kUnavailableFontHeight = 20;

}  // namespace

ConversationView::ConversationView()
{
    // The base constructor has zeroed the record, so these values must be written after it.
    // mFirstStart stays 1 until StartModule has once run through to its end.
    HostRecord().mFirstStart = 1;
    HostRecord().mModuleFlag = 1;
}

ConversationView::~ConversationView()
{
    // Inside a destructor this calls the override of this class. If the window is already gone the
    // base part returns early, and the base destructor then runs Del and unloads.
    CloseActivity();
    FreeRequestedDialog();
}

void ConversationView::SetRequestedDialog(const char16_t* name)
{
    // The copy is made before the old name is freed: a failed allocation leaves the old name in
    // place, and a pointer from GetRequestedDialog can be passed back in.
    BSTR copy = nullptr;
    if (name) {
        copy = SysAllocString(name);
        if (!copy)
            throw std::bad_alloc();
    }
    FreeRequestedDialog();
    mRequestedDialog = copy;
}

void ConversationView::SetRequestedDialog(const std::u16string* name)
{
    SetRequestedDialog(name ? name->c_str() : nullptr);
}

void ConversationView::FreeRequestedDialog()
{
    // SysFreeString accepts null, and clearing the pointer makes a second call harmless.
    SysFreeString(mRequestedDialog);
    mRequestedDialog = nullptr;
}

void ConversationView::PostPositionChanged()
{
    if (HasPracticeWindow())
        mPracticeWindow->PostMessage(activity_host::WM_POSITION_CHANGED);
}

bool ConversationView::HasPracticeWindow() const
{
    // A set pointer is not enough, because the module's window can be destroyed while the pointer
    // is still held. OnSetFocus relies on telling these two states apart.
    return mPracticeWindow && ::IsWindow(mPracticeWindow->GetSafeHwnd());
}

// ---- Start and end ----

void ConversationView::ActivateScreen()
{
    HideVideoArea();
    HideStoryWindows();
    TakeStoryWindows();
    // The tab bar stays hidden until SetTabBarVisible brings it back, at the module's request or
    // from ShowUnavailable.
    if (CWnd* tabs = SharedWindows().tabBar; tabs && tabs->GetSafeHwnd())
        tabs->ShowWindow(SW_HIDE);
    ShowWindow(SW_SHOW);
    Invalidate(TRUE);
    BeginWaitCursor();
    StartModule();
    EndWaitCursor();
}

void ConversationView::StartModule()
{
    RECT rect{};
    GetClientRect(&rect);
    rect.top = kTabBarHeight;
    if (const HWND sound = SharedWindows().soundWindow)
        ::SendMessage(sound, WM_SOUNDWINDOW_SET_LAYOUT, 0, kPracticeSoundLayout);
    const bool loaded = LoadActivityModule(GetAppDirectory() + kModuleFile);
    // Runs before the load result is looked at, so the record is filled even when no module was
    // loaded.
    QVDoc* document = FillHostRecord();
    if (!loaded) {
        // No usable module: nothing is left loaded.
        UnloadActivityModule();
        ShowUnavailable();
        return;
    }
    // Taken before New runs module code, since the practice may move the title; -1 when no title
    // is open.
    mReturnItem = TitleCurrentItem();
    bool made = false;
    mPracticeWindow = CallNew(document, made);
    // Two failures meet here: New was missing or threw, or it returned without a window. The
    // module is loaded by now, so CloseActivity is used, which runs Del before unloading.
    if (!made || !mPracticeWindow) {
        CloseActivity();
        ShowUnavailable();
        return;
    }
    // New ran module code that may have changed the cursor; this puts the hourglass back until
    // ActivateScreen ends it.
    RestoreWaitCursor();
    if (!CallCreate(kWindowName, rect) || !CallShow(mRequestedDialog)) {
        CloseActivity();
        ShowUnavailable();
        return;
    }
    if (HasPracticeWindow())
        mPracticeWindow->UpdateWindow();
    // The help waits for a timer, so it comes after this start has returned to the message loop.
    SetTimer(kHelpTimer, 100);
    HostRecord().mFirstStart = 0;
}

void ConversationView::ShowUnavailable()
{
    mUnavailable = true;
    SetTabBarVisible(true, 0);
    Invalidate(TRUE);
}

void ConversationView::DeactivateScreen(int nextViewId)
{
    // Cleared so that the next visit does not paint the message of a failed earlier start.
    mUnavailable = false;
    TakeVideoWindows();
    CloseActivity();
    ReturnToItem();
    RestoreSoundWindow();
    FreeRequestedDialog();
}

void ConversationView::CloseActivity()
{
    // The base may only arm its retry timer while the video player is busy. The pointer is dropped
    // either way, so the practice window gets no more messages, and the retry comes back through
    // this override.
    DllCommunicationView::CloseActivity();
    mPracticeWindow = nullptr;
}

void ConversationView::ReturnToItem()
{
    // A practice started at item 12 that moved the title to item 40 sends item 12; if the title
    // still stands at 12, or none is open, nothing is sent.
    const int current = TitleCurrentItem();
    if (current < 0 || mReturnItem == current)
        return;
    SendGotoItem(mReturnItem);
}

void ConversationView::RestoreSoundWindow()
{
    const HWND sound = SharedWindows().soundWindow;
    if (!sound)
        return;
    ::SendMessage(sound, WM_SOUNDWINDOW_SET_MODE, kSoundModeAfterPractice, 0);
    ::SendMessage(sound, WM_SOUNDWINDOW_LEAVE_VIEW_C, 0, 0);
    ::SendMessage(sound, WM_SOUNDWINDOW_LEAVE_VIEW_B, 0, 0);
    ::SendMessage(sound, WM_SOUNDWINDOW_LEAVE_VIEW_A, 0, 0);
    ::SendMessage(sound, WM_SOUNDWINDOW_SET_LAYOUT, 0, 0);
}

// ---- Operations the frame and the module call ----

int ConversationView::SetTabBarVisible(bool show, LPARAM extra)
{
    RECT rect{};
    GetClientRect(&rect);
    // In a client area 600 pixels high the practice window gets 574 pixels below the tab bar, or
    // all 600 without it.
    rect.top = show ? kTabBarHeight : 0;
    if (CWnd* tabs = SharedWindows().tabBar; tabs && tabs->GetSafeHwnd())
        tabs->ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (HasPracticeWindow())
        mPracticeWindow->MoveWindow(rect);
    return 1;
}

void ConversationView::StopActivity()
{
    if (HasPracticeWindow())
        mPracticeWindow->PostMessage(activity_host::WM_STOP_ACTIVITY);
}

void ConversationView::ShowHelpPopup(bool automatic)
{
    if (HasPracticeWindow())
        mPracticeWindow->SendMessage(activity_host::WM_MODULE_HELP_POPUP, automatic ? 1 : 0);
}

// The practice module holds the introduction.
bool ConversationView::HasHelpPopup() const { return HasPracticeWindow(); }

void ConversationView::OnTimer(UINT_PTR id)
{
    // The base kills the timer first, so a help popup that runs its own message loop is not opened
    // again by the next tick.
    DllCommunicationView::OnTimer(id);
    if (id == kHelpTimer)
        ShowHelpPopup(true);
}

void ConversationView::OnDraw(CDC* dc)
{
    PaintBackground(dc);
    if (mUnavailable) {
        RECT room{};
        GetClientRect(&room);
        room.top += kTabBarHeight + kUnavailableMargin;
        room.left += kUnavailableMargin;
        room.right -= kUnavailableMargin;
        LOGFONT face;
        face.lfHeight = kUnavailableFontHeight;
        face.lfWeight = FW_BOLD;
        SetLogFontFace(face, "Arial");
        CFont font;
        font.CreateFontIndirect(&face);
        CFont* previous = dc->SelectObject(&font);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(0);
        dc->DrawText(ResourceText(IDS_CONVERSATION_NOT_INSTALLED), &room, DT_CENTER | DT_WORDBREAK);
        // The old font goes back before the local CFont is destroyed, as a font must not be
        // deleted while selected.
        dc->SelectObject(previous);
    }
    if (CWnd* tabs = SharedWindows().tabBar; tabs && tabs->GetSafeHwnd() && tabs->IsWindowVisible())
        tabs->Invalidate(TRUE);
}

// ---- Messages ----

void ConversationView::OnSetFocus(CWnd* oldWnd)
{
    // A living practice window takes the focus. A pointer whose window is gone means the practice
    // has ended by itself, which counts as leaving. With no pointer the screen keeps the focus in
    // the ordinary way.
    if (HasPracticeWindow()) {
        mPracticeWindow->SetFocus();
        return;
    }
    if (mPracticeWindow) {
        OnLeave();
        return;
    }
    DllCommunicationView::OnSetFocus(oldWnd);
}

void ConversationView::OnLeave()
{
    TakeVideoWindows();
    CloseActivity();
    ReturnToItem();
    ReturnToPreviousView();
}

void ConversationView::OnStopActivityCommand() { StopActivity(); }

LRESULT ConversationView::OnAppActivated(WPARAM wParam, LPARAM lParam)
{
    if (HasPracticeWindow())
        mPracticeWindow->SendMessage(activity_host::WM_MODULE_APP_ACTIVATED);
    return 1;
}

LRESULT ConversationView::OnAppDeactivated(WPARAM wParam, LPARAM lParam)
{
    if (HasPracticeWindow())
        mPracticeWindow->SendMessage(WM_APP_DEACTIVATED);
    return 1;
}

LRESULT ConversationView::OnSetTabBarVisible(WPARAM wParam, LPARAM lParam)
{
    return SetTabBarVisible(wParam != 0, lParam);
}
