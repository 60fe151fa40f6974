// A started program as a test, a bench or a tool drives and inspects it from outside the shell:
// the frame as the screens see it (FrameServices), as the lesson panels see it (LessonPanelHost),
// its menus, its window and shared windows, its helpers, and the few start steps and states they
// wait on. It reads the frame of the application it is given at each call, so it may be made
// before the frame exists; everything but HasFrame needs the frame.
#pragma once

#include "shell/SharedWindows.h"

#include <string>

class CFrameWnd;
class CKestrelApp;
class CMainFrame;
class FrameServices;
class LessonPanelHost;
class ListService;
class MenuManager;
class ScreenView;
class SoundSession;
class TipsAndHints;
class WebSession;

class StartedProgram {
public:
    explicit StartedProgram(CKestrelApp& app) : mApp(app) {}

    bool HasFrame() const;
    FrameServices& Frame() const;
    LessonPanelHost& Panels() const;
    MenuManager& Menus() const;
    CFrameWnd& Window() const;
    FrameSharedWindows Windows() const;
    SoundSession& Sound() const;
    WebSession& Web() const;
    TipsAndHints& Tips() const;
    // The learner's lists as the frame holds them.
    ListService& Lists() const;

    // The start step after the application's start (colour scheme, web connection, deferred
    // start); false when the start failed.
    bool PrepareRun() const;
    // Whether the screens are made.
    bool IsSetUp() const;
    bool IsOpenInProgress() const;
    bool IsClosing() const;
    // Whether the learner may change the preferences (a web edition's account may forbid it).
    bool MayChangePreferences() const;
    // The screen of the view id, null when there is none.
    ScreenView* GetScreen(int viewId) const;
    void ReturnToTitleSelection() const;
    // Loads the interface language module of that name; false when it is missing.
    bool SetResourceLanguage(const std::string& name) const;

private:
    CMainFrame& Main() const;

    CKestrelApp& mApp;
};
