// Every item of every menu of the English module, chosen through the menu bar with the demo title
// open, does what its text names: the dialog or box that opens, the screen that shows, the sound
// that plays, the setting that changes. Every dialog an item opens lays out its controls apart at
// the window sizes learners have.
#include "tests/journeys/support/Learner.h"
#include "tests/journeys/support/ProgramRun.h"
#include "tests/journeys/support/ScreenParts.h"

#include "shell/LearnerPreferences.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/controls/ControlMessages.h"
#include "platform/dialog/CommonDialogs.h"
#include "platform/dialog/Dialog.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Wnd.h"
#include "screens/HelpWndToggle.h"
#include "shell/FrameServices.h"
#include "shell/LessonPanels.h"
#include "shell/resource.h"
#include "sound/SegmentPlayer.h"
#include "tests/support/Commands.h"
#include "tests/support/FakeDictServer.h"
#include "tests/support/LocalCups.h"
#include "tests/support/LocalDictd.h"
#include "ui/story/StoryWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

using journey::Learner;
using journey::MenuItem;
using journey::ProgramFolder;
using journey::RunOptions;

// What the learner sees after choosing an item.
enum class Sees {
    Dialog,      // a modal dialog: `number` its template (0: a common dialog), `text` its caption
    Window,      // a window that stays open beside the screen: `text` its class
    Box,         // a message box: `text`
    Screen,      // the screen with view id `number`
    Plays,       // the sound window plays: `number` the play mode (SegmentPlayer)
    Stops,       // whatever played stops
    VideoShows,  // the movie shows on the screen
    Word,        // the current word becomes item `number`
    Advances,    // the current word moves past item `number`, the last of its segment
    Clipboard,   // the clipboard's text becomes `text` (8-bit)
    Toggles,     // the item's check mark turns over (and back when chosen again)
    Folds,       // the translation panel's part under label `text`: 0 folded, 1 open with its text,
                 // 2 open (the part has nothing to show for the current word)
    PanelsOpen,  // every part of the translation panel open, the segment's and word's texts shown
    TextSize,    // the title text's size in points becomes `number`
    Grayed,      // the item is grayed on this screen
    Grays,       // the item named by `text` becomes grayed
    Ends,        // the program ends
};

struct Case {
    const char* item;  // "Menu > Item" as the menu bar shows it
    Sees sees;
    int number = 0;
    const char* text = "";
    void (*before)(Learner&) = nullptr;  // what the learner does first
};

// Ctrl+F searches for the current word's text ("march\xE9", the demo's third item) from it on: the
// next one is the eighteenth item, the last.
void SearchForTheCurrentWord(Learner& learner);

