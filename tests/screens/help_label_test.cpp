// The lesson labels: folded and open states with their pictures, the folded rule, the sound rows
// in both title directions, their states and commands, tips and the grammar label's second button.
#include "BarTestSupport.h"

#include "platform/gdi/GdiObjects.h"
#include "screens/HelpWndToggle.h"
#include "messages/SoundMessages.h"
#include "screens/LessonPanelIds.h"

#include "platform/font/FontProvider.h"
#include "platform/font/LogFont.h"
#include "platform/gdi/TextWatch.h"
#include "shell/ResourceText.h"

#include <algorithm>
#include <functional>

namespace {

using bartest::BarTest;

// A panel that gives its labels a red rule and records their tips and commands.
class RulePanel : public CWnd, public FoldRuleSource {
public:
    // Colours are in COLORREF order, with red in the low byte, so 0x0000FF is pure red. The pixel
    // tests look for this same value to tell the rule from the background.
    RulePanel() : mBrush(0x0000FF), mPen(PS_SOLID, 1, 0x0000FF) {}
    // The label gets pointers to the panel's own members, so the panel has to outlive a label that
    // draws with them.
    CBrush* GetRuleBrush() override { return &mBrush; }
    CPen* GetRulePen() override { return &mPen; }
    std::vector<bartest::Received> received;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Both messages are recorded and answered with 1 without reaching CWnd, so a command sent
        // to the panel stops here and is not handled again by the base class.
        if (message == WM_SHOW_TIP || message == WM_COMMAND) {
            received.push_back({message, wParam, lParam});
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    CBrush mBrush;
    CPen mPen;
};

// Holds one label at a time on a RulePanel, which is itself a child of the main window. Toggle
// commands and tips are therefore looked up in panel->received, and the sound buttons' commands in
// main->received.
class HelpLabelTest : public BarTest {
protected:
    void SetUp() override
    {
        BarTest::SetUp();
        panel = std::make_unique<RulePanel>();
        // The panel is a child of the main window, so the base SetUp has to run first. At 600 wide
        // it leaves room for the 500 wide labels.
        ASSERT_TRUE(panel->CreateEx(0, AfxRegisterWndClass(0), "Panel", WS_CHILD | WS_VISIBLE, RECT{0, 0, 600, 200},
                                    main->m_hWnd, 0));
    }
    void TearDown() override
    {
        // The label goes before the panel it was built on, and the panel before the main window
        // that the base class takes down.
        label.reset();
        panel.reset();
        BarTest::TearDown();
    }
    // Builds a label with the panel as first constructor argument and lays it out. The fixture
    // owns the label; the typed reference gives access to members that HelpWndToggle lacks. A
    // second call replaces the label and leaves the earlier reference dangling.
    template <typename Label, typename... Args>
    Label& Make(Args... args)
    {
        auto made = std::make_unique<Label>(panel.get(), args...);
        // Taken before the move: moving the unique_ptr hands over ownership but leaves the object
        // where it is, so the reference stays valid.
        Label& ref = *made;
        label = std::move(made);
        label->MoveTo(RECT{0, 0, 500, 27});
        return ref;
    }
    // The colour of a label pixel after a paint.
    COLORREF PixelAt(int x, int y)
    {
        // Invalidate alone would leave the painting for later. UpdateWindow paints at once, so the
        // pixel read below shows the label's present state.
        label->Invalidate(TRUE);
        label->UpdateWindow();
        const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(label->m_hWnd);
        // This value has bits above the 24 colour bits, so a label without pixels matches neither
        // the red rule nor the white background, and the test fails.
        if (!pixels)
            return 0xFFFFFFFF;
        return platform::gdi::ColorOf(pixels->At(x, y));
    }

