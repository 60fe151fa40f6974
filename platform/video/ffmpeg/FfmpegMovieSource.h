// The FFmpeg backend of the movie engine: a movie file read with libavformat, its pictures decoded
// with libavcodec and turned into 32-bit pixels with libswscale, its sound decoded and resampled
// to one 22050 Hz channel with libswresample. A picture is found frame-accurately: from a seek to
// the key frame at or before its time, decoding forward; a later picture close ahead is reached by
// decoding forward without a seek.
#pragma once

#include "platform/video/MovieSource.h"

#include <memory>
#include <string>

namespace platform::video {

class FfmpegMovieEngine : public MovieEngine {
public:
    std::unique_ptr<MovieSource> Open(const std::string& path) override;
};

}  // namespace platform::video
