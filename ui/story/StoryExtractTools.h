// The layout engine of the story window. Its text is the open title's sequence of items, read
// through the title document: the reader position is an item number and every item becomes one
// block (a word, punctuation, a space, a paragraph break, a level marker); two words with no item
// between them are shown with a made-up space that is not an item. Style runs are the document's
// word runs, whose positions are item numbers too; the display cannot change them.
//
// Without an open title the text is empty. An item the document refuses makes its getters throw
// (the qvdoc_error family) during layout.
#pragma once

#include "ui/UnicodeLinkStatic.h"

#include <cstdint>

class QVDoc;
class ScriptConversion;

class StoryExtractTools : public UnicodeLinkStaticExtractTools {
public:
    // No item read yet (the value at every line start).
    static constexpr int32_t kNoItemType = 11;

    StoryExtractTools(QVDoc* document, const DefaultConversionList* conversions);

    // ---- Layout engine ----
    int32_t GetTextLength() override;
    void ReadToken() override;
    int32_t BlockLength(const GlyphBlock& block) override;
    void RestartStylesForLine() override;
    int32_t FindWrapBlock() override;
    void ResetLevel() override { SetLevel(0); }
    bool CanEndLine() override { return false; }
    // The look-ahead for the paragraph's direction leaves the reader as it was, item type included.
    void FindParagraphDirection(CDC& dc) override;
    void LayoutAll(const RECT& rect, int32_t scrollBarWidth) override;
    void LayoutFrom(int32_t lineIndex, const RECT& rect, int32_t scrollBarWidth) override;
    void ReplaceText(const char16_t*, int32_t) override {}
    char16_t PeekChar() override { return 0xFFFF; }

    // Items weigh the units of the text they show (a space one, a break or a marker nothing). A
    // long stretch is weighed by runs of items spread evenly over it, so that the estimate of a
    // layout in steps follows the title's own texts (words that grow longer through a title, say)
    // for the price of a few pages read.
    int64_t EstimateTextWeight(int32_t from, int32_t to) override;

    // ---- Styles at item positions ----
    int32_t StylePositionAfter(int32_t position, int32_t) override { return position + 1; }
    int32_t StyleSpanToLength(int32_t, int32_t blockLength) override { return blockLength; }
    int32_t BlockStyleSpan(int32_t) override { return 0; }
    const StyleRunList& GetStyleRuns() override;
    // A reading copy of the document's runs (its cursor moves while drawing); changes to it are
    // never written back, and the next layout takes the document's runs again.
    StyleRunList& GetStyleRunsToChange() override { return mReadRuns; }

    // ---- The static's text: there is none ----
    void GetText(UnicodeString& out) override { out.Empty(); }
    void GetTextRange(int32_t, int32_t, UnicodeString& out) override { out.Empty(); }

    // ---- Story operations ----
    int32_t GetReaderItem() const { return info.start; }
    // The conversion the title's text is shown with: by the language pair for titles with 8-bit
    // text (file version below 3), else by the title language; null when none serves.
    ScriptConversion* ChooseLanguageConversion(int titleLanguage, int targetLanguage);
    // The first item of a line and that of the next line (the item count plus 1 after the last).
    void GetLineItems(int32_t line, int32_t* first, int32_t* next);
    bool TitleOpen() const;
    QVDoc* Document() const { return mDocument; }

private:
    // Weighed item by item up to this many (the lines of a first step); a longer stretch by
    // kWeightRuns runs of kWeightRunItems items.
    static constexpr int32_t kExactWeightItems = 2048;
    static constexpr int32_t kWeightRuns = 8;
    static constexpr int32_t kWeightRunItems = 64;

    void TakeDocumentRuns();
    int64_t ItemWeight(int32_t item);
    int64_t WeighItems(int32_t from, int32_t to);

    QVDoc* mDocument;
    int32_t mPreviousItemType = kNoItemType;
    uint8_t mSyntheticSpace = 0;
    StyleRunList mReadRuns;
};
