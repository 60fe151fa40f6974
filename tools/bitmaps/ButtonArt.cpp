/*
 * Draws the program's small pictures with Qt (buttons in their states, marks, slider parts, tab
 * strips, backgrounds) and reduces finished images to palette indexes. Draw makes a Picture, which
 * holds the state's colours, the image and the open painter; DrawLook then chooses the steps for
 * the design's look, and Finish closes the painter and hands the image back. Button looks paint
 * the face first and lay symbols over it, since later strokes cover earlier ones. Symbols are
 * theme PNG files loaded by ButtonArt::Symbol, of which only the transparency is used, so one file
 * serves all states. PlaceCaption and CaptionFont serve both the drawing and FitCaption, which
 * keeps the measured caption where the drawn one stands. ToPaletteIndexes is a separate last step
 * on the image.
 */
#include "tools/bitmaps/ButtonArt.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <filesystem>
#include <unordered_map>

namespace bitmaps {

namespace {

// Colours, each one of the palette's, so that they come out as drawn.
const QColor kInk(0, 51, 102);
const QColor kCheckedInk(0, 0, 102);
const QColor kDisabledInk(158, 158, 158);
const QColor kGreyInk(88, 88, 88);
const QColor kRed(204, 0, 0);
const QColor kGreen(0, 153, 0);
const QColor kWhite(255, 255, 255);
const QColor kNavy(0, 0, 128);
const QColor kLightBlue(153, 204, 255);
const QColor kFocusRing(51, 153, 255);

// The look of a button face in one state.
struct FaceStyle {
    // Face runs a vertical gradient from `top` to `bottom`; equal values give a flat face.
    QColor top;
    QColor bottom;
    QColor border;
    QColor ink;     // symbols and captions
    // Read through Picture::Accent. When false, an accent is drawn in `ink`, so a greyed button
    // shows no red or green.
    bool coloured;  // red and green accents keep their colour
    int shift;      // symbols move right and down by this much (pressed)
};

// Gives the colours and shift for a state. Focus shares the normal style, because Face adds the
// focus ring itself by looking at the state.
FaceStyle StyleOf(State state)
{
    switch (state) {
    // The gradient is darker at the top, 178 down to 218, the reverse of the normal face's 255 to
    // 208. With the shift of 1 this makes the button look pushed in.
    case State::Pressed: return {QColor(178, 178, 178), QColor(218, 218, 218), QColor(38, 38, 38), kInk, true, 1};
    case State::Grey: return {QColor(198, 198, 198), QColor(198, 198, 198), QColor(128, 128, 128), kGreyInk, false, 0};
    case State::Disabled:
        return {QColor(238, 238, 238), QColor(238, 238, 238), QColor(178, 178, 178), kDisabledInk, false, 0};
    // Flat: a gradient of light blues falls between the palette's colours and bands.
    case State::Checked: return {kLightBlue, kLightBlue, QColor(0, 51, 153), kCheckedInk, true, 1};
    case State::Focus:
    case State::Normal: break;
    }
    return {kWhite, QColor(208, 208, 208), QColor(88, 88, 88), kInk, true, 0};
}

// Theme icon names by what they show.
constexpr const char* kPlay = "actions/media-playback-start";
// These paths are relative to a size folder of the theme, such as "16x16"; ButtonArt::Symbol puts
// the folder before them and the file suffix after them.
constexpr const char* kSkipForward = "actions/media-skip-forward";
constexpr const char* kSkipBackward = "actions/media-skip-backward";
constexpr const char* kPlayAll = "actions/media-seek-forward";
constexpr const char* kPlayAllBack = "actions/media-seek-backward";
constexpr const char* kMagnifier = "actions/edit-find";
constexpr const char* kArrowLeft = "actions/go-previous";
constexpr const char* kArrowRight = "actions/go-next";
constexpr const char* kArrowUp = "actions/go-up";
constexpr const char* kBookmark = "places/user-bookmarks";
constexpr const char* kMicrophone = "devices/audio-input-microphone";
constexpr const char* kSpeaker = "devices/audio-speakers";
constexpr const char* kPerson = "status/avatar-default";
constexpr const char* kCamera = "devices/camera-video";
constexpr const char* kPicture = "mimetypes/image-x-generic";
constexpr const char* kQuestion = "status/dialog-question";
constexpr const char* kExpand = "actions/view-fullscreen";
constexpr const char* kKeyboard = "devices/input-keyboard";
constexpr const char* kBook = "legacy/accessories-dictionary";
constexpr const char* kTick = "actions/object-select";
constexpr const char* kCross = "ui/window-close";
constexpr const char* kFolder = "places/folder";
constexpr const char* kSpelling = "actions/tools-check-spelling";
constexpr const char* kPlus = "actions/list-add";
constexpr const char* kMinus = "actions/list-remove";
constexpr const char* kGame = "categories/applications-games";
constexpr const char* kPencil = "actions/document-edit";
constexpr const char* kSwap = "actions/object-flip-horizontal";
constexpr const char* kOpen = "ui/pan-down";
constexpr const char* kFolded = "ui/pan-end";
constexpr const char* kMissing = "status/image-missing";

// Must stay in ascending order: ButtonArt::Symbol takes the first size that is large enough, and
// treats the last entry as the largest.
constexpr std::array<int, 6> kThemeSizes = {16, 24, 32, 48, 64, 96};

// The pixel size of a caption on a picture of this height: the least whose capitals are
// kMinimumCapHeight high, larger on tall pictures.
int CaptionPixelSize(const QString& family, int pictureHeight)
{
    // Tall pictures skip the measuring, so a height of 40 or more gives 18 whatever the font.
    if (pictureHeight >= 40)
        return 18;
    // Tries 10 to 23 and measures the bold face, as captions are drawn bold. A font whose capitals
    // are still too low at 23 gets 24 without a further check.
    for (int size = 10; size < 24; ++size) {
        QFont font(family);
        font.setPixelSize(size);
        font.setBold(true);
        if (QFontMetricsF(font).capHeight() >= kMinimumCapHeight)
            return size;
    }
    return 24;
}

}  // namespace

// One picture being drawn: its face, symbols and marks on an ARGB image.
class Picture {
public:
    // Keeps references to `art` and `design`, so both must outlive the picture. The painter is
    // opened here and stays open until Finish.
    Picture(const ButtonArt& art, const Design& design, State state)
        : mArt(art), mDesign(design), mState(state), mStyle(StyleOf(state)),
          mImage(design.width, design.height, QImage::Format_ARGB32_Premultiplied)
    {
        // A new QImage has undefined pixels. Filling it first makes whatever is not drawn
        // transparent, which ToPaletteIndexes later turns into the background index.
        mImage.fill(Qt::transparent);
        mPainter.begin(&mImage);
        mPainter.setRenderHint(QPainter::Antialiasing);
        mPainter.setRenderHint(QPainter::SmoothPixmapTransform);
    }

