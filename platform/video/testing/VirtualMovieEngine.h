// A movie engine for tests: movies that exist only in memory, named by path, with the pictures and
// sound a test movie file of the same description has (TestMovieWriter.h): each picture carries its frame
// number (FrameNumber.h), the sound holds FrameSoundLevel of the frame it accompanies. With the
// virtual clock, play through it is exact and costs no decoding. The key interval plays no part.
#pragma once

#include "platform/video/MovieSource.h"
#include "platform/video/testing/TestMovieWriter.h"

#include <map>
#include <string>

namespace platform::video::testing {

class VirtualMovieEngine : public MovieEngine {
public:
    // The description's rate must divide kMovieTimeScale.
    void Add(const std::string& path, const TestMovieDescription& movie) { mMovies[path] = movie; }
    std::unique_ptr<MovieSource> Open(const std::string& path) override;
    // How many opens succeeded, and how many pictures were drawn, since the engine was made.
    int Opens() const { return mOpens; }
    int PicturesDrawn() const { return mPicturesDrawn; }

private:
    friend class VirtualMovieSource;
    std::map<std::string, TestMovieDescription> mMovies;
    int mOpens = 0;
    int mPicturesDrawn = 0;
};

}  // namespace platform::video::testing
