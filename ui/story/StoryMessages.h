// The story window's messages and the records it is configured with. A screen fills a
// StoryDisplaySettings record and sends it with WM_STORY_APPLY_SETTINGS (it is also the window's
// creation parameter); the frame sends WM_STORY_GO_TO_WORD and the copy, append and reference
// commands; the window tells its owner of the current word with WM_STORY_CURRENT_WORD_CHANGED.
#pragma once

#include "platform/windef.h"

#include <cstdint>

class CPalette;

// ---- Handled (wParam / lParam) ----
// Item number / -. Answers 1; 0 when the item is not a word of the open title (ignored).
constexpr UINT WM_STORY_GO_TO_WORD = 9730;
// - / const StoryColorSet*.
constexpr UINT WM_STORY_SET_COLOR_SET = 9735;
constexpr UINT WM_STORY_RELAYOUT = 9736;
// - / const StoryDisplaySettings*.
constexpr UINT WM_STORY_APPLY_SETTINGS = 9737;
// On (non-zero) / -. Answer 0.
constexpr UINT WM_STORY_HIGHLIGHT_SEGMENT = 9739;
constexpr UINT WM_STORY_HIGHLIGHT_PHRASE = 9740;
// The clipboard commands (answer 0) and the reference-server commands (answer 1; 0 without a
// server; the word pair and word forms answer kMeaningsShownHere when a server without a reference
// program had the meanings shown in the story's own dialog). wParam and lParam are not used.
constexpr UINT WM_STORY_COPY_WORD = 9741;
constexpr UINT WM_STORY_COPY_WORD_NOTE = 9742;
constexpr UINT WM_STORY_COPY_SEGMENT = 9743;
constexpr UINT WM_STORY_APPEND_WORD = 9744;
constexpr UINT WM_STORY_APPEND_WORD_NOTE = 9745;
constexpr UINT WM_STORY_APPEND_SEGMENT = 9746;
constexpr UINT WM_STORY_REFERENCE_COMMAND = 9749;
constexpr UINT WM_STORY_SEND_WORD_PAIR = 9750;
constexpr UINT WM_STORY_SEND_WORD_FORMS = 9751;
constexpr UINT WM_STORY_SHOW_MEANINGS = 9752;
constexpr LRESULT kMeaningsShownHere = 2;

// ---- Sent to the owner ----
// Current item / 0.
constexpr UINT WM_STORY_CURRENT_WORD_CHANGED = 9731;
constexpr UINT WM_STORY_WORD_DOUBLE_CLICKED = 9732;
// Current item / const POINT* (the release point in screen coordinates).
constexpr UINT WM_STORY_CONTEXT_MENU = 9733;
// 0 / 1 Ctrl pressed, 0 released; to the owner view.
constexpr UINT WM_STORY_CONTROL_KEY = 9748;

// The window's colours; the last six may be palette-relative.
struct StoryColorSet {
    CPalette* palette = nullptr;
    COLORREF background = 0;
    COLORREF text = 0;
    COLORREF currentWordBackground = 0;
    COLORREF currentWordText = 0;
    COLORREF segmentText = 0;
    COLORREF phraseText = 0;
};

struct StoryDisplaySettings {
    static constexpr int kFaceNameSize = 64;

    uint8_t phraseHighlight = 0;
    uint8_t segmentHighlight = 0;
    // Vowel and stress marks shown.
    uint8_t showMarks = 0;
    // 0 keeps the present size; an empty face keeps the present face.
    int32_t pointSize = 0;
    char faceName[kFaceNameSize] = {};
    StoryColorSet colours;
    uint8_t printing = 0;
    HDC dc;
};
