// The listen-and-speak screen on a writer-made title of 50 segments, with a main window that
// records what the screen sends it and a sound window stand-in: the chooser on activation, the
// selector's choices, the Start with a wrong range (nothing starts) and a pending start with one
// (it starts on the corrected range), leaving for the title selection or another screen, Enter
// with nothing chosen and a scored take without a recording.
#include "screens/ActivityExchangeRecord.h"
#include "activities/CFromToBox.h"
#include "activities/DictationRangeSettings.h"
#include "activities/screens/ListenSpeakExerciseWnd.h"
#include "activities/screens/ListenSpeakOptionsPanel.h"
#include "activities/screens/ListenSpeakView.h"

#include "QVData/QVDoc.h"
#include "foundation/AppGlobals.h"
#include "learner/ListManager.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"
#include "screens/ActivityBtnWnd.h"
#include "screens/IntroPopupDlg.h"
#include "shell/ColorScheme.h"
#include "tests/QVData/QVDataTestUtil.h"
#include "tests/activities/ListenSpeakTestSupport.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CtlButt.h"
#include "ui/controls/PictBtn.h"
#include "messages/SoundMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using listenspeaktest::StringOf;

// The screen on the test's document.
class TestView : public ListenSpeakView {
public:
    // Not owned by the view. The fixture points it at its own document before the window is
    // created, so TitleDocument never hands out null while a test runs.
    QVDoc* doc = nullptr;

protected:
    // Replaces the view's own lookup of the title, so everything the screen reads or changes lands
    // in the document the tests inspect.
    QVDoc* TitleDocument() override { return doc; }
};

// Builds a complete screen for each test: colour scheme, a 50-segment title, a recording main
// window and the view as its child. The view state, range settings, message box record and popup
// hook are shared between tests, so SetUp brings them to a known start and TearDown releases what
// would outlast the test.
class ViewTest : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        platform::MessageBoxScript::Start();
        CKestrelView::ResetSharedState();
        CCtlButt::ResetLastMousePoint();
        // A failed ASSERT here ends SetUp and skips the test body, but TearDown still runs. That
        // is why view starts as null and is checked there.
        ASSERT_TRUE(CreateColorScheme(0));
        SetButtonPalette(GetSchemePalette());
        SetEditionCode(1000);
        DictationRangeSettings::Reset();
        doc.Open(folder.WriteTitle("N.QV6", listenspeaktest::NumberedTitle(50)));
        // Item 12 is the word the student is on when the screen opens. The leaving tests move to
        // 30 and then check which of the two remains.
        doc.SetCurrentItem(12);

        main = Top("main", RECT{0, 0, 1000, 760});
        // Only the message kinds listed here are recorded, and tests read them back with Of. A
        // test that looks for another message must add it to this list first.
        main->watched = {WM_COMMAND, WM_GOTO_ITEM};
        // Carries out the item change as well as recording it, so a WM_GOTO_ITEM sent to the main
        // window really moves the document's current item to the number in wParam.
        main->onMessage = [this](UINT message, WPARAM wParam, LPARAM) {
            if (message == WM_GOTO_ITEM)
                doc.SetCurrentItem(static_cast<int32_t>(wParam));
        };
        app.m_pMainWnd = main;
        view = new TestView;  // deleted with its window
        view->doc = &doc;
        ASSERT_TRUE(view->Create(AfxRegisterWndClass(CS_DBLCLKS), "ListenSpeakView", WS_CHILD | WS_VISIBLE,
                                 RECT{0, 0, 1000, 740}, main, 60));
        view->ReleaseStartupItems();
        // Answers each introduction popup at once with IDCANCEL, so no test waits for a user to
        // close it.
        IntroPopupDlg::SetAnswerHook([](IntroPopupDlg& popup) { popup.EndDialog(IDCANCEL); });
    }
    // The order matters: the view's window goes first, while the palette, scheme and document
    // still exist. The button palette is cleared before the scheme it came from is freed.
    void TearDown() override
    {
        if (view && view->m_hWnd)
            view->DestroyWindow();
        app.m_pMainWnd = nullptr;
        IntroPopupDlg::SetAnswerHook({});
        SetButtonPalette(nullptr);
        FreeColorScheme();
        CKestrelView::ResetSharedState();
        platform::MessageBoxScript::Stop();
        WindowTest::TearDown();
    }

    // Returns the texts in the order the boxes were shown. Tests call ClearRecord just before the
    // step they examine, so boxes from activation don't count.
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : platform::MessageBoxScript::Shown())
            texts.push_back(shown.text);
        return texts;
    }
    // Builds the expected wrong-range warning from the program's own string 35166, used as a
    // printf format with four integers: the range asked for, then the range allowed. Formatted(7,
    // 5, 1, 50) is the text for 7 to 5 in a title of 50 segments.
    std::string Formatted(int a, int b, int c, int d) const
    {
        char text[512] = {};
        std::snprintf(text, sizeof text, StringOf(35166).c_str(), a, b, c, d);
        return text;
    }

    CWinApp app;
    // Declared before doc, so it is destroyed after it: the document is gone before the folder
    // that holds its title file.
    qvdata_test::TempFolder folder;
    QVDoc doc;
    testsupport::RecordingWnd* main = nullptr;
    TestView* view = nullptr;
};

