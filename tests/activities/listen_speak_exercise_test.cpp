// The listen-and-speak exercise window on a writer-made title, with stand-ins of the main frame, the sound
// window (with its graphs window and meter) and the screen that record what the window sends them, and timers
// on the virtual clock: the answer check, the item sequence, the item limit, Continue while sound plays, the
// ranges, the failures of the pools, and the notices of a scored take.
#include "activities/screens/ListenSpeakExerciseWnd.h"

#include "QVData/QVDoc.h"
#include "screens/ActivityExchangeRecord.h"
#include "activities/AnswerEdit.h"
#include "activities/DictationRangeSettings.h"
#include "activities/ElementPool.h"
#include "messages/ExerciseMessages.h"
#include "activities/ExerciseScreenLink.h"
#include "activities/screens/Z3GraphWindow.h"
#include "foundation/AppGlobals.h"
#include "foundation/ResourceLanguage.h"
#include "foundation/WORDLIST.h"
#include "learner/ListManager.h"
#include "platform/ObjectIds.h"
#include "platform/framework/WinApp.h"
#include "platform/fs/Paths.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/resource/Resources.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"
#include "screens/ActivityBtnWnd.h"
#include "screens/BarMessages.h"
#include "screens/KestrelView.h"
#include "screens/PronunciationStoryCtl.h"
#include "shell/ColorScheme.h"
#include "messages/SoundMessages.h"
#include "messages/GraphMessages.h"
#include "tests/QVData/ConversionListEnvironment.h"
#include "tests/QVData/QVDataTestUtil.h"
#include "tests/activities/ListenSpeakTestSupport.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/support/TempFolder.h"
#include "ui/UnicodeStatic.h"
#include "ui/controls/PictBtn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using windowtest::RecordingWnd;

// The screen that owns the exercise window: it records the commands it is sent or posted.
class TestScreen : public CKestrelView, public ExerciseScreenLink {
public:
    // The command ids in order of arrival. Ended() searches them for ID_EXERCISE_ENDED.
    std::vector<UINT> commands;

    UnicodeDisplay* GetStoryDisplay() override { return nullptr; }
    int GetButtonBackgroundIndex() override { return 15; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Commands stop here and do not reach CKestrelView, so the end of an exercise is recorded
        // without the screen acting on it. All other messages take the usual way.
        if (message == WM_COMMAND) {
            commands.push_back(static_cast<UINT>(LOWORD(wParam)));
            return 1;
        }
        return CKestrelView::WindowProc(message, wParam, lParam);
    }
};

// Items: segment 0 "casa" 0, space 1, "perro" 2; segment 1 "gato" 3, space 4, "luna" 5; segment 2 "sol" 6;
// segment 3 "Anna" 7, ":" 8, space 9, "hola" 10, "?" 11.
const char* const kTitle = "version 3\nlanguage \"French\"\ntarget \"English\"\n"
                           "segment \"s0\"\nword \"casa\" meaning \"house\"\nspace\nword \"perro\" "
                           "meaning \"dog\"\n"
                           "segment \"s1\"\nword \"gato\" meaning \"cat\"\nspace\nword \"luna\" "
                           "meaning \"moon\"\n"
                           "segment \"s2\"\nword \"sol\" meaning \"sun\"\n"
                           "segment \"s3\"\nword \"Anna\" meaning \"Anna\"\npunct \":\"\nspace\n"
                           "word \"hola\" meaning \"hello\"\npunct \"?\"\n";

