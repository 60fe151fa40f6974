/*
 * Measures and paints the text of a small popup, one line at a time. MeasureText stores the text
 * and language that later paints draw, so it has to run before the window has anything to show.
 * Both it and OnPaint split the stored text afresh, follow the font switches from line to line in
 * the same way, and turn each line into 8-bit codes before asking the device context for its
 * extent. The fonts are borrowed and have to outlive the window.
 */
#include "ui/controls/HintWnd.h"

#include "foundation/DefaultConversionList.h"
#include "foundation/ScriptConversion.h"
#include "foundation/UnicodeString.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr COLORREF kBackground = 0xE4FFFF;
constexpr int kRuleExtra = 10;
constexpr char16_t kSwitch = 0x0008;

bool IsLineBreak(char16_t unit)
{
    return unit == 0x000A || unit == 0x000D || unit == 0x0085 || unit == 0x2028 || unit == 0x2029;
}

// Selects a font for the life of a measure or paint and puts the previous one back.
class FontSelection {
public:
    // With no font given, mOld stays null and the destructor has nothing to restore unless Select
    // picks a font later.
    FontSelection(CDC& dc, CFont* font) : mDc(dc), mOld(font ? dc.SelectObject(font) : nullptr) {}
    ~FontSelection()
    {
        if (mOld)
            mDc.SelectObject(mOld);
    }
    void Select(CFont* font)
    {
        if (!font)
            return;
        CFont* old = mDc.SelectObject(font);
        // Only the first font replaced is remembered, so the destructor brings back the context's
        // own font and not one of those selected in between.
        if (!mOld)
            mOld = old;
    }
    FontSelection(const FontSelection&) = delete;
    FontSelection& operator=(const FontSelection&) = delete;

private:
    CDC& mDc;
    CFont* mOld;
};

int LineHeight(CDC& dc, const std::string& bytes)
{
    const CSize size = dc.GetTextExtent(bytes);
    // An extent without height, as for an empty line, falls back to the selected font's height, so
    // a blank line still takes up a row.
    if (size.cy > 0)
        return size.cy;
    TEXTMETRIC metrics;
    return dc.GetTextMetrics(&metrics) ? metrics.tmHeight : 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CHintWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CHintWnd::CHintWnd(CWnd* owner, CFont* normalFont, CFont* boldFont) : mNormalFont(normalFont), mBoldFont(boldFont)
{
    // The counter gives each window a class name of its own, so unregistering one window's class
    // leaves those of the others alone.
    static std::atomic<int> counter{0};
    mClassName = "HintWnd:" + std::to_string(counter++);
    WNDCLASS wndClass;
    wndClass.style = CS_HREDRAW | CS_VREDRAW;
    wndClass.lpszClassName = mClassName.c_str();
    if (!RegisterClass(&wndClass))
        throw HintWindowError("the hint window's class cannot be registered");
    if (!CreateEx(WS_EX_PALETTEWINDOW, mClassName.c_str(), "HintWnd", WS_POPUP | WS_BORDER, RECT{0, 0, 10, 10}, HWND(),
                  0)) {
        // A constructor that throws gets no destructor call, so the class registered above has to
        // be removed here.
        UnregisterClass(mClassName.c_str(), HINSTANCE());
        throw HintWindowError("the hint window cannot be created");
    }
}

CHintWnd::~CHintWnd()
{
    // The window goes first: a class cannot be unregistered while a window of it exists.
    if (m_hWnd)
        DestroyWindow();
    UnregisterClass(mClassName.c_str(), HINSTANCE());
}

std::vector<CHintWnd::Line> CHintWnd::SplitLines() const
{
    UnicodeString unicode;
    ConvertLanguageTextToUnicode(mText.c_str(), unicode, mLanguage);
    // Starting with one line means empty text still yields an empty line. A break at the very end
    // adds one too: "A" and U+000A give "A" and "".
    std::vector<Line> lines(1);
    for (uint32_t i = 0; i < unicode.GetLength(); ++i) {
        const char16_t unit = unicode.GetAt(i);
        if (IsLineBreak(unit)) {
            lines.emplace_back();
            continue;
        }
        lines.back().text.push_back(unit);
    }
    for (Line& line : lines) {
        // U+0008, "b", "Hi" becomes key "b" and text "Hi". A line holding U+0008 alone is too
        // short for a switch and stays as text.
        if (line.text.size() < 2 || line.text[0] != kSwitch)
            continue;
        line.key = line.text[1];
        line.text.erase(0, 2);
    }
    return lines;
}

std::string CHintWnd::LineBytes(const std::u16string& line) const
{
    ScriptConversion* conversion = FindConversionByLanguage(mLanguage);
    // Without a conversion for the language the line comes out empty, but it still gets its height
    // from LineHeight.
    if (!conversion || line.empty())
        return std::string();
    const UnicodeString unicode(line.data(), static_cast<int>(line.size()));
    const std::unique_ptr<char[]> bytes = conversion->UnicodeToBytes(unicode);
    return bytes ? std::string(bytes.get()) : std::string();
}

CFont* CHintWnd::FontAfterSwitch(char16_t key, CFont* current) const
{
    if (key == u'b')
        return mBoldFont;
    if (key == u'l')
        return mNormalFont;
    // No switch, "h" or an unknown letter keeps the font of the line before.
    return current;
}

CSize CHintWnd::MeasureText(const std::string& text, int language)
{
    mText = text;
    mLanguage = language;
    CClientDC dc(this);
    FontSelection fonts(dc, mNormalFont);
    CFont* current = mNormalFont;
    CSize size(0, 0);
    for (const Line& line : SplitLines()) {
        CFont* next = FontAfterSwitch(line.key, current);
        if (next != current) {
            fonts.Select(next);
            current = next;
        }
        const std::string bytes = LineBytes(line.text);
        size.cx = std::max<LONG>(size.cx, dc.GetTextExtent(bytes).cx);
        size.cy += LineHeight(dc, bytes) + (line.key == u'h' ? kRuleExtra : 0);
    }
    return size;
}

void CHintWnd::OnPaint()
{
    CPaintDC dc(this);
    // Declared after dc, so it is destroyed first and puts the font back while the context is
    // still open.
    FontSelection fonts(dc, mNormalFont);
    RECT client;
    GetClientRect(&client);
    CBrush background(kBackground);
    dc.FillRect(&client, &background);
    const int oldMode = dc.SetBkMode(TRANSPARENT);

    CFont* current = mNormalFont;
    int y = mTopMargin;
    for (const Line& line : SplitLines()) {
        CFont* next = FontAfterSwitch(line.key, current);
        if (next != current) {
            fonts.Select(next);
            current = next;
        }
        if (line.key == u'h') {
            // The rule takes its room from the current font: with h = 16 it is drawn 4 pixels
            // below y, and the text starts 8 below.
            const int h = dc.GetTextExtent("H").cy;
            dc.MoveTo(5, y + h / 4);
            dc.LineTo(client.right - 5, y + h / 4);
            y += 2 * (h / 4);
        }
        const std::string bytes = LineBytes(line.text);
        dc.TextOut(4, y, bytes);
        y += LineHeight(dc, bytes);
    }
    dc.SetBkMode(oldMode);
}
