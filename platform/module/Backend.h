// Backends of the layer that pull many system libraries in (the movie engine on FFmpeg, the sound
// device on Qt Multimedia) are shared objects of their own beside the layer's library
// (libmt_platform.so), loaded the first time they are needed, so that a start of the program that
// plays no movie or sound loads none of those libraries. System libraries that only some actions
// need (libcurl, libcrypto) are opened the same way, by their stable names. What is loaded stays
// loaded.
#pragma once

namespace platform {

// The address of the C function `entry` in the backend `file` (a file name, looked up beside the
// layer's library), or null when it cannot be loaded; the reason then goes to stderr.
void* LoadBackendEntry(const char* file, const char* entry);

// The system shared library `soname` (such as "libcurl.so.4"), or null when it cannot be loaded
// (dlerror() then says why).
void* OpenSystemLibrary(const char* soname);

// The address of the C function `name` in `library`, or null when it has none.
void* FindLibraryFunction(void* library, const char* name);

// Sets `function` to the C function `name` of `library`; false when it has none.
template <typename F>
bool ResolveFunction(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(FindLibraryFunction(library, name));
    return function != nullptr;
}

}  // namespace platform