    // Ends the painter before the image is handed out, so that the drawing is complete and the
    // image is no longer being painted on. Nothing can be drawn on this picture afterwards.
    QImage Finish()
    {
        mPainter.end();
        return mImage;
    }

    int Width() const { return mDesign.width; }
    int Height() const { return mDesign.height; }
    State GetState() const { return mState; }
    const FaceStyle& Style() const { return mStyle; }
    // Gives direct access for shapes without a helper. Such drawing does not get the state's
    // shift, so callers that want it must add it themselves, as GraphChooser does.
    QPainter& Painter() { return mPainter; }

    // The inside of the button frame.
    QRectF Content() const { return QRectF(2, 2, Width() - 4, Height() - 4); }

    // An accent colour (red, green) in states that keep colours, else the state's ink.
    QColor Accent(const QColor& colour) const { return mStyle.coloured ? colour : mStyle.ink; }

    // Paints the button's background and border over the whole picture, so it has to come before
    // symbols and captions.
    void Face()
    {
        // The half-pixel inset puts the centre of the one-pixel pen in the middle of the outermost
        // pixels. On whole coordinates antialiasing would smear the border over two rows.
        const QRectF outer(0.5, 0.5, Width() - 1, Height() - 1);
        QLinearGradient gradient(0, 0, 0, Height());
        gradient.setColorAt(0, mStyle.top);
        gradient.setColorAt(1, mStyle.bottom);
        mPainter.setPen(QPen(mStyle.border, 1));
        mPainter.setBrush(gradient);
        mPainter.drawRoundedRect(outer, 3, 3);
        if (mState == State::Focus) {
            // A pen 2 wide centred on coordinate 2 covers 1 to 3, so the ring lies just inside the
            // one-pixel border and leaves it visible.
            mPainter.setPen(QPen(kFocusRing, 2));
            mPainter.setBrush(Qt::NoBrush);
            mPainter.drawRoundedRect(QRectF(2, 2, Width() - 4, Height() - 4), 2, 2);
        }
    }

    // A theme symbol recoloured to `ink`, fitted into the square of side `size` at `at`.
    void Symbol(const char* name, QPointF at, int size, const QColor& ink)
    {
        // A symbol that can't be loaded is left out without an error; the rest of the picture is
        // still drawn.
        QImage symbol = mArt.Symbol(name, size);
        if (symbol.isNull())
            return;
        QImage coloured(symbol.size(), QImage::Format_ARGB32_Premultiplied);
        // The square is filled with the ink, then DestinationIn keeps it only as far as the symbol
        // is opaque. The file's own colours are thus dropped, while its soft edges survive as
        // partial transparency.
        coloured.fill(ink);
        QPainter tint(&coloured);
        tint.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        tint.drawImage(0, 0, symbol);
        tint.end();
        // `at` is the top left corner. A symbol that is not square is not centred in its square
        // but starts at this corner.
        mPainter.drawImage(at + Shift(), coloured);
    }
    void Symbol(const char* name, QPointF at, int size) { Symbol(name, at, size, mStyle.ink); }

    // Three lines of text: a segment, a sentence.
    void Lines(const QRectF& box, const QColor& ink)
    {
        // The step spreads three bars so that the last ends on the box's bottom. In a box 9 high
        // the bars are 2 thick and the step is 3.5, giving tops at 0, 3.5 and 7; in one 12 high
        // they are 2.5 thick with tops at 0, 4.75 and 9.5.
        const double bar = box.height() >= 12 ? 2.5 : 2;
        const double step = (box.height() - bar) / 2;
        for (int i = 0; i < 3; ++i) {
            // The last line is cut to 60 percent, like the end of a paragraph.
            const double width = i == 2 ? box.width() * 0.6 : box.width();
            mPainter.fillRect(QRectF(box.left(), box.top() + i * step, width, bar).translated(Shift()), ink);
        }
    }
    void Lines(const QRectF& box) { Lines(box, mStyle.ink); }

    // A word: a small "a" over an underline.
    void Word(const QRectF& box, const QColor& ink)
    {
        // The letter's size follows the box: 9 high gives 10 pixels and 12 high gives 13, the
        // fraction being cut off.
        QFont font = mArt.CaptionFont(static_cast<int>(box.height() * 1.15));
        mPainter.setFont(font);
        mPainter.setPen(ink);
        const QRectF shifted = box.translated(Shift());
        const double lineHeight = std::max(1.5, box.height() / 6);
        // The text box is raised by the underline's thickness, so that the letter's row ends where
        // the line begins. The line takes the lowest sixth of the box, but at least 1.5 pixels.
        mPainter.drawText(shifted.adjusted(0, -lineHeight, 0, -lineHeight), Qt::AlignHCenter | Qt::AlignBottom, "a");
        mPainter.fillRect(QRectF(shifted.left(), shifted.bottom() - lineHeight, shifted.width(), lineHeight), ink);
    }
    void Word(const QRectF& box) { Word(box, mStyle.ink); }

