#include "foundation/DefaultConversionList.h"
#include "foundation/ScriptCharMap.h"
#include "foundation/ScriptTable.h"
#include "foundation/UnicodeString.h"
#include "platform/font/FaceSubstitution.h"
#include "platform/font/FontProvider.h"
#include "platform/font/Fonts.h"
#include "platform/font/fake/FakeFontProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kScriptFaces[] = {"QVCyrillic2",    "QV Naskh2",    "WL ArabicNaskhV", "QVFarsi",  "RamahMod",
                                    "QVTurkish",      "QVAsian2",     "QVEastEurope3",   "QVBaltic", "QVExtendedLatin2",
                                    "QVAfricanLatin", "Arial LatArm", "VI Times (QV)",   "Olympus",  "QVCentralEurope"};

// A fake provider with every face of the script table, and the global list built on it.
class ConversionList : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake.AddFace("Arial", {ANSI_CHARSET, EASTEUROPE_CHARSET});
        for (const char* face : kScriptFaces)
            fake.AddFace(face, {ANSI_CHARSET});
        fake.AddFace("WL ArabicNaskhV", {SYMBOL_CHARSET});
        fake.AddFace("System", {ANSI_CHARSET});
        fake.AddFace("Times New Roman", {ANSI_CHARSET, EASTEUROPE_CHARSET});
        fake.SetDefaultFace("System");
        platform::SetFontProvider(&fake);
        platform::SetScreenPixelsPerInch(96);
        DestroyDefaultConversionList();
    }
    void TearDown() override
    {
        DestroyDefaultConversionList();
        platform::SetFontProvider(nullptr);
    }

    DefaultConversionList& Build(uint32_t mask = kAllScripts)
    {
        DefaultConversionList* list = DefaultConversionList::InitializeList(10, mask, 0);
        EXPECT_NE(list, nullptr);
        return *list;
    }

    // The entries of a script, in list order.
    static std::vector<ScriptConversion*> EntriesOf(const DefaultConversionList& list, uint32_t flag)
    {
        std::vector<ScriptConversion*> entries;
        for (size_t i = 0; i < list.GetEntryCount(); ++i) {
            if (list.GetEntry(i)->GetScriptFlag() == flag)
                entries.push_back(list.GetEntry(i));
        }
        return entries;
    }

    FakeFontProvider fake;
};

UnicodeString Text(const char16_t* text) { return UnicodeString(text); }

TEST(ScriptTable, RowsAndLanguageLists)
{
    const auto rows = GetScriptTable();
    ASSERT_EQ(rows.size(), 18u);
    uint32_t flags = 0;
    int descriptors = 0;
    for (const ScriptRow& row : rows) {
        EXPECT_EQ(flags & row.flag, 0u) << row.name;  // one bit per script
        flags |= row.flag;
        descriptors += row.descriptorCount;
    }
    EXPECT_EQ(flags, 0x19FFBFu);
    EXPECT_EQ(descriptors, 21);
    int roman = 0;
    for (const int* id = GetRomanLanguageList(); *id != -1; ++id)
        ++roman;
    EXPECT_EQ(roman, 112);
    int romanRow = 0;
    for (const int* id = rows[0].descriptors[0].languages; *id != -1; ++id)
        ++romanRow;
    EXPECT_EQ(romanRow, 74);
    EXPECT_TRUE(ListHasLanguagePair(rows[0].descriptors[0].languagePairs, 17, 3));
    EXPECT_FALSE(ListHasLanguagePair(rows[0].descriptors[0].languagePairs, 3, 17));
    EXPECT_TRUE(ListHasLanguagePair(rows[3].descriptors[0].languagePairs, 1, 3));
    EXPECT_STREQ(rows[6].name, "Hebrew");
    EXPECT_EQ(rows[6].descriptors[0].thirdByte, 1);
    EXPECT_EQ(rows[5].flag, 0x100000u);
}

