// The exercise text windows on a writer-made title, the fixed-advance test fonts and the program's
// button pictures: the panels each kind makes and shows, their heights and places open and folded,
// what they hold before and after a dictation's answer shows, the shared fold flags and the
// learner's preferences that open them, the notices to the owner and the main window, and the
// help popup with its show-again setting.
#include "messages/ExerciseMessages.h"
#include "activities/ExerciseScreenLink.h"
#include "activities/FoldingWindow.h"
#include "activities/screens/ListSpkTextWnd.h"

#include "QVData/QVDoc.h"
#include "QVData/QVDocExceptions.h"
#include "foundation/AppGlobals.h"
#include "foundation/IniFile.h"
#include "shell/LearnerHost.h"
#include "shell/LearnerPreferences.h"
#include "platform/dialog/Dialog.h"
#include "platform/framework/WinApp.h"
#include "platform/fs/Paths.h"
#include "platform/controls/ControlMessages.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/gdi/Snapshot.h"
#include "platform/resource/Resources.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"
#include "foundation/ResourceLanguage.h"
#include "tests/support/TempFolder.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ui/MessageBox.h"
#include "screens/IntroPopupDlg.h"
#include "screens/KestrelView.h"
#include "shell/resource.h"
#include "tests/QVData/QVDataTestUtil.h"
#include "tests/activities/ListenSpeakTestSupport.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/DisplayMessages.h"
#include "ui/UnicodeStatic.h"
#include "ui/bitmap/Image.h"
#include "ui/controls/PictBtn.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Panel = ListSpkTextWndWindow::Panel;
using testsupport::RecordingWnd;

// Holds no ownership of the display it hands out. The pointer stays null until SetUp points it at
// the fixture's story control, and that control has to outlive the text window built on this link.
class StubScreen : public ExerciseScreenLink {
public:
    UnicodeDisplay* GetStoryDisplay() override { return story; }
    int GetButtonBackgroundIndex() override { return 15; }

    UnicodeDisplay* story = nullptr;
};

// Hands out a reference to one preferences object, so a test can set values before a call and read
// back what the window wrote to that same object afterwards.
class StubLearnerHost : public LearnerHost {
public:
    LearnerPreferences& GetPreferences() override { return prefs; }
    int GetTitleLanguageId() override { return -1; }

    LearnerPreferences prefs;
};

// Segment 0 "Le chat dort." with the translation "The cat sleeps.", segment 1 "Bonjour".
std::string Title(const std::string& language, const std::string& target)
{
    // Items are counted across segments, with spaces and punctuation included: "Le" is 0, the
    // space 1, "chat" 2, the next space 3, "dort" 4, "." 5 and "Bonjour" 6. That is why the tests
    // select item 2 for "chat" and item 6 to move into the second segment.
    return "version 3\nlanguage \"" + language + "\"\ntarget \"" + target +
           "\"\n"
           "segment \"The cat sleeps.\"\nword \"Le\" meaning \"the\"\nspace\nword \"chat\" meaning \"cat\"\n"
           "space\nword \"dort\" meaning \"sleeps\"\npunct \".\"\n"
           "segment \"Hello\"\nword \"Bonjour\" meaning \"hello\"\n";
}

// Chooses which text window class Make builds. The case tables also use it to run the same checks
// over the four classes.
enum class Kind { WordPronunciation, SentencePronunciation, WordDictation, SentenceDictation };

using listenspeaktest::StringOf;