    // Short text in the caption face: badges ("1/2x") and captions.
    void Text(const QString& text, const QRectF& box, int pixelSize, const QColor& ink, int flags)
    {
        // `flags` are Qt's alignment flags and place the text within the box. The shift is added
        // here, so callers pass unshifted boxes.
        mPainter.setFont(mArt.CaptionFont(pixelSize));
        mPainter.setPen(ink);
        mPainter.drawText(box.translated(Shift()), flags, text);
    }

    // The largest pixel size up to `largest` at which `text` is no wider than `width`.
    int FittedSize(const QString& text, double width, int largest) const
    {
        // Counts down one pixel at a time with the same font that Text uses. It stops at 1 even if
        // the text is still too wide, so the width is not guaranteed for very narrow boxes.
        int size = largest;
        while (size > 1 && QFontMetricsF(mArt.CaptionFont(size)).horizontalAdvance(text) > width)
            --size;
        return size;
    }

    // A plus or minus: the magnifier's sign.
    void Sign(const QRectF& box, bool plus)
    {
        const QRectF b = box.translated(Shift());
        // Both bars are 1.5 thick and cross at the box's centre; a minus is the horizontal one
        // alone.
        const double t = 1.5;
        const QPointF c = b.center();
        mPainter.fillRect(QRectF(b.left(), c.y() - t / 2, b.width(), t), mStyle.ink);
        if (plus)
            mPainter.fillRect(QRectF(c.x() - t / 2, b.top(), t, b.height()), mStyle.ink);
    }

    // A filled dot: the record mark.
    void Dot(const QRectF& box, const QColor& colour)
    {
        mPainter.setPen(Qt::NoPen);
        mPainter.setBrush(colour);
        mPainter.drawEllipse(box.translated(Shift()));
    }

private:
    // The offset of pressed and checked faces, 1 right and 1 down. The drawing helpers add it
    // themselves, so a caller that added it as well would move its symbol twice.
    QPointF Shift() const { return QPointF(mStyle.shift, mStyle.shift); }

