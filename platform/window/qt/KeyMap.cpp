/*
 * Finds a virtual key in two independent ways: by the code Qt gives a key, and by the key's place
 * on the keyboard. Both are lookups without state that return 0 when they know no answer.
 * VirtualKeyOf in WidgetBridge.cpp relies on that 0 to go from the first to the second.
 */
#include "platform/window/qt/KeyMap.h"

#include "platform/winconst.h"

#include <QString>
#include <Qt>

#include <array>

namespace platform {

UINT VirtualKeyFromQt(int key, const QString&)
{
    // Letters, digits and function keys run without gaps in both numberings, so an offset is
    // enough: Qt::Key_C is 2 past Qt::Key_A and gives 'A' + 2, which is 'C'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<UINT>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<UINT>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    // Qt reports Shift+Tab under a code of its own, though the key pressed is still Tab.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: return VK_RETURN;
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_AltGr: return VK_RMENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Semicolon: return VK_OEM_1;
    // Plus and Equal are the two characters of one US key, so both codes give the same virtual
    // key.
    case Qt::Key_Plus: return VK_OEM_PLUS;
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Comma: return VK_OEM_COMMA;
    case Qt::Key_Minus: return VK_OEM_MINUS;
    case Qt::Key_Period: return VK_OEM_PERIOD;
    case Qt::Key_Slash: return VK_OEM_2;
    case Qt::Key_QuoteLeft: return VK_OEM_3;
    case Qt::Key_BracketLeft: return VK_OEM_4;
    case Qt::Key_Backslash: return VK_OEM_5;
    case Qt::Key_BracketRight: return VK_OEM_6;
    case Qt::Key_Apostrophe: return VK_OEM_7;
    default: return 0;
    }
}

UINT VirtualKeyFromKeyPosition(uint32_t nativeScanCode)
{
    // The kernel's key numbers from 2 (the 1 key) to 57 (space), then 86 (the key beside the left
    // Shift of ISO keyboards); 0 where the key types nothing.
    // clang-format off
    static constexpr std::array<UINT, 56> kMainBlock = {
        '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', VK_OEM_MINUS, VK_OEM_PLUS, 0, 0,                 // 2-15
        'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', VK_OEM_4, VK_OEM_6, 0, 0,                        // 16-29
        'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', VK_OEM_1, VK_OEM_7, VK_OEM_3, 0, VK_OEM_5,            // 30-43
        'Z', 'X', 'C', 'V', 'B', 'N', 'M', VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_2, 0, 0, 0, VK_SPACE,       // 44-57
    };
    // clang-format on
    constexpr uint32_t kXkbOffset = 8;
    // Checked before the subtraction, since an unsigned code of 3 would wrap round to a huge key
    // number.
    if (nativeScanCode < kXkbOffset)
        return 0;
    const uint32_t key = nativeScanCode - kXkbOffset;
    // 86 lies past the table's end at 57, so it is picked out before the range check turns it
    // away.
    if (key == 86)
        return VK_OEM_102;
    if (key < 2 || key - 2 >= kMainBlock.size())
        return 0;
    // Native code 24 is key 16, which reads index 14: 'Q'.
    return kMainBlock[key - 2];
}

}  // namespace platform