// In the order a learner could choose them on the Reading screen of the demo, which opens on its
// first word ("Marie") in its first segment.
const Case kReadingCases[] = {
    {"Title > Titles", Sees::Grayed},
    // The print items open the print dialog (cancelled here: nothing prints).
    {"Title > Print Text...", Sees::Dialog, 0, "Print"},
    {"Title > Print Setup...", Sees::Dialog, 0, "Print Setup"},
    {"Title > Print List > Check-Word List...", Sees::Dialog, 0, "Print"},
    {"Title > Print List > Note List...", Sees::Dialog, 0, "Print"},
    {"Title > Install a Title...", Sees::Grayed},
    {"Title > Remove a Title...", Sees::Grayed},
    {"Edit > Copy", Sees::Grayed},
    {"Edit > Paste into Note", Sees::Grayed},
    {"Lesson > Find by Word Category...", Sees::Grayed},
    {"Lesson > Previous > Previous Check-Word", Sees::Grayed},
    {"Lesson > Previous > Previous Bookmark", Sees::Grayed},
    {"Lesson > Previous > Previous Note", Sees::Grayed},
    {"Lesson > Next > Next Check-Word", Sees::Grayed},
    {"Lesson > Next > Next Bookmark", Sees::Grayed},
    {"Lesson > Next > Next Note", Sees::Grayed},
    // The demo's first word is in no phrase: its phrase part has nothing to show.
    {"Lesson > Help Panels > Segment Help", Sees::Folds, 0, "Segment Meaning"},
    {"Lesson > Help Panels > Word Help", Sees::Folds, 0, "Word and Meaning"},
    {"Lesson > Help Panels > Phrase Help", Sees::Folds, 0, "Phrase Meaning"},
    {"Lesson > Help Panels > Phrase Help", Sees::Folds, 2, "Phrase Meaning"},
    {"View > Reset Help Panels", Sees::PanelsOpen},
    {"Lesson > Help Panels > Segment Help", Sees::Folds, 0, "Segment Meaning"},
    {"Lesson > Help Panels > Segment Help", Sees::Folds, 1, "Segment Meaning"},
    {"Lesson > Help Panels > Word Help", Sees::Folds, 0, "Word and Meaning"},
    {"Lesson > Help Panels > Word Help", Sees::Folds, 1, "Word and Meaning"},
    {"View > Highlight Segment", Sees::Toggles},
    {"View > Highlight Phrase", Sees::Toggles},
    {"View > Lesson Tools", Sees::Toggles},
    {"View > Show Stress", Sees::Grayed},
    {"View > Keyboard: French", Sees::Grayed},
    {"View > Text Size > Smallest Text", Sees::TextSize, 8},
    {"View > Text Size > Larger Text", Sees::TextSize, 9},
    {"View > Text Size > Standard Text", Sees::TextSize, 12},
    {"View > Text Size > Larger Text", Sees::TextSize, 14},
    {"View > Text Size > Smaller Text", Sees::TextSize, 12},
    {"View > Text Size > Colours...", Sees::Dialog, 37866, "Colour Factors"},
    {"View > Check-Word List", Sees::Dialog, 624, "Check-Word Lists"},
    {"View > Note List", Sees::Dialog, 624, "Note Lists"},
    {"Edit > Bookmark", Sees::Toggles},
    {"Edit > Check-Word", Sees::Toggles},
    {"Edit > Copy Word", Sees::Clipboard, 0, "Au"},
    {"Edit > Copy Segment", Sees::Clipboard, 0, "Au march\xE9\n"},
    {"Edit > Append Word", Sees::Clipboard, 0, "Au march\xE9\nAu"},
    {"Edit > Append Segment", Sees::Clipboard, 0, "Au march\xE9\nAu Au march\xE9\n"},
    // The demo's first word has no note: the clipboard keeps what it held.
    {"Edit > Copy Note", Sees::Clipboard, 0, "Au march\xE9\nAu Au march\xE9\n"},
    {"Sound > Play Word", Sees::Plays, SegmentPlayer::kSingleWord},
    {"Sound > Stop All Playback", Sees::Stops},
    {"Sound > Play Segment", Sees::Plays, SegmentPlayer::kSingleSegment},
    {"Sound > Stop All Playback", Sees::Stops},
    {"Sound > Play From Here > Words", Sees::Plays, SegmentPlayer::kWordRun},
    {"Sound > Stop All Playback", Sees::Stops},
    {"Sound > Play From Here > Segments", Sees::Plays, SegmentPlayer::kSegmentRun},
    {"Sound > Stop All Playback", Sees::Stops},
    {"Sound > Play Segment", Sees::Plays, SegmentPlayer::kSingleSegment},
    {"Sound > Stop Video", Sees::Stops},
    {"Sound > Slow Sound", Sees::Toggles},
    // The movie shows for the current segment. The second segment begins at the demo's fifth item;
    // a step back lands on the last word of the first segment ("march\xE9", the third item).
    {"Sound > Play Segment Video", Sees::VideoShows},
    {"Sound > Video > Next Segment", Sees::Word, 4},
    {"Sound > Video > Previous Segment", Sees::Word, 2},
    // The search goes round the title's end back to the third item.
    {"Lesson > Find Next", Sees::Word, 2, "", SearchForTheCurrentWord},
    // The movie plays on from segment to segment, the current word with it.
    {"Sound > Video > Play From Here", Sees::Advances, 3},
    {"Sound > Stop Video", Sees::Stops},
    {"View > On-Screen Keyboard", Sees::Toggles},
    {"Help > About This Screen", Sees::Dialog, 115, "Introduction"},
    {"Sound > Video Segment Text...", Sees::Dialog, 630, "Picture Text"},
    {"Sound > Sound Settings...", Sees::Dialog, 658, "Sound Settings"},
    {"Sound > Media Location...", Sees::Grayed},
    {"Reference > Pronunciation Help", Sees::Grayed},
    {"Reference > Alphabet", Sees::Grayed},
    {"Help > Contents", Sees::Box, 0, "No help file is installed for this language."},
    {"Help > Getting Started", Sees::Box, 0, "No help file is installed for this language."},
    {"Help > Hint of the Day", Sees::Window, 0, "HintsDlg"},
    {"Help > Title Introduction...", Sees::Dialog, 620, "Title Introduction"},
    {"Help > Title Information...", Sees::Dialog, 619, "Title Information"},
    {"Help > About Meridian Tongues...", Sees::Dialog, 602, "About Meridian Tongues"},
};

