// Word and sentence dictation as a learner meets them on the demo title, on screens of the sizes
// learners have: the on-screen keyboard, turned on from the View menu (and off and on again between
// the exercises), opens where it covers nothing of the exercise and types into the answer box; the
// word is heard, a wrong answer typed and checked with Enter shows the asked word under "Correct
// Word", the right answer counts, the keyboard's Ret key checks as Enter does, and nothing of the
// exercise hides under another window of the screen (the tab bar stays hidden while it runs).
#include "tests/journeys/support/Learner.h"
#include "tests/journeys/support/ProgramRun.h"
#include "tests/journeys/support/ScreenParts.h"

#include "QVData/QVDoc.h"
#include "activities/AnswerEdit.h"
#include "activities/FoldingWindow.h"
#include "activities/screens/ListSpkTextWnd.h"
#include "activities/screens/ListenSpeakExerciseWnd.h"
#include "ui/controls/GradientBoxBtn.h"
#include "ui/controls/PictBtn.h"
#include "screens/ActivityBtnWnd.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/window/Paint.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/Wnd.h"
#include "shell/FrameServices.h"
#include "shell/LessonPanels.h"
#include "shell/resource.h"
#include "messages/SoundMessages.h"
#include "ui/TextInputServices.h"
#include "ui/keyboard/KeyMapPS.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using journey::Learner;
using journey::ProgramFolder;
using journey::RunOptions;
using journey::StartDictation;
using journey::WaitForTheWord;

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

// What the answer box holds.
std::string Typed(AnswerEdit& box)
{
    UnicodeString text;
    box.GetText(text);
    return Utf8(text);
}

// The word the exercise asks for: the title's current word once the native speaker said it.
std::string AskedWord(Learner& learner)
{
    QVDoc* document = learner.Program().Panels().GetTitleDocument();
    if (!document)
        return {};
    UnicodeString word;
    document->GetRecordText(document->GetCurrentItem(), word);
    return Utf8(word);
}

// The sentence the exercise asks for: the segment of the title's current word, as the title writes it.
std::string AskedSentence(Learner& learner)
{
    QVDoc* document = learner.Program().Panels().GetTitleDocument();
    if (!document)
        return {};
    UnicodeString sentence;
    document->GetSegmentText(document->GetSegmentOfWord(document->GetCurrentItem().mItem), sentence);
    return Utf8(sentence);
}

struct Size {
    int width;
    int height;
    // Whether the screen has room for the whole keyboard beside the answer box with none of the
    // exercise under it. At 800x600 the bands above and below the box are about 220 pixels high and
    // the keyboard 285: there it covers the heading, never the answer box.
    bool roomForKeyboard;
};

// The exercise's own parts a floating window must leave free: the answer box, the heading and every
// button that shows.
std::vector<CWnd*> ExerciseParts(ListenSpeakExerciseWnd& exercise)
{
    std::vector<CWnd*> parts{exercise.GetAnswerBox(), exercise.GetTitleLine(), exercise.GetHelpButton(),
                             exercise.GetExitButton()};
    for (int b = 0; b < ListenSpeakExerciseWnd::kButtonCount; ++b)
        parts.push_back(exercise.GetButton(static_cast<ListenSpeakExerciseWnd::Button>(b)));
    std::vector<CWnd*> shown;
    for (CWnd* part : parts)
        if (part && part->m_hWnd && part->IsWindowVisible())
            shown.push_back(part);
    return shown;
}

// The place of the keyboard picture's Ret key.
constexpr int kReturnKeyPosition = 40;

KeyMapPS* FloatingKeyboard() { return dynamic_cast<KeyMapPS*>(GetTextInputServices().GetKeyboardWindow()); }

