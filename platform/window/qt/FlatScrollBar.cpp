/*
 * Paints a scroll bar from back to front on each paint event: the track over the whole widget,
 * then the two arrow boxes, then the thumb if there is a range to scroll. The rectangles come from
 * the current style and the colours from the widget's palette, so nothing is kept between paints.
 */
#include "platform/window/qt/FlatScrollBar.h"

#include <algorithm>

#include <QPainter>
#include <QPolygon>
#include <QStyle>
#include <QStyleOptionSlider>

namespace platform {
namespace {

enum class Pointing { Up, Down, Left, Right };

// An arrow box: a raised fill with a small triangle pointing along the bar.
void DrawArrowBox(QPainter& painter, const QRect& box, Pointing pointing, const QPalette& palette, bool enabled)
{
    if (box.isEmpty())
        return;
    painter.fillRect(box, palette.color(QPalette::Button));
    // A quarter of the shorter side, but at least 2. A 16 by 16 box gives 4, so the Up triangle
    // has a base from x - 4 to x + 4 at y + 2 and its tip at y - 3, counted from the centre.
    const int size = std::max(2, std::min(box.width(), box.height()) / 4);
    const QPoint c = box.center();
    QPolygon triangle;
    switch (pointing) {
    case Pointing::Up:
        triangle << QPoint(c.x() - size, c.y() + size / 2) << QPoint(c.x() + size, c.y() + size / 2)
                 << QPoint(c.x(), c.y() - size / 2 - 1);
        break;
    case Pointing::Down:
        triangle << QPoint(c.x() - size, c.y() - size / 2) << QPoint(c.x() + size, c.y() - size / 2)
                 << QPoint(c.x(), c.y() + size / 2 + 1);
        break;
    case Pointing::Left:
        triangle << QPoint(c.x() + size / 2, c.y() - size) << QPoint(c.x() + size / 2, c.y() + size)
                 << QPoint(c.x() - size / 2 - 1, c.y());
        break;
    case Pointing::Right:
        triangle << QPoint(c.x() - size / 2, c.y() - size) << QPoint(c.x() - size / 2, c.y() + size)
                 << QPoint(c.x() + size / 2 + 1, c.y());
        break;
    }
    const QColor ink = palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPolygon(triangle);
}

}  // namespace

FlatScrollBar::FlatScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    // Qt then skips erasing the background before a paint, which holds only while paintEvent
    // covers the whole widget; its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FlatScrollBar::paintEvent(QPaintEvent*)
{
    QStyleOptionSlider option;
    // Copies the range, position and orientation into the option. The style places the thumb from
    // them, so this must come before part() is called.
    initStyleOption(&option);
    const QStyle* s = style();
    const auto part = [&](QStyle::SubControl which) {
        return s->subControlRect(QStyle::CC_ScrollBar, &option, which, this);
    };
    const QPalette& colours = palette();
    const bool enabled = isEnabled();
    const bool vertical = orientation() == Qt::Vertical;

    QPainter painter(this);
    painter.fillRect(rect(), colours.color(QPalette::Midlight));
    DrawArrowBox(painter, part(QStyle::SC_ScrollBarSubLine), vertical ? Pointing::Up : Pointing::Left, colours,
                 enabled);
    DrawArrowBox(painter, part(QStyle::SC_ScrollBarAddLine), vertical ? Pointing::Down : Pointing::Right, colours,
                 enabled);
    // Nothing to scroll, or a bar turned off: no thumb to take hold of.
    if (enabled && maximum() > minimum())
        painter.fillRect(part(QStyle::SC_ScrollBarSlider),
                         colours.color(isSliderDown() ? QPalette::Dark : QPalette::Mid));
}

}  // namespace platform
