/*
 * Holds what one title opening gathers: the catalogue entry (kept in the session), the media
 * record, the locator, the first screen and the state of the media prompt. An open starts with
 * BeginOpen, fills the record from a search or from TakeNetworkMedia, opens the video, and ends
 * with RecordOpen and RememberOpened, which store the outcome. The record and the locator must
 * exist before media can be taken; most methods that use them check for null, so a call without
 * them does less instead of failing.
 */
#include "shell/TitleOpening.h"

#include "QVData/MediaLocator.h"
#include "QVData/QVDoc.h"
#include "QVData/TitleMediaPaths.h"
#include "foundation/AppGlobals.h"
#include "foundation/FileHelpers.h"
#include "foundation/IniFile.h"
#include "foundation/UtfConversion.h"
#include "messages/VideoMessages.h"
#include "platform/window/Wnd.h"
#include "shell/FrameServices.h"
#include "shell/MediaPrompt.h"
#include "shell/ScreenTable.h"
#include "shell/TitleSession.h"
#include "shell/resource.h"

#include <cstdlib>
#include <vector>

TitleOpening::TitleOpening(TitleOpeningHost& host, TitleSession& session) : mHost(host), mSession(session) {}

TitleOpening::~TitleOpening() = default;

CTitleListItem& TitleOpening::Entry() { return mSession.Entry(); }

const CTitleListItem& TitleOpening::Entry() const { return mSession.Entry(); }

void TitleOpening::CreateMediaRecords(CWnd* webClient)
{
    mMediaPaths = std::make_unique<TitleMediaPaths>();
    mMediaPaths->Clear();
    mLocator = std::make_unique<MediaLocator>(webClient);
    mLocator->CreateLocatorWindow();
}

// The locator's window is destroyed while its object still exists, and only then is the object
// released.
void TitleOpening::DestroyMediaRecords()
{
    mMediaPaths.reset();
    if (mLocator) {
        mLocator->DestroyWindow();
        mLocator.reset();
    }
}

// The record is emptied in place, so pointers to it stay valid.
void TitleOpening::ForgetMedia()
{
    if (mMediaPaths)
        mMediaPaths->Clear();
}

// Clears the state of the previous open. The retry flag and the command line's screen letter are
// not reset here; PromptForMissingMedia and TakeFirstView use them up.
void TitleOpening::BeginOpen()
{
    mSoundDialogShown = false;
    mMediaPromptDeclined = false;
    mTitleType = 0;
}

std::string TitleOpening::SectionName() const { return std::string("@") + Entry().mTitleCode; }

bool TitleOpening::IsWebCatalogueTitle() const
{
    // The server's catalogue page marks its entries' media as on the web; kind 3 is the web
    // catalogue's own kind.
    return Entry().mItemKind == 3 || Entry().MediaIsOnWeb;
}

int TitleOpening::FirstViewForUseView(uint8_t useView, bool videoAvailable)
{
    if (const ScreenRow* row = FindScreenByUseView(static_cast<char>(useView)))
        return row->viewId;
    // No step proposes a screen of its own: an unknown letter opens as an entry without one,
    // rather than on no screen.
    return videoAvailable ? VIEW_THEATER : VIEW_READING;
}

// The command line's letter wins over the entry's but counts once: it is cleared as it is taken,
// so the next title opens by its own entry. Zero means that none was given.
int TitleOpening::TakeFirstView(bool videoAvailable)
{
    const uint8_t useView = mCommandLineUseView ? mCommandLineUseView : Entry().UseView;
    mCommandLineUseView = 0;
    return FirstViewForUseView(useView, videoAvailable);
}

int TitleOpening::LocateMedia(int mode) { return mPrompt ? mPrompt->LocateTitleMedia(mode) : 0; }

int TitleOpening::PromptForMedia()
{
    const int result = LocateMedia(0);
    // DeclinedAskingAgain is asked after the prompt has run, because the prompt resets it on each
    // call. Declining is remembered only while the video is unavailable too.
    if (mPrompt && mPrompt->DeclinedAskingAgain() && !mHost.IsVideoAvailableNow())
        mMediaPromptDeclined = true;
    return result;
}

