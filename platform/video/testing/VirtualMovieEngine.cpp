/*
 * Serves made-up movies from a map of descriptions, computing pictures and sound on request. Open
 * gives each caller a source with its own copy of the description but a reference to the engine's
 * draw counter, so the engine must outlive its sources.
 */
#include "platform/video/testing/VirtualMovieEngine.h"

#include "platform/video/testing/FrameNumber.h"

#include <algorithm>

namespace platform::video::testing {

class VirtualMovieSource : public MovieSource {
public:
    VirtualMovieSource(const TestMovieDescription& movie, int& drawn) : mMovie(movie), mDrawn(drawn) {}

    int Width() const override { return mMovie.width; }
    int Height() const override { return mMovie.height; }
    int64_t Duration() const override { return mMovie.frames * FrameLength(); }
    int64_t FrameLength() const override { return kMovieTimeScale / mMovie.rate; }

    bool PictureAt(int64_t time, MovieFrame& frame, int64_t& frameStart) override
    {
        if (mMovie.frames <= 0)
            return false;
        // Times outside the movie show its first or last picture: with 60 frames, anything later
        // gives frame 59.
        const int number = static_cast<int>(std::clamp<int64_t>(time / FrameLength(), 0, mMovie.frames - 1));
        frame.width = mMovie.width;
        frame.height = mMovie.height;
        DrawFrameNumber(number, frame);
        frameStart = number * FrameLength();
        ++mDrawn;
        return true;
    }

    bool SoundOf(int64_t start, int64_t end, MovieSound& sound) override
    {
        constexpr int kRate = 22050;
        sound.rate = kRate;
        sound.samples.clear();
        // A silent movie answers with success and no samples.
        if (!mMovie.sound)
            return true;
        end = std::min(end, Duration());
        // Both bounds round down the same way, so adjoining ranges neither repeat nor skip a
        // sample.
        for (int64_t i = start * kRate / kMovieTimeScale; i < end * kRate / kMovieTimeScale; ++i)
            sound.samples.push_back(FrameSoundLevel(static_cast<int>(i * kMovieTimeScale / kRate / FrameLength())));
        return true;
    }

private:
    TestMovieDescription mMovie;
    int& mDrawn;
};

std::unique_ptr<MovieSource> VirtualMovieEngine::Open(const std::string& path)
{
    // An unknown path gives null and isn't counted as an open.
    auto found = mMovies.find(path);
    if (found == mMovies.end())
        return nullptr;
    ++mOpens;
    return std::make_unique<VirtualMovieSource>(found->second, mPicturesDrawn);
}

}  // namespace platform::video::testing
