// The message, command and timer numbers of the bitmap button family and of the windows that
// show their tips, and the cursor the gradient buttons and the slider knobs show.
#pragma once

#include "platform/windef.h"

// The resource module's hand cursor over a gradient button or a slider knob.
constexpr UINT IDC_HOVER_CURSOR = 1129;

// Sent or posted by the buttons.
constexpr UINT WM_BUTTON_HOVER = 1251;          // to the tip window: hover value / 0
constexpr UINT WM_SHOW_TIP = 1316;              // to the tip window: tip id / tip id, or 0 / tip text
constexpr UINT WM_TIP_BUTTON_ENTERED = 1317;    // to the tip window: tip id / button window
constexpr UINT ID_BUTTON_ENTERED = 1317;        // WM_COMMAND to the parent
constexpr UINT ID_HIDE_TIP = 1324;              // WM_COMMAND to the tip window
constexpr UINT ID_RADIO_BUTTON_CLICKED = 1325;  // WM_COMMAND to the parent
constexpr UINT WM_GET_PROGRAM_FOLDER = 1351;    // to the main window: 0 / buffer of 256 characters
constexpr UINT WM_GET_PALETTE = 1372;           // to the main window: 0 / place for a CPalette*

// Taken by the buttons.
constexpr UINT WM_HINT_OWNER_LOST = 5937;       // tips suppressed := lParam != 0
constexpr UINT WM_BUTTON_RESTORE_STATE = 5938;  // RestoreState
constexpr UINT WM_BUTTON_GET_STATE = 5939;      // result: the state
constexpr UINT WM_BUTTON_SET_STATE = 5940;      // result: SetState(lParam)
constexpr UINT WM_BUTTON_STOP_TIP_TIMERS = 5941;
constexpr UINT WM_HINT_CLOSED = 5942;  // tips allowed again

// Asked of the colour scheme window by GameButton::TakeSchemeColors: wParam the colour index,
// the colour stored through lParam and returned.
constexpr UINT WM_SCHEME_GET_COLOR = 6598;

// Timers of a button.
constexpr UINT_PTR kTipDelayTimer = 116;
constexpr UINT_PTR kTipDurationTimer = 1324;
