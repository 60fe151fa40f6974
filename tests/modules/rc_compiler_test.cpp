// The resource compiler: its script language, its errors, cursor files and the tool itself.
#include "platform/resource/SystemCursors.h"
#include "tests/support/Commands.h"
#include "tests/support/TempFolder.h"
#include "tools/rc/Compiler.h"
#include "tools/rc/CursorFile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// An error in the script leaves here as an rc::Error exception, which fails the calling test.
rc::ResourceSet Compile(const std::string& text) { return rc::CompileText("t.rc", text); }

// Turns the thrown error into its "file:line: message" text. A script that compiles gives "<no
// error>", which matches none of the expected messages, so a lost check shows up as a failure.
std::string ErrorOf(const std::string& text)
{
    try {
        rc::CompileText("bad.rc", text);
    } catch (const rc::Error& e) {
        return e.Format();
    }
    return "<no error>";
}

// Runs the built tool through a shell. Only the tool's path is quoted here, so callers quote their
// own arguments. The redirection merges the error stream into the output, where the tests look for
// messages.
testsupport::CommandRun RunTool(const std::string& arguments)
{
    return testsupport::RunCommand(std::string("'") + MT_RC_PATH + "' " + arguments + " 2>&1");
}

TEST(RcTool, SyntaxErrorFailsWithFileAndLine)
{
    testsupport::TempFolder dir;
    std::string script = dir.Write("bad.rc", "STRINGTABLE\nBEGIN\n    100 \"ok\"\n    101 \"missing end\n\nEND\n");
    testsupport::CommandRun run = RunTool("-o '" + (dir / "out.cpp") + "' '" + script + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("bad.rc:4: newline or end of file in string"), std::string::npos) << run.output;
    // A failed run must leave no output file, or a build could take it for a finished result.
    EXPECT_FALSE(fs::exists(dir / "out.cpp"));
}

TEST(RcTool, ErrorsInAHeaderNameTheHeaderAndMacrosTheirUse)
{
    testsupport::TempFolder dir;
    dir.Write("ids.h", "#define A 1\n#define B (A +\n#if 1\n");
    std::string script = dir.Write("main.rc", "#include \"ids.h\"\nSTRINGTABLE BEGIN B \"x\" END\n");
    testsupport::CommandRun run = RunTool("-o '" + (dir / "out.cpp") + "' '" + script + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("ids.h:4: #if without #endif"), std::string::npos) << run.output;

    dir.Write("ids.h", "#define A 1\n#define B (A +\n");
    run = RunTool("-o '" + (dir / "out.cpp") + "' '" + script + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("main.rc:2: number expected before \"x\""), std::string::npos) << run.output;
}

