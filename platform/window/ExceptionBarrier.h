// The barrier where the layer hands a message to the program's handlers. An exception that
// escapes a handler stops here: it is reported as the framework reports an uncaught exception --
// a trace on stderr and a message box (MB_ICONSTOP, through MessageBox, so a test answers it with
// its scripted answers) saying what went wrong -- and the message gets the given result. So no
// exception ever reaches the event loop beneath (Qt's event handlers) and the program goes on.
// An exception thrown while the box of another one is up is traced only, so a handler that keeps
// failing cannot stack boxes.
//
// The program may answer some exceptions itself (the frame answers those of a damaged title by
// leaving the title): its handler is asked first, from within the catch block, and the box is
// shown only when it declines.
#pragma once

#include "platform/windef.h"

#include <functional>
#include <string>

namespace platform {

// Reports the exception being handled; call it only from a catch block.
void ReportUncaughtException(HWND hwnd, UINT message) noexcept;

// Called with the window and message whose handler let an exception escape, from within the
// catch block (so it may rethrow to look at the exception); true when it took care of it, which
// leaves only the trace. One handler at a time; an empty one removes it. Not asked while an
// UncaughtExceptionCollector lives.
using UncaughtExceptionHandler = std::function<bool(HWND hwnd, UINT message)>;
void SetUncaughtExceptionHandler(UncaughtExceptionHandler handler);

// What the box says about the exception being handled; call it only from a catch block.
std::string DescribeCurrentException();

// While one lives, an exception that escapes a handler is traced and kept instead of shown in a
// box: the code that made the collector says what went wrong, once, for the whole operation (the
// frame's title open does). Collectors nest; the innermost one keeps the exceptions.
class UncaughtExceptionCollector {
public:
    UncaughtExceptionCollector();
    ~UncaughtExceptionCollector();
    UncaughtExceptionCollector(const UncaughtExceptionCollector&) = delete;
    UncaughtExceptionCollector& operator=(const UncaughtExceptionCollector&) = delete;

    bool Any() const { return mCount > 0; }
    // What the first exception said.
    const std::string& FirstText() const { return mFirstText; }

private:
    friend void ReportUncaughtException(HWND, UINT) noexcept;
    UncaughtExceptionCollector* mOuter;
    int mCount = 0;
    std::string mFirstText;
};

// Runs `body` (a handler call answering an LRESULT); when it throws, reports the exception and
// answers `onError`.
template <typename Body>
LRESULT Guarded(HWND hwnd, UINT message, LRESULT onError, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        ReportUncaughtException(hwnd, message);
    }
    return onError;
}

}  // namespace platform
