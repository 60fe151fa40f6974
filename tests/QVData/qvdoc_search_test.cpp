#include "QVData/QVDoc.h"

#include "ConversionListEnvironment.h"
#include "QVDataTestUtil.h"
#include "foundation/WORDLIST.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qvdata_test::TempFolder;

UnicodeString U(const char16_t* text) { return UnicodeString(text); }

TEST(MatchSearchText, Wildcards)
{
    struct Case {
        const char16_t* word;
        const char16_t* search;
        bool match;
    };
    const Case cases[] = {
        {u"Singing", u"*ing", true},
        {u"RING", u"*ing", true},
        {u"ringer", u"*ing", false},
        {u"ringer", u"ri*", true},
        {u"Singing", u"ri*", false},
        {u"RING", u"ring", true},
        {u"ring", u"rin", false},
        {u"in", u"*ing", false},
        {u"sing*", u"*ing*", true},  // an asterisk at both ends: the inner letters and an asterisk
        {u"singing", u"*ing*", false},
        {u"", u"", true},
        {u"a", u"", false},
        {u"anything", u"*", true},
        {u"", u"*", true},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(MatchSearchText(U(cases[i].word), U(cases[i].search)), cases[i].match) << "case " << i;
}

// Items: 0 Singing, 1 sp, 2 RING, 3 sp, 4 ringer
const char* const kRings = R"(
language "English"
target "English"
word "Singing" form "[sing]" gram "verb" 20
space
word "RING" form "[ring]" flag 1 gram "noun" 12 49
space
word "ringer" form "[ring]" gram "noun" 12
)";

TEST(QVDocSearch, TextSearchesWrapAround)
{
    TempFolder folder;
    QVDoc doc;
    doc.Open(folder.WriteTitle("R.QV6", kRings));
    // "*ing" finds the first two words, "ri*" the last two, stepping from match to match.
    std::vector<int32_t> found;
    for (int i = 0; i < 3; ++i) {
        const int32_t item = doc.FindNextWordText(U(u"*ing"));
        found.push_back(item);
        if (item >= 0)
            doc.SetCurrentItem(item);
    }
    EXPECT_EQ(found, (std::vector<int32_t>{2, 0, 2}));
    doc.SetCurrentItem(0);
    EXPECT_EQ(doc.FindNextWordText(U(u"ri*")), 2);
    doc.SetCurrentItem(2);
    EXPECT_EQ(doc.FindNextWordText(U(u"ri*")), 4);
    doc.SetCurrentItem(4);
    EXPECT_EQ(doc.FindNextWordText(U(u"ri*")), 2);
    EXPECT_EQ(doc.GetCurrentItem().mItem, 4);  // searching never moves the current word

    // The current word itself: never by the next text search, found by the previous one unless last.
    doc.SetCurrentItem(2);
    EXPECT_EQ(doc.FindNextWordText(U(u"RING")), -1);
    EXPECT_EQ(doc.FindPreviousWordText(U(u"RING")), 2);
    doc.SetCurrentItem(4);
    EXPECT_EQ(doc.FindPreviousWordText(U(u"ringer")), -1);
    EXPECT_EQ(doc.FindPreviousWordText(U(u"*ing")), 2);
    doc.SetCurrentItem(0);
    EXPECT_EQ(doc.FindNextWordText(U(u"singing")), -1);
    EXPECT_EQ(doc.FindPreviousWordText(U(u"ringer")), 4);
}

