// Where the parts of the title screens stand, as a learner finds them by looking: the tabs by
// their names, the shared bars and panels, a word of the story at a place on the screen.
#pragma once

#include "platform/windef.h"

#include <QRect>

#include <optional>
#include <string>
#include <vector>

class CWnd;
class QImage;
class HelpWndToggle;
class ListenSpeakExerciseWnd;
class StoryCtl;
class StoryWindow;

namespace journey {

class Learner;

// The title whose list entry shows `listed` chosen on the title selection and opened with the open
// button; false (and a failure) when it is not listed or no title screen came.
bool OpenFromTitleSelection(Learner& learner, const std::string& listed);

// A pronunciation exercise started as the learner starts it: the Pronunciation tab, the chooser's
// button of the exercise (0 listen and speak, 1 words, 2 sentences), Start. Fails (fatally) where
// a step finds nothing to click.
void StartExerciseFromTheChooser(Learner& learner, int choice);
// A dictation exercise (ID_EXERCISE_DICTATION_WORDS or _SENTENCES) started as a link of the title's
// text starts it, once its first item was said; null (and a failure) when it did not come.
ListenSpeakExerciseWnd* StartDictation(Learner& learner, UINT command);
// Waits until an item was drawn and its native recording has played: the Enter key then checks
// the answer and the answer box takes typing again.
bool WaitForTheWord(Learner& learner, ListenSpeakExerciseWnd& exercise);

// The names of the visible tabs, left to right.
std::vector<std::string> TabNames();
// The visible tab of the tab bar with this name ("Reading", "Theater", ...); null when none.
CWnd* Tab(const std::string& name);
// The story window and its bar, the translation panel; null while not made.
StoryWindow* Story();
StoryCtl* StoryBar();
CWnd* TranslationPanel();
// The captions of the translation panel's visible labels, top to bottom, and one label's caption.
std::vector<std::string> PanelLabels();
std::string LabelCaption(const HelpWndToggle& label);
// The panel's text under its label of this caption ("Word Meaning"); null when none shows.
CWnd* PanelText(const std::string& caption);
// A client point of the story window where a word other than the current one shows, and its item.
struct WordPlace {
    POINT point;
    int32_t item;
};
std::optional<WordPlace> OtherWordPlace(StoryWindow& story);
// The words of the story as they show, line by line from the top: each word's item and the client
// columns it takes, left to right.
struct WordShown {
    int32_t item;
    int left;
    int right;
};
std::vector<std::vector<WordShown>> StoryLines(StoryWindow& story);

// Every window of the tree painted afresh, as a learner's screen shows it after a full repaint.
void PaintAfresh(CWnd& window);
// The box around the pixels where two pictures differ (their colours, not their alpha); the whole
// of both when their sizes differ, empty when none does.
QRect Differences(const QImage& a, const QImage& b);

// Whether a window's picture holds more than one colour: a frame of the demo movie carries its
// frame number in light and dark cells, where a window the movie never painted is one colour.
bool ShowsAPicture(const CWnd& window);
// Checks that the story's text runs to its window's right edge: on each line of the story's
// paragraph (the lines after the heading's) the room left at the end is less than the next line's
// first word needs, with its space and the window's margin. Waits a while for the story to lay
// itself out for a new width first.
void ExpectTheStoryWrapsAtItsWidth(Learner& learner, StoryWindow& story, const std::string& where);

}  // namespace journey
