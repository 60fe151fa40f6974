// The text screen on the real lesson panels, story window and story bar: where its layout puts the
// text popup, the translation and check-word windows and the story, the panels it hides for the
// recording layout, a client too small for the layout, and its registration by class name.
#include "LessonPanelTestSupport.h"

#include "foundation/AppGlobals.h"
#include "learner/LearnerProfile.h"
#include "screens/BookmarkCtl.h"
#include "screens/CheckWordsWindow.h"
#include "screens/GrammarHelpWindow.h"
#include "screens/SharedBars.h"
#include "screens/StoryCtl.h"
#include "screens/TextPopupStatic.h"
#include "screens/TextView.h"
#include "screens/TranslationHelpWindow.h"
#include "screens/ZoomView.h"
#include "shell/ColorScheme.h"
#include "ui/story/StoryWindow.h"

namespace {

using paneltest::PanelTest;

// The lesson that SetUp opens for the tests: two segments, the first holding two words with a
// space between them and the second a single word.
const char* const kTitle = R"(
version 3
language "Spanish"
target "English"
segment "The house"
word "casa" meaning "house"
space
word "solo" meaning "alone"
segment "Second"
word "dos" meaning "two"
)";

// Goes through screen coordinates, so the result is right whichever window is the child's actual
// parent. A shared window can thus be measured against a screen even if it was never moved into
// it.
RECT ChildRectIn(CWnd& child, CWnd& parent)
{
    RECT rect;
    child.GetWindowRect(&rect);
    parent.ScreenToClient(&rect);
    return rect;
}

// Builds the shared windows once per test as children of the main window and lends them to the
// screen under test through static state. The fixture keeps ownership throughout, so a screen must
// give the windows back before it is destroyed.
class TextScreenTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // Both resets act on static state that outlives a test, so values left by an earlier
        // screen would otherwise shift the positions expected here.
        CKestrelView::ResetSharedState();
        TitleBaseView::ResetLayout();
        OpenTitle(kTitle);
        SetCurrentTitleCode("TXT1");
        profile = std::make_unique<LearnerProfile>("DEFAULT");
        ASSERT_TRUE(profile->Open("DEFAULT", "TXT1", frame->prefs));
        // The frame only borrows the profile. TearDown clears this pointer before the profile is
        // freed.
        frame->profile = profile.get();

        grammar = std::make_unique<GrammarHelpWindow>();
        ASSERT_TRUE(grammar->CreatePanel(main.get()));
        checkwords = std::make_unique<CheckWordsWindow>();
        // The check-word window is given the grammar window, so the grammar window is created
        // first and released after it.
        ASSERT_TRUE(checkwords->CreatePanel(main.get(), grammar.get()));
        translation = std::make_unique<TranslationHelpWindow>();
        ASSERT_TRUE(translation->CreatePanel(main.get()));
        translation->MoveTo(RECT{20, 300, 520, 420});
        popup = std::make_unique<TextPopupStatic>();
        ASSERT_TRUE(popup->CreatePanel(main.get(), UnicodeString(u" ")));
        bars = MakeSharedBars();
        ASSERT_TRUE(bars->Create(main.get(), GetColorScheme()));
        bookmark = dynamic_cast<BookmarkCtl*>(bars->BookmarkBar());
        storyBar = dynamic_cast<StoryCtl*>(bars->StoryBar());
        ASSERT_NE(bookmark, nullptr);
        ASSERT_NE(storyBar, nullptr);
        story = std::make_unique<StoryWindow>(document.get());
        StoryDisplaySettings settings{};
        settings.pointSize = paneltest::kPointSize;
        // Created without WS_VISIBLE, so a test that finds the story visible knows that a screen
        // showed it.
        ASSERT_TRUE(story->Create(WS_CHILD | WS_VSCROLL, RECT{10, 10, 300, 200}, main.get(), 9747, &settings));

        FrameSharedWindows shared;
        shared.textStrip = popup->GetPanelWindow();
        shared.storyWindow = story.get();
        shared.bars = bars.get();
        shared.translationHelp = translation.get();
        shared.checkWords = checkwords.get();
        shared.grammarHelp = grammar.get();
        // Has to come before Show or ShowZoom, since activating a screen lays out the windows
        // registered here.
        CKestrelView::SetSharedWindows(shared);
    }
    // Destroying a window also destroys its children. Moving the shared windows out first keeps
    // them alive for their own owners, which release them further down.
    void TearDown() override
    {
        // The shared windows go back to the main window before the screen is destroyed.
        for (CWnd* wnd : std::initializer_list<CWnd*>{popup->GetPanelWindow(), story.get(), storyBar, translation.get(),
                                                      checkwords.get()})
            if (wnd && wnd->GetSafeHwnd())
                wnd->SetParent(main.get());
        if (view)
            view->DestroyWindow();
        if (zoom)
            zoom->DestroyWindow();
        CKestrelView::SetRecordingLayout(false);
        // The static state is reset while the windows lent to it still exist; they are released
        // only afterwards.
        CKestrelView::ResetSharedState();
        TitleBaseView::ResetLayout();
        story.reset();
        bars.reset();
        popup.reset();
        translation.reset();
        checkwords.reset();
        grammar.reset();
        frame->profile = nullptr;
        profile.reset();
        PanelTest::TearDown();
    }
    void ShowZoom()
    {
        zoom = new ZoomView;  // deleted with its window
        ASSERT_TRUE(zoom->Create(AfxRegisterWndClass(CS_DBLCLKS), "ZoomView", WS_CHILD | WS_VISIBLE,
                                 RECT{0, 0, 1000, 700}, main.get(), VIEW_ZOOM));
        zoom->ActivateScreen();
        platform::PumpMessages();
    }
    // Overwrites the view pointer, so a test that calls this repeatedly must first hand back the
    // shared windows and destroy the previous screen.
    void Show(int width, int height)
    {
        view = new TextView;  // deleted with its window
        ASSERT_TRUE(view->Create(AfxRegisterWndClass(CS_DBLCLKS), "TextView", WS_CHILD | WS_VISIBLE,
                                 RECT{0, 0, width, height}, main.get(), VIEW_TEXT));
        view->ActivateScreen();
        platform::PumpMessages();
    }

    std::unique_ptr<LearnerProfile> profile;
    std::unique_ptr<GrammarHelpWindow> grammar;
    std::unique_ptr<CheckWordsWindow> checkwords;
    std::unique_ptr<TranslationHelpWindow> translation;
    std::unique_ptr<TextPopupStatic> popup;
    std::unique_ptr<SharedBars> bars;
    // Both bars belong to the SharedBars object, and these pointers are invalid once it is reset.
    BookmarkCtl* bookmark = nullptr;
    StoryCtl* storyBar = nullptr;
    std::unique_ptr<StoryWindow> story;
    TextView* view = nullptr;
    ZoomView* zoom = nullptr;
};

