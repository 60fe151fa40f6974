/*
 * Holds script data as compile-time arrays that refer to one another: language and pair lists are
 * used by descriptors, descriptors by kRows. GetScriptTable gives a view of those rows, and the
 * two lookup functions walk the lists a descriptor points to until they meet -1. Everything has
 * static storage, so the returned pointers stay valid for the whole run and nothing has to be
 * freed or set up first. The Roman list from GetRomanLanguageList stands apart and is not reached
 * through kRows.
 */
#include "foundation/ScriptTable.h"

namespace {

// An empty list for both uses. A single -1 is enough even as a pair list, because
// ListHasLanguagePair tests pairs[0] first and then never reads pairs[1].
constexpr int kNone[] = {-1};

// Row 0, Roman.
constexpr int kRomanPairs[] = {3, 3, 4, 3, 5, 3, 6, 3, 2, 3, 0, 3, 10, 3, 17, 3, 3, 2, 3, 4, 3, 5, 3, 6, -1};
// Id 0 is a real entry here and in kRomanPairs, so the end mark has to be -1 and a zero must not
// be taken for the end.
constexpr int kRomanLanguages[] = {
    3,  34, 22, 10, 11, 4,  5,  25,  26,  6,   0,   15,  16,  2,   35,  17,  36,  44,  47,  50,  54,  56, 69, 19,  62,
    63, 64, 23, 24, 65, 28, 66, 73,  85,  87,  133, 134, 78,  108, 89,  95,  99,  123, 110, 116, 74,  75, 77, 79,  80,
    81, 82, 84, 86, 92, 93, 98, 101, 105, 106, 107, 109, 112, 111, 114, 113, 115, 118, 120, 127, 131, 90, 83, 119, -1};
// Row 1, Portuguese.
constexpr int kPortuguesePairs[] = {16, 3, -1};
// The other rows.
constexpr int kPolishLanguages[] = {3, 32, -1};
constexpr int kRussianPairs[] = {1, 3, -1};
constexpr int kRussianLanguages[] = {3, 1, 42, 48, 60, 49, 102, -1};
constexpr int kArabicLanguages[] = {8, -1};
// Id 8 is also in kArabicLanguages, and id 3 is in many lists: a language may belong to several
// scripts, so finding it in one row does not rule out the others.
constexpr int kFarsiLanguages[] = {135, 8, -1};
constexpr int kHebrewLanguages[] = {13, -1};
constexpr int kTurkishLanguages[] = {3, 18, -1};
constexpr int kAzerbaijaniLanguages[] = {3, 46, -1};
constexpr int kAsianLanguages[] = {3, 21, 27, 38, 43, 29, 128, 103, 129, -1};
constexpr int kEastEuropeLanguages[] = {3, 39, 40, 41, 61, 122, 51, 117, 124, 121, -1};
constexpr int kMayaLanguages[] = {3, 100, -1};
constexpr int kBalticLanguages[] = {3, 53, 58, 59, 125, 130, -1};
constexpr int kExtendedLatinLanguages[] = {3, 52, 67, 69, 88, 97, -1};
constexpr int kAfricanLatinLanguages[] = {55, 94, 71, 72, 76, -1};
constexpr int kArmenianLanguages[] = {3, 45, -1};
constexpr int kVietnameseLanguages[] = {3, 68, -1};
constexpr int kGreekLanguages[] = {3, 12, -1};

// Wider than kRomanLanguages, which the Roman row uses: it also holds ids such as 32 and 18, found
// in the Polish and Turkish lists. Changing one list does not change the other.
constexpr int kRomanList[] = {
    3,   34,  33,  22,  10,  11,  4,  5,   25, 26, 6,   0,   15,  16,  2,   35,  17,  36,  44,  47,  50,  54,  56,
    69,  19,  62,  63,  64,  23,  24, 65,  28, 66, 81,  73,  85,  94,  87,  133, 134, 78,  108, 89,  95,  123, 110,
    116, 74,  75,  77,  79,  80,  82, 84,  86, 90, 92,  93,  98,  99,  100, 101, 105, 106, 107, 109, 112, 111, 113,
    114, 115, 118, 120, 127, 131, 83, 119, 32, 18, 21,  27,  38,  39,  40,  41,  51,  52,  53,  55,  57,  58,  59,
    61,  67,  68,  70,  72,  71,  88, 43,  97, 29, 128, 125, 130, 121, 122, 76,  103, 124, 129, 117, -1};

// encoding, alternative, face, charset, face replaceable, second byte, third byte, pairs, languages
constexpr ScriptDescriptor kRoman[] = {{5, 1, "Arial", 0, 1, 1, 0, kRomanPairs, kRomanLanguages}};
constexpr ScriptDescriptor kPortuguese[] = {{5, 3, "Arial", 0, 1, 1, 0, kPortuguesePairs, kNone}};
constexpr ScriptDescriptor kPolish[] = {{15, -1, "Arial", 238, 1, 1, 0, kNone, kPolishLanguages},
                                        {16, -1, "QVCentralEurope", 0, 0, 1, 0, kNone, kPolishLanguages}};
// The descriptors with an alternative encoding (Roman, Portuguese and this one) are also those
// with a pair list; the rest have -1 and kNone.
constexpr ScriptDescriptor kRussian[] = {{8, 2, "QVCyrillic2", 0, 0, 1, 0, kRussianPairs, kRussianLanguages}};
constexpr ScriptDescriptor kArabic[] = {{12, -1, "QV Naskh2", 0, 0, 1, 0, kNone, kArabicLanguages},
                                        {11, -1, "WL ArabicNaskhV", 2, 0, 1, 0, kNone, kArabicLanguages}};
constexpr ScriptDescriptor kFarsi[] = {{14, -1, "QVFarsi", 0, 0, 1, 0, kNone, kFarsiLanguages}};
constexpr ScriptDescriptor kHebrew[] = {{24, -1, "RamahMod", 0, 0, 1, 1, kNone, kHebrewLanguages}};
constexpr ScriptDescriptor kTurkish[] = {{18, -1, "QVTurkish", 0, 0, 1, 0, kNone, kTurkishLanguages}};
// Same encoding and face as kTurkish; only the languages differ, so an encoding number alone does
// not identify a script.
constexpr ScriptDescriptor kAzerbaijani[] = {{18, -1, "QVTurkish", 0, 0, 1, 0, kNone, kAzerbaijaniLanguages}};
constexpr ScriptDescriptor kAsian[] = {{19, -1, "QVAsian2", 0, 0, 1, 0, kNone, kAsianLanguages}};
constexpr ScriptDescriptor kEastEurope[] = {{15, -1, "Arial", 238, 1, 1, 0, kNone, kEastEuropeLanguages},
                                            {23, -1, "QVEastEurope3", 0, 0, 1, 0, kNone, kEastEuropeLanguages}};
constexpr ScriptDescriptor kMaya[] = {{23, -1, "QVEastEurope3", 0, 0, 1, 0, kNone, kMayaLanguages}};
constexpr ScriptDescriptor kBaltic[] = {{25, -1, "QVBaltic", 0, 0, 1, 0, kNone, kBalticLanguages}};
constexpr ScriptDescriptor kExtendedLatin[] = {
    {26, -1, "QVExtendedLatin2", 0, 0, 1, 0, kNone, kExtendedLatinLanguages}};
constexpr ScriptDescriptor kAfricanLatin[] = {{27, -1, "QVAfricanLatin", 0, 0, 1, 0, kNone, kAfricanLatinLanguages}};
constexpr ScriptDescriptor kArmenian[] = {{28, -1, "Arial LatArm", 0, 0, 1, 0, kNone, kArmenianLanguages}};
constexpr ScriptDescriptor kVietnamese[] = {{29, -1, "VI Times (QV)", 0, 0, 1, 0, kNone, kVietnameseLanguages}};
constexpr ScriptDescriptor kGreek[] = {{30, -1, "Olympus", 0, 0, 1, 0, kNone, kGreekLanguages}};

// Flags are distinct single bits but do not rise with the row order (Farsi's 0x100000 comes
// sixth), so a row has to be found by comparing flags, not by computing an index. The last number
// must equal the length of the descriptor array named before it, since the pointer carries no
// size. The default language is in the row's own language lists except for Portuguese, whose 16
// occurs only in its pair list.
constexpr ScriptRow kRows[] = {
    {0x1, "Roman", 3, 2, kRoman, 1},
    {0x2, "Portuguese", 16, 2, kPortuguese, 1},
    {0x4, "Polish", 32, 2, kPolish, 2},
    {0x8, "Russian", 1, 2, kRussian, 1},
    {0x10, "Arabic", 8, 1, kArabic, 2},
    {0x100000, "Farsi", 135, 1, kFarsi, 1},
    {0x200, "Hebrew", 13, 1, kHebrew, 1},
    {0x20, "Turkish", 18, 2, kTurkish, 1},
    {0x8000, "Azerbaijani", 46, 2, kAzerbaijani, 1},
    {0x80, "AsianT", 21, 2, kAsian, 1},
    {0x100, "East European", 39, 2, kEastEurope, 2},
    {0x80000, "Maya", 100, 2, kMaya, 1},
    {0x400, "Baltic", 58, 2, kBaltic, 1},
    {0x800, "Extended Latin", 52, 2, kExtendedLatin, 1},
    {0x1000, "African Latin", 71, 2, kAfricanLatin, 1},
    {0x2000, "Armenian", 45, 2, kArmenian, 1},
    {0x4000, "Vietnamese", 68, 2, kVietnamese, 1},
    {0x10000, "Greek", 12, 2, kGreek, 1},
};

}  // namespace

std::span<const ScriptRow> GetScriptTable() { return kRows; }

const int* GetRomanLanguageList() { return kRomanList; }

// A null list counts as empty. The id -1 is never found, because the loop stops on it before
// comparing.
bool ListHasLanguage(const int* list, int id)
{
    for (; list && *list != -1; ++list) {
        if (*list == id)
            return true;
    }
    return false;
}

// Order matters: with kPortuguesePairs, (16, 3) is found and (3, 16) is not. A null list holds no
// pairs.
bool ListHasLanguagePair(const int* pairs, int title, int other)
{
    // Steps over two numbers at a time, so a list needs an even count of ids before its -1; an odd
    // count would pair the last id with the end mark and stop there.
    for (; pairs && pairs[0] != -1 && pairs[1] != -1; pairs += 2) {
        if (pairs[0] == title && pairs[1] == other)
            return true;
    }
    return false;
}
