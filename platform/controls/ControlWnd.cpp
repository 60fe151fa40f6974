/*
 * Gives a control window an optional view: creation asks the screen presence for one, text, font
 * and enable messages refresh it through StateChanged, and destruction drops it before the base
 * class handles WM_DESTROY. StateChanged does nothing when there is no view.
 */
#include "platform/controls/ControlWnd.h"

#include "platform/window/ScreenPresence.h"

namespace platform {

IMPLEMENT_DYNAMIC(ControlWnd, CWnd)

BEGIN_MESSAGE_MAP(ControlWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(WM_ENABLE, OnEnableChanged)
ON_MESSAGE(WM_SETFONT, OnSetFontMessage)
END_MESSAGE_MAP()

ControlWnd::ControlWnd() = default;

ControlWnd::~ControlWnd() = default;

void ControlWnd::Notify(WORD code)
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    ::SendMessage(parent->m_hWnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), code),
                  static_cast<LPARAM>(m_hWnd.id));
}

void ControlWnd::StateChanged()
{
    if (mView)
        mView->Refresh();
}

void ControlWnd::AdoptState(ControlWnd&) {}

void ControlWnd::TakeOverFrom(CWnd& previous)
{
    auto* control = dynamic_cast<ControlWnd*>(&previous);
    if (!control)
        return;
    // The view moves over, which leaves the replaced object without one. AdoptState comes before
    // StateChanged so that the refresh shows the adopted state.
    mView = std::move(control->mView);
    AdoptState(*control);
    StateChanged();
}

int ControlWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    mView = Presence().CreateControlView(this);
    StateChanged();
    return 0;
}

void ControlWnd::OnDestroy()
{
    mView.reset();
    CWnd::OnDestroy();
}

LRESULT ControlWnd::OnSetText(WPARAM, LPARAM)
{
    // Default handling runs first, so the view refreshes after the new text has been dealt with.
    const LRESULT result = Default();
    StateChanged();
    return result;
}

LRESULT ControlWnd::OnSetFontMessage(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    StateChanged();
    return result;
}

LRESULT ControlWnd::OnEnableChanged(WPARAM, LPARAM)
{
    StateChanged();
    return 0;
}

}  // namespace platform
