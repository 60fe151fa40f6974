// The main frame's record of the open title's media: which of sound, video and conversation
// practice were found, and where. The frame copies the four sound paths, in the order data, word
// index, segment, segment index, into the sound session block for the sound window. A path
// "-NetFile" means that the web client delivers that file.
#pragma once

#include <cstdint>
#include <string>

struct TitleMediaPaths {
    // Empties every path but the video folder and clears the flag bytes.
    void Clear();

    uint8_t mLocated = 0;       // set by the frame at the end of each title open
    uint8_t mSoundFound = 0;    // the four sound files are known
    uint8_t mVideoFound = 0;    // the video index file is known
    uint8_t mConPracFound = 0;  // the conversation-practice file is known
    uint8_t mDialogMode = 0;    // the media-location dialog's mode, in the copy it sends; 0 here
    std::string mSoundDataPath;
    std::string mWordIndexPath;
    std::string mSegmentPath;
    std::string mSegmentIndexPath;
    std::string mConPracPath;
    std::string mVideoPath;    // folder of the video index file, or "-NetFile"
    std::string mVideoFolder;  // folder that was searched
};
