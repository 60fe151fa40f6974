// The video control as the main frame makes it, on the virtual movie engine and the virtual clock:
// a frame window (the owner) and a screen window (the notify window) record what the video windows
// report into one log; index files are written by the index writer itself; movies are files on
// disk (so the windows find them) whose pictures come from the virtual engine.
#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/audio/virtual/VirtualAudioDevice.h"
#include "platform/fs/Paths.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/gdidef.h"
#include "platform/resource/Cursor.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/MessageBox.h"
#include "platform/video/testing/FrameNumber.h"
#include "platform/video/testing/VirtualMovieEngine.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/WndClass.h"
#include "tests/support/RecordingWnd.h"
#include "tests/support/TempFolder.h"
#include "video/CVideoQvX1Ctrl.h"
#include "messages/SoundMessages.h"
#include "messages/VideoMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace videotest {

// One segment line: segment, start, end, kind, still frame (-1: the start frame).
struct Seg {
    int segment;
    int start;
    int end;
    int kind;
    int still = -1;
};

// Writes an index file for `code` into `folder` (ending in "/") with the index writer.
inline void WriteIndex(const std::string& folder, const std::string& code, const std::string& movie,
                       const std::vector<Seg>& segments, bool unicode = true, int version = 8, int width = 320,
                       int height = 240, int rate = 30)
{
    VideoSegmentFile index;
    VideoMovieInfo info;
    info.name = movie;
    info.width = width;
    info.height = height;
    info.rate = rate;
    index.SetMovie(info);
    index.SetMovieName(movie);
    for (const Seg& s : segments) {
        VideoSegment record;
        record.segment = s.segment;
        record.startFrame = s.start;
        record.endFrame = s.end;
        record.kind = s.kind;
        record.stillFrame = s.still;
        record.auxValue = s.segment * 10;
        index.AppendSegment(record);
    }
    ASSERT_TRUE(index.Save(code, folder, unicode, version));
}

// The message log as "window:message(wParam)" for the messages a test looks at.
inline std::vector<std::string> Lines(const std::vector<testsupport::Sent>& log, const std::vector<UINT>& messages)
{
    std::vector<std::string> out;
    for (const testsupport::Sent& s : log) {
        if (std::find(messages.begin(), messages.end(), s.message) == messages.end())
            continue;
        out.push_back(s.window + ":" + std::to_string(s.message) + "(" + std::to_string(s.wParam) + ")");
    }
    return out;
}

class VideoControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Clock::UseVirtual(true, 1000);
        platform::Scheduler::Clear();
        platform::MessageQueue::Clear();
        platform::audio::SetAudioDevice(&audio);
        platform::video::SetMovieEngine(&engine);
        platform::MessageBoxScript::Start();
        folder = dir.Path() + "/";
        for (testsupport::RecordingWnd* w : {&frame, &screen}) {
            w->log = &log;
            w->watched = {WM_VIDEO_STOPPED,
                          WM_VIDEO_STOP_DONE,
                          WM_VIDEO_SEGMENT_REACHED,
                          WM_ADVANCE_SEGMENT,
                          WM_VIDEO_PLAY_ENDED,
                          WM_VIDEO_SEGMENT_DONE,
                          WM_VIDEO_MEDIA_MISSING,
                          WM_VIDEO_SEGMENT_MOVIE_MISSING,
                          WM_SERVER_UNREACHABLE,
                          WM_VIDEO_ESCAPE_RELEASED,
                          WM_VIDEO_PLAY_SEGMENTS,
                          WM_VIDEO_ASK_FRAME_RATE,
                          WM_COMMAND};
        }
        frame.name = "frame";
        screen.name = "screen";
        ASSERT_TRUE(frame.CreateEx(0, "Test", "frame", WS_VISIBLE, RECT{0, 0, 800, 600}, HWND(), 0));
        ASSERT_TRUE(screen.CreateEx(0, "Test", "screen", WS_CHILD | WS_VISIBLE, RECT{0, 0, 800, 600}, frame.m_hWnd, 7));
        ctrl = new CVideoQvX1Ctrl;
        const LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(HINSTANCE(), IDC_ARROW),
                                               static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
        ASSERT_TRUE(ctrl->CreateEx(0, cls, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{0, 0, 0, 0}, frame.m_hWnd,
                                   IDC_VIDEO_CONTROL));
    }
    void TearDown() override
    {
        if (ctrl) {
            ctrl->DestroyWindow();
            delete ctrl;
        }
        screen.DestroyWindow();
        frame.DestroyWindow();
        platform::MessageBoxScript::Stop();
        platform::video::SetMovieEngine(nullptr);
        platform::audio::SetAudioDevice(nullptr);
        platform::MessageQueue::Clear();
        platform::Scheduler::Clear();
        platform::Clock::UseVirtual(false);
    }

    // The frame's settings right after it made the control, then owner and notify window.
    void StartLikeTheFrame(int edition, HWND downloader = HWND())
    {
        Send(WM_VIDEO_FORWARD_5087, 0, edition);
        Send(WM_VIDEO_SET_AUX_WINDOW, 0, static_cast<LPARAM>(downloader.id));
        Send(WM_VIDEO_SET_MEDIA_FOLDER, 0, reinterpret_cast<LPARAM>(folder.c_str()));
        Send(WM_VIDEO_SET_PATH_2, 0, reinterpret_cast<LPARAM>(folder.c_str()));
        Send(WM_VIDEO_SET_OWNER, 0, static_cast<LPARAM>(frame.m_hWnd.id));
        Send(WM_VIDEO_SET_NOTIFY_WINDOW, 0, static_cast<LPARAM>(screen.m_hWnd.id));
    }

    // A movie file in the temp folder whose pictures come from the virtual engine.
    std::string AddMovie(const std::string& relative, int frames, int rate = 30, int width = 320, int height = 240)
    {
        const std::string path = dir.Write(relative, "movie");
        platform::video::testing::TestMovieDescription movie;
        movie.frames = frames;
        movie.rate = rate;
        movie.width = width;
        movie.height = height;
        engine.Add(platform::ResolvePath(path), movie);
        return path;
    }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ctrl->SendMessage(message, wParam, lParam);
    }
    LRESULT Open(const std::string& path)
    {
        return Send(WM_VIDEO_OPEN_MOVIE, 0, reinterpret_cast<LPARAM>(path.c_str()));
    }

    int Shown() const
    {
        const platform::video::MovieFrame* picture = ctrl->Player()->GetPicture();
        return picture ? platform::video::testing::ReadFrameNumber(*picture) : -2;
    }

    // Runs `work` when the virtual clock reaches `ms` after now.
    static void At(uint64_t ms, std::function<void()> work)
    {
        platform::Scheduler::Schedule(platform::Clock::NowMs() + ms, std::move(work));
    }

    std::vector<std::string> Reports(const std::vector<UINT>& messages) const { return Lines(log, messages); }

    platform::audio::VirtualAudioDevice audio;
    platform::video::testing::VirtualMovieEngine engine;
    testsupport::TempFolder dir;
    std::string folder;
    std::vector<testsupport::Sent> log;
    testsupport::RecordingWnd frame;
    testsupport::RecordingWnd screen;
    CVideoQvX1Ctrl* ctrl = nullptr;
};

}  // namespace videotest