TEST_F(ConversionList, EveryScriptGetsItsEntriesAndTheFirstIsSelected)
{
    DefaultConversionList& list = Build();
    ASSERT_EQ(list.GetEntryCount(), 21u);
    uint32_t selected = 0;
    uint32_t previousFlag = 0;
    for (size_t i = 0; i < list.GetEntryCount(); ++i) {
        ScriptConversion* entry = list.GetEntry(i);
        EXPECT_EQ(entry->GetNumber(), i);
        EXPECT_FALSE(entry->IsFallback());
        const bool firstOfScript = entry->GetScriptFlag() != previousFlag;
        EXPECT_EQ(entry->IsSelected(), firstOfScript) << entry->GetScriptName();
        if (entry->IsSelected())
            selected |= 1u << i;
        previousFlag = entry->GetScriptFlag();
    }
    EXPECT_EQ(list.GetSelectedSet(), selected);
    EXPECT_EQ(list.GetAllScriptFlags(), 0x19FFBFu);

    const auto polish = EntriesOf(list, kScriptPolish);
    ASSERT_EQ(polish.size(), 2u);
    EXPECT_EQ(polish[0]->GetScriptFont().GetFace(), "Arial");
    EXPECT_EQ(polish[0]->GetScriptFont().GetLogFont().lfCharSet, EASTEUROPE_CHARSET);
    EXPECT_EQ(polish[1]->GetScriptFont().GetFace(), "QVCentralEurope");
    EXPECT_EQ(polish[0]->GetConverterSet().GetConverter()->GetEncoding(), 15);
    EXPECT_EQ(polish[0]->GetDirection(), 2);
    EXPECT_EQ(EntriesOf(list, kScriptHebrew)[0]->GetDirection(), 1);
    EXPECT_EQ(EntriesOf(list, kScriptRussian)[0]->GetCurrentLanguage(), 1);
    // The Roman entry has cp437 as its alternative; the Russian one the Latin-Cyrillic encoding.
    ScriptConversion* roman = EntriesOf(list, kScriptRoman)[0];
    EXPECT_EQ(roman->GetConverterSet().GetAlternative()->GetEncoding(), 1);
    EXPECT_EQ(EntriesOf(list, kScriptRussian)[0]->GetConverterSet().GetAlternative()->GetEncoding(), 2);
    EXPECT_EQ(EntriesOf(list, kScriptHebrew)[0]->GetConverterSet().GetAlternative(), nullptr);
    roman->GetConverterSet().SetMode(2);
    EXPECT_EQ(roman->GetConverterSet().GetActive()->GetEncoding(), 1);
    EXPECT_EQ(roman->GetConverterSet().GetGlyphClasses()->GetNoBreakSpaceCode(), 0xA0);
}

TEST_F(ConversionList, MissingFontsLeaveOutEntriesOrFallBackToTheSystemFont)
{
    fake.RemoveFace("QVCentralEurope");
    {
        DefaultConversionList& list = Build();
        const auto polish = EntriesOf(list, kScriptPolish);
        ASSERT_EQ(polish.size(), 1u);
        EXPECT_EQ(polish[0]->GetScriptFont().GetFace(), "Arial");
        EXPECT_EQ(polish[0]->GetScriptFont().GetLogFont().lfCharSet, EASTEUROPE_CHARSET);
        EXPECT_TRUE(polish[0]->IsSelected());
        EXPECT_FALSE(polish[0]->IsFallback());
    }
    DestroyDefaultConversionList();
    // Arial without its East European character set does not count either.
    fake.AddFace("Arial", {ANSI_CHARSET});
    DefaultConversionList& list = Build();
    const auto polish = EntriesOf(list, kScriptPolish);
    ASSERT_EQ(polish.size(), 1u);
    EXPECT_TRUE(polish[0]->IsFallback());
    EXPECT_TRUE(polish[0]->IsSelected());
    EXPECT_EQ(polish[0]->GetScriptFont().GetFace(), "System");
    EXPECT_EQ(polish[0]->GetScriptFont().GetLogFont().lfHeight, -13);
    EXPECT_EQ(polish[0]->GetConverterSet().GetConverter()->GetEncoding(), 15);
    // Entries keep their running numbers in list order.
    for (size_t i = 0; i < list.GetEntryCount(); ++i)
        EXPECT_EQ(list.GetEntry(i)->GetNumber(), i);
}

TEST_F(ConversionList, AFaceReportingAnotherNameIsNotAvailable)
{
    // Listed, but the font made from it is drawn by another face.
    fake.AddSubstitute("QVTurkish", "Some Other Face");
    DefaultConversionList& list = Build();
    const auto turkish = EntriesOf(list, 0x20);
    ASSERT_EQ(turkish.size(), 1u);
    EXPECT_TRUE(turkish[0]->IsFallback());
    // A face present under a longer name is listed, but the font does not report the wanted face.
    LOGFONT lf;
    lf.lfHeight = -13;
    SetLogFontFace(lf, "QVCyrillic");
    EXPECT_FALSE(ScriptFont::IsFaceAvailable(lf));
    SetLogFontFace(lf, "QVCyrillic2");
    EXPECT_TRUE(ScriptFont::IsFaceAvailable(lf));
    lf.lfCharSet = GREEK_CHARSET;
    EXPECT_FALSE(ScriptFont::IsFaceAvailable(lf));
}

TEST_F(ConversionList, ScriptMaskLimitsTheRows)
{
    DefaultConversionList& list = Build(kScriptRoman | kScriptRussian);
    ASSERT_EQ(list.GetEntryCount(), 2u);
    EXPECT_EQ(list.GetAllScriptFlags(), kScriptRoman | kScriptRussian);
    // Made once: a second call keeps the list.
    EXPECT_EQ(DefaultConversionList::InitializeList(12, kAllScripts, 0), &list);
    EXPECT_EQ(GetDefaultConversionList(), &list);
}

