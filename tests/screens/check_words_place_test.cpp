// The check-words window on the text and reading screens of the started program with the demo
// title: each opened title starts it on its grammar tab with the two spare button panels hidden,
// so that nothing but the tab strip stands in the strip's place and the tab's buttons sit in the
// row under it.
#include "screens/CheckWordsWindow.h"
#include "screens/GramCheckNotesCtl.h"
#include "screens/KestrelView.h"
#include "shell/resource.h"
#include "tests/screens/StartedProgramSupport.h"
#include "tests/shell/ShellFixture.h"
#include "ui/controls/PictBtn.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using screentest::WindowRectIn;

bool Overlap(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class CheckWordsOnTitleScreen : public shelltest::ShellAppTest {
protected:
    virtual int View() const { return VIEW_TEXT; }
    void SetUp() override
    {
        ShellAppTest::SetUp();
        CKestrelView::ResetSharedState();
        MakeProgramFolder(true);
        ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
        screentest::SetClient(*Services(), 1000, 700);
        Services()->SwitchView(View());
        platform::PumpMessages();
        ASSERT_EQ(Services()->GetCurrentViewId(), View());
        words = dynamic_cast<CheckWordsWindow*>(CKestrelView::SharedWindows().checkWords);
        ASSERT_NE(words, nullptr);
        ASSERT_TRUE(words->IsWindowVisible());
    }
    void TearDown() override
    {
        ShellAppTest::TearDown();
        CKestrelView::ResetSharedState();
    }

    // Every visible window in the check-words window that stands in the tab strip's place, by name
    // (the strip with its overlay, and the button panel that holds it, aside).
    std::string WindowsOverTheTabStrip()
    {
        BitmapTabWnd* tabs = words->ButtonPanel()->TabStrip();
        const RECT strip = WindowRectIn(tabs->m_hWnd, *words);
        std::string found;
        auto visit = [&](auto& self, HWND parent) -> void {
            for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
                if (child == tabs->m_hWnd || !::IsWindowVisible(child))
                    continue;
                // The button panel holds the strip; only what lies in it counts.
                if (child != words->ButtonPanel()->m_hWnd && Overlap(WindowRectIn(child, *words), strip))
                    found += CWnd::FromHandle(child)->GetWindowTextString() + " ";
                self(self, child);
            }
        };
        visit(visit, words->m_hWnd);
        return found;
    }

    CheckWordsWindow* words = nullptr;
};

class CheckWordsPlace : public CheckWordsOnTitleScreen, public ::testing::WithParamInterface<int> {
protected:
    int View() const override { return GetParam(); }
};

TEST_P(CheckWordsPlace, TheTabStripStandsAloneAtTheTopWithTheGrammarTabsButtonsUnderIt)
{
    EXPECT_FALSE(words->HiddenCheckwordPanel()->IsWindowVisible());
    EXPECT_FALSE(words->HiddenNotesPanel()->IsWindowVisible());
    GramCheckNotesCtl* panel = words->ButtonPanel();
    const RECT strip = WindowRectIn(panel->TabStrip()->m_hWnd, *words);
    EXPECT_EQ(strip.top, 0);
    EXPECT_EQ(strip.bottom, GramCheckNotesCtl::kTabHeight);
    EXPECT_EQ(WindowsOverTheTabStrip(), "");
    // The grammar tab: its two buttons in the row 4 + 28 down, the list buttons hidden.
    for (CPictBtn* shown : {&panel->GrammarToolButton(), &panel->CheckwordButton()}) {
        EXPECT_TRUE(shown->IsWindowVisible());
        EXPECT_EQ(WindowRectIn(shown->m_hWnd, *words).top, GramCheckNotesCtl::kMargin + 28);
    }
    for (CPictBtn* hidden : {&panel->ExpandButton(), &panel->PreviousCheckwordButton(), &panel->NextCheckwordButton(),
                             &panel->PreviousNoteButton(), &panel->NextNoteButton()})
        EXPECT_FALSE(hidden->IsWindowVisible());
}

TEST_F(CheckWordsOnTitleScreen, OpeningATitleAgainGoesBackToTheGrammarTab)
{
    GramCheckNotesCtl* panel = words->ButtonPanel();
    panel->OnNotesTab();
    ASSERT_TRUE(panel->NextNoteButton().IsWindowVisible());
    Services()->GetTitleSession().Open(programFolder + "/FE01DEMO.QV6");
    platform::PumpMessages();
    ASSERT_TRUE(app->GetTitleSession().IsOpen());
    EXPECT_FALSE(panel->NextNoteButton().IsWindowVisible());
    EXPECT_TRUE(panel->GrammarToolButton().IsWindowVisible());
    EXPECT_FALSE(words->HiddenCheckwordPanel()->IsWindowVisible());
    EXPECT_FALSE(words->HiddenNotesPanel()->IsWindowVisible());
}

INSTANTIATE_TEST_SUITE_P(Screens, CheckWordsPlace, ::testing::Values(VIEW_TEXT, VIEW_READING),
                         [](const auto& info) { return info.param == VIEW_TEXT ? "Text" : "Reading"; });

}  // namespace
