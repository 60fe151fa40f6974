// Pictures of the bars and palettes, left to right and right to left, written to PNG files under
// the build folder's "test-pictures" for a person to look at; each visible button's picture is
// checked to lie where the layout put the button.
#include "BarTestSupport.h"

#include "platform/gdi/Snapshot.h"
#include "screens/BookmarkCtl.h"
#include "screens/SliderPalettes.h"
#include "screens/StoryCtl.h"
#include "screens/VideoCtl.h"

namespace {

using bartest::BarTest;

class BarPictures : public BarTest {
protected:
    void TearDown() override
    {
        bookmark.reset();
        story.reset();
        video.reset();
        slow.reset();
        words.reset();
        BarTest::TearDown();
    }

    // Paints the window tree, writes it as a PNG and checks every visible picture button: the
    // composed picture shows the button's own pixels at its place, and the button is not blank.
    void Check(CWnd& root, const std::string& name)
    {
        bartest::PaintTree(root);
        RECT client;
        root.GetClientRect(&client);
        platform::gdi::PixelBuffer picture(client.right, client.bottom, 0xFFFF00FFu);
        bartest::ComposeTree(root, picture, 0, 0);
        const std::filesystem::path folder = std::filesystem::path(MT_BINARY_DIR) / "test-pictures";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(platform::gdi::WritePng(picture, client, (folder / (name + ".png")).string()));
        int checked = 0;
        CheckButtons(root, picture, 0, 0, name, checked);
        EXPECT_GT(checked, 0) << name;
    }
    void CheckButtons(CWnd& wnd, const platform::gdi::PixelBuffer& picture, int x, int y, const std::string& name,
                      int& checked)
    {
        for (HWND child : wnd.Children()) {
            CWnd* c = CWnd::FromHandle(child);
            if (!c || !c->IsWindowVisible())
                continue;
            const RECT r = RectIn(*c);
            auto* button = dynamic_cast<CPictBtn*>(c);
            const platform::gdi::PixelBuffer* own = platform::WindowPixels(child);
            if (button && own && button->GetStateImage(0)) {
                ++checked;
                EXPECT_EQ(r.right - r.left, button->GetBitmapWidth()) << name;
                EXPECT_EQ(r.bottom - r.top, button->GetBitmapHeight()) << name;
                int same = 0;
                int colours = 0;
                const uint32_t first = own->At(0, own->Height() / 2);
                for (int row = 0; row < own->Height(); ++row)
                    for (int col = 0; col < own->Width(); ++col) {
                        const int px = x + r.left + col;
                        const int py = y + r.top + row;
                        if (picture.Contains(px, py) && picture.At(px, py) == own->At(col, row))
                            ++same;
                        colours += own->At(col, row) != first ? 1 : 0;
                    }
                EXPECT_EQ(same, own->Width() * own->Height()) << name << " button at " << r.left << "," << r.top;
                EXPECT_GT(colours, 0) << name << " blank button at " << r.left;
            }
            CheckButtons(*c, picture, x + r.left, y + r.top, name, checked);
        }
    }

    std::unique_ptr<StoryCtl> story;
    std::unique_ptr<BookmarkCtl> bookmark;
    std::unique_ptr<VideoCtl> video;
    std::unique_ptr<SlowSoundCtl> slow;
    std::unique_ptr<WordSpaceCtl> words;
    LearnerPreferences preferences;
};

TEST_F(BarPictures, TheBarsAndPalettesLeftToRightAndRightToLeft)
{
    main->preferences = &preferences;
    preferences.mSlowFactor = -50;
    preferences.mWordSpacing = 40;
    for (bool rtl : {false, true}) {
        const std::string dir = rtl ? "_RTL" : "_LTR";
        main->rightToLeft = rtl;
        story.reset();
        bookmark = std::make_unique<BookmarkCtl>();
        ASSERT_TRUE(bookmark->CreateCtl(main.get(), POINT{20, 20}));
        bookmark->ShowBookmarkState(true, true, false);
        Check(*bookmark, "BookmarkBar" + dir);

        // The story bar as wide as the reading screen gives it at 800 by 600 (its narrowest) and wider.
        for (int width : {496, 700}) {
            story.reset();
            story = std::make_unique<StoryCtl>();
            story->SetCompanion(bookmark.get());
            ASSERT_TRUE(story->CreateCtl(main.get(), RECT{20, 70, 20 + width, 97}));
            story->SetSoundAvailable(1);
            story->UpdateNavButtons(StoryNavState{1, 4, 0, 0, 1});
            story->MoveTo(RECT{20, 70, 20 + width, 97});
            Check(*story, "StoryBar" + std::to_string(width) + dir);
        }

        // The video bar's layouts at the sizes the screens give them at 800 by 600: the reading
        // screen's row, the theater's and the full screen's rows with the counter.
        const struct {
            int kind;
            int width;
            int height;
        } videoBars[] = {{1, 240, 26}, {1, 320, 30}, {2, 320, 30}, {3, 788, 30}};
        for (const auto& bar : videoBars) {
            video = std::make_unique<VideoCtl>();
            ASSERT_TRUE(video->CreateCtl(main.get(), POINT{0, 50}));
            video->SetSoundAvailable(true);
            video->SetLayoutKind(bar.kind);
            video->SetBarSize(bar.width, bar.height);
            video->MoveTo(POINT{0, 50});
            video->SetMediaMode(2, 0);
            video->SetCounterText(2, 6);
            Check(*video, "VideoBar_Kind" + std::to_string(bar.kind) + "_" + std::to_string(bar.width) + dir);
        }

        slow = std::make_unique<SlowSoundCtl>();
        slow->SetColorScheme(GetColorScheme());
        ASSERT_TRUE(slow->CreateCtl(main.get()));
        slow->Show(SW_SHOW);
        Check(*slow, "SlowSoundPalette" + dir);
        words = std::make_unique<WordSpaceCtl>();
        words->SetColorScheme(GetColorScheme());
        ASSERT_TRUE(words->CreateCtl(main.get()));
        words->Show(SW_SHOW);
        Check(*words, "WordSpacingPalette" + dir);
    }
}

}  // namespace
