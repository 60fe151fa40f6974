// The progress bar control ("msctls_progress32"): a position within a range (0 to 100 at first),
// moved by PBM_SETPOS, PBM_DELTAPOS and PBM_STEPIT (step 10 at first, going round to the start
// past the end); positions outside the range are clamped to it.
#pragma once

#include "platform/controls/ControlMessages.h"
#include "platform/controls/ControlWnd.h"

struct PBRANGE {
    int iLow = 0;
    int iHigh = 0;
};

class CProgressCtrl : public platform::ControlWnd {
    DECLARE_DYNCREATE(CProgressCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
    void GetRange(int& lower, int& upper) const
    {
        lower = mLow;
        upper = mHigh;
    }
    int GetPos() const { return mPos; }
    int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step))); }

protected:
    void AdoptState(ControlWnd& previous) override;

    afx_msg LRESULT OnSetRange(WPARAM, LPARAM);
    afx_msg LRESULT OnSetRange32(WPARAM, LPARAM);
    afx_msg LRESULT OnGetRange(WPARAM, LPARAM);
    afx_msg LRESULT OnSetPos(WPARAM, LPARAM);
    afx_msg LRESULT OnGetPos(WPARAM, LPARAM);
    afx_msg LRESULT OnDeltaPos(WPARAM, LPARAM);
    afx_msg LRESULT OnSetStep(WPARAM, LPARAM);
    afx_msg LRESULT OnStepIt(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // Moves to `pos` clamped to the range; answers the previous position.
    int MoveTo(int pos);

    int mLow = 0;
    int mHigh = 100;
    int mPos = 0;
    int mStep = 10;
};