TEST(RcTool, WritesSourceAndDependenciesWithDefinesAndIncludeFolders)
{
    testsupport::TempFolder dir;
    // The header sits in a subfolder that the script does not mention, so it can be found only
    // through -I.
    fs::create_directories(dir / "inc");
    dir.Write("inc/ids.h", "#define IDS_X 7\n");
    std::string script = dir.Write("ok.rc", "#include \"ids.h\"\nSTRINGTABLE BEGIN IDS_X STAMP END\n");
    // The inner double quotes are part of the macro's value and the single quotes carry them
    // through the shell. STAMP thus expands to a string literal, not to bare words.
    testsupport::CommandRun run = RunTool("-I '" + (dir / "inc") + "' -D 'STAMP=\"B:1\"' -o '" + (dir / "out.cpp") +
                                          "' -d '" + (dir / "out.d") + "' '" + script + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream out((dir / "out.cpp"));
    std::string source((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    // The entry holds the id 7, which came from the header, the length 3 and the text "B:1", which
    // came from the command line.
    EXPECT_NE(source.find("{7u, 3u, u\"B:1\""), std::string::npos) << source;
    EXPECT_NE(source.find("mt_resource_table"), std::string::npos);
    std::ifstream deps((dir / "out.d"));
    std::string depText((std::istreambuf_iterator<char>(deps)), std::istreambuf_iterator<char>());
    // The dependency file has to list included headers, so that a build can run the tool again
    // when one changes.
    EXPECT_NE(depText.find("inc/ids.h"), std::string::npos) << depText;

    EXPECT_EQ(RunTool("'" + script + "'").status, 2);  // no output named: usage
}

TEST(RcCompiler, ErrorsGiveFileLineAndMessage)
{
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"1 FOO BEGIN END", "bad.rc:1: unknown resource type 'FOO'"},
        {"\n\nIDM_X MENU BEGIN END", "bad.rc:3: undefined symbol 'IDM_X'"},
        {"1 MENU\nBEGIN\n  MENUITEM \"a\" 5\nEND", "bad.rc:3: ',' expected before '5'"},
        {"1 MENU\nBEGIN\n  MENUITEM \"a\", 5, BOLD\nEND", "bad.rc:3: menu option expected before 'BOLD'"},
        {"1 MENU\nBEGIN\n  POPUP \"a\"\n  BEGIN\n", "bad.rc:5: END expected before end of file"},
        {"STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND", "bad.rc:4: duplicate string 1"},
        {"STRINGTABLE BEGIN 70000 \"a\" END", "bad.rc:1: string number 70000 out of range (0 to 65535)"},
        {"STRINGTABLE BEGIN 1 \"a\\q\" END", "bad.rc:1: unknown escape sequence '\\q' in string"},
        {"0 MENU BEGIN END", "bad.rc:1: resource number 0 out of range (1 to 65535)"},
        {"\"NAME\" MENU BEGIN END", "bad.rc:1: resources are named by number here, not by \"NAME\""},
        {"1 MENU BEGIN END\n1 MENU BEGIN END", "bad.rc:2: duplicate MENU resource 1"},
        {"1 ACCELERATORS BEGIN \"ab\", 5 END", "bad.rc:1: an accelerator key is one character or '^' and a letter"},
        {"1 ACCELERATORS BEGIN \"^1\", 5 END", "bad.rc:1: '^' must be followed by a letter"},
        {"1 DIALOG 0, 0, 40000, 10 BEGIN END", "bad.rc:1: coordinate 40000 out of range"},
        {"1 DIALOG 0,0,10,10\nBEGIN\n  BUTTON \"x\", 1, 0, 0, 1, 1\nEND",
         "bad.rc:3: control statement expected before 'BUTTON'"},
        {"1 CURSOR BUILTIN 5", "bad.rc:1: unknown system cursor 5"},
        {"1 CURSOR \"none.cur\"", "bad.rc:1: cannot read cursor file \"none.cur\""},
        {"1 VERSIONINFO BEGIN BLOCK \"Other\" BEGIN END END", "bad.rc:1: unknown version block \"Other\""},
        {"1 VERSIONINFO BEGIN END\n1 VERSIONINFO BEGIN END", "bad.rc:2: duplicate VERSIONINFO"},
        {"#if 1\n1 MENU BEGIN END\n", "bad.rc:3: #if without #endif"},
        {"#endif\n", "bad.rc:1: #endif without #if"},
        {"#define F(x) x\n", "bad.rc:1: function-like macro 'F' is not supported"},
        {"#include \"missing.h\"\n", "bad.rc:1: cannot find include file \"missing.h\""},
        {"#error stop here\n", "bad.rc:1: #error stop here"},
        {"#foo\n", "bad.rc:1: unknown preprocessor directive '#foo'"},
        {"#define A A + 1\nSTRINGTABLE BEGIN A \"x\" END", "bad.rc:2: undefined symbol 'A'"},
        {"/* open comment", "bad.rc:1: comment not closed"},
        {"1 MENU BEGIN MENUITEM \"a\", 1 / 0 END", "bad.rc:1: division by zero"},
        {"STRINGTABLE BEGIN 1 \"a\" END;", "bad.rc:1: unexpected character ';'"},
        {"STRINGTABLE BEGIN 1 0x1FFFFFFFF END", "bad.rc:1: number '0x1FFFFFFFF' does not fit in 32 bits"},
    };
    // The script is added to the failure message because the expected text alone does not show
    // which case ran.
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.script), c.error) << c.script;
}

