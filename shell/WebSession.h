// The web session of a web edition: the web client window, the logon at the start (and the splash
// shown while the screens are built), whether a session with the server is open, the learner's
// media level, the account commands (media level, language pairs, password), the web catalogue
// command and the web client's reports (session ready, a title's files or movie downloaded).
//
// A helper command target of the frame: the frame routes the web commands to it through OnCmdMsg
// and the web client's messages through TakeMessage. What it needs of the frame it asks through
// WebSessionHost, so a test runs it on a small fake host.
#pragma once

#include "platform/windef.h"
#include "shell/FrameCommandTarget.h"

#include <memory>
#include <string>

class CDialog;
class CWnd;
class TitleList;
class WebClientLink;

// What the web session asks of the main frame. UI thread only.
class WebSessionHost {
public:
    virtual ~WebSessionHost() = default;

    // The frame's window: the parent of the web client and the logon, the owner of boxes.
    virtual CWnd* FrameWindow() = 0;
    virtual const std::string& GetLearnerName() const = 0;
    // The server's title catalogue the logon fills; null without one.
    virtual TitleList* GetServerTitles() const = 0;
    // Loads the interface language the learner chose at the logon.
    virtual BOOL SetResourceLanguage(const std::string& name) = 0;
    // Destroys the frame and ends the message loop.
    virtual void QuitProgram() = 0;
    virtual void StopPlayback(bool restoreFocus = false) = 0;
    // The start sequence, once, when the session is ready (logged on or not).
    virtual void RunDeferredStart(bool loggedOn) = 0;
    // A new media level reaches the video control and the menus, and the open title.
    virtual void ApplyMediaLevel(int level) = 0;
    // The learner's language pairs changed at the server: the titles shown and the open title follow.
    virtual void OnLanguagePairsChanged(WebClientLink& client) = 0;
    // The web client stored the title's files (with or without the title file's extension).
    virtual void OpenDownloadedTitle(bool withExtension) = 0;
    // The web client stored the title's movie.
    virtual void OpenDownloadedMovie() = 0;
};

class WebSession : public FrameCommandTarget {
public:
    explicit WebSession(WebSessionHost& host);
    ~WebSession() override;

    // ---- The web client window ----
    // Makes the web client window when its class is registered; else there is none.
    void CreateClient();
    void DestroyClient();
    CWnd* GetClient() const { return mClient; }
    HWND GetClientHandle() const { return mhClient; }
    WebClientLink* GetClientLink() const;

    // ---- The session ----
    // Web editions: the logon loop (a new host per interface language chosen); the learner's name
    // and password on success. False when the learner quit, after the frame was destroyed.
    bool RunLogon(std::string& learnerName, std::string& password);
    // The session's state when the start runs: open and logged on, or offline.
    void TakeStartState(bool loggedOn);
    // The server is unreachable: the session is closed, and the loss is marked as told until a
    // session starts again.
    void LoseServer();
    bool IsServerLost() const { return mServerLost; }
    // Outside the web editions no session is ever open.
    void CloseUnlessWebEdition();
    bool IsOpen() const { return mOpen; }
    bool IsLoggedOn() const { return mLoggedOn; }
    int GetMediaLevel() const { return mMediaLevel; }
    const std::string& GetLogonLanguagePair() const { return mLogonLanguagePair; }
    // The splash a web edition shows while the screens are built.
    void ShowSplash();
    void CloseSplash();
    bool HasSplash() const { return mSplash != nullptr; }

    // Opens "http://" + address with the desktop; false (after string 35494) when it cannot.
    bool OpenWebAddress(const std::string& address);
    // Web editions: the level goes to "QVUser.ini", the program and the frame.
    void SetLearnerMediaLevel(int level);

    afx_msg void OnWebCatalog();
    afx_msg void OnMediaLevel4();
    afx_msg void OnMediaLevel3();
    afx_msg void OnMediaLevel2();
    afx_msg void OnMediaLevel0();
    afx_msg void OnLanguagePairs();
    afx_msg void OnChangePassword();
    afx_msg LRESULT OnSessionReady(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTitleFilesReady(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDownloadedTitleReady(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDownloadedMovieReady(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    WebSessionHost& mHost;
    std::unique_ptr<CWnd> mClientOwner;
    CWnd* mClient = nullptr;
    HWND mhClient;
    bool mOpen = false;
    bool mLoggedOn = false;
    bool mServerLost = false;
    std::unique_ptr<CDialog> mSplash;
    std::string mLogonLanguagePair;
    int mMediaLevel = 4;
};
