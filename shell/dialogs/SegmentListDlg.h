// The words of a word list (template 636): a row list in the upper two thirds that pulls its rows
// from the dialog one at a time (WM_NEXT_CHECKWORD), each row the word's place and meaning;
// choosing a row (WM_LIST_GOTO_ITEM) sends the word's item number to the parent with
// WM_GOTO_ITEM, which makes it the current word. Without a word list there are no rows.
#pragma once

#include "platform/dialog/Dialog.h"

#include <memory>

class CheckwordSelectList;
class QVDoc;
class WORDLIST;
struct CheckwordRowQuery;

class SegmentListDlg : public CDialog {
public:
    SegmentListDlg(WORDLIST* words, QVDoc* doc, CWnd* parent);
    ~SegmentListDlg() override;

    CheckwordSelectList* GetRowList() const { return mRows.get(); }
    // The next row into `entry` (a negative entry number starts again at the first word); 1 with
    // a row, 0 when there is none.
    int OnNextEntry(CheckwordRowQuery& entry);
    // Sends word `n` (0-based) to the parent; its answer, or 0 when there is no such word.
    int OnGoToEntry(int n);

protected:
    BOOL OnInitDialog() override;
    afx_msg LRESULT OnNextCheckword(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnListGoToItem(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    WORDLIST* mWords;
    QVDoc* mDoc;
    CWnd* mParentWnd;
    std::unique_ptr<CheckwordSelectList> mRows;
};
