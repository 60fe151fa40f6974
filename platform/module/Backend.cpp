#include "platform/module/Backend.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace platform {

void* LoadBackendEntry(const char* file, const char* entry)
{
    Dl_info self{};
    std::string path = file;
    if (dladdr(reinterpret_cast<void*>(&LoadBackendEntry), &self) && self.dli_fname) {
        std::string layer = self.dli_fname;
        // Built into the executable, the layer is named as the program was started ("./meridian"),
        // relative to the working folder at the start, which the program changes since.
        if (layer.empty() || layer[0] != '/') {
            std::error_code error;
            const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
            if (!error)
                layer = exe.string();
        }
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