// Holds the window tree, the open title and the record that the exercise window works on. A test
// first sets the record, the dictation settings or the sound window's answers, then calls Start
// and Continue, and reads the result from the log, the screen's commands, the message boxes and
// the document's current item.
class ExerciseTest : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // From here on message boxes are recorded, and Boxes() gives their texts.
        platform::MessageBoxScript::Start();
        // The scheme has to exist before its palette is handed to the buttons below.
        ASSERT_TRUE(CreateColorScheme(0));
        CKestrelView::ResetSharedState();
        CCtlButt::ResetLastMousePoint();
        SetButtonPalette(GetSchemePalette());
        SetEditionCode(1000);
        doc.Open(folder.WriteTitleAndStyles("E.QV6", kTitle));

        main = Top("main", RECT{0, 0, 900, 700});
        main->watched = {WM_COMMAND, WM_GOTO_ITEM, WM_SET_SLOW_SOUND};
        // Plays the part of the frame: the exercise window only asks for an item, and the document
        // moves here. Without this, GetCurrentItem in the tests would not follow the drawn word.
        main->onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_GOTO_ITEM) {
                // SetCurrentItem can throw, and the exception must not travel out through the
                // message call to the sender.
                try {
                    doc.SetCurrentItem(static_cast<int32_t>(wParam));
                } catch (const std::exception&) {
                    // The frame leaves the current word where it was.
                }
            }
            // Both parameters are output pointers in this message, wParam to a byte and lParam to
            // a 32-bit number, so both are tested before writing.
            if (message == WM_GET_TITLE_DIRECTION && wParam && lParam) {
                *reinterpret_cast<BYTE*>(wParam) = 0;
                *reinterpret_cast<int32_t*>(lParam) = -1;
            }
        };
        app.m_pMainWnd = main;

        // The graph and the meter start as children of the sound window, and the exercise window
        // borrows from this group. The parent of a window therefore tells who has it at the
        // moment.
        sound = Child("sound", main, RECT{0, 0, 400, 150});
        graph = Child("graph", sound, RECT{0, 0, 100, 100}, 0, 0);
        meter = Child("meter", sound, RECT{0, 0, 100, 50}, 0, 0);
        // The questions for the graph and the meter are answered in onMessage but are not listed
        // here; the sequences that the tests compare do not contain them.
        sound->watched = {
            WM_SOUND_IS_PLAYING, WM_SOUNDWINDOW_LEAVE_VIEW_B,   WM_SOUNDWINDOW_STOP_ALL,   WM_SOUND_HAS_WORD_SOUND,
            WM_COMMAND,          WM_SOUNDWINDOW_ADOPT_CHILDREN, WM_SOUND_HAS_SEGMENT_SOUND};
        // By default nothing is playing and words and segments have sound, so that Continue can
        // draw an item. Tests change single entries, also in the middle of an exercise.
        sound->answers = {{WM_SOUND_IS_PLAYING, 0}, {WM_SOUND_HAS_WORD_SOUND, 1}, {WM_SOUND_HAS_SEGMENT_SOUND, 1}};
        sound->onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) {
            // With wParam 1 the sound window takes its two children back. With another value the
            // parents stay as they are.
            if (message == WM_SOUNDWINDOW_ADOPT_CHILDREN && wParam == 1) {
                ::SetParent(graph->m_hWnd, sound->m_hWnd);
                ::SetParent(meter->m_hWnd, sound->m_hWnd);
            }
            if (message == WM_SOUNDWINDOW_GET_GRAPH && lParam)
                *reinterpret_cast<HWND*>(lParam) = graph->m_hWnd;
            if (message == WM_SOUNDWINDOW_GET_METER && lParam)
                *reinterpret_cast<HWND*>(lParam) = meter->m_hWnd;
        };
        graph->watched = {WM_GRAPH_SHOW_MODE, WM_GRAPH_CLEAR_PANES};

        screen = new TestScreen;  // deleted with its window
        ASSERT_TRUE(screen->Create(AfxRegisterWndClass(CS_DBLCLKS), "Screen", WS_CHILD | WS_VISIBLE,
                                   RECT{0, 0, 900, 650}, main, 60));
        screen->ReleaseStartupItems();

        record.mSoundWindow = sound->m_hWnd.id;
        record.mMainWindow = main->m_hWnd.id;
        // A limit of 100 means no limit, since only limits below fifty end an exercise.
        record.mRepeatCount = 100;
        record.mRangeMode = 0;
        record.mInterfaceLanguageId = GetResourceLanguageId();
        // These settings are one shared object, so a range mode set by an earlier test would
        // otherwise still be in force.
        DictationRangeSettings::Reset();
    }
    void TearDown() override
    {
        // The exercise window holds on to the screen and borrows windows from the sound window, so
        // it goes while both still exist.
        window.reset();
        // SetUp may have stopped at a failed assertion, so the screen or its window may be
        // missing. The object is deleted with its window and must not be used after this.
        if (screen && screen->m_hWnd)
            screen->DestroyWindow();
        app.m_pMainWnd = nullptr;
        // The palette belongs to the colour scheme, so the buttons let go of it before the scheme
        // is freed.
        SetButtonPalette(nullptr);
        CKestrelView::ResetSharedState();
        FreeColorScheme();
        platform::MessageBoxScript::Stop();
        WindowTest::TearDown();
    }

    // Makes the window and gives it a size without starting an exercise. Tests that need the
    // window before the exercise call this directly; the others come here through Start.
    ListenSpeakExerciseWnd& Make()
    {
        window = std::make_unique<ListenSpeakExerciseWnd>(*screen, record, doc);
        EXPECT_TRUE(window->Create(screen));
        window->SetupExercise(0, false);
        window->MoveWindow(RECT{0, 0, 900, 650}, TRUE);
        return *window;
    }
    // Starts an exercise of the window kind as the screen does.
    ListenSpeakExerciseWnd& Start(int kind)
    {
        // A window that is already there is used again, so a test can run a second kind of
        // exercise on the same one. The record is to be filled in before this call, because the
        // range and the pools are set up in it.
        ListenSpeakExerciseWnd& made = window ? *window : Make();
        made.ShowWindow(SW_SHOW);
        made.SetupExercise(kind, true);
        made.Relayout();
        return made;
    }
    void Continue()
    {
        window->SendMessage(WM_COMMAND, ID_NEXT_ITEM, 0);
        // Handles what the command posted, so that the caller sees the finished result, including
        // an end notice that was posted to the screen.
        platform::PumpMessages();
    }
    // The numbers of the logged messages, WM_COMMAND given as its command id.
    std::vector<UINT> Sequence() const
    {
        std::vector<UINT> out;
        for (const auto& sent : log)
            out.push_back(sent.message == WM_COMMAND ? static_cast<UINT>(LOWORD(sent.wParam)) : sent.message);
        return out;
    }
    // True from the first end notice on; it does not tell how many came.
    bool Ended() const { return std::count(screen->commands.begin(), screen->commands.end(), ID_EXERCISE_ENDED) > 0; }
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : platform::MessageBoxScript::Shown())
            texts.push_back(shown.text);
        return texts;
    }

    CWinApp app;
    qvdata_test::TempFolder folder;
    QVDoc doc;
    ActivityExchangeRecord record;
    RecordingWnd* main = nullptr;
    RecordingWnd* sound = nullptr;
    RecordingWnd* graph = nullptr;
    RecordingWnd* meter = nullptr;
    TestScreen* screen = nullptr;
    std::unique_ptr<ListenSpeakExerciseWnd> window;
};

