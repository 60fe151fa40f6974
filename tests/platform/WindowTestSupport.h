// A clean start for headless window tests: the virtual clock, empty queue and scheduler, default
// system settings, no key held, the arrow cursor; windows that record what they are sent
// (testsupport::RecordingWnd) made top-level or as children, logging into one shared log.
#pragma once

#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/window/CursorState.h"
#include "platform/window/Input.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/Wnd.h"
#include "tests/support/RecordingWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace windowtest {

using testsupport::RecordingWnd;
using testsupport::Sent;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Clock::UseVirtual(true, 1000);
        platform::Scheduler::Clear();
        platform::MessageQueue::Clear();
        platform::ResetSystemSettings();
        platform::ResetInput();
        platform::ResetCursorState();
    }
    void TearDown() override
    {
        owned.clear();
        platform::MessageQueue::Clear();
        platform::Scheduler::Clear();
    }

    RecordingWnd* Top(const std::string& name, RECT rect, DWORD style = WS_VISIBLE, DWORD exStyle = 0,
                      CWnd* owner = nullptr, const char* className = "Test")
    {
        auto w = std::make_unique<RecordingWnd>();
        w->name = name;
        w->log = &log;
        EXPECT_TRUE(w->CreateEx(exStyle, className, name.c_str(), style, rect, owner ? owner->m_hWnd : HWND(), 0));
        owned.push_back(std::move(w));
        return owned.back().get();
    }

    RecordingWnd* Child(const std::string& name, CWnd* parent, RECT rect, int id = 0, DWORD style = WS_VISIBLE,
                        const char* className = "Test")
    {
        auto w = std::make_unique<RecordingWnd>();
        w->name = name;
        w->log = &log;
        EXPECT_TRUE(
            w->CreateEx(0, className, name.c_str(), style | WS_CHILD, rect, parent->m_hWnd, static_cast<UINT>(id)));
        owned.push_back(std::move(w));
        return owned.back().get();
    }

    // The messages of the log with this number, in order, as "window:wParam".
    std::vector<std::string> Of(UINT message) const
    {
        std::vector<std::string> out;
        for (const Sent& s : log)
            if (s.message == message)
                out.push_back(s.window + ":" + std::to_string(s.wParam));
        return out;
    }

    std::vector<Sent> log;
    std::vector<std::unique_ptr<RecordingWnd>> owned;
};

}  // namespace windowtest
