// Scripted answers for modal dialogs, common dialogs and popup menus, beside those for message
// boxes: while MessageBoxScript is active (MessageBox.h), a modal dialog does not wait for the
// user. It is created and initialised as usual, then the steps of the next scripted answer run on
// it one after another inside its modal loop (posted messages are dispatched between them) until
// the dialog ends; a step acts as the user would (types into a control, clicks a button; see
// platform/controls/UserInput.h). With no answer left, or when the steps end and the dialog is
// still open, the dialog is cancelled (IDCANCEL). A popup menu takes the next scripted command
// (none left: dismissed). Every dialog and menu run so is recorded.
#pragma once

#include "platform/windef.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CDialog;

namespace platform {

using DialogStep = std::function<void(CDialog& dialog)>;

// A popup menu shown by TrackPopupMenu under the script, and the command chosen (0: none).
struct ShownMenu {
    HMENU menu;
    POINT point;
    UINT flags = 0;
    HWND owner;
    UINT chosen = 0;
};

struct ShownDialog {
    UINT templateId = 0;  // 0 for a common dialog
    std::string caption;
    INT_PTR result = 0;
    bool leftOpen = false;  // the steps ran out before the dialog ended
};

class DialogScript {
public:
    // The steps of the next modal dialog's answer.
    static void Add(std::vector<DialogStep> steps);
    // The next modal dialog is answered by clicking button `id` (IDOK runs its data exchange).
    static void AddAnswer(int id);
    static const std::vector<ShownDialog>& Shown();
    // The command the next popup menu's user chooses (0: the menu is dismissed).
    static void AddMenuChoice(UINT command);
    static const std::vector<ShownMenu>& ShownMenus();

    // For the dialog classes: the next answer (nothing when none is left) and the record.
    static std::optional<std::vector<DialogStep>> TakeAnswer();
    static void Record(ShownDialog shown);
    // The next menu choice; 0 when none is left.
    static UINT TakeMenuChoice();
    static void RecordMenu(ShownMenu shown);
    // Forgets the answers and the record (MessageBoxScript::Start and Stop call it).
    static void Reset();
};

}  // namespace platform
