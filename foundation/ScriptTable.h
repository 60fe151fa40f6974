// The compiled-in script table: for each of the 18 scripts its flag, name, default language,
// direction and the one or two conversions (encoding, alternative encoding, face, character set)
// that can draw it, with the languages and language pairs each conversion serves. Language ids are
// those of LanguageTable; lists end with -1.
#pragma once

#include <cstdint>
#include <span>

struct ScriptDescriptor {
    int encoding;
    int alternativeEncoding;  // -1: none
    const char* face;
    uint8_t charset;
    uint8_t faceReplaceable;   // the learner may draw the script in another face
    uint8_t secondByte;        // 1 in every row; descriptors with 0 are skipped with the list option
    uint8_t thirdByte;         // 1 only for the Hebrew row
    const int* languagePairs;  // (title language, other language) pairs, ending with -1
    const int* languages;      // ending with -1
};

struct ScriptRow {
    uint32_t flag;
    const char* name;
    int defaultLanguage;
    int direction;  // 1 right to left, 2 left to right
    const ScriptDescriptor* descriptors;
    int descriptorCount;
};

// The 18 rows in table order.
std::span<const ScriptRow> GetScriptTable();
// The languages that an entry of the Roman script serves (112 ids, ending with -1).
const int* GetRomanLanguageList();
// True when `id` is in a list ending with -1.
bool ListHasLanguage(const int* list, int id);
// True when (title, other) is a pair of a pair list ending with -1.
bool ListHasLanguagePair(const int* pairs, int title, int other);

// The flags of the scripts other code tests by name (each script's row holds its flag); a
// set of scripts is the bitwise or of their flags.
constexpr uint32_t kScriptRoman = 0x1;
constexpr uint32_t kScriptPortuguese = 0x2;
constexpr uint32_t kScriptPolish = 0x4;
constexpr uint32_t kScriptRussian = 0x8;
constexpr uint32_t kScriptArabic = 0x10;
constexpr uint32_t kScriptHebrew = 0x200;
constexpr uint32_t kScriptFarsi = 0x100000;
constexpr uint32_t kAllScripts = 0x1FFFFF;