TEST_F(ConversionList, LanguagesFindTheirConversions)
{
    Build();
    ScriptConversion* polish = FindConversionByLanguage(32);
    ASSERT_NE(polish, nullptr);
    EXPECT_EQ(polish->GetScriptFlag(), kScriptPolish);
    EXPECT_TRUE(polish->IsSelected());
    ScriptConversion* english = FindConversionByLanguage(3);
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->GetScriptFlag(), kScriptRoman);
    EXPECT_EQ(FindConversionByLanguage(999), nullptr);
    EXPECT_EQ(FindConversionByLanguage(135)->GetScriptFlag(), kScriptFarsi);
    EXPECT_EQ(FindConversionByLanguagePair(16, 3)->GetScriptFlag(), kScriptPortuguese);
    EXPECT_EQ(FindConversionByLanguagePair(1, 3)->GetScriptFlag(), kScriptRussian);
    EXPECT_EQ(FindConversionByLanguagePair(3, 1), nullptr);
    EXPECT_EQ(FindConversionByScript(kScriptHebrew)->GetScriptName(), "Hebrew");
    EXPECT_EQ(FindConversionByScript(0x40), nullptr);

    // The Roman entry serves the Roman list, which holds Polish; the Polish entries serve it too.
    EXPECT_EQ(SetConversionLanguage(32), 3);
    EXPECT_EQ(FindConversionByScript(kScriptRoman)->GetCurrentLanguage(), 32);
    EXPECT_EQ(FindConversionByScript(kScriptRussian)->GetCurrentLanguage(), 1);
    EXPECT_EQ(SetConversionLanguage(999), 0);

    UnicodeString out;
    ConvertEnglishTextToUnicode("caf\xE9\r\nx", out);
    EXPECT_EQ(std::u16string(out.GetData(), out.GetLength()), u"caf\u00E9\u2029x");
    ConvertLanguageTextToUnicode("abc", out, 999);
    EXPECT_TRUE(out.IsEmpty());
    std::unique_ptr<char[]> bytes = english->UnicodeToBytes(Text(u"H\u2029I"));
    EXPECT_STREQ(bytes.get(), "H\r\nI");
    EXPECT_TRUE(english->CanShowCharacter(0x2026));
    EXPECT_FALSE(FindConversionByScript(kScriptRussian)->CanShowCharacter(0x2026) &&
                 FindConversionByScript(kScriptHebrew)->CanShowCharacter(0x0416));
}

TEST_F(ConversionList, SelectingAnEntryClearsTheOthersOfItsScript)
{
    DefaultConversionList& list = Build();
    const auto polish = EntriesOf(list, kScriptPolish);
    const auto eastEurope = EntriesOf(list, 0x100);
    list.SelectConversion(polish[1]);
    EXPECT_FALSE(polish[0]->IsSelected());
    EXPECT_TRUE(polish[1]->IsSelected());
    EXPECT_TRUE(eastEurope[0]->IsSelected());  // other scripts keep their selection
    EXPECT_EQ(FindConversionByScript(kScriptPolish), polish[1]);
    EXPECT_TRUE(list.GetSelectedSet() & (1u << polish[1]->GetNumber()));
    EXPECT_FALSE(list.GetSelectedSet() & (1u << polish[0]->GetNumber()));
    EXPECT_EQ(list.FindByConversionId(polish[0]->GetNumber()), polish[0]);
    EXPECT_EQ(list.FindByConversionId(polish[1]->GetConversionId()), polish[1]);
    EXPECT_EQ(list.FindByConversionId(500), nullptr);
}

TEST_F(ConversionList, PointSizesStayWithinSixAndSeventyTwo)
{
    DefaultConversionList& list = Build();
    ScriptConversion* roman = FindConversionByScript(kScriptRoman);
    EXPECT_EQ(roman->GetScriptFont().GetMaxHeight(), 13);  // 10 points at 96 pixels per inch
    EXPECT_EQ(roman->GetScriptFont().GetMaxAscent(), 11);
    EXPECT_EQ(roman->GetScriptFont().GetAveCharWidth(), 6);
    list.SetPointSize(4, kAllScripts, nullptr);
    EXPECT_EQ(list.GetPointSize(), 6);
    EXPECT_EQ(roman->GetScriptFont().GetPointSize(), 6);
    EXPECT_EQ(roman->GetScriptFont().GetLogFont().lfHeight, -8);
    EXPECT_EQ(roman->GetScriptFont().GetMaxHeight(), 8);
    list.SetPointSize(100, kScriptRoman, nullptr);
    EXPECT_EQ(list.GetPointSize(), 72);
    EXPECT_EQ(roman->GetScriptFont().GetLogFont().lfHeight, -96);
    EXPECT_EQ(FindConversionByScript(kScriptRussian)->GetScriptFont().GetPointSize(), 6);  // outside the mask
    // The font is made again at the new size.
    TEXTMETRIC tm;
    ASSERT_TRUE(platform::GetFontTextMetrics(roman->GetScriptFont().GetFont(), &tm));
    EXPECT_EQ(tm.tmHeight, 96);
}

