/*
 * Lists the installed font families through Qt and realises font requests as QtProvidedFont
 * objects. Realize settles on a family, describes it as a QFont at 100 pixels per em, and first
 * tries to measure it from its file; that path opens only after file figures have matched Qt's own
 * exactly. Otherwise it makes the QRawFont at once. A font measured from its file makes its
 * QRawFont in Raw(), on the first question about a glyph. The family list and the verdict on file
 * metrics are shared between requests, each under its own lock.
 */
#include "platform/font/qt/QtFontProvider.h"

#include "platform/Immortal.h"
#include "platform/font/FaceSubstitution.h"
#include "platform/font/LogFont.h"
#include "platform/fs/Paths.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <strings.h>

// Qt's font database lives in the GUI application object.
bool platform::EnsureQtGuiApplication()
{
    // A process holds one application object at most, so an existing one without GUI support
    // cannot be replaced and the answer is false.
    if (QCoreApplication* app = QCoreApplication::instance())
        return qobject_cast<QGuiApplication*>(app) != nullptr;
    // Qt picks its platform plugin while the application is constructed, so the variable must be
    // set before that; a value already given is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they must live as long as it does,
    // hence the statics.
    static int argc = 1;
    static char name[] = "meridian";
    static char* argv[] = {name, nullptr};
    // Made once and kept for the rest of the process.
    static platform::Immortal<QGuiApplication> app(argc, argv);
    return true;
}

namespace {

void AddCharset(std::vector<BYTE>& charsets, BYTE charset)
{
    if (std::find(charsets.begin(), charsets.end(), charset) == charsets.end())
        charsets.push_back(charset);
}

// One writing system can stand for several character sets (Latin gives four), while systems
// without a case add nothing, so the result can be empty.
std::vector<BYTE> CharsetsOf(const QString& family)
{
    std::vector<BYTE> charsets;
    for (QFontDatabase::WritingSystem system : QFontDatabase::writingSystems(family)) {
        switch (system) {
        case QFontDatabase::Latin:
            AddCharset(charsets, ANSI_CHARSET);
            AddCharset(charsets, EASTEUROPE_CHARSET);
            AddCharset(charsets, TURKISH_CHARSET);
            AddCharset(charsets, BALTIC_CHARSET);
            break;
        case QFontDatabase::Greek: AddCharset(charsets, GREEK_CHARSET); break;
        case QFontDatabase::Cyrillic: AddCharset(charsets, RUSSIAN_CHARSET); break;
        case QFontDatabase::Hebrew: AddCharset(charsets, HEBREW_CHARSET); break;
        case QFontDatabase::Arabic: AddCharset(charsets, ARABIC_CHARSET); break;
        case QFontDatabase::Vietnamese: AddCharset(charsets, VIETNAMESE_CHARSET); break;
        case QFontDatabase::Thai: AddCharset(charsets, 222); break;
        case QFontDatabase::SimplifiedChinese: AddCharset(charsets, GB2312_CHARSET); break;
        case QFontDatabase::TraditionalChinese: AddCharset(charsets, CHINESEBIG5_CHARSET); break;
        case QFontDatabase::Japanese: AddCharset(charsets, SHIFTJIS_CHARSET); break;
        case QFontDatabase::Korean: AddCharset(charsets, HANGUL_CHARSET); break;
        case QFontDatabase::Symbol: AddCharset(charsets, SYMBOL_CHARSET); break;
        default: break;
        }
    }
    return charsets;
}

int Round(double value) { return static_cast<int>(std::lround(value)); }

// A positive height is the cell (ascent + descent), a negative one the em; 0 is a 16-pixel cell.
// `ascent100` and `descent100` are the face's at 100 pixels per em.
double PixelsPerEmFor(LONG requestHeight, double ascent100, double descent100)
{
    // For example, with ascent 93 and descent 23 at 100 pixels, a cell of 29 gives 29 * 100 / 116
    // = 25 pixels per em, while a height of -29 gives 29 directly.
    const LONG height = requestHeight == 0 ? 16 : requestHeight;
    double em = -static_cast<double>(height);
    if (height > 0) {
        const double cellPer100 = ascent100 + descent100;
        em = cellPer100 > 0 ? height * 100.0 / cellPer100 : height;
    }
    // Small cells can come out below one pixel (height 1 above gives 0.86), a size that
    // ScaleFaceTables refuses.
    return std::max(1.0, em);
}

// The values follow the field order of FaceLineMetrics, which lets CheckFileMetrics compare them
// with figures from the file by ==.
platform::FaceLineMetrics QtMetrics(const QRawFont& raw)
{
    return {raw.ascent(), raw.descent(), raw.leading(), raw.averageCharWidth(), raw.maxCharWidth()};
}

// The Qt font a request is realised from, at 100 pixels per em.
QFont QtFontFor(const std::string& family, const FontRequest& request)
{
    QFont font(QString::fromStdString(family));
    // Without merging, Qt does not fill gaps with glyphs of other families, so a character the
    // face lacks stays missing.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::ForceOutline));
    font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(request.weight, 1, 1000)));
    font.setItalic(request.italic);
    // setStyleStrategy replaces all flags, so the earlier ones are combined in again.
    if (request.quality == NONANTIALIASED_QUALITY)
        font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoAntialias));
    // PixelsPerEmFor expects figures taken at this size; the real size is set on the raw font
    // later.
    font.setPixelSize(100);
    return font;
}

