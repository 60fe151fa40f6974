// Converts 8-bit or double-byte text and 16-bit glyph codes of one encoding into Unicode text and
// back. Decoding maps codes to Unicode with the line-break pairs; encoding takes the longest known
// Unicode sequence at each position and then shapes the result for the font: contextual forms for
// joining scripts, alternative mark glyphs after tall or deep letters, the one two-letter
// ligature, and a placeholder glyph for control characters.
#pragma once

#include "foundation/CharMapTable.h"
#include "platform/font/FontCodeMap.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class UnicodeString;

class CodeConverter {
public:
    // Use CreateCodeConverter, which refuses numbers without a table.
    explicit CodeConverter(int encoding);
    CodeConverter(const CodeConverter&) = delete;
    CodeConverter& operator=(const CodeConverter&) = delete;
    ~CodeConverter();

    int GetEncoding() const { return mEncoding; }
    const CharMapTable& GetTable() const { return *mTable; }

    // Empties `out` and decodes into it; returns the number of units.
    uint32_t BytesToUnicode(const uint8_t* bytes, uint32_t count, UnicodeString& out);
    uint32_t BytesToUnicode(const char* bytes, uint32_t count, UnicodeString& out)
    {
        return BytesToUnicode(reinterpret_cast<const uint8_t*>(bytes), count, out);
    }
    uint32_t CodesToUnicode(const uint16_t* codes, uint32_t count, UnicodeString& out);
    // The number of units decoding gives; throws "Unicode string will be too big!" past 32 bits.
    uint32_t CountUnicodeFromBytes(const uint8_t* bytes, uint32_t count) const;
    uint32_t CountUnicodeFromCodes(const uint16_t* codes, uint32_t count) const;
    // The number of 16-bit codes that plain longest-match encoding writes (no shaping passes);
    // throws "Glyph string will be too big!" past 32 bits.
    uint32_t CountCodesFromUnicode(const char16_t* units, uint32_t count) const;

    // Encode into 16-bit codes or bytes; both write a terminating 0 when room is left and return
    // the number written without it. When the room runs out the output stops at a whole glyph
    // (a line break or double-byte code that no longer fits leaves a single 0 instead).
    uint32_t UnicodeToCodes(const char16_t* units, uint32_t count, uint16_t* buffer, uint32_t room);
    uint32_t UnicodeToBytes(const char16_t* units, uint32_t count, uint8_t* buffer, uint32_t room);
    uint32_t UnicodeToBytes(const char16_t* units, uint32_t count, char* buffer, uint32_t room)
    {
        return UnicodeToBytes(units, count, reinterpret_cast<uint8_t*>(buffer), room);
    }
    // A new zero-terminated byte string (free it with delete[]); `length` excludes the terminator.
    char* UnicodeToNewBytes(const char16_t* units, uint32_t count, uint32_t& length);

    // True when the table has an entry whose Unicode sequence is exactly these units.
    bool CanEncode(const char16_t* units, uint32_t count) const;
    bool IsDescenderCode(uint16_t code) const;
    bool HasContextualForms() const { return mContextual != nullptr; }
    bool HasMarkVariants() const { return mMarkVariants != nullptr; }
    bool HasPairLigature() const;
    bool IsDoubleByte() const { return mTable->IsDoubleByte(); }
    // The code written for U+200B (the placeholder of control characters).
    uint16_t GetPlaceholderCode() const { return mPlaceholder.Code(); }

    // One-shot options, cleared by the next encoding that uses them.
    void SetSkipContextualForms() { mSkipContextualForms = 1; }
    void SetDropControlCharacters() { mDropControls = 1; }

    // What a font of this encoding draws for each code that is not simply the character of the
    // font's character set: the glyph list of a font encoding, placeholders that draw nothing,
    // and the characters of code-page bytes that the font's own character set puts elsewhere.
    std::shared_ptr<const FontCodeMap> GetFontCodeMap(uint8_t charset);

private:
    struct ContextualRow {
        std::array<const CharMapEntry*, 4> forms;  // isolated, initial, final, medial
    };

    void BuildContextualForms();
    void BuildMarkVariants();
    void ClassifyEntries();

