/*
 * Shows a prepared text in a modal prompt and can compose the question itself.
 */
#include "shell/dialogs/CopyMediaPromptDlg.h"

#include "shell/resource.h"

#include <cstdio>

CopyMediaPromptDlg::CopyMediaPromptDlg(CWnd* parent) : CDialog(IDD_COPY_MEDIA_PROMPT, parent) {}

INT_PTR CopyMediaPromptDlg::RunWithText(const std::string& text)
{
    // The text must be stored before DoModal, because OnInitDialog reads it while the dialog
    // opens.
    mText = text;
    return DoModal();
}

std::string CopyMediaPromptDlg::Question(int neededMb, int freeMb, const std::string& drive)
{
    const char* format = "Would you like to copy the multimedia files to your local drive?\n\nThis will allow the "
                         "program to run faster and will require %d megabytes of disk space.\n\nYou currently have "
                         "%d megabytes available on your %s drive.";
    // This first pass only measures the text. The buffer gets one more byte for the terminator,
    // which the final resize removes.
    const int size = std::snprintf(nullptr, 0, format, neededMb, freeMb, drive.c_str());
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, neededMb, freeMb, drive.c_str());
    text.resize(static_cast<size_t>(size));
    return text;
}

BOOL CopyMediaPromptDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_COPY_MEDIA_TEXT, mText.c_str());
    return TRUE;
}
