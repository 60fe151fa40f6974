// The frame's sound window and the sound session block it hands it for each title.
#include "QVData/MediaLocator.h"
#include "QVData/QVDoc.h"
#include "QVData/TitleMediaPaths.h"
#include "foundation/AppGlobals.h"
#include "foundation/FileHelpers.h"
#include "platform/Geometry.h"
#include "platform/dialog/Dialog.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/resource/Cursor.h"
#include "platform/window/WndClass.h"
#include "shell/KestrelApp.h"
#include "shell/MainFrame.h"
#include "shell/ResourceText.h"
#include "shell/StandIns.h"
#include "shell/resource.h"
#include "ui/SoundWindowPlacement.h"

#include <cstring>

void CMainFrame::CreateSoundWindow()
{
    CWnd* sound = CreateNeighbour(
        "SoundWindow", [] { return new StandInSoundWindow; }, IDC_SOUND_WINDOW);
    if (!sound)
        throw std::runtime_error("the sound window could not be made");
    mSoundWindow = sound;
    mhSoundWindow = sound->m_hWnd;
    const std::string folder = GetAppDirectory();
    CKestrelApp* app = App();
    const int colours = app ? app->GetPreferences().mColorScheme : 0;
    ::SendMessage(mhSoundWindow, WM_SOUNDWINDOW_SET_COLORS, static_cast<WPARAM>(colours),
                  reinterpret_cast<LPARAM>(folder.c_str()));
    ::SendMessage(mhSoundWindow, WM_SOUNDWINDOW_CREATE_PARTS, 0, static_cast<LPARAM>(m_hWnd.id));
    if (auto* placement = dynamic_cast<SoundWindowPlacement*>(sound))
        placement->MoveAndLayout(0, 0, 240, 180, true);
    else
        sound->MoveWindow(0, 0, 240, 180);
}

bool CMainFrame::SendSoundSession()
{
    SoundSessionBlock* block = mSoundSession.get();
    CKestrelApp* app = App();
    if (!block || !app)
        return false;
    const std::string wordSoundFile = GetAppDirectory() + GetCurrentTitleCode() + ".WSN";
    const TitleMediaPaths empty;
    const TitleMediaPaths& paths = mMediaPaths ? *mMediaPaths : empty;
    constexpr size_t kPath = SoundSessionBlock::kPathSize;
    // A path that does not fit its field is never cut: the title then has no sound.
    const bool fits = SoundSessionBlock::SetText(block->soundPath1, kPath, paths.mSoundDataPath) &&
                      SoundSessionBlock::SetText(block->soundPath2, kPath, paths.mWordIndexPath) &&
                      SoundSessionBlock::SetText(block->soundPath3, kPath, paths.mSegmentPath) &&
                      SoundSessionBlock::SetText(block->soundPath4, kPath, paths.mSegmentIndexPath) &&
                      SoundSessionBlock::SetText(block->titleCode, kPath, mTitleEntry.mTitleCode) &&
                      SoundSessionBlock::SetText(block->wordSoundFile, kPath, wordSoundFile);
    if (!fits)
        return false;
    block->webClientWindow = mWebSessionOpen ? mhWebClient.id : 0;
    block->mediaLocatorWindow = mMediaLocator ? mMediaLocator->m_hWnd.id : 0;
    QVDoc* document = app->GetDocument();
    if (document && !FileExists(wordSoundFile))
        document->WriteWordSoundFile(wordSoundFile);
    block->networkSound = (paths.mSoundDataPath == "-NetFile" && mTitleEntry.mItemKind == 3) ? 1 : 0;
    block->lastItem = document ? document->GetLastValidItem() : 0;
    block->lastSegment = document ? document->GetLastSegment() : 0;
    block->soundVersion = 301;
    block->timeBetweenWords = app->GetPreferences().mWordSpacing;
    block->slowSoundSpeed = app->GetPreferences().mSlowFactor;
    block->nextWordMessage = WM_SOUND_NEXT_WORD_REPLY;
    block->wordMessage = WM_STORY_WORD_REPLY;
    block->advanceSegmentMessage = WM_SOUND_ADVANCE_SEGMENT_REPLY;
    SoundSessionBlock::SetText(block->caption, SoundSessionBlock::kCaptionSize,
                               ResourceText(IDS_SOUND_CAPTION).substr(0, SoundSessionBlock::kCaptionSize - 1));
    block->command1 = ID_SOUND_SESSION_COMMAND_1;
    block->command2 = ID_SOUND_SESSION_COMMAND_2;
    block->helpMessage = WM_SHOW_HELP_TOPIC;
    block->command3 = ID_SOUND_SESSION_COMMAND_3;
    block->openResult = 0;
    if (mhSoundWindow)
        ::SendMessage(mhSoundWindow, WM_SOUND_OPEN_SESSION, 0, reinterpret_cast<LPARAM>(block));
    if (block->openResult == SoundSessionBlock::kOpenFailed) {
        mSoundDialogShown = true;
        CDialog noSound(IDD_NO_SOUND, this);
        noSound.DoModal();
    }
    return true;
}

bool CMainFrame::LocateSound()
{
    if (mMediaLocator && mMediaPaths) {
        mMediaLocator->SetWebClient(mWebClient);
        mMediaLocator->SetTitleCode(mTitleEntry.mTitleCode);
        mMediaLocator->LocateTitleMedia(&mTitleEntry, mMediaPaths.get());
    }
    if (!SendSoundSession()) {
        mSoundAvailable = false;
        return false;
    }
    const LRESULT state = mhSoundWindow ? ::SendMessage(mhSoundWindow, WM_SOUND_DELIVERY_STATE, 0, 0) : 0;
    mSoundAvailable = state != 0;
    const int soundMode = mMediaLocator ? mMediaLocator->SoundMode() : 0;
    return state != 0 && (mWebSessionOpen != 0 || soundMode != 2);
}
