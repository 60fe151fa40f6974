// The formatted-text display and the Unicode static. The formatted display lets its owner put
// named styles on ranges of its text (colours, font styles, links); after each change it lays the
// text out again when a font style changed, and otherwise only repaints. The static is the text
// control of every screen and panel: the text (with or without style runs) is set only through
// SetText or SetTextWithRuns, the alignment and single-line mode come from the window style, and
// it answers the dialog manager as a static.
//
// Ranges are two character offsets in either order, used as [lower, higher).
#pragma once

#include "ui/StaticExtractTools.h"
#include "ui/UnicodeDisplay.h"

#include "QVData/StyleRunList.h"

#include <cstdint>

class UnicodeDisplayFormattedText : public UnicodeDisplay {
    DECLARE_DYNAMIC(UnicodeDisplayFormattedText)

public:
    explicit UnicodeDisplayFormattedText(const DefaultConversionList* conversions = nullptr);

    virtual void ClearStyleRuns();
    virtual void RemoveStyleRuns(int32_t a, int32_t b);
    virtual void AddStyleRun(const StyleName& name, const StyleName& linkText, int32_t a, int32_t b);
    virtual void AddDefaultStyleRun(const StyleName& name, int32_t a, int32_t b);
    virtual void SetStyleRuns(const StyleRunList& runs);
    virtual void RemoveStyle(const StyleName& name, int32_t a, int32_t b);

    BOOL StyleBlock(int32_t position, GlyphBlock& block) override;

    UnicodeDisplayFormattedTextExtractTools& FormattedTools();
    bool IsRelayoutPending() const { return mRelayoutPending != 0; }

protected:
    // A new layout when a style change needs one, else a repaint.
    void RefreshAfterStyleChange();

private:
    uint8_t mRelayoutPending = 0;
};

class UnicodeStatic : public UnicodeDisplayFormattedText {
    DECLARE_DYNCREATE(UnicodeStatic)

public:
    explicit UnicodeStatic(const DefaultConversionList* conversions = nullptr);

    virtual void SetTextWithRuns(const char16_t* text, const StyleRunList& runs);
    // A null text is the empty text.
    virtual void SetText(const char16_t* text);
    virtual void SetLayoutMode(int32_t mode, BOOL relayout);

    UnicodeDisplayExtractTools* CreateExtractTools(const DefaultConversionList* conversions) override;
    void BeforeLayout() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // The tools take the text first; then the window is made as by Create.
    BOOL CreateWithText(const char16_t* text, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    UnicodeStaticExtractTools& StaticTools();
    void SetAlignmentFixed(bool fixed) { mAlignmentFixed = fixed ? 1 : 0; }

protected:
    afx_msg LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    // wParam: room in UTF-16 units, lParam: the buffer. Copies at most wParam - 1 units, always
    // ends the text, and answers the number of units copied.
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    uint8_t mAlignmentFixed = 0;
};
