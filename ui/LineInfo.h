// The layout state at the start of one display line, as the layout engine keeps it in its line
// table: where the reader stands, how many characters went into blocks before the line, the
// bidirectional level and paragraph direction in force, the conversions in use, and whether the
// line starts inside a token (the rest of a word cut to fit, or a script or style piece of one):
// such a line cannot be laid out again from its start alone, since reading there would cut the
// text into other tokens.
#pragma once

#include "platform/window/Object.h"

#include <cstdint>

class ScriptConversion;

class LineInfo : public CObject {
public:
    LineInfo() = default;
    LineInfo(const LineInfo&) = default;
    LineInfo& operator=(const LineInfo&) = default;
    ~LineInfo() override = default;

    // A fresh start at `start` with `conversion` in force.
    void Init(int32_t startPosition, ScriptConversion* conversion)
    {
        start = startPosition;
        blockChars = 0;
        lineIndex = 0;
        insideToken = 0;
        Restart(conversion);
    }
    // A new paragraph: the direction and conversions are found again.
    void Restart(ScriptConversion* conversion)
    {
        level = -1;
        paragraphDirection = 0;
        currentConversion = conversion;
        chosenConversion = nullptr;
        restart = 1;
    }
    // Back to `start` with everything but the current conversion and the restart flag cleared.
    void ResetAt(int32_t startPosition)
    {
        start = startPosition;
        level = -1;
        blockChars = 0;
        lineIndex = 0;
        paragraphDirection = 0;
        chosenConversion = nullptr;
        insideToken = 0;
    }

    int32_t start = 0;
    int32_t blockChars = 0;
    int32_t lineIndex = 0;
    int32_t level = -1;
    int32_t paragraphDirection = 0;  // 0 not yet known, 1 right to left, 2 left to right
    ScriptConversion* currentConversion = nullptr;
    ScriptConversion* chosenConversion = nullptr;
    uint8_t restart = 1;
    uint8_t insideToken = 0;
};
