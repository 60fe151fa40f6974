// The screen base: creation, the shared references and state, keys, mouse moves, forwarding to
// the frame and help. Drawing and placement are in KestrelViewLayout.cpp.
#include "screens/KestrelView.h"

#include "messages/ExerciseMessages.h"
#include "foundation/AppGlobals.h"
#include "foundation/WORDLIST.h"
#include "QVData/QVDoc.h"
#include "shell/LearnerService.h"
#include "messages/ListMessages.h"
#include "platform/ObjectIds.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Paths.h"
#include "platform/shell/ShellService.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Input.h"
#include "platform/window/WindowPos.h"
#include "screens/ActivityBtnWnd.h"
#include "screens/CheckwordConfirmDlg.h"
#include "screens/IntroPopupDlg.h"
#include "screens/ScreenMessages.h"
#include "screens/BookmarkCtl.h"
#include "screens/StoryCtl.h"
#include "screens/TitleBaseView.h"
#include "screens/VideoCtl.h"
#include "shell/FrameActivityInfo.h"
#include "shell/FrameBars.h"
#include "shell/SharedWindows.h"
#include "shell/TitleSession.h"
#include "shell/FrameServices.h"
#include "shell/resource.h"
#include "messages/SoundMessages.h"
#include "messages/GraphMessages.h"
#include "ui/CQVWnd.h"
#include "ui/ListBoxExtractTools.h"
#include "platform/Geometry.h"
#include "ui/bitmap/Image.h"
#include "ui/drawing/GdiHelpers.h"
#include "ui/controls/ButtonMessages.h"
#include "ui/UnicodeListBox.h"
#include "ui/story/StoryMessages.h"
#include "ui/story/StoryWindow.h"

#include <algorithm>
#include <cstring>

namespace {

// Base behaviour for the program's screens, built around one static record that holds the frame,
// the windows borrowed from it, the start-up logo and the fold flags. The first screen created
// makes the start-up items, and later ones only pick up the fold flags, so ReleaseStartupItems has
// to run before the next screen is created. Handlers that need the frame find it through Frame()
// and pass keys, hints and list requests on as calls or messages; without a frame they do nothing
// or answer a fixed value. The check-word and introduction popups read a show-again flag before a
// modal dialog and write it back after OK.
constexpr UINT kWmMoving = 0x0216;
constexpr COLORREF kPlainTop = CKestrelView::kPlainGradientTop;
constexpr COLORREF kPlainBottom = CKestrelView::kPlainGradientBottom;

// What all screens share: one set for the run.
struct ScreenShared {
    FrameSharedWindows windows;
    // Weak, so the record itself never keeps the flags alive; only the screens and panels that
    // hold them do.
    std::weak_ptr<CKestrelView::FoldFlags> foldFlags;
    // Stays true until ReleaseStartupItems: a further screen created before that would build the
    // start-up items again.
    bool firstScreen = true;
    std::unique_ptr<ActivityBtnWnd> logo;  // the plain screen's start-up logo
    bool recordingLayout = false;
    // Stays 0 by 0 until the first SetCurrentClientRect; a logo placed before then is centred on
    // the origin.
    RECT clientRect{0, 0, 0, 0};
};

ScreenShared& Shared()
{
    // Constructed on first use, so the order in which static objects are initialised does not
    // matter.
    static ScreenShared shared;
    return shared;
}

// One of the frame's bars as the screens' bar class; null without bars or a bar of that class.
template <class Bar>
Bar* SharedBar(CWnd* (FrameBars::*which)())
{
    // The member pointer chooses which bar to ask for. dynamic_cast passes a null pointer through
    // as null, so a missing bar needs no test of its own.
    FrameBars* bars = Shared().windows.bars;
    return bars ? dynamic_cast<Bar*>((bars->*which)()) : nullptr;
}

}  // namespace

// The document template creates the plain screen through this runtime class, which is why a
// constructor without arguments has to exist.
IMPLEMENT_DYNCREATE(CKestrelView, CView)

