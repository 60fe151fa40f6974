// The listen-and-speak exercise window for the screenshot tool: made over the frame's current screen, started
// on the open title with the frame's own sound window, and run through its first item; a dictation can then
// be given a wrong answer and checked, so that the picture shows the wrong-answer picture.
#pragma once

#include <memory>

class FrameServices;
class CWnd;
class ListenSpeakExerciseWnd;
class QVDoc;

class ExercisePicture {
public:
    ExercisePicture();
    ~ExercisePicture();

    // Kind 0 word pronunciation, 1 sentence pronunciation, 2 word dictation, 3 sentence dictation. False when
    // there is no screen to make the window on.
    bool Start(FrameServices& frame, QVDoc& doc, int kind);
    // Types a wrong answer and checks it (dictation kinds).
    void AnswerWrongly();
    CWnd* Window() const;
    // Hides the screen's own windows, which its handling of the item may have shown again: the
    // exercise window alone over the screen, as on the listen-and-speak screen.
    void HideScreenWindows();

private:
    std::unique_ptr<ListenSpeakExerciseWnd> mWindow;
};
