// The compiled-in keyboard list, in group order: each keyboard with its group's language list
// (ended by -1; the keyboards of one group share the list), its script flag, its keyboard id
// (layout) and its name.
#pragma once

#include <cstdint>
#include <span>

namespace keyboard_data {

struct KeyboardListEntry {
    const int* languages;
    uint32_t scriptFlag;
    int keyboardId;
    const char* name;
};

std::span<const KeyboardListEntry> KeyboardList();

}  // namespace keyboard_data