TEST_F(ViewTest, ActivationShowsTheChooserWithTheIntroductionPage)
{
    view->ActivateScreen();
    EXPECT_TRUE(view->IsChooserShown());
    // Kind -1 means that no exercise is chosen yet; the selector's choices count from 0.
    EXPECT_EQ(view->GetKind(), -1);
    ASSERT_NE(view->GetOptionsPanel(), nullptr);
    EXPECT_EQ(view->GetOptionsPanel()->GetWindowTextString(), "ListenSpeakIntro");
    EXPECT_TRUE(view->GetOptionsPanel()->IsWindowVisible());
    EXPECT_TRUE(view->GetOptionsPanel()->IsIntro());
    ASSERT_NE(view->GetSelector(), nullptr);
    EXPECT_EQ(view->GetSelector()->GetButtonCount(), 3);
    ASSERT_NE(view->GetExerciseWindow(), nullptr);
    EXPECT_EQ(view->GetExerciseWindow()->GetParent(), view);
    // The panel stands from x 270 to 20 pixels from the right edge, from y 60.
    RECT panel;
    // GetWindowRect gives screen coordinates, so the rectangle is converted to the view's own
    // before it is compared.
    view->GetOptionsPanel()->GetWindowRect(&panel);
    view->ScreenToClient(&panel);
    EXPECT_EQ(panel.left, 270);
    EXPECT_EQ(panel.top, 60);
    EXPECT_EQ(panel.right, 980);
}

// The selector covers what the screen paints under it, so the rounded box around the options panel
// must lie right of it: otherwise the box's left edge shows only below the selector, a notch.
TEST_F(ViewTest, TheBoxAroundTheOptionsPanelLiesClearOfTheSelector)
{
    view->ActivateScreen();
    ASSERT_NE(view->GetSelector(), nullptr);
    ASSERT_NE(view->GetOptionsPanel(), nullptr);
    // UpdateWindow paints the invalidated view at once, so the pixels read next are current
    // without pumping messages.
    view->Invalidate(FALSE);
    view->UpdateWindow();
    const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(view->m_hWnd);
    ASSERT_NE(pixels, nullptr);
    RECT selector;
    view->GetSelector()->GetWindowRect(&selector);
    view->ScreenToClient(&selector);
    RECT panel;
    view->GetOptionsPanel()->GetWindowRect(&panel);
    view->ScreenToClient(&panel);
    // A rectangle's right edge is exclusive, so selector.right - 1 is the selector's last column
    // and panel.left - 1 the last one before the panel. With the panel at 270, 60, the second
    // column checked is x 269, from y 50 down.
    ASSERT_LE(selector.right, panel.left);
    // Left of the panel, down to the screen's bottom, the screen shows only its vertical gradient:
    // the same colour as at x 5 on each row.
    for (const int x : {int(selector.right) - 1, int(panel.left) - 1})
        for (int y = panel.top - 10; y < pixels->Height(); ++y)
            ASSERT_EQ(pixels->At(x, y), pixels->At(5, y)) << "at x " << x << ", y " << y;
}

