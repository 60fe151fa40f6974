// The grammar help window on the demo title and small titles made by the title writer: the
// "See Also" links with and without the grammar help file, the topic menu items (a topic without a
// name or whose command does not fit 16 bits is left out), filling once, the label's toggle and the
// messages passed on to the frame; and the creation the lesson panels share.
#include "LessonPanelTestSupport.h"

#include "QVData/StyleRunList.h"
#include "messages/ExerciseMessages.h"
#include "platform/menu/Menu.h"
#include "screens/GrammarHelpWindow.h"
#include "screens/LessonPanelIds.h"
#include "screens/LessonPanelSupport.h"
#include "ui/FormattedTextExtractTools.h"
#include "ui/UnicodeLinkStatic.h"

namespace {

using paneltest::PanelTest;
using paneltest::Units;

class GrammarHelpTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        window = std::make_unique<GrammarHelpWindow>();
        ASSERT_TRUE(window->CreatePanel(main.get()));
        window->Show(SW_SHOW);
        window->MoveTo(RECT{20, 100, 420, 400});
    }
    void TearDown() override
    {
        window.reset();
        PanelTest::TearDown();
    }
    std::u16string PaneText()
    {
        UnicodeString text;
        window->Pane()->GetText(text);
        return Units(text);
    }
    const StyleRunList& PaneRuns() { return window->Pane()->FormattedTools().GetStyleRuns(); }
    // Makes the word current and fills the window for it.
    bool FillFor(int32_t item)
    {
        document->SetCurrentItem(item);
        return window->UpdateForWord(item, document.get());
    }
    std::vector<UINT> MenuIds(CMenu& menu)
    {
        std::vector<UINT> ids;
        for (int i = 0; i < menu.GetMenuItemCount(); ++i)
            ids.push_back(menu.GetMenuItemID(i));
        return ids;
    }

    std::unique_ptr<GrammarHelpWindow> window;
};

TEST_F(GrammarHelpTest, WithTheHelpFileTheDemoMarcheEndsWithTwoTopicLinks)
{
    OpenTitle(paneltest::DemoDescription(), "FE01DEMO.QV6");
    frame->grammarHelpFile = true;
    ASSERT_TRUE(FillFor(FindWord(u"marché")));
    EXPECT_EQ(window->GetTopicCount(), 2);
    const std::u16string seeAlso = u"    See Also...\n";
    const std::u16string first = u"    Auxiliary verb\u2029";
    const std::u16string second = u"    Idiom\u2029";
    const std::u16string text = PaneText();
    const std::u16string tail = seeAlso + first + second;
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(text.substr(0, text.size() - tail.size()), u"noun, masculine\u2029\u2029");

    const int32_t firstLine = static_cast<int32_t>(text.size() - first.size() - second.size());
    const int32_t secondLine = static_cast<int32_t>(text.size() - second.size());
    std::vector<std::pair<int32_t, std::u16string>> links;
    for (const StyleRun& run : PaneRuns().GetRuns())
        if (run.HasStyle(u"grammar_link")) {
            links.emplace_back(run.mStart, run.mLinkText);
            EXPECT_EQ(run.mAggregate, u"link");  // blue and underlined
        }
    EXPECT_EQ(links,
              (std::vector<std::pair<int32_t, std::u16string>>{{firstLine + 4, u"12012"}, {secondLine + 4, u"12049"}}));

    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    window->AppendTopicsToMenu(&menu, document.get());
    EXPECT_EQ(MenuIds(menu), (std::vector<UINT>{12012, 12049}));
    std::string name;
    menu.GetMenuString(12049, name, MF_BYCOMMAND);
    EXPECT_EQ(name, "Idiom");
}

TEST_F(GrammarHelpTest, WithoutTheHelpFileThePaneHoldsOnlyTheTexts)
{
    OpenTitle(paneltest::DemoDescription(), "FE01DEMO.QV6");
    ASSERT_TRUE(FillFor(FindWord(u"va")));
    // "va" has a coded entry and an entry without codes (a note).
    EXPECT_EQ(PaneText(), u"verb, present, 3rd person singular\u2029\u2029irregular verb\u2029\u2029");
    EXPECT_EQ(PaneText().find(u"See Also"), std::u16string::npos);
    EXPECT_TRUE(PaneRuns().IsEmpty());
    EXPECT_EQ(window->GetTopicCount(), 1);
}

