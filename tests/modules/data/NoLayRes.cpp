// A test language module without export 24 and without resources.
#include <cstdint>

extern "C" int32_t ordinal_22() { return 1; }
