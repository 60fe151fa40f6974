/*
 * Each function here looks up a child by id, picks the control class by `dynamic_cast` and hands
 * the action to that class's own `User...` method. The result tells only that a fitting control
 * was found: an index or position is passed on unchecked.
 */
#include "platform/controls/UserInput.h"

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ScrollBarControl.h"
#include "platform/controls/Static.h"

namespace platform {
namespace {

template <typename Control>
Control* Find(CWnd& parent, int id)
{
    // Casting null gives null, so a missing child and one of another class look the same to
    // callers.
    return dynamic_cast<Control*>(parent.GetDlgItem(id));
}

}  // namespace

bool TypeText(CWnd& parent, int id, const std::string& text)
{
    if (auto* edit = Find<CEdit>(parent, id)) {
        edit->UserReplaceAll(text);
        return true;
    }
    // A CBS_DROPDOWNLIST combo has no edit field to type into, so it ends in false.
    if (auto* combo = Find<CComboBox>(parent, id); combo && combo->Kind() != CBS_DROPDOWNLIST) {
        combo->UserType(text);
        return true;
    }
    return false;
}

bool ClickDialogButton(CWnd& parent, int id)
{
    // Not `Find`: a missing child sends the command, while a child of the wrong class must return
    // false.
    CWnd* child = parent.GetDlgItem(id);
    if (!child) {
        // The id goes in the low word and BN_CLICKED (0) in the high one, so IDCANCEL (2) arrives
        // as wParam 2.
        parent.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
        return true;
    }
    if (auto* button = dynamic_cast<CButton*>(child)) {
        button->UserClick();
        return true;
    }
    if (auto* label = dynamic_cast<CStatic*>(child)) {
        label->UserClick();
        return true;
    }
    return false;
}

bool SelectListItem(CWnd& parent, int id, int index)
{
    if (auto* list = Find<CListBox>(parent, id)) {
        list->UserSelect(index);
        return true;
    }
    if (auto* combo = Find<CComboBox>(parent, id)) {
        combo->UserSelect(index);
        return true;
    }
    return false;
}

bool DoubleClickListItem(CWnd& parent, int id, int index)
{
    // Combo boxes are refused here, though `SelectListItem` takes them.
    auto* list = Find<CListBox>(parent, id);
    if (!list)
        return false;
    list->UserDoubleClick(index);
    return true;
}

bool ScrollControl(CWnd& parent, int id, int code, int pos)
{
    auto* bar = Find<ScrollBarControl>(parent, id);
    if (!bar)
        return false;
    bar->UserScroll(code, pos);
    return true;
}

}  // namespace platform
