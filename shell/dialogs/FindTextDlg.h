// The search by text (template 603): a Unicode edit box, made at initialisation under the prompt
// with the search text all selected and the focus, so typing replaces it. After IDOK the search
// text holds what was typed.
#pragma once

#include "foundation/UnicodeString.h"
#include "platform/dialog/Dialog.h"

#include <memory>

class UnicodeEdit;

class FindTextDlg : public CDialog {
public:
    FindTextDlg(const UnicodeString& searchText, CWnd* parent);
    ~FindTextDlg() override;

    UnicodeString mSearchText;

    UnicodeEdit* GetEdit() const { return mEdit.get(); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<UnicodeEdit> mEdit;
};
