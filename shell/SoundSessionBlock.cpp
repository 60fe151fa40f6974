/*
 * Copies text into a fixed-size field with its terminator; text that does not fit empties the
 * field, never truncates.
 */
#include "shell/SoundSessionBlock.h"

#include <cstring>

bool SoundSessionBlock::SetText(char* field, size_t size, std::string_view text)
{
    if (size == 0)
        return false;
    if (text.size() >= size) {
        field[0] = '\0';
        return false;
    }
    std::memcpy(field, text.data(), text.size());
    field[text.size()] = '\0';
    return true;
}