TEST(RcCompiler, StringEscapesQuotesAndJoinedLiterals)
{
    // C++ resolves its own escapes first, so a doubled backslash reaches the compiler as one. In
    // entry 4, \x80 is a code page 1252 byte, the euro sign, \101 is octal for "A" and \0 is a NUL
    // inside the text. In the L string of entry 5 the hex digits give whole UTF-16 units. Entry 6
    // holds raw UTF-8 bytes, the default encoding of a script.
    rc::ResourceSet set = Compile("STRINGTABLE\nBEGIN\n"
                                  "  1 \"a\\tb\\nc\\\\d\"\n"
                                  "  2, \"say \"\"hi\"\"\"\n"
                                  "  3 \"one \" \"two\"\n"
                                  "  4 \"\\x80\\101\\0x\"\n"
                                  "  5 L\"\\x20AC\\x416\"\n"
                                  "  6 \"caf\xC3\xA9 \xE2\x82\xAC\"\n"
                                  "END\n");
    ASSERT_EQ(set.strings.size(), 6u);
    EXPECT_EQ(set.strings[0].text, u"a\tb\nc\\d");
    EXPECT_EQ(set.strings[1].text, u"say \"hi\"");
    EXPECT_EQ(set.strings[2].text, u"one two");
    // The length 4 is given because the text contains a NUL, at which a plain literal would end
    // after two characters.
    EXPECT_EQ(set.strings[3].text, std::u16string(u"\u20ACA\0x", 4));
    EXPECT_EQ(set.strings[4].text, u"\u20AC\u0416");
    EXPECT_EQ(set.strings[5].text, u"caf\u00E9 \u20AC");
}

TEST(RcCompiler, CodePage1252Script)
{
    rc::ResourceSet set = Compile("#pragma code_page(1252)\nSTRINGTABLE BEGIN 1 \"caf\xE9 \x80\" END\n");
    EXPECT_EQ(set.strings.at(0).text, u"caf\u00E9 \u20AC");
    EXPECT_EQ(ErrorOf("#pragma code_page(932)\n"), "bad.rc:1: code page 932 is not supported (65001 or 1252)");
}

TEST(RcCompiler, PreprocessorConditionsAndMacros)
{
    // NEXT is 101 and WIDE, continued over a line break, is 202, so both the #if and the #elif
    // hold. The skipped #if 0 part contains an open quote, which must not raise an error. Every
    // branch that should stay unread holds an #error, so a wrong choice fails at once.
    rc::ResourceSet set =
        Compile("#define BASE 100\n"
                "#define NEXT (BASE + 1) // comment\n"
                "#define WIDE \\\n   (NEXT * 2)\n"
                "#ifdef BASE\n STRINGTABLE BEGIN BASE \"base\" END\n#else\n #error no\n#endif\n"
                "#if defined(NEXT) && NEXT == 101 && !defined NOPE\n STRINGTABLE BEGIN NEXT \"next\" END\n#endif\n"
                "#if 0\n this is not read \"\n#elif WIDE > 200\n STRINGTABLE BEGIN WIDE \"wide\" END\n#else\n#error "
                "no\n#endif\n"
                "#ifndef BASE\n#error no\n#endif\n"
                "#undef BASE\n#ifdef BASE\n#error no\n#endif\n"
                "/* a block\n   comment */ STRINGTABLE BEGIN 5 - 2 * 2 | 0x10 \"expr\" END\n");
    // The strings come back sorted by id, not in script order: 17 is written last but stands
    // first.
    ASSERT_EQ(set.strings.size(), 4u);
    EXPECT_EQ(set.strings[0].id, 17u);  // (5 - 4) | 0x10
    EXPECT_EQ(set.strings[1].id, 100u);
    EXPECT_EQ(set.strings[2].id, 101u);
    EXPECT_EQ(set.strings[3].id, 202u);
}

TEST(RcCompiler, HeaderFilesGiveOnlyTheirDefines)
{
    testsupport::TempFolder dir;
    // The header mixes directives with C++ code and even an unclosed string. Only the directives
    // count, so none of the rest may cause an error.
    dir.Write("ids.h", "#pragma once\n#define IDS_A 40\nstruct Ids { int a = IDS_A; };\nconst char* s = \"unclosed;\n");
    std::string script = dir.Write(
        "a.rc", "#include \"ids.h\"\n#include \"ids.h\"\n#include <windows.h>\nSTRINGTABLE BEGIN IDS_A \"a\" END\n");
    rc::CompileResult result = rc::CompileFile(script, {});
    ASSERT_EQ(result.resources.strings.size(), 1u);
    EXPECT_EQ(result.resources.strings[0].id, 40u);
    // The two files are the script and ids.h; <windows.h> is accepted without adding one.
    EXPECT_EQ(result.files.size(), 2u);  // ids.h read once
}

