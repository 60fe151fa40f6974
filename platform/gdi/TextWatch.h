// Text as it is drawn, for checks that no text a window shows is cut. While a watcher is set, every
// upright run of text drawn on pixels (TextOut, ExtTextOut, DrawText) is reported with the box of
// its glyphs and the room it had: the surface's pixels within the clip (a paint's update area, the
// program's clip region, the rectangle of DrawText or of a clipping ExtTextOut). A run whose box
// reaches out of its room shows only in part.
#pragma once

#include "platform/windef.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::gdi {

struct DrawnText {
    std::vector<uint16_t> codes;  // as drawn: 8-bit text gives 0-255
    // Surface coordinates. The box is the bounds of the run's ink (its glyphs' pixels, the faint
    // edges of their smoothing left out) between the top and bottom of the font's cell: what rises
    // above the cell, as an accent over a capital does in some fonts, is the font's own overhang.
    // For a font drawn as boxes (no outlines), the cell from its first to its last code that is
    // not a space.
    RECT box;
    RECT room;  // the bounds of what the run could touch
    bool Cut() const
    {
        return box.left < room.left || box.top < room.top || box.right > room.right || box.bottom > room.bottom;
    }
};

using TextWatcher = std::function<void(const DrawnText&)>;

// Sets the watcher (an empty one: none); answers the one it replaces.
TextWatcher WatchDrawnText(TextWatcher watcher);

}  // namespace platform::gdi