BEGIN_MESSAGE_MAP(CKestrelView, CView)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_MOUSEMOVE()
ON_WM_GETMINMAXINFO()
ON_WM_TIMER()
ON_MESSAGE(kWmMoving, OnMoving)
ON_MESSAGE(WM_GOTO_ITEM, OnGotoItem)
ON_MESSAGE(WM_PLAY_SEGMENTS, OnPlaySegments)
ON_MESSAGE(WM_VIDEO_MEDIA_MISSING, OnVideoMediaMissing)
ON_MESSAGE(WM_TIP_BUTTON_ENTERED, OnTipButtonEntered)
ON_COMMAND(ID_CLOSE_HINT_POPUP, OnCloseHintCommand)
ON_COMMAND(ID_HIDE_TIP, OnCloseHintCommand)
ON_COMMAND(ID_CLOSE_HINT_B, OnCloseHintCommand)
ON_COMMAND(ID_CONTROL_CLICKED, OnCloseHintCommand)
ON_MESSAGE(WM_EDIT_CONTROL_KEY_STATE, OnAnswerOne)
ON_MESSAGE(WM_CONTROL_KEY_STATE, OnAnswerOne)
ON_MESSAGE(WM_STORY_CONTROL_KEY, OnAnswerOne)
ON_MESSAGE(WM_SCREEN_IGNORED_6500, OnAnswerOne)
ON_MESSAGE(WM_SCREEN_IGNORED_6501, OnAnswerOne)
ON_MESSAGE(WM_SCREEN_IGNORED_6502, OnAnswerOne)
ON_MESSAGE(WM_SCREEN_IGNORED_6503, OnAnswerOne)
ON_MESSAGE(WM_SCREEN_IGNORED_6504, OnAnswerOne)
ON_MESSAGE(WM_SCREEN_IGNORED_6505, OnAnswerOne)
ON_MESSAGE(WM_SCREEN_IGNORED_6508, OnAnswerOne)
ON_MESSAGE(WM_SCREEN_IGNORED_6509, OnAnswerOne)
ON_MESSAGE(WM_SCREEN_IGNORED_6510, OnAnswerOne)
ON_MESSAGE(WM_SCREEN_IGNORED_6511, OnAnswerOne)
ON_MESSAGE(WM_SCREEN_IGNORED_6512, OnAnswerOne)
ON_MESSAGE(WM_ACTIVITY_NEXT_CHECKWORD, OnAnswerZero)  // the frame's to answer
ON_MESSAGE(WM_IS_CHECKWORD, OnIsCheckword)
ON_MESSAGE(WM_CHECKWORD_POPUP, OnCheckwordPopup)
ON_MESSAGE(WM_NEXT_CHECKWORD, OnNextCheckword)
ON_MESSAGE(WM_NEXT_NOTE, OnNextNote)
ON_COMMAND(ID_HELP_INDEX, OnHelpCommand)
ON_MESSAGE(WM_SHOW_HELP, OnShowHelpMessage)
ON_MESSAGE(WM_SHOW_WARNING, OnShowWarningMessage)
ON_COMMAND(ID_START_VIDEO_TIMER, OnStartVideoTimer)
ON_COMMAND_RANGE(ID_PRINT_TEXT, ID_PRINT_NOTES, OnPrintCommand)
END_MESSAGE_MAP()

CKestrelView::CKestrelView() { m_bAutoDelete = true; }

// Only a screen that still holds a logo palette drops the shared logo; the other screens leave it
// alone. This has to happen in the body, because the members, the palette among them, are
// destroyed after it.
CKestrelView::~CKestrelView()
{
    EndPrinting();
    // The plain screen's logo takes its palette: it goes before the palette does.
    if (mLogoPalette)
        Shared().logo.reset();
}

// ---- Creation ----

BOOL CKestrelView::PreCreateWindow(CREATESTRUCT& cs)
{
    // The name may be null, and a std::string must not be built from a null pointer.
    mViewName = cs.lpszName ? cs.lpszName : "";
    // Keeps the screen's own background painting from drawing over its child windows.
    cs.style |= WS_CLIPCHILDREN;
    return CView::PreCreateWindow(cs);
}

