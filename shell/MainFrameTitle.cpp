// The frame's part of opening a title and leaving it: the title step that runs the title session's
// sequence and fails the title as a whole, and the window work of each of the sequence's steps.
#include "QVData/MediaLocator.h"
#include "QVData/QVDoc.h"
#include "QVData/QVDocExceptions.h"
#include "QVData/TitleMediaPaths.h"
#include "foundation/AppGlobals.h"
#include "foundation/IniFile.h"
#include "foundation/ResourceLanguage.h"
#include "foundation/UtfConversion.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/ExceptionBarrier.h"
#include "platform/window/Wnd.h"
#include "QVData/ItemRecord.h"
#include "foundation/FileHelpers.h"
#include "foundation/LanguageTable.h"
#include "shell/LearnerPreferences.h"
#include "platform/dialog/Dialog.h"
#include "platform/time/Clock.h"
#include "platform/window/WindowPos.h"
#include "ui/story/StoryMessages.h"
#include "ui/story/StoryWindow.h"
#include "ui/FontManager.h"
#include "ui/keyboard/InputServices.h"
#include "shell/FrameBars.h"
#include "shell/KestrelApp.h"
#include "shell/LessonPanels.h"
#include "shell/MainFrame.h"
#include "shell/ListService.h"
#include "shell/TimeStatsRecorder.h"
#include "shell/WebClientLink.h"
#include "shell/MediaPrompt.h"
#include "shell/dialogs/ProgressDlg.h"
#include "shell/ResourceText.h"
#include "shell/ScreenTable.h"
#include "shell/ScreenView.h"
#include "shell/dialogs/SegmentListDlg.h"
#include "shell/TitleMediaStep.h"
#include "shell/resource.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// The video bar's media-mode position that takes any media level.
constexpr int kAnyMediaLevel = 255;

}  // namespace

// ---- Title media step: the media-location dialog's proposal (1268) ----
LRESULT CMainFrame::OnMediaChosen(WPARAM wParam, LPARAM lParam)
{
    if (!mTitleMediaStep)
        return 0;
    return mTitleMediaStep->OnMediaChosen(wParam, reinterpret_cast<const TitleMediaPaths*>(lParam));
}

void CMainFrame::OpenTitle(const std::string& path) { OpenTitleTelling(path, nullptr); }

void CMainFrame::OpenTitleTelling(const std::string& path, const std::function<void()>& tell)
{
    mTitleLeftFailing = false;
    RunTitleStep(
        [&] {
            // The windows that the open reaches ask the title's reader too; what fails in their
            // handlers fails the open, as what fails in its own steps and its screen switch does.
            platform::UncaughtExceptionCollector failedInWindows;
            mSession->Sequence().Open(path);
            if (failedInWindows.Any())
                throw std::runtime_error(failedInWindows.FirstText());
        },
        tell);
}

void CMainFrame::RunTitleStep(const std::function<void()>& step, const std::function<void()>& tell)
{
    if (mTitleSteps > 0) {
        try {
            step();
        } catch (...) {
            if (tell)
                mInnerFailureTell = tell;
            throw;
        }
        return;
    }
    std::string failure;
    mInnerFailureTell = nullptr;
    ++mTitleSteps;
    try {
        step();
        --mTitleSteps;
        return;
    } catch (...) {
        --mTitleSteps;
        failure = platform::DescribeCurrentException();
    }
    // A downloaded title opened inside another step (the web client's report of its files, sent
    // while the open waits) is told as its own open says, not as the outer step would tell it.
    const std::function<void()> teller = mInnerFailureTell ? mInnerFailureTell : tell;
    mInnerFailureTell = nullptr;
    FailTitle(failure, teller);
}

