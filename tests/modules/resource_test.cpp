// Resources compiled into this test executable (data/TestExe.rc) and into the test modules, read
// back through the platform's resource calls.
#include "platform/LastError.h"
#include "platform/module/Module.h"
#include "platform/resource/Accelerators.h"
#include "platform/resource/Cursor.h"
#include "platform/resource/DialogTemplate.h"
#include "platform/resource/MenuTemplate.h"
#include "platform/resource/Resources.h"
#include "platform/resource/SystemCursors.h"
#include "platform/resource/VersionInfo.h"
#include "platform/winconst.h"
#include "tests/modules/data/TestIds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string kProgramDir = MT_PROGRAM_DIR;
// Folder of the small modules these tests load by path. Missing.DLL is looked up here as well, as
// a file that is expected not to exist.
const std::string kTestModules = MT_TEST_MODULE_DIR;

// A null module handle names the running executable. The version tests need its path because they
// read version data by file name, not by handle.
std::string ExePath()
{
    char path[4096];
    GetModuleFileName(nullptr, path, sizeof path);
    return path;
}

TEST(LoadString, CopiesTheTextInCodePage1252)
{
    char buffer[64];
    // The returned length leaves out the terminating zero: "Shared: " is 8 characters and the \xDF
    // makes 9.
    EXPECT_EQ(LoadString(nullptr, IDS_SHARED, buffer, sizeof buffer), 9);
    EXPECT_STREQ(buffer, "Shared: \xDF");  // ß in code page 1252
    char16_t wide[64];
    EXPECT_EQ(LoadStringW(nullptr, IDS_WIDE, wide, 64), 12);
    EXPECT_EQ(std::u16string(wide), u"Euro \u20AC and \u0416");
    // The 8-bit form of a character code page 1252 lacks is '?'.
    EXPECT_EQ(LoadString(nullptr, IDS_WIDE, buffer, sizeof buffer), 12);
    // Both characters outside ASCII become one byte each, \x80 for the euro sign and '?' for
    // U+0416, so the 8-bit length stays 12 like the wide one.
    EXPECT_STREQ(buffer, "Euro \x80 and ?");
}

// The size passed in counts the terminating zero. IDS_LONG has 10 characters, so size 11 holds it
// whole, size 10 cuts it to 9, and size 1 leaves room for the terminator alone.
TEST(LoadString, BufferRuleCutsToSizeLessOne)
{
    struct Case {
        int size;
        int expected;
        const char* text;
    };
    for (const Case& c : {Case{11, 10, "0123456789"}, Case{10, 9, "012345678"}, Case{2, 1, "0"}, Case{1, 0, ""}}) {
        char buffer[16];
        // Filling the buffer with 'x' means the terminator that the string comparison relies on
        // can only have come from the call itself, at the cut position.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(LoadString(nullptr, IDS_LONG, buffer, c.size), c.expected) << c.size;
        EXPECT_STREQ(buffer, c.text) << c.size;
    }
    // The wide form counts characters, not bytes: a size of 4 gives three characters and a
    // terminator, though the array takes 8 bytes.
    char16_t wide[4];
    EXPECT_EQ(LoadStringW(nullptr, IDS_LONG, wide, 4), 3);
    EXPECT_EQ(std::u16string(wide), u"012");
}

