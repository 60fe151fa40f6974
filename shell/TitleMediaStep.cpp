/*
 * Settles which of a title's sound and video can play and lets the learner point at media that
 * were not found. LocateTitleMedia chooses between the local dialog and the network path;
 * proposals made while the dialog is open come in through OnMediaChosen, which rewrites the same
 * media record that LocateLocal reads once the dialog has closed. Availability is asked of the
 * sound and video windows again after a change, because the record's paths alone do not show that
 * a window accepted them. The host class at the end turns the step's requests into calls on the
 * frame and the objects it holds.
 */
#include "shell/TitleMediaStep.h"

#include "QVData/CTitleListItem.h"
#include "QVData/MediaLocator.h"
#include "QVData/TitleMediaPaths.h"
#include "foundation/AppGlobals.h"
#include "foundation/IniFile.h"
#include "platform/fs/FileSystem.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Wnd.h"
#include "shell/ListService.h"
#include "shell/FrameBars.h"
#include "shell/KestrelApp.h"
#include "shell/MainFrame.h"
#include "shell/dialogs/MediaLocationDlg.h"
#include "shell/dialogs/NoticeDlg.h"
#include "shell/ResourceText.h"
#include "shell/WebMediaClient.h"
#include "shell/resource.h"

#include <cstring>

