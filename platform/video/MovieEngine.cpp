#include "platform/module/Backend.h"
#include "platform/video/MovieSource.h"

namespace platform::video {
namespace {

MovieEngine* gInstalled = nullptr;

// What plays movies when the FFmpeg backend cannot be loaded: every file fails to open.
class UnavailableMovieEngine : public MovieEngine {
public:
    std::unique_ptr<MovieSource> Open(const std::string&) override { return nullptr; }
};

MovieEngine& LoadFfmpegEngine()
{
    static UnavailableMovieEngine unavailable;
    auto* entry =
        reinterpret_cast<MovieEngine* (*)()>(LoadBackendEntry("libmt_movie_ffmpeg.so", "mt_ffmpeg_movie_engine"));
    MovieEngine* engine = entry ? entry() : nullptr;
    return engine ? *engine : unavailable;
}

}  // namespace

MovieEngine& GetMovieEngine()
{
    if (gInstalled)
        return *gInstalled;
    static MovieEngine& ffmpeg = LoadFfmpegEngine();
    return ffmpeg;
}

void SetMovieEngine(MovieEngine* engine) { gInstalled = engine; }

}  // namespace platform::video
