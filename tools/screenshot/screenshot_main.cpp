// mt_screenshot: starts the program offscreen in a program folder, optionally on a title, waits
// until it has started, writes a PNG of its main window (or of a window found by class name or
// caption), prints the main window's caption and current screen, and closes the program with a
// WM_CLOSE as a user would. Its exit status is the program's; a refused start says why on the
// standard error.
#include "QVData/QVDoc.h"
#include "foundation/AppGlobals.h"
#include "foundation/WORDLIST.h"
#include "learner/LearnerProfile.h"
#include "learner/ListManager.h"
#include "platform/dialog/CommonDialogs.h"
#include "platform/framework/WinApp.h"
#include "platform/fs/Paths.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/ExceptionBarrier.h"
#include "platform/window/Wnd.h"
#include "platform/window/qt/WidgetBridge.h"
#include "shell/KestrelApp.h"
#include "shell/ColorScheme.h"
#include "shell/FrameServices.h"
#include "shell/ScreenTable.h"
#include "shell/StartedProgram.h"
#include "shell/dialogs/MediaLocationDlg.h"
#include "shell/resource.h"
#include "messages/VideoMessages.h"
#include "screens/IntroPopupDlg.h"
#include "screens/IntroPopupTexts.h"
#include "screens/KestrelView.h"
#include "screens/StoryCtl.h"
#include "screens/VideoCtl.h"
#include "tools/screenshot/DialogGallery.h"
#include "tools/screenshot/ExercisePicture.h"
#include "tools/screenshot/RecordingTake.h"
#include "tools/screenshot/ScoreReportPicture.h"
#include "ui/story/StoryWindow.h"
#include "web/LogonDlg.h"
#include "web/LogonHostWnd.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Options {
    std::string folder;
    std::string title;
    std::string windowClass;
    std::string windowCaption;
    std::string output;
    std::string webDialog;  // "logon", "connection" or "splash"
    bool startup = false;   // the plain first screen with the logo, before the screens are made
    std::string introKey;   // the introduction popup of this show-again key
    bool listChooser = false;
    std::vector<UINT> dialogIds;  // main-window dialogs by template id
    int delayMs = 500;
    // Title selection: commands sent to the main window before the picture (3207: the reference page).
    std::vector<UINT> commands;
    // The PDF file the print dialogs the commands open print to; empty: the default printer.
    std::string printTo;
    // The screens to switch to, one picture each; none: one picture of the screen the program shows.
    std::vector<int> viewIds;
    // Video screens: the video index (in the program folder) the video control opens first.
    std::string movie;
    // The listen-and-speak exercise window of this kind (0-3) through its first item; -1 none.
    int exerciseKind = -1;
    bool wrongAnswer = false;  // a dictation then checks a wrong answer
    // Recording screen: a take with the record button held this long (ms); 0 none.
    int takeMs = 0;
    // ---- The activities screen's score report ----
    std::string scoreReport;  // "player", "all" or "table"; empty for none
    int clientWidth = 0;      // the main window's client size first; 0 keeps the size it has
    int clientHeight = 0;
    bool places = false;  // print where the screen's windows stand
};

