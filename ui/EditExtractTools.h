// The layout tools of the Unicode edit control. The text is a fixed gap buffer of 4000 UTF-16
// units: units [0, gapStart) come before the caret, units [gapEnd, 4000) after it, so typing at
// the caret moves no text. The layout engine reads the text only through GetTextLength, PeekChar
// and GetText, which read through the gap. The tools also decide how the edit's lines wrap (the
// wrap flag: wrap at the layout width, or never), remember the widest line for horizontal
// scrolling, and carry the cluster-wise deletion and the accent cycling at the caret.
//
// The text never holds more than 4000 units: longer texts and larger maximum lengths are cut to
// 4000. Invariants: 0 <= gapStart <= gapEnd <= 4000, and the units inside the gap are zero.
#pragma once

#include "ui/StaticExtractTools.h"

#include "foundation/UnicodeString.h"

#include <array>
#include <cstdint>

// The wrap flag is the static tools' newline flag: 1 lines wrap at the layout width, 0 they never
// wrap (and newlines do not start paragraphs).
class UnicodeEditExtractTools : public UnicodeStaticExtractTools {
public:
    static constexpr int32_t kCapacity = 4000;

    explicit UnicodeEditExtractTools(const DefaultConversionList* conversions = nullptr);

    // ---- The layout engine's operations ----
    void LayoutAll(const RECT& rect, int32_t scrollBarWidth) override;
    void ReplaceText(const char16_t* text, int32_t length) override;
    void GetText(UnicodeString& out) override;
    void GetTextRange(int32_t first, int32_t last, UnicodeString& out) override;
    int32_t GetTextLength() override { return mGapStart - mGapEnd + kCapacity; }
    char16_t PeekChar() override;
    bool LastBlockNotSpace() override;
    int32_t FindWrapBlock() override { return 1; }
    bool AddLineAfterFinalBreak() override { return GetLayoutMode() == 0; }

    // ---- The buffer ----
    void SetCaret(int32_t offset);
    // Answers how many units were written (cut to the maximum length).
    int32_t Insert(const char16_t* units, int32_t n);
    // Takes back the last n units before the caret (an insertion that did not fit).
    void RemoveBeforeCaret(int32_t n);
    void DeleteRange(int32_t first, int32_t last);
    BOOL DeleteAfterCaret();
    BOOL DeleteBeforeCaret();
    int32_t GetCaretLine();
    // The line to the left (1) or right (2) of `line` in the line's direction; at the first or
    // last line the line itself.
    int32_t AdjacentLine(int32_t line, int direction);
    // Replaces the cluster before the caret by its next accent variant; oldText gets the cluster.
    // Answers the variant's length, 0 when nothing was replaced.
    int32_t CycleAccentBeforeCaret(int direction, UnicodeString* oldText);

    int32_t GetCaretOffset() const { return mGapStart; }
    int32_t GetMaxLength() const { return mMaxLength; }
    // Values above the buffer's capacity are cut to it.
    void SetMaxLength(int32_t maxLength);
    int32_t GetWidestLine() const { return mWidestLine; }
    bool GetWrap() { return NewlineEndsParagraph(); }
    void SetWrap(bool wrap) { SetNewlineEndsParagraph(wrap); }
    bool GetAutoVScroll() const { return mAutoVScroll != 0; }
    void SetAutoVScroll(bool on) { mAutoVScroll = on ? 1 : 0; }

private:
    char16_t UnitAt(int32_t position) const;
    // The cluster around the caret: a base unit with its following marks.
    int32_t ClusterEndAfterCaret() const;
    int32_t ClusterStartBeforeCaret() const;
    void ZeroGap();

    std::array<char16_t, kCapacity + 1> mBuffer{};
    int32_t mWidestLine = 0;
    int32_t mGapStart = 0;
    int32_t mGapEnd = kCapacity;
    int32_t mMaxLength = kCapacity;
    uint8_t mAutoVScroll = 0;
};
