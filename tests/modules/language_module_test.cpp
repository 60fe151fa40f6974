// The English language modules as the program loads them from its folder, and the test module of
// a second interface language.
#include "foundation/LanguageModule.h"
#include "platform/LastError.h"
#include "platform/module/Module.h"
#include "platform/resource/Cursor.h"
#include "platform/resource/MenuTemplate.h"
#include "platform/resource/Resources.h"
#include "platform/resource/VersionInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Loads the built language modules from the program folder and checks what the program takes from
// them: exports found by number, strings, menus, cursors and version data. The fixture opens the
// main and the string module of English for each of its tests and frees them afterwards. The
// LanguageSwitch tests load their own modules from the test folder, because there the order of
// loading, switching and freeing matters. The last test needs no module and checks the marks that
// tell a filled layout field from an unfilled one.
const std::string kProgramDir = MT_PROGRAM_DIR;
const std::string kTestModules = MT_TEST_MODULE_DIR;

std::string Load(HMODULE m, UINT id)
{
    char buffer[512];
    // LoadString returns the number of characters copied and 0 for an unknown id, so an empty
    // string is reported as missing as well.
    int n = LoadString(m, id, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, n) : std::string("<missing>");
}

// The display-name string id of a language, by the language table's rule.
UINT DisplayNameId(int language)
{
    // Languages 83, 119 and 135 stand outside the regular order. Their blocks take the ids 57536
    // to 57547, right after that of language 134, which ends at 57535.
    if (language == 83)
        return 57540;
    if (language == 119)
        return 57536;
    if (language == 135)
        return 57544;
    // These languages move down one block, into the place left by 83 or 119: 84 gets 57332 and 120
    // gets 57476.
    if ((language >= 84 && language <= 86) || (language >= 120 && language <= 134))
        return 57000 + 4 * (language - 1);
    // Each language has a block of four ids, its display name and three more captions, hence the
    // factor 4.
    return 57000 + 4 * language;
}

class EnglishModules : public ::testing::Test {
protected:
    void SetUp() override
    {
        res_ = LoadLibrary((kProgramDir + "/EngRes.DLL").c_str());
        gres_ = LoadLibrary((kProgramDir + "/EngGRES.DLL").c_str());
        ASSERT_TRUE(res_) << platform::LastModuleErrorDetail();
        ASSERT_TRUE(gres_) << platform::LastModuleErrorDetail();
    }
    void TearDown() override
    {
        FreeLibrary(gres_);
        FreeLibrary(res_);
    }
    HMODULE res_;
    HMODULE gres_;
};

TEST_F(EnglishModules, LanguageIdIsEnglish)
{
    // Exports are looked up by number; MAKEINTRESOURCE puts the ordinal where a name pointer would
    // go.
    auto languageId =
        platform::GetProcAddressAs<LanguageModuleLanguageIdProc>(res_, MAKEINTRESOURCE(kLanguageIdOrdinal));
    ASSERT_NE(languageId, nullptr);
    // English is also number 3 in the language table used for the display names.
    EXPECT_EQ(languageId(), 3);
}

TEST_F(EnglishModules, LayoutExportFillsItsFieldsAndLeavesTheMarksElsewhere)
{
    auto fill = platform::GetProcAddressAs<LanguageModuleLayoutInfoProc>(res_, MAKEINTRESOURCE(kLayoutInfoOrdinal));
    ASSERT_NE(fill, nullptr);
    ResourceLayoutInfo preset;
    // The marks must be set before the export runs, since it writes just some of the fields. The
    // copy with nothing but marks is kept for the comparison below.
    preset.PresetUnset();
    ResourceLayoutInfo info = preset;
    fill(&info);

    // Byte offsets of the integers that the English module sets. Adding a field to its export
    // means adding the offset here.
    const std::set<size_t> filled = {1, 5, 53, 92, 96, 100, 104, 108, 112, 116, 368, 372, 376, 380, 388};
    for (size_t o = 0; o < ResourceLayoutInfo::kSize; ++o) {
        if (ResourceLayoutInfo::IsByteField(o)) {
            EXPECT_EQ(info.Byte(o), 1) << o;
        } else if (ResourceLayoutInfo::IsIntField(o)) {
            // Offsets that start neither a byte nor an integer field lie inside an integer and are
            // passed over.
            if (filled.count(o)) {
                // Being filled is recognised by differing from the mark, so a real layout value
                // must not equal the mark of its field.
                EXPECT_NE(info.Int(o), preset.Int(o)) << o;
            } else {
                EXPECT_EQ(info.Int(o), (o == 384 || o == 388) ? 7777 : 77777) << o;
            }
        }
    }
    EXPECT_EQ(info.Int(ResourceLayoutInfo::kCounterWidth), 64);
    // The offset counts bytes, so +12 is the fourth 4-byte integer of the table. The negative
    // value shows that the sign survives.
    EXPECT_EQ(info.Int(ResourceLayoutInfo::kPaletteLabelPositions + 12), -10);
}

