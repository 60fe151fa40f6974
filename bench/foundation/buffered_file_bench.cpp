// Reading a 50 MB file of big-endian 32-bit integers through BufferedFile::ReadInt32BE against a
// plain std::ifstream loop that reads four bytes at a time. The file is made once in a temporary
// folder and removed at exit.
#include "foundation/BufferedFile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Both benchmarks decode the same file of generated numbers and add them up, so the two figures
// differ only by the way of reading. File() creates the file on first use, ahead of the timed
// loops, while opening it is timed in each iteration. kCount, the number of integers in the file,
// drives both read loops.
constexpr int64_t kBytes = 50 * 1024 * 1024;
constexpr int64_t kCount = kBytes / 4;

class TestFile {
public:
    TestFile()
    {
        char pattern[] = "/tmp/mt_bench_bigendian_XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        mFolder = pattern;
        mPath = mFolder + "/numbers.bin";
        std::ofstream out(mPath, std::ios::binary);
        std::vector<unsigned char> chunk(1 << 20);
        uint32_t v = 1;
        // Only whole chunks are written, so kBytes must be a multiple of the chunk size: here 50
        // chunks of 1,048,576 bytes.
        for (int64_t written = 0; written < kBytes; written += static_cast<int64_t>(chunk.size())) {
            // v carries on from chunk to chunk and wraps at 32 bits. Its first value, 1, is stored
            // as 0, 0, 0, 1, highest byte first.
            for (size_t i = 0; i < chunk.size(); i += 4, v = v * 1664525u + 1013904223u) {
                chunk[i] = static_cast<unsigned char>(v >> 24);
                chunk[i + 1] = static_cast<unsigned char>(v >> 16);
                chunk[i + 2] = static_cast<unsigned char>(v >> 8);
                chunk[i + 3] = static_cast<unsigned char>(v);
            }
            out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
        }
    }
    ~TestFile() { std::filesystem::remove_all(mFolder); }
    const std::string& Path() const { return mPath; }

private:
    std::string mFolder;
    std::string mPath;
};

const TestFile& File()
{
    static const TestFile file;
    return file;
}

void BM_ReadInt32BE_BufferedFile(benchmark::State& state)
{
    const std::string& path = File().Path();
    for (auto _ : state) {
        BufferedFile file;
        if (file.Open(path.c_str(), 0) != 0)
            state.SkipWithError("open failed");
        // Unsigned, so that the sum may wrap; signed overflow would be undefined.
        uint32_t sum = 0;
        int32_t value = 0;
        for (int64_t i = 0; i < kCount; ++i) {
            file.ReadInt32BE(value);
            sum += static_cast<uint32_t>(value);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_ReadInt32BE_ifstream(benchmark::State& state)
{
    const std::string& path = File().Path();
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        uint32_t sum = 0;
        unsigned char b[4];
        for (int64_t i = 0; i < kCount; ++i) {
            in.read(reinterpret_cast<char*>(b), 4);
            // The bytes are unsigned and widened before the shift, so values above 127 neither
            // extend a sign nor shift into one.
            sum += (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}

}  // namespace

BENCHMARK(BM_ReadInt32BE_BufferedFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadInt32BE_ifstream)->Unit(benchmark::kMillisecond);
