#include "foundation/DefaultConversionList.h"
#include "foundation/ScriptFont.h"
#include "foundation/ScriptTable.h"
#include "platform/font/FontProvider.h"
#include "platform/font/Fonts.h"
#include "platform/font/GdiObject.h"
#include "platform/font/fake/FakeFontProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A fake that counts the fonts it realises, so a test sees whether an answer was worked out again.
// With `narrowTo` set its fonts are that narrow, whatever width was asked for. With
// `tallerStyles` bold fonts are 3 pixels taller and italic ones 1 pixel, so that the styles
// measure apart; with `noBold` bold fonts cannot be made.
class CountingFonts : public FakeFontProvider {
public:
    std::unique_ptr<ProvidedFont> Realize(const FontRequest& request) override
    {
        ++realized;
        if (noBold && request.weight >= FW_SEMIBOLD)
            return nullptr;
        FontRequest asked = request;
        if (narrowTo)
            asked.width = narrowTo;
        if (tallerStyles) {
            const LONG extra = (request.weight >= FW_SEMIBOLD ? 3 : 0) + (request.italic ? 1 : 0);
            asked.height += asked.height < 0 ? -extra : extra;
        }
        return FakeFontProvider::Realize(asked);
    }
    int realized = 0;
    LONG narrowTo = 0;
    bool tallerStyles = false;
    bool noBold = false;
};

// The style metrics of `font` read straight from the platform: the tallest cell and ascent of
// its regular, bold, italic and bold italic fonts, and the regular font's ascent and width.
ScriptFont::StyleMetrics MeasuredDirectly(const LOGFONT& font)
{
    const std::pair<LONG, BYTE> styles[] = {{font.lfWeight, font.lfItalic}, {FW_BOLD, 0}, {FW_NORMAL, 1}, {FW_BOLD, 1}};
    ScriptFont::StyleMetrics expected;
    for (size_t i = 0; i < std::size(styles); ++i) {
        LOGFONT styled = font;
        styled.lfWeight = styles[i].first;
        styled.lfItalic = styles[i].second;
        HFONT made = CreateFontIndirect(&styled);
        TEXTMETRIC tm;
        EXPECT_TRUE(made && platform::GetFontTextMetrics(made, &tm)) << LogFontFace(font);
        if (made)
            DeleteObject(made);
        expected.maxHeight = std::max<int>(expected.maxHeight, tm.tmHeight);
        expected.maxAscent = std::max<int>(expected.maxAscent, tm.tmAscent);
        if (i == 0) {
            expected.ascent = tm.tmAscent;
            expected.aveCharWidth = tm.tmAveCharWidth;
        }
    }
    return expected;
}

void ExpectMetrics(const ScriptFont& font, const ScriptFont::StyleMetrics& expected)
{
    EXPECT_EQ(font.GetMaxHeight(), expected.maxHeight);
    EXPECT_EQ(font.GetMaxAscent(), expected.maxAscent);
    EXPECT_EQ(font.GetAscent(), expected.ascent);
    EXPECT_EQ(font.GetAveCharWidth(), expected.aveCharWidth);
}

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