void CMainFrame::FailTitle(const std::string& text, const std::function<void()>& tell)
{
    if (mTitleFailing) {
        std::fprintf(stderr, "the title failed again while it was being left: %s\n", text.c_str());
        return;
    }
    mTitleFailing = true;
    mOpening->SetOpenInProgress(false);
    // A step that fails after a failed title was left (it was on its way then) is not shown again,
    // but the program is made whole all the same.
    if (mTitleLeftFailing && !mSession->IsOpen())
        std::fprintf(stderr, "after the failed title was left: %s\n", text.c_str());
    else if (tell)
        tell();
    else
        MessageBox(m_hWnd, text.c_str(), "Error", MB_OK);
    DropUnreadableTitle();
    mTitleFailing = false;
    // What was already on its way to the title's windows may still ask the title: told once.
    mTitleLeftFailing = true;
}

bool CMainFrame::TakeEscapedTitleError()
{
    try {
        throw;
    } catch (const qvdoc_error& error) {
        if (!mSession->IsOpen())
            return mTitleLeftFailing;
        // One box for the title: the first failure is shown, the others only traced.
        if (mTitleFailing || mTitleFailurePosted)
            return true;
        mTitleFailureText = error.what();
        mTitleFailurePosted = true;
        PostMessage(WM_TITLE_FAILED);
        return true;
    } catch (...) {
        return false;
    }
}

LRESULT CMainFrame::OnTitleFailed(WPARAM, LPARAM)
{
    mTitleFailurePosted = false;
    if (mSession->IsOpen())
        FailTitle(mTitleFailureText);
    return 0;
}

void CMainFrame::DropUnreadableTitle() { mSession->Sequence().DropUnreadable(); }

void CMainFrame::ClearTitlePanels()
{
    if (auto* translation = dynamic_cast<TranslationPanel*>(GetTranslationHelp()))
        translation->Clear();
    if (auto* grammar = dynamic_cast<GrammarPanel*>(GetGrammarHelp()))
        grammar->Reset();
    if (auto* checkWords = dynamic_cast<CheckWordsPanel*>(GetCheckWords()))
        checkWords->ClearPanes();
}

// ---- The window work of the title session's open (TitleSequenceHost) ----

bool CMainFrame::CanOpenTitle() const { return App() != nullptr; }

void CMainFrame::ShowWaitCursor(bool on)
{
    if (on)
        mWaitCursors.push_back(std::make_unique<CWaitCursor>());
    else if (!mWaitCursors.empty())
        mWaitCursors.pop_back();
}

void CMainFrame::ResetWindowsForTitle()
{
    mOpening->SetOpenInProgress(true);
    mOpening->BeginOpen();
    mSearch->ForgetSearch();
    mTips->CloseHint();
    if (mCurrentScreen)
        mCurrentScreen->LoadFolderStatus();
    // Offline too: the totals kept for the server must say which title they belong to.
    if (TimeStatsRecorder* recorder = mUsageTime->GetRecorder())
        recorder->SetTitle(mSession->Entry().mTitleCode);
}

bool CMainFrame::IsServerOpen() const { return mWeb->IsOpen(); }

void CMainFrame::TellServerTitle()
{
    if (WebClientLink* client = mWeb->GetClientLink())
        client->SetCurrentTitle(&mSession->Entry());
}

void CMainFrame::StopPreviousTitle()
{
    if (mhVideoControl)
        ::SendMessage(mhVideoControl, WM_VIDEO_CLOSE, 0, 0);
    mSound->ForgetSlowSound();
    KillTimer(TIMER_GO_TO_CURRENT_WORD);
    StopPlayback();
}

void CMainFrame::ShowOpenProgress()
{
    const std::string anchorCaption = ResourceText(IDS_PROGRESS_WINDOW_CAPTION);
    CWnd* anchor = anchorCaption.empty() ? nullptr : CWnd::FromHandle(FindWindow(nullptr, anchorCaption.c_str()));
    mOpenProgress.push_back(std::make_unique<ProgressDlg>(this, anchor));
    mOpenProgress.back()->SetStep(IDS_OPENING_TITLE, 0);
}

void CMainFrame::HideOpenProgress()
{
    if (!mOpenProgress.empty())
        mOpenProgress.pop_back();
}

void CMainFrame::EndOpen() { mOpening->SetOpenInProgress(false); }