TEST_F(EnglishModules, MenuHookTitleCheckAndTargetExports)
{
    auto menuSet = platform::GetProcAddressAs<LanguageModuleMenuSetProc>(res_, MAKEINTRESOURCE(kMenuSetOrdinal));
    auto check =
        platform::GetProcAddressAs<LanguageModuleTitleFileCheckProc>(res_, MAKEINTRESOURCE(kTitleFileCheckOrdinal));
    auto target = platform::GetProcAddressAs<LanguageModuleTargetTextProc>(res_, MAKEINTRESOURCE(kTargetTextOrdinal));
    ASSERT_NE(menuSet, nullptr);
    ASSERT_NE(check, nullptr);
    ASSERT_NE(target, nullptr);
    // These two exports return nothing to compare; the test shows that they can be called.
    menuSet();
    target("Russian");
    EXPECT_NE(check("STORY.QV4"), 0);
    // A name beginning with X is accepted here but refused by the German test module, which is how
    // the switch test tells the two apart.
    EXPECT_NE(check("XTITLE.QV6"), 0);
}

TEST_F(EnglishModules, StringsOfTheFoundation)
{
    EXPECT_EQ(Load(res_, 35294), "Meridian Tongues cannot show its menus and texts in the chosen interface language: "
                                 "its language file is missing or cannot be read.");
    const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    // The month ids run without a gap from 35362 to 35373, so a month's name can be found by
    // adding its zero-based number.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Load(res_, 35362 + i), months[i]);
    EXPECT_NE(Load(res_, 35374), "January") << "the month names do not wrap";
}

TEST_F(EnglishModules, EveryLanguageHasItsDisplayNameAndCaptions)
{
    // Collects the ids of all 136 languages, 544 in total. An insert that fails means that two
    // blocks overlap, which a wrong shift in DisplayNameId would cause.
    std::set<UINT> ids;
    for (int language = 0; language <= 135; ++language) {
        UINT id = DisplayNameId(language);
        for (UINT k = 0; k < 4; ++k) {
            EXPECT_TRUE(ids.insert(id + k).second) << language;
            EXPECT_NE(Load(res_, id + k), "<missing>") << language << " +" << k;
        }
    }
    struct Case {
        int language;
        const char* name;
    };
    // Most of these cases sit at the irregular places of the id rule: 83 and 84, 119 and 120, and
    // 135.
    for (const Case& c : {Case{0, "Latin"}, Case{3, "English"}, Case{4, "French"}, Case{83, "Ecuadorian Quechua"},
                          Case{84, "Faroese"}, Case{119, "Sicilian"}, Case{120, "Sioux"}, Case{135, "Farsi"},
                          Case{54, "French Canadian"}, Case{34, "Brazilian Portuguese"}}) {
        EXPECT_EQ(Load(res_, DisplayNameId(c.language)), c.name) << c.language;
    }
    // The second id of a block holds the name of the alphabet.
    EXPECT_EQ(Load(res_, DisplayNameId(1) + 1), "Russian Alphabet");
}

TEST_F(EnglishModules, WordCategoryNamesAreInTheStringModule)
{
    struct Case {
        int code;
        const char* name;
    };
    for (const Case& c : {Case{1, "Noun"}, Case{12, "Auxiliary verb"}, Case{49, "Idiom"}, Case{92, "Phrasal verb"},
                          Case{223, "Separable verb"}, Case{375, "Separable verb, parts apart"}}) {
        // The id is 12000 plus the category code, and the strings are in the second module; the
        // main one must not have them.
        std::string name = Load(gres_, 12000 + c.code);
        EXPECT_EQ(name, c.name) << c.code;
        EXPECT_LE(name.size(), 128u);
    }
    EXPECT_EQ(Load(res_, 12001), "<missing>");  // not in the main module
}

TEST_F(EnglishModules, MenusAndCursors)
{
    auto bar = platform::LoadMenuTemplate(res_, 645);
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->items.size(), 7u);
    for (const auto& popup : bar->items)
        EXPECT_TRUE(popup.IsPopup());
    auto popup = platform::LoadMenuTemplate(res_, 644);
    ASSERT_TRUE(popup);
    // The template's first item is itself a submenu, the usual form for a context menu, where the
    // submenu is what gets shown.
    EXPECT_TRUE(popup->items.at(0).IsPopup());
    for (UINT id : {101u, 1129u, 1142u, 1143u})
        EXPECT_TRUE(LoadCursor(res_, MAKEINTRESOURCE(id))) << id;
}

