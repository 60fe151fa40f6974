// The compiled-in keyboard list: 45 groups of keyboards, each group with the languages it serves.
#include "ui/keyboard/KeyboardList.h"

namespace keyboard_data {
namespace {

// The address of this array, not its contents, identifies the group, so two arrays with equal ids
// would still be two groups. The first id, 3, is what GetFirstLanguage gives. Id 3 must stay in a
// group with script flag 0x1, because the fallback FindKeyboard(1, 3, 3) finds its keyboard by it.
constexpr int kGroup0[] = {3,  22,  10,  11,  5,   25,  26,  6,   0,   15,  35,  17,  36,  44, 47,  50,
                           52, 56,  19,  62,  63,  64,  23,  24,  65,  28,  66,  73,  85,  87, 133, 134,
                           78, 108, 95,  99,  123, 110, 116, 74,  75,  77,  79,  80,  82,  84, 86,  92,
                           93, 98,  101, 105, 106, 107, 109, 112, 111, 114, 113, 115, 118, -1};
// One list can serve several keyboards: three entries of kList point here, and whichever of them
// is active answers for both 4 and 54.
constexpr int kGroup1[] = {4, 54, -1};
constexpr int kGroup2[] = {2, -1};
constexpr int kGroup3[] = {16, 34, -1};
constexpr int kGroup4[] = {89, -1};
constexpr int kGroup5[] = {81, -1};
constexpr int kGroup6[] = {32, -1};
// A group of one language may still offer a choice of keyboards; two entries share this one.
constexpr int kGroup7[] = {1, -1};
constexpr int kGroup8[] = {42, -1};
constexpr int kGroup9[] = {48, -1};
constexpr int kGroup10[] = {49, -1};
constexpr int kGroup11[] = {60, -1};
constexpr int kGroup12[] = {102, -1};
constexpr int kGroup13[] = {8, -1};
constexpr int kGroup14[] = {135, -1};
constexpr int kGroup15[] = {18, -1};
constexpr int kGroup16[] = {46, -1};
constexpr int kGroup17[] = {39, -1};
constexpr int kGroup18[] = {40, -1};
constexpr int kGroup19[] = {41, -1};
constexpr int kGroup20[] = {51, -1};
constexpr int kGroup21[] = {121, -1};
constexpr int kGroup22[] = {124, -1};
constexpr int kGroup23[] = {100, -1};
// Every list must end with -1, since Serves reads on until it meets that value and has no length
// to stop it.
constexpr int kGroup24[] = {21, 27, 38, -1};
constexpr int kGroup25[] = {43, -1};
constexpr int kGroup26[] = {29, -1};
constexpr int kGroup27[] = {128, -1};
constexpr int kGroup28[] = {103, -1};
constexpr int kGroup29[] = {129, -1};
constexpr int kGroup30[] = {53, -1};
constexpr int kGroup31[] = {58, -1};
constexpr int kGroup32[] = {59, -1};
constexpr int kGroup33[] = {125, -1};
constexpr int kGroup34[] = {130, -1};
constexpr int kGroup35[] = {52, -1};
constexpr int kGroup36[] = {69, -1};
constexpr int kGroup37[] = {67, -1};
constexpr int kGroup38[] = {88, -1};
constexpr int kGroup39[] = {97, -1};
// The ids need not be sorted, but the first one matters: 55 is the language GetFirstLanguage
// reports for the group.
constexpr int kGroup40[] = {55, 94, 71, 72, 76, -1};
constexpr int kGroup41[] = {45, -1};
constexpr int kGroup42[] = {68, -1};
constexpr int kGroup43[] = {12, -1};
constexpr int kGroup44[] = {13, -1};

// Order carries meaning. Entries of one group must stay together, as the first of each run becomes
// active at start, and searches by language or script take the first match. Layout ids may repeat:
// Russian Standard and Mordvin both use 10, yet they lie in different groups and are activated
// independently. Names therefore tell keyboards apart, not ids, and should be unique even without
// regard to case, because KeyboardByName ignores case and returns the first hit.
constexpr KeyboardListEntry kList[] = {
    {kGroup0, 0x1, 1, "US - International"},
    {kGroup0, 0x1, 2, "US - Dvorak"},
    {kGroup1, 0x1, 3, "French"},
    {kGroup1, 0x1, 5, "Canadian Multilingual"},
    {kGroup1, 0x1, 4, "French Canadian"},
    {kGroup2, 0x1, 6, "Spanish"},
    {kGroup3, 0x2, 1, "Portuguese"},
    {kGroup4, 0x1, 7, "Icelandic"},
    {kGroup5, 0x1, 8, "Cornish"},
    {kGroup6, 0x4, 14, "Polish"},
    {kGroup7, 0x8, 9, "Russian Student"},
    {kGroup7, 0x8, 10, "Russian Standard"},
    {kGroup8, 0x8, 28, "Ukrainian (QV)"},
    {kGroup9, 0x8, 35, "Belorussian"},
    {kGroup10, 0x8, 36, "Bulgarian"},
    {kGroup11, 0x8, 37, "Serbian"},
    {kGroup12, 0x8, 10, "Mordvin"},
    {kGroup13, 0x10, 11, "Arabic"},
    {kGroup13, 0x10, 12, "Arabic - SATTS"},
    {kGroup14, 0x10, 13, "Farsi"},
    {kGroup15, 0x20, 15, "Turkish - Q Type"},
    {kGroup16, 0x8000, 16, "Azerbaijani"},
    {kGroup17, 0x100, 21, "Czech"},
    {kGroup18, 0x100, 22, "Hungarian"},
    {kGroup19, 0x100, 23, "Romanian"},
    {kGroup20, 0x100, 29, "Croatian"},
    {kGroup21, 0x100, 25, "Slovak"},
    {kGroup22, 0x100, 26, "Sorbian"},
    {kGroup23, 0x80000, 27, "Maya"},
    {kGroup24, 0x80, 17, "Asian Transliterated"},
    {kGroup25, 0x80, 18, "Hawaiian"},
    {kGroup26, 0x80, 19, "Malay"},
    {kGroup27, 0x80, 20, "Tahitian"},
    {kGroup28, 0x80, 18, "Nahuatl"},
    {kGroup29, 0x80, 18, "Tongan"},
    {kGroup30, 0x400, 30, "Estonian"},
    {kGroup31, 0x400, 31, "Latvian"},
    {kGroup32, 0x400, 32, "Lithuanian"},
    {kGroup33, 0x400, 33, "Sotho"},
    {kGroup34, 0x400, 34, "Tswana"},
    {kGroup35, 0x800, 39, "Esperanto"},
    {kGroup36, 0x800, 40, "Welsh"},
    {kGroup37, 0x800, 41, "Yiddish Transliterated"},
    {kGroup38, 0x800, 42, "Guarani"},
    {kGroup39, 0x800, 43, "Malagasy"},
    {kGroup40, 0x1000, 38, "African - Latin"},
    {kGroup41, 0x2000, 44, "Armenian Standard"},
    {kGroup42, 0x4000, 45, "Vietnamese"},
    {kGroup43, 0x10000, 46, "Greek"},
    {kGroup44, 0x200, 47, "Hebrew"},
};

}  // namespace

// The span refers to static data, so the language lists and names that elements point to stay
// valid for the whole run.
std::span<const KeyboardListEntry> KeyboardList() { return kList; }

}  // namespace keyboard_data
