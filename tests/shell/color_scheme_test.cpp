// The colour scheme: its colours, the scheme table, a missing palette bitmap, and the frame's
// start of it.
#include "foundation/AppGlobals.h"
#include "platform/fs/Paths.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/MessageBox.h"
#include "shell/ColorScheme.h"
#include "tests/shell/ShellFixture.h"
#include "ui/controls/GradientBoxBtn.h"

#include <gtest/gtest.h>

namespace {

// Prepares a program folder without the demo title and loads the globals from it, but never starts
// the program, so each test creates the scheme it needs and no frame is involved.
class ColorSchemes : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        MakeProgramFolder(false);
        ASSERT_TRUE(InitAppGlobals(programFolder + "/"));
    }
    void TearDown() override
    {
        // The scheme goes first, then the globals, and only then the base teardown, which clears
        // the program folder and the message queue.
        FreeColorScheme();
        FreeAppGlobals();
        ShellAppTest::TearDown();
    }
};

TEST_F(ColorSchemes, ColourFourIsPaletteRelativeLightGrey)
{
    ASSERT_TRUE(CreateColorScheme(0));
    QvColorScheme* scheme = GetColorScheme();
    ASSERT_NE(scheme, nullptr);
    // The high byte 0x02 marks a palette-relative colour, as PALETTERGB makes it, so 0x02CCCCCC is
    // grey 204, 204, 204. Indices 5 and -1 both answer palette-relative black.
    EXPECT_EQ(scheme->GetColor(4), 0x02CCCCCCu);
    EXPECT_EQ(scheme->GetColor(5), 0x02000000u);
    EXPECT_EQ(scheme->GetColor(-1), 0x02000000u);
    // For colours 0 to 3 only the palette-relative mark is checked, not their red, green and blue.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(scheme->GetColor(i) & 0xFF000000u, 0x02000000u) << i;
    EXPECT_NE(GetSchemePalette(), nullptr);
    EXPECT_EQ(scheme->GetWindowTextString(), "QvColorScheme");
    EXPECT_FALSE(scheme->IsWindowVisible());
}

struct SchemeCase {
    int scheme;
    int background;
};

class SchemeTable : public ColorSchemes, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(SchemeTable, TheBackgroundIndexFollowsTheSchemeNumber)
{
    ASSERT_TRUE(CreateColorScheme(GetParam().scheme));
    EXPECT_EQ(GetSchemeBackgroundIndex(), GetParam().background);
}

// Numbers 0 to 5 each have their own index; 9 and -1 get 163, the same as scheme 0.
INSTANTIATE_TEST_SUITE_P(Schemes, SchemeTable,
                         ::testing::Values(SchemeCase{0, 163}, SchemeCase{1, 94}, SchemeCase{2, 166},
                                           SchemeCase{3, 250}, SchemeCase{4, 98}, SchemeCase{5, 10}, SchemeCase{9, 163},
                                           SchemeCase{-1, 163}));

TEST_F(ColorSchemes, ANewBaseColourChangesTheAnsweredColours)
{
    ASSERT_TRUE(CreateColorScheme(0));
    QvColorScheme* scheme = GetColorScheme();
    const COLORREF before = scheme->GetColor(0);
    scheme->SetBaseColor(RGB(10, 200, 30));
    EXPECT_NE(scheme->GetColor(0), before);
    // The message gives the colour twice, as its result and through the pointer in lParam, and
    // both must match GetColor after the base colour changed.
    COLORREF answered = 0;
    EXPECT_EQ(static_cast<COLORREF>(scheme->SendMessage(WM_SCHEME_GET_COLOR, 0, reinterpret_cast<LPARAM>(&answered))),
              scheme->GetColor(0));
    EXPECT_EQ(answered, scheme->GetColor(0));
}

TEST_F(ColorSchemes, AMissingPaletteBitmapLeavesNoSchemeAndSaysSo)
{
    // The bitmap must go before the scheme is created. The fixture's scripted message boxes record
    // the one shown, so nothing waits for an answer.
    std::filesystem::remove(std::filesystem::path(programFolder) / "KestrelBitmaps" / "MissingBitmap.bmp");
    EXPECT_FALSE(CreateColorScheme(0));
    EXPECT_EQ(GetColorScheme(), nullptr);
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    // Centred on the screen, not on the scheme's hidden window in the screen's corner.
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].owner, HWND{});
}

// The frame's start of the scheme also puts the game buttons' caption sizes back to their fonts'.
class ColorSchemeStart : public shelltest::ShellAppTest {};

TEST_F(ColorSchemeStart, PutsTheGameButtonsCaptionStepsBackToNone)
{
    MakeProgramFolder(false);
    // The steps are static and outlive any frame, so they are set to nonzero values before the
    // start; zeros afterwards can then only come from the start itself.
    GameButton::SetCaptionSteps(2, 3);
    ASSERT_TRUE(Start());
    EXPECT_EQ(GameButton::CaptionHeightStep(), 0);
    EXPECT_EQ(GameButton::CaptionYStep(), 0);
}

}  // namespace
