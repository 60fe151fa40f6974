// The learner's rules at each title open, and the interface language switch.
#include "QVData/MediaLocator.h"
#include "QVData/QVDoc.h"
#include "QVData/QVDocExceptions.h"
#include "platform/ui/MessageBox.h"
#include "QVData/TitleMediaPaths.h"
#include "foundation/AppGlobals.h"
#include "foundation/DefaultConversionList.h"
#include "foundation/ScriptConversion.h"
#include "foundation/LanguageModule.h"
#include "foundation/LanguageTable.h"
#include "foundation/ResourceLanguage.h"
#include "learner/LearnerProfile.h"
#include "learner/PrefsFile.h"
#include "platform/menu/Menu.h"
#include "platform/ole/Bstr.h"
#include "platform/shell/ShellService.h"
#include "platform/window/CmdUI.h"
#include "platform/window/Object.h"
#include "platform/window/WindowPos.h"
#include "ui/DisplayMessages.h"
#include "ui/FontManager.h"
#include "ui/UnicodeLinkStatic.h"
#include "ui/controls/ButtonMessages.h"
#include "ui/controls/GradientBoxBtn.h"
#include "ui/controls/HintWnd.h"
#include "ui/keyboard/AutomationReferenceServer.h"
#include "ui/keyboard/InputServices.h"
#include "ui/keyboard/KeyboardMessages.h"
#include "ui/keyboard/UnicodeClipboard.h"
#include "ui/story/StoryMessages.h"
#include "ui/story/StoryWindow.h"
#include "shell/ColorScheme.h"
#include "shell/FrameActivityInfo.h"
#include "shell/FrameBars.h"
#include "shell/Hints.h"
#include "shell/dialogs/HintsDlg.h"
#include "shell/LinkActions.h"
#include "shell/ScreenHelp.h"
#include "foundation/FileHelpers.h"
#include "foundation/UtfConversion.h"
#include "platform/dialog/CommonDialogs.h"
#include "platform/fs/Paths.h"
#include <filesystem>
#include "shell/TabWindow.h"
#include "shell/KestrelApp.h"
#include "shell/LessonPanels.h"
#include "shell/MainFrame.h"
#include "shell/ResourceText.h"
#include "shell/ScreenView.h"
#include "shell/resource.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <strings.h>

void CMainFrame::ApplyLearnerRules()
{
    CKestrelApp* app = App();
    if (!app)
        return;
    int multiUser = 0;
    ReadMainIniInt("Learners", "MultiUserType", multiUser);
    if (multiUser == 0 || strcasecmp(mLearnerName.c_str(), "DEFAULT") == 0) {
        mMayChangePreferences = true;
        return;
    }
    LearnerPreferences defaults;
    PrefsFile file;
    file.SetFolder(GetAppDirectory() + "CfgData\\Default\\");
    file.Read("DEFAULT", defaults);
    int mayChange = 0;
    ReadMainIniInt("Force", "Ref", mayChange);
    mMayChangePreferences = mayChange != 0;
    auto force = [](const char* key) {
        int value = 0;
        ReadMainIniInt("Force", key, value);
        return value;
    };
    LearnerPreferences& prefs = app->GetPreferences();
    if (!mMayChangePreferences) {
        prefs.mSegments = defaults.mSegments;
        prefs.mWordMeaning = defaults.mWordMeaning;
        prefs.mBaseWord = defaults.mBaseWord;
        prefs.mPhraseInfo = defaults.mPhraseInfo;
        prefs.mGrammarComments = defaults.mGrammarComments;
    }
    if (auto* grammar = dynamic_cast<GrammarPanel*>(mGrammarHelp.get()))
        grammar->SetHelpSettingsCopy(mMayChangePreferences ? 1 : 0);
    if (force("Color") == 0)
        prefs.mColorScheme = defaults.mColorScheme;
    if (force("Sound") == 0) {
        prefs.mWordSpacing = defaults.mWordSpacing;
        prefs.mSlowFactor = defaults.mSlowFactor;
        prefs.mVolume = defaults.mVolume;
        prefs.mAutoPlay = defaults.mAutoPlay;
    }
    if (force("Font") == 0) {
        prefs.mTitleFontSize = defaults.mTitleFontSize;
        LearnerPreferences::SetText(prefs.mTitleFontFacename, defaults.mTitleFontFacename);
        prefs.mReferenceFontSize = defaults.mReferenceFontSize;
        LearnerPreferences::SetText(prefs.mReferenceFontFacename, defaults.mReferenceFontFacename);
    }
    if (force("Keyboard") == 0)
        prefs.mShowKeyboard = defaults.mShowKeyboard;
}

BOOL CMainFrame::SetResourceLanguage(const std::string& name)
{
    std::string language = name;
    if (language.empty()) {
        char value[36] = {};
        ReadMainIniString("ResourceLanguage", "ResourceLanguage", value, sizeof value);
        language = value;
    }
    if (IsTargetLanguageEdition())
        language = "APL";
    // A language that does not load leaves the previous modules in use, and the frame closable.
    if (!LoadResourceLanguage(language))
        return FALSE;
    ResetPanelLabels();
    return TRUE;
}

// ---- Lesson panels and control bars ----

namespace {

// A window object of the class registered under `className`, else a plain window standing in for
// it: hidden, blank, answering nothing.
std::unique_ptr<CWnd> MakePanelObject(const char* className)
{
    CObject* made = CRuntimeClass::CreateObject(className);
    std::unique_ptr<CWnd> wnd(dynamic_cast<CWnd*>(made));
    if (!wnd) {
        delete made;
        wnd = std::make_unique<CWnd>();
    }
    return wnd;
}

void DestroyOwned(std::unique_ptr<CWnd>& wnd)
{
    if (!wnd)
        return;
    if (wnd->GetSafeHwnd())
        wnd->DestroyWindow();
    wnd.reset();
}

}  // namespace