// Keeps the title, the owner windows, the font source and the window under test together. Several
// of these are also reachable through process-wide pointers, so TearDown has to undo the global
// settings before the members behind them are destroyed.
class TextWindowTest : public windowtest::WindowTest {
protected:
    // Builds from the outside in: shared state is cleared first, then come the main window, the
    // exercise window inside it and the story display. No text window is made here, because a test
    // may want to open a title or choose a kind first.
    void SetUp() override
    {
        WindowTest::SetUp();
        // Image and view state is shared by the whole process, so leftovers from an earlier test
        // could change button pictures or fold flags here. It is cleared again in TearDown for the
        // next one.
        Image::ResetSharedState();
        CKestrelView::ResetSharedState();
        platform::MessageBoxScript::Start();
        paletteImage = std::make_unique<Image>(GetAppDirectory() + "KestrelBitmaps/MissingBitmap.bmp", &palette);
        SetButtonPalette(&palette);
        SetLearnerHost(&host);
        // Writing a null value deletes the key. Each test therefore starts with no stored choice
        // for the four popups, which differs from a stored "do not show" and is the case the help
        // popup test begins with.
        for (const char* key :
             {"PopupWordPronunciation", "PopupSentencePronunciation", "PopupWordDictation", "PopupSentenceDictation"})
            WritePrivateProfileString("ShowPopup", key, nullptr, GetMainIniPath().GetFileName());
        // Made before the other windows because it is the parent of both the exercise window and
        // the story display.
        main = Top("main", RECT{0, 0, 800, 600});
        main->watched = {WM_COMMAND};
        // Notices meant for the main window can be counted only if the application object points
        // at the recording window.
        app.m_pMainWnd = main;
        exercise = Child("exercise", main, RECT{0, 0, 600, 500});
        exercise->watched = {WM_COMMAND};
        // The story display lends the bodies a font whose lines are 16 high: 18 with the spacing.
        story = std::make_unique<UnicodeStatic>();
        // A failed ASSERT leaves SetUp at once, so screen.story is set only when the control
        // really exists.
        ASSERT_TRUE(story->CreateWithText(u"", WS_CHILD, RECT{0, 0, 200, 100}, main, 5));
        screen.story = story.get();
        story->SendMessage(WM_DISPLAY_SET_FONT_SIZE, 12, 0);
        // The pixel numbers in the layout tests rest on this height. A line of 16 plus 2 of
        // spacing gives 18, and with a header of 20 an open one-line panel is 38 high.
        ASSERT_EQ(story->GetLineHeight(), 16);
    }
    // Order matters: windows go first, then the global pointers into this fixture, then the shared
    // state. The base class closes down last, as it was the first to start.
    void TearDown() override
    {
        // Released before the story display, since the panel bodies borrow their font from it.
        window.reset();
        story.reset();
        screenView.reset();
        // The application object would otherwise keep pointing at a window of a finished test. The
        // learner host on the next line is likewise a member of this fixture.
        app.m_pMainWnd = nullptr;
        SetLearnerHost(nullptr);
        SetTitleOpenFlag(false);
        SetTitleLanguages(-1, -1);
        // The buttons hold a pointer to a member palette, so it is withdrawn before that member
        // goes away.
        SetButtonPalette(nullptr);
        paletteImage.reset();
        Image::ResetSharedState();
        CKestrelView::ResetSharedState();
        // The popup test installs a lambda that captures its local variables by reference. Left in
        // place, it would refer to variables that no longer exist.
        IntroPopupDlg::SetAnswerHook({});
        platform::MessageBoxScript::Stop();
        WindowTest::TearDown();
    }

    // Passing the same name for both languages produces a same-language title.
    void OpenTitle(const std::string& language = "French", const std::string& target = "English")
    {
        doc.Open(folder.WriteTitle("T.QV6", Title(language, target)));
        // The language numbers come from the document, so they can be read only after Open has
        // parsed the title. These globals and the open flag must be set before Make in tests that
        // check headers depending on the languages.
        SetTitleLanguages(doc.GetTitleLanguage(), doc.GetTargetLanguage());
        SetTitleOpenFlag(true);
    }

    // Replaces the current window. The new one is constructed before the assignment destroys the
    // old one, so both are briefly children of the exercise window. A reference returned by an
    // earlier call dangles afterwards and must not be used again.
    ListSpkTextWndWindow& Make(Kind kind)
    {
        switch (kind) {
        case Kind::WordPronunciation:
            window = std::make_unique<WordPronunciationTextWnd>(exercise, &screen, nullptr, &doc);
            break;
        case Kind::SentencePronunciation:
            window = std::make_unique<SentencePronunciationTextWnd>(exercise, &screen, nullptr, &doc);
            break;
        case Kind::WordDictation:
            window = std::make_unique<WordDictationTextWnd>(exercise, &screen, nullptr, &doc);
            break;
        case Kind::SentenceDictation:
            window = std::make_unique<SentenceDictationTextWnd>(exercise, &screen, nullptr, &doc);
            break;
        }
        return *window;
    }

    // The plain screen makes the shared fold flags; they live while it does.
    CKestrelView::FoldFlags& FoldFlags()
    {
        // Created on first use and then kept, so one flags array can serve several text windows in
        // turn. A test that never calls this runs without the plain screen.
        if (!screenView) {
            screenView = std::make_unique<CKestrelView>();
            EXPECT_TRUE(screenView->Create(AfxRegisterWndClass(0), "Plain", WS_CHILD, RECT{0, 0, 10, 10}, main, 61));
        }
        return *CKestrelView::GetFoldFlags();
    }

