// Every screen of the demo title at the sizes learners' windows have: no two visible sibling
// controls overlap, none reaches outside its parent, none that shows is 0 pixels wide or high, and
// no text shows only in part.
#include "tests/journeys/support/Learner.h"
#include "tests/journeys/support/ProgramRun.h"
#include "tests/journeys/support/ScreenParts.h"

#include "QVData/QVDoc.h"
#include "activities/screens/ListenSpeakExerciseWnd.h"
#include "platform/controls/Button.h"
#include "platform/controls/Static.h"
#include "platform/font/LogFont.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/window/Paint.h"
#include "platform/window/Wnd.h"
#include "screens/GramCheckNotesCtl.h"
#include "screens/HelpWndToggle.h"
#include "screens/KestrelView.h"
#include "screens/ActivityBtnWnd.h"
#include "shell/FrameServices.h"
#include "shell/LessonPanels.h"
#include "shell/TabWindow.h"
#include "shell/resource.h"
#include "ui/UnicodeStatic.h"

#include <QString>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using journey::Learner;
using journey::ProgramFolder;
using journey::RunOptions;
using journey::RunResult;

// Windows the screens place so on purpose: the check-words window's button panel reaches 2 pixels
// past its right edge (the window clips them); the phrase label is 27 pixels high while the phrase
// pane starts below the label's 20-pixel strip; the theater's plain bar, which has no background,
// lies over the video area.
bool PlacedByDesign(const CWnd& window)
{
    return dynamic_cast<const GramCheckNotesCtl*>(&window) || dynamic_cast<const PhraseMeaningLabel*>(&window) ||
           &window == CKestrelView::SharedPlainBar();
}

struct Size {
    int width;
    int height;
};

// The sizes learners' windows have.
constexpr Size kWindowSizes[] = {{800, 600}, {1280, 1024}, {1920, 1080}};

// One start serves every size: the window is sized as a learner sizes it, then every tab is visited.
TEST(LayoutJourney, EveryScreenOfTheDemoLaysOutItsControlsApartAtEachSize)
{
    ProgramFolder folder;
    const RunResult run = journey::RunProgram(folder, RunOptions::CommandLine({"FE01DEMO.QV6"}), [](Learner& learner) {
        for (const Size& size : kWindowSizes) {
            learner.SetClientSize(size.width, size.height);
            const std::vector<std::string> tabs = journey::TabNames();
            ASSERT_GE(tabs.size(), 3u);
            for (const std::string& name : tabs) {
                CWnd* tab = journey::Tab(name);
                ASSERT_NE(tab, nullptr) << name;
                const int before = learner.Screen();
                // The tab of the screen that shows changes nothing; a tab whose screen the title
                // lacks answers with a box and leaves the screen as it is.
                const auto* oneTab = dynamic_cast<const OneTab*>(tab);
                const bool showing = oneTab && oneTab->IsSelected();
                const size_t boxes = learner.Boxes().size();
                learner.Click(*tab);
                if (!showing)
                    learner.WaitUntil([&] { return learner.Screen() != before || learner.Boxes().size() > boxes; },
                                      5000);
                learner.Pause(300);
                CWnd* screen = learner.ScreenWindow();
                ASSERT_NE(screen, nullptr) << name;
                Learner::Tell("screen", name + " " + std::to_string(learner.Screen()));
                for (const std::string& fault : learner.LayoutFaults(*screen, PlacedByDesign))
                    ADD_FAILURE() << name << " at " << size.width << "x" << size.height << ": " << fault;
            }
        }
    });
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.journeyRan) << run.output;
}

// A window that draws its caption in the rectangle it is given, as the program's own buttons and
// labels draw theirs.
class CaptionWindow : public CWnd {
public:
    explicit CaptionWindow(RECT room) : mRoom(room) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_PAINT)
            return CWnd::WindowProc(message, wParam, lParam);
        CPaintDC dc(this);
        RECT room = mRoom;
        dc.DrawText(GetWindowTextString(), &room, DT_SINGLELINE | DT_VCENTER);
        return 0;
    }

private:
    RECT mRoom;
};

