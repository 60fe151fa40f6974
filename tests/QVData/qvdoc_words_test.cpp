#include "QVData/QVDoc.h"

#include "ConversionListEnvironment.h"
#include "QVDataTestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using qvdata_test::TempFolder;

std::u16string Units(const UnicodeString& s) { return std::u16string(s.GetData(), s.GetLength()); }

const char* const kWords = R"DESC(
version 3
language "French"
target "English"
group 0 "a group note"
group 1 "phrase"
segment "one"
word "chat" meaning "cat" form "[chat]" gram "A" 49 12 gram "B" 49
space
word "noir" meaning "black" form "[noir]" flag 1 gram "adjective" gram "note only"
space
word "mange" meaning "eats" group 0 gram "verb" 92
space
word "vite" meaning "(quickly)" group 0 gram "adverb" 92
punct "."
segment "two"
word "pomme-de" meaning "apple"
space
word "9lives" meaning "nine"
space
word "Bon" meaning "bon"
space
word "dix" meaning ""
space
word "x\u00E9" meaning "ok"
)DESC";

class WordsTest : public ::testing::Test {
protected:
    void SetUp() override { mDoc.Open(mFolder.WriteTitle("W.QV6", kWords)); }

    TempFolder mFolder;
    QVDoc mDoc;
};

// Items: 0 chat, 1 sp, 2 noir, 3 sp, 4 mange, 5 sp, 6 vite, 7 ., 8 pomme-de, 9 sp, 10 9lives, 11 sp,
// 12 Bon, 13 sp, 14 dix, 15 sp, 16 xé

TEST_F(WordsTest, TextsMeaningsAndForms)
{
    UnicodeString s;
    mDoc.GetWordText(0, s);
    EXPECT_EQ(Units(s), u"chat");
    mDoc.GetWordMeaning(0, s);
    EXPECT_EQ(Units(s), u"cat");
    mDoc.GetWordForm(2, s);
    EXPECT_EQ(Units(s), u"[noir]");
    mDoc.GetWordForm(4, s);
    EXPECT_TRUE(s.IsEmpty());
    mDoc.GetPunctuationText(7, s);
    EXPECT_EQ(Units(s), u".");
    EXPECT_TRUE(mDoc.GetWordFlag(2));
    EXPECT_FALSE(mDoc.GetWordFlag(0));
    mDoc.GetPoolString(-1, s);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_THROW(mDoc.GetWordText(17, s), qvdoc_current_word_error);
    EXPECT_THROW(mDoc.GetWordText(-1, s), qvdoc_current_word_error);
}

TEST_F(WordsTest, GrammarEntriesAndCodes)
{
    UnicodeString text;
    CategoryList codes;
    mDoc.GetWordGrammar(0, text, codes);
    EXPECT_EQ(Units(text), u"A\u2029B");
    EXPECT_EQ(codes, (CategoryList{12, 49}));

    ItemRecord noir;
    mDoc.ExtractItem(2, noir);
    UnicodeString notes;
    mDoc.GetWordGrammarAndNotes(noir, text, notes, codes);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(Units(notes), u"adjective\u2029note only");
    EXPECT_TRUE(codes.empty());
    mDoc.GetWordGrammarInfo(noir, text, codes);
    EXPECT_EQ(Units(text), u"adjective\u2029note only");

    mDoc.GetWordGrammar(8, text, codes);  // no grammar list
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(codes.empty());

    std::array<int32_t, 5> special{};
    EXPECT_EQ(mDoc.GetGroupCategoryCodes(0, special), 1);
    EXPECT_EQ(special[0], 49);
    EXPECT_EQ(special[1], -1);
}