    // Looks the panel up in whatever window is current at the time of the call. Make must have run
    // first, and after a second Make the same expression names a panel of the new window.
    FoldingWindow& P(Panel panel) const { return window->PanelAt(panel); }
    // Reads the body's text even when the panel is folded or hidden, so a test can check contents
    // without laying the window out.
    std::u16string TextIn(Panel panel) const
    {
        UnicodeString text;
        P(panel).Body().GetText(text);
        return uitest::TextOf(text);
    }
    // Coordinates are relative to the text window, not to its parent: a window placed at top 300
    // still reports 0 for a panel at its upper edge.
    RECT PlaceOf(Panel panel) const { return *P(panel).GetRect(); }
    // Sets all four panels, including those the current kind does not show. Such panels must not
    // add to the heights, and the height tests would notice if they did.
    void OpenAll(bool open)
    {
        for (int i = 0; i < ListSpkTextWndWindow::kPanelCount; ++i)
            P(static_cast<Panel>(i)).SetOpen(open);
    }
    // Windows are told apart by name, so recording windows need distinct names. The count covers
    // the log as a whole and ignores lParam.
    int CountOf(const RecordingWnd* w, UINT message, WPARAM wParam) const
    {
        int n = 0;
        for (const testsupport::Sent& s : log)
            n += s.window == w->name && s.message == message && s.wParam == wParam ? 1 : 0;
        return n;
    }

    CWinApp app;
    qvdata_test::TempFolder folder;
    CPalette palette;
    std::unique_ptr<Image> paletteImage;
    StubScreen screen;
    StubLearnerHost host;
    QVDoc doc;
    // Plain pointers that this class does not delete; it only clears the application's copy of the
    // first one.
    RecordingWnd* main = nullptr;
    RecordingWnd* exercise = nullptr;
    std::unique_ptr<UnicodeStatic> story;
    std::unique_ptr<CKestrelView> screenView;
    std::unique_ptr<ListSpkTextWndWindow> window;
};

// ---- Making the window ----

TEST_F(TextWindowTest, MakesFourShownFoldedPanelsWithTheirHeaders)
{
    OpenTitle();
    ListSpkTextWndWindow& w = Make(Kind::WordPronunciation);
    EXPECT_EQ(w.GetParent(), exercise);
    EXPECT_EQ(w.GetWindowTextString(), "ListSpkTextWndWindow");
    EXPECT_EQ(w.GetDlgCtrlID(), 0);
    EXPECT_TRUE(w.IsWindowVisible());
    // These three arrays run in the order of the Panel values: word, word meaning, segment,
    // segment meaning. The word panels start with one line and the segment panels with two.
    const int lines[] = {1, 1, 2, 2};
    const int tips[] = {35504, 35505, 35506, 35507};
    const UINT captions[] = {35117, 35513, 35104, 35514};
    for (int i = 0; i < ListSpkTextWndWindow::kPanelCount; ++i) {
        FoldingWindow& p = P(static_cast<Panel>(i));
        EXPECT_EQ(p.GetParent(), &w) << i;
        // Tests the panel's own style bit. Before any layout all four panels carry it, even the
        // word panel, which this kind hides once Place has run.
        EXPECT_TRUE((p.GetStyle() & WS_VISIBLE) != 0) << i;
        EXPECT_EQ(p.IsFolded(), FoldingWindow::kFolded) << i;
        EXPECT_EQ(p.GetLineCount(), lines[i]) << i;
        EXPECT_EQ(p.FolderButton().GetTipId(), tips[i]) << i;
        EXPECT_EQ(p.FolderButton().GetCaptionLine1(), StringOf(captions[i])) << i;
    }
    EXPECT_EQ(w.GetPopupKey(), "PopupWordPronunciation");
    EXPECT_FALSE(w.MarksWord());
}

TEST_F(TextWindowTest, ASameLanguageTitleTakesTheOtherMeaningHeaders)
{
    OpenTitle("French", "French");
    // Checks the precondition first, so a wrong language setting is not mistaken for a wrong
    // header.
    ASSERT_TRUE(IsSameLanguageTitle());
    Make(Kind::SentencePronunciation);
    EXPECT_EQ(P(ListSpkTextWndWindow::kWordMeaning).FolderButton().GetTipId(), 35509);
    EXPECT_EQ(P(ListSpkTextWndWindow::kSegmentMeaning).FolderButton().GetTipId(), 35511);
    EXPECT_EQ(P(ListSpkTextWndWindow::kSegmentMeaning).FolderButton().GetCaptionLine1(), StringOf(35515));
    // The word meaning header changes only its tip, from 35505 to 35509, and keeps its caption.
    // The segment meaning header changes both, the caption going from 35514 to 35515.
    EXPECT_EQ(P(ListSpkTextWndWindow::kWordMeaning).FolderButton().GetCaptionLine1(), StringOf(35513));
}