// The command's offset from kFirstCommand is both the kind and the panel's page. Choosing 2 and
// then 1 also shows that a later choice replaces an earlier one.
TEST_F(ViewTest, TheSelectorChoosesTheKindAndThePanelsPage)
{
    view->ActivateScreen();
    view->SendMessage(WM_COMMAND, ActivityBtnWnd::kFirstCommand + 2, 0);
    EXPECT_EQ(view->GetKind(), 2);
    EXPECT_EQ(view->GetOptionsPanel()->GetPage(), 2);
    EXPECT_FALSE(view->GetOptionsPanel()->IsIntro());
    view->SendMessage(WM_COMMAND, ActivityBtnWnd::kFirstCommand + 1, 0);
    EXPECT_EQ(view->GetKind(), 1);
    EXPECT_EQ(view->GetOptionsPanel()->GetPage(), 1);
}

TEST_F(ViewTest, StartWithAReversedRangeCorrectsTheBoxesAndStartsNothing)
{
    view->ActivateScreen();
    view->SendMessage(WM_COMMAND, ActivityBtnWnd::kFirstCommand + 1, 0);
    ListenSpeakOptionsPanel& panel = *view->GetOptionsPanel();
    panel.SetFromTo(7, 5);
    platform::MessageBoxScript::ClearRecord();
    view->SendMessage(WM_COMMAND, ID_LISTSPK_START, 0);
    // Comparing whole vectors demands exactly one message, with exactly this text.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{Formatted(7, 5, 1, 50)});
    EXPECT_EQ(panel.FromBox().GetWindowTextString(), "1");
    EXPECT_EQ(panel.ToBox().GetWindowTextString(), "50");
    EXPECT_TRUE(view->IsChooserShown());
    // The document counts segments from 0, so 0 means its range still begins at the title's first
    // segment.
    EXPECT_EQ(doc.GetRangeFirstSegment(), 0);
}

TEST_F(ViewTest, StartWithAGoodRangeSetsTheRecordAndTheDocumentsRange)
{
    view->ActivateScreen();
    view->SendMessage(WM_COMMAND, ActivityBtnWnd::kFirstCommand + 1, 0);
    view->SendMessage(WM_COMMAND, ID_LISTSPK_COUNT_UNLIMITED, 0);  // not the view's: nothing happens
    // The repeat count goes to the panel, which owns the count buttons, and reaches the exchange
    // record only through the Start below.
    view->GetOptionsPanel()->SendMessage(WM_COMMAND, ID_LISTSPK_COUNT_10, 0);
    view->GetOptionsPanel()->SetFromTo(3, 9);
    platform::MessageBoxScript::ClearRecord();
    view->SendMessage(WM_COMMAND, ID_LISTSPK_START, 0);
    // Start may show other messages here; only the complaint about the range is ruled out.
    for (const std::string& text : MessageTexts())
        EXPECT_EQ(text.find("is not part of this title"), std::string::npos) << text;
    EXPECT_FALSE(view->IsChooserShown());
    // The unary plus passes the macro a plain value instead of a reference to the record's field.
    EXPECT_EQ(+view->GetExchangeRecord().mFirstSegment, 3);
    EXPECT_EQ(+view->GetExchangeRecord().mLastSegment, 9);
    EXPECT_EQ(+view->GetExchangeRecord().mRepeatCount, 10);
    EXPECT_EQ(+view->GetExchangeRecord().mRangeMode, ListenSpeakOptionsPanel::kFromTo);
    // The boxes and the record count segments from 1, the document from 0: 3 to 9 becomes 2 to 8.
    EXPECT_EQ(doc.GetRangeFirstSegment(), 2);
    EXPECT_EQ(doc.GetRangeLastSegment(), 8);
    EXPECT_FALSE(view->GetOptionsPanel()->IsWindowVisible());
    EXPECT_FALSE(view->GetSelector()->IsWindowVisible());
}

TEST_F(ViewTest, APendingStartOfSevenToFiveRunsOnTheWholeTitle)
{
    // The shared settings carry the same wrong range as the request below. SetUp resets them, so
    // the 7 and 5 don't leak into the next test.
    DictationRangeSettings::Shared().firstSegment = 7;
    DictationRangeSettings::Shared().lastSegment = 5;
    DictationRangeSettings::Shared().rangeMode = ListenSpeakOptionsPanel::kFromTo;
    view->SetStartRequest(9953, 7, 5, 0, 10);
    EXPECT_TRUE(view->HoldsExercises());
    view->ActivateScreen();
    EXPECT_EQ(view->GetKind(), 3);
    platform::MessageBoxScript::ClearRecord();
    // Activation only selects the kind; the range check and the start happen while messages are
    // pumped. Clearing the record just before therefore still catches the warning.
    platform::PumpMessages();
    // Must be an ASSERT, as the next line reads the first element. Further messages may follow the
    // warning.
    ASSERT_FALSE(MessageTexts().empty());
    EXPECT_EQ(MessageTexts()[0], Formatted(7, 5, 1, 50));
    EXPECT_FALSE(view->IsChooserShown());
    EXPECT_EQ(+view->GetExchangeRecord().mFirstSegment, 1);
    EXPECT_EQ(+view->GetExchangeRecord().mLastSegment, 50);
    EXPECT_EQ(+view->GetExchangeRecord().mRepeatCount, 10);
    EXPECT_EQ(doc.GetRangeFirstSegment(), 0);
    EXPECT_EQ(doc.GetRangeLastSegment(), 49);
}