// ---- The answer check ----

struct AnswerCase {
    std::u16string expected;
    std::u16string typed;
    bool right;
};

class AnswerCheck : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerCheck, TrimsTheEndsIgnoresCaseAndTakesTheWordsAfterASpeakersName)
{
    const AnswerCase& c = GetParam();
    // The typed text is the first argument and the expected one the second, the reverse of the
    // order in AnswerCase.
    EXPECT_EQ(ListenSpeakExerciseWnd::AnswerMatches(UnicodeString(c.typed.c_str()), UnicodeString(c.expected.c_str())),
              c.right);
}

// Characters other than letters are trimmed at the ends only: " casa 12" is right, but "ca sa" is
// wrong because its space lies inside. For a line with a speaker, the answer may include or omit
// the name, but the name alone is wrong. An empty answer is wrong in each of these cases.
INSTANTIATE_TEST_SUITE_P(Cases, AnswerCheck,
                         ::testing::Values(AnswerCase{u"casa", u"?CASA?", true}, AnswerCase{u"casa", u" casa 12", true},
                                           AnswerCase{u"casa", u"casa", true}, AnswerCase{u"casa", u"cosa", false},
                                           AnswerCase{u"casa", u"", false}, AnswerCase{u"casa", u"ca sa", false},
                                           AnswerCase{u"Anna: Where is the station?", u"where is the station", true},
                                           AnswerCase{u"Anna: Where is the station?", u"Anna: where is the station",
                                                      true},
                                           AnswerCase{u"Anna: Where is the station?", u"", false},
                                           AnswerCase{u"Anna: Where is the station?", u"Anna", false},
                                           AnswerCase{u"Where is the station?", u"", false}));

TEST_F(ExerciseTest, ARightDictationAnswerPlaysTheWordAgainAndEnterGoesOn)
{
    ListenSpeakExerciseWnd& made = Start(ListenSpeakExerciseWnd::kWordDictation);
    Continue();
    // Action 1 means that Enter checks the answer. It turns to 0 after a right answer, and Enter
    // then goes on to the next item.
    ASSERT_EQ(made.GetEnterAction(), 1);
    UnicodeString word;
    // The word is drawn from a pool, so the expected answer is read from the document instead of
    // being written into the test.
    doc.GetRecordText(doc.GetCurrentItem(), word);
    made.GetAnswerBox()->SetText((std::u16string(u"?") + word.GetData() + u"?").c_str());
    log.clear();

    made.SendMessage(WM_COMMAND, ID_CHECK_SPELLING, 0);

    EXPECT_EQ(made.GetCheckResult(), 1);
    EXPECT_EQ(made.GetEnterAction(), 0);
    // The whole sequence is compared: a right answer plays the word once and sends nothing else to
    // the recording windows.
    EXPECT_EQ(Sequence(), (std::vector<UINT>{ID_PLAY_WORD_BUTTON}));
}

TEST_F(ExerciseTest, AWrongDictationAnswerShowsTheWrongPictureAndEnterChecksAgain)
{
    ListenSpeakExerciseWnd& made = Start(ListenSpeakExerciseWnd::kWordDictation);
    Continue();
    made.GetAnswerBox()->SetText(u"zzz");
    log.clear();

    // This command and ID_CHECK_SPELLING lead to the same check, one from the keyboard and one
    // from the button.
    made.SendMessage(WM_COMMAND, ID_CHECK_ANSWER, 0);  // Enter in the answer box

    EXPECT_EQ(made.GetCheckResult(), -1);
    EXPECT_EQ(made.GetEnterAction(), 1);
    EXPECT_TRUE(Sequence().empty());
    // The position depends on the layout, so only a width above zero is required as proof of a
    // picture.
    const RECT picture = made.GetPictureRect();
    EXPECT_GT(picture.right, picture.left);
    // Corrected, the answer is right.
    UnicodeString word;
    doc.GetRecordText(doc.GetCurrentItem(), word);
    made.GetAnswerBox()->SetText(word.GetData());
    made.SendMessage(WM_COMMAND, ID_CHECK_ANSWER, 0);
    EXPECT_EQ(made.GetCheckResult(), 1);
    EXPECT_EQ(made.GetEnterAction(), 0);
}

