// The frame's media step at title opening. After the media locator searched the usual places, the
// step asks the sound window (5752) and the video control (5000) whether they can play, runs the
// media-location dialog so that the learner can point at the media, takes each proposal of the
// dialog (message 1268, sent to the frame while the dialog is still modal) and remembers the CD
// drive. In a web session without local sound it blocks the title's media or, without a web
// session, offers to connect.
//
// The step reaches the frame through TitleMediaHost, which the frame implements and tests replace.
#pragma once

#include "shell/MediaPrompt.h"
#include "platform/windef.h"

#include <memory>
#include <string>

class CMainFrame;
class CTitleListItem;
class CWnd;
class MediaLocator;
struct TitleMediaPaths;

// What the media step needs of the frame.
class TitleMediaHost {
public:
    virtual ~TitleMediaHost() = default;
    // The media-location dialog's parent, which receives message 1268.
    virtual CWnd* DialogParent() = 0;
    virtual HWND SoundWindow() const = 0;
    virtual HWND VideoControl() const = 0;
    virtual MediaLocator* Locator() = 0;
    virtual TitleMediaPaths* MediaRecord() = 0;
    // The catalog entry of the title being opened (the title session's).
    virtual CTitleListItem& TitleEntry() = 0;
    // The sound dialog of this title was shown already (no media step then).
    virtual bool SoundDialogShown() const = 0;
    virtual void SetAvailability(bool sound, bool video) = 0;
    // The sound session block rebuilt from the media record and given to the sound window.
    virtual void RebuildSoundSession() = 0;
    virtual void SetStoryBarSound(bool sound) = 0;
    virtual void EnableMediaMenus(bool sound, bool video) = 0;
    // ---- Web editions ----
    virtual bool IsWebSessionOpen() const = 0;
    virtual bool IsInCatalog(const std::string& code) = 0;
    virtual bool WebOffersLanguage(const std::string& prefix) = 0;
    virtual std::string LearnerName() const = 0;
    // The sound (and, with `video`, the video) of the title are blocked for this session.
    virtual void BlockMedia(bool video) = 0;
    // Starts the web connection, the usage-time log and list synchronisation for it, and runs
    // the title's media search again.
    virtual void ConnectWebForMedia() = 0;
};

class TitleMediaStep : public MediaPrompt {
public:
    explicit TitleMediaStep(TitleMediaHost& host);
    explicit TitleMediaStep(std::unique_ptr<TitleMediaHost> host);
    ~TitleMediaStep() override;
    // The step of the frame, on the frame's own windows and records.
    static std::unique_ptr<TitleMediaStep> ForFrame(CMainFrame& frame);

    int LocateTitleMedia(int mode) override;
    // Message 1268: the media the dialog proposes (drive letter in the low byte of `drive`, 0 for
    // none). Answers (sound available ? 2 : 0) + (video available ? 1 : 0).
    LRESULT OnMediaChosen(WPARAM drive, const TitleMediaPaths* chosen);

    bool DeclinedAskingAgain() const override { return mDeclinedAskingAgain; }
    bool IsSoundChosen() const { return mSoundChosen != 0; }

private:
    int LocateLocal(int mode);
    int LocateNetwork(int mode);
    bool AskSound() const;
    bool AskVideo() const;

    TitleMediaHost& mHost;
    std::unique_ptr<TitleMediaHost> mOwnedHost;
    int mConPracBesideSound = 0;
    int mMediaDialogCheck = 0;
    int mSoundChosen = 0;
    bool mDeclinedAskingAgain = false;
};
