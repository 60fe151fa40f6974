// The compare meter and the graph panes: the dial arc and needle, the font fitting with its
// smallest height, the compare button's hidden state, the range reports of a drag, new sources of
// equal length, and a pane that grows.
#include "platform/font/fake/FakeFontProvider.h"
#include "platform/fs/Paths.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/gdi/Snapshot.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"
#include "sound/analysis/SpeechAnalysis.h"
#include "sound/graphs/CompareMeter.h"
#include "messages/GraphMessages.h"
#include "sound/graphs/GraphPane.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/support/TempFolder.h"
#include "ui/bitmap/Image.h"

#include "GraphTestSupport.h"
#include "SoundTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

// Empties the message queue so that posted messages reach their windows before a test looks at
// what was recorded. PeekMessage returns false on an empty queue instead of waiting, so the loop
// ends by itself.
void DrainPosted()
{
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

// Reads one pixel of what the window has painted. A window without a pixel buffer, or a point
// outside it, gives CLR_INVALID, which equals no RGB colour, so the caller's comparison fails
// instead of reading out of bounds.
COLORREF PixelOf(HWND window, int x, int y)
{
    const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(window);
    return pixels && pixels->Contains(x, y) ? platform::gdi::ColorOf(pixels->At(x, y)) : CLR_INVALID;
}

// The cubic Bezier in closed form.
POINT Bezier(const POINT (&p)[4], double t)
{
    const double u = 1.0 - t;
    const double x = u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x + t * t * t * p[3].x;
    const double y = u * u * u * p[0].y + 3 * u * u * t * p[1].y + 3 * u * t * t * p[2].y + t * t * t * p[3].y;
    // The cast cuts the fraction off instead of rounding, so a point computed another way may
    // differ by 1. The arc test allows for that.
    return POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
}

class MeterTest : public soundtest::GraphFixture {
protected:
    void SetUp() override
    {
        GraphFixture::SetUp();
        frame = Top("frame", RECT{0, 0, 400, 300});
        frame->watched = {WM_COMMAND};
    }
    void TearDown() override
    {
        // The meter's window is a child of the frame, so the meter goes before the base fixture
        // tears down.
        meter.reset();
        GraphFixture::TearDown();
    }
    CompareMeter& Make(RECT rect = RECT{0, 0, 200, 100})
    {
        // The assignment destroys the meter of an earlier call, so a reference from that call must
        // not be used any more.
        meter = std::make_unique<CompareMeter>(frame->m_hWnd);
        EXPECT_TRUE(meter->CreateEx(WS_EX_TRANSPARENT, AfxRegisterWndClass(0), "CompareMeter", WS_CHILD | WS_VISIBLE,
                                    rect, frame->m_hWnd, 0));
        return *meter;
    }
    LOGFONT Font(LONG height) const
    {
        LOGFONT lf;
        lf.lfHeight = height;
        SetLogFontFace(lf, "Arial");
        return lf;
    }

    windowtest::RecordingWnd* frame = nullptr;
    std::unique_ptr<CompareMeter> meter;
};

// The arc is a table of 200 points, where index i stands for t = i / 199. A score picks an index:
// 50 gives 100, close to the curve's top at about (101, 13), and 100 gives the last index, 199.
// Scores outside 0 to 100 are held at the ends, so 150 gives 199 and -5 gives 0.
TEST(GaugeArc, ScoresPointAtTheEndsAndTopOfTheClosedFormCurve)
{
    const POINT controls[4] = {{2, 100}, {2, -15}, {200, -15}, {200, 100}};
    GaugeArc arc;
    arc.Compute(controls);
    const struct {
        int score;
        int index;
    } cases[] = {{0, 0}, {50, 100}, {100, 199}, {150, 199}, {-5, 0}};
    for (const auto& c : cases) {
        const POINT at = arc.PointAtPercent(c.score);
        EXPECT_EQ(at.x, arc.points[c.index].x) << c.score;
        EXPECT_EQ(at.y, arc.points[c.index].y) << c.score;
        const POINT exact = Bezier(controls, c.index / 199.0);
        EXPECT_LE(std::abs(at.x - exact.x), 1) << c.score;
        EXPECT_LE(std::abs(at.y - exact.y), 1) << c.score;
    }
    POINT zone1, zone2;
    // The zone borders stand at a third and two thirds of the last index, rounded down: 199 / 3 is
    // 66.3 and 398 / 3 is 132.7.
    arc.GetZonePoints(zone1, zone2);
    EXPECT_EQ(zone1.x, arc.points[66].x);
    EXPECT_EQ(zone2.x, arc.points[132].x);
    EXPECT_EQ(Factorial(3), 6.0);
    // 15! is far beyond 32 bits, so the result has to be a floating-point number.
    EXPECT_EQ(Factorial(15), 1307674368000.0);
    // A divisor close to zero gives 0, not the huge reciprocal 1e8.
    EXPECT_EQ(SafeReciprocal(1e-8), 0.0);
}

TEST_F(MeterTest, TheNeedleEndsAtTheArcPointOfTheScore)
{
    CompareMeter& m = Make();
    for (int score : {0, 50, 100}) {
        m.SetScore(score);
        // Paints at once. Without it the pixels read below could still show the needle of the
        // previous score.
        m.UpdateWindow();
        const POINT tip = m.GetArc().PointAtPercent(score);
        bool red = false;
        // Looks at the 3 by 3 pixels around the tip, because a drawn line need not cover its exact
        // end point.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                red = red || PixelOf(m.m_hWnd, tip.x + dx, tip.y + dy) == RGB(255, 0, 0);
        EXPECT_TRUE(red) << score;
    }
    // A picture of the scored meter with its texts, for a person to look at.
    m.SetLabels("Keep", "trying", "Good", "Excellent", Font(-12));
    m.SetScore(73);
    m.MoveWindow(0, 0, 240, 100);
    m.UpdateWindow();
    const std::filesystem::path out = std::filesystem::path(MT_BINARY_DIR) / "tests" / "sound";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(platform::gdi::WritePng(*platform::WindowPixels(m.m_hWnd), RECT{0, 0, 240, 100},
                                        (out / "compare_meter.png").string()));
    m.MoveWindow(0, 0, 200, 100);
    // With a score of 100 the needle ends at the last arc point, clear of the pixel sampled in the
    // middle zone.
    m.SetScore(100);
    m.UpdateWindow();
    // The zones: grey left, yellow in the middle, green right.
    EXPECT_EQ(PixelOf(m.m_hWnd, 10, 90), RGB(230, 230, 230));
    EXPECT_EQ(PixelOf(m.m_hWnd, 100, 40), RGB(255, 255, 0));
    EXPECT_EQ(PixelOf(m.m_hWnd, 190, 90), RGB(20, 180, 20));
}

// The fit starts 2 above the requested height and goes down by 2 until the text is narrow enough.
// A height of 20 is tried as 22, 20, 18 and 16. The sign is kept throughout, so -20 ends at -16.
// The 200 letters W fit at no height, which leaves the smallest one.
TEST_F(MeterTest, FontFittingShrinksInStepsOfTwoAndStopsAtTheSmallestHeight)
{
    const struct {
        LONG height;
        std::string text;
        LONG fitted;
    } cases[] = {
        {20, "ABCDEFGH", 16},    // 22 -> 16: 8 letters of 8 pixels = 64 < 66
        {-20, "ABCDEFGH", -16},  // a character height shrinks toward zero as well
        {20, std::string(200, 'W'), CompareMeter::kSmallestTextHeight},
        {-20, std::string(200, 'W'), -CompareMeter::kSmallestTextHeight},
        {10, "A", 12},    // fits at once: bold, 2 higher
        {-10, "A", -12},  // a character height 2 higher too, not 2 lower
    };
    for (const auto& c : cases) {
        // A new meter for each case, so that no fitted height is carried over from the case
        // before.
        CompareMeter& m = Make();
        m.SetLabels(c.text, "b", "c", "d", Font(c.height));
        m.MoveWindow(0, 0, 200, 100);
        // The room for the text depends on the window's size, so the rebuild has to come after the
        // move.
        m.RebuildGauge();
        EXPECT_EQ(m.GetTextLogFont().lfHeight, c.fitted) << c.height << " " << c.text.size();
        EXPECT_EQ(m.GetTextLogFont().lfWeight, 700);
    }
}

TEST_F(MeterTest, HidingTheCompareButtonResetsTheNeedleAndOtherStatesKeepIt)
{
    CompareMeter& m = Make();
    // The frame is passed along with the scheme, and the compare button is expected to exist from
    // here on.
    m.SetColorScheme(CompareMeter::kNoScheme, frame);
    ASSERT_NE(m.GetCompareButton(), nullptr);
    RECT r;
    m.GetCompareButton()->GetWindowRect(&r);
    EXPECT_EQ(r.right - r.left, 20);
    EXPECT_EQ(r.bottom - r.top, 14);
    m.SetScore(70);
    m.SetCompareButtonState(0);
    EXPECT_EQ(m.GetScore(), 70);
    EXPECT_TRUE(m.GetCompareButton()->IsWindowVisible());
    // State 4 hides the button and also sets the score back to 0, while state 0 above shows the
    // button and leaves the 70 alone.
    m.SetCompareButtonState(4);
    EXPECT_EQ(m.GetScore(), 0);
    EXPECT_FALSE(m.GetCompareButton()->IsWindowVisible());
}

TEST_F(MeterTest, MouseMovesPostTheCloseHintAndColoursRebuildEveryTime)
{
    CompareMeter& m = Make();
    EXPECT_EQ(m.SendMessage(WM_METER_SET_COLORS, RGB(0, 0, 255), RGB(0, 0, 255)), 1);
    // The same colours a second time must answer 1 again: the meter does not skip a rebuild
    // because nothing changed.
    EXPECT_EQ(m.SendMessage(WM_METER_SET_COLORS, RGB(0, 0, 255), RGB(0, 0, 255)), 1);
    EXPECT_TRUE(m.HasGauge());
    m.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    m.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(6, 5));
    // The hint is posted, not sent, so the frame records it only once the queue is drained. Two
    // moves leave two entries, as the hints are not merged.
    DrainPosted();
    EXPECT_EQ(Of(WM_COMMAND), (std::vector<std::string>{"frame:5750", "frame:5750"}));
}

