// A helper command target of the main frame: a concern with state of its own and its own message
// map. The frame routes commands (and their update requests) to it through OnCmdMsg, and the
// window messages of its map through TakeMessage, so the frame's map holds none of its entries.
#pragma once

#include "platform/window/CmdTarget.h"
#include "platform/winconst.h"

class FrameCommandTarget : public CCmdTarget {
public:
    // Runs the handler of window message `message` from this target's map into `result`; false
    // when the map has none (commands go through OnCmdMsg).
    bool TakeMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
    {
        if (message == WM_COMMAND)
            return false;
        const MessageMapEntry* entry = FindEntry(message, 0, 0);
        if (!entry)
            return false;
        result = entry->call(this, wParam, lParam);
        return true;
    }
};