TEST_F(TextWindowTest, EachKindHasItsPopupKeyAndWordDictationItsAnswerHeader)
{
    OpenTitle();
    struct Case {
        Kind kind;
        const char* key;
        bool marks;
        const char* linkStart;
    };
    const Case cases[] = {
        {Kind::WordPronunciation, "PopupWordPronunciation", false, "Click here for more information on using Word"},
        {Kind::SentencePronunciation, "PopupSentencePronunciation", false,
         "Click here for more information on using Sentence"},
        {Kind::WordDictation, "PopupWordDictation", true, "Click here for more information on playing Word"},
        {Kind::SentenceDictation, "PopupSentenceDictation", false,
         "Click here for more information on playing Sentence"},
    };
    for (const Case& c : cases) {
        // Each pass destroys the previous window, so the reference is valid for this pass only.
        ListSpkTextWndWindow& w = Make(c.kind);
        EXPECT_EQ(w.GetPopupKey(), c.key);
        EXPECT_EQ(w.MarksWord(), c.marks) << c.key;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test; the rest of the link text is left open.
        EXPECT_EQ(w.GetHelpLinkText().rfind(c.linkStart, 0), 0u) << c.key;
        const std::string caption = P(ListSpkTextWndWindow::kWord).FolderButton().GetCaptionLine1();
        // Only word dictation has its own caption and tip on the word panel; the other three kinds
        // share one pair.
        EXPECT_EQ(caption, StringOf(c.kind == Kind::WordDictation ? 35348 : 35117)) << c.key;
        const int tip = P(ListSpkTextWndWindow::kWord).FolderButton().GetTipId();
        EXPECT_EQ(tip, c.kind == Kind::WordDictation ? 35516 : 35504) << c.key;
    }
}

// ---- Heights and layout ----

TEST_F(TextWindowTest, WordPronunciationHeightsOpenFoldedAndWithOneSegmentLine)
{
    OpenTitle();
    ListSpkTextWndWindow& w = Make(Kind::WordPronunciation);
    // The totals below are built from these two numbers, so the test stops here if the font or
    // button picture gives others.
    ASSERT_EQ(w.GetFirstHeaderHeight(), 20);
    ASSERT_EQ(P(ListSpkTextWndWindow::kSegment).GetBodyLineHeight(), 18);

    OpenAll(true);
    // Word meaning takes 20 + 18 = 38, and each segment panel 20 + 2 * 18 = 56. With two gaps of 2
    // that makes 38 + 56 + 56 + 4 = 154; the word panel is not counted.
    EXPECT_EQ(w.GetHeight(), 154);
    EXPECT_EQ(w.GetFullHeight(), 154);
    OpenAll(false);
    // Three headers of 20 and two gaps of 2. The gaps stay when the bodies fold away.
    EXPECT_EQ(w.GetHeight(), 64);
    EXPECT_EQ(w.GetFullHeight(), 154) << "every body counts, whatever the fold state";
    OpenAll(true);
    w.SetSegmentLines(1);
    EXPECT_EQ(P(ListSpkTextWndWindow::kSegment).GetLineCount(), 1);
    EXPECT_EQ(P(ListSpkTextWndWindow::kSegmentMeaning).GetLineCount(), 1);
    // With one line each the three panels are 38 high, so 3 * 38 + 4 = 118.
    EXPECT_EQ(w.GetHeight(), 118);
}

TEST_F(TextWindowTest, SentencePronunciationIsItsSegmentMeaningAlone)
{
    OpenTitle();
    ListSpkTextWndWindow& w = Make(Kind::SentencePronunciation);
    OpenAll(true);
    // The current height counts a single body line, 20 + 18, while the full height counts the
    // panel's two lines, 20 + 2 * 18 = 56.
    EXPECT_EQ(w.GetHeight(), 38);
    EXPECT_EQ(w.GetFullHeight(), 56);
    P(ListSpkTextWndWindow::kSegmentMeaning).SetOpen(false);
    EXPECT_EQ(w.GetHeight(), 20);

    // The sole visible panel fills the whole area instead of keeping its computed height. It is
    // folded here, which would give 20, yet it gets the full 60 by 400.
    w.Place(RECT{10, 300, 410, 360});
    EXPECT_EQ(w.GetTop(), 300);
    EXPECT_FALSE(P(ListSpkTextWndWindow::kWord).IsWindowVisible());
    EXPECT_FALSE(P(ListSpkTextWndWindow::kWordMeaning).IsWindowVisible());
    EXPECT_FALSE(P(ListSpkTextWndWindow::kSegment).IsWindowVisible());
    EXPECT_TRUE(P(ListSpkTextWndWindow::kSegmentMeaning).IsWindowVisible());
    const RECT fill = PlaceOf(ListSpkTextWndWindow::kSegmentMeaning);
    EXPECT_EQ(fill.top, 0);
    EXPECT_EQ(fill.bottom, 60);
    EXPECT_EQ(fill.right, 400);
}