TEST(QVDocSearch, FormSearchesAndTheWordFlagFilter)
{
    TempFolder folder;
    QVDoc doc;
    doc.Open(folder.WriteTitle("R.QV6", kRings));
    doc.SetCurrentItem(2);
    EXPECT_EQ(doc.FindNextWordForm(U(u"[ring]"), false), 4);
    // With the filter only words whose flag equals the current word's (1) are compared.
    EXPECT_EQ(doc.FindNextWordForm(U(u"[ring]"), true), 2);
    doc.SetCurrentItem(4);
    EXPECT_EQ(doc.FindNextWordForm(U(u"[ring]"), false), 2);
    EXPECT_EQ(doc.FindNextWordForm(U(u"[sing]"), false), 0);
    // The current word's form is the only match: found, unless the current word is the first.
    EXPECT_EQ(doc.FindNextWordForm(U(u"[ring]"), true), 4);
    doc.SetCurrentItem(0);
    EXPECT_EQ(doc.FindNextWordForm(U(u"[sing]"), false), -1);
    EXPECT_EQ(doc.FindPreviousWordForm(U(u"[ring]"), false), 4);
    EXPECT_EQ(doc.FindPreviousWordForm(U(u"[sing]"), false), 0);
}

// Where each of the four searches starts, where it wraps to and whether it may stop on the current
// word, from the first, a middle and the last word.
TEST(QVDocSearch, WrapAroundEdgesOfTheFourSearches)
{
    enum Search { kNextText, kNextForm, kPreviousText, kPreviousForm };
    struct Case {
        Search search;
        int32_t current;
        const char16_t* text;
        bool sameFlag;
        int32_t found;
    };
    const Case cases[] = {
        {kNextText, 4, u"singing", false, 0},      // wraps to the first word
        {kNextText, 4, u"ringer", false, -1},      // the wrap stops before the current word
        {kNextText, 0, u"ringer", false, 4},       // found before the end: no wrap
        {kNextText, 0, u"singing", false, -1},     // from the first word there is no wrap
        {kNextForm, 2, u"[ring]", true, 2},        // the wrap ends on the current word
        {kNextForm, 4, u"[sing]", false, 0},       //
        {kNextForm, 0, u"[sing]", false, -1},      // from the first word there is no wrap
        {kNextForm, 4, u"[ring]", true, 4},        // flag 0 words only: RING is passed over
        {kPreviousText, 2, u"RING", false, 2},     // the wrap ends on the current word
        {kPreviousText, 0, u"ringer", false, 4},   // wraps to the last word
        {kPreviousText, 0, u"singing", false, 0},  // the first word is the current one
        {kPreviousText, 4, u"ringer", false, -1},  // from the last word there is no wrap
        {kPreviousText, 4, u"ri*", false, 2},      // the nearest before the current one
        {kPreviousForm, 4, u"[ring]", false, 2},   //
        {kPreviousForm, 0, u"[ring]", false, 4},   // wraps to the last word
        {kPreviousForm, 2, u"[ring]", true, 2},    // flag 1 words only: the current one, after the wrap
        {kPreviousForm, 4, u"[ring]", true, -1},   // from the last word there is no wrap
        {kPreviousForm, 2, u"[none]", false, -1},  //
    };
    TempFolder folder;
    QVDoc doc;
    doc.Open(folder.WriteTitle("R.QV6", kRings));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        doc.SetCurrentItem(c.current);
        int32_t found = -2;
        switch (c.search) {
        case kNextText: found = doc.FindNextWordText(U(c.text)); break;
        case kNextForm: found = doc.FindNextWordForm(U(c.text), c.sameFlag); break;
        case kPreviousText: found = doc.FindPreviousWordText(U(c.text)); break;
        case kPreviousForm: found = doc.FindPreviousWordForm(U(c.text), c.sameFlag); break;
        }
        EXPECT_EQ(found, c.found) << "case " << i;
        EXPECT_EQ(doc.GetCurrentItem().mItem, c.current) << "case " << i;
    }
}

