#include "foundation/ScriptFont.h"

#include "foundation/CodeConverter.h"
#include "foundation/ScriptTable.h"
#include "platform/Immortal.h"
#include "platform/crt/Crt.h"
#include "platform/font/FontProvider.h"
#include "platform/font/Fonts.h"
#include "platform/font/GdiObject.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <strings.h>
#include <tuple>
#include <utility>

namespace {

using StyleMetrics = ScriptFont::StyleMetrics;

// Every field of the LOGFONT counts, the face up to its NUL.
auto FieldsOf(const LOGFONT& f)
{
    return std::make_tuple(f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight, f.lfItalic,
                           f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision, f.lfQuality,
                           f.lfPitchAndFamily, LogFontFace(f));
}

struct LogFontOrder {
    bool operator()(const LOGFONT& a, const LOGFONT& b) const { return FieldsOf(a) < FieldsOf(b); }
};

// The answers about LOGFONTs for the whole process: whether the face is available and what its
// styles measure. Both depend only on the LOGFONT and the fonts on offer, and every row of a list
// of titles asks the same few again, each answer making and measuring several fonts. The answers
// are dropped when the fonts on offer change (platform::FontsGeneration moves).
struct FontAnswers {
    std::mutex mutex;
    uint64_t generation = 0;
    // An available LOGFONT keeps the metrics its test read, which are those of its regular style.
    std::map<LOGFONT, std::optional<TEXTMETRIC>, LogFontOrder> available;
    std::map<LOGFONT, std::optional<StyleMetrics>, LogFontOrder> measured;
};

FontAnswers& TheAnswers()
{
    static platform::Immortal<FontAnswers> answers;  // fonts may still be tried at exit
    return *answers;
}

// Drops the answers when the fonts on offer have changed; the caller holds the lock.
uint64_t CurrentAnswers(FontAnswers& answers)
{
    const uint64_t generation = platform::FontsGeneration();
    if (answers.generation != generation) {
        answers.available.clear();
        answers.measured.clear();
        answers.generation = generation;
    }
    return generation;
}

// The kept answer of `table` for `font`, or the one `compute` gives, kept unless the fonts on
// offer changed meanwhile.
template <typename Value, typename Compute>
Value Answer(std::map<LOGFONT, Value, LogFontOrder> FontAnswers::*table, const LOGFONT& font, Compute compute)
{
    FontAnswers& answers = TheAnswers();
    std::lock_guard lock(answers.mutex);
    const uint64_t generation = CurrentAnswers(answers);
    auto& kept = answers.*table;
    if (const auto it = kept.find(font); it != kept.end())
        return it->second;
    Value value = compute();
    if (platform::FontsGeneration() == generation)
        kept.emplace(font, value);
    return value;
}

bool SameFace(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The availability test itself (see IsFaceAvailable): the metrics of the font when it passes.
std::optional<TEXTMETRIC> CheckFaceAvailable(const LOGFONT& font)
{
    const std::string_view face = LogFontFace(font);
    if (platform::EnumFontFamilies(font.lfCharSet, face).empty())
        return std::nullopt;
    HFONT made = CreateFontIndirect(&font);
    if (!made)
        return std::nullopt;
    TEXTMETRIC metrics;
    const bool available = SameFace(platform::GetFontTextFace(made), platform::SubstituteFontFace(face)) &&
                           platform::GetFontTextMetrics(made, &metrics);
    DeleteObject(made);
    if (!available)
        return std::nullopt;
    return metrics;
}

// The answer `table` keeps for `font` when it has one (none when not answered yet), and the
// generation of the fonts on offer it belongs to.
template <typename Value>
std::pair<std::optional<Value>, uint64_t> KeptAnswer(std::map<LOGFONT, Value, LogFontOrder> FontAnswers::*table,
                                                     const LOGFONT& font)
{
    FontAnswers& answers = TheAnswers();
    std::lock_guard lock(answers.mutex);
    const uint64_t generation = CurrentAnswers(answers);
    const auto& kept = answers.*table;
    const auto it = kept.find(font);
    return {it != kept.end() ? std::optional<Value>(it->second) : std::nullopt, generation};
}

// The metrics the availability test kept for `font`, when it has been answered and passed, and
// the generation of the fonts on offer they belong to.
std::pair<std::optional<TEXTMETRIC>, uint64_t> KeptRegularMetrics(const LOGFONT& font)
{
    const auto [kept, generation] = KeptAnswer(&FontAnswers::available, font);
    return {kept ? *kept : std::nullopt, generation};
}

// Makes the regular, bold, italic and bold italic fonts of `font` (the regular one alone when
// `regularOnly`) and reads their metrics; none when one of them cannot be made or read. The
// regular style's metrics, when already read, are not read again: the font made from the same
// LOGFONT is the same font.
std::optional<StyleMetrics> MeasureStyles(const LOGFONT& font, const std::optional<TEXTMETRIC>& regular,
                                          bool regularOnly = false)
{
    struct Variant {
        LONG weight;
        BYTE italic;
    };
    const Variant variants[] = {{font.lfWeight, font.lfItalic}, {FW_BOLD, 0}, {FW_NORMAL, 1}, {FW_BOLD, 1}};
    StyleMetrics measured;
    for (size_t i = 0; i < (regularOnly ? 1 : std::size(variants)); ++i) {
        TEXTMETRIC metrics;
        if (i == 0 && regular) {
            metrics = *regular;
        } else {
            LOGFONT variant = font;
            variant.lfWeight = variants[i].weight;
            variant.lfItalic = variants[i].italic;
            HFONT made = CreateFontIndirect(&variant);
            const bool read = made && platform::GetFontTextMetrics(made, &metrics);
            if (made)
                DeleteObject(made);
            if (!read)
                return std::nullopt;
        }
        measured.maxHeight = std::max<int>(measured.maxHeight, metrics.tmHeight);
        measured.maxAscent = std::max<int>(measured.maxAscent, metrics.tmAscent);
        if (i == 0) {
            measured.ascent = metrics.tmAscent;
            measured.aveCharWidth = metrics.tmAveCharWidth;
        }
    }
    return measured;
}

// The style metrics of `font`, kept for the process as the availability answers are.
std::optional<StyleMetrics> MeasuredStyles(const LOGFONT& font)
{
    const auto kept = KeptRegularMetrics(font);
    return Answer(&FontAnswers::measured, font, [&] {
        return MeasureStyles(font, platform::FontsGeneration() == kept.second ? kept.first : std::nullopt);
    });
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
    mPixelsPerInch = other.mPixelsPerInch;
    mMetrics = other.mMetrics;
    mMetricsDue = other.mMetricsDue;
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
    return Answer(&FontAnswers::available, font, [&] { return CheckFaceAvailable(font); }).has_value();
}

bool ScriptFont::Measure(const LOGFONT& font)
{
    const std::optional<StyleMetrics> measured = MeasuredStyles(font);
    if (!measured)
        return false;
    mMetrics = *measured;
    mMetricsDue = 0;
    return true;
}

// Most fonts tried are never drawn with (only one font of each script is chosen, and few scripts
// are shown at all), and measuring the styles makes three or four fonts: they are measured when a
// metric is first read.
bool ScriptFont::MeasureWhenRead(const LOGFONT& font)
{
    const std::optional<std::optional<StyleMetrics>> kept = KeptAnswer(&FontAnswers::measured, font).first;
    if (!kept) {
        mMetricsDue = 1;
        return true;
    }
    if (!*kept)
        return false;
    mMetrics = **kept;
    mMetricsDue = 0;
    return true;
}

const ScriptFont::StyleMetrics& ScriptFont::Metrics() const
{
    if (mMetricsDue) {
        mMetricsDue = 0;
        std::optional<StyleMetrics> measured = MeasuredStyles(mLogFont);
        if (!measured)
            measured = MeasureStyles(mLogFont, KeptRegularMetrics(mLogFont).first, true);
        if (measured)
            mMetrics = *measured;
    }
    return mMetrics;
}

bool ScriptFont::TryLogFont(const LOGFONT& font, int pointSize)
{
    if (!IsFaceAvailable(font) || !MeasureWhenRead(font))
        return false;
    ReleaseFonts();
    mLogFont = font;
    mPointSize = pointSize;
    mPixelsPerInch = 0;
    mAvailable = 1;
    return true;
}

bool ScriptFont::SetDeviceResolution(int pixelsPerInch)
{
    const int screen = platform::GetScreenPixelsPerInch();
    const int from = mPixelsPerInch > 0 ? mPixelsPerInch : screen;
    const int to = pixelsPerInch > 0 ? pixelsPerInch : screen;
    if (from == to) {
        mPixelsPerInch = to == screen ? 0 : to;
        return true;
    }
    LOGFONT font = mLogFont;
    font.lfHeight = platform::MulDiv(font.lfHeight, to, from);
    font.lfWidth = platform::MulDiv(font.lfWidth, to, from);
    if (!MeasureWhenRead(font))
        return false;
    ReleaseFonts();
    mLogFont = font;
    mKeyCapHeight = platform::MulDiv(mKeyCapHeight, to, from);
    mPixelsPerInch = to == screen ? 0 : to;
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
    Metrics();  // those kept belong to the LOGFONT taken before, not to this one
    ReleaseFonts();
    mLogFont = font;
    mPointSize = pointSize;
    mPixelsPerInch = 0;
    return false;
}

void ScriptFont::SetSystemFontFallback(int pointSize)
{
    LOGFONT font;
    platform::GetSystemFontLogFont(&font);
    font.lfHeight = HeightForPointSize(pointSize);
    Metrics();  // kept as they are should this font not measure
    ReleaseFonts();
    mLogFont = font;
    mPointSize = pointSize;
    mKeyCapHeight = font.lfHeight;
    mPixelsPerInch = 0;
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

// The fonts are made for the screen (SetDeviceResolution makes them for another device after).
bool ScriptFont::SetPointSize(int pointSize, CWnd* /*window*/)
{
    LOGFONT font = mLogFont;
    font.lfHeight = HeightForPointSize(pointSize);
    if (mPixelsPerInch > 0)
        font.lfWidth = platform::MulDiv(font.lfWidth, platform::GetScreenPixelsPerInch(), mPixelsPerInch);
    if (!MeasureWhenRead(font))
        return false;
    Release(mFont);
    mLogFont = font;
    mPointSize = pointSize;
    mPixelsPerInch = 0;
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