    std::unique_ptr<RulePanel> panel;
    std::unique_ptr<HelpWndToggle> label;
};

struct LabelKind {
    const char* name;
    // A factory function, because the constructors differ: GrammerLabel takes a flag besides the
    // parent. It lets one parameter type cover all the kinds.
    std::function<std::unique_ptr<HelpWndToggle>(CWnd*)> make;
    UINT toggleCommand;
};

class EveryLabelTest : public HelpLabelTest, public ::testing::WithParamInterface<LabelKind> {};

TEST_P(EveryLabelTest, ANewLabelIsFoldedAndToggleFoldsAndOpensIt)
{
    label = GetParam().make(panel.get());
    label->MoveTo(RECT{0, 0, 500, 27});
    EXPECT_FALSE(label->IsOpen());
    EXPECT_EQ(label->ToggleButton().GetState(), 8);  // the checked picture
    label->SetOpen(true);
    EXPECT_TRUE(label->IsOpen());
    EXPECT_EQ(label->ToggleButton().GetState(), 0);
    // Two scales are in play. From open, Toggle gives toggle state 1 and picture state 8 (folded);
    // the next Toggle gives 0 and 0 (open).
    label->Toggle();
    EXPECT_EQ(label->GetToggleState(), 1);
    EXPECT_FALSE(label->IsOpen());
    EXPECT_EQ(label->ToggleButton().GetState(), 8);
    label->Toggle();
    EXPECT_EQ(label->GetToggleState(), 0);
    EXPECT_EQ(label->ToggleButton().GetState(), 0);
    // Laid out, the label reports the picture's height either way.
    const int height = label->ToggleButton().GetBitmapHeight();
    // The height is read after a fresh layout in each state. It has to equal the toggle picture's
    // height, whatever the 27 passed in the rectangle.
    label->MoveTo(RECT{0, 0, 500, 27});
    EXPECT_EQ(label->GetHeight(), height);
    label->SetOpen(false);
    label->MoveTo(RECT{0, 0, 500, 27});
    EXPECT_EQ(label->GetHeight(), height);
}

TEST_P(EveryLabelTest, TheToggleSendsItsCommandToThePanel)
{
    label = GetParam().make(panel.get());
    label->MoveTo(RECT{0, 0, 500, 27});
    panel->received.clear();
    label->ToggleButton().Click();
    platform::PumpMessages();
    std::vector<WPARAM> commands;
    // The panel records every WM_COMMAND, so the hide-tip command is sifted out. The low word
    // holds the command id; the high word may carry a notification code and is ignored.
    for (const auto& r : panel->received)
        if (r.message == WM_COMMAND && LOWORD(r.wParam) != bartest::FakeMainWnd::kHideTip)
            commands.push_back(LOWORD(r.wParam));
    EXPECT_EQ(commands, std::vector<WPARAM>{GetParam().toggleCommand});
}

INSTANTIATE_TEST_SUITE_P(
    Labels, EveryLabelTest,
    ::testing::Values(
        LabelKind{"Segment", [](CWnd* p) { return std::make_unique<SegmentLabel>(p); }, lessonids::kPlainSegmentToggle},
        LabelKind{"Phrase", [](CWnd* p) { return std::make_unique<PhraseMeaningLabel>(p); }, lessonids::kPhraseToggle},
        LabelKind{"Grammar", [](CWnd* p) { return std::make_unique<GrammerLabel>(p, true); },
                  lessonids::kGrammarToggle},
        LabelKind{"SegSound", [](CWnd* p) { return std::make_unique<SegSoundLabel>(p); }, lessonids::kSegSoundToggle},
        LabelKind{"WordSound", [](CWnd* p) { return std::make_unique<WordSoundLabel>(p); },
                  lessonids::kWordSoundToggle}),
    [](const ::testing::TestParamInfo<LabelKind>& info) { return std::string(info.param.name); });

TEST_F(HelpLabelTest, AFoldedLabelWithoutItsSecondButtonDrawsTheRule)
{
    SegmentLabel& segment = Make<SegmentLabel>();
    // The probe point lies 20 pixels right of the toggle picture at half its height, where the
    // folded label draws its rule.
    const int x = segment.ToggleButton().GetBitmapWidth() + 20;
    const int y = segment.ToggleButton().GetBitmapHeight() / 2;
    segment.ShowSecondButton(false);
    EXPECT_EQ(PixelAt(x, y), 0x0000FFu);
    EXPECT_FALSE(segment.SecondButton()->IsWindowVisible());
    segment.ShowSecondButton(true);
    EXPECT_EQ(PixelAt(x, y), 0xFFFFFFu);
    EXPECT_TRUE(segment.SecondButton()->IsWindowVisible());
    // Open: no rule either.
    segment.ShowSecondButton(false);
    // The second button was hidden again just before, so the open state alone accounts for the
    // missing rule.
    segment.SetOpen(true);
    EXPECT_EQ(PixelAt(x, y), 0xFFFFFFu);
}

TEST_F(HelpLabelTest, TheSegmentSoundRowReadsLeftToRightCurrentNextContinuous)
{
    SegSoundLabel& seg = Make<SegSoundLabel>();
    const RECT toggle = bartest::BarTest::RectIn(seg.ToggleButton());
    const RECT current = RectIn(*seg.CurrentButton());
    const RECT next = RectIn(*seg.NextButton());
    const RECT all = RectIn(*seg.ContinuousButton());
    // The gap after the toggle is 4 pixels, while the sound buttons stand 3 apart.
    EXPECT_EQ(current.left, toggle.right + 4);
    EXPECT_EQ(next.left, current.right + 3);
    EXPECT_EQ(all.left, next.right + 3);
    EXPECT_TRUE(Visible(*seg.NextButton()));
    EXPECT_FALSE(Visible(*seg.NextRtlButton()));
    EXPECT_FALSE(Visible(*seg.ContinuousRtlButton()));
}

// At the right edge, the whole row stands inside the label: it ends at the edge.
TEST_F(HelpLabelTest, ASoundRowAtTheRightEdgeEndsThere)
{
    SegSoundLabel& seg = Make<SegSoundLabel>();
    // Make has already laid the row out in the former mode, so the MoveTo that follows is needed
    // to place the buttons by the new one.
    seg.SetLayoutMode(HelpWndToggle::kLayoutAtRightEdge);
    seg.MoveTo(RECT{0, 0, 500, 27});
    const RECT toggle = bartest::BarTest::RectIn(seg.ToggleButton());
    const RECT current = RectIn(*seg.CurrentButton());
    const RECT all = RectIn(*seg.ContinuousButton());
    EXPECT_EQ(all.right, 500);
    // The row is fixed to the right edge here, so its distance from the toggle is not the usual 4
    // pixels; it just must not overlap the toggle.
    EXPECT_GE(current.left, toggle.right);
    EXPECT_EQ(RectIn(*seg.NextButton()).left, current.right + 3);
}

TEST_F(HelpLabelTest, InARightToLeftTitleTheSegmentRowReadsContinuousNextCurrent)
{
    // Set before Make, because the label is both built and laid out there.
    main->rightToLeft = true;
    SegSoundLabel& seg = Make<SegSoundLabel>();
    const RECT all = RectIn(*seg.ContinuousRtlButton());
    const RECT next = RectIn(*seg.NextRtlButton());
    const RECT current = RectIn(*seg.CurrentButton());
    EXPECT_EQ(all.left, RectIn(seg.ToggleButton()).right + 4);
    EXPECT_EQ(next.left, all.right + 3);
    EXPECT_EQ(current.left, next.right + 3);
    EXPECT_TRUE(Visible(*seg.ContinuousRtlButton()));
    EXPECT_TRUE(Visible(*seg.NextRtlButton()));
    EXPECT_FALSE(Visible(*seg.NextButton()));
    EXPECT_FALSE(Visible(*seg.ContinuousButton()));
    // The right-to-left pair are the left-pointing pictures with the same commands.
    EXPECT_NE(seg.NextRtlButton()->GetStateImage(0), nullptr);
    main->received.clear();
    seg.NextRtlButton()->Click();
    platform::PumpMessages();
    EXPECT_EQ(main->Commands(), std::vector<WPARAM>{ID_LESSON_NEXT_SEGMENT});
}

TEST_F(HelpLabelTest, SoundButtonStatesPressTheCurrentAndDisableTheOthers)
{
    WordSoundLabel& word = Make<WordSoundLabel>();
    // The first argument becomes the current button's state. The flag governs the other four,
    // hidden direction included: false gives them state 4, true gives 0.
    word.SetSoundButtonStates(1, false);
    EXPECT_EQ(word.CurrentButton()->GetState(), 1);
    for (CPictBtn* other :
         {word.NextButton(), word.ContinuousButton(), word.NextRtlButton(), word.ContinuousRtlButton()})
        EXPECT_EQ(other->GetState(), 4);
    word.SetSoundButtonStates(0, true);
    EXPECT_EQ(word.CurrentButton()->GetState(), 0);
    EXPECT_EQ(word.NextButton()->GetState(), 0);
    // The word row sends the word commands to the main window.
    main->received.clear();
    word.CurrentButton()->Click();
    word.ContinuousButton()->Click();
    platform::PumpMessages();
    EXPECT_EQ(main->Commands(), (std::vector<WPARAM>{ID_PLAY_WORD_BUTTON, ID_LESSON_PLAY_WORDS_TO_END}));
    // The current word button has a checked picture.
    EXPECT_NE(word.CurrentButton()->GetStateImage(8), nullptr);
}

TEST_F(HelpLabelTest, TheGrammarLabelPutsItsWordToolAtTheRightEdgeAndPressesIt)
{
    GrammerLabel& grammar = Make<GrammerLabel>(true);
    const RECT tool = RectIn(*grammar.SecondButton());
    EXPECT_EQ(tool.right, 500);
    grammar.PressSecondButton();
    EXPECT_EQ(grammar.SecondButton()->GetState(), 1);
    grammar.ReleaseSecondButton();
    EXPECT_EQ(grammar.SecondButton()->GetState(), 0);
    // A command with id 0 presses the toggle.
    grammar.SendMessage(WM_COMMAND, 0, 0);
    EXPECT_EQ(grammar.ToggleButton().GetState(), 1);
    // Without its flag the grammar label makes no buttons.
    GrammerLabel bare(panel.get(), false);
    // Code that uses SecondButton has to allow for null when the label was made without the flag.
    EXPECT_EQ(bare.SecondButton(), nullptr);
}

TEST_F(HelpLabelTest, TipsGoToThePanelAndCaptionsComeFromTheModule)
{
    SegmentLabel& segment = Make<SegmentLabel>();
    panel->received.clear();
    // The first argument travels as wParam. The second, 99, does not reach the panel: lParam
    // arrives as 0.
    segment.NotifyOwner(7, 99);
    ASSERT_EQ(panel->received.size(), 1u);
    EXPECT_EQ(panel->received[0].message, WM_SHOW_TIP);
    EXPECT_EQ(panel->received[0].wParam, 7u);
    EXPECT_EQ(panel->received[0].lParam, 0);
    segment.SetCaptionId(35104);
    EXPECT_EQ(segment.GetCaptionId(), 35104u);
    EXPECT_EQ(segment.ToggleButton().GetCaptionLine1(), "Segment");
    segment.SetTipId(0);
    EXPECT_EQ(segment.ToggleButton().GetTipId(), 0);
}

// The labels' captions show whole in their pictures whatever face the fonts file names for the
// interface: one that is too wide for the picture is drawn smaller.
class LabelCaptionFaces : public HelpLabelTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LabelCaptionFaces, TheLongestCaptionsShowWhole)
{
    // The faces as the system draws them, not the fixed metrics of this binary's test fonts.
    FontProvider* testFonts = &platform::GetFontProvider();
    // The font provider is global to the process, so it must be put back for later tests. Restore
    // does this in its destructor, which also runs when a failed ASSERT leaves the test early.
    platform::SetFontProvider(nullptr);
    struct Restore {
        FontProvider* fonts;
        ~Restore() { platform::SetFontProvider(fonts); }
    } restore{testFonts};
    LOGFONT face{};
    face.lfHeight = -13;
    face.lfWeight = FW_BOLD;
    SetLogFontFace(face, GetParam());
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&face));
    SegmentLabel& segment = Make<SegmentLabel>();
    for (const UINT caption : {35512u, 35514u, 35515u, 35246u}) {
        const std::string text = ResourceText(caption);
        // An empty caption would draw nothing, so nothing could be cut and the check below would
        // pass without testing anything.
        ASSERT_FALSE(text.empty()) << caption;
        segment.ToggleButton().SetCaptionText(text.c_str(), &font);
        std::vector<platform::gdi::DrawnText> cut;
        // The watcher holds a reference to cut, which lives for one pass of the loop. The previous
        // watcher must therefore be put back before the pass ends.
        platform::gdi::TextWatcher previous = platform::gdi::WatchDrawnText([&](const platform::gdi::DrawnText& run) {
            if (run.Cut())
                cut.push_back(run);
        });
        segment.ToggleButton().Invalidate(TRUE);
        // WM_PAINT is sent directly, so the caption is drawn while the watcher is still installed.
        segment.ToggleButton().SendMessage(WM_PAINT);
        platform::gdi::WatchDrawnText(std::move(previous));
        EXPECT_TRUE(cut.empty()) << "\"" << text << "\" is cut in " << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, LabelCaptionFaces,
                         ::testing::Values("Arial", "DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             // GoogleTest does not accept spaces in parameter names, so "DejaVu
                             // Sans Mono" becomes "DejaVuSansMono". The shortened names must stay
                             // distinct.
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

}  // namespace
