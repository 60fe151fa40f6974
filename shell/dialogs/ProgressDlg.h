// The progress window of a title open and of the media copy: modeless dialog template 645 of the
// resource module with a progress bar. It centres itself on the main window and, with an anchor
// window, sits 5 pixels below the anchor.
#pragma once

#include "platform/dialog/Dialog.h"

#include <string>

class ProgressDlg : public CDialog {
public:
    ProgressDlg(CWnd* parent, CWnd* anchor);
    ~ProgressDlg() override;

    // Caption from resource string `textId`, bar at `position`.
    void SetStep(UINT textId, int position);
    void SetText(const std::string& text, int position);
    int GetPosition() const { return mPosition; }

protected:
    BOOL OnInitDialog() override;

private:
    void SetPosition(int position);

    CWnd* mAnchor;
    int mPosition = 0;
};
