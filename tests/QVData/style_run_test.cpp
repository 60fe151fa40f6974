/*
 * Checks single style runs first and then the list that keeps them in order. A run covers
 * [start,end) and holds at most one aggregate, sorted primitives and a link text. AddStyle,
 * RemoveStyle and ClearStyles cut runs at the borders of a range, and equal neighbours are joined
 * again. Describe turns runs into text, so that a whole list is compared in one line. The calls
 * report through layoutChanged whether font styles were touched, and the tests set that flag back
 * by hand between steps.
 */
#include "QVData/StyleRun.h"
#include "QVData/StyleRunList.h"
#include "tests/QVData/StyleTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Cuts each unit to one byte, which is enough for the ASCII names and link texts used here.
std::string Narrow(const StyleName& name) { return std::string(name.begin(), name.end()); }

// "[start,end) <aggregate> primitive... @link" for each run, joined by " | ".
std::string Describe(const StyleRun& run)
{
    std::string text = "[" + std::to_string(run.mStart) + "," + std::to_string(run.mEnd) + ")";
    // Empty parts are left out, so a run without styles shows as its bare range, such as "[0,1)".
    if (!run.mAggregate.empty())
        text += " <" + Narrow(run.mAggregate) + ">";
    for (const StyleName& name : run.mPrimitives)
        text += " " + Narrow(name);
    if (!run.mLinkText.empty())
        text += " @" + Narrow(run.mLinkText);
    return text;
}

std::string Describe(const StyleRunList& list)
{
    std::string text;
    for (const StyleRun& run : list.GetRuns())
        text += (text.empty() ? "" : " | ") + Describe(run);
    return text;
}

class StyleRunTest : public ::testing::Test {
protected:
    void SetUp() override { style_test::UseTestStyleSheet(); }
};

TEST_F(StyleRunTest, ConstructorsClassifyNames)
{
    EXPECT_EQ(Describe(StyleRun(u"shout", 0, 4)), "[0,4) <shout>");
    EXPECT_EQ(Describe(StyleRun(u"bold", u"x", 1, 2)), "[1,2) bold @x");
    EXPECT_EQ(Describe(StyleRun(u"nonsense", 0, 1)), "[0,1)");
    EXPECT_FALSE(StyleRun(u"nonsense", 0, 1).HasStyles());
    // A link text alone does not count as a style.
    EXPECT_FALSE(StyleRun(u"", u"link only", 0, 1).HasStyles());
    // The first aggregate in list order; primitives sorted; unknown names dropped.
    const StyleRun run(StyleNameList{u"red", u"quiet", u"nonsense", u"bold", u"shout"}, u"t", 3, 9);
    EXPECT_EQ(Describe(run), "[3,9) <quiet> bold red @t");
}

TEST_F(StyleRunTest, QueriesLookAtTheAggregateFirst)
{
    StyleRun run(StyleNameList{u"shout", u"blue", u"bold", u"italics", u"url_link"}, u"", 0, 5);
    StyleName color;
    run.GetColor(color);
    // The red comes from the members of shout and wins over the run's own primitive blue.
    EXPECT_EQ(color, u"red");
    StyleNameList fonts;
    run.GetFontStyles(fonts);
    // One bold comes from shout and one from the primitives; the list keeps both.
    EXPECT_EQ(fonts, (StyleNameList{u"bold", u"bold", u"italics"}));
    StyleName link;
    run.GetLinkStyle(link);
    EXPECT_EQ(link, u"url_link");
    EXPECT_TRUE(run.HasStyle(u"red"));
    EXPECT_TRUE(run.HasStyle(u"blue"));
    // HasStyle looks for members and primitives, so the aggregate's own name is not found.
    EXPECT_FALSE(run.HasStyle(u"shout"));
    EXPECT_FALSE(run.HasStyle(u"green"));

    StyleRun plain(u"blue", 0, 1);
    plain.GetColor(color);
    EXPECT_EQ(color, u"blue");
    StyleRun none(0, 1);
    // The variable still holds blue from the call before, so an empty result shows that the getter
    // clears it.
    none.GetColor(color);
    EXPECT_TRUE(color.empty());
    none.GetLinkStyle(link);
    EXPECT_TRUE(link.empty());
}

TEST_F(StyleRunTest, AddingReplacesColourAndLinkStyle)
{
    StyleRun run(StyleNameList{u"red", u"title_link", u"bold"}, u"", 0, 5);
    bool layoutChanged = false;
    run.AddPrimitives({u"blue", u"url_link", u"red"}, layoutChanged);
    // "red" came back after "blue" took its place, and replaced it in turn.
    EXPECT_EQ(Describe(run), "[0,5) bold red url_link");
    EXPECT_FALSE(layoutChanged);
    // Bold is there already; italics is the new font style that sets the flag, which colours and
    // link styles left alone.
    run.AddPrimitives({u"bold", u"italics"}, layoutChanged);
    EXPECT_TRUE(layoutChanged);
    EXPECT_EQ(Describe(run), "[0,5) bold italics red url_link");

    layoutChanged = false;
    // One removed name is enough for true, even though green was not there.
    EXPECT_TRUE(run.RemovePrimitives({u"red", u"green"}, layoutChanged));
    EXPECT_FALSE(layoutChanged);
    EXPECT_TRUE(run.RemovePrimitives({u"italics"}, layoutChanged));
    EXPECT_TRUE(layoutChanged);
    EXPECT_FALSE(run.RemovePrimitives({u"green"}, layoutChanged));
    EXPECT_FALSE(run.ClearAggregateIfEqual(u"shout"));
}

