// The title list of the title selection screen: a plain child window holding one row window per
// entry of a title list, with a group header row before each group (a language pair on title
// pages, a language on the reference page). The list scrolls by a pixel offset that the screen's
// scroll bar and keys drive, keeps one selected entry row, and tells its parent that a row was
// selected (WM_TITLE_ROW_SELECTED: a single click, the arrow keys) or chosen
// (WM_TITLE_ROW_CHOSEN: a double click), wParam 0 and lParam the row id.
//
// Rows are 24 pixels high, as wide as the list, one below the other from the top; their ids are
// 4000, 4001, ... in display order. The content bottom is the last row's bottom (0 without rows).
// A row's window is made when a paint first finds the row reaching into view (until then the row
// holds only its facts: id, kind, code, text, font, colours, selection); a paint places the rows
// in view and those that were in view at the last paint at their layout rectangles moved up by the
// offset (every row that has a window after a fill or a change of the list's height) and repaints
// the rows in view. A row window out of view may stay at an older offset's place, out of view.
#pragma once

#include "platform/font/LogFont.h"
#include "platform/window/Wnd.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CTitleListItem;
class LanguagePairNames;
class TitleDisplayWnd;
class TitleList;
class UnicodeString;

class TitleSelWnd : public CWnd {
public:
    static constexpr int kRowHeight = 24;
    static constexpr int kTitleListStyle = 100;
    // Header texts hold at most this many UTF-16 units, their end included.
    static constexpr int kHeaderTextSize = 100;

    TitleSelWnd();
    ~TitleSelWnd() override;

    // Creates the list window "TitleSel List" under `parent`, at (0, 0), 100 by 100, id 0.
    BOOL CreateList(CWnd* parent);
    BOOL DestroyWindow() override;

    // The source of the header texts of title pages (not owned; null: blank headers).
    void SetWebClient(LanguagePairNames* names) { mNames = names; }
    // The 0-based index among entry rows of the entry a fill selects; -1 selects none.
    void SetSelectedEntryIndex(int index) { mSelectedEntryIndex = index; }
    int GetSelectedEntryIndex() const { return mSelectedEntryIndex; }
    // Rebuilds every row from the list (not owned); title pages group by language pair, the
    // reference page by language. True.
    bool FillFromList(TitleList* list, bool titlePages);
    void DeleteRows();

    TitleDisplayWnd* GetSelectedRow() const { return mSelectedRow; }
    TitleDisplayWnd* FindRowById(int id) const;
    int GetRowCount() const { return static_cast<int>(mRows.size()); }
    TitleDisplayWnd* GetRow(int n) const { return mRows.at(static_cast<size_t>(n)).get(); }
    int GetContentBottom() const;
    int GetScrollOffset() const { return mScrollOffset; }

    // Each answers the new scroll offset.
    int ScrollLineUp();
    int ScrollLineDown();
    int ScrollPageUp();
    int ScrollPageDown();
    int ScrollTo(int position);
    // Selects the row of the selected entry index when none is selected, scrolls it into view and
    // tells the parent; answers the offset (0 when there is nothing to show).
    int ShowSelection();
    // Tells the parent of the selected row again.
    void RenotifySelection();

    afx_msg void OnKeyDown(UINT key, UINT repeatCount, UINT flags);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg LRESULT OnRowSelected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRowChosen(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Appends a row, still without a window, at `rect` (its height becomes 24), then moves `rect` down.
    TitleDisplayWnd* CreateRow(RECT& rect, int weight, int size);
    // Whether a header row comes before `entry`; when one does, mHeaderText holds its text.
    bool StartsNewLanguagePair(const CTitleListItem& entry);
    bool StartsNewLanguage(const CTitleListItem& entry);
    void AppendHeaderRow(RECT& rect);
    void AppendEntryRow(RECT& rect, const CTitleListItem& entry, bool titlePages, int position);
    // Shows the row with that id as the selected one and tells the parent `notice`.
    LRESULT SelectRowAndTell(UINT notice, int rowId);
    // The rows [first, last) of the array.
    struct RowSpan {
        size_t first = 0;
        size_t last = 0;
    };
    RowSpan RowsInView(const RECT& client) const;
    // Makes, moves and repaints the row windows for the scroll offset (the paint's work).
    void PlaceRows(const RECT& client);
    int ClientHeight() const;
    static int LimitOffset(int offset);
    void Repaint();

    std::vector<std::unique_ptr<TitleDisplayWnd>> mRows;
    TitleList* mSource = nullptr;
    TitleDisplayWnd* mSelectedRow = nullptr;
    LOGFONT mRowFont{};
    int mScrollOffset = 0;
    // The rows in view at the last paint and the client height then; none after a fill.
    std::optional<RowSpan> mPlaced;
    int mPlacedHeight = 0;
    int mSelectedEntryIndex = -1;
    int mRowIdCounter = 0;
    LanguagePairNames* mNames = nullptr;
    std::string mPreviousPairCode;
    std::u16string mHeaderText;
    int mPreviousLanguage = -1;
    int mHeaderSize = 0;
    int mEntrySize = 0;
};
