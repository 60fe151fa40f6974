// Fonts from the system through Qt (fontconfig underneath), with the face substitution table.
// A font is measured from its face file (FaceFileMetrics) and gets its Qt engine when its glyphs
// are first asked for.
// Qt's font database needs a QGuiApplication: when none exists yet the provider makes one on the
// offscreen platform (a program that wants widgets must make its QApplication before its first
// font). With only a QCoreApplication there are no fonts: Faces() is empty and Realize() null.
#pragma once

#include "platform/font/FontProvider.h"
#include "platform/font/qt/FaceFileMetrics.h"

#include <QFont>
#include <QRawFont>

#include <atomic>
#include <mutex>
#include <optional>

namespace platform {

// Makes the QGuiApplication that fonts and printers need when none exists (on the offscreen
// platform unless QT_QPA_PLATFORM names another); false when only a QCoreApplication exists.
bool EnsureQtGuiApplication();

}  // namespace platform

class QtProvidedFont : public ProvidedFont {
public:
    // A font whose Qt engine is made already.
    QtProvidedFont(QRawFont raw, double horizontalScale);
    // A font measured from its file: the engine for `font` (asked for at 100 pixels) is made at
    // `pixelsPerEm` when the glyphs are first asked for.
    QtProvidedFont(QFont font, double pixelsPerEm, double horizontalScale, std::string faceName,
                   const platform::FaceLineMetrics& metrics);

    std::string FaceName() const override;
    FontMetrics Metrics() const override;
    bool HasCharacter(char32_t ch) const override;
    uint32_t GlyphIndex(char32_t ch) const override;
    int Advance(char32_t ch) const override;
    double PixelsPerEm() const override;

    // For the drawing backend: the glyphs are drawn from this font, stretched horizontally by
    // HorizontalScale() (1 unless the LOGFONT asked for an average width).
    const QRawFont& Raw() const;
    double HorizontalScale() const { return mScale; }
    // Whether the Qt engine is made yet.
    bool EngineMade() const { return mEngineMade.load(); }

private:
    void SetMetrics(const platform::FaceLineMetrics& metrics, double pixelsPerEm);

    QFont mFont;
    double mPixelsPerEm = 0;
    std::string mFaceName;
    mutable std::once_flag mMade;
    mutable QRawFont mRaw;
    mutable std::atomic<bool> mEngineMade{false};
    double mScale;
    FontMetrics mMetrics;
};

class QtFontProvider : public FontProvider {
public:
    // `measureFromFiles` false makes every font's engine at once (for comparison in tests).
    explicit QtFontProvider(bool measureFromFiles = true) : mMeasureFromFiles(measureFromFiles) {}

    const std::vector<FontFaceInfo>& Faces() override;
    std::string SubstituteFace(std::string_view face) override;
    std::unique_ptr<ProvidedFont> Realize(const FontRequest& request) override;

private:
    // Installed families with their character sets, read once.
    const std::vector<FontFaceInfo>& Installed();
    std::optional<std::string> FindInstalled(std::string_view face);
    std::unique_ptr<ProvidedFont> RealizeFromFile(const QFont& font, const std::string& family,
                                                  const FontRequest& request);
    void SettleFileMetrics();
    void CheckFileMetrics(const QFont& font, const std::string& family, const platform::FaceLineMetrics& qtAt100,
                          const QRawFont& raw);

    std::mutex mLock;
    bool mRead = false;
    std::vector<FontFaceInfo> mInstalled;
    // The installed faces and the program's face names that stand for them, made once.
    std::once_flag mListed;
    std::vector<FontFaceInfo> mFaces;

    // Measuring from files is trusted once a font that Qt made measured the same from its file, at
    // two sizes: the default face before the first font, else the first font Qt makes. Until then,
    // or when it did not, fonts are made by Qt at once.
    enum class FileMetrics { Unchecked, Agree, Differ };
    const bool mMeasureFromFiles;
    platform::FaceFileMetrics mFiles;
    std::once_flag mSettled;
    QRawFont mCheckFont;
    std::mutex mCheckLock;
    FileMetrics mFileMetrics = FileMetrics::Unchecked;
};
