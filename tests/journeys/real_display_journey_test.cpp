// The program on a learner's real desktop: an X display with a window manager (and, where a learner
// may have none, without one), the mouse's clicks and wheel sent through the X server. What the
// learner sees is read from the server: every window the program opens over its main window (the
// hint of the day, the screens' introductions, a message box, a list dialog, the on-screen
// keyboard, the second start's box) stands above it, uncovered, and takes a click at once; the
// main window shows what its windows paint afresh, never a grey screen, on the first start, the
// recording screen, under the theater's introduction and after the theater's movie and its
// next-segment button, then the reading screen; and the wheel scrolls the title list, the title's
// description, a dialog's lists, the story and the note editor.
#include "tests/journeys/support/Learner.h"
#include "tests/journeys/support/ProgramRun.h"
#include "tests/journeys/support/RealDisplay.h"
#include "tests/journeys/support/ScreenParts.h"

#include "activities/AnswerEdit.h"
#include "activities/screens/ListenSpeakExerciseWnd.h"
#include "messages/VideoMessages.h"
#include "platform/controls/ControlMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/ScrollBar.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/Wnd.h"
#include "platform/window/qt/WidgetBridge.h"
#include "screens/CheckWordsWindow.h"
#include "screens/GramCheckNotesCtl.h"
#include "screens/BitmapTabWnd.h"
#include "screens/IntroPopupDlg.h"
#include "screens/KestrelView.h"
#include "screens/TitleSelViewV2.h"
#include "screens/TitleSelWnd.h"
#include "screens/VideoCtl.h"
#include "shell/FrameServices.h"
#include "shell/dialogs/HintsDlg.h"
#include "shell/dialogs/TitleFolderBrowserDlg.h"
#include "shell/resource.h"
#include "ui/TextInputServices.h"
#include "ui/UnicodeEdit.h"
#include "ui/UnicodeListBox.h"
#include "ui/UnicodeStatic.h"
#include "ui/story/StoryWindow.h"
#include "foundation/UnicodeString.h"
#include "ui/keyboard/KeyboardPicture.h"
#include "ui/keyboard/KeyMapPS.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

using journey::Learner;
using journey::ProgramFolder;
using journey::RealDisplay;
using journey::RunOptions;
using journey::XScreen;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

const char* ManagerName(RealDisplay::Manager manager)
{
    return manager == RealDisplay::Manager::kOpenbox ? "WithAWindowManager" : "WithoutAWindowManager";
}

QWidget& WidgetOf(const CWnd& window)
{
    QWidget* widget = platform::WidgetOf(&window);
    if (!widget)
        throw std::runtime_error(journey::Describe(window) + " has no window on the display");
    return *widget;
}

// The screen point at the centre of a window's client area (or at a client point of it).
QPoint ScreenPoint(const CWnd& window, std::optional<POINT> clientPoint = std::nullopt)
{
    POINT point = clientPoint.value_or(POINT{});
    if (!clientPoint) {
        RECT client;
        window.GetClientRect(&client);
        point = POINT{client.right / 2, client.bottom / 2};
    }
    window.ClientToScreen(&point);
    return QPoint(point.x, point.y);
}

// An owned window as the learner sees it: shown above its owner, with nothing over it.
void ExpectAboveAndUncovered(const XScreen& screen, const QWidget& window, const CWnd& owner, const std::string& what)
{
    EXPECT_TRUE(screen.Above(window, WidgetOf(owner))) << what << " lies under the main window";
    for (const std::string& cover : screen.Covering(window))
        ADD_FAILURE() << what << " is covered by " << cover;
}

void ExpectAboveAndUncovered(const XScreen& screen, const CWnd& owned, const CWnd& owner, const std::string& what)
{
    ExpectAboveAndUncovered(screen, WidgetOf(owned), owner, what);
}

