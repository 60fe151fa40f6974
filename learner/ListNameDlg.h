// The dialog that asks for a list name (template 625): a caption, a prompt and an initial name;
// the name typed has at most 20 characters. With the check flag set, OK asks the parent window
// with WM_LIST_NAME_EXISTS whether the name is taken; a taken name beeps and the dialog stays open.
#pragma once

#include "platform/dialog/Dialog.h"

#include <string>

class ListNameDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 625;
    static constexpr int kNameEdit = 1232;
    static constexpr int kPrompt = 1253;
    static constexpr int kLongestName = 20;

    ListNameDlg(CWnd* parent, std::string caption, std::string prompt, std::string initialName, int check);

    const std::string& GetName() const { return mName; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CWnd* mParent;
    std::string mCaption;
    std::string mPrompt;
    std::string mInitialName;
    int mCheck;
    std::string mName;
};