namespace {

// The drive and folder part of a path (up to its last separator).
std::string FolderPart(const std::string& path)
{
    // The separator stays in the result, so "D:\Common\a.dat" gives "D:\Common\" and a bare file
    // name gives an empty string.
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Replaces each %1 in the format, not just one. The search goes on behind the inserted value, so a
// value that itself contains %1 is not expanded again and cannot make the loop endless.
std::string FillFirst(const std::string& format, const std::string& value)
{
    std::string out = format;
    for (size_t at = out.find("%1"); at != std::string::npos; at = out.find("%1", at + value.size()))
        out.replace(at, 2, value);
    return out;
}

}  // namespace

TitleMediaStep::TitleMediaStep(TitleMediaHost& host) : mHost(host) {}

// mHost is declared before mOwnedHost and so is bound while `host` still holds the object.
// Swapping the two members would dereference an emptied pointer.
TitleMediaStep::TitleMediaStep(std::unique_ptr<TitleMediaHost> host) : mHost(*host), mOwnedHost(std::move(host)) {}

TitleMediaStep::~TitleMediaStep() = default;

// Without a sound window the answer is no. SendMessage waits for the reply, so the result is the
// window's state at this moment; callers ask again after a step that may change it.
bool TitleMediaStep::AskSound() const
{
    const HWND sound = mHost.SoundWindow();
    return sound && ::SendMessage(sound, WM_SOUND_GET_DELIVERY_STATE, 0, 0) != 0;
}

bool TitleMediaStep::AskVideo() const
{
    const HWND video = mHost.VideoControl();
    return video && ::SendMessage(video, WM_VIDEO_IS_OPEN, 0, 0) != 0;
}

// The declined flag is cleared before the early return, so an answer from an earlier title does
// not carry over. A missing locator counts as local media.
int TitleMediaStep::LocateTitleMedia(int mode)
{
    mDeclinedAskingAgain = false;
    if (mHost.SoundDialogShown())
        return 0;
    MediaLocator* locator = mHost.Locator();
    if (locator && locator->SoundMode() == 2)
        return LocateNetwork(mode);
    return LocateLocal(mode);
}

int TitleMediaStep::LocateLocal(int mode)
{
    char drive[4] = {};
    ReadMainIniString("@RegularCdDrive", "Drive", drive, sizeof drive);
    // Keeps the first character of the stored value: "D:" becomes "D", and an empty or missing
    // entry becomes an empty string.
    const std::string driveLetter(drive[0] ? 1 : 0, drive[0]);
    const bool sound = AskSound();
    const bool video = AskVideo();
    mHost.SetAvailability(sound, video);
    CTitleListItem& entry = mHost.TitleEntry();
    TitleMediaPaths* record = mHost.MediaRecord();

    // The dialog names the files it proposes after the title file, so it is given the title's path.
    MediaLocationDlg dialog(sound, video, entry.mPath, driveLetter, &entry, record ? record->mLocated : 0,
                            mHost.DialogParent(), static_cast<uint8_t>(mode));
    dialog.DoModal();
    // Relative paths resolve against the program's folder again, whatever directory was current
    // while the dialog ran.
    SetCurrentDirectory(GetAppDirectory().c_str());

    // Worked out after the dialog, since OnMediaChosen may have given the record a new sound path
    // meanwhile. A temporary locator does the search, so the frame's own locator is not involved.
    mConPracBesideSound = 0;
    if (record && !record->mSoundDataPath.empty()) {
        MediaLocator beside;
        mConPracBesideSound = beside.FindConPracVariant(FolderPart(record->mSoundDataPath), entry.mTitleCode) ? 1 : 0;
    }
    // These replace the answers taken before the dialog, which may be out of date by now.
    const bool soundNow = dialog.IsSoundAvailable();
    const bool videoNow = dialog.IsVideoAvailable();
    MediaLocator* locator = mHost.Locator();
    // The found flags are only raised here; media that are still missing leave the record's
    // earlier values alone.
    if (record && locator) {
        if (videoNow) {
            record->mVideoFound = 1;
            locator->TakeVideoFile(&entry, record);
        }
        if (soundNow) {
            record->mSoundFound = 1;
            locator->TakeSoundFiles(&entry, record);
        }
    }
    mHost.SetAvailability(soundNow, videoNow);
    mMediaDialogCheck = dialog.GetCheck();
    // A check value of 0 counts as declining. TitleOpening::PromptForMedia reads this through
    // DeclinedAskingAgain after the call.
    mDeclinedAskingAgain = mMediaDialogCheck == 0;
    mHost.SetStoryBarSound(soundNow);
    mHost.EnableMediaMenus(soundNow, videoNow);
    return dialog.ResultCode();
}

// With a web session open, missing sound is first judged by the catalogue and the language offer,
// and the local dialog runs when neither settles it or when the sound already plays. Without a
// session the learner is asked in a loop.
int TitleMediaStep::LocateNetwork(int mode)
{
    CTitleListItem& entry = mHost.TitleEntry();
    if (mHost.IsWebSessionOpen()) {
        if (!AskSound()) {
            // A title in the catalogue gets no dialog: its sound is blocked, the video is left
            // alone, and an earlier choice of sound no longer counts.
            if (mHost.IsInCatalog(entry.mTitleCode)) {
                mHost.BlockMedia(false);
                mSoundChosen = 0;
                return 0;
            }
            if (!mHost.WebOffersLanguage(entry.GetLanguagePrefix())) {
                const std::string name = mHost.LearnerName();
                const std::string text = FillFirst(ResourceText(IDS_WEB_LANGUAGE_MISSING_A), name) +
                                         FillFirst(ResourceText(IDS_WEB_LANGUAGE_MISSING_B), name) +
                                         FillFirst(ResourceText(IDS_WEB_LANGUAGE_MISSING_C), name);
                CWnd* parent = mHost.DialogParent();
                MessageBox(parent ? parent->GetSafeHwnd() : HWND(), text.c_str(), GetAppTitle().c_str(), MB_OK);
                // Level 0 goes to the video control before both media are marked unavailable and
                // blocked, so the control and the frame agree that the title has none.
                if (const HWND video = mHost.VideoControl())
                    ::SendMessage(video, WM_VIDEO_SET_MEDIA_LEVEL, 0, 0);
                mHost.SetAvailability(false, false);
                mHost.BlockMedia(true);
                return 0;
            }
        }
        return LocateLocal(mode);
    }
    // The loop ends when the sound window can play, or on choice 1 (go on without sound, result 0)
    // or choice 2 (cancelled). Other choices connect and test again.
    while (!AskSound()) {
        NoticeDlg notice(mHost.DialogParent());
        notice.Run(NoticeDlg::kQuestion, false, AskVideo());
        const int choice = notice.GetChoice();
        if (choice == 2)
            return MediaPrompt::kCancelled;
        if (choice == 1)
            return 0;
        mHost.ConnectWebForMedia();
        // Connecting runs the media search again, so both windows have to be asked afresh.
        mHost.SetAvailability(AskSound(), AskVideo());
    }
    return 0;
}

// Sound and video are handled separately, and a medium that already plays keeps its source. With
// `chosen` null nothing is tried, and the answer just reports the present state.
LRESULT TitleMediaStep::OnMediaChosen(WPARAM drive, const TitleMediaPaths* chosen)
{
    CTitleListItem& entry = mHost.TitleEntry();
    TitleMediaPaths* record = mHost.MediaRecord();
    MediaLocator* locator = mHost.Locator();
    const char letter = static_cast<char>(drive & 0xFF);
    bool sound = AskSound();
    if (!sound && chosen && record) {
        const std::string code = entry.mTitleCode;
        const std::string common = std::string(1, letter) + ":\\Common\\";
        // The proposed drive's own folder is tried first: letter D gives "D:\Common\". Without a
        // letter or a locator, or when that folder does not serve, the dialog's four paths are
        // copied into the record instead.
        const bool onDrive = letter != 0 && locator && locator->TrySoundFolder(code, common, &entry, record);
        if (!onDrive) {
            record->mSoundDataPath = chosen->mSoundDataPath;
            record->mWordIndexPath = chosen->mWordIndexPath;
            record->mSegmentPath = chosen->mSegmentPath;
            record->mSegmentIndexPath = chosen->mSegmentIndexPath;
            if (locator)
                locator->FindConPracBesideSound(code, record, &entry);
        }
        if (letter != 0) {
            const char value[2] = {letter, 0};
            WriteMainIniString("@RegularCdDrive", "Drive", value);
        }
        // The sound window works from the session block, so the block has to be rebuilt from the
        // changed record before the window is asked again.
        mHost.RebuildSoundSession();
        sound = AskSound();
        if (sound) {
            mSoundChosen = 1;
            mConPracBesideSound = locator && locator->CheckConPracFile() ? 1 : 0;
        }
        if (chosen->mDialogMode == 0)
            mHost.SetStoryBarSound(sound);
    }
    bool video = AskVideo();
    if (!video && chosen) {
        // The level is sent before the movie is opened. Without a video control the video stays
        // unavailable and no path is recorded.
        if (const HWND control = mHost.VideoControl()) {
            ::SendMessage(control, WM_VIDEO_SET_MEDIA_LEVEL, 4, 0);
            ::SendMessage(control, WM_VIDEO_OPEN_MOVIE, 0, reinterpret_cast<LPARAM>(chosen->mVideoPath.c_str()));
        }
        video = AskVideo();
        if (video) {
            // The locator keeps the video's folder only: the folder is where it looks for the index.
            const std::string folder = FolderPart(chosen->mVideoPath);
            if (record)
                record->mVideoPath = folder;
            if (locator)
                locator->SetVideoPath(folder);
        }
    }
    mHost.SetAvailability(sound, video);
    entry.WriteToIni(GetMainIniPath());
    // Sound alone gives 2, video alone 1, both 3 and neither 0.
    return (sound ? 2 : 0) + (video ? 1 : 0);
}

// ---- The frame as the media step's host ----

class FrameTitleMediaHost : public TitleMediaHost {
public:
    // Borrows the frame, which must outlive this host and the step that owns it.
    explicit FrameTitleMediaHost(CMainFrame& frame) : mFrame(frame) {}