void CMainFrame::ShowProgramCaption() { SetWindowText(GetAppTitle().c_str()); }

bool CMainFrame::IsOnTitleScreen() const
{
    const ScreenRow* row = FindScreen(mCurrentViewId);
    return row && row->ofOpenTitle;
}

std::string CMainFrame::PreviousTitlePath() const { return mOpening->Path(); }

void CMainFrame::TakeOpenDocument()
{
    SetTitleOpenFlag(true);
    if (QVDoc* document = mSession->Document(); document && document->IsTitleOpen())
        mOpening->TakeTitleFacts(*document);
    if (CKestrelApp* app = App())
        FontManager::SetBaseSize(app->GetPreferences().mTitleFontSize * 10);
    ApplyPanelFonts();
}

void CMainFrame::ShowOpenedTitle(int viewId)
{
    FinishTitleOpen(viewId);
    mLessonWindows->ResetLabels();
    if (IsWebEdition())
        if (WebClientLink* client = mWeb->GetClientLink())
            client->EmptyTempMedia();
    if (GetBars())
        GetBars()->LayoutBookmarkButtons();
    if (mhSoundWindow)
        ::SendMessage(mhSoundWindow, WM_SOUND_GET_VERSION, 0, 0);
    // The open document knows the title language even when the entry was re-read from an INI
    // section that does not hold it yet; the caption is made from the application title each time.
    const int language =
        mSession->Document() ? mSession->Document()->GetTitleLanguage() : mSession->Entry().TitleLanguage;
    SetWindowText(mOpening->Caption(GetAppTitle(), language).c_str());
    // Also when the title opened on the screen that was current, which the switch leaves alone.
    mSettings->ApplyLearnerFontSize();
    if (QVDoc* document = mSession->Document()) {
        int32_t current = 0;
        int32_t firstValid = 0;
        document->CheckCurrentItem(current, firstValid);
        document->SetCurrentItem(firstValid);
    }
    if (GetBars())
        GetBars()->SetVideoSoundAvailable(mSoundAvailable);
    // Last, the hint of the day over the title just opened (once a run); its dialog's pending
    // messages are handled before the open returns.
    if (mTips->ShouldShowHint())
        mTips->ShowHintOfTheDay();
    mTips->PumpHintsDialog();
}

