// mt_soundenc VERSION IN.wav OUT.bin
// Writes the body of a sound version (301, 401, 501, 601 or 602) made from a PCM WAVE file; --help names the
// file each version needs. The version is checked before the file is read.
#include "sound/WaveFile.h"
#include "tools/soundenc/SoundEncoder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

const char kUsage[] = "usage: mt_soundenc VERSION IN.wav OUT.bin\n";

std::string KnownVersions()
{
    std::string list;
    for (int v : soundenc::kWaveVersions)
        list += (list.empty() ? "" : ", ") + std::to_string(v);
    return list;
}

int Help()
{
    std::fputs(kUsage, stdout);
    std::fputs("Writes the body of sound version VERSION, made from the WAVE file IN.wav, into OUT.bin.\n", stdout);
    for (int v : soundenc::kWaveVersions)
        std::printf("  %d  needs %s\n", v, soundenc::WaveNeededBy(v));
    return 0;
}

// The version `text` names when it is all digits and one this tool writes; 0 otherwise.
int ParseVersion(const char* text)
{
    if (*text == '\0' || std::strspn(text, "0123456789") != std::strlen(text) || std::strlen(text) > 6)
        return 0;
    const int version = std::atoi(text);
    return soundenc::WaveNeededBy(version) ? version : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
        return Help();
    if (argc != 4) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const int version = ParseVersion(argv[1]);
    if (version == 0) {
        std::fprintf(stderr, "mt_soundenc: unknown version %s (known versions: %s)\n", argv[1],
                     KnownVersions().c_str());
        return 2;
    }
    WaveFile reader;
    auto wave = reader.ReadWave(argv[2]);
    if (!wave) {
        std::fprintf(stderr, "mt_soundenc: %s: %s\n", argv[2], reader.GetError());
        return 1;
    }
    const auto body = soundenc::EncodeWave(*wave, version);
    if (body.empty()) {
        std::fprintf(stderr, "mt_soundenc: %s does not fit version %d, which needs %s\n", argv[2], version,
                     soundenc::WaveNeededBy(version));
        return 1;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(argv[3], "wb"), &std::fclose);
    bool written = out && std::fwrite(body.data(), 1, body.size(), out.get()) == body.size();
    written = written && std::fclose(out.release()) == 0;
    if (!written) {
        std::fprintf(stderr, "mt_soundenc: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