// A requested width of 12 over an average of 8 stretches by 1.5. No width, or no known average,
// leaves the face's own proportions.
double HorizontalScaleFor(LONG requestWidth, double averageCharWidth)
{
    return requestWidth > 0 && averageCharWidth > 0 ? requestWidth / averageCharWidth : 1.0;
}

}  // namespace

// `raw` is read for the size and name before it is moved into mRaw. Members initialise in
// declaration order, not in the order written here, so mRaw must stay declared after those two.
QtProvidedFont::QtProvidedFont(QRawFont raw, double horizontalScale)
    : mPixelsPerEm(raw.pixelSize()), mFaceName(raw.familyName().toStdString()), mRaw(std::move(raw)),
      mScale(horizontalScale)
{
    // Uses up the once flag, so that Raw() returns this engine instead of building one from the
    // empty mFont.
    std::call_once(mMade, [this] { mEngineMade = true; });
    SetMetrics(QtMetrics(mRaw), mPixelsPerEm);
}

// Takes metrics already measured at `pixelsPerEm` and makes no engine; `font` is kept for Raw() to
// make one from.
QtProvidedFont::QtProvidedFont(QFont font, double pixelsPerEm, double horizontalScale, std::string faceName,
                               const platform::FaceLineMetrics& metrics)
    : mFont(std::move(font)), mPixelsPerEm(pixelsPerEm), mFaceName(std::move(faceName)), mScale(horizontalScale)
{
    SetMetrics(metrics, pixelsPerEm);
}

// Reads mScale, so that must be set first. Ascent and descent are rounded apart and then added, so
// the height always equals their sum: 12.4 and 3.4 give 12 + 3 = 15, not 16. The scale touches
// widths only.
void QtProvidedFont::SetMetrics(const platform::FaceLineMetrics& metrics, double pixelsPerEm)
{
    mMetrics.ascent = Round(metrics.ascent);
    mMetrics.descent = Round(metrics.descent);
    mMetrics.height = mMetrics.ascent + mMetrics.descent;
    mMetrics.internalLeading = std::max(0, mMetrics.height - Round(pixelsPerEm));
    mMetrics.externalLeading = Round(metrics.leading);
    mMetrics.aveCharWidth = std::max(1, Round(metrics.averageCharWidth * mScale));
    mMetrics.maxCharWidth = std::max(1, Round(metrics.maxCharWidth * mScale));
}

const QRawFont& QtProvidedFont::Raw() const
{
    // Threads that ask at the same time wait for one engine. mFont is at 100 pixels, so the size
    // must be set before the engine is handed out.
    std::call_once(mMade, [this] {
        QRawFont raw = QRawFont::fromFont(mFont);
        raw.setPixelSize(mPixelsPerEm);
        mRaw = std::move(raw);
        mEngineMade = true;
    });
    return mRaw;
}

std::string QtProvidedFont::FaceName() const { return mFaceName; }

