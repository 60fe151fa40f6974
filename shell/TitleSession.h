// The open title: the one title document of the run, the one catalogue entry of the title being
// opened or open (the screens, the frame and its helpers all read and write this entry), the entry
// of the title last opened, the title the command line names, and the open and close sequence.
//
// The application holds one session for the run and makes its document at start-up. Opening the
// document asks the application for the learner's share (TitleDocumentHost); opening a title as
// the learner sees it (the media, the windows, the first screen) and giving it up are the main
// frame's steps (TitleOpenSteps), which the frame attaches while it lives. The order of those steps
// and their decisions are the session's sequence (TitleOpenSequence), which drives the frame's
// window work (TitleSequenceHost). Screens reach the session through FrameServices, the frame's
// helpers through their hosts.
// UI thread only.
#pragma once

#include "QVData/CTitleListItem.h"
#include "shell/TitleOpenSequence.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class QVDoc;
class TitleList;

// What the session asks of the application when the title document opens and closes.
class TitleDocumentHost {
public:
    virtual ~TitleDocumentHost() = default;
    // Before the document at `path` opens (the previous title was closed).
    virtual void TitleDocumentOpening(const std::string& path) = 0;
    // The document opened the title: the learner's data of the title may open.
    virtual void TitleDocumentOpened(const QVDoc& document) = 0;
    // The open title's document is about to close: the learner's state is saved.
    virtual void TitleDocumentClosing() = 0;
};

// The main frame's steps of opening a title and of leaving it.
class TitleOpenSteps {
public:
    virtual ~TitleOpenSteps() = default;
    // Opens the title at `path` for the learner (the session's sequence, run as one title step);
    // a failure is told and the learner is back on the title selection.
    virtual void StartTitleOpen(const std::string& path) = 0;
    // Leaves the title (open or half open) for the title selection (the sequence's GiveUp).
    virtual void LeaveTitleForSelection() = 0;
    // The media-location prompt: 0 when nothing more is to be done, 2001 when the learner
    // cancelled.
    virtual int PromptForTitleMedia(int mode) = 0;
};

class TitleSession {
public:
    TitleSession();
    ~TitleSession();
    TitleSession(const TitleSession&) = delete;
    TitleSession& operator=(const TitleSession&) = delete;

    // The application's share of the document's open and close; null for none.
    void SetDocumentHost(TitleDocumentHost* host) { mDocumentHost = host; }
    // The frame's steps, attached while the frame lives; null for none.
    void SetOpenSteps(TitleOpenSteps* steps) { mSteps = steps; }
    TitleOpenSteps* OpenSteps() const { return mSteps; }

    // ---- The document ----
    // Made at start-up (titles of editions 500 and above read their style file) and gone at exit.
    void CreateDocument(bool readStyleFile);
    void DestroyDocument();
    // The title document, open or not; null before start-up.
    QVDoc* Document() const { return mDocument.get(); }
    // Whether a title's document is open.
    bool IsOpen() const;
    // The open title's language; -1 with no title open.
    int TitleLanguage() const;
    // Closes what is open, then opens the document at `path`: the current title code becomes the
    // file's stem, the first valid segment the current one. True when the title is open.
    bool OpenDocument(const std::string& path);
    // Saves the learner's state and closes the document; nothing when no title is open.
    void CloseDocument();

    // ---- The title for the learner ----
    // Opens the title at `path` through the frame's steps; nothing without a frame.
    void Open(const std::string& path);
    // Leaves the title for the title selection.
    void GiveUp();
    // The media-location prompt of an open (0 without a frame).
    int LocateMedia(int mode);
    // The order of the open and the close, driving the frame's window work.
    TitleOpenSequence& Sequence() { return mSequence; }

    // ---- The entry ----
    // The catalogue entry of the title chosen, being opened or open.
    CTitleListItem& Entry() { return mEntry; }
    const CTitleListItem& Entry() const { return mEntry; }
    // The entry of the title last opened, which a failed open goes back to.
    const CTitleListItem& LastOpenedEntry() const { return mLastOpenedEntry; }
    void RememberOpenedEntry() { mLastOpenedEntry = mEntry; }

    // ---- The command line's title ----
    // Splits "file,c" into the path and the view code c (0 without a comma).
    void SetCommandLineTitle(std::string_view argument);
    const std::string& CommandLinePath() const { return mCommandLinePath; }
    char CommandLineViewCode() const { return mCommandLineViewCode; }
    // The catalogue's entry whose code is the command line file's stem (any case), which takes the
    // command line's view code; null when none matches or the command line names no title.
    void FindCommandLineEntry(TitleList& list);
    CTitleListItem* CommandLineEntry() const { return mCommandLineEntry; }

    // A title file's code: the stem of the path's file name, upper-cased
    // ("/titles/fe01demo.qv6" gives "FE01DEMO").
    static std::string TitleCodeOf(std::string_view path);

private:
    TitleDocumentHost* mDocumentHost = nullptr;
    TitleOpenSteps* mSteps = nullptr;
    std::unique_ptr<QVDoc> mDocument;
    CTitleListItem mEntry;
    CTitleListItem mLastOpenedEntry;
    std::string mCommandLinePath;
    char mCommandLineViewCode = 0;
    CTitleListItem* mCommandLineEntry = nullptr;
    TitleOpenSequence mSequence{*this};
};
