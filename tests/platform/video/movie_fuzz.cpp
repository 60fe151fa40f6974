// The movie engine over fuzzed movie files: opening, pictures at the start, middle and end and
// beyond, a few steps of segment play and of a preview with its sound, on the virtual clock.
#include "platform/audio/AudioDevice.h"
#include "platform/audio/virtual/VirtualAudioDevice.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/video/Movie.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("mt_movie_fuzz_" + std::to_string(::getpid()) + ".mov")).string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::Clock::UseVirtual(true, 1000);
    platform::Scheduler::Clear();
    platform::audio::VirtualAudioDevice device;
    platform::audio::SetAudioDevice(&device);

    if (auto movie = platform::video::Movie::Open(path)) {
        const int64_t duration = movie->Duration();
        for (int64_t time : {int64_t{0}, duration / 2, duration - 1, duration + 600})
            movie->SetTime(time);
        movie->SetActiveSegment(0, duration);
        movie->SetTime(0);
        movie->Start();
        for (int step = 0; step < 8 && !movie->IsDone(); ++step)
            movie->Task();
        movie->Stop();
        movie->SetPreviewTime(duration / 3, duration);
        int calls = 0;
        movie->PlayPreview([&] { return ++calls == 4; });
    }

    platform::audio::SetAudioDevice(nullptr);
    platform::Scheduler::Clear();
    std::filesystem::remove(path);
    return 0;
}
