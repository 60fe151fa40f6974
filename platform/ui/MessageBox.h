// Message boxes and beeps. A test can switch to scripted answers: every box shown is recorded
// (text, caption, type) and answered from a list, or by its default button when the list is empty.
// The same switch gives modal dialogs and common dialogs scripted answers (DialogScript.h).
#pragma once

#include "platform/windef.h"

#include <string>
#include <vector>

// Shows a modal box; a null caption gives "Error". Returns IDOK, IDCANCEL, IDRETRY, IDYES, ...
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
// The framework's box: its caption is the application title.
int AfxMessageBox(const char* text, UINT type = 0, UINT helpId = 0);
BOOL MessageBeep(UINT type);

namespace platform {

struct ShownMessageBox {
    std::string text;
    std::string caption;
    UINT type = 0;
    int answer = 0;
    HWND owner{};  // the window the box was centred on; none: the screen
};

class MessageBoxScript {
public:
    // Turns scripted answers on, with the answers to give in order.
    static void Start(std::vector<int> answers = {});
    static void Stop();
    static bool Active();
    static void AddAnswer(int answer);
    static const std::vector<ShownMessageBox>& Shown();
    static const std::vector<UINT>& Beeps();
    static void ClearRecord();
};

// The caption of AfxMessageBox.
void SetApplicationTitle(const std::string& title);
const std::string& ApplicationTitle();

// The buttons of a box of this type, in order, as their answers (IDOK, IDCANCEL, ...).
std::vector<int> MessageBoxButtons(UINT type);
// The answer a box of this type gives by default (its default button).
int DefaultMessageBoxAnswer(UINT type);

}  // namespace platform
