/*
 * Offers a button below the story with which the learner marks the lesson as complete. Show
 * shortens the story pane, creates the button and starts a timer on the frame; OnReadyTimer then
 * lets clicks count, and OnLessonComplete records the lesson and gives up the title. Destroy stops
 * the timer and takes the button away, after which Show can make a new one.
 */
#include "shell/LessonCompleteButton.h"

#include "foundation/AppGlobals.h"
#include "platform/Geometry.h"
#include "platform/window/Wnd.h"
#include "shell/ColorScheme.h"
#include "shell/TitleSession.h"
#include "shell/resource.h"
#include "ui/controls/GradientBoxBtn.h"

namespace {

constexpr int kLessonButtonWidth = 300;
// Holds the button's 26 pixels, from 2 to 28 below the story, with 2 to spare on either side.
constexpr int kLessonButtonReserve = 30;
constexpr UINT kLessonButtonReadyDelay = 500;
constexpr int kLessonButtonCaptionColor = 15;

}  // namespace

BEGIN_MESSAGE_MAP(LessonCompleteButton, CCmdTarget)
ON_COMMAND(ID_LESSON_COMPLETE, OnLessonComplete)
END_MESSAGE_MAP()

LessonCompleteButton::LessonCompleteButton(LessonCompleteButtonHost& host) : mHost(host) {}

LessonCompleteButton::~LessonCompleteButton() = default;

void LessonCompleteButton::Show()
{
    CWnd* screen = mHost.GetCurrentScreenWindow();
    // An existing button ends the call here, so repeated calls do not shorten the story again.
    if (!IsTargetLanguageEdition() || mButton || !screen)
        return;
    CWnd* story = mHost.GetStoryPane();
    if (!story || !story->GetSafeHwnd() || !story->IsWindowVisible())
        return;
    // The story gives its bottom 30 pixels to the button, which sits centred below it.
    CRect storyPlace;
    story->GetWindowRect(&storyPlace);
    // GetWindowRect gives screen coordinates, but MoveWindow expects those of the parent.
    if (CWnd* parent = story->GetParent())
        parent->ScreenToClient(&storyPlace);
    storyPlace.bottom -= kLessonButtonReserve;
    story->MoveWindow(storyPlace, TRUE);
    mReserve = true;
    CRect onScreen = storyPlace;
    // The button is a child of the screen, so the place is converted when the story has another
    // parent.
    if (CWnd* parent = story->GetParent(); parent && parent != screen) {
        parent->ClientToScreen(&onScreen);
        screen->ScreenToClient(&onScreen);
    }
    screen->Invalidate(TRUE);
    // With the story at 100 and 500 wide, left is 100 + (500 - 300) / 2 = 200.
    const int left = onScreen.left + (onScreen.Width() - kLessonButtonWidth) / 2;
    const CRect place(left, onScreen.bottom + 2, left + kLessonButtonWidth, onScreen.bottom + 28);
    CWnd* frame = mHost.FrameWindow();
    auto button = std::make_unique<GameButton>();
    if (!button->Create("StoryBtn", WS_CHILD | WS_VISIBLE, place, screen, frame, ID_LESSON_COMPLETE))
        return;
    button->LoadBitmaps("KestrelBitmaps\\compRes.bmp", "KestrelBitmaps\\compSel.bmp", "", "", "", "", 0, 0);
    button->SetCaptionText("Press Here to Register this Lesson as Complete", mHost.GetPanelFont(false));
    if (QvColorScheme* scheme = GetColorScheme())
        button->SetTextColor(scheme->GetColor(kLessonButtonCaptionColor));
    button->SetTipIds(IDS_LESSON_COMPLETE_TIP, IDS_LESSON_COMPLETE_TIP, false);
    button->SetClickMessages(0, ID_LESSON_COMPLETE, 0);
    mButton = std::move(button);
    // A click in the first half second (the one that reached the last segment) does not count.
    mReady = false;
    if (frame)
        frame->SetTimer(TIMER_LESSON_BUTTON_READY, kLessonButtonReadyDelay);
}

// A tick that arrives after Destroy finds no button and leaves clicks off.
void LessonCompleteButton::OnReadyTimer() { mReady = mButton != nullptr; }

void LessonCompleteButton::Destroy()
{
    mRetired.reset();
    if (!mButton)
        return;
    if (CWnd* frame = mHost.FrameWindow())
        frame->KillTimer(TIMER_LESSON_BUTTON_READY);
    if (mButton->GetSafeHwnd())
        mButton->DestroyWindow();
    // The window is gone, but the object is kept until the next Destroy, so a call still running
    // inside the button does not lose it.
    mRetired = std::move(mButton);
    mReady = false;
    mReserve = false;
}

void LessonCompleteButton::OnLessonComplete()
{
    // The wait applies only while a button exists; without one the command goes straight through.
    if (mButton && !mReady)
        return;
    if (mButton)
        mButton->ShowWindow(SW_HIDE);
    mHost.StopPlayback();
    // "Done" = "2" in the title's own section of the main INI file.
    WriteMainIniString(mHost.TitleSectionName().c_str(), "Done", "2");
    // Comes last, because the section written above is named after the title being given up.
    mHost.GetTitleSession().GiveUp();
}