TEST_F(ExerciseTest, ASentenceDictationTakesTheWordsAfterTheSpeakersName)
{
    ListenSpeakExerciseWnd& made = Start(ListenSpeakExerciseWnd::kSentenceDictation);
    Continue();
    // The drawn sentence could be any of the four, so the document is moved by hand to the one
    // with a speaker. The check reads the sentence at the current item: "HOLA" matches because the
    // name, the question mark and the case do not count.
    doc.SetCurrentItem(7);  // "Anna: hola?"
    made.GetAnswerBox()->SetText(u"HOLA");
    made.SendMessage(WM_COMMAND, ID_CHECK_SPELLING, 0);
    EXPECT_EQ(made.GetCheckResult(), 1);
    // A right result does not stick: the next check of an empty box turns it from 1 to -1.
    made.GetAnswerBox()->SetText(u"");
    made.SendMessage(WM_COMMAND, ID_CHECK_SPELLING, 0);
    EXPECT_EQ(made.GetCheckResult(), -1);
}

// ---- The item sequence ----

TEST_F(ExerciseTest, OneWordPronunciationItemTalksToSoundAndFrameInOrder)
{
    ListenSpeakExerciseWnd& made = Start(ListenSpeakExerciseWnd::kWordPronunciation);
    log.clear();

    Continue();

    std::vector<UINT> order;
    // Only the messages whose order matters are kept, so that others in between do not break the
    // test.
    for (UINT n : Sequence())
        if (n == WM_SOUND_IS_PLAYING || n == WM_SOUNDWINDOW_LEAVE_VIEW_B || n == ID_USAGE_NOTICE ||
            n == WM_SOUNDWINDOW_STOP_ALL || n == WM_SOUND_HAS_WORD_SOUND || n == WM_GOTO_ITEM ||
            n == ID_PLAY_WORD_BUTTON)
            order.push_back(n);
    // The playing state is asked first because it decides whether there is a new item at all. Old
    // sound is stopped before the pick, a word is checked for sound before the frame goes to it,
    // and it is played only once it is the current item.
    EXPECT_EQ(order,
              (std::vector<UINT>{WM_SOUND_IS_PLAYING, WM_SOUNDWINDOW_LEAVE_VIEW_B, ID_USAGE_NOTICE,
                                 WM_SOUNDWINDOW_STOP_ALL, WM_SOUND_HAS_WORD_SOUND, WM_GOTO_ITEM, ID_PLAY_WORD_BUTTON}));
    EXPECT_EQ(made.GetItemCount(), 1);
    EXPECT_TRUE(made.IsAutoPlayed());
    // State 1 is the pressed button; in the tests below, 0 is ready and 4 is unavailable.
    EXPECT_EQ(made.GetButton(ListenSpeakExerciseWnd::kPlayNativeWord)->GetState(), 1);
    // The word is the document's current item and the element text shows it.
    UnicodeString word;
    doc.GetRecordText(doc.GetCurrentItem(), word);
    UnicodeString shown;
    made.GetElementText()->GetText(shown);
    EXPECT_EQ(shown, word);
    // The end of the native playback leaves the pressed button to the sound's end.
    made.SendMessage(WM_COMMAND, ID_SOUND_STOPPED, 0);
    // ID_SOUND_STOPPED ends only the automatic playback. The button is released by
    // ID_LESSON_STOP_ACTIVITY, which has its own test.
    EXPECT_FALSE(made.IsAutoPlayed());
    EXPECT_EQ(made.GetButton(ListenSpeakExerciseWnd::kPlayNativeWord)->GetState(), 1);
}

TEST_F(ExerciseTest, ASentenceItemPlaysTheSegmentFromItsFirstWord)
{
    ListenSpeakExerciseWnd& made = Start(ListenSpeakExerciseWnd::kSentencePronunciation);
    log.clear();
    Continue();
    const std::vector<UINT> sent = Sequence();
    EXPECT_NE(std::find(sent.begin(), sent.end(), ID_PLAY_SEGMENT_BUTTON), sent.end());
    // The question about word sound belongs to the word kinds; a sentence item must not ask it.
    EXPECT_EQ(std::find(sent.begin(), sent.end(), WM_SOUND_HAS_WORD_SOUND), sent.end());
    int32_t first = 0;
    int32_t end = 0;
    doc.GetSegmentStartEnd(made.GetCurrentSegment(), first, end);
    // Offset 0 gives the first word of the segment, for example item 3 for segment 1.
    EXPECT_EQ(doc.GetCurrentItem().mItem, doc.GetWordFromSegmentAndOffset(made.GetCurrentSegment(), 0));
}

