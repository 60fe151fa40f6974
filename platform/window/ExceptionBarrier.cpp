/*
 * Turns the exception in flight into one sentence and settles who deals with it.
 * ReportUncaughtException traces it on stderr, then tries the innermost collector, the installed
 * handler and a message box in that order, stopping at the first that takes it. These share
 * unsynchronised static state, so reports have to come from one thread.
 */
#include "platform/window/ExceptionBarrier.h"

#include "platform/framework/File.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Wnd.h"
#include "platform/winconst.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <utility>

namespace platform {

std::string DescribeCurrentException()
{
    try {
        // Rethrowing recovers the type. The std::bad_alloc case must stay ahead of std::exception,
        // its base; an empty text falls through to the general sentence.
        throw;
    } catch (const std::bad_alloc&) {
        return "Out of memory.";
    } catch (const std::exception& e) {
        if (*e.what())
            return e.what();
    } catch (const CFileException& e) {
        return "A file error occurred (" + std::to_string(e.m_cause) + ") on \"" + e.m_strFileName + "\".";
    } catch (const char* text) {
        if (text && *text)
            return text;
    } catch (...) {
    }
    return "An unexpected error occurred.";
}

namespace {

UncaughtExceptionCollector* gCollector = nullptr;
UncaughtExceptionHandler gHandler;

}  // namespace

void SetUncaughtExceptionHandler(UncaughtExceptionHandler handler) { gHandler = std::move(handler); }

UncaughtExceptionCollector::UncaughtExceptionCollector() : mOuter(gCollector) { gCollector = this; }

// Putting the outer one back is right only when collectors die in reverse order of creation, as
// locals do.
UncaughtExceptionCollector::~UncaughtExceptionCollector() { gCollector = mOuter; }

void ReportUncaughtException(HWND hwnd, UINT message) noexcept
{
    static bool reporting = false;  // a box is up; further failures are traced only
    try {
        const std::string text = DescribeCurrentException();
        const CWnd* w = CWnd::FromHandle(hwnd);
        std::fprintf(stderr, "uncaught exception in the handler of message 0x%04X of window %u (%s): %s\n", message,
                     hwnd.id, w ? w->GetClassName().c_str() : "gone", text.c_str());
        if (gCollector) {
            if (gCollector->mCount++ == 0)
                gCollector->mFirstText = text;
            return;
        }
        if (gHandler && gHandler(hwnd, message))
            return;
        if (reporting)
            return;
        reporting = true;
        // Clears the flag even when the box throws; otherwise later failures would get no box.
        struct BoxDone {
            ~BoxDone() { reporting = false; }
        } done;
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONSTOP);
    } catch (...) {
        std::fputs("uncaught exception: its report failed\n", stderr);
    }
}

}  // namespace platform
