// Key maps and dead-key compose tables of the on-screen keyboards. A key map says what each key
// gives in the four shift states (0 plain, 4 Shift, 8 AltGr, 12 Shift with AltGr) and which keys
// are dead keys; a compose table says what a dead key's combining mark followed by a letter gives.
// Both are character mapping tables loaded from compiled-in 16-bit words: a key map's words are
// a two-word header (flags, 3) and then records {key code, count | flags << 8, count units} sorted
// by shift state (flags: 0x0E the state, 0x10 a dead key); a compose table's words are records
// {result length | sequence length << 8, result, sequence} ended by a 0 word.
#pragma once

#include "foundation/CharMapTable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

constexpr uint16_t kKeyStateMask = 0x0E;
constexpr uint16_t kDeadKeyFlag = 0x10;

// The records of one shift state, in the order of the keys on the keyboard picture.
class KeyLayerTable : public CharMapTable {
public:
    explicit KeyLayerTable(int state);
    bool Load(const uint16_t* words, uint32_t size) override;

private:
    int mState;
};

class KeyMap {
public:
    // False when the words hold no header.
    bool Load(std::span<const uint16_t> words);

    // The key code of the index-th key of the plain state; 0 past the end.
    uint16_t KeyCodeAt(int index) const;
    // The position of the key in the plain state, -1 when absent.
    int IndexOfKey(uint16_t keyCode) const;
    // The units the key gives in `state` (at most bufferSize) and its dead-key flag; 0 units when
    // the key has no record there or the state is not 0, 4, 8 or 12.
    int CharsFor(char16_t* buffer, int bufferSize, bool* deadKey, uint16_t keyCode, int state) const;
    int GetKeyCount() const;

private:
    std::array<std::unique_ptr<KeyLayerTable>, 4> mLayers;
};

class DeadKeyTable : public CharMapTable {
public:
    DeadKeyTable();
    bool Load(const uint16_t* words, uint32_t size) override;

    // The combining mark of the dead key whose spacing character is `units`; 0xFFFF when none.
    char16_t FindDeadMark(const char16_t* units, int count) const;
    // The result of exactly this sequence (at most bufferSize units); 0 when there is none.
    int Compose(char16_t* buffer, int bufferSize, const char16_t* sequence, int count) const;
};

// The words of a keyboard id's key map, built from its layout; empty for ids outside 1..47.
// Throws std::logic_error when the layout's data is malformed.
std::vector<uint16_t> BuildKeyMapWords(int keyboardId);

// A key map for ids 1..47, null for any other id.
std::unique_ptr<KeyMap> CreateKeyMap(int keyboardId);
// The compose table of any id; empty when the id has none.
std::unique_ptr<DeadKeyTable> CreateDeadKeyTable(int keyboardId);
