// The list exchange file: the bytes written, notes with line ends, version 2 notes, how lines are
// read, and files that end early or hold a bad note length.
#include "LearnerTestSupport.h"

#include "learner/ListFile.h"

#include <string>
#include <vector>

using learner_test::ReadBytes;

namespace {

// Drives ListFile through real files in the test's folder and checks both directions: the exact
// bytes written, and the fields, item counts and error codes read back. Bodies are composed as
// UTF-16 literals; Bytes turns them into the byte stream on disk and Units turns a field back into
// a string that can be compared. The reading cases join a header to hand-written item lines, and a
// line's place decides which field it fills, so one line too many or too few shifts the fields
// after it.
std::string Bytes(const std::u16string& text)
{
    std::string bytes;
    for (char16_t unit : text) {
        // The low byte goes first, so the mark U+FEFF becomes FF FE and U+05E9 becomes E9 05. The
        // masks work on single units, which leaves a surrogate pair as two units in their order.
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

std::u16string Units(const UnicodeString& text) { return std::u16string(text.GetData(), text.GetLength()); }

UnicodeString Text(const std::u16string& text) { return UnicodeString(text.data(), static_cast<int>(text.size())); }

// A version 3 header of `count` items, as the writer makes it.
std::u16string Header(int count, const std::u16string& version = u"3")
{
    // The count is made by adding to the character '0', so it gives a proper digit for 0 to 9 and
    // no further.
    return u"\xFEFF[VERSION]\r\n" + version +
           u"\r\n[SOURCE]\r\nKS\r\n[TYPE]\r\nNOTE LIST\r\nSPANISH\r\nENGLISH\r\n"
           u"Verbs\r\n" +
           std::u16string(1, static_cast<char16_t>(u'0' + count)) + u"\r\n";
}

// Cases that loop make their own ListFile, so that a version, count or error left by one read
// cannot pass for the result of the next.
class ListFileTest : public learner_test::ProgramFolderTest {
protected:
    std::string Path(const std::string& name = "list.unl") const { return mFolder / name; }
    void WriteFile(const std::u16string& text, const std::string& name = "list.unl") const
    {
        mFolder.Write(name, Bytes(text));
    }

    ListFileItem* Item(int item, const std::u16string& word, const std::u16string& note = u"")
    {
        // The tests do not delete the item; they append the raw pointer to a ListFileItemList.
        auto* i = new ListFileItem;
        i->mItem = item;
        // Item 12 gets segment 1 and offset 2, three different numbers, so fields that changed
        // places would show in the comparison.
        i->mSegment = item / 10;
        i->mOffset = item % 10;
        i->mWord = Text(word);
        i->mMeaning = Text(u"meaning of " + word);
        i->mNote = Text(note);
        i->mTitleCode = "ABC";
        return i;
    }

    ListFile mFile;
};

TEST_F(ListFileTest, AOneItemWordListIsWrittenByteForByte)
{
    ListFileItemList items;
    ListFileItem* item = Item(12, u"casa");
    // Set to 7 so that the 0 on the fourth item line, and the 0 found in the item after the write,
    // come from Write itself and not from the value given.
    item->mFourth = 7;
    item->mMeaning = Text(u"house");
    // The -1 ends the categories: 5 and 17 are written, and the 9 behind it must not appear.
    item->mCategories = {5, 17, -1, 9};
    items.Append(item);
    ASSERT_TRUE(mFile.Write(items, "KS", "SPANISH", "ENGLISH", "Espa\xf1ol", Path("words.dod"), "WORD LIST"));
    // Twelve lines make a version 3 item: item, segment, offset, the fourth number, first text,
    // word, third text, meaning, note length, note, title code and categories. The list name went
    // in with the single byte F1 and must come out as the unit U+00F1.
    const std::u16string want = u"\xFEFF"
                                u"[VERSION]\r\n3\r\n[SOURCE]\r\nKS\r\n[TYPE]\r\nWORD LIST\r\nSPANISH\r\nENGLISH\r\n"
                                u"Espa\u00f1ol\r\n1\r\n"
                                u"12\r\n1\r\n2\r\n0\r\n\r\ncasa\r\n\r\nhouse\r\n0\r\n\r\nABC\r\n5 17\r\n";
    EXPECT_EQ(ReadBytes(Path("words.dod")), Bytes(want));
    EXPECT_EQ(item->mFourth, 0);
}

TEST_F(ListFileTest, ItemsAndNotesSurviveAWriteAndARead)
{
    ListFileItemList items;
    // Each note would break a reader that takes the note as one line: this one has a CR LF inside,
    // the next a U+2028, and the third is longer than the 1023 units a line keeps. The length
    // written before the note is what carries them through.
    items.Append(Item(12, u"casa", u"a\r\nb"));
    items.Append(Item(40, u"\u05e9\u05dc\u05d5\u05dd", u"line\u2028separator and \xd83d\xde00"));
    items.Append(Item(41, u"libro", std::u16string(3000, u'n')));
    items.Get('L')->mTitleCode = std::string(300, 'T');
    ASSERT_TRUE(mFile.Write(items, "KS", "SPANISH", "ENGLISH", "Verbs", Path(), "NOTE LIST"));

    ListFile reader;
    ListFileItemList read;
    // ReadItems is called without ReadHeader, and the header getters below are still filled from
    // the same pass.
    ASSERT_TRUE(reader.ReadItems(Path(), read));
    EXPECT_EQ(reader.GetVersion(), 3);
    EXPECT_EQ(reader.GetItemCount(), 3);
    EXPECT_EQ(reader.GetSource(), "KS");
    EXPECT_EQ(reader.GetFirstLanguage(), "SPANISH");
    EXPECT_EQ(reader.GetSecondLanguage(), "ENGLISH");
    EXPECT_EQ(reader.GetListName(), "Verbs");
    ASSERT_EQ(read.GetCount(), 3);
    const std::vector<std::u16string> notes = {u"a\r\nb", u"line\u2028separator and \xd83d\xde00",
                                               std::u16string(3000, u'n')};
    int i = 0;
    // Get keeps a position in the list: 'F' goes to the first item, 'N' to the next, and null ends
    // the walk. The count asserted above keeps i inside the three notes.
    for (ListFileItem* item = read.Get('F'); item; item = read.Get('N'), ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Units(item->mNote), notes[i]);
    }
    ListFileItem* first = read.Get('F');
    EXPECT_EQ(first->mItem, 12);
    EXPECT_EQ(first->mSegment, 1);
    EXPECT_EQ(first->mOffset, 2);
    EXPECT_EQ(Units(first->mWord), u"casa");
    EXPECT_EQ(Units(first->mMeaning), u"meaning of casa");
    EXPECT_EQ(first->mTitleCode, "ABC");
    // Counts from the Get('F') above, which put the position back to the first item after the loop
    // had run off the end.
    EXPECT_EQ(Units(read.Get('N')->mWord), u"\u05e9\u05dc\u05d5\u05dd");
    // Written with 300 characters, read back with 255.
    EXPECT_EQ(read.Get('L')->mTitleCode, std::string(255, 'T'));
}

TEST_F(ListFileTest, Version2FilesReadTheirNotesFromSingleLines)
{
    // A version 2 item has eleven lines: the note follows the meaning directly, with no length
    // line before it. The empty ninth line of the second item is therefore an empty note.
    WriteFile(Header(2, u"2") + u"7\r\n0\r\n7\r\n0\r\n\r\nuno\r\n\r\none\r\nfirst note\r\nABC\r\n\r\n" +
              u"8\r\n0\r\n8\r\n0\r\n\r\ndos\r\n\r\ntwo\r\n\r\nABC\r\n3\r\n");
    ListFileItemList items;
    ASSERT_TRUE(mFile.ReadItems(Path(), items));
    EXPECT_EQ(mFile.GetVersion(), 2);
    ASSERT_EQ(items.GetCount(), 2);
    EXPECT_EQ(Units(items.Get('F')->mNote), u"first note");
    EXPECT_EQ(Units(items.Get('N')->mNote), u"");
    EXPECT_EQ(items.Get('L')->mItem, 8);
}

TEST_F(ListFileTest, AFileShorterThanItsCountIsReported)
{
    const std::u16string one = u"7\r\n0\r\n7\r\n0\r\n\r\nuno\r\n\r\none\r\n0\r\n\r\nABC\r\n\r\n";
    // The same twelve lines as the other item but for the last: even an empty category line must
    // be there for the item to count as complete.
    const std::u16string noCategories = u"8\r\n0\r\n8\r\n0\r\n\r\ndos\r\n\r\ntwo\r\n0\r\n\r\nABC\r\n";
    struct Case {
        std::u16string text;
        bool complete;
        int items;
    };
    // The count in the header is a minimum, not a limit: one item under a count of 1 is complete,
    // and a second one behind it is read too. With a count of 2 and a cut second item the read
    // fails, but the first item stays in the list.
    const std::vector<Case> cases = {
        {Header(0), true, 0},
        {Header(2), false, 0},
        {Header(1) + one, true, 1},
        {Header(2) + one + noCategories, false, 1},
        {Header(1) + one + one, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        WriteFile(c.text);
        ListFile file;
        ListFileItemList items;
        EXPECT_EQ(file.ReadItems(Path(), items), c.complete);
        EXPECT_EQ(file.GetReadError(), c.complete ? ListFile::ReadError::kNone : ListFile::ReadError::kShortFile);
        EXPECT_EQ(items.GetCount(), c.items);
    }
}

TEST_F(ListFileTest, ANoteLengthThatIsNegativeOrTooLongStopsTheRead)
{
    const std::u16string start = u"7\r\n0\r\n7\r\n0\r\n\r\nuno\r\n\r\none\r\n";
    const std::vector<std::u16string> lengths = {u"-1", u"100", u"99999999999999"};
    for (const std::u16string& length : lengths) {
        SCOPED_TRACE(std::string(length.begin(), length.end()));
        WriteFile(Header(1) + start + length + u"\r\nshort\r\nABC\r\n\r\n");
        ListFile file;
        ListFileItemList items;
        EXPECT_FALSE(file.ReadItems(Path(), items));
        EXPECT_EQ(file.GetReadError(), ListFile::ReadError::kBadNoteLength);
        EXPECT_EQ(items.GetCount(), 0);
    }
    // A length that reaches exactly the end of the file is read, and the item is then incomplete.
    const std::u16string rest = u"\r\nABC\r\n\r\n";
    // The 16 units are the 7 of "exactly" and the 9 of the rest, so the note swallows the title
    // code and category lines. The length is valid, hence the error is a short file and not a bad
    // length.
    WriteFile(Header(1) + start + u"16" + u"\r\nexactly" + rest);
    ListFileItemList items;
    EXPECT_FALSE(mFile.ReadItems(Path(), items));
    EXPECT_EQ(mFile.GetReadError(), ListFile::ReadError::kShortFile);
}

TEST_F(ListFileTest, LinesEndAtCrLfOrSeparatorsDropLoneLineFeedsAndKeepTheirFirst1023Units)
{
    const std::u16string longWord(1500, u'w');
    // The long word is cut but its line is used up to the end, so the 477 units left over do not
    // become the third text.
    WriteFile(Header(1) + u"7\r\n0\r\n7\r\n0\r\nfirst\u2029" + longWord +
              u"\r\nthi\nrd\u2028mean\ring\r\n0\r\n\r\nABC\r\n\r\n");
    ListFileItemList items;
    ASSERT_TRUE(mFile.ReadItems(Path(), items));
    ListFileItem* item = items.Get('F');
    EXPECT_EQ(Units(item->mFirstText), u"first");
    EXPECT_EQ(Units(item->mWord), std::u16string(1023, u'w'));
    EXPECT_EQ(Units(item->mThirdText), u"third");
    EXPECT_EQ(Units(item->mMeaning), u"mean") << "a CR ends the line; the unit after it is kept";
    EXPECT_EQ(item->mTitleCode, "") << "the lone CR made \"ing\" a line of its own, the later lines moved down";
}

TEST_F(ListFileTest, TheHeaderIsReadAndItsTextsCutToTheirWidths)
{
    // The source of 19 characters is cut to 11 and the language of 40 to 35. A count that is not a
    // number gives 0 and does not make the header fail.
    WriteFile(u"\xFEFF[VERSION]\r\n3\r\n[SOURCE]\r\nA source tag longer\r\n[TYPE]\r\nWORD LIST\r\n" +
              std::u16string(40, u'L') + u"\r\nENGLISH\r\nVerbs\r\nnot a number\r\n");
    EXPECT_TRUE(mFile.ReadHeader(Path()));
    EXPECT_EQ(mFile.GetSource(), "A source ta");
    EXPECT_EQ(mFile.GetFirstLanguage(), std::string(35, 'L'));
    EXPECT_EQ(mFile.GetItemCount(), 0);

    WriteFile(u"\xFEFF[VERSION]\r\n3\r\n[SOURCE]\r\nKS\r\n");
    ListFile file;
    EXPECT_FALSE(file.ReadHeader(Path()));
    ListFileItemList items;
    EXPECT_FALSE(file.ReadItems(Path(), items));
    EXPECT_EQ(file.GetReadError(), ListFile::ReadError::kIncompleteHeader);
    // An incomplete header is reported through the return value and the error code alone; no
    // message is shown, unlike for a missing file.
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ListFileTest, AMissingFileIsShownAndAFileThatCannotBeMadeIsRefused)
{
    ListFileItemList items;
    EXPECT_FALSE(mFile.ReadItems(Path("missing.dod"), items));
    EXPECT_EQ(mFile.GetReadError(), ListFile::ReadError::kMissingFile);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text, Path("missing.dod") + " \nWas Not Found");
    EXPECT_FALSE(mFile.ReadHeader(Path("missing.dod")));

    // With an item in the list, the refusal below comes from the folder that does not exist and
    // not from an empty list.
    items.Append(Item(1, u"uno"));
    EXPECT_FALSE(mFile.Write(items, "KS", "A", "B", "L", Path("no/such/folder/x.dod"), "WORD LIST"));
}

}  // namespace
