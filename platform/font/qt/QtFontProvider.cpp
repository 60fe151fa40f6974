#include "platform/font/qt/QtFontProvider.h"

#include "platform/Immortal.h"
#include "platform/font/FaceSubstitution.h"
#include "platform/font/LogFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <strings.h>

// Qt's font database lives in the GUI application object.
bool platform::EnsureQtGuiApplication()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        return qobject_cast<QGuiApplication*>(app) != nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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

bool SameFace(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

int Round(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

QtProvidedFont::QtProvidedFont(QRawFont raw, double horizontalScale) : mRaw(std::move(raw)), mScale(horizontalScale)
{
    mMetrics.ascent = Round(mRaw.ascent());
    mMetrics.descent = Round(mRaw.descent());
    mMetrics.height = mMetrics.ascent + mMetrics.descent;
    mMetrics.internalLeading = std::max(0, mMetrics.height - Round(mRaw.pixelSize()));
    mMetrics.externalLeading = Round(mRaw.leading());
    mMetrics.aveCharWidth = std::max(1, Round(mRaw.averageCharWidth() * mScale));
    mMetrics.maxCharWidth = std::max(1, Round(mRaw.maxCharWidth() * mScale));
}

std::string QtProvidedFont::FaceName() const { return mRaw.familyName().toStdString(); }

FontMetrics QtProvidedFont::Metrics() const { return mMetrics; }

bool QtProvidedFont::HasCharacter(char32_t ch) const { return mRaw.supportsCharacter(static_cast<uint>(ch)); }

uint32_t QtProvidedFont::GlyphIndex(char32_t ch) const
{
    const QString text = QString::fromUcs4(&ch, 1);
    quint32 glyphs[2] = {0, 0};
    int count = 2;
    if (!mRaw.glyphIndexesForChars(text.constData(), static_cast<int>(text.size()), glyphs, &count) || count < 1)
        return 0;
    return glyphs[0];
}

int QtProvidedFont::Advance(char32_t ch) const
{
    const quint32 glyph = GlyphIndex(ch);
    QPointF advance;
    if (!mRaw.advancesForGlyphIndexes(&glyph, &advance, 1))
        return 0;
    return Round(advance.x() * mScale);
}

double QtProvidedFont::PixelsPerEm() const { return mRaw.pixelSize(); }

const std::vector<FontFaceInfo>& QtFontProvider::Installed()
{
    std::lock_guard guard(mLock);
    if (mRead)
        return mInstalled;
    mRead = true;
    if (!platform::EnsureQtGuiApplication())
        return mInstalled;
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
        if (SameFace(info.face, face))
            return info.face;
    }
    return std::nullopt;
}

const std::vector<FontFaceInfo>& QtFontProvider::Faces()
{
    std::call_once(mListed, [this] {
        mFaces = Installed();
        for (const FaceSubstitute& entry : platform::FaceSubstitutes()) {
            if (!entry.listed)
                continue;
            auto it = std::find_if(mFaces.begin(), mFaces.end(),
                                   [&](const FontFaceInfo& info) { return SameFace(info.face, entry.installed); });
            if (it == mFaces.end())
                continue;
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

std::unique_ptr<ProvidedFont> QtFontProvider::Realize(const FontRequest& request)
{
    std::optional<std::string> family = FindInstalled(request.face);
    if (!family)
        family = FindInstalled(SubstituteFace(platform::DefaultFaceForPitchAndFamily(request.pitchAndFamily)));
    if (!family) {
        if (!platform::EnsureQtGuiApplication())
            return nullptr;
        family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family().toStdString();
    }

    QFont font(QString::fromStdString(*family));
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::ForceOutline));
    font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(request.weight, 1, 1000)));
    font.setItalic(request.italic);
    if (request.quality == NONANTIALIASED_QUALITY)
        font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoAntialias));
    font.setPixelSize(100);
    QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return nullptr;

    // A positive height is the cell (ascent + descent), a negative one the em; 0 is a 16-pixel cell.
    const LONG height = request.height == 0 ? 16 : request.height;
    double em = -static_cast<double>(height);
    if (height > 0) {
        const double cellPer100 = raw.ascent() + raw.descent();
        em = cellPer100 > 0 ? height * 100.0 / cellPer100 : height;
    }
    raw.setPixelSize(std::max(1.0, em));

    double scale = 1.0;
    if (request.width > 0 && raw.averageCharWidth() > 0)
        scale = request.width / raw.averageCharWidth();
    return std::make_unique<QtProvidedFont>(std::move(raw), scale);
}