TEST_F(ExerciseTest, ContinueWhileTheSoundPlaysOnlyStopsIt)
{
    ListenSpeakExerciseWnd& made = Start(ListenSpeakExerciseWnd::kWordPronunciation);
    Continue();
    // Changed after the first item, so that only the second Continue meets a playing sound.
    sound->answers[WM_SOUND_IS_PLAYING] = 1;
    log.clear();

    Continue();

    // Nothing is drawn and the count stays at 1: the learner has to press Continue again for the
    // next item.
    EXPECT_EQ(Sequence(), (std::vector<UINT>{WM_SOUND_IS_PLAYING, ID_SOUND_STOP}));
    EXPECT_EQ(made.GetItemCount(), 1);
}

struct LimitCase {
    int limit;
    // How often Continue is sent. The first one already draws an item, so a limit of 10 is passed
    // only by the eleventh.
    int continues;
    bool ends;
};

class ItemLimit : public ExerciseTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ItemLimit, EndsAfterTheLimitBelowFiftyAndNeverFromFiftyOn)
{
    // Set before Start, so that the exercise is set up with this limit.
    record.mRepeatCount = GetParam().limit;
    ListenSpeakExerciseWnd& made = Start(ListenSpeakExerciseWnd::kWordPronunciation);
    for (int i = 0; i < GetParam().continues; ++i)
        Continue();

    EXPECT_EQ(Ended(), GetParam().ends);
    if (!GetParam().ends) {
        // Without an end there is no message, and each Continue has counted as one item.
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(made.GetItemCount(), GetParam().continues);
        return;
    }
    ASSERT_EQ(Boxes().size(), 1u);
    // The message names the limit; only the number is looked for, so the wording may vary with the
    // language.
    EXPECT_NE(Boxes()[0].find(std::to_string(GetParam().limit)), std::string::npos) << Boxes()[0];
    EXPECT_TRUE(made.IsIdle());
    // The Continue that ends the exercise is not counted: with a limit of 10 and eleven calls the
    // count stays at 10.
    EXPECT_EQ(made.GetItemCount(), GetParam().limit);
}

// The pair 10 and 11 tests both sides of the limit. With 100, even 130 items do not end the
// exercise.
INSTANTIATE_TEST_SUITE_P(Limits, ItemLimit,
                         ::testing::Values(LimitCase{10, 10, false}, LimitCase{10, 11, true}, LimitCase{20, 21, true},
                                           LimitCase{100, 130, false}));

// ---- Ranges ----

TEST_F(ExerciseTest, ASentenceKindOnTheCheckWordRangeRunsOnTheWholeTitle)
{
    record.mRangeMode = ListenSpeakExerciseWnd::kCheckWords;
    // A narrow range is set on purpose. Had the exercise left it alone, the first and last segment
    // below would both be 1 instead of 0 and 3.
    doc.SetSegmentRange(1, 1);
    ListenSpeakExerciseWnd& made = Start(ListenSpeakExerciseWnd::kSentencePronunciation);

    EXPECT_EQ(made.GetRangeMode(), ListenSpeakExerciseWnd::kEntireTitle);
    EXPECT_EQ(doc.GetRangeFirstSegment(), 0);
    EXPECT_EQ(doc.GetRangeLastSegment(), doc.GetLastSegment());
    EXPECT_FALSE(made.IsIdle());
}

TEST_F(ExerciseTest, AWordKindOnTheCheckWordRangeDrawsOnlyTheListsWords)
{
    WORDLIST list;
    list.InsertSorted(new int32_t(5));
    // The record carries an id instead of a pointer, and the exercise finds the list through it.
    record.mCheckWordList = platform::ObjectId(&list);
    record.mRangeMode = ListenSpeakExerciseWnd::kCheckWords;
    ListenSpeakExerciseWnd& made = Start(ListenSpeakExerciseWnd::kWordPronunciation);
    // The list has one word, so it must be drawn again each time: a used-up pool is filled anew
    // and does not end the exercise.
    for (int i = 0; i < 3; ++i) {
        Continue();
        EXPECT_EQ(doc.GetCurrentItem().mItem, 5);
    }
    EXPECT_FALSE(made.IsIdle());
    // The list is a local variable, so its id is withdrawn before the list goes out of scope.
    platform::ForgetObjectId(&list);
}

// The story bar's counter of an item: its segment and, for a word, the word's place in the segment.
struct CounterCase {
    int kind;
    int32_t item;  // the one word of the check-word list
    const char* counter;
};