int CMainFrame::PrepareTitle(const std::string& path)
{
    // This open's progress: an open inside this step (a media prompt's) shows and hides its own.
    ProgressDlg* progress = mOpenProgress.empty() ? nullptr : mOpenProgress.back().get();
    if (ListService* lists = GetListService()) {
        if (mWeb->IsOpen()) {
            lists->SyncCheckwordLists();
            lists->SyncNoteLists();
        }
        lists->RefreshCurrentLists();
    }
    if (progress)
        progress->SetStep(IDS_PROGRESS_SOUND, 10);
    mSoundAvailable = LocateSound();
    // The movie the search found is opened before the prompt, which then knows the video is there.
    mOpening->OpenFoundVideo(path);
    mOpening->SetPath(std::string());
    if (!mOpening->PromptForMissingMedia(mSoundAvailable, mWeb->GetMediaLevel(), IsOnTitleScreen()))
        return -1;
    mOpening->SetPath(path);
    mOpening->ReadTitleType();
    if (GetBars())
        if (CWnd* storyBar = GetBars()->StoryBar(); storyBar && storyBar->GetSafeHwnd())
            storyBar->ShowWindow(SW_HIDE);
    ApplyLearnerRules();
    if (auto* translation = dynamic_cast<TranslationPanel*>(GetTranslationHelp()))
        translation->SetScreenMode(TranslationPanel::kReading, TranslationPanel::kPlainColumnPercent);
    if (progress)
        progress->SetStep(IDS_PROGRESS_LEARNER, 20);

    mVideoAvailable = mhVideoControl && ::SendMessage(mhVideoControl, WM_VIDEO_IS_OPEN, 0, 0) != 0;
    mVideo->OpenTitleVideoArea(mVideoAvailable);
    mOpening->SendMediaLevel();
    PrepareTitleTools();
    if (progress)
        progress->SetStep(IDS_PROGRESS_VIDEO, 30);
    if (progress)
        progress->SetStep(IDS_PROGRESS_SCREENS, 50);
    // Activities chooser: the program folder's activities, found again for each title.
    if (ScreenView* game = GetScreen(VIEW_GAME))
        game->FindActivityDlls();
    if (mhVideoControl)
        ::SendMessage(mhVideoControl, WM_VIDEO_GET_RANGE_KIND, 0, 0);

    const int first = mOpening->TakeFirstView(mVideoAvailable);
    if (ScreenView* screen = GetScreen(first)) {
        if (mVideoControl && mVideoControl->GetSafeHwnd())
            mVideoControl->SetParent(screen->GetScreenWindow());
        screen->LayoutScreen();
    }
    // The first screen's activation shows the story window where it belongs.
    if (mStoryWindow && mStoryWindow->GetSafeHwnd())
        mStoryWindow->ShowWindow(SW_HIDE);
    if (mhVideoControl)
        ::SendMessage(mhVideoControl, WM_VIDEO_SHOW_WINDOW, 0, 0);
    if (progress) {
        progress->SetStep(IDS_PROGRESS_SCREENS, 70);
        progress->SetStep(IDS_PROGRESS_STORY, 90);
    }
    ShowTitleHeader();
    mLinks->FindHelpFiles();
    // The check-words panel starts each title on its grammar tab, with its two spare button
    // panels hidden (left visible, they lie over the tab strip).
    if (GetCheckWords() && GetCheckWords()->GetSafeHwnd()) {
        GetCheckWords()->SendMessage(WM_COMMAND, ID_CHECKWORDS_REFRESH, 0);
        if (auto* checkWords = dynamic_cast<CheckWordsPanel*>(GetCheckWords()))
            checkWords->SetListMode(1);
    }
    ApplyKeyboardPreference();
    if (mOpenAndGo->GetPendingView() < 0)
        SetTimer(TIMER_GO_TO_CURRENT_WORD, 250);
    return first;
}

void CMainFrame::PrepareTitleTools()
{
    // The alphabet program of the title's language, for the reference menu.
    mLinks->FindAlphabetProgram();
    ApplyPanelFonts();
    CKestrelApp* app = App();
    if (auto* translation = dynamic_cast<TranslationPanel*>(GetTranslationHelp()); translation && app)
        translation->ApplyPreferences(app->GetPreferences());
    if (GetBars()) {
        GetBars()->SetStorySoundAvailable(mSoundAvailable);
        const int mode =
            mhVideoControl ? static_cast<int>(::SendMessage(mhVideoControl, WM_VIDEO_QUERY_SEGMENT, 0, 0)) : 0;
        GetBars()->SetVideoMediaMode(mode, kAnyMediaLevel);
    }
    if (mStoryWindow && mStoryWindow->GetSafeHwnd())
        mStoryWindow->LimitScriptsToTitle(true);
}

void CMainFrame::ShowTitleHeader()
{
    QVDoc* document = OpenDocument();
    auto* strip = dynamic_cast<TextPopup*>(mTextStrip.get());
    if (!document || !strip)
        return;
    UnicodeString header;
    try {
        document->GetPoolString(document->GetHeaderStrings()[0], header);
    } catch (const std::exception&) {
        header.Empty();
    }
    strip->SetPopupText(header);
}

void CMainFrame::ApplyKeyboardPreference()
{
    CKestrelApp* app = App();
    if (!app)
        return;
    // A learner who never chose gets the floating keyboard when the title's language has a
    // keyboard of its own to toggle to.
    LearnerPreferences& prefs = app->GetPreferences();
    if (prefs.mShowKeyboard != -1)
        return;
    prefs.mShowKeyboard = CanToggleKeyboardLanguage() ? 1 : 0;
    ShowKeyboard(prefs.mShowKeyboard == 1, true);
}

