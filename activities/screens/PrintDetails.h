// The printable score table of the score report: one row per result, scrolling on the screen and
// printed over as many pages as it needs with the report's captions on top. The row texts and how
// the rows fall onto pages are pure functions (namespace score_table); PrintDetails is the window.
// A printed table always starts from its first row, whatever the screen's scroll position, and
// every row is printed exactly once.
//
// The score lists are the caller's and must outlive the window. UI thread only.
#pragma once

#include "platform/framework/ViewPrint.h"
#include "ui/UnicodeView.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class GameScore;
class GameScoreList;

namespace score_table {

// A player's name without its leading and trailing blanks, as the table and the chart show it.
std::string TrimmedName(const std::string& name);

// The display date with the two characters before its last two removed ("15 March 2006" becomes
// "15 March 06"); a date of fewer than four characters is kept.
std::string ShortDate(std::string_view displayDate);

// The six columns: player (all-players view only), score, date, time, option, range.
constexpr int kColumnCount = 6;
using RowTexts = std::array<std::string, kColumnCount>;
// A result's texts; `to` is the word between the range's first and last segment (string 35101).
// The player column is empty in the player's own view (list mode 0).
RowTexts RowTextsOf(const GameScore& score, int listMode, const std::string& to);

// The end (one past the last row) of the page whose first row is `first` and lies at `top`: rows
// of `lineHeight` fit while their top is at most `pageBottom`, and a page takes at least one row.
int PageEnd(int first, int rows, int lineHeight, int top, int pageBottom);

// The first row of each page: rows of `lineHeight` from `firstTop` on the first page and
// `nextTop` on the others, a row fitting while its top is at most `pageBottom`. Every row is on
// exactly one page; no rows give no pages.
std::vector<int> PageStarts(int rows, int lineHeight, int firstTop, int nextTop, int pageBottom);

// The text shown when printing could not be done.
std::string PrintFailedText();

}  // namespace score_table

class PrintDetails : public UnicodeScrollView {
    DECLARE_DYNAMIC(PrintDetails)

public:
    static constexpr UINT kWindowId = 1001;

    PrintDetails();
    ~PrintDetails() override;

    // Creates the table as a bordered, scrolling child "PrintDetails" (id 1001) of `parent` in
    // `rect` (parent client coordinates), in a window class without a close item.
    BOOL Create(CWnd* parent, const RECT& rect);

    void SetCaptions(const std::string& titleName, const std::string& line1, const std::string& line2);
    // Keeps the list and its mode (1 all players, with a player column; 0 the player's own),
    // recomputes the scroll sizes and repaints.
    void SetList(GameScoreList* list, int listMode);
    // Keeps the list only (the one to print).
    void SetPrintList(GameScoreList* list);
    // Prints the table from its first row: the print dialog, then the pages. False when the dialog
    // was cancelled or the printer failed (the user was told).
    bool Print();

    GameScoreList* GetList() const { return mList; }
    int GetListMode() const { return mListMode; }

protected:
    void OnInitialUpdate() override;
    void OnUpdate(UnicodeView* sender, LPARAM hint, CObject* hintObject) override;
    void OnPrepareDC(CDC* dc, CPrintInfo* printInfo) override;
    void OnDraw(CDC* dc) override;
    BOOL OnPreparePrinting(CPrintInfo* printInfo) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* printInfo) override;
    void OnPrint(CDC* dc, CPrintInfo* printInfo) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* printInfo) override;

    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg int OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    GameScoreList* mList = nullptr;
    int mListMode = 0;
    std::string mTitleName;
    std::string mLine1;
    std::string mLine2;
    // Print progress: rows printed so far and the first row of the page being printed.
    int mRowsDone = 0;
    int mPageFirstRow = 0;
    CSize mTotal{100, 100};
};