// The availability test reads the regular style's metrics, so trying the font makes that font
// alone, and the first metric read makes each of the three other styles once; those metrics are
// not reused once the fonts on offer have changed.
TEST_F(ScriptFontAnswers, TheRegularStyleIsReadOnceAndNotAfterTheFontsChange)
{
    const int before = fonts.realized;
    ScriptFont font;
    ASSERT_TRUE(font.TryLogFont(Arial(), 12));
    EXPECT_EQ(fonts.realized - before, 1);
    EXPECT_EQ(font.GetAveCharWidth(), 8);
    EXPECT_EQ(fonts.realized - before, 4);
    EXPECT_EQ(font.GetMaxHeight(), 16);
    EXPECT_EQ(fonts.realized - before, 4);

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

// The styles measured on first read give what the four fonts measure, for the font and for a
// copy made before the read, which finds the measurement kept and makes no font of its own.
TEST_F(ScriptFontAnswers, MetricsReadLateAreThoseOfTheFourStyles)
{
    fonts.tallerStyles = true;
    const std::vector<FieldCase> cases = {
        {"regular", [](LOGFONT&) {}},
        {"bold", [](LOGFONT& lf) { lf.lfWeight = FW_BOLD; }},
        {"italic", [](LOGFONT& lf) { lf.lfItalic = 1; }},
        {"cell height", [](LOGFONT& lf) { lf.lfHeight = 20; }},
        {"width", [](LOGFONT& lf) { lf.lfWidth = 5; }},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.field);
        LOGFONT lf = Arial();
        c.change(lf);
        ScriptFont font;
        ASSERT_TRUE(font.TryLogFont(lf, 12));
        const ScriptFont copy(font);
        ScriptFont assigned;
        assigned = font;
        const ScriptFont::StyleMetrics expected = MeasuredDirectly(lf);
        ExpectMetrics(font, expected);
        const int made = fonts.realized;
        ExpectMetrics(copy, expected);
        ExpectMetrics(assigned, expected);
        EXPECT_EQ(fonts.realized, made);
    }
    // The fixture measures the styles apart: the tallest is not the regular one.
    LOGFONT lf = Arial();
    const ScriptFont::StyleMetrics expected = MeasuredDirectly(lf);
    EXPECT_EQ(expected.maxHeight, 20);
    EXPECT_EQ(expected.maxAscent, 16);
    EXPECT_EQ(expected.ascent, 13);
}

// A size change is measured late too, and a copy of a measured font keeps its metrics.
TEST_F(ScriptFontAnswers, ASizeChangeIsMeasuredOnFirstRead)
{
    fonts.tallerStyles = true;
    ScriptFont font;
    ASSERT_TRUE(font.TryLogFont(Arial(), 12));
    ExpectMetrics(font, MeasuredDirectly(Arial()));
    const ScriptFont measured(font);
    const int before = fonts.realized;
    ASSERT_TRUE(font.SetPointSize(15, nullptr));
    EXPECT_EQ(fonts.realized, before);
    ExpectMetrics(font, MeasuredDirectly(font.GetLogFont()));
    ExpectMetrics(measured, MeasuredDirectly(Arial()));
}

// A font made for a printer is as high in the printer's pixels as its point size asks at the
// printer's resolution; a copy stays made for it, and a new size makes it for the screen again.
TEST_F(ScriptFontAnswers, AFontMadeForAPrinterKeepsItsSizeOnPaper)
{
    ScriptFont font;
    LOGFONT twelve = Arial();
    twelve.lfHeight = ScriptFont::HeightForPointSize(12);
    ASSERT_TRUE(font.TryLogFont(twelve, 12));
    ASSERT_TRUE(font.SetKeyCapHeight(twelve.lfHeight));
    const int screen = platform::GetScreenPixelsPerInch();
    EXPECT_EQ(font.GetDeviceResolution(), 0);

    ASSERT_TRUE(font.SetDeviceResolution(300));
    EXPECT_EQ(font.GetDeviceResolution(), 300);
    EXPECT_EQ(font.GetLogFont().lfHeight, -50);  // 12 points at 300 pixels an inch
    EXPECT_EQ(font.GetKeyCapHeight(), -50);
    EXPECT_EQ(font.GetPointSize(), 12);
    ExpectMetrics(font, MeasuredDirectly(font.GetLogFont()));
    const ScriptFont copy(font);
    EXPECT_EQ(copy.GetDeviceResolution(), 300);
    EXPECT_EQ(copy.GetLogFont().lfHeight, -50);

    // From one printer to another, and back to the screen.
    ASSERT_TRUE(font.SetDeviceResolution(600));
    EXPECT_EQ(font.GetLogFont().lfHeight, -100);
    ASSERT_TRUE(font.SetDeviceResolution(screen));
    EXPECT_EQ(font.GetDeviceResolution(), 0);
    EXPECT_EQ(font.GetLogFont().lfHeight, twelve.lfHeight);

    ASSERT_TRUE(font.SetDeviceResolution(300));
    ASSERT_TRUE(font.SetPointSize(10, nullptr));
    EXPECT_EQ(font.GetDeviceResolution(), 0);
    EXPECT_EQ(font.GetLogFont().lfHeight, ScriptFont::HeightForPointSize(10));
}