void CMainFrame::FinishTitleOpen(int viewId)
{
    mOpening->RecordOpen(mSoundAvailable, mVideoControl != nullptr && mVideoAvailable);
    SetCurrentTitleCode(mOpening->Entry().mTitleCode);
    mOpening->RememberOpened();
    // No search of this title to repeat yet.
    EnableFindAgainItem(false);
    // The learner's reference and text fonts, for the activities that draw with the font manager.
    if (CKestrelApp* app = App())
        if (FontManager* fonts = GetFontManager()) {
            const LearnerPreferences& prefs = app->GetPreferences();
            fonts->SetReferenceFont(prefs.mReferenceFontFacename, prefs.mReferenceFontSize);
            fonts->SetTitleReferenceFont(prefs.mTitleFontFacename, prefs.mTitleFontSize);
        }
    mLastTitleViewId = mCurrentViewId;
    mScreenCommands->ResetModes();
    SwitchView(viewId);
}

void CMainFrame::CloseTitleSession() { mSession->Sequence().Close(); }

// ---- The window work of leaving a title (TitleSequenceHost) ----

void CMainFrame::ReleaseTitleMedia()
{
    SetTitleOpenFlag(false);
    KillTimer(TIMER_GO_TO_CURRENT_WORD);
    if (TimeStatsRecorder* recorder = mUsageTime->GetRecorder()) {
        recorder->ViewEnded();
        recorder->SendTimes();
    }
    if (mhSoundWindow)
        ::SendMessage(mhSoundWindow, WM_SOUND_CLOSE, 0, 0);
    if (mhVideoControl)
        ::SendMessage(mhVideoControl, WM_VIDEO_TRY_CLOSE, 0, 0);
    if (WebClientLink* client = mWeb->GetClientLink())
        client->EmptyTempMedia();
    mSoundAvailable = false;
    mVideoAvailable = false;
    if (GetBars())
        GetBars()->SetStorySoundAvailable(false);
}

void CMainFrame::SyncListsAtTitleClose()
{
    if (ListService* lists = GetListService())
        lists->SyncListsAtTitleClose();
}

void CMainFrame::StopTitleWindows()
{
    if (mCurrentScreen)
        mCurrentScreen->GetScreenWindow()->KillTimer(TIMER_SCREEN_516);
    KillTimer(TIMER_GO_TO_CURRENT_WORD);
    StopPlayback();
    if (mhVideoControl)
        ::SendMessage(mhVideoControl, WM_VIDEO_CLOSE, 0, 0);
}

void CMainFrame::ForgetTitleMedia() { mOpening->ForgetMedia(); }

void CMainFrame::ShowTitleSelection()
{
    if (GetCheckWords() && GetCheckWords()->GetSafeHwnd())
        GetCheckWords()->SendMessage(WM_COMMAND, ID_CHECKWORDS_REFRESH, 0);
    mOpening->ForgetMedia();
    // The reference page is shown again; the web titles' page stays; else the titles of the session.
    const int page = mOpening->PageOnReturn();
    if (ScreenView* selection = GetScreen(VIEW_TITLE_SELECTION))
        selection->GetScreenWindow()->SendMessage(WM_TITLESEL_SET_MODE, static_cast<WPARAM>(page), 0);
    SetWindowText(GetAppTitle().c_str());
    SwitchView(VIEW_TITLE_SELECTION);
}

// ---- Lost media and an unreachable server ----

void CMainFrame::ReleaseLostMedia()
{
    if (mhSoundWindow)
        ::SendMessage(mhSoundWindow, WM_SOUND_CLOSE, 0, 0);
    if (mhVideoControl)
        ::SendMessage(mhVideoControl, WM_VIDEO_CLOSE, 0, 0);
    mSoundAvailable = false;
    mVideoAvailable = false;
    if (GetBars())
        GetBars()->SetStorySoundAvailable(false);
    SwitchView(VIEW_TEXT);
}

