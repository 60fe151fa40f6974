// The font of one script conversion: its LOGFONT and point size, the font made from it on first
// use (with the code map of the conversion's encoding, so that its codes draw the right glyphs),
// the two key-cap fonts of the on-screen keyboard, and the metrics of its four styles.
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
    // What the regular, bold, italic and bold italic styles of a LOGFONT measure: the tallest cell
    // and ascent of the four, and the regular style's own ascent and average character width.
    struct StyleMetrics {
        int maxHeight = 0;
        int maxAscent = 0;
        int ascent = 0;
        int aveCharWidth = 0;
    };

    ScriptFont() = default;
    // A copy has the same LOGFONT, sizes, metrics and bytes; its fonts are made again on first use,
    // and metrics not measured yet are measured on the copy's first read.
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
    // Takes the size (the current font is made again on next use) unless its styles are known from
    // an earlier measurement not to be made at it; then keeps the old LOGFONT and answers false.
    bool SetPointSize(int pointSize, CWnd* window);
    // Takes the key-cap height when a key-cap font can be made with it.
    bool SetKeyCapHeight(LONG height);

    // Makes the fonts for a device of `pixelsPerInch` (0: the screen), such as a printer: the
    // heights are scaled from the device the font was made for, so that a point size keeps its
    // size on paper. Every other way of setting the font makes it for the screen again, and a copy
    // is made for the same device as its original. False (nothing changed) when the font cannot
    // be made at the new height.
    bool SetDeviceResolution(int pixelsPerInch);
    // The device's resolution the font is made for; 0 for the screen.
    int GetDeviceResolution() const { return mPixelsPerInch; }

    // Tries a LOGFONT (its height already in screen pixels); when the font is available with it, the
    // LOGFONT and size are taken and true is returned. The style metrics are measured when first
    // read, unless they were measured before for this LOGFONT (then a LOGFONT whose styles could
    // not all be made is refused, as it is by SetPointSize).
    bool TryLogFont(const LOGFONT& font, int pointSize);
    const LOGFONT& GetLogFont() const { return mLogFont; }
    std::string_view GetFace() const { return LogFontFace(mLogFont); }

    int GetPointSize() const { return mPointSize; }
    LONG GetKeyCapHeight() const { return mKeyCapHeight; }
    int GetMaxHeight() const { return Metrics().maxHeight; }
    int GetMaxAscent() const { return Metrics().maxAscent; }
    int GetAscent() const { return Metrics().ascent; }
    int GetAveCharWidth() const { return Metrics().aveCharWidth; }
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
    // Before `font` is taken: records its kept metrics, or leaves them to be measured when first
    // read; false only when they are known not to measure.
    bool MeasureWhenRead(const LOGFONT& font);
    // The style metrics, measuring those of the LOGFONT taken when they are still due. Should one
    // of its styles not be made then, the regular style's metrics stand for all four.
    const StyleMetrics& Metrics() const;
    void ReleaseFonts();

    HFONT mFont;
    HFONT mKeyCapFont;
    HFONT mDoubleKeyCapFont;
    LOGFONT mLogFont;
    int mPointSize = 0;
    LONG mKeyCapHeight = 0;
    int mPixelsPerInch = 0;  // the device the heights are for; 0: the screen
    mutable StyleMetrics mMetrics;
    uint8_t mFaceReplaceable = 0;
    uint8_t mSecondByte = 0;
    uint8_t mThirdByte = 0;
    uint8_t mAvailable = 0;
    // The metrics of mLogFont's styles are still to be measured.
    mutable uint8_t mMetricsDue = 0;
    std::shared_ptr<CodeConverter> mCodeSource;
};