class ItemCounter : public ExerciseTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(ItemCounter, ShowsTheSegmentAndThePlaceOfTheWordDrawn)
{
    const CounterCase c = GetParam();
    WORDLIST list;
    list.InsertSorted(new int32_t(c.item));
    record.mCheckWordList = platform::ObjectId(&list);
    record.mRangeMode = ListenSpeakExerciseWnd::kCheckWords;
    // Dictations read the range mode from these settings and the other kinds read it from the
    // record. Both are set so that one test body serves all the cases.
    DictationRangeSettings::Shared().rangeMode = ListenSpeakExerciseWnd::kCheckWords;
    ListenSpeakExerciseWnd& made = Start(c.kind);
    Continue();
    ASSERT_EQ(doc.GetCurrentItem().mItem, c.item);
    ASSERT_NE(made.GetStoryBar(), nullptr);
    EXPECT_EQ(made.GetStoryBar()->GetCounterText(), c.counter);
    platform::ForgetObjectId(&list);
}

// Both numbers start at 1, and only words count. Item 10 is "hola" in segment 3: "Anna" is the
// first word, the colon and the space are passed over, so the counter shows "4 - 2".
INSTANTIATE_TEST_SUITE_P(Words, ItemCounter,
                         ::testing::Values(CounterCase{ListenSpeakExerciseWnd::kWordPronunciation, 0, "1 - 1"},
                                           CounterCase{ListenSpeakExerciseWnd::kWordPronunciation, 2, "1 - 2"},
                                           CounterCase{ListenSpeakExerciseWnd::kWordPronunciation, 5, "2 - 2"},
                                           CounterCase{ListenSpeakExerciseWnd::kWordPronunciation, 10, "4 - 2"},
                                           CounterCase{ListenSpeakExerciseWnd::kWordDictation, 10, "4 - 2"}));

// A sentence counts from its first word.
TEST_F(ExerciseTest, ASentenceItemCountsItsSegmentFromItsFirstWord)
{
    ListenSpeakExerciseWnd& made = Start(ListenSpeakExerciseWnd::kSentencePronunciation);
    Continue();
    ASSERT_NE(made.GetStoryBar(), nullptr);
    // GetCurrentSegment counts from 0 and the bar from 1, hence the added one.
    EXPECT_EQ(made.GetStoryBar()->GetCounterText(), std::to_string(made.GetCurrentSegment() + 1) + " - 1");
}

TEST_F(ExerciseTest, DictationsTakeTheirRangeModeFromTheDictationSettings)
{
    // The record asks for the whole title here, so that a dictation reading its range mode from
    // the record would fail the test.
    record.mRangeMode = ListenSpeakExerciseWnd::kEntireTitle;
    record.mFirstSegment = 2;
    record.mLastSegment = 2;
    DictationRangeSettings::Shared().rangeMode = ListenSpeakExerciseWnd::kFromTo;
    ListenSpeakExerciseWnd& made = Start(ListenSpeakExerciseWnd::kWordDictation);
    EXPECT_EQ(made.GetRangeMode(), ListenSpeakExerciseWnd::kFromTo);
    // The segments in the record count from 1 and those of the document from 0, so 2 becomes 1.
    // That segment holds the words 3 and 5; item 4 between them is a space and is not drawn.
    EXPECT_EQ(doc.GetRangeFirstSegment(), 1);
    EXPECT_EQ(doc.GetRangeLastSegment(), 1);
    Continue();
    EXPECT_TRUE(doc.GetCurrentItem().mItem == 3 || doc.GetCurrentItem().mItem == 5);
}

// ---- Failures ----

TEST_F(ExerciseTest, AnEmptyRangeAtSetUpShowsTheMessageAndEnds)
{
    // Set before Start, so the pool finds no word with sound and is empty from the beginning.
    sound->answers[WM_SOUND_HAS_WORD_SOUND] = 0;
    ListenSpeakExerciseWnd& made = Start(ListenSpeakExerciseWnd::kWordPronunciation);
    platform::PumpMessages();

    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(made.IsIdle());
}

TEST_F(ExerciseTest, APoolFillThatThrowsAtSetUpCountsAsAnEmptyPool)
{
    // The window is made while the title is open, so that only filling the pool meets the closed
    // document.
    Make();
    doc.Close();  // every read of the document now throws
    window->SetupExercise(ListenSpeakExerciseWnd::kSentencePronunciation, true);
    platform::PumpMessages();

    ASSERT_EQ(Boxes().size(), 1u);
    // The exception does not reach the caller; the learner gets the same kind of message as for an
    // empty range.
    EXPECT_EQ(Boxes()[0], listenspeaktest::StringOf(35523));
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(window->IsIdle());
}

TEST_F(ExerciseTest, FailedPicksDuringAnExerciseEndItAfterTenWithoutAMessage)
{
    Start(ListenSpeakExerciseWnd::kWordPronunciation);
    // One item has to succeed first: an exercise that fails while running ends silently, whereas
    // one that fails at set-up shows a message.
    Continue();
    doc.Close();  // the picks and the pool rebuilds now throw
    log.clear();

    Continue();

    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Ended());
    const std::vector<UINT> sent = Sequence();
    // A pick begins by stopping all sound, so the number of these messages is the number of picks
    // tried.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), WM_SOUNDWINDOW_STOP_ALL), 10);
}