void CMainFrame::CreateLessonPanels()
{
    CreateHintWindow();
    // The panels' style font, kept for the answers to 1369 and 1370.
    if (FontManager* fonts = GetFontManager()) {
        fonts->GetStyleFont(101, mPanelFontA);
        fonts->GetStyleFont(101, mPanelFontB);
    }
    mTranslationHelp = MakePanelObject(kTranslationHelpClass);
    mGrammarHelp = MakePanelObject(kGrammarHelpClass);
    mCheckWords = MakePanelObject(kCheckWordsClass);
    auto* translation = dynamic_cast<TranslationPanel*>(mTranslationHelp.get());
    auto* grammar = dynamic_cast<GrammarPanel*>(mGrammarHelp.get());
    auto* checkWords = dynamic_cast<CheckWordsPanel*>(mCheckWords.get());
    const bool made =
        (translation ? translation->CreatePanel(this) : CreateBlankPanel(*mTranslationHelp, 0)) &&
        (grammar ? grammar->CreatePanel(this) : CreateBlankPanel(*mGrammarHelp, 0)) &&
        (checkWords ? checkWords->CreatePanel(this, grammar) : CreateBlankPanel(*mCheckWords, WS_EX_TRANSPARENT));
    if (!made)
        throw std::runtime_error("the lesson panels could not be made");
    ResetPanelLabels();
    mCheckWords->SendMessage(WM_COMMAND, ID_CHECKWORDS_REFRESH, 0);
}

void CMainFrame::ResetPanelLabels()
{
    if (auto* translation = dynamic_cast<TranslationPanel*>(mTranslationHelp.get()))
        translation->SetLabelCaptions();
    if (auto* grammar = dynamic_cast<GrammarPanel*>(mGrammarHelp.get()))
        grammar->ResetLabel();
}

bool CMainFrame::CreateBlankPanel(CWnd& panel, DWORD exStyle)
{
    if (!panel.CreateEx(exStyle, nullptr, nullptr, WS_CHILD, CRect(500, 60, 1000, 260), m_hWnd, IDC_LESSON_PANEL))
        return false;
    panel.ShowWindow(SW_HIDE);
    return true;
}

void CMainFrame::CreateControlBars()
{
    mBars.reset();
    CObject* made = CRuntimeClass::CreateObject(FrameBars::kFrameBarsClassName);
    std::unique_ptr<FrameBars> bars(dynamic_cast<FrameBars*>(made));
    if (!bars) {
        delete made;
        return;  // no bars registered: the screens run without them
    }
    if (!bars->Create(this, GetColorScheme()))
        throw std::runtime_error("the control bars could not be made");
    mBars = std::move(bars);
}

void CMainFrame::DestroyLessonWindows()
{
    // The palettes and bars before the panels; the check-words panel before the grammar panel it
    // keeps.
    mBars.reset();
    DestroyOwned(mCheckWords);
    DestroyOwned(mGrammarHelp);
    DestroyOwned(mTranslationHelp);
}

void CMainFrame::FillActivityInfo(FrameActivityInfo& info)
{
    info.videoPath = mMediaPaths ? mMediaPaths->mVideoPath : std::string();
    info.hintsOn = mHintsOn;
    info.titleCode = mTitleEntry.mTitleCode;
    info.controlsWindow = mBars && mBars->PlainBar() ? mBars->PlainBar()->GetSafeHwnd() : HWND();
    info.grammarHelp = mGrammarHelp ? mGrammarHelp->GetSafeHwnd() : HWND();
    info.translationHelp = mTranslationHelp ? mTranslationHelp->GetSafeHwnd() : HWND();
    info.fontManager = GetFontManager();
    info.mediaOnWeb = mTitleEntry.MediaIsOnWeb;
    info.movieName.clear();
    if (mVideoAvailable && !(IsWebEdition() && mTitleEntry.MediaIsOnWeb) && mhVideoControl) {
        char name[kPathSize] = {};
        ::SendMessage(mhVideoControl, WM_VIDEO_GET_MOVIE_NAME, sizeof name, reinterpret_cast<LPARAM>(name));
        name[sizeof name - 1] = 0;
        info.movieName = name;
    }
    info.edition = GetEditionCode();
    info.webEdition = IsWebEdition();
    if (CKestrelApp* app = App())
        app->FillActivityInfo(info);
}

// ---- Frame service messages ----

LRESULT CMainFrame::OnGetProgramFolder(WPARAM wParam, LPARAM lParam)
{
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (!buffer)
        return 0;
    // The asker's room: wParam when given, else the 256 characters the askers reserve. The text is
    // cut to fit and always ended.
    const size_t room = wParam ? static_cast<size_t>(wParam) : kProgramFolderRoom;
    const std::string folder = GetAppDirectory();
    const size_t length = std::min(folder.size(), room - 1);
    std::memcpy(buffer, folder.data(), length);
    buffer[length] = 0;
    return 1;
}

LRESULT CMainFrame::OnGetPalette(WPARAM, LPARAM lParam)
{
    CPalette* palette = GetSchemePalette();
    if (lParam)
        *reinterpret_cast<CPalette**>(lParam) = palette;
    return reinterpret_cast<LRESULT>(palette);
}

LRESULT CMainFrame::OnGetPreferences(WPARAM, LPARAM lParam)
{
    CKestrelApp* app = App();
    if (!app || !lParam)
        return 0;
    *reinterpret_cast<LearnerPreferences**>(lParam) = &app->GetPreferences();
    return 1;
}

LRESULT CMainFrame::OnGetTitleDirection(WPARAM wParam, LPARAM lParam)
{
    QVDoc* document = OpenDocument();
    const int language = document ? document->GetTitleLanguage() : -1;
    const bool rightToLeft = document && GetLanguageTable().IsRightToLeft(language);
    if (wParam)
        *reinterpret_cast<uint8_t*>(wParam) = rightToLeft ? 1 : 0;
    if (lParam)
        *reinterpret_cast<int*>(lParam) = language;
    return language;
}

