// CDC::DrawText: 8-bit text laid out in a rectangle.
//
// Lines break at CR, LF and CR LF (unless DT_SINGLELINE); with DT_WORDBREAK a line also breaks at
// the last space that keeps it within the rectangle's width, the spaces at the break are dropped,
// and a word wider than the rectangle stays whole on a line of its own. Lines are one font height
// apart. "&x" underlines x and "&&" shows "&" unless DT_NOPREFIX. DT_VCENTER and DT_BOTTOM place
// a single line; the text is clipped to the rectangle unless DT_NOCLIP.
#include "platform/gdi/DC.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/TextDevice.h"

#include "platform/font/Fonts.h"

#include <algorithm>
#include <cstring>

using platform::gdi::DeviceContext;
using platform::gdi::FindDeviceContext;
using platform::gdi::Region;

namespace {

struct Line {
    int start = 0;
    int count = 0;
    int width = 0;
};

struct Prepared {
    std::vector<uint16_t> codes;
    int mnemonic = -1;  // the code to underline
};

Prepared RemovePrefixes(const std::vector<uint16_t>& text, bool keep)
{
    Prepared prepared;
    if (keep) {
        prepared.codes = text;
        return prepared;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            prepared.codes.push_back(text[i]);
            continue;
        }
        if (i + 1 >= text.size())
            break;  // a lone "&" at the end shows nothing
        ++i;
        if (text[i] != '&')
            prepared.mnemonic = static_cast<int>(prepared.codes.size());
        prepared.codes.push_back(text[i]);
    }
    return prepared;
}

class Measure {
public:
    Measure(HFONT font, const std::vector<uint16_t>& codes) : mFont(font), mCodes(codes) {}
    int Width(int start, int end) const
    {
        return end > start ? platform::GetFontCodesExtent(mFont, mCodes.data() + start, end - start).cx : 0;
    }

private:
    HFONT mFont;
    const std::vector<uint16_t>& mCodes;
};

bool IsSpace(uint16_t code) { return code == ' '; }

// Breaks [start, end) into lines no wider than `limit` where spaces allow.
void WrapParagraph(const std::vector<uint16_t>& codes, int start, int end, int limit, const Measure& measure,
                   std::vector<Line>& lines)
{
    int lineStart = start;
    while (true) {
        int lineEnd = -1;  // after the last word that fits
        int i = lineStart;
        while (i < end) {
            int wordStart = i;
            while (wordStart < end && IsSpace(codes[wordStart]))
                ++wordStart;
            int wordEnd = wordStart;
            while (wordEnd < end && !IsSpace(codes[wordEnd]))
                ++wordEnd;
            if (wordStart == end) {
                if (lineEnd < 0)
                    lineEnd = end;  // nothing but spaces
                break;
            }
            if (lineEnd >= 0 && measure.Width(lineStart, wordEnd) > limit)
                break;
            lineEnd = wordEnd;
            i = wordEnd;
        }
        if (lineEnd < 0)
            lineEnd = end;
        lines.push_back(Line{lineStart, lineEnd - lineStart, measure.Width(lineStart, lineEnd)});
        int next = lineEnd;
        while (next < end && IsSpace(codes[next]))
            ++next;
        if (next >= end)
            return;
        lineStart = next;
    }
}

std::vector<Line> Layout(const std::vector<uint16_t>& codes, UINT format, int limit, const Measure& measure)
{
    std::vector<Line> lines;
    const int size = static_cast<int>(codes.size());
    if (format & DT_SINGLELINE) {
        lines.push_back(Line{0, size, measure.Width(0, size)});
        return lines;
    }
    int start = 0;
    while (true) {
        int end = start;
        while (end < size && codes[end] != '\r' && codes[end] != '\n')
            ++end;
        if (format & DT_WORDBREAK)
            WrapParagraph(codes, start, end, limit, measure, lines);
        else
            lines.push_back(Line{start, end - start, measure.Width(start, end)});
        if (end >= size)
            break;
        int next = end + 1;
        if (codes[end] == '\r' && next < size && codes[next] == '\n')
            ++next;
        if (next >= size)
            break;  // a final line break starts no further line
        start = next;
    }
    return lines;
}

}  // namespace

int CDC::DrawText(const char* text, int count, RECT* rect, UINT format)
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    if (!dc || !rect || !text)
        return 0;
    if (count < 0)
        count = static_cast<int>(std::strlen(text));
    const HFONT font = dc->Font();
    TEXTMETRIC tm;
    if (!platform::GetFontTextMetrics(font, &tm))
        return 0;
    const Prepared prepared = RemovePrefixes(platform::gdi::CodesOf(text, count), (format & DT_NOPREFIX) != 0);
    const Measure measure(font, prepared.codes);
    const std::vector<Line> lines = Layout(prepared.codes, format, rect->right - rect->left, measure);
    const int lineHeight = tm.tmHeight;
    const int textHeight = static_cast<int>(lines.size()) * lineHeight;

    int top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
        else if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    }
    const bool placed = (format & DT_SINGLELINE) && (format & (DT_BOTTOM | DT_VCENTER));
    const int answer = placed ? top + textHeight - rect->top : textHeight;

    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, line.width);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + textHeight;
        return answer;
    }

    const Region* clip = dc->BufferClip();
    Region clipped;
    if (!(format & DT_NOCLIP)) {
        const RECT area = dc->ToBuffer(*rect);
        clipped = clip ? Region::Combine(*clip, Region(area), RGN_AND) : Region(area);
        clip = &clipped;
    }
    const UINT horizontal = format & (DT_CENTER | DT_RIGHT);
    int y = top;
    for (const Line& line : lines) {
        int x = rect->left;
        if (horizontal == DT_CENTER)
            x = rect->left + (rect->right - rect->left - line.width) / 2;
        else if (horizontal == DT_RIGHT)
            x = rect->right - line.width;
        platform::gdi::DrawCodes(*dc, x, y, TA_TOP | TA_LEFT, prepared.codes.data() + line.start, line.count, clip);
        const int mark = prepared.mnemonic - line.start;
        platform::gdi::Canvas* canvas = dc->DrawingCanvas();
        if (canvas && mark >= 0 && mark < line.count) {
            const int left = x + measure.Width(line.start, line.start + mark);
            const int right = left + measure.Width(line.start + mark, line.start + mark + 1);
            const RECT underline = dc->ToBuffer(RECT{left, y + tm.tmAscent + 1, right, y + tm.tmAscent + 2});
            canvas->FillRect(underline, dc->PixelOf(dc->Attributes().textColour), clip);
        }
        y += lineHeight;
    }
    return answer;
}
