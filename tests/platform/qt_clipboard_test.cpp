// The system clipboard backend on Qt: the program's own formats come back byte for byte, CF_TEXT
// travels as plain text in code page 1252, and text another program put there reads as CF_TEXT.
#include "platform/clipboard/Clipboard.h"
#include "platform/clipboard/qt/QtClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// Puts contents through QtClipboard and reads them back, using Qt's own clipboard object as the
// other program's side. One QApplication serves the whole suite: it is made only if none exists,
// and it is static along with its arguments, which Qt needs for as long as the application lives.
class QtClipboardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "qt_clipboard_test";
            static char* argv[] = {name, nullptr};
            static QApplication app(argc, argv);
        }
    }

    platform::QtClipboard clipboard;
};

TEST_F(QtClipboardTest, OwnFormatsAndEightBitTextRoundTrip)
{
    const UINT format = RegisterClipboardFormat("QtClipboardTest");
    ClipboardContents contents;
    // Zero bytes inside and at the end show that the data is not cut at a terminator.
    contents[format] = {0x41, 0x00, 0x16, 0x04, 0x00, 0x00};
    // In code page 1252 0xE9 is é and 0x80 is €; the closing 0 ends the CF_TEXT string and is not
    // part of the Qt text.
    contents[CF_TEXT] = {'c', 'a', 'f', 0xE9, ' ', 0x80, 0};
    ASSERT_TRUE(clipboard.Put(contents));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("café €"));
    const std::optional<ClipboardContents> back = clipboard.Get();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at(format), contents[format]);
    EXPECT_EQ(back->at(CF_TEXT), contents[CF_TEXT]);
}

TEST_F(QtClipboardTest, ForeignTextReadsAsEightBitText)
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8("Zoë ✓"));
    const std::optional<ClipboardContents> back = clipboard.Get();
    ASSERT_TRUE(back);
    // ë becomes 0xEB, the check mark has no code in 1252 and becomes '?', and a terminator is
    // added.
    const std::vector<uint8_t> expected = {'Z', 'o', 0xEB, ' ', '?', 0};
    EXPECT_EQ(back->at(CF_TEXT), expected);
    EXPECT_EQ(back->size(), 1u);
}

TEST_F(QtClipboardTest, TheDefaultBackendIsTheSystemOneWhileAnApplicationExists)
{
    EXPECT_NE(dynamic_cast<platform::QtClipboard*>(&platform::GetClipboardBackend()), nullptr);
}

}  // namespace
