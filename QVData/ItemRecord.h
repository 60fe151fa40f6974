// An item's number followed by its title-file record, converted to the machine's number order by
// the item table. The area holds at most 100 bytes; longer records are refused when read.
#pragma once

#include "QVData/TitleTables.h"

#include <cstdint>

struct ItemRecord {
    static constexpr int32_t kAreaSize = 100;

    int32_t mItem = -1;
    unsigned char mArea[kAreaSize] = {};

    int16_t GetType() const { return RecordInt16(mArea, 0); }
    // Words: the 16-bit flag after the type.
    int16_t GetWordFlag() const { return RecordInt16(mArea, 2); }
    // Words: the text at +4; punctuation and other text items: the text after the type.
    int32_t GetTextRef() const
    {
        const int16_t type = GetType();
        return RecordInt32(mArea, type == kItemPunctuation || type == kItemOtherText ? 2 : 4);
    }
    int32_t GetMeaningRef() const { return RecordInt32(mArea, 8); }
    int32_t GetFormRef() const { return RecordInt32(mArea, 12); }
    int32_t GetSoundRef() const { return RecordInt32(mArea, 16); }
    int32_t GetGroupId() const { return RecordInt32(mArea, 20); }
    int32_t GetSegment() const { return RecordInt32(mArea, 24); }
    int32_t GetGrammarListId() const { return RecordInt32(mArea, 28); }
    // Value items: the 16-bit value after the type.
    int16_t GetValue() const { return RecordInt16(mArea, 2); }
};