int CKestrelView::OnCreate(LPCREATESTRUCT cs)
{
    const int result = CView::OnCreate(cs);
    // A screen made by the frame takes the frame's windows as they are now.
    if (auto* frame = dynamic_cast<FrameServices*>(GetParent()))
        SetSharedWindows(frame);
    // Later screens share the flags that the first one made; the pointer is null when no holder is
    // left by then.
    if (Shared().firstScreen)
        CreateStartupItems();
    else
        mFoldFlags = Shared().foldFlags.lock();
    return result;
}

void CKestrelView::CreateStartupItems()
{
    mFoldFlags = std::make_shared<FoldFlags>();
    mFoldFlags->fill(0);
    // The record gets a weak reference, so this screen's own pointer keeps the flags alive until
    // others take hold of them.
    Shared().foldFlags = mFoldFlags;
    // Made before the picture and the logo, since both are given a pointer to it.
    mLogoPalette = std::make_unique<CPalette>();
    // Without the picture the colour scheme refuses the start with its own message, the one the
    // learner sees: the picture's missing file tells nothing here.
    const std::string palettePicture = GetAppDirectory() + "KestrelBitmaps\\MissingBitmap.bmp";
    if (platform::FileExists(platform::ResolvePath(palettePicture)))
        mLogoPicture = std::make_unique<Image>(palettePicture, mLogoPalette.get());
    ActivityButtonSet set;
    set.palette = mLogoPalette.get();
    const std::string logo = "KestrelBitmaps\\NewKSLogo.bmp";
    set.buttons.push_back(ActivityButtonPictures{GetAppDirectory(), logo, logo, logo, logo, "", ""});
    Shared().logo = std::make_unique<ActivityBtnWnd>(this, set);
    Shared().logo->SetButtons(1, 0, nullptr, nullptr);
}

ActivityBtnWnd* CKestrelView::GetLogoWindow() { return Shared().logo.get(); }

// Centres the logo across the client and at three eighths of its height. With an 800 by 600 client
// and a 200 by 100 picture the centre is (400, 225) and the logo covers 300, 175 to 500, 275.
void CKestrelView::PlaceLogo()
{
    ActivityBtnWnd* logo = GetLogoWindow();
    // The logo object can exist without a window, so both are tested.
    if (!logo || !logo->GetSafeHwnd())
        return;
    // Without a picture the size is 0 by 0 and the logo is placed with no area.
    const Image* picture = logo->GetPicture(0, ActivityBtnWnd::kNormal);
    const int width = picture ? picture->GetWidth() : 0;
    const int height = picture ? picture->GetHeight() : 0;
    const RECT client = GetCurrentClientRect();
    // The starting corner 5, 35 does not affect the result: the offset below is measured from this
    // rectangle's own centre.
    RECT place{5, 35, 5 + width, 35 + height};
    const int centreX = (client.right - client.left) / 2;
    // Half the height, then three quarters of that, truncated at each step: 600 gives 300, then
    // 225.
    const int centreY = (client.bottom - client.top) / 2 * 3 / 4;
    OffsetRect(&place, centreX - (place.left + width / 2), centreY - (place.top + height / 2));
    logo->MoveWindow(place, TRUE);
    logo->ShowWindow(SW_SHOW);
}

bool CKestrelView::DrawLogoBackground(const RECT& client)
{
    ActivityBtnWnd* logo = GetLogoWindow();
    if (!logo || !logo->GetSafeHwnd())
        return false;
    RECT place;
    // The window rectangle comes in screen coordinates and has to be converted, because the
    // gradient is computed in this view's client coordinates.
    logo->GetWindowRect(&place);
    ScreenToClient(&place);
    const COLORREF top = InterpolateColorInRect(client, POINT{place.left, place.top}, kPlainTop, kPlainBottom, true);
    const COLORREF bottom =
        InterpolateColorInRect(client, POINT{place.left, place.bottom}, kPlainTop, kPlainBottom, true);
    logo->SetBackgroundColors(top, bottom);
    // FALSE requests a repaint without erasing the old background first.
    logo->Invalidate(FALSE);
    return true;
}