// Items that change the screen, one after another from the Reading screen.
const Case kScreenCases[] = {
    {"View > Zoom Title", Sees::Screen, VIEW_ZOOM},
    {"View > Zoom Title", Sees::Screen, VIEW_READING},
    {"View > Zoom Video", Sees::Screen, VIEW_FULL_SCREEN},
    {"View > Zoom Video", Sees::Screen, VIEW_THEATER},
    {"Title > Open Title...", Sees::Screen, VIEW_TITLE_SELECTION},
};

// On the title selection, where the title menus are grayed.
const Case kTitleSelectionCases[] = {
    {"Title > Titles", Sees::Grayed},
    {"Title > Print Text...", Sees::Grayed},
    {"Title > Print Setup...", Sees::Grayed},
    {"Title > Install a Title...", Sees::Dialog, 631, "Choose the title to install"},
    {"Title > Remove a Title...", Sees::Dialog, 631, "Choose the title to remove"},
    {"Help > Contents", Sees::Box, 0, "No help file is installed for this language."},
    {"Help > Getting Started", Sees::Box, 0, "No help file is installed for this language."},
    {"Help > About This Screen", Sees::Dialog, 115, "Introduction"},
    {"Help > Title Introduction...", Sees::Grayed},
    {"Help > Title Information...", Sees::Grayed},
    {"Help > About Meridian Tongues...", Sees::Dialog, 602, "About Meridian Tongues"},
    {"Help > Hint of the Day", Sees::Window, 0, "HintsDlg"},
    // The reference tools take the titles' place: none can be installed from there.
    {"Reference > Open a Reference", Sees::Grays, 0, "Title > Install a Title..."},
    {"Title > Open Title...", Sees::Screen, VIEW_TITLE_SELECTION},
    {"Title > Exit", Sees::Ends},
};

// The largest size at each window size: the module allows 40 points, the menu 30 on a window less
// than 700 pixels high.
struct Size {
    int width;
    int height;
    int largestText;
};
constexpr Size kSizes[] = {{800, 600, 30}, {1280, 1024, 40}};

std::vector<std::string> PathOf(const std::string& name)
{
    std::vector<std::string> path;
    size_t start = 0;
    for (size_t at; (at = name.find(" > ", start)) != std::string::npos; start = at + 3)
        path.push_back(name.substr(start, at - start));
    path.push_back(name.substr(start));
    return path;
}

std::optional<MenuItem> FindItem(Learner& learner, const std::string& name)
{
    return learner.FindMenuItem(PathOf(name));
}

SegmentPlayer* SoundWindow(Learner& learner)
{
    return dynamic_cast<SegmentPlayer*>(CWnd::FromHandle(learner.Frame().GetSoundWindow()));
}

std::string ClipboardText()
{
    const auto contents = platform::GetClipboardBackend().Get();
    if (!contents || !contents->count(CF_TEXT))
        return "";
    const std::vector<uint8_t>& bytes = contents->at(CF_TEXT);
    std::string text(bytes.begin(), bytes.end());
    return text.substr(0, text.find('\0'));
}

HelpWndToggle* PanelLabel(const std::string& caption)
{
    CWnd* panel = journey::TranslationPanel();
    if (!panel)
        return nullptr;
    for (HWND child : panel->Children())
        if (auto* label = dynamic_cast<HelpWndToggle*>(CWnd::FromHandle(child));
            label && label->IsWindowVisible() && journey::LabelCaption(*label) == caption)
            return label;
    return nullptr;
}

void CheckPart(Learner& learner, const std::string& caption, int state)
{
    HelpWndToggle* label = PanelLabel(caption);
    ASSERT_NE(label, nullptr) << caption;
    EXPECT_TRUE(learner.WaitUntil([&] { return label->IsOpen() == (state != 0); })) << caption;
    if (state != 2) {
        EXPECT_EQ(journey::PanelText(caption) != nullptr, state == 1) << caption;
    }
}

