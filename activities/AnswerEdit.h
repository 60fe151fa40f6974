// The edit in which the learner types a dictation answer. It can be locked while the exercise must
// take no input: then it takes no character and no key at all, and reports nothing. Unlocked, the
// Return key inserts nothing and, when released, has the owner check the answer (WM_COMMAND 202);
// the Ctrl key going down and up is reported to the main window (WM_EDIT_CONTROL_KEY_STATE, lParam
// 1 and 0). The on-screen keyboard's Ret key (a typed line break) checks the answer as the Return
// key does. Everything else is the Unicode edit's own behaviour.
#pragma once

#include "ui/UnicodeEdit.h"

class AnswerEdit : public UnicodeEdit {
    DECLARE_DYNAMIC(AnswerEdit)

public:
    explicit AnswerEdit(const DefaultConversionList* conversions = nullptr);

    void SetLocked(bool locked) { mLocked = locked; }
    bool IsLocked() const { return mLocked; }

    // While locked, and for Return, key presses skip the edit's shortcut characters (Ctrl+V and
    // the like), so that they reach the key handlers below.
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeatCount, UINT flags) override;
    void OnChar(UINT character, UINT repeatCount, UINT flags);

protected:
    bool TakeTypedLineBreak() override;
    DECLARE_MESSAGE_MAP()

private:
    // WM_COMMAND 202 to the owner: check the answer.
    void AskForCheck();
    // WM_EDIT_CONTROL_KEY_STATE to the main window; false when this window went meanwhile.
    bool ReportControlKey(LPARAM down);

    bool mLocked = false;
};
