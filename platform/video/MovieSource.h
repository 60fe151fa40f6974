// The movie engine's backends. A backend opens a movie file as a MovieSource: its picture size,
// its duration and frame length in movie time (kMovieTimeScale units a second), the picture shown
// at any movie time (frame-accurate) and the sound of a stretch of it. The FFmpeg backend
// (platform/video/ffmpeg) is the program's, a module loaded when a movie is first opened; tests
// install a virtual one (platform/video/testing) with SetMovieEngine. Movie.h builds playing,
// pacing and sound on a source.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::video {

// Movie time units in one second, as the program's frame arithmetic expects.
constexpr int64_t kMovieTimeScale = 600;

// One picture: 32-bit pixels 0x00RRGGBB (blue in the lowest byte), rows top first, no padding.
struct MovieFrame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Sound as one-channel 16-bit samples.
struct MovieSound {
    int rate = 0;
    std::vector<int16_t> samples;
};

class MovieSource {
public:
    virtual ~MovieSource() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Movie time from the start of the first picture to the end of the last.
    virtual int64_t Duration() const = 0;
    // Movie time of one picture (at least 1).
    virtual int64_t FrameLength() const = 0;
    // Puts into `frame` the picture shown at movie time `time` (the last one that starts at or
    // before it; the first for earlier times, the last for later ones) and into `frameStart` the
    // time it starts. False when nothing can be decoded.
    virtual bool PictureAt(int64_t time, MovieFrame& frame, int64_t& frameStart) = 0;
    // The sound from movie time `start` to `end`, at the rate the source chooses; empty (true)
    // for a movie without sound, false when the sound cannot be decoded.
    virtual bool SoundOf(int64_t start, int64_t end, MovieSound& sound) = 0;
};

class MovieEngine {
public:
    virtual ~MovieEngine() = default;
    // Null when the file cannot be opened or holds no picture.
    virtual std::unique_ptr<MovieSource> Open(const std::string& path) = 0;
};

// The engine in use: one installed by a test, else the FFmpeg engine from its module (when the
// module cannot be loaded, an engine that opens nothing). Null goes back to FFmpeg.
MovieEngine& GetMovieEngine();
void SetMovieEngine(MovieEngine* engine);

}  // namespace platform::video
