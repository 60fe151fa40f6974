// The story window of the program folder's demo title, drawn with the installed fonts in a real
// (offscreen) window, with the current word, its segment and its phrase coloured as a screen
// colours them. The picture is written to "<build>/test-pictures/StoryWindowDemo.png" and checked
// for those colours, word by word.
#include "ui/UnicodeTranslate.h"
#include "ui/story/StoryWindow.h"

#include "QVData/QVDoc.h"
#include "foundation/DefaultConversionList.h"
#include "platform/font/FontProvider.h"
#include "platform/font/Fonts.h"
#include "platform/framework/WinApp.h"
#include "platform/module/Module.h"
#include "platform/resource/Resources.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Paint.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/support/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

constexpr COLORREF kGrey = RGB(0xEE, 0xEE, 0xEE);

int Red(COLORREF c) { return c & 0xFF; }
int Green(COLORREF c) { return (c >> 8) & 0xFF; }
int Blue(COLORREF c) { return (c >> 16) & 0xFF; }

// Ink of a colour, allowing for the smoothing of the glyph edges.
bool Reddish(COLORREF c) { return Red(c) > 150 && Green(c) < 110 && Blue(c) < 110; }
bool Bluish(COLORREF c) { return Blue(c) > 150 && Red(c) < 110 && Green(c) < 110; }
bool Dark(COLORREF c) { return Red(c) < 90 && Green(c) < 90 && Blue(c) < 90; }

int Count(CDC& dc, const RECT& r, const std::function<bool(COLORREF)>& test)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += test(dc.GetPixel(x, y)) ? 1 : 0;
    return n;
}

class StoryPictureTest : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        platform::SetFontProvider(nullptr);  // the installed fonts
        DefaultConversionList::InitializeList(10, 0x1FFFFF, 0);
        module = LoadLibrary(ENGRES_PATH);
        ASSERT_NE(module, HMODULE());
        AfxSetResourceHandle(module);
        main = Top("Meridian Tongues", RECT{0, 0, 640, 480});
        app.m_pMainWnd = main;
    }
    void TearDown() override
    {
        DestroySharedUnicodeTranslate();
        app.m_pMainWnd = nullptr;
        SetGlobalScriptMask(0x1FFFFF);
        AfxSetResourceHandle(HINSTANCE());
        FreeLibrary(module);
        DestroyDefaultConversionList();
        WindowTest::TearDown();
    }

    HMODULE module;
    CWinApp app;
    testsupport::RecordingWnd* main = nullptr;
};

TEST_F(StoryPictureTest, TheDemoTitleShowsItsCurrentWordSegmentAndPhrase)
{
    QVDoc doc;
    doc.Open(MT_PROGRAM_DIR "/FE01DEMO.QV6");
    // The screen's settings: black on the window colour, the current word red on light grey,
    // its segment blue and its phrase red.
    StoryDisplaySettings settings;
    settings.phraseHighlight = 1;
    settings.segmentHighlight = 1;
    settings.showMarks = 1;
    settings.pointSize = 16;
    std::snprintf(settings.faceName, sizeof settings.faceName, "%s", "Arial");
    settings.colours.background = RGB(255, 255, 255);
    settings.colours.text = RGB(0, 0, 0);
    settings.colours.currentWordBackground = kGrey;
    settings.colours.currentWordText = RGB(255, 0, 0);
    settings.colours.segmentText = RGB(0, 0, 255);
    settings.colours.phraseText = RGB(255, 0, 0);
    StoryWindow story(&doc);
    ASSERT_TRUE(story.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | 0x8, RECT{10, 10, 430, 250}, main, 9747, &settings));

    // "au" of the second segment; "au marché" there is the word's phrase.
    std::map<std::u16string, std::vector<int32_t>> items;
    int32_t item = doc.GetFirstValidItem();
    do {
        UnicodeString text;
        doc.GetWordText(item, text);
        items[std::u16string(text.GetData(), text.GetLength())].push_back(item);
    } while (doc.FindNextWord(item));
    const int32_t au = items[u"au"].at(0);
    ASSERT_EQ(story.SendMessage(WM_STORY_GO_TO_WORD, static_cast<WPARAM>(au), 0), 1);
    story.Invalidate(TRUE);
    story.UpdateWindow();
    platform::PumpMessages();

    CDC* dc = story.GetDC();
    ASSERT_NE(dc, nullptr);
    const std::string picture = testsupport::SavePicture(*dc, "StoryWindowDemo");
    EXPECT_FALSE(picture.empty());

    // Each word's rectangle on its line, by item.
    std::map<int32_t, RECT> rects;
    for (int32_t i = 0; i < story.GetLineCount(); ++i) {
        GlyphLine line;
        ASSERT_TRUE(story.FillLineAt(i, line));
        int32_t at = line.info.start;
        for (int32_t b = 0; b < line.GetBlockCount(); ++b) {
            const GlyphBlock& block = *line.GetBlock(b);
            if (!block.isItem)
                continue;
            RECT r = block.Info().GetRect();
            const CPoint scroll = story.GetDeviceScrollPosition();
            OffsetRect(&r, -scroll.x, -scroll.y);
            rects[at++] = r;
        }
    }
    const auto rectOf = [&](const char16_t* word, size_t n) { return rects.at(items[word].at(n)); };

    // The current word: red ink on the light grey background.
    const RECT current = rects.at(au);
    EXPECT_GT(Count(*dc, current, [](COLORREF c) { return c == kGrey; }), 10) << picture;
    EXPECT_GT(Count(*dc, current, Reddish), 5) << picture;
    // Its phrase: "marché" after it, red on white; the rest of its segment blue.
    const RECT phrase = rectOf(u"march\u00e9", 1);
    EXPECT_GT(Count(*dc, phrase, Reddish), 5) << picture;
    EXPECT_EQ(Count(*dc, phrase, [](COLORREF c) { return c == kGrey; }), 0) << picture;
    for (const char16_t* word : {u"Le", u"samedi", u"matin", u"Marie", u"va"}) {
        EXPECT_GT(Count(*dc, rectOf(word, 0), Bluish), 5) << picture;
        EXPECT_EQ(Count(*dc, rectOf(word, 0), Reddish), 0) << picture;
    }
    // The other segments: black. The first "Au marché" is the same phrase in another segment.
    for (const char16_t* word : {u"Au", u"Elle", u"pommes"}) {
        EXPECT_GT(Count(*dc, rectOf(word, 0), Dark), 5) << picture;
        EXPECT_EQ(Count(*dc, rectOf(word, 0), Bluish), 0) << picture;
        EXPECT_EQ(Count(*dc, rectOf(word, 0), Reddish), 0) << picture;
    }
    story.ReleaseDC(dc);
    story.DestroyWindow();
}

}  // namespace
