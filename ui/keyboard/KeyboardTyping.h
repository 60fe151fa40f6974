// What the keyboard page does with a key press, apart from windows: the caps table of the current
// keyboard, the shift state of a key, the pending text the press gives (with dead keys composed
// by the keyboard's compose table) and the pending dead mark.
#pragma once

#include "foundation/UnicodeString.h"

#include <array>
#include <cstdint>

class KeyboardElement;

// Modifier flags of a key press.
constexpr uint32_t kModifierCapsLock = 2;
constexpr uint32_t kModifierShift = 4;
constexpr uint32_t kModifierAltGr = 8;
// Flags of a key press.
constexpr uint32_t kPressClear = 1;     // empty the pending text
constexpr uint32_t kPressKeyCode = 2;   // the key is a key code
constexpr uint32_t kPressPosition = 4;  // the key is a position on the picture
constexpr uint32_t kPressCtrl = 8;      // Ctrl is down: a letter gives its control code

// The pending text's answer to the edit control.
constexpr int kPendingInsert = 1;
constexpr int kPendingDeadMark = 0;
constexpr int kPendingNothing = -1;

constexpr char16_t kNoDeadMark = 0xFFFF;
constexpr char16_t kNoKeyMarker = 0xFFFF;

class KeyboardTyping {
public:
    static constexpr int kCapsEntries = 116;

    // The keyboard whose layout types; rebuilds the caps table.
    void SetKeyboard(const KeyboardElement* keyboard);
    void RebuildCapsTable();
    bool CapsEntry(int index) const;

    // One of 0, 4, 8, 12 for the key at `position` with these modifier flags.
    int ShiftStateFor(int position, uint32_t modifiers) const;
    // A key press; gives the key's position (-1 when the key is not on the keyboard).
    int Press(int key, uint32_t flags, uint32_t modifiers);

    const UnicodeString& GetPendingText() const { return mPending; }
    void SetPendingText(const UnicodeString& text)
    {
        mPending = text;
        ++mPressCount;
    }
    void EmptyPendingText() { mPending.Empty(); }
    char16_t GetDeadMark() const { return mDeadMark; }
    void ClearDeadMark() { mDeadMark = kNoDeadMark; }
    // kPendingInsert, kPendingDeadMark or kPendingNothing (see the constants).
    int GetPendingTextState(bool singleLine) const;
    // Counts the presses and typed characters, so that a reader can tell a new pending text.
    uint32_t GetPressCount() const { return mPressCount; }

private:
    const KeyboardElement* mKeyboard = nullptr;
    std::array<uint8_t, kCapsEntries> mCaps{};
    UnicodeString mPending;
    char16_t mDeadMark = kNoDeadMark;
    uint32_t mPressCount = 0;
};