TEST_F(TextWindowTest, WordPronunciationStacksFromTheTopDown)
{
    OpenTitle();
    ListSpkTextWndWindow& w = Make(Kind::WordPronunciation);
    OpenAll(true);
    P(ListSpkTextWndWindow::kSegment).SetOpen(false);
    w.Place(RECT{0, 0, 500, 200});
    EXPECT_FALSE(P(ListSpkTextWndWindow::kWord).IsWindowVisible());
    // Word meaning 20 + 18, gap, segment folded 20, gap, segment meaning 20 + 2 * 18.
    EXPECT_EQ(PlaceOf(ListSpkTextWndWindow::kWordMeaning).top, 0);
    EXPECT_EQ(PlaceOf(ListSpkTextWndWindow::kWordMeaning).bottom, 38);
    EXPECT_EQ(PlaceOf(ListSpkTextWndWindow::kSegment).top, 40);
    EXPECT_EQ(PlaceOf(ListSpkTextWndWindow::kSegment).bottom, 60);
    EXPECT_EQ(PlaceOf(ListSpkTextWndWindow::kSegmentMeaning).top, 62);
    EXPECT_EQ(PlaceOf(ListSpkTextWndWindow::kSegmentMeaning).bottom, 118);
    // The reported height equals the bottom of the last panel, so the stack has no slack at its
    // lower end although the window is 200 high.
    EXPECT_EQ(w.GetHeight(), 118);
}

TEST_F(TextWindowTest, DictationsStackFromTheBottomUp)
{
    OpenTitle();
    ListSpkTextWndWindow& sentence = Make(Kind::SentenceDictation);
    OpenAll(true);
    P(ListSpkTextWndWindow::kSegment).SetOpen(false);
    // Counting up from the bottom edge at 100: segment meaning starts at 100 - 38 = 62, then a gap
    // of 2 and a folded header of 20 put the segment at 40. The spare 40 pixels stay above the
    // stack.
    sentence.Place(RECT{0, 0, 500, 100});
    EXPECT_EQ(sentence.GetHeight(), 38 + 2 + 20);
    // Dictations count one body line per panel even for the segment panels, so an open segment
    // adds 38 here and not the 56 it adds in word pronunciation.
    EXPECT_EQ(sentence.GetFullHeight(), 38 + 2 + 38);
    EXPECT_EQ(PlaceOf(ListSpkTextWndWindow::kSegmentMeaning).top, 62);
    EXPECT_EQ(PlaceOf(ListSpkTextWndWindow::kSegmentMeaning).bottom, 100);
    EXPECT_EQ(PlaceOf(ListSpkTextWndWindow::kSegment).top, 40);
    EXPECT_EQ(PlaceOf(ListSpkTextWndWindow::kSegment).bottom, 60);
    EXPECT_TRUE(P(ListSpkTextWndWindow::kSegment).IsWindowVisible());
    EXPECT_FALSE(P(ListSpkTextWndWindow::kWord).IsWindowVisible());
    EXPECT_FALSE(P(ListSpkTextWndWindow::kWordMeaning).IsWindowVisible());

    // The sentence window is destroyed by this call; its reference is not used below.
    ListSpkTextWndWindow& word = Make(Kind::WordDictation);
    OpenAll(true);
    P(ListSpkTextWndWindow::kWord).SetOpen(false);
    word.Place(RECT{0, 0, 500, 200});
    EXPECT_EQ(word.GetHeight(), 38 + 2 + 38 + 2 + 20 + 2 + 38);
    EXPECT_EQ(word.GetFullHeight(), 4 * 38 + 3 * 2);
    // These work out to 60, 100, 122 and 162. The height of 140 taken from 200 gives the same 60
    // for the topmost panel.
    const int tops[] = {200 - 38 - 2 - 38 - 2 - 20 - 2 - 38, 200 - 38 - 2 - 38 - 2 - 20, 200 - 38 - 2 - 38, 200 - 38};
    const Panel order[] = {ListSpkTextWndWindow::kWordMeaning, ListSpkTextWndWindow::kWord,
                           ListSpkTextWndWindow::kSegment, ListSpkTextWndWindow::kSegmentMeaning};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PlaceOf(order[i]).top, tops[i]) << i;
        EXPECT_TRUE(P(order[i]).IsWindowVisible()) << i;
    }
}

