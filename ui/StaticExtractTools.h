// The layout tools of the statics and of the shared drawing window. The static tools own the
// display's text (a UTF-16 copy) and its layout mode: 0 wraps into lines; the other modes keep one
// line and, when it is too wide, leave it (1 and 3), cut it with an ellipsis (2), shrink the fonts
// down to 6 points and then cut (4), or cut after the last whole word that fits (5). In a
// one-line mode every line break of the text becomes a space.
//
// The shared drawing window's tools either draw freely (no wrapping; a line's left edge at the
// given x whatever its direction, no alignment) or, with the wrap flag set, behave as a display's.
#pragma once

#include "ui/FormattedTextExtractTools.h"

#include <cstdint>
#include <string>

class UnicodeStaticExtractTools : public UnicodeDisplayFormattedTextExtractTools {
public:
    static constexpr int32_t kMinimumShrunkPointSize = 6;

    explicit UnicodeStaticExtractTools(const DefaultConversionList* conversions = nullptr);
    explicit UnicodeStaticExtractTools(SharedConversions shared);

    void FillLine(CDC& dc, int32_t lineIndex, GlyphLine& line) override;
    int32_t GetTextLength() override { return static_cast<int32_t>(mText.size()); }
    bool NewlineEndsParagraph() override { return mNewlineEndsParagraph != 0; }
    bool LastBlockNotSpace() override;
    void ReplaceText(const char16_t* text, int32_t length) override;
    char16_t PeekChar() override;
    void GetText(UnicodeString& out) override;
    int32_t GetLayoutMode() const override { return mLayoutMode; }

    // Style runs := copies of `runs`, then the text.
    virtual void SetTextWithRuns(const char16_t* text, int32_t length, const StyleRunList& runs);
    // Units [first, last) of the text.
    virtual void GetTextRange(int32_t first, int32_t last, UnicodeString& out);
    // A null text is the empty text.
    virtual void SetTextCopy(const char16_t* text, int32_t length);

    // A one-line mode also turns the line breaks of the present text into spaces.
    void SetLayoutMode(int32_t mode);
    // After mode 4 shrank the fonts: the old size back for all scripts.
    void RestorePointSize();
    int32_t GetSavedPointSize() const { return mSavedPointSize; }
    void SetNewlineEndsParagraph(bool on) { mNewlineEndsParagraph = on ? 1 : 0; }
    const std::u16string& TextBuffer() const { return mText; }

private:
    void CutWithEllipsis(CDC& dc, GlyphLine& line);
    void CutAfterWholeWord(GlyphLine& line);

    std::u16string mText;
    int32_t mLayoutMode = 0;
    int32_t mSavedPointSize = -1;
    uint8_t mNewlineEndsParagraph = 1;
};

class UnicodeTranslateExtractTools : public UnicodeStaticExtractTools {
public:
    using UnicodeStaticExtractTools::UnicodeStaticExtractTools;

    bool LastBlockNotSpace() override;
    void PlaceLineAt(int32_t x0, int32_t y0, CDC& dc, GlyphLine& line) override;

    void SetWrapToWindow(bool on) { mWrapToWindow = on ? 1 : 0; }
    bool GetWrapToWindow() const { return mWrapToWindow != 0; }

private:
    uint8_t mWrapToWindow = 0;
};
