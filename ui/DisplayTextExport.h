// Printing a Unicode display page by page and turning its text into 8-bit text. Both walk the
// display's line table as painting does, filling one line at a time, so they see exactly the
// lines, blocks and per-block conversions of the screen.
//
// The export goes line by line and block by block, each block in its own conversion's bytes, in
// chunks of at most `limit` characters, optionally breaking output lines before a block that
// would pass a wrap column; wrapped display lines are joined by one space, breaks become "\n".
// A block whose bytes cannot be held (the conversion buffer cannot grow) stops the export, which
// then says it failed: a cut text is never passed on as the whole text.
#pragma once

#include "platform/windef.h"

#include <cstdint>
#include <string>

class CDC;
class UnicodeDisplay;

// Prints the lines that fit the page from firstLine, with the page's top-left as the first
// line's; answers the first line of the next page, or -1 when the text is finished. A page lower
// than one line prints nothing and answers -1, so that a print loop always ends.
int32_t DrawPage(UnicodeDisplay& display, CDC& dc, const RECT& pageRect, int32_t firstLine);

class DisplayTextExporter {
public:
    static constexpr size_t kInitialBufferBytes = 65;

    // maxBufferBytes bounds how far the conversion buffer may grow.
    explicit DisplayTextExporter(UnicodeDisplay& display, size_t maxBufferBytes = size_t(1) << 30);

    // The next chunk into `out` (emptied first). TRUE when more text follows; FALSE when the text
    // is finished or the export failed (Failed() tells which).
    BOOL ExportText(std::string& out, int32_t limit, int32_t wrapColumn, BOOL restart);
    bool Failed() const { return mFailed; }

    // The whole text in one chunk, without wrapping; false (and an empty text) when it failed.
    bool ConvertToCString(std::string& out);
    // The whole text in chunks of 4096 wrapped at column 78, each "\n" written as CR LF; with
    // append, the file is kept and a final line break is written. False when the file cannot be
    // opened or written or the export failed.
    bool SaveTextToFile(const std::string& path, bool append);

private:
    UnicodeDisplay& mDisplay;
    size_t mMaxBufferBytes;
    int32_t mLine = 0;
    int32_t mBlock = 0;
    int32_t mLimit = -1;
    int32_t mWrapColumn = -1;
    int32_t mColumn = 0;
    uint8_t mPrevEndedBlank = 0;
    bool mFailed = false;
};
