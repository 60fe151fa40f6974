// The transparent Unicode static: its DC preparation makes the background transparent while the
// display's own preparation still runs (the background colour stays the display's).
#include "screens/TransparentUnicodeStatic.h"

#include "TitleSelTestSupport.h"
#include "platform/gdi/DC.h"
#include "platform/window/Paint.h"
#include "tests/platform/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

constexpr COLORREF kYellow = RGB(255, 255, 0);

class PreparedDcTest : public windowtest::WindowTest {
protected:
    // The background mode and colour of a window DC after the static's preparation.
    std::pair<int, COLORREF> Prepared(UnicodeStatic& control)
    {
        windowtest::RecordingWnd* owner = Top("owner", RECT{0, 0, 300, 100});
        EXPECT_TRUE(control.CreateWithText(u"hello", WS_CHILD | WS_VISIBLE, RECT{10, 10, 210, 50}, owner, 50));
        control.SetColors(RGB(0, 0, 0), kYellow);
        CClientDC dc(&control);
        dc.SetBkMode(OPAQUE);
        control.OnPrepareDC(&dc, nullptr);
        std::pair<int, COLORREF> result{dc.GetBkMode(), dc.GetBkColor()};
        control.DestroyWindow();
        return result;
    }
};

TEST_F(PreparedDcTest, TransparentAndTheDisplaysBackgroundColour)
{
    TransparentUnicodeStatic transparent;
    EXPECT_EQ(Prepared(transparent), std::make_pair(TRANSPARENT, kYellow));
    UnicodeStatic plain;  // what the subclass changes
    EXPECT_EQ(Prepared(plain), std::make_pair(OPAQUE, kYellow));
}

}  // namespace