void PrintHelp()
{
    std::puts("usage: mt_screenshot [--folder PROGRAM_FOLDER] [--title FILE[,VIEWCODE]] [--class NAME]\n"
              "                     [--caption TEXT] [--web-dialog logon|connection|splash] [--list-chooser]\n"
              "                     [--dialog TEMPLATE_ID[,TEMPLATE_ID...]|all] [--startup] [--intro-popup KEY]\n"
              "                     [--command ID]... [--print-to FILE.pdf] [--view VIEW_ID[,VIEW_ID...]]\n"
              "                     [--movie INDEX_FILE]\n"
              "                     [--exercise KIND[,wrong]] [--take MS]\n"
              "                     [--score-report player|all|table]\n"
              "                     [--size WIDTHxHEIGHT] [--places]\n"
              "                     [--delay MS] OUTPUT.png\n"
              "Starts the program offscreen in PROGRAM_FOLDER (default: the build's program folder), on the\n"
              "title FILE when given, waits MS milliseconds after the message loop starts (default 500),\n"
              "writes a PNG of the main window (or of the window of class NAME or caption TEXT) to\n"
              "OUTPUT.png, prints \"caption=...\" and \"view=...\" of the main window, and closes the program\n"
              "with WM_CLOSE. --view switches to screen VIEW_ID (the screens are listed below) first; with\n"
              "several ids (3,4,5) one picture each, named OUTPUT's stem, \"-\", the id and \".png\", each\n"
              "after a line \"picture=VIEW_ID\". --web-dialog pictures the web editions' logon dialog on its\n"
              "logon or connection page, or the splash, over the main window instead. --list-chooser\n"
              "pictures the list chooser on a check-word list of the open title's first words. --dialog\n"
              "pictures the main window with one of its dialogs (by template id) open over it; with several\n"
              "ids (or all), one picture each, named OUTPUT's stem, \"-\", the id and \".png\", and for each a\n"
              "line \"dialog=ID LEFT,TOP,RIGHT,BOTTOM\" with the dialog's place in the picture. --startup\n"
              "pictures the plain first screen with its logo before the screens are made; --intro-popup\n"
              "pictures the introduction popup of a show-again key (such as PopupReading) with its screen's\n"
              "texts. Introduction popups met on the way are closed as Escape closes them; on pictures of\n"
              "the main window, message boxes are answered by their default button and their texts printed\n"
              "as \"message=TEXT\".\n"
              "--command sends the command ID to the main window first (3207: the reference tools of the\n"
              "title selection; 35063, 35064 and 35065 print the screen's text, the check-word list and the\n"
              "note list); a print dialog it opens is answered with Print, on the default printer or, with\n"
              "--print-to, into the PDF file FILE.pdf. --movie has the video control open the video index\n"
              "INDEX_FILE of the program folder (such as FE01DEMO.SU8) before the screen is switched.\n"
              "--exercise runs the listen-and-speak exercise window of KIND (0 word and 1 sentence\n"
              "pronunciation, 2 word and 3 sentence dictation) over the current screen through its first\n"
              "item, on the open title; with \",wrong\" a dictation then checks a wrong answer. --take (with\n"
              "the --view of MMSoundView, the recording screen) plays the current segment on the sound\n"
              "device, holds the record button for MS milliseconds while the microphone records, waits for\n"
              "the score and prints \"meter=LEFT,TOP,RIGHT,BOTTOM\" (the meter's place in the picture) and\n"
              "\"score=N\"; with MERIDIAN_AUDIO=virtual in the environment it uses the virtual sound device,\n"
              "with what was played as the microphone. A message box during the take (no sound device) ends\n"
              "it with a failure. --score-report pictures the activities' score report on made-up results:\n"
              "the player's chart, all players' chart or the player's table. --size gives the main window a\n"
              "client of that size first. --places prints, for each visible window a title screen lays out,\n"
              "\"place=NAME LEFT,TOP,RIGHT,BOTTOM\" in the screen's client coordinates. The exit status is\n"
              "the program's; a program that did not start is told on the standard error with the texts of\n"
              "the boxes it showed, and one that lets an error escape while its pictures are taken is ended\n"
              "at once with status 1, the error's text on the standard error.");
    // The screens by view id, from the frame's screen table.
    std::vector<const ScreenRow*> screens;
    for (const ScreenRow& row : kScreens)
        screens.push_back(&row);
    std::sort(screens.begin(), screens.end(),
              [](const ScreenRow* a, const ScreenRow* b) { return a->viewId < b->viewId; });
    std::puts("Screens (VIEW_ID and the screen's window):");
    for (const ScreenRow* row : screens)
        std::printf("  %2d  %s\n", row->viewId, row->windowName);
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string number;
        if (argument == "--help" || argument == "-h") {
            PrintHelp();
            std::exit(0);
        } else if (argument == "--folder") {
            if (!value(options.folder))
                return false;
        } else if (argument == "--title") {
            if (!value(options.title))
                return false;
        } else if (argument == "--class") {
            if (!value(options.windowClass))
                return false;
        } else if (argument == "--caption") {
            if (!value(options.windowCaption))
                return false;
        } else if (argument == "--web-dialog") {
            if (!value(options.webDialog))
                return false;
        } else if (argument == "--startup") {
            options.startup = true;
        } else if (argument == "--intro-popup") {
            if (!value(options.introKey))
                return false;
        } else if (argument == "--command") {
            if (!value(number))
                return false;
            options.commands.push_back(static_cast<UINT>(std::atoi(number.c_str())));
        } else if (argument == "--print-to") {
            if (!value(options.printTo))
                return false;
        } else if (argument == "--list-chooser") {
            options.listChooser = true;
        } else if (argument == "--dialog") {
            if (!value(number))
                return false;
            if (number == "all") {
                options.dialogIds = DialogGallery::TemplateIds();
                continue;
            }
            for (size_t at = 0; at < number.size();) {
                const size_t comma = std::min(number.find(',', at), number.size());
                options.dialogIds.push_back(
                    static_cast<UINT>(std::strtoul(number.substr(at, comma - at).c_str(), nullptr, 10)));
                at = comma + 1;
            }
        } else if (argument == "--view") {
            if (!value(number))
                return false;
            for (size_t at = 0; at < number.size();) {
                const size_t comma = std::min(number.find(',', at), number.size());
                options.viewIds.push_back(std::atoi(number.substr(at, comma - at).c_str()));
                at = comma + 1;
            }
        } else if (argument == "--size") {
            if (!value(number) ||
                std::sscanf(number.c_str(), "%dx%d", &options.clientWidth, &options.clientHeight) != 2)
                return false;
        } else if (argument == "--places") {
            options.places = true;
        } else if (argument == "--movie") {
            if (!value(options.movie))
                return false;
        } else if (argument == "--exercise") {
            if (!value(number))
                return false;
            options.exerciseKind = std::atoi(number.c_str());
            options.wrongAnswer = number.find(",wrong") != std::string::npos;
        } else if (argument == "--take") {
            if (!value(number))
                return false;
            options.takeMs = std::atoi(number.c_str());
        } else if (argument == "--score-report") {
            if (!value(options.scoreReport))
                return false;
        } else if (argument == "--delay") {
            if (!value(number))
                return false;
            options.delayMs = std::atoi(number.c_str());
        } else if (!argument.empty() && argument[0] != '-' && options.output.empty()) {
            options.output = argument;
        } else {
            return false;
        }
    }
    return !options.output.empty();
}

