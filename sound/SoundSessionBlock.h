// The sound record: what the main frame tells the sound window about the open title's sound
// (message WM_SOUND_OPEN, once per opened title). The frame owns it; the segment player reads it
// and writes the sound-available flag. The media part names the title's sound set and the windows
// that find media and fetch it from the web server.
#pragma once

#include "platform/windef.h"

#include <cstdint>
#include <string>

struct SoundMediaPart {
    HWND webClientWindow;
    HWND mediaLocatorWindow;
    std::string titleCode;
    // Real paths of the sound set's files; the word-sound file is the program folder, the title
    // code and ".WSN".
    std::string soundDataPath;
    std::string wordIndexPath;
    std::string wordSoundPath;
    std::string segmentDataPath;
    std::string segmentIndexPath;
};

struct SoundSessionBlock {
    int32_t lastValidItem = 0;
    int32_t lastSegment = 0;
    uint8_t soundAvailable = 0;  // written by the sound window: the sound files opened
    int32_t mediaLevel = 0;      // the sound files are opened only above 0
    int32_t wordSpacing = 0;     // the WordSpacing preference: the pause between words
    int32_t slowFactor = 0;      // the SlowFactor preference; the player keeps it in -100 .. -10
    UINT nextWordMessage = 5708;
    UINT advanceSegmentMessage = 5712;
    UINT currentSegmentCommand = 1403;
    UINT slowButtonRightClickCommand = 1388;
    UINT helpMessage = 1478;
    UINT currentWordCommand = 1402;
    std::string text;
    SoundMediaPart media;
    uint8_t network = 0;  // the title's sound comes from the web server
};
