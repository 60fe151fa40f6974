// Statics that know what lies under a point, and the static that selects with the mouse. The
// hit-testing static answers which line, block and character a point falls on; it keeps the line
// it last filled for that, so repeated tests on one line (mouse moves) do not fill it again, and
// tracks which mouse button is held (one button blocks the other). The selecting static adds a
// selection shown in highlight colours, word selection by double click, a caret while it has the
// focus, and scrolling while the mouse is dragged outside it.
#pragma once

#include "ui/GlyphLine.h"
#include "ui/UnicodeStatic.h"

#include <cstdint>

// A display line and a UTF-16 offset into the display's text.
struct TextPosition {
    int32_t line = 0;
    int32_t offset = 0;
    bool operator==(const TextPosition&) const = default;
};

// lParam: SelectHighlightColors*; answers 1.
constexpr UINT WM_SELECT_SET_HIGHLIGHT_COLORS = 0x263e;

struct SelectHighlightColors {
    COLORREF text = 0;
    COLORREF background = 0;
};

class UnicodeHitTestStatic : public UnicodeStatic {
    DECLARE_DYNCREATE(UnicodeHitTestStatic)

public:
    explicit UnicodeHitTestStatic(const DefaultConversionList* conversions = nullptr);

    virtual void InvalidateHitLine() { mHitLine.Clear(); }
    // A point in document coordinates (client point plus scroll position). Answers the block under
    // it (null when none) and sets *pos; below the text pos is the text's end on the last line.
    GlyphBlock* HitTest(POINT point, TextPosition* pos);
    // A client point in document coordinates.
    POINT ToDocument(POINT client);

    void UpdateLayout() override;
    void RelayoutFromLine(int32_t line, BOOL update) override;
    void RelayoutAll(BOOL update) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

    bool IsLeftButtonDown() const { return mLeftButtonDown != 0; }
    bool IsRightButtonDown() const { return mRightButtonDown != 0; }

protected:
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnKillFocus(CWnd* other);
    LRESULT OnNcMouseMove(WPARAM wParam, LPARAM lParam);
    const GlyphLine& HitLine() const { return mHitLine; }

    DECLARE_MESSAGE_MAP()

private:
    GlyphLine mHitLine;
    uint8_t mLeftButtonDown = 0;
    uint8_t mRightButtonDown = 0;
};

class UnicodeSelectStatic : public UnicodeHitTestStatic {
    DECLARE_DYNCREATE(UnicodeSelectStatic)

public:
    static constexpr UINT_PTR kDragScrollTimer = 1;
    static constexpr UINT kDragScrollMs = 250;

    explicit UnicodeSelectStatic(const DefaultConversionList* conversions = nullptr);

    // Called when a mouse selection ends.
    virtual void OnSelectionChanged() {}

    void GetSel(int32_t* start, int32_t* end) const;
    // Reversed bounds are swapped; end -1 selects everything; equal bounds place the caret.
    void SetSel(int32_t start, int32_t end, BOOL noScroll);
    void SetText(const char16_t* text) override;
    BOOL HighlightBlock(int32_t position, GlyphBlock& block) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;

    bool HasSelection() const { return mHasSelection != 0; }
    TextPosition GetCaret() const { return mCaret; }
    SelectHighlightColors GetHighlightColors() const { return mHighlight; }

protected:
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSetFocus(CWnd* other);
    afx_msg void OnKillFocus(CWnd* other);
    LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetHighlightColors(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void Normalise();
    void ExtendTo(POINT clientPoint);
    void InvalidateLinesBetween(const TextPosition& a, const TextPosition& b);
    TextPosition HitPosition(POINT clientPoint);
    bool DragTimerRunning() const { return mDragPoint.x != 0 || mDragPoint.y != 0; }

    TextPosition mPreviousCaret;
    uint8_t mHasSelection = 0;
    SelectHighlightColors mHighlight;
    POINT mDownPoint{0, 0};
    POINT mDragPoint{0, 0};
    TextPosition mAnchor;
    TextPosition mCaret;
};
