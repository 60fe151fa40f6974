/*
 * Edits two factors through data exchange, starting from the constructor's values.
 */
#include "shell/dialogs/ColorFactorDlg.h"

#include "platform/dialog/DataExchange.h"
#include "shell/resource.h"

ColorFactorDlg::ColorFactorDlg(double factorA, double factorB, CWnd* parent)
    : CDialog(IDD_COLOR_FACTORS, parent), mFactorA(factorA), mFactorB(factorB)
{
}

void ColorFactorDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_COLOR_FACTOR_A, mFactorA);
    // Each range check directly follows its own field's exchange, so a failure refers to that
    // field.
    DDV_MinMaxDouble(dx, mFactorA, 0.0, 2.0);
    DDX_Text(dx, IDC_COLOR_FACTOR_B, mFactorB);
    DDV_MinMaxDouble(dx, mFactorB, 0.0, 2.0);
}
