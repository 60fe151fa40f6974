/*
 * Answers message boxes and beeps either from a script or through the screen presence, depending
 * on one active flag. Under the script a box takes the next queued answer, or its default button
 * once the queue is empty, and is then recorded with that answer. Starting and stopping also reset
 * the dialog script, so both scripts begin and end together.
 */
#include "platform/ui/MessageBox.h"

#include "platform/ui/DialogScript.h"

#include "platform/winconst.h"
#include "platform/window/ScreenPresence.h"

#include <deque>

namespace platform {
namespace {

struct ScriptState {
    bool active = false;
    std::deque<int> answers;
    std::vector<ShownMessageBox> shown;
    std::vector<UINT> beeps;
    std::string appTitle;
};

ScriptState& TheScript()
{
    static ScriptState s;
    return s;
}

}  // namespace

std::vector<int> MessageBoxButtons(UINT type)
{
    // The mask drops the icon and default-button bits; a type not listed gets a single OK button.
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

void MessageBoxScript::Start(std::vector<int> answers)
{
    TheScript().active = true;
    TheScript().answers.assign(answers.begin(), answers.end());
    TheScript().shown.clear();
    TheScript().beeps.clear();
    DialogScript::Reset();
}

void MessageBoxScript::Stop()
{
    // The boxes and beeps recorded stay readable after stopping, until the next Start or
    // ClearRecord; the dialog and menu records are dropped by the Reset below.
    TheScript().active = false;
    TheScript().answers.clear();
    DialogScript::Reset();
}

bool MessageBoxScript::Active() { return TheScript().active; }

void MessageBoxScript::AddAnswer(int answer) { TheScript().answers.push_back(answer); }

const std::vector<ShownMessageBox>& MessageBoxScript::Shown() { return TheScript().shown; }

const std::vector<UINT>& MessageBoxScript::Beeps() { return TheScript().beeps; }

void MessageBoxScript::ClearRecord()
{
    TheScript().shown.clear();
    TheScript().beeps.clear();
}

void SetApplicationTitle(const std::string& title) { TheScript().appTitle = title; }

const std::string& ApplicationTitle() { return TheScript().appTitle; }

int DefaultMessageBoxAnswer(UINT type)
{
    const std::vector<int> ids = MessageBoxButtons(type);
    size_t index = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
    // Limits the index to the buttons the box has: MB_YESNO with MB_DEFBUTTON3 asks for index 2,
    // which becomes 1 and gives IDNO.
    return ids[std::min(index, ids.size() - 1)];
}

}  // namespace platform

int MessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    using platform::TheScript;
    const std::string t = text ? text : "";
    const std::string c = caption ? caption : "Error";
    int answer = 0;
    if (TheScript().active) {
        if (!TheScript().answers.empty()) {
            // The queued answer is returned as it is, without a check that this type of box has
            // such a button.
            answer = TheScript().answers.front();
            TheScript().answers.pop_front();
        } else {
            answer = platform::DefaultMessageBoxAnswer(type);
        }
    } else {
        answer = platform::Presence().ShowMessageBox(owner, t, c, type);
    }
    if (TheScript().active)
        TheScript().shown.push_back({t, c, type, answer, owner});
    return answer;
}

int AfxMessageBox(const char* text, UINT type, UINT)
{
    const std::string& title = platform::ApplicationTitle();
    // An empty title is passed as null, so the caption falls back to "Error" instead of being
    // blank.
    return MessageBox(HWND(), text, title.empty() ? nullptr : title.c_str(), type);
}

BOOL MessageBeep(UINT type)
{
    if (platform::TheScript().active) {
        // Under the script the beep is noted by its type and makes no sound.
        platform::TheScript().beeps.push_back(type);
        return TRUE;
    }
    platform::Presence().Beep();
    return TRUE;
}
