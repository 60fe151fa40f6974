// The message and command numbers of the compare meter, the graph panes and the graphs window.
#pragma once

#include "platform/windef.h"

constexpr UINT ID_CLOSE_HINT = 5750;            // command: the mouse moved over a sound part
constexpr UINT WM_GRAPH_RANGE_SELECTED = 5751;  // wParam pane id, lParam two floats (fractions)
constexpr UINT WM_GRAPH_CLEAR_PANES = 5776;
constexpr UINT WM_GRAPH_SHOW_MODE = 5777;
constexpr UINT WM_GRAPH_SET_RECT = 5778;      // lParam rectangle
constexpr UINT WM_GRAPH_CREATE_PANES = 5781;  // wParam 0 normal font, lParam notify window
constexpr UINT WM_METER_SET_COLORS = 5802;    // wParam colour A, lParam colour B

// Compare buttons and graph commands.
constexpr UINT ID_COMPARE_PLAY = 205;
constexpr UINT ID_GRAPH_OPTIONS = 206;
constexpr UINT ID_SOUND_HELP = 1371;

// Interface-language strings: the tips, and the labels of the native speaker's and the learner's
// rows (beside the sound window's meter and the graphs).
constexpr UINT IDS_COMPARE_TIP = 58072;
constexpr UINT IDS_GRAPH_OPTION_TIP = 58073;
constexpr UINT IDS_SMALL_HELP_TIP = 58095;
constexpr UINT IDS_NATIVE_LABEL = 58077;
constexpr UINT IDS_LEARNER_LABEL = 58081;
