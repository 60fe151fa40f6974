// Feeds arbitrary text to the resource compiler: it must compile it or report an error, never crash.
#include "tools/rc/Compiler.h"
#include "tools/rc/Emitter.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        rc::ResourceSet set = rc::CompileText("fuzz.rc", text);
        rc::EmitCpp(set, "fuzz.rc");
    } catch (const rc::Error&) {
    }
    return 0;
}
