/*
 * Answers questions about a language from constant arrays: its code and names, its place in lists,
 * its resource string ids and the names of its alphabet and help files. The language id is the key
 * throughout: it indexes kRows and kSortIndex directly, and the upper-case names and pair codes
 * lead to or from it by linear search. The public lookups by id test the range before they index,
 * and text lookups compare without regard to case. The display name comes from a string resource,
 * and the size keys are built on it.
 */
#include "foundation/LanguageTable.h"

#include "platform/fs/FileSystem.h"
#include "platform/fs/Paths.h"
#include "platform/resource/Resources.h"

#include <array>
#include <cctype>

namespace {

// The position of a row in kRows is the language id, so a row inserted or moved would shift every
// id after it. kUpperNames, kPairs, kDisplayOrder and DisplayNameStringId all hold ids that rely
// on this order.
struct LanguageRow {
    // Also the stem of the language's alphabet and help file names. It is not a pair code: "FRE"
    // is French (4) here, but in kPairs it stands for Frisian (86).
    const char* code;
    // FindIdByName matches against this spelling, underscores included, so changing it changes
    // which names are recognised.
    const char* name;
};

// Indexed by language id.
constexpr std::array<LanguageRow, LanguageTable::kLanguageCount> kRows = {{
    {"LAT", "Latin"},               // 0
    {"RUS", "Russian"},             // 1
    {"SPA", "Spanish"},             // 2
    {"ENG", "English"},             // 3
    {"FRE", "French"},              // 4
    {"GER", "German"},              // 5
    {"ITA", "Italian"},             // 6
    {"JPN", "Japanese"},            // 7
    {"ARA", "Arabic"},              // 8
    {"CHI", "Chinese"},             // 9
    {"DUT", "Dutch"},               // 10
    {"FIN", "Finnish"},             // 11
    {"GRE", "Greek"},               // 12
    {"HEB", "Hebrew"},              // 13
    {"KOR", "Korean"},              // 14
    {"NOR", "Norwegian"},           // 15
    {"POR", "Portuguese"},          // 16
    {"SWE", "Swedish"},             // 17
    {"TUR", "Turkish"},             // 18
    {"ART", "T_ARABIC"},            // 19
    {"CAN", "Cantonese"},           // 20
    {"CHT", "T_CHINESE"},           // 21
    {"DAN", "Danish"},              // 22
    {"GRT", "T_GREEK"},             // 23
    {"HET", "T_HEBREW"},            // 24
    {"IND", "Indonesian"},          // 25
    {"IRI", "Irish"},               // 26
    {"JAT", "T_JAPANESE"},          // 27
    {"KOT", "T_KOREAN"},            // 28
    {"MYE", "Malay"},               // 29
    {"MAN", "Mandarin"},            // 30
    {"PAP", "Papiamentu"},          // 31
    {"POL", "Polish"},              // 32
    {"EPT", "EPORTUGUESE"},         // 33
    {"BRA", "BPORTUGUESE"},         // 34
    {"SWA", "Swahili"},             // 35
    {"TAG", "Tagalog"},             // 36
    {"THA", "Thai"},                // 37
    {"THT", "T_THAI"},              // 38
    {"CZE", "Czech"},               // 39
    {"HUN", "Hungarian"},           // 40
    {"ROM", "Romanian"},            // 41
    {"UKR", "Ukrainian"},           // 42
    {"HWE", "Hawaiian"},            // 43
    {"ALB", "Albanian"},            // 44
    {"ARM", "Armenian"},            // 45
    {"AZE", "Azerbaijani"},         // 46
    {"BSQ", "Basque"},              // 47
    {"BEE", "Belorussian"},         // 48
    {"BUL", "Bulgarian"},           // 49
    {"CAT", "Catalan"},             // 50
    {"CRO", "Croatian"},            // 51
    {"ESP", "Esperanto"},           // 52
    {"EST", "Estonian"},            // 53
    {"FRC", "French_Canadian"},     // 54
    {"GAN", "Ganda"},               // 55
    {"HCR", "Haitian_Creole"},      // 56
    {"LAO", "Lao"},                 // 57
    {"LTV", "Latvian"},             // 58
    {"LIT", "Lithuanian"},          // 59
    {"SER", "Serbian"},             // 60
    {"SLO", "Slovenian"},           // 61
    {"AMT", "T_ARMENIAN"},          // 62
    {"BET", "T_BENGALI"},           // 63
    {"FAT", "T_FARSI"},             // 64
    {"HIT", "T_HINDI"},             // 65
    {"URT", "T_URDU"},              // 66
    {"YIT", "T_YIDDISH"},           // 67
    {"VTN", "Vietnamese"},          // 68
    {"WLE", "Welsh"},               // 69
    {"YID", "Yiddish"},             // 70
    {"YOE", "Yoruba"},              // 71
    {"ZUL", "Zulu"},                // 72
    {"AFE", "Afrikaans"},           // 73
    {"ASE", "Asturian"},            // 74
    {"AYE", "Aymara"},              // 75
    {"BBE", "Bemba"},               // 76
    {"BLE", "Blackfoot"},           // 77
    {"BRE", "Breton"},              // 78
    {"CBE", "Cebuano"},             // 79
    {"CME", "Chamorro"},            // 80
    {"COE", "Cornish"},             // 81
    {"CWE", "Crow"},                // 82
    {"EQE", "Ecuadorian_Quechua"},  // 83
    {"FAE", "Faroese"},             // 84
    {"FLE", "Flemish"},             // 85
    {"FRI", "Frisian"},             // 86
    {"GLE", "Galician"},            // 87
    {"GUE", "Guarani"},             // 88
    {"ICE", "Icelandic"},           // 89
    {"IKE", "Inuktitut"},           // 90
    {"KKE", "Kikuyu"},              // 91
    {"KOE", "Kongo"},               // 92
    {"KPE", "Kpelle"},              // 93
    {"GAE", "Luganda"},             // 94
    {"LXE", "Luxembourgish"},       // 95
    {"MCE", "Macedonian"},          // 96
    {"MLE", "Malagasy"},            // 97
    {"MKE", "Malinke"},             // 98
    {"MOE", "Maori"},               // 99
    {"MQE", "Maya"},                // 100
    {"MWE", "Mohawk"},              // 101
    {"MDE", "Mordvin"},             // 102
    {"NHE", "Nahuatl"},             // 103
    {"NNE", "Nenets"},              // 104
    {"NYE", "Nyanja"},              // 105
    {"PPE", "Papago"},              // 106
    {"PAE", "Papiamento"},          // 107
    {"PIE", "Pidginenglish"},       // 108
    {"PVE", "Provencal"},           // 109
    {"QUE", "Quechua"},             // 110
    {"RAE", "Romansch"},            // 111
    {"RYE", "Romany"},              // 112
    {"RUE", "Ruanda"},              // 113
    {"RDE", "Rundi"},               // 114
    {"SAE", "Samoan"},              // 115
    {"SCE", "Scottish"},            // 116
    {"NSE", "Sepedi"},              // 117
    {"SOE", "Shona"},               // 118
    {"SIE", "Sicilian"},            // 119
    {"SXE", "Sioux"},               // 120
    {"SVE", "Slovak"},              // 121
    {"SEE", "Slovene"},             // 122
    {"SME", "Somali"},              // 123
    {"SBE", "Sorbian"},             // 124
    {"STE", "Sotho"},               // 125
    {"SDE", "Sundanese"},           // 126
    {"SZE", "Swazi"},               // 127
    {"THE", "Tahitian"},            // 128
    {"TOE", "Tongan"},              // 129
    {"TSE", "Tswana"},              // 130
    {"MTE", "T_Macedonian"},        // 131
    {"VSE", "Visayan"},             // 132
    {"WFE", "Wolof"},               // 133
    {"XHE", "Xhosa"},               // 134
    {"FAR", "Farsi"},               // 135
}};

// Each entry carries its id because the list is sorted by name and leaves some languages out, so a
// position in it says nothing about the language.
struct UpperName {
    const char* name;
    int id;
};

// Every language but 55, 61 and 135: the plain names in alphabetical order, then the "T_" rows.
constexpr UpperName kUpperNames[] = {
    {"AFRIKAANS", 73},
    {"ALBANIAN", 44},
    {"ARABIC", 8},
    {"ARMENIAN", 45},
    {"ASTURIAN", 74},
    {"AYMARA", 75},
    {"AZERBAIJANI", 46},
    {"BASQUE", 47},
    {"BELORUSSIAN", 48},
    {"BEMBA", 76},
    {"BLACKFOOT", 77},
    {"BPORTUGUESE", 34},
    {"BRETON", 78},
    {"BULGARIAN", 49},
    {"CANTONESE", 20},
    {"CATALAN", 50},
    {"CEBUANO", 79},
    {"CHAMORRO", 80},
    {"CHINESE", 9},
    {"CORNISH", 81},
    {"CROATIAN", 51},
    {"CROW", 82},
    {"CZECH", 39},
    {"DANISH", 22},
    {"DUTCH", 10},
    {"ECUADORIAN_QUECHUA", 83},
    {"ENGLISH", 3},
    {"EPORTUGUESE", 33},
    {"ESPERANTO", 52},
    {"ESTONIAN", 53},
    {"FAROESE", 84},
    {"FINNISH", 11},
    {"FLEMISH", 85},
    {"FRENCH", 4},
    {"FRENCH_CANADIAN", 54},
    {"FRISIAN", 86},
    {"GALICIAN", 87},
    {"GERMAN", 5},
    {"GREEK", 12},
    {"GUARANI", 88},
    {"HAITIAN_CREOLE", 56},
    {"HAWAIIAN", 43},
    {"HEBREW", 13},
    {"HUNGARIAN", 40},
    {"ICELANDIC", 89},
    {"INDONESIAN", 25},
    {"INUKTITUT", 90},
    {"IRISH", 26},
    {"ITALIAN", 6},
    {"JAPANESE", 7},
    {"KIKUYU", 91},
    {"KONGO", 92},
    {"KOREAN", 14},
    {"KPELLE", 93},
    {"LAO", 57},
    {"LATIN", 0},
    {"LATVIAN", 58},
    {"LITHUANIAN", 59},
    {"LUGANDA", 94},
    {"LUXEMBOURGISH", 95},
    {"MACEDONIAN", 96},
    {"MALAGASY", 97},
    {"MALAY", 29},
    {"MALINKE", 98},
    {"MANDARIN", 30},
    {"MAORI", 99},
    {"MAYA", 100},
    {"MOHAWK", 101},
    {"MORDVIN", 102},
    {"NAHUATL", 103},
    {"NENETS", 104},
    {"NORWEGIAN", 15},
    {"NYANJA", 105},
    {"PAPAGO", 106},
    {"PAPIAMENTO", 107},
    {"PAPIAMENTU", 31},
    {"PIDGINENGLISH", 108},
    {"POLISH", 32},
    {"PORTUGUESE", 16},
    {"PROVENCAL", 109},
    {"QUECHUA", 110},
    {"ROMANIAN", 41},
    {"ROMANSCH", 111},
    {"ROMANY", 112},
    {"RUANDA", 113},
    {"RUNDI", 114},
    {"RUSSIAN", 1},
    {"SAMOAN", 115},
    {"SCOTTISH", 116},
    {"SEPEDI", 117},
    {"SERBIAN", 60},
    {"SHONA", 118},
    {"SICILIAN", 119},
    {"SIOUX", 120},
    {"SLOVAK", 121},
    {"SLOVENE", 122},
    {"SOMALI", 123},
    {"SORBIAN", 124},
    {"SOTHO", 125},
    {"SPANISH", 2},
    {"SUNDANESE", 126},
    {"SWAHILI", 35},
    {"SWAZI", 127},
    {"SWEDISH", 17},
    {"TAGALOG", 36},
    {"TAHITIAN", 128},
    {"THAI", 37},
    {"TONGAN", 129},
    {"TSWANA", 130},
    {"TURKISH", 18},
    {"UKRAINIAN", 42},
    {"VIETNAMESE", 68},
    {"VISAYAN", 132},
    {"WELSH", 69},
    {"WOLOF", 133},
    {"XHOSA", 134},
    {"YIDDISH", 70},
    {"YORUBA", 71},
    {"ZULU", 72},
    {"T_ARABIC", 19},
    {"T_ARMENIAN", 62},
    {"T_BENGALI", 63},
    {"T_CHINESE", 21},
    {"T_FARSI", 64},
    {"T_GREEK", 23},
    {"T_HEBREW", 24},
    {"T_HINDI", 65},
    {"T_JAPANESE", 27},
    {"T_KOREAN", 28},
    {"T_MACEDONIAN", 131},
    {"T_THAI", 38},
    {"T_URDU", 66},
    {"T_YIDDISH", 67},
};

// One pair code with the ids of its two languages. The code is a key of its own and cannot be
// derived from the codes in kRows.
struct PairRow {
    const char* code;
    // The language being taught: "EJ" has 3 (English) here and 7 (Japanese) as the native
    // language.
    int target;
    int native;
};

// GetPairCode falls back to the first row, so "AFE" has to stay in front whatever else is added. A
// new row also needs kPairCount raised.
constexpr std::array<PairRow, LanguageTable::kPairCount> kPairs = {{
    {"AFE", 73, 3},  {"ALE", 44, 3},  {"AE", 8, 3},    {"ATE", 19, 3},  {"TRE", 62, 3},  {"ASE", 74, 3},
    {"AYE", 75, 3},  {"AZE", 46, 3},  {"BAE", 47, 3},  {"BEE", 48, 3},  {"BBE", 76, 3},  {"TBE", 63, 3},
    {"BLE", 77, 3},  {"BRE", 78, 3},  {"BUE", 49, 3},  {"CFE", 54, 3},  {"CAE", 50, 3},  {"CBE", 79, 3},
    {"CME", 80, 3},  {"CTE", 21, 3},  {"COE", 81, 3},  {"CRE", 51, 3},  {"CWE", 82, 3},  {"CZE", 39, 3},
    {"DAE", 22, 3},  {"DUE", 10, 3},  {"EE", 3, 3},    {"EJ", 3, 7},    {"ES", 3, 2},    {"EC", 3, 9},
    {"EK", 3, 14},   {"EF", 3, 4},    {"EG", 3, 5},    {"EI", 3, 6},    {"EP", 3, 16},   {"EQE", 83, 3},
    {"EPE", 52, 3},  {"ETE", 53, 3},  {"FAE", 84, 3},  {"TFE", 64, 3},  {"FAR", 135, 3}, {"FIE", 11, 3},
    {"FLE", 85, 3},  {"FE", 4, 3},    {"FRE", 86, 3},  {"GLE", 87, 3},  {"GE", 5, 3},    {"GTE", 23, 3},
    {"GUE", 88, 3},  {"HCE", 56, 3},  {"HWE", 43, 3},  {"HE", 13, 3},   {"HTE", 24, 3},  {"TIE", 65, 3},
    {"HUE", 40, 3},  {"ICE", 89, 3},  {"INE", 25, 3},  {"IKE", 90, 3},  {"IGE", 26, 3},  {"IE", 6, 3},
    {"JE", 7, 3},    {"JTE", 27, 3},  {"KKE", 91, 3},  {"KOE", 92, 3},  {"KE", 14, 3},   {"KTE", 28, 3},
    {"KPE", 93, 3},  {"LE", 0, 3},    {"LEE", 58, 3},  {"LIE", 59, 3},  {"GAE", 94, 3},  {"LXE", 95, 3},
    {"MCE", 96, 3},  {"MTE", 131, 3}, {"MLE", 97, 3},  {"MYE", 29, 3},  {"MKE", 98, 3},  {"MOE", 99, 3},
    {"MQE", 100, 3}, {"MWE", 101, 3}, {"MDE", 102, 3}, {"NHE", 103, 3}, {"NNE", 104, 3}, {"NOE", 15, 3},
    {"NYE", 105, 3}, {"PPE", 106, 3}, {"PAE", 107, 3}, {"PIE", 108, 3}, {"POE", 32, 3},  {"PEE", 16, 3},
    {"PVE", 109, 3}, {"QUE", 110, 3}, {"ROE", 41, 3},  {"RAE", 111, 3}, {"RYE", 112, 3}, {"RUE", 113, 3},
    {"RDE", 114, 3}, {"RE", 1, 3},    {"SAE", 115, 3}, {"SCE", 116, 3}, {"SRE", 60, 3},  {"NSE", 117, 3},
    {"SOE", 118, 3}, {"SIE", 119, 3}, {"SXE", 120, 3}, {"SVE", 121, 3}, {"SEE", 122, 3}, {"SME", 123, 3},
    {"SBE", 124, 3}, {"STE", 125, 3}, {"SE", 2, 3},    {"SSE", 126, 3}, {"SHE", 35, 3},  {"SZE", 127, 3},
    {"SWE", 17, 3},  {"TAE", 36, 3},  {"THE", 128, 3}, {"TTE", 38, 3},  {"TOE", 129, 3}, {"TSE", 130, 3},
    {"TUE", 18, 3},  {"UE", 42, 3},   {"TDE", 66, 3},  {"TVE", 68, 3},  {"VSE", 132, 3}, {"WLE", 69, 3},
    {"WFE", 133, 3}, {"XHE", 134, 3}, {"TYE", 67, 3},  {"YOE", 71, 3},  {"ZE", 72, 3},
}};

// Ids in the order lists show them: alphabetical by English name, each "T_" row after its
// language, Farsi first.
constexpr std::array<int, LanguageTable::kLanguageCount> kDisplayOrder = {{
    135, 73,  44, 8,   19,  45,  62,  74,  75,  46,  47,  48,  76,  63,  77,  34,  78,  49,  20,  50,  79,  80, 9,
    21,  81,  51, 82,  39,  22,  10,  83,  3,   52,  53,  33,  84,  64,  11,  85,  4,   54,  86,  87,  55,  5,  12,
    23,  88,  56, 43,  13,  24,  65,  40,  89,  25,  90,  26,  6,   7,   27,  91,  92,  14,  28,  93,  57,  0,  58,
    59,  94,  95, 96,  131, 97,  29,  98,  30,  99,  100, 101, 102, 103, 104, 15,  105, 106, 107, 31,  108, 32, 16,
    109, 110, 41, 111, 112, 113, 114, 1,   115, 116, 117, 60,  118, 119, 120, 121, 122, 61,  123, 124, 125, 2,  126,
    35,  127, 17, 36,  128, 37,  38,  129, 130, 18,  42,  66,  68,  132, 69,  133, 134, 67,  70,  71,  72,
}};

// Inverts kDisplayOrder, turning "which id is at this position" into "at which position is this
// id". Position 0 holds 135 and position 1 holds 73, so index[135] becomes 0 and index[73] becomes
// 1.
constexpr std::array<int, LanguageTable::kLanguageCount> MakeSortIndex()
{
    // The braces zero the array. An id left out of kDisplayOrder would therefore keep position 0
    // and sort level with Farsi, which is why each id has to appear there exactly once.
    std::array<int, LanguageTable::kLanguageCount> index{};
    for (int position = 0; position < LanguageTable::kLanguageCount; ++position)
        index[kDisplayOrder[position]] = position;
    return index;
}

// Worked out during compilation, so the two orders cannot drift apart and an id outside the table
// in kDisplayOrder stops the build.
constexpr std::array<int, LanguageTable::kLanguageCount> kSortIndex = MakeSortIndex();

// These three ids get special treatment in the name lookups below and must match their rows in
// kRows.
constexpr int kPortuguese = 16;
constexpr int kEPortuguese = 33;
constexpr int kBPortuguese = 34;

// The display-name string id; the row's other three ids follow it. A few rows were added after
// their neighbours had taken the natural numbers and moved to the free ones.
constexpr int DisplayNameStringId(int id)
{
    // The natural number of 83 would be 57332, but id 84 uses that one. 57540 is what 135 would
    // naturally have.
    if (id == 83)
        return 57540;
    // Its natural number, 57476, belongs to id 120. 57536 is free because 134 moved down to 57532.
    if (id == 119)
        return 57536;
    // 57540 is already given to id 83, so this row takes the next group of four.
    if (id == 135)
        return 57544;
    // These rows sit one group lower than their id suggests: 84 gives 57000 + 4 * 83 = 57332, and
    // 134 gives 57532.
    if ((id >= 84 && id <= 86) || (id >= 120 && id <= 134))
        return 57000 + 4 * (id - 1);
    // Groups of four leave room for the three captions: id 3 starts at 57012 and id 4 at 57016.
    return 57000 + 4 * id;
}

// Narrows the view without copying, so the result is valid only as long as the caller's text. Text
// made up of white space alone comes back empty.
std::string_view Trim(std::string_view text)
{
    // The cast matters for accented letters: where char is signed they are negative, and
    // std::isspace is undefined for such values.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Makes a folder ready to have a file name appended: "C:\App" becomes "C:\App\", while a folder
// that already ends in either kind of slash stays as it is.
std::string WithSeparator(std::string_view folder)
{
    std::string path(folder);
    // An empty folder stays empty, so the path built from it is the bare file name and not one at
    // the root of the drive.
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '\\';
    return path;
}

// The code is compared as given, without the trimming that FindIdByName does. The result points
// into kPairs and stays valid for the whole run; null means the code is not listed.
const PairRow* FindPair(std::string_view code)
{
    for (const PairRow& row : kPairs) {
        if (platform::EqualNamesNoCase(row.code, code))
            return &row;
    }
    return nullptr;
}

}  // namespace

// The range test has to come first, because operator[] of std::array does no checking of its own.
std::string LanguageTable::GetCode(int id) const { return IsValidId(id) ? kRows[id].code : std::string(); }

std::string LanguageTable::GetName(int id) const { return IsValidId(id) ? kRows[id].name : std::string(); }

int LanguageTable::FindIdByName(std::string_view name) const
{
    // " french " is cut to "french" and finds id 4. An empty name matches no row and ends in -1.
    const std::string_view wanted = Trim(name);
    for (int id = 0; id < kLanguageCount; ++id) {
        if (platform::EqualNamesNoCase(kRows[id].name, wanted))
            return id;
    }
    return -1;
}

// The string is looked up again at each call and not kept, so the answer follows whichever module
// the framework currently takes its resources from.
std::string LanguageTable::LoadDisplayName(int id) const
{
    if (!IsValidId(id))
        return std::string();
    return platform::FindString(AfxGetResourceHandle(), static_cast<UINT>(DisplayNameStringId(id))).value_or("");
}

// titleCode counts only for id 16; for the other ids it is ignored. An unknown id drops through to
// GetName and gives an empty text.
std::string LanguageTable::GetDisplayLanguageName(int id, std::string_view titleCode) const
{
    if (id == kPortuguese) {
        // Only the first three characters are compared, so a longer title code that starts with
        // "PEE" in any case also matches, while a code shorter than that shows Portuguese.
        if (titleCode.size() >= 3 && platform::EqualNamesNoCase(titleCode.substr(0, 3), "PEE"))
            return "Brazilian";
        return kRows[kPortuguese].name;
    }
    // The row's own name is the internal "EPORTUGUESE", so the name of row 16 is borrowed for
    // display.
    if (id == kEPortuguese)
        return kRows[kPortuguese].name;
    if (id == kBPortuguese)
        return "Brazilian";
    return GetName(id);
}

// Differs from FindUpperName for one id: 34 gives "PORTUGUESE" here and "BPORTUGUESE" there. Id 33
// is not mapped and stays "EPORTUGUESE".
std::string LanguageTable::GetUpperName(int id) const
{
    const char* name = FindUpperName(id == kBPortuguese ? kPortuguese : id);
    // The null test is needed because a std::string must not be built from a null pointer.
    return name ? name : std::string();
}

// Needs no range check, since the id is only compared and never used as an index. The returned
// text is a literal, which the caller must not free.
const char* LanguageTable::FindUpperName(int id) const
{
    for (const UpperName& entry : kUpperNames) {
        if (entry.id == id)
            return entry.name;
    }
    return nullptr;
}

// True for Arabic (8) and Hebrew (13) alone; their "T_" rows, 19 and 24, give false like the other
// ids.
bool LanguageTable::IsRightToLeft(int id) const { return id == 8 || id == 13; }

// The reverse of GetIdAtSortIndex: id 135 gives position 0, and position 0 gives back 135.
int LanguageTable::GetSortIndex(int id) const { return IsValidId(id) ? kSortIndex[id] : -1; }

// IsValidId can test a position as well, because there are as many positions as ids and both start
// at 0.
int LanguageTable::GetIdAtSortIndex(int position) const { return IsValidId(position) ? kDisplayOrder[position] : -1; }

// 0 can safely mean "unknown", as the lowest number a row can have is 57000.
int LanguageTable::GetDisplayNameStringId(int id) const { return IsValidId(id) ? DisplayNameStringId(id) : 0; }

// The captions are found by offset from the display name, so a row that is moved to other numbers
// takes all four strings along. For English (3) they are 57013, 57014 and 57015.
int LanguageTable::GetAlphabetStringId(int id) const { return IsValidId(id) ? DisplayNameStringId(id) + 1 : 0; }

int LanguageTable::GetGrammarStringId(int id) const { return IsValidId(id) ? DisplayNameStringId(id) + 2 : 0; }

int LanguageTable::GetGproStringId(int id) const { return IsValidId(id) ? DisplayNameStringId(id) + 3 : 0; }

// Russian (1) gives "RUSALPHA.EXE". The code is turned into a std::string first because two C
// strings cannot be joined with +.
std::string LanguageTable::GetAlphabetProgramName(int id) const
{
    return IsValidId(id) ? std::string(kRows[id].code) + "ALPHA.EXE" : std::string();
}

std::string LanguageTable::GetGrammarHelpName(int id) const
{
    return IsValidId(id) ? std::string(kRows[id].code) + "GRAMR.HLP" : std::string();
}

std::string LanguageTable::GetGproHelpName(int id) const
{
    return IsValidId(id) ? std::string(kRows[id].code) + "GPRO.HLP" : std::string();
}

// The id is tested here too, since GetGrammarHelpName alone would return an empty name and leave
// the caller with just the folder. The file is not checked for existence.
std::string LanguageTable::GetGrammarHelpPath(int id, std::string_view folder) const
{
    return IsValidId(id) ? WithSeparator(folder) + GetGrammarHelpName(id) : std::string();
}

std::string LanguageTable::GetGproHelpPath(int id, std::string_view folder) const
{
    return IsValidId(id) ? WithSeparator(folder) + GetGproHelpName(id) : std::string();
}

// `path` is both input and output, so the caller has to set it to the drive letter again before
// each call.
void LanguageTable::GetAlphabetProgramPath(std::string& path, int id, std::string_view programFolder) const
{
    if (!IsValidId(id)) {
        path.clear();
        return;
    }
    const std::string program = GetAlphabetProgramName(id);
    const std::string local = WithSeparator(programFolder) + program;
    // The test uses the resolved form of the path, but the caller receives the form built from
    // programFolder.
    if (platform::FileExists(platform::ResolvePath(local))) {
        path = local;
        return;
    }
    // Appends to the drive letter: "D" and Russian give "D:\Alphabet\RUSALPHA.EXE". Whether that
    // file exists is left to the caller.
    path += ":\\Alphabet\\" + program;
}

// The key begins with the display name, so it differs from one interface language to another. An
// id without a display name gives just "StdSize".
std::string LanguageTable::GetStdSizeKey(int id) const { return LoadDisplayName(id) + "StdSize"; }

std::string LanguageTable::GetMinSizeKey(int id) const { return LoadDisplayName(id) + "MinSize"; }

std::string LanguageTable::GetMaxSizeKey(int id) const { return LoadDisplayName(id) + "MaxSize"; }

// "fre" gives 86 and "EJ" gives 3; a code that is not in kPairs gives -1, which is no valid
// language id.
int LanguageTable::GetPairTargetLanguage(std::string_view code) const
{
    const PairRow* row = FindPair(code);
    return row ? row->target : -1;
}

int LanguageTable::GetPairNativeLanguage(std::string_view code) const
{
    const PairRow* row = FindPair(code);
    return row ? row->native : -1;
}

// The direction matters: target 3 with native 7 gives "EJ", while target 7 with native 3 gives
// "JE".
std::string LanguageTable::GetPairCode(int target, int native) const
{
    for (const PairRow& row : kPairs) {
        if (row.target == target && row.native == native)
            return row.code;
    }
    // A caller cannot tell this fallback from a real match by the code alone; it has to compare
    // the languages of the returned code with the ones it asked for.
    return kPairs[0].code;
}

const LanguageTable& GetLanguageTable()
{
    // Built on the first call and shared from then on. The class has no data members, so sharing
    // it carries no state between callers.
    static const LanguageTable table;
    return table;
}
