/*
 * Checks the line reader for UTF-16 text and the style sheet that is built on such files. The
 * reader tests cover byte order, line breaks, comments and an odd last byte. The sheet tests write
 * a small sheet into a temporary folder, read it and ask how its aggregates expand into sorted
 * primitives. Two further tests read the sheet in the source tree and the shared Instance, which
 * looks in the program folder and so needs SetProgramFolder before its first use.
 */
#include "QVData/StyleSheet.h"
#include "QVData/UnicodeTextReader.h"
#include "tests/QVData/StyleTestUtil.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

using style_test::Encoding;
using style_test::WriteUtf16;
using testsupport::TempFolder;

namespace {

class UnicodeTextReaderTest : public ::testing::Test {
protected:
    TempFolder folder;

    // Collects lines until HasEnded, which must turn true with the last line or an extra entry
    // would appear. With next set, ReadNextLine is used, which cuts comments and skips empty
    // lines; otherwise ReadLine gives the raw lines.
    std::vector<std::u16string> Lines(const std::string& path, bool next)
    {
        UnicodeTextReader reader(path);
        std::vector<std::u16string> lines;
        std::u16string line;
        while (!reader.HasEnded()) {
            if (next)
                reader.ReadNextLine(line);
            else
                reader.ReadLine(line);
            lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(UnicodeTextReaderTest, ReadsBothByteOrdersAndNothingWithoutMark)
{
    const std::u16string text = u"ab\u00e9\u4e2d\r\nx";
    const std::vector<std::u16string> expected = {u"ab\u00e9\u4e2d", u"x"};
    WriteUtf16(folder / "le.txt", text, Encoding::LittleEndian);
    WriteUtf16(folder / "be.txt", text, Encoding::BigEndian);
    WriteUtf16(folder / "none.txt", text, Encoding::NoMark);
    EXPECT_EQ(Lines(folder / "le.txt", false), expected);
    EXPECT_EQ(Lines(folder / "be.txt", false), expected);

    // Without a byte-order mark the reader fails, and ReadLine still empties the caller's string,
    // so no old text is taken for a line.
    UnicodeTextReader none(folder / "none.txt");
    EXPECT_TRUE(none.fail());
    std::u16string line = u"old";
    none.ReadLine(line);
    EXPECT_TRUE(line.empty());

    UnicodeTextReader missing(folder / "missing.txt");
    EXPECT_TRUE(missing.HasEnded());
    // 0xFFFF marks the end of the text, here for a file that does not exist.
    EXPECT_EQ(missing.ReadUnit(), 0xFFFF);
}

TEST_F(UnicodeTextReaderTest, SplitsAtEveryKindOfLineBreak)
{
    WriteUtf16(folder / "breaks.txt", u"a\nb\rc\r\nd\u0085e\u2028f\u2029\r\rg");
    // "\r\n" is one break. After f come three breaks, U+2029 and two lone "\r", which give two
    // empty lines before g.
    EXPECT_EQ(Lines(folder / "breaks.txt", false),
              (std::vector<std::u16string>{u"a", u"b", u"c", u"d", u"e", u"f", u"", u"", u"g"}));
}

TEST_F(UnicodeTextReaderTest, NextLineCutsCommentsTrimsAndSkipsEmptyLines)
{
    // The line that holds only a comment is empty once cut and is skipped. Trimming also covers
    // the wide space U+3000 and the no-break space U+00A0.
    WriteUtf16(folder / "next.txt",
               u"  // only a comment\r\n\r\n\u3000key = value // note\u00a0\r\n   \r\nlast line  ");
    EXPECT_EQ(Lines(folder / "next.txt", true), (std::vector<std::u16string>{u"key = value", u"last line"}));
}

TEST_F(UnicodeTextReaderTest, OddLastByteIsNotAUnit)
{
    std::vector<uint8_t> bytes = style_test::Utf16Bytes(u"ab");
    // Half a unit at the end of the file; the reader must report the end instead of building a
    // unit from it.
    bytes.push_back(0x41);
    style_test::WriteFile(folder / "odd.txt", bytes);
    UnicodeTextReader reader(folder / "odd.txt");
    EXPECT_EQ(reader.ReadUnit(), u'a');
    EXPECT_EQ(reader.ReadUnit(), u'b');
    EXPECT_EQ(reader.ReadUnit(), 0xFFFF);
    EXPECT_TRUE(reader.HasEnded());
}

class StyleSheetTest : public ::testing::Test {
protected:
    TempFolder folder;

    // Writes the text to a file and reads it as a sheet, so each test can state its sheet in
    // place. The encoding matters because a file without a byte-order mark is not read.
    StyleSheet Read(const std::u16string& text, Encoding encoding = Encoding::LittleEndian)
    {
        const std::string path = folder / "sheet.ini";
        WriteUtf16(path, text, encoding);
        return StyleSheet(path);
    }
};

TEST_F(StyleSheetTest, FixedListsWithoutFile)
{
    const StyleSheet sheet(folder / "missing.ini");
    // The lists of colours, font styles and link styles are there even without a file. The message
    // takes three units of the name, which the shortest one, red, just has.
    for (const char16_t* name : {u"red", u"blue", u"green", u"purple", u"black", u"yellow"})
        EXPECT_TRUE(sheet.IsColor(name)) << std::string(name, name + 3);
    for (const char16_t* name : {u"bold", u"italics", u"underlined"})
        EXPECT_TRUE(sheet.IsFontStyle(name));
    EXPECT_EQ(sheet.GetLinkStyles(),
              (StyleNameList{u"exe_link", u"grammar_link", u"kes_link", u"title_link", u"url_link"}));
    // Names are compared with their case, so a caller must pass them in lower case.
    EXPECT_FALSE(sheet.IsColor(u"Red"));
    // Being a known colour does not make a name a primitive; the sheet has to list it.
    EXPECT_FALSE(sheet.IsPrimitive(u"red"));
    EXPECT_TRUE(sheet.GetAggregateMembers(u"anything").empty());
}

TEST_F(StyleSheetTest, ByteOrderDecidesWhetherTheFileIsRead)
{
    const std::u16string text = u"[primitives]\r\nbold=\r\n";
    EXPECT_TRUE(Read(text, Encoding::LittleEndian).IsPrimitive(u"bold"));
    EXPECT_TRUE(Read(text, Encoding::BigEndian).IsPrimitive(u"bold"));
    EXPECT_FALSE(Read(text, Encoding::NoMark).IsPrimitive(u"bold"));
}

TEST_F(StyleSheetTest, HeadersAndPrimitiveLines)
{
    const StyleSheet sheet = Read(u"stray = before any header\r\n"
                                  u"[  PRIMITIVES ] trailing text\r\n"
                                  u"Bold = font\r\n"
                                  u"italics =\r\n"
                                  u"underlined\r\n"
                                  u"[word aggregates\r\n"
                                  u"red = still a primitive\r\n"
                                  u"[unknown]\r\n"
                                  u"blue = ignored\r\n");
    // Header names ignore case, inner spaces and text after the bracket. "[word aggregates" has no
    // closing bracket, so it starts no section and red still lands among the primitives.
    // "underlined" has no "=" and is dropped, and keys are put into lower case.
    EXPECT_EQ(sheet.GetPrimitives(), (StyleNameList{u"bold", u"italics", u"red"}));
    EXPECT_FALSE(sheet.IsPrimitive(u"stray"));
    EXPECT_FALSE(sheet.IsWordAggregate(u"red"));
}

TEST_F(StyleSheetTest, SplitStyleList)
{
    struct Case {
        const char16_t* value;
        StyleNameList members;
    };
    // Parts are trimmed and sorted. An empty part counts when a semicolon or at least one
    // character stands for it: "a;;b;" gives one empty name, from between the two semicolons, and
    // nothing for the end after the last one, while "a;  " gives one for its spaces.
    const Case cases[] = {
        {u" b ; a", {u"a", u"b"}}, {u"a;;b;", {u"", u"a", u"b"}}, {u"a;  ", {u"", u"a"}}, {u"", {}}, {u"  ", {u""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StyleSheet::SplitStyleList(c.value), c.members);
}

TEST_F(StyleSheetTest, AggregatesExpandToSortedPrimitives)
{
    const StyleSheet sheet = Read(u"[primitives]\r\nred=\r\nbold=\r\nitalics=\r\nsection_start=\r\n"
                                  u"[word aggregates]\r\n"
                                  u"first = red; ; second; bold\r\n"
                                  u"second = italics\r\n"
                                  u"unknown = nothing; nowhere\r\n"
                                  u"first = bold\r\n"
                                  u"uses_segment = red; seg\r\n"
                                  u"[segment aggregates]\r\n"
                                  u"seg = section_start; first\r\n");
    // The empty part vanishes and second, defined further down, is expanded to italics. The later
    // line "first = bold" is ignored because the first definition counts.
    EXPECT_EQ(sheet.GetAggregateMembers(u"first"), (StyleNameList{u"bold", u"italics", u"red"}));
    // An aggregate left without a known member is not kept at all.
    EXPECT_FALSE(sheet.IsWordAggregate(u"unknown"));
    EXPECT_TRUE(sheet.GetAggregateMembers(u"unknown").empty());
    // A word aggregate cannot include a segment aggregate, so seg is dropped here; the other way
    // round works, as seg shows by taking in first.
    EXPECT_EQ(sheet.GetAggregateMembers(u"uses_segment"), (StyleNameList{u"red"}));
    EXPECT_TRUE(sheet.IsSegmentAggregate(u"seg"));
    EXPECT_EQ(sheet.GetAggregateMembers(u"seg"), (StyleNameList{u"bold", u"italics", u"red", u"section_start"}));
}

TEST_F(StyleSheetTest, DuplicatesStayButAreBounded)
{
    // Each level includes the one below twice: without a bound the last list would hold 2^40
    // copies.
    std::u16string text = u"[primitives]\r\nbold=\r\nred=\r\n[word aggregates]\r\nlevel0 = bold; bold; red\r\n";
    for (int level = 1; level <= 40; ++level) {
        const std::string below = "level" + std::to_string(level - 1);
        const std::string line = "level" + std::to_string(level) + " = " + below + ";" + below + "\r\n";
        text += std::u16string(line.begin(), line.end());
    }
    const StyleSheet sheet = Read(text);
    EXPECT_EQ(sheet.GetAggregateMembers(u"level0"), (StyleNameList{u"bold", u"bold", u"red"}));
    const StyleNameList& top = sheet.GetAggregateMembers(u"level40");
    ASSERT_FALSE(top.empty());
    // Level0 has 3 names, so doubling would give 6, 12 and then 24: the bound already bites at
    // level3. The list is cut but must not become empty.
    EXPECT_LE(top.size(), 16u);
    EXPECT_TRUE(std::is_sorted(top.begin(), top.end()));
}

TEST_F(StyleSheetTest, AggregatesThatIncludeThemselvesAreRefused)
{
    const StyleSheet sheet = Read(u"[primitives]\r\nred=\r\nbold=\r\nitalics=\r\n"
                                  u"[word aggregates]\r\n"
                                  u"self = self; red\r\n"
                                  u"ping = pong; bold\r\n"
                                  u"pong = ping; red\r\n"
                                  u"user = ping; italics\r\n"
                                  u"[segment aggregates]\r\n"
                                  u"loop = loop2\r\n"
                                  u"loop2 = loop; bold\r\n"
                                  u"ping = ping\r\n"
                                  u"fine = user\r\n");
    // Self includes itself directly, ping and pong include each other; all are refused, even
    // though each also names a valid primitive.
    for (const char16_t* name : {u"self", u"ping", u"pong"})
        EXPECT_FALSE(sheet.IsWordAggregate(name));
    // User only refers to the circle and is not part of it, so it loses ping and keeps italics.
    EXPECT_EQ(sheet.GetAggregateMembers(u"user"), (StyleNameList{u"italics"}));
    EXPECT_FALSE(sheet.IsSegmentAggregate(u"loop"));
    EXPECT_FALSE(sheet.IsSegmentAggregate(u"loop2"));
    EXPECT_FALSE(sheet.IsSegmentAggregate(u"ping"));
    EXPECT_EQ(sheet.GetAggregateMembers(u"fine"), (StyleNameList{u"italics"}));
}

TEST_F(StyleSheetTest, LongChainsExpand)
{
    std::u16string text = u"[primitives]\r\nbold=\r\n[word aggregates]\r\nc0 = bold\r\n";
    // Every level needs the one below it, so expanding with one nested call per level would go
    // 20000 calls deep.
    for (int level = 1; level <= 20000; ++level) {
        const std::string line = "c" + std::to_string(level) + "=c" + std::to_string(level - 1) + "\r\n";
        text += std::u16string(line.begin(), line.end());
    }
    const StyleSheet sheet = Read(text);
    EXPECT_EQ(sheet.GetAggregateMembers(u"c20000"), (StyleNameList{u"bold"}));
}

TEST_F(StyleSheetTest, FileSectionKeepsFirstValueWithoutComment)
{
    const StyleSheet sheet = Read(u"[file]\r\n"
                                  u"Version = 2 // the format\r\n"
                                  u"version = 3\r\n"
                                  u"last =  end value  // no line break after this");
    // The key is in lower case, the comment is cut off, and the second version line does not
    // replace the first.
    EXPECT_EQ(sheet.GetFileMap().at(u"version"), u"2");
    EXPECT_EQ(sheet.GetFileMap().at(u"last"), u"end value");
}

TEST_F(StyleSheetTest, ShippedSheetKnowsEveryNameTheStyleFileUses)
{
    const StyleSheet sheet(std::string(MT_SOURCE_DIR) + "/data/program/QVStyleSheet.ini");
    for (const char16_t* name : {u"red", u"blue", u"green", u"bold", u"italics", u"underlined", u"title_link",
                                 u"exe_link", u"kes_link", u"url_link", u"grammar_link", u"no_word_sound",
                                 u"no_word_games", u"no_segment_sound", u"no_segment_games", u"section_start"})
        EXPECT_TRUE(sheet.IsPrimitive(name));
    for (const char16_t* name : {u"link", u"actor_name", u"actor_name_no_italics"})
        EXPECT_TRUE(sheet.IsWordAggregate(name));
    for (const char16_t* name : {u"heading", u"subheading", u"narrative", u"comment"})
        EXPECT_TRUE(sheet.IsSegmentAggregate(name));
    const StyleNameList& heading = sheet.GetAggregateMembers(u"heading");
    // The binary search relies on the member list being sorted.
    EXPECT_TRUE(std::binary_search(heading.begin(), heading.end(), u"section_start"));
}

TEST(StyleSheetInstance, ReadsTheProgramFolderNotTheCurrentFolder)
{
    TempFolder program;
    TempFolder current;
    // The file name differs in case from the usual one and must be found all the same.
    WriteUtf16(program / "qvstylesheet.INI", u"[primitives]\r\nfrom_program=\r\n");
    // A decoy: reading it would mean that the current folder was used.
    WriteUtf16(current / "QVStyleSheet.ini", u"[primitives]\r\nfrom_current=\r\n");
    // Has to come before the first Instance call, because later calls return the same object.
    platform::SetProgramFolder(program.Path() + "/");
    char saved[4096];
    ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(::chdir(current.Path().c_str()), 0);
    const StyleSheet& sheet = StyleSheet::Instance();
    // The old folder is restored right after the call, before the checks, so the rest of the
    // program does not go on in the temporary one.
    ASSERT_EQ(::chdir(saved), 0);
    EXPECT_TRUE(sheet.IsPrimitive(u"from_program"));
    EXPECT_FALSE(sheet.IsPrimitive(u"from_current"));
    EXPECT_EQ(&sheet, &StyleSheet::Instance());
}

}  // namespace