// The panels' style font as a 32-bit font handle, written through lParam and answered.
LRESULT CMainFrame::OnGetPanelFontA(WPARAM, LPARAM lParam) { return AnswerFont(mPanelFontA, lParam); }

LRESULT CMainFrame::OnGetPanelFontB(WPARAM, LPARAM lParam) { return AnswerFont(mPanelFontB, lParam); }

LRESULT CMainFrame::AnswerFont(CFont* font, LPARAM lParam)
{
    const int32_t handle = font ? static_cast<int32_t>(static_cast<HFONT>(*font).id) : 0;
    if (lParam)
        *reinterpret_cast<int32_t*>(lParam) = handle;
    return handle;
}

LRESULT CMainFrame::OnGetLearnerMode(WPARAM wParam, LPARAM)
{
    if (wParam)
        *reinterpret_cast<uint8_t*>(wParam) = strcasecmp(mLearnerName.c_str(), "DEFAULT") == 0 ? 1 : 0;
    int multiUser = 0;
    ReadMainIniInt("Learners", "MultiUserType", multiUser);
    return multiUser;
}

LRESULT CMainFrame::OnKeyboardSelected(WPARAM, LPARAM) { return 0; }

LRESULT CMainFrame::OnNoAction(WPARAM, LPARAM) { return 1; }

LRESULT CMainFrame::OnShowHelpTopic(WPARAM, LPARAM lParam)
{
    if (CKestrelApp* app = App())
        app->OpenHelpFile(static_cast<UINT_PTR>(lParam), HELP_CONTEXT);
    return 1;
}

// The program's help file, or the learner is told that none is there.
void CMainFrame::OnHelpIndexCommand()
{
    StopPlayback();
    CKestrelApp* app = App();
    if (!app || !app->OpenHelpFile(0, kHelpIndexCommand))
        ShowHelpMessage(IDS_NO_HELP_FILE);
}

void CMainFrame::OnHelpGettingStarted()
{
    StopPlayback();
    CKestrelApp* app = App();
    if (!app || !app->OpenHelpFile(kGettingStartedTopic, HELP_CONTEXT))
        ShowHelpMessage(IDS_NO_HELP_FILE);
}

LRESULT CMainFrame::OnLinkClicked(WPARAM wParam, LPARAM lParam)
{
    // The link's text is ours to free, whatever becomes of the link.
    BSTR text = reinterpret_cast<BSTR>(lParam);
    const std::unique_ptr<OLECHAR, decltype(&SysFreeString)> owner(text, &SysFreeString);
    const std::u16string linkText = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    return RunLinkAction(wParam, linkText);
}

int CMainFrame::GetReferenceServerState() const
{
    AutomationReferenceServer* server = GetReferenceServer();
    return server && server->IsConnected() ? server->GetState() : 0;
}

// ---- Display options of the story window and the panels ----

void CMainFrame::OnHighlightSegment()
{
    CKestrelApp* app = App();
    if (!app)
        return;
    LearnerPreferences& prefs = app->GetPreferences();
    prefs.mHighlightSegment = prefs.mHighlightSegment ? 0 : 1;
    if (mStoryWindow)
        mStoryWindow->SendMessage(WM_STORY_HIGHLIGHT_SEGMENT, prefs.mHighlightSegment, 0);
    RestoreFocus();
}

void CMainFrame::OnHighlightPhrase()
{
    CKestrelApp* app = App();
    if (!app)
        return;
    LearnerPreferences& prefs = app->GetPreferences();
    prefs.mHighlightPhrase = prefs.mHighlightPhrase ? 0 : 1;
    if (mStoryWindow)
        mStoryWindow->SendMessage(WM_STORY_HIGHLIGHT_PHRASE, prefs.mHighlightPhrase, 0);
    RestoreFocus();
}

void CMainFrame::OnUpdateHighlightSegment(CCmdUI* cmdUI)
{
    CKestrelApp* app = App();
    cmdUI->SetCheck(app && app->GetPreferences().mHighlightSegment ? 1 : 0);
}

void CMainFrame::OnUpdateHighlightPhrase(CCmdUI* cmdUI)
{
    CKestrelApp* app = App();
    cmdUI->SetCheck(app && app->GetPreferences().mHighlightPhrase ? 1 : 0);
}

void CMainFrame::OnToggleStress()
{
    CKestrelApp* app = App();
    if (!app)
        return;
    LearnerPreferences& prefs = app->GetPreferences();
    prefs.mShowStress = prefs.mShowStress ? 0 : 1;
    if (OpenDocument()) {
        if (mStoryWindow && mStoryWindow->GetSafeHwnd())
            mStoryWindow->SendMessage(WM_DISPLAY_SHOW_STRESS, prefs.mShowStress, 0);
        if (auto* translation = dynamic_cast<TranslationPanel*>(mTranslationHelp.get()))
            translation->SetShowStress(prefs.mShowStress);
        if (auto* grammar = dynamic_cast<GrammarPanel*>(mGrammarHelp.get()))
            grammar->SetShowStress(prefs.mShowStress);
        if (auto* checkWords = dynamic_cast<CheckWordsPanel*>(mCheckWords.get()))
            checkWords->SetShowStress(prefs.mShowStress);
    }
    RestoreFocus();
}

void CMainFrame::OnToggleKeyboard()
{
    CKestrelApp* app = App();
    if (!app)
        return;
    LearnerPreferences& prefs = app->GetPreferences();
    prefs.mShowKeyboard = prefs.mShowKeyboard == 1 ? 0 : 1;
    ShowKeyboard(prefs.mShowKeyboard == 1, true);
    if (mCurrentScreen)
        mCurrentScreen->OnDisplayOptionChanged(prefs.mShowKeyboard);
    RestoreFocus();
}

