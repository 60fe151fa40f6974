// The program's own list boxes, whose rows can hold text in any script. UnicodeListBox is a
// display that behaves as a single-selection list box: its items are the lines of its tools, one
// item per line, with a selection band over the whole row, a focus rectangle while focused,
// keyboard and mouse selection, LBN_SELCHANGE and LBN_DBLCLK to its owner view, and the list-box
// messages LB_GETCURSEL, LB_SETCURSEL, LB_SETTABSTOPS, LB_GETCOUNT and LB_DELETESTRING.
// UnicodeMultiLineListBox lets an item span several lines through an item-to-line table (low 16
// bits the first line, high 16 bits the last), rebuilt after every layout and never read past
// its end. HintList (the notes) and CheckwordSelectList (the check-words) pull their rows from
// their owner before every layout and tell it the selection with a message of their own.
//
// Unless the style has LBS_NOINTEGRALHEIGHT, the window's height is cut to whole rows before
// creation and whenever it is moved.
#pragma once

#include "ui/ListBoxExtractTools.h"
#include "ui/UnicodeDisplay.h"

#include <cstdint>
#include <vector>

// Sets the selection colours: lParam points to two COLORREFs (text, background).
constexpr UINT WM_LISTBOX_SET_SELECTION_COLOURS = 0x25FF;
// To the owner view after the multi-line list scrolled.
constexpr UINT WM_LISTBOX_SCROLLED = 0x262E;

class UnicodeListBox : public UnicodeDisplay {
    DECLARE_DYNAMIC(UnicodeListBox)

public:
    explicit UnicodeListBox(const DefaultConversionList* conversions = nullptr);
    ~UnicodeListBox() override = default;

    // ---- Virtual operations ----
    virtual int32_t SetCurSel(int32_t item);
    virtual int32_t SelectItem(int32_t item);
    virtual void ColorItemBlock(GlyphBlock& block, int32_t line);
    virtual BOOL IsCurrentItem(int32_t line);
    virtual void GetCurrentItemRect(RECT* rect);
    virtual int32_t GetItemFirstLine(int32_t item) { return item; }
    virtual int32_t GetItemLastLine(int32_t item) { return item; }
    virtual int32_t GetItemFromLine(int32_t line) { return line; }
    // 1: WM_COMMAND with LBN_SELCHANGE; otherwise that message with the selection.
    virtual UINT GetNotifyMessage() { return 1; }

    UnicodeDisplayExtractTools* CreateExtractTools(const DefaultConversionList* conversions) override;
    void DrawLine(GlyphLine& line, CDC* dc) override;
    void UpdateLayout() override;
    void AttachOwnerToTools() override;
    void ResetLayoutFrom(CSize* totalSize) override;
    void DrawLineBackground(GlyphLine& line, CDC* dc) override;
    void AdjustTotalSize(CSize* totalSize) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;

    // ---- Operations of the owners ----
    int32_t AddString(const UnicodeString& item);
    int32_t DeleteString(int32_t item);
    int32_t GetCurSel() const { return mSelection; }
    int32_t GetCount();
    int32_t GetText(int32_t item, UnicodeString& out);
    int32_t SetTabStops(int32_t count, const int32_t* stops);
    void NotifySelection();

    UnicodeListBoxExtractTools& ListTools() { return static_cast<UnicodeListBoxExtractTools&>(Tools()); }

    // The height cut to whole rows of `lineHeight` inside the frame that the styles give.
    static int32_t IntegralHeight(int32_t height, DWORD style, DWORD exStyle, int32_t lineHeight);

protected:
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnSetFocus(CWnd* oldFocus);
    afx_msg void OnKillFocus(CWnd* newFocus);
    afx_msg void OnWindowPosChanging(WINDOWPOS* pos);
    LRESULT OnGetCurSelMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCurSelMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetTabStopsMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetCountMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeleteStringMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetSelectionColours(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetDlgCodeMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // Invalidates (without erasing) the rows of `item` (row 0 without items) and updates.
    void RepaintItem(int32_t item);
    void SelectAndNotify(int32_t item);

private:
    int32_t mSelection = -1;
    COLORREF mSelectedTextColour;
    COLORREF mSelectedBackColour;
    int32_t mHasFocus = 0;
    int32_t mShowFocusRect = 1;
};

class UnicodeMultiLineListBox : public UnicodeListBox {
    DECLARE_DYNAMIC(UnicodeMultiLineListBox)

public:
    using UnicodeListBox::UnicodeListBox;

    BOOL IsCurrentItem(int32_t line) override;
    void GetCurrentItemRect(RECT* rect) override;
    int32_t GetItemFirstLine(int32_t item) override;
    int32_t GetItemLastLine(int32_t item) override;
    int32_t GetItemFromLine(int32_t line) override;
    UnicodeDisplayExtractTools* CreateExtractTools(const DefaultConversionList* conversions) override;
    void AfterLayout() override { BuildItemLineTable(); }
    virtual void BuildItemLineTable();

    const std::vector<uint32_t>& ItemLineTable() const { return mItemLines; }

protected:
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

    std::vector<uint32_t>& ItemLines() { return mItemLines; }

private:
    // The table entry of `item`, or null for an item the table does not hold.
    const uint32_t* Entry(int32_t item) const;

    std::vector<uint32_t> mItemLines;
};

// The notes panels' list: rows pulled with WM_NEXT_NOTE; the item line table comes from the rows'
// end offsets.
constexpr UINT WM_NOTE_LIST_GOTO_ITEM = 0x25FB;
class HintList : public UnicodeMultiLineListBox {
    DECLARE_DYNAMIC(HintList)

public:
    using UnicodeMultiLineListBox::UnicodeMultiLineListBox;

    UINT GetNotifyMessage() override { return WM_NOTE_LIST_GOTO_ITEM; }
    UnicodeDisplayExtractTools* CreateExtractTools(const DefaultConversionList* conversions) override;
    void BuildItemLineTable() override;
};

// The one-line list of check-word rows, pulled with WM_NEXT_CHECKWORD; it can select a row by
// its item number.
constexpr UINT WM_LIST_GOTO_ITEM = 0x25F9;
class CheckwordSelectList : public UnicodeListBox {
    DECLARE_DYNAMIC(CheckwordSelectList)

public:
    using UnicodeListBox::UnicodeListBox;

    UINT GetNotifyMessage() override { return WM_LIST_GOTO_ITEM; }
    UnicodeDisplayExtractTools* CreateExtractTools(const DefaultConversionList* conversions) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // The list kind that the next refill sends as wParam.
    void SetListKind(uint8_t kind);
    // Selects the row of `itemNumber`; -1 (or a number not in the list) clears the selection.
    int32_t SelectItemNumber(int32_t itemNumber);
};
