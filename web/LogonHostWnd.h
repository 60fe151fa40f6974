// The hidden window that runs the logon of a web edition before the frame builds its menus,
// catalogue and screens, and the splash shown while the frame then builds its screens.
// LogonHostWnd is attached to the web client (whose replies come to it while the logon runs),
// runs LogonDlg modally and turns its end code into the start-up's result: 1 logged on (then the
// learner's media level is read and the title catalogue loaded), 2 work offline (no request), 3
// quit, 111 another interface language (the frame loads it and runs a new host), 0 nothing.
// SplashDlg (template 654) shows "Bitmaps\MeridianV2c.BMP" of the program folder at its size.
#pragma once

#include "platform/dialog/Dialog.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/Wnd.h"
#include "shell/WebLogon.h"

#include <functional>
#include <memory>
#include <string>

class Image;
class LogonDlg;
class WebClientWnd;

class LogonHostWnd : public CWnd, public WebLogon {
    DECLARE_DYNCREATE(LogonHostWnd)

public:
    static constexpr int kDefaultMediaLevel = 4;

    LogonHostWnd() = default;
    ~LogonHostWnd() override;

    // Makes the hidden child window of the frame (id 3001, 10,10 to 100,200).
    bool CreateHost(CWnd* frame) override;
    // Keeps the web client and makes this window its reply window; true.
    bool Attach(WebClientWnd* client);
    // The frame's way in: the web client window it made and the catalogue the logon fills; false
    // when that window is not a web client.
    bool AttachClient(CWnd* webClient, TitleList* catalog) override;
    int RunLogon() override;
    int RunLogonDialog();
    void GetLogonResult(std::string& userName, std::string& password, char* languagePair) const override;

    int GetLogonResult() const { return mLogonResult; }
    const std::string& GetChosenLanguage() const override { return mChosenLanguage; }
    // The learner's media level after an online logon; kept as it was otherwise.
    int GetMediaLevel() const override { return mMediaLevel; }
    void SetMediaLevel(int level) override { mMediaLevel = level; }

private:
    std::string mUserIniPath;
    int mLogonResult = 0;
    std::string mChosenLanguage;
    LogonDlg* mDialog = nullptr;
    WebClientWnd* mClient = nullptr;
    HWND mhClient;
    std::string mUserName;
    std::string mPassword;
    std::string mLanguagePair;
    int mMediaLevel = kDefaultMediaLevel;
    std::function<void(LogonDlg&)> mDialogHook;
};

class SplashDlg : public CDialog {
    DECLARE_DYNCREATE(SplashDlg)

public:
    static constexpr UINT kTemplate = 654;
    static constexpr const char* kBitmap = "Bitmaps\\MeridianV2c.BMP";

    explicit SplashDlg(CWnd* parent = nullptr);
    ~SplashDlg() override;

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CPalette mPalette;
    std::unique_ptr<Image> mImage;
};