// Frees the logo window, then its object, then the palette it draws with, in that order. The
// palette and the picture are members of the screen that made them, so a call on another screen
// would free only the logo. The fold flags are kept, since later screens can only lock what
// somebody still holds. A second call finds nothing left to free.
void CKestrelView::ReleaseStartupItems()
{
    if (std::unique_ptr<ActivityBtnWnd>& logo = Shared().logo) {
        if (logo->GetSafeHwnd()) {
            logo->ShowWindow(SW_HIDE);
            logo->DestroyWindow();
        }
        logo.reset();
    }
    // From here on OnCreate takes the existing fold flags instead of building start-up items.
    Shared().firstScreen = false;
    mLogoPicture.reset();
    mLogoPalette.reset();
}

// ---- Shared references and state ----

void CKestrelView::SetSharedWindows(FrameServices* frame)
{
    FrameSharedWindows& windows = Shared().windows;
    // A null frame clears only this reference; the window handles taken earlier stay in the
    // record.
    windows.frame = frame;
    if (!frame)
        return;
    // Only these two windows are refreshed; the bars and the story window come with the overload
    // that replaces the whole record.
    windows.soundWindow = frame->GetSoundWindow();
    windows.videoControl = frame->GetVideoControl();
}

void CKestrelView::SetSharedWindows(const FrameSharedWindows& windows) { Shared().windows = windows; }

// The frame calls this on a screen object, but the result lands in the static record, so one call
// serves all screens.
void CKestrelView::TakeSharedWindows(const FrameSharedWindows& shared) { SetSharedWindows(shared); }

void CKestrelView::SetSharedVideoCtrl(HWND videoControl) { Shared().windows.videoControl = videoControl; }

const FrameSharedWindows& CKestrelView::SharedWindows() { return Shared().windows; }

VideoCtl* CKestrelView::SharedVideoBar() { return SharedBar<VideoCtl>(&FrameBars::VideoBar); }

StoryCtl* CKestrelView::SharedStoryBar() { return SharedBar<StoryCtl>(&FrameBars::StoryBar); }

BookmarkCtl* CKestrelView::SharedBookmarkBar() { return SharedBar<BookmarkCtl>(&FrameBars::BookmarkBar); }

ControlsWindow* CKestrelView::SharedPlainBar() { return SharedBar<ControlsWindow>(&FrameBars::PlainBar); }

CWnd* CKestrelView::SharedSoundWnd() { return CWnd::FromHandle(Shared().windows.soundWindow); }

StoryWindow* CKestrelView::GetStoryWindow() { return Shared().windows.storyWindow; }

TitleSession* CKestrelView::Session()
{
    FrameServices* frame = Frame();
    return frame ? &frame->GetTitleSession() : nullptr;
}

QVDoc* CKestrelView::SessionDocument()
{
    TitleSession* session = Session();
    return session ? session->Document() : nullptr;
}

// The returned pointer makes the caller a holder of the flags for as long as it keeps it.
std::shared_ptr<CKestrelView::FoldFlags> CKestrelView::GetFoldFlags() { return Shared().foldFlags.lock(); }

void CKestrelView::LoadFolderStatus()
{
    // The lock keeps the flags alive during the read. They are filled in place, so every holder
    // sees the new values without being told.
    std::shared_ptr<FoldFlags> flags = GetFoldFlags();
    if (!flags)
        return;
    std::string path;
    LearnerService::ReadFolderStatus(path, *flags);
}

void CKestrelView::SetRecordingLayout(bool on) { Shared().recordingLayout = on; }

bool CKestrelView::IsRecordingLayout() { return Shared().recordingLayout; }

void CKestrelView::ClearLayoutFlags()
{
    SetRecordingLayout(false);
    TitleBaseView::SetZoomLayout(false);
}

void CKestrelView::SetCurrentClientRect(const RECT& rect) { Shared().clientRect = rect; }

RECT CKestrelView::GetCurrentClientRect() { return Shared().clientRect; }

// Replacing the record also destroys a logo object it still owns, while fold flags held by living
// screens survive but can no longer be found through it.
void CKestrelView::ResetSharedState() { Shared() = ScreenShared{}; }

FrameServices* CKestrelView::Frame()
{
    FrameSharedWindows& windows = Shared().windows;
    // The serving frame is looked up only while the record has none. A null answer is not final:
    // the next call asks again.
    if (windows.frame)
        return windows.frame;
    windows.frame = FrameServices::Serving();
    return windows.frame;
}

