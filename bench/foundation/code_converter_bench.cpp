// Code page 1252 text of 10 MB to Unicode and back with CodeConverter (encoding 5) against iconv on
// the same text. Compare each CodeConverter figure with the Iconv one of the same name; the
// line-break pairs make the converter's Unicode text a little shorter than iconv's.
#include "foundation/CodeConverter.h"
#include "foundation/UnicodeString.h"

#include <benchmark/benchmark.h>

#include <iconv.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each direction, and the round trip, is measured once per converter on the text that Text()
// generates. Input for the way back is prepared before the timed loop, so only the round trips
// time both conversions. Throughput is always counted in bytes of the code page text, never of the
// Unicode text, which makes the figures comparable across directions as well as between
// converters.
constexpr size_t kBytes = 10 * 1024 * 1024;

// Words of letters, some accented, with punctuation, spaces and a CR LF now and then.
const std::string& Text()
{
    static const std::string text = [] {
        const std::string letters = "etaoinshrdlucmfwypvbgkjqxz";
        const std::string accented = "\xE9\xE8\xE0\xFC\xF6\xE7\xF1\xC9\xDF";
        std::string t;
        t.reserve(kBytes);
        uint32_t state = 12345;
        // A generator with a fixed start value, so every run converts the same text. It returns 15
        // bits, 0 to 32767, and each call moves the state on, so adding or reordering calls
        // changes the text.
        auto next = [&state] {
            state = state * 1103515245u + 12345u;
            return (state >> 16) & 0x7FFF;
        };
        while (t.size() < kBytes - 2) {
            const int length = 1 + next() % 9;
            // Words have 1 to 9 letters, and about one letter in twelve is accented.
            for (int i = 0; i < length; ++i)
                t.push_back(next() % 12 == 0 ? accented[next() % accented.size()] : letters[next() % letters.size()]);
            // Of the 40 values, 0 gives a line break, 1 to 3 a comma, 4 the byte 0x85 and the
            // other 35 a plain space.
            const int end = next() % 40;
            if (end == 0)
                t += "\r\n";
            else if (end < 4)
                t += ", ";
            else if (end == 4)
                t += "\x85 ";
            else
                t += ' ';
        }
        // The loop can stop from two bytes short of kBytes to eight past it, so this either adds
        // zero bytes or cuts the last word or its ending.
        t.resize(kBytes);
        return t;
    }();
    return text;
}

// CreateCodeConverter hands the object back through its reference parameter; the unique_ptr takes
// ownership and deletes it.
std::unique_ptr<CodeConverter> Converter()
{
    CodeConverter* converter = nullptr;
    CreateCodeConverter(5, converter);
    return std::unique_ptr<CodeConverter>(converter);
}

void CodeConverterToUnicode(benchmark::State& state)
{
    auto converter = Converter();
    const std::string& text = Text();
    UnicodeString out;
    for (auto _ : state) {
        converter->BytesToUnicode(text.data(), static_cast<uint32_t>(text.size()), out);
        benchmark::DoNotOptimize(out.GetData());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

void CodeConverterFromUnicode(benchmark::State& state)
{
    auto converter = Converter();
    const std::string& text = Text();
    UnicodeString unicode;
    // Done once ahead of the loop, so that only the way back is timed.
    converter->BytesToUnicode(text.data(), static_cast<uint32_t>(text.size()), unicode);
    std::vector<char> out(text.size() + 16);
    for (auto _ : state) {
        const uint32_t n = converter->UnicodeToBytes(unicode.GetData(), unicode.GetLength(), out.data(),
                                                     static_cast<uint32_t>(out.size()));
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

void CodeConverterRoundTrip(benchmark::State& state)
{
    auto converter = Converter();
    const std::string& text = Text();
    UnicodeString unicode;
    std::vector<char> out(text.size() + 16);
    for (auto _ : state) {
        converter->BytesToUnicode(text.data(), static_cast<uint32_t>(text.size()), unicode);
        const uint32_t n = converter->UnicodeToBytes(unicode.GetData(), unicode.GetLength(), out.data(),
                                                     static_cast<uint32_t>(out.size()));
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

// Converts the whole input in one call and returns the number of bytes written. The sizes are
// passed by value, so the caller's own are untouched when iconv counts them down.
size_t RunIconv(iconv_t cd, const char* in, size_t inSize, char* out, size_t outSize)
{
    // A call without buffers puts the descriptor back in its initial state, so that each iteration
    // starts alike.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* ip = const_cast<char*>(in);
    char* op = out;
    iconv(cd, &ip, &inSize, &op, &outSize);
    // iconv moves op past the last byte it wrote. Its return value is not looked at, so a
    // conversion that stops early shows only as a smaller count.
    return static_cast<size_t>(op - out);
}

void IconvToUnicode(benchmark::State& state)
{
    // The target encoding comes first. Naming the byte order keeps iconv from writing a byte order
    // mark.
    iconv_t cd = iconv_open("UTF-16LE", "CP1252");
    const std::string& text = Text();
    // Each code page byte becomes one 16-bit unit, so 10,485,760 bytes need 20,971,520, plus a
    // little slack.
    std::vector<char> out(text.size() * 2 + 16);
    for (auto _ : state)
        benchmark::DoNotOptimize(RunIconv(cd, text.data(), text.size(), out.data(), out.size()));
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

void IconvFromUnicode(benchmark::State& state)
{
    iconv_t to = iconv_open("UTF-16LE", "CP1252");
    iconv_t from = iconv_open("CP1252", "UTF-16LE");
    const std::string& text = Text();
    std::vector<char> unicode(text.size() * 2 + 16);
    // n counts bytes, not UTF-16 units, which is what RunIconv expects as the input size of the
    // way back.
    const size_t n = RunIconv(to, text.data(), text.size(), unicode.data(), unicode.size());
    std::vector<char> out(text.size() + 16);
    for (auto _ : state)
        benchmark::DoNotOptimize(RunIconv(from, unicode.data(), n, out.data(), out.size()));
    iconv_close(to);
    iconv_close(from);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

void IconvRoundTrip(benchmark::State& state)
{
    iconv_t to = iconv_open("UTF-16LE", "CP1252");
    iconv_t from = iconv_open("CP1252", "UTF-16LE");
    const std::string& text = Text();
    std::vector<char> unicode(text.size() * 2 + 16);
    std::vector<char> out(text.size() + 16);
    for (auto _ : state) {
        // Runs again in every iteration, unlike in IconvFromUnicode, so both directions are in the
        // time.
        const size_t n = RunIconv(to, text.data(), text.size(), unicode.data(), unicode.size());
        benchmark::DoNotOptimize(RunIconv(from, unicode.data(), n, out.data(), out.size()));
    }
    iconv_close(to);
    iconv_close(from);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

}  // namespace

BENCHMARK(CodeConverterToUnicode)->Unit(benchmark::kMillisecond);
BENCHMARK(IconvToUnicode)->Unit(benchmark::kMillisecond);
BENCHMARK(CodeConverterFromUnicode)->Unit(benchmark::kMillisecond);
BENCHMARK(IconvFromUnicode)->Unit(benchmark::kMillisecond);
BENCHMARK(CodeConverterRoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(IconvRoundTrip)->Unit(benchmark::kMillisecond);