TEST(RcCompiler, ControlDefaultStylesAndNot)
{
    rc::ResourceSet set = Compile("1 DIALOG 0, 0, 100, 50\n"
                                  "BEGIN\n"
                                  "  PUSHBUTTON \"Go\", 10, 1, 2, 3, 4, NOT WS_TABSTOP | BS_MULTILINE\n"
                                  "  LISTBOX 11, 0, 0, 10, 10\n"
                                  "  CONTROL \"\", 12, \"msctls_progress32\", WS_BORDER, 0, 0, 10, 10\n"
                                  "  RTEXT \"r\", -1, 0, 0, 10, 10\n"
                                  "END\n");
    ASSERT_EQ(set.dialogs.size(), 1u);
    const rc::Dialog& d = set.dialogs[0];
    EXPECT_EQ(d.style, 0x80880000u);  // WS_POPUP | WS_BORDER | WS_SYSMENU without STYLE
    EXPECT_FALSE(d.extended);
    ASSERT_EQ(d.controls.size(), 4u);
    // A push button starts as WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0x50010000. NOT takes away the
    // tab stop, 0x10000, and BS_MULTILINE adds 0x2000.
    EXPECT_EQ(d.controls[0].style, 0x50000000u | 0x2000u);
    EXPECT_EQ(d.controls[1].style, 0x50800001u);  // LBS_NOTIFY | WS_BORDER
    EXPECT_EQ(d.controls[2].className, u"msctls_progress32");
    // A generic CONTROL gets no style from its class: just WS_CHILD | WS_VISIBLE and the border
    // that the script names.
    EXPECT_EQ(d.controls[2].style, 0x50800000u);
    EXPECT_EQ(d.controls[3].id, 0xFFFFu);  // 16-bit ids in a DIALOG
    // SS_RIGHT, 2, and WS_GROUP, 0x20000, come with RTEXT itself.
    EXPECT_EQ(d.controls[3].style, 0x50020002u);
}

// A combo box without a kind in its style is simple; a kind given is kept as given.
TEST(RcCompiler, AComboBoxKeepsTheKindItsStyleNames)
{
    struct Case {
        const char* style;
        uint32_t expected;
    };
    // The common part 0x50010000 is WS_CHILD | WS_VISIBLE | WS_TABSTOP. The kind is a number in
    // the low bits, not a set of flags: simple is 1, drop-down 2 and drop-down list 3. The default
    // 1 must therefore go when a kind is named, since 1 | 2 would turn a drop-down into a list.
    const Case cases[] = {
        {"", 0x50010001u},                               // CBS_SIMPLE | WS_TABSTOP
        {", WS_VSCROLL", 0x50210001u},                   // no kind named: still simple
        {", CBS_DROPDOWN | WS_VSCROLL", 0x50210002u},    // not 3, the drop-down list
        {", CBS_DROPDOWNLIST | CBS_SORT", 0x50010103u},  // CBS_SORT 0x100
        {", CBS_DROPDOWN | NOT WS_TABSTOP", 0x50000002u},
    };
    for (const Case& c : cases) {
        // The style text follows the height directly, so each case that is not empty brings its
        // own leading comma.
        const rc::ResourceSet set =
            Compile(std::string("1 DIALOG 0, 0, 100, 50\nBEGIN\n  COMBOBOX 10, 1, 2, 3, 4") + c.style + "\nEND\n");
        ASSERT_EQ(set.dialogs.at(0).controls.size(), 1u) << c.style;
        EXPECT_EQ(set.dialogs[0].controls[0].style, c.expected) << c.style;
    }
}