TEST_F(TextScreenTest, AThousandBySevenHundredClientPlacesEveryWindow)
{
    Show(1000, 700);
    EXPECT_EQ(TitleBaseView::LayoutResults().mediaLeft, 738);
    // The popup is 26 pixels high, from 5 to 31, which is also the popupBottom checked next. Its
    // right edge lies 85 pixels short of mediaLeft; after a zoom screen that gap becomes 10 plus
    // the bookmark bar's width.
    EXPECT_EQ(ChildRectIn(*popup->GetPanelWindow(), *view), (RECT{10, 5, 653, 31}));
    EXPECT_EQ(TitleBaseView::LayoutResults().popupBottom, 31);

    // The top is not checked, because it follows from the window's own height, which the panel top
    // below also uses.
    const RECT help = *translation->GetRect();
    EXPECT_EQ(help.left, 16);
    EXPECT_EQ(help.right, 710);
    EXPECT_EQ(help.bottom, 683);
    EXPECT_EQ(translation->GetParent(), view);
    EXPECT_TRUE(translation->IsWindowVisible());

    // The panel top: the smaller of the room under the translation window with the story bar and
    // the room the check-word window needs.
    const int panelTop = std::min(700 - 10 - translation->GetHeight() - storyBar->GetBarHeight(),
                                  700 - 15 - checkwords->GetMinimumHeight());
    // For example, with a translation height of 120, a bar height of 30 and a check-word minimum
    // of 200, the two candidates are 540 and 485, and the panel top is 485.
    EXPECT_EQ(view->GetPanelTop(), panelTop);
    // The check-word window's corners (744, panel top + 12) and (978, 683), widened by the window.
    EXPECT_EQ(ChildRectIn(*checkwords, *view), (RECT{744 - 6, panelTop + 12, 978 + 12, 683 + 6}));
    EXPECT_TRUE(checkwords->IsWindowVisible());

    // The story from (16, 42) to the panel top less gap, spacing and the 20 pixels kept free
    // above the story bar's slot.
    const StoryPlacement expected =
        ComputeStoryPlacement(RECT{16, 42, 982, panelTop - 11 - 20}, story->GetLineHeight(), false, false);
    EXPECT_EQ(ChildRectIn(*story, *view), expected.story);
    EXPECT_TRUE(story->IsWindowVisible());
    // The popup already has its place but stays hidden.
    EXPECT_FALSE(popup->GetPanelWindow()->IsWindowVisible());
    EXPECT_EQ(view->GetStoryBottomMargin(), 20);
    EXPECT_EQ(view->GetHelpContext(1), 500);
}

