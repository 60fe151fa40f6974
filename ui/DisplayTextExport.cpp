/*
 * Walks the display's line table one line at a time, for printing and for turning the text into
 * bytes. Each line is filled into a temporary GlyphLine, passed through the display's DrawLine and
 * placed before its blocks are drawn or read. DrawPage does this under a shifted origin that it
 * puts back afterwards. ExportText keeps its line, block, column and trailing-blank state in the
 * exporter, so the next call can resume where a chunk ended. ConvertToCString and SaveTextToFile
 * restart it, dropping the position of an export in progress.
 */
#include "ui/DisplayTextExport.h"

#include "ui/GlyphLine.h"
#include "ui/ScreenContext.h"
#include "ui/UnicodeDisplay.h"

#include "platform/framework/WinApp.h"
#include "platform/gdi/DC.h"
#include "platform/window/Paint.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A window DC of the display, or the screen's when it has no window.
class ExportContext {
public:
    explicit ExportContext(UnicodeDisplay& display)
    {
        // Exactly one of the two contexts is created, and Dc relies on that. The client DC is
        // prepared by the display itself, so that tab columns are measured with its settings.
        if (display.m_hWnd) {
            mClient = std::make_unique<CClientDC>(&display);
            display.OnPrepareDC(mClient.get(), nullptr);
            return;
        }
        mScreen = std::make_unique<ScreenContext>();
    }
    CDC& Dc() { return mClient ? static_cast<CDC&>(*mClient) : mScreen->Dc(); }

private:
    std::unique_ptr<CClientDC> mClient;
    std::unique_ptr<ScreenContext> mScreen;
};

// Restores the drawing origin on every way out.
class DrawOriginGuard {
public:
    DrawOriginGuard() : mSaved(DisplayInfo::GetDrawOrigin()) {}
    ~DrawOriginGuard() { DisplayInfo::SetDrawOrigin(mSaved); }
    DrawOriginGuard(const DrawOriginGuard&) = delete;
    DrawOriginGuard& operator=(const DrawOriginGuard&) = delete;

private:
    POINT mSaved;
};

