// Linked into every test and fuzz executable, so that a test binary run by hand behaves as it does
// under ctest: the sanitizer settings and the leak suppressions of tests/lsan.supp are compiled in
// (settings given in ASAN_OPTIONS, LSAN_OPTIONS or UBSAN_OPTIONS take precedence), and Qt draws on
// its offscreen platform unless QT_QPA_PLATFORM names another. The sanitizer runtimes look these
// functions up when they start; without sanitizers nothing calls them.
#include "lsan_suppressions.h"

#include <cstdlib>

#define MT_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used))

MT_SANITIZER_HOOK const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0"; }

MT_SANITIZER_HOOK const char* __lsan_default_suppressions() { return MT_LSAN_SUPPRESSIONS; }

MT_SANITIZER_HOOK const char* __ubsan_default_options() { return "print_stacktrace=1"; }

namespace {

const bool offscreenByDefault = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return true;
}();

}  // namespace
