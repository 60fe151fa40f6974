// A movie engine for tests: movies that exist only in memory, named by path, whose pictures carry
// their frame numbers (FrameNumber.h) and whose sound holds FrameSoundLevel of the frame it
// accompanies. With the virtual clock, play through it is exact and costs no decoding.
#pragma once

#include "platform/video/MovieSource.h"

#include <map>
#include <string>

namespace platform::video::testing {

struct VirtualMovie {
    int width = 320;
    int height = 240;
    int frames = 60;
    // Pictures a second; it must divide kMovieTimeScale.
    int rate = 30;
    bool sound = true;
};

class VirtualMovieEngine : public MovieEngine {
public:
    void Add(const std::string& path, const VirtualMovie& movie) { mMovies[path] = movie; }
    std::unique_ptr<MovieSource> Open(const std::string& path) override;
    // How many opens succeeded, and how many pictures were drawn, since the engine was made.
    int Opens() const { return mOpens; }
    int PicturesDrawn() const { return mPicturesDrawn; }

private:
    friend class VirtualMovieSource;
    std::map<std::string, VirtualMovie> mMovies;
    int mOpens = 0;
    int mPicturesDrawn = 0;
};

}  // namespace platform::video::testing
