// What the edit control and its layout tools use of the text-input services: accent cycling, the
// Unicode clipboard and the floating on-screen keyboard. The services proper (keyboards, layouts,
// the clipboard data object, ui/keyboard/InputServices.h) install themselves while the floating
// keyboard exists; until then a built-in stand-in answers: no accent variants, an in-process
// clipboard, and a keyboard that has no pending text of its own (the character typed is the
// text). Tests install their own services.
#pragma once

#include "foundation/UnicodeString.h"
#include "platform/windef.h"

#include <cstdint>
#include <string>

class CWnd;

class TextInputServices {
public:
    // ---- Accent cycling ----
    // While cycling is marked as in progress, ResetAccentCycle does nothing.
    virtual void SetAccentCycling(bool inProgress) = 0;
    virtual void ResetAccentCycle() = 0;
    // The next accent variant of `cluster` in `direction` (1 or 2) for the scripts; empty when
    // there is none.
    virtual void CycleAccent(const UnicodeString& cluster, int direction, uint32_t scriptFlags,
                             UnicodeString& variant) = 0;

    // ---- Clipboard ----
    virtual bool ClipboardHasText() = 0;
    virtual void GetUnicodeFromClipboard(UnicodeString& out) = 0;
    // The text and its 8-bit form; false when the clipboard did not take them.
    virtual bool PutUnicodeOnClipboard(const UnicodeString& text, const std::string& bytes) = 0;

    // ---- The floating keyboard ----
    virtual void AttachEditToKeyboard(CWnd* edit) = 0;
    virtual void DetachEditFromKeyboard(CWnd* edit) = 0;
    virtual void ShowKeyboardFor(CWnd* edit) = 0;
    virtual void HideKeyboardFor(CWnd* edit) = 0;
    // The keyboard's window, or null; the edit keeps the keyboard up when the focus goes there.
    virtual CWnd* GetKeyboardWindow() = 0;
    // A key the edit does not handle itself (message 0x25f3 to the keyboard picture): the
    // keyboard turns it into pending text and answers with WM_CHAR to the edit.
    virtual void SendKeyToKeyboard(CWnd* edit, UINT message, UINT key, LPARAM flags) = 0;
    // The keyboard's pending text for the character just received; deadMarkPending is set when
    // the text is empty because a dead mark waits for its letter.
    virtual void TakePendingText(UINT character, UnicodeString& text, bool& deadMarkPending) = 0;
    virtual void ToggleKeyboardLanguage() = 0;
    virtual uint32_t GetCurrentKeyboardScript() = 0;

protected:
    ~TextInputServices() = default;
};

// The services in force: the installed ones, else the built-in stand-in.
TextInputServices& GetTextInputServices();
// Null puts the stand-in back.
void SetTextInputServices(TextInputServices* services);
