// The score report of the activities screen (dialog template 639): the player's own results or
// those of all players for the current activity and title, as a bar chart or a table, with a hint
// popup over the bars, the details of a clicked result, printing of either page, and the
// show-scores check box. This header holds the placement of the hint popup, which the dialog
// computes from the cursor and its own window.
#pragma once

#include "platform/windef.h"

namespace score_report {

// The hint popup for a text of `text` size at the cursor: 8 wider and 2 higher than the text,
// centred on the cursor with its bottom 5 pixels above it, and moved back inside `dialog` (the
// dialog window's rectangle, same coordinates as the cursor) wherever it would reach past it.
RECT PlaceHint(SIZE text, POINT cursor, const RECT& dialog);

}  // namespace score_report
