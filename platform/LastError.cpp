/*
 * Keeps one error code per thread in a variable private to these functions, and turns codes into
 * fixed English sentences. The setter and getter share that variable, so a code set on one thread
 * is not seen on another, and reading it does not clear it. The text lookup works only from its
 * argument and leaves the stored code alone.
 */
#include "platform/LastError.h"

#include "platform/winconst.h"

namespace {
// A thread that has set no code yet reads 0.
thread_local DWORD gLastError = 0;
}

void SetLastError(DWORD code) { gLastError = code; }

DWORD GetLastError() { return gLastError; }

namespace platform {
std::string LastErrorText(DWORD code)
{
    switch (code) {
    case ERROR_SUCCESS: return "The operation completed successfully.";
    case ERROR_FILE_NOT_FOUND: return "The system cannot find the file specified.";
    case ERROR_PATH_NOT_FOUND: return "The system cannot find the path specified.";
    case ERROR_ACCESS_DENIED: return "Access is denied.";
    case ERROR_INVALID_HANDLE: return "The handle is invalid.";
    case ERROR_NOT_ENOUGH_MEMORY: return "Not enough memory is available to process this command.";
    case ERROR_BAD_FORMAT: return "An attempt was made to load a program with an incorrect format.";
    case ERROR_INVALID_PARAMETER: return "The parameter is incorrect.";
    case ERROR_INSUFFICIENT_BUFFER: return "The data area passed to a system call is too small.";
    case ERROR_MOD_NOT_FOUND: return "The specified module could not be found.";
    case ERROR_PROC_NOT_FOUND: return "The specified procedure could not be found.";
    case ERROR_BAD_PATHNAME: return "The specified path is invalid.";
    case ERROR_RESOURCE_NAME_NOT_FOUND: return "The specified resource name cannot be found in the image file.";
    case ERROR_INVALID_WINDOW_HANDLE: return "Invalid window handle.";
    // A code with no sentence above still shows its number: 1234 gives "Error 1234."
    default: return "Error " + std::to_string(code) + ".";
    }
}
}  // namespace platform