TEST_F(EnglishModules, MenuBarHasTheItemsTheMenuManagerTouchesWhereItLooks)
{
    auto bar = platform::LoadMenuTemplate(res_, 645);
    ASSERT_TRUE(bar);
    // The menus are indexed without a check below, so a wrong count has to end the test here.
    ASSERT_EQ(bar->items.size(), 7u);
    struct Place {
        size_t menu;
        size_t position;
        UINT command;  // 0: a submenu
    };
    // Positions start at 0 and count separators too, so adding or removing any item shifts the
    // ones after it and breaks code that finds them by position.
    const Place places[] = {
        {0, 0, 35036}, {0, 2, 35063}, {0, 3, 57606},  {0, 4, 0},     {0, 6, 35046},  {0, 7, 1383},
        {0, 9, 57665}, {2, 7, 0},     {2, 8, 0},      {3, 0, 32860}, {3, 2, 35037},  {3, 12, 0},
        {4, 0, 0},     {4, 1, 1402},  {4, 2, 1403},   {4, 3, 1506},  {4, 4, 35060},  {4, 6, 0},
        {4, 7, 1353},  {4, 8, 35077}, {4, 10, 35078}, {4, 11, 1496}, {4, 12, 35076}, {6, 0, 57666},
        {6, 1, 35074}, {6, 2, 1509},  {6, 4, 35068},  {6, 6, 35040}, {6, 7, 35041},  {6, 8, 57664},
    };
    for (const Place& p : places) {
        const auto& menu = bar->items[p.menu].items;
        ASSERT_GT(menu.size(), p.position) << p.menu << "/" << p.position;
        const auto& item = menu[p.position];
        if (p.command == 0) {
            EXPECT_TRUE(item.IsPopup()) << p.menu << "/" << p.position;
        } else {
            EXPECT_EQ(item.id, p.command) << p.menu << "/" << p.position;
        }
    }
    // The print items: the screen's text at 2, the two lists in the submenu at 4.
    const auto& lists = bar->items[0].items[4].items;
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].id, 35064u);
    EXPECT_EQ(lists[1].id, 35065u);
    // Only a minimum is asked for, so these two submenus may grow.
    EXPECT_GE(bar->items[2].items[7].items.size(), 3u);
    EXPECT_GE(bar->items[2].items[8].items.size(), 3u);
    // The text-size submenu: smaller at 0 and larger at 2, which the menu manager grays at the
    // ends of the range, and two separators at 3 and 4 that it deletes.
    const auto& sizes = bar->items[3].items[12].items;
    ASSERT_GE(sizes.size(), 5u);
    EXPECT_EQ(sizes[0].id, 1495u);
    EXPECT_EQ(sizes[2].id, 1493u);
    EXPECT_TRUE(sizes[3].IsSeparator());
    EXPECT_TRUE(sizes[4].IsSeparator());
    // Items found by command anywhere in their menu.
    auto holds = [](const platform::MenuTemplateItem& menu, UINT command) {
        for (const auto& item : menu.items) {
            // The search covers the menu's own items and one level of submenus. A submenu's own id
            // does not count as a command on the first level.
            if (item.id == command && !item.IsPopup())
                return true;
            for (const auto& sub : item.items) {
                if (sub.id == command)
                    return true;
            }
        }
        return false;
    };
    struct Held {
        size_t menu;
        UINT command;
    };
    for (const Held& h :
         {Held{0, 1500},  Held{0, 1515},  Held{1, 35047}, Held{1, 35048}, Held{1, 57634}, Held{1, 1360}, Held{1, 35049},
          Held{1, 35053}, Held{2, 35055}, Held{2, 35069}, Held{3, 644},   Held{3, 1133},  Held{3, 1350}, Held{3, 35042},
          Held{3, 35056}, Held{3, 35057}, Held{3, 35073}, Held{3, 1397},  Held{5, 1406},  Held{5, 1480}, Held{5, 1415},
          Held{5, 1461},  Held{5, 35030}, Held{5, 35031}, Held{5, 35075}}) {
        EXPECT_TRUE(holds(bar->items[h.menu], h.command)) << h.menu << ": " << h.command;
    }
}