    CWnd* DialogParent() override { return &mFrame; }
    HWND SoundWindow() const override { return mFrame.mhSoundWindow; }
    HWND VideoControl() const override { return mFrame.mhVideoControl; }
    MediaLocator* Locator() override { return mFrame.mOpening->Locator(); }
    TitleMediaPaths* MediaRecord() override { return mFrame.mOpening->MediaPaths(); }
    CTitleListItem& TitleEntry() override { return mFrame.mOpening->Entry(); }
    bool SoundDialogShown() const override { return mFrame.mOpening->SoundDialogShown(); }
    void SetAvailability(bool sound, bool video) override
    {
        mFrame.mSoundAvailable = sound;
        mFrame.mVideoAvailable = video;
    }
    void RebuildSoundSession() override { mFrame.GetSound()->SendBlock(); }
    void SetStoryBarSound(bool sound) override
    {
        if (FrameBars* bars = mFrame.GetBars())
            bars->SetStorySoundAvailable(sound);
    }
    void EnableMediaMenus(bool sound, bool video) override
    {
        mFrame.SetMediaAvailability(sound, video);
        mFrame.RefreshToolItems();
    }
    bool IsWebSessionOpen() const override { return mFrame.mWeb->IsOpen(); }
    // 'F' starts the walk through the title list and 'N' moves on until null. The calls pass no
    // position, so the list has to keep it, and another walk must not be started inside this one.
    // Without an application nothing is in the catalogue.
    bool IsInCatalog(const std::string& code) override
    {
        CKestrelApp* app = GetKestrelApp();
        if (!app)
            return false;
        TitleList& titles = app->GetTitles();
        for (CTitleListItem* entry = titles.Get('F'); entry; entry = titles.Get('N'))
            if (code == entry->mTitleCode)
                return true;
        return false;
    }
    bool WebOffersLanguage(const std::string& prefix) override
    {
        // A missing client, or one that is not a WebMediaClient, counts as offering the language,
        // so the learner is not told that it is missing.
        auto* web = dynamic_cast<WebMediaClient*>(mFrame.mWeb->GetClient());
        return !web || web->OffersTitleLanguage(prefix);
    }
    std::string LearnerName() const override { return mFrame.mLearnerName; }
    void BlockMedia(bool video) override { mFrame.mScreenCommands->BlockMedia(video); }
    // The connection comes first because the sync mode depends on its outcome: 2 when the session
    // is open, else 1. The lists take their mode from the usage log so that the two match, and the
    // sound search runs last, when the session state is known.
    void ConnectWebForMedia() override
    {
        mFrame.ConnectWeb();
        mFrame.mUsageTime->SetSyncMode(mFrame.mWeb->IsOpen() ? 2 : 1);
        mFrame.mLists->SetSyncMode(mFrame.mUsageTime->GetSyncMode());
        mFrame.LocateSound();
    }

private:
    CMainFrame& mFrame;
};

// The step owns the host made here, and the host refers back to the frame, so the step must be
// destroyed before the frame.
std::unique_ptr<TitleMediaStep> TitleMediaStep::ForFrame(CMainFrame& frame)
{
    return std::make_unique<TitleMediaStep>(std::make_unique<FrameTitleMediaHost>(frame));
}
