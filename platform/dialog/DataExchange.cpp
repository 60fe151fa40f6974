/*
 * Moves values between a dialog's controls and the program's variables, in the direction given by
 * m_bSaveAndValidate: false fills the controls, true reads them back and checks them. The prepare
 * calls find a control and remember it as the last one, and a later refusal puts the focus there.
 * A range or length check must therefore follow directly after the exchange of its own control. A
 * refusal shows a box and then throws DataExchangeFailure, so later exchanges do not run, while
 * variables already read keep their new values.
 */
#include "platform/dialog/DataExchange.h"

#include "platform/controls/ControlMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Wnd.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr const char* kEnterInteger = "Please enter an integer.";
constexpr const char* kEnterPositiveInteger = "Please enter a positive integer.";
constexpr const char* kEnterNumber = "Please enter a number.";

std::string TextOf(HWND control)
{
    // A handle without a window object reads as empty text, which the number parsers then refuse.
    CWnd* w = CWnd::FromHandle(control);
    return w ? w->GetWindowTextString() : std::string();
}

void SetText(HWND control, const std::string& text) { SetWindowText(control, text.c_str()); }

// Tells the user and stops the exchange at the last control.
[[noreturn]] void Refuse(CDataExchange* dx, const std::string& message)
{
    // The box has to come first, because Fail leaves by an exception.
    AfxMessageBox(message.c_str(), MB_ICONEXCLAMATION);
    dx->Fail();
}

// Leading and trailing spaces are allowed around the number, nothing else.
bool ParseInteger(const std::string& text, long long& out)
{
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    char* end = nullptr;
    // strtoll sets errno on failure but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    out = std::strtoll(p, &end, 10);
    // When no digits were read, end still equals p; this catches empty text. ERANGE means the
    // number does not fit in a long long.
    if (end == p || errno == ERANGE)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    // After the trailing blanks the text must be used up: " 12 " passes, "12a" stops at the letter
    // and fails.
    return *end == '\0';
}

bool ParseReal(const std::string& text, double& out)
{
    const char* p = text.c_str();
    char* end = nullptr;
    errno = 0;
    // strtod skips leading white space itself and accepts exponents such as "1e3". Like snprintf
    // in FormatReal, it uses the decimal point of the current C locale, so text written there can
    // be read back here.
    out = std::strtod(p, &end);
    if (end == p || errno == ERANGE)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\0';
}

std::string FormatReal(double value, int digits)
{
    char text[64];
    // The digits are significant digits, not decimals. A float 0.1 widened to double is about
    // 0.10000000149, yet shows as "0.1" with the six digits of FLT_DIG.
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

// One body serves the integer types. Parsing in long long lets the limits be tested before the
// value is narrowed: "-1" for a UINT is parsed as -1 and refused, not wrapped to a large number.
// The format must match T, because the value goes through a variable argument list.
template <typename T>
void ExchangeInteger(CDataExchange* dx, int id, T& value, long long minValue, long long maxValue, const char* refusal,
                     const char* format)
{
    const HWND control = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        char text[32];
        std::snprintf(text, sizeof text, format, value);
        SetText(control, text);
        return;
    }
    long long parsed = 0;
    if (!ParseInteger(TextOf(control), parsed) || parsed < minValue || parsed > maxValue)
        Refuse(dx, refusal);
    // Reached only for accepted text, since Refuse does not return; a refused entry leaves the
    // variable unchanged.
    value = static_cast<T>(parsed);
}

template <typename T>
void CheckRange(CDataExchange* dx, T value, T minValue, T maxValue, const std::string& message)
{
    // Both limits are allowed values. Nothing is checked while the dialog is being filled, so a
    // start value outside the range can still be shown.
    if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue))
        return;
    Refuse(dx, message);
}

// The radio buttons of the group that starts at `first`.
std::vector<HWND> RadioGroup(HWND first)
{
    std::vector<HWND> group;
    CWnd* firstWnd = CWnd::FromHandle(first);
    CWnd* parent = firstWnd ? firstWnd->GetParent() : nullptr;
    if (!parent)
        return group;
    // The group follows the order of the parent's child list, which therefore decides the index of
    // each button.
    const std::vector<HWND>& siblings = parent->Children();
    auto it = std::find(siblings.begin(), siblings.end(), first);
    for (; it != siblings.end(); ++it) {
        const DWORD style = static_cast<DWORD>(GetWindowLong(*it, GWL_STYLE));
        // The first button normally carries WS_GROUP itself, so that style ends the group only on
        // a later sibling. With A (WS_GROUP), B, C and D (WS_GROUP), the group is A, B, C.
        if (it != std::find(siblings.begin(), siblings.end(), first) && (style & WS_GROUP))
            break;
        // Other controls between the buttons are passed over and take no index.
        const DWORD type = style & BS_TYPEMASK;
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
            group.push_back(*it);
    }
    return group;
}

}  // namespace

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
{
}

