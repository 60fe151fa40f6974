// The activity host screen: loading and closing one module, the host fill of the exchange record,
// the module window's layout, and the messages every host screen answers.
#include "activities/screens/DllCommunicationView.h"

#include "QVData/QVDoc.h"
#include "messages/ListMessages.h"
#include "platform/ObjectIds.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/gdidef.h"
#include "platform/resource/Cursor.h"
#include "platform/window/WndClass.h"
#include "screens/CheckWordsWindow.h"
#include "screens/ScreenMessages.h"
#include "shell/FrameActivityInfo.h"
#include "shell/FrameServices.h"
#include "messages/SoundMessages.h"
#include "ui/FontManager.h"
#include "ui/keyboard/AccentCycleTable.h"
#include "ui/keyboard/AutomationReferenceServer.h"
#include "ui/keyboard/KeyMapPS.h"
#include "messages/VideoMessages.h"

#include <algorithm>
#include <cstring>

// Hosts one module for a derived screen, with mHostRecord as the data both sides share.
// FillHostRecord writes it, CallNew hands its address to the module, and IsVideoPlayerBusy reads
// it again when closing. The Call methods report a missing export and a throwing one alike as
// false, so a derived screen can stop its start at the first failure. Closing may take several
// rounds through OnTimer, and the destructor finishes whatever is still loaded.
IMPLEMENT_DYNAMIC(DllCommunicationView, CKestrelView)

BEGIN_MESSAGE_MAP(DllCommunicationView, CKestrelView)
ON_MESSAGE(WM_SOUND_IS_PLAYING, OnSoundIsPlaying)
ON_MESSAGE(activity_host::WM_OPEN_HELP, OnOpenHelp)
END_MESSAGE_MAP()

namespace {

// The help command the host's help message passes with its context.
constexpr UINT kHelpContextCommand = 1;

// Texts the record keeps in fixed fields: cut to the field, always ended.
template <size_t N>
void CopyText(char (&field)[N], const std::string& text)
{
    // A ten-letter text in a field of 8 keeps 7 letters and a zero. A shorter text has the whole
    // rest zeroed, so nothing of a longer earlier text stays behind.
    const size_t length = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), length);
    std::memset(field + length, 0, N - length);
}

}  // namespace

DllCommunicationView::DllCommunicationView()
{
    // The host record starts all zeros, whatever the reset put in (the fills write what it needs).
    std::memset(static_cast<void*>(&mHostRecord), 0, sizeof mHostRecord);
}

// CloseActivity is not used here: it returns at once without a window and may put the close off to
// a timer, while this close has to finish now.
DllCommunicationView::~DllCommunicationView()
{
    // A module still loaded (its close waited for the video player, or the window went first)
    // deletes what it made before it is unloaded.
    if (mModule.IsLoaded())
        CallDel();
    UnloadActivityModule();
}

// ---- The loaded module ----

bool DllCommunicationView::LoadActivityModule(const std::string& path) { return mModule.Load(path); }

BOOL DllCommunicationView::UnloadActivityModule()
{
    // The keyboard must never call into a module that is gone.
    RemoveKeyboardCallback();
    return mModule.Unload();
}

void DllCommunicationView::InstallKeyboardCallback()
{
    // A module without this export passes null on, which clears the callback and leaves the flag
    // false.
    ActivityKeyboardVisibilityOverrideFn callback = mModule.Exports().keyboardVisibilityOverride;
    SetKeyboardVisibilityCallback(callback);
    mKeyboardCallbackInstalled = callback != nullptr;
}

void DllCommunicationView::RemoveKeyboardCallback()
{
    // The flag keeps this screen from clearing a callback it did not install.
    if (!mKeyboardCallbackInstalled)
        return;
    SetKeyboardVisibilityCallback(nullptr);
    mKeyboardCallbackInstalled = false;
}

bool DllCommunicationView::CallDel()
{
    // The closing code ignores the result, so a missing or throwing Del does not stop the unload.
    ActivityDelFn del = mModule.Exports().del;
    return del && CallModule([&] { del(); });
}

bool DllCommunicationView::CallDoSize(const RECT& rect)
{
    ActivityDoSizeFn doSize = mModule.Exports().doSize;
    return doSize && CallModule([&] { doSize(&rect); });
}

bool DllCommunicationView::CallGetGameRequirements()
{
    ActivityGetGameRequirementsFn requirements = mModule.Exports().getGameRequirements;
    return requirements && CallModule([&] { requirements(&mHostRecord); });
}