class StyleRunListTest : public StyleRunTest {
protected:
    StyleRunList list;
    bool layoutChanged = false;

    // Passes the link last so that most calls can leave it out, and collects the flag in the
    // fixture's layoutChanged.
    void Add(const StyleName& name, int32_t start, int32_t end, const StyleName& link = {})
    {
        list.AddStyle(name, link, start, end, layoutChanged);
    }
};

TEST_F(StyleRunListTest, AddingSplitsTheRunsItCovers)
{
    Add(u"red", 0, 10);
    Add(u"bold", 2, 8);
    // The red run is cut at 2 and 8, and bold joins the middle piece.
    EXPECT_EQ(Describe(list), "[0,2) red | [2,8) bold red | [8,10) red");
}

TEST_F(StyleRunListTest, AddingCases)
{
    struct Step {
        const char16_t* name;
        int32_t start;
        int32_t end;
    };
    struct Case {
        std::vector<Step> steps;
        std::string result;
    };
    // Gaps in the range get new runs: bold over [0,10) with red at [2,4) and [6,8) gives five
    // runs. Touching equal runs join, so red at [0,4) and [4,8) becomes [0,8). An unknown name
    // adds nothing, a second aggregate replaces the first where they overlap, and red added inside
    // red leaves one run.
    const Case cases[] = {
        {{{u"red", 0, 10}, {u"blue", 0, 10}}, "[0,10) blue"},
        {{{u"title_link", 0, 4}, {u"url_link", 0, 4}}, "[0,4) url_link"},
        {{{u"bold", 3, 7}}, "[3,7) bold"},
        {{{u"red", 0, 5}, {u"bold", 3, 10}}, "[0,3) red | [3,5) bold red | [5,10) bold"},
        {{{u"red", 2, 4}, {u"red", 6, 8}, {u"bold", 0, 10}},
         "[0,2) bold | [2,4) bold red | [4,6) bold | [6,8) bold red | [8,10) bold"},
        {{{u"red", 0, 4}, {u"red", 4, 8}}, "[0,8) red"},
        {{{u"red", 0, 4}, {u"nonsense", 2, 6}}, "[0,4) red"},
        {{{u"shout", 0, 4}, {u"quiet", 2, 6}}, "[0,2) <shout> | [2,6) <quiet>"},
        {{{u"red", 0, 10}, {u"red", 3, 5}}, "[0,10) red"},
    };
    for (const Case& c : cases) {
        StyleRunList runs;
        for (const Step& step : c.steps)
            runs.AddStyle(step.name, {}, step.start, step.end, layoutChanged);
        EXPECT_EQ(Describe(runs), c.result);
    }
}

TEST_F(StyleRunListTest, LayoutChangesWithFontStyles)
{
    struct Case {
        const char16_t* name;
        bool changed;
    };
    // An aggregate counts when it has a font style among its members: actor_name does, quiet does
    // not.
    for (const Case& c : {Case{u"actor_name", true}, Case{u"red", false}, Case{u"bold", true}, Case{u"quiet", false}}) {
        StyleRunList runs;
        bool changed = false;
        runs.AddStyle(c.name, {}, 0, 5, changed);
        EXPECT_EQ(changed, c.changed) << Narrow(c.name);
    }
}

TEST_F(StyleRunListTest, EqualNeighboursJoinKeepingTheLaterLink)
{
    Add(u"title_link", 0, 3, u"Lesson 1");
    Add(u"title_link", 3, 6, u"Lesson 2");
    // The link text does not keep equal runs apart; joining them drops "Lesson 1".
    EXPECT_EQ(Describe(list), "[0,6) title_link @Lesson 2");
    // Existing runs keep their link text; only the gap filled gets the new one.
    Add(u"bold", 4, 9, u"other");
    EXPECT_EQ(Describe(list), "[0,4) title_link @Lesson 2 | [4,6) bold title_link @Lesson 2 | [6,9) bold @other");
}

