// Draws the pictures of the table (PictureTable.h): button faces in each state, symbols of the
// desktop's icon theme (its symbolic icons, recoloured to the state's ink), marks composed where
// no single symbol fits, and captions in a real typeface. A picture is drawn in full colour and
// then put on the program's palette: what is left transparent becomes index 15, the background
// the buttons replace by the colour under them.
//
// Needs a QGuiApplication (the offscreen platform does) for the typeface.
#pragma once

#include "tools/bitmaps/PictureTable.h"

#include <QFont>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

namespace bitmaps {

struct ArtSources {
    std::string iconTheme;    // the theme's folder, holding "16x16/actions/..." and the other sizes
    std::string captionFont;  // a font file for captions and badges
};

// Where a caption goes on its picture.
struct CaptionFit {
    QRect text;         // the caption's ink, as the typeface measures it
    QRect face;         // the part of the picture inside the button's frame
    int capHeight = 0;  // of the caption's font, in pixels
};

class ButtonArt {
public:
    explicit ButtonArt(const ArtSources& sources);

    // Empty when the icon theme and the caption font were found; else what is missing.
    const std::string& Problem() const { return mProblem; }

    // The picture of a design in one state, as ARGB.
    QImage Draw(const Design& design, State state) const;
    // The caption's place; only for designs with a caption.
    CaptionFit FitCaption(const Design& design) const;

private:
    QImage Symbol(const char* name, int size) const;
    QFont CaptionFont(int pixelSize) const;

    std::string mIconTheme;
    QString mFamily;
    std::string mProblem;

    friend class Picture;
};

// The palette indexes of an ARGB picture: transparent pixels take the background index, every
// other pixel the nearest colour of the palette but the background. Rows from the top.
std::vector<uint8_t> ToPaletteIndexes(const QImage& image, const std::vector<Rgb>& palette);

}  // namespace bitmaps
