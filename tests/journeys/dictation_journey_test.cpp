// Word dictation as a learner meets it on the demo title: the word is heard, a wrong answer typed
// and checked with Enter shows the asked word under "Correct Word", the right answer counts, and
// nothing of the exercise hides under another window of the screen (the tab bar stays hidden while
// the exercise runs) at 800x600 and 1280x1024.
#include "tests/journeys/support/Learner.h"
#include "tests/journeys/support/ProgramRun.h"

#include "QVData/QVDoc.h"
#include "activities/AnswerEdit.h"
#include "activities/FoldingWindow.h"
#include "activities/screens/ListSpkTextWnd.h"
#include "activities/screens/ListenSpeakExerciseWnd.h"
#include "screens/ActivityBtnWnd.h"
#include "platform/window/Wnd.h"
#include "shell/MainFrame.h"
#include "shell/resource.h"
#include "messages/SoundMessages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using journey::Learner;
using journey::ProgramFolder;
using journey::RunOptions;

std::string Utf8(const UnicodeString& text)
{
    std::string out;
    for (uint32_t i = 0; i < text.GetLength(); ++i) {
        const char16_t unit = text.GetAt(i);
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit < 0x800) {
            out += static_cast<char>(0xC0 | (unit >> 6));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (unit >> 12));
            out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return out;
}

bool IsPlainAscii(const std::string& text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The word the exercise asks for: the title's current word once the native speaker said it.
std::string AskedWord(Learner& learner)
{
    QVDoc* document = learner.Frame().GetTitleDocument();
    if (!document)
        return {};
    UnicodeString word;
    document->GetRecordText(document->GetCurrentItem(), word);
    return Utf8(word);
}

// Waits until an item was drawn and its native recording has played: the Enter key then checks
// the answer and the answer box takes typing again.
bool WaitForTheWord(Learner& learner, ListenSpeakExerciseWnd& exercise)
{
    return learner.WaitUntil([&] {
        return exercise.GetEnterAction() == 1 && exercise.GetAnswerBox() && !exercise.GetAnswerBox()->IsLocked();
    });
}

TEST(DictationJourney, AWrongAnswerShowsTheAskedWordAndTheRightOneCounts)
{
    ProgramFolder folder;
    // No hint of the day over the screen: it would take the keyboard's focus when it opens.
    folder.SetIni("Hints", "ShowHint", "0");
    RunOptions options;
    options.arguments = {"FE01DEMO.QV6"};
    const journey::RunResult run = journey::RunProgram(folder, options, [](Learner& learner) {
        ASSERT_TRUE(learner.WaitForTitleOpened());
        // As a word-dictation link of the title's text starts it.
        learner.Frame().StartListenSpeakExercise(ID_EXERCISE_DICTATION_WORDS, 1, 50, 0, 100);
        ASSERT_TRUE(learner.WaitUntil([&] { return learner.Screen() == VIEW_EXERCISES; }));
        CWnd* window = learner.WaitFor({"CQVWnd", -1, "ListSpk"});
        auto* exercise = dynamic_cast<ListenSpeakExerciseWnd*>(window);
        ASSERT_NE(exercise, nullptr);
        ASSERT_TRUE(WaitForTheWord(learner, *exercise)) << "the word was not said";
        const std::string asked = AskedWord(learner);
        ASSERT_FALSE(asked.empty());

        // A wrong answer, checked with Enter.
        EXPECT_EQ(learner.Click(*exercise->GetAnswerBox()), exercise->GetAnswerBox());
        learner.Type("xyz");
        learner.PressKey(Qt::Key_Return);
        EXPECT_TRUE(learner.WaitUntil([&] { return exercise->GetCheckResult() == -1; }, 3000));
        ASSERT_NE(exercise->GetTextWindow(), nullptr);
        const CWnd& correct = exercise->GetTextWindow()->PanelAt(ListSpkTextWndWindow::kWord).Body();
        EXPECT_EQ(Learner::Text(correct), asked) << "\"Correct Word\" shows another word";
        EXPECT_EQ(AskedWord(learner), asked) << "the current word moved";

        // The next word with Continue (until one the test's keyboard can type), answered rightly.
        ActivityBtnWnd* next = exercise->GetButton(ListenSpeakExerciseWnd::kContinue);
        ASSERT_NE(next, nullptr);
        std::string second;
        for (int tries = 0; tries < 10 && (second.empty() || !IsPlainAscii(second)); ++tries) {
            learner.Click(*next);
            ASSERT_TRUE(WaitForTheWord(learner, *exercise)) << "the next word was not said";
            second = AskedWord(learner);
        }
        ASSERT_TRUE(IsPlainAscii(second)) << second;
        learner.Click(*exercise->GetAnswerBox());
        learner.Type(second);
        learner.PressKey(Qt::Key_Return);
        EXPECT_TRUE(learner.WaitUntil([&] { return exercise->GetCheckResult() == 1; }))
            << "the right answer \"" << second << "\" did not count";

        // Nothing of the exercise lies under another window of the screen, at the sizes a learner
        // gives the window.
        for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1280, 1024}}) {
            learner.SetClientSize(width, height);
            learner.Pause(300);
            for (const std::string& fault : learner.LayoutFaults(*learner.ScreenWindow()))
                ADD_FAILURE() << width << "x" << height << ": " << fault;
        }
    });
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