void CMainFrame::OnUpdateToggleKeyboard(CCmdUI* cmdUI)
{
    CKestrelApp* app = App();
    cmdUI->SetCheck(app && app->GetPreferences().mShowKeyboard == 1 ? 1 : 0);
}

void CMainFrame::OnToggleKeyboardLanguage()
{
    StopPlayback();
    ToggleKeyboardLanguage();
    RestoreFocus();
}

void CMainFrame::OnToggleHints()
{
    mHintsOn = !mHintsOn;
    if (mCurrentViewId == VIEW_GAME && mCurrentScreen)
        mCurrentScreen->OnToggleCommand();
    RestoreFocus();
}

void CMainFrame::OnUpdateToggleHints(CCmdUI* cmdUI) { cmdUI->SetCheck(mHintsOn ? 1 : 0); }

// ---- Copying words, segments and notes ----

void CMainFrame::SendToStory(UINT message)
{
    StopPlayback();
    if (mStoryWindow && mStoryWindow->GetSafeHwnd())
        mStoryWindow->SendMessage(message, 0, 0);
    RestoreFocus();
}

void CMainFrame::OnCopyWord()
{
    if (mCurrentViewId != VIEW_GAME)
        SendToStory(WM_STORY_COPY_WORD);
}

void CMainFrame::OnCopySegment()
{
    if (mCurrentViewId != VIEW_GAME)
        SendToStory(WM_STORY_COPY_SEGMENT);
}

void CMainFrame::OnAppendWord() { SendToStory(WM_STORY_APPEND_WORD); }
void CMainFrame::OnAppendSegment() { SendToStory(WM_STORY_APPEND_SEGMENT); }
void CMainFrame::OnShowMeanings() { SendToStory(WM_STORY_SHOW_MEANINGS); }

void CMainFrame::OnCopyNote()
{
    if (mCurrentViewId == VIEW_GAME)
        return;
    StopPlayback();
    if (auto* checkWords = dynamic_cast<CheckWordsPanel*>(mCheckWords.get()))
        checkWords->CopyNoteToClipboard();
    RestoreFocus();
}

void CMainFrame::OnAppendNote()
{
    StopPlayback();
    if (auto* checkWords = dynamic_cast<CheckWordsPanel*>(mCheckWords.get()))
        checkWords->AppendNoteToClipboard();
}

void CMainFrame::OnEditCopy()
{
    if (auto* checkWords = dynamic_cast<CheckWordsPanel*>(mCheckWords.get()))
        checkWords->CopySelection();
}

void CMainFrame::OnUpdateEditCopy(CCmdUI* cmdUI)
{
    auto* checkWords = dynamic_cast<CheckWordsPanel*>(mCheckWords.get());
    const bool storyShown = mStoryWindow && mStoryWindow->GetSafeHwnd() && mStoryWindow->IsWindowVisible();
    cmdUI->Enable(storyShown && checkWords && checkWords->CanCopy());
}

void CMainFrame::OnPasteToNote()
{
    if (auto* checkWords = dynamic_cast<CheckWordsPanel*>(mCheckWords.get()))
        checkWords->PasteToNote();
    RestoreFocus();
}

void CMainFrame::OnUpdatePasteToNote(CCmdUI* cmdUI) { cmdUI->Enable(ClipboardHasText()); }

// ---- Small lesson commands ----

void CMainFrame::OnLessonComplete()
{
    if (mLessonButton && !mLessonButtonReady)
        return;
    if (mLessonButton)
        mLessonButton->ShowWindow(SW_HIDE);
    StopPlayback();
    // "Done" = "2" in the title's own section of the main INI file.
    WriteMainIniString(TitleSectionName().c_str(), "Done", "2");
    GiveUpTitle();
}

void CMainFrame::OnRelocateMedia()
{
    StopPlayback();
    LocateTitleMedia(0);
    if (mhVideoControl)
        ::SendMessage(mhVideoControl, WM_VIDEO_SET_AUX_WINDOW, 0, static_cast<LPARAM>(mWeb->GetClientHandle().id));
    if (mMediaLocator)
        mMediaLocator->SetWebClient(mWeb->GetClient());
    if (mStoryWindow && mStoryWindow->GetSafeHwnd())
        mStoryWindow->PostMessage(WM_STORY_GO_TO_WORD, static_cast<WPARAM>(mSound->CurrentItem()), 0);
    RestoreFocus();
}

void CMainFrame::OnScreenCommand1264()
{
    if (mCurrentScreen)
        mCurrentScreen->GetScreenWindow()->SendMessage(WM_COMMAND, ID_SCREEN_COMMAND_1264, 0);
}

// ---- The hint popup ----

CRect CMainFrame::PlaceTip(const CRect& owner, const CRect& frame, CSize text)
{
    const int width = text.cx + 8;
    const int height = text.cy + 2;
    int x = owner.left + owner.Width() / 2;
    if (x > frame.right - width - 10)
        x = frame.right - width - 10;
    int y = owner.bottom + 2;
    if (y + height > frame.bottom - 10)
        y = owner.top - height - 4;
    return CRect(x, y, x + width, y + height);
}

void CMainFrame::CreateHintWindow()
{
    CFont* font = nullptr;
    if (FontManager* fonts = GetFontManager())
        fonts->GetStyleFont(108, font);
    mHintWnd = std::make_unique<CHintWnd>(this, font, font);
    mHintWnd->SetTopMargin(GetResourceLayoutInfo().Int(ResourceLayoutInfo::kHintWindowValue));
}