// Layout faults of a dialog, one line each, named by the item and the window size.
void CheckLayout(Learner& learner, CWnd& dialog, const std::string& item, const Size& size)
{
    for (const std::string& fault : learner.LayoutFaults(dialog))
        ADD_FAILURE() << item << " at " << size.width << "x" << size.height << ": " << fault;
}

// Chooses the item and checks what the case says the learner sees.
void Check(Learner& learner, const Case& c, const Size& size)
{
    const std::string name = c.item;
    SCOPED_TRACE(name);
    const std::optional<MenuItem> before = FindItem(learner, name);
    ASSERT_TRUE(before.has_value()) << "no item " << name;
    if (c.sees == Sees::Grayed) {
        EXPECT_FALSE(before->enabled);
        return;
    }
    ASSERT_TRUE(before->enabled);

    if (c.before)
        c.before(learner);
    const size_t dialogs = platform::DialogScript::Shown().size();
    const size_t boxes = platform::MessageBoxScript::Shown().size();
    bool laidOut = false;
    if (c.sees == Sees::Dialog)
        platform::DialogScript::Add({[&](CDialog& dialog) {
            CheckLayout(learner, dialog, name, size);
            laidOut = true;
        }});
    ASSERT_TRUE(learner.ChooseMenu(PathOf(name)));

    switch (c.sees) {
    case Sees::Dialog: {
        ASSERT_TRUE(learner.WaitUntil([&] { return platform::DialogScript::Shown().size() > dialogs; }));
        const platform::ShownDialog& shown = platform::DialogScript::Shown()[dialogs];
        EXPECT_EQ(shown.templateId, static_cast<UINT>(c.number));
        EXPECT_EQ(shown.caption, c.text);
        EXPECT_TRUE(laidOut);
        break;
    }
    case Sees::Window: {
        CWnd* window = learner.WaitFor({c.text});
        ASSERT_NE(window, nullptr);
        CheckLayout(learner, *window, name, size);
        if (CWnd* ok = learner.Find({"", IDOK}, window))
            learner.Click(*ok);
        EXPECT_TRUE(learner.WaitUntil([&] { return learner.Find({c.text}) == nullptr; }));
        break;
    }
    case Sees::Box:
        ASSERT_TRUE(learner.WaitUntil([&] { return platform::MessageBoxScript::Shown().size() > boxes; }));
        EXPECT_EQ(platform::MessageBoxScript::Shown()[boxes].text, c.text);
        break;
    case Sees::Screen:
        EXPECT_TRUE(learner.WaitUntil([&] { return learner.Screen() == c.number; })) << learner.Screen();
        break;
    case Sees::Plays: {
        SegmentPlayer* sound = SoundWindow(learner);
        ASSERT_NE(sound, nullptr);
        EXPECT_TRUE(learner.WaitUntil([&] { return sound->GetPlayMode() == c.number; }))
            << "play mode " << sound->GetPlayMode();
        break;
    }
    case Sees::Stops: {
        SegmentPlayer* sound = SoundWindow(learner);
        ASSERT_NE(sound, nullptr);
        EXPECT_TRUE(learner.WaitUntil([&] { return sound->GetPlayMode() == SegmentPlayer::kIdle; }));
        break;
    }
    case Sees::VideoShows: {
        CWnd* video = CWnd::FromHandle(learner.Frame().GetVideoControl());
        ASSERT_NE(video, nullptr);
        EXPECT_TRUE(learner.WaitUntil([&] { return learner.Frame().IsVideoEnabled() && video->IsWindowVisible(); }));
        break;
    }
    case Sees::Word:
        EXPECT_TRUE(learner.WaitUntil([&] { return journey::Story()->GetCurrentItem() == c.number; }))
            << journey::Story()->GetCurrentItem();
        break;
    case Sees::Advances:
        EXPECT_TRUE(learner.WaitUntil([&] { return journey::Story()->GetCurrentItem() > c.number; }))
            << journey::Story()->GetCurrentItem();
        break;
    case Sees::Clipboard: {
        EXPECT_TRUE(learner.WaitUntil([&] { return ClipboardText() == c.text; })) << ClipboardText();
        break;
    }
    case Sees::Toggles: {
        const std::optional<MenuItem> after = FindItem(learner, name);
        ASSERT_TRUE(after.has_value());
        EXPECT_NE(after->checked, before->checked);
        ASSERT_TRUE(learner.ChooseMenu(PathOf(name)));
        const std::optional<MenuItem> again = FindItem(learner, name);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->checked, before->checked);
        break;
    }
    case Sees::Folds: CheckPart(learner, c.text, c.number); break;
    case Sees::PanelsOpen:
        for (const std::string& caption : journey::PanelLabels())
            CheckPart(learner, caption, caption == "Phrase Meaning" ? 2 : 1);
        break;
    case Sees::TextSize:
        EXPECT_TRUE(learner.WaitUntil(
            [&] { return learner.Program().Panels().GetLearnerPreferences()->mTitleFontSize == c.number; }, 5000))
            << learner.Program().Panels().GetLearnerPreferences()->mTitleFontSize;
        break;
    case Sees::Grays: {
        const std::optional<MenuItem> other = FindItem(learner, c.text);
        ASSERT_TRUE(other.has_value()) << c.text;
        EXPECT_FALSE(other->enabled) << c.text;
        break;
    }
    case Sees::Ends: EXPECT_TRUE(learner.WaitUntil([] { return platform::QuitPosted(); })); break;
    case Sees::Grayed: break;
    }
}