TEST(RcCompiler, SystemCursorsByNameAndByNumber)
{
    // Walks the platform's own table, so a cursor added there is tested here too. The name and the
    // number must give the same id.
    for (const platform::SystemCursorName& shape : platform::kSystemCursors) {
        const std::string name(shape.name);
        EXPECT_EQ(Compile("7 CURSOR BUILTIN " + name).cursors.at(0).systemId, uint32_t{shape.cursor}) << name;
        const std::string number = std::to_string(shape.cursor);
        EXPECT_EQ(Compile("7 CURSOR BUILTIN " + number).cursors.at(0).systemId, uint32_t{shape.cursor}) << name;
    }
    // A number missing from the table is refused at compile time and not passed on to the program.
    EXPECT_EQ(ErrorOf("1 CURSOR BUILTIN 32517"), "bad.rc:1: unknown system cursor 32517");
}

TEST(RcCompiler, AcceleratorsMenusAndVersion)
{
    // Accelerator entries have no separator between them: the options of one end where the next
    // key begins, so ALT belongs to "b" and 0x41 starts the third entry.
    rc::ResourceSet set = Compile(
        "1 ACCELERATORS BEGIN \"a\", 1, VIRTKEY \"b\", 2, ASCII, ALT 0x41, 3 END\n"
        "2 MENU BEGIN MENUITEM \"x\", 5 MENUBREAK INACTIVE MENUITEM \"y\", 6 END\n"
        "1 VERSIONINFO FILEVERSION 1, 2 PRODUCTVERSION 3,4,5,6\n"
        "BEGIN BLOCK \"StringFileInfo\" BEGIN BLOCK \"040904E4\" BEGIN VALUE \"A\", \"x\", \"y\\0\" END END END\n");
    ASSERT_EQ(set.accelTables.at(0).entries.size(), 3u);
    EXPECT_EQ(set.accelTables[0].entries[0].key, 'A');  // a character as a virtual key is its capital
    EXPECT_EQ(set.accelTables[0].entries[0].flags, 0x01);
    EXPECT_EQ(set.accelTables[0].entries[1].key, 'b');
    // ALT sets 0x10. ASCII adds no flag, it only means that VIRTKEY's 0x01 is absent, and the
    // letter keeps its lower case.
    EXPECT_EQ(set.accelTables[0].entries[1].flags, 0x10);
    EXPECT_EQ(set.accelTables[0].entries[2].key, 0x41);
    ASSERT_EQ(set.menus.at(0).items.size(), 2u);
    // MENUBREAK is 0x40 and INACTIVE is 0x02.
    EXPECT_EQ(set.menus[0].items[0].flags, 0x42u);
    ASSERT_TRUE(set.version);
    // Each pair of version parts shares one 32-bit value, the first in the high half: 1, 2 gives
    // 0x00010002. Parts left out are zero, as the next value shows.
    EXPECT_EQ(set.version->fixed[2], 0x00010002u);
    EXPECT_EQ(set.version->fixed[3], 0u);
    EXPECT_EQ(set.version->fixed[4], 0x00030004u);
    EXPECT_EQ(set.version->fixed[5], 0x00050006u);
    // The pieces of a VALUE are joined without the comma, and the NUL written at the end is not
    // kept.
    EXPECT_EQ(set.version->strings.at(0).value, u"xy");
}

// A cursor file of one 2 x 2 picture with 1 bit per pixel: white, black / masked, white.
std::vector<uint8_t> TinyCursor()
{
    std::vector<uint8_t> b;
    // Both helpers write the low byte first, as the file format requires, whatever the byte order
    // of the machine.
    auto u16 = [&](uint16_t v) {
        b.push_back(v & 0xFF);
        b.push_back(v >> 8);
    };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back((v >> (8 * i)) & 0xFF);
    };
    u16(0);
    u16(2);
    u16(1);  // reserved, cursor, one picture
    // The directory entry starts with width, height and number of colours, each 2, and a reserved
    // byte.
    b.push_back(2);
    b.push_back(2);
    b.push_back(2);
    b.push_back(0);
    // In a cursor file these two fields hold the hot spot; in an icon file the same place holds
    // planes and bits per pixel.
    u16(1);
    u16(0);  // hot spot (1, 0)
    // The picture has 64 bytes: a 40-byte header, two palette entries of 4, two colour rows of 4
    // and two mask rows of 4. It starts at 22, after the 6-byte file header and one 16-byte
    // directory entry. Both numbers must follow any change to the data below.
    u32(40 + 8 + 8 + 8);
    u32(22);  // size, offset
    u32(40);
    u32(2);
    // The height counts the colour rows and the mask rows together, hence 4 for a picture 2 high.
    u32(4);
    u16(1);
    u16(1);  // header: 2 wide, 2 high (doubled), 1 bit
    u32(0);
    u32(0);
    u32(0);
    u32(0);
    u32(0);
    u32(0);
    u32(0x00000000);
    u32(0x00FFFFFF);  // palette: black, white
    // Colour rows, bottom-up, padded to 4 bytes: bottom row (masked, white) = 0 1; top row = 1 0.
    u32(0x40);
    // The highest bit of a row's first byte is its leftmost pixel, so 0x80 reads as 1 0: white,
    // then black.
    u32(0x80);
    // Mask rows, bottom-up: bottom row masks its first pixel.
    u32(0x80);
    u32(0x00);
    return b;
}

