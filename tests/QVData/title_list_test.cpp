/*
 * Checks the order of the title list and the facts that each of its entries keeps in an ini file.
 * The list tests build entries with Entry, insert them one by one or all at once, and compare the
 * resulting order through the title codes. The item tests write and read sections named "@" plus
 * the title code, and hold the result against defaults, against key-by-key reading and against a
 * snapshot of the file. In the facts, -1 stands for "not determined yet".
 */
#include "QVData/CTitleListItem.h"
#include "QVData/TitleList.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// These numbers run against the order the tests expect: Spanish is 2 and English 3, yet English
// entries sort first, so comparing by number would fail.
constexpr int kSpanish = 2;
constexpr int kEnglish = 3;
constexpr int kFrench = 4;

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Cuts each unit to a char, which suits the ASCII names used here.
std::string Narrow(const UnicodeString& text)
{
    std::string narrow;
    for (uint32_t i = 0; i < text.GetLength(); ++i)
        narrow += static_cast<char>(text.GetAt(i));
    return narrow;
}

// Returns a new entry that the caller has to pass on, to a list or a unique_ptr. Entries that are
// merely compared must be deleted by the test itself.
CTitleListItem* Entry(const std::string& name, int group, int target, const std::string& code = "T")
{
    auto* entry = new CTitleListItem;
    entry->mName = UnicodeString(Widen(name).c_str());
    entry->mGroupKey = group;
    entry->mTargetKey = target;
    entry->SetTitleCode(code);
    return entry;
}

// Walks the list from 'F' to the null after the last 'N'. This moves the list's current entry, so
// code that relies on a position must set it again afterwards.
std::vector<std::string> Codes(TitleList& list)
{
    std::vector<std::string> codes;
    for (CTitleListItem* e = list.Get('F'); e; e = list.Get('N'))
        codes.push_back(e->mTitleCode);
    return codes;
}

TEST(TitleListTest, NameRule)
{
    struct Case {
        const char* a;
        const char* b;
        bool after;
    };
    // Final numbers compare by value: "Lesson 10" sorts after "Lesson 9", where a comparison unit
    // by unit would put "1" before "9". "Abd9" does not sort after "Abc10" although d follows c.
    // Equal names answer false both ways, and an empty name comes before any other.
    const Case cases[] = {
        {"Lesson 10", "Lesson 9", true},
        {"Lesson 9", "Lesson 10", false},
        {"Lesson 2", "Lesson 10", false},
        {"Lesson 1", "Lesson 10", false},
        {"Abd9", "Abc10", false},
        {"Lesson", "Lesson A", false},
        {"Lesson A", "Lesson", true},
        {"Same", "Same", false},
        {"", "A", false},
        {"A", "", true},
        {"b", "a", true},
        {"a", "b", false},
    };
    for (const Case& c : cases) {
        const UnicodeString a(Widen(c.a).c_str());
        const UnicodeString b(Widen(c.b).c_str());
        EXPECT_EQ(TitleList::NameSortsAfter(a, b), c.after) << c.a << " / " << c.b;
    }
    // Unsigned units: a unit above U+7FFF sorts after ASCII.
    EXPECT_TRUE(TitleList::NameSortsAfter(UnicodeString(u"\u9000"), UnicodeString(u"z")));
}

TEST(TitleListTest, CatalogOrder)
{
    TitleList list;
    // The folder scan puts 1000 on both keys of a title whose file name has "9" as its third
    // character.
    list.InsertSorted(Entry("Aardvark", 1000 + 5, 1000 + kEnglish, "LATE"));
    list.InsertSorted(Entry("Lesson 10", 5, kEnglish, "TEN"));
    list.InsertSorted(Entry("Lesson 9", 5, kEnglish, "NINE"));
    list.InsertSorted(Entry("", 5, kEnglish, "EMPTY"));
    list.InsertSorted(Entry("Zebra", 3, kFrench, "GROUP3"));
    list.InsertSorted(Entry("Aa", 5, kSpanish, "SPANISH"));
    // Read the result from the outside in. The late title comes last despite its name "Aardvark",
    // then group 3 goes before group 5, then English before Spanish, and the name decides last:
    // the empty one, 9, 10.
    EXPECT_EQ(Codes(list), (std::vector<std::string>{"GROUP3", "EMPTY", "NINE", "TEN", "SPANISH", "LATE"}));
}

