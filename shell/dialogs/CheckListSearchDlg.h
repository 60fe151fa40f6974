// The search by word category (template 628): one auto check box per category of the open title
// whose name the string module has (string code + 12000), laid out in one, two or three columns
// when the dialog is shown and all checked then. OK searches forward (IDOK), the backward button
// backward (its id as the result); either way the checked codes, in box order, are the result.
// A code without a name gets no box. Past fifteen categories the rows repeat and boxes overlap.
#pragma once

#include "QVData/QVDoc.h"
#include "platform/dialog/Dialog.h"

#include <memory>
#include <vector>

class CButton;

class CheckListSearchDlg : public CDialog {
public:
    CheckListSearchDlg(const CategoryList& codes, HMODULE strings, CWnd* parent);
    ~CheckListSearchDlg() override;

    const CategoryList& GetCheckedCodes() const { return mChecked; }
    // The place of box `index` of `count` in a client area of `width` by `height` pixels.
    static CRect BoxPlace(int index, int count, int width, int height);

protected:
    void OnOK() override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnSearchBackward();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    struct Box {
        std::unique_ptr<CButton> button;
        int32_t code;
    };
    void CollectChecked();
    void DestroyBoxes();

    CategoryList mCodes;
    HMODULE mStrings;
    std::vector<Box> mBoxes;
    CategoryList mChecked;
};
