// The layout tools of every display that shows formatted text. They own the style runs over the
// display's text and turn them into block attributes: while laying out, blocks are split where
// runs begin and end and the pieces take their runs' font styles ("bold", "italics",
// "underlined"); while drawing, each block takes the colours of its runs; link displays ask which
// link lies at a position. A run takes effect from the first block that starts inside it.
//
// Style positions are text positions here; tools whose positions are something else (items)
// override the five position operations. Four process-wide tables, filled on first construction,
// translate the style names into colours, font flags, link kinds and activity codes.
#pragma once

#include "ui/ExtractTools.h"

#include "QVData/StyleRunList.h"

#include <cstdint>
#include <memory>
#include <vector>

// Link kinds of the link-kind table, and the activity codes that a kind-2 link text decodes to.
constexpr int32_t kLinkTitle = 0;
constexpr int32_t kLinkGrammar = 1;
constexpr int32_t kLinkActivity = 2;
constexpr int32_t kLinkProgram = 16;
constexpr int32_t kLinkWebAddress = 17;
constexpr int32_t kLinkUnknownActivity = 15;

class UnicodeDisplayFormattedTextExtractTools : public UnicodeDisplayExtractTools {
public:
    explicit UnicodeDisplayFormattedTextExtractTools(const DefaultConversionList* conversions = nullptr);
    explicit UnicodeDisplayFormattedTextExtractTools(SharedConversions shared);

    void RestartStyles() override;
    void ApplyStyles(int32_t blockStart) override;

    // ---- Style positions ----
    virtual int32_t StylePositionAfter(int32_t position, int32_t blockLength) { return position + blockLength; }
    virtual int32_t StyleSpanToLength(int32_t span, int32_t blockLength)
    {
        (void)blockLength;
        return span;
    }
    virtual int32_t BlockStyleSpan(int32_t blockLength) { return blockLength; }
    virtual const StyleRunList& GetStyleRuns() { return mStyleRuns; }
    virtual StyleRunList& GetStyleRunsToChange() { return mStyleRuns; }

    // The display's style hook for drawing: the block is coloured from the runs when a run holds
    // its start; false leaves the display's default colours to it.
    bool ColourBlock(int32_t position, GlyphBlock& block);
    bool ColourBlockFromRuns(int32_t position, GlyphBlock& block);

    // Changes to the runs. A start at or beyond the text's end is refused (false) and changes
    // nothing; the end is cut to the text length. layoutChanged says whether a font style changed.
    bool AddStyleRun(const StyleName& name, const StyleName& linkText, int32_t start, int32_t end, bool& layoutChanged);
    bool RemoveStyleRun(const StyleName& name, int32_t start, int32_t end, bool& layoutChanged);
    bool ClearStyleRuns(int32_t start, int32_t end, bool& layoutChanged);

    // The link at a position: kind -1 when there is none; a kind-2 link gives its activity code
    // (3 to 14, or 15 for an unknown activity) and keeps only the activity's arguments as text.
    void GetLinkAt(int32_t position, int32_t& kind, StyleName& linkText);

    // The table look-ups, for the displays and tests.
    static bool LookUpColour(const StyleName& name, COLORREF& colour);
    static int32_t LookUpLinkKind(const StyleName& name);
    static int32_t LookUpActivity(const StyleName& name);

protected:
    // A range that starts before the text's end, its end cut to the text length; false when empty.
    bool ClampRange(int32_t start, int32_t& end);
    // Whether a run holds the position, moving the cursor past runs that end at or before it.
    bool SeekRunAt(int32_t position);
    // The stretches of one piece by the runs at the cursor; `colours` gets each new piece's colour
    // name.
    void SplitByStyle(int32_t position, GlyphBlock& piece, std::vector<GlyphBlock*>& newPieces,
                      std::vector<std::unique_ptr<GlyphBlock>>& made, std::vector<StyleName>& colours);

private:
    StyleRunList mStyleRuns;
};
