// The question before the open title's media files are copied to the local drive (template 659):
// one text, answered with IDOK (copy) or IDCANCEL.
#pragma once

#include "platform/dialog/Dialog.h"

#include <string>

class CopyMediaPromptDlg : public CDialog {
public:
    explicit CopyMediaPromptDlg(CWnd* parent = nullptr);

    INT_PTR RunWithText(const std::string& text);
    // The text shown, for a prompt made modeless.
    void SetText(const std::string& text) { mText = text; }
    // The question for `neededMb` megabytes with `freeMb` free on `drive`.
    static std::string Question(int neededMb, int freeMb, const std::string& drive);

protected:
    BOOL OnInitDialog() override;

private:
    std::string mText;
};
