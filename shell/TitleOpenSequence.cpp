/*
 * Runs the opening and closing of a title as a fixed order of host calls around the session's
 * document. Open leaves early when the document, the language or the media prompt fails, and those
 * exits go through GiveUp or back to the previous title. The leaving methods build on each other:
 * GiveUp and ReturnToSelection use Leave, which uses Close. They may therefore run more than once
 * for one title and test the session before they touch its document.
 */
#include "shell/TitleOpenSequence.h"

#include "QVData/CTitleListItem.h"
#include "foundation/AppGlobals.h"
#include "shell/TitleSession.h"

namespace {

// Shown for a scope, taken down on the way out, an exception's way included.
class Shown {
public:
    Shown(TitleSequenceHost& host, void (TitleSequenceHost::*show)(bool)) : mHost(host), mShow(show)
    {
        (mHost.*mShow)(true);
    }
    ~Shown() { (mHost.*mShow)(false); }
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;

private:
    TitleSequenceHost& mHost;
    void (TitleSequenceHost::*mShow)(bool);
};

// The open's progress: shown until hidden, or until the open ends, however it ends.
class Progress {
public:
    explicit Progress(TitleSequenceHost& host) : mHost(host) { mHost.ShowOpenProgress(); }
    ~Progress() { Hide(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    // The flag is cleared before the host is called, so the destructor does nothing after an
    // explicit Hide.
    void Hide()
    {
        if (!mShown)
            return;
        mShown = false;
        mHost.HideOpenProgress();
    }

private:
    TitleSequenceHost& mHost;
    bool mShown = true;
};

}  // namespace

void TitleOpenSequence::Open(const std::string& path)
{
    if (!mHost || !mHost->CanOpenTitle())
        return;
    TitleSequenceHost& host = *mHost;
    const Shown wait(host, &TitleSequenceHost::ShowWaitCursor);
    host.ResetWindowsForTitle();
    CTitleListItem& entry = mSession.Entry();
    SetCurrentTitleCode(entry.mTitleCode);
    if (host.IsServerOpen() && entry.TitleIsOnWeb) {
        // EndOpen follows both outcomes; after a successful request the open resumes later, when
        // the client reports the files.
        if (!host.DownloadTitle())
            GiveUp();
        host.EndOpen();
        return;
    }
    if (host.IsServerOpen())
        host.TellServerTitle();
    if (!entry.MediaIsOnWeb)
        entry.ReadFromIni(GetMainIniPath());
    host.StopPreviousTitle();

    // Declared after the wait cursor, so on an exception the progress is taken down first and the
    // cursor last.
    Progress progress(host);
    // A copy, kept for the return to the previous title further down.
    const CTitleListItem previousEntry = mSession.LastOpenedEntry();
    // The document's errors go to the frame's open, which tells the learner.
    const bool opened = mSession.OpenDocument(path);
    if (opened && !host.AcceptTranslationLanguage()) {
        progress.Hide();
        host.EndOpen();
        GiveUp();
        return;
    }
    host.ShowProgramCaption();
    if (!opened) {
        progress.Hide();
        host.EndOpen();
        GiveUp();
        return;
    }
    // Both answers are taken before the new document is adopted, because they describe where the
    // learner was before this open.
    const bool onTitleScreen = host.IsOnTitleScreen();
    const std::string previousPath = host.PreviousTitlePath();
    host.TakeOpenDocument();
    const int first = host.PrepareTitle(path);
    progress.Hide();
    if (first == -1) {
        host.EndOpen();
        if (onTitleScreen && !previousPath.empty()) {
            // Back to the previous title with its own catalogue entry.
            mSession.Entry() = previousEntry;
            mSession.Open(previousPath);
            return;
        }
        GiveUp();
        return;
    }
    host.ShowOpenedTitle(first);
}

// ReturnToSelection calls Leave a second time. That stops the windows again, while Leave's test of
// the document keeps Close from being repeated once the document is gone.
void TitleOpenSequence::GiveUp()
{
    if (!mHost)
        return;
    Leave();
    mHost->ForgetTitleMedia();
    ReturnToSelection();
}

// Does the panel and document part of Close directly, leaving out its list sync.
void TitleOpenSequence::DropUnreadable()
{
    if (mHost && mSession.IsOpen()) {
        mHost->ClearTitlePanels();
        mSession.CloseDocument();
    }
    GiveUp();
}

void TitleOpenSequence::Leave()
{
    if (!mHost)
        return;
    mHost->StopTitleWindows();
    if (mSession.Document())
        Close();
}

void TitleOpenSequence::ReturnToSelection()
{
    if (!mHost)
        return;
    const Shown wait(*mHost, &TitleSequenceHost::ShowWaitCursor);
    Leave();
    mHost->ShowTitleSelection();
}

// The media are released even when the session is not open; the sync, the panels and the document
// follow only for an open title.
void TitleOpenSequence::Close()
{
    if (!mHost)
        return;
    mHost->ReleaseTitleMedia();
    if (!mSession.IsOpen())
        return;
    // The server's copies of the lists are brought up to date while the title is still open.
    mHost->SyncListsAtTitleClose();
    mHost->ClearTitlePanels();
    mSession.CloseDocument();
}