TEST(LoadString, UnknownOrEmptyStringGivesZero)
{
    // The buffer starts with text so that the empty result below shows that a failed load writes a
    // terminator and does not leave the old contents behind.
    char buffer[16] = "unchanged";
    SetLastError(0);
    EXPECT_EQ(LoadString(nullptr, 12345, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(LoadString(nullptr, IDS_EMPTY, buffer, sizeof buffer), 0);
    // This id equals IDS_SHARED in its low 16 bits. It must fail, which shows that the id is not
    // cut to 16 bits and matched to the wrong string.
    EXPECT_EQ(LoadString(nullptr, 0x10000 + IDS_SHARED, buffer, sizeof buffer), 0);
    EXPECT_EQ(LoadString(nullptr, IDS_SHARED, nullptr, 10), 0);
    EXPECT_EQ(LoadString(nullptr, IDS_SHARED, buffer, 0), 0);
    EXPECT_EQ(LoadString(HINSTANCE(99999u), IDS_SHARED, buffer, sizeof buffer), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // LoadString returns 0 for a missing string and for an empty one. FindString and FindStringW
    // tell them apart: no value for an unknown id, a present but empty text for IDS_EMPTY.
    EXPECT_FALSE(platform::FindString(nullptr, 12345));
    EXPECT_EQ(platform::FindString(nullptr, IDS_LONG), "0123456789");
    EXPECT_EQ(platform::FindStringW(nullptr, IDS_EMPTY), u"");
}

// The resource handle is state shared by the whole process, so this test must put the executable's
// handle back before it ends, or later framework loads would look in the German module.
TEST(ResourceHandle, EveryFrameworkLoadFollowsIt)
{
    EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandle(nullptr));
    char buffer[64];
    EXPECT_EQ(AfxLoadString(IDS_SHARED, buffer, sizeof buffer), 9);

    HMODULE german = LoadLibrary((kTestModules + "/GerRes.DLL").c_str());
    ASSERT_TRUE(german);
    AfxSetResourceHandle(german);
    EXPECT_EQ(AfxGetResourceHandle(), german);
    EXPECT_EQ(AfxLoadString(IDS_SHARED, buffer, sizeof buffer), 12);
    EXPECT_STREQ(buffer, "Gemeinsam: \xDF");
    EXPECT_EQ(AfxLoadString(IDS_LONG, buffer, sizeof buffer), 0);  // only in the executable

    // The handle is set back before the library is freed; in the other order the framework would
    // for a moment hold the handle of a module that may be gone.
    AfxSetResourceHandle(GetModuleHandle(nullptr));
    FreeLibrary(german);
    EXPECT_EQ(AfxLoadString(IDS_LONG, buffer, sizeof buffer), 10);
}

// A module with no resources reports ERROR_RESOURCE_DATA_NOT_FOUND, whereas an unknown string id
// in a module that has some reports ERROR_RESOURCE_NAME_NOT_FOUND.
TEST(ResourceHandle, ModuleWithoutResources)
{
    HMODULE m = LoadLibrary((kTestModules + "/NoLayRes.DLL").c_str());
    ASSERT_TRUE(m);
    char buffer[8];
    EXPECT_EQ(LoadString(m, IDS_SHARED, buffer, sizeof buffer), 0);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
    EXPECT_FALSE(platform::LoadMenuTemplate(m, IDM_TEST));
    FreeLibrary(m);
}

TEST(MenuTemplate, TreeOfPopupsAndItems)
{
    auto menu = platform::LoadMenuTemplate(nullptr, IDM_TEST);
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->extended);
    // The sizes are asserted, not just expected, because a failed ASSERT leaves the test before
    // the indexing below could run past the vector.
    ASSERT_EQ(menu->items.size(), 2u);
    const auto& file = menu->items[0];
    EXPECT_TRUE(file.IsPopup());
    EXPECT_EQ(file.text, u"&File");
    ASSERT_EQ(file.items.size(), 4u);
    EXPECT_EQ(file.items[0].id, 35036u);
    EXPECT_EQ(file.items[0].text, u"&Open...\tCtrl+O");
    EXPECT_TRUE(file.items[1].IsSeparator());
    EXPECT_TRUE(file.items[2].IsPopup());
    ASSERT_EQ(file.items[2].items.size(), 1u);
    EXPECT_TRUE(file.items[2].items[0].IsChecked());
    EXPECT_TRUE(file.items[3].IsGrayed());
    EXPECT_EQ(file.items[3].id, 57665u);
    EXPECT_EQ(menu->items[1].flags, 0x4000u);  // HELP
    EXPECT_FALSE(menu->items[1].IsPopup());

    auto ex = platform::LoadMenuTemplate(nullptr, IDM_TESTEX);
    ASSERT_TRUE(ex);
    EXPECT_TRUE(ex->extended);
    ASSERT_EQ(ex->items.size(), 1u);
    EXPECT_EQ(ex->items[0].id, 9u);
    EXPECT_EQ(ex->items[0].helpId, 77u);
    EXPECT_EQ(ex->items[0].items[0].flags, 0x208u);  // MFT_RADIOCHECK | MFS_CHECKED
    EXPECT_TRUE(ex->items[0].items[1].IsSeparator());

    EXPECT_FALSE(platform::LoadMenuTemplate(nullptr, 999));
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST(Accelerators, LoadedTableAndItsHandle)
{
    HACCEL table = LoadAccelerators(nullptr, MAKEINTRESOURCE(IDA_TEST));
    ASSERT_TRUE(table);
    // Null and the executable's own module handle mean the same module, and loading the same table
    // again gives back the same handle, not a second copy.
    EXPECT_EQ(LoadAccelerators(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDA_TEST)), table);
    // With no destination the call copies nothing and returns the number of entries, which is how
    // a caller learns the array size it needs.
    ASSERT_EQ(CopyAcceleratorTable(table, nullptr, 0), 3);
    ACCEL entries[3];
    ASSERT_EQ(CopyAcceleratorTable(table, entries, 3), 3);
    // A control character is its letter's code less 0x40: 'C' is 0x43, which gives 3. The flags
    // are 0 because the key is a character, not a virtual key.
    EXPECT_EQ(entries[0], (ACCEL{0, 3, 57634}));  // "^C": Ctrl+C as a character
    EXPECT_EQ(entries[1], (ACCEL{FVIRTKEY | FCONTROL, 'N', 35036}));
    EXPECT_EQ(entries[2], (ACCEL{FVIRTKEY | FSHIFT | FALT | FNOINVERT, VK_F1, 1509}));
    ASSERT_NE(platform::AcceleratorEntries(table), nullptr);
    EXPECT_EQ(platform::AcceleratorEntries(table)->size(), 3u);
    // The table was loaded twice under one handle, yet a single destroy ends it: its entries can
    // no longer be found and a second destroy fails.
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    EXPECT_EQ(platform::AcceleratorEntries(table), nullptr);
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    EXPECT_FALSE(LoadAccelerators(nullptr, MAKEINTRESOURCE(1128)));
}

TEST(DialogTemplate, ControlsKeepTheirIdsClassesStylesAndPlaces)
{
    auto d = platform::LoadDialogTemplate(nullptr, IDD_TEST);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->extended);
    EXPECT_EQ(d->caption, u"Find Text");
    // STYLE as given, plus WS_CAPTION for the caption and DS_SETFONT for the font.
    EXPECT_EQ(d->style, 0x80u | WS_POPUP | WS_SYSMENU | WS_CAPTION | 0x40u);
    // RECT serves here only as a group of four numbers that can be compared at once. Its last two
    // fields hold width and height, not right and bottom edges.
    EXPECT_EQ((RECT{d->x, d->y, d->cx, d->cy}), (RECT{10, 20, 200, 100}));
    EXPECT_EQ(d->pointSize, 8);
    EXPECT_EQ(d->weight, 700);
    EXPECT_EQ(d->italic, 1);
    EXPECT_EQ(d->charset, 0);
    EXPECT_EQ(d->faceName, u"MS Sans Serif");
    EXPECT_EQ(d->menuId, static_cast<UINT>(IDM_TEST));
    ASSERT_EQ(d->items.size(), 6u);

    struct Expected {
        DWORD id;
        const char16_t* className;
        const char16_t* text;
        DWORD style;
        short x, y, cx, cy;
    };
    // The low style bits are read per window class, so the 0x3 on the Button, the Static and the
    // ComboBox are three different styles. The rows must stay in template order, as the loop pairs
    // them with the items by index.
    const Expected expected[] = {
        {0xFFFFFFFFu, u"Static", u"Find:", WS_CHILD | WS_VISIBLE | WS_GROUP, 7, 7, 40, 8},
        {IDC_NAME, u"Edit", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x80u, 50, 7, 100, 12},
        {IDOK, u"Button", u"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x1u, 140, 80, 50, 14},
        {1002, u"Button", u"Match case", WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x3u, 7, 30, 80, 10},
        {1003, u"Static", u"", WS_CHILD | WS_VISIBLE | 0x3u, 7, 50, 0, 0},
        {1004, u"ComboBox", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | 0x3u, 7, 60, 90, 50},
    };
    for (size_t i = 0; i < 6; ++i) {
        const auto& item = d->items[i];
        EXPECT_EQ(item.id, expected[i].id) << i;
        EXPECT_EQ(item.className, expected[i].className) << i;
        EXPECT_EQ(item.text, expected[i].text) << i;
        EXPECT_EQ(item.style, expected[i].style) << i;
        EXPECT_EQ((RECT{item.x, item.y, item.cx, item.cy}),
                  (RECT{expected[i].x, expected[i].y, expected[i].cx, expected[i].cy}))
            << i;
    }
    EXPECT_EQ(d->items[3].exStyle, 0x20u);  // WS_EX_TRANSPARENT
    // An icon control names its picture by number, so its text stays empty in the table above and
    // the number is kept in textId.
    EXPECT_EQ(d->items[4].textId, 2);       // ICON 2
}

TEST(Cursor, SystemShapesAndResourceCursors)
{
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    ASSERT_TRUE(arrow);
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), arrow);
    EXPECT_EQ(platform::GetCursorData(arrow)->systemId, 32512u);
    EXPECT_FALSE(LoadCursor(nullptr, MAKEINTRESOURCE(1)));

    // A cursor loaded from the module gets its own handle, different from the arrow's, while its
    // data still carries a system shape number, 32649.
    HCURSOR hand = LoadCursor(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_HAND));
    ASSERT_TRUE(hand);
    EXPECT_NE(hand, arrow);
    EXPECT_EQ(platform::GetCursorData(hand)->systemId, 32649u);
    EXPECT_FALSE(LoadCursor(GetModuleHandle(nullptr), MAKEINTRESOURCE(555)));
    EXPECT_EQ(platform::GetCursorData(HCURSOR(123456u)), nullptr);
}