FontMetrics QtProvidedFont::Metrics() const { return mMetrics; }

bool QtProvidedFont::HasCharacter(char32_t ch) const { return Raw().supportsCharacter(static_cast<uint>(ch)); }

uint32_t QtProvidedFont::GlyphIndex(char32_t ch) const
{
    // A character above U+FFFF becomes two UTF-16 units, hence room for two glyphs. `count` goes
    // in as that room and comes back as the number of glyphs found.
    const QString text = QString::fromUcs4(&ch, 1);
    quint32 glyphs[2] = {0, 0};
    int count = 2;
    if (!Raw().glyphIndexesForChars(text.constData(), static_cast<int>(text.size()), glyphs, &count) || count < 1)
        return 0;
    return glyphs[0];
}

int QtProvidedFont::Advance(char32_t ch) const
{
    // A missing character gives glyph 0, whose advance is then measured like any other. Rounding
    // comes after scaling: 7.3 at a scale of 1.5 gives 11.
    const quint32 glyph = GlyphIndex(ch);
    QPointF advance;
    if (!Raw().advancesForGlyphIndexes(&glyph, &advance, 1))
        return 0;
    return Round(advance.x() * mScale);
}

double QtProvidedFont::PixelsPerEm() const { return mPixelsPerEm; }

const std::vector<FontFaceInfo>& QtFontProvider::Installed()
{
    std::lock_guard guard(mLock);
    if (mRead)
        return mInstalled;
    // Set before the work, so a failure to get a GUI application is remembered as an empty list
    // and not tried again. The list does not change after this first call, so the returned
    // reference stays good without the lock.
    mRead = true;
    if (!platform::EnsureQtGuiApplication())
        return mInstalled;
    // Qt's database loads fontconfig; a load the start's warm-up has begun is waited for.
    platform::LoadFontconfigOnce();
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        mInstalled.push_back(FontFaceInfo{family.toStdString(), CharsetsOf(family)});
    }
    return mInstalled;
}

std::optional<std::string> QtFontProvider::FindInstalled(std::string_view face)
{
    for (const FontFaceInfo& info : Installed()) {
        if (platform::EqualNamesNoCase(info.face, face))
            return info.face;
    }
    return std::nullopt;
}

const std::vector<FontFaceInfo>& QtFontProvider::Faces()
{
    std::call_once(mListed, [this] {
        // A copy, so that the aliases added below stay out of mInstalled and FindInstalled finds
        // real families only.
        mFaces = Installed();
        for (const FaceSubstitute& entry : platform::FaceSubstitutes()) {
            if (!entry.listed)
                continue;
            auto it = std::find_if(mFaces.begin(), mFaces.end(), [&](const FontFaceInfo& info) {
                return platform::EqualNamesNoCase(info.face, entry.installed);
            });
            if (it == mFaces.end())
                continue;
            // The character sets are copied before push_back, which may move the vector's elements
            // and leave `it` dangling.
            FontFaceInfo alias{entry.face, it->charsets};
            for (int i = 0; i < entry.charsetCount; ++i)
                AddCharset(alias.charsets, entry.charsets[i]);
            mFaces.push_back(std::move(alias));
        }
    });
    return mFaces;
}

std::string QtFontProvider::SubstituteFace(std::string_view face)
{
    if (const FaceSubstitute* entry = platform::FindFaceSubstitute(face))
        return entry->installed;
    return std::string(face);
}

std::unique_ptr<ProvidedFont> QtFontProvider::RealizeFromFile(const QFont& font, const std::string& family,
                                                              const FontRequest& request)
{
    {
        // The lock covers only the look at the verdict, not the file reading. Both Unchecked and
        // Differ send the caller to the engine.
        std::lock_guard guard(mCheckLock);
        if (mFileMetrics != FileMetrics::Agree)
            return nullptr;
    }
    const std::optional<platform::FaceFile> file = mFiles.Find(family, font.weight(), font.italic());
    if (!file)
        return nullptr;
    // Measured twice: the figures at 100 pixels turn the requested height into an em, and those at
    // that em are the ones reported, with their own rounding.
    const std::optional<platform::FaceLineMetrics> at100 = mFiles.Measure(*file, 100);
    if (!at100)
        return nullptr;
    const double em = PixelsPerEmFor(request.height, at100->ascent, at100->descent);
    const std::optional<platform::FaceLineMetrics> metrics = mFiles.Measure(*file, em);
    if (!metrics)
        return nullptr;
    return std::make_unique<QtProvidedFont>(font, em, HorizontalScaleFor(request.width, metrics->averageCharWidth),
                                            family, *metrics);
}

