#include "platform/video/MovieSource.h"
#include "platform/video/ffmpeg/FfmpegMovieSource.h"

namespace platform::video {
namespace {
MovieEngine* gInstalled = nullptr;
}  // namespace

MovieEngine& GetMovieEngine()
{
    if (gInstalled)
        return *gInstalled;
    static FfmpegMovieEngine ffmpeg;
    return ffmpeg;
}

void SetMovieEngine(MovieEngine* engine) { gInstalled = engine; }

}  // namespace platform::video