// The check finds text that shows only in part, drawn by the program or by a standard control,
// and passes the same texts given room enough.
TEST(LayoutCheck, FindsTextThatShowsOnlyInPart)
{
    ProgramFolder folder;
    const RunResult run = journey::RunProgram(folder, RunOptions::CommandLine({"FE01DEMO.QV6"}), [](Learner& learner) {
        CWnd* screen = learner.ScreenWindow();
        ASSERT_NE(screen, nullptr);
        const std::string text = "A caption far too long for its room";
        LOGFONT face{};
        face.lfHeight = -13;
        SetLogFontFace(face, "Arial");
        CFont font;
        font.CreateFontIndirect(&face);
        struct Case {
            const char* what;
            std::function<std::unique_ptr<CWnd>(const RECT&)> make;
        };
        const Case cases[] = {
            {"drawn caption",
             [&](const RECT& place) {
                 auto window = std::make_unique<CaptionWindow>(RECT{2, 2, place.right - place.left - 2, 18});
                 window->Create(nullptr, text.c_str(), WS_CHILD | WS_VISIBLE, place, screen, 7001);
                 return std::unique_ptr<CWnd>(std::move(window));
             }},
            {"wrapped static",
             [&](const RECT& place) {
                 auto window = std::make_unique<CStatic>();
                 window->Create(text.c_str(), WS_VISIBLE, place, screen, 7002);
                 window->SetFont(&font);
                 return std::unique_ptr<CWnd>(std::move(window));
             }},
            {"push button",
             [&](const RECT& place) {
                 auto window = std::make_unique<CButton>();
                 window->Create(text.c_str(), WS_VISIBLE | BS_PUSHBUTTON, place, screen, 7003);
                 window->SetFont(&font);
                 return std::unique_ptr<CWnd>(std::move(window));
             }},
        };
        for (const Case& c : cases) {
            for (const bool roomy : {false, true}) {
                // Too narrow: 60 by 20 pixels; roomy: the whole width of the screen and 200 high.
                const RECT place = roomy ? RECT{0, 0, 760, 200} : RECT{0, 0, 60, 20};
                std::unique_ptr<CWnd> window = c.make(place);
                ASSERT_TRUE(window->GetSafeHwnd()) << c.what;
                learner.Pause(50);
                const std::vector<std::string> faults = learner.TextFaults(*window);
                if (roomy)
                    EXPECT_TRUE(faults.empty()) << c.what << ": " << testing::PrintToString(faults);
                else
                    EXPECT_FALSE(faults.empty()) << c.what << " cut at 60x20 was not found";
                window->DestroyWindow();
            }
        }
    });
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.journeyRan) << run.output;
}

// The text of the word the title makes current.
std::string Utf8(const UnicodeString& text)
{
    return QString::fromStdU16String(std::u16string(text.GetData(), text.GetLength())).toStdString();
}

std::string CurrentWordText(Learner& learner)
{
    QVDoc* document = learner.Program().Panels().GetTitleDocument();
    if (!document)
        return {};
    UnicodeString word;
    document->GetRecordText(document->GetCurrentItem(), word);
    return Utf8(word);
}

// The text of the segment of the title's current word.
std::string CurrentSegmentText(Learner& learner)
{
    QVDoc* document = learner.Program().Panels().GetTitleDocument();
    if (!document)
        return {};
    document->CheckCurrentItem();
    UnicodeString segment;
    document->GetSegmentText(document->GetCurrentItem().GetSegment(), segment);
    return Utf8(segment);
}

class ScreensBeyondTheTabs : public testing::TestWithParam<Size> {};