TEST_F(TextWindowTest, WordDictationSizesTheWordMeaningByItsOwnLineHeight)
{
    OpenTitle();
    ListSpkTextWndWindow& w = Make(Kind::WordDictation);
    // The translation language's body takes a larger font than the others.
    P(ListSpkTextWndWindow::kWordMeaning).Body().SendMessage(WM_DISPLAY_SET_FONT_SIZE, 30, 0);
    // Measured instead of written as a number, because it depends on the font. The check below
    // makes sure it differs from 18, without which the test could not tell the two line heights
    // apart.
    const int meaningLine = P(ListSpkTextWndWindow::kWordMeaning).GetBodyLineHeight();
    ASSERT_GT(meaningLine, 18);
    OpenAll(true);
    // Three panels keep 38 each, three gaps add 6, and only the word meaning uses its own line
    // height on top of the 20 for its header.
    EXPECT_EQ(w.GetHeight(), 3 * 38 + 3 * 2 + 20 + meaningLine);
    w.Place(RECT{0, 0, 500, 300});
    const RECT top = PlaceOf(ListSpkTextWndWindow::kWordMeaning);
    EXPECT_EQ(top.bottom - top.top, 20 + meaningLine);
}

// ---- Texts ----

TEST_F(TextWindowTest, PronunciationShowsTheWordItsSegmentAndTheirMeanings)
{
    OpenTitle();
    // The texts follow the document's current item, so it has to be chosen before UpdateTexts is
    // called.
    doc.SetCurrentItem(2);
    ListSpkTextWndWindow& w = Make(Kind::WordPronunciation);
    w.UpdateTexts(0);
    // The word panel is filled although this kind does not show it.
    EXPECT_EQ(TextIn(ListSpkTextWndWindow::kWord), u"chat");
    EXPECT_EQ(TextIn(ListSpkTextWndWindow::kWordMeaning), u"cat");
    EXPECT_EQ(TextIn(ListSpkTextWndWindow::kSegment), u"Le chat dort.");
    EXPECT_EQ(TextIn(ListSpkTextWndWindow::kSegmentMeaning), u"The cat sleeps.");
    // Pronunciation has nothing to reveal, so the word already in the panel must survive the call.
    w.RevealAnswer(0);
    EXPECT_EQ(TextIn(ListSpkTextWndWindow::kWord), u"chat");
}

TEST_F(TextWindowTest, SentenceDictationHidesTheSegmentUntilTheAnswerShows)
{
    OpenTitle();
    doc.SetCurrentItem(2);
    ListSpkTextWndWindow& w = Make(Kind::SentenceDictation);
    w.UpdateTexts(0);
    EXPECT_EQ(TextIn(ListSpkTextWndWindow::kSegment), u"");
    EXPECT_EQ(TextIn(ListSpkTextWndWindow::kSegmentMeaning), u"The cat sleeps.");
    w.RevealAnswer(0);
    EXPECT_EQ(TextIn(ListSpkTextWndWindow::kSegment), u"Le chat dort.");
    // Moving to another segment must hide the answer again: the segment revealed above may not
    // stay, while the meaning changes to that of the new segment.
    doc.SetCurrentItem(6);
    w.UpdateTexts(0);
    EXPECT_EQ(TextIn(ListSpkTextWndWindow::kSegment), u"");
    EXPECT_EQ(TextIn(ListSpkTextWndWindow::kSegmentMeaning), u"Hello");
}

TEST_F(TextWindowTest, WordDictationMarksTheWordAndHidesItUntilTheAnswerShows)
{
    OpenTitle();
    doc.SetCurrentItem(2);
    ListSpkTextWndWindow& w = Make(Kind::WordDictation);
    w.UpdateTexts(0);
    EXPECT_EQ(TextIn(ListSpkTextWndWindow::kWord), u"");
    EXPECT_EQ(TextIn(ListSpkTextWndWindow::kWordMeaning), u"cat");
    EXPECT_EQ(TextIn(ListSpkTextWndWindow::kSegmentMeaning), u"The cat sleeps.");
    // Compared with the document's own marked text, so the test does not fix what the mark looks
    // like. The two checks after it prove that the text was altered and that the word to be
    // guessed cannot be read in it.
    const std::u16string marked = TextIn(ListSpkTextWndWindow::kSegment);
    UnicodeString expected;
    doc.GetSegmentTextMarkingWord(2, false, expected);
    EXPECT_EQ(marked, uitest::TextOf(expected));
    EXPECT_NE(marked, u"Le chat dort.");
    EXPECT_EQ(marked.find(u"chat"), std::u16string::npos);
    w.RevealAnswer(0);
    EXPECT_EQ(TextIn(ListSpkTextWndWindow::kWord), u"chat");
    // Updating hides the word again even though the current item has not changed.
    w.UpdateTexts(0);
    EXPECT_EQ(TextIn(ListSpkTextWndWindow::kWord), u"");
}

TEST_F(TextWindowTest, WithoutATitleTheDocumentsErrorPassesThrough)
{
    // No title is opened here. Making the window still works; it is reading the texts that throws.
    // RevealAnswer is tried on a dictation because that kind has to read its answer from the
    // document.
    ListSpkTextWndWindow& w = Make(Kind::WordPronunciation);
    EXPECT_THROW(w.UpdateTexts(0), qvdoc_error);
    ListSpkTextWndWindow& d = Make(Kind::WordDictation);
    EXPECT_THROW(d.RevealAnswer(0), qvdoc_error);
}