TEST(TitleListTest, TargetLanguagesCompareByDisplayName)
{
    TitleList list;
    CTitleListItem* spanish = Entry("A", 7, kSpanish);
    CTitleListItem* english = Entry("B", 7, kEnglish);
    // A negative answer means that the first argument goes before the second, here in spite of the
    // higher target key.
    EXPECT_EQ(list.Compare(english, spanish), -1);
    EXPECT_EQ(list.Compare(spanish, english), 1);
    // Late titles look their target up without the 1000.
    CTitleListItem* lateSpanish = Entry("A", 1007, 1000 + kSpanish);
    CTitleListItem* lateEnglish = Entry("B", 1007, 1000 + kEnglish);
    EXPECT_EQ(list.Compare(lateEnglish, lateSpanish), -1);
    EXPECT_EQ(list.Compare(lateSpanish, lateEnglish), 1);
    // Late or not decides first, whatever the keys.
    CTitleListItem* early = Entry("Z", 199, 0);
    EXPECT_EQ(list.Compare(lateSpanish, early), 1);
    // None of these entries was put into the list, so they are freed here.
    for (CTitleListItem* e : {spanish, english, lateSpanish, lateEnglish, early})
        delete e;
}

TEST(TitleListTest, EqualEntriesNeverCompareEqual)
{
    TitleList list;
    list.InsertSorted(Entry("Same", 1, kEnglish, "OLD"));
    CTitleListItem* same = Entry("Same", 1, kEnglish, "NEW");
    // Compare has no answer for "equal": the entry passed first counts as the smaller one. That is
    // why an inserted entry lands in front of those it equals, and NEW comes before OLD.
    EXPECT_EQ(list.Compare(same, list.Get('F')), -1);
    list.InsertSorted(same);
    EXPECT_EQ(Codes(list), (std::vector<std::string>{"NEW", "OLD"}));
}

// The entries of a set in the order of their adding; the code names each.
struct EntrySpec {
    const char* name;
    int group;
    int target;
    const char* code;
};

TEST(TitleListTest, AddingAllAtOnceOrdersAsAddingEachInTurn)
{
    using Specs = std::vector<EntrySpec>;
    // Given out of order on purpose; InsertSorted brings them into place before the further
    // entries are added.
    const Specs early{{"Zebra", 5, kEnglish, "Z"}, {"Lesson 9", 5, kEnglish, "L9"}, {"Lesson 10", 5, kEnglish, "L10"}};
    struct Case {
        const char* what;
        Specs before;
        Specs added;
    };
    const Case cases[] = {
        {"names in order", {}, {{"A1", 5, kEnglish, "A1"}, {"A2", 5, kEnglish, "A2"}, {"A3", 5, kEnglish, "A3"}}},
        {"names reversed", {}, {{"C", 5, kEnglish, "C"}, {"B", 5, kEnglish, "B"}, {"A", 5, kEnglish, "A"}}},
        {"equal entries, the later first",
         {},
         {{"Same", 1, kEnglish, "FIRST"}, {"Same", 1, kEnglish, "SECOND"}, {"Same", 1, kEnglish, "THIRD"}}},
        {"groups, targets, late titles and final numbers",
         {},
         {{"Aardvark", 1000 + 5, 1000 + kEnglish, "LATE"},
          {"Lesson 10", 5, kEnglish, "TEN"},
          {"Lesson 9", 5, kEnglish, "NINE"},
          {"", 5, kEnglish, "EMPTY"},
          {"Zebra", 3, kFrench, "GROUP3"},
          {"Aa", 5, kSpanish, "SPANISH"},
          {"Ab", 1000 + 5, 1000 + kSpanish, "LATESPANISH"},
          {"Aa", 5, kSpanish, "SPANISH2"}}},
        {"into a list that has entries",
         early,
         {{"Lesson 9", 5, kEnglish, "NEW9"},
          {"Aa", 5, kEnglish, "AA"},
          {"Zz", 5, kEnglish, "ZZ"},
          {"M", 4, kEnglish, "G4"}}},
    };
    for (const Case& c : cases) {
        TitleList eachInTurn;
        TitleList allAtOnce;
        std::vector<std::unique_ptr<CTitleListItem>> added;
        for (const EntrySpec& e : c.before) {
            // Each list gets an object of its own, since one entry cannot belong to both.
            eachInTurn.InsertSorted(Entry(e.name, e.group, e.target, e.code));
            allAtOnce.InsertSorted(Entry(e.name, e.group, e.target, e.code));
        }
        for (const EntrySpec& e : c.added) {
            eachInTurn.InsertSorted(Entry(e.name, e.group, e.target, e.code));
            added.emplace_back(Entry(e.name, e.group, e.target, e.code));
        }
        // The vector is moved in, so the entries belong to the list from here on.
        allAtOnce.InsertAllSorted(std::move(added));
        // Comparing codes, not names, also shows the order among entries that are otherwise equal.
        EXPECT_EQ(Codes(allAtOnce), Codes(eachInTurn)) << c.what;
        EXPECT_EQ(allAtOnce.GetCount(), static_cast<int>(c.before.size() + c.added.size())) << c.what;
    }
    // One look at an order both give.
    TitleList list;
    std::vector<std::unique_ptr<CTitleListItem>> added;
    // Index 2 is the case with the equal entries, so a case put in front of it would break this
    // check. Each equal entry goes before the earlier ones: FIRST, then SECOND FIRST, then THIRD
    // SECOND FIRST.
    for (const EntrySpec& e : cases[2].added)
        added.emplace_back(Entry(e.name, e.group, e.target, e.code));
    list.InsertAllSorted(std::move(added));
    EXPECT_EQ(Codes(list), (std::vector<std::string>{"THIRD", "SECOND", "FIRST"}));
}

