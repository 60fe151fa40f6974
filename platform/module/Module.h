// The program's modules: ELF shared objects that keep their Windows file names ("EngRes.DLL",
// "QVG*.dll"), loaded with the Windows calls. A module handle is a 32-bit id from the layer's module
// table; ids are never reused in a run, so a freed handle stays invalid. An export with ordinal N is
// the C symbol `ordinal_N`; an export by name keeps its name.
#pragma once

#include "platform/windef.h"

#include <string>

struct MtRcTable;

// An exported function, cast by the caller to its real type.
using FARPROC = INT_PTR (*)();

// A resource number or an export ordinal where a name is expected: a "pointer" below 0x10000.
inline LPCSTR MAKEINTRESOURCE(uintptr_t id)
{
    return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(static_cast<WORD>(id)));
}
inline bool IS_INTRESOURCE(LPCSTR name) { return (reinterpret_cast<uintptr_t>(name) >> 16) == 0; }

// Loads a module, or adds a reference to one already loaded from the same file. A name without a
// folder is looked for in the program folder only (never the current folder, where anyone may
// have put a file of that name); a name without an extension gets ".DLL" (a final "." means
// none). Names are found without regard to case.
// On failure: null, and the last error ERROR_MOD_NOT_FOUND (no such file, or a library it needs is
// missing), ERROR_PROC_NOT_FOUND (a symbol it needs is missing), ERROR_BAD_EXE_FORMAT (not a
// loadable module) or ERROR_ACCESS_DENIED (a folder).
HMODULE LoadLibrary(LPCSTR fileName);
// Drops one reference; the module is unloaded with the last. FALSE and ERROR_INVALID_HANDLE for a
// handle that is not loaded. The executable's handle is never unloaded.
BOOL FreeLibrary(HMODULE module);
// An export of the module itself (not of the libraries it uses), by name or by ordinal
// (MAKEINTRESOURCE(n) looks up `ordinal_n`). The null handle means the executable.
// Null and ERROR_PROC_NOT_FOUND when missing, ERROR_INVALID_HANDLE for a handle not loaded.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// The module's full path (a Linux path); the null handle means the executable. Copies at most
// size - 1 characters and a NUL and returns the count copied; when the path was cut, returns size
// with ERROR_INSUFFICIENT_BUFFER. 0 with ERROR_MOD_NOT_FOUND for a handle not loaded.
DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size);
// The handle of a loaded module by file name (without regard to case; ".DLL" added as for
// LoadLibrary), without adding a reference; null gives the executable's handle.
// Null and ERROR_MOD_NOT_FOUND when no such module is loaded.
HMODULE GetModuleHandle(LPCSTR moduleName);

namespace platform {

// Why the last LoadLibrary or GetProcAddress of this thread failed, in the loader's words
// (empty after a success). For logs; the program's own messages use the last-error number.
std::string LastModuleErrorDetail();

// The full path of a loaded module (the executable for the null handle); empty when not loaded.
std::string ModuleFileName(HMODULE module);

// Where LoadLibrary would find this file: a real path, or empty when there is none. Without
// `defaultExtension` the name is taken as it is (no ".DLL" added), as the version calls do.
std::string FindModuleFile(std::string_view fileName, bool defaultExtension = true);

// The loaded module whose file is `path` (any spelling that resolves to it); null when none.
HMODULE FindLoadedModule(std::string_view path, bool defaultExtension = true);

// The compiled resources linked into a loaded module (null handle: the executable); null when the
// module has none or is not loaded.
const MtRcTable* ModuleResources(HMODULE module);

// A typed export: GetProcAddressAs<int (*)()>(module, MAKEINTRESOURCE(22)).
template <typename Function>
Function GetProcAddressAs(HMODULE module, LPCSTR procName)
{
    // Through void (*)(), the type that stands for any function.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, procName)));
}

}  // namespace platform