// What the display shows of the main window is what its windows paint afresh: no grey screen, no
// part left unpainted. The movie (which a paint takes back to its segment's first frame), the
// caret and the program's other top-level windows over the main window are left out.
void ExpectTheDisplayShowsAFreshPaint(Learner& learner, const XScreen& screen, const std::string& at,
                                      const CWnd* moving = nullptr)
{
    QWidget& window = WidgetOf(learner.Program().Window());
    // The window mapped and exposed on the display (a window manager maps it in its own time), and
    // the paints that follow done.
    EXPECT_TRUE(learner.WaitUntil([&] {
        const std::vector<uint32_t> shown = screen.Stacking();
        return window.windowHandle() && window.windowHandle()->isExposed() &&
               std::find(shown.begin(), shown.end(), screen.TopOf(window)) != shown.end();
    })) << "the main window did not show on the display";
    learner.Pause(500);
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    const QRect area(origin, window.size());
    std::vector<QRect> leftOut;
    if (moving) {
        const RECT place = Learner::Place(*moving);
        leftOut.emplace_back(place.left - origin.x(), place.top - origin.y(), place.right - place.left,
                             place.bottom - place.top);
    }
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != &window && other->isVisible())
            leftOut.emplace_back(other->frameGeometry().translated(-origin));
    for (QWidget* child : window.findChildren<QWidget*>())
        if (child->testAttribute(Qt::WA_TransparentForMouseEvents) && child->isVisible())
            leftOut.emplace_back(QRect(child->mapTo(&window, QPoint(0, 0)), child->size()));
    QImage seen = screen.Grab(area);
    ASSERT_FALSE(seen.isNull()) << "the display could not be read";
    journey::PaintAfresh(learner.Program().Window());
    QImage fresh = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (QImage* picture : {&seen, &fresh}) {
        QPainter painter(picture);
        for (const QRect& rect : leftOut)
            painter.fillRect(rect, Qt::black);
    }
    const QRect box = journey::Differences(seen, fresh);
    if (!box.isEmpty()) {
        const std::string stem = std::string(::testing::TempDir()) + "/real-display-" + std::to_string(::getpid());
        seen.save(QString::fromStdString(stem + "-seen.png"));
        fresh.save(QString::fromStdString(stem + "-fresh.png"));
    }
    EXPECT_TRUE(box.isEmpty()) << "the display does not show what the main window paints" << at << ": " << box.x()
                               << "," << box.y() << " " << box.width() << "x" << box.height();
}

// The program started on a display of its own; the journey skipped with the reason where the
// display cannot start.
#define START_DISPLAY(display, manager, options)                                   \
    RealDisplay display(kScreenWidth, kScreenHeight, manager);                     \
    if (!display.Failure().empty())                                                \
        GTEST_SKIP() << "no real display for this journey: " << display.Failure(); \
    display.Apply(options)

class RealDisplayJourney : public testing::TestWithParam<RealDisplay::Manager> {};

// ---- The first start and the hint of the day ----