// Returns false only when the learner cancels. With skipNextAfterCancel, the next call passes
// without asking and clears the flag: a first call without sound at level 4 that is cancelled
// gives false, a second gives true with no prompt, and a third asks again. Available sound or
// level 0 also passes and clears the flag.
bool TitleOpening::PromptForMissingMedia(bool soundAvailable, int mediaLevel, bool skipNextAfterCancel)
{
    if (!soundAvailable && mediaLevel != 0 && !mMediaRetry && PromptForMedia() == MediaPrompt::kCancelled) {
        if (skipNextAfterCancel)
            mMediaRetry = true;
        return false;
    }
    mMediaRetry = false;
    return true;
}

// Titles of the web catalogue get the current level and the movie kinds the entry lists; others
// get level 4 with all kinds zero.
void TitleOpening::SendMediaLevel() const
{
    if (IsWebCatalogueTitle())
        SendLevel(CurrentMediaLevel, true);
    else
        SendLevel(4, false);
}

void TitleOpening::SendMediaLevel(int level) const { SendLevel(level, true); }

void TitleOpening::SendLevel(int level, bool withKinds) const
{
    const HWND video = mHost.GetVideoControl();
    if (!video)
        return;
    // The array lives on this stack frame. SendMessage returns after the window has handled it, so
    // the pointer is good for that long; a posted message would outlive it.
    unsigned char kinds[3] = {};
    if (withKinds) {
        kinds[0] = Entry().HasVideoPoster ? 1 : 0;
        kinds[1] = Entry().HasVideoNormal ? 1 : 0;
        kinds[2] = Entry().HasVideoSmall ? 1 : 0;
    }
    ::SendMessage(video, WM_VIDEO_SET_MEDIA_LEVEL, static_cast<WPARAM>(level), reinterpret_cast<LPARAM>(kinds));
}

// Builds the record from the catalogue instead of a search. The "-NetFile" marker stands in for
// the paths, and OpenFoundVideo tests for it. The entry's path is set even when there is no
// record.
void TitleOpening::TakeNetworkMedia(const std::string& programFolder)
{
    static const char kNetFile[] = "-NetFile";
    Entry().mPath = programFolder;
    if (!mMediaPaths)
        return;
    mMediaPaths->mSoundFound = Entry().Sound != 0 ? 1 : 0;
    // The catalogue says which movies and which conversation file the server holds.
    mMediaPaths->mVideoFound = (Entry().HasVideoNormal || Entry().HasVideoSmall || Entry().HasVideoPoster) ? 1 : 0;
    mMediaPaths->mConPracFound = Entry().HasConPrac > 0 ? 1 : 0;
    mMediaPaths->mSoundDataPath = kNetFile;
    mMediaPaths->mSegmentPath = kNetFile;
    mMediaPaths->mVideoPath = kNetFile;
    mMediaPaths->mVideoFolder = kNetFile;
    if (mLocator) {
        // The locator outlives titles: without the downloaded title's code it would remember
        // these paths under the title it located last, and lose them for this one.
        mLocator->SetTitleCode(Entry().mTitleCode);
        // The locator is handed the record only after the flags and paths are filled in, since it
        // takes the files from there.
        mLocator->TakeSoundFiles(&Entry(), mMediaPaths.get());
        mLocator->TakeVideoFile(&Entry(), mMediaPaths.get());
        mLocator->SetNetworkMedia(&Entry());
    }
}