TEST_F(ConversionList, KeyCapFontsFollowTheKeyCapHeight)
{
    DefaultConversionList& list = Build();
    ScriptFont& font = FindConversionByScript(kScriptHebrew)->GetScriptFont();
    list.SetFontOption(-20, kScriptHebrew);
    EXPECT_EQ(font.GetKeyCapHeight(), -20);
    TEXTMETRIC tm;
    ASSERT_TRUE(platform::GetFontTextMetrics(font.GetKeyCapFont(false), &tm));
    EXPECT_EQ(tm.tmHeight, 20);
    ASSERT_TRUE(platform::GetFontTextMetrics(font.GetKeyCapFont(true), &tm));
    EXPECT_EQ(tm.tmHeight, 40);
    EXPECT_EQ(FindConversionByScript(kScriptRoman)->GetScriptFont().GetKeyCapHeight(), -13);
}

TEST_F(ConversionList, ScriptFontsDrawWithTheirEncodingsCodeMap)
{
    Build();
    HFONT hebrew = FindConversionByScript(kScriptHebrew)->GetScriptFont().GetFont();
    ASSERT_TRUE(hebrew);
    EXPECT_EQ(platform::FontCharactersOfCode(hebrew, 191), u"\u05B9");  // the holam for a lamed
    HFONT greek = FindConversionByScript(0x10000)->GetScriptFont().GetFont();
    EXPECT_EQ(platform::FontCharactersOfCode(greek, 0xE1), u"\u03B1");  // code page 1253 on an ANSI face
    HFONT roman = FindConversionByScript(kScriptRoman)->GetScriptFont().GetFont();
    EXPECT_EQ(platform::FontCharactersOfCode(roman, 0xE9), u"\u00E9");
    EXPECT_EQ(platform::FontCharactersOfCode(roman, 258), u"");  // the placeholder draws nothing
}

TEST_F(ConversionList, TheAllEntriesSetHoldsOneBitPerEntry)
{
    DefaultConversionList& list = Build();
    const ScriptCharMap* map = GetScriptCharMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetAllEntriesSet(), (1u << list.GetEntryCount()) - 1);
    EXPECT_EQ(map->GetAllEntriesSet() & (1u << list.GetEntryCount()), 0u);
    // Every bit of it names an entry that exists.
    for (uint32_t bit = 0; bit < 32; ++bit) {
        if (!(map->GetAllEntriesSet() & (1u << bit)))
            continue;
        EXPECT_NE(list.GetEntry(bit), nullptr) << bit;
    }
    // An unmapped unit gets the all-entries set with the unmapped bit, and nothing more.
    std::vector<uint32_t> sets;
    EXPECT_FALSE(map->MapString(Text(u"a\u4E00"), sets));
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[1], map->GetAllEntriesSet() | ScriptCharMap::kUnmapped);
    EXPECT_EQ(list.ScriptFlagsFromIndexSet(map->GetAllEntriesSet()), list.GetAllScriptFlags());

    // With fewer entries the set is smaller.
    DestroyDefaultConversionList();
    Build(kScriptRoman | kScriptRussian | kScriptHebrew);
    EXPECT_EQ(GetScriptCharMap()->GetAllEntriesSet(), 0x7u);
}

// The map reads the sequences of the list's converters: it keeps them alive after the list is
// gone.
TEST_F(ConversionList, ACharMapOutlivesTheListItWasMadeFrom)
{
    auto list = std::make_unique<DefaultConversionList>();
    list->Build(10, kScriptRoman | kScriptRussian, 0);
    const ScriptCharMap map(*list);
    const uint32_t roman = 1u << list->FindSelectedByScript(kScriptRoman)->GetNumber();
    const uint32_t russian = 1u << list->FindSelectedByScript(kScriptRussian)->GetNumber();
    list.reset();

    std::vector<uint32_t> sets;
    ASSERT_TRUE(map.MapString(Text(u"a\u0416"), sets));
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_TRUE(sets[0] & roman);
    EXPECT_EQ(sets[1] & (roman | russian), russian);
    EXPECT_EQ(map.MapFirst(Text(u"\u4E00")), ScriptCharMap::kUnmapped);
    // The last page holds only the end marker U+FFFF, which every entry has.
    EXPECT_EQ(map.MapFirst(Text(u"\uFFFF")), map.GetAllEntriesSet());
    EXPECT_EQ(map.MapFirst(Text(u"\uFFFE")), ScriptCharMap::kUnmapped);
}

