#include "foundation/ScriptFont.h"

#include "foundation/CodeConverter.h"
#include "foundation/ScriptTable.h"
#include "platform/font/Fonts.h"
#include "platform/font/GdiObject.h"

#include <algorithm>
#include <strings.h>

namespace {

bool SameFace(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

void Release(HFONT& font)
{
    if (font)
        DeleteObject(font);
    font = HFONT();
}

}  // namespace

ScriptFont::ScriptFont(const ScriptFont& other) { *this = other; }

ScriptFont& ScriptFont::operator=(const ScriptFont& other)
{
    if (this == &other)
        return *this;
    ReleaseFonts();
    mLogFont = other.mLogFont;
    mPointSize = other.mPointSize;
    mKeyCapHeight = other.mKeyCapHeight;
    mMaxHeight = other.mMaxHeight;
    mMaxAscent = other.mMaxAscent;
    mAscent = other.mAscent;
    mAveCharWidth = other.mAveCharWidth;
    mFaceReplaceable = other.mFaceReplaceable;
    mSecondByte = other.mSecondByte;
    mThirdByte = other.mThirdByte;
    mAvailable = other.mAvailable;
    mCodeSource = other.mCodeSource;
    return *this;
}

ScriptFont::~ScriptFont() { ReleaseFonts(); }

void ScriptFont::ReleaseFonts()
{
    Release(mFont);
    Release(mKeyCapFont);
    Release(mDoubleKeyCapFont);
}

LONG ScriptFont::HeightForPointSize(int pointSize)
{
    return platform::FontHeightFromPoints(pointSize, platform::GetScreenPixelsPerInch());
}

HFONT ScriptFont::MakeFont(const LOGFONT& font) const
{
    std::shared_ptr<const FontCodeMap> map;
    if (mCodeSource)
        map = mCodeSource->GetFontCodeMap(font.lfCharSet);
    return platform::CreateFontWithCodeMap(font, std::move(map));
}

bool ScriptFont::IsFaceAvailable(const LOGFONT& font)
{
    const std::string_view face = LogFontFace(font);
    if (platform::EnumFontFamilies(font.lfCharSet, face).empty())
        return false;
    HFONT made = CreateFontIndirect(&font);
    if (!made)
        return false;
    TEXTMETRIC metrics;
    const bool available = SameFace(platform::GetFontTextFace(made), platform::SubstituteFontFace(face)) &&
                           platform::GetFontTextMetrics(made, &metrics);
    DeleteObject(made);
    return available;
}

bool ScriptFont::Measure(const LOGFONT& font)
{
    struct Variant {
        LONG weight;
        BYTE italic;
    };
    const Variant variants[] = {{font.lfWeight, font.lfItalic}, {FW_BOLD, 0}, {FW_NORMAL, 1}, {FW_BOLD, 1}};
    int maxHeight = 0;
    int maxAscent = 0;
    int ascent = 0;
    int aveCharWidth = 0;
    for (size_t i = 0; i < std::size(variants); ++i) {
        LOGFONT variant = font;
        variant.lfWeight = variants[i].weight;
        variant.lfItalic = variants[i].italic;
        HFONT made = MakeFont(variant);
        TEXTMETRIC metrics;
        const bool read = made && platform::GetFontTextMetrics(made, &metrics);
        if (made)
            DeleteObject(made);
        if (!read)
            return false;
        maxHeight = std::max<int>(maxHeight, metrics.tmHeight);
        maxAscent = std::max<int>(maxAscent, metrics.tmAscent);
        if (i == 0) {
            ascent = metrics.tmAscent;
            aveCharWidth = metrics.tmAveCharWidth;
        }
    }
    mMaxHeight = maxHeight;
    mMaxAscent = maxAscent;
    mAscent = ascent;
    mAveCharWidth = aveCharWidth;
    return true;
}

bool ScriptFont::TryLogFont(const LOGFONT& font, int pointSize)
{
    if (!IsFaceAvailable(font) || !Measure(font))
        return false;
    ReleaseFonts();
    mLogFont = font;
    mPointSize = pointSize;
    mAvailable = 1;
    return true;
}

bool ScriptFont::SetFromDescriptor(const ScriptDescriptor& descriptor, int pointSize)
{
    LOGFONT font;
    font.lfHeight = HeightForPointSize(pointSize);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = descriptor.charset;
    font.lfQuality = PROOF_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
    SetLogFontFace(font, descriptor.face);
    mFaceReplaceable = descriptor.faceReplaceable;
    mSecondByte = descriptor.secondByte;
    mThirdByte = descriptor.thirdByte;
    mKeyCapHeight = font.lfHeight;
    mAvailable = 0;
    if (TryLogFont(font, pointSize))
        return true;
    ReleaseFonts();
    mLogFont = font;
    mPointSize = pointSize;
    return false;
}

void ScriptFont::SetSystemFontFallback(int pointSize)
{
    LOGFONT font;
    platform::GetSystemFontLogFont(&font);
    font.lfHeight = HeightForPointSize(pointSize);
    ReleaseFonts();
    mLogFont = font;
    mPointSize = pointSize;
    mKeyCapHeight = font.lfHeight;
    mAvailable = Measure(font) ? 1 : 0;
}

HFONT ScriptFont::GetFont()
{
    if (!mFont)
        mFont = MakeFont(mLogFont);
    return mFont;
}

HFONT ScriptFont::GetKeyCapFont(bool doubleHeight)
{
    HFONT& font = doubleHeight ? mDoubleKeyCapFont : mKeyCapFont;
    if (!font) {
        LOGFONT keyCap = mLogFont;
        keyCap.lfHeight = doubleHeight ? 2 * mKeyCapHeight : mKeyCapHeight;
        font = MakeFont(keyCap);
    }
    return font;
}

// The fonts are made for the screen; the window's device has the screen's resolution.
bool ScriptFont::SetPointSize(int pointSize, CWnd* /*window*/)
{
    LOGFONT font = mLogFont;
    font.lfHeight = HeightForPointSize(pointSize);
    if (!Measure(font))
        return false;
    Release(mFont);
    mLogFont = font;
    mPointSize = pointSize;
    return true;
}

bool ScriptFont::SetKeyCapHeight(LONG height)
{
    LOGFONT font = mLogFont;
    font.lfHeight = height;
    HFONT made = MakeFont(font);
    if (!made)
        return false;
    DeleteObject(made);
    mKeyCapHeight = height;
    Release(mKeyCapFont);
    Release(mDoubleKeyCapFont);
    return true;
}
