/*
 * Connects lesson panels to the window that owns them and sends text settings to their child
 * windows. CreatePanelWindow records the owner, which from then on receives the panel's keys, hint
 * commands and tip messages; without an owner these are dropped. If the owner is also a
 * LessonPanelHost, the panel uses its fold flags, otherwise its own. The font helpers are
 * independent of this and skip targets that are null or have no window.
 */
#include "screens/LessonPanelSupport.h"

#include "foundation/ScriptTable.h"
#include "messages/ExerciseMessages.h"
#include "platform/window/WndClass.h"
#include "screens/HelpWndToggle.h"
#include "shell/resource.h"
#include "ui/DisplayMessages.h"
#include "ui/controls/ButtonMessages.h"

void PanelHostAccess::SetOwner(CWnd* owner) { mHost = dynamic_cast<LessonPanelHost*>(owner); }

uint8_t* PanelHostAccess::FoldFlags()
{
    if (mHost)
        if (uint8_t* flags = mHost->GetFoldFlags())
            return flags;
    return mOwnFlags.data();
}

namespace panelfonts {

void SetTextFont(CWnd* source, std::initializer_list<CWnd*> targets, int pointSize, const std::string& faceName)
{
    LOGFONT font;
    // The source's font serves as the pattern, so attributes other than size and typeface carry
    // over.
    if (source && source->GetSafeHwnd())
        source->SendMessage(WM_DISPLAY_GET_LOGFONT, 1, reinterpret_cast<LPARAM>(&font));
    // The height here is in tenths of a point, so 12 points become 120.
    font.lfHeight = pointSize * 10;
    SetLogFontFace(font, faceName);
    for (CWnd* target : targets)
        if (target && target->GetSafeHwnd())
            target->SendMessage(WM_DISPLAY_SET_LOGFONT, kAllScripts, reinterpret_cast<LPARAM>(&font));
}

void SetScriptFontSize(std::initializer_list<CWnd*> targets, int pointSize, uint32_t scriptMask)
{
    for (CWnd* target : targets)
        if (target && target->GetSafeHwnd())
            target->SendMessage(WM_DISPLAY_SET_FONT_SIZE, static_cast<WPARAM>(pointSize), scriptMask);
}

void SetShowStress(std::initializer_list<CWnd*> targets, int flag)
{
    for (CWnd* target : targets)
        if (target && target->GetSafeHwnd())
            target->SendMessage(WM_DISPLAY_SHOW_STRESS, static_cast<WPARAM>(flag & 0xFF), 0);
}

}  // namespace panelfonts

// ---- LessonPanelWnd ----

IMPLEMENT_DYNAMIC(LessonPanelWnd, CQVWnd)

BEGIN_MESSAGE_MAP(LessonPanelWnd, CQVWnd)
ON_COMMAND(ID_CLOSE_HINT_POPUP, OnHideHint)
ON_COMMAND(ID_HIDE_TIP, OnHideHint)
ON_COMMAND(ID_CONTROL_CLICKED, OnHideHint)
ON_MESSAGE(WM_SHOW_TIP, OnShowTip)
ON_MESSAGE(WM_TIP_BUTTON_ENTERED, OnTipButtonEntered)
END_MESSAGE_MAP()

BOOL LessonPanelWnd::CreatePanelWindow(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                                       const RECT& rect, CWnd* parent, UINT id)
{
    // The owner is set before CreateEx because messages can already arrive while the window is
    // being created.
    mOwner = parent;
    mHost.SetOwner(parent);
    const char* windowClass = className ? className : AfxRegisterWndClass(0);
    if (!CreateEx(exStyle, windowClass, windowName, style | WS_CHILD, rect, parent ? parent->m_hWnd : HWND(), id))
        return FALSE;
    *GetRect() = rect;
    if (CreateChildren())
        return TRUE;
    // Reached when a child could not be made: those already created go first, then the panel
    // itself, so a failed call leaves no window behind.
    DestroyChildren();
    DestroyWindow();
    return FALSE;
}

bool LessonPanelWnd::TogglePart(HelpWndToggle& label, CWnd* pane)
{
    label.Toggle();
    label.Invalidate(TRUE);
    // The label holds the open state, and the pane, if there is one, follows it.
    const bool open = label.IsOpen();
    if (pane)
        pane->ShowWindow(open ? SW_SHOW : SW_HIDE);
    return open;
}

void LessonPanelWnd::OnKeyDown(UINT key, UINT repeatCount, UINT flags)
{
    // Rebuilds the WM_KEYDOWN parameter with the flags in the high word and the repeat count in
    // the low word.
    if (mOwner)
        mOwner->SendMessage(WM_KEYDOWN, key, static_cast<LPARAM>((static_cast<uint32_t>(flags) << 16) | repeatCount));
}

void LessonPanelWnd::SendOwnerCommand(UINT command)
{
    if (mOwner)
        mOwner->SendMessage(WM_COMMAND, command, 0);
}

void LessonPanelWnd::OnHideHint() { SendOwnerCommand(ID_CLOSE_HINT_POPUP); }

LRESULT LessonPanelWnd::OnShowTip(WPARAM wParam, LPARAM lParam)
{
    return mOwner ? mOwner->SendMessage(WM_SHOW_TIP, TipWParam(wParam), lParam) : 0;
}

LRESULT LessonPanelWnd::OnTipButtonEntered(WPARAM, LPARAM lParam)
{
    return mOwner ? mOwner->SendMessage(WM_TIP_BUTTON_ENTERED, 0, lParam) : 0;
}
