// The question asked before the current word is added to or removed from the learner's check-word
// list (template 660 of the language module), with a check box to stop asking. The caller reads
// the check box after the dialog ends.
#pragma once

#include "platform/dialog/Dialog.h"

#include <string>

class CheckwordConfirmDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 660;
    static constexpr int kQuestion = 10079;
    static constexpr int kDontAsk = 10071;

    explicit CheckwordConfirmDlg(CWnd* parent = nullptr);

    // Asks about removing (`remove`) or adding the word: IDOK or IDCANCEL.
    INT_PTR RunForWord(bool remove);
    // The "don't ask again" box as the dialog ended with OK; 0 at construction.
    int GetDontAskState() const { return mDontAsk; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    std::string mQuestion;
    int mDontAsk = 0;
    bool mRemove = false;
};
