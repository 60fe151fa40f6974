// The score report dialog.
#include "activities/GameScoresDlg.h"

namespace score_report {

RECT PlaceHint(SIZE text, POINT cursor, const RECT& dialog)
{
    const int width = text.cx + 8;
    const int height = text.cy + 2;
    int left = cursor.x - width / 2;
    int top = cursor.y - 5 - height;
    if (left + width > dialog.right)
        left = dialog.right - width;
    if (top + height > dialog.bottom)
        top = dialog.bottom - height;
    // Nor past the left or top edge: the hint never leaves the dialog.
    if (left < dialog.left)
        left = dialog.left;
    if (top < dialog.top)
        top = dialog.top;
    return RECT{left, top, left + width, top + height};
}

}  // namespace score_report