// The screens that show the title's movie.
bool IsVideoScreen(int viewId)
{
    const ScreenRow* row = FindScreen(viewId);
    return row && row->showsMovie;
}

// The program's application object, which takes its picture once the message loop runs.
class ScreenshotApp : public CKestrelApp {
public:
    explicit ScreenshotApp(Options options) : mOptions(std::move(options)) {}

    // True once the program has started far enough to take pictures.
    bool Started() const { return mStarted; }

    BOOL InitInstance() override
    {
        // Introduction popups are answered as Escape answers them: nothing is written.
        IntroPopupDlg::SetAnswerHook([](IntroPopupDlg& popup) { popup.EndDialog(IDCANCEL); });
        // The media-location dialog of a title whose sound was not found, likewise: the title
        // opens without its media.
        MediaLocationDlg::SetAnswerHook([](MediaLocationDlg& dialog) { dialog.EndDialog(IDCANCEL); });
        // The take, before the sound window looks for devices (it may install the virtual one).
        if (mOptions.takeMs > 0)
            mTake = std::make_unique<RecordingTake>(mOptions.takeMs, std::getenv("MERIDIAN_AUDIO"));
        // Message boxes met on the way (such as an unreadable list of hints when a title opens, or a
        // missing sound device) are answered by their default button and printed, so that no box
        // holds the program in its modal loop while the picture is taken and the program closed: on
        // screen pictures and takes throughout, on the others during the start. A refused start
        // (another copy running in this folder, a missing interface language or bitmap) is told on
        // the standard error with the texts of its boxes.
        platform::MessageBoxScript::Start();
        if (!CKestrelApp::InitInstance())
            return FALSE;
        if (mOptions.startup)
            PictureStartup();
        QTimer::singleShot(mOptions.delayMs, [this] { NextStep(); });
        return TRUE;
    }

private:
    // The frame as the screens see it, null before there is one.
    FrameServices* Frame() { return GetMainFrame() ? &StartedProgram(*this).Frame() : nullptr; }
    // The frame's active view, null before there is a frame.
    CView* ActiveView() { return GetMainFrame() ? StartedProgram(*this).Window().GetActiveView() : nullptr; }

