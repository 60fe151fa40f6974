// The shared control bars as the main frame holds them: one video bar, one bookmark bar, one story
// bar with the bookmark bar as its companion, one plain bar with no background, and the slow-sound
// and word-spacing palettes. The frame creates them once, hidden, lends them to the screens and
// shows or hides the palettes on its commands. The frame reaches them through this small interface
// and the windows' messages; the screens library makes the implementation (MakeSharedBars).
#pragma once

#include "platform/window/Wnd.h"

#include <memory>

class QvColorScheme;

class SharedBars {
public:
    virtual ~SharedBars() = default;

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
};

std::unique_ptr<SharedBars> MakeSharedBars();
