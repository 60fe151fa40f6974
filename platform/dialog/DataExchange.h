// Dialog data exchange and validation: DoDataExchange lists the DDX_ and DDV_ calls that copy
// members into the controls (UpdateData(FALSE)) or read and check them (UpdateData(TRUE)). A
// text that does not parse, or a value outside its DDV limits, is told to the user in a box
// (the framework's texts, e.g. "Please enter an integer between 1 and 100."), the control gets
// the focus (an edit has its text selected) and the exchange stops with DataExchangeFailure,
// which UpdateData turns into FALSE, so OnOK keeps the dialog open.
#pragma once

#include "platform/windef.h"

#include <stdexcept>
#include <string>

class CWnd;

namespace platform {
// Thrown by CDataExchange::Fail after the user was told what is wrong.
class DataExchangeFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
}  // namespace platform

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control `id` for the exchange; throws DataExchangeFailure when the dialog lacks it.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Gives the last prepared control the focus and stops the exchange.
    [[noreturn]] void Fail();

    // The last control prepared, for the DDV_ call that follows its DDX_ call.
    int LastControl() const { return mLastControl; }

private:
    int mLastControl = 0;
    bool mLastIsEdit = false;
};

void DDX_Text(CDataExchange* dx, int id, std::string& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Text(CDataExchange* dx, int id, float& value);
// A check box: 0, 1 or 2 (indeterminate).
void DDX_Check(CDataExchange* dx, int id, int& value);
// The first radio button of a group: the index of the checked button in the group, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
// Combo boxes and list boxes: the selected index, or the text (CBString selects by prefix,
// CBStringExact by the whole text; with an edit field the text is the edit text).
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, std::string& value);
void DDX_CBStringExact(CDataExchange* dx, int id, std::string& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBString(CDataExchange* dx, int id, std::string& value);
// A member control object subclasses the dialog's control (once).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue);
void DDV_MinMaxLong(CDataExchange* dx, long value, long minValue, long maxValue);
void DDV_MinMaxDouble(CDataExchange* dx, double value, double minValue, double maxValue);
void DDV_MinMaxFloat(CDataExchange* dx, float value, float minValue, float maxValue);
void DDV_MaxChars(CDataExchange* dx, const std::string& value, int maxChars);
