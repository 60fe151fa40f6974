/*
 * Filters the keyboard input of an answer field before the Unicode edit sees it.
 * PreTranslateMessage decides which class translates a key press, and the key and character
 * handlers then drop what the lock or the Return key rules out. Releasing Return and a typed line
 * break both end in AskForCheck.
 */
#include "activities/AnswerEdit.h"

#include "messages/ExerciseMessages.h"
#include "platform/framework/WinApp.h"

IMPLEMENT_DYNAMIC(AnswerEdit, UnicodeEdit)

BEGIN_MESSAGE_MAP(AnswerEdit, UnicodeEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

AnswerEdit::AnswerEdit(const DefaultConversionList* conversions) : UnicodeEdit(conversions) {}

BOOL AnswerEdit::PreTranslateMessage(MSG* msg)
{
    const bool skipsShortcuts = msg->message == WM_KEYDOWN && (mLocked || msg->wParam == VK_RETURN);
    // Naming the class further up passes over UnicodeEdit's own translation.
    if (skipsShortcuts)
        return UnicodeSelectStatic::PreTranslateMessage(msg);
    return UnicodeEdit::PreTranslateMessage(msg);
}

bool AnswerEdit::ReportControlKey(LPARAM down)
{
    // The send is synchronous and its handler may destroy this edit, so afterwards only the copied
    // handle is tested, no member.
    const HWND self = m_hWnd;
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_EDIT_CONTROL_KEY_STATE, 0, down);
    return IsWindow(self);
}

void AnswerEdit::OnChar(UINT character, UINT repeatCount, UINT flags)
{
    if (mLocked || character == VK_RETURN)
        return;
    UnicodeEdit::OnChar(character, repeatCount, flags);
}

void AnswerEdit::AskForCheck()
{
    if (CWnd* owner = GetOwnerView())
        owner->SendMessage(WM_COMMAND, ID_CHECK_ANSWER, 0);
}

bool AnswerEdit::TakeTypedLineBreak()
{
    AskForCheck();
    return true;
}

void AnswerEdit::OnKeyDown(UINT key, UINT repeatCount, UINT flags)
{
    if (mLocked || key == VK_RETURN)
        return;
    if (key == VK_CONTROL && !ReportControlKey(1))
        return;
    UnicodeEdit::OnKeyDown(key, repeatCount, flags);
}

void AnswerEdit::OnKeyUp(UINT key, UINT repeatCount, UINT flags)
{
    if (mLocked)
        return;
    if (key == VK_RETURN) {
        // A held Return repeats its key-down but is released once, so one press asks for one
        // check.
        AskForCheck();
        return;
    }
    if (key == VK_CONTROL && !ReportControlKey(0))
        return;
    UnicodeEdit::OnKeyUp(key, repeatCount, flags);
}
