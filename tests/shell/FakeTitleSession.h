// A title session for the frame helpers' fake hosts: the session itself, with the frame's steps
// (open, give up, the media prompt) handed to functions a test sets. A step without a function
// does nothing (the media prompt answers 0).
#pragma once

#include "shell/TitleSession.h"

#include <functional>
#include <string>

namespace testsupport {

class FakeTitleSession : public TitleOpenSteps {
public:
    TitleSession session;
    std::function<void(const std::string&)> onOpen;
    std::function<void()> onGiveUp;
    std::function<int(int)> onLocateMedia;

    FakeTitleSession() { session.SetOpenSteps(this); }
    ~FakeTitleSession() override { session.SetOpenSteps(nullptr); }
    FakeTitleSession(const FakeTitleSession&) = delete;
    FakeTitleSession& operator=(const FakeTitleSession&) = delete;

    void StartTitleOpen(const std::string& path) override
    {
        if (onOpen)
            onOpen(path);
    }
    void LeaveTitleForSelection() override
    {
        if (onGiveUp)
            onGiveUp();
    }
    int PromptForTitleMedia(int mode) override { return onLocateMedia ? onLocateMedia(mode) : 0; }
};

}  // namespace testsupport