void SearchForTheCurrentWord(Learner& learner)
{
    platform::DialogScript::AddAnswer(IDOK);
    learner.PressKey(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(learner.WaitUntil([] { return journey::Story()->GetCurrentItem() == 17; }))
        << journey::Story()->GetCurrentItem();
}

// Every item the menu bar shows has its case.
void CheckEveryItemHasACase(Learner& learner, const std::vector<const Case*>& cases, const std::string& screen)
{
    for (const MenuItem& item : learner.MenuItems()) {
        const bool known =
            std::any_of(cases.begin(), cases.end(), [&](const Case* c) { return item.Name() == c->item; });
        EXPECT_TRUE(known) << "no case for " << item.Name() << " on " << screen;
    }
}

template <size_t N>
void AddCases(std::vector<const Case*>& to, const Case (&cases)[N])
{
    for (const Case& c : cases)
        to.push_back(&c);
}

void GoToScreen(Learner& learner, const char* tab, int view)
{
    if (learner.Screen() == view)
        return;
    CWnd* button = journey::Tab(tab);
    ASSERT_NE(button, nullptr) << tab;
    learner.Click(*button);
    ASSERT_TRUE(learner.WaitUntil([&] { return learner.Screen() == view; })) << tab;
    learner.Pause(200);
}

// The words of the demo story's second line, as the reading screen shows it.
constexpr const char* kStoryLine = "Le samedi matin, Marie va au march\xc3\xa9.";

// The print dialog's user prints into the PDF file `path`.
void PrintInto(const std::string& path)
{
    platform::DialogScript::Add({[path](CDialog& dialog) {
        auto& print = dynamic_cast<CPrintDialog&>(dialog);
        print.SetOutputFile(path);
        print.EndDialog(IDOK);
    }});
}

TEST(MenuJourney, ThePrintItemsPrintIntoTheFileChosenInThePrintDialog)
{
    ProgramFolder folder;
    folder.SetIni("Hints", "ShowHint", "0");
    const std::string story = folder / "story.pdf";
    const std::string checkwords = folder / "checkwords.pdf";
    const std::string notes = folder / "notes.pdf";
    const journey::RunResult run =
        journey::RunProgram(folder, RunOptions::CommandLine({"FE01DEMO.QV6"}), [&](Learner& learner) {
            ASSERT_TRUE(learner.WaitForTitleOpened());
            GoToScreen(learner, "Reading", VIEW_READING);
            // The current word becomes a check-word, as the learner marks it.
            ASSERT_TRUE(learner.ChooseMenu({"Edit", "Check-Word"}));
            PrintInto(story);
            ASSERT_TRUE(learner.ChooseMenu({"Title", "Print Text..."}));
            PrintInto(checkwords);
            ASSERT_TRUE(learner.ChooseMenu({"Title", "Print List", "Check-Word List..."}));
            PrintInto(notes);
            ASSERT_TRUE(learner.ChooseMenu({"Title", "Print List", "Note List..."}));
            EXPECT_EQ(platform::DialogScript::Shown().back().caption, "Print");
        });
    ASSERT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.boxes.empty()) << run.boxes.front();

    const std::string storyText = testsupport::PdfText(story);
    EXPECT_NE(storyText.find(kStoryLine), std::string::npos) << storyText;
    EXPECT_NE(storyText.find("Page 1"), std::string::npos) << storyText;
    EXPECT_NE(testsupport::RunCommand("pdfinfo '" + story + "'").output.find("Au march\xc3\xa9"), std::string::npos);
    const std::string checkwordText = testsupport::PdfText(checkwords);
    EXPECT_NE(checkwordText.find("CheckWord list: DEFAULT"), std::string::npos) << checkwordText;
    EXPECT_NE(checkwordText.find("Au march\xc3\xa9"), std::string::npos) << checkwordText;
    const std::string noteText = testsupport::PdfText(notes);
    EXPECT_NE(noteText.find("Note list: DEFAULT"), std::string::npos) << noteText;
}

