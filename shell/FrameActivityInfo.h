// The share of the activity exchange record that the application and the main frame fill: what an
// activity module learns of the open title, its media and the frame's windows. The activities
// library copies it into its exchange record; the shell cannot name that record (it lives above).
#pragma once

#include "platform/windef.h"
#include "foundation/UnicodeString.h"
#include "ui/keyboard/InputServices.h"

#include <string>

class FontManager;
class WORDLIST;

struct FrameActivityInfo {
    // ---- The frame's share ----
    std::string videoPath;  // the title's movie, empty when none
    bool hintsOn = false;
    std::string titleCode;
    HWND controlsWindow;
    HWND grammarHelp;
    HWND translationHelp;
    FontManager* fontManager = nullptr;
    bool mediaOnWeb = false;
    std::string movieName;  // the open movie, empty without video or for media on the web
    int edition = 0;
    bool webEdition = false;
    // ---- The application's share ----
    SharedInputObjects inputObjects;
    WORDLIST* checkWordList = nullptr;  // the learner's current check-word items; null without a profile
    int interfaceLanguageId = -1;
    std::string interfaceLanguageCode;  // three letters
};

// Message 1386: an activity's walk through the learner's check-words. An item below 0 starts at
// the first entry; each answer holds the entry's item, its text up to the first tab and its
// running index (0 for the first).
struct ActivityCheckwordQuery {
    int32_t item = -1;
    int32_t index = 0;
    UnicodeString text;
};