    uint32_t DecodeSingleByte(const uint8_t* bytes, uint32_t count, char16_t* out) const;
    uint32_t DecodeDoubleByte(const uint8_t* bytes, uint32_t count, char16_t* out) const;
    // Reads one double-byte code at `at`; returns the bytes it takes.
    uint32_t ReadDoubleByteCode(const uint8_t* bytes, uint32_t count, uint32_t at, uint32_t& code) const;
    uint32_t MaxUnitsPerCode() const { return mMaxDecodeUnits; }

    // The first encoding stage: longest matches into mGlyphs; returns the output size.
    uint64_t MatchGlyphs(const char16_t* units, uint32_t count, bool bytes);
    void ApplyContextualForms();
    void ApplyMarkVariants();
    void ApplyControlPlaceholders();
    template <typename Unit>
    uint32_t WriteGlyphs(Unit* buffer, uint32_t room, bool bytes) const;
    // Encoding without the glyph vector, for tables without contextual forms or mark variants.
    template <typename Unit>
    uint32_t EncodeStreaming(const char16_t* units, uint32_t count, Unit* buffer, uint32_t room, bool bytes);
    // Both encodings: 16-bit codes, or bytes (codes from 256 up keep their low byte).
    template <typename Unit>
    uint32_t Encode(const char16_t* units, uint32_t count, Unit* buffer, uint32_t room, bool bytes);

    bool IsControlGlyph(const CharMapEntry* entry) const;
    bool IsMarkGlyph(const CharMapEntry* entry) const;
    bool IsWhitespaceGlyph(const CharMapEntry* entry) const;
    const ContextualRow* RowOf(const CharMapEntry* entry) const;
    const CharMapEntry* MarkAlternativeOf(const CharMapEntry* entry) const;

    int mEncoding;
    std::shared_ptr<const CharMapTable> mTable;  // shared by every converter of the encoding
    std::unique_ptr<std::vector<ContextualRow>> mContextual;
    std::unique_ptr<std::vector<const CharMapEntry*>> mMarkVariants;  // alternative per code position
    const CharMapEntry* mPairLigature = nullptr;                      // the entry that the pair (U+05DC, U+05B9) writes
    CharMapEntry mPlaceholder;                                        // a copy of the table's entry for U+200B
    std::vector<const CharMapEntry*> mGlyphs;
    uint8_t mSkipContextualForms = 0;
    uint8_t mDropControls = 0;

    // Single-byte decoding without lookups: the unit of each byte, when every byte decodes to one
    // unit and the code index holds every byte.
    bool mDirectBytes = false;
    std::array<char16_t, 256> mByteUnits{};

    // Single-unit encoding without searches: per 256-unit page, what the longest match of a unit
    // gives when no longer sequence begins with it. Kept only for the pages that some sequence
    // begins in (mFastPageOf: 1 + the page's place in mFastPages, or 0: every unit writes the default).
    enum FastKind : uint8_t { kFastDefault = 0, kFastPlain, kFastPair, kFastControl, kFastNever, kFastSearch };
    struct FastSlot {
        uint16_t code = 0;
        uint8_t kind = kFastDefault;
    };
    std::array<uint16_t, 256> mFastPageOf{};
    std::vector<std::array<FastSlot, 256>> mFastPages;
    void BuildFastPaths();

    // Per entry (by its index in the table): bit 1 control character that is not a line break,
    // bit 2 made only of non-spacing marks, bit 4 a single white-space character.
    std::vector<uint8_t> mEntryClass;
    uint32_t mMaxDecodeUnits = 1;
    int mPairCode = -1;
    const uint16_t* mGlyphList = nullptr;
    uint32_t mGlyphListSize = 0;
    std::map<uint8_t, std::shared_ptr<const FontCodeMap>> mFontCodeMaps;
};

// Makes the converter of an encoding number; false and no converter for numbers without a table
// (9, 10 and anything outside 1 to 30). The caller deletes the converter.
bool CreateCodeConverter(int encoding, CodeConverter*& converter);

// Loads, ahead of their first converters, the tables of the encodings (and alternative encodings)
// of the script table's conversions for the scripts in the mask. Tables are loaded once for the
// process, so converters made later, on any thread, find them made. Safe on any thread.
void PreloadScriptTables(uint32_t scriptMask);