TEST_F(ExerciseTest, WordsWithoutSoundAreDrawnFiftyOneTimesPerPick)
{
    ListenSpeakExerciseWnd& made = Start(ListenSpeakExerciseWnd::kWordPronunciation);
    // Switched off after Start, so that the pool is already filled with words that then turn out
    // to have no sound.
    sound->answers[WM_SOUND_HAS_WORD_SOUND] = 0;
    log.clear();
    Continue();
    // The first pick asks about 51 draws; the rebuilt pools find no word with sound, so the nine
    // further picks fail at once and the exercise ends without a message.
    const std::vector<UINT> sent = Sequence();
    const auto firstPick = std::find(sent.begin(), sent.end(), WM_SOUNDWINDOW_STOP_ALL);
    ASSERT_NE(firstPick, sent.end());
    // The range covers exactly the 51 entries after the first stop message, so each of them must
    // be a question about sound, with nothing in between.
    EXPECT_EQ(std::count(firstPick + 1, firstPick + 52, WM_SOUND_HAS_WORD_SOUND), 51);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), WM_SOUNDWINDOW_STOP_ALL), 10);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(made.IsIdle());
}

// ---- Recording, timers and the end ----

TEST_F(ExerciseTest, AScoredTakeMakesPlayYourVoiceAvailable)
{
    ListenSpeakExerciseWnd& made = Start(ListenSpeakExerciseWnd::kWordPronunciation);
    Continue();
    // Before a take there is nothing to play back, so the button is unavailable.
    EXPECT_EQ(made.GetButton(ListenSpeakExerciseWnd::kPlayVoice)->GetState(), 4);
    log.clear();

    made.SendMessage(WM_COMMAND, ID_TAKE_SCORED, 0);
    // The notice of the score and the news that a recording exists come separately. Both are given
    // here before the buttons are looked at.
    made.SetRecordingAvailable(true);

    EXPECT_EQ(made.GetButton(ListenSpeakExerciseWnd::kPlayVoice)->GetState(), 0);
    EXPECT_EQ(made.GetButton(ListenSpeakExerciseWnd::kRecord)->GetState(), 0);
    // The exact comparison shows that the graph is only told to show its mode and that the sound
    // window gets none of its watched messages.
    EXPECT_EQ(Sequence(), (std::vector<UINT>{WM_GRAPH_SHOW_MODE}));
    // The next item takes it away again.
    Continue();
    EXPECT_FALSE(made.IsRecordingAvailable());
    EXPECT_EQ(made.GetButton(ListenSpeakExerciseWnd::kPlayVoice)->GetState(), 4);
}

TEST_F(ExerciseTest, TheFirstItemStartsHalfASecondAfterTheIntroduction)
{
    ListenSpeakExerciseWnd& made = Start(ListenSpeakExerciseWnd::kWordPronunciation);
    // Called with false, the popup does not start the timer: a full second passes without an item.
    made.ShowIntroPopup(false);
    platform::AdvanceTime(1000);
    EXPECT_EQ(made.GetItemCount(), 0);

    // Set the popup's show-again key off so that the automatic call shows nothing.
    WriteShowPopupFlag("PopupWordPronunciation", false);
    made.ShowIntroPopup(true);
    platform::AdvanceTime(499);
    EXPECT_EQ(made.GetItemCount(), 0);
    // The timer is due at 500 ms, so the step from 499 to 500 draws the item. The further second
    // shows that it fires only once.
    platform::AdvanceTime(1);
    EXPECT_EQ(made.GetItemCount(), 1);
    platform::AdvanceTime(1000);
    EXPECT_EQ(made.GetItemCount(), 1);
}

TEST_F(ExerciseTest, TheEndOfSoundRestoresTheButtonsAndTheCursor)
{
    ListenSpeakExerciseWnd& made = Start(ListenSpeakExerciseWnd::kWordPronunciation);
    Continue();
    // Unlike ID_SOUND_STOPPED, this command also releases the pressed button. Play-your-voice
    // stays unavailable, since nothing was recorded.
    made.SendMessage(WM_COMMAND, ID_LESSON_STOP_ACTIVITY, 0);
    EXPECT_EQ(made.GetButton(ListenSpeakExerciseWnd::kPlayNativeWord)->GetState(), 0);
    EXPECT_EQ(made.GetButton(ListenSpeakExerciseWnd::kContinue)->GetState(), 0);
    EXPECT_EQ(made.GetButton(ListenSpeakExerciseWnd::kPlayVoice)->GetState(), 4);
    // ShowCursor returns the new display count, so hiding and showing once reads it without
    // changing it. With a count of 5, before is 4.
    const int before = ::ShowCursor(FALSE);
    ::ShowCursor(TRUE);
    platform::AdvanceTime(100);
    // The timer has shown the cursor once more, to 6 in the example, so hiding it returns 5, which
    // is before + 1. This call also brings the count back to where it was.
    EXPECT_EQ(::ShowCursor(FALSE), before + 1);
}

