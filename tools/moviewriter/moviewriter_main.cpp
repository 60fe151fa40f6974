// mt_moviewriter MOVIE FRAMES RATE WIDTH HEIGHT [INDEXFOLDER CODE SEGMENTFRAMES [STILL...]]
// Writes a test movie of FRAMES pictures at RATE a second, WIDTH x HEIGHT pixels, each showing its
// frame number. With an index folder and a title code it also writes the title's video segment
// index (UTF-16, version 8: CODE.Su8) naming the movie, with segments of SEGMENTFRAMES frames of
// kind 2 covering the movie; the optional STILL numbers give the still frames of the segments in
// order (-1: the segment's start frame).
#include "platform/video/testing/TestMovieWriter.h"
#include "video/VideoSegmentFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const char kUsage[] =
    "usage: mt_moviewriter MOVIE FRAMES RATE WIDTH HEIGHT [INDEXFOLDER CODE SEGMENTFRAMES [STILL...]]\n";

bool ReadNumber(const char* text, int& out)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!end || *end || value < -1 || value > 1000000)
        return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6 && argc < 9) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    platform::video::testing::TestMovieDescription movie;
    if (!ReadNumber(argv[2], movie.frames) || !ReadNumber(argv[3], movie.rate) || !ReadNumber(argv[4], movie.width) ||
        !ReadNumber(argv[5], movie.height) || movie.frames < 1 || movie.rate < 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    movie.keyInterval = movie.rate;
    try {
        platform::video::testing::WriteTestMovie(argv[1], movie);
    } catch (const platform::video::testing::TestMovieError& error) {
        std::fprintf(stderr, "mt_moviewriter: %s\n", error.what());
        return 1;
    }
    if (argc == 6)
        return 0;

    int segmentFrames = 0;
    if (!ReadNumber(argv[8], segmentFrames) || segmentFrames < 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    VideoSegmentFile index;
    VideoMovieInfo info;
    info.name = std::filesystem::path(argv[1]).filename().string();
    info.width = movie.width;
    info.height = movie.height;
    info.rate = movie.rate;
    index.SetMovie(info);
    index.SetMovieName(info.name);
    int still = 9;
    for (int start = 0, segment = 0; start < movie.frames; start += segmentFrames, ++segment, ++still) {
        VideoSegment record;
        record.segment = segment;
        record.startFrame = start;
        record.endFrame = std::min(start + segmentFrames, movie.frames);
        record.kind = 2;
        record.stillFrame = -1;
        if (still < argc && !ReadNumber(argv[still], record.stillFrame)) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        index.AppendSegment(record);
    }
    std::string folder = argv[6];
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    if (!index.Save(argv[7], folder, true, 8)) {
        std::fprintf(stderr, "mt_moviewriter: cannot write the index in %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
