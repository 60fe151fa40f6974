// The exercise element pools over writer-made titles: the word checks, the style marks that keep
// segments and words out, the sound window's answers, the active range's ends, the draws and the
// two errors, and a fill that throws half-way.
#include "activities/ElementPool.h"
#include "QVData/QVDoc.h"
#include "QVData/QVDocExceptions.h"
#include "platform/fs/Paths.h"
#include "platform/window/Wnd.h"
#include "messages/SoundMessages.h"
#include "tests/QVData/ConversionListEnvironment.h"
#include "tests/QVData/QVDataTestUtil.h"
#include "tests/QVData/StyleTestUtil.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Elements = std::vector<int32_t>;

// Answers the pools' recording questions from two tables of what has no recording.
class SoundWindow : public CWnd {
public:
    std::set<int32_t> silentWords;
    std::set<int32_t> silentSegments;

    SoundWindow() { CreateEx(0, "Test", "sound", 0, RECT{0, 0, 10, 10}, HWND(), 0); }
    ~SoundWindow() override { DestroyWindow(); }

protected:
    LRESULT OnHasWordSound(WPARAM, LPARAM item) { return silentWords.count(static_cast<int32_t>(item)) ? 0 : 1; }
    LRESULT OnHasSegmentSound(WPARAM, LPARAM segment)
    {
        return silentSegments.count(static_cast<int32_t>(segment)) ? 0 : 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SoundWindow, CWnd)
ON_MESSAGE(WM_SOUND_HAS_WORD_SOUND, OnHasWordSound)
ON_MESSAGE(WM_SOUND_HAS_SEGMENT_SOUND, OnHasSegmentSound)
END_MESSAGE_MAP()

// The sheet of these tests: comments are segments without a recording.
void UseSheetWithSilentComments()
{
    static testsupport::TempFolder folder;
    style_test::WriteUtf16(folder / "QVStyleSheet.ini", u"[primitives]\r\n"
                                                        u"italics=\r\nno_word_sound=\r\nno_segment_sound=\r\n"
                                                        u"[segment aggregates]\r\n"
                                                        u"comment = italics; no_segment_sound\r\n"
                                                        u"narrative = italics\r\n");
    platform::SetProgramFolder(folder.Path() + "/");
}

// Items of segment 0: 0 "a", 2 a word of 100 units, 4 one of 101, 6 "3rd", 8 "co-op", 10 "a/b",
// 12 "snake_case", 14 a word with an Arabic comma, 16 a word without meaning, 18 "Marie" meaning
// "MARIE", 20 "bon"; odd items up to 21 are spaces. Segment 1: 22 "chat", 23 "(", 24 "chien",
// 25 ")". Segments 2, 3 and 4: 26 "pomme", 27 "poire", 28 "fin".
std::string Title(const std::string& language, const std::string& target)
{
    const std::string words[][2] = {{"a", "one"},
                                    {std::string(100, 'x'), "long"},
                                    {std::string(101, 'y'), "longer"},
                                    {"3rd", "third"},
                                    {"co-op", "coop"},
                                    {"a/b", "ab"},
                                    {"snake_case", "snake"},
                                    {"x\\u060Cy", "xy"},
                                    {"vide", ""},
                                    {"Marie", "MARIE"},
                                    {"bon", "good"}};
    std::string text = "version 3\nlanguage \"" + language + "\"\ntarget \"" + target + "\"\nsegment \"s0\"\n";
    for (size_t i = 0; i < std::size(words); ++i) {
        text += "word \"" + words[i][0] + "\" meaning \"" + words[i][1] + "\"\n";
        if (i + 1 < std::size(words))
            text += "space\n";
    }
    text += "space\nsegment \"s1\"\nword \"chat\" meaning \"cat\"\npunct \"(\"\nword \"chien\" meaning \"dog\"\n"
            "punct \")\"\n"
            "segment \"s2\"\nword \"pomme\" meaning \"apple\"\n"
            "segment \"s3\"\nword \"poire\" meaning \"pear\"\n"
            "segment \"s4\"\nword \"fin\" meaning \"end\"\n"
            "segstyle 2 comment\nsegstyle 4 narrative\n";
    return text;
}

class Pools : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseSheetWithSilentComments();
        doc.Open(folder.WriteTitleAndStyles("P.QV6", Title("French", "English")));
    }

    qvdata_test::TempFolder folder;
    QVDoc doc;
    SoundWindow sound;
};

TEST_F(Pools, WordsMustPassTheWordChecks)
{
    doc.SetSegmentRange(0, 0);
    WordPool pool(doc, sound.m_hWnd);
    pool.Fill();
    // "a", the 100-unit word and "bon"; the rest fail a check each.
    EXPECT_EQ(pool.Elements(), (Elements{0, 2, 20}));

    // In a title of one language the meaning is not asked for.
    QVDoc same;
    same.Open(folder.WriteTitleAndStyles("S.QV6", Title("French", "French")));
    same.SetSegmentRange(0, 0);
    WordPool samePool(same, sound.m_hWnd);
    samePool.Fill();
    EXPECT_EQ(samePool.Elements(), (Elements{0, 2, 16, 18, 20}));
}

