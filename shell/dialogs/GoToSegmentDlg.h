// The dialog that asks for a segment and a word in it, both counted from 1 (template 612). OK
// reads the numbers and clamps them to the open title: a segment from 1 to the last segment + 1,
// a word from 1 to the segment's word count (0 for a segment without words, which the caller's
// lookup then refuses). A title-document failure during the clamp is kept for the caller to show.
#pragma once

#include "platform/dialog/Dialog.h"

#include <string>

class QVDoc;

class GoToSegmentDlg : public CDialog {
public:
    GoToSegmentDlg(QVDoc* doc, CWnd* parent);

    int mSegment = 1;
    int mWord = 1;

    // The title document's error text from the clamp; empty when there was none.
    const std::string& GetError() const { return mError; }
    // The clamp alone, as OK applies it after reading the controls.
    void ClampToTitle();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    QVDoc* mDoc;
    std::string mError;
};