    const ButtonArt& mArt;
    const Design& mDesign;
    State mState;
    FaceStyle mStyle;
    // Declared before the painter on purpose: members are destroyed in reverse order, so the
    // painter goes before the image it paints on.
    QImage mImage;
    QPainter mPainter;
};

namespace {

// ---- Composing a button: a main symbol and a mark beside it ----

// The main symbol's square and the mark's box on a button face.
struct Layout {
    // Positions are unshifted; Picture's helpers add the state's shift when they draw.
    QPointF symbolAt;
    int symbolSize;
    QRectF mark;
};

// With `markFirst` (the right-to-left forms) the mark stands left of the symbol.
Layout SymbolAndMark(const Picture& p, bool markFirst = false)
{
    const QRectF c = p.Content();
    // The large layout starts at a content height of 28, which is a picture 32 high. Its group is
    // 24 + 3 + 13 = 40 wide.
    const int size = c.height() >= 28 ? 24 : 16;
    const double markWidth = size >= 24 ? 13 : 8;
    const double gap = size >= 24 ? 3 : 2;
    const double left = c.left() + (c.width() - size - gap - markWidth) / 2;
    const double top = c.top() + (c.height() - size) / 2;
    const double markHeight = size >= 24 ? 12 : 9;
    const double markTop = c.center().y() - markHeight / 2 + 0.5;
    if (markFirst)
        return {QPointF(left + markWidth + gap, top), size, QRectF(left, markTop, markWidth, markHeight)};
    return {QPointF(left, top), size, QRectF(left + size + gap, markTop, markWidth, markHeight)};
}

// One symbol in the middle of the face.
void Centred(Picture& p, const char* name, const QColor& ink)
{
    const QRectF c = p.Content();
    // Uses 24 or 16, which are theme sizes and need no scaling. Only a face with less than 16
    // inside takes its own height, for example 14 for a picture 18 high.
    const int size = c.height() >= 28 ? 24 : c.height() >= 16 ? 16 : static_cast<int>(c.height());
    p.Symbol(name, QPointF(c.left() + (c.width() - size) / 2, c.top() + (c.height() - size) / 2), size, ink);
}
void Centred(Picture& p, const char* name) { Centred(p, name, p.Style().ink); }

enum class Mark { Lines, Word, Film, Person, Speaker, Dot, Swap };

// Draws the main symbol and then the chosen mark beside it. `markColour` reaches only the dot; the
// other marks use the state's ink.
void WithMark(Picture& p, const char* name, Mark mark, const QColor& markColour, bool markFirst = false)
{
    const Layout l = SymbolAndMark(p, markFirst);
    p.Symbol(name, l.symbolAt, l.symbolSize);
    switch (mark) {
    case Mark::Lines: p.Lines(l.mark); break;
    case Mark::Word: p.Word(l.mark); break;
    case Mark::Film:
    case Mark::Person:
    case Mark::Speaker: {
        const char* symbol = mark == Mark::Film ? kCamera : mark == Mark::Person ? kPerson : kSpeaker;
        // These symbols are drawn 3 larger than the box's shorter side and centred on it, so they
        // reach a little into the gap: a box 8 by 9 gives a symbol of 11.
        const int size = static_cast<int>(std::min(l.mark.width(), l.mark.height())) + 3;
        p.Symbol(symbol, QPointF(l.mark.center().x() - size / 2.0, l.mark.center().y() - size / 2.0), size);
        break;
    }
    case Mark::Dot:
        // The dot's box is a square with the mark's width as its side, centred on the mark's
        // height, so the dot is a circle although the mark's box is not square.
        p.Dot(QRectF(l.mark.left(), l.mark.center().y() - l.mark.width() / 2, l.mark.width(), l.mark.width()),
              markColour);
        break;
    case Mark::Swap: {
        // One pixel wider than the box on each side, hence the start at left - 1.
        const int size = static_cast<int>(l.mark.width()) + 2;
        p.Symbol(kSwap, QPointF(l.mark.left() - 1, l.mark.center().y() - size / 2.0), size);
        break;
    }
    }
}
void WithMark(Picture& p, const char* name, Mark mark) { WithMark(p, name, mark, p.Style().ink); }
// The right-to-left forms: the symbol points left and the mark stands before it.
void MarkFirst(Picture& p, const char* name, Mark mark) { WithMark(p, name, mark, p.Style().ink, true); }

// The magnifier with a plus or minus sign in its lens.
void Magnifier(Picture& p, bool plus)
{
    const QRectF c = p.Content();
    // The size is fixed because the sign's place in the lens is given in pixels of the 16-pixel
    // symbol. A larger symbol would need other offsets below.
    const int size = 16;
    const QPointF at(c.left() + (c.width() - size) / 2, c.top() + (c.height() - size) / 2);
    p.Symbol(kMagnifier, at, size);
    // The sign is a square of 6 starting 3.5 in from the symbol's corner, so its centre is 6.5
    // right and down of it. It is drawn after the magnifier to lie on top.
    p.Sign(QRectF(at.x() + 3.5, at.y() + 3.5, 6, 6), plus);
}

// Play with a "1/2x" badge.
void Slow(Picture& p)
{
    const Layout l = SymbolAndMark(p);
    const bool large = l.symbolSize >= 24;
    const int textSize = large ? 14 : 10;
    const double badgeWidth = large ? 18 : 12;
    // The badge is wider than an ordinary mark, so the symbol moves left to make room. In the
    // small layout symbol, gap and badge take 16 + 1 + 12 = 29 instead of 26, and the symbol moves
    // by 2.
    const QPointF at(l.symbolAt.x() - (large ? 3 : 2), l.symbolAt.y());
    p.Symbol(kPlay, at, l.symbolSize);
    const QRectF badge(at.x() + l.symbolSize + 1, p.Content().top(), badgeWidth, p.Content().height());
    // The badge is the one-half sign and the multiplication sign. They pass through fromUtf8, so
    // the literal has to be compiled as UTF-8.
    p.Text(QString::fromUtf8("\u00BD\u00D7"), badge, textSize, p.Style().ink, Qt::AlignCenter);
}

// A small bar chart with a menu arrow: the graph chooser.
void GraphChooser(Picture& p)
{
    const Layout l = SymbolAndMark(p);
    // The bars fill the symbol's square less a small margin. For a symbol of 16 the chart is 14
    // wide, a bar 2.8, and the bars start 5.04 apart, so the third ends at 12.88 and stays inside.
    const QRectF chart(l.symbolAt.x() + 1, l.symbolAt.y() + 2, l.symbolSize - 2, l.symbolSize - 3);
    const double bar = chart.width() / 5;
    const double heights[] = {0.5, 0.9, 0.35};
    QPainter& painter = p.Painter();
    for (int i = 0; i < 3; ++i) {
        const double h = chart.height() * heights[i];
        // The bars are filled through the painter directly, so the shift is added by hand to keep
        // them in step with the arrow, which gets it from Symbol.
        const double shift = p.Style().shift;
        painter.fillRect(QRectF(chart.left() + i * bar * 1.8 + shift, chart.bottom() - h + shift, bar, h),
                         p.Style().ink);
    }
    const int size = static_cast<int>(l.mark.width()) + 2;
    p.Symbol(kOpen, QPointF(l.mark.left() - 1, l.mark.center().y() - size / 2.0), size);
}

// Symbol at the left, caption in the rest: where it goes.
struct CaptionPlace {
    // Unshifted, like Layout.
    QPointF symbolAt;
    int symbolSize;
    QRectF captionBox;
    int pixelSize;
};

// Works from the design alone, without a Picture, so that FitCaption can ask for the same places
// without drawing. For a picture 100 by 24 the symbol of 16 is at (5, 4), the caption starts at 5
// + 16 + 3 = 24, and its box is 98 - 24 - 2 = 72 wide.
CaptionPlace PlaceCaption(const QString& family, const Design& design)
{
    const QRectF face(2, 2, design.width - 4, design.height - 4);
    const int symbolSize = face.height() >= 28 ? 32 : 16;
    const double margin = symbolSize >= 32 ? 10 : 3;
    const QPointF symbolAt(face.left() + margin, face.top() + (face.height() - symbolSize) / 2);
    const double captionLeft = symbolAt.x() + symbolSize + (symbolSize >= 32 ? 4 : 3);
    return {symbolAt, symbolSize, QRectF(captionLeft, face.top(), face.right() - captionLeft - 2, face.height()),
            CaptionPixelSize(family, design.height)};
}

// A check box or radio button: a light inside in the state's ink outline, ticked or dotted when
// checked.
void Mark16(Picture& p, bool radio, bool on)
{
    QPainter& painter = p.Painter();
    const State state = p.GetState();
    // Disabled and grey share the dimmed ink but differ inside: disabled stays white, grey is
    // filled like a pressed box.
    const bool dim = state == State::Disabled || state == State::Grey;
    const QColor inside = state == State::Pressed || state == State::Grey ? QColor(198, 198, 198) : kWhite;
    // The other states draw in plain black rather than in their style's ink.
    const QColor ink = dim ? p.Style().ink : QColor(0, 0, 0);
    painter.setPen(QPen(ink, 1.5));
    painter.setBrush(inside);
    // With a pen of 1.5 the outline covers 1.5 to 14.5, which leaves the outermost pixels for the
    // focus rectangle.
    const QRectF box(2.25, 2.25, 11.5, 11.5);
    if (radio)
        painter.drawEllipse(box);
    else
        painter.drawRoundedRect(box, 1.5, 1.5);
    if (on && radio) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        // Drawn directly, so without the checked state's shift: the dot from 5 to 11 has its
        // centre at 8, the same as the ring's.
        painter.drawEllipse(QRectF(5, 5, 6, 6));
    } else if (on) {
        // Symbol adds the checked state's shift, so this tick lands at (4, 4).
        p.Symbol(kTick, QPointF(3, 3), 10, ink);
    }
    if (state == State::Focus) {
        painter.setPen(QPen(kFocusRing, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(0.5, 0.5, 15, 15));
    }
}

// A mark of the media and exercise windows: a symbol in a disc or on a white box.
void Verdict(Picture& p, const char* name, const QColor& colour, bool disc)
{
    QPainter& painter = p.Painter();
    painter.setPen(disc ? Qt::NoPen : QPen(QColor(88, 88, 88), 1));
    painter.setBrush(disc ? colour : kWhite);
    if (disc)
        painter.drawEllipse(QRectF(1, 1, p.Width() - 2, p.Height() - 2));
    else
        painter.drawRoundedRect(QRectF(0.5, 0.5, p.Width() - 1, p.Height() - 1), 2, 2);
    // The disc's symbol is always 24, whatever the picture's size, while the box's symbol follows
    // the width, leaving 2 on each side.
    const int size = disc ? 24 : p.Width() - 4;
    p.Symbol(name, QPointF((p.Width() - size) / 2.0, (p.Height() - size) / 2.0), size, disc ? kWhite : colour);
}

// ---- Pictures that are not buttons ----

void Bevel(QPainter& painter, const QRect& r, const QColor& light, const QColor& dark)
{
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), light);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), light);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), dark);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), dark);
}