LRESULT CMainFrame::OnMediaMissing(WPARAM, LPARAM)
{
    KillTimer(TIMER_GO_TO_CURRENT_WORD);
    ReleaseLostMedia();
    return 1;
}

LRESULT CMainFrame::OnServerUnreachable(WPARAM, LPARAM)
{
    // Told once: a second notice of the same loss (a segment run's next segment) says nothing.
    if (!mWeb->GetClient() || mWeb->IsServerLost())
        return 1;
    mWeb->LoseServer();
    ShowFrameMessage(IDS_SERVER_UNREACHABLE);
    if (!mSound->GetBlock())
        return 1;
    SwitchView(VIEW_TEXT);
    mSoundAvailable = false;
    mVideoAvailable = false;
    // With lParam 1 the sound window forgets that its sound was there.
    if (mhSoundWindow)
        ::SendMessage(mhSoundWindow, WM_SOUND_GET_DELIVERY_STATE, 0, 1);
    if (GetBars())
        GetBars()->SetStorySoundAvailable(mSoundAvailable);
    // The title's sound is now looked for on the local media only.
    if (MediaLocator* locator = mOpening->Locator())
        locator->SetSoundMode(2);
    if (mhSoundWindow)
        ::SendMessage(mhSoundWindow, WM_SERVER_UNREACHABLE, 0, 0);
    if (GetBars())
        GetBars()->SetStorySoundAvailable(mSoundAvailable);
    return 1;
}

LRESULT CMainFrame::OnMediaGoneNotice(WPARAM wParam, LPARAM)
{
    if (wParam != 0)
        return 1;
    ShowFrameMessage(IDS_MEDIA_GONE);
    SwitchView(VIEW_TEXT);
    return 1;
}

LRESULT CMainFrame::OnServerNotice(WPARAM, LPARAM)
{
    ShowFrameMessage(IDS_SERVER_NOTICE);
    return 1;
}

void CMainFrame::LeaveTitle() { mSession->Sequence().Leave(); }

void CMainFrame::GiveUpTitle() { mSession->Sequence().GiveUp(); }

void CMainFrame::ReturnToTitleSelection() { mSession->Sequence().ReturnToSelection(); }

// ---- Small commands around the open title ----

void CMainFrame::OnShowReferencePage()
{
    LeaveTitle();
    mOpening->ForgetMedia();
    mOpening->SetSelectionPage(kReferencePage);
    if (ScreenView* selection = GetScreen(VIEW_TITLE_SELECTION))
        selection->GetScreenWindow()->SendMessage(WM_TITLESEL_SET_MODE, kReferencePage, 0);
    SwitchView(VIEW_TITLE_SELECTION);
}

void CMainFrame::OnReturnToPreviousView()
{
    StopPlayback();
    QVDoc* document = OpenDocument();
    auto* strip = dynamic_cast<TextPopup*>(mTextStrip.get());
    if (document && strip) {
        UnicodeString name;
        try {
            document->GetPoolString(document->GetHeaderStrings()[1], name);
        } catch (const std::exception&) {
            name = UnicodeString();
        }
        strip->SetPopupText(name);
    }
    mTips->ForgetHintOwner();
    SwitchView(mPreviousViewId);
}

void CMainFrame::ShowSegmentListDlg(WORDLIST* words)
{
    StopPlayback();
    mTips->ForgetHintOwner();
    SwitchView(mPreviousViewId);
    SegmentListDlg segments(words, OpenDocument(), this);
    segments.DoModal();
}

// ---- What the links and help files ask of the frame ----

void CMainFrame::MakeWordCurrent(int item) { mSound->SetCurrentWord(item); }

void CMainFrame::MinimizeFrame() { OnSize(SIZE_MINIMIZED, 0, 0); }

std::string CMainFrame::GetReferenceCode(size_t index) const
{
    return index < GetReferenceCodes().size() ? GetReferenceCodes()[index] : std::string();
}

// ---- What the tips ask of the frame ----

bool CMainFrame::IsPlaybackBusy() const { return mSound->IsVideoPlaying() || mSound->IsSoundBusy(); }
