// The state of opening a title, which most of the frame's files read, and the steps of the open
// that need nothing of the frame beyond TitleOpeningHost: the open title's path, the open's flags, the title media record and the media locator,
// the media prompt, the first screen by the entry's "UseView" letter, the video control's media
// level and the movie the media search found, the caption, what the finished open records, and
// the page the title selection shows when the learner comes back to it. The entry of the title
// being opened is the title session's, which the open reads and completes.
//
// The frame holds one for the run and drives the open's order; a test runs it on a small fake host.
#pragma once

#include "platform/windef.h"

#include <cstdint>
#include <memory>
#include <string>

class CWnd;
class MediaLocator;
class MediaPrompt;
class CTitleListItem;
class QVDoc;
class TitleSession;
struct TitleMediaPaths;

// What the title open asks of the main frame. UI thread only.
class TitleOpeningHost {
public:
    virtual ~TitleOpeningHost() = default;
    // The video control's window; null without one.
    virtual HWND GetVideoControl() const = 0;
    virtual bool IsWebSessionOpen() const = 0;
    // Hands the shared windows, the video control's among them, to every screen again.
    virtual void HandSharedWindowsToScreens() = 0;
    // Whether the video control has a movie open now; the frame keeps the answer.
    virtual bool IsVideoAvailableNow() = 0;
};

class TitleOpening {
public:
    TitleOpening(TitleOpeningHost& host, TitleSession& session);
    ~TitleOpening();

    // ---- State ----
    // The session's entry of the title being opened.
    CTitleListItem& Entry();
    const CTitleListItem& Entry() const;
    // The open title's path; empty while a new title's media are being located.
    const std::string& Path() const { return mPath; }
    void SetPath(const std::string& path) { mPath = path; }
    bool IsOpenInProgress() const { return mOpenInProgress; }
    void SetOpenInProgress(bool on) { mOpenInProgress = on; }
    // The sound dialog of this title was shown already (the media step is skipped then).
    bool SoundDialogShown() const { return mSoundDialogShown; }
    void NoteSoundDialogShown() { mSoundDialogShown = true; }
    // The learner left the media prompt without video and without "ask me again": the screens
    // that need video do not prompt again until the next title open.
    bool IsMediaPromptDeclined() const { return mMediaPromptDeclined; }
    // The command line's view code for the title it names, kept for that title's first screen: the
    // open re-reads the entry from the main INI file, which holds none.
    void SetCommandLineUseView(uint8_t useView) { mCommandLineUseView = useView; }
    // The page handed to the title selection screen when it is shown again.
    int SelectionPage() const { return mSelectionPage; }
    void SetSelectionPage(int page) { mSelectionPage = page; }

    // ---- The media record, the locator and the prompt ----
    // Made with the frame's child windows (the locator's window among them) and gone with them.
    void CreateMediaRecords(CWnd* webClient);
    void DestroyMediaRecords();
    TitleMediaPaths* MediaPaths() const { return mMediaPaths.get(); }
    MediaLocator* Locator() const { return mLocator.get(); }
    // The media record forgets the title's media (when a title is left).
    void ForgetMedia();
    void SetMediaPrompt(MediaPrompt* prompt) { mPrompt = prompt; }
    MediaPrompt* Prompt() const { return mPrompt; }

    // ---- Steps of the open ----
    // What each open starts without: the sound dialog, the prompt declined, the title type.
    void BeginOpen();
    // The entry's section of the main INI file ("@" and the title code).
    std::string SectionName() const;
    // A title of the web catalogue: its media come from the server.
    bool IsWebCatalogueTitle() const;
    // The first screen for a "UseView" letter: none (or a byte above 127) gives the theater screen
    // with video, else the reading screen; a letter of no screen gives the same.
    static int FirstViewForUseView(uint8_t useView, bool videoAvailable);
    // The open title's first screen: the command line's letter, used once, else the entry's.
    int TakeFirstView(bool videoAvailable);
    // The media prompt (0 while none is installed): 0 when nothing more is to be done, 2001 when
    // the learner cancelled.
    int LocateMedia(int mode);
    // Runs the prompt; remembers when the learner asked not to be asked again.
    int PromptForMedia();
    // The prompt of a preparation that found no sound: skipped at media level 0 and once after a
    // cancelled prompt. False when the learner cancelled; with `skipNextAfterCancel` the next open
    // goes without it then.
    bool PromptForMissingMedia(bool soundAvailable, int mediaLevel, bool skipNextAfterCancel);
    // The video control's media level: the learner's level and the movie kinds the server holds
    // for a title of the web catalogue, every kind at level 4 otherwise.
    void SendMediaLevel() const;
    // The web session's media level with the entry's movie kinds.
    void SendMediaLevel(int level) const;
    // Opens the movie whose index the media search found; true when a movie is open then.
    bool OpenFoundVideo(const std::string& titlePath);
    // A title of the web catalogue: its path becomes `programFolder` and its media the server's
    // ("-NetFile"), found as the catalogue lists them; the locator takes them.
    void TakeNetworkMedia(const std::string& programFolder);
    // The open document's languages and format version into the entry (the INI section read at
    // the open may not hold them yet, for a title new to this program folder).
    void TakeTitleFacts(const QVDoc& document);
    // The title type from "TitleType" of the entry's section; 0 without one.
    void ReadTitleType();
    // The finished open's record: the title type into the entry's section and the entry, and the
    // media found into the entry (conversation practice with sound or the locator's file).
    void RecordOpen(bool sound, bool video);
    // Then the entry goes into the main INI file, the media record is marked located, the open
    // is over and the entry is kept as the last opened.
    void RememberOpened();
    // The caption over the open title: the application's title, two blanks and the entry's name
    // in the title language (its first name for the core European languages, else its second).
    std::string Caption(const std::string& appTitle, int titleLanguage) const;
    // The page the title selection shows when the learner returns to it: the reference page
    // stays, the web titles' page stays and is the page of a web session, else the first page.
    int PageOnReturn();

private:
    void SendLevel(int level, bool withKinds) const;

    TitleOpeningHost& mHost;
    TitleSession& mSession;
    std::string mPath;
    uint8_t mCommandLineUseView = 0;
    int mTitleType = 0;
    bool mOpenInProgress = false;
    bool mSoundDialogShown = false;
    bool mMediaRetry = false;
    bool mMediaPromptDeclined = false;
    int mSelectionPage = 0;
    std::unique_ptr<TitleMediaPaths> mMediaPaths;
    std::unique_ptr<MediaLocator> mLocator;
    MediaPrompt* mPrompt = nullptr;
};