// The program's name on a navy field with a light band; `inset` leaves a transparent margin.
void Title(Picture& p, const QString& first, const QString& second, const QRectF& band, int inset)
{
    QPainter& painter = p.Painter();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kNavy);
    painter.drawRoundedRect(QRectF(0, 0, p.Width(), p.Height()).adjusted(inset, inset, -inset, -inset), inset, inset);
    painter.fillRect(band, QColor(153, 204, 204));
    // The texts as large as their rows allow and no wider than the picture less a margin.
    const double width = p.Width() - 2 * (inset + 8);
    // The first text has the row above the band, the second the row below it. A band at 60 allows
    // the first text int(60 * 0.55) = 33 pixels, which FittedSize lowers until the text fits the
    // width.
    p.Text(first, QRectF(0, 0, p.Width(), band.top()), p.FittedSize(first, width, static_cast<int>(band.top() * 0.55)),
           kWhite, Qt::AlignCenter);
    p.Text(second, QRectF(0, band.bottom(), p.Width(), p.Height() - band.bottom()),
           p.FittedSize(second, width, static_cast<int>((p.Height() - band.bottom()) * 0.6)), QColor(153, 204, 204),
           Qt::AlignCenter);
}

// The introduction popup's background: a light sea with soft land, under the black texts the
// popup writes on it ("You Are Here." at the top, its check box's label at the bottom).
void WorldMap(Picture& p)
{
    QPainter& painter = p.Painter();
    painter.fillRect(QRectF(0, 0, p.Width(), p.Height()), QColor(153, 204, 255));
    painter.setPen(QPen(QColor(102, 153, 204), 1, Qt::DotLine));
    // The half pixel keeps the dotted lines one pixel wide. The land is drawn after them and
    // covers them.
    for (int x = 0; x < p.Width(); x += 50)
        painter.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, p.Height()));
    for (int y = 25; y < p.Height(); y += 50)
        painter.drawLine(QPointF(0, y + 0.5), QPointF(p.Width(), y + 0.5));
    // Centres and radii are fixed pixels and don't scale with the picture. The ellipses reach to
    // 460 across and 270 down, so a smaller picture cuts them off and a larger one shows more sea
    // at the right and bottom.
    const struct {
        int x, y, rx, ry;
    } land[] = {{110, 110, 70, 50}, {150, 210, 35, 60}, {260, 100, 45, 40},
                {270, 190, 40, 65}, {370, 110, 90, 55}, {420, 230, 40, 25}};
    painter.setPen(QPen(QColor(0, 102, 153), 2));
    painter.setBrush(QColor(204, 204, 153));
    for (const auto& l : land)
        painter.drawEllipse(QPointF(l.x, l.y), l.rx, l.ry);
}

// The lesson panel's tab strip, 248 by 24, with tab `selected` open; the program writes the tabs'
// names. Tabs of 0.32, 0.4 and 0.28 of the width, as the panel lays them out, each as wide as its
// name needs.
void TabStrip(Picture& p, int selected)
{
    QPainter& painter = p.Painter();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int first = static_cast<int>(p.Width() * 0.32F);
    // Each edge is cut to whole pixels in float arithmetic. A width of 248 gives 79 and 79 + 99 =
    // 178, so the tabs begin at 0, 79 and 178. If the panel's own layout changes, these have to
    // follow it.
    const int edges[] = {0, first, first + static_cast<int>(p.Width() * 0.4F), p.Width()};
    for (int tab = 0; tab < 3; ++tab) {
        const bool open = tab == selected;
        // Closed tabs start 3 pixels lower, so the open one stands out above them.
        const int top = open ? 0 : 3;
        // One column is left free at the right of each tab as a gap.
        const QRect r(edges[tab], top, edges[tab + 1] - edges[tab] - 1, p.Height() - top);
        QPainterPath path;
        // The shape runs 4 past the picture's bottom, so its lower corners and edge are cut off
        // and only the top corners look round.
        path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, 4), 3, 3);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(QColor(0, 0, 0), 1));
        painter.setBrush(open ? QColor(238, 238, 238) : QColor(178, 178, 178));
        painter.setClipRect(QRect(0, 0, p.Width(), p.Height()));
        painter.drawPath(path);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Closed tabs get a line along the bottom, one pixel wider than the tab to cover the gap.
        // The open tab has none, so it runs into the panel below it.
        if (!open)
            painter.fillRect(QRect(r.left(), p.Height() - 1, r.width() + 1, 1), QColor(0, 0, 0));
    }
}

