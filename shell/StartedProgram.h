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
class IntroClip;
class LessonCommands;
class LessonCompleteButton;
class LessonPanelHost;
class LinksAndHelp;
class ListCommands;
class ListService;
class MediaManagement;
class MediaPrompt;
class MenuManager;
class ScreenCommands;
class ScreenView;
class SettingsCommands;
class SoundSession;
class TabAndPanelCommands;
class TimeStatsRecorder;
class TipsAndHints;
class TitleSearch;
class VideoPlayback;
class WebSession;
class WORDLIST;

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
    // The frame's helpers, each the command target of its concern.
    IntroClip& Intro() const;
    LinksAndHelp& Links() const;
    TitleSearch& Search() const;
    ListCommands& ListActions() const;
    SettingsCommands& Settings() const;
    ScreenCommands& ScreenActions() const;
    LessonCommands& LessonActions() const;
    LessonCompleteButton& LessonComplete() const;
    TabAndPanelCommands& TabsAndPanels() const;
    VideoPlayback& Video() const;
    MediaManagement& Media() const;
    // The usage-time recorder; null until the frame made it.
    TimeStatsRecorder* TimeStats() const;

    // The start step after the application's start (colour scheme, web connection, deferred
    // start); false when the start failed.
    bool PrepareRun() const;
    // The web connection of that start step alone; false when the learner quit at the logon.
    bool ConnectWeb() const;
    // The screens' set-up the application asks for after its start (it waits while the intro
    // clip plays).
    bool SetUpViews() const;
    // Whether the screens are made.
    bool IsSetUp() const;
    bool IsOpenInProgress() const;
    bool IsClosing() const;
    // Whether the learner may change the preferences (a web edition's account may forbid it).
    bool MayChangePreferences() const;
    // The screen of the view id, null when there is none.
    ScreenView* GetScreen(int viewId) const;
    void ReturnToTitleSelection() const;
    // Leaves the open title as a failed open leaves it: closed, back on the title selection.
    void GiveUpTitle() const;
    // The prompt a title open runs when the title's media are missing; null for none.
    void SetMediaPrompt(MediaPrompt* prompt) const;
    int PreviousViewId() const;
    // The title selection's page to show when it is shown again.
    int TitleSelPage() const;
    // The word list's dialog (none: no rows) over the previous screen.
    void ShowSegmentListDlg(WORDLIST* words = nullptr) const;
    // Reads the story window's and the word pane's fonts into the learner's text and reference
    // fonts.
    void ReadStoryFonts() const;
    // Property 1 of the reference server; 0 without one.
    int ReferenceServerState() const;
    // Whether a border drag is under way, and whether the learner answered the resize question.
    bool IsDragActive() const;
    bool HasResizeAnswer() const;
    // Loads the interface language module of that name; false when it is missing.
    bool SetResourceLanguage(const std::string& name) const;

private:
    CMainFrame& Main() const;

    CKestrelApp& mApp;
};
