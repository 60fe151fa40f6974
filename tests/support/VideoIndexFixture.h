// A video segment index for a test title's movie: CODE.mov, 160 x 120 at 30 frames a second,
// `segments` segments of 15 frames each, saved in `folder` as the Unicode index of version 8.
#pragma once

#include "video/VideoSegmentFile.h"

#include <string>

namespace testsupport {

inline bool SaveVideoIndex(const std::string& code, const std::string& folder, int segments)
{
    VideoSegmentFile index;
    VideoMovieInfo info;
    info.name = code + ".mov";
    info.width = 160;
    info.height = 120;
    info.rate = 30;
    index.SetMovie(info);
    index.SetMovieName(info.name);
    for (int segment = 0; segment < segments; ++segment) {
        VideoSegment record;
        record.segment = segment;
        record.startFrame = segment * 15;
        record.endFrame = segment * 15 + 15;
        record.kind = 2;
        record.stillFrame = -1;
        index.AppendSegment(record);
    }
    return index.Save(code, folder, true, 8);
}

}  // namespace testsupport
