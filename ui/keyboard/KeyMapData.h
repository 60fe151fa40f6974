// The compiled-in data of the on-screen keyboards: where each key stands on the keyboard picture,
// the layouts of the 47 keyboard ids, the dead-key compose tables and the accent-cycle tables.
// The layouts and cycle tables are written as compact text (see KeyMapLayouts.cpp and
// AccentCycleData.cpp); the key-map and cycle-table builders turn them into the 16-bit words that
// the tables load.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace keyboard_data {

// Key positions on the picture: 0..57 the main block, then the numeric keypad.
constexpr int kKeyCount = 76;
constexpr int kMainKeyCount = 58;
// The key code of each position.
extern const std::array<uint16_t, kKeyCount> kKeyCodes;

// A layout: the plain and Shift layers (null: the US layers) as 47 whitespace-separated tokens in
// picture order (the four rows of character keys), and changes written against the US keys:
// "k:v" puts v on the US key whose plain or Shift layer gives k, in that layer; "k=v" puts v on
// that key in the AltGr layer (AltGr with Shift when k is a Shift character). A token is the units
// of the key, "\u2205" for none; a leading "\u25CC" marks a dead key.
struct KeyLayoutText {
    int id;
    const char* plain;
    const char* shift;
    const char* changes;
};
// The layout of a keyboard id (1..47), null for any other id.
const KeyLayoutText* FindLayoutText(int keyboardId);
// The US layers that the changes are written against.
extern const char* const kUsPlain;
extern const char* const kUsShift;

// The UTF-16 form of the tables' UTF-8 text.
std::u16string Utf16FromUtf8(std::string_view text);

// The compose table of a keyboard id; empty for ids without one.
std::span<const uint16_t> ComposeWords(int keyboardId);

// Accent-cycle tables: groups separated by "\n", clusters by spaces; a group that begins with "+"
// is followed by its upper-case form.
constexpr int kCycleTableCount = 52;
// The table index of a language id, -1 when the language has none.
int CycleTableOfLanguage(int language);
const char* CycleTableText(int table);

}  // namespace keyboard_data
