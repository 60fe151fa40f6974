// What the control bars add to the frame's ids. The commands of their buttons, the questions they
// ask the main window every time they lay out (title direction, video panel state, preferences) and
// the values the palettes report are the frame's, named once in shell/resource.h; the main frame
// answers the questions, and a bar never caches an answer.
#pragma once

#include "platform/windef.h"
#include "shell/resource.h"  // the frame's commands and questions, one name each

// The word-spacing palette's own Apply command.
constexpr UINT ID_APPLY_WORD_SPACING = 5315;

// Whether the open title is written right to left, asked of the main window.
struct TitleDirection {
    bool rightToLeft = false;
    int languageId = -1;
};
// Asks the application's main window (left to right when there is none).
TitleDirection AskTitleDirection();