TEST_F(WordsTest, GroupsAndAdjacency)
{
    ItemRecord mange;
    mDoc.ExtractItem(4, mange);
    UnicodeString note;
    mDoc.GetWordGroupNote(mange, note);
    EXPECT_EQ(Units(note), u"a group note");
    ItemRecord chat;
    mDoc.ExtractItem(0, chat);
    mDoc.GetWordGroupNote(chat, note);
    EXPECT_TRUE(note.IsEmpty());

    EXPECT_FALSE(mDoc.IsInCurrentWordGroup(4));  // the current word (0) has no group
    mDoc.SetCurrentItem(4);
    EXPECT_TRUE(mDoc.IsInCurrentWordGroup(6));
    EXPECT_FALSE(mDoc.IsInCurrentWordGroup(2));

    EXPECT_TRUE(mDoc.AreAdjacentWords(4, 6));
    EXPECT_TRUE(mDoc.AreAdjacentWords(6, 4));
    EXPECT_FALSE(mDoc.AreAdjacentWords(0, 4));
}

TEST_F(WordsTest, ListEntryTexts)
{
    UnicodeString entry;
    mDoc.GetWordListEntryText(2, entry);
    EXPECT_EQ(Units(entry), u"[1-2]\tnoir\tblack\u2029");
    mDoc.GetWordListEntryText(16, entry);
    EXPECT_EQ(Units(entry), u"[2-5]\tx\u00E9\tok\u2029");
    // A group whose words carry code 92: the words joined, the parenthesised meaning left out.
    mDoc.GetWordListEntryText(4, entry);
    EXPECT_EQ(Units(entry), u"[1-3]\tmange vite\teats\u2029");
}

