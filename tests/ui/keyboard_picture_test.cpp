// The floating keyboard drawn with the installed fonts in a real (offscreen) window: the pictures
// of a few keyboards are written to "<build>/test-pictures/OnScreenKeyboard_<name>.png" for a
// person to look at, and checked for the key faces and for ink on the character keys.
#include "ui/keyboard/InputServices.h"
#include "ui/keyboard/KeyMapPS.h"

#include "foundation/DefaultConversionList.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/clipboard/memory/MemoryClipboard.h"
#include "platform/font/FontProvider.h"
#include "platform/gdi/Snapshot.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Paint.h"
#include "tests/platform/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using windowtest::RecordingWnd;

// A COLORREF keeps red in its lowest byte, then green, then blue. All three must be under 100, so
// RGB(90, 90, 90) counts as ink while the blue of a latched key, RGB(150, 176, 226), does not.
bool Dark(COLORREF c) { return (c & 0xFF) < 100 && ((c >> 8) & 0xFF) < 100 && ((c >> 16) & 0xFF) < 100; }

class KeyboardPictureTest : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        platform::MessageBoxScript::Start();
        platform::SetFontProvider(nullptr);  // the installed fonts
        DefaultConversionList::InitializeList(10, 0x1FFFFF, 0);
        // The backend is a member of the fixture, so TearDown sets it back to null before the
        // member is destroyed, and only after the services that use it have ended.
        platform::SetClipboardBackend(&clipboard);
        InstallTextInputServices();
        InitializeOleEditControls(3);
        ASSERT_TRUE(InitializeKeyboardsAndClipboard());
    }
    void TearDown() override
    {
        TerminateKeyboardsAndClipboard();
        platform::SetClipboardBackend(nullptr);
        DestroyDefaultConversionList();
        platform::MessageBoxScript::Stop();
        WindowTest::TearDown();
    }
    // Ink pixels inside a key.
    int InkOf(CDC& dc, int position)
    {
        // The rectangle is in the client coordinates of the picture, so the DC has to be the
        // picture's own. Leaving out 3 pixels on each side keeps the key's border from being
        // counted as ink.
        const RECT r = CKBD1::KeyRect(position);
        int ink = 0;
        for (int y = r.top + 3; y < r.bottom - 3; ++y)
            for (int x = r.left + 3; x < r.right - 3; ++x)
                ink += Dark(dc.GetPixel(x, y)) ? 1 : 0;
        return ink;
    }

    platform::MemoryClipboard clipboard;
};

TEST_F(KeyboardPictureTest, KeyboardsDrawnWithTheInstalledFonts)
{
    KeyMapPS& keyboard = *GetFloatingKeyboard();
    RecordingWnd* target = Top("target", RECT{0, 0, 100, 30});
    ShowKeyboardFor(target, nullptr);
    // The keyboard is shown by a timer, so the test clock has to move on before the window can be
    // visible.
    platform::AdvanceTime(250);
    ASSERT_TRUE(keyboard.IsWindowVisible());
    CKBD1& picture = keyboard.GetDisplay().GetPicture();
    const std::filesystem::path pictures = std::filesystem::path(MT_BINARY_DIR) / "test-pictures";
    std::filesystem::create_directories(pictures);
    const SIZE size = CKBD1::PreferredSize();
    for (const char* name : {"US - International", "Russian Student", "Greek", "Hebrew", "French"}) {
        SCOPED_TRACE(name);
        keyboard.GetDisplay().SelectKeyboardByName(name);
        // Invalidating and updating paints at once, so the pixels read below belong to the
        // keyboard chosen in this round and not to the one before.
        picture.Invalidate(FALSE);
        picture.UpdateWindow();
        const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(picture.m_hWnd);
        ASSERT_NE(pixels, nullptr);
        std::string file = name;
        // Only spaces are replaced: "US - International" is written to
        // OnScreenKeyboard_US_-_International.png.
        std::replace(file.begin(), file.end(), ' ', '_');
        EXPECT_TRUE(platform::gdi::WritePng(*pixels, RECT{0, 0, size.cx, size.cy},
                                            (pictures / ("OnScreenKeyboard_" + file + ".png")).string()));
        CClientDC dc(&picture);
        // The limit of 5 dark pixels shows that a glyph was drawn without depending on the shapes
        // of a particular font.
        EXPECT_GT(InkOf(dc, 29), 5);  // the A key's letter
        EXPECT_GT(InkOf(dc, 13), 5);  // "BS"
        EXPECT_EQ(InkOf(dc, 58), 0);  // Num Lock gives nothing
    }
}

}  // namespace