void CMainFrame::TakeHintOwner(HWND owner)
{
    if (owner != mHintOwner) {
        mHintHiddenByCommand = false;
        if (mHintOwner && IsWindow(mHintOwner))
            ::SendMessage(mHintOwner, WM_HINT_OWNER_LOST, 0, 0);
        if (mHintWnd && mHintWnd->GetSafeHwnd())
            mHintWnd->ShowWindow(SW_HIDE);
        mHintShown = false;
    }
    mHintOwner = owner;
    mHintEnabled = true;
}

LRESULT CMainFrame::OnHintOwner(WPARAM, LPARAM lParam)
{
    TakeHintOwner(HWND{static_cast<uint32_t>(lParam)});
    return 1;
}

LRESULT CMainFrame::OnShowTip(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(wParam);
    if (!mHintWnd || !mHintOwner || !IsWindow(mHintOwner) || !mHintEnabled || !mHintsOn)
        return 1;
    if ((id == 0 && lParam == 0) || mSound->IsVideoPlaying() || mSound->IsSoundBusy())
        return 1;
    const std::string text = id > 0 ? ResourceText(static_cast<UINT>(id)) : reinterpret_cast<const char*>(lParam);
    if (text.empty())
        return 1;
    const CSize size = mHintWnd->MeasureText(text, GetResourceLanguageId());
    CRect owner;
    ::GetWindowRect(mHintOwner, &owner);
    CRect frame;
    GetWindowRect(&frame);
    const CRect place = PlaceTip(owner, frame, size);
    mHintWnd->SetWindowPos(&CWnd::wndTopMost, place.left, place.top, place.Width(), place.Height(),
                           SWP_NOACTIVATE | SWP_SHOWWINDOW);
    mHintWnd->Invalidate();
    mHintShown = true;
    return 1;
}

void CMainFrame::OnHideTip()
{
    if (mHintWnd && mHintWnd->GetSafeHwnd())
        mHintWnd->ShowWindow(SW_HIDE);
    mHintHiddenByCommand = true;
    mHintShown = false;
}

void CMainFrame::CloseHint()
{
    mHintHiddenByCommand = false;
    if (mHintWnd && mHintWnd->GetSafeHwnd())
        mHintWnd->ShowWindow(SW_HIDE);
    mHintShown = false;
    mHintEnabled = false;
    if (mHintOwner && IsWindow(mHintOwner))
        ::SendMessage(mHintOwner, WM_HINT_CLOSED, 0, 0);
    mHintOwner = HWND();
}

void CMainFrame::OnCloseHintCommand() { CloseHint(); }

LRESULT CMainFrame::OnCloseHintMessage(WPARAM, LPARAM)
{
    CloseHint();
    return 1;
}

// ---- The context menu ----

std::string LoadTipText(UINT id) { return TipTextOf(ResourceText(id)); }

std::string TipTextOf(const std::string& text)
{
    const size_t lineBreak = text.find_last_of('\n');
    if (lineBreak == std::string::npos || lineBreak == 0)
        return std::string();
    return text.substr(lineBreak + 1);
}

void CMainFrame::BuildContextMenu(CMenu& menu)
{
    menu.CreatePopupMenu();
    auto* grammar = dynamic_cast<GrammarPanel*>(mGrammarHelp.get());
    if (grammar) {
        grammar->AppendTopicsToMenu(&menu, OpenDocument());
        if (menu.GetMenuItemCount() > 0)
            menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    }
    const bool reference = GetReferenceServerState() != 0;
    if (reference) {
        menu.AppendMenu(MF_STRING, ID_KEYBOARD_REFERENCE_A, LoadTipText(ID_KEYBOARD_REFERENCE_A).c_str());
        menu.AppendMenu(MF_STRING, ID_KEYBOARD_REFERENCE_B, LoadTipText(ID_KEYBOARD_REFERENCE_B).c_str());
    }
    QVDoc* document = OpenDocument();
    if (document && document->GetTitleLanguage() == kArabicLanguage) {
        menu.AppendMenu(MF_STRING, ID_SHOW_MEANINGS, ResourceText(IDS_SHOW_MEANINGS).c_str());
        menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    } else if (reference) {
        menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    }
    const UINT grammarState = grammar && grammar->GetTopicCount() > 0 ? MF_STRING : MF_STRING | MF_GRAYED;
    menu.AppendMenu(grammarState, ID_FIND_GRAMMAR, LoadTipText(ID_FIND_GRAMMAR).c_str());
    menu.AppendMenu(MF_STRING, ID_FIND_TEXT, LoadTipText(IDS_FIND_TEXT_TIP).c_str());
    menu.AppendMenu(MF_STRING, ID_FIND_WORD_FORM, LoadTipText(IDS_FIND_FORM_TIP).c_str());
    menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    for (UINT id : {ID_COPY_WORD, ID_COPY_SEGMENT, ID_COPY_NOTE})
        menu.AppendMenu(MF_STRING, id, LoadTipText(id).c_str());
}

