// The edit control ("Edit"), single- or multi-line (ES_MULTILINE, lines separated by "\r\n"): its
// text is the window text; a selection, a text limit (EM_LIMITTEXT: what the user types is cut
// there, with EN_MAXTEXT; SetWindowText is not), read-only, upper/lower case and digits-only
// styles. Changes send EN_UPDATE then EN_CHANGE; focus sends EN_SETFOCUS and EN_KILLFOCUS.
#pragma once

#include "platform/controls/ControlMessages.h"
#include "platform/controls/ControlWnd.h"

#include <string>
#include <vector>

class CEdit : public platform::ControlWnd {
    DECLARE_DYNCREATE(CEdit)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;
    void SetLimitText(UINT limit);
    void LimitText(int limit = 0) { SetLimitText(static_cast<UINT>(limit)); }
    UINT GetLimitText() const { return mLimit; }
    int GetLineCount() const;
    int LineIndex(int line = -1) const;
    int LineLength(int charIndex = -1) const;
    int LineFromChar(int charIndex = -1) const;

    // What typing by the user does: `text` replaces the selection, cut to the limit and shaped by
    // the case and digit styles; EN_UPDATE and EN_CHANGE follow (EN_MAXTEXT when cut). Refused
    // while read-only.
    void UserType(const std::string& text);
    // The user selects everything and types `text` over it.
    void UserReplaceAll(const std::string& text);

protected:
    void AdoptState(ControlWnd& previous) override;

    afx_msg LRESULT OnSetText(WPARAM, LPARAM);
    afx_msg LRESULT OnGetSel(WPARAM, LPARAM);
    afx_msg LRESULT OnSetSelMessage(WPARAM, LPARAM);
    afx_msg LRESULT OnReplaceSel(WPARAM, LPARAM);
    afx_msg LRESULT OnLimitText(WPARAM, LPARAM);
    afx_msg LRESULT OnGetLimitText(WPARAM, LPARAM);
    afx_msg LRESULT OnGetLineCount(WPARAM, LPARAM);
    afx_msg LRESULT OnLineIndex(WPARAM, LPARAM);
    afx_msg LRESULT OnLineLength(WPARAM, LPARAM);
    afx_msg LRESULT OnLineFromChar(WPARAM, LPARAM);
    afx_msg LRESULT OnGetLine(WPARAM, LPARAM);
    afx_msg LRESULT OnSetReadOnly(WPARAM, LPARAM);
    afx_msg LRESULT OnGetModify(WPARAM, LPARAM);
    afx_msg LRESULT OnSetModify(WPARAM, LPARAM);
    afx_msg LRESULT OnGetDlgCode(WPARAM, LPARAM);
    afx_msg void OnSetFocus(CWnd* oldFocus);
    afx_msg void OnKillFocus(CWnd* newFocus);
    DECLARE_MESSAGE_MAP()

private:
    // Puts `text` in place of the selection; the caret ends after it.
    void Replace(const std::string& text);
    void Changed();
    // The start of each line.
    std::vector<int> LineStarts() const;

    int mSelStart = 0;
    int mSelEnd = 0;
    UINT mLimit = 32767;  // the limit of what the user types
    bool mModified = false;
};