// Inserting by halving over the list's nodes puts every entry where the walk from the first entry
// puts it, also after the list changed by other means (two entries removed, two appended at their
// place).
TEST(TitleListTest, InsertingByHalvingOrdersAsTheWalkFromTheFirstEntry)
{
    TitleList halved;
    TitleList walked;
    // Gives both lists an equal entry by different ways. The cast selects the InsertSorted of
    // OrderedList, the plain walk. Were that method virtual, the call would end in TitleList's own
    // version and the test would compare one way with itself.
    auto insertBoth = [&](const std::string& name, int group, int target, const std::string& code) {
        halved.InsertSorted(Entry(name, group, target, code));
        static_cast<OrderedList<CTitleListItem>&>(walked).InsertSorted(Entry(name, group, target, code));
    };
    // Names that repeat, final numbers of two lengths, two targets and a late group.
    uint32_t seed = 7;
    for (int i = 0; i < 300; ++i) {
        // A fixed start value makes the same entries on each run. The multiplication wraps around
        // in 32 bits, which is well defined for an unsigned type.
        seed = seed * 1103515245 + 12345;
        const int pick = static_cast<int>((seed >> 16) % 60);
        const std::string name = "Lesson " + std::to_string(pick % 20) + (pick % 3 == 0 ? "" : " b");
        const int group = pick % 7 == 0 ? 1005 : 5;
        // The sum puts the 1000 of a late group on the target as well. For pick 21 the name is
        // "Lesson 1", the group 1005 and the target 1005 + 3 - 5 = 1003; in group 5 the same sum
        // gives plain 3.
        insertBoth(name, group, group + (pick % 2 ? kEnglish : kSpanish) - 5, "C" + std::to_string(i));
        // By now 151 entries are in each list. Two go and two come, so the count is unchanged and
        // still ends at 300.
        if (i == 150) {
            for (TitleList* list : {&halved, &walked}) {
                // From the middle, where halving looks first.
                list->GetNth(list->GetCount() / 2);
                list->RemoveCurrent();
                list->GetNth(list->GetCount() / 2);
                list->RemoveCurrent();
                // Group 1999 is above the 1005 used by the loop, so the end is the right place for
                // these two and the list stays sorted without a search.
                list->Append(Entry("Zz", 1999, kEnglish, "LAST"));
                list->Append(Entry("Zz", 1999, kEnglish, "LAST2"));
            }
        }
    }
    EXPECT_EQ(halved.GetCount(), 300);
    // The codes carry the loop index, so two entries with equal names and keys that changed places
    // would show.
    EXPECT_EQ(Codes(halved), Codes(walked));
}

