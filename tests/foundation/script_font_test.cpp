#include "foundation/ScriptFont.h"
#include "platform/font/FontProvider.h"
#include "platform/font/Fonts.h"
#include "platform/font/fake/FakeFontProvider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A fake that counts the fonts it realises, so a test sees whether an answer was worked out again.
// With `narrowTo` set its fonts are that narrow, whatever width was asked for.
class CountingFonts : public FakeFontProvider {
public:
    std::unique_ptr<ProvidedFont> Realize(const FontRequest& request) override
    {
        ++realized;
        FontRequest asked = request;
        if (narrowTo)
            asked.width = narrowTo;
        return FakeFontProvider::Realize(asked);
    }
    int realized = 0;
    LONG narrowTo = 0;
};

class ScriptFontAnswers : public ::testing::Test {
protected:
    void SetUp() override
    {
        fonts.AddFace("Arial", {ANSI_CHARSET, GREEK_CHARSET});
        platform::SetFontProvider(&fonts);
    }
    void TearDown() override { platform::SetFontProvider(nullptr); }

    static LOGFONT Arial()
    {
        LOGFONT lf;
        lf.lfHeight = -16;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = ANSI_CHARSET;
        SetLogFontFace(lf, "Arial");
        return lf;
    }

    CountingFonts fonts;
};

TEST_F(ScriptFontAnswers, AFontTriedAgainIsNotMadeAgain)
{
    ScriptFont font;
    ASSERT_TRUE(font.TryLogFont(Arial(), 12));
    EXPECT_EQ(font.GetMaxHeight(), 16);
    EXPECT_EQ(font.GetAscent(), 13);
    EXPECT_EQ(font.GetAveCharWidth(), 8);
    const int made = fonts.realized;

    ScriptFont other;
    ASSERT_TRUE(other.TryLogFont(Arial(), 12));
    EXPECT_TRUE(ScriptFont::IsFaceAvailable(Arial()));
    EXPECT_EQ(fonts.realized, made);
    EXPECT_EQ(other.GetMaxHeight(), 16);
    EXPECT_EQ(other.GetMaxAscent(), 13);
    EXPECT_EQ(other.GetAscent(), 13);
    EXPECT_EQ(other.GetAveCharWidth(), 8);
}

// Every field of the LOGFONT is part of the question: a LOGFONT that differs in any one is worked
// out afresh, and its own answer comes back.
struct FieldCase {
    const char* field;
    std::function<void(LOGFONT&)> change;
};

TEST_F(ScriptFontAnswers, ALogFontDifferingInAnyFieldIsAnsweredAfresh)
{
    const std::vector<FieldCase> cases = {
        {"height", [](LOGFONT& lf) { lf.lfHeight = -20; }},
        {"width", [](LOGFONT& lf) { lf.lfWidth = 5; }},
        {"escapement", [](LOGFONT& lf) { lf.lfEscapement = 900; }},
        {"orientation", [](LOGFONT& lf) { lf.lfOrientation = 900; }},
        {"weight", [](LOGFONT& lf) { lf.lfWeight = FW_BOLD; }},
        {"italic", [](LOGFONT& lf) { lf.lfItalic = 1; }},
        {"underline", [](LOGFONT& lf) { lf.lfUnderline = 1; }},
        {"strike-out", [](LOGFONT& lf) { lf.lfStrikeOut = 1; }},
        {"character set", [](LOGFONT& lf) { lf.lfCharSet = GREEK_CHARSET; }},
        {"output precision", [](LOGFONT& lf) { lf.lfOutPrecision = 3; }},
        {"clip precision", [](LOGFONT& lf) { lf.lfClipPrecision = 2; }},
        {"quality", [](LOGFONT& lf) { lf.lfQuality = PROOF_QUALITY; }},
        {"pitch and family", [](LOGFONT& lf) { lf.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN; }},
        {"face", [](LOGFONT& lf) { SetLogFontFace(lf, "arial"); }},
    };
    ScriptFont font;
    ASSERT_TRUE(font.TryLogFont(Arial(), 12));
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.field);
        LOGFONT changed = Arial();
        c.change(changed);
        const int before = fonts.realized;
        ScriptFont other;
        ASSERT_TRUE(other.TryLogFont(changed, 12));
        EXPECT_GT(fonts.realized, before);
        EXPECT_TRUE(other.GetLogFont() == changed);
    }
    // The metrics are those of the LOGFONT asked about, not of one answered before.
    LOGFONT taller = Arial();
    taller.lfHeight = -20;
    taller.lfWidth = 5;
    ASSERT_TRUE(font.TryLogFont(taller, 15));
    EXPECT_EQ(font.GetMaxHeight(), 20);
    EXPECT_EQ(font.GetAveCharWidth(), 5);
    ASSERT_TRUE(font.TryLogFont(Arial(), 12));
    EXPECT_EQ(font.GetMaxHeight(), 16);
    EXPECT_EQ(font.GetAveCharWidth(), 8);
}

TEST_F(ScriptFontAnswers, AnUnavailableFaceStaysUnavailableUntilTheFontsChange)
{
    ScriptFont font;
    ASSERT_TRUE(font.TryLogFont(Arial(), 12));
    LOGFONT later = Arial();
    SetLogFontFace(later, "Later Face");
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(font.TryLogFont(later, 20));
        EXPECT_FALSE(ScriptFont::IsFaceAvailable(later));
        // The font keeps what it had.
        EXPECT_EQ(font.GetFace(), "Arial");
        EXPECT_EQ(font.GetPointSize(), 12);
        EXPECT_EQ(font.GetMaxHeight(), 16);
    }

    fonts.AddFace("Later Face");
    EXPECT_TRUE(font.TryLogFont(later, 20));
    EXPECT_EQ(font.GetFace(), "Later Face");

    fonts.RemoveFace("Arial");
    EXPECT_FALSE(ScriptFont::IsFaceAvailable(Arial()));
}

// The availability test reads the regular style's metrics, so trying the font makes each of the
// four styles once; those metrics are not reused once the fonts on offer have changed.
TEST_F(ScriptFontAnswers, TheRegularStyleIsReadOnceAndNotAfterTheFontsChange)
{
    const int before = fonts.realized;
    ScriptFont font;
    ASSERT_TRUE(font.TryLogFont(Arial(), 12));
    EXPECT_EQ(fonts.realized - before, 4);
    EXPECT_EQ(font.GetAveCharWidth(), 8);

    // A size change measures without testing availability first.
    LOGFONT larger = Arial();
    larger.lfHeight = ScriptFont::HeightForPointSize(15);
    ASSERT_TRUE(ScriptFont::IsFaceAvailable(larger));
    fonts.narrowTo = 5;
    platform::NoteFontsChanged();
    ASSERT_TRUE(font.SetPointSize(15, nullptr));
    EXPECT_EQ(font.GetAveCharWidth(), 5);
    EXPECT_EQ(font.GetMaxHeight(), -larger.lfHeight);
}

TEST_F(ScriptFontAnswers, AnotherProviderIsAskedAfresh)
{
    EXPECT_TRUE(ScriptFont::IsFaceAvailable(Arial()));
    FakeFontProvider without;
    without.AddFace("Times");
    platform::SetFontProvider(&without);
    EXPECT_FALSE(ScriptFont::IsFaceAvailable(Arial()));
    platform::SetFontProvider(&fonts);
    EXPECT_TRUE(ScriptFont::IsFaceAvailable(Arial()));
}

}  // namespace