void QtFontProvider::SettleFileMetrics()
{
    // An early return also counts as done. The verdict then stays Unchecked, and a later engine
    // made in Realize may still settle it.
    std::call_once(mSettled, [this] {
        // The default face, whose engine the program draws with anyway: kept, so that Qt keeps it.
        const std::optional<std::string> family =
            FindInstalled(SubstituteFace(platform::DefaultFaceForPitchAndFamily(DEFAULT_PITCH | FF_DONTCARE)));
        if (!family)
            return;
        FontRequest request;
        request.face = *family;
        const QFont font = QtFontFor(*family, request);
        mCheckFont = QRawFont::fromFont(font);
        if (!mCheckFont.isValid())
            return;
        // Resizing a copy leaves mCheckFont at 100 pixels for the comparison below.
        QRawFont atSize = mCheckFont;
        atSize.setPixelSize(13.3);
        CheckFileMetrics(font, *family, QtMetrics(mCheckFont), atSize);
    });
}

void QtFontProvider::CheckFileMetrics(const QFont& font, const std::string& family,
                                      const platform::FaceLineMetrics& qtAt100, const QRawFont& raw)
{
    {
        std::lock_guard guard(mCheckLock);
        if (mFileMetrics != FileMetrics::Unchecked)
            return;
    }
    const std::optional<platform::FaceFile> file = mFiles.Find(family, font.weight(), font.italic());
    if (!file)
        return;  // the next font may tell
    // Two sizes, so that a rounding of Qt's that one size hides shows at the other.
    const std::optional<platform::FaceLineMetrics> at100 = mFiles.Measure(*file, 100);
    const std::optional<platform::FaceLineMetrics> atSize = mFiles.Measure(*file, raw.pixelSize());
    // Equality is exact, without tolerance, and a file that was found but cannot be measured
    // counts as a difference.
    const bool agree = at100 && *at100 == qtAt100 && atSize && *atSize == QtMetrics(raw);
    std::lock_guard guard(mCheckLock);
    // Another thread may have settled the verdict since the first look; the first one stands.
    if (mFileMetrics == FileMetrics::Unchecked)
        mFileMetrics = agree ? FileMetrics::Agree : FileMetrics::Differ;
}

std::unique_ptr<ProvidedFont> QtFontProvider::Realize(const FontRequest& request)
{
    // The requested name is looked up as it stands. Only the default face for the pitch and family
    // goes through SubstituteFace, and Qt's general font is the last resort.
    std::optional<std::string> family = FindInstalled(request.face);
    if (!family)
        family = FindInstalled(SubstituteFace(platform::DefaultFaceForPitchAndFamily(request.pitchAndFamily)));
    if (!family) {
        if (!platform::EnsureQtGuiApplication())
            return nullptr;
        family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family().toStdString();
    }

    const QFont font = QtFontFor(*family, request);
    if (mMeasureFromFiles) {
        // Must come first, since RealizeFromFile declines until the verdict is Agree.
        SettleFileMetrics();
        if (std::unique_ptr<ProvidedFont> measured = RealizeFromFile(font, *family, request))
            return measured;
    }

    QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return nullptr;
    // Taken before the resize below, because both the em calculation and the check need the
    // figures at 100 pixels.
    const platform::FaceLineMetrics at100 = QtMetrics(raw);
    raw.setPixelSize(PixelsPerEmFor(request.height, at100.ascent, at100.descent));
    if (mMeasureFromFiles)
        CheckFileMetrics(font, *family, at100, raw);
    // Uses the average width at the final size, as RealizeFromFile does, and must be worked out
    // before `raw` is moved away.
    const double scale = HorizontalScaleFor(request.width, raw.averageCharWidth());
    return std::make_unique<QtProvidedFont>(std::move(raw), scale);
}
