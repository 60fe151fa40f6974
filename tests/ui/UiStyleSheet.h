// The style sheet of the UI toolkit's formatted-text tests: the colours, font styles and link
// styles as primitives, read from a test program folder before anything builds a style run.
#pragma once

#include "tests/QVData/StyleTestUtil.h"
#include "tests/support/TempFolder.h"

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

}  // namespace uitest
