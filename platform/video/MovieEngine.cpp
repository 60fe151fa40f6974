#include "platform/video/MovieSource.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace platform::video {
namespace {

MovieEngine* gInstalled = nullptr;

// What plays movies when the FFmpeg module cannot be loaded: every file fails to open.
class UnavailableMovieEngine : public MovieEngine {
public:
    std::unique_ptr<MovieSource> Open(const std::string&) override { return nullptr; }
};

// The FFmpeg engine from its module, which lies beside the library that holds this function.
MovieEngine& LoadFfmpegEngine()
{
    static UnavailableMovieEngine unavailable;
    Dl_info self{};
    if (!dladdr(reinterpret_cast<void*>(&LoadFfmpegEngine), &self) || !self.dli_fname)
        return unavailable;
    std::string path = self.dli_fname;
    const size_t slash = path.rfind('/');
    path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "libmt_movie_ffmpeg.so";
    // The module stays loaded for the life of the process: its engine is handed out by reference.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto* entry = module ? reinterpret_cast<MovieEngine* (*)()>(dlsym(module, "mt_ffmpeg_movie_engine")) : nullptr;
    MovieEngine* engine = entry ? entry() : nullptr;
    if (!engine) {
        const char* reason = dlerror();
        std::fprintf(stderr, "movies cannot be played: %s\n", reason ? reason : path.c_str());
        return unavailable;
    }
    return *engine;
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
