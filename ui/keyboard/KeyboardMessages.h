// The messages between the keyboard picture, the keyboard page, the floating keyboard and the
// main window, and the records the picture hands the page. The picture asks the page for each
// key's cap (9700), passes a font option to the key-cap fonts (9701), reports a key press (9702),
// asks for the pending text to be delivered to the target window (9703) and for a key code's
// position (9704). The edit control forwards its physical keys to the picture as 9715 (key down,
// the edit's WM_KEYBOARD_KEY) and WM_KEYUP; 9716 is a key up as well.
#pragma once

#include "platform/font/LogFont.h"
#include "platform/windef.h"

#include <cstdint>

constexpr UINT WM_KEYCAP_REQUEST = 9700;
constexpr UINT WM_KEYCAP_FONT_OPTION = 9701;
constexpr UINT WM_KEYBOARD_PRESS = 9702;
constexpr UINT WM_KEYBOARD_DELIVER = 9703;
constexpr UINT WM_KEYBOARD_KEY_POSITION = 9704;
constexpr UINT WM_KEYBOARD_KEY_DOWN = 9715;
constexpr UINT WM_KEYBOARD_KEY_UP = 9716;
constexpr UINT WM_KEYBOARD_SELECTED = 9717;
constexpr UINT WM_DEFAULT_LATIN_KEYBOARD_CHANGED = 9718;

// Control ids on the keyboard page and the preferences page.
constexpr int IDC_KEYBOARD_PICTURE = 1003;
constexpr int IDC_KEYBOARD_COMBO = 1004;
constexpr int IDC_TYPE_CODE_BUTTON = 1007;
constexpr int IDC_CHARACTER_CODE = 1006;
constexpr int IDC_USE_DEFAULT_LATIN = 1008;
constexpr int IDC_INTERFACE_KEYBOARD = 1009;
constexpr int IDC_TITLE_KEYBOARD = 1010;
constexpr int IDC_DEFAULT_LATIN_COMBO = 1012;

// Templates and strings of the resource module.
constexpr UINT IDD_KEYBOARD_PAGE = 105;
constexpr UINT IDD_KEYBOARD_PREFERENCES = 132;
constexpr UINT IDS_KEYBOARD_CAPTION = 22008;

// 9700: the picture names a key position and the modifier flags; the page fills in the rest.
struct KeyCapRecord {
    int32_t position = 0;
    uint32_t modifiers = 0;
    int32_t doubleHeight = 0;
    LOGFONT font{};
    // The key-cap font itself (the conversion entry's, which draws its 8-bit codes); the LOGFONT
    // describes it.
    HFONT fontHandle{};
    char text[7] = {};  // up to six 8-bit codes and a 0
    // The same codes at full width (an encoding with codes from 256 up keeps them here), which
    // the picture draws.
    uint16_t codes[6] = {};
    int32_t codeCount = 0;
    UINT drawFlags = 0;
    int32_t deadKey = 0;
};

// 9702: lParam points to this packed record; the result is the key's position.
#pragma pack(push, 1)
struct KeyPressRecord {
    uint16_t key;
    uint32_t flags;
    uint32_t modifiers;
};
#pragma pack(pop)
static_assert(sizeof(KeyPressRecord) == 10);