CWnd* CKestrelView::FrameWnd()
{
    FrameServices* frame = Frame();
    return frame ? frame->FrameWindow() : nullptr;
}

void CKestrelView::CloseHint()
{
    if (CWnd* frame = FrameWnd())
        frame->SendMessage(WM_COMMAND, ID_CLOSE_HINT, 0);
}

void CKestrelView::ReturnToPreviousView()
{
    if (CWnd* frame = FrameWnd())
        frame->SendMessage(WM_COMMAND, ID_RETURN_TO_PREVIOUS_VIEW, 0);
}

void CKestrelView::CopyApplicationShare(const FrameActivityInfo& info, ActivityExchangeRecord& record)
{
    record.mCheckWordList = platform::ObjectId(info.checkWordList);
    record.mInterfaceLanguageId = info.interfaceLanguageId;
    // At most the field's size less one byte is copied into a zeroed field, so the code stays
    // terminated and nothing of a longer earlier code remains. A code that is too long is cut.
    const size_t length = std::min(info.interfaceLanguageCode.size(), sizeof record.mInterfaceLanguage - 1);
    std::memset(record.mInterfaceLanguage, 0, sizeof record.mInterfaceLanguage);
    std::memcpy(record.mInterfaceLanguage, info.interfaceLanguageCode.data(), length);
}

void CKestrelView::FillExchangeRecord()
{
    // Without a frame the application's share keeps its earlier values, while the fields below are
    // still set.
    if (FrameServices* frame = Frame()) {
        FrameActivityInfo info;
        frame->FillActivityInfo(info);
        CopyApplicationShare(info, mExchange);
    }
    const FrameSharedWindows& shared = Shared().windows;
    const HWND video = shared.videoControl;
    const HWND sound = shared.soundWindow;
    // The open state and the delivery state are asked for at this moment and are not updated
    // later, so the record has to be filled again shortly before each use.
    mExchange.mMovieOpen = video ? static_cast<int32_t>(::SendMessage(video, WM_VIDEO_IS_OPEN, 0, 0)) : 0;
    mExchange.mSoundWindow = sound.id;
    mExchange.mSoundDeliveryState =
        sound ? static_cast<int32_t>(::SendMessage(sound, WM_SOUND_GET_DELIVERY_STATE, 0, 0)) : 0;
    mExchange.mVideoControl = video.id;
    CWnd* frame = FrameWnd();
    mExchange.mMainWindow = frame ? frame->m_hWnd.id : 0;
}

// ---- Screen operations ----

void CKestrelView::ActivateScreen() { Invalidate(TRUE); }

int CKestrelView::ShowWarning(const char* text, const char* caption)
{
    // Null texts become empty strings. The call returns only after the learner has closed the box.
    MessageBox(m_hWnd, text ? text : "", caption ? caption : "", MB_OK | MB_ICONWARNING);
    return 1;
}

int CKestrelView::ClearRect(RECT* rect)
{
    if (rect)
        *rect = RECT{0, 0, 0, 0};
    return 0;
}

void CKestrelView::SetSlowSoundState(bool on)
{
    if (StoryCtl* bar = SharedStoryBar())
        bar->SetSlowSoundState(on);
}

void CKestrelView::PrepareToClose()
{
    // The screen is only marked and hidden here; its window is not destroyed.
    mClosing = 1;
    ShowWindow(SW_HIDE);
}

// The high bit, 0x8000, tells whether the key is down now; the other bits are masked off.
bool CKestrelView::GetCtrlState() { return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0; }

void CKestrelView::StartVideoTimer() { SetTimer(kVideoTimer, 500); }

// A timer set with SetTimer would otherwise fire again after each interval. The base does nothing
// else with the tick, so a screen that wants to act on it has to override this.
void CKestrelView::OnTimer(UINT_PTR id) { KillTimer(id); }

// ---- Keys ----

void CKestrelView::OnKeyDown(UINT key, UINT repeatCount, UINT flags) { HandleKey(key); }

void CKestrelView::OnKeyUp(UINT key, UINT repeatCount, UINT flags) { HandleKeyUp(key, repeatCount, flags); }

// This virtual step lets a screen treat the release of a key differently while the press keeps the
// shared handling.
void CKestrelView::HandleKeyUp(UINT key, UINT repeatCount, UINT flags) { HandleKey(key); }

