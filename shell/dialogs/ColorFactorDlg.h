// The two colour factors of the tab bar (template 37866): factor A (the tab colours' scale) and
// factor B (edited and stored only), each 0 to 2; a value outside that keeps the dialog open.
#pragma once

#include "platform/dialog/Dialog.h"

class ColorFactorDlg : public CDialog {
public:
    ColorFactorDlg(double factorA, double factorB, CWnd* parent = nullptr);

    double mFactorA;
    double mFactorB;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