// The screens a learner reaches through menus, commands and the exercises rather than the tab bar:
// the text, zoom, conversation and recording screens, and each listen-and-speak exercise under way
// (word pronunciation showing the word it drew, sentence pronunciation the sentence).
TEST_P(ScreensBeyondTheTabs, LayOutTheirControlsApart)
{
    ProgramFolder folder;
    // No hint of the day over the screens.
    folder.SetIni("Hints", "ShowHint", "0");
    const Size size = GetParam();
    const RunResult run =
        journey::RunProgram(folder, RunOptions::CommandLine({"FE01DEMO.QV6"}), [size](Learner& learner) {
            ASSERT_TRUE(learner.WaitForTitleOpened());
            learner.SetClientSize(size.width, size.height);
            const std::string at = " at " + std::to_string(size.width) + "x" + std::to_string(size.height);
            // What the learner sees once the screen has settled.
            auto check = [&](const std::string& name) {
                CWnd* screen = learner.ScreenWindow();
                ASSERT_NE(screen, nullptr) << name;
                std::vector<std::string> faults;
                learner.WaitUntil(
                    [&] {
                        faults = learner.LayoutFaults(*screen, PlacedByDesign);
                        return faults.empty();
                    },
                    3000);
                for (const std::string& fault : faults)
                    ADD_FAILURE() << name << at << ": " << fault;
            };
            for (const int view : {VIEW_TEXT, VIEW_ZOOM, VIEW_CONVERSATION, VIEW_LISTEN_SPEAK}) {
                learner.Frame().SwitchView(view);
                EXPECT_TRUE(learner.WaitUntil([&] { return learner.Screen() == view; }, 5000))
                    << "view " << view << " did not show; the screen is " << learner.Screen();
                learner.Pause(300);
                check("view " + std::to_string(view));
                // The program folder has no conversation module: the screen says so and keeps the
                // tab bar, the way to another screen.
                if (view == VIEW_CONVERSATION) {
                    EXPECT_NE(journey::Tab("Reading"), nullptr) << "no tab bar on the conversation screen" << at;
                }
                if (view == VIEW_LISTEN_SPEAK) {
                    // The tab bar is hidden here: the strip it leaves is painted as the gradient's top.
                    CWnd* screen = learner.ScreenWindow();
                    const platform::gdi::PixelBuffer* pixels =
                        screen ? platform::WindowPixels(screen->m_hWnd) : nullptr;
                    ASSERT_NE(pixels, nullptr);
                    ASSERT_GT(pixels->Height(), 40);
                    // Left of the recording screen's meter and story.
                    const int x = 2;
                    // Near the gradient's top colours differ by a few steps at most.
                    const uint32_t strip = pixels->At(x, 2);
                    const uint32_t below = pixels->At(x, 40);
                    for (const int shift : {0, 8, 16})
                        EXPECT_LE(std::abs(int((strip >> shift) & 0xFF) - int((below >> shift) & 0xFF)), 16)
                            << "an unpainted strip at the top of the screen" << at;
                }
                learner.Frame().SwitchView(VIEW_READING);
                learner.WaitUntil([&] { return learner.Screen() == VIEW_READING; }, 5000);
            }

            // The pronunciation exercises started on the chooser, the dictations as the activities
            // screen starts them.
            const struct {
                const char* name;
                int choice;   // the chooser's button; 0 for a dictation
                int command;  // the dictation's command
            } exercises[] = {
                {"word pronunciation", 1, 0},
                {"sentence pronunciation", 2, 0},
                {"word dictation", 0, ID_EXERCISE_DICTATION_WORDS},
                {"sentence dictation", 0, ID_EXERCISE_DICTATION_SENTENCES},
            };
            for (const auto& exercise : exercises) {
                if (exercise.choice > 0) {
                    journey::StartExerciseFromTheChooser(learner, exercise.choice);
                    ASSERT_FALSE(testing::Test::HasFatalFailure()) << exercise.name;
                } else {
                    learner.Frame().StartListenSpeakExercise(exercise.command, 1, 50, 0, 100);
                }
                ASSERT_TRUE(learner.WaitUntil([&] { return learner.Screen() == VIEW_EXERCISES; })) << exercise.name;
                auto* window = dynamic_cast<ListenSpeakExerciseWnd*>(learner.WaitFor({"CQVWnd", -1, "ListSpk"}));
                ASSERT_NE(window, nullptr) << exercise.name;
                // The first item drawn: its text shown (and asked for, in a dictation).
                learner.WaitUntil(
                    [&] {
                        return window->GetEnterAction() == 1 ||
                               (window->GetElementText() && !Learner::Text(*window->GetElementText()).empty());
                    },
                    10000);
                learner.Pause(300);
                check(exercise.name);
                if (exercise.choice == 1) {
                    // The word shown to say is the word drawn: the one the title makes current and
                    // the learner hears.
                    ASSERT_NE(window->GetElementText(), nullptr);
                    EXPECT_EQ(Learner::Text(*window->GetElementText()), CurrentWordText(learner))
                        << "the word shown is not the word heard" << at;
                }
                if (exercise.choice == 2) {
                    // The sentence shown to say is the whole segment drawn, whose first word the
                    // title makes current.
                    ASSERT_NE(window->GetElementText(), nullptr);
                    const std::string shown = Learner::Text(*window->GetElementText());
                    EXPECT_EQ(shown, CurrentSegmentText(learner)) << "the sentence shown is not the one heard" << at;
                    EXPECT_NE(shown, CurrentWordText(learner)) << "a word shown for a sentence" << at;
                }
                learner.Frame().SwitchView(VIEW_READING);
                learner.WaitUntil([&] { return learner.Screen() == VIEW_READING; }, 5000);
            }
        });
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.journeyRan) << run.output;
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ScreensBeyondTheTabs, testing::Values(Size{800, 600}, Size{1280, 1024}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