void CMainFrame::ShowContextMenu(CPoint point)
{
    StopPlayback();
    mContextMenu = std::make_unique<CMenu>();
    BuildContextMenu(*mContextMenu);
    mContextMenu->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

LRESULT CMainFrame::OnContextMenuMessage(WPARAM, LPARAM lParam)
{
    const auto* point = reinterpret_cast<const POINT*>(lParam);
    if (point)
        ShowContextMenu(CPoint(point->x, point->y));
    return 1;
}

// ---- Searches ----

void CMainFrame::SetSearch(int mode, const UnicodeString& text, const std::vector<int32_t>& categories)
{
    mSearchDone = true;
    EnableItem35055(true);
    mSearchMode = mode;
    if (mode == 0)
        mSearchText = text;
    if (mode == 1)
        mFormText = text;
    if (mode == 2)
        mSearchCategories = categories;
}

void CMainFrame::ShowSearchResult(int item, UINT notFoundText)
{
    if (item < 0)
        MessageBox(m_hWnd, ResourceText(notFoundText).c_str(), "", MB_OK);
    else
        mSound->SetCurrentWord(item);
    RestoreFocus();
}

void CMainFrame::RepeatSearch(bool forward)
{
    QVDoc* document = OpenDocument();
    if (!mSearchDone || !document)
        return;  // only after a search of this title
    StopPlayback();
    int found = -1;
    UINT notFound = IDS_TEXT_NOT_FOUND;
    try {
        switch (mSearchMode) {
        case 2:
            notFound = IDS_NO_WORD_WITH_CATEGORIES;
            found = forward ? document->FindNextWordWithCategories(mSearchCategories)
                            : document->FindPreviousWordWithCategories(mSearchCategories);
            break;
        case 1:
            if (!mFormText.IsEmpty())
                found = forward ? document->FindNextWordForm(mFormText, true)
                                : document->FindPreviousWordForm(mFormText, true);
            break;
        default:
            if (!mSearchText.IsEmpty())
                found = forward ? document->FindNextWordText(mSearchText) : document->FindPreviousWordText(mSearchText);
            break;
        }
    } catch (const qvdoc_error&) {
        found = -1;
    }
    ShowSearchResult(found, notFound);
}

void CMainFrame::OnFindAgain() { RepeatSearch(true); }

void CMainFrame::OnFindPrevious() { RepeatSearch(false); }

// ---- What the lesson panels ask of the frame ----

bool CMainFrame::MayChangeHelpSettings() { return mMayChangePreferences; }

bool CMainFrame::HasGrammarHelpFile() { return mToolsFound[1] != 0; }

uint8_t* CMainFrame::GetFoldFlags() { return mFoldFlags.data(); }

QVDoc* CMainFrame::GetTitleDocument() { return OpenDocument(); }

LearnerProfile* CMainFrame::GetLearnerProfile()
{
    CKestrelApp* app = App();
    return app ? app->GetLearnerProfile() : nullptr;
}

LearnerPreferences* CMainFrame::GetLearnerPreferences()
{
    CKestrelApp* app = App();
    return app ? &app->GetPreferences() : nullptr;
}

// The panels' list positions gray the lists' previous and next menu items.
void CMainFrame::EnableCheckwordNavigation(bool atFirst, bool atLast)
{
    mCheckwordNavigation = {atFirst, atLast};
    EnableItem0(atFirst, atLast);
}

void CMainFrame::EnableNoteNavigation(bool atFirst, bool atLast)
{
    mNoteNavigation = {atFirst, atLast};
    EnableItem2(atFirst, atLast);
}

// ---- Hint of the day ----

bool CMainFrame::ShouldShowHint() const
{
    if (mHintOfTheDayShown)
        return false;
    int show = 1;
    ReadMainIniInt("Hints", "ShowHint", show);
    return show != 0;
}

void CMainFrame::ShowHintOfTheDay()
{
    if (mHints && IsSameLanguageTitle() != mHintsSameLanguage)
        CloseHints();
    if (!mHints) {
        mHintsSameLanguage = IsSameLanguageTitle();
        int show = 1;
        int next = 1;
        ReadMainIniInt("Hints", "ShowHint", show);
        ReadMainIniInt("Hints", "NextHint", next);
        std::string path;
        GetHintListPath(path);
        const ScriptConversion* conversion = FindConversionByLanguage(GetResourceLanguageId());
        const uint32_t mask = conversion ? conversion->GetScriptFlag() : 0;
        auto hints = std::make_unique<Hints>();
        bool unreadable = false;
        // A list that fails counts as this run's hint too: its message is said once.
        mHintOfTheDayShown = true;
        if (!hints->Init(next, 2, 0, 0) || !hints->Open(path, &unreadable)) {
            if (unreadable)
                ShowFrameMessage(IDS_HINTS_UNREADABLE);
            return;
        }
        if (!hints->ShowDialog(this, show, mask))
            return;
        mHints = std::move(hints);
    }
    mHintOfTheDayShown = true;
}

void CMainFrame::CloseHints() { mHints.reset(); }

void CMainFrame::WriteHintState()
{
    if (!mHints)
        return;
    int next = 0;
    int show = 1;
    mHints->GetState(next, show);
    WriteMainIniInt("Hints", "ShowHint", show);
    WriteMainIniInt("Hints", "NextHint", next);
}

void CMainFrame::SaveHintState()
{
    WriteHintState();
    if (mTabBar && mTabBar->GetSafeHwnd())
        mTabBar->Invalidate();
    CloseHints();
}

void CMainFrame::PumpHintsDialog()
{
    if (mHints && mHints->GetDialog() && mHints->GetDialog()->GetSafeHwnd())
        mHints->GetDialog()->SendMessage(WM_HINTS_PUMP, 0, 0);
}

LRESULT CMainFrame::OnHintsClosed(WPARAM, LPARAM)
{
    SaveHintState();
    return 1;
}

LRESULT CMainFrame::OnHintsPump(WPARAM, LPARAM)
{
    PumpHintsDialog();
    return 1;
}

void CMainFrame::OnShowHintCommand() { ShowHintOfTheDay(); }

void CMainFrame::OnUpdateShowHintCommand(CCmdUI* cmdUI)
{
    cmdUI->Enable(!(mHints && mHints->GetDialog()) ? TRUE : FALSE);
}

// ---- Links, web links, external programs and help files ----

namespace {

std::string ToUtf8(const std::u16string& text)
{
    std::vector<unsigned char> bytes(text.size() * 4 + 1);
    int32_t written = 0;
    ConvertUtf16ToUtf8(text.data(), text.data() + text.size(), bytes.data(), bytes.data() + bytes.size() - 1, written);
    return std::string(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(written));
}

}  // namespace

int CMainFrame::RunLinkAction(WPARAM kind, const std::u16string& text)
{
    switch (kind) {
    case 0: {
        int segment = 0;
        int word = 0;
        const int item = ParseItemLink(text, segment, word);
        mSound->SetCurrentWord(item);
        RestoreFocus();
        return item;
    }
    case 1: {
        // Only a grammar topic's command, and only while a title is open.
        const UINT command = LinkTopicCommand(text);
        if (command != 0 && App() && App()->IsTitleOpen())
            PostMessage(WM_COMMAND, command, 0);
        return 1;
    }
    case 3: return LinkToExercise(0, text);
    case 4: return LinkToExercise(9951, text);
    case 5: return LinkToExercise(9953, text);
    case 6: return LinkToExercise(9952, text);
    case 7: return LinkToExercise(9954, text);
    case 8: return LinkToActivity("", text);
    case 9: return LinkToActivity("CCross", text);
    case 10: return LinkToActivity("CVocab", text);
    case 11: return LinkToActivity("CPnP", text);
    case 12: return LinkToActivity("CUnscr", text);
    case 13: return LinkToActivity("CVUnsc", text);
    case 14: return LinkToConversation(nullptr);
    case 15: return LinkToConversation(&text);
    case 16: return LinkToNamedCommand(text);
    case 17: return LinkToDocument(text);
    default: return 0;
    }
}

int CMainFrame::ParseItemLink(const std::u16string& text, int& segment, int& word)
{
    const ItemLinkParts parts = SplitItemLink(LinkNumber(text));
    segment = parts.segment;
    word = parts.word;
    QVDoc* document = OpenDocument();
    if (!document)
        return 0;
    try {
        return document->GetWordFromSegmentAndOffset(segment - 1, word - 1);
    } catch (const qvdoc_error& error) {
        ::MessageBox(m_hWnd, error.what(), GetAppTitle().c_str(), MB_OK);
    }
    int32_t current = 0;
    int32_t firstValid = 0;
    document->CheckCurrentItem(current, firstValid);
    return firstValid;
}

void CMainFrame::ParseItemRange(const std::u16string& text, int& first, int& last)
{
    first = 0;
    last = 0;
    QVDoc* document = OpenDocument();
    if (!document)
        return;
    last = document->GetLastSegment();
    if (!text.empty()) {
        int segment = 0;
        int word = 0;
        const int item = ParseItemLink(text, segment, word);
        int32_t start = 0;
        int32_t next = 0;
        try {
            document->GetSectionBounds(document->GetSegmentOfWord(item), start, next);
            first = start;
            last = next;
        } catch (const qvdoc_error&) {
            // The whole title.
        }
    }
    ++first;
    ++last;
}

int CMainFrame::LinkToExercise(int exerciseCode, const std::u16string& text)
{
    int first = 0;
    int last = 0;
    ParseItemRange(text, first, last);
    if (ScreenView* exercises = GetScreen(VIEW_EXERCISES)) {
        exercises->SetExerciseKind(exerciseCode == 0 ? 0 : exerciseCode - 9950);
        exercises->SetLinkStartRequest(exerciseCode, first, last);
    }
    SendMessage(WM_COMMAND, ID_VIEW_EXERCISES, 0);
    return 1;
}

int CMainFrame::LinkToActivity(const char* activity, const std::u16string& text)
{
    int first = 0;
    int last = 0;
    ParseItemRange(text, first, last);
    if (ScreenView* game = GetScreen(VIEW_GAME))
        game->SetLinkRequest(activity, first, last);
    SwitchView(VIEW_GAME);
    return 1;
}

int CMainFrame::LinkToConversation(const std::u16string* dialogName)
{
    if (ScreenView* conversation = GetScreen(VIEW_CONVERSATION))
        conversation->SetRequestedDialog(dialogName);
    SendMessage(WM_COMMAND, ID_VIEW_CONVERSATION, 0);
    return 1;
}

int CMainFrame::LinkToNamedCommand(const std::u16string& text)
{
    const auto found = mProgramLinks.find(LinkCommandKey(text));
    if (found == mProgramLinks.end())
        return 1;
    PostMessage(WM_COMMAND, static_cast<WPARAM>(found->second), 0);
    return 1;
}

int CMainFrame::LinkToDocument(const std::u16string& text)
{
    if (text.empty()) {
        ShowFrameMessage(IDS_NO_LINK_DOCUMENT);
        return 1;
    }
    OpenExternal(ToUtf8(text));
    return 1;
}

std::string CMainFrame::TitleFolder() const
{
    QVDoc* document = OpenDocument();
    const std::string path = document ? document->GetTitlePath() : mTitlePath;
    if (path.empty())
        return std::string();
    return std::filesystem::path(platform::ResolvePath(path)).parent_path().string();
}

bool CMainFrame::OpenExternal(const std::string& text)
{
    std::string target;
    switch (ClassifyExternal(text, TitleFolder(), target)) {
    case ExternalTarget::Address: return platform::GetShellService().OpenAddress(target);
    case ExternalTarget::Document: return platform::GetShellService().OpenDocument(target);
    case ExternalTarget::Refused: break;
    }
    return false;
}

bool CMainFrame::StartProgram(const std::string& path, const std::vector<std::string>& arguments)
{
    if (path.empty())
        return false;
    const std::string folder = GetAppDirectory();
    const bool absolute = path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':');
    const std::string executable = platform::ResolvePath(ExecutableOf(absolute ? path : folder + path));
    if (executable.empty() || !platform::StartProgram(executable, arguments, platform::ResolvePath(folder)))
        return false;
    OnSize(SIZE_MINIMIZED, 0, 0);
    return true;
}

