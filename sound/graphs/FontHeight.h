// Font heights of the graphs' and the meter's labels, which grow and shrink from the sound
// window's text font.
#pragma once

#include "platform/font/LogFont.h"

// A height `by` pixels larger (smaller for a negative `by`) in whichever of its two forms it is
// given: a negative character height grows away from zero as a positive cell height does. The
// default height 0 stays 0.
constexpr LONG GrowLogFontHeight(LONG height, LONG by)
{
    return height < 0 ? height - by : height > 0 ? height + by : 0;
}
