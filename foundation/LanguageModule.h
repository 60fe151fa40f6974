// The interface between the program and a language resource module ("<code>Res.DLL"): the layout
// block that export 24 fills and the exports the program calls by ordinal. The program declares it
// here, below the modules; every language module includes this header and implements the exports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Language-dependent layout values: a 400-byte block of one flag byte, 32-bit values (at byte
// offsets 1 to 84 and 88 to 399) and three bytes at 85 to 87. The program presets it with the
// "not set" marks and the module fills what its language needs. The meaning of a value belongs to
// the part that reads it; the named offsets are those the program reads. Values are stored
// little-endian and read through the accessors, never by casting the block.
struct ResourceLayoutInfo {
    static constexpr size_t kSize = 400;
    static constexpr int32_t kUnset = 77777;
    static constexpr int32_t kUnsetNarrow = 7777;  // the two values at 384 and 388

    static constexpr size_t kHelpLabelTextY = 1;  // help panel label text position
    static constexpr size_t kHelpLabelTextX = 5;
    static constexpr size_t kMediaDialogLabelFontHeight = 53;  // media-location dialog labels
    static constexpr size_t kScoreColumnWidths = 92;           // six widths of the printable score table
    static constexpr size_t kCounterFontHeight = 116;          // bar counters
    static constexpr size_t kHintWindowValue = 132;            // given to the hint popup
    static constexpr size_t kPaletteLabelPositions = 368;      // four values: 368, 372, 376, 380
    static constexpr size_t kCounterWidth = 388;               // bar counters

    // Whether a 32-bit value starts at `offset`.
    static constexpr bool IsIntField(size_t offset)
    {
        return (offset >= 1 && offset <= 81 && (offset - 1) % 4 == 0) ||
               (offset >= 88 && offset <= 396 && offset % 4 == 0);
    }
    // Whether a single byte lives at `offset`.
    static constexpr bool IsByteField(size_t offset) { return offset == 0 || (offset >= 85 && offset <= 87); }

    int32_t Int(size_t offset) const
    {
        uint32_t v = static_cast<uint32_t>(bytes[offset]) | (static_cast<uint32_t>(bytes[offset + 1]) << 8) |
                     (static_cast<uint32_t>(bytes[offset + 2]) << 16) |
                     (static_cast<uint32_t>(bytes[offset + 3]) << 24);
        return static_cast<int32_t>(v);
    }
    void SetInt(size_t offset, int32_t value)
    {
        uint32_t v = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    uint8_t Byte(size_t offset) const { return bytes[offset]; }
    void SetByte(size_t offset, uint8_t value) { bytes[offset] = value; }

    // The preset before export 24 is asked: 1 in the four bytes, 7777 at 384 and 388, 77777 in
    // every other value.
    void PresetUnset()
    {
        SetByte(0, 1);
        for (size_t o = 85; o <= 87; ++o)
            SetByte(o, 1);
        for (size_t o = 1; o < kSize; ++o) {
            if (IsIntField(o))
                SetInt(o, (o == 384 || o == 388) ? kUnsetNarrow : kUnset);
        }
    }

    uint8_t bytes[kSize];
};

static_assert(sizeof(ResourceLayoutInfo) == 400);
static_assert(std::is_trivially_copyable_v<ResourceLayoutInfo> && std::is_standard_layout_v<ResourceLayoutInfo>);
static_assert(ResourceLayoutInfo::IsIntField(1) && ResourceLayoutInfo::IsIntField(81) &&
              !ResourceLayoutInfo::IsIntField(85));
static_assert(ResourceLayoutInfo::IsIntField(88) && ResourceLayoutInfo::IsIntField(396) &&
              !ResourceLayoutInfo::IsIntField(400));
static_assert(ResourceLayoutInfo::IsIntField(ResourceLayoutInfo::kHelpLabelTextY));
static_assert(ResourceLayoutInfo::IsIntField(ResourceLayoutInfo::kHelpLabelTextX));
static_assert(ResourceLayoutInfo::IsIntField(ResourceLayoutInfo::kMediaDialogLabelFontHeight));
static_assert(ResourceLayoutInfo::IsIntField(ResourceLayoutInfo::kScoreColumnWidths + 5 * 4));
static_assert(ResourceLayoutInfo::IsIntField(ResourceLayoutInfo::kCounterFontHeight));
static_assert(ResourceLayoutInfo::IsIntField(ResourceLayoutInfo::kHintWindowValue));
static_assert(ResourceLayoutInfo::IsIntField(ResourceLayoutInfo::kPaletteLabelPositions + 3 * 4));
static_assert(ResourceLayoutInfo::IsIntField(ResourceLayoutInfo::kCounterWidth));

// The exports of a language resource module, by ordinal (the C symbols `ordinal_N`).
enum LanguageModuleOrdinal : uint16_t {
    kMenuSetOrdinal = 20,         // a screen's menu bar was just loaded
    kTitleFileCheckOrdinal = 21,  // may this title file be listed
    kLanguageIdOrdinal = 22,      // the interface language's id
    kLayoutInfoOrdinal = 24,      // fill a ResourceLayoutInfo
    kTargetTextOrdinal = 25,      // the "@QvConfig" "Target" value of editions 200 and 800
};

extern "C" {
using LanguageModuleMenuSetProc = void (*)();
// The title file's name, upper-cased; non-zero when the file may be listed.
using LanguageModuleTitleFileCheckProc = int32_t (*)(const char* upperCasedFileName);
using LanguageModuleLanguageIdProc = int32_t (*)();
using LanguageModuleLayoutInfoProc = void (*)(ResourceLayoutInfo* info);
using LanguageModuleTargetTextProc = void (*)(const char* target);
}