class PaneTest : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        parent = Top("parent", RECT{0, 0, 500, 300});
        parent->watched = {WM_COMMAND, WM_GRAPH_RANGE_SELECTED};
        // Copies both floats while the message is being handled, since the sender's array need not
        // outlive the call.
        parent->onMessage = [this](UINT message, WPARAM, LPARAM lParam) {
            if (message != WM_GRAPH_RANGE_SELECTED)
                return;
            const auto* range = reinterpret_cast<const float*>(lParam);
            reported = {range[0], range[1]};
        };
    }
    void TearDown() override
    {
        pane.reset();
        WindowTest::TearDown();
    }
    EnergyDisplayWindow& MakeWavePane(int id = 1, int width = 200)
    {
        auto p = std::make_unique<EnergyDisplayWindow>(parent, id);
        // The window is made 2 pixels wider than asked because its border takes them: 202 outside
        // gives a client width of 200.
        EXPECT_TRUE(p->CreatePane("EnergyDisplayWindow", parent, RECT{0, 0, width + 2, 52}, CS_NOCLOSE | CS_PARENTDC));
        auto& ref = *p;
        pane = std::move(p);
        return ref;
    }
    // Sends the whole drag directly, so the pane has handled it and reported has its new value
    // when this returns. The ends may come in either order.
    void Drag(int from, int to)
    {
        pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, 5));
        pane->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, 5));
        pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to, 5));
    }

    windowtest::RecordingWnd* parent = nullptr;
    std::unique_ptr<GraphPane> pane;
    // Starts at 0 and 0, which differs from the -1 and -1 of a short drag, so a report that never
    // came would be noticed.
    std::pair<float, float> reported{0.0f, 0.0f};
};

