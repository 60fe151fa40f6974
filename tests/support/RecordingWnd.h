// A window for tests that records the messages it receives: those in `watched` go into a log
// (shared by the windows of a test, so their order across windows shows), `answers` gives the
// result for a message, and `onMessage` lets a test act when one arrives; everything else gets
// the window's ordinary handling.
#pragma once

#include "platform/window/Wnd.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// One message as a window received it.
struct Sent {
    std::string window;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class RecordingWnd : public CWnd {
public:
    std::string name;
    // Where received messages go; the window's own log when null.
    std::vector<Sent>* log = nullptr;
    std::vector<UINT> watched;
    std::map<UINT, LRESULT> answers;
    std::function<void(UINT, WPARAM, LPARAM)> onMessage;

    // The log in use, and the numbers of its messages in order.
    const std::vector<Sent>& Received() const { return log ? *log : mOwnLog; }
    std::vector<UINT> Messages() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<Sent> mOwnLog;
};

}  // namespace testsupport