// Draws one of three parts: background, scale or knob. Antialiasing is off, since these are
// whole-pixel rectangles that must stay sharp.
void Slider(Picture& p, Look look)
{
    QPainter& painter = p.Painter();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor face(238, 238, 238);
    if (look == Look::SliderBackground) {
        painter.fillRect(QRect(1, 1, p.Width() - 2, p.Height() - 2), face);
        // The bevel ends one row above the picture's bottom, and that last row stays transparent.
        Bevel(painter, QRect(0, 0, p.Width(), p.Height() - 1), kWhite, QColor(128, 128, 128));
        return;
    }
    if (look == Look::SliderScale) {
        painter.fillRect(QRect(1, 0, p.Width() - 1, p.Height()), face);
        // The rail covers columns 6 and 7; the tick marks are drawn over it at columns 2 to 11,
        // one every 10 rows starting at the top.
        painter.fillRect(QRect(6, 0, 2, p.Height()), QColor(88, 88, 88));
        for (int y = 0; y < p.Height(); y += 10)
            painter.fillRect(QRect(2, y, 10, 1), QColor(0, 0, 0));
        return;
    }
    // The knob leaves a transparent rim of one pixel around it; the white bar is its grip, on rows
    // 5 and 6.
    painter.fillRect(QRect(1, 1, p.Width() - 2, p.Height() - 2), kInk);
    painter.fillRect(QRect(3, 5, p.Width() - 6, 2), kWhite);
}

void NotesBackground(Picture& p)
{
    QPainter& painter = p.Painter();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, p.Width(), p.Height() - 1), QColor(238, 238, 238));
    // The last row starts at column 1, so its first pixel stays transparent. Its grey equals the
    // bevel's dark side just above, and together they look like a line two pixels thick.
    painter.fillRect(QRect(1, p.Height() - 1, p.Width() - 1, 1), QColor(198, 198, 198));
    Bevel(painter, QRect(0, 0, p.Width(), p.Height() - 1), kWhite, QColor(198, 198, 198));
}

// ---- Every look ----

