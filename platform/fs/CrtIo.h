// The C run-time's descriptor calls as the program uses them: binary files opened by path (found
// without regard to case), byte reads and writes, seeks. Descriptors are real ones; errno is set on
// failure. Only binary mode exists: _O_TEXT is accepted and behaves as _O_BINARY.
#pragma once

#include "platform/windef.h"

namespace platform {

// Open flags with the run-time library's numbers.
constexpr int _O_RDONLY = 0x0000;
constexpr int _O_WRONLY = 0x0001;
constexpr int _O_RDWR = 0x0002;
constexpr int _O_APPEND = 0x0008;
constexpr int _O_CREAT = 0x0100;
constexpr int _O_TRUNC = 0x0200;
constexpr int _O_EXCL = 0x0400;
constexpr int _O_TEXT = 0x4000;
constexpr int _O_BINARY = 0x8000;

// Permission modes of a created file: without _S_IWRITE it is created read-only.
constexpr int _S_IREAD = 0x0100;
constexpr int _S_IWRITE = 0x0080;

// -1 on failure.
int _open(const char* path, int openFlags, int permissionMode = _S_IREAD | _S_IWRITE);
// Creates or truncates a file for writing.
int _creat(const char* path, int permissionMode);
int _close(int fd);
// origin: 0 from the start, 1 from the current position, 2 from the end. -1 on failure.
LONG _lseek(int fd, LONG offset, int origin);
LONG _tell(int fd);
// Bytes read (0 at the end) or written; -1 on failure.
int _read(int fd, void* buffer, unsigned int count);
int _write(int fd, const void* buffer, unsigned int count);

}  // namespace platform
