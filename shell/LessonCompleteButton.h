// The lesson-complete button of the one-language editions (200 and 800): at the title's last
// segment the story window gives up its bottom 30 pixels to a button centred below it, which,
// clicked after its first half second, marks the title done and goes back to the title selection.
// The button stays with the screen it was made for; other editions make none.
//
// A helper command target of the frame: the frame routes the button's command to it through
// OnCmdMsg and its ready timer to OnReadyTimer. What it needs of the frame it asks through
// LessonCompleteButtonHost, so a test runs it on a small fake host.
#pragma once

#include "platform/window/CmdTarget.h"

#include <memory>
#include <string>

class CFont;
class CWnd;
class GameButton;
class TitleSession;

// What the lesson-complete button asks of the main frame. UI thread only.
class LessonCompleteButtonHost {
public:
    virtual ~LessonCompleteButtonHost() = default;

    // The frame's window: told of the button's clicks, owner of the ready timer.
    virtual CWnd* FrameWindow() = 0;
    // The current screen's window, the button's parent; null without a screen.
    virtual CWnd* GetCurrentScreenWindow() const = 0;
    // The story window the button sits under; null until it exists.
    virtual CWnd* GetStoryPane() const = 0;
    // The caption's font.
    virtual CFont* GetPanelFont(bool second) const = 0;
    virtual void StopPlayback(bool restoreFocus = false) = 0;
    // The open title's section of the main INI file ("@" and the title code).
    virtual std::string TitleSectionName() const = 0;
    // The open title, given up (closed, the title selection shown) when the lesson is done.
    virtual TitleSession& GetTitleSession() = 0;
};

class LessonCompleteButton : public CCmdTarget {
public:
    explicit LessonCompleteButton(LessonCompleteButtonHost& host);
    ~LessonCompleteButton() override;

    // The button under the visible story window, when the edition has one and none is shown yet.
    void Show();
    // The half second is up: the button's clicks count from now.
    void OnReadyTimer();
    // The button goes (with its screen, or as the frame closes) and the story's reserve with it.
    void Destroy();
    GameButton* GetButton() const { return mButton.get(); }
    bool IsReady() const { return mReady; }
    // The story's bottom 30 pixels are the button's.
    bool HasReserve() const { return mReserve; }

    afx_msg void OnLessonComplete();

protected:
    DECLARE_MESSAGE_MAP()

private:
    LessonCompleteButtonHost& mHost;
    std::unique_ptr<GameButton> mButton;
    // The button's own click can destroy it: its object lives on until the next button goes.
    std::unique_ptr<GameButton> mRetired;
    bool mReady = false;
    bool mReserve = false;
};