TEST_F(ConversionList, CharMapFindsTheEntriesThatCanDrawAText)
{
    DefaultConversionList& list = Build();
    const ScriptCharMap& map = *GetScriptCharMap();
    const uint32_t roman = 1u << FindConversionByScript(kScriptRoman)->GetNumber();
    const uint32_t russian = 1u << FindConversionByScript(kScriptRussian)->GetNumber();
    const uint32_t hebrew = 1u << FindConversionByScript(kScriptHebrew)->GetNumber();

    std::vector<uint32_t> sets;
    // Latin and Cyrillic letters: no entry encodes both.
    EXPECT_EQ(map.FindCommonScripts(Text(u"ab\u0416"), sets, list.GetSelectedSet()), 2);
    // Latin letters and digits: the common set holds Roman, not Russian.
    ASSERT_EQ(map.FindCommonScripts(Text(u"ab12"), sets, list.GetSelectedSet()), 1);
    EXPECT_TRUE(sets[0] & roman);
    EXPECT_FALSE(sets[0] & russian);
    // A character no table has.
    EXPECT_EQ(map.FindCommonScripts(Text(u"a\u4E00"), sets, list.GetSelectedSet()), 0);
    // A character that only an entry not selected can draw.
    EXPECT_EQ(map.FindCommonScripts(Text(u"\u05D0"), sets, list.GetSelectedSet() & ~hebrew), 0);

    // The longest sequence covers all its units with one set.
    ASSERT_TRUE(map.MapString(Text(u"\u05E9\u05BC\u05C2x"), sets));
    EXPECT_EQ(sets[0], sets[1]);
    EXPECT_EQ(sets[1], sets[2]);
    EXPECT_EQ(sets[0], hebrew);
    EXPECT_NE(sets[3] & roman, 0u);

    // Runs: Latin, then Cyrillic.
    ASSERT_TRUE(map.MapString(Text(u"ab \u0416\u0416"), sets));
    size_t index = 0;
    const uint32_t first = ScriptCharMap::ExtendCommonScriptRun(sets, index);
    EXPECT_EQ(index, 3u);  // the space joins the Latin run
    EXPECT_TRUE(first & roman);
    const uint32_t second = ScriptCharMap::ExtendCommonScriptRun(sets, index);
    EXPECT_EQ(index, 5u);
    EXPECT_EQ(second, russian);
    EXPECT_EQ(ScriptCharMap::ExtendCommonScriptRun(sets, index), 0u);

    // The longest sequence is found even past longer ones that do not fit: "a" with a tilde sorts
    // after "a" with circumflex and grave, yet it is one sequence, which only the Latin font
    // encodings have (code page 1252 has no spelling with a combining mark).
    const uint32_t vietnamese = 1u << FindConversionByScript(0x4000)->GetNumber();
    ASSERT_TRUE(map.MapString(Text(u"a\u0303"), sets));
    EXPECT_EQ(sets[0], sets[1]);
    EXPECT_TRUE(sets[0] & vietnamese);
    EXPECT_FALSE(sets[0] & roman);
    EXPECT_EQ(map.MapFirst(Text(u"a\u0303")), sets[0]);
    // A sequence that does not match the text is never the answer.
    ASSERT_TRUE(map.MapString(Text(u"a\u0302"), sets));
    EXPECT_TRUE(sets[0] & vietnamese);

    EXPECT_EQ(map.MapFirst(Text(u"\u4E00")), ScriptCharMap::kUnmapped);
    EXPECT_EQ(map.MapFirst(Text(u"\u0416a")), russian);
    EXPECT_EQ(map.MapFirst(Text(u"\uFFFF")), map.GetAllEntriesSet());
}

// The map's set of every sequence that some table has holds exactly the entries whose converter
// encodes it, also where entries share a table (one encoding) or a table has a sequence twice;
// single units no table has are unmapped, and U+FFFF ends every scan with the all-entries set.
TEST_F(ConversionList, CharMapSetsAreTheEntriesThatEncodeEachSequence)
{
    DefaultConversionList& list = Build();
    const ScriptCharMap& map = *GetScriptCharMap();
    ASSERT_LE(list.GetEntryCount(), 32u);
    auto encoders = [&list](const char16_t* units, uint32_t count) {
        uint32_t set = 0;
        for (size_t i = 0; i < list.GetEntryCount(); ++i) {
            if (list.GetEntry(i)->GetConverterSet().GetConverter()->CanEncode(units, count))
                set |= 1u << i;
        }
        return set;
    };
    for (char16_t unit = 0; unit < 0xFFFF; ++unit) {
        const uint32_t expected = encoders(&unit, 1);
        ASSERT_EQ(map.MapFirst(UnicodeString(unit, 1)), expected ? expected : ScriptCharMap::kUnmapped) << int{unit};
    }
    EXPECT_EQ(map.MapFirst(Text(u"\uFFFF")), map.GetAllEntriesSet());

    size_t longer = 0;
    for (size_t i = 0; i < list.GetEntryCount(); ++i) {
        for (const CharMapEntry* entry :
             list.GetEntry(i)->GetConverterSet().GetConverter()->GetTable().GetUnicodeIndex()) {
            const UnicodeSequence& sequence = entry->unicode;
            if (sequence.GetLength() < 2)
                continue;
            ++longer;
            const UnicodeString text(sequence.GetData(), static_cast<int>(sequence.GetLength()));
            ASSERT_EQ(map.MapFirst(text), encoders(sequence.GetData(), sequence.GetLength())) << i;
        }
    }
    EXPECT_GT(longer, 0u);
}