    // A print command opens the print dialog, which the learner answers with Print: on the default
    // printer, or into the file of --print-to.
    void AnswerPrintDialog(UINT command) const
    {
        if (command < ID_PRINT_TEXT || command > ID_PRINT_NOTES)
            return;
        const std::string file = mOptions.printTo;
        platform::DialogScript::Add({[file](CDialog& dialog) {
            auto* print = dynamic_cast<CPrintDialog*>(&dialog);
            if (!print)
                return;  // another dialog: cancelled, as every dialog met on the way
            if (!file.empty())
                print->SetOutputFile(file);
            print->EndDialog(IDOK);
        }});
    }

    bool IsScreenPicture() const
    {
        return !mOptions.startup && mOptions.introKey.empty() && !mOptions.listChooser && mOptions.dialogIds.empty() &&
               mOptions.webDialog.empty() && mOptions.exerciseKind < 0 && mOptions.takeMs <= 0 &&
               mOptions.scoreReport.empty();
    }

    // The next step of the pictures, from a timer. What the program lets escape on the way (its
    // screen switches, its commands) would end the tool by its escape from the event loop, or,
    // caught by a handler whose nested loop ran the timer, stop the steps and leave the tool
    // waiting; and a program in that state may not close either. It is told on the standard
    // error and the tool ends at once with status 1.
    void NextStep()
    {
        try {
            TakePicture();
        } catch (...) {
            std::fprintf(stderr, "mt_screenshot: the program failed while its picture was taken: %s\n",
                         platform::DescribeCurrentException().c_str());
            std::fflush(nullptr);
            std::_Exit(1);
        }
    }

