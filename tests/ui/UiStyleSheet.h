// The style sheet and the static-window fixture of the UI toolkit's formatted-text tests: the colours, font styles and link
// styles as primitives, read from a test program folder before anything builds a style run.
#pragma once

#include "tests/QVData/StyleTestUtil.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/support/TempFolder.h"

#include <string>

namespace uitest {

inline const char16_t* kUiTestSheet = u"[primitives]\r\n"
                                      u"red=\r\nblue=\r\ngreen=\r\nblack=\r\npurple=\r\nyellow=\r\n"
                                      u"bold=\r\nitalics=\r\nunderlined=\r\n"
                                      u"grammar_link=\r\ntitle_link=\r\nexe_link=\r\nkes_link=\r\nurl_link=\r\n"
                                      u"[word aggregates]\r\n"
                                      u"shout = red; bold\r\n";

inline void UseUiStyleSheet()
{
    static testsupport::TempFolder folder;
    static bool written = false;
    if (!written) {
        style_test::WriteUtf16(folder / "QVStyleSheet.ini", kUiTestSheet);
        written = true;
    }
    platform::SetProgramFolder(folder.Path() + "/");
}

// A static of class Static made on demand as a child of a top-level owner window, with the test
// style sheet, black text on white.
template <class Static>
class StaticWindowTest : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        UseUiStyleSheet();
        WindowTest::SetUp();
        owner = Top("owner", RECT{0, 0, 600, 600});
    }
    void TearDown() override
    {
        control.DestroyWindow();
        WindowTest::TearDown();
    }
    void Make(const std::u16string& text, int width, int height, DWORD style = 0)
    {
        ASSERT_TRUE(control.CreateWithText(text.c_str(), WS_CHILD | WS_VISIBLE | style,
                                           RECT{10, 10, 10 + width, 10 + height}, owner, 50));
        control.SetColors(RGB(0, 0, 0), RGB(255, 255, 255));
        control.UpdateWindow();
    }

    testsupport::RecordingWnd* owner = nullptr;
    Static control;
};

}  // namespace uitest
