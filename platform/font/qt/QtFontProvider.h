// Fonts from the system through Qt (fontconfig underneath), with the face substitution table.
// Qt's font database needs a QGuiApplication: when none exists yet the provider makes one on the
// offscreen platform (a program that wants widgets must make its QApplication before its first
// font). With only a QCoreApplication there are no fonts: Faces() is empty and Realize() null.
#pragma once

#include "platform/font/FontProvider.h"

#include <QRawFont>

#include <mutex>
#include <optional>

namespace platform {

// Makes the QGuiApplication that fonts and printers need when none exists (on the offscreen
// platform unless QT_QPA_PLATFORM names another); false when only a QCoreApplication exists.
bool EnsureQtGuiApplication();

}  // namespace platform

class QtProvidedFont : public ProvidedFont {
public:
    QtProvidedFont(QRawFont raw, double horizontalScale);

    std::string FaceName() const override;
    FontMetrics Metrics() const override;
    bool HasCharacter(char32_t ch) const override;
    uint32_t GlyphIndex(char32_t ch) const override;
    int Advance(char32_t ch) const override;
    double PixelsPerEm() const override;

    // For the drawing backend: the glyphs are drawn from this font, stretched horizontally by
    // HorizontalScale() (1 unless the LOGFONT asked for an average width).
    const QRawFont& Raw() const { return mRaw; }
    double HorizontalScale() const { return mScale; }

private:
    QRawFont mRaw;
    double mScale;
    FontMetrics mMetrics;
};

class QtFontProvider : public FontProvider {
public:
    const std::vector<FontFaceInfo>& Faces() override;
    std::string SubstituteFace(std::string_view face) override;
    std::unique_ptr<ProvidedFont> Realize(const FontRequest& request) override;

private:
    // Installed families with their character sets, read once.
    const std::vector<FontFaceInfo>& Installed();
    std::optional<std::string> FindInstalled(std::string_view face);

    std::mutex mLock;
    bool mRead = false;
    std::vector<FontFaceInfo> mInstalled;
    // The installed faces and the program's face names that stand for them, made once.
    std::once_flag mListed;
    std::vector<FontFaceInfo> mFaces;
};
