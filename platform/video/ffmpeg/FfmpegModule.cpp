// The entry point of the FFmpeg movie module: the movie engine loads this shared object when a
// movie is first opened, so that a program start that plays no movie loads no FFmpeg library.
#include "platform/video/ffmpeg/FfmpegMovieSource.h"

extern "C" __attribute__((visibility("default"))) platform::video::MovieEngine* mt_ffmpeg_movie_engine()
{
    static platform::video::FfmpegMovieEngine engine;
    return &engine;
}
