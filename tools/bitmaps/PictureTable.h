// The pictures of "KestrelBitmaps": every file the program names, grouped by the button (or
// picture) they belong to, with the size the button's place gives it and what it shows. The
// bitmap tool draws from this table and the tests check the drawn files against it.
//
// A design's pictures are its states: normal, pressed, grey, disabled, checked and focus (hover),
// each one file; a design that is not a button (a background, a logo) has one file in the normal
// state. Sizes are chosen for the narrowest place that shows the picture (see the kinds below).
#pragma once

#include <string>
#include <vector>

namespace bitmaps {

enum class State { Normal, Pressed, Grey, Disabled, Checked, Focus };

// What a picture shows; the art (ButtonArt.cpp) draws each kind.
enum class Look {
    // Bar buttons: a theme symbol on a button face.
    PlaySegment,      // play + lines of text
    NextSegment,      // skip forward + lines of text
    AllSegments,      // play all (double play) + lines of text
    PreviousSegment,  // skip backward + lines of text (the right-to-left "next")
    AllSegmentsRtl,   // play all, pointing left
    PlayWord,         // play + a word
    NextWord,
    AllWords,
    PreviousWord,
    SlowSound,           // play + a "1/2x" badge
    Magnify,             // magnifier with a plus
    Shrink,              // magnifier with a minus
    PreviousVideo,       // skip backward + a film strip
    NextVideo,           // skip forward + a film strip
    PlayVideo,           // play + a film strip
    AllVideo,            // play all + a film strip
    AllVideoRtl,         // play all + a film strip, pointing left
    PlayPicture,         // a picture + a speaker
    Previous,            // arrow left
    Next,                // arrow right
    Bookmark,            // a bookmark ribbon
    Record,              // a microphone with a red dot
    PlayRecording,       // play + a person: the learner's own voice
    PlayNativeWord,      // a speaker + a word
    PlayNativeSentence,  // a speaker + lines of text
    Compare,             // play + two voices
    GraphOptions,        // a graph with a menu mark
    Help,                // a question mark
    Expand,              // arrows apart: a larger view
    Keyboard,            // a keyboard
    WordTool,            // a book: grammar topics
    CheckWord,           // a check mark: the word on the check-word list
    FolderUp,            // a folder with an arrow up
    Continue,            // arrow right, large
    CheckSpelling,       // spell check symbol
    Apply,               // a check mark with the caption
    AddLanguage,         // plus + arrow right
    RemoveLanguage,      // minus + arrow left
    ListenSpeak,         // speaker + microphone
    Words,               // a word
    Sentences,           // lines of text
    Activity,            // a game symbol with the activity's caption
    Dictation,           // a pencil with the activity's caption
    // Marks and plain faces.
    CheckBox,
    RadioButton,
    CheckedMark,  // the media dialogs' "found": a check mark
    CrossMark,    // the media dialogs' "not found": a cross
    RightMark,    // an exercise's right answer
    WrongMark,    // an exercise's wrong answer
    FoldToggle,   // a wide label face with an open / folded triangle; the caption is the program's
    PlainFace,    // a face whose caption the program draws
    // Pictures that are not buttons.
    Missing,
    NotesBackground,
    SliderBackground,
    SliderScale,
    SliderKnob,
    Logo,
    WorldMap,
    TabStrip1,
    TabStrip2,
    TabStrip3,
    Splash,
};

struct PictureFile {
    std::string name;  // as the program names it, in "KestrelBitmaps" (the splash: in "Bitmaps")
    State state;
};

struct Design {
    std::vector<PictureFile> files;
    int width;
    int height;
    Look look;
    std::string caption;  // drawn on the picture; empty for none
};

// Every picture the program names, the splash last.
const std::vector<Design>& Designs();

// The palette every picture is written with (also the program's palette, carried by
// "MissingBitmap.bmp"); index 15 is the background that buttons replace.
struct Rgb {
    int red;
    int green;
    int blue;
};
std::vector<Rgb> ProgramPalette();
constexpr int kBackgroundIndex = 15;

// The least cap height of a caption, in pixels.
constexpr int kMinimumCapHeight = 9;

}  // namespace bitmaps