// The hint of the day opens over the title the learner opened from the title selection: above the
// main window, uncovered, and its buttons take the learner's clicks at once (the next hint, then OK).
TEST_P(RealDisplayJourney, TheHintOfTheDayStandsAboveTheMainWindowAndTakesClicks)
{
    ProgramFolder folder;
    folder.SetIni("Hints", "ShowHint", "1");
    RunOptions options;
    START_DISPLAY(display, GetParam(), options);
    const journey::RunResult run = journey::RunProgram(folder, options, [](Learner& learner) {
        XScreen screen;
        ASSERT_TRUE(screen.Connected());
        // The title list as the window manager's placing of the window left it.
        learner.WaitUntil([&] {
            for (CWnd* line : learner.FindAll({"UnicodeStatic"}, learner.ScreenWindow()))
                if (Learner::Text(*line).find("At the Market") != std::string::npos)
                    return true;
            return false;
        });
        ASSERT_TRUE(journey::OpenFromTitleSelection(learner, "At the Market"));
        CWnd* hint = learner.WaitFor({"HintsDlg"});
        ASSERT_NE(hint, nullptr) << "no hint of the day";
        CWnd& frame = learner.Program().Window();
        learner.Pause(500);
        ExpectAboveAndUncovered(screen, *hint, frame, "the hint of the day");
        // A window manager keeps it there by the window it is transient for: the main window.
        EXPECT_EQ(screen.TransientFor(WidgetOf(*hint)), static_cast<uint32_t>(WidgetOf(frame).winId()));
        // The main window brought to the front, as the program brings it when the learner comes
        // back to it: the hint it owns stays above it.
        frame.SetForegroundWindow();
        learner.Pause(300);
        ExpectAboveAndUncovered(screen, *hint, frame, "the hint of the day after the main window came to the front");

        // The next hint, clicked.
        auto* text = static_cast<HintsDlg*>(hint)->GetDisplay();
        ASSERT_NE(text, nullptr);
        const std::string first = Learner::Text(*text);
        CWnd* next = hint->GetDlgItem(1260);
        ASSERT_NE(next, nullptr);
        screen.Click(ScreenPoint(*next));
        EXPECT_TRUE(learner.WaitUntil([&] { return Learner::Text(*text) != first; }, 5000))
            << "the click on the next-hint button did not reach it";

        // OK closes the hint; the title selection shows as it paints.
        CWnd* ok = hint->GetDlgItem(IDOK);
        ASSERT_NE(ok, nullptr);
        screen.Click(ScreenPoint(*ok));
        EXPECT_TRUE(learner.WaitUntil([&] { return learner.Find({"HintsDlg"}) == nullptr; }, 5000))
            << "the click on OK did not reach the hint";
        ExpectTheDisplayShowsAFreshPaint(learner, screen, " after the hint closed",
                                         CWnd::FromHandle(learner.Frame().GetVideoControl()));
    });
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

// ---- A message box ----

// A message box the main window shows stands above it, also once the main window is brought to
// the front, and its OK button takes the learner's click.
TEST_P(RealDisplayJourney, AMessageBoxStandsAboveTheMainWindowAndTakesAClick)
{
    ProgramFolder folder;
    folder.SetIni("Hints", "ShowHint", "0");
    RunOptions options;
    START_DISPLAY(display, GetParam(), options);
    const journey::RunResult run = journey::RunProgram(folder, options, [](Learner& learner) {
        XScreen screen;
        ASSERT_TRUE(screen.Connected());
        CWnd& frame = learner.Program().Window();
        platform::MessageBoxScript::Stop();
        bool boxClosedByClick = false;
        QTimer::singleShot(0, [&] {
            QMessageBox* box = nullptr;
            learner.WaitUntil([&] {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* b = qobject_cast<QMessageBox*>(widget); b && b->isVisible())
                        box = b;
                return box != nullptr;
            });
            if (!box) {
                ADD_FAILURE() << "no message box showed";
                return;
            }
            learner.Pause(300);
            ExpectAboveAndUncovered(screen, *box, frame, "the message box");
            frame.SetForegroundWindow();
            learner.Pause(300);
            ExpectAboveAndUncovered(screen, *box, frame, "the message box after the main window came to the front");
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            screen.Click(ok->mapToGlobal(ok->rect().center()));
            boxClosedByClick = learner.WaitUntil([&] { return !box->isVisible(); }, 5000);
            if (!boxClosedByClick)
                box->done(QMessageBox::Ok);
        });
        EXPECT_EQ(::MessageBox(frame.m_hWnd, "A box of the main window.", "Meridian Tongues", MB_OK), IDOK);
        EXPECT_TRUE(boxClosedByClick) << "the click on OK did not reach the box";
        platform::MessageBoxScript::Start();
    });
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

// ---- The screens' introductions ----

// The program's shown top-level window of a kind; null when none shows.
template <typename Window>
Window* Shown()
{
    for (HWND handle : platform::TopLevelWindows())
        if (auto* window = dynamic_cast<Window*>(CWnd::FromHandle(handle)); window && window->IsWindowVisible())
            return window;
    return nullptr;
}

// Whether a window shows on the display (a window manager maps it in its own time).
bool OnTheDisplay(const CWnd& window)
{
    const QWidget* widget = platform::WidgetOf(&window);
    return widget && widget->windowHandle() && widget->windowHandle()->isExposed();
}

// The introduction the learner has before them: running, and on the display.
IntroPopupDlg* OpenIntroduction()
{
    IntroPopupDlg* intro = Shown<IntroPopupDlg>();
    return intro && intro->InModalLoop() ? intro : nullptr;
}

bool IntroductionShows(Learner&)
{
    const IntroPopupDlg* intro = OpenIntroduction();
    return intro && OnTheDisplay(*intro);
}

// A screen's introduction as the learner meets it: above the main window, uncovered, and taking
// the learner's clicks: on its box "Don't show this introduction automatically again." when
// `dontShowAgain`, then on OK, which closes it. `whileShown` looks at the display first. An
// introduction that the click on OK leaves open is closed, so that the run goes on and says so.
void AnswerIntroduction(Learner& learner, bool dontShowAgain,
                        const std::function<void(Learner&, const XScreen&)>& whileShown = {})
{
    XScreen screen;
    ASSERT_TRUE(screen.Connected());
    IntroPopupDlg* intro = OpenIntroduction();
    ASSERT_NE(intro, nullptr);
    CWnd& frame = learner.Program().Window();
    learner.Pause(500);
    ExpectAboveAndUncovered(screen, *intro, frame, "the introduction");
    EXPECT_EQ(screen.TransientFor(WidgetOf(*intro)), static_cast<uint32_t>(WidgetOf(frame).winId()));
    if (whileShown)
        whileShown(learner, screen);
    if (dontShowAgain) {
        CWnd* box = intro->GetDlgItem(IntroPopupDlg::kDontShowBox);
        ASSERT_NE(box, nullptr);
        screen.Click(ScreenPoint(*box));
        EXPECT_TRUE(learner.WaitUntil(
            [&] { return intro->IsDlgButtonChecked(IntroPopupDlg::kDontShowBox) == BST_CHECKED; }, 5000))
            << "the click on the box did not reach it";
    }
    CWnd* ok = intro->GetDlgItem(IDOK);
    ASSERT_NE(ok, nullptr);
    screen.Click(ScreenPoint(*ok));
    const bool closed = learner.WaitUntil([] { return OpenIntroduction() == nullptr; }, 5000);
    EXPECT_TRUE(closed) << "the click on OK did not reach the introduction";
    if (!closed)
        intro->EndDialog(IDCANCEL);
}

// A new learner's first start: the title selection's introduction, then the theater's over the
// title opened there. Both stand above the main window, uncovered, and take the learner's clicks;
// under the theater's the movie's first frame and the screen around it show as they paint.
TEST_P(RealDisplayJourney, TheIntroductionsStandAboveTheMainWindowAndTakeClicks)
{
    ProgramFolder folder(true);
    folder.SetIni("Hints", "ShowHint", "0");
    RunOptions options;
    START_DISPLAY(display, GetParam(), options);
    auto openingAnswered = std::make_shared<bool>(false);
    options.beforeStart = [openingAnswered] {
        // The introductions wait for the learner's clicks, as on the learner's desktop.
        platform::MessageBoxScript::Stop();
        // The first window a new learner meets: its box checked, then OK.
        Learner::WhenShown(IntroductionShows, [openingAnswered](Learner& learner) {
            AnswerIntroduction(learner, true);
            *openingAnswered = true;
        });
    };
    const journey::RunResult run = journey::RunProgram(folder, options, [openingAnswered](Learner& learner) {
        ASSERT_TRUE(learner.WaitUntil([&] { return *openingAnswered; }))
            << "the title selection showed no introduction";
        EXPECT_EQ(learner.Ini("ShowPopup", "PopupOpening"), "0") << "the introduction's box and OK took no clicks";
        bool answered = false;
        Learner::WhenShown(IntroductionShows, [&answered](Learner& shown) {
            AnswerIntroduction(shown, false, [](Learner& l, const XScreen& screen) {
                CWnd* video = CWnd::FromHandle(l.Frame().GetVideoControl());
                ASSERT_NE(video, nullptr);
                EXPECT_TRUE(l.WaitUntil([&] { return ::SendMessage(video->m_hWnd, WM_VIDEO_IS_PLAYING, 0, 0) == 0; }))
                    << "the first segment's movie did not stop";
                // A frame of the movie, not a box of one colour.
                CWnd* movie = l.Find({"", -1, "mpVideoWindowLocal"}, video);
                ASSERT_NE(movie, nullptr);
                EXPECT_TRUE(journey::ShowsAPicture(*movie)) << "the movie shows no frame under the introduction";
                ExpectTheDisplayShowsAFreshPaint(l, screen, " under the theater's introduction");
            });
            answered = true;
        });
        ASSERT_TRUE(journey::OpenFromTitleSelection(learner, "At the Market"));
        EXPECT_TRUE(learner.WaitUntil([&] { return answered; })) << "the theater showed no introduction";
        EXPECT_EQ(learner.Ini("ShowPopup", "PopupTheater"), "1");
    });
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

// ---- A second start ----

// The first start shows the title selection as it paints; the learner keeps that program open
// until the test is done with the second.
journey::Journey StayUntilTold(const ProgramFolder& folder)
{
    const std::string started = folder / "started.flag";
    const std::string done = folder / "done.flag";
    return [started, done](Learner& learner) {
        XScreen screen;
        EXPECT_EQ(learner.Screen(), VIEW_TITLE_SELECTION);
        ExpectTheDisplayShowsAFreshPaint(learner, screen, " on the first start");
        std::ofstream(started) << "1";
        EXPECT_TRUE(learner.WaitUntil([&] { return std::filesystem::exists(done); }, 120000));
    };
}

// The second start's box, shown before the program has a main window, answered by a click on its
// OK button through the display. A box the click does not close is closed after a while, so that
// the run ends and says so.
void ClickTheBoxWhenItShows()
{
    platform::MessageBoxScript::Stop();
    qAddPreRoutine([] {
        auto* poll = new QTimer(qApp);
        auto clickedAt = std::make_shared<std::chrono::steady_clock::time_point>();
        QObject::connect(poll, &QTimer::timeout, poll, [poll, clickedAt] {
            QMessageBox* box = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<QMessageBox*>(widget); b && b->isVisible())
                    box = b;
            if (!box)
                return;
            if (*clickedAt == std::chrono::steady_clock::time_point{}) {
                // Clicked once it shows on the display, as the learner sees it.
                QAbstractButton* ok = box->button(QMessageBox::Ok);
                if (!ok || !ok->isVisible() || !box->windowHandle() || !box->windowHandle()->isExposed())
                    return;
                Learner::Tell("box", box->text().toStdString());
                XScreen screen;
                screen.Click(ok->mapToGlobal(ok->rect().center()));
                *clickedAt = std::chrono::steady_clock::now();
                return;
            }
            if (std::chrono::steady_clock::now() - *clickedAt < std::chrono::seconds(5))
                return;
            Learner::Tell("box-missed", "1");
            poll->stop();
            box->done(QMessageBox::Ok);
        });
        poll->start(100);
    });
}

TEST_P(RealDisplayJourney, TheSecondStartsBoxTakesAClickOnOk)
{
    ProgramFolder folder;
    folder.SetIni("Hints", "ShowHint", "0");
    RunOptions options;
    START_DISPLAY(display, GetParam(), options);
    journey::BackgroundRun first(folder, options, StayUntilTold(folder));
    for (int i = 0; i < 3000 && !std::filesystem::exists(folder / "started.flag"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(std::filesystem::exists(folder / "started.flag")) << "the first program did not start";

    RunOptions second = options;
    second.timeoutSeconds = 60;
    second.beforeStart = ClickTheBoxWhenItShows;
    const journey::RunResult run = journey::RunProgram(
        folder, second, [](Learner&) { ADD_FAILURE() << "a second program started in the same folder"; });
    std::ofstream(folder / "done.flag") << "1";
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.Seen("box"), "Meridian Tongues is already running.") << run.output;
    EXPECT_EQ(run.Seen("box-missed"), "") << "the click on OK did not reach the box";
    const journey::RunResult firstRun = first.Finish();
    EXPECT_EQ(firstRun.status, 0) << firstRun.output;
}

// ---- Word dictation with the on-screen keyboard ----

KeyMapPS* FloatingKeyboard() { return dynamic_cast<KeyMapPS*>(GetTextInputServices().GetKeyboardWindow()); }

uint32_t TypedUnits(AnswerEdit& box)
{
    UnicodeString text;
    box.GetText(text);
    return text.GetLength();
}

// The keyboard opens above the main window when the learner clicks into the answer box, and a key
// clicked on its picture types into the box.
TEST_P(RealDisplayJourney, TheOnScreenKeyboardOfWordDictationStandsAboveAndTypes)
{
    ProgramFolder folder;
    folder.SetIni("Hints", "ShowHint", "0");
    RunOptions options = RunOptions::CommandLine({"FE01DEMO.QV6"});
    START_DISPLAY(display, GetParam(), options);
    const journey::RunResult run = journey::RunProgram(folder, options, [](Learner& learner) {
        XScreen screen;
        ASSERT_TRUE(screen.Connected());
        ASSERT_TRUE(learner.WaitForTitleOpened());
        ASSERT_TRUE(learner.ChooseMenu({"View", "On-Screen Keyboard"}));
        learner.Frame().StartListenSpeakExercise(ID_EXERCISE_DICTATION_WORDS, 1, 50, 0, 100);
        ASSERT_TRUE(learner.WaitUntil([&] { return learner.Screen() == VIEW_EXERCISES; }));
        auto* exercise = dynamic_cast<ListenSpeakExerciseWnd*>(learner.WaitFor({"CQVWnd", -1, "ListSpk"}));
        ASSERT_NE(exercise, nullptr);
        ASSERT_TRUE(learner.WaitUntil([&] {
            return exercise->GetEnterAction() == 1 && exercise->GetAnswerBox() && !exercise->GetAnswerBox()->IsLocked();
        })) << "the first word was not said";
        AnswerEdit& box = *exercise->GetAnswerBox();
        screen.Click(ScreenPoint(box));
        KeyMapPS* keyboard = FloatingKeyboard();
        ASSERT_NE(keyboard, nullptr);
        ASSERT_TRUE(learner.WaitUntil([&] { return keyboard->IsWindowVisible() != FALSE; }))
            << "the on-screen keyboard did not open";
        learner.Pause(500);
        ExpectAboveAndUncovered(screen, *keyboard, learner.Program().Window(), "the on-screen keyboard");

        // A letter key of the picture's upper row, clicked, types into the answer box.
        CKBD1& picture = keyboard->GetDisplay().GetPicture();
        const RECT key = CKBD1::KeyRect(16);
        screen.Click(ScreenPoint(picture, POINT{(key.left + key.right) / 2, (key.top + key.bottom) / 2}));
        EXPECT_TRUE(learner.WaitUntil([&] { return TypedUnits(box) == 1; }, 5000))
            << "the click on the keyboard's key typed " << TypedUnits(box) << " characters";
    });
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

// ---- Title screens ----

// The demo opens on the theater with its movie; the video bar's next segment plays the next one;
// the reading screen follows. Each time the display shows what the screen paints, gradient and
// all; the recording screen after them too.
TEST_P(RealDisplayJourney, TheTheaterThenTheReadingScreenNeverShowGrey)
{
    ProgramFolder folder;
    folder.SetIni("Hints", "ShowHint", "0");
    RunOptions options = RunOptions::CommandLine({"FE01DEMO.QV6"});
    START_DISPLAY(display, GetParam(), options);
    const journey::RunResult run = journey::RunProgram(folder, options, [](Learner& learner) {
        XScreen screen;
        ASSERT_TRUE(screen.Connected());
        ASSERT_TRUE(learner.WaitForTitleOpened());
        ASSERT_EQ(learner.Screen(), VIEW_THEATER);
        CWnd* video = CWnd::FromHandle(learner.Frame().GetVideoControl());
        ASSERT_NE(video, nullptr);
        auto stopped = [&] { return ::SendMessage(video->m_hWnd, WM_VIDEO_IS_PLAYING, 0, 0) == 0; };
        EXPECT_TRUE(learner.WaitUntil(stopped)) << "the first segment's movie did not stop";
        ExpectTheDisplayShowsAFreshPaint(learner, screen, " on the theater", video);

        // The video bar's next segment, clicked.
        VideoCtl* bar = CKestrelView::SharedVideoBar();
        ASSERT_NE(bar, nullptr);
        screen.Click(ScreenPoint(bar->NextVideoBtn()));
        learner.Pause(300);
        EXPECT_TRUE(learner.WaitUntil(stopped)) << "the next segment's movie did not stop";
        ExpectTheDisplayShowsAFreshPaint(learner, screen, " on the theater after the next segment", video);

        // The reading screen, from its tab.
        CWnd* readingTab = journey::Tab("Reading");
        ASSERT_NE(readingTab, nullptr);
        screen.Click(ScreenPoint(*readingTab));
        ASSERT_TRUE(learner.WaitUntil([&] { return learner.Screen() == VIEW_READING; }))
            << "the click on the Reading tab did not reach it";
        EXPECT_TRUE(learner.WaitUntil(stopped));
        ExpectTheDisplayShowsAFreshPaint(learner, screen, " on the reading screen", video);

        // The recording screen, from the pronunciation chooser.
        journey::StartExerciseFromTheChooser(learner, 0);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        ASSERT_TRUE(learner.WaitUntil([&] { return learner.Screen() == VIEW_LISTEN_SPEAK; }));
        ExpectTheDisplayShowsAFreshPaint(learner, screen, " on the recording screen");
    });
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

// ---- The wheel ----

// The program folder with more than its windows show: sixty titles more (the demo's title file
// under other codes), so that the title list scrolls by whole notches at any size of the window, the journeys' shopping-list title (a story and an
// introduction longer than their windows, a sound set beside it), and a dozen folders more than
// the title folder browser's folder list shows.
void AddMoreThanTheWindowsShow(const ProgramFolder& folder)
{
    for (const char* extension : {"QV6", "SN4", "in4", "sg4", "si4", "WSN"}) {
        const std::string name = std::string("FE02LIST.") + extension;
        std::ifstream in(std::string(MT_JOURNEY_FIXTURES) + "/" + name, std::ios::binary);
        ASSERT_TRUE(in) << "no " << name << " among the journeys' fixtures";
        folder.Write(name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    folder.SetIni("@MediaLocation", "FE02LIST", "./");
    const std::string demo = folder.Read("FE01DEMO.QV6");
    for (int code = 10; code < 70; ++code)
        folder.Write("FE" + std::to_string(code) + "DEMO.QV6", demo);
    for (int i = 1; i <= 12; ++i)
        std::filesystem::create_directory(folder / ("Folder" + std::to_string(i)));
}

int LinesPerNotch()
{
    UINT lines = 3;
    ::SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    return static_cast<int>(lines);
}

// The line of a display at the top of its window.
std::function<int()> TopLine(UnicodeDisplay& display)
{
    return
        [&display] { return display.GetScrollPos(SB_VERT) / std::max(1, static_cast<int>(display.GetLineHeight())); };
}

QImage PictureOnTheDisplay(const XScreen& screen, const CWnd& window)
{
    const RECT place = Learner::Place(window);
    return screen.Grab(QRect(place.left, place.top, place.right - place.left, place.bottom - place.top));
}

// `notches` of the wheel turned over the middle of a window (negative: towards the learner, down):
// its scroll position as `position` reads it moves by `expected`, and the display shows the
// window anew.
void ExpectTheWheelScrolls(Learner& learner, const XScreen& screen, const CWnd& window, int notches,
                           const std::function<int()>& position, int expected, const std::string& what)
{
    const int before = position();
    const QImage seen = PictureOnTheDisplay(screen, window);
    screen.Wheel(ScreenPoint(window), notches);
    // The notches may reach the program over several turns of its loop on a busy machine: the
    // position is awaited until it has moved by all of them (or the wait ends).
    EXPECT_TRUE(learner.WaitUntil([&] { return position() - before == expected; }))
        << "the wheel did not scroll " << what << " by all its notches";
    EXPECT_EQ(position() - before, expected) << "the wheel scrolled " << what << " by another amount";
    // The display read every 50 ms while the program paints, for up to the usual wait.
    bool repainted = false;
    for (int look = 0; look < Learner::kWait / 50 && !repainted; ++look) {
        learner.Pause(50);
        repainted = !journey::Differences(seen, PictureOnTheDisplay(screen, window)).isEmpty();
    }
    EXPECT_TRUE(repainted) << "the display shows " << what << " as before the wheel";
}

// A notch down and one up over the title folder browser's lists: the folder list (a standard list
// box) and the title list (the program's own); then its Cancel, clicked.
void TurnTheWheelOverTheBrowser(Learner& learner, int lines)
{
    XScreen screen;
    auto* browser = Shown<TitleFolderBrowserDlg>();
    ASSERT_NE(browser, nullptr);
    learner.Pause(500);
    ExpectAboveAndUncovered(screen, *browser, learner.Program().Window(), "the title folder browser");
    CWnd* folders = browser->GetDlgItem(IDC_BROWSE_FOLDERS);
    auto* titles = dynamic_cast<UnicodeDisplay*>(browser->GetDlgItem(IDC_BROWSE_TITLES));
    ASSERT_TRUE(folders && titles);
    const auto topFolder = [folders] { return static_cast<int>(folders->SendMessage(LB_GETTOPINDEX)); };
    ExpectTheWheelScrolls(learner, screen, *folders, -1, topFolder, lines, "the browser's folder list");
    ExpectTheWheelScrolls(learner, screen, *folders, 1, topFolder, -lines, "the browser's folder list");
    ExpectTheWheelScrolls(learner, screen, *titles, -1, TopLine(*titles), lines, "the browser's title list");
    ExpectTheWheelScrolls(learner, screen, *titles, 1, TopLine(*titles), -lines, "the browser's title list");
    CWnd* cancel = browser->GetDlgItem(IDCANCEL);
    ASSERT_NE(cancel, nullptr);
    screen.Click(ScreenPoint(*cancel));
    const bool closed = learner.WaitUntil([browser] { return !browser->InModalLoop(); }, 5000);
    EXPECT_TRUE(closed) << "the click on Cancel did not reach the title folder browser";
    if (!closed)
        browser->EndDialog(IDCANCEL);
}

// The wheel under a window manager, over what a learner scrolls: the title list (a notch a way
// moves it by the desktop's lines, rows of 24 pixels) until the title they look for shows, the
// title's description, the two lists of a dialog, the story and the note editor. Each moves by the
// desktop's lines per notch and shows anew.
TEST(RealDisplayWheelJourney, TheWheelScrollsTheListsTheTextPanesAndTheStory)
{
    ProgramFolder folder;
    folder.SetIni("Hints", "ShowHint", "0");
    ASSERT_NO_FATAL_FAILURE(AddMoreThanTheWindowsShow(folder));
    RunOptions options;
    START_DISPLAY(display, RealDisplay::Manager::kOpenbox, options);
    const journey::RunResult run = journey::RunProgram(folder, options, [](Learner& learner) {
        XScreen screen;
        ASSERT_TRUE(screen.Connected());
        const int lines = LinesPerNotch();
        auto* selection = dynamic_cast<TitleSelViewV2*>(learner.ScreenWindow());
        ASSERT_NE(selection, nullptr);
        CWnd* list = learner.WaitFor({"", -1, "TitleSel List"});
        CWnd* bar = selection->GetDlgItem(TitleSelViewV2::kScrollBarId);
        ASSERT_TRUE(list && bar);
        ASSERT_TRUE(learner.WaitUntil([&] { return OnTheDisplay(learner.Program().Window()); }));
        learner.Pause(500);

        // The title list, a notch down and back up. A line of the list is a row: a step goes to the
        // next row's edge, and the list may begin between two (it shows the selected title from its
        // start), so it is counted in whole rows shown from its top.
        const auto firstWholeRow = [bar] {
            return (bar->GetScrollPos(SB_CTL) + TitleSelWnd::kRowHeight - 1) / TitleSelWnd::kRowHeight;
        };
        ExpectTheWheelScrolls(learner, screen, *list, -1, firstWholeRow, lines, "the title list");
        ExpectTheWheelScrolls(learner, screen, *list, 1, firstWholeRow, -lines, "the title list");

        // The wheel brings the shopping list's row into view (its window is made as it first comes
        // into view); a click on it shows its description.
        const auto shoppingRow = [&]() -> CWnd* {
            for (CWnd* line : learner.FindAll({"UnicodeStatic"}, list))
                if (Learner::Text(*line).find("The Shopping List") != std::string::npos)
                    return line;
            return nullptr;
        };
        CWnd* row = nullptr;
        const auto inView = [&] {
            row = shoppingRow();
            if (!row)
                return false;
            const RECT shown = Learner::Place(*list);
            const RECT place = Learner::Place(*row);
            return place.top >= shown.top && place.bottom <= shown.bottom;
        };
        for (int notch = 0; notch < 40 && !inView(); ++notch) {
            screen.Wheel(ScreenPoint(*list), -1);
            learner.Pause(200);
        }
        ASSERT_TRUE(inView()) << "the wheel did not bring the title into view";
        screen.Click(ScreenPoint(*row));
        auto* description = dynamic_cast<UnicodeDisplay*>(selection->GetDlgItem(TitleSelViewV2::kDescriptionId));
        ASSERT_NE(description, nullptr);
        ASSERT_TRUE(learner.WaitUntil([&] {
            return Learner::Text(*description).find("Marie writes down") != std::string::npos;
        })) << "the click on the title did not show its description";
        ExpectTheWheelScrolls(learner, screen, *description, -1, TopLine(*description), lines, "the description");
        ExpectTheDisplayShowsAFreshPaint(learner, screen, " after the wheel on the title selection");

        // A dialog's lists: the title folder browser of "Install a Title", waiting for the learner.
        bool browsed = false;
        Learner::WhenShown(
            [](Learner&) {
                const auto* browser = Shown<TitleFolderBrowserDlg>();
                return browser && browser->InModalLoop() && OnTheDisplay(*browser);
            },
            [&](Learner& shown) {
                TurnTheWheelOverTheBrowser(shown, lines);
                browsed = true;
            });
        platform::MessageBoxScript::Stop();
        const bool chosen = learner.ChooseMenu({"Title", "Install a Title..."});
        platform::MessageBoxScript::Start();
        ASSERT_TRUE(chosen);
        EXPECT_TRUE(learner.WaitUntil([&] { return browsed; })) << "no title folder browser";

        // The story of the shopping list.
        CWnd* open = learner.Find({"", -1, "mOpenTitleV2Btn"});
        ASSERT_NE(open, nullptr);
        screen.Click(ScreenPoint(*open));
        ASSERT_TRUE(learner.WaitForTitleOpened());
        StoryWindow* story = journey::Story();
        ASSERT_NE(story, nullptr);
        learner.Pause(500);
        ExpectTheWheelScrolls(learner, screen, *story, -1, TopLine(*story), lines, "the story");

        // The note editor of the Notes tab, with a note longer than it shows, a notch up.
        auto* words = dynamic_cast<CheckWordsWindow*>(learner.Find({"CheckWordsWindow"}));
        ASSERT_NE(words, nullptr) << "the screen shows no check-words window";
        BitmapTabWnd* tabs = words->ButtonPanel()->TabStrip();
        const RECT notes = tabs->GetTabRect(2);
        screen.Click(ScreenPoint(*tabs, POINT{(notes.left + notes.right) / 2, (notes.top + notes.bottom) / 2}));
        UnicodeEdit* editor = words->NoteEdit();
        ASSERT_TRUE(learner.WaitUntil([&] { return editor->IsWindowVisible() != FALSE; }))
            << "the click on the Notes tab did not show the note editor";
        screen.Click(ScreenPoint(*editor));
        for (int line = 0; line < 40; ++line) {
            learner.Type("pain");
            learner.PressKey(Qt::Key_Return);
        }
        ExpectTheWheelScrolls(learner, screen, *editor, 1, TopLine(*editor), -lines, "the note editor");
    });
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Desktops, RealDisplayJourney,
                         testing::Values(RealDisplay::Manager::kOpenbox, RealDisplay::Manager::kNone),
                         [](const testing::TestParamInfo<RealDisplay::Manager>& info) {
                             return ManagerName(info.param);
                         });

}  // namespace
