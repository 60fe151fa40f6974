// Resources by number: the framework's resource handle and the string tables. Resources are
// compiled from a resource script into the module or executable that holds them
// (cmake/Resources.cmake); every call takes the module to look in, and the null handle means the
// executable. 8-bit texts are in code page 1252.
#pragma once

#include "platform/windef.h"

#include <optional>
#include <string>

// The module that framework loads take their resources from (CString::LoadString, dialogs, menus).
// It starts as the executable; the program makes the interface language's module the source.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);

// Copies string `id` into `buffer`: at most bufferMax - 1 characters and a NUL. Returns the number
// of characters copied; 0 (with an empty buffer) when the module has no such string, and also for
// a string that is empty. The last error is ERROR_RESOURCE_NAME_NOT_FOUND for a missing string,
// ERROR_RESOURCE_DATA_NOT_FOUND for a module without resources and ERROR_INVALID_HANDLE for a
// handle that is not loaded.
int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int bufferMax);
// The same in UTF-16 units.
int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int bufferMax);
// LoadString from the framework's resource handle.
int AfxLoadString(UINT id, LPSTR buffer, UINT bufferMax);

namespace platform {

// A whole string, for callers that keep it in a string object; nothing when missing (last error
// as for LoadString).
std::optional<std::string> FindString(HINSTANCE module, UINT id);
std::optional<std::u16string> FindStringW(HINSTANCE module, UINT id);

}  // namespace platform