TEST(Cursor, EverySystemShapeLoadsWithItsNumber)
{
    for (const platform::SystemCursorName& shape : platform::kSystemCursors) {
        const HCURSOR cursor = LoadCursor(nullptr, MAKEINTRESOURCE(shape.cursor));
        // This must be an ASSERT, because the next line dereferences the data looked up for the
        // handle.
        ASSERT_TRUE(cursor) << shape.name;
        EXPECT_EQ(platform::GetCursorData(cursor)->systemId, UINT{shape.cursor}) << shape.name;
    }
    // Numbers beside the valid shapes, such as 32511 just below the arrow's 32512, must be refused
    // and not rounded to a neighbour.
    for (UINT notAShape : {32511u, 32517u, 32647u, 32652u}) {
        SetLastError(0);
        EXPECT_FALSE(LoadCursor(nullptr, MAKEINTRESOURCE(notAShape))) << notAShape;
        EXPECT_EQ(GetLastError(), DWORD{ERROR_RESOURCE_NAME_NOT_FOUND}) << notAShape;
    }
}

// Returns the whole version block of a file, or an empty vector when the size or the data cannot
// be read. The handle starts at 7 so that the check for 0 proves the call wrote it.
std::vector<uint8_t> ReadVersionBlock(const std::string& file)
{
    DWORD handle = 7;
    DWORD size = GetFileVersionInfoSize(file.c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    std::vector<uint8_t> block(size);
    if (size == 0 || !GetFileVersionInfo(file.c_str(), 0, size, block.data()))
        block.clear();
    return block;
}

// Returns a marker text for a missing key, so tables of cases can list absent keys beside present
// ones. The reported length must include the terminating zero, so "4.000" has length 6.
std::string Query(const std::vector<uint8_t>& block, const char* path)
{
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValue(block.data(), path, &value, &length))
        return "<absent>";
    EXPECT_EQ(length, std::strlen(static_cast<const char*>(value)) + 1) << path;
    return static_cast<const char*>(value);
}

