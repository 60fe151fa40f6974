// Feeds arbitrary bytes to the WAVE file reader through a temporary file.
#include "sound/WaveFile.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/mt_wavefile_fuzz_" + std::to_string(getpid()) + ".wav";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    WaveFile reader;
    auto wave = reader.ReadWave(path);
    if (wave) {
        wave->ToSigned();
        wave->ToUnsigned();
    }
    std::remove(path.c_str());
    return 0;
}