// ---- Folding ----

TEST_F(TextWindowTest, FoldFlagsOpenEachKindsPanels)
{
    OpenTitle();
    struct Case {
        Kind kind;
        std::vector<std::pair<Panel, int>> panels;
    };
    // Pairs each panel with its index in the shared flags array. The same panel has a different
    // index in each kind, so the kinds fold independently of one another.
    const Case cases[] = {
        {Kind::SentencePronunciation, {{ListSpkTextWndWindow::kSegmentMeaning, 10}}},
        {Kind::WordPronunciation,
         {{ListSpkTextWndWindow::kWordMeaning, 9},
          {ListSpkTextWndWindow::kSegment, 8},
          {ListSpkTextWndWindow::kSegmentMeaning, 7}}},
        {Kind::SentenceDictation, {{ListSpkTextWndWindow::kSegment, 23}, {ListSpkTextWndWindow::kSegmentMeaning, 24}}},
        {Kind::WordDictation,
         {{ListSpkTextWndWindow::kWordMeaning, 15},
          {ListSpkTextWndWindow::kWord, 16},
          {ListSpkTextWndWindow::kSegment, 17},
          {ListSpkTextWndWindow::kSegmentMeaning, 18}}},
    };
    // Taken once before the loop; the view behind it stays alive while the text windows are
    // replaced.
    CKestrelView::FoldFlags& flags = FoldFlags();
    for (const Case& c : cases) {
        for (const auto& [panel, flag] : c.panels) {
            // Only this flag set: only this panel opens.
            flags.fill(0);
            flags[flag] = 1;
            // A new window starts with its panels folded, so an open panel can only come from the
            // flag just set and not from the previous pass.
            Make(c.kind).ApplyFoldFlags();
            for (const auto& [other, otherFlag] : c.panels)
                EXPECT_EQ(P(other).IsFolded() == 0, other == panel) << "flag " << flag << " panel " << other;
        }
        // With every flag set, a panel that is still folded is one this kind leaves alone, and it
        // shows the folded state it was made with.
        flags.fill(1);
        ListSpkTextWndWindow& w = Make(c.kind);
        w.ApplyFoldFlags();
        // Panels the kind does not show keep their fold state.
        for (int i = 0; i < ListSpkTextWndWindow::kPanelCount; ++i) {
            bool used = false;
            for (const auto& entry : c.panels)
                used = used || entry.first == i;
            EXPECT_EQ(P(static_cast<Panel>(i)).IsFolded() == 0, used) << i;
        }
    }
}

TEST_F(TextWindowTest, WordPronunciationSetsTheLearnersPanelValues)
{
    OpenTitle();
    // Both values start as the opposite of what is expected, so the test fails if either write is
    // missed. With all flags at 0 the results are still 0 for the word panel and 1 for the segment
    // panel.
    host.prefs.mWordPanel = 1;
    host.prefs.mSegmentPanel = 0;
    FoldFlags().fill(0);
    Make(Kind::WordPronunciation).ApplyFoldFlags();
    EXPECT_EQ(host.prefs.mWordPanel, 0);
    EXPECT_EQ(host.prefs.mSegmentPanel, 1);
}

TEST_F(TextWindowTest, FoldPreferencesOpenThePanelsAndLayThemOut)
{
    OpenTitle();
    ListSpkTextWndWindow& w = Make(Kind::WordDictation);
    // Placed once, before the preferences are applied. The heights checked at the end are right
    // only if applying them lays the panels out again by itself.
    w.Place(RECT{0, 0, 500, 200});
    // A separate object passed as an argument, not the one the learner host hands out.
    LearnerPreferences prefs;
    prefs.mWordPanel = 1;
    prefs.mWordMeaning = 0;
    prefs.mSegmentPanel = 1;
    prefs.mSegments = 2;
    w.ApplyFoldPreferences(prefs);
    EXPECT_EQ(P(ListSpkTextWndWindow::kWord).IsFolded(), 0);
    EXPECT_NE(P(ListSpkTextWndWindow::kWordMeaning).IsFolded(), 0);
    EXPECT_EQ(P(ListSpkTextWndWindow::kSegment).IsFolded(), 0);
    EXPECT_EQ(P(ListSpkTextWndWindow::kSegmentMeaning).IsFolded(), 0);
    const RECT word = PlaceOf(ListSpkTextWndWindow::kWord);
    // An open one-line panel is 20 + 18 = 38, and the folded one below is its header of 20 alone.
    EXPECT_EQ(word.bottom - word.top, 38);
    const RECT meaning = PlaceOf(ListSpkTextWndWindow::kWordMeaning);
    EXPECT_EQ(meaning.bottom - meaning.top, 20);
}

