/*
 * Trims and lower-cases copies of UTF-16 strings unit by unit, using the character database;
 * lower-casing therefore keeps the length.
 */
#include "foundation/WideStringHelpers.h"

#include "foundation/UnicodeCharDatabase.h"

std::u16string TrimWideString(const std::u16string& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && UnicodeCharDatabase::IsSpaceSeparator(text[first]))
        ++first;
    // Stopping at first makes a text of nothing but spaces end with last == first, giving an empty
    // string.
    while (last > first && UnicodeCharDatabase::IsSpaceSeparator(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::u16string LowerCaseWideString(const std::u16string& text)
{
    std::u16string lower(text);
    for (char16_t& unit : lower)
        unit = static_cast<char16_t>(UnicodeCharDatabase::ToLower(unit));
    return lower;
}