    void TakePicture()
    {
        if (!mStarted) {
            mStarted = true;
            // Boxes after the start are answered by script only on pictures of the main window.
            if (!IsScreenPicture() && !mTake)
                platform::MessageBoxScript::Stop();
        }
        // Not before the program has started: set up, and no title open under way.
        FrameServices* started = Frame();
        if (started && (!StartedProgram(*this).IsSetUp() || StartedProgram(*this).IsOpenInProgress())) {
            QTimer::singleShot(100, [this] { NextStep(); });
            return;
        }
        if (started && !mOptions.movie.empty() && !mMovieOpened) {
            mMovieOpened = true;
            OpenMovie(*started);
        }
        if (started && mOptions.clientWidth > 0 && !mSized) {
            mSized = true;
            SetClientSize(*started);
        }
        if (started && mViewIndex < mOptions.viewIds.size() && !mViewSwitched) {
            mViewSwitched = true;
            started->SwitchView(mOptions.viewIds[mViewIndex]);
            QTimer::singleShot(100, [this] { NextStep(); });
            return;
        }
        if (started && !mCommandsSent && !mOptions.commands.empty()) {
            mCommandsSent = true;
            for (UINT command : mOptions.commands) {
                AnswerPrintDialog(command);
                started->FrameWindow()->SendMessage(WM_COMMAND, command, 0);
            }
            QTimer::singleShot(200, [this] { NextStep(); });
            return;
        }
        if (mOptions.startup) {
            Finish();
            return;
        }
        if (mTake && !mTakeFinished) {
            AdvanceTake(started);
            return;
        }
        if (mOptions.exerciseKind >= 0 && !mExercise) {
            // Over a screen without a movie, as the exercises screen shows its exercise: a video
            // screen would show its movie over the exercise window.
            if (started && !mTextScreenShown && IsVideoScreen(started->GetCurrentViewId())) {
                mTextScreenShown = true;
                started->SwitchView(VIEW_TEXT);
                QTimer::singleShot(100, [this] { TakePicture(); });
                return;
            }
            StartExercise(started);
            return;
        }
        if (!mOptions.introKey.empty()) {
            PictureIntroPopup();
            Finish();
            return;
        }
        if (!mOptions.scoreReport.empty()) {
            if (!started ||
                !score_report_picture::Take(*started->FrameWindow(), mOptions.scoreReport, mOptions.output)) {
                std::fprintf(stderr, "mt_screenshot: no picture of the score report was written\n");
                MarkStartFailed();
            }
            Finish();
            return;
        }
        if (mOptions.listChooser) {
            PictureListChooser();
            Finish();
            return;
        }
        if (!mOptions.dialogIds.empty()) {
            PictureDialogs(started);
            Finish();
            return;
        }
        // A screen's introduction popup, shown by the screen's own timer, may be up: its modal loop
        // disables the main window (and so grays its whole menu bar) until its answer comes. The
        // picture is of the screen as the learner sees it once the popup is gone.
        if (started && !started->FrameWindow()->IsWindowEnabled() && mModalWaits < kModalWaitLimit) {
            ++mModalWaits;
            QTimer::singleShot(kModalWaitStep, [this] { NextStep(); });
            return;
        }
        mModalWaits = 0;
        CWnd* target = m_pMainWnd;
        std::unique_ptr<CDialog> webDialog = MakeWebDialog();
        if (webDialog)
            target = webDialog.get();
        if (!mOptions.windowClass.empty() || !mOptions.windowCaption.empty()) {
            const char* cls = mOptions.windowClass.empty() ? nullptr : mOptions.windowClass.c_str();
            const char* caption = mOptions.windowCaption.empty() ? nullptr : mOptions.windowCaption.c_str();
            target = CWnd::FromHandle(FindWindow(cls, caption));
        }
        // Several screens: one picture each, named OUTPUT's stem, "-", the view id and ".png".
        const bool several = mOptions.viewIds.size() > 1;
        const std::string path = several ? NumberedOutput(mOptions.viewIds[mViewIndex]) : mOptions.output;
        QWidget* widget = target ? platform::WidgetOf(target) : nullptr;
        if (!widget || !widget->grab().save(QString::fromStdString(path), "PNG")) {
            std::fprintf(stderr, "mt_screenshot: no picture of the window was written\n");
            MarkStartFailed();
        }
        if (webDialog)
            webDialog->DestroyWindow();
        PrintMeterPlace(started);
        if (several && started)
            std::printf("picture=%d\n", started->GetCurrentViewId());
        if (mOptions.places)
            PrintPlaces();
        if (several && mViewIndex + 1 < mOptions.viewIds.size()) {
            ++mViewIndex;
            mViewSwitched = false;
            QTimer::singleShot(0, [this] { NextStep(); });
            return;
        }
        Finish();
    }

    // ---- The recording screen's scripted take ----
    void AdvanceTake(FrameServices* frame)
    {
        const RecordingTake::Step step = frame ? mTake->Advance(*frame) : RecordingTake::Step::Failed;
        if (step == RecordingTake::Step::Waiting) {
            QTimer::singleShot(50, [this] { NextStep(); });
            return;
        }
        mTakeFinished = true;
        if (step == RecordingTake::Step::Failed) {
            std::fprintf(stderr, "mt_screenshot: %s\n", mTake->Failure().c_str());
            MarkStartFailed();
            Finish();
            return;
        }
        // The meter and the graphs repaint before the picture.
        QTimer::singleShot(mOptions.delayMs, [this] { NextStep(); });
    }

    void PrintMeterPlace(FrameServices* frame)
    {
        long rect[4] = {};
        int score = 0;
        if (mTake && frame && mTake->MeterPlace(*frame, rect, score))
            std::printf("meter=%ld,%ld,%ld,%ld\nscore=%d\n", rect[0], rect[1], rect[2], rect[3], score);
    }