// Runs for the press and, unless a screen overrides HandleKeyUp, for the release too, so one
// stroke of Escape calls StopPlayback twice.
void CKestrelView::HandleKey(UINT key)
{
    if (!IsWindow(m_hWnd))
        return;
    FrameServices* frame = Frame();
    if (key == VK_CONTROL)
        return;
    if (key == VK_ESCAPE) {
        if (frame)
            frame->StopPlayback();
        return;
    }
    // Default() handles the message being processed with its original parameters, so this method
    // has to be called from within a key message.
    Default();
}

// ---- Mouse and window messages ----

void CKestrelView::OnMouseMove(UINT flags, CPoint point)
{
    FrameServices* frame = Frame();
    if (!frame)
        return;
    // With the left button held, the frame first gets WM_CLOSE_HINT carrying this view's window
    // id; the ordinary close command below follows in either case.
    if (flags & MK_LBUTTON)
        frame->FrameWindow()->SendMessage(WM_CLOSE_HINT, 0, static_cast<LPARAM>(m_hWnd.id));
    CloseHint();
}

void CKestrelView::OnGetMinMaxInfo(MINMAXINFO* info)
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    // Limits the maximised size to the parent's client area; only the size is changed, not the
    // position.
    RECT client;
    parent->GetClientRect(&client);
    info->ptMaxSize.x = client.right - client.left;
    info->ptMaxSize.y = client.bottom - client.top;
}

LRESULT CKestrelView::OnMoving(WPARAM wParam, LPARAM lParam)
{
    MessageBeep(0);
    return Default();
}

// ---- Forwarding to the frame ----

LRESULT CKestrelView::OnGotoItem(WPARAM wParam, LPARAM lParam)
{
    CWnd* frame = FrameWnd();
    return frame ? frame->SendMessage(WM_GOTO_ITEM, wParam, lParam) : 0;
}

// Answers 1 whether or not a frame took the message, unlike OnGotoItem, which hands back the
// frame's own answer.
LRESULT CKestrelView::OnPlaySegments(WPARAM wParam, LPARAM lParam)
{
    if (CWnd* frame = FrameWnd())
        frame->SendMessage(WM_PLAY_SEGMENTS, wParam, lParam);
    return 1;
}

LRESULT CKestrelView::OnVideoMediaMissing(WPARAM wParam, LPARAM lParam)
{
    CWnd* frame = FrameWnd();
    return frame ? frame->SendMessage(WM_VIDEO_MEDIA_MISSING, wParam, lParam) : 0;
}

LRESULT CKestrelView::OnTipButtonEntered(WPARAM wParam, LPARAM lParam)
{
    // The message changes on its way: the frame receives WM_HINT_OWNER with wParam set to 0 and
    // only lParam kept.
    if (CWnd* frame = FrameWnd())
        frame->SendMessage(WM_HINT_OWNER, 0, lParam);
    return 1;
}

void CKestrelView::OnCloseHintCommand() { CloseHint(); }

LRESULT CKestrelView::OnAnswerOne(WPARAM, LPARAM) { return 1; }

LRESULT CKestrelView::OnAnswerZero(WPARAM, LPARAM) { return 0; }

bool CKestrelView::IsCheckword(int item)
{
    FrameServices* frame = Frame();
    LearnerService* profile = frame ? frame->GetLearnerProfile() : nullptr;
    if (!profile)
        return false;
    // The two positions are outputs that the lookup requires; only its found or not found result
    // is used.
    int atFirst = 0;
    int atLast = 0;
    return profile->FindListItem(0, item, atFirst, atLast);
}

LRESULT CKestrelView::OnIsCheckword(WPARAM, LPARAM lParam) { return IsCheckword(static_cast<int>(lParam)) ? 1 : 0; }

int CKestrelView::CurrentWord() const
{
    QVDoc* doc = SessionDocument();
    // The session can have a document with no title open, so the pointer test alone is not enough.
    if (!doc || !doc->IsTitleOpen())
        return -1;
    return doc->GetCurrentItem().mItem;
}

