// Subclassing: another object takes over an existing window.
#include "platform/LastError.h"
#include "platform/window/WindowTable.h"
#include "platform/window/Wnd.h"

#include <utility>

// Does nothing in CWnd. SubclassWindow calls it once the handle leads to the new object, while the
// previous one still exists.
void CWnd::TakeOverFrom(CWnd&) {}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    CWnd* previous = platform::WindowTable::Find(hwnd);
    // An object that already has a window cannot take a second one, and cannot take over from
    // itself.
    if (!previous || m_hWnd || previous == this) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    m_hWnd = hwnd;
    mId = previous->mId;
    mStyle = previous->mStyle;
    mExStyle = previous->mExStyle;
    mParent = previous->mParent;
    mOwner = previous->mOwner;
    mChildren = std::move(previous->mChildren);
    mRect = previous->mRect;
    mRestoreRect = previous->mRestoreRect;
    mLastClient = previous->mLastClient;
    mVisible = previous->mVisible;
    mEnabled = previous->mEnabled;
    mMessageOnly = previous->mMessageOnly;
    mNeedsPaint = previous->mNeedsPaint;
    mEraseOnPaint = previous->mEraseOnPaint;
    mUpdateRect = previous->mUpdateRect;
    mText = std::move(previous->mText);
    mClassName = std::move(previous->mClassName);
    for (int bar = 0; bar < 3; ++bar)
        mScroll[bar] = previous->mScroll[bar];
    mFont = previous->mFont;
    mMenuBar = previous->mMenuBar;
    // The handle stays the same and from now on leads to this object, so whoever holds it needs no
    // change.
    platform::WindowTable::Replace(hwnd, this);
    previous->m_hWnd = HWND();
    TakeOverFrom(*previous);
    if (previous->m_bAutoDelete) {
        // An object still handling a message cannot be deleted under its own running code, so it
        // is only marked for deletion later.
        if (previous->mDispatchDepth > 0)
            previous->mDeletePending = true;
        else
            delete previous;
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    // A null parent and a missing item end in the same error.
    CWnd* item = parent ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
    if (!item) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return SubclassWindow(item->m_hWnd);
}