TEST_F(ConversionList, ScriptFlagsOfTheStartOfAText)
{
    Build();
    EXPECT_EQ(GetScriptFlagsOfText(Text(u"\u4E00abc")), 0u);
    EXPECT_EQ(GetScriptFlagsOfText(Text(u"\u0416a")), kScriptRussian);
    EXPECT_EQ(GetScriptFlagsOfText(Text(u"\u05D0")), kScriptHebrew);
    EXPECT_EQ(GetScriptFlagsOfText(Text(u"\u0644")), kScriptArabic | kScriptFarsi);
    const uint32_t latin = GetScriptFlagsOfText(Text(u"a"));
    EXPECT_TRUE(latin & kScriptRoman);
    EXPECT_TRUE(latin & kScriptPolish);
    EXPECT_FALSE(latin & kScriptRussian);
    EXPECT_FALSE(latin & kScriptArabic);
    EXPECT_EQ(GetScriptFlagsOfText(Text(u"")), 0u);
}

TEST_F(ConversionList, FindingAConversionForACharacter)
{
    DefaultConversionList& list = Build();
    ScriptConversion* roman = FindConversionByScript(kScriptRoman);
    ScriptConversion* russian = FindConversionByScript(kScriptRussian);
    EXPECT_EQ(list.FindConversionForCharacter(u'a', roman), roman);
    EXPECT_EQ(list.FindConversionForCharacter(0x0416, roman), russian);
    EXPECT_EQ(list.FindConversionForCharacter(0x2029, russian), russian);
    EXPECT_EQ(list.FindConversionForCharacter(0x4E00, roman), nullptr);
    // The Latin letter the Russian entry cannot write goes to the first selected entry that can.
    EXPECT_EQ(list.FindConversionForCharacter(u'a', russian), roman);

    // Never the Portuguese entry, even when it comes first.
    DestroyDefaultConversionList();
    DefaultConversionList& noRoman = Build(kAllScripts & ~kScriptRoman);
    ScriptConversion* found = noRoman.FindConversionForCharacter(u'a', FindConversionByScript(kScriptRussian));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetScriptFlag(), kScriptPolish);
    EXPECT_EQ(noRoman.FindConversionForCharacter(0x2029, nullptr)->GetScriptFlag(), kScriptPolish);
}