TEST_F(GrammarHelpTest, AWordWithoutGrammarGivesAnEmptyPaneAndNoTopics)
{
    OpenTitle("version 3\nlanguage \"French\"\ntarget \"English\"\nsegment \"s\"\nword \"nu\" meaning \"bare\"\n");
    frame->grammarHelpFile = true;
    ASSERT_TRUE(FillFor(FindWord(u"nu")));
    EXPECT_EQ(PaneText(), u"");
    EXPECT_EQ(window->GetTopicCount(), 0);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    window->AppendTopicsToMenu(&menu, document.get());
    EXPECT_EQ(menu.GetMenuItemCount(), 0);
}

TEST_F(GrammarHelpTest, TopicsWithoutANameOrA16BitCommandAreLeftOut)
{
    OpenTitle("version 3\nlanguage \"French\"\ntarget \"English\"\nsegment \"s\"\n"
              "word \"chat\" meaning \"cat\" gram \"noun\" 1 77 55000\n");
    frame->grammarHelpFile = true;
    ASSERT_TRUE(FillFor(FindWord(u"chat")));
    EXPECT_EQ(window->GetTopicCount(), 3);
    // The heading stays; only the named topic gets a line.
    EXPECT_EQ(PaneText(), u"noun\u2029\u2029    See Also...\n    Noun\u2029");
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    window->AppendTopicsToMenu(&menu, document.get());
    EXPECT_EQ(MenuIds(menu), std::vector<UINT>{12001});
}

TEST(GrammarTopicCommand, OnlyCommandsThatFitSixteenBits)
{
    EXPECT_EQ(GrammarHelpWindow::TopicCommand(12), 12012u);
    EXPECT_EQ(GrammarHelpWindow::TopicCommand(53535), 65535u);
    EXPECT_EQ(GrammarHelpWindow::TopicCommand(53536), 0u);
    EXPECT_EQ(GrammarHelpWindow::TopicCommand(55000), 0u);
    // Codes are read as unsigned 16-bit numbers: 65536 + 12 is topic 12, -1 is 65535.
    EXPECT_EQ(GrammarHelpWindow::TopicCommand(65536 + 12), 12012u);
    EXPECT_EQ(GrammarHelpWindow::TopicCommand(-1), 0u);
}

TEST_F(GrammarHelpTest, TheSameWordFillsOnceUntilAReset)
{
    OpenTitle(paneltest::DemoDescription(), "FE01DEMO.QV6");
    const int32_t marche = FindWord(u"marché");
    EXPECT_TRUE(FillFor(marche));
    EXPECT_FALSE(window->UpdateForWord(marche, document.get()));
    window->ClearText();
    EXPECT_EQ(PaneText(), u"");
    EXPECT_FALSE(window->UpdateForWord(marche, document.get()));
    window->Reset();
    EXPECT_EQ(window->GetLastWord(), -1);
    EXPECT_TRUE(window->UpdateForWord(marche, document.get()));
    EXPECT_NE(PaneText(), u"");
    // The frame's message: lParam 0 clears, else fills; both answer 1.
    EXPECT_EQ(window->SendMessage(WM_GRAMMAR_UPDATE_WORD, marche, 0), 1);
    EXPECT_EQ(PaneText(), u"");
}

TEST_F(GrammarHelpTest, TheLabelTogglesThePaneAndTellsTheFrame)
{
    window->ResetLabel();
    EXPECT_FALSE(window->Label()->IsWindowVisible());
    EXPECT_EQ(window->Label()->GetCaptionId(), lessonids::kCaptionGrammar);
    window->Label()->SetOpen(true);
    main->received.clear();
    window->SendMessage(WM_COMMAND, lessonids::kGrammarToggle, 0);
    EXPECT_FALSE(window->Label()->IsOpen());
    EXPECT_FALSE(window->Pane()->IsWindowVisible());
    EXPECT_EQ(main->Commands(), std::vector<WPARAM>{ID_PANEL_SETTINGS_CHANGED});
    EXPECT_EQ(window->CloseLabel(), 0);
    window->SendMessage(WM_COMMAND, lessonids::kGrammarToggle, 0);
    EXPECT_TRUE(window->Pane()->IsWindowVisible());
    EXPECT_EQ(window->CloseLabel(), 1);
}