bool DllCommunicationView::CallShow(const char16_t* text)
{
    ActivityShowFn show = mModule.Exports().show;
    if (!show)
        return false;
    // The show data is made inside the barrier: a refused text copy ends the start as a throwing
    // export does.
    return CallModule([&] {
        // The show data lives only for this call, so a module has to copy what it wants to keep.
        ShowGameData data(0, 0, text);
        show(activity_module::kShowCode, &data);
    });
}

CWnd* DllCommunicationView::CallNew(QVDoc* document, bool& ok)
{
    CWnd* window = nullptr;
    ActivityNewFn make = mModule.Exports().newActivity;
    // `ok` may be true with a null window, when New ran but made none; a caller has to check both.
    ok = make && CallModule([&] { window = make(document, this, &mHostRecord); });
    return ok ? window : nullptr;
}

bool DllCommunicationView::CallCreate(const char* windowName, const RECT& rect)
{
    ActivityCreateFn create = mModule.Exports().create;
    if (!create)
        return false;
    BOOL created = FALSE;
    // `returned` is false when the export threw, `created` when it refused. WS_CHILD without
    // WS_VISIBLE leaves the window hidden at this point.
    const bool returned = CallModule([&] {
        created =
            create(ModuleWindowClass(), windowName, WS_CHILD, &rect, this, activity_module::kModuleWindowId, nullptr);
    });
    return returned && created;
}