TEST(WordsGroups, AListEntryJoinsTheGroupsWordsOfTheSegment)
{
    TempFolder folder;
    QVDoc doc;
    // Items: 0 He, 1 sp, 2 gave, 3 sp, 4 it, 5 sp, 6 up, 7 . | 8 gave, 9 up
    doc.Open(folder.WriteTitle("G.QV6", R"DESC(
language "German"
target "English"
group 0 "to give up"
segment "one"
word "He" meaning "er"
space
word "gave" meaning "gab" group 0 gram "verb" 223
space
word "it" meaning "es"
space
word "up" meaning "auf" group 0 gram "particle" 375
punct "."
segment "two"
word "gave" meaning " - " group 0 gram "verb" 223
word "up" meaning "(auf)" group 0
)DESC"));
    UnicodeString entry;
    doc.GetWordListEntryText(2, entry);
    EXPECT_EQ(Units(entry), u"[1-2]\tgave...up\tgab...auf\u2029");
    // In the second segment: only the members of that segment; blank-and-hyphen and parenthesised
    // meanings are left out, and "up" carries no group code.
    doc.GetWordListEntryText(8, entry);
    EXPECT_EQ(Units(entry), u"[2-1]\tgave\t\u2029");
    // A group member without a group code makes an entry of its own text.
    doc.GetWordListEntryText(9, entry);
    EXPECT_EQ(Units(entry), u"[2-2]\tup\t(auf)\u2029");
}

// A word group of more than 50 members over two segments: every member's list entry holds the
// group's words of its own segment, the 50-member limit counting per segment.
TEST(WordsGroups, ALargeGroupsLaterMembersKeepTheirEntries)
{
    std::string description = "language \"English\"\ntarget \"English\"\ngroup 0 \"big\"\nsegment \"one\"\n";
    for (int i = 0; i < 53; ++i)
        description +=
            "word \"a" + std::to_string(i) + "\" meaning \"m" + std::to_string(i) + "\" group 0 gram \"x\" 92\n";
    description += "segment \"two\"\n";
    for (int i = 0; i < 3; ++i)
        description +=
            "word \"b" + std::to_string(i) + "\" meaning \"n" + std::to_string(i) + "\" group 0 gram \"x\" 92\n";
    TempFolder folder;
    QVDoc doc;
    doc.Open(folder.WriteTitle("L.QV6", description));

    UnicodeString entry;
    for (int32_t item = 53; item < 56; ++item) {
        doc.GetWordListEntryText(item, entry);
        EXPECT_EQ(Units(entry), u"[2-" + std::u16string(1, static_cast<char16_t>(u'1' + item - 53)) +
                                    u"]\tb0 b1 b2\tn0...n1...n2\u2029")
            << item;
    }
    // In the first segment the entry joins the segment's first 50 members.
    std::u16string words;
    std::u16string meanings;
    for (int i = 0; i < QVDoc::kMaxGroupMembers; ++i) {
        const std::string n = std::to_string(i);
        if (i > 0) {
            words += u' ';
            meanings += u"...";
        }
        words += u'a';
        meanings += u'm';
        for (char c : n) {
            words += static_cast<char16_t>(c);
            meanings += static_cast<char16_t>(c);
        }
    }
    doc.GetWordListEntryText(0, entry);
    EXPECT_EQ(Units(entry), u"[1-1]\t" + words + u"\t" + meanings + u"\u2029");
}

TEST_F(WordsTest, UnfitForGames)
{
    struct Case {
        int32_t item;
        int32_t minimum;
        int32_t maximum;
        bool unfit;
    };
    const Case cases[] = {
        {0, 2, 10, false},  // chat: cat
        {0, 5, 10, true},   // too short
        {0, 1, 3, true},    // too long
        {8, 1, 20, true},   // a hyphen inside
        {10, 1, 20, true},  // begins with a digit
        {12, 1, 20, true},  // meaning equals the word apart from case
        {14, 1, 20, true},  // no meaning
        {16, 1, 20, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mDoc.IsWordUnfitForGame(c.item, c.minimum, c.maximum), c.unfit) << c.item;
}

TEST(WordsUnfit, AWordThatTheTitlesConversionCannotShowIsUnfit)
{
    TempFolder folder;
    QVDoc doc;
    // An English title: the Roman conversion has no Cyrillic letters.
    doc.Open(folder.WriteTitle("C.QV6",
                               "language \"English\"\ntarget \"French\"\n"
                               "word \"\\u0414om\" meaning \"house\"\nspace\nword \"Dom\" meaning \"house\"\n"));
    EXPECT_TRUE(doc.IsWordUnfitForGame(0, 1, 10));
    EXPECT_FALSE(doc.IsWordUnfitForGame(2, 1, 10));
}

TEST(WordsSameLanguage, MeaningsAreNotLookedAtWhenBothLanguagesAreTheSame)
{
    TempFolder folder;
    QVDoc doc;
    doc.Open(folder.WriteTitle(
        "S.QV6", "language \"English\"\ntarget \"English\"\nword \"Bon\" meaning \"bon\"\nspace\nword \"x\"\n"));
    EXPECT_FALSE(doc.IsWordUnfitForGame(0, 1, 10));
    EXPECT_FALSE(doc.IsWordUnfitForGame(2, 1, 10));
}

TEST(WordsEightBit, GrammarEntriesOfEightBitTitles)
{
    TempFolder folder;
    QVDoc doc;
    doc.Open(folder.WriteTitle("E.QV4", R"(
version 2
language "English"
target "English"
word "one" gram "A" 49 12 gram "" 7 gram "B" 49 gram "note"
)"));
    ItemRecord record;
    doc.ExtractItem(0, record);
    UnicodeString text;
    UnicodeString notes;
    CategoryList codes;
    doc.GetWordGrammarAndNotes(record, text, notes, codes);
    // Empty entries are skipped (their codes still count); the line feed between the entries
    // reads as a paragraph separator, as in UTF-16 titles.
    EXPECT_EQ(Units(text), u"A\u2029B");
    EXPECT_EQ(Units(notes), u"note");
    EXPECT_EQ(codes, (CategoryList{7, 12, 49}));
}

// A grammar list longer than the readers' 100 entries is read up to its 100th entry; the word
// keeps the texts and codes of those entries instead of failing.
TEST(WordsLimits, AGrammarListIsReadUpToItsHundredthEntry)
{
    std::string description = "language \"English\"\ntarget \"English\"\nword \"w\"";
    for (int i = 0; i < 102; ++i)
        description += " gram \"g" + std::to_string(i) + "\" " + std::to_string(i + 1);
    description += "\nspace\nword \"v\" gram \"ok\" 3\n";
    TempFolder folder;
    QVDoc doc;
    doc.Open(folder.WriteTitle("G.QV6", description));
    UnicodeString text;
    CategoryList codes;
    doc.GetWordGrammar(0, text, codes);
    std::u16string expected;
    CategoryList expectedCodes;
    for (int i = 0; i < QVDoc::kMaxGrammarEntries; ++i) {
        if (i > 0)
            expected += u'\u2029';
        for (char c : "g" + std::to_string(i))
            expected += static_cast<char16_t>(c);
        expectedCodes.push_back(i + 1);
    }
    EXPECT_EQ(Units(text), expected);
    EXPECT_EQ(codes, expectedCodes);
    doc.GetWordGrammar(2, text, codes);
    EXPECT_EQ(Units(text), u"ok");
    EXPECT_EQ(codes, (CategoryList{3}));
}

TEST(WordsPool, OddUtf16LengthsAndTheNameBuffer)
{
    TempFolder folder;
    QVDoc doc;
    // A pool string of 7 bytes in a UTF-16 title: 3 units.
    titlewriter::Title title = titlewriter::ParseDescription("language \"English\"\ntarget \"English\"\nword \"w\"\n");
    titlewriter::GrammarEntry raw;
    raw.rawBytes = true;
    raw.bytes = {'a', 0, 'b', 0, 'c', 0, 'd'};
    title.items[0].grammar.push_back(raw);
    doc.Open(folder.WriteBytes("O.QV6", titlewriter::WriteTitle(title)));
    // The writer numbers pool strings in order of first use: the language name is 0, the raw
    // grammar entry 1.
    const int32_t list[] = {1};
    UnicodeString s;
    doc.GetPoolString(0, s);
    ASSERT_EQ(Units(s), u"English");
    doc.GetPoolString(list[0], s);
    EXPECT_EQ(Units(s), u"abc");

    char16_t buffer[3];
    EXPECT_THROW(doc.ReadPoolStringChecked(list[0], sizeof(buffer), buffer), qvdoc_error);
    char16_t room[8];
    EXPECT_EQ(doc.ReadPoolStringChecked(list[0], sizeof(room), room), 3);
    EXPECT_EQ(std::u16string(room), u"abc");
}

// The texts read last are kept by reference: a title opened after another one reads its own texts
// at the same references, and once the pool fails nothing read before the failure is served.
TEST(WordsPool, KeptTextsBelongToTheOpenTitleAndGoWithAFailure)
{
    TempFolder folder;
    auto description = [](const std::string& prefix) {
        std::string text = "language \"English\"\ntarget \"English\"\n";
        for (int w = 0; w < 3000; ++w)
            text += std::string(w ? "space\n" : "") + "word \"" + prefix + std::to_string(w) + "\"\n";
        return text;
    };
    const std::string first = folder.WriteTitle("A.QV6", description("cat"));
    const std::string second = folder.WriteTitle("B.QV6", description("dog"));
    QVDoc doc;
    doc.Open(first);
    UnicodeString s;
    doc.GetWordText(0, s);
    ASSERT_EQ(Units(s), u"cat0");
    doc.Open(second);
    doc.GetWordText(0, s);
    EXPECT_EQ(Units(s), u"dog0");
    doc.GetWordText(0, s);
    EXPECT_EQ(Units(s), u"dog0");

    ItemRecord firstWord;
    ItemRecord lastWord;
    doc.ExtractItem(0, firstWord);
    doc.ExtractItem(doc.GetLastValidItem(), lastWord);
    // The file loses its pool's texts after their first page: reading a later one fails the pool
    // for good.
    const std::vector<uint8_t> bytes = qvdata_test::ReadBytes(second);
    const int32_t pool = qvdata_test::GetInt32BE(bytes, 4 + 3 * 4);
    const int32_t texts = pool + 4 + qvdata_test::GetInt32BE(bytes, static_cast<size_t>(pool)) + 4;
    std::filesystem::resize_file(second, static_cast<uintmax_t>(texts) + 8192);
    doc.GetPoolString(lastWord.GetTextRef(), s);
    EXPECT_TRUE(s.IsEmpty());
    doc.GetPoolString(firstWord.GetTextRef(), s);
    EXPECT_TRUE(s.IsEmpty());
}

}  // namespace
