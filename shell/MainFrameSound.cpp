// The frame's sound window and the sound session block it hands it for each title.
#include "QVData/ItemRecord.h"
#include "QVData/MediaLocator.h"
#include "QVData/QVDoc.h"
#include "QVData/QVDocExceptions.h"
#include "QVData/TitleMediaPaths.h"
#include "foundation/AppGlobals.h"
#include "foundation/FileHelpers.h"
#include "foundation/LanguageTable.h"
#include "foundation/ResourceLanguage.h"
#include "messages/ListMessages.h"
#include "platform/Geometry.h"
#include "platform/dialog/Dialog.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/resource/Cursor.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/CmdUI.h"
#include "platform/window/Input.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WndClass.h"
#include "ui/story/StoryMessages.h"
#include "ui/story/StoryWindow.h"
#include "shell/FrameBars.h"
#include "shell/KestrelApp.h"
#include "shell/LessonPanels.h"
#include "shell/MainFrame.h"
#include "shell/TimeStatsRecorder.h"
#include "shell/ResourceText.h"
#include "shell/ScreenView.h"
#include "shell/StandIns.h"
#include "shell/resource.h"
#include "ui/FontManager.h"
#include "ui/SoundWindowPlacement.h"

#include <cstring>
#include <memory>
#include <stdexcept>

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
    // The sound window's texts: the display font at 14 pixels, regular weight, in the standard face.
    if (FontManager* fonts = GetFontManager()) {
        LOGFONT display{};
        fonts->GetDisplayLogFont(kSoundWindowFontHeight, FW_NORMAL, display);
        fonts->ApplyFaceType('S', display);
        ::SendMessage(mhSoundWindow, WM_SOUNDWINDOW_SET_FONT, 0, reinterpret_cast<LPARAM>(&display));
    }
    ::SendMessage(mhSoundWindow, WM_SOUNDWINDOW_CREATE_PARTS, 0, static_cast<LPARAM>(m_hWnd.id));
    if (auto* placement = dynamic_cast<SoundWindowPlacement*>(sound))
        placement->MoveAndLayout(0, 0, 240, 180, true);
    else
        sound->MoveWindow(0, 0, 240, 180);
}

void CMainFrame::CreateTextStrip()
{
    CWnd* parent = this;
    if (CView* active = GetActiveView())
        parent = active;
    CObject* made = CRuntimeClass::CreateObject(kTextPopupClass);
    std::unique_ptr<CWnd> strip(dynamic_cast<CWnd*>(made));
    auto* popup = dynamic_cast<TextPopup*>(strip.get());
    if (popup) {
        if (!popup->CreatePanel(parent, UnicodeString()))
            throw std::runtime_error("the text strip could not be made");
        mTextStrip = std::move(strip);
        return;
    }
    if (!strip)
        delete made;
    // A blank stand-in while the text popup is not registered.
    strip = std::make_unique<CWnd>();
    if (!strip->Create(nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), parent, IDC_LESSON_PANEL))
        throw std::runtime_error("the text strip could not be made");
    mTextStrip = std::move(strip);
}

