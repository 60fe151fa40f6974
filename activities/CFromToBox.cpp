/*
 * Turns an edit's text into a number and posts its focus changes to another window as commands.
 * They are posted, not sent, so the receiver acts only after the focus handler has returned.
 */
#include "activities/CFromToBox.h"

#include <climits>

IMPLEMENT_DYNAMIC(CFromToBox, CEdit)

BEGIN_MESSAGE_MAP(CFromToBox, CEdit)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

// The notify window is kept by handle, so that a box outliving it posts nowhere.
CFromToBox::CFromToBox(CWnd* notify) : mNotify(notify ? notify->GetSafeHwnd() : HWND()) {}

CFromToBox::~CFromToBox() { DestroyWindow(); }

int CFromToBox::ReadNumber(std::string_view text)
{
    if (text.empty())
        return 0;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 0;
        // Growth stops past INT_MAX, so no length of text overflows the long long. The loop still
        // runs on, so a letter after many digits makes the result 0.
        if (value <= INT_MAX)
            value = value * 10 + (c - '0');
    }
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

int CFromToBox::GetNumber() const { return ReadNumber(GetWindowTextString()); }

void CFromToBox::Tell(UINT command) const
{
    if (mNotify && ::IsWindow(mNotify))
        ::PostMessage(mNotify, WM_COMMAND, command, 0);
}

void CFromToBox::OnSetFocus(CWnd* oldFocus)
{
    Tell(ID_FROM_TO_BTN);
    CEdit::OnSetFocus(oldFocus);
}

void CFromToBox::OnKillFocus(CWnd* newFocus)
{
    Tell(ID_FROM_TO_FIELD_LEFT);
    CEdit::OnKillFocus(newFocus);
}
