/*
 * Turns a key press into pending text in stages: the modifier flags become a shift state, the key
 * map gives the units for that state, and a waiting dead mark is composed with them. A keyboard
 * must be set first, since without one a character press leaves only the no-key marker. The dead
 * mark outlives the press that set it, so what Press gives depends on earlier presses.
 * GetPendingTextState then tells the reader whether there is text to insert.
 */
#include "ui/keyboard/KeyboardTyping.h"

#include "ui/keyboard/KeyMapData.h"
#include "ui/keyboard/KeyboardArray.h"

#include "foundation/UnicodeCharDatabase.h"

#include <algorithm>

namespace {

constexpr int kMaxKeyUnits = 5;

bool IsLineBreak(char16_t unit) { return unit == 0x2029 || unit == 0x2028 || unit == 0x0A || unit == 0x0D; }

bool IsModifierUnit(char16_t unit) { return unit == 0x10 || unit == 0x11 || unit == 0x12 || unit == 0x14; }

}  // namespace

void KeyboardTyping::SetKeyboard(const KeyboardElement* keyboard)
{
    mKeyboard = keyboard;
    RebuildCapsTable();
}

void KeyboardTyping::RebuildCapsTable()
{
    mCaps.fill(0);
    if (!mKeyboard)
        return;
    const KeyMap& map = mKeyboard->GetKeyMap();
    for (int p = 0; p < kCapsEntries; ++p) {
        // The table holds the main keys twice, first for the plain layer 0 and then for the AltGr
        // layer 8; adding 4 gives the shifted layer of either.
        const uint16_t key = map.KeyCodeAt(p % keyboard_data::kMainKeyCount);
        const int layer = p < keyboard_data::kMainKeyCount ? 0 : 8;
        char16_t plain[kMaxKeyUnits];
        char16_t shifted[kMaxKeyUnits];
        const int plainCount = map.CharsFor(plain, kMaxKeyUnits, nullptr, key, layer);
        const int shiftedCount = map.CharsFor(shifted, kMaxKeyUnits, nullptr, key, layer + 4);
        if (plainCount != shiftedCount)
            continue;
        // Caps Lock acts as Shift only where the shifted text is the uppercase of the plain text:
        // a with A sets the entry, 1 with ! leaves it 0. A key that gives nothing in both layers
        // also counts as the same.
        bool same = true;
        for (int i = 0; i < plainCount && same; ++i)
            same = UnicodeCharDatabase::ToUpper(plain[i]) == shifted[i];
        mCaps[static_cast<size_t>(p)] = same ? 1 : 0;
    }
}

bool KeyboardTyping::CapsEntry(int index) const
{
    return index >= 0 && index < kCapsEntries && mCaps[static_cast<size_t>(index)] != 0;
}

int KeyboardTyping::ShiftStateFor(int position, uint32_t modifiers) const
{
    uint32_t state = modifiers & (kModifierCapsLock | kModifierShift | kModifierAltGr);
    if (state & kModifierCapsLock) {
        state &= ~kModifierCapsLock;
        // Only the main block has caps entries.
        const bool mainKey = position >= 0 && position < keyboard_data::kMainKeyCount;
        const int entry = position + ((state & kModifierAltGr) ? keyboard_data::kMainKeyCount : 0);
        // Toggling lets Shift undo Caps Lock: on a key with an entry, flags 6 become 4 and then 0,
        // while Caps Lock alone, 2, becomes 0 and then 4.
        if (mainKey && CapsEntry(entry))
            state ^= kModifierShift;
    }
    return static_cast<int>(state);
}

int KeyboardTyping::Press(int key, uint32_t flags, uint32_t modifiers)
{
    ++mPressCount;
    int position = key;
    if ((flags & kPressKeyCode) && mKeyboard)
        position = mKeyboard->GetKeyMap().IndexOfKey(static_cast<uint16_t>(key));
    if (flags & kPressClear) {
        mPending.Empty();
        return position;
    }
    if (position < 0 || !mKeyboard || ((flags & kPressPosition) && position >= keyboard_data::kKeyCount)) {
        mPending = UnicodeString(kNoKeyMarker, 1);
        return -1;
    }
    const KeyMap& map = mKeyboard->GetKeyMap();
    const uint16_t keyCode = (flags & kPressPosition) ? map.KeyCodeAt(position) : static_cast<uint16_t>(key);
    char16_t units[kMaxKeyUnits];
    bool dead = false;
    const int count = map.CharsFor(units, kMaxKeyUnits, &dead, keyCode, ShiftStateFor(position, modifiers));
    mPending = UnicodeString(units, count);

    // The control code is the letter's distance from 0x60, so c (0x63) gives 3.
    if ((flags & kPressCtrl) && count == 1 && units[0] > 0x60 && units[0] < 0x7E &&
        UnicodeCharDatabase::IsLetter(units[0]))
        mPending = UnicodeString(static_cast<char16_t>(units[0] - 96), 1);

    if (mPending.IsEmpty()) {
        mPending = UnicodeString(kNoKeyMarker, 1);
        return position;
    }
    // Returning here keeps the dead mark waiting, so Shift can be pressed between an accent and
    // its letter.
    if (IsModifierUnit(mPending.GetAt(0)))
        return position;
    const DeadKeyTable& compose = mKeyboard->GetDeadKeyTable();
    // A dead key leaves the pending text empty and only its mark waiting; a second dead key
    // replaces the first mark.
    if (dead) {
        mDeadMark = compose.FindDeadMark(mPending.GetData(), static_cast<int>(mPending.GetLength()));
        mPending.Empty();
        return position;
    }
    if (mDeadMark == kNoDeadMark)
        return position;
    char16_t standalone[kMaxKeyUnits];
    const int standaloneCount = compose.Compose(standalone, kMaxKeyUnits, &mDeadMark, 1);
    std::u16string sequence(1, mDeadMark);
    sequence.append(mPending.GetData(), mPending.GetLength());
    char16_t composed[kMaxKeyUnits];
    const int composedCount =
        compose.Compose(composed, kMaxKeyUnits, sequence.data(), static_cast<int>(sequence.size()));
    // Without a composition the mark's standalone form goes before the typed text; either way the
    // mark is used up.
    if (composedCount > 0) {
        mPending = UnicodeString(composed, composedCount);
    } else {
        UnicodeString joined(standalone, standaloneCount);
        joined += mPending;
        mPending = joined;
    }
    mDeadMark = kNoDeadMark;
    return position;
}

int KeyboardTyping::GetPendingTextState(bool singleLine) const
{
    // Emptiness is tested first because the checks below read unit 0.
    if (mPending.IsEmpty())
        return mDeadMark != kNoDeadMark ? kPendingDeadMark : kPendingNothing;
    if (mPending.GetLength() == 1 && mPending.GetAt(0) == kNoKeyMarker)
        return kPendingNothing;
    if (singleLine && IsLineBreak(mPending.GetAt(0)))
        return kPendingNothing;
    return kPendingInsert;
}
