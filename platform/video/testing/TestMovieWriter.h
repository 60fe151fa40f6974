// Writes test movies with the FFmpeg libraries: a QuickTime file (MPEG-4 pictures, 16-bit PCM
// sound) whose frame n carries n in its pixels (FrameNumber.h) and whose sound holds
// FrameSoundLevel(n) during frame n, so a test can read back which frame is shown and which
// stretch of sound was played.
#pragma once

#include <stdexcept>
#include <string>

namespace platform::video::testing {

struct TestMovieDescription {
    int width = 320;
    int height = 240;
    int frames = 60;
    // Pictures a second.
    int rate = 30;
    // A key frame every this many pictures.
    int keyInterval = 12;
    // Pictures predicted from both sides (stored out of order) between the others.
    int bFrames = 0;
    bool sound = true;
};

class TestMovieError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws TestMovieError when the file cannot be written.
void WriteTestMovie(const std::string& path, const TestMovieDescription& description);

}  // namespace platform::video::testing