// Differs from the previous request in its fourth argument: 1 arrives in the record as the
// checkword range mode, and the last argument, 20, as the repeat count.
TEST_F(ViewTest, APendingCheckwordStartRunsOnTheCheckwordList)
{
    view->SetStartRequest(9951, 1, 50, 1, 20);
    view->ActivateScreen();
    platform::PumpMessages();
    EXPECT_EQ(+view->GetExchangeRecord().mRangeMode, ListenSpeakOptionsPanel::kCheckwords);
    EXPECT_EQ(+view->GetExchangeRecord().mRepeatCount, 20);
}

// The argument of DeactivateScreen is the screen being opened. For 2 the word and the range stay
// as the student left them, but the exercise window and the panel are still gone afterwards.
TEST_F(ViewTest, LeavingForTheTitleSelectionKeepsTheCurrentWord)
{
    view->ActivateScreen();
    doc.SetSegmentRange(3, 9);
    doc.SetCurrentItem(30);
    view->DeactivateScreen(2);
    EXPECT_EQ(doc.GetCurrentItem().mItem, 30);
    EXPECT_EQ(doc.GetRangeFirstSegment(), 3);
    EXPECT_EQ(view->GetExerciseWindow(), nullptr);
    EXPECT_EQ(view->GetOptionsPanel(), nullptr);
    EXPECT_FALSE(view->IsPending());
}

TEST_F(ViewTest, LeavingForAnotherScreenRestoresTheWordAndTheWholeTitle)
{
    view->ActivateScreen();
    doc.SetSegmentRange(3, 9);
    doc.SetCurrentItem(30);
    view->DeactivateScreen(3);
    // Back to the item that was current at activation, not the 30 set during the visit, and the
    // range 3 to 9 is widened to 0 to 49 again.
    EXPECT_EQ(doc.GetCurrentItem().mItem, 12);
    EXPECT_EQ(doc.GetRangeFirstSegment(), 0);
    EXPECT_EQ(doc.GetRangeLastSegment(), 49);
}

TEST_F(ViewTest, EnterWithNothingChosenWarns)
{
    view->ActivateScreen();
    platform::MessageBoxScript::ClearRecord();
    // Calls the key handler directly, so the result doesn't depend on which window has the focus.
    view->HandleKeyUp(VK_RETURN, 1, 0);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Please Select an Pronunciation Exercise"});
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].caption, "Meridian Tongues");
}

TEST_F(ViewTest, ListenAndSpeakHandsOverToTheRecordingScreen)
{
    view->ActivateScreen();
    view->SendMessage(WM_COMMAND, ActivityBtnWnd::kFirstCommand, 0);
    view->SendMessage(WM_COMMAND, ID_LISTSPK_START, 0);
    platform::PumpMessages();
    // An entry reads as the window's name and the command number. Kind 0 sends its start on to the
    // main window as command 35043, and the chooser stays up because no exercise runs in this
    // view.
    EXPECT_EQ(Of(WM_COMMAND).back(), "main:35043");
    EXPECT_TRUE(view->IsChooserShown());
}

TEST_F(ViewTest, AScoredTakeWithoutARecordingWarns)
{
    view->ActivateScreen();
    platform::MessageBoxScript::ClearRecord();
    view->SendMessage(WM_COMMAND, ID_TAKE_SCORED, 0);
    ASSERT_EQ(MessageTexts().size(), 1u);
    // The warning is a fixed heading, a blank line and the program's string 59048, joined into one
    // box.
    EXPECT_EQ(MessageTexts()[0], "Warning - No recording was made\n\n" + StringOf(59048));
}

}  // namespace