TEST_F(Pools, WordsNeedARecordingAndNoNoWordSoundRun)
{
    // A run over [22, 24): the word at its start is out, the one at its end position is not.
    doc.SetStyleRuns({StyleRun(kNoWordSoundStyle, 22, 24)});
    doc.SetSegmentRange(1, 2);
    sound.silentWords = {26};
    WordPool pool(doc, sound.m_hWnd);
    pool.Fill();
    EXPECT_EQ(pool.Elements(), (Elements{24}));

    // A range that ends at the title's last segment still reaches its last word.
    sound.silentWords.clear();
    doc.SetSegmentRange(3, 4);
    pool.Fill();
    EXPECT_EQ(pool.Elements(), (Elements{27, 28}));
}

TEST_F(Pools, SentencesWithoutParenthesesRecordingOrSilentStyleAreOut)
{
    doc.SetSegmentRange(0, 4);
    sound.silentSegments = {3};
    SentencePool pool(doc, sound.m_hWnd);
    pool.Fill();
    // 1 has parentheses, 2 is a comment (an aggregate holding "no_segment_sound"), 3 is silent.
    EXPECT_EQ(pool.Elements(), (Elements{0, 4}));
    EXPECT_TRUE(pool.CopiedStyles().empty());
    EXPECT_TRUE(pool.ExcludedStyles().empty());

    // Candidates are taken in their order, twice when given twice, outside the range too.
    doc.SetSegmentRange(0, 0);
    pool.FillFrom({4, 0, 4});
    EXPECT_EQ(pool.Elements(), (Elements{4, 0, 4}));
}

TEST_F(Pools, AFillThatThrowsReleasesWhatItCopiedAndKeepsWhatItGot)
{
    class FailingPool : public SentencePool {
    public:
        using SentencePool::SentencePool;
        bool sawCopies = false;
        bool AcceptSegment(int32_t segment) override
        {
            sawCopies = !CopiedStyles().empty() && ExcludedStyles().size() == 2;
            if (segment == 3)
                throw CurrentWordError();
            return SentencePool::AcceptSegment(segment);
        }
    };
    doc.SetSegmentRange(0, 4);
    FailingPool pool(doc, sound.m_hWnd);
    EXPECT_THROW(pool.Fill(), qvdoc_current_word_error);
    EXPECT_TRUE(pool.sawCopies);
    EXPECT_TRUE(pool.CopiedStyles().empty());
    EXPECT_TRUE(pool.ExcludedStyles().empty());
    EXPECT_EQ(pool.Elements(), (Elements{0}));

    // Without an open title the fill ends at once with the document's error.
    doc.Close();
    QVDoc closed;
    WordPool words(closed, sound.m_hWnd);
    EXPECT_THROW(words.Fill(), qvdoc_current_word_error);
}

TEST_F(Pools, DrawsRemovalsAndTheirErrors)
{
    WordPool pool(doc, sound.m_hWnd);
    try {
        pool.PickRandom();
        FAIL() << "an empty pool gave an element";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(dynamic_cast<const qvdoc_random_element_error*>(&e));
        EXPECT_STREQ(e.what(), "No valid elements available!");
    }
    doc.SetSegmentRange(4, 4);
    pool.FillFrom({28});
    EXPECT_EQ(pool.PickRandom(), 28);
    EXPECT_EQ(pool.PickRandom(), 28);
    try {
        pool.Remove(7);
        FAIL() << "removed an element that is not there";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(dynamic_cast<const qvdoc_invalidate_element_error*>(&e));
        EXPECT_STREQ(e.what(), "Element not found!");
    }
    pool.Remove(28);
    EXPECT_EQ(pool.Size(), 0);
    // A new fill brings back what was removed.
    pool.Fill();
    EXPECT_EQ(pool.GetCount(), 1);
}

// A pool of the numbers [0, count) that takes every one.
class CountingPool : public RandomElementPool {
public:
    CountingPool(QVDoc& doc, int32_t count) : RandomElementPool(doc), mCount(count) {}
    void GetRange(int32_t& first, int32_t& end) override
    {
        first = 0;
        end = mCount;
    }
    bool Accept(int32_t) override { return true; }

private:
    int32_t mCount;
};

TEST_F(Pools, EveryElementOfALargePoolCanBeDrawnAndASeedFixesTheDraws)
{
    CountingPool pool(doc, 40000);
    pool.Fill();
    pool.SeedRandom(7);
    std::vector<int32_t> draws;
    bool pastTheOldLimit = false;
    for (int i = 0; i < 200; ++i) {
        draws.push_back(pool.PickRandom());
        pastTheOldLimit = pastTheOldLimit || draws.back() > 32767;
    }
    EXPECT_TRUE(pastTheOldLimit);

    CountingPool again(doc, 40000);
    again.Fill();
    again.SeedRandom(7);
    for (const int32_t draw : draws)
        ASSERT_EQ(again.PickRandom(), draw);
}

}  // namespace