TEST_F(StyleRunListTest, Removing)
{
    Add(u"red", 0, 10);
    layoutChanged = false;
    EXPECT_FALSE(list.RemoveStyle(u"green", 2, 4, layoutChanged));
    EXPECT_EQ(Describe(list), "[0,10) red");
    EXPECT_TRUE(list.RemoveStyle(u"red", 2, 4, layoutChanged));
    // Removing the only style of [2,4) leaves a gap there, not an empty run.
    EXPECT_EQ(Describe(list), "[0,2) red | [4,10) red");
    EXPECT_FALSE(layoutChanged);
    EXPECT_TRUE(list.RemoveStyle(u"red", 0, 10, layoutChanged));
    EXPECT_TRUE(list.IsEmpty());

    Add(u"actor_name", 0, 5);
    Add(u"bold", 0, 5);
    layoutChanged = false;
    // Naming another aggregate does not clear the one that is set.
    EXPECT_FALSE(list.RemoveStyle(u"shout", 0, 5, layoutChanged));
    EXPECT_TRUE(list.RemoveStyle(u"actor_name", 0, 5, layoutChanged));
    // The aggregate brings a font style of its own, so the layout changes although bold stays.
    EXPECT_TRUE(layoutChanged);
    EXPECT_EQ(Describe(list), "[0,5) bold");
}

TEST_F(StyleRunListTest, ClearingCutsTheRange)
{
    Add(u"red", 0, 10);
    Add(u"bold", 0, 10);
    layoutChanged = false;
    // The range loses its runs altogether; bold was among the styles, so the layout changes.
    EXPECT_TRUE(list.ClearStyles(3, 5, layoutChanged));
    EXPECT_TRUE(layoutChanged);
    EXPECT_EQ(Describe(list), "[0,3) bold red | [5,10) bold red");
    layoutChanged = false;
    EXPECT_FALSE(list.ClearStyles(3, 5, layoutChanged));
    EXPECT_FALSE(layoutChanged);
}

TEST_F(StyleRunListTest, FindingPositions)
{
    list.Assign(std::vector<StyleRun>{StyleRun(u"red", 0, 5), StyleRun(u"bold", 10, 12)});
    list.ResetCursor();
    EXPECT_FALSE(list.FindRunAt(7));
    ASSERT_NE(list.GetCursorRun(), nullptr);
    // Position 7 lies in the gap between the runs, and the search leaves the cursor on the next
    // run after it.
    EXPECT_EQ(list.GetCursorRun()->mStart, 10);
    // No search without a reset: the cursor run is tested where it is.
    EXPECT_TRUE(list.FindRunAt(10));
    // Position 3 is inside the red run, but the cursor stays on the run at 10.
    EXPECT_FALSE(list.FindRunAt(3));

    struct Case {
        int32_t position;
        bool found;
        int32_t cursorStart;  // -1: cursor at the end
    };
    // Ends are excluded: 5 is already past [0,5) and moves the cursor to the run at 10, while 12
    // is past the last run and leaves no cursor run.
    for (const Case& c : {Case{-1, false, 0}, Case{0, true, 0}, Case{4, true, 0}, Case{5, false, 10},
                          Case{11, true, 10}, Case{12, false, -1}, Case{100, false, -1}}) {
        list.ResetCursor();
        EXPECT_EQ(list.FindRunAt(c.position), c.found) << c.position;
        const StyleRun* run = list.GetCursorRun();
        EXPECT_EQ(run ? run->mStart : -1, c.cursorStart) << c.position;
    }

    list.ResetCursor();
    list.FindRunAt(0);
    list.AdvanceCursor();
    EXPECT_EQ(list.GetCursorRun()->mStart, 10);
    list.AdvanceCursor();
    EXPECT_EQ(list.GetCursorRun(), nullptr);
    // Advancing at the end must stay at the end.
    list.AdvanceCursor();
    EXPECT_EQ(list.GetCursorRun(), nullptr);
}

TEST_F(StyleRunListTest, ChangesMakeTheNextLookupSearch)
{
    Add(u"red", 0, 5);
    Add(u"bold", 10, 12);
    list.ResetCursor();
    EXPECT_TRUE(list.FindRunAt(0));
    // The cursor's run is removed; the next lookup must not test what is no longer there.
    EXPECT_TRUE(list.RemoveStyle(u"red", 0, 5, layoutChanged));
    EXPECT_TRUE(list.FindRunAt(11));
}

TEST_F(StyleRunListTest, AssignSortsStablyAndJoins)
{
    std::list<StyleRun> runs;
    runs.emplace_back(u"red", u"b", 4, 8);
    runs.emplace_back(u"red", u"a", 0, 4);
    runs.emplace_back(u"nonsense", 8, 9);
    runs.emplace_back(u"bold", 20, 30);
    runs.emplace_back(u"italics", 20, 25);
    list.Assign(runs);
    // After sorting, the red runs [0,4) and [4,8) touch and join with the later link "b". The
    // unknown style is dropped. The two runs that start at 20 keep their given order and are not
    // cut, although they overlap.
    EXPECT_EQ(Describe(list), "[0,8) red @b | [20,30) bold | [20,25) italics");
}

TEST_F(StyleRunListTest, AggregateHasFontStyle)
{
    EXPECT_FALSE(StyleRunList::AggregateHasFontStyle(u""));
    EXPECT_TRUE(StyleRunList::AggregateHasFontStyle(u"link"));
    EXPECT_FALSE(StyleRunList::AggregateHasFontStyle(u"quiet"));
    // Bold is a primitive, not an aggregate, so the answer is false.
    EXPECT_FALSE(StyleRunList::AggregateHasFontStyle(u"bold"));
}

}  // namespace
