#include "platform/module/Backend.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace platform {

void* LoadBackendEntry(const char* file, const char* entry)
{
    Dl_info self{};
    std::string path = file;
    if (dladdr(reinterpret_cast<void*>(&LoadBackendEntry), &self) && self.dli_fname) {
        const std::string layer = self.dli_fname;
        const size_t slash = layer.rfind('/');
        if (slash != std::string::npos)
            path = layer.substr(0, slash + 1) + file;
    }
    void* backend = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* function = backend ? dlsym(backend, entry) : nullptr;
    if (!function) {
        const char* reason = dlerror();
        std::fprintf(stderr, "%s cannot be loaded: %s\n", file, reason ? reason : "no entry");
    }
    return function;
}

void* OpenSystemLibrary(const char* soname) { return dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

void* FindLibraryFunction(void* library, const char* name) { return library ? dlsym(library, name) : nullptr; }

}  // namespace platform
