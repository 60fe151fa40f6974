// The notice that the open title's sound and/or video files were not found (template 131): a
// question with OK, Cancel and a third choice (mode 0), or information with one button (mode 1).
// The texts are composed from the resource module's strings around the part that names what is
// missing; the choice (1 OK, 2 Cancel, 4 the third choice) is read after the run.
#pragma once

#include "platform/dialog/Dialog.h"

#include <cstdint>
#include <string>

class NoticeDlg : public CDialog {
public:
    static constexpr uint8_t kQuestion = 0;
    static constexpr uint8_t kInformation = 1;

    explicit NoticeDlg(CWnd* parent);

    // Shows the notice modally; the framework's modal result.
    INT_PTR Run(uint8_t mode, bool soundAvailable, bool videoAvailable);
    // What Run shows, for a notice made modeless.
    void Prepare(uint8_t mode, bool soundAvailable, bool videoAvailable);
    int GetChoice() const { return mChoice; }

    // The part of the texts that names what is missing (empty when nothing is).
    static std::string MissingPart(bool soundAvailable, bool videoAvailable);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnThirdChoice();
    DECLARE_MESSAGE_MAP()

private:
    std::string mUpperText = "This is the top";
    std::string mLowerText = "bottom";
    int mCheck = 0;
    int mChoice = 1;
    uint8_t mMode = kQuestion;
    bool mSoundAvailable = false;
    bool mVideoAvailable = false;
    CRect mLowerRect;
};