// The marks 1000 and 2999 of 4000 samples start the shown part at 1000 / 4000 = 0.25 and make it
// 1999 / 4000 = 0.49975 of the wave wide. Dragging from 50 to 150 over 200 pixels therefore
// reports about 0.37494 and 0.62481.
TEST_F(PaneTest, ShortDragsReportNoRangeAndMarkedWavesMapPixelsIntoTheirMarks)
{
    auto wave = soundtest::Wave16(soundtest::Sine(300, 8000, 22050, 4000), 22050);
    wave->SetStartMark(1000);
    wave->SetEndMark(2999);
    EnergyDisplayWindow& p = MakeWavePane();
    p.SetWave(wave.get());
    RECT client;
    p.GetClientRect(&client);
    ASSERT_EQ(client.right, 200);

    // Six pixels are too few for a selection, so the pane reports -1 twice and keeps no left edge.
    Drag(40, 46);
    EXPECT_EQ(reported, std::make_pair(-1.0f, -1.0f));
    EXPECT_EQ(p.GetSelectionLeft(), -1);

    const struct {
        int from, to;
    } drags[] = {{50, 150}, {150, 50}, {0, 200}};
    for (const auto& d : drags) {
        Drag(d.from, d.to);
        const double g0 = std::min(d.from, d.to) / 200.0;
        const double g1 = std::max(d.from, d.to) / 200.0;
        EXPECT_NEAR(reported.first, 0.25 + 0.49975 * g0, 1e-5) << d.from;
        EXPECT_NEAR(reported.second, 0.25 + 0.49975 * g1, 1e-5) << d.from;
    }
    // A drag stops the owner's sound first.
    EXPECT_EQ(Of(WM_COMMAND).front(), "parent:5703");
}