TEST(VersionInfo, TheExecutablesOwnKeysReadBackAsWritten)
{
    std::vector<uint8_t> block = ReadVersionBlock(ExePath());
    ASSERT_FALSE(block.empty());
    struct Case {
        const char* key;
        const char* value;
    };
    // The lower-case row shows that keys match without regard to case. The last two rows show that
    // another language and code page pair finds nothing, and that a table's path without a string
    // name has no value.
    const Case cases[] = {
        {"\\StringFileInfo\\040904E4\\ProductName", "Meridian Tongues"},
        {"\\StringFileInfo\\040904E4\\CompanyName", "Meridian"},
        {"\\StringFileInfo\\040904E4\\FileDescription", "Test executable"},
        {"\\StringFileInfo\\040904E4\\ProductVersion", "4.000"},
        {"\\StringFileInfo\\040904E4\\LegalCopyright", "Copyright \xA9 2024"},
        {"\\StringFileInfo\\040904E4\\LegalTrademarks", "Tongues\x99"},
        {"\\StringFileInfo\\040904E4\\PrivateBuild", "B:1:17:2:14:29"},
        {"\\StringFileInfo\\040904e4\\specialbuild", "Jan 2002"},
        {"\\StringFileInfo\\040904E4\\Comments", "<absent>"},
        {"\\StringFileInfo\\04090000\\ProductName", "<absent>"},
        {"\\StringFileInfo\\040904E4", "<absent>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Query(block, c.key), c.value) << c.key;

    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValue(block.data(), "\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Each DWORD packs two version numbers, the high word first: 0x00040000 is 4.0 and 0x00010011
    // is 1.17, so the file version is 4.0.1.17.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00040000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00010011u);
    EXPECT_EQ(fixed->dwProductVersionLS, 9u);
    EXPECT_EQ(fixed->dwFileFlags, 0x28u);
    EXPECT_EQ(fixed->dwFileType, 1u);

    ASSERT_TRUE(VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &value, &length));
    ASSERT_EQ(length, 4u);
    // The low word is the language, 0x0409, and the high word the code page, 0x04E4 or 1252. The
    // string table's key writes the same pair in the other order, as 040904E4.
    EXPECT_EQ(*static_cast<const DWORD*>(value), 0x04E40409u);
}

TEST(VersionInfo, ShortBufferNeverReadsPastWhatWasCopied)
{
    std::string exe = ExePath();
    DWORD size = GetFileVersionInfoSize(exe.c_str(), nullptr);
    // Makes sure that the 70 bytes copied below are really a cut block; otherwise the missing
    // string would prove nothing.
    ASSERT_GT(size, 80u);
    std::vector<uint8_t> block(70);  // the fixed part and a few bytes of the first string
    ASSERT_TRUE(GetFileVersionInfo(exe.c_str(), 0, 70, block.data()));
    EXPECT_EQ(Query(block, "\\StringFileInfo\\040904E4\\SpecialBuild"), "<absent>");
    void* value = nullptr;
    UINT length = 0;
    // The fixed part still reads back because it ends at byte 60: 8 bytes of magic and size, then
    // the 52 bytes of VS_FIXEDFILEINFO.
    EXPECT_TRUE(VerQueryValue(block.data(), "\\", &value, &length));
    EXPECT_FALSE(GetFileVersionInfo(exe.c_str(), 0, 4, block.data()));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(VersionInfo, ABlockEndingRightAfterItsFixedPartHoldsNoStrings)
{
    // Magic, size and the fixed part only: the string count itself lies past the block.
    std::vector<uint8_t> block(64, 0);
    const uint8_t head[] = {'M', 'T', 'V', 'I', 60, 0, 0, 0};
    std::copy(std::begin(head), std::end(head), block.begin());
    block.resize(60);
    // Asks for the spare 4 bytes to be given back, so that a read past byte 60 leaves the
    // allocation and a memory checker can notice it.
    block.shrink_to_fit();
    EXPECT_EQ(Query(block, "\\StringFileInfo\\040904E4\\ProductName"), "<absent>");
    EXPECT_EQ(Query(block, "\\VarFileInfo\\Translation"), "<absent>");
}

TEST(VersionInfo, ReadFromTheFileOfAModuleThatIsNotLoaded)
{
    std::string path = kTestModules + "/GerRes.DLL";  // stored as "gerres.dll"
    // The module must not be loaded at this point, or the read below would not test reading from
    // the file. Tests that load it therefore have to free it.
    ASSERT_FALSE(GetModuleHandle("GerRes.DLL"));
    std::vector<uint8_t> block = ReadVersionBlock(path);
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(Query(block, "\\StringFileInfo\\040904E4\\ProductName"), "Meridian Tongues (Deutsch)");
    EXPECT_FALSE(GetModuleHandle("GerRes.DLL"));  // reading did not load it

    HMODULE m = LoadLibrary(path.c_str());
    ASSERT_TRUE(m);
    EXPECT_EQ(ReadVersionBlock(path), block);  // the same block from the loaded module
    FreeLibrary(m);
}

TEST(VersionInfo, FalseWhenAbsent)
{
    struct Case {
        std::string file;
        DWORD error;
    };
    // A file that exists but is no module, to tell ERROR_BAD_FORMAT from the ERROR_FILE_NOT_FOUND
    // of a path that does not exist.
    std::string notModule = ::testing::TempDir() + "NotAModule.txt";
    FILE* f = std::fopen(notModule.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("plain text, not a module", f);
    std::fclose(f);
    for (const Case& c :
         {Case{kTestModules + "/NoLayRes.DLL", ERROR_RESOURCE_TYPE_NOT_FOUND},
          Case{kTestModules + "/Missing.DLL", ERROR_FILE_NOT_FOUND}, Case{notModule, ERROR_BAD_FORMAT}}) {
        SetLastError(0);
        EXPECT_EQ(GetFileVersionInfoSize(c.file.c_str(), nullptr), 0u) << c.file;
        EXPECT_EQ(GetLastError(), c.error) << c.file;
        uint8_t buffer[128];
        EXPECT_FALSE(GetFileVersionInfo(c.file.c_str(), 0, sizeof buffer, buffer)) << c.file;
    }
    std::remove(notModule.c_str());
    // Asks again while the module is loaded: the missing version resource must give the same size
    // and error as when only the file was there to read.
    HMODULE m = LoadLibrary((kTestModules + "/NoLayRes.DLL").c_str());
    ASSERT_TRUE(m);
    EXPECT_EQ(GetFileVersionInfoSize((kTestModules + "/NoLayRes.DLL").c_str(), nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
    FreeLibrary(m);
    uint8_t junk[64] = {};
    // The pointer starts out non-null so that the last check shows a failed query clears it. The
    // block of zeros lacks the 'MTVI' magic, and the null length pointer is accepted.
    void* value = &junk;
    EXPECT_FALSE(VerQueryValue(junk, "\\", &value, nullptr));
    EXPECT_EQ(value, nullptr);
}

}  // namespace