TEST_F(ExerciseTest, ExitStopsTheSoundAndSendsTheScreenBackToItsChooser)
{
    ListenSpeakExerciseWnd& made = Start(ListenSpeakExerciseWnd::kWordPronunciation);
    Continue();
    log.clear();
    made.SendMessage(WM_COMMAND, ID_EXERCISE_EXIT, 0);
    platform::PumpMessages();
    // Leaving sends one stop to the sound window and no request for another item.
    EXPECT_EQ(Sequence(), (std::vector<UINT>{ID_SOUND_STOP}));
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(made.IsIdle());
    UnicodeString shown;
    made.GetElementText()->GetText(shown);
    EXPECT_TRUE(shown.IsEmpty());
}

TEST_F(ExerciseTest, DestructionGivesTheBorrowedWindowsBack)
{
    Start(ListenSpeakExerciseWnd::kWordDictation);  // the sound window lives
                                                    // inside in dictation
    Continue();
    // Makes sure that the sound window really is inside the exercise window; otherwise the checks
    // after the reset would prove nothing.
    ASSERT_EQ(::GetParent(sound->m_hWnd), window->m_hWnd);
    log.clear();

    window.reset();

    // Destroying a window destroys its children too, so borrowed windows survive only if they are
    // moved out first.
    EXPECT_TRUE(::IsWindow(sound->m_hWnd));
    EXPECT_TRUE(::IsWindow(meter->m_hWnd));
    // The sound window goes to the screen, not to the main window it was created in.
    EXPECT_EQ(::GetParent(sound->m_hWnd), screen->m_hWnd);
    ASSERT_FALSE(log.empty());
    // Giving back the graph and the meter comes first among the logged messages.
    EXPECT_EQ(log[0].message, WM_SOUNDWINDOW_ADOPT_CHILDREN);
    EXPECT_EQ(log[0].wParam, 1u);
}

}  // namespace

namespace {

// Reads the window's own style bit, so a hidden parent does not change the answer. A missing
// control counts as not shown.
bool Shown(const CWnd* window) { return window && (window->GetStyle() & WS_VISIBLE) != 0; }

TEST_F(ExerciseTest, LayoutsShowTheControlsOfTheirKind)
{
    ListenSpeakExerciseWnd& made = Start(ListenSpeakExerciseWnd::kWordPronunciation);
    Continue();
    EXPECT_TRUE(Shown(made.GetElementText()));
    EXPECT_FALSE(Shown(made.GetTitleLine()));
    EXPECT_FALSE(Shown(made.GetAnswerBox()));
    EXPECT_TRUE(Shown(made.GetButton(ListenSpeakExerciseWnd::kRecord)));
    EXPECT_TRUE(Shown(made.GetButton(ListenSpeakExerciseWnd::kContinue)));
    EXPECT_FALSE(Shown(made.GetButton(ListenSpeakExerciseWnd::kSlowSound)));
    EXPECT_FALSE(Shown(made.GetButton(ListenSpeakExerciseWnd::kPlayNativeWord)));
    EXPECT_FALSE(Shown(made.GetButton(ListenSpeakExerciseWnd::kCheck)));
    // The meter is shown without the sound window, which is possible because it is borrowed out of
    // it. In a dictation it is the other way round: the sound window is shown and the meter
    // hidden.
    EXPECT_TRUE(Shown(meter));
    EXPECT_FALSE(Shown(sound));

    // The first exercise is left before the next kind starts. Start then uses the same window
    // again, so made stays valid for the checks below.
    made.SendMessage(WM_COMMAND, ID_EXERCISE_EXIT, 0);
    Start(ListenSpeakExerciseWnd::kWordDictation);
    Continue();
    EXPECT_FALSE(Shown(made.GetElementText()));
    EXPECT_TRUE(Shown(made.GetTitleLine()));
    EXPECT_TRUE(Shown(made.GetAnswerBox()));
    EXPECT_FALSE(Shown(made.GetButton(ListenSpeakExerciseWnd::kRecord)));
    EXPECT_TRUE(Shown(made.GetButton(ListenSpeakExerciseWnd::kSlowSound)));
    EXPECT_TRUE(Shown(made.GetButton(ListenSpeakExerciseWnd::kPlayNativeWord)));
    // A word dictation offers the word only; the button for the whole sentence stays hidden.
    EXPECT_FALSE(Shown(made.GetButton(ListenSpeakExerciseWnd::kPlayNativeSentence)));
    EXPECT_TRUE(Shown(made.GetButton(ListenSpeakExerciseWnd::kCheck)));
    EXPECT_FALSE(Shown(meter));
    EXPECT_TRUE(Shown(sound));
    EXPECT_EQ(::GetParent(sound->m_hWnd), made.m_hWnd);
}

}  // namespace
