/*
 * Puts a listen-and-speak exercise window on the frame's current screen and drives it with the
 * commands its own buttons would send. Start must succeed first; AnswerWrongly then works on the
 * window it made, and HideScreenWindows can be called again whenever sibling windows have come
 * back. The object owns the exercise window, while Window only lends it out.
 */
#include "tools/screenshot/ExercisePicture.h"

#include "activities/AnswerEdit.h"
#include "screens/ActivityExchangeRecord.h"
#include "messages/ExerciseMessages.h"
#include "activities/screens/ListenSpeakExerciseWnd.h"
#include "screens/KestrelView.h"
#include "shell/FrameServices.h"
#include "messages/SoundMessages.h"

ExercisePicture::ExercisePicture() = default;

// Defined here, where ListenSpeakExerciseWnd is a complete type, as the unique_ptr needs that to
// delete it.
ExercisePicture::~ExercisePicture() = default;

bool ExercisePicture::Start(FrameServices& frame, QVDoc& doc, int kind)
{
    ScreenView* current = frame.GetCurrentScreen();
    auto* screen = current ? dynamic_cast<CKestrelView*>(current->GetScreenWindow()) : nullptr;
    if (!screen)
        return false;
    screen->FillExchangeRecord();
    // As the listen-and-speak screen starts an exercise: the whole title, no item limit.
    screen->GetExchangeRecord().mRangeMode = ListenSpeakExerciseWnd::kEntireTitle;
    // Both fields are set after FillExchangeRecord so that the fill cannot overwrite them.
    screen->GetExchangeRecord().mRepeatCount = ListenSpeakExerciseWnd::kUnlimited;
    mWindow = std::make_unique<ListenSpeakExerciseWnd>(*screen, screen->GetExchangeRecord(), doc);
    if (!mWindow->Create(screen))
        return false;
    // The sound window's buttons as the screen sets them for the kind: word, sentence, dictation.
    ::SendMessage(frame.GetSoundWindow(), WM_SOUNDWINDOW_SET_LAYOUT, 0, kind == 0 ? 1 : kind == 1 ? 2 : 3);
    mWindow->SetupExercise(kind, false);
    RECT client{};
    screen->GetClientRect(&client);
    mWindow->MoveWindow(client, TRUE);
    mWindow->ShowWindow(SW_SHOW);
    mWindow->BringWindowToTop();
    HideScreenWindows();
    mWindow->SetupExercise(kind, true);
    mWindow->Relayout();
    // SendMessage returns only after the command has been handled, so the first item has been
    // asked for when Start returns.
    mWindow->SendMessage(WM_COMMAND, ID_NEXT_ITEM, 0);
    return true;
}

void ExercisePicture::AnswerWrongly()
{
    // Does nothing before Start or when the exercise has no answer box.
    if (!mWindow || !mWindow->GetAnswerBox())
        return;
    mWindow->GetAnswerBox()->SetText(u"xyz");
    mWindow->SendMessage(WM_COMMAND, ID_CHECK_SPELLING, 0);
}

CWnd* ExercisePicture::Window() const { return mWindow.get(); }

void ExercisePicture::HideScreenWindows()
{
    CWnd* screen = mWindow ? mWindow->GetParent() : nullptr;
    if (!screen)
        return;
    // Walks the screen's children in stacking order and leaves out the exercise window, which is
    // one of them.
    for (CWnd* child = screen->GetTopWindow(); child; child = child->GetNextWindow())
        if (child != mWindow.get())
            child->ShowWindow(SW_HIDE);
}