// SendMessage returns only after the frame has handled the command, so OnCheckwordPopup can look
// up the new state straight afterwards.
void CKestrelView::ToggleCheckword()
{
    if (CWnd* frame = FrameWnd())
        frame->SendMessage(WM_COMMAND, ID_TOGGLE_CHECKWORD, 0);
}

LRESULT CKestrelView::OnCheckwordPopup(WPARAM, LPARAM)
{
    // Read once, so that the question and the final answer concern the same word even if the
    // current one changes while the dialog is open.
    const int item = CurrentWord();
    // Without the key the question is asked: only a learner who chose not to be asked skips it.
    int ask = 1;
    ReadMainIniInt("ShowPopup", "Checkword", ask);
    // The state before the toggle serves only the question. Both paths look the word up again for
    // their answer, because this value may be out of date after the toggle.
    const bool checkword = IsCheckword(item);
    if (ask == 0) {
        ToggleCheckword();
        return IsCheckword(item) ? 1 : 0;
    }
    CheckwordConfirmDlg question(this);
    // Any result but OK leaves both the list and the show-again setting as they were, even if the
    // box was ticked.
    if (question.RunForWord(checkword) == IDOK) {
        // A ticked box has a nonzero state, so the flag is written as false and the next call
        // toggles without asking.
        WriteShowPopupFlag("Checkword", question.GetDontAskState() == 0);
        ToggleCheckword();
    }
    return IsCheckword(item) ? 1 : 0;
}

INT_PTR CKestrelView::RunIntroPopup(const char* key, const std::string& body, const std::string& link, bool automatic)
{
    // These tests hold back only automatic showings; a popup the learner asks for always opens.
    // The setting is read only while this screen has not yet shown its introduction automatically.
    if (automatic && (mIntroShown || !ReadShowPopupFlag(key)))
        return 0;
    // Set before the modal loop starts: messages handled while the popup is open may ask for it
    // again, and that request then ends at the test above.
    if (automatic)
        mIntroShown = true;
    IntroPopupDlg popup(this, GetAppDirectory());
    const INT_PTR result = popup.DoModalWithTexts(body, link);
    // Without a key there is nowhere to store the choice, and closing the popup other than with OK
    // leaves the setting alone.
    if (result == IDOK && key && *key)
        WriteShowPopupFlag(key, popup.GetDontShowState() == 0);
    return result;
}

// The rows of a printed list come from the frame; without a printed list there are none.
LRESULT CKestrelView::OnNextCheckword(WPARAM wParam, LPARAM lParam)
{
    CWnd* frame = FrameWnd();
    if (!mPrintCheckwords || !frame)
        return 0;
    return frame->SendMessage(WM_NEXT_CHECKWORD, wParam, lParam);
}

LRESULT CKestrelView::OnNextNote(WPARAM wParam, LPARAM lParam)
{
    CWnd* frame = FrameWnd();
    // Each request tests its own list, so printing check words does not let requests for notes
    // through.
    if (!mPrintNotes || !frame)
        return 0;
    return frame->SendMessage(WM_NEXT_NOTE, wParam, lParam);
}

// ---- Help and warnings ----

void CKestrelView::ShowHelp()
{
    FrameServices* frame = Frame();
    // Help is not opened while the introduction video is playing.
    if (!frame || frame->IsIntroVideoPlaying())
        return;
    // GetHelpContext is virtual, so the screen in use chooses the topic; the base answers 570.
    frame->OpenHelpFile(static_cast<UINT_PTR>(GetHelpContext(1)), HELP_CONTEXT);
}

void CKestrelView::OnHelpCommand() { ShowHelp(); }

LRESULT CKestrelView::OnShowHelpMessage(WPARAM, LPARAM)
{
    ShowHelp();
    return 1;
}

LRESULT CKestrelView::OnShowWarningMessage(WPARAM wParam, LPARAM lParam)
{
    // Both parameters carry text pointers, so the texts have to stay valid until the message has
    // been handled. Null is accepted for either.
    return ShowWarning(reinterpret_cast<const char*>(wParam), reinterpret_cast<const char*>(lParam));
}

// Goes through the virtual method, so a screen's own override of the timer start is the one that
// runs.
void CKestrelView::OnStartVideoTimer() { StartVideoTimer(); }
