// mt_soundenc VERSION IN.wav OUT.bin
// Writes the body of a sound version (301, 401 or 501) made from a one-channel 22050 Hz PCM WAVE
// file (8-bit for 301 and 401, 16-bit for 501).
#include "sound/WaveFile.h"
#include "tools/soundenc/SoundEncoder.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: mt_soundenc 301|401|501 in.wav out.bin\n");
        return 2;
    }
    const int version = std::atoi(argv[1]);
    WaveFile reader;
    auto wave = reader.ReadWave(argv[2]);
    if (!wave) {
        std::fprintf(stderr, "mt_soundenc: %s: %s\n", argv[2], reader.GetError());
        return 1;
    }
    const auto body = soundenc::EncodeWave(*wave, version);
    if (body.empty()) {
        std::fprintf(stderr, "mt_soundenc: %s does not fit version %d\n", argv[2], version);
        return 1;
    }
    std::FILE* out = std::fopen(argv[3], "wb");
    if (!out || std::fwrite(body.data(), 1, body.size(), out) != body.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "mt_soundenc: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