TEST_F(GrammarHelpTest, TheWordToolAsksForTheTopicMenuAtThePlacement)
{
    window->SendMessage(WM_COMMAND, lessonids::kWordToolButton, 0);
    EXPECT_EQ(frame->textHints, 1);
    EXPECT_EQ(frame->textHintPoint.x, 20);
    EXPECT_EQ(frame->textHintPoint.y, 100);
    // A clicked link goes on to the frame, which frees its text.
    window->SendMessage(WM_LINK_CLICKED, 1, reinterpret_cast<LPARAM>(SysAllocString(u"12049")));
    ASSERT_EQ(frame->links.size(), 1u);
    EXPECT_EQ(frame->links[0], (std::pair<WPARAM, std::u16string>{1, u"12049"}));
    // Hint and tip notices become the frame's hide-hint command.
    main->received.clear();
    window->SendMessage(WM_COMMAND, ID_CONTROL_CLICKED, 0);
    EXPECT_EQ(main->Commands(), std::vector<WPARAM>{ID_CLOSE_HINT_POPUP});
}

TEST_F(GrammarHelpTest, MovingLaysThePaneOverTheWholeClientArea)
{
    RECT place{30, 40, 330, 240};
    EXPECT_EQ(window->SendMessage(WM_GRAMMAR_MOVE, 0, reinterpret_cast<LPARAM>(&place)), 1);
    const RECT pane = bartest::BarTest::RectIn(*window->Pane());
    EXPECT_EQ(pane.left, 0);
    EXPECT_EQ(pane.top, 0);
    EXPECT_EQ(pane.right, 300);
    EXPECT_EQ(pane.bottom, 200);
}

// A lesson panel whose children can be made or not, counting what the shared creation asks of it.
class ProbePanel : public LessonPanelWnd {
public:
    explicit ProbePanel(bool childrenMade) : mChildrenMade(childrenMade) {}
    ~ProbePanel() override
    {
        if (GetSafeHwnd())
            DestroyWindow();
    }
    BOOL Make(CWnd* parent)
    {
        return CreatePanelWindow(0, nullptr, "Probe", WS_VISIBLE, kFramePlace, parent, IDC_LESSON_PANEL);
    }
    bool windowWhenChildrenMade = false;
    int childrenAsked = 0;
    int childrenFreed = 0;

protected:
    bool CreateChildren() override
    {
        ++childrenAsked;
        windowWhenChildrenMade = GetSafeHwnd() && GetParent() != nullptr;
        return mChildrenMade;
    }
    void DestroyChildren() override { ++childrenFreed; }

private:
    bool mChildrenMade;
};

// The window is made first, as a child of the owner, then the children; children that cannot be
// made are freed and take the window with them.
TEST_F(PanelTest, APanelIsMadeWithItsChildrenOrNotAtAll)
{
    for (const bool childrenMade : {true, false}) {
        SCOPED_TRACE(childrenMade ? "children made" : "children not made");
        ProbePanel panel(childrenMade);
        EXPECT_EQ(panel.Make(main.get()) != FALSE, childrenMade);
        EXPECT_EQ(panel.childrenAsked, 1);
        EXPECT_TRUE(panel.windowWhenChildrenMade);
        EXPECT_EQ(panel.childrenFreed, childrenMade ? 0 : 1);
        EXPECT_EQ(panel.GetSafeHwnd() != HWND(), childrenMade);
        if (!childrenMade)
            continue;
        EXPECT_TRUE(panel.GetStyle() & WS_CHILD);
        EXPECT_EQ(panel.GetParent(), main.get());
        EXPECT_EQ(panel.GetDlgCtrlID(), static_cast<int>(IDC_LESSON_PANEL));
        const RECT placed = *panel.GetRect();
        EXPECT_EQ(placed.left, LessonPanelWnd::kFramePlace.left);
        EXPECT_EQ(placed.bottom, LessonPanelWnd::kFramePlace.bottom);
    }
}

}  // namespace
