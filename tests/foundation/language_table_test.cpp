/*
 * Checks the table of 136 languages that is looked up by id: codes, names, display order, string
 * ids, file names and two-language pair codes. All tests read the one shared object through
 * Table(). Several loops run over every id to prove properties of the whole table, such as
 * distinct codes or an order that can be inverted, while short case lists pin single rows. Lookups
 * that fail answer with an empty string, -1, 0 or null, depending on what they return.
 */
#include "foundation/LanguageTable.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

namespace {

const LanguageTable& Table() { return GetLanguageTable(); }

TEST(LanguageTable, IsOneObject) { EXPECT_EQ(&GetLanguageTable(), &GetLanguageTable()); }

TEST(LanguageTable, RowsByIdHaveCodeAndName)
{
    struct Case {
        int id;
        const char* code;
        const char* name;
    };
    const Case cases[] = {
        {0, "LAT", "Latin"},        {3, "ENG", "English"},          {19, "ART", "T_ARABIC"},
        {34, "BRA", "BPORTUGUESE"}, {54, "FRC", "French_Canadian"}, {131, "MTE", "T_Macedonian"},
        {135, "FAR", "Farsi"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Table().GetCode(c.id), c.code) << c.id;
        EXPECT_EQ(Table().GetName(c.id), c.name) << c.id;
    }
}

TEST(LanguageTable, EveryRowHasAThreeLetterUpperCaseCode)
{
    // The set drops duplicates, so its final size of 136 proves that no two rows share a code.
    std::set<std::string> codes;
    for (int id = 0; id < LanguageTable::kLanguageCount; ++id) {
        const std::string code = Table().GetCode(id);
        ASSERT_EQ(code.size(), 3u) << id;
        for (char ch : code)
            EXPECT_TRUE(ch >= 'A' && ch <= 'Z') << id;
        codes.insert(code);
        EXPECT_FALSE(Table().GetName(id).empty()) << id;
    }
    EXPECT_EQ(codes.size(), 136u);
}

// Ids read from title files may be anything: nothing indexes the tables with them unchecked.
TEST(LanguageTable, IdsOutsideTheTableGiveEmptyAnswers)
{
    // -1 and 136 are the nearest values outside the valid range 0 to 135; the two extremes would
    // expose arithmetic done on an id before it is checked.
    for (int id : {-1, 136, 1000, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(LanguageTable::IsValidId(id));
        EXPECT_EQ(Table().GetCode(id), "") << id;
        EXPECT_EQ(Table().GetName(id), "") << id;
        EXPECT_EQ(Table().GetSortIndex(id), -1) << id;
        EXPECT_EQ(Table().GetIdAtSortIndex(id), -1) << id;
        EXPECT_EQ(Table().GetDisplayNameStringId(id), 0) << id;
        EXPECT_EQ(Table().GetAlphabetStringId(id), 0) << id;
        EXPECT_EQ(Table().GetGrammarStringId(id), 0) << id;
        EXPECT_EQ(Table().GetGproStringId(id), 0) << id;
        EXPECT_EQ(Table().GetAlphabetProgramName(id), "") << id;
        EXPECT_EQ(Table().GetGrammarHelpName(id), "") << id;
        EXPECT_EQ(Table().GetGproHelpPath(id, "/p/"), "") << id;
        EXPECT_EQ(Table().GetUpperName(id), "") << id;
        EXPECT_EQ(Table().FindUpperName(id), nullptr) << id;
        EXPECT_FALSE(Table().IsRightToLeft(id));
        EXPECT_EQ(Table().GetDisplayLanguageName(id, "PEE01"), "") << id;
        // The string carries the drive letter in and the path out. For a bad id it is emptied, so
        // the "D" must not survive as if it were a path.
        std::string path = "D";
        Table().GetAlphabetProgramPath(path, id, "/p/");
        EXPECT_EQ(path, "") << id;
    }
    EXPECT_TRUE(LanguageTable::IsValidId(0));
    EXPECT_TRUE(LanguageTable::IsValidId(135));
}

TEST(LanguageTable, FindIdByNameTrimsAndIgnoresCase)
{
    // Blanks, tabs and line ends around the name are dropped, but the rest must match in full:
    // "Frenc" finds nothing.
    EXPECT_EQ(Table().FindIdByName(" french "), 4);
    EXPECT_EQ(Table().FindIdByName("\tFRENCH\r\n"), 4);
    EXPECT_EQ(Table().FindIdByName("T_arabic"), 19);
    EXPECT_EQ(Table().FindIdByName("french_canadian"), 54);
    EXPECT_EQ(Table().FindIdByName("Klingon"), -1);
    EXPECT_EQ(Table().FindIdByName(""), -1);
    EXPECT_EQ(Table().FindIdByName("Frenc"), -1);
    // Finding every row by its own name also proves that no two names are equal when case is
    // ignored, since one of them would then return the other's id.
    for (int id = 0; id < LanguageTable::kLanguageCount; ++id)
        EXPECT_EQ(Table().FindIdByName(Table().GetName(id)), id);
}

TEST(LanguageTable, DisplayLanguageName)
{
    // For id 16 the second argument decides: if it starts with "PEE" in either case the name is
    // Brazilian, otherwise Portuguese. "PE" is too short to match. Ids 33 and 34 keep their names
    // whatever the prefix.
    EXPECT_EQ(Table().GetDisplayLanguageName(16, "pee123"), "Brazilian");
    EXPECT_EQ(Table().GetDisplayLanguageName(16, "PEE"), "Brazilian");
    EXPECT_EQ(Table().GetDisplayLanguageName(16, "PER123"), "Portuguese");
    EXPECT_EQ(Table().GetDisplayLanguageName(16, "PE"), "Portuguese");
    EXPECT_EQ(Table().GetDisplayLanguageName(33, "PEE"), "Portuguese");
    EXPECT_EQ(Table().GetDisplayLanguageName(34, ""), "Brazilian");
    EXPECT_EQ(Table().GetDisplayLanguageName(4, "PEE"), "French");
}

TEST(LanguageTable, UpperNames)
{
    // The two lookups differ for row 34: GetUpperName gives the name without its leading B, while
    // FindUpperName gives the row's own name in capitals.
    EXPECT_EQ(Table().GetUpperName(34), "PORTUGUESE");
    EXPECT_STREQ(Table().FindUpperName(34), "BPORTUGUESE");
    EXPECT_EQ(Table().GetUpperName(131), "T_MACEDONIAN");
    EXPECT_EQ(Table().GetUpperName(54), "FRENCH_CANADIAN");
    for (int id = 0; id < LanguageTable::kLanguageCount; ++id) {
        const char* upper = Table().FindUpperName(id);
        // These three rows have no upper-case name. The pointer lookup answers null and the string
        // lookup an empty string, so callers of FindUpperName must check before using the result.
        if (id == 55 || id == 61 || id == 135) {
            EXPECT_EQ(upper, nullptr) << id;
            EXPECT_EQ(Table().GetUpperName(id), "") << id;
            continue;
        }
        ASSERT_NE(upper, nullptr) << id;
        std::string expected = Table().GetName(id);
        // toupper is undefined for negative values other than EOF, and char may be signed, hence
        // the cast to unsigned char.
        for (char& ch : expected)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(upper, expected) << id;
    }
}

TEST(LanguageTable, RightToLeftOnlyArabicAndHebrew)
{
    // Row 19, "T_ARABIC", is not right to left, although row 8 is.
    for (int id = 0; id < LanguageTable::kLanguageCount; ++id)
        EXPECT_EQ(Table().IsRightToLeft(id), id == 8 || id == 13) << id;
}

TEST(LanguageTable, DisplayOrderAndItsInverse)
{
    // GetSortIndex goes from id to display position and GetIdAtSortIndex goes back. Id 135 stands
    // at position 0, while position 135 holds id 72, so the two numbers must not be mixed up.
    EXPECT_EQ(Table().GetSortIndex(135), 0);
    EXPECT_EQ(Table().GetIdAtSortIndex(0), 135);
    EXPECT_EQ(Table().GetIdAtSortIndex(1), 73);
    EXPECT_EQ(Table().GetIdAtSortIndex(135), 72);
    EXPECT_EQ(Table().GetSortIndex(3), 31);
    // Each "T_" row comes right after its language.
    EXPECT_EQ(Table().GetSortIndex(19), Table().GetSortIndex(8) + 1);
    EXPECT_EQ(Table().GetSortIndex(131), Table().GetSortIndex(96) + 1);
    // Each position must give a valid id that leads back to the same position. With 136 different
    // ids seen, the order holds every language exactly once.
    std::set<int> seen;
    for (int position = 0; position < LanguageTable::kLanguageCount; ++position) {
        const int id = Table().GetIdAtSortIndex(position);
        ASSERT_TRUE(LanguageTable::IsValidId(id));
        seen.insert(id);
        EXPECT_EQ(Table().GetSortIndex(id), position);
    }
    EXPECT_EQ(seen.size(), 136u);
}

TEST(LanguageTable, StringIds)
{
    struct Case {
        int id;
        int displayName;
    };
    // The ids do not follow from the row number alone. Row 82 has 57000 + 4 * 82 = 57328, but row
    // 83 has 57540 and row 84 takes 57332, where row 83 would have been.
    const Case cases[] = {
        {0, 57000},   {82, 57328},  {83, 57540},  {84, 57332},  {86, 57340},  {87, 57348},
        {118, 57472}, {119, 57536}, {120, 57476}, {134, 57532}, {135, 57544},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Table().GetDisplayNameStringId(c.id), c.displayName) << c.id;
        // Each language owns four consecutive string ids: display name, alphabet, grammar and
        // gpro. For row 0 these are 57000 to 57003.
        EXPECT_EQ(Table().GetAlphabetStringId(c.id), c.displayName + 1) << c.id;
        EXPECT_EQ(Table().GetGrammarStringId(c.id), c.displayName + 2) << c.id;
        EXPECT_EQ(Table().GetGproStringId(c.id), c.displayName + 3) << c.id;
    }
    // No two rows share a string.
    std::set<int> ids;
    for (int id = 0; id < LanguageTable::kLanguageCount; ++id) {
        ids.insert(Table().GetDisplayNameStringId(id));
        ids.insert(Table().GetAlphabetStringId(id));
        ids.insert(Table().GetGrammarStringId(id));
        ids.insert(Table().GetGproStringId(id));
    }
    EXPECT_EQ(ids.size(), 4u * 136u);
}

TEST(LanguageTable, ProgramAndHelpFileNames)
{
    // A file name is the language code with a fixed ending: ENG and GRAMR.HLP make ENGGRAMR.HLP.
    EXPECT_EQ(Table().GetAlphabetProgramName(1), "RUSALPHA.EXE");
    EXPECT_EQ(Table().GetGrammarHelpName(4), "FREGRAMR.HLP");
    EXPECT_EQ(Table().GetGproHelpName(5), "GERGPRO.HLP");
    // A backslash is added only if the folder does not already end in a separator; a closing "/"
    // is kept as it is.
    EXPECT_EQ(Table().GetGrammarHelpPath(3, "C:\\Help"), "C:\\Help\\ENGGRAMR.HLP");
    EXPECT_EQ(Table().GetGrammarHelpPath(3, "C:\\Help\\"), "C:\\Help\\ENGGRAMR.HLP");
    EXPECT_EQ(Table().GetGproHelpPath(3, "/opt/mt/"), "/opt/mt/ENGGPRO.HLP");
}

TEST(LanguageTable, AlphabetProgramFromTheDriveWhenNotInTheProgramFolder)
{
    testsupport::TempFolder folder;
    // The temporary folder is empty, so the path is built from the drive letter passed in.
    std::string path = "D";
    Table().GetAlphabetProgramPath(path, 1, folder.Path());
    EXPECT_EQ(path, "D:\\Alphabet\\RUSALPHA.EXE");
}

TEST(LanguageTable, AlphabetProgramFromTheProgramFolderWhenThere)
{
    testsupport::TempFolder folder;
    // An empty file is enough, because only its presence matters. The path returned has the
    // table's upper-case name, not the spelling on disk.
    folder.Write("rusalpha.exe", "");  // found without regard to case
    std::string path = "D";
    Table().GetAlphabetProgramPath(path, 1, folder.Path());
    EXPECT_EQ(path, folder.Path() + "\\RUSALPHA.EXE");
    // The call before replaced the drive letter with a full path, so it has to be set again.
    path = "D";
    Table().GetAlphabetProgramPath(path, 1, folder.Path() + "/");
    EXPECT_EQ(path, folder.Path() + "/RUSALPHA.EXE");
}

TEST(LanguageTable, PairCodes)
{
    // The first id is the target language and the second the native one. Pairs without a code of
    // their own, even invalid ids, fall back to "AFE".
    EXPECT_EQ(Table().GetPairCode(3, 7), "EJ");
    EXPECT_EQ(Table().GetPairCode(3, 3), "EE");
    EXPECT_EQ(Table().GetPairCode(4, 3), "FE");
    EXPECT_EQ(Table().GetPairCode(135, 3), "FAR");
    EXPECT_EQ(Table().GetPairCode(72, 3), "ZE");
    EXPECT_EQ(Table().GetPairCode(9, 3), "AFE");  // Chinese has no pair
    EXPECT_EQ(Table().GetPairCode(-1, -1), "AFE");

    struct Case {
        const char* code;
        int target;
        int native;
    };
    // Decoding ignores case and needs the whole code, so "EJE" does not match as "EJ". The
    // fallback cannot be undone: ids 9 and 3 encode to "AFE", which decodes to 73 and 3.
    const Case cases[] = {
        {"EJ", 3, 7},  {"ej", 3, 7},    {"Ep", 3, 16},  {"AFE", 73, 3}, {"far", 135, 3},
        {"ZE", 72, 3}, {"MTE", 131, 3}, {"XX", -1, -1}, {"", -1, -1},   {"EJE", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Table().GetPairTargetLanguage(c.code), c.target) << c.code;
        EXPECT_EQ(Table().GetPairNativeLanguage(c.code), c.native) << c.code;
    }
}

}  // namespace
