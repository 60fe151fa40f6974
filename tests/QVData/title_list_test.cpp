#include "QVData/CTitleListItem.h"
#include "QVData/TitleList.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kSpanish = 2;
constexpr int kEnglish = 3;
constexpr int kFrench = 4;

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::string Narrow(const UnicodeString& text)
{
    std::string narrow;
    for (uint32_t i = 0; i < text.GetLength(); ++i)
        narrow += static_cast<char>(text.GetAt(i));
    return narrow;
}

CTitleListItem* Entry(const std::string& name, int group, int target, const std::string& code = "T")
{
    auto* entry = new CTitleListItem;
    entry->mName = UnicodeString(Widen(name).c_str());
    entry->mGroupKey = group;
    entry->mTargetKey = target;
    entry->SetTitleCode(code);
    return entry;
}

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
    EXPECT_EQ(Codes(list), (std::vector<std::string>{"GROUP3", "EMPTY", "NINE", "TEN", "SPANISH", "LATE"}));
}

TEST(TitleListTest, TargetLanguagesCompareByDisplayName)
{
    TitleList list;
    CTitleListItem* spanish = Entry("A", 7, kSpanish);
    CTitleListItem* english = Entry("B", 7, kEnglish);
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
    for (CTitleListItem* e : {spanish, english, lateSpanish, lateEnglish, early})
        delete e;
}

TEST(TitleListTest, EqualEntriesNeverCompareEqual)
{
    TitleList list;
    list.InsertSorted(Entry("Same", 1, kEnglish, "OLD"));
    CTitleListItem* same = Entry("Same", 1, kEnglish, "NEW");
    EXPECT_EQ(list.Compare(same, list.Get('F')), -1);
    list.InsertSorted(same);
    EXPECT_EQ(Codes(list), (std::vector<std::string>{"NEW", "OLD"}));
}

class TitleListItemTest : public ::testing::Test {
protected:
    testsupport::TempFolder folder;
    std::string ini = folder / "MRDT.ini";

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
    entry.SoundVersion = 0;
    entry.HasSty = true;
    entry.TitleExt[0] = 'X';
    WritePrivateProfileString("@FRE01", nullptr, nullptr, ini.c_str());
    WritePrivateProfileString("@FRE01", "Other", "1", ini.c_str());
    EXPECT_TRUE(entry.ReadFromIni(ini.c_str()));
    for (int32_t value : {entry.TitleLanguage, entry.TargetLanguage, entry.Sound, entry.VideoType, entry.HasConPrac,
                          entry.TitleType, entry.TitleVersion})
        EXPECT_EQ(value, -1);
    EXPECT_EQ(entry.SoundVersion, 401);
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
        const std::size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found;
    }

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
    EXPECT_STREQ(entry.TitleExt, "ABC");
    EXPECT_STREQ(entry.SoundFormat, "12345678901");
    EXPECT_EQ(entry.time_create, 12);
    EXPECT_EQ(entry.size, -7);
}

TEST_F(TitleListItemTest, UnsafeCodesNeitherReadNorWriteTheIniFile)
{
    WritePrivateProfileString("@A", "Sound", "1", ini.c_str());
    const std::string before = IniText();
    for (const char* code : {"", "..", "A/B", "A\\B", "A]B", "A\r\nB", "C:X", "A\tB", "."}) {
        CTitleListItem entry;
        entry.SetTitleCode(code);
        entry.Sound = 1;
        EXPECT_TRUE(entry.WriteToIni(ini.c_str()));
        EXPECT_TRUE(entry.ReadFromIni(ini.c_str()));
        EXPECT_EQ(entry.Sound, -1) << code;
    }
    EXPECT_EQ(IniText(), before);
}

TEST(TitleListItem, LanguagePrefix)
{
    struct Case {
        const char* code;
        const char* prefix;
    };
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
    entry.Sound = 0;
    entry.MarkSoundFound(true);
    EXPECT_EQ(entry.Sound, 0);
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
    entry.mName = UnicodeString(u"Changed");
    EXPECT_STREQ(copy.mTitleCode, "FRE01");
    EXPECT_EQ(Narrow(copy.mName), "Name");
    EXPECT_EQ(copy.mPath, "/titles/FRE01.QV6");
    EXPECT_TRUE(copy.HasSty);
    EXPECT_EQ(copy.size, 5);
    const CTitleListItem& self = copy;
    copy = self;
    EXPECT_EQ(Narrow(copy.mName), "Name");
}

}  // namespace
