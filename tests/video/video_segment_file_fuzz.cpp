// Reads arbitrary bytes as a video segment index, as 8-bit and as UTF-16 text, and checks what the
// video windows rely on: a chosen movie fits its name buffer and has a frame rate to divide by, the
// segment range covers every record, and a text lookup and a save of what was read do not fail
// unsafely.
#include "tests/QVData/ConversionListSetup.h"
#include "video/VideoSegmentFile.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void Check(const std::string& path, bool unicode, const std::string& folder)
{
    VideoSegmentFile file;
    if (!file.Open(path, unicode, false))
        return;
    if (file.GetMovieName().size() > VideoSegmentFile::kMaxMovieName)
        std::abort();
    if (!file.GetMovieName().empty() && file.GetMovie().rate <= 0)
        std::abort();
    for (const VideoSegment& record : file.GetSegments()) {
        if (record.segment < 0 || record.segment > file.GetHighestSegment() ||
            record.segment < file.GetMovie().lowestSegment)
            std::abort();
    }
    UnicodeString text;
    if (!file.GetSegments().empty())
        (void)file.FindSegmentText(file.GetSegments().back().segment, text);
    (void)file.FirstSegmentWithSameStart(0);
    if (file.Save("F", folder, unicode, file.GetVersion())) {
        const std::string saved =
            VideoSegmentFile::FileNameFor("F", folder, unicode, file.GetVersion() < 7 ? 6 : file.GetVersion());
        VideoSegmentFile back;
        (void)back.Open(saved, unicode, false);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FakeFontProvider fonts;
    static const bool listBuilt = (qvdata_test::BuildConversionList(fonts), true);
    (void)listBuilt;
    static const std::string folder =
        (std::filesystem::temp_directory_path() / ("mt_video_index_fuzz_" + std::to_string(::getpid()))).string() + "/";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "input.idx";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Check(path, false, folder);
    Check(path, true, folder);
    std::filesystem::remove_all(folder);
    return 0;
}
