// Feeds arbitrary bytes to local sound delivery as a title's sound set: three 16-bit lengths
// (little-endian) cut the input into a word index, a segment index and a word-sound file; the
// rest is both the data file and the segment data file. Every word and segment is then asked for.
#include "platform/ui/MessageBox.h"
#include "sound/SoundDelivery.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6)
        return 0;
    size_t cut[3];
    for (int i = 0; i < 3; ++i)
        cut[i] = static_cast<size_t>(data[2 * i] | (data[2 * i + 1] << 8));
    data += 6;
    size -= 6;
    static const std::string base = "/tmp/mt_delivery_fuzz_" + std::to_string(getpid());
    SoundMediaPart media;
    media.wordIndexPath = base + ".in4";
    media.segmentIndexPath = base + ".si4";
    media.wordSoundPath = base + ".WSN";
    media.soundDataPath = base + ".SN4";
    media.segmentDataPath = media.soundDataPath;
    const std::string* parts[] = {&media.wordIndexPath, &media.segmentIndexPath, &media.wordSoundPath};
    for (int i = 0; i < 3; ++i) {
        const size_t n = cut[i] < size ? cut[i] : size;
        WriteFile(*parts[i], data, n);
        data += n;
        size -= n;
    }
    WriteFile(media.soundDataPath, data, size);

    // Every "Please Replace the CD" is answered Cancel.
    platform::MessageBoxScript::Start(std::vector<int>(64, 2));
    LocalSoundDelivery delivery;
    if (delivery.OpenMedia(&media)) {
        for (int n = -1; n < 16; ++n) {
            delivery.HasWordSound(n);
            delivery.HasSegmentSound(n);
            delivery.GetWordSound(n);
            delivery.GetSegmentSound(n, n);
            delivery.GetSegmentSound(0, n);
        }
    }
    delivery.Close();
    platform::MessageBoxScript::Stop();
    for (const std::string* p :
         {&media.wordIndexPath, &media.segmentIndexPath, &media.wordSoundPath, &media.soundDataPath})
        std::remove(p->c_str());
    return 0;
}