TEST(CursorFile, DecodesPixelsMaskAndHotSpot)
{
    rc::Cursor cursor;
    std::string error;
    ASSERT_TRUE(rc::DecodeCursorFile(TinyCursor(), cursor, error)) << error;
    EXPECT_EQ(cursor.width, 2);
    EXPECT_EQ(cursor.height, 2);
    EXPECT_EQ(cursor.hotX, 1);
    EXPECT_EQ(cursor.hotY, 0);
    ASSERT_EQ(cursor.pixels.size(), 4u);
    // Pixels come out from the top row down, although the file stores the bottom row first, with
    // alpha in the high byte. White and black of the top row are opaque; the masked pixel at index
    // 2 becomes fully transparent zero.
    EXPECT_EQ(cursor.pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(cursor.pixels[1], 0xFF000000u);
    EXPECT_EQ(cursor.pixels[2], 0x00000000u);
    EXPECT_EQ(cursor.pixels[3], 0xFFFFFFFFu);
}

TEST(CursorFile, RefusesWhatItCannotRead)
{
    rc::Cursor cursor;
    std::string error;
    std::vector<uint8_t> bytes = TinyCursor();
    // Takes away the last mask row. The directory still promises 64 bytes from offset 22, which is
    // 86 in all, and only 82 are left.
    bytes.erase(bytes.end() - 4, bytes.end());
    EXPECT_FALSE(rc::DecodeCursorFile(bytes, cursor, error));
    EXPECT_EQ(error, "cursor picture lies outside the file");
    bytes = TinyCursor();
    // Byte 2 is the low byte of the type field, where 1 means icon and 2 cursor.
    bytes[2] = 1;  // an icon file
    EXPECT_FALSE(rc::DecodeCursorFile(bytes, cursor, error));
    EXPECT_EQ(error, "not a cursor file");
    bytes = TinyCursor();
    // The picture header starts at 22, and its bit count follows 14 bytes later, after the size,
    // width, height and planes.
    bytes[22 + 14] = 16;  // 16 bits per pixel
    EXPECT_FALSE(rc::DecodeCursorFile(bytes, cursor, error));
    // Empty input must be refused before any header field is read.
    EXPECT_FALSE(rc::DecodeCursorFile({}, cursor, error));
}

TEST(RcTool, CursorFromAFile)
{
    testsupport::TempFolder dir;
    std::vector<uint8_t> cur = TinyCursor();
    // Building the string from iterators keeps the zero bytes; a C string would stop at the first
    // one.
    dir.Write("pointer.cur", std::string(cur.begin(), cur.end()));
    // The cursor is named without a folder and has to be found beside the script.
    std::string script = dir.Write("c.rc", "5 CURSOR \"pointer.cur\"\n");
    testsupport::CommandRun run = RunTool("-o '" + (dir / "out.cpp") + "' '" + script + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream out((dir / "out.cpp"));
    std::string source((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    // The row carries resource number 5, the size 2 by 2 and the hot spot (1, 0), and refers to a
    // pixel array named after the number.
    EXPECT_NE(source.find("{5u, 0u, 2, 2, 1, 0, kCursor5Pixels}"), std::string::npos) << source;
}

}  // namespace