// Once the fonts on offer change, a font tried again is measured again; a font measured before
// keeps what it measured, and one not read yet measures the fonts on offer when first read.
TEST_F(ScriptFontAnswers, ChangedFontsAreMeasuredAgain)
{
    ScriptFont unread;
    ASSERT_TRUE(unread.TryLogFont(Arial(), 12));
    ScriptFont measured;
    ASSERT_TRUE(measured.TryLogFont(Arial(), 12));
    EXPECT_EQ(measured.GetAveCharWidth(), 8);

    fonts.narrowTo = 5;
    platform::NoteFontsChanged();
    const int before = fonts.realized;
    ScriptFont again;
    ASSERT_TRUE(again.TryLogFont(Arial(), 12));
    EXPECT_EQ(again.GetAveCharWidth(), 5);
    EXPECT_EQ(again.GetMaxHeight(), 16);
    EXPECT_EQ(fonts.realized - before, 4);
    EXPECT_EQ(measured.GetAveCharWidth(), 8);
    EXPECT_EQ(unread.GetAveCharWidth(), 5);
}

// A font whose styles cannot all be made: until that is known it is taken, and its regular
// style's metrics stand for the four; once known it is refused, by a new try or a size change.
TEST_F(ScriptFontAnswers, AFontWhoseStylesCannotBeMadeIsRefusedOnceKnown)
{
    fonts.noBold = true;
    ScriptFont first;
    ASSERT_TRUE(first.TryLogFont(Arial(), 12));
    ScriptFont second;
    ASSERT_TRUE(second.TryLogFont(Arial(), 12));
    ExpectMetrics(first, {16, 13, 13, 8});

    ScriptFont third;
    EXPECT_FALSE(third.TryLogFont(Arial(), 12));
    EXPECT_FALSE(third.IsAvailable());

    ASSERT_TRUE(first.SetPointSize(15, nullptr));
    EXPECT_EQ(first.GetMaxHeight(), -ScriptFont::HeightForPointSize(15));
    EXPECT_FALSE(second.SetPointSize(15, nullptr));
    EXPECT_EQ(second.GetPointSize(), 12);
    EXPECT_TRUE(second.GetLogFont() == Arial());
    ExpectMetrics(second, {16, 13, 13, 8});
}

// A font tried without success keeps the metrics of the font it had, even when those were not
// read yet.
TEST_F(ScriptFontAnswers, AFailedTryKeepsTheMetricsOfTheFontBefore)
{
    fonts.tallerStyles = true;
    const ScriptFont::StyleMetrics arial = MeasuredDirectly(Arial());
    ScriptFont font;
    ASSERT_TRUE(font.TryLogFont(Arial(), 12));
    const ScriptDescriptor missing{0, -1, "Missing Face", ANSI_CHARSET, 1, 1, 0, nullptr, nullptr};
    EXPECT_FALSE(font.SetFromDescriptor(missing, 20));
    EXPECT_EQ(font.GetFace(), "Missing Face");
    ExpectMetrics(font, arial);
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

// With the fonts of this system, every font of the list, and of a copy of the list made before
// any metric was read, measures what its four styles measure.
TEST(ScriptFontRealFonts, TheListMeasuresWhatItsFontsMeasure)
{
    platform::SetFontProvider(nullptr);
    DestroyDefaultConversionList();
    DefaultConversionList* list = DefaultConversionList::InitializeList(10, 0x1FFFFF, 0);
    const DefaultConversionList copy(*list);
    ASSERT_EQ(copy.GetEntryCount(), list->GetEntryCount());
    for (size_t i = 0; i < list->GetEntryCount(); ++i) {
        const ScriptFont& font = list->GetEntry(i)->GetScriptFont();
        SCOPED_TRACE(font.GetFace());
        const ScriptFont::StyleMetrics expected = MeasuredDirectly(font.GetLogFont());
        ExpectMetrics(copy.GetEntry(i)->GetScriptFont(), expected);
        ExpectMetrics(font, expected);
    }
    DestroyDefaultConversionList();
}

}  // namespace