class TitleListItemTest : public ::testing::Test {
protected:
    testsupport::TempFolder folder;
    // Built from folder, which must therefore be declared before it.
    std::string ini = folder / "MRDT.ini";

    // Reads the file unchanged, line ends included, for comparing what was really written.
    std::string IniText()
    {
        std::ifstream in(ini, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(TitleListItemTest, ConstructionAndMissingSection)
{
    CTitleListItem entry;
    EXPECT_EQ(entry.TitleLanguage, -1);
    EXPECT_EQ(entry.time_create, -1);
    EXPECT_EQ(entry.size, -1);
    EXPECT_EQ(entry.NoSoundCheck, 0);
    entry.SetTitleCode("FRE01");
    // Values that no default would give, so that the checks below show whether the read replaced
    // them.
    entry.SoundVersion = 0;
    entry.HasSty = true;
    entry.TitleExt[0] = 'X';
    // A null key removes the whole section. The next call creates it again with a key that the
    // entry does not know, so every fact has to fall back to its default.
    WritePrivateProfileString("@FRE01", nullptr, nullptr, ini.c_str());
    WritePrivateProfileString("@FRE01", "Other", "1", ini.c_str());
    EXPECT_TRUE(entry.ReadFromIni(ini.c_str()));
    for (int32_t value : {entry.TitleLanguage, entry.TargetLanguage, entry.Sound, entry.VideoType, entry.HasConPrac,
                          entry.TitleType, entry.TitleVersion})
        EXPECT_EQ(value, -1);
    EXPECT_EQ(entry.SoundVersion, 401);
    // Time and size start at -1 but become 0 when the section has no value for them, unlike the
    // facts above, which stay at -1.
    EXPECT_EQ(entry.time_create, 0);
    EXPECT_EQ(entry.size, 0);
    EXPECT_EQ(entry.UseView, 0);
    EXPECT_FALSE(entry.HasSty);
    EXPECT_FALSE(entry.TitleIsOnWeb);
    EXPECT_STREQ(entry.TitleExt, "");
}

TEST_F(TitleListItemTest, WriteAndReadBack)
{
    CTitleListItem entry;
    entry.SetTitleCode("FRE01");
    entry.TitleLanguage = 4;
    entry.TargetLanguage = 3;
    entry.Sound = 1;
    entry.VideoType = 0;
    entry.HasConPrac = 1;
    entry.TitleType = 2;
    entry.TitleVersion = 3;
    entry.SoundVersion = 602;
    entry.NoSoundCheck = 1;
    // Kept as a number in the file: 'V' is written as 86.
    entry.UseView = 'V';
    entry.TitleIsOnWeb = true;
    entry.MediaIsOnWeb = false;
    std::snprintf(entry.TitleExt, sizeof entry.TitleExt, "QV6");
    std::snprintf(entry.SoundFormat, sizeof entry.SoundFormat, "ADPCM");
    std::snprintf(entry.VideoFormat, sizeof entry.VideoFormat, "MOV");
    std::snprintf(entry.ConPracExt, sizeof entry.ConPracExt, "cn7");
    std::snprintf(entry.SmmExt, sizeof entry.SmmExt, "SM7");
    entry.HasVideoPoster = true;
    entry.HasVideoSmall = true;
    entry.HasSty = true;
    entry.SetFileTimeAndSize(1234567890, 4096);
    EXPECT_TRUE(entry.WriteToIni(ini.c_str()));

    const std::string text = IniText();
    // The keys in the order in which they must stand in the file.
    const char* order[] = {"TitleLanguage=4",  "TargetLanguage=3",
                           "Sound=1",          "VideoType=0",
                           "HasConPrac=1",     "TitleType=2",
                           "TitleVersion=3",   "SoundVersion=602",
                           "NoSoundCheck=1",   "UseView=86",
                           "TitleIsOnWeb=1",   "MediaIsOnWeb=0",
                           "TitleExt=QV6",     "SoundFormat=ADPCM",
                           "VideoFormat=MOV",  "ConPracExt=cn7",
                           "SmmExt=SM7",       "HasVideoPoster=1",
                           "HasVideoNormal=0", "HasVideoSmall=1",
                           "HasSty=1",         "time_create=1234567890",
                           "size=4096"};
    std::size_t at = text.find("[@FRE01]");
    ASSERT_NE(at, std::string::npos);
    for (const char* line : order) {
        // Each search starts where the last line was found, so the loop proves the order as well
        // as the presence.
        const std::size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found;
    }

    // A fresh entry, so that the values below can only come from the file.
    CTitleListItem back;
    back.SetTitleCode("FRE01");
    back.ReadFromIni(ini.c_str());
    EXPECT_EQ(back.TitleLanguage, 4);
    EXPECT_EQ(back.SoundVersion, 602);
    EXPECT_EQ(back.UseView, 'V');
    EXPECT_TRUE(back.TitleIsOnWeb);
    EXPECT_FALSE(back.MediaIsOnWeb);
    EXPECT_STREQ(back.SoundFormat, "ADPCM");
    EXPECT_STREQ(back.SmmExt, "SM7");
    EXPECT_TRUE(back.HasVideoPoster);
    EXPECT_FALSE(back.HasVideoNormal);
    EXPECT_TRUE(back.HasSty);
    EXPECT_EQ(back.time_create, 1234567890);
    EXPECT_EQ(back.size, 4096);
}

TEST_F(TitleListItemTest, LongTextsAreCut)
{
    const std::string section = "@LONG";
    WritePrivateProfileString(section.c_str(), "TitleExt", "ABCDEFG", ini.c_str());
    WritePrivateProfileString(section.c_str(), "SoundFormat", "123456789012345", ini.c_str());
    WritePrivateProfileString(section.c_str(), "time_create", "12abc", ini.c_str());
    WritePrivateProfileString(section.c_str(), "size", "-7", ini.c_str());
    CTitleListItem entry;
    entry.SetTitleCode("LONG");
    entry.ReadFromIni(ini.c_str());
    // The arrays have fixed sizes and keep room for the closing NUL: seven letters are cut to
    // three here, and fifteen digits to eleven in SoundFormat.
    EXPECT_STREQ(entry.TitleExt, "ABC");
    EXPECT_STREQ(entry.SoundFormat, "12345678901");
    // Digits are read up to the first other character, and a minus sign is kept.
    EXPECT_EQ(entry.time_create, 12);
    EXPECT_EQ(entry.size, -7);
}

// Every cached fact of an entry, in one line, for comparing two readings.
std::string Facts(const CTitleListItem& e)
{
    std::string facts;
    for (int32_t value : {e.TitleLanguage, e.TargetLanguage, e.Sound, e.VideoType, e.HasConPrac, e.TitleType,
                          e.TitleVersion, e.SoundVersion, e.NoSoundCheck, e.time_create, e.size, int32_t{e.UseView},
                          int32_t{e.TitleIsOnWeb}, int32_t{e.MediaIsOnWeb}, int32_t{e.HasVideoPoster},
                          int32_t{e.HasVideoNormal}, int32_t{e.HasVideoSmall}, int32_t{e.HasSty}})
        facts += std::to_string(value) + ",";
    // Brackets make an empty text visible and keep two neighbouring texts from running together.
    for (const char* text : {e.TitleExt, e.SoundFormat, e.VideoFormat, e.ConPracExt, e.SmmExt})
        facts += std::string("[") + text + "]";
    return facts;
}

// The facts as the private-profile calls give them one key at a time: what reading the section
// must answer however it is done.
std::string FactsKeyByKey(const std::string& section, const std::string& ini)
{
    auto number = [&](const char* key, int defaultValue) {
        // The call returns an unsigned number; the cast brings a value such as -7 back.
        return static_cast<int32_t>(GetPrivateProfileInt(section.c_str(), key, defaultValue, ini.c_str()));
    };
    auto text = [&](const char* key) {
        // Room for eleven characters and the NUL. Time and size pass through it too, so
        // "123456789012" loses its last digit before it is turned into a number.
        char buffer[12] = {};
        GetPrivateProfileString(section.c_str(), key, "", buffer, sizeof buffer, ini.c_str());
        return std::string(buffer);
    };
    CTitleListItem e;
    e.TitleLanguage = number("TitleLanguage", -1);
    e.TargetLanguage = number("TargetLanguage", -1);
    e.Sound = number("Sound", -1);
    e.VideoType = number("VideoType", -1);
    e.HasConPrac = number("HasConPrac", -1);
    e.TitleType = number("TitleType", -1);
    e.TitleVersion = number("TitleVersion", -1);
    e.SoundVersion = number("SoundVersion", 401);
    e.NoSoundCheck = number("NoSoundCheck", 0);
    e.time_create = static_cast<int32_t>(std::strtol(text("time_create").c_str(), nullptr, 10));
    e.size = static_cast<int32_t>(std::strtol(text("size").c_str(), nullptr, 10));
    // One byte is kept: 300 becomes 44 and -3 becomes 253. Reading the section has to cut the
    // value in the same way.
    e.UseView = static_cast<uint8_t>(number("UseView", 0));
    e.TitleIsOnWeb = number("TitleIsOnWeb", 0) != 0;
    e.MediaIsOnWeb = number("MediaIsOnWeb", 0) != 0;
    e.HasVideoPoster = number("HasVideoPoster", 0) != 0;
    e.HasVideoNormal = number("HasVideoNormal", 0) != 0;
    e.HasVideoSmall = number("HasVideoSmall", 0) != 0;
    e.HasSty = number("HasSty", 0) != 0;
    std::snprintf(e.TitleExt, sizeof e.TitleExt, "%s", text("TitleExt").c_str());
    std::snprintf(e.SoundFormat, sizeof e.SoundFormat, "%s", text("SoundFormat").c_str());
    std::snprintf(e.VideoFormat, sizeof e.VideoFormat, "%s", text("VideoFormat").c_str());
    std::snprintf(e.ConPracExt, sizeof e.ConPracExt, "%s", text("ConPracExt").c_str());
    std::snprintf(e.SmmExt, sizeof e.SmmExt, "%s", text("SmmExt").c_str());
    return Facts(e);
}

TEST_F(TitleListItemTest, ReadingTheSectionAnswersAsReadingEachKey)
{
    using namespace std::string_literals;
    std::string longSection = "[@T1]\n";
    // About 17,900 bytes of other keys come before Sound, so a reader that stops after a first
    // buffer would miss it and answer -1.
    for (int i = 0; i < 400; ++i)
        longSection += "Filler" + std::to_string(i) + "=some text to make the section long\n";
    longSection += "Sound=8\nSoundFormat=PCM\n";
    struct Case {
        const char* what;
        std::string file;
        int32_t sound;  // what Sound must read, as a check on the case itself
    };
    // Each text is read in several ways that must agree, and the last number pins down Sound by
    // itself: "7=8" reads as 7, and of sound=3 and SOUND=4 the first counts. The two NUL cases
    // need the s suffix, because a string made from a plain literal would end at the first NUL.
    const Case cases[] = {
        {"signs, blanks, quotes and trailing text",
         "[@T1]\r\nSound= 12\r\nVideoType=-7\r\nHasConPrac=+5\r\nTitleType=12abc\r\nTitleVersion=abc\r\n"
         "SoundVersion=\r\nNoSoundCheck=\"42\"\r\nUseView='-3'\r\nTitleLanguage=\t 9\r\n",
         12},
        {"numbers out of range, lone signs, unmatched and empty quotes",
         "[@T1]\nTitleLanguage=4294967295\nTargetLanguage=99999999999\nSound=\"\"\nVideoType=0x10\n"
         "HasConPrac=-\nTitleType=' 7'\nTitleVersion=\"12\nUseView=300\nSoundVersion=-2147483648\n",
         -1},
        {"the first section and the first key of a name count, without regard to case",
         "[@t1]\nsound=3\nSOUND=4\nsoundversion=5\n[@T1]\nSound=5\nTitleType=6\n", 3},
        {"spaces around names, comments, text lines and flags",
         "[ @T1 ]\n  Sound  =  6  \n\tTitleExt\t=\t'mp3'\n; Sound=9\nTitleIsOnWeb=2\nMediaIsOnWeb=0\nHasSty=-1\n"
         "HasVideoPoster= 0x\nHasVideoSmall=\"1\"\n",
         6},
        {"texts cut to eleven characters, quotes and long numbers",
         "[@T1]\nTitleExt=ABCDEFG\nSoundFormat=123456789012345\nVideoFormat=\"quoted text\"\nConPracExt='x\n"
         "SmmExt=\"\"\ntime_create=123456789012\nsize= -42x\n",
         -1},
        {"an empty key and a value holding \"=\"", "[@T1]\n=5\nSoundFormat=a=b\nSound=7=8\n", 7},
        {"a NUL byte ending a value", "[@T1]\nSound=\0\nVideoType=7\nTitleExt=A\0B\n"s, 0},
        {"a NUL byte inside a key", "[@T1]\nx\0Sound=5\nTitleType=1\nsize=\0 9\n"s, -1},
        {"a section longer than the first listing room", longSection, 8},
        {"another section only", "[@T2]\nSound=1\nTitleExt=QV6\n", -1},
        {"a file that is not there", "", -1},
    };
    int number = 0;
    for (const Case& c : cases) {
        // A file of its own per case: a rewrite of one file within the same clock tick could be
        // taken for the file read before.
        const std::string path = folder / ("facts" + std::to_string(number++) + ".ini");
        // An empty text stands for a file that does not exist, so nothing is written.
        if (!c.file.empty()) {
            std::ofstream out(path, std::ios::binary);
            out << c.file;
        }
        CTitleListItem entry;
        entry.SetTitleCode("T1");
        // Left-over values that the read has to replace, even when the file or section is not
        // there.
        entry.SoundVersion = 0;
        entry.TitleExt[0] = 'X';
        EXPECT_TRUE(entry.ReadFromIni(path.c_str()));
        EXPECT_EQ(Facts(entry), FactsKeyByKey("@T1", path)) << c.what;
        // Needed besides the comparison above, which would also pass if both ways of reading were
        // wrong in the same manner.
        EXPECT_EQ(entry.Sound, c.sound) << c.what;
        // The same from a snapshot of the file, as the catalog's scan reads every title.
        CTitleListItem fromSnapshot;
        fromSnapshot.SetTitleCode("T1");
        fromSnapshot.SoundVersion = 0;
        fromSnapshot.TitleExt[0] = 'X';
        EXPECT_TRUE(fromSnapshot.ReadFromIni(TitleIniSnapshot(path.c_str())));
        EXPECT_EQ(Facts(fromSnapshot), Facts(entry)) << c.what << ", from a snapshot";
    }
}

// One snapshot serves the sections of many titles and holds what the file held when it was taken;
// a snapshot taken after a change sees it.
TEST_F(TitleListItemTest, ASnapshotServesManyTitlesWithTheFileAsItWas)
{
    WritePrivateProfileString("@A1", "Sound", "1", ini.c_str());
    WritePrivateProfileString("@B2", "Sound", "2", ini.c_str());
    WritePrivateProfileString("@B2", "TitleExt", "QV6", ini.c_str());
    const TitleIniSnapshot before(ini.c_str());
    // Changes the file after the snapshot was taken; the loop below must still find 1 for A1.
    WritePrivateProfileString("@A1", "Sound", "5", ini.c_str());
    const struct {
        const char* code;
        int32_t sound;
        // The title without a section, C3, gets its defaults, and reading it still returns true.
        const char* extension;
    } expected[] = {{"A1", 1, ""}, {"B2", 2, "QV6"}, {"C3", -1, ""}};
    for (const auto& e : expected) {
        CTitleListItem entry;
        entry.SetTitleCode(e.code);
        EXPECT_TRUE(entry.ReadFromIni(before));
        EXPECT_EQ(entry.Sound, e.sound) << e.code;
        EXPECT_STREQ(entry.TitleExt, e.extension) << e.code;
    }
    CTitleListItem changed;
    changed.SetTitleCode("A1");
    // A new snapshot is needed to see the change.
    changed.ReadFromIni(TitleIniSnapshot(ini.c_str()));
    EXPECT_EQ(changed.Sound, 5);
    // A snapshot of no file gives every entry its defaults, as reading the missing file does.
    const TitleIniSnapshot missing((folder / "none.ini").c_str());
    changed.ReadFromIni(missing);
    EXPECT_EQ(changed.Sound, -1);
    EXPECT_EQ(changed.SoundVersion, 401);
}

TEST_F(TitleListItemTest, UnsafeCodesNeitherReadNorWriteTheIniFile)
{
    WritePrivateProfileString("@A", "Sound", "1", ini.c_str());
    const std::string before = IniText();
    // A code becomes part of a section name, where "]" would end the header early and a line break
    // would start a new line. Such codes are passed over: both calls return true, nothing is
    // written, and the facts fall back to their defaults.
    for (const char* code : {"", "..", "A/B", "A\\B", "A]B", "A\r\nB", "C:X", "A\tB", "."}) {
        CTitleListItem entry;
        entry.SetTitleCode(code);
        entry.Sound = 1;
        EXPECT_TRUE(entry.WriteToIni(ini.c_str()));
        EXPECT_TRUE(entry.ReadFromIni(ini.c_str()));
        EXPECT_EQ(entry.Sound, -1) << code;
        // Set again so that the -1 below comes from the second read and not from the first.
        entry.Sound = 1;
        EXPECT_TRUE(entry.ReadFromIni(TitleIniSnapshot(ini.c_str())));
        EXPECT_EQ(entry.Sound, -1) << code << ", from a snapshot";
    }
    // The file must be the same byte for byte, including the section of title A.
    EXPECT_EQ(IniText(), before);
}

TEST(TitleListItem, LanguagePrefix)
{
    struct Case {
        const char* code;
        const char* prefix;
    };
    // The prefix is made of the leading letters, three at most: "FR1A" stops at the digit and
    // gives "FR", "GERMAN" is cut to "GER".
    for (const Case& c :
         {Case{"FRE01", "FRE"}, Case{"FR1A", "FR"}, Case{"EN", "EN"}, Case{"", ""}, Case{"GERMAN", "GER"}}) {
        CTitleListItem entry;
        entry.SetTitleCode(c.code);
        EXPECT_STREQ(entry.GetLanguagePrefix(), c.prefix) << c.code;
    }
}

TEST(TitleListItem, MarksSetOnlyUndeterminedFacts)
{
    CTitleListItem entry;
    // Zero is a determined value, so finding a sound later must not turn it into 1.
    entry.Sound = 0;
    entry.MarkSoundFound(true);
    EXPECT_EQ(entry.Sound, 0);
    // Not finding a video settles nothing; the fact stays at -1 and a later find can still set it.
    entry.MarkVideoFound(false);
    EXPECT_EQ(entry.VideoType, -1);
    entry.MarkVideoFound(true);
    EXPECT_EQ(entry.VideoType, 1);
    entry.MarkConPracFound(true);
    EXPECT_EQ(entry.HasConPrac, 1);
}

TEST(TitleListItem, CopyTakesEveryField)
{
    CTitleListItem entry;
    entry.SetTitleCode("FRE01");
    entry.mName = UnicodeString(u"Name");
    entry.mPath = "/titles/FRE01.QV6";
    entry.HasSty = true;
    entry.size = 5;
    CTitleListItem copy;
    copy = entry;
    // Changing the source afterwards shows that the copy has a name of its own.
    entry.mName = UnicodeString(u"Changed");
    EXPECT_STREQ(copy.mTitleCode, "FRE01");
    EXPECT_EQ(Narrow(copy.mName), "Name");
    EXPECT_EQ(copy.mPath, "/titles/FRE01.QV6");
    EXPECT_TRUE(copy.HasSty);
    EXPECT_EQ(copy.size, 5);
    // The reference leads to the same object, so the next line assigns copy to itself. An
    // assignment that released the name before copying it would lose it here.
    const CTitleListItem& self = copy;
    copy = self;
    EXPECT_EQ(Narrow(copy.mName), "Name");
}

}  // namespace
