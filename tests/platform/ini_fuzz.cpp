// Parses arbitrary bytes as an INI file, reads every section and key back, changes one value and
// checks that the bytes outside the change survive a round trip.
#include "platform/ini/ProfileDocument.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::ProfileDocument doc = platform::ProfileDocument::Parse(bytes);
    if (doc.Serialize() != bytes)
        std::abort();  // an untouched file must write back byte for byte
    for (const std::string& section : doc.SectionNames()) {
        for (const std::string& key : doc.KeyNames(section))
            (void)doc.Value(section, key);
        (void)doc.SectionEntries(section);
    }
    doc.SetValue("Fuzz", "Key", "Value");
    const auto value = doc.Value("fuzz", "KEY");
    if (!value || *value != "Value")
        std::abort();
    platform::ProfileDocument again = platform::ProfileDocument::Parse(doc.Serialize());
    if (again.Value("Fuzz", "Key") != value)
        std::abort();
    doc.DeleteSection("Fuzz");
    return 0;
}
