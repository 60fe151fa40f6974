/*
 * Holds two queues of scripted input, one for dialogs and one for popup menus, and a record of
 * what was shown for each. Tests fill the queues from the back and the dialog and menu code takes
 * from the front, so answers are used in the order they were added.
 */
#include "platform/ui/DialogScript.h"

#include "platform/controls/UserInput.h"
#include "platform/dialog/Dialog.h"

#include <deque>

namespace platform {
namespace {

struct DialogScriptState {
    std::deque<std::vector<DialogStep>> answers;
    std::vector<ShownDialog> shown;
    std::deque<UINT> menuChoices;
    std::vector<ShownMenu> shownMenus;
};

DialogScriptState& D()
{
    static DialogScriptState s;
    return s;
}

}  // namespace

void DialogScript::Add(std::vector<DialogStep> steps) { D().answers.push_back(std::move(steps)); }

void DialogScript::AddAnswer(int id)
{
    // A one-step answer; the id is captured by value because the step runs later, when the dialog
    // is open.
    Add({[id](CDialog& dialog) { ClickDialogButton(dialog, id); }});
}

const std::vector<ShownDialog>& DialogScript::Shown() { return D().shown; }

std::optional<std::vector<DialogStep>> DialogScript::TakeAnswer()
{
    // No value means no answer is left, which differs from an answer with an empty list of steps.
    if (D().answers.empty())
        return std::nullopt;
    std::vector<DialogStep> steps = std::move(D().answers.front());
    D().answers.pop_front();
    return steps;
}

void DialogScript::Record(ShownDialog shown) { D().shown.push_back(std::move(shown)); }

void DialogScript::AddMenuChoice(UINT command) { D().menuChoices.push_back(command); }

const std::vector<ShownMenu>& DialogScript::ShownMenus() { return D().shownMenus; }

UINT DialogScript::TakeMenuChoice()
{
    if (D().menuChoices.empty())
        return 0;
    const UINT command = D().menuChoices.front();
    D().menuChoices.pop_front();
    return command;
}

void DialogScript::RecordMenu(ShownMenu shown) { D().shownMenus.push_back(shown); }

void DialogScript::Reset()
{
    D().answers.clear();
    D().shown.clear();
    D().menuChoices.clear();
    D().shownMenus.clear();
}

}  // namespace platform