void DrawLook(Picture& p, const Design& design, const QString& family)
{
    const FaceStyle& s = p.Style();
    switch (design.look) {
    case Look::PlaySegment:
        p.Face();
        WithMark(p, kPlay, Mark::Lines);
        return;
    case Look::NextSegment:
        p.Face();
        WithMark(p, kSkipForward, Mark::Lines);
        return;
    case Look::AllSegments:
        p.Face();
        WithMark(p, kPlayAll, Mark::Lines);
        return;
    case Look::PreviousSegment:
        p.Face();
        // Backward symbols go through MarkFirst, which puts the mark on the left so that the
        // picture mirrors its forward counterpart.
        MarkFirst(p, kSkipBackward, Mark::Lines);
        return;
    case Look::AllSegmentsRtl:
        p.Face();
        MarkFirst(p, kPlayAllBack, Mark::Lines);
        return;
    case Look::PlayWord:
        p.Face();
        WithMark(p, kPlay, Mark::Word);
        return;
    case Look::NextWord:
        p.Face();
        WithMark(p, kSkipForward, Mark::Word);
        return;
    case Look::AllWords:
        p.Face();
        WithMark(p, kPlayAll, Mark::Word);
        return;
    case Look::PreviousWord:
        p.Face();
        MarkFirst(p, kSkipBackward, Mark::Word);
        return;
    case Look::SlowSound:
        p.Face();
        Slow(p);
        return;
    case Look::Magnify:
        p.Face();
        Magnifier(p, true);
        return;
    case Look::Shrink:
        p.Face();
        Magnifier(p, false);
        return;
    case Look::PreviousVideo:
        p.Face();
        MarkFirst(p, kSkipBackward, Mark::Film);
        return;
    case Look::NextVideo:
        p.Face();
        WithMark(p, kSkipForward, Mark::Film);
        return;
    case Look::PlayVideo:
        p.Face();
        WithMark(p, kPlay, Mark::Film);
        return;
    case Look::AllVideo:
        p.Face();
        WithMark(p, kPlayAll, Mark::Film);
        return;
    case Look::AllVideoRtl:
        p.Face();
        MarkFirst(p, kPlayAllBack, Mark::Film);
        return;
    case Look::PlayPicture:
        p.Face();
        WithMark(p, kPicture, Mark::Speaker);
        return;
    case Look::Previous:
        p.Face();
        Centred(p, kArrowLeft);
        return;
    case Look::Next:
        p.Face();
        Centred(p, kArrowRight);
        return;
    case Look::Bookmark:
        p.Face();
        Centred(p, kBookmark);
        return;
    case Look::Record:
        p.Face();
        // The record dot is red only in states that keep colours; on a grey or disabled button
        // Accent turns it into the state's ink.
        WithMark(p, kMicrophone, Mark::Dot, p.Accent(kRed));
        return;
    case Look::PlayRecording:
        p.Face();
        WithMark(p, kPlay, Mark::Person);
        return;
    case Look::PlayNativeWord:
        p.Face();
        WithMark(p, kSpeaker, Mark::Word);
        return;
    case Look::PlayNativeSentence:
        p.Face();
        WithMark(p, kSpeaker, Mark::Lines);
        return;
    case Look::Compare:
        p.Face();
        WithMark(p, kPlay, Mark::Swap);
        return;
    case Look::GraphOptions:
        p.Face();
        GraphChooser(p);
        return;
    case Look::Help:
    case Look::Apply:
    case Look::Activity:
    case Look::Dictation: {
        p.Face();
        const char* symbol = design.look == Look::Help       ? kQuestion
                             : design.look == Look::Apply    ? kTick
                             : design.look == Look::Activity ? kGame
                                                             : kPencil;
        // The same look serves small buttons without text, where the symbol stands alone in the
        // middle, and captioned ones.
        if (design.caption.empty()) {
            Centred(p, symbol);
            return;
        }
        const CaptionPlace place = PlaceCaption(family, design);
        p.Symbol(symbol, place.symbolAt, place.symbolSize);
        // Captions beside a 32-pixel symbol are centred in their box, the others start at its left
        // edge. FitCaption repeats this choice, so the two have to change together.
        p.Text(QString::fromStdString(design.caption), place.captionBox, place.pixelSize, s.ink,
               Qt::AlignVCenter | (place.symbolSize >= 32 ? Qt::AlignHCenter : Qt::AlignLeft));
        return;
    }
    case Look::Expand:
        p.Face();
        Centred(p, kExpand);
        return;
    case Look::Keyboard:
        p.Face();
        Centred(p, kKeyboard);
        return;
    case Look::WordTool:
        p.Face();
        Centred(p, kBook);
        return;
    case Look::CheckWord:
        p.Face();
        WithMark(p, kTick, Mark::Word);
        return;
    case Look::FolderUp: {
        p.Face();
        const QRectF c = p.Content();
        p.Symbol(kFolder, QPointF(c.left() + 2, c.top() + (c.height() - 16) / 2), 16);
        // The small arrow sits in the top right corner, ending 1 before the content's edge, and is
        // drawn over the folder where the two meet.
        p.Symbol(kArrowUp, QPointF(c.right() - 11, c.top() + 1), 10);
        return;
    }
    case Look::Continue:
        p.Face();
        Centred(p, kArrowRight);
        return;
    case Look::CheckSpelling:
        p.Face();
        Centred(p, kSpelling);
        return;
    case Look::AddLanguage:
    case Look::RemoveLanguage: {
        p.Face();
        const bool add = design.look == Look::AddLanguage;
        const QRectF c = p.Content();
        const double top = c.top() + (c.height() - 16) / 2;
        const double left = c.left() + (c.width() - 32) / 2;
        // Two symbols of 16 side by side, centred as a pair of 32: plus then right arrow for
        // adding, left arrow then minus for removing.
        p.Symbol(add ? kPlus : kArrowLeft, QPointF(left, top), 16);
        p.Symbol(add ? kArrowRight : kMinus, QPointF(left + 16, top), 16);
        return;
    }
    case Look::ListenSpeak: {
        p.Face();
        const QRectF c = p.Content();
        p.Symbol(kSpeaker, QPointF(c.left() + 1, c.top() + (c.height() - 24) / 2), 24);
        // The microphone is 20 against the speaker's 24 and is set 2 lower than the speaker, which
        // centres it on the same height.
        p.Symbol(kMicrophone, QPointF(c.right() - 21, c.top() + (c.height() - 24) / 2 + 2), 20);
        return;
    }
    case Look::Words: {
        p.Face();
        const QRectF c = p.Content();
        // The box is shortened by 6 at the bottom, which lifts the letters by 3 and makes room for
        // the underline.
        p.Text("ab", c.adjusted(0, 0, 0, -6), 22, s.ink, Qt::AlignCenter);
        // Filled through the painter directly, so the shift is added here to move the underline
        // with the letters.
        p.Painter().fillRect(QRectF(c.left() + 10, c.bottom() - 8, c.width() - 20, 2.5).translated(s.shift, s.shift),
                             s.ink);
        return;
    }
    case Look::Sentences: {
        p.Face();
        const QRectF c = p.Content();
        p.Lines(QRectF(c.left() + 8, c.top() + 8, c.width() - 16, c.height() - 16));
        return;
    }
    case Look::CheckBox: Mark16(p, false, p.GetState() == State::Checked); return;
    case Look::RadioButton: Mark16(p, true, p.GetState() == State::Checked); return;
    case Look::CheckedMark: Verdict(p, kTick, kGreen, false); return;
    case Look::CrossMark: Verdict(p, kCross, kRed, false); return;
    case Look::RightMark: Verdict(p, kTick, kGreen, true); return;
    case Look::WrongMark: Verdict(p, kCross, kRed, true); return;
    case Look::FoldToggle: {
        p.Face();
        // The checked state stands for folded here; all other states show the open arrow.
        const bool folded = p.GetState() == State::Checked;
        p.Symbol(folded ? kFolded : kOpen, QPointF(3, (p.Height() - 12) / 2.0), 12);
        return;
    }
    case Look::PlainFace: p.Face(); return;
    case Look::Missing: {
        p.Face();
        // The tint covers the face's inside but not its border, and the symbol is drawn in red on
        // it whatever the state.
        p.Painter().fillRect(p.Content(), QColor(255, 204, 204));
        Centred(p, kMissing, QColor(204, 0, 0));
        return;
    }
    case Look::NotesBackground: NotesBackground(p); return;
    case Look::SliderBackground:
    case Look::SliderScale:
    case Look::SliderKnob: Slider(p, design.look); return;
    case Look::Logo: Title(p, "Meridian", "Tongues", QRectF(8, 60, p.Width() - 16, 3), 4); return;
    case Look::Splash: Title(p, "Meridian Tongues", "Loading", QRectF(0, 120, p.Width(), 4), 0); return;
    case Look::WorldMap: WorldMap(p); return;
    case Look::TabStrip1: TabStrip(p, 0); return;
    case Look::TabStrip2: TabStrip(p, 1); return;
    case Look::TabStrip3: TabStrip(p, 2); return;
    }
}

}  // namespace