void CMainFrame::ImportUniqueWordList(const std::string& listName)
{
    const std::string folder = GetAppDirectory();
    // The list's name becomes a file name in the program folder.
    if (listName.empty() || listName.find_first_of("/\\:") != std::string::npos)
        return;
    if (!FileExists(folder + listName + " unique list.DOD"))
        return;
    if (!WriteImportList(folder, listName))
        return;
    StartProgram("DOD.exe", {"tempImport.list"});
    std::string prefsPath;
    LearnerProfile::WriteDefaultPrefsValue(prefsPath, listName.c_str(), "CheckwordsList", "Master Vocabulary");
}

void CMainFrame::OnWebLink(UINT id)
{
    CKestrelApp* app = App();
    const bool titleOpen = app && app->IsTitleOpen() && app->GetDocument();
    const std::string titleCode = titleOpen ? GetLanguageTable().GetCode(app->GetDocument()->GetTitleLanguage()) : "";
    const std::string section = WebLinkSection(titleOpen, titleCode, InterfaceLanguageCode());
    const size_t index = id - 1700;
    const std::string key = index < GetReferenceCodes().size() ? GetReferenceCodes()[index] : std::string();
    const std::string value =
        key.empty() ? std::string() : ReadWebLink(GetAppDirectory() + "KESZ3Reslinks.ini", section, key);
    if (value.empty()) {
        const std::string message = ResourceText(IDS_NO_CATALOG_ADDRESS) + "\n" + value;
        ::MessageBox(m_hWnd, message.c_str(), GetAppTitle().c_str(), MB_OK);
        return;
    }
    if (!OpenExternal(value))
        ShowFrameMessage(IDS_WEB_ADDRESS_FAILED);
}

