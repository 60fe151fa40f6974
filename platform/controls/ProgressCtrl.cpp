/*
 * Holds a position between two bounds and answers the PBM_* messages that read or change it. The
 * set, delta and step handlers each work out a target and hand it to MoveTo, which clamps it,
 * reports a change and gives back the old position as the message's answer. The range handlers
 * replace the bounds first and then run the current position through MoveTo, so it ends up inside
 * the new range.
 */
#include "platform/controls/ProgressCtrl.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CProgressCtrl, platform::ControlWnd)

BEGIN_MESSAGE_MAP(CProgressCtrl, platform::ControlWnd)
ON_MESSAGE(PBM_SETRANGE, OnSetRange)
ON_MESSAGE(PBM_SETRANGE32, OnSetRange32)
ON_MESSAGE(PBM_GETRANGE, OnGetRange)
ON_MESSAGE(PBM_SETPOS, OnSetPos)
ON_MESSAGE(PBM_GETPOS, OnGetPos)
ON_MESSAGE(PBM_DELTAPOS, OnDeltaPos)
ON_MESSAGE(PBM_SETSTEP, OnSetStep)
ON_MESSAGE(PBM_STEPIT, OnStepIt)
END_MESSAGE_MAP()

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, kProgressClass, "", style | WS_CHILD, rect, parent ? parent->m_hWnd : HWND(), id);
}

int CProgressCtrl::MoveTo(int pos)
{
    const int previous = mPos;
    // The bounds are put in order first because std::clamp is undefined when low exceeds high; a
    // range of 100 to 0 clamps like 0 to 100.
    mPos = std::clamp(pos, std::min(mLow, mHigh), std::max(mLow, mHigh));
    if (mPos != previous)
        StateChanged();
    return previous;
}

void CProgressCtrl::AdoptState(ControlWnd& previous)
{
    if (auto* other = dynamic_cast<CProgressCtrl*>(&previous)) {
        mLow = other->mLow;
        mHigh = other->mHigh;
        mPos = other->mPos;
        mStep = other->mStep;
    }
}

LRESULT CProgressCtrl::OnSetRange(WPARAM, LPARAM lParam)
{
    // The old range is answered as two 16-bit words, so a bound of 70000 comes back as 4464.
    const LRESULT previous = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(mLow), static_cast<WORD>(mHigh)));
    mLow = LOWORD(static_cast<uintptr_t>(lParam));
    mHigh = HIWORD(static_cast<uintptr_t>(lParam));
    MoveTo(mPos);
    // Needed even when MoveTo found nothing to move, since the same position stands for another
    // share of the new range.
    StateChanged();
    return previous;
}

LRESULT CProgressCtrl::OnSetRange32(WPARAM wParam, LPARAM lParam)
{
    const LRESULT previous = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(mLow), static_cast<WORD>(mHigh)));
    mLow = static_cast<int>(static_cast<intptr_t>(wParam));
    mHigh = static_cast<int>(lParam);
    MoveTo(mPos);
    StateChanged();
    return previous;
}

LRESULT CProgressCtrl::OnGetRange(WPARAM wParam, LPARAM lParam)
{
    if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) {
        range->iLow = mLow;
        range->iHigh = mHigh;
    }
    return wParam ? mLow : mHigh;
}

LRESULT CProgressCtrl::OnSetPos(WPARAM wParam, LPARAM)
{
    return MoveTo(static_cast<int>(static_cast<intptr_t>(wParam)));
}

LRESULT CProgressCtrl::OnGetPos(WPARAM, LPARAM) { return mPos; }

LRESULT CProgressCtrl::OnDeltaPos(WPARAM wParam, LPARAM)
{
    return MoveTo(mPos + static_cast<int>(static_cast<intptr_t>(wParam)));
}

LRESULT CProgressCtrl::OnSetStep(WPARAM wParam, LPARAM)
{
    const int previous = mStep;
    mStep = static_cast<int>(static_cast<intptr_t>(wParam));
    return previous;
}

LRESULT CProgressCtrl::OnStepIt(WPARAM, LPARAM)
{
    int next = mPos + mStep;
    // With range 0 to 100, position 95 and step 10, next is 105 and becomes 5. A negative step
    // does not go round; MoveTo stops it at the lower bound.
    if (next > mHigh)
        next = mLow + (next - mHigh);  // past the end it starts again
    return MoveTo(next);
}