    void SetClientSize(FrameServices& frame)
    {
        RECT outer;
        RECT client;
        CWnd& window = *frame.FrameWindow();
        window.GetWindowRect(&outer);
        window.GetClientRect(&client);
        window.MoveWindow(RECT{0, 0, outer.right - outer.left - (client.right - client.left) + mOptions.clientWidth,
                               outer.bottom - outer.top - (client.bottom - client.top) + mOptions.clientHeight},
                          TRUE);
    }

    // Where the shared windows of the current screen stand, as the screen's layout put them.
    void PrintPlaces()
    {
        FrameServices* frame = Frame();
        CView* screen = ActiveView();
        if (!frame || !screen)
            return;
        const FrameSharedWindows& shared = CKestrelView::SharedWindows();
        const std::pair<const char*, HWND> windows[] = {
            {"story", shared.storyWindow ? shared.storyWindow->m_hWnd : HWND()},
            {"storybar", CKestrelView::SharedStoryBar() ? CKestrelView::SharedStoryBar()->m_hWnd : HWND()},
            {"videobar", CKestrelView::SharedVideoBar() ? CKestrelView::SharedVideoBar()->m_hWnd : HWND()},
            {"translation", shared.translationHelp ? shared.translationHelp->m_hWnd : HWND()},
            {"checkwords", shared.checkWords ? shared.checkWords->m_hWnd : HWND()},
            {"video", frame->GetVideoControl()},
        };
        RECT client;
        screen->GetClientRect(&client);
        std::printf("place=screen %ld,%ld,%ld,%ld\n", static_cast<long>(client.left), static_cast<long>(client.top),
                    static_cast<long>(client.right), static_cast<long>(client.bottom));
        for (const auto& [name, hwnd] : windows) {
            if (!hwnd || !::IsWindowVisible(hwnd))
                continue;
            RECT rect;
            ::GetWindowRect(hwnd, &rect);
            screen->ScreenToClient(&rect);
            std::printf("place=%s %ld,%ld,%ld,%ld\n", name, static_cast<long>(rect.left), static_cast<long>(rect.top),
                        static_cast<long>(rect.right), static_cast<long>(rect.bottom));
        }
    }

    void Finish()
    {
        if (platform::MessageBoxScript::Active()) {
            for (const platform::ShownMessageBox& box : platform::MessageBoxScript::Shown())
                std::printf("message=%s\n", box.text.c_str());
        }
        if (FrameServices* frame = Frame()) {
            std::printf("caption=%s\nview=%d\n", frame->FrameWindow()->GetWindowTextString().c_str(),
                        frame->GetCurrentViewId());
            std::fflush(stdout);
            frame->FrameWindow()->PostMessage(WM_CLOSE);
        }
    }

    void Save(CWnd* target, const char* what)
    {
        QWidget* widget = target ? platform::WidgetOf(target) : nullptr;
        if (!widget || !widget->grab().save(QString::fromStdString(mOptions.output), "PNG")) {
            std::fprintf(stderr, "mt_screenshot: no picture of %s was written\n", what);
            MarkStartFailed();
        }
    }

    // The exercise window through its first item, pictured once its native recording has played.
    void StartExercise(FrameServices* frame)
    {
        mExercise = std::make_unique<ExercisePicture>();
        QVDoc* doc = GetTitleSession().Document();
        if (!frame || !doc || doc->GetLastValidItem() < 0 || !mExercise->Start(*frame, *doc, mOptions.exerciseKind)) {
            std::fprintf(stderr, "mt_screenshot: the exercise window needs an open title and a screen\n");
            MarkStartFailed();
            Finish();
            return;
        }
        if (mOptions.wrongAnswer)
            mExercise->AnswerWrongly();
        QTimer::singleShot(mOptions.delayMs, [this] {
            mExercise->HideScreenWindows();
            Save(m_pMainWnd, "the exercise window");
            mExercise.reset();
            Finish();
        });
    }

    // The plain first screen as the frame first shows it: the gradient with the logo.
    void PictureStartup()
    {
        FrameServices* frame = Frame();
        CView* view = ActiveView();
        if (frame && view) {
            RECT client;
            frame->FrameWindow()->GetClientRect(&client);
            view->MoveWindow(client, TRUE);
            view->ShowWindow(SW_SHOW);
        }
        Save(view, "the start-up screen");
    }