TEST(QVDocSearch, CategorySearches)
{
    TempFolder folder;
    QVDoc doc;
    doc.Open(folder.WriteTitle("R.QV6", kRings));
    EXPECT_TRUE(doc.WordHasAllCategories(2, {12, 49}));
    EXPECT_FALSE(doc.WordHasAllCategories(4, {12, 49}));
    EXPECT_TRUE(doc.WordHasAllCategories(4, {}));
    EXPECT_EQ(doc.FindNextWordWithCategories({12}), 2);
    EXPECT_EQ(doc.FindPreviousWordWithCategories({12}), -1);
    doc.SetCurrentItem(2);
    EXPECT_EQ(doc.FindNextWordWithCategories({12}), 4);
    EXPECT_EQ(doc.FindNextWordWithCategories({49}), -1);
    doc.SetCurrentItem(4);
    EXPECT_EQ(doc.FindPreviousWordWithCategories({12, 49}), 2);
    EXPECT_EQ(doc.FindPreviousWordWithCategories({20}), 0);
}

std::vector<int32_t> Items(WORDLIST& list)
{
    std::vector<int32_t> items;
    for (int32_t* item = list.Get('F'); item; item = list.Get('N'))
        items.push_back(*item);
    return items;
}

TEST(QVDocWordLists, CountsAndListsByCategory)
{
    TempFolder folder;
    QVDoc doc;
    std::string description = "language \"English\"\ntarget \"English\"\n";
    for (int i = 0; i < 5; ++i)
        description += "word \"cat\" gram \"noun\" 12\nspace\n";
    description += "word \"dog\" gram \"noun\" 12 49\nspace\nword \"run\" gram \"verb\" 20\n";
    doc.Open(folder.WriteTitle("L.QV6", description));

    CategoryCountMap counts;
    doc.CountWordCategories(counts);
    EXPECT_EQ(counts, (CategoryCountMap{{12, 6}, {20, 1}, {49, 1}}));

    WORDLIST all;
    doc.FillWordListByCategory(12, all, false);
    EXPECT_EQ(Items(all), (std::vector<int32_t>{0, 2, 4, 6, 8, 10}));
    WORDLIST distinct;
    doc.FillWordListByCategory(12, distinct, true);
    EXPECT_EQ(Items(distinct), (std::vector<int32_t>{0, 10}));
    // A word with codes 12 and 49 belongs to 12, its lowest code.
    WORDLIST fortyNine;
    doc.FillWordListByCategoryAll(49, fortyNine);
    EXPECT_TRUE(Items(fortyNine).empty());
}

TEST(QVDocWordLists, OnlyCodedWordCounts)
{
    TempFolder folder;
    QVDoc doc;
    doc.Open(folder.WriteTitle(
        "C.QV6", "language \"English\"\ntarget \"English\"\nword \"a\"\nspace\nword \"b\" gram \"x\" 49 12\n"));
    CategoryCountMap counts;
    doc.CountWordCategories(counts);
    EXPECT_EQ(counts, (CategoryCountMap{{12, 1}, {49, 1}}));
}

// One word's grammar list of more than 100 entries: it is read up to its 100th entry, and the
// category counts and word lists of the rest of the title still come out.
TEST(QVDocWordLists, AVeryLongGrammarListDoesNotStopTheTitlesLists)
{
    TempFolder folder;
    QVDoc doc;
    std::string description = "language \"English\"\ntarget \"English\"\nword \"big\"";
    for (int i = 0; i < 101; ++i)
        description += " gram \"g\" " + std::to_string(i < 100 ? 30 : 7);
    description += "\nspace\nword \"cat\" gram \"noun\" 12\nspace\nword \"dog\" gram \"noun\" 12\n";
    doc.Open(folder.WriteTitle("B.QV6", description));

    CategoryCountMap counts;
    doc.CountWordCategories(counts);
    EXPECT_EQ(counts, (CategoryCountMap{{12, 2}, {30, 1}}));
    WORDLIST nouns;
    doc.FillWordListByCategory(12, nouns, false);
    EXPECT_EQ(Items(nouns), (std::vector<int32_t>{2, 4}));
    WORDLIST thirty;
    doc.FillWordListByCategory(30, thirty, true);
    EXPECT_EQ(Items(thirty), (std::vector<int32_t>{0}));
}

}  // namespace
