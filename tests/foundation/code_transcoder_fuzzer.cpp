// Feeds outside 8-bit text through the case-mapping transcoder between any two code converters
// (or one converter with itself), with any mix of the case and mark flags: the new text stays
// within twice the input, ends in its NUL, and every code maps without fault.
// Input: a converter selector; a mode byte (bits 0-3 the upper-case, lower-case, remove-marks and
// remove-vowel-marks flags, bit 7 "to another converter", bits 4-6 which one); then the text.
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

// The program maps case within one converter; a mapping between two converters is tried with a
// few targets and the case flags only, so that every transcoder the inputs can ask for stays made
// (they are costly to build) within a bounded memory.
const CodeTranscoder& TranscoderFor(uint8_t sourceSelector, uint8_t mode)
{
    static std::map<std::tuple<size_t, size_t, uint32_t>, std::unique_ptr<CodeTranscoder>> made;
    const bool other = (mode & 0x80) != 0;
    uint32_t flags = 0;
    for (size_t bit = 0; bit < (other ? 2 : std::size(kFlagBits)); ++bit) {
        if (mode & (1u << bit))
            flags |= kFlagBits[bit];
    }
    const size_t source = fuzzing::EncodingIndex(sourceSelector);
    const size_t target = other ? fuzzing::EncodingIndex(static_cast<uint8_t>(source + 1 + ((mode >> 4) & 7))) : source;
    CodeConverter& from = fuzzing::ConverterFor(static_cast<uint8_t>(source));
    CodeConverter& to = other ? fuzzing::ConverterFor(static_cast<uint8_t>(target)) : from;
    auto& transcoder = made[std::make_tuple(source, other ? target : std::size(fuzzing::kFuzzedEncodings), flags)];
    if (!transcoder)
        transcoder = std::make_unique<CodeTranscoder>(from, to, flags);
    return *transcoder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const CodeTranscoder& transcoder = TranscoderFor(data[0], data[1]);
    const uint8_t* text = data + 2;
    const uint32_t count = static_cast<uint32_t>(size - 2);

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
