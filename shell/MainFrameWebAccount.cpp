// The web editions' account commands: the learner's media level (which movies, if any, come
// from the server), the learner's language pairs and the password. In the local edition they do
// nothing.
#include "QVData/MediaLocator.h"
#include "foundation/AppGlobals.h"
#include "platform/ini/PrivateProfile.h"
#include "shell/KestrelApp.h"
#include "shell/MainFrame.h"
#include "shell/ScreenView.h"
#include "shell/WebClientLink.h"
#include "shell/resource.h"

#include <string>

namespace {

constexpr const char* kUserIniName = "QVUser.ini";

}  // namespace

void CMainFrame::OnMediaLevel4() { SetLearnerMediaLevel(4); }
void CMainFrame::OnMediaLevel3() { SetLearnerMediaLevel(3); }
void CMainFrame::OnMediaLevel2() { SetLearnerMediaLevel(2); }
void CMainFrame::OnMediaLevel0() { SetLearnerMediaLevel(0); }

void CMainFrame::SetLearnerMediaLevel(int level)
{
    if (!IsWebEdition())
        return;
    mMediaLevel = level;
    CurrentMediaLevel = level;
    const std::string userIni = GetAppDirectory() + kUserIniName;
    WritePrivateProfileString(mLearnerName.c_str(), "MediaLevel", std::to_string(level).c_str(), userIni.c_str());
    // The web video window picks the movie kind from the level and the title's three kinds.
    if (mhVideoControl) {
        unsigned char kinds[3] = {static_cast<unsigned char>(mTitleEntry.HasVideoPoster ? 1 : 0),
                                  static_cast<unsigned char>(mTitleEntry.HasVideoNormal ? 1 : 0),
                                  static_cast<unsigned char>(mTitleEntry.HasVideoSmall ? 1 : 0)};
        ::SendMessage(mhVideoControl, WM_VIDEO_SET_MEDIA_LEVEL, static_cast<WPARAM>(level),
                      reinterpret_cast<LPARAM>(kinds));
    }
    RefreshFirstMenu();
    CKestrelApp* app = App();
    if (!app || !app->IsTitleOpen())
        return;
    if (WebClientLink* client = GetWebClientLink())
        client->SetCurrentTitle(&mTitleEntry);
    if (level == 0) {
        StopPlayback();
        mVideoAvailable = false;
        SwitchView(VIEW_TEXT);
        return;
    }
    mVideoAvailable = IsVideoAvailableNow() || (mTitleEntry.MediaIsOnWeb && WebVideoPresent());
    UpdateVideoButtons();
}

void CMainFrame::OnLanguagePairs()
{
    WebClientLink* client = GetWebClientLink();
    if (!IsWebEdition() || !client)
        return;
    if (client->RunLanguagePairs() == WebClientLink::kQuitProgram) {
        QuitProgram();
        return;
    }
    // The server's titles of the learner's pairs as they are now; a page of them shown is refilled.
    client->LoadTitleCatalog();
    if (mCurrentViewId == VIEW_TITLE_SELECTION && GetTitleSelectionPage() == 1 && mCurrentScreen)
        mCurrentScreen->GetScreenWindow()->SendMessage(WM_COMMAND, ID_TAB_SERVER_TITLES, 0);
    CKestrelApp* app = App();
    if (!app)
        return;
    if (!app->IsTitleOpen()) {
        app->LoadTitles();
        return;
    }
    // The open title's pair may no longer be one of the learner's.
    if (!client->IsLearnerLanguagePair(mTitleEntry.GetLanguagePrefix()))
        GiveUpTitle();
}

void CMainFrame::OnChangePassword()
{
    WebClientLink* client = GetWebClientLink();
    if (!IsWebEdition() || !client)
        return;
    client->RunChangePassword();
}