HWND CDataExchange::PrepareCtrl(int id)
{
    const HWND control = m_pDlgWnd ? GetDlgItem(m_pDlgWnd->m_hWnd, id) : HWND();
    // An unknown id stops the exchange by an exception without a box, before the last control is
    // changed.
    if (!control)
        throw platform::DataExchangeFailure("the dialog has no control " + std::to_string(id));
    mLastControl = id;
    // Cleared for each control, so that a refusal after an edit control does not send an edit
    // message to a later one of another kind.
    mLastIsEdit = false;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id)
{
    const HWND control = PrepareCtrl(id);
    // Set after PrepareCtrl, which clears the flag.
    mLastIsEdit = true;
    return control;
}

void CDataExchange::Fail()
{
    if (m_pDlgWnd && mLastControl) {
        if (CWnd* control = m_pDlgWnd->GetDlgItem(mLastControl)) {
            control->SetFocus();
            // The range 0 to -1 selects the whole text, so what the user types next replaces the
            // refused entry.
            if (mLastIsEdit)
                control->SendMessage(EM_SETSEL, 0, -1);
        }
    }
    // The exception is thrown even when there was no control to focus, so callers can rely on Fail
    // not returning.
    throw platform::DataExchangeFailure("data exchange stopped at control " + std::to_string(mLastControl));
}

void DDX_Text(CDataExchange* dx, int id, std::string& value)
{
    const HWND control = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = TextOf(control);
    else
        SetText(control, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    ExchangeInteger(dx, id, value, INT_MIN, INT_MAX, kEnterInteger, "%d");
}

void DDX_Text(CDataExchange* dx, int id, UINT& value)
{
    ExchangeInteger(dx, id, value, 0, UINT_MAX, kEnterPositiveInteger, "%u");
}

void DDX_Text(CDataExchange* dx, int id, long& value)
{
    // The limits are those of 32 bits even where long has 64, as on 64-bit Linux: 3000000000 is
    // refused there too.
    ExchangeInteger(dx, id, value, INT32_MIN, INT32_MAX, kEnterInteger, "%ld");
}

void DDX_Text(CDataExchange* dx, int id, double& value)
{
    const HWND control = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        // DBL_DIG is 15 digits, the number that survives from text to double and back.
        SetText(control, FormatReal(value, DBL_DIG));
        return;
    }
    double parsed = 0;
    if (!ParseReal(TextOf(control), parsed))
        Refuse(dx, kEnterNumber);
    value = parsed;
}

void DDX_Text(CDataExchange* dx, int id, float& value)
{
    double wide = value;
    const HWND control = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        SetText(control, FormatReal(wide, FLT_DIG));
        return;
    }
    // The entry is read as a double and compared with the float limits before the cast: 1e39 fits
    // a double but is refused here, since converting it to float would be undefined.
    if (!ParseReal(TextOf(control), wide) || wide > FLT_MAX || wide < -FLT_MAX)
        Refuse(dx, kEnterNumber);
    value = static_cast<float>(wide);
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    const HWND control = dx->PrepareCtrl(id);
    // The check state is passed on as it is, so a three-state box can give BST_INDETERMINATE (2)
    // besides 0 and 1.
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(SendMessage(control, BM_GETCHECK));
    else
        SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value));
}

void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    const std::vector<HWND> group = RadioGroup(dx->PrepareCtrl(id));
    if (dx->m_bSaveAndValidate) {
        // The value is the position in the group, counted from 0: with the second of three buttons
        // checked it is 1, and -1 when none is.
        value = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (SendMessage(group[i], BM_GETCHECK) == BST_CHECKED)
                value = static_cast<int>(i);
        return;
    }
    // The whole group is written, so a button checked before is cleared. A value outside the
    // group, such as -1, leaves no button checked.
    for (size_t i = 0; i < group.size(); ++i)
        SendMessage(group[i], BM_SETCHECK, static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index)
{
    const HWND control = dx->PrepareCtrl(id);
    // No selection is read as CB_ERR, which is -1; writing -1 back clears the selection, so the
    // state survives a round trip.
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(SendMessage(control, CB_GETCURSEL));
    else
        SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index));
}

