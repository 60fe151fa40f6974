// Version resources: the block a module's VERSIONINFO statement compiles to, copied into the
// caller's buffer and queried there, as the Windows version calls do.
#pragma once

#include "platform/windef.h"

// The fixed part of a version resource, in its Windows layout.
struct VS_FIXEDFILEINFO {
    DWORD dwSignature;  // 0xFEEF04BD
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

// The size of the version block of a module file (the program's own file, a resource or activity
// module), read from the module when it is loaded and from its file otherwise (without loading
// it); `handle` is set to 0. 0 with ERROR_FILE_NOT_FOUND when there is no such file,
// ERROR_BAD_FORMAT when it is not a module file and ERROR_RESOURCE_TYPE_NOT_FOUND when it has no
// version resource.
DWORD GetFileVersionInfoSize(LPCSTR fileName, DWORD* handle);
// Copies the block (at most `length` bytes) into `data`. A shorter copy is marked as such, so that
// VerQueryValue never reads past it. FALSE as for GetFileVersionInfoSize, or with
// ERROR_INSUFFICIENT_BUFFER when `length` cannot hold even the block's header.
BOOL GetFileVersionInfo(LPCSTR fileName, DWORD handle, DWORD length, LPVOID data);
// Looks a value up in a block that GetFileVersionInfo filled:
//   "\"                                  the VS_FIXEDFILEINFO, length 52
//   "\StringFileInfo\040904E4\ProductName"  the 8-bit text (code page 1252), length in characters
//                                        with its NUL; block names and keys without regard to case
//   "\VarFileInfo\Translation"           the language and code page pairs, length in bytes
// FALSE (pointer null, length 0) when the value is absent.
BOOL VerQueryValue(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length);