void CMainFrame::CreateStoryWindow()
{
    CKestrelApp* app = App();
    if (!app || !app->GetDocument())
        throw std::runtime_error("the story window has no title document");
    const LearnerPreferences& prefs = app->GetPreferences();
    StoryDisplaySettings settings;
    settings.phraseHighlight = prefs.mHighlightPhrase;
    settings.segmentHighlight = prefs.mHighlightSegment;
    settings.showMarks = prefs.mShowStress;
    settings.pointSize = prefs.mTitleFontSize;
    std::strncpy(settings.faceName, prefs.mTitleFontFacename, sizeof settings.faceName - 1);
    settings.colours.background = ::GetSysColor(COLOR_WINDOW);
    settings.colours.text = 0x02000000;
    settings.colours.currentWordBackground = 0x02EEEEEE;
    settings.colours.currentWordText = 0x020000FF;
    settings.colours.segmentText = 0x02FF0000;
    settings.colours.phraseText = 0x020000FF;
    auto story = std::make_unique<StoryWindow>(app->GetDocument());
    if (!story->Create(WS_CHILD | WS_VSCROLL | 0x8, CRect(0, 0, 100, 100), this, IDC_STORY_WINDOW, &settings))
        throw std::runtime_error("the story window could not be made");
    story->Show(SW_HIDE);
    mStoryWindow = std::move(story);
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
    block->networkSound = (paths.mSoundDataPath == "-NetFile" && IsWebCatalogueTitle()) ? 1 : 0;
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

// ---- The current word and its playback ----

QVDoc* CMainFrame::OpenDocument() const
{
    CKestrelApp* app = App();
    return app && app->IsTitleOpen() ? app->GetDocument() : nullptr;
}

int CMainFrame::CurrentItem() const
{
    QVDoc* document = OpenDocument();
    return document ? document->GetCurrentItem().mItem : -1;
}

int CMainFrame::CurrentSegment() const
{
    QVDoc* document = OpenDocument();
    if (!document || document->GetCurrentItem().mItem < 0)
        return -1;
    try {
        return document->GetSegmentOfWord(document->GetCurrentItem().mItem);
    } catch (const std::exception&) {
        return -1;
    }
}

bool CMainFrame::IsTitleRightToLeft() const
{
    QVDoc* document = OpenDocument();
    return document && GetLanguageTable().IsRightToLeft(document->GetTitleLanguage());
}

// ---- Title media step: the sound window's word and segment sound ----
bool CMainFrame::HasWordSound(int word) const
{
    return mhSoundWindow && ::SendMessage(mhSoundWindow, WM_SOUND_WORD_HAS_SOUND, 0, static_cast<LPARAM>(word)) != 0;
}

bool CMainFrame::HasSegmentSound(int segment) const
{
    return mhSoundWindow &&
           ::SendMessage(mhSoundWindow, WM_SOUND_SEGMENT_HAS_SOUND, 0, static_cast<LPARAM>(segment)) != 0;
}

bool CMainFrame::WordHasSound(int item) const
{
    QVDoc* document = OpenDocument();
    if (!document || item < 0)
        return false;
    try {
        ItemRecord record;
        document->ExtractItem(item, record);
        return record.GetType() == kItemWord && record.GetSoundRef() >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool CMainFrame::IsSoundBusy() const { return mhSoundWindow && ::SendMessage(mhSoundWindow, WM_SOUND_BUSY, 0, 0) == 1; }

bool CMainFrame::IsVideoPlaying() const
{
    return mhVideoControl && ::SendMessage(mhVideoControl, WM_VIDEO_PLAYING, 0, 0) != 0;
}

bool CMainFrame::IsActivityScreen() const { return mCurrentViewId == VIEW_GAME || mCurrentViewId == VIEW_CONVERSATION; }

bool CMainFrame::PassSoundGate()
{
    if (IsSoundBusy()) {
        StopPlayback();
        return false;
    }
    if (IsVideoPlaying())
        StopPlayback();
    return true;
}

bool CMainFrame::PassVideoGate()
{
    if (IsSoundBusy())
        StopPlayback();
    if (IsVideoPlaying()) {
        StopPlayback();
        return false;
    }
    return true;
}

void CMainFrame::SendSoundStop()
{
    if (mhSoundWindow)
        ::SendMessage(mhSoundWindow, ID_SOUND_STOP_COMMAND, 0, 0);
}

void CMainFrame::SetStoryButton(int button, int state)
{
    if (mBars)
        mBars->SetStoryButtonState(static_cast<FrameBars::StoryButton>(button), state);
}

int CMainFrame::SetCurrentWord(int item)
{
    if (mClosing)
        return 0;
    if (mStoryWindow && mStoryWindow->GetSafeHwnd())
        mStoryWindow->PostMessage(WM_STORY_GO_TO_WORD, static_cast<WPARAM>(item), 0);
    return 1;
}

void CMainFrame::PlayCurrentWord() { PlayWord(CurrentItem()); }

void CMainFrame::PlayWord(int item)
{
    if (!mSoundAvailable || !WordHasSound(item)) {
        SetStoryButton(static_cast<int>(FrameBars::StoryButton::NextWord), 0);
        RestoreFocus();
        return;
    }
    if (mCurrentScreen)
        mCurrentScreen->SetControlState2(1);
    if (auto* translation = dynamic_cast<TranslationPanel*>(mTranslationHelp.get()))
        translation->SetWordPlayState(1);
    if (!IsVideoPlaying()) {
        SetStoryButton(static_cast<int>(FrameBars::StoryButton::CurrentWord), 1);
        if (mhSoundWindow && !IsSoundBusy())
            ::SendMessage(mhSoundWindow, WM_SOUND_PLAY_SEGMENTS, static_cast<WPARAM>(item), static_cast<LPARAM>(item));
    }
    RestoreFocus();
}

void CMainFrame::PlayCurrentSegment()
{
    if (!mSoundAvailable)
        return;
    const int segment = CurrentSegment();
    OnPlaySegments(static_cast<WPARAM>(segment), static_cast<LPARAM>(segment));
}

bool CMainFrame::MoveCurrent(bool bySegment, bool forward)
{
    QVDoc* document = OpenDocument();
    if (!document)
        return false;
    try {
        if (bySegment)
            return forward ? document->GoToNextSegment() : document->GoToPreviousSegment();
        return forward ? document->GoToNextWord() : document->GoToPreviousWord();
    } catch (const std::exception&) {
        return false;
    }
}

void CMainFrame::StepWord(bool forward)
{
    using Button = FrameBars::StoryButton;
    if (!PassSoundGate()) {
        RestoreFocus();
        return;
    }
    if (!MoveCurrent(false, forward)) {
        SendSoundStop();
        RestoreFocus();
        return;
    }
    const bool rightToLeft = IsTitleRightToLeft();
    SetCurrentWord(CurrentItem());
    mWordCommand = true;
    PlayCurrentWord();
    const bool towardsNext = forward != rightToLeft;
    SetStoryButton(static_cast<int>(towardsNext ? Button::NextWord : Button::PreviousWord), 1);
    if (forward && mSoundAvailable && WordHasSound(CurrentItem())) {
        if (rightToLeft) {
            if (mCurrentScreen)
                mCurrentScreen->SetControlState2(0);
            SetStoryButton(static_cast<int>(Button::PreviousWord), 1);
        } else {
            if (mCurrentScreen) {
                mCurrentScreen->SetControlState6(0);
                mCurrentScreen->SetControlState2(0);
            }
            SetStoryButton(static_cast<int>(Button::CurrentWord), 0);
            SetStoryButton(static_cast<int>(Button::NextWord), 1);
        }
    }
    RestoreFocus();
}

void CMainFrame::StepSegment(bool forward)
{
    using Button = FrameBars::StoryButton;
    if (!PassSoundGate()) {
        RestoreFocus();
        return;
    }
    if (!MoveCurrent(true, forward)) {
        SendSoundStop();
        RestoreFocus();
        return;
    }
    const bool rightToLeft = IsTitleRightToLeft();
    const Button button = (forward != rightToLeft) ? Button::NextSegment : Button::PreviousSegment;
    SetCurrentWord(CurrentItem());
    if (!forward) {
        mWordCommand = true;
        PlayCurrentSegment();
        SetStoryButton(static_cast<int>(button), 1);
        RestoreFocus();
        return;
    }
    int buttonState = 0;
    int screenState = 0;
    if (mSoundAvailable) {
        PlayCurrentSegment();
        buttonState = 1;
    } else {
        buttonState = CurrentSegment() >= OpenDocument()->GetLastSegment() ? 4 : 0;
        screenState = 4;
    }
    SetStoryButton(static_cast<int>(button), buttonState);
    if (mBars)
        mBars->SetVideoSegmentStepButtonsState(buttonState);
    if (mCurrentScreen)
        mCurrentScreen->SetControlState5(buttonState);
    if (auto* translation = dynamic_cast<TranslationPanel*>(mTranslationHelp.get()))
        translation->SetSegmentPlayState(screenState);
    RestoreFocus();
}

void CMainFrame::OnPreviousWord() { StepWord(false); }
void CMainFrame::OnNextWord() { StepWord(true); }
void CMainFrame::OnPreviousSegment() { StepSegment(false); }
void CMainFrame::OnNextSegment() { StepSegment(true); }

void CMainFrame::OnPlayWordCommand()
{
    if (PassSoundGate())
        PlayCurrentWord();
    RestoreFocus();
}

void CMainFrame::PlaySegmentButtons()
{
    SetStoryButton(static_cast<int>(FrameBars::StoryButton::CurrentSegment), 1);
    if (mCurrentScreen)
        mCurrentScreen->SetControlState1(1);
    if (auto* translation = dynamic_cast<TranslationPanel*>(mTranslationHelp.get()))
        translation->SetSegmentPlayState(1);
}

void CMainFrame::OnPlaySegmentCommand()
{
    if (PassSoundGate()) {
        PlaySegmentButtons();
        PlayCurrentSegment();
        PlaySegmentButtons();
    }
    RestoreFocus();
}

void CMainFrame::PlayWordsToEnd()
{
    QVDoc* document = OpenDocument();
    if (!document || !mSoundAvailable || !PassSoundGate())
        return;
    mPlayingWords = true;
    const int item = CurrentItem();
    SetCurrentWord(item);
    SetStoryButton(static_cast<int>(FrameBars::StoryButton::AllWords), 1);
    if (auto* translation = dynamic_cast<TranslationPanel*>(mTranslationHelp.get()))
        translation->SetWordPlayState(1);
    if (mhSoundWindow)
        ::SendMessage(mhSoundWindow, WM_SOUND_PLAY_SEGMENTS, static_cast<WPARAM>(item),
                      static_cast<LPARAM>(document->GetLastValidItem()));
}

void CMainFrame::OnPlayWordsToEnd()
{
    PlayWordsToEnd();
    RestoreFocus();
}

void CMainFrame::PlaySegmentsToEnd()
{
    QVDoc* document = OpenDocument();
    if (!document || !mSoundAvailable || !PassSoundGate())
        return;
    mPlayingSegments = true;
    SetStoryButton(static_cast<int>(FrameBars::StoryButton::AllSegments), 1);
    if (auto* translation = dynamic_cast<TranslationPanel*>(mTranslationHelp.get()))
        translation->SetSegmentPlayState(1);
    if (mhSoundWindow)
        ::PostMessage(mhSoundWindow, WM_SOUND_POST_SEGMENTS, static_cast<WPARAM>(CurrentSegment()),
                      static_cast<LPARAM>(document->GetLastSegment()));
}

void CMainFrame::OnPlaySegmentsToEnd()
{
    PlaySegmentsToEnd();
    RestoreFocus();
}

void CMainFrame::OnPlayButtonsOff()
{
    SetStoryButton(static_cast<int>(FrameBars::StoryButton::AllWords), 0);
    SetStoryButton(static_cast<int>(FrameBars::StoryButton::AllSegments), 0);
    if (auto* translation = dynamic_cast<TranslationPanel*>(mTranslationHelp.get())) {
        translation->SetWordPlayState(0);
        translation->SetSegmentPlayState(0);
    }
    mPlayingWords = false;
}

void CMainFrame::OnStopCommand() { StopPlayback(true); }

void CMainFrame::OnTakeScored()
{
    if (mCurrentScreen)
        mCurrentScreen->GetScreenWindow()->PostMessage(WM_COMMAND, ID_FRAME_TAKE_SCORED, 0);
}

LRESULT CMainFrame::OnPlayWordMessage(WPARAM, LPARAM lParam)
{
    PlayWord(static_cast<int>(lParam));
    return 1;
}

LRESULT CMainFrame::OnPlaySegments(WPARAM wParam, LPARAM lParam)
{
    const int first = static_cast<int>(wParam);
    const int last = static_cast<int>(lParam);
    QVDoc* document = OpenDocument();
    if (document && PassSoundGate() && mSoundAvailable) {
        if (IsVideoPlaying()) {
            StopPlayback();
        } else {
            try {
                const int word = document->GetWordFromSegmentAndOffset(first, 0);
                if (WordHasSound(word)) {
                    document->SetCurrentItem(word);
                    SetCurrentWord(word);
                    if (first < last) {
                        if (auto* translation = dynamic_cast<TranslationPanel*>(mTranslationHelp.get()))
                            translation->SetSegmentPlayState(1);
                        SetStoryButton(static_cast<int>(FrameBars::StoryButton::AllSegments), 1);
                        mPlayingSegments = true;
                    }
                    if (mhSoundWindow)
                        ::PostMessage(mhSoundWindow, WM_SOUND_POST_SEGMENTS, wParam, lParam);
                }
            } catch (const qvdoc_error& error) {
                MessageBox(m_hWnd, error.what(), "", MB_OK);
            }
        }
    }
    RestoreFocus();
    return 1;
}

// ---- Reports of the story window ----

LRESULT CMainFrame::OnStoryCurrentWordChanged(WPARAM wParam, LPARAM)
{
    if (mEchoPending) {
        mEchoPending = false;
        return 1;
    }
    if (!IsActivityScreen()) {
        const bool segmentsWerePlaying = mPlayingSegments;
        const bool videoBusy = mhVideoControl && ::SendMessage(mhVideoControl, WM_VIDEO_BUSY, 0, 0) != 0;
        if (segmentsWerePlaying || videoBusy) {
            mPlayingSegments = false;
            StopPlayback();
            if (segmentsWerePlaying)
                SetTimer(TIMER_PLAY_PENDING_SEGMENT, 250);
            else
                mContinuousVideo = 1;
        }
    }
    OnCurrentWordChanged(static_cast<int>(wParam));
    return 1;
}

LRESULT CMainFrame::OnStoryWordDoubleClicked(WPARAM wParam, LPARAM)
{
    if (IsVideoPlaying()) {
        StopPlayback();
        return 1;
    }
    try {
        mPlayingSegments = false;
        OnCurrentWordChanged(static_cast<int>(wParam));
        PlayCurrentWord();
    } catch (const std::exception&) {
        // The title's media are no longer usable: the frame goes on with the text alone.
        ReleaseLostMedia();
    }
    return 1;
}

LRESULT CMainFrame::OnGoToItem(WPARAM wParam, LPARAM)
{
    const int item = static_cast<int>(wParam);
    // The document takes the word at once: the sender goes on with it as the current word (an
    // exercise plays it and checks the answer against it) before the story window takes the post.
    if (QVDoc* document = OpenDocument()) {
        try {
            document->SetCurrentItem(item);
        } catch (const std::exception&) {
            // Not an item of the title: the story window decides what becomes current.
        }
    }
    SetCurrentWord(item);
    RestoreFocus();
    return 1;
}

LRESULT CMainFrame::OnStoryWordReply(WPARAM wParam, LPARAM)
{
    if (mStoryWindow && mStoryWindow->GetSafeHwnd())
        mStoryWindow->PostMessage(WM_STORY_GO_TO_WORD, wParam, 0);
    return 1;
}

LRESULT CMainFrame::OnSegmentReached(WPARAM wParam, LPARAM)
{
    QVDoc* document = OpenDocument();
    if (!document)
        return 0;
    try {
        document->GoToSegment(static_cast<int32_t>(wParam));
    } catch (const std::exception&) {
        return 1;
    }
    if (mStoryWindow && mStoryWindow->GetSafeHwnd())
        mStoryWindow->PostMessage(WM_STORY_GO_TO_WORD, static_cast<WPARAM>(CurrentItem()), 0);
    return 1;
}

// ---- Reports of the sound window ----

LRESULT CMainFrame::OnSoundNextWord(WPARAM, LPARAM)
{
    if (!MoveCurrent(false, true))
        return -1;
    SetCurrentWord(CurrentItem());
    return CurrentItem();
}

LRESULT CMainFrame::OnAdvanceSegment(WPARAM, LPARAM)
{
    QVDoc* document = OpenDocument();
    if (!document)
        return -1;
    mAdvancing = true;
    if (MoveCurrent(true, true)) {
        mEchoPending = true;
        SetCurrentWord(CurrentItem());
        if (mCurrentScreen)
            mCurrentScreen->OnCurrentItemChanged(CurrentSegment());
        UpdateWordDisplayAfterAdvance();
    } else {
        mSegmentMarker = 1;
        OnVideoStoppedCore(false);
    }
    RestoreFocus();
    mAdvancing = false;
    return CurrentSegment();
}

void CMainFrame::UpdateWordDisplayAfterAdvance()
{
    if (!mContinuousVideo && !mPlayingSegments)
        StopPlayback();
    if (mPlayingSegments) {
        if (mhVideoControl)
            mSegmentVideoState =
                static_cast<int>(::SendMessage(mhVideoControl, WM_VIDEO_SHOW_SEGMENT, 1, CurrentSegment()));
    } else if (!mContinuousVideo) {
        if (IsActivityScreen())
            return;
        StopPlayback();
    }
    if (auto* grammar = dynamic_cast<GrammarPanel*>(mGrammarHelp.get()))
        grammar->ClearText();
    if (auto* translation = dynamic_cast<TranslationPanel*>(mTranslationHelp.get())) {
        translation->ClearTexts();
        translation->UpdateForWord(1, CurrentItem());
    }
    QVDoc* document = OpenDocument();
    if (!document || !mBars)
        return;
    const int offset = document->GetWordOffsetOfItem(CurrentItem());
    mBars->SetStoryCounter(offset, CurrentSegment());
    mBars->SetVideoCounter(offset, CurrentSegment());
}

LRESULT CMainFrame::OnSoundRangeDone(WPARAM wParam, LPARAM)
{
    QVDoc* document = OpenDocument();
    if (!mCurrentScreen || !document)
        return 0;
    mCurrentScreen->StopActivity();
    if (auto* translation = dynamic_cast<TranslationPanel*>(mTranslationHelp.get()))
        translation->EnableSoundButtons();
    const int item = CurrentItem();
    const int segment = CurrentSegment();
    if (segment >= document->GetLastSegment()) {
        mPlayingSegments = false;
        mSegmentMarker = 1;
    }
    if (item >= document->GetLastValidItem()) {
        mPlayingWords = false;
        mItemMarker = 1;
    }
    UpdateVideoButtons();
    if (mBars)
        mBars->UpdateStoryNavButtons(document->GetWordOffsetOfItem(item), segment, mSegmentMarker + 100, mItemMarker,
                                     WordHasSound(item));
    UpdateLessonButtons(item, segment);
    if (IsSoundBusy())
        return 1;
    if (wParam == 0)
        mPlayingSegments = false;
    if (!IsActivityScreen())
        RestoreFocus();
    mCurrentScreen->GetScreenWindow()->PostMessage(WM_COMMAND, ID_LESSON_STOP_ACTIVITY, 0);
    return 1;
}

// ---- Slow sound and word spacing ----

void CMainFrame::ApplySlowSound(bool on)
{
    mSlowSound = on;
    mSlowSoundSent = on;
    if (mCurrentScreen)
        mCurrentScreen->SetSlowSoundState(on);
    if (mhSoundWindow)
        ::SendMessage(mhSoundWindow, WM_FRAME_SET_SLOW_SOUND, 0, on ? 1 : 0);
    if (mBars && mBars->SlowSoundPalette() && mBars->SlowSoundPalette()->GetSafeHwnd())
        mBars->SlowSoundPalette()->SendMessage(WM_SLOWCTL_TOGGLE, on ? 1 : 0, 0);
}

LRESULT CMainFrame::OnSetSlowSound(WPARAM, LPARAM lParam)
{
    ApplySlowSound(lParam != 0);
    return 1;
}

void CMainFrame::OnToggleSlowSound() { ApplySlowSound(!mSlowSound); }

void CMainFrame::OnUpdateToggleSlowSound(CCmdUI* cmdUI) { cmdUI->SetCheck(mSlowSound ? 1 : 0); }

void CMainFrame::OnSlowSoundPalette()
{
    CKestrelApp* app = App();
    if (mBars && app)
        mBars->ToggleSlowSoundPalette(app->GetPreferences().mSlowFactor);
}

void CMainFrame::OnWordSpacePalette()
{
    if (mBars)
        mBars->ToggleWordSpacingPalette();
}

LRESULT CMainFrame::OnSlowSpeedChanged(WPARAM wParam, LPARAM)
{
    const int speed = static_cast<int>(wParam) - 100;
    if (CKestrelApp* app = App())
        app->GetPreferences().mSlowFactor = speed;
    if (mSoundSession)
        mSoundSession->slowSoundSpeed = speed;
    return 1;
}

LRESULT CMainFrame::OnWordSpacingChanged(WPARAM wParam, LPARAM)
{
    const int spacing = static_cast<int>(wParam);
    if (CKestrelApp* app = App())
        app->GetPreferences().mWordSpacing = spacing;
    if (mSoundSession)
        mSoundSession->timeBetweenWords = spacing;
    return 1;
}

LRESULT CMainFrame::OnGetSlowSound(WPARAM, LPARAM) { return mSlowSound ? 1 : 0; }

LRESULT CMainFrame::OnSlowSoundWanted(WPARAM, LPARAM)
{
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool screenControl = mCurrentScreen && mCurrentScreen->GetCtrlState();
    return (control || screenControl || mSlowSoundSent) && mCurrentViewId != VIEW_CONVERSATION ? 1 : 0;
}

// ---- The lesson controls ----

void CMainFrame::SetPositionMarkers(int item, int segment)
{
    QVDoc* document = OpenDocument();
    if (!document)
        return;
    mSegmentMarker = segment <= 0 ? -1 : (segment >= document->GetLastSegment() ? 1 : 0);
    mItemMarker = item <= document->GetFirstValidItem() ? -1 : (item >= document->GetLastValidItem() ? 1 : 0);
}

bool CMainFrame::ResetLessonControls(bool refocus)
{
    if (mIntroPlaying)
        StopIntroVideo();
    if (!mCurrentScreen)
        return false;
    mCurrentScreen->GetScreenWindow()->PostMessage(WM_COMMAND, ID_LESSON_STOP_ACTIVITY, 0);
    mPlayingWords = false;
    mPlayingSegments = false;
    mContinuousVideo = 0;
    mContinuous = false;
    if (mhVideoControl)
        ::SendMessage(mhVideoControl, WM_VIDEO_STOP, 0, 0);
    if (mBars)
        mBars->SetStorySoundAvailable(mSoundAvailable);
    QVDoc* document = OpenDocument();
    if (mhSoundWindow && document) {
        SendSoundStop();
        if (mBars)
            mBars->SetStorySoundAvailable(mSoundAvailable);
        const int item = CurrentItem();
        const int segment = CurrentSegment();
        SetPositionMarkers(item, segment);
        const int offset = document->GetWordOffsetOfItem(item);
        if (mBars) {
            mBars->UpdateStoryNavButtons(offset, segment, mSegmentMarker, mItemMarker, WordHasSound(item));
            mBars->SetVideoCounter(offset, segment);
        }
        UpdateLessonButtons(item, segment);
    }
    if (!mBars && !document)
        return false;
    if (refocus && mCurrentScreen->GetScreenWindow()->IsWindowVisible()) {
        RestoreFocus();
        return true;
    }
    return false;
}

void CMainFrame::UpdateLessonButtons(int item, int segment)
{
    const bool busy = IsSoundBusy();
    if (!mSoundAvailable)
        return;
    const bool wordPlayable = WordHasSound(item);
    const bool segmentPlayable = segment >= 0;
    if (mBars) {
        mBars->EnableVideoSegmentButtons(wordPlayable, segmentPlayable);
        mBars->SetStoryButtonState(FrameBars::StoryButton::CurrentWord, wordPlayable ? 0 : 4);
        mBars->SetStoryButtonState(FrameBars::StoryButton::CurrentSegment, segmentPlayable ? 0 : 4);
    }
    if (mCurrentScreen) {
        mCurrentScreen->SetControlState2(wordPlayable ? 0 : 4);
        // A segment still playing keeps the screen's segment button as it is.
        if (!busy)
            mCurrentScreen->SetControlState1(segmentPlayable ? 0 : 4);
    }
    if (auto* translation = dynamic_cast<TranslationPanel*>(mTranslationHelp.get()))
        translation->SetSoundButtonsState(wordPlayable, mItemMarker != 1, segmentPlayable && !busy,
                                          mSegmentMarker != 1);
}

void CMainFrame::OnCurrentWordChanged(int item)
{
    if (mTimeStats)
        mTimeStats->NoteActivity();
    if (auto* translation = dynamic_cast<TranslationPanel*>(mTranslationHelp.get()))
        translation->UpdateForWord(1, item);
    if (auto* grammar = dynamic_cast<GrammarPanel*>(mGrammarHelp.get()))
        grammar->UpdateForWord(item, OpenDocument());
    if (auto* checkWords = dynamic_cast<CheckWordsPanel*>(mCheckWords.get()))
        checkWords->UpdateForWord(item);
    QVDoc* document = OpenDocument();
    if (!document)
        return;
    const int segment = CurrentSegment();
    const int offset = document->GetWordOffsetOfItem(item);
    if (IsVideoPlaying()) {
        StopPlayback();
    } else if (mhSoundWindow && (item != mLastItemSeen || segment != mLastSegmentSeen)) {
        ::SendMessage(mhSoundWindow, WM_SOUND_SEGMENT_CHANGED, segment != mLastSegmentSeen ? 1 : 0, 0);
    }
    mLastItemSeen = item;
    mLastSegmentSeen = segment;
    SetPositionMarkers(item, segment);
    if (mSegmentMarker == 1)
        ShowLessonCompleteButton();  // the end of the title
    if (!mContinuous && !mContinuousVideo)
        UpdateLessonButtons(item, segment);
    if (mBars)
        mBars->UpdateStoryNavButtons(offset, segment, mSegmentMarker, mItemMarker, WordHasSound(item));
    if (mCurrentScreen) {
        mCurrentScreen->SetSegmentRange(offset, segment);
        mCurrentScreen->RefreshAfterRange();
    }
    if (mBars)
        mBars->SetVideoCounter(offset, segment);
    UpdateSoundItemsForWord(mSoundAvailable && WordHasSound(item), mSoundAvailable && segment >= 0);
    if (mCurrentViewId >= VIEW_READING && mCurrentViewId <= VIEW_FULL_SCREEN && !mContinuousVideo)
        SetTimer(TIMER_SHOW_VIDEO_SEGMENT, 0);
    if (mVideoShown)
        UpdateVideoButtons();
    UpdateBookmarkState(item);
}