// ---- Messages ----

TEST_F(TextWindowTest, NoticesGoToTheOwnerAndTheMainWindow)
{
    OpenTitle();
    ListSpkTextWndWindow& w = Make(Kind::WordPronunciation);
    // The learner folds a panel: the exercise window hears of it.
    P(ListSpkTextWndWindow::kSegment).ToggleFold();
    EXPECT_EQ(CountOf(exercise, WM_COMMAND, ID_FOLD_STATE_CHANGED), 1);
    // The text window turns the help command into a different one before passing it to its parent,
    // so the count looks for the new identifier.
    w.SendMessage(WM_COMMAND, ID_HELP_INDEX, 0);
    EXPECT_EQ(CountOf(exercise, WM_COMMAND, ID_EXERCISE_HELP_BUTTON), 1);
    // This notice goes to the main window, not to the exercise window that owns the texts.
    w.SendMessage(WM_COMMAND, ID_CONTROL_CLICKED, 0);
    EXPECT_EQ(CountOf(main, WM_COMMAND, ID_CLOSE_HINT_POPUP), 1);
}

TEST_F(TextWindowTest, SizingGivesTheSegmentLinesToTheSegmentPanelsAgain)
{
    OpenTitle();
    ListSpkTextWndWindow& w = Make(Kind::WordPronunciation);
    w.SetSegmentLines(3);
    // Changes the panels behind the window's back. The window still remembers 3, and the resize
    // caused by Place must write that number to both panels again.
    P(ListSpkTextWndWindow::kSegment).SetLineCount(1);
    P(ListSpkTextWndWindow::kSegmentMeaning).SetLineCount(1);
    w.Place(RECT{0, 0, 300, 150});
    EXPECT_EQ(P(ListSpkTextWndWindow::kSegment).GetLineCount(), 3);
    EXPECT_EQ(P(ListSpkTextWndWindow::kSegmentMeaning).GetLineCount(), 3);
}

TEST_F(TextWindowTest, PaintsWhite)
{
    OpenTitle();
    ListSpkTextWndWindow& w = Make(Kind::SentencePronunciation);
    w.Place(RECT{0, 0, 300, 150});
    // The only panel this kind shows would cover the area. Hiding it makes the sampled pixel one
    // that the text window painted itself.
    P(ListSpkTextWndWindow::kSegmentMeaning).ShowWindow(SW_HIDE);
    // Carries out the pending paint now, so the pixels are there to be read on the next line. The
    // point 150, 75 is the centre of the 300 by 150 window.
    w.UpdateWindow();
    const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(w.m_hWnd);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(platform::gdi::ColorOf(pixels->At(150, 75)), RGB(255, 255, 255));
}

// ---- Help popup ----

TEST_F(TextWindowTest, HelpPopupFollowsItsShowAgainSetting)
{
    OpenTitle();
    ListSpkTextWndWindow& w = Make(Kind::WordDictation);
    std::vector<std::string> shown;
    bool tick = false;
    // Answers each popup as soon as it appears: sets the box, then presses OK. Because tick is
    // captured by reference, changing it later changes the next answer without installing a new
    // hook.
    IntroPopupDlg::SetAnswerHook([&](IntroPopupDlg& popup) {
        shown.push_back(popup.GetTextPanel() ? "popup" : "?");
        popup.CheckDlgButton(IntroPopupDlg::kDontShowBox, tick ? 1 : 0);
        popup.SendMessage(WM_COMMAND, IDOK, 0);
    });

    // No value for the key: the timer does not show it, a request does.
    w.SetTimer(ListSpkTextWndWindow::kHelpTimer, 100);
    platform::AdvanceTime(100);
    EXPECT_TRUE(shown.empty());
    // False asks for the popup whatever the setting says; true shows it only if the setting
    // allows, as the last calls demonstrate.
    w.ShowHelpPopup(false);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(ReadShowPopupFlag("PopupWordDictation")) << "OK with the box clear keeps it showing";

    // Showing by itself now; ticking the box stops that.
    tick = true;
    w.SetTimer(ListSpkTextWndWindow::kHelpTimer, 100);
    platform::AdvanceTime(100);
    // The earlier OK stored a setting that allows the popup, so this time the timer shows it. Its
    // ticked box then stores the opposite.
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_FALSE(ReadShowPopupFlag("PopupWordDictation"));
    w.ShowHelpPopup(true);
    // The count stays at 2 because the stored setting now forbids it, and the unconditional
    // request after it still brings the third popup.
    EXPECT_EQ(shown.size(), 2u);
    w.ShowHelpPopup(false);
    EXPECT_EQ(shown.size(), 3u);
}

}  // namespace