// The keyboard, on for the exercise: it opens when the learner clicks into the answer box, covers
// none of the exercise's parts, lies on the screen, and a key clicked on its picture types into the
// answer box. The box is left empty again.
void KeyboardServesTheAnswerBox(Learner& learner, ListenSpeakExerciseWnd& exercise, bool roomForKeyboard,
                                const std::string& where)
{
    SCOPED_TRACE(where);
    AnswerEdit& box = *exercise.GetAnswerBox();
    learner.Click(box);
    KeyMapPS* keyboard = FloatingKeyboard();
    ASSERT_NE(keyboard, nullptr);
    ASSERT_TRUE(learner.WaitUntil([&] { return keyboard->IsWindowVisible() != FALSE; }))
        << "the on-screen keyboard did not open";
    const RECT keys = Learner::Place(*keyboard);
    SCOPED_TRACE("the keyboard at " + std::to_string(keys.left) + "," + std::to_string(keys.top) + " " +
                 std::to_string(keys.right - keys.left) + "x" + std::to_string(keys.bottom - keys.top));
    const std::vector<CWnd*> parts =
        roomForKeyboard ? ExerciseParts(exercise) : std::vector<CWnd*>{exercise.GetAnswerBox()};
    for (CWnd* part : parts) {
        RECT overlap{};
        const RECT place = Learner::Place(*part);
        EXPECT_FALSE(::IntersectRect(&overlap, &keys, &place))
            << "the keyboard covers " << journey::Describe(*part) << " at " << place.left << "," << place.top << " "
            << place.right - place.left << "x" << place.bottom - place.top;
    }
    const RECT screen = platform::WorkArea();
    EXPECT_TRUE(keys.left >= screen.left && keys.top >= screen.top && keys.right <= screen.right &&
                keys.bottom <= screen.bottom)
        << "the keyboard reaches off the screen";

    // A letter key of the picture's upper row types into the answer box.
    CKBD1& picture = keyboard->GetDisplay().GetPicture();
    const RECT key = CKBD1::KeyRect(16);
    learner.ClickAt(picture, POINT{(key.left + key.right) / 2, (key.top + key.bottom) / 2});
    EXPECT_TRUE(learner.WaitUntil([&] { return Typed(box).size() == 1; })) << "the key typed \"" << Typed(box) << "\"";
    learner.Click(box);
    learner.PressKey(Qt::Key_Backspace);
    EXPECT_TRUE(learner.WaitUntil([&] { return Typed(box).empty(); })) << Typed(box);
}

// Out of the exercise with its exit button, and on to the reading screen with its tab.
void BackToReading(Learner& learner, ListenSpeakExerciseWnd& exercise)
{
    ASSERT_NE(exercise.GetExitButton(), nullptr);
    learner.Click(*exercise.GetExitButton());
    EXPECT_TRUE(learner.WaitUntil([&] { return !FloatingKeyboard()->IsWindowVisible(); }))
        << "the keyboard stayed on the screen after the exercise";
    CWnd* readingTab = nullptr;
    ASSERT_TRUE(learner.WaitUntil([&] { return (readingTab = journey::Tab("Reading")) != nullptr; }))
        << "no way back from the exercise";
    learner.Click(*readingTab);
    ASSERT_TRUE(learner.WaitUntil([&] { return learner.Screen() == VIEW_READING; }));
}

bool KeyboardItemChecked(Learner& learner)
{
    const std::optional<journey::MenuItem> item = learner.FindMenuItem({"View", "On-Screen Keyboard"});
    if (item)
        return item->checked;
    ADD_FAILURE() << "no keyboard item in the View menu";
    return false;
}

// The prompt over the answer box stands whole between the rounded box behind the sound window and
// the answer frame: scanning down from the sound window, the box with its shadow and the prompt's
// ink are two bands with clean gradient rows between them, never one where the box covers the
// prompt's top.
void ThePromptStandsClearOfTheSoundBox(ListenSpeakExerciseWnd& exercise, const char* kind)
{
    exercise.Invalidate(FALSE);
    exercise.UpdateWindow();
    const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(exercise.m_hWnd);
    ASSERT_NE(pixels, nullptr);
    RECT answer;
    exercise.GetAnswerBox()->GetWindowRect(&answer);
    exercise.ScreenToClient(&answer);
    RECT client;
    exercise.GetClientRect(&client);
    // The gradient is vertical: a row is clean where it has the colour of the right edge.
    auto clean = [&](int y) {
        for (int x = answer.left - 4; x < answer.left + 120; ++x)
            if (pixels->At(x, y) != pixels->At(client.right - 3, y))
                return false;
        return true;
    };
    // The answer box lies 40 rows below the sound window; its frame starts 3 rows above it.
    int bands = 0;
    bool inBand = false;
    for (int y = answer.top - 39; y < answer.top - 3; ++y) {
        const bool ink = !clean(y);
        bands += ink && !inBand;
        inBand = ink;
    }
    EXPECT_EQ(bands, 2) << kind << ": the box behind the sound window and the prompt are not two bands";
}

class DictationJourney : public testing::TestWithParam<Size> {};

