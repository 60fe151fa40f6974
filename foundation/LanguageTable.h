// The compiled-in table of the languages that titles are written in or taught from: id, three-letter
// code, English name and resource string ids per language, the display order, the upper-case names
// and the language-pair codes. All data is constant; the one object is reached through
// GetLanguageTable().
//
// Language ids often come from title files, so every lookup by id checks the range first: an id
// outside 0..135 gives an empty text, -1, 0 or false instead of reading past the table.
#pragma once

#include <string>
#include <string_view>

class LanguageTable {
public:
    static constexpr int kLanguageCount = 136;  // ids 0..135
    static constexpr int kPairCount = 131;

    static bool IsValidId(int id) { return id >= 0 && id < kLanguageCount; }

    // The three-letter upper-case code ("ENG"); empty for an unknown id.
    std::string GetCode(int id) const;
    // The English name ("French", "T_ARABIC"); empty for an unknown id (-1 included).
    std::string GetName(int id) const;
    // The id whose English name equals `name` once surrounding white space is removed, compared
    // without regard to case; -1 when none.
    int FindIdByName(std::string_view name) const;

    // The language's name in the interface language: its display-name string from the framework's
    // resource module; empty when that has none.
    std::string LoadDisplayName(int id) const;
    // The name shown for a title's language: Portuguese titles whose code begins "PEE" and the
    // BPORTUGUESE row show "Brazilian", EPORTUGUESE shows Portuguese; others their English name.
    std::string GetDisplayLanguageName(int id, std::string_view titleCode) const;

    // The upper-case English name; 34 (BPORTUGUESE) is looked up as Portuguese. Empty when the id
    // is not in the upper-case list (55, 61 and 135 are not).
    std::string GetUpperName(int id) const;
    // The upper-case name of exactly this id, or null when it is not in the list.
    const char* FindUpperName(int id) const;

    bool IsRightToLeft(int id) const;

    // Position in the display order (0 first) and the id at a position; -1 when out of range.
    int GetSortIndex(int id) const;
    int GetIdAtSortIndex(int position) const;

    // Resource string ids of the row: display name, alphabet program caption, grammar help
    // caption and second help file caption. 0 for an unknown id.
    int GetDisplayNameStringId(int id) const;
    int GetAlphabetStringId(int id) const;
    int GetGrammarStringId(int id) const;
    int GetGproStringId(int id) const;

    // Per-language file names: code + "ALPHA.EXE", "GRAMR.HLP", "GPRO.HLP"; empty for an unknown id.
    std::string GetAlphabetProgramName(int id) const;
    std::string GetGrammarHelpName(int id) const;
    std::string GetGproHelpName(int id) const;
    // The folder, a separator when it does not end in one, and the help file name; empty for an
    // unknown id.
    std::string GetGrammarHelpPath(int id, std::string_view folder) const;
    std::string GetGproHelpPath(int id, std::string_view folder) const;
    // When the alphabet program lies in the program folder, `path` becomes its full path there;
    // otherwise `path` holds a drive letter on entry and becomes "<drive>:\Alphabet\<program>".
    // An unknown id empties `path`.
    void GetAlphabetProgramPath(std::string& path, int id, std::string_view programFolder) const;

    // Keys of the [FontRanges] section of the main INI file: the display name followed by
    // "StdSize", "MinSize" or "MaxSize".
    std::string GetStdSizeKey(int id) const;
    std::string GetMinSizeKey(int id) const;
    std::string GetMaxSizeKey(int id) const;

    // Target and native ids of the pair whose code equals `code` without regard to case; -1 when none.
    int GetPairTargetLanguage(std::string_view code) const;
    int GetPairNativeLanguage(std::string_view code) const;
    // The code of the first pair with both ids; the first row's code "AFE" when there is none.
    std::string GetPairCode(int target, int native) const;
};

const LanguageTable& GetLanguageTable();
