// The fixed-point FFT of 10 ms frames against FFTW's single-precision real FFT of the same
// transform sizes (window, transform and power spectrum on both sides).
#include "sound/analysis/FixedPointFft.h"

#include "bench/support/BenchRatio.h"

#include <fftw3.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Frame lengths of 10 ms at 11025, 22050 and 44100 Hz.
const int kLengths[] = {110, 220, 441};

// The fixed seed gives both benchmarks the same noise samples for a given length.
std::vector<int16_t> Frame(int length)
{
    std::mt19937 gen(3);
    std::normal_distribution<double> d(0, 6000);
    std::vector<int16_t> s(static_cast<size_t>(length));
    // The clamp comes before the cast because converting a double outside the int16_t range is
    // undefined.
    for (auto& v : s)
        v = static_cast<int16_t>(std::clamp(d(gen), -32768.0, 32767.0));
    return s;
}

void BM_FixedPointFft(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    FixedPointFft fft;
    fft.Setup(length);
    const auto frame = Frame(length);
    std::vector<int32_t> power(512);
    for (auto _ : state) {
        fft.Run(frame.data(), power.data());
        benchmark::DoNotOptimize(power.data());
    }
}

void BM_Fftw(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    // The smallest power of two from 128 up that holds the frame: 110 gives 128, 220 gives 256 and
    // 441 gives 512.
    int n = 128;
    while (n < length)
        n *= 2;
    float* in = fftwf_alloc_real(static_cast<size_t>(n));
    fftwf_complex* out = fftwf_alloc_complex(static_cast<size_t>(n / 2 + 1));
    // Planning with FFTW_MEASURE overwrites both buffers, so it must come before the frame is
    // loaded; here it also stays outside the timed loop.
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
    std::vector<float> window(static_cast<size_t>(length));
    // A Hamming window, rising from 0.08 at both ends to about 1 in the middle.
    for (int i = 0; i < length; ++i)
        window[static_cast<size_t>(i)] = static_cast<float>(0.54 - 0.46 * std::cos(2 * M_PI * i / (length - 1)));
    const auto frame = Frame(length);
    // The transform yields n / 2 + 1 bins and the last two are left out: for n = 512, bins 0 to
    // 254 of 257.
    std::vector<float> power(static_cast<size_t>(n / 2 - 1));
    for (auto _ : state) {
        for (int i = 0; i < length; ++i)
            in[i] = frame[static_cast<size_t>(i)] * window[static_cast<size_t>(i)];
        // Zeros fill the rest of the transform, 71 of them for a 441-sample frame.
        for (int i = length; i < n; ++i)
            in[i] = 0.0f;
        fftwf_execute(plan);
        for (size_t k = 0; k < power.size(); ++k)
            power[k] = out[k][0] * out[k][0] + out[k][1] * out[k][1];
        benchmark::DoNotOptimize(power.data());
    }
    fftwf_destroy_plan(plan);
    fftwf_free(in);
    fftwf_free(out);
}

}  // namespace

BENCHMARK(BM_FixedPointFft)->Arg(110)->Arg(220)->Arg(441);
BENCHMARK(BM_Fftw)->Arg(110)->Arg(220)->Arg(441);

int main(int argc, char** argv)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    // These names must equal the registered ones, argument included, because RunAndCompare
    // silently skips a pair it cannot find.
    for (int length : kLengths)
        pairs.emplace_back("BM_FixedPointFft/" + std::to_string(length), "BM_Fftw/" + std::to_string(length));
    return benchratio::RunAndCompare(argc, argv, pairs);
}
