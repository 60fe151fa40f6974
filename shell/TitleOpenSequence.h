// The order of opening a title for the learner and of leaving it, and its decisions: a title of
// the web catalogue waits for its download, a document that does not open or a translation
// language the learner refuses gives the title up, a refused media prompt goes back to the title
// open before (with its own entry) when the learner was on a title screen, else gives the title
// up; leaving brings the server's lists up to date while the title is still open, then clears the
// panels and closes the document.
//
// The title session owns one; the window work of each step is its host's (the main frame's). A
// step's failure is not caught here: the frame's open runs the sequence as one title step and
// gives the title up when it throws (the progress and the wait cursor are taken down first).
// UI thread only.
#pragma once

#include <string>

class TitleSession;

// The main frame's window work in opening and leaving a title, in the order the sequence decides.
class TitleSequenceHost {
public:
    virtual ~TitleSequenceHost() = default;

    // ---- Opening ----
    // Whether a title can open at all (the frame runs in an application).
    virtual bool CanOpenTitle() const = 0;
    virtual void ShowWaitCursor(bool on) = 0;
    // The open is marked under way; the last search, the hint and the current screen's folder
    // state are left; the usage times are given the chosen title.
    virtual void ResetWindowsForTitle() = 0;
    // Whether the web catalogue's server is open (its titles are downloaded first).
    virtual bool IsServerOpen() const = 0;
    // Has the web client fetch the title's files; the open goes on when the client reports them.
    // False when the download failed (the learner was told).
    virtual bool DownloadTitle() = 0;
    // Tells the web client the title about to open.
    virtual void TellServerTitle() = 0;
    // Stops the previous title's video, sound and playback.
    virtual void StopPreviousTitle() = 0;
    virtual void ShowOpenProgress() = 0;
    virtual void HideOpenProgress() = 0;
    // Whether the learner's translation language suits the open title (else the learner was told).
    virtual bool AcceptTranslationLanguage() = 0;
    // The open is no longer under way.
    virtual void EndOpen() = 0;
    // The program's own caption, without a title.
    virtual void ShowProgramCaption() = 0;
    // Whether the learner is on one of a title's screens.
    virtual bool IsOnTitleScreen() const = 0;
    // The path of the title open before this open, empty for none.
    virtual std::string PreviousTitlePath() const = 0;
    // The document opened: the title's facts and fonts are taken.
    virtual void TakeOpenDocument() = 0;
    // The title's lists, sound, media (the media prompt), tools and help files; the first screen's
    // id, or -1 when the learner refused the media prompt.
    virtual int PrepareTitle(const std::string& path) = 0;
    // Records the open, switches to the first screen and shows the title there.
    virtual void ShowOpenedTitle(int viewId) = 0;

    // ---- Leaving ----
    // Stops the screen's and the frame's timers, the playback and the video.
    virtual void StopTitleWindows() = 0;
    // Sends the usage times and closes the title's sound and video.
    virtual void ReleaseTitleMedia() = 0;
    // Brings the server's copies of the learner's lists up to date (the title is still open).
    virtual void SyncListsAtTitleClose() = 0;
    virtual void ClearTitlePanels() = 0;
    // Forgets where the title's media were found.
    virtual void ForgetTitleMedia() = 0;
    // Shows the title selection on the page it returns to.
    virtual void ShowTitleSelection() = 0;
};

class TitleOpenSequence {
public:
    explicit TitleOpenSequence(TitleSession& session) : mSession(session) {}
    TitleOpenSequence(const TitleOpenSequence&) = delete;
    TitleOpenSequence& operator=(const TitleOpenSequence&) = delete;

    // The frame's window work; null for none (nothing then opens or closes).
    void SetHost(TitleSequenceHost* host) { mHost = host; }

    // Opens the title at `path` for the session's entry; may throw what the title's reader throws.
    void Open(const std::string& path);
    // Leaves the title (open or half open) for the title selection.
    void GiveUp();
    // A title that failed: its document closed without asking it for more, then given up.
    void DropUnreadable();
    // Stops the title's windows and closes the title session.
    void Leave();
    // Leaves the title and shows the title selection.
    void ReturnToSelection();
    // Releases the title's media; an open title's lists are synced, its panels cleared and its
    // document closed.
    void Close();

private:
    TitleSession& mSession;
    TitleSequenceHost* mHost = nullptr;
};