void CMainFrame::OnReferenceProgram()
{
    std::string name;
    std::string path;
    if (GetReferenceProgramName(name) && FindReferenceProgram(name, path))
        StartProgram(path);
}

void CMainFrame::OnOptionalProgram()
{
    std::string name;
    std::string path;
    if (GetOptionalProgramName(name) && FindReferenceProgram(name, path))
        StartProgram(path);
}

void CMainFrame::OnScreenHelp()
{
    CObject* made = CRuntimeClass::CreateObject(kScreenHelpPresenterClass);
    std::unique_ptr<ScreenHelpPresenter> presenter(dynamic_cast<ScreenHelpPresenter*>(made));
    if (!presenter) {
        delete made;
        return;
    }
    for (const ScreenHelpTopic& topic : ScreenHelpTopics())
        presenter->ShowTopic(this, GetAppDirectory(), GetSchemePalette(), topic);
}

void CMainFrame::FindHelpFiles()
{
    StopPlayback();
    QVDoc* document = OpenDocument();
    const int language = document ? document->GetTitleLanguage() : mTitleEntry.TitleLanguage;
    const LanguageTable& table = GetLanguageTable();
    std::string first = table.GetGproHelpPath(language, GetAppDirectory());
    if (!first.empty() && !FileExists(first))
        first = table.GetGproHelpPath(language, "C:\\program files\\qvi\\");
    const std::string second = table.GetGrammarHelpPath(language, GetAppDirectory());
    const int firstYear = first.empty() ? 0 : GetFileModifiedYear(first);
    const int secondYear = second.empty() ? 0 : GetFileModifiedYear(second);
    mHelpFiles = ChooseHelpFiles(first, firstYear, second, secondYear);
    mToolsFound[2] = mHelpFiles.firstFound ? 1 : 0;
    mToolsFound[1] = mHelpFiles.secondFound ? 1 : 0;
}

void CMainFrame::ShowHelpMessage(UINT stringId)
{
    ::MessageBox(m_hWnd, ResourceText(stringId).c_str(), GetAppTitle().c_str(), MB_OK);
}

void CMainFrame::OnContextHelp(UINT id)
{
    StopPlayback();
    const std::string file = ContextHelpFile(mHelpFiles, id);
    // The old help engine's files are not available: their topics take the same path as no file.
    if (file.empty() || !::WinHelp(m_hWnd, file.c_str(), HELP_CONTEXT, id + kContextHelpOffset))
        ShowHelpMessage(IDS_NO_HELP_FILE);
    RestoreFocus();
}

void CMainFrame::OnHelpContents()
{
    if (!mHelpFiles.firstFound && !mHelpFiles.secondFound)
        return;
    StopPlayback();
    if (!::WinHelp(m_hWnd, mHelpFiles.first.c_str(), kHelpIndexCommand, 0))
        ShowHelpMessage(IDS_NO_HELP_FILE);
}

void CMainFrame::OnLanguageHelpContents()
{
    StopPlayback();
    if (!::WinHelp(m_hWnd, mHelpFiles.second.c_str(), kHelpIndexCommand, 0))
        ShowHelpMessage(IDS_NO_HELP_FILE);
}

void CMainFrame::OnAlphabetProgram()
{
    StopPlayback();
    if (mAlphabetPath.empty()) {
        try {
            CheckAlphabetProgram();
        } catch (const qvdoc_error&) {
            return;
        }
    }
    // Other programs' windows are never found here: the program is started each time.
    StartProgram(mAlphabetPath);
}

void CMainFrame::OnWordFormsReference() { ShowInReferenceProgram("c"); }

void CMainFrame::OnWordPairReference() { ShowInReferenceProgram("t"); }

bool CMainFrame::ChooseExportFile(const std::string& partOne, const std::string& partTwo, std::string& path)
{
    path.clear();
    StopPlayback();
    CKestrelApp* app = App();
    if (!app || !app->IsTitleOpen())
        return false;
    RefreshTitleEntry();
    const UnicodeString& name = mTitleEntry.mSecondName;
    std::string name8 = ToUtf8(std::u16string(name.GetData(), name.GetLength()));
    if (name8.size() > 512)
        name8.resize(512);
    const std::string proposed = GetAppDirectory() + ExportFileName(name8, partOne, partTwo);
    CFileDialog dialog(FALSE, "txt", proposed.c_str(), 0x200802, "Text Files (*.txt)|*.txt||", this);
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}