// The bytes of the whole block in its conversion; false when the buffer cannot hold them.
bool BlockBytes(const GlyphBlock& block, std::vector<char>& buffer, size_t maxBytes, int32_t& n)
{
    std::vector<uint16_t> codes;
    const int32_t glyphs = block.Strip().GetGlyphCount();
    block.CodesToDrawCodes(&codes, 0, glyphs);
    const bool doubleByte = block.IsDoubleByteScript();
    size_t need = 0;
    // In a double-byte script the codes 0x41 and 0x3042 need 1 + 2 = 3 bytes; in other scripts
    // each code counts as one.
    for (const uint16_t code : codes)
        need += doubleByte && code > 0xFF ? 2 : 1;
    // The caller's buffer starts at 65 bytes, so blocks of up to 64 fit without growing. Once
    // grown it stays large for the blocks that follow.
    if (need + 1 > buffer.size()) {
        if (need + 1 > maxBytes)
            return false;
        try {
            buffer.resize(need + 1);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    n = block.CodesToBytes(buffer.data(), static_cast<int32_t>(need), 0, glyphs);
    return true;
}

}  // namespace

// ---- Printing ----

int32_t DrawPage(UnicodeDisplay& display, CDC& dc, const RECT& pageRect, int32_t firstLine)
{
    const int32_t count = display.GetLineCount();
    const int32_t h = display.GetLineHeight();
    if (count == 0 || h <= 0 || firstLine < 0 || firstLine >= count)
        return -1;
    // Only whole lines count: a page 1000 high with lines of 30 takes 33, and the remainder stays
    // blank.
    const int32_t linesOnPage = (pageRect.bottom - pageRect.top) / h;
    if (linesOnPage <= 0)
        return -1;
    const int32_t end = std::min(firstLine + linesOnPage, count);
    UnicodeDisplayExtractTools& tools = display.Tools();
    // For firstLine 10 and a height of 20 the origin is (0, -200), which takes out the height of
    // the lines before the page.
    const POINT origin{0, -firstLine * h};
    const POINT savedScroll = tools.GetScrollOrigin();
    DrawOriginGuard guard;
    tools.SetScrollOrigin(origin);
    // The tools and the blocks each keep an origin, and both must agree while the page is drawn.
    // The guard restores this one, which all displays share.
    DisplayInfo::SetDrawOrigin(origin);
    for (int32_t i = firstLine; i < end; ++i) {
        GlyphLine line;
        tools.FillLine(dc, i, line);
        display.DrawLine(line, &dc);
        tools.PlaceLineAt(pageRect.left, pageRect.top, dc, line);
        line.Draw(dc);
        display.AfterDrawLine(line);
    }
    tools.SetScrollOrigin(savedScroll);
    return end == count ? -1 : end;
}

// ---- Plain-text export ----

DisplayTextExporter::DisplayTextExporter(UnicodeDisplay& display, size_t maxBufferBytes)
    : mDisplay(display), mMaxBufferBytes(maxBufferBytes)
{
}

BOOL DisplayTextExporter::ExportText(std::string& out, int32_t limit, int32_t wrapColumn, BOOL restart)
{
    // The limit and wrap column are taken only here; later calls without restart ignore their
    // arguments and use the stored ones. A failure also lasts until the next restart.
    if (restart) {
        mLine = mBlock = 0;
        mLimit = limit;
        mWrapColumn = wrapColumn;
        mColumn = 0;
        mPrevEndedBlank = 0;
        mFailed = false;
    }
    out.clear();
    if (mFailed)
        return FALSE;
    std::vector<char> buffer(kInitialBufferBytes);
    ExportContext context(mDisplay);
    CDC& dc = context.Dc();
    UnicodeDisplayExtractTools& tools = mDisplay.Tools();
    const int32_t lineCount = mDisplay.GetLineCount();
    // No initialiser, because a resumed call must go on from the stored line; the block loop below
    // does the same.
    for (; mLine < lineCount; ++mLine) {
        GlyphLine line;
        tools.FillLine(dc, mLine, line);
        mDisplay.DrawLine(line, &dc);
        tools.PlaceLine(dc, line);
        const int32_t blocks = line.GetBlockCount();
        for (; mBlock < blocks; ++mBlock) {
            const GlyphBlock& block = *line.GetBlock(mBlock);
            int32_t n = 0;
            if (!BlockBytes(block, buffer, mMaxBufferBytes, n)) {
                mFailed = true;
                out.clear();
                return FALSE;
            }
            // A display line ending in "word" followed by one starting with "next" gives "word
            // next". No space is added when either side of the join is already a break or space.
            const int space = mBlock == 0 && mLine != 0 && !block.IsBreakOrSpace() && mPrevEndedBlank == 0 ? 1 : 0;
            // With wrap column 78 and 75 columns used, a block of 5 bytes gives 80 and moves to a
            // new line.
            const int newline = block.IsBreak() || (mWrapColumn != -1 && mWrapColumn < n + mColumn) ? 1 : 0;
            const bool tab = block.IsTab();
            // A tab becomes spaces up to its right edge on the display: an edge at column 16 with
            // 10 columns used gives 6. An edge already passed gives none.
            if (tab)
                n = std::max(block.Info().RightEdgeInSpaces(dc) - mColumn, 0);
            // Tested before anything is appended or any state changes, so the next call fills the
            // same line again and reaches the same decisions for this block.
            if (mLimit != -1 && mLimit < n + static_cast<int32_t>(out.size()) + newline + space)
                return TRUE;
            if (newline) {
                out += '\n';
                mColumn = 0;
                if (n == 0 || block.kind == GlyphBlock::kWhitespace)
                    continue;  // a space at a wrap point disappears
            }
            if (space) {
                out += ' ';
                mPrevEndedBlank = 0;
            }
            if (tab)
                out.append(static_cast<size_t>(n), ' ');
            else
                out.append(buffer.data(), static_cast<size_t>(n));
            mColumn += n + newline + space;
        }
        const GlyphBlock* last = line.LastBlock();
        mPrevEndedBlank = last && last->IsBreakOrSpace() ? 1 : 0;
        // Reset only after a finished line; a return at the limit skips this and keeps the block
        // to resume at.
        mBlock = 0;
    }
    return FALSE;
}

bool DisplayTextExporter::ConvertToCString(std::string& out)
{
    // Without a limit the export never stops early, so one call covers the whole text. Its FALSE
    // means finished or failed, and mFailed tells them apart.
    ExportText(out, -1, -1, TRUE);
    if (!mFailed)
        return true;
    out.clear();
    return false;
}

bool DisplayTextExporter::SaveTextToFile(const std::string& path, bool append)
{
    CWaitCursor wait;
    // Binary mode keeps the C library from translating "\n" itself, which would double the CR
    // written below on Windows.
    std::FILE* file = std::fopen(path.c_str(), append ? "ab" : "wb");
    if (!file)
        return false;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> owner(file, std::fclose);
    bool written = true;
    // Once a character cannot be written, written stays false and the && skips all later output.
    auto write = [&](const std::string& text) {
        // Line breaks are CR LF on disk.
        for (const char c : text) {
            if (c == '\n')
                written = written && std::fputc('\r', file) != EOF;
            written = written && std::fputc(c, file) != EOF;
        }
    };
    std::string chunk;
    BOOL more = ExportText(chunk, 4096, 78, TRUE);
    write(chunk);
    while (more && !mFailed) {
        more = ExportText(chunk, 4096, 78, FALSE);
        write(chunk);
    }
    if (append)
        write("\n");
    // The flush stands first so that it runs even after a failed write, and it brings out errors
    // on buffered bytes before the file is closed.
    written = std::fflush(file) == 0 && written;
    return written && !mFailed;
}
