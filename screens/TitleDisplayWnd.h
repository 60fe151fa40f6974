// One row of the title list: a Unicode static that shows one indented line in a colour of its own
// (blue entries that turn red when selected, dark red group headers) and does its own click and
// double-click detection. A single click on an entry row tells the owner list that the row was
// selected once the system's double-click time has passed (timer 116); a double click, or a
// second button-up while the first is pending, tells it that the row was chosen, with no
// selection notice of its own. Header rows (kind 2) ignore the mouse. Keys go to the owner list.
//
// Kinds: 2 group header, 3 title, 4 to 10 a reference tool's kind. The owner (the list window)
// creates, places and deletes its rows. A row keeps its facts (id, kind, code, text, font, colours,
// selection) without a window; the owner makes the window (CreateRowWindow) when the row is first
// shown, and the window then shows what the facts say.
#pragma once

#include "foundation/UnicodeString.h"
#include "platform/font/LogFont.h"
#include "ui/UnicodeStatic.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TitleDisplayWnd : public UnicodeStatic {
public:
    static constexpr int kHeaderKind = 2;
    static constexpr int kTitleKind = 3;
    static constexpr UINT_PTR kClickTimer = 116;
    // The code field holds at most this many bytes, its end included.
    static constexpr size_t kCodeSize = 260;
    static constexpr COLORREF kBackground = RGB(255, 255, 255);
    // The Unicode static's style the row windows are made with.
    static constexpr DWORD kRowStyle = WS_CHILD | WS_VISIBLE | 0x8;

    // The conversion lists of the row fonts for rows made together: each list is made once, with
    // the fonts as of that time, and the rows of its font read it until one changes its fonts.
    class SharedFonts {
    public:
        const SharedConversions& For(const LOGFONT& font);

    private:
        std::vector<SharedConversions> mLists;
    };

    TitleDisplayWnd();

    // Makes the row's window under `list` at `place`, with the row id as its control id, showing
    // the kept text in the row font and the colour in use. False when the window could not be made.
    // With `fonts`, a row whose tools are not made yet takes its font's list from there.
    bool CreateRowWindow(CWnd* list, const RECT& place, SharedFonts* fonts = nullptr);

    // Keeps the text, to show after `indent` steps of three blanks, in the row font at the row's
    // size and the colour in use; shown at once when the row has its window.
    void SetRowText(const UnicodeString& text);
    // The selected or normal colour on white, repainted.
    void SetSelected(bool on);
    // The row font at the row's size, shown unselected.
    void ResetFont();

    int GetKind() const { return mKind; }
    void SetKind(int kind) { mKind = kind; }
    const char* GetCode() const { return mCode; }
    // Copies at most kCodeSize - 1 bytes.
    void SetCode(std::string_view code);
    using UnicodeStatic::GetLayoutRect;  // the layout message's answer, beside the row's own rectangle
    const RECT& GetLayoutRect() const { return mLayoutRect; }
    void SetLayoutRect(const RECT& rect) { mLayoutRect = rect; }
    void SetIndent(int steps) { mIndent = steps; }
    void SetColours(COLORREF normal, COLORREF selected);
    void SetSize(int size) { mSize = size; }
    void SetRowFont(const LOGFONT& font) { mRowFont = font; }
    const LOGFONT& GetRowFont() const { return mRowFont; }
    int GetRowId() const { return mRowId; }
    // The id the window will be made with (a made window keeps its control id).
    void SetRowId(int id) { mRowId = id; }
    const UnicodeString& GetRowText() const { return mText; }
    COLORREF GetTextColour() const { return mTextColour; }
    bool IsClickPending() const { return mClickPending != 0; }
    bool IsEntryRow() const { return mKind >= kTitleKind; }

    UnicodeDisplayExtractTools* CreateExtractTools(const DefaultConversionList* conversions) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyColours();
    // The colours in use, the row font (unless the tools' list was made with it) and the indented
    // text into the tools, for the next layout.
    void PutRowText(bool applyFont = true);
    void KeepTextOnFirstLine();
    // The click has turned out a choice: no selection notice follows.
    void ReportChoice();

    int mKind = kTitleKind;
    char mCode[kCodeSize] = {};
    uint8_t mClickPending = 0;
    RECT mLayoutRect{0, 0, 0, 0};
    int mIndent = 3;
    COLORREF mTextColour = RGB(0, 0, 255);
    COLORREF mNormalColour = RGB(0, 0, 255);
    COLORREF mSelectedColour = RGB(255, 0, 0);
    int mSize = 0;
    LOGFONT mRowFont{};
    int mRowId = 0;
    UnicodeString mText;
    // The list the tools are made with, until they are made.
    SharedConversions mSharedList;
};