// Needs a video control and a record that says the video was found; media on the web also need an
// open session. Otherwise it returns false before sending anything. The source, the shared windows
// and the level are set before the movie is opened.
bool TitleOpening::OpenFoundVideo(const std::string& titlePath)
{
    const HWND video = mHost.GetVideoControl();
    if (!video || !mMediaPaths || !mMediaPaths->mVideoFound)
        return false;
    if (Entry().MediaIsOnWeb && !mHost.IsWebSessionOpen())
        return false;
    const bool fromServer = IsWebEdition() && Entry().MediaIsOnWeb;
    ::SendMessage(video, WM_VIDEO_SELECT_SOURCE, fromServer ? 0 : 1, 0);
    mHost.HandSharedWindowsToScreens();
    // The web video window fetches nothing below the level this gives it.
    SendMediaLevel();
    // The folder where the search found the index; the searched folder only for network video.
    const std::string& found = mMediaPaths->mVideoPath;
    // The title's file name is joined to the chosen folder: "D:\Video" with title path
    // "C:\Titles\abc.x" gives "D:\Video\abc.x". An empty or marker path falls back to
    // mVideoFolder.
    std::string movie = found.empty() || found == "-NetFile" ? mMediaPaths->mVideoFolder : found;
    AddBackslash(movie);
    const size_t slash = titlePath.find_last_of("\\/");
    movie += slash == std::string::npos ? titlePath : titlePath.substr(slash + 1);
    ::SendMessage(video, WM_VIDEO_OPEN_MOVIE, 0, reinterpret_cast<LPARAM>(movie.c_str()));
    // The control is asked whether the movie is open, so a found file that it could not open
    // yields false.
    return ::SendMessage(video, WM_VIDEO_IS_OPEN, 0, 0) != 0;
}

// Copies the document's own languages and version over the entry's, so the later WriteToIni in
// RememberOpened works from the opened title's values.
void TitleOpening::TakeTitleFacts(const QVDoc& document)
{
    Entry().TitleLanguage = document.GetTitleLanguage();
    Entry().TargetLanguage = document.GetTargetLanguage();
    Entry().TitleVersion = document.GetVersion();
}

// The type is 0 when the entry is missing or does not begin with a number, as atoi then gives 0.
void TitleOpening::ReadTitleType()
{
    char titleType[16] = {};
    mTitleType = 0;
    if (ReadMainIniString(SectionName().c_str(), "TitleType", titleType, sizeof titleType))
        mTitleType = std::atoi(titleType);
}

// Writes back the type held in mTitleType, so ReadTitleType must run first or the 0 set by
// BeginOpen is stored. The conversation file counts as found when the locator confirms it or when
// the title has sound.
void TitleOpening::RecordOpen(bool sound, bool video)
{
    WriteMainIniInt(SectionName().c_str(), "TitleType", mTitleType);
    Entry().TitleType = mTitleType;
    Entry().MarkSoundFound(sound);
    Entry().MarkVideoFound(video);
    Entry().MarkConPracFound((mLocator && mLocator->CheckConPracFile()) || sound);
}

// Called once the open has succeeded. The located mark is what the media dialog is given later,
// and the remembered entry is what TitleOpenSequence falls back to when the next open is refused.
void TitleOpening::RememberOpened()
{
    Entry().WriteToIni(GetMainIniPath());
    if (mMediaPaths)
        mMediaPaths->mLocated = 1;
    mOpenInProgress = false;
    mSession.RememberOpenedEntry();
}

// Two spaces separate the parts. The name is converted by its stored length, not up to a
// terminator.
std::string TitleOpening::Caption(const std::string& appTitle, int titleLanguage) const
{
    const UnicodeString& name = Entry().DisplayName(titleLanguage);
    return appTitle + "  " + Utf8FromUtf16(std::u16string_view(name.GetData(), name.GetLength()));
}

// Also changes the stored page. The reference page is kept; otherwise an open web session, or
// having been on the web titles page, leads to that page, and anything else to page 0.
int TitleOpening::PageOnReturn()
{
    if (mSelectionPage != FrameServices::kReferencePage)
        mSelectionPage = (mSelectionPage == FrameServices::kWebTitlesPage || mHost.IsWebSessionOpen())
                             ? FrameServices::kWebTitlesPage
                             : 0;
    return mSelectionPage;
}
