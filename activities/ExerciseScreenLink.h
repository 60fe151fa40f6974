// What the exercise controls ask of the screen that owns them: the story display whose per-script
// fonts their text bodies copy, and the palette index that the screen's button pictures take for
// their background. The screen implements it; the controls only keep the link.
#pragma once

class UnicodeDisplay;

class ExerciseScreenLink {
public:
    virtual ~ExerciseScreenLink() = default;

    // The screen's story display; null when it has none.
    virtual UnicodeDisplay* GetStoryDisplay() = 0;
    // Palette index 15 of the button pictures becomes this index.
    virtual int GetButtonBackgroundIndex() = 0;
};
