// Feeds outside 8-bit text through the case-mapping transcoder between any two code converters
// (or one converter with itself), with any mix of the case and mark flags: the new text stays
// within twice the input, ends in its NUL, and every code maps without fault.
// Input: source selector, target selector, flags, then the text.
#include "foundation/CodeConverter.h"
#include "foundation/CodeTranscoder.h"

#include "FuzzedConverter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

namespace {

constexpr uint32_t kFlagBits[] = {CodeTranscoder::kUpperCase, CodeTranscoder::kLowerCase, CodeTranscoder::kRemoveMarks,
                                  CodeTranscoder::kRemoveVowelMarks};

// Transcoders are costly to build, so each pairing and flag mix is built once.
const CodeTranscoder& TranscoderFor(uint8_t source, uint8_t target, uint8_t flagSelector)
{
    static std::map<std::tuple<size_t, size_t, uint32_t>, std::unique_ptr<CodeTranscoder>> made;
    uint32_t flags = 0;
    for (size_t bit = 0; bit < std::size(kFlagBits); ++bit) {
        if (flagSelector & (1u << bit))
            flags |= kFlagBits[bit];
    }
    const bool same = (flagSelector & 0x80) != 0;
    CodeConverter& from = fuzzing::ConverterFor(source);
    CodeConverter& to = same ? from : fuzzing::ConverterFor(target);
    const auto key =
        std::make_tuple(fuzzing::EncodingIndex(source),
                        same ? std::size(fuzzing::kFuzzedEncodings) : fuzzing::EncodingIndex(target), flags);
    auto& transcoder = made[key];
    if (!transcoder)
        transcoder = std::make_unique<CodeTranscoder>(from, to, flags);
    return *transcoder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const CodeTranscoder& transcoder = TranscoderFor(data[0], data[1], data[2]);
    const uint8_t* text = data + 3;
    const uint32_t count = static_cast<uint32_t>(size - 3);

    char* out = nullptr;
    if (!transcoder.TranscodeToNew(text, count, out) || !out)
        std::abort();
    const std::unique_ptr<char[]> owned(out);
    if (std::strlen(out) > size_t{count} * 2)
        std::abort();

    // Every code, in range or not, maps to something without fault; one converter has no second code.
    for (uint32_t i = 0; i + 1 < count; i += 2) {
        const uint32_t code = text[i] | (uint32_t{text[i + 1]} << 8);
        (void)transcoder.Map(code);
        if (transcoder.IsSameConverter() && transcoder.MapSecond(code) != 0)
            std::abort();
    }
    (void)transcoder.Map(transcoder.GetSourceCodeCount());
    (void)transcoder.MapSecond(0xFFFFFFFFu);
    return 0;
}