    // The introduction popup of the key, with its screen's texts, over the current screen.
    void PictureIntroPopup()
    {
        const IntroPopupText* text = FindIntroPopupText(mOptions.introKey);
        FrameServices* frame = Frame();
        if (!text || !frame) {
            std::fprintf(stderr, "mt_screenshot: no introduction popup \"%s\"\n", mOptions.introKey.c_str());
            MarkStartFailed();
            return;
        }
        CWnd* screen = ActiveView() ? static_cast<CWnd*>(ActiveView()) : frame->FrameWindow();
        IntroPopupDlg::SetAnswerHook([this](IntroPopupDlg& popup) {
            popup.Invalidate(FALSE);
            popup.UpdateWindow();
            Save(&popup, "the introduction popup");
            popup.EndDialog(IDCANCEL);
        });
        IntroPopupDlg popup(screen, GetAppDirectory());
        popup.UsePalette(GetSchemePalette());
        popup.DoModalWithTexts(text->body, text->link);
        IntroPopupDlg::SetAnswerHook([](IntroPopupDlg& answered) { answered.EndDialog(IDCANCEL); });
    }

    // The list chooser over the main window, on a demo check-word list of the title's first words.
    void PictureListChooser()
    {
        QVDoc* doc = GetTitleSession().Document();
        auto* profile = dynamic_cast<LearnerProfile*>(GetLearnerProfile());
        if (!doc || !profile || doc->GetLastValidItem() < 0) {
            std::fprintf(stderr, "mt_screenshot: the list chooser needs an open title\n");
            MarkStartFailed();
            return;
        }
        ListManager manager(m_pMainWnd, doc, profile);
        manager.SetSyncMode(0);
        manager.RefreshCurrentLists();
        WORDLIST* items = profile->GetItems(LearnerProfile::kCheckwordItems);
        items->DeleteAll();
        for (int32_t item = doc->GetFirstValidItem(); item <= doc->GetLastValidItem() && items->GetCount() < 12;
             ++item) {
            if (doc->GetItemTypeChecked(item) == 0)
                items->Append(new int32_t(item));
        }
        QTimer::singleShot(mOptions.delayMs, [this, &manager] {
            auto* chooser = static_cast<CDialog*>(manager.GetChooser());
            QWidget* widget = chooser ? platform::WidgetOf(chooser) : nullptr;
            if (!widget || !widget->grab().save(QString::fromStdString(mOptions.output), "PNG")) {
                std::fprintf(stderr, "mt_screenshot: no picture of the list chooser was written\n");
                MarkStartFailed();
            }
            if (chooser)
                chooser->EndDialog(IDOK);
        });
        manager.ShowCheckwordLists();
    }

    // The main window with each dialog asked for open over it, one picture each.
    void PictureDialogs(FrameServices* frame)
    {
        DialogGallery gallery;
        for (UINT id : mOptions.dialogIds) {
            const std::string path = mOptions.dialogIds.size() == 1 ? mOptions.output : NumberedOutput(id);
            CDialog* dialog = frame ? gallery.Open(id, *frame) : nullptr;
            if (!dialog || !SaveDialogOverFrame(*frame->FrameWindow(), *dialog, path)) {
                std::fprintf(stderr, "mt_screenshot: no picture of dialog %u was written\n", id);
                MarkStartFailed();
                continue;
            }
            CRect frameRect;
            CRect dialogRect;
            frame->FrameWindow()->GetWindowRect(&frameRect);
            dialog->GetWindowRect(&dialogRect);
            dialogRect.OffsetRect(-frameRect.left, -frameRect.top);
            std::printf("dialog=%u %ld,%ld,%ld,%ld\n", id, static_cast<long>(dialogRect.left),
                        static_cast<long>(dialogRect.top), static_cast<long>(dialogRect.right),
                        static_cast<long>(dialogRect.bottom));
            gallery.Close();
        }
    }

