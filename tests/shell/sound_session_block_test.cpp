// The sound session block: its byte layout as the sound window reads it, zeroed whole, and a
// path too long for its field leaving the title without sound instead of a cut path.
#include "messages/SoundSessionBlock.h"
#include "shell/resource.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// A sound window that keeps a copy of every block it is sent and reports sound.
class SoundWindow : public CWnd {
    DECLARE_DYNCREATE(SoundWindow)

public:
    static inline std::vector<std::vector<uint8_t>> blocks;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SOUND_OPEN) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(lParam);
            blocks.emplace_back(bytes, bytes + sizeof(SoundSessionBlock));
            return 1;
        }
        // Sound is delivered only once a session was opened, as the sound window does.
        if (message == WM_SOUND_GET_DELIVERY_STATE)
            return blocks.empty() ? 0 : 1;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

IMPLEMENT_DYNCREATE(SoundWindow, CWnd)

namespace {

int32_t IntAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    return static_cast<int32_t>(bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16) |
                                (uint32_t(bytes[offset + 3]) << 24));
}

std::string TextAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    return std::string(reinterpret_cast<const char*>(bytes.data() + offset));
}

class SoundSession : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        SoundWindow::blocks.clear();
    }
};

TEST(SoundSessionBlockLayout, IsTheProgramsByteLayout)
{
    EXPECT_EQ(sizeof(SoundSessionBlock), 2417u);
    EXPECT_EQ(sizeof(SoundSessionBlock::webClientWindow), 4u);
    EXPECT_EQ(sizeof(SoundSessionBlock::mediaLocatorWindow), 4u);
}

TEST(SoundSessionBlockLayout, ATextThatDoesNotFitIsRefusedNotCut)
{
    char field[8] = "old";
    EXPECT_TRUE(SoundSessionBlock::SetText(field, sizeof field, "1234567"));
    EXPECT_STREQ(field, "1234567");
    EXPECT_FALSE(SoundSessionBlock::SetText(field, sizeof field, "12345678"));
    EXPECT_STREQ(field, "");
}

TEST_F(SoundSession, TheFrameSendsTheBlockWithItsFieldsAtTheirOffsets)
{
    MakeProgramFolder(true);
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    ASSERT_EQ(SoundWindow::blocks.size(), 1u);
    const std::vector<uint8_t>& block = SoundWindow::blocks[0];
    EXPECT_EQ(IntAt(block, 20), 301);
    EXPECT_EQ(IntAt(block, 42), 5708);
    EXPECT_EQ(IntAt(block, 46), 1387);
    EXPECT_EQ(IntAt(block, 50), 5712);
    EXPECT_EQ(IntAt(block, 29), 4);
    EXPECT_EQ(IntAt(block, 2401), 1403);
    EXPECT_EQ(IntAt(block, 2405), 1388);
    EXPECT_EQ(IntAt(block, 2409), 1478);
    EXPECT_EQ(IntAt(block, 2413), 1402);
    EXPECT_EQ(TextAt(block, 318), "FE01DEMO");
    EXPECT_NE(TextAt(block, 1098).find("FE01DEMO.WSN"), std::string::npos);
    EXPECT_NE(IntAt(block, 314), 0);  // the media locator's window id
    // The sound window's own bytes come zeroed.
    for (size_t offset : {12u, 24u, 33u, 1880u, 2399u, 2400u})
        EXPECT_EQ(block[offset], 0) << offset;
    EXPECT_TRUE(Services()->IsSoundAvailable());
}

TEST_F(SoundSession, APathTooLongForItsFieldLeavesTheTitleWithoutSound)
{
    MakeProgramFolder(true, std::string(250, 'p'));
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    EXPECT_TRUE(SoundWindow::blocks.empty());
    EXPECT_FALSE(Services()->IsSoundAvailable());
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_READING);
}

}  // namespace
