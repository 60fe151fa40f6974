// Test signals and helpers for the sound tests: sines, noise, silence, PCM waves made from them,
// temporary files and the command-line tools used as independent references.
#pragma once

#include "sound/CWave.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace soundtest {

// Samples are truncated toward zero, as a plain conversion to 16 bits does.
inline std::vector<int16_t> Sine(double hz, double amplitude, int rate, int count, double phase = 0.0)
{
    std::vector<int16_t> s(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        s[static_cast<size_t>(i)] = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * hz * i / rate + phase));
    return s;
}

inline std::vector<int16_t> Noise(double amplitude, int count, unsigned seed = 7)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> d(-amplitude, amplitude);
    std::vector<int16_t> s(static_cast<size_t>(count));
    for (auto& v : s)
        v = static_cast<int16_t>(std::lround(d(gen)));
    return s;
}

// A 16-bit one-channel PCM wave holding the samples, filled and marked.
inline std::unique_ptr<CWave> Wave16(const std::vector<int16_t>& samples, int rate)
{
    const WAVEFORMATEX f = MakePcmFormat(static_cast<DWORD>(rate), 16);
    auto w = std::make_unique<CWave>();
    w->SetFormat(f);
    w->WaveAlloc(static_cast<LONG>(samples.size() * 2));
    for (size_t i = 0; i < samples.size(); ++i) {
        const uint16_t v = static_cast<uint16_t>(samples[i]);
        w->GetData()[2 * i] = static_cast<BYTE>(v);
        w->GetData()[2 * i + 1] = static_cast<BYTE>(v >> 8);
    }
    w->SetFilled(static_cast<LONG>(samples.size()));
    w->SetSignState(CWave::kSigned);
    return w;
}

inline std::vector<int16_t> Samples16(const CWave& w)
{
    std::vector<int16_t> s(static_cast<size_t>(w.SamplesHeld()));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(w.GetData()[2 * i] | (w.GetData()[2 * i + 1] << 8));
    return s;
}

inline std::vector<int16_t> Concat(std::vector<int16_t> a, const std::vector<int16_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A fresh folder for one test's files, removed when the object goes.
class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "mt_sound_XXXXXX").string();
        if (char* made = mkdtemp(tmpl.data()))
            mPath = made;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    std::string File(const std::string& name) const { return (mPath / name).string(); }

private:
    std::filesystem::path mPath;
};

inline bool HaveTool(const std::string& name)
{
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a command line built by the test itself from fixed words and temporary paths.
inline bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

}  // namespace soundtest
