// Backends of the layer that pull many system libraries in (the movie engine on FFmpeg, the sound
// device on Qt Multimedia) are shared objects of their own beside the layer's library
// (libmt_platform.so), loaded the first time they are needed, so that a start of the program that
// plays no movie or sound loads none of those libraries. A loaded backend stays loaded.
#pragma once

namespace platform {

// The address of the C function `entry` in the backend `file` (a file name, looked up beside the
// layer's library), or null when it cannot be loaded; the reason then goes to stderr.
void* LoadBackendEntry(const char* file, const char* entry);

}  // namespace platform