// 20 and 100 of 200 pixels give exactly 0.1 and 0.5. Scaling by the marks would make the second
// 0.499875, which EXPECT_FLOAT_EQ would reject.
TEST_F(PaneTest, AWaveMarkedWholeReportsPlainPixelFractions)
{
    auto wave = soundtest::Wave16(soundtest::Sine(300, 8000, 22050, 4000), 22050);
    wave->SetStartMark(0);
    wave->SetEndMark(3999);
    MakeWavePane().SetWave(wave.get());
    Drag(20, 100);
    EXPECT_FLOAT_EQ(reported.first, 0.1f);
    EXPECT_FLOAT_EQ(reported.second, 0.5f);
}

TEST_F(PaneTest, ANewTakeOfTheSameLengthReplacesTheOldGraph)
{
    // Both takes have 4000 samples and the same marks, and only the half holding the tone differs.
    // A pane that compared lengths alone would keep the old graph.
    auto quiet = soundtest::Wave16(
        soundtest::Concat(soundtest::Sine(300, 2000, 22050, 2000), std::vector<int16_t>(2000, 0)), 22050);
    auto loud = soundtest::Wave16(
        soundtest::Concat(std::vector<int16_t>(2000, 0), soundtest::Sine(300, 2000, 22050, 2000)), 22050);
    for (auto* w : {quiet.get(), loud.get()}) {
        w->SetStartMark(0);
        w->SetEndMark(3999);
    }
    EnergyDisplayWindow& p = MakeWavePane();
    p.SetWave(quiet.get());
    // A copy, because the next SetWave changes the pane's columns.
    const std::vector<int> first = p.GetColumns();
    p.SetWave(loud.get());
    ASSERT_EQ(p.GetColumns().size(), first.size());
    EXPECT_GT(first.front(), 0);
    EXPECT_EQ(p.GetColumns().front(), 0);
    EXPECT_GT(p.GetColumns().back(), 0);
}

TEST_F(PaneTest, AGrowingPaneComputesColumnsForItsNewWidth)
{
    auto wave = soundtest::Wave16(soundtest::Sine(300, 8000, 22050, 4000), 22050);
    wave->SetStartMark(0);
    wave->SetEndMark(3999);
    EnergyDisplayWindow& p = MakeWavePane(1, 100);
    p.SetWave(wave.get());
    EXPECT_EQ(p.GetColumns().size(), 100u);
    p.MoveWindow(0, 0, 302, 52);
    // The columns already match the new width before anything is painted.
    EXPECT_EQ(p.GetColumns().size(), 300u);
    p.UpdateWindow();
    // Column 290 lies far beyond the old width of 100, so the graph's colour there proves that the
    // new columns are drawn.
    EXPECT_EQ(PixelOf(p.m_hWnd, 290, 25), RGB(68, 68, 68));
}

TEST_F(PaneTest, ProfileColoursFollowThePaneId)
{
    auto wave = soundtest::Wave16(soundtest::Sine(180, 9000, 22050, 8820), 22050);
    SpeechAnalysis analysis(wave.get());
    const struct {
        int id;
        COLORREF line;
    } cases[] = {{2, RGB(255, 136, 119)}, {3, RGB(136, 119, 255)}, {11, RGB(0, 0, 0)}};
    for (const auto& c : cases) {
        auto p = std::make_unique<DataGraphPane>(parent, c.id, 0);
        ASSERT_TRUE(p->CreatePane("mUserPitchGraph", parent, RECT{0, 0, 102, 62}, CS_NOCLOSE | CS_PARENTDC));
        p->ShowPitch(&analysis);
        ASSERT_TRUE(p->HasData());
        bool line = false;
        // Searches the middle column from top to bottom, since the height of the pitch line is not
        // known beforehand.
        for (int y = 0; y < 60 && !line; ++y)
            line = p->GetPicture()->GetPixel(50, y) == c.line;
        EXPECT_TRUE(line) << c.id;
        EXPECT_EQ(p->GetPicture()->GetPixel(2, 59), RGB(230, 230, 150)) << c.id;
    }
}

}  // namespace
