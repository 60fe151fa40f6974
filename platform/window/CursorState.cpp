/*
 * Holds the pointer's shape, display count and wait count in one static record and tells the
 * screen presence when the pointer must change. WaitCursor sets its shapes through SetCursor, so a
 * shape that is already current causes no call to the presence.
 */
#include "platform/window/CursorState.h"

#include "platform/resource/Cursor.h"
#include "platform/window/ScreenPresence.h"

namespace platform {
namespace {

struct CursorState {
    bool started = false;
    HCURSOR current;
    int showCount = 0;
    int waitCount = 0;
    HCURSOR beforeWait;
};

CursorState& TheCursor()
{
    static CursorState s;
    // The arrow is loaded on first use, and again after a reset has cleared started.
    if (!s.started) {
        s.started = true;
        s.current = LoadCursor(HINSTANCE(), IDC_ARROW);
    }
    return s;
}

}  // namespace

void WaitCursor(int code)
{
    auto& s = TheCursor();
    const HCURSOR wait = LoadCursor(HINSTANCE(), IDC_WAIT);
    if (code > 0) {
        // Only the outermost wait saves the shape; a nested one would save the hourglass and lose
        // the earlier cursor.
        if (s.waitCount++ == 0)
            s.beforeWait = ::SetCursor(wait);
        else
            ::SetCursor(wait);
        return;
    }
    if (code < 0) {
        if (s.waitCount == 0)
            return;
        if (--s.waitCount == 0)
            ::SetCursor(s.beforeWait);
        return;
    }
    if (s.waitCount > 0)
        ::SetCursor(wait);
}

int WaitCursorCount() { return TheCursor().waitCount; }

void ResetCursorState()
{
    TheCursor() = CursorState{};
    Presence().ShowPointer(GetCursor(), true);
}

}  // namespace platform

HCURSOR SetCursor(HCURSOR cursor)
{
    auto& s = platform::TheCursor();
    const HCURSOR previous = s.current;
    if (cursor == previous)
        return previous;
    s.current = cursor;
    platform::Presence().ShowPointer(cursor, s.showCount >= 0);
    return previous;
}

HCURSOR GetCursor() { return platform::TheCursor().current; }

int ShowCursor(BOOL show)
{
    auto& s = platform::TheCursor();
    const bool wasShown = s.showCount >= 0;
    s.showCount += show ? 1 : -1;
    // Hiding twice from 0 gives -1, then -2, and only the first step is reported because the
    // second changes nothing on the screen.
    if (wasShown != (s.showCount >= 0))
        platform::Presence().ShowPointer(s.current, s.showCount >= 0);
    return s.showCount;
}