TEST_F(EnglishModules, VersionKeys)
{
    std::string path = platform::ModuleFileName(res_);
    DWORD size = GetFileVersionInfoSize(path.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    // VerQueryValue returns pointers into this block, so it has to live as long as the values are
    // read.
    std::vector<uint8_t> block(size);
    ASSERT_TRUE(GetFileVersionInfo(path.c_str(), 0, size, block.data()));
    void* value = nullptr;
    UINT length = 0;
    // The key names the language and code page of the strings in hexadecimal: 0409 is US English
    // and 04E4 is code page 1252.
    ASSERT_TRUE(VerQueryValue(block.data(), "\\StringFileInfo\\040904E4\\ProductName", &value, &length));
    EXPECT_STREQ(static_cast<const char*>(value), "Meridian Tongues");
    ASSERT_TRUE(VerQueryValue(block.data(), "\\StringFileInfo\\040904E4\\ProductVersion", &value, &length));
    EXPECT_STREQ(static_cast<const char*>(value), "4.000");
    // The program finds the version by the module's file name in any case.
    EXPECT_EQ(GetFileVersionInfoSize((kProgramDir + "/ENGRES.DLL").c_str(), nullptr), size);
}

TEST(LanguageSwitch, NewModuleLoadsBeforeTheOldIsFreed)
{
    HMODULE english = LoadLibrary((kProgramDir + "/EngRes.DLL").c_str());
    ASSERT_TRUE(english);
    // AfxLoadString takes no module; it reads from the one set here.
    AfxSetResourceHandle(english);
    char buffer[64];
    ASSERT_GT(AfxLoadString(35362, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "January");

    HMODULE german = LoadLibrary((kTestModules + "/GerRes.DLL").c_str());
    HMODULE germanStrings = LoadLibrary((kTestModules + "/GerGRES.DLL").c_str());
    ASSERT_TRUE(german);
    ASSERT_TRUE(germanStrings);
    // The handle has to move to German before English is freed, or the next string would be looked
    // up in an unloaded module.
    AfxSetResourceHandle(german);
    FreeLibrary(english);

    // The same id now gives the German text, so callers keep their ids across a switch.
    ASSERT_GT(AfxLoadString(35362, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "Januar");
    EXPECT_EQ(Load(germanStrings, 12001), "Substantiv");
    EXPECT_EQ(platform::GetProcAddressAs<LanguageModuleLanguageIdProc>(german, MAKEINTRESOURCE(22))(), 5);

    ResourceLayoutInfo info;
    info.PresetUnset();
    platform::GetProcAddressAs<LanguageModuleLayoutInfoProc>(german, MAKEINTRESOURCE(24))(&info);
    EXPECT_EQ(info.Int(ResourceLayoutInfo::kCounterWidth), 90);
    // The German export sets just the counter width, so this field still carries its mark.
    EXPECT_EQ(info.Int(ResourceLayoutInfo::kCounterFontHeight), 77777);
    auto check = platform::GetProcAddressAs<LanguageModuleTitleFileCheckProc>(german, MAKEINTRESOURCE(21));
    EXPECT_EQ(check("XTITLE.QV4"), 0);
    EXPECT_NE(check("STORY.QV4"), 0);

    // The program itself becomes the resource module again before German is freed, which leaves no
    // handle to an unloaded module for later tests.
    AfxSetResourceHandle(GetModuleHandle(nullptr));
    FreeLibrary(germanStrings);
    FreeLibrary(german);
}

TEST(LanguageSwitch, ModuleWithoutLayoutExport)
{
    HMODULE m = LoadLibrary((kTestModules + "/NoLayRes.DLL").c_str());
    ASSERT_TRUE(m);
    EXPECT_NE(GetProcAddress(m, MAKEINTRESOURCE(kLanguageIdOrdinal)), nullptr);
    // An export that does not exist gives a null pointer, which a caller must check before the
    // call.
    EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCE(kLayoutInfoOrdinal)), nullptr);
    FreeLibrary(m);
}

TEST(ResourceLayoutInfo, PresetMarksEveryField)
{
    ResourceLayoutInfo info;
    // A fill that is neither 1 nor one of the marks shows that PresetUnset writes these fields
    // itself and does not rely on zeroed memory.
    std::memset(info.bytes, 0xAB, sizeof info.bytes);
    info.PresetUnset();
    EXPECT_EQ(info.Byte(0), 1);
    EXPECT_EQ(info.Int(1), 77777);
    // The integers from 1 to 81 lie at offsets not divisible by 4; after the bytes that follow,
    // they are aligned again from 88 on.
    EXPECT_EQ(info.Int(81), 77777);
    EXPECT_EQ(info.Byte(85), 1);
    EXPECT_EQ(info.Byte(87), 1);
    EXPECT_EQ(info.Int(88), 77777);
    EXPECT_EQ(info.Int(380), 77777);
    // The fields at 384 and 388 have a mark of their own, 7777 in place of 77777.
    EXPECT_EQ(info.Int(384), 7777);
    EXPECT_EQ(info.Int(388), 7777);
    EXPECT_EQ(info.Int(396), 77777);
    // Little-endian in the block.
    EXPECT_EQ(info.bytes[388], 7777 & 0xFF);
    // 7777 is 30 * 256 + 97, so byte 388 holds 97 and byte 389 holds 30.
    EXPECT_EQ(info.bytes[389], 7777 >> 8);
    // 53 is not a multiple of 4, so this also checks that an unaligned field takes a negative
    // number and gives it back.
    info.SetInt(53, -2);
    EXPECT_EQ(info.Int(53), -2);
}

}  // namespace
