// Pixel checks for drawing tests: a memory device context with a bitmap of its own, pictures of
// expected pixels written as text, ink bounds and colour counts. A failed picture check writes a
// PNG of the context (under the build folder's "test-pictures") and names it in the failure, so a
// person can look at what was drawn.
#pragma once

#include "platform/gdi/DC.h"
#include "platform/gdi/Snapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
// The characters of the pictures that PixelsMatch compares.
inline const std::map<char, COLORREF> kLegend = {{'.', kWhite}, {'#', kBlack}, {'r', kRed},
                                                 {'g', kGreen}, {'b', kBlue},  {'y', kYellow}};

// A memory context holding a `width` by `height` bitmap filled with `background`.
class MemoryCanvas {
public:
    MemoryCanvas(int width, int height, COLORREF background = RGB(255, 255, 255)) : mWidth(width), mHeight(height)
    {
        mDc.CreateCompatibleDC(nullptr);
        mBitmap.CreateCompatibleBitmap(&mDc, width, height);
        mOld = mDc.SelectObject(&mBitmap);
        Clear(background);
    }
    ~MemoryCanvas()
    {
        mDc.SelectObject(mOld);
        mDc.DeleteDC();
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    CDC& Dc() { return mDc; }
    CDC* operator->() { return &mDc; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    void Clear(COLORREF colour)
    {
        CBrush brush(colour);
        const RECT all{0, 0, mWidth, mHeight};
        mDc.FillRect(&all, &brush);
    }

private:
    int mWidth;
    int mHeight;
    CDC mDc;
    CBitmap mBitmap;
    CBitmap* mOld = nullptr;
};

// Writes the context to "<build>/test-pictures/<name>.png"; the path, or "" when nothing was written.
inline std::string SavePicture(CDC& dc, const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(MT_BINARY_DIR) / "test-pictures";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string path = (folder / (name + ".png")).string();
    return platform::gdi::WriteDcPng(dc.m_hDC, path) ? path : std::string();
}

inline std::string CurrentTestName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "picture";
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    return name;
}

// Compares the pixels from (left, top) with `rows`, one character a pixel; `legend` names the
// colour of each character and '?' matches any colour.
inline ::testing::AssertionResult PixelsMatch(CDC& dc, int left, int top, const std::vector<std::string>& rows,
                                              const std::map<char, COLORREF>& legend)
{
    std::ostringstream actual;
    bool same = true;
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const COLORREF pixel = dc.GetPixel(left + static_cast<int>(x), top + static_cast<int>(y));
            char shown = '#';
            for (const auto& [symbol, colour] : legend) {
                if (colour == pixel)
                    shown = symbol;
            }
            actual << shown;
            const char wanted = rows[y][x];
            if (wanted == '?')
                continue;
            const auto it = legend.find(wanted);
            if (it == legend.end() || it->second != pixel)
                same = false;
        }
        actual << '\n';
    }
    if (same)
        return ::testing::AssertionSuccess();
    std::ostringstream expected;
    for (const std::string& row : rows)
        expected << row << '\n';
    return ::testing::AssertionFailure() << "pixels from (" << left << ", " << top << ") differ\nexpected:\n"
                                         << expected.str() << "actual ('#': none of the legend):\n"
                                         << actual.str() << "picture: " << SavePicture(dc, CurrentTestName());
}

// The smallest rectangle holding every pixel of `area` that is not `background` (empty: none).
inline RECT InkBounds(CDC& dc, const RECT& area, COLORREF background)
{
    RECT ink{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (dc.GetPixel(x, y) == background)
                continue;
            ink.left = std::min<LONG>(ink.left, x);
            ink.top = std::min<LONG>(ink.top, y);
            ink.right = std::max<LONG>(ink.right, x + 1);
            ink.bottom = std::max<LONG>(ink.bottom, y + 1);
        }
    }
    if (ink.left >= ink.right)
        return RECT{};
    return ink;
}

inline int CountPixels(CDC& dc, const RECT& area, COLORREF colour)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x)
            count += dc.GetPixel(x, y) == colour ? 1 : 0;
    }
    return count;
}

}  // namespace testsupport

inline std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}