TEST_F(TextScreenTest, TheRecordingLayoutHidesThePanelsAndLeavesTheStory)
{
    Show(1000, 700);
    const RECT storyBefore = ChildRectIn(*story, *view);
    CKestrelView::SetRecordingLayout(true);
    // The setter is static and is given no screen, so the test runs the layout itself to apply the
    // new mode.
    view->LayoutScreen();
    EXPECT_FALSE(translation->IsWindowVisible());
    EXPECT_FALSE(checkwords->IsWindowVisible());
    EXPECT_EQ(ChildRectIn(*story, *view), storyBefore);
}

TEST_F(TextScreenTest, AClientTooSmallGivesEmptyRectanglesNeverNegativeSizes)
{
    // At these sizes the fixed margins and window heights exceed the client: with a height of 0,
    // the first test's panel top formula is already negative.
    for (const SIZE client : {SIZE{320, 240}, SIZE{100, 60}, SIZE{0, 0}}) {
        Show(client.cx, client.cy);
        for (CWnd* wnd : std::initializer_list<CWnd*>{popup->GetPanelWindow(), story.get(), storyBar, translation.get(),
                                                      checkwords.get()}) {
            const RECT rect = ChildRectIn(*wnd, *view);
            EXPECT_GE(rect.right - rect.left, 0) << client.cx << " x " << client.cy;
            EXPECT_GE(rect.bottom - rect.top, 0) << client.cx << " x " << client.cy;
        }
        // The same windows serve the next size, so they must leave this screen before it is
        // destroyed.
        for (CWnd* wnd : std::initializer_list<CWnd*>{popup->GetPanelWindow(), story.get(), storyBar, translation.get(),
                                                      checkwords.get()})
            wnd->SetParent(main.get());
        view->DestroyWindow();
        // The object was deleted with its window, and TearDown would otherwise call through a
        // dangling pointer.
        view = nullptr;
    }
}

TEST_F(TextScreenTest, TheFrameMakesTheTextScreenByItsClassName)
{
    // No window is created for this object, so nothing deletes it on its own and the unique_ptr
    // has to.
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("TextView"));
    auto* screen = dynamic_cast<ScreenView*>(made.get());
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(dynamic_cast<TextView*>(screen->GetScreenWindow()), nullptr);
}

TEST_F(TextScreenTest, TheZoomScreenShowsTheStoryAloneAndKeepsTheBookmarkBarsRoom)
{
    ShowZoom();
    EXPECT_TRUE(TitleBaseView::IsZoomLayout());
    EXPECT_TRUE(zoom->IsZoomed());
    EXPECT_FALSE(translation->IsWindowVisible());
    EXPECT_FALSE(checkwords->IsWindowVisible());
    EXPECT_TRUE(story->IsWindowVisible());
    const int reserve = bookmark->GetBarWidth();
    EXPECT_EQ(TitleBaseView::LayoutValues().popupReserve, reserve);
    EXPECT_EQ(ChildRectIn(*popup->GetPanelWindow(), *zoom), (RECT{10, 5, 738 - 10 - reserve, 31}));
    // The story's area ends at 683 less the story bar's height. No check-word or translation panel
    // takes room from it, unlike on the text screen.
    const StoryPlacement expected = ComputeStoryPlacement(RECT{16, 42, 984, 700 - 12 - 5 - storyBar->GetBarHeight()},
                                                          story->GetLineHeight(), false, false);
    EXPECT_EQ(ChildRectIn(*story, *zoom), expected.story);

    // Every title screen shown after it keeps the bookmark bar's width free beside the popup.
    TitleBaseView::SetZoomLayout(false);
    // The zoom screen still exists and holds these windows until they are handed back; TearDown
    // destroys it later.
    for (CWnd* wnd : std::initializer_list<CWnd*>{popup->GetPanelWindow(), story.get(), storyBar, translation.get(),
                                                  checkwords.get()})
        wnd->SetParent(main.get());
    Show(1000, 700);
    // The same client size gave a right edge of 653 in the first test. The difference is the
    // popupReserve left in static state, which switching the zoom layout off does not clear.
    EXPECT_EQ(ChildRectIn(*popup->GetPanelWindow(), *view), (RECT{10, 5, 738 - 10 - reserve, 31}));
    EXPECT_TRUE(checkwords->IsWindowVisible());
}

}  // namespace