TEST_F(ConversionList, ChoosingAConversion)
{
    DefaultConversionList& list = Build();
    ScriptConversion* roman = FindConversionByScript(kScriptRoman);
    ScriptConversion* russian = FindConversionByScript(kScriptRussian);
    ScriptConversion* hebrew = FindConversionByScript(kScriptHebrew);
    struct Case {
        ScriptConversion* current;
        ScriptConversion* preferred;
        uint32_t mask, second;
        ScriptConversion* expected;
    } cases[] = {
        {roman, russian, kScriptRussian, 0, russian},                             // the preferred one in the mask
        {roman, russian, kScriptRoman, kScriptRoman, roman},                      // preferred outside: by mask
        {roman, nullptr, kScriptRoman | kScriptHebrew, 0, roman},                 // no preferred: the current
        {russian, nullptr, kScriptRoman | kScriptHebrew, kScriptHebrew, hebrew},  // both masks
        {russian, nullptr, kScriptRoman | kScriptHebrew, 0x40, roman},            // nothing in both: the mask
        {nullptr, nullptr, 0x40, 0, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.ChooseConversion(c.current, c.preferred, c.mask, c.second), c.expected);
}

TEST_F(ConversionList, MergedLogFontOfTheSelectedEntries)
{
    DefaultConversionList& list = Build();
    LOGFONT out;
    list.GetMergedLogFont(out, kScriptRoman);
    EXPECT_EQ(LogFontFace(out), "Arial");
    EXPECT_EQ(out.lfHeight, -13);
    EXPECT_EQ(out.lfQuality, PROOF_QUALITY);
    EXPECT_EQ(out.lfPitchAndFamily, VARIABLE_PITCH | FF_ROMAN);
    for (uint32_t mask : {kScriptRoman | kScriptRussian, kScriptRoman | kScriptRussian | kScriptHebrew}) {
        list.GetMergedLogFont(out, mask);
        EXPECT_EQ(LogFontFace(out), "");
        EXPECT_EQ(out.lfCharSet, 0);
        EXPECT_EQ(out.lfPitchAndFamily, 0);
        EXPECT_EQ(out.lfHeight, -13);
    }
    list.GetMergedLogFont(out, 0x40);
    EXPECT_TRUE(out == LOGFONT{});
}

TEST_F(ConversionList, ApplyingALogFontChangesReplaceableFacesAndSizes)
{
    DefaultConversionList& list = Build();
    LOGFONT request;
    request.lfHeight = 120;  // 12 points, in tenths
    request.lfWeight = FW_BOLD;
    SetLogFontFace(request, "Times New Roman");
    list.ApplyLogFont(request, kAllScripts, nullptr);
    EXPECT_EQ(list.GetPointSize(), 12);
    ScriptConversion* roman = FindConversionByScript(kScriptRoman);
    EXPECT_EQ(roman->GetScriptFont().GetFace(), "Times New Roman");
    EXPECT_EQ(roman->GetScriptFont().GetLogFont().lfHeight, -16);
    EXPECT_EQ(roman->GetScriptFont().GetLogFont().lfWeight, FW_BOLD);
    const auto polish = EntriesOf(list, kScriptPolish);
    EXPECT_EQ(polish[0]->GetScriptFont().GetFace(), "Times New Roman");
    EXPECT_EQ(polish[0]->GetScriptFont().GetLogFont().lfCharSet, EASTEUROPE_CHARSET);
    EXPECT_TRUE(polish[0]->IsSelected());
    // A face that is not replaceable keeps its face and takes the size and style.
    ScriptFont& hebrew = FindConversionByScript(kScriptHebrew)->GetScriptFont();
    EXPECT_EQ(hebrew.GetFace(), "RamahMod");
    EXPECT_EQ(hebrew.GetLogFont().lfHeight, -16);
    EXPECT_EQ(hebrew.GetLogFont().lfWeight, FW_BOLD);

    // A fixed face (one that a script's own font has) selects that font, and the replaceable
    // entries keep their faces.
    SetLogFontFace(request, "QVCentralEurope");
    request.lfHeight = 100;
    list.ApplyLogFont(request, kScriptPolish | kScriptRoman, nullptr);
    EXPECT_TRUE(polish[1]->IsSelected());
    EXPECT_FALSE(polish[0]->IsSelected());
    EXPECT_EQ(polish[0]->GetScriptFont().GetFace(), "Times New Roman");
    EXPECT_EQ(roman->GetScriptFont().GetLogFont().lfHeight, -13);

    // A face nobody has: replaceable entries fall back to their own face at the new size, and the
    // first entry of each script that took the size is selected.
    SetLogFontFace(request, "No Such Face");
    request.lfHeight = 90;
    list.ApplyLogFont(request, kScriptPolish, nullptr);
    EXPECT_EQ(polish[0]->GetScriptFont().GetFace(), "Times New Roman");
    EXPECT_EQ(polish[0]->GetScriptFont().GetLogFont().lfHeight, -12);
    EXPECT_TRUE(polish[0]->IsSelected());
}

TEST_F(ConversionList, ARepeatedLogFontRequestIsSkippedOnlyWhileTheListIsUntouched)
{
    DefaultConversionList& list = Build();
    LOGFONT request;
    request.lfHeight = 120;
    SetLogFontFace(request, "Times New Roman");
    EXPECT_TRUE(list.ApplyLogFont(request, kAllScripts, nullptr));
    EXPECT_FALSE(list.ApplyLogFont(request, kAllScripts, nullptr));

    // Something else changed the selection or the size: the same request applies again and
    // gives what it gave the first time.
    const auto polish = EntriesOf(list, kScriptPolish);
    list.SelectConversion(polish[1]);
    EXPECT_TRUE(list.ApplyLogFont(request, kAllScripts, nullptr));
    EXPECT_TRUE(polish[0]->IsSelected());
    list.SetPointSize(14, kAllScripts, nullptr);
    EXPECT_TRUE(list.ApplyLogFont(request, kAllScripts, nullptr));
    EXPECT_EQ(list.GetPointSize(), 12);
    EXPECT_EQ(FindConversionByScript(kScriptRoman)->GetScriptFont().GetLogFont().lfHeight, -16);

    // Another mask, size or face is a new request.
    EXPECT_TRUE(list.ApplyLogFont(request, kScriptRoman, nullptr));
    request.lfHeight = 140;
    EXPECT_TRUE(list.ApplyLogFont(request, kScriptRoman, nullptr));
    SetLogFontFace(request, "Arial");
    EXPECT_TRUE(list.ApplyLogFont(request, kScriptRoman, nullptr));
    EXPECT_FALSE(list.ApplyLogFont(request, kScriptRoman, nullptr));
}

TEST_F(ConversionList, SelectingAFontFace)
{
    DefaultConversionList& list = Build();
    const auto eastEurope = EntriesOf(list, 0x100);
    list.SelectFontFace("QVEastEurope3", nullptr);
    EXPECT_TRUE(eastEurope[1]->IsSelected());
    EXPECT_FALSE(eastEurope[0]->IsSelected());
    EXPECT_EQ(eastEurope[0]->GetScriptFont().GetFace(), "Arial");  // a fixed face is not taken over
    EXPECT_EQ(FindConversionByScript(kScriptRoman)->GetScriptFont().GetFace(), "Arial");

    list.SelectFontFace("Times New Roman", nullptr);
    EXPECT_TRUE(eastEurope[0]->IsSelected());
    EXPECT_EQ(eastEurope[0]->GetScriptFont().GetFace(), "Times New Roman");
    EXPECT_EQ(FindConversionByScript(kScriptRoman)->GetScriptFont().GetFace(), "Times New Roman");
    EXPECT_EQ(FindConversionByScript(kScriptRussian)->GetScriptFont().GetFace(), "QVCyrillic2");
}

TEST_F(ConversionList, CopiesShareConvertersAndKeepTheirOwnFontsAndSelection)
{
    DefaultConversionList& global = Build();
    DefaultConversionList copy(global);
    ASSERT_EQ(copy.GetEntryCount(), global.GetEntryCount());
    EXPECT_EQ(copy.GetSelectedSet(), global.GetSelectedSet());
    EXPECT_EQ(copy.GetPointSize(), 10);
    ScriptConversion* mine = copy.GetEntry(0);
    ScriptConversion* theirs = global.GetEntry(0);
    EXPECT_EQ(mine->GetConverterSet().GetConverter(), theirs->GetConverterSet().GetConverter());
    EXPECT_TRUE(mine->GetConverterSet().IsShared());
    EXPECT_FALSE(theirs->GetConverterSet().IsShared());
    EXPECT_NE(mine->GetScriptFont().GetFont(), theirs->GetScriptFont().GetFont());

    const auto polish = EntriesOf(copy, kScriptPolish);
    copy.SelectConversion(polish[1]);
    copy.SetPointSize(20, kAllScripts, nullptr);
    EXPECT_TRUE(EntriesOf(global, kScriptPolish)[0]->IsSelected());
    EXPECT_EQ(global.GetEntry(0)->GetScriptFont().GetPointSize(), 10);

    copy.CopyFontsFrom(global, nullptr);
    EXPECT_EQ(copy.GetSelectedSet(), global.GetSelectedSet());
    EXPECT_TRUE(polish[0]->IsSelected());
    EXPECT_EQ(copy.GetPointSize(), 10);
    EXPECT_EQ(copy.GetEntry(0)->GetScriptFont().GetPointSize(), 10);

    // A copy outlives the global list: it holds its converters itself.
    DestroyDefaultConversionList();
    UnicodeString out;
    copy.GetEntry(0)->BytesToUnicode("ok", out);
    EXPECT_EQ(std::u16string(out.GetData(), out.GetLength()), u"ok");
}

TEST_F(ConversionList, GlobalSettingsAndScratchBuffers)
{
    EXPECT_EQ(GetGlobalScriptMask(), 0xFFFFFFFFu);
    SetGlobalScriptMask(0x9);
    EXPECT_EQ(GetGlobalScriptMask(), 0x9u);
    SetGlobalScriptMask(0xFFFFFFFFu);
    EXPECT_FALSE(GetConversionWarningsEnabled());
    EXPECT_FALSE(SetConversionWarningsEnabled(true));
    EXPECT_TRUE(SetConversionWarningsEnabled(false));

    uint8_t* bytes = GetScratchByteBuffer(10);
    bytes[63] = 7;  // 64 bytes
    EXPECT_EQ(GetScratchByteBuffer(63), bytes);
    uint8_t* bigger = GetScratchByteBuffer(64);
    bigger[127] = 1;  // 128 bytes
    char16_t* units = GetScratchWideBuffer(200);
    units[255] = 1;
    ReleaseScratchByteBuffer();
    ReleaseScratchWideBuffer();
    // Nothing is there before the list is made.
    EXPECT_EQ(FindConversionByLanguage(3), nullptr);
    EXPECT_EQ(GetScriptFlagsOfText(Text(u"a")), 0u);
}

// With the fonts of this system, every script finds its substitute font and none falls back.
TEST(ConversionListRealFonts, EveryScriptFindsAnInstalledFont)
{
    platform::SetFontProvider(nullptr);
    DestroyDefaultConversionList();
    DefaultConversionList* list = DefaultConversionList::InitializeList(10, kAllScripts, 0);
    ASSERT_EQ(list->GetEntryCount(), 21u);
    for (size_t i = 0; i < list->GetEntryCount(); ++i) {
        ScriptConversion* entry = list->GetEntry(i);
        EXPECT_FALSE(entry->IsFallback()) << entry->GetScriptName();
        const ScriptFont& font = entry->GetScriptFont();
        EXPECT_GT(font.GetMaxHeight(), 10) << entry->GetScriptName();
        EXPECT_GE(font.GetMaxHeight(), font.GetMaxAscent());
        EXPECT_GT(font.GetAveCharWidth(), 0);
    }
    HFONT hebrew = FindConversionByScript(kScriptHebrew)->GetScriptFont().GetFont();
    EXPECT_EQ(platform::GetFontTextFace(hebrew), platform::SubstituteFontFace("RamahMod"));
    DestroyDefaultConversionList();
}

}  // namespace