LPCSTR DllCommunicationView::ModuleWindowClass()
{
    // MFC derives the class name from these arguments, so repeated calls give the same class and
    // do not pile up new ones.
    return AfxRegisterWndClass(0, LoadCursor(HINSTANCE(), IDC_ARROW),
                               static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
}

// ---- The exchange record ----

QVDoc* DllCommunicationView::FillHostRecord()
{
    CopyFrameShare();
    ActivityExchangeRecord& r = mHostRecord;
    const FrameSharedWindows& shared = SharedWindows();
    const HWND video = shared.videoControl;
    const HWND sound = shared.soundWindow;
    // Must be set before mVideoControl below, which stays 0 unless a movie is open.
    // IsVideoPlayerBusy reads that field, so a record filled without an open movie never makes the
    // close wait.
    r.mMovieOpen = video ? static_cast<int32_t>(::SendMessage(video, WM_VIDEO_IS_OPEN, 0, 0)) : 0;
    std::memset(r.mDescriptionIds, 0, sizeof r.mDescriptionIds);  // packed: no int references
    r.mSoundWindow = sound.id;
    r.mSoundDeliveryState = sound ? static_cast<int32_t>(::SendMessage(sound, WM_SOUND_GET_DELIVERY_STATE, 0, 0)) : 0;
    r.mVideoControl = r.mMovieOpen ? video.id : 0;
    CWnd* frame = FrameWnd();
    r.mMainWindow = frame ? frame->m_hWnd.id : 0;
    r.mCaptionClicks = 1;
    r.mVideoSegment = video ? static_cast<int32_t>(::SendMessage(video, WM_VIDEO_QUERY_SEGMENT, 0, 0)) : 0;
    r.mStartFailed = 0;
    r.mCanRun = 1;
    COLORREF top = 0;
    COLORREF bottom = 0;
    // The colours pass through locals because fields of a packed record cannot be bound to
    // references.
    GetGradientColors(top, bottom);
    r.mGradientColor1 = top;
    r.mGradientColor2 = bottom;
    return TitleDocument();
}

void DllCommunicationView::CopyFrameShare()
{
    // Without a frame the defaults of this object are copied, and mToggle1397 keeps its earlier
    // value.
    FrameActivityInfo info;
    FrameServices* frame = Frame();
    if (frame)
        frame->FillActivityInfo(info);
    ActivityExchangeRecord& r = mHostRecord;
    // The frame's share.
    CopyText(r.mTitleCode, info.titleCode);
    CopyText(r.mTitlePath, info.videoPath);
    CopyText(r.mMovieName, info.movieName);
    r.mEdition = info.edition;
    r.mWebEdition = info.webEdition ? 1 : 0;
    r.mWebTitle = info.mediaOnWeb ? 1 : 0;
    r.mFontManager = platform::ObjectId(info.fontManager);
    r.mFrameWindows[0] = info.controlsWindow.id;
    r.mFrameWindows[1] = info.grammarHelp.id;
    r.mFrameWindows[2] = info.translationHelp.id;
    if (frame)
        r.mToggle1397 = info.hintsOn ? 1 : 0;
    // The application's share: the fill leaves the minimums at 40 words and no segments, and
    // makes the shared-input record when the record has none.
    CopyApplicationShare(info, r);
    // Written after CopyApplicationShare, so these values stand whatever that call stored.
    r.mMinimumWords = 40;
    r.mMinimumSegments = 0;
    r.mFilled = 1;
    // Made once per record: later fills keep the first shared-input record together with the ids
    // in it.
    if (!r.mSharedInput) {
        auto* input = new SharedInputRecord;
        input->mFloatingKeyboard = platform::ObjectId(info.inputObjects.keyboard);
        input->mAccentTable = platform::ObjectId(info.inputObjects.accentTable);
        input->mReferenceServer = platform::ObjectId(info.inputObjects.referenceServer);
        input->mClipboardData = platform::ObjectId(info.inputObjects.clipboardObject);
        r.mSharedInput = platform::ObjectId(input);
        r.mOwnsSharedInput = 1;
    }
}

// ---- Screen operations ----

void DllCommunicationView::LayoutScreen()
{
    if (!mModule.IsLoaded())
        return;
    RECT client{};
    GetClientRect(&client);
    CallDoSize(client);
}

void DllCommunicationView::OnTimer(UINT_PTR id)
{
    // Every timer of the screen is one-shot. The kill must come before CloseActivity, which may
    // set this same timer again; in the other order the retry would be lost.
    KillTimer(id);
    if (id == activity_host::kCloseTimer)
        CloseActivity();
}

int DllCommunicationView::SetTabBarVisible(bool show, LPARAM extra) { return 0; }

void DllCommunicationView::CloseActivity()
{
    if (!GetSafeHwnd())
        return;
    // Windows destroys child windows with their parent, so a panel still inside the module's
    // window when Del runs could go with it. A retried close repeats this step.
    HandBackLessonPanels();
    // Until a retry finds the player idle, the module stays loaded and its Del has not run.
    if (IsVideoPlayerBusy()) {
        SetTimer(activity_host::kCloseTimer, activity_host::kCloseRetryMs);
        return;
    }
    if (!mModule.IsLoaded())
        return;
    CallDel();
    UnloadActivityModule();
}

bool DllCommunicationView::IsVideoPlayerBusy() const
{
    const HWND video{mHostRecord.mVideoControl};
    // The control may have gone since the record was filled. SendMessage to a dead window returns
    // 0, which would read as busy below and keep the close retrying without end.
    if (!video || !::IsWindow(video))
        return false;
    return ::SendMessage(video, WM_VIDEO_GET_PLAYER_STATE, 0, 0) == 0;
}

void DllCommunicationView::HandBackLessonPanels()
{
    const FrameSharedWindows& shared = SharedWindows();
    CWnd* grammar = shared.grammarHelp;
    CWnd* checkWords = shared.checkWords;
    if (grammar && grammar->GetSafeHwnd() && checkWords && checkWords->GetSafeHwnd()) {
        grammar->SetParent(checkWords);
        // The grammar window is moved in any case, but only a real CheckWordsWindow can be told
        // about it.
        if (auto* panel = dynamic_cast<CheckWordsWindow*>(checkWords))
            panel->SetGrammarWindow(grammar);
    }
    CWnd* translation = shared.translationHelp;
    if (translation && translation->GetSafeHwnd()) {
        // Without a frame the panel keeps its parent, but it is hidden all the same.
        if (shared.frame)
            translation->SetParent(shared.frame->FrameWindow());
        translation->ShowWindow(SW_HIDE);
    }
}

// ---- Title helpers ----

QVDoc* DllCommunicationView::TitleDocument() { return SessionDocument(); }

int DllCommunicationView::TitleCurrentItem()
{
    QVDoc* document = TitleDocument();
    return document ? document->GetCurrentItem().mItem : -1;
}

void DllCommunicationView::SendGotoItem(int item)
{
    // Sent and not posted, so the jump has been handled when this returns.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_GOTO_ITEM, 0, item);
}

// ---- Messages ----

LRESULT DllCommunicationView::OnSoundIsPlaying(WPARAM wParam, LPARAM lParam)
{
    // The module's question is passed to the shared sound window; without one the answer is 0, not
    // playing.
    const HWND sound = SharedWindows().soundWindow;
    return sound ? ::SendMessage(sound, WM_SOUND_IS_PLAYING, wParam, lParam) : 0;
}

LRESULT DllCommunicationView::OnOpenHelp(WPARAM wParam, LPARAM lParam)
{
    if (FrameServices* frame = Frame())
        frame->OpenHelpFile(wParam, kHelpContextCommand);
    return 1;
}
