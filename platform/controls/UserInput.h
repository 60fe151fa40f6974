// The user's actions on the controls of a window, for scripted dialog answers and tests: each
// finds child `id` of `parent` and does what the user's typing, clicking or choosing would, with
// the same notifications. False when there is no such child or it is not of a kind that takes
// the action (the action is then not done).
#pragma once

#include "platform/windef.h"

#include <string>

class CWnd;

namespace platform {

// An edit: everything is selected and `text` typed over it. A combo box with an edit field:
// `text` typed into it.
bool TypeText(CWnd& parent, int id, const std::string& text);
// A button: clicked. With no child `id`, the parent gets the command (WM_COMMAND with BN_CLICKED
// and no control), as Enter and Escape give IDOK and IDCANCEL to a dialog without those buttons.
bool ClickDialogButton(CWnd& parent, int id);
// A list box or combo box: item `index` chosen.
bool SelectListItem(CWnd& parent, int id, int index);
// A list box: item `index` double-clicked.
bool DoubleClickListItem(CWnd& parent, int id, int index);
// A scroll-bar control: scrolled with SB_* `code` (and the thumb at `pos`).
bool ScrollControl(CWnd& parent, int id, int code, int pos = 0);

}  // namespace platform
