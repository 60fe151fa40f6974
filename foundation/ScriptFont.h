// The font of one script conversion: its LOGFONT and point size, the font made from it on first
// use (with the code map of the conversion's encoding, so that its codes draw the right glyphs),
// the two key-cap fonts of the on-screen keyboard, and the metrics of the last font made.
#pragma once

#include "platform/font/LogFont.h"
#include "platform/windef.h"

#include <cstdint>
#include <memory>
#include <string_view>

class CodeConverter;
class CWnd;
struct ScriptDescriptor;

class ScriptFont {
public:
    ScriptFont() = default;
    // A copy has the same LOGFONT, sizes, metrics and bytes; its fonts are made again on first use.
    ScriptFont(const ScriptFont& other);
    ScriptFont& operator=(const ScriptFont& other);
    ~ScriptFont();

    // The converter whose code map the fonts draw with (may be null: the charset's own rule).
    void SetCodeSource(std::shared_ptr<CodeConverter> converter) { mCodeSource = std::move(converter); }

    // Sets the LOGFONT from a descriptor at `pointSize` and tries the font; returns whether it is
    // available.
    bool SetFromDescriptor(const ScriptDescriptor& descriptor, int pointSize);
    // The system font's LOGFONT with this font's height, for a script none of whose fonts exists.
    void SetSystemFontFallback(int pointSize);

    // The font, made from the LOGFONT on first use; null when none can be made.
    HFONT GetFont();
    // The key-cap font of the key-cap height, or of twice that height.
    HFONT GetKeyCapFont(bool doubleHeight);
    // Takes the size when a font can be made at it (the current font is made again on next use);
    // otherwise keeps the old LOGFONT. False when the size was not taken.
    bool SetPointSize(int pointSize, CWnd* window);
    // Takes the key-cap height when a key-cap font can be made with it.
    bool SetKeyCapHeight(LONG height);

    // Tries a LOGFONT (its height already in pixels); when the font is available with it, the
    // LOGFONT, size and metrics are taken and true is returned.
    bool TryLogFont(const LOGFONT& font, int pointSize);
    const LOGFONT& GetLogFont() const { return mLogFont; }
    std::string_view GetFace() const { return LogFontFace(mLogFont); }

    int GetPointSize() const { return mPointSize; }
    LONG GetKeyCapHeight() const { return mKeyCapHeight; }
    int GetMaxHeight() const { return mMaxHeight; }
    int GetMaxAscent() const { return mMaxAscent; }
    int GetAscent() const { return mAscent; }
    int GetAveCharWidth() const { return mAveCharWidth; }
    bool IsFaceReplaceable() const { return mFaceReplaceable != 0; }
    uint8_t GetSecondByte() const { return mSecondByte; }
    uint8_t GetThirdByte() const { return mThirdByte; }
    bool IsAvailable() const { return mAvailable != 0; }

    // The LOGFONT height of a point size on the screen: -MulDiv(size, pixels per inch, 72).
    static LONG HeightForPointSize(int pointSize);
    // The availability test: a face of the charset that begins with the wanted face is listed, a
    // font made from the LOGFONT reports the face, and its metrics can be read. The answer for a
    // LOGFONT is kept for the process until the fonts on offer change (platform::FontsGeneration).
    static bool IsFaceAvailable(const LOGFONT& font);

private:
    HFONT MakeFont(const LOGFONT& font) const;
    // Records the metrics of the regular, bold, italic and bold italic fonts of `font` (measured
    // once per LOGFONT, kept as IsFaceAvailable's answers are); false when one cannot be made.
    bool Measure(const LOGFONT& font);
    void ReleaseFonts();

    HFONT mFont;
    HFONT mKeyCapFont;
    HFONT mDoubleKeyCapFont;
    LOGFONT mLogFont;
    int mPointSize = 0;
    LONG mKeyCapHeight = 0;
    int mMaxHeight = 0;
    int mMaxAscent = 0;
    int mAscent = 0;
    int mAveCharWidth = 0;
    uint8_t mFaceReplaceable = 0;
    uint8_t mSecondByte = 0;
    uint8_t mThirdByte = 0;
    uint8_t mAvailable = 0;
    std::shared_ptr<CodeConverter> mCodeSource;
};