    // OUTPUT with "-<id>" before its extension.
    std::string NumberedOutput(UINT id) const
    {
        std::string stem = mOptions.output;
        const size_t dot = stem.rfind('.');
        const size_t slash = stem.rfind('/');
        std::string extension = ".png";
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
            extension = stem.substr(dot);
            stem.resize(dot);
        }
        return stem + "-" + std::to_string(id) + extension;
    }

    // The web dialog asked for, made modeless over the main window and shown; none when none was
    // asked for or it could not be made.
    std::unique_ptr<CDialog> MakeWebDialog()
    {
        if (mOptions.webDialog == "splash") {
            auto splash = std::make_unique<SplashDlg>(m_pMainWnd);
            if (!splash->Create(SplashDlg::kTemplate, m_pMainWnd))
                return nullptr;
            splash->ShowWindow(SW_SHOW);
            return splash;
        }
        if (mOptions.webDialog != "logon" && mOptions.webDialog != "connection")
            return nullptr;
        auto logon = std::make_unique<LogonDlg>(m_pMainWnd);
        if (!logon->Create(LogonDlg::kTemplate, m_pMainWnd))
            return nullptr;
        logon->SendMessage(WM_TIMER, LogonDlg::kStartTimer);
        if (mOptions.webDialog == "connection") {
            logon->SetDlgItemText(LogonDlg::IDC_USER_NAME, "learner");
            logon->SetDlgItemText(LogonDlg::IDC_PASSWORD, "password");
            logon->SendMessage(WM_COMMAND, LogonDlg::IDC_CONNECTION_PAGE);
        }
        logon->ShowWindow(SW_SHOW);
        return logon;
    }

    // The video index of the program folder opened in the frame's video control.
    void OpenMovie(FrameServices& frame)
    {
        const std::string index = GetAppDirectory() + mOptions.movie;
        const HWND video = frame.GetVideoControl();
        if (!video || ::SendMessage(video, WM_VIDEO_OPEN_MOVIE, 0, reinterpret_cast<LPARAM>(index.c_str())) == 0)
            std::fprintf(stderr, "mt_screenshot: the movie of %s was not opened\n", index.c_str());
    }

    Options mOptions;
    bool mMovieOpened = false;
    bool mTextScreenShown = false;  // the exercise's screen chosen
    std::unique_ptr<ExercisePicture> mExercise;
    bool mSized = false;
    bool mCommandsSent = false;
    bool mViewSwitched = false;
    std::unique_ptr<RecordingTake> mTake;
    bool mTakeFinished = false;
    size_t mViewIndex = 0;  // the screen of viewIds pictured next
    bool mStarted = false;  // the message loop ran and the first picture step came
    // Waits for a modal window over the main window to go: steps of 50 ms, 10 s at most.
    static constexpr int kModalWaitStep = 50;
    static constexpr int kModalWaitLimit = 200;
    int mModalWaits = 0;
};

// Why the program did not start, on the standard error: the texts of the boxes it showed.
void TellRefusedStart(int status)
{
    std::fprintf(stderr, "mt_screenshot: the program did not start (exit status %d)", status);
    if (platform::MessageBoxScript::Active())
        for (const platform::ShownMessageBox& box : platform::MessageBoxScript::Shown()) {
            // One line: the box's lines joined by blanks.
            std::string text = box.text;
            std::replace(text.begin(), text.end(), '\n', ' ');
            const size_t first = text.find_first_not_of(' ');
            std::fprintf(stderr, ": %s", first == std::string::npos ? "" : text.c_str() + first);
        }
    std::fprintf(stderr, "\n");
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    options.folder = MT_PROGRAM_DIR;
    if (!ParseOptions(argc, argv, options)) {
        PrintHelp();
        return 2;
    }
    // The pictures go where the name says from the folder the tool started in: the program changes
    // its current folder (the folder browsers walk the disk that way).
    options.output = std::filesystem::absolute(options.output).string();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::SetProgramFolder(options.folder);
    ScreenshotApp app(options);
    std::vector<char*> arguments{argv[0]};
    if (!options.title.empty())
        arguments.push_back(options.title.data());
    int count = static_cast<int>(arguments.size());
    const int status = platform::RunApplication(count, arguments.data());
    if (status != 0 && !app.Started())
        TellRefusedStart(status);
    return status;
}