namespace {
void ExchangeComboString(CDataExchange* dx, int id, std::string& value, UINT findMessage)
{
    const HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        value = TextOf(control);
        return;
    }
    // Starting at -1 searches the list from its first entry. CB_FINDSTRING accepts an entry that
    // begins with the value, so "App" can select "Apple"; CB_FINDSTRINGEXACT needs the whole text.
    const auto index =
        SendMessage(control, findMessage, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.c_str()));
    // When the value is not in the list, it is put in the edit field as free text. A
    // CBS_DROPDOWNLIST combo has no such field and keeps the selection it had.
    if (index != CB_ERR)
        SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index));
    else if ((GetWindowLong(control, GWL_STYLE) & 0x3) != CBS_DROPDOWNLIST)
        SetText(control, value);
}
}  // namespace

void DDX_CBString(CDataExchange* dx, int id, std::string& value) { ExchangeComboString(dx, id, value, CB_FINDSTRING); }

void DDX_CBStringExact(CDataExchange* dx, int id, std::string& value)
{
    ExchangeComboString(dx, id, value, CB_FINDSTRINGEXACT);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index)
{
    const HWND control = dx->PrepareCtrl(id);
    // As with combo boxes, -1 stands for no selection in both directions.
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(SendMessage(control, LB_GETCURSEL));
    else
        SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(index));
}

void DDX_LBString(CDataExchange* dx, int id, std::string& value)
{
    const HWND control = dx->PrepareCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        // LB_SELECTSTRING matches the beginning of an entry, here from the top of the list;
        // without a match the selection stays as it was.
        SendMessage(control, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.c_str()));
        return;
    }
    const auto index = SendMessage(control, LB_GETCURSEL);
    // Cleared before the test, so a list without a selection gives an empty string and not the old
    // value.
    value.clear();
    if (index == LB_ERR)
        return;
    const auto length = SendMessage(control, LB_GETTEXTLEN, static_cast<WPARAM>(index));
    // LB_GETTEXTLEN does not count the terminating null that LB_GETTEXT writes, hence the extra
    // byte: "Red" has length 3 and needs a buffer of 4, which is cut back to 3 afterwards.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessage(control, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    value = text;
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // The exchange runs on each load and save, but the object is attached only once. Returning
    // before PrepareCtrl also leaves the last control unchanged.
    if (control.m_hWnd)
        return;
    const HWND item = dx->PrepareCtrl(id);
    if (!control.SubclassWindow(item))
        throw platform::DataExchangeFailure("control " + std::to_string(id) + " could not be subclassed");
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue)
{
    // With limits 1 and 10, both 1 and 10 pass and 11 is refused. The message text is put together
    // on each call, even when the check passes or is skipped.
    CheckRange(dx, value, minValue, maxValue,
               "Please enter an integer between " + std::to_string(minValue) + " and " + std::to_string(maxValue) +
                   ".");
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue)
{
    CheckRange(dx, value, minValue, maxValue,
               "Please enter an integer between " + std::to_string(minValue) + " and " + std::to_string(maxValue) +
                   ".");
}

void DDV_MinMaxLong(CDataExchange* dx, long value, long minValue, long maxValue)
{
    CheckRange(dx, value, minValue, maxValue,
               "Please enter an integer between " + std::to_string(minValue) + " and " + std::to_string(maxValue) +
                   ".");
}

void DDV_MinMaxDouble(CDataExchange* dx, double value, double minValue, double maxValue)
{
    // The limits are written in the form DDX_Text uses for a double, so the message matches what
    // the field shows.
    CheckRange(dx, value, minValue, maxValue,
               "Please enter a number between " + FormatReal(minValue, DBL_DIG) + " and " +
                   FormatReal(maxValue, DBL_DIG) + ".");
}

void DDV_MinMaxFloat(CDataExchange* dx, float value, float minValue, float maxValue)
{
    // Six digits keep float limits readable: 0.1 is not shown with the extra digits of its binary
    // value.
    CheckRange(dx, value, minValue, maxValue,
               "Please enter a number between " + FormatReal(minValue, FLT_DIG) + " and " +
                   FormatReal(maxValue, FLT_DIG) + ".");
}

void DDV_MaxChars(CDataExchange* dx, const std::string& value, int maxChars)
{
    if (!dx->m_bSaveAndValidate) {
        // Loading limits what the user can type.
        if (dx->LastControl() && dx->m_pDlgWnd)
            SendMessage(GetDlgItem(dx->m_pDlgWnd->m_hWnd, dx->LastControl()), EM_LIMITTEXT,
                        static_cast<WPARAM>(maxChars));
        return;
    }
    // A text of exactly maxChars passes. The size is counted in bytes of the string. This check
    // still matters after the limit set on loading, because EM_LIMITTEXT restricts typing but not
    // text set by the program.
    if (static_cast<int>(value.size()) > maxChars)
        Refuse(dx, "Please enter no more than " + std::to_string(maxChars) + " characters.");
}
