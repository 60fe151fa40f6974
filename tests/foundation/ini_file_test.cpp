/*
 * Checks reading, converting and writing values of an ini file in a temporary folder. The fixture
 * writes the file, points mIni at it and starts recording message boxes, so a test can tell
 * whether a failed write was shown to the user. Reads hand back their result in the caller's
 * variable and tell by the return value whether the key was found.
 */
#include "foundation/IniFile.h"

#include "platform/ui/MessageBox.h"
#include "platform/winconst.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file is opened below under a name that differs in case, so the reads depend on a
        // lookup that ignores case. The stream is a temporary: it closes at the end of this
        // statement, before anything reads the file.
        std::ofstream(mFolder + "/Settings.ini") << "[Misc]\r\nName=Anna\r\nEmpty=\r\nMissing=NotFound\r\n"
                                                    "Count=12abc\r\nLetters=abc\r\nZero=0\r\nMinus=-1\r\n";
        mIni.SetFileName((mFolder + "/settings.INI").c_str());
        platform::MessageBoxScript::Start();
    }
    void TearDown() override { platform::MessageBoxScript::Stop(); }

    // mFolder is initialised from mTemp, and members are built in declaration order, so mTemp must
    // stay first.
    testsupport::TempFolder mTemp;
    const std::string mFolder = mTemp.Path();
    IniFile mIni;
};

}  // namespace

TEST_F(IniFileTest, PathKeepsItsCase)
{
    EXPECT_EQ(std::string(mIni.GetFileName()), mFolder + "/settings.INI");
    EXPECT_STREQ(static_cast<LPCSTR>(mIni), mIni.GetFileName());
}

TEST_F(IniFileTest, ReadString)
{
    char buffer[32] = "junk";
    EXPECT_TRUE(mIni.ReadString("misc", "NAME", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Anna");
    // The buffer is filled again before each read, so an empty result proves that the call wrote
    // to it.
    strcpy(buffer, "junk");
    EXPECT_TRUE(mIni.ReadString("Misc", "Empty", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    strcpy(buffer, "junk");
    EXPECT_FALSE(mIni.ReadString("Misc", "Absent", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    // A stored value of "NotFound" is reported as a missing key, although the key is in the file.
    EXPECT_FALSE(mIni.ReadString("Misc", "Missing", buffer, sizeof buffer));
    // The buffer's size less one goes to the read, which keeps one less for its terminator.
    char small[4];
    EXPECT_TRUE(mIni.ReadString("Misc", "Name", small, sizeof small));
    EXPECT_STREQ(small, "An");
    // A short buffer still tells a missing key from a value.
    EXPECT_FALSE(mIni.ReadString("Misc", "Absent", small, sizeof small));
    EXPECT_STREQ(small, "");
}

TEST_F(IniFileTest, ReadIntAndBool)
{
    struct Case {
        const char* key;
        bool found;
        int value;
    };
    // Leading digits count and the rest is dropped, so "12abc" gives 12. "abc" is found but gives
    // 0. An absent key leaves the caller's 77 alone.
    const Case cases[] = {{"Count", true, 12}, {"Letters", true, 0}, {"Minus", true, -1}, {"Absent", false, 77}};
    for (const Case& c : cases) {
        int value = 77;
        EXPECT_EQ(mIni.ReadInt("Misc", c.key, value), c.found) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
    }
    // Any nonzero number becomes 1, as -1 does here. Unlike ReadInt, a missing key overwrites the
    // variable, turning 9 into 0.
    BYTE flag = 9;
    EXPECT_TRUE(mIni.ReadBool("Misc", "Zero", flag));
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(mIni.ReadBool("Misc", "Minus", flag));
    EXPECT_EQ(flag, 1);
    flag = 9;
    EXPECT_FALSE(mIni.ReadBool("Misc", "Absent", flag));
    EXPECT_EQ(flag, 0);
}

TEST_F(IniFileTest, Writes)
{
    EXPECT_TRUE(mIni.WriteInt("New", "Value", -5));
    char buffer[16];
    EXPECT_TRUE(mIni.ReadString("new", "value", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "-5");
    EXPECT_TRUE(mIni.WriteString("Misc", "Name", "Bob"));
    EXPECT_TRUE(mIni.ReadString("Misc", "Name", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Bob");
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
}

TEST_F(IniFileTest, WriteFailureIsShown)
{
    IniFile broken;
    // The folder does not exist, so the file cannot be created and the write must fail.
    broken.SetFileName((mFolder + "/no/such/folder/x.ini").c_str());
    EXPECT_FALSE(broken.WriteString("Sec", "Key", "v"));
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    const auto& box = platform::MessageBoxScript::Shown()[0];
    EXPECT_EQ(box.caption, "Error");
    // rfind from position 0 matches only at the start of the text, which leaves the error number
    // after "#" open.
    EXPECT_EQ(box.text.rfind("An Error Occured while writing to the Ini File\nSection Sec Entry Key\nError #", 0), 0u);
    EXPECT_EQ(box.type, MB_OK);
}