TEST_P(DictationJourney, TheKeyboardCoversNothingAWrongAnswerShowsTheAskedWordAndTheRightOneCounts)
{
    const Size size = GetParam();
    ProgramFolder folder;
    // No hint of the day over the screen: it would take the keyboard's focus when it opens.
    folder.SetIni("Hints", "ShowHint", "0");
    RunOptions options;
    options.arguments = {"FE01DEMO.QV6"};
    options.screenWidth = size.width;
    options.screenHeight = size.height;
    const journey::RunResult run = journey::RunProgram(folder, options, [size](Learner& learner) {
        ASSERT_TRUE(learner.WaitForTitleOpened());
        learner.SetClientSize(size.width, size.height - 60);
        // The on-screen keyboard on, as the learner turns it on.
        ASSERT_TRUE(learner.ChooseMenu({"View", "On-Screen Keyboard"}));

        ListenSpeakExerciseWnd* exercise = StartDictation(learner, ID_EXERCISE_DICTATION_WORDS);
        ASSERT_NE(exercise, nullptr);
        const std::string asked = AskedWord(learner);
        ASSERT_FALSE(asked.empty());
        KeyboardServesTheAnswerBox(learner, *exercise, size.roomForKeyboard, "word dictation");

        // A wrong answer, checked with Enter.
        EXPECT_EQ(learner.Click(*exercise->GetAnswerBox()), exercise->GetAnswerBox());
        learner.Type("xyz");
        learner.PressKey(Qt::Key_Return);
        EXPECT_TRUE(learner.WaitUntil([&] { return exercise->GetCheckResult() == -1; }));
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

        // Nothing of the exercise lies under another window of the screen.
        for (const std::string& fault : learner.LayoutFaults(*learner.ScreenWindow()))
            ADD_FAILURE() << "word dictation: " << fault;
        ThePromptStandsClearOfTheSoundBox(*exercise, "word dictation");

        // The keyboard turned off and on again from the reading screen's menu.
        BackToReading(learner, *exercise);
        EXPECT_TRUE(KeyboardItemChecked(learner));
        ASSERT_TRUE(learner.ChooseMenu({"View", "On-Screen Keyboard"}));
        EXPECT_FALSE(KeyboardItemChecked(learner)) << "the keyboard stayed on";
        ASSERT_TRUE(learner.ChooseMenu({"View", "On-Screen Keyboard"}));
        EXPECT_TRUE(KeyboardItemChecked(learner)) << "the keyboard did not come back on";

        // Sentence dictation, started from the reading screen as its link there starts it.
        exercise = StartDictation(learner, ID_EXERCISE_DICTATION_SENTENCES);
        ASSERT_NE(exercise, nullptr);
        EXPECT_EQ(exercise->GetKind(), ListenSpeakExerciseWnd::kSentenceDictation);
        KeyboardServesTheAnswerBox(learner, *exercise, size.roomForKeyboard, "sentence dictation");

        // The sentence asked, typed whole as the learner types it on the keyboard (its capitals with
        // Shift, its accented letters with the keyboard's AltGr level), counts.
        const std::string sentence = AskedSentence(learner);
        ASSERT_FALSE(sentence.empty());
        EXPECT_FALSE(IsPlainAscii(sentence)) << "the demo's first sentence has an accented letter: " << sentence;
        EXPECT_NE(sentence.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << sentence;
        learner.Click(*exercise->GetAnswerBox());
        learner.Type(sentence);
        EXPECT_EQ(Typed(*exercise->GetAnswerBox()), sentence) << "the typing did not make the sentence";
        learner.PressKey(Qt::Key_Return);
        EXPECT_TRUE(learner.WaitUntil([&] { return exercise->GetCheckResult() == 1; }))
            << "the right sentence \"" << sentence << "\" did not count";

        // The next sentence answered wrongly counts as wrong. A right answer plays the native
        // recording, which a click on Continue only silences: the learner clicks again.
        ActivityBtnWnd* nextSentence = exercise->GetButton(ListenSpeakExerciseWnd::kContinue);
        ASSERT_NE(nextSentence, nullptr);
        learner.Click(*nextSentence);
        if (!learner.WaitUntil([&] { return exercise->GetEnterAction() == 1; }, 1000))
            learner.Click(*nextSentence);
        ASSERT_TRUE(WaitForTheWord(learner, *exercise)) << "the next sentence was not said";
        learner.Click(*exercise->GetAnswerBox());
        learner.Type("Xyz");
        EXPECT_EQ(Typed(*exercise->GetAnswerBox()), "Xyz");
        // Checked with the keyboard picture's Ret key, as Return checks it: no line break is typed.
        CKBD1& picture = FloatingKeyboard()->GetDisplay().GetPicture();
        const RECT ret = CKBD1::KeyRect(kReturnKeyPosition);
        learner.ClickAt(picture, POINT{(ret.left + ret.right) / 2, (ret.top + ret.bottom) / 2});
        EXPECT_TRUE(learner.WaitUntil([&] { return exercise->GetCheckResult() == -1; }))
            << "the Ret key did not check the wrong sentence";
        EXPECT_EQ(Typed(*exercise->GetAnswerBox()), "Xyz") << "the Ret key typed into the answer";
        for (const std::string& fault : learner.LayoutFaults(*learner.ScreenWindow()))
            ADD_FAILURE() << "sentence dictation: " << fault;

        // The keyboard off from the menu of the reading screen.
        BackToReading(learner, *exercise);
        EXPECT_TRUE(KeyboardItemChecked(learner));
        ASSERT_TRUE(learner.ChooseMenu({"View", "On-Screen Keyboard"}));
        EXPECT_FALSE(KeyboardItemChecked(learner)) << "the keyboard stayed on";
    });
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, DictationJourney,
                         testing::Values(Size{800, 600, false}, Size{1280, 1024, true}, Size{1920, 1080, true}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