TEST(MenuJourney, ThePrintItemPrintsOnTheDefaultPrinterOfThePrintSystem)
{
    std::string why;
    if (!testsupport::LocalCups::CanRun(&why))
        GTEST_SKIP() << why;
    testsupport::LocalCups cups;
    if (!cups.Start("Journey", &why))
        GTEST_SKIP() << "no print server of the test's own: " << why;
    ProgramFolder folder;
    folder.SetIni("Hints", "ShowHint", "0");
    RunOptions options = RunOptions::CommandLine({"FE01DEMO.QV6"});
    options.environment["CUPS_SERVER"] = cups.Server();
    const journey::RunResult run = journey::RunProgram(folder, options, [](Learner& learner) {
        ASSERT_TRUE(learner.WaitForTitleOpened());
        GoToScreen(learner, "Reading", VIEW_READING);
        // The print dialog, answered with Print on the printer it offers: the print system's default.
        platform::DialogScript::Add({[](CDialog& dialog) { dialog.EndDialog(IDOK); }});
        ASSERT_TRUE(learner.ChooseMenu({"Title", "Print Text..."}));
    });
    ASSERT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.boxes.empty()) << run.boxes.front();

    ASSERT_TRUE(cups.WaitUntilPrinted(60000)) << cups.Log();
    const std::vector<std::string> printed = cups.PrintedFiles();
    ASSERT_EQ(printed.size(), 1u) << cups.Log();
    // The printer's file is named after the job, which bears the title's name.
    EXPECT_EQ(std::filesystem::path(printed[0]).filename().string().rfind("Au_march", 0), 0u) << printed[0];
    EXPECT_EQ(testsupport::PdfPageCount(printed[0]), 1);
    const std::string text = testsupport::PdfText(printed[0]);
    EXPECT_NE(text.find(kStoryLine), std::string::npos) << text;
}