// Failures don't throw. They are gathered in mProblem, joined by "; " when both theme and font are
// missing, and the object can still be used to draw. The theme counts as present when it has a
// "16x16" folder.
ButtonArt::ButtonArt(const ArtSources& sources) : mIconTheme(sources.iconTheme)
{
    if (!std::filesystem::exists(std::filesystem::path(mIconTheme) / "16x16"))
        mProblem = "no icon theme in " + mIconTheme;
    // Qt's font database needs a QGuiApplication to exist first. It returns -1 for a font it can't
    // load, and the family then stays empty.
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(sources.captionFont));
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        mProblem += (mProblem.empty() ? "" : "; ") + std::string("no caption font ") + sources.captionFont;
    else
        mFamily = families.front();
}

// The one font for drawing and measuring captions. If the two used different settings, FittedSize
// and FitCaption would give widths that the drawn text does not have.
QFont ButtonArt::CaptionFont(int pixelSize) const
{
    QFont font(mFamily);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    // Full hinting fits the strokes to whole pixels, which keeps small text crisp when the image
    // is later cut down to palette colours.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Finds the smallest file at least as large as `size` and scales it down if needed: 16 is used as
// it is, 20 comes from the 24 file, 10 from the 16 file. A size the symbol lacks is passed over
// for the next larger one. If none fits, the result is a null image, which callers have to check.
QImage ButtonArt::Symbol(const char* name, int size) const
{
    const std::string file = std::string(name) + "-symbolic.symbolic.png";
    for (int themeSize : kThemeSizes) {
        // The largest size is tried even when it is smaller than asked for, so a request above 96
        // is scaled up from there.
        if (themeSize < size && themeSize != kThemeSizes.back())
            continue;
        const std::filesystem::path path =
            std::filesystem::path(mIconTheme) / (std::to_string(themeSize) + "x" + std::to_string(themeSize)) / file;
        QImage image(QString::fromStdString(path.string()));
        if (image.isNull())
            continue;
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        return themeSize == size ? image : image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return {};
}

// Each call draws on a picture of its own, so states of the same design don't affect each other.
QImage ButtonArt::Draw(const Design& design, State state) const
{
    Picture picture(*this, design, state);
    DrawLook(picture, design, mFamily);
    return picture.Finish();
}

// Reports the pixels the caption's ink will cover, the face it should stay within, and the height
// of its capitals, without drawing. It measures the unshifted position, so a pressed or checked
// caption lies 1 further right and down.
CaptionFit ButtonArt::FitCaption(const Design& design) const
{
    const CaptionPlace place = PlaceCaption(mFamily, design);
    const QFont font = CaptionFont(place.pixelSize);
    const QFontMetricsF metrics(font);
    const QString text = QString::fromStdString(design.caption);
    // Where drawText puts the caption in its box, and the ink it makes there.
    const QRectF bounds = metrics.boundingRect(place.captionBox, Qt::AlignVCenter | Qt::AlignLeft, text);
    // The tight rectangle is measured from the start of the baseline, so it has to be moved to
    // where the text begins. The baseline is the line's top plus the ascent.
    QRectF ink = metrics.tightBoundingRect(text);
    const double baseline = bounds.top() + metrics.ascent();
    double left = bounds.left();
    // Repeats the centring that DrawLook asks for beside a 32-pixel symbol. A box 100 wide with a
    // text 60 wide starts the text 20 in.
    if (place.symbolSize >= 32)
        left = place.captionBox.left() + (place.captionBox.width() - metrics.horizontalAdvance(text)) / 2;
    ink.translate(left, baseline);
    // toAlignedRect rounds outwards, so a pixel that is only partly inked counts as covered. The
    // capital height is rounded to the nearest whole pixel.
    return {ink.toAlignedRect(), QRect(2, 2, design.width - 4, design.height - 4),
            static_cast<int>(metrics.capHeight() + 0.5)};
}

// Gives one byte a pixel, row by row from the top and without padding. An index has to fit in a
// byte, so the palette can have at most 256 entries.
std::vector<uint8_t> ToPaletteIndexes(const QImage& image, const std::vector<Rgb>& palette)
{
    // The pictures are drawn with premultiplied colours. Converting back restores the full colour
    // of half-transparent edge pixels, which would otherwise be matched as too dark.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<uint8_t> indexes(static_cast<size_t>(argb.width()) * argb.height(),
                                 static_cast<uint8_t>(kBackgroundIndex));
    // Remembers the answer for each colour, so the palette is searched once per distinct colour
    // and not once per pixel.
    std::unordered_map<QRgb, uint8_t> nearest;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = line[x];
            // Palette pictures have no partial transparency: alpha below 128 stays background, and
            // from 128 up the pixel counts as fully opaque. Edges are not blended with anything.
            if (qAlpha(pixel) < 128)
                continue;
            const QRgb colour = pixel | 0xFF000000u;
            auto found = nearest.find(colour);
            if (found == nearest.end()) {
                int best = 0;
                int bestDistance = INT32_MAX;
                for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
                    // An opaque pixel must never get the background index, even if that entry's
                    // colour is the closest, or it would be taken for an undrawn one.
                    if (i == kBackgroundIndex)
                        continue;
                    const int dr = palette[i].red - qRed(colour);
                    const int dg = palette[i].green - qGreen(colour);
                    const int db = palette[i].blue - qBlue(colour);
                    // The squared distance in red, green and blue. For (200, 10, 0) against (204,
                    // 0, 0) it is 16 + 100 + 0 = 116. The largest possible value, 3 * 255 * 255 =
                    // 195075, fits easily in an int.
                    const int distance = dr * dr + dg * dg + db * db;
                    // Strictly less, so of two equally near entries the one with the lower index
                    // wins and the result is repeatable.
                    if (distance < bestDistance) {
                        bestDistance = distance;
                        best = i;
                    }
                }
                found = nearest.emplace(colour, static_cast<uint8_t>(best)).first;
            }
            indexes[static_cast<size_t>(y) * argb.width() + x] = found->second;
        }
    }
    return indexes;
}

}  // namespace bitmaps
