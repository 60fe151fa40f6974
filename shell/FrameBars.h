// What the main frame calls of its shared control bars: the video bar, the bookmark bar, the story
// bar (with the bookmark bar as its companion), the plain bar and the slow-sound and word-spacing
// palettes. The frame creates them once, hidden, lends them to the screens and keeps their buttons
// and counters in step with the current word and the playback. The screens library implements this
// interface in a class registered by its run-time class name (kFrameBarsClassName); the frame
// creates it by that name and runs without bars while no such class is registered.
#pragma once

#include "platform/window/Wnd.h"

class QvColorScheme;

class FrameBars {
public:
    static constexpr const char* kFrameBarsClassName = "SharedBarSet";

    // The story bar's buttons whose state the frame sets.
    enum class StoryButton {
        PreviousWord,
        NextWord,
        AllWords,
        CurrentWord,
        PreviousSegment,
        NextSegment,
        AllSegments,
        CurrentSegment
    };

    virtual ~FrameBars() = default;

    // Creates every bar hidden under the frame: the video bar at (0, 50), the bookmark bar at
    // (20, 20), the story bar over (20, 70, 520, 97), the plain bar, and the palettes after giving
    // them the scheme, first placed at client left + 125, top + 200, 40 wide, down to 100 above the
    // client bottom. False when a bar cannot be made.
    virtual bool Create(CWnd* frame, QvColorScheme* scheme) = 0;
    virtual CWnd* VideoBar() = 0;
    virtual CWnd* StoryBar() = 0;
    virtual CWnd* BookmarkBar() = 0;
    virtual CWnd* PlainBar() = 0;
    virtual CWnd* SlowSoundPalette() = 0;
    virtual CWnd* WordSpacingPalette() = 0;
    // Command 1388: hides the slow-sound palette when it is visible; otherwise puts its slider at
    // slowFactor + 100, shows it and brings it to the top without moving it.
    virtual void ToggleSlowSoundPalette(int slowFactor) = 0;
    // Command 1476: shows the word-spacing palette, or hides it when it is visible.
    virtual void ToggleWordSpacingPalette() = 0;

    // ---- Story bar ----
    virtual void SetStorySoundAvailable(bool available) = 0;
    // Edges: -1 first, 1 last, 0 inside; a segment edge above 10 is edge + 100.
    virtual void UpdateStoryNavButtons(int wordOffset, int segment, int segmentEdge, int wordEdge,
                                       bool wordPlayable) = 0;
    virtual void SetStoryCounter(int wordOffset, int segment) = 0;
    virtual void SetStoryButtonState(StoryButton button, int state) = 0;

    // ---- Video bar ----
    virtual void SetVideoMediaMode(int mode, int position) = 0;
    // Whether the open title has sound: without it the video bar's buttons take only state 0.
    virtual void SetVideoSoundAvailable(bool available) = 0;
    virtual void SetVideoCounter(int wordOffset, int segment) = 0;
    virtual void PressPreviousVideoButton() = 0;
    virtual void PressNextVideoButton() = 0;
    virtual void SetVideoStepButtonState(int state) = 0;
    virtual void SetVideoSegmentStepButtonsState(int state) = 0;
    virtual void SetAllVideosButtonState(int state) = 0;
    virtual void SetCurrentVideoButtonState(int state) = 0;
    virtual void EnableVideoSegmentButtons(bool word, bool segment) = 0;

    // ---- Bookmark bar ----
    virtual void ShowBookmarkState(bool bookmarked, bool noPrevious, bool noNext) = 0;
    // Lays the bookmark bar's buttons out again (a title was opened).
    virtual void LayoutBookmarkButtons() = 0;
};