TEST(MenuJourney, EveryItemDoesWhatItsTextNames)
{
    ProgramFolder folder;
    folder.SetIni("Hints", "ShowHint", "0");
    // No dictionary server, whatever the machine runs: the reference items stay away.
    folder.SetIni("@ReferenceServer", "Server", "127.0.0.1:" + std::to_string(FakeDictServer::UnusedPort()));
    folder.SetIni("FontRanges", "DefaultMaxSize", "40");
    const journey::RunResult run =
        journey::RunProgram(folder, RunOptions::CommandLine({"FE01DEMO.QV6"}), [](Learner& learner) {
            ASSERT_TRUE(learner.WaitForTitleOpened());
            for (const Size& size : kSizes) {
                learner.SetClientSize(size.width, size.height);
                // Every item once at the first size; at the others what depends on the size: the
                // dialogs' layout and the largest text.
                const bool first = &size == &kSizes[0];
                for (const Case& c : kReadingCases) {
                    if (!first && c.sees != Sees::Dialog && c.sees != Sees::Window)
                        continue;
                    GoToScreen(learner, "Reading", VIEW_READING);
                    Check(learner, c, size);
                }
                GoToScreen(learner, "Reading", VIEW_READING);
                Check(learner, Case{"View > Text Size > Largest Text", Sees::TextSize, size.largestText}, size);
            }
            GoToScreen(learner, "Reading", VIEW_READING);
            std::vector<const Case*> titleScreens;
            AddCases(titleScreens, kReadingCases);
            AddCases(titleScreens, kScreenCases);
            const Case largest{"View > Text Size > Largest Text", Sees::TextSize};
            const Case exit{"Title > Exit", Sees::Ends};
            titleScreens.insert(titleScreens.end(), {&largest, &exit});
            CheckEveryItemHasACase(learner, titleScreens, "the Reading screen");
            for (const Case& c : kScreenCases)
                Check(learner, c, kSizes[0]);

            std::vector<const Case*> titleSelection;
            AddCases(titleSelection, kTitleSelectionCases);
            CheckEveryItemHasACase(learner, titleSelection, "the title selection");
            for (const Size& size : kSizes) {
                learner.SetClientSize(size.width, size.height);
                for (const Case& c : kTitleSelectionCases)
                    if (c.sees == Sees::Dialog || &size == &kSizes[0])
                        if (c.sees != Sees::Ends && c.sees != Sees::Grays)
                            Check(learner, c, size);
            }
            for (const Case& c : kTitleSelectionCases)
                if (c.sees == Sees::Grays || c.sees == Sees::Ends)
                    Check(learner, c, kSizes[1]);
        });
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

// ---- The learner's dictionary ----

// The lines of the meanings dialog once it shows; none (and a failure) when it did not come.
std::vector<std::string> MeaningsShown(Learner& learner)
{
    CWnd* dialog = learner.WaitFor({"", -1, "Alternate Meanings"});
    if (!dialog)
        return {};
    CWnd* list = dialog->GetDlgItem(101);
    if (!list)
        return {};
    std::vector<std::string> lines;
    const LRESULT count = list->SendMessage(LB_GETCOUNT);
    for (LRESULT i = 0; i < count; ++i) {
        char text[256] = {};
        if (list->SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(i)) < LRESULT(sizeof text))
            list->SendMessage(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        lines.emplace_back(text);
    }
    dialog->ShowWindow(SW_HIDE);
    return lines;
}

bool Holds(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A program folder whose dictionary server is `dictd`.
void UseDictionary(const ProgramFolder& folder, const testsupport::LocalDictd& dictd)
{
    folder.SetIni("Hints", "ShowHint", "0");
    folder.SetIni("@ReferenceServer", "Server", dictd.Address());
}

// The French demo on a dictionary server of the test's own with a French-English dictionary: the
// reference menu offers its two look-up items, and each shows the current word's meanings in the
// program's meanings dialog.
TEST(MenuJourney, TheReferenceMenuLooksTheCurrentWordUpInTheTitlesDictionary)
{
    if (!testsupport::LocalDictd::Installed())
        GTEST_SKIP() << "dictd or dictfmt is not installed";
    testsupport::LocalDictd dictd;
    std::string why;
    ASSERT_TRUE(dictd.Start("fra-eng", {{"au", {"to the, at the"}}, {"marché", {"market", "deal, bargain"}}}, &why))
        << why;
    ProgramFolder folder;
    UseDictionary(folder, dictd);
    const journey::RunResult run =
        journey::RunProgram(folder, RunOptions::CommandLine({"FE01DEMO.QV6"}), [](Learner& learner) {
            ASSERT_TRUE(learner.WaitForTitleOpened());
            GoToScreen(learner, "Reading", VIEW_READING);
            for (const char* item : {"Dictionary", "Keyboard"}) {
                const std::optional<MenuItem> found = learner.FindMenuItem({"Reference", item});
                ASSERT_TRUE(found.has_value()) << item;
                EXPECT_TRUE(found->enabled) << item;
            }
            // The title opens on "Au".
            ASSERT_TRUE(learner.ChooseMenu({"Reference", "Dictionary"}));
            EXPECT_TRUE(Holds(MeaningsShown(learner), "to the, at the"));
            // The next word, "marché".
            learner.PressKey(Qt::Key_Space);
            ASSERT_TRUE(learner.WaitUntil([] { return journey::Story()->GetCurrentItem() == 2; }))
                << journey::Story()->GetCurrentItem();
            ASSERT_TRUE(learner.ChooseMenu({"Reference", "Keyboard"}));
            const std::vector<std::string> lines = MeaningsShown(learner);
            EXPECT_TRUE(Holds(lines, "market"));
            EXPECT_TRUE(Holds(lines, "deal, bargain"));
        });
    ASSERT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.boxes.empty()) << run.boxes.front();
}

// A Russian title on a Russian-English dictionary: its words reach the server in their own
// letters, and its first word, an inflected form, is found by the headword its form names.
TEST(MenuJourney, ATitleInAnotherScriptFindsItsWordsInItsDictionary)
{
    if (!testsupport::LocalDictd::Installed())
        GTEST_SKIP() << "dictd or dictfmt is not installed";
    testsupport::LocalDictd dictd;
    std::string why;
    ASSERT_TRUE(dictd.Start("rus-eng", {{"дом", {"house, home"}}, {"тепло", {"warmly, it is warm"}}}, &why)) << why;
    ProgramFolder folder;
    UseDictionary(folder, dictd);
    for (const char* extension : {"QV6", "SN4", "in4", "sg4", "si4", "WSN"}) {
        const std::string name = std::string("RE01DOM.") + extension;
        std::ifstream in(std::string(MT_JOURNEY_FIXTURES) + "/" + name, std::ios::binary);
        ASSERT_TRUE(in) << "no " << name << " among the journeys' fixtures";
        folder.Write(name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    folder.SetIni("@MediaLocation", "RE01DOM", "./");
    const journey::RunResult run =
        journey::RunProgram(folder, RunOptions::CommandLine({"RE01DOM.QV6"}), [](Learner& learner) {
            ASSERT_TRUE(learner.WaitForTitleOpened());
            GoToScreen(learner, "Reading", VIEW_READING);
            // "Дома": its form "дом" is the dictionary's headword.
            ASSERT_TRUE(learner.ChooseMenu({"Reference", "Dictionary"}));
            EXPECT_TRUE(Holds(MeaningsShown(learner), "house, home"));
            learner.PressKey(Qt::Key_Space);
            ASSERT_TRUE(learner.WaitUntil([] { return journey::Story()->GetCurrentItem() == 2; }))
                << journey::Story()->GetCurrentItem();
            ASSERT_TRUE(learner.ChooseMenu({"Reference", "Keyboard"}));
            EXPECT_TRUE(Holds(MeaningsShown(learner), "warmly, it is warm"));
        });
    ASSERT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.boxes.empty()) << run.boxes.front();
}

}  // namespace

// The demo opened on the theater (its command line's view letter) while its movie file is gone:
// the video control asks for the movie, and the learner's Cancel leaves the title on the text
// screen without sound and video, not on an empty theater.
// The movie taken away while the title is open on the theater: the next play asks for it, and
// Cancel goes on in the text with the video items gray.
TEST(MenuJourney, AMovieRemovedDuringPlayIsAskedForAndTheTitleGoesOnInTheText)
{
    ProgramFolder folder;
    folder.SetIni("Hints", "ShowHint", "0");
    RunOptions options = RunOptions::CommandLine({"FE01DEMO.QV6,B"});
    options.beforeStart = [] { platform::MessageBoxScript::AddAnswer(IDCANCEL); };
    const journey::RunResult run = journey::RunProgram(folder, options, [&folder](Learner& learner) {
        ASSERT_TRUE(learner.WaitForTitleOpened());
        ASSERT_EQ(learner.Screen(), VIEW_THEATER);
        ASSERT_TRUE(learner.Frame().IsVideoAvailable());
        EXPECT_TRUE(learner.ChooseMenu({"Sound", "Play Segment Video"}));
        learner.Pause(500);
        folder.Remove("FE01DEMO.mov");
        EXPECT_TRUE(learner.ChooseMenu({"Sound", "Play Segment Video"}));
        ASSERT_TRUE(learner.WaitUntil([&] { return learner.Screen() == VIEW_TEXT; }))
            << "still on screen " << learner.Screen();
        EXPECT_FALSE(learner.Frame().IsVideoAvailable());
    });
    ASSERT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.boxes, (std::vector<std::string>{"Please Replace the CD"}));
}

TEST(MenuJourney, ATitleWhoseMovieIsGoneAsksForItAndGoesOnInTheText)
{
    ProgramFolder folder;
    folder.SetIni("Hints", "ShowHint", "0");
    folder.Remove("FE01DEMO.mov");
    RunOptions options = RunOptions::CommandLine({"FE01DEMO.QV6,B"});
    options.beforeStart = [] { platform::MessageBoxScript::AddAnswer(IDCANCEL); };
    const journey::RunResult run = journey::RunProgram(folder, options, [](Learner& learner) {
        ASSERT_TRUE(learner.WaitForTitleOpened());
        ASSERT_TRUE(learner.WaitUntil([&] { return learner.Screen() == VIEW_TEXT; }))
            << "still on screen " << learner.Screen();
        EXPECT_FALSE(learner.Frame().IsVideoAvailable());
        EXPECT_FALSE(learner.Frame().IsSoundAvailable());
    });
    ASSERT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.boxes, (std::vector<std::string>{"Please Replace the CD"}));
}
