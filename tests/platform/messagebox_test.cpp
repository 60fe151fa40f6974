/*
 * Exercises message boxes that answer from a script instead of a user, and the record kept of
 * their text, caption and type and of beeps. The fixture starts a script with no answers before
 * each test and stops it afterwards. A test that needs particular answers starts another one
 * itself, shows its boxes, then reads the record.
 */
#include "platform/ui/MessageBox.h"
#include "platform/winconst.h"

#include <gtest/gtest.h>

namespace {

class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override { platform::MessageBoxScript::Start(); }
    void TearDown() override { platform::MessageBoxScript::Stop(); }
};

TEST_F(MessageBoxes, ScriptedAnswersAreGivenInOrderAndEveryBoxIsRecorded)
{
    platform::MessageBoxScript::Start({IDCANCEL, IDRETRY});
    EXPECT_EQ(MessageBox(HWND(), "first", "Caption", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBox(HWND(), "second", nullptr, MB_RETRYCANCEL | MB_ICONERROR), IDRETRY);
    const auto& shown = platform::MessageBoxScript::Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "first");
    EXPECT_EQ(shown[0].caption, "Caption");
    EXPECT_EQ(shown[1].caption, "Error");  // a null caption
    EXPECT_EQ(shown[1].type, MB_RETRYCANCEL | MB_ICONERROR);
}

TEST_F(MessageBoxes, WithoutAnAnswerTheDefaultButtonAnswers)
{
    struct Case {
        UINT type;
        int answer;
    };
    // The default-button flag picks a button by position: in an OK/Cancel box MB_DEFBUTTON2 gives
    // IDCANCEL. The last row names a third button where the box has only one, and the answer falls
    // back to IDOK.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_OK | MB_DEFBUTTON3, IDOK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageBox(HWND(), "x", "y", c.type), c.answer) << c.type;
}

TEST_F(MessageBoxes, TheFrameworkBoxTakesTheApplicationTitle)
{
    platform::SetApplicationTitle("Meridian");
    AfxMessageBox("Hello", MB_ICONINFORMATION);
    // An assertion, because the next line indexes the record and must not run on an empty one.
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].caption, "Meridian");
    platform::SetApplicationTitle("");
}

TEST_F(MessageBoxes, BeepsAreCounted)
{
    MessageBeep(0);
    MessageBeep(MB_ICONWARNING);
    EXPECT_EQ(platform::MessageBoxScript::Beeps(), (std::vector<UINT>{0, MB_ICONWARNING}));
}

}  // namespace
