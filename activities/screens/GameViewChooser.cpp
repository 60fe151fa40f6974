// The activities screen: construction, the discovery of the activities, and the chooser (its
// controls, layout, painting, the choice of an activity and the player box).
#include "activities/screens/GameView.h"

#include "activities/screens/GameOptionsPanel.h"
#include "activities/screens/ListenSpeakOptionsPanel.h"
#include "foundation/AppGlobals.h"
#include "shell/LearnerService.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlMessages.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/Input.h"
#include "platform/window/WndMessageMap.h"
#include "screens/ActivityBtnWnd.h"
#include "screens/BarMessages.h"
#include "shell/ColorScheme.h"
#include "shell/FrameServices.h"
#include "shell/ResourceText.h"
#include "shell/resource.h"
#include "ui/controls/GradientBoxBtn.h"
#include "messages/SoundMessages.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr const char* kChooseText = "Choose an Activity";
constexpr UINT kChooseDescription = 37879;
constexpr const char* kSelectWarning = "Please Select an Activity";
constexpr const char* kWarningCaption = "Meridian Tongues";
// Cancel, Practice and Start each use one string as both tip and caption, so changing such a
// string changes both; the heading button has a separate string for each.
constexpr UINT kCancelTip = 35161;
constexpr UINT kHeadingTip = 35414;
constexpr UINT kHeadingCaption = 35412;
constexpr UINT kStartTip = 35223;
constexpr UINT kPracticeTip = 35162;
constexpr UINT kChooserStartCaption = 35223;
constexpr UINT kPracticeCaption = 35162;
constexpr UINT kCancelCaption = 35161;
constexpr const char* kLearnersSection = "Learners";
constexpr const char* kLastPlayerKey = "LastPlayer";
constexpr int kSmallButtonWidth = 130;
constexpr int kSmallButtonHeight = 25;
constexpr int kPlayerBoxWidth = 136;
constexpr int kChooserPlayerBoxHeight = 250;

// Used to compare player names without regard to case. It works byte by byte, and the lambda takes
// an unsigned char because toupper is undefined for negative values, which a plain char holding an
// accented letter can have.
std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

// The framework creates the view through its default constructor. In the map that follows, single
// commands also go through ON_COMMAND_RANGE with equal ends: a range handler receives the command
// id, so OnStartCommand and OnForwardCommand can each serve several commands.
IMPLEMENT_DYNCREATE(GameView, DllCommunicationView)

BEGIN_MESSAGE_MAP(GameView, DllCommunicationView)
// ---- The chooser (GameViewChooser.cpp) ----
ON_COMMAND_RANGE(GameView::kFirstChooseCommand, GameView::kLastChooseCommand, OnChooseCommand)
ON_CBN_KILLFOCUS(GameView::kPlayerBoxId, OnPlayerBoxLeft)
// ---- Running an activity (GameViewRun.cpp) ----
ON_COMMAND_RANGE(GameView::kStartCommand, GameView::kPracticeCommand, OnStartCommand)
ON_COMMAND_RANGE(ID_LISTSPK_START, ID_LISTSPK_START, OnStartCommand)
ON_COMMAND(GameView::kCancelCommand, OnCancelCommand)
ON_COMMAND_RANGE(ID_PLAY_WORD_BUTTON, ID_PLAY_WORD_BUTTON, OnForwardCommand)
ON_COMMAND_RANGE(ID_PLAY_SEGMENT_BUTTON, ID_PLAY_SEGMENT_BUTTON, OnForwardCommand)
ON_COMMAND_RANGE(ID_PLAY_CURRENT_SEGMENT, ID_PLAY_CURRENT_SEGMENT, OnForwardCommand)
ON_COMMAND_RANGE(ID_VIDEO_CURRENT_SEGMENT, ID_VIDEO_CURRENT_SEGMENT, OnForwardCommand)
ON_COMMAND_RANGE(ID_VIDEO_ESCAPE, ID_VIDEO_ESCAPE, OnForwardCommand)
ON_COMMAND_RANGE(ID_VIDEO_STOP_PLAYBACK, ID_VIDEO_STOP_PLAYBACK, OnForwardCommand)
ON_COMMAND(ID_SOUND_STOPPED, OnSoundStoppedCommand)
ON_MESSAGE(GameOptionsPanel::WM_CUSTOM_OPTIONS, OnCustomOptions)
ON_MESSAGE(WM_APP_ACTIVATED, OnAppActivated)
ON_MESSAGE(WM_APP_DEACTIVATED, OnAppDeactivated)
ON_MESSAGE(activity_host::WM_ACTIVITY_ENDED, OnActivityEnded)
ON_MESSAGE(activity_host::WM_WORD_MET, OnWordMet)
ON_MESSAGE(activity_host::WM_REFRESH_VIDEO_ITEMS, OnRefreshVideoItems)
ON_MESSAGE(GameView::WM_LINK_START, OnLinkStart)
// ---- Results (GameViewScores.cpp) ----
ON_MESSAGE(activity_host::WM_RESULT_READY, OnResultReady)
ON_COMMAND(GameOptionsPanel::kHighScoresCommand, OnHighScores)
END_MESSAGE_MAP()

GameView::GameView()
{
    mMenuRequest.mEnableRecord = 1;
    mMenuRequest.mCommand = ID_PLAY_SEGMENT_BUTTON;
    mMenuRequest.mAccelerators = 0;
    mMenuRequest.mSegmentGate = -1;
    mMenuRequest.mHelpPanelGate = -1;
    mMenuRequest.mKeepListsMenu = 0;
    mMenuRequest.mGrayViewItems = 1;
}

GameView::~GameView()
{
    // CallDel has to come before the unload, because a module's code can no longer run once its
    // library has been released. The controls go afterwards; deleting them is harmless when they
    // were already deleted on leaving the screen.
    if (IsModuleLoaded()) {
        CallDel();
        UnloadActivityModule();
    }
    DestroyChooserControls();
}

// ---- Discovery ----

void GameView::FindActivityDlls() { FindActivityDllsIn(GetAppDirectory()); }

void GameView::FindActivityDllsIn(const std::string& folder)
{
    // The search works with the screen's own module object and host record, so the module is
    // unloaded afterwards and the chooser opens with none left in place.
    activity_discovery::FindActivities(Module(), folder, HostRecord(), Activities(), ProbeServices());
    UnloadActivityModule();
}

// Bundles what the discovery needs from the program as callbacks. The first one captures this
// view, so the services must not outlive it; FindActivityDllsIn passes them as a temporary for one
// search.
ActivityProbeServices GameView::ProbeServices()
{
    ActivityProbeServices services;
    // The record passed in is ignored and the view's own is filled. Both are the same here,
    // because FindActivityDllsIn hands HostRecord() to the search.
    services.fillHostRecord = [this](ActivityExchangeRecord&) { FillHostRecord(); };
    services.titleRightToLeft = [] {
        CWnd* main = AfxGetMainWnd();
        if (!main)
            return false;
        // The frame answers by writing through the two pointers. SendMessage returns only after
        // the handler has run, so locals can be used; a posted message would write to them after
        // they were gone. When nothing is written, or there is no main window, the title counts as
        // left to right.
        BYTE rightToLeft = 0;
        int32_t language = -1;
        main->SendMessage(WM_GET_TITLE_DIRECTION, reinterpret_cast<WPARAM>(&rightToLeft),
                          reinterpret_cast<LPARAM>(&language));
        return rightToLeft != 0;
    };
    services.loadString = [](int id) { return ResourceText(static_cast<UINT>(id)); };
    // Each file found lets the frame pump its progress window, which stays responsive meanwhile.
    services.fileFound = [] {
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_HINTS_PUMP, 0, 0);
    };
    return services;
}

// ---- Activation ----

void GameView::ActivateScreen()
{
    mReturnItem = TitleCurrentItem();
    // Must be reset here: ChooseActivity ignores the index already chosen, so without this a click
    // on the activity chosen last time would do nothing after the screen is shown again.
    mChosenActivity = -1;
    mUsesStandardOptions = 0;
    Invalidate();
    mChooserShown = 1;
    if (GetActivityCount() == 0) {
        // With an empty table the Cancel handler takes over. It runs to its end inside
        // SendMessage, and then activation stops before any control, timer or link start is set
        // up.
        SendMessage(WM_COMMAND, kCancelCommand, 0);
        return;
    }
    HideVideoArea();
    HideStoryWindows();
    TakeStoryWindows();
    if (CWnd* tabBar = SharedWindows().tabBar; tabBar && tabBar->GetSafeHwnd()) {
        // The tab bar is shared between screens, so it is moved under this view for as long as the
        // view needs it. LayoutChooser checks this parent before it places the bar.
        tabBar->SetParent(this);
        tabBar->ShowWindow(SW_SHOW);
    }
    mCurrentActivity = -1;
    // The option panel stands for the whole set of controls: they are made and deleted together,
    // so a missing panel means that all of them have to be made.
    if (!mOptionPanel)
        CreateChooserControls();

    ActivityButtonSet set;
    set.palette = GetSchemePalette();
    FillButtonBlocks(set);
    // The button column is rebuilt at every activation, so its number and texts follow the current
    // table. The old window is destroyed first because make_unique builds the new object before
    // the assignment deletes the old one, and both would otherwise be children of this view for a
    // moment.
    if (mActivityButtons && mActivityButtons->GetSafeHwnd())
        mActivityButtons->DestroyWindow();
    mActivityButtons = std::make_unique<ActivityBtnWnd>(this, GetActivityCount(), set);
    COLORREF top = 0;
    COLORREF bottom = 0;
    GetGradientColors(top, bottom);
    mActivityButtons->SetBackgroundColors(top, bottom);
    mActivityButtons->ShowWindow(SW_SHOW);

    // Comes after the buttons are made, since the layout moves only controls that already have a
    // window.
    LayoutChooser();
    if (mOptionPanel) {
        mOptionPanel->Invalidate();
        mOptionPanel->ShowWindow(SW_SHOW);
    }
    HostRecord().mStartedByButton = 0;
    ShowWindow(SW_SHOW);
    Invalidate();
    SetTimer(kHelpTimer, 100);
    // A link that named an activity starts it once the switch to this screen is done.
    if (mStartRequested && !mStartRequestName.empty())
        PostMessage(WM_LINK_START, 0, 0);
}

// Adds one block per activity in table order. The order must match the table, because a button's
// command gives back its position and ChooseActivity uses that directly as the table index.
void GameView::FillButtonBlocks(ActivityButtonSet& set) const
{
    for (int i = 0; i < GetActivityCount(); ++i) {
        const ActivityExchangeRecord& record = Activities()[i].record;
        int32_t ids[4];
        // Copied bytewise because a field of a packed record may be misaligned for int32_t access.
        // An id of 0 means that there is no text and gives an empty string without a resource
        // lookup.
        std::memcpy(ids, record.mButtonTextIds, sizeof ids);  // packed record
        const auto text = [](int32_t id) { return id ? ResourceText(static_cast<UINT>(id)) : std::string(); };
        set.buttons.push_back(
            ActivityButtonPictures{GetAppDirectory(), text(ids[0]), text(ids[1]), text(ids[2]), text(ids[3]), "", ""});
    }
}

// ---- Chooser controls ----

void GameView::CreateChooserControls()
{
    // Has to come first: the panels below receive the address of the host record, and its web
    // edition field is read while they are set up.
    FillHostRecord();
    for (auto& font : mFonts) {
        font = std::make_unique<CFont>();
        LOGFONT description;
        // A negative height asks for the height of the characters themselves instead of the line
        // cell. The three fonts are made alike, but the panels take them as separate pointers.
        description.lfHeight = -14;
        description.lfWeight = FW_NORMAL;
        std::strcpy(description.lfFaceName, "Arial");
        font->CreateFontIndirect(&description);
    }
    // A provisional rectangle for both panels; LayoutChooser moves them to the option area later
    // in the activation. A client area of 900 by 600 gives left 270, right 870, top 60 and bottom
    // 545. The initial mStartButtonTop of 64000 keeps the Start button out of the minimum until a
    // layout has placed it.
    RECT first = GetCurrentClientRect();
    const int width = first.right - first.left;
    const int height = first.bottom - first.top;
    first.left += width / 3 - 30;
    first.right -= 30;
    first.top += std::max(height / 10, 5);
    first.bottom = std::min(first.bottom - height / 10, mStartButtonTop - 5) + 5;
    // Keeps the panel at least one pixel high: with a client height of 0, top and bottom both come
    // to 5, and bottom becomes 6.
    if (first.bottom <= first.top)
        first.bottom = first.top + 1;

    mOptionPanel = std::make_unique<GameOptionsPanel>(
        &HostRecord(), TitleDocument(), std::array<CFont*, 3>{mFonts[0].get(), mFonts[1].get(), mFonts[2].get()});
    mOptionPanel->Create(first, this);
    mOptionPanel->CreateControls(0, mFonts[0].get());
    mOptionPanel->SetWebValue(HostRecord().mWebEdition ? 5 : 0);
    // Until an activity is chosen the panel shows only the prompt and its description, with no
    // levels and no scores. ChooseActivity later replaces this through the same call.
    mOptionPanel->SetActivity(kChooseText, ResourceText(kChooseDescription), 0, nullptr, false);
    mDictationPanel = std::make_unique<ListenSpeakOptionsPanel>(&HostRecord(), TitleDocument(), mFonts[0].get(),
                                                                mFonts[1].get(), mFonts[2].get());
    // Created without WS_VISIBLE, so it stays hidden over the same area as the option panel until
    // ChooseActivity picks a built-in dictation.
    mDictationPanel->Create(nullptr, "ConversationIntro", WS_CHILD, first, this, 0);
    mDictationPanel->CreateControls(activity_discovery::kWordDictationKind, mFonts[0].get());

    const DWORD style = WS_CHILD;
    const COLORREF outline = 0x999999;
    // Every button starts at the origin with the common size, because LayoutChooser sets the
    // positions. The style has no WS_VISIBLE, so the ShowWindow call at the end decides whether
    // the button is seen.
    auto makeButton = [&](const char* name, UINT command, UINT caption, UINT tip, bool hidden) {
        auto button = std::make_unique<GameButton>();
        button->Create(name, style, RECT{0, 0, kSmallButtonWidth, kSmallButtonHeight}, this, this, command);
        button->SetCaptionId(caption, mFonts[0].get());
        button->SetTipIds(static_cast<int>(tip), 0, false);
        button->SetClickMessages(0, command, 0);
        button->SetGradientSteps(5);
        button->SetOutlineColor(outline);
        button->SetTextColor(RGB(0, 0, 0));
        button->ShowWindow(hidden ? SW_HIDE : SW_SHOW);
        return button;
    };
    mCancelButton = makeButton("CancelBtn", kCancelCommand, kCancelCaption, kCancelTip, false);
    mHeadingButton = makeButton("StartBtn", kHeadingMessage, kHeadingCaption, kHeadingTip, false);
    // This view's message map has no entry for the heading's command, so its notifications are
    // redirected to the main window. The other buttons keep reporting to this view.
    if (CWnd* main = AfxGetMainWnd())
        mHeadingButton->SetNotifyWindow(main);
    mStartButton = makeButton("StartBtn", kStartCommand, kChooserStartCaption, kStartTip, true);
    mPracticeButton = makeButton("PracticeBtn", kPracticeCommand, kPracticeCaption, kPracticeTip, true);

    mPlayerBox = std::make_unique<CComboBox>();
    mPlayerBox->Create(style | WS_VISIBLE | CBS_DROPDOWN | WS_VSCROLL,
                       RECT{0, 0, kPlayerBoxWidth, kChooserPlayerBoxHeight}, this, kPlayerBoxId);
    // The limit applies to what the user types, not to text set by the program, so the learners'
    // names added below are cut separately to the same length.
    mPlayerBox->LimitText(static_cast<int>(kPlayerNameLimit));
    if (mFonts[0])
        mPlayerBox->SetFont(mFonts[0].get());
    if (FrameServices* frame = Frame())
        for (const std::string& name : frame->GetLearnerNames())
            mPlayerBox->AddString(name.substr(0, kPlayerNameLimit).c_str());
    // Room for 31 characters and the terminator. The zeroed buffer reads as an empty name if
    // nothing is written to it.
    char lastPlayer[kPlayerNameLimit + 1] = {};
    ReadMainIniString(kLearnersSection, kLastPlayerKey, lastPlayer, sizeof lastPlayer);
    mPlayerName = lastPlayer;
    mPlayerBox->SetWindowText(mPlayerName.c_str());
}

void GameView::DestroyChooserControls()
{
    // Clearing this pointer is also what makes the next ActivateScreen build the controls again.
    // The function may be called repeatedly, as resetting an empty pointer does nothing.
    mOptionPanel.reset();
    mDictationPanel.reset();
    mStartButton.reset();
    mPracticeButton.reset();
    mCancelButton.reset();
    mHeadingButton.reset();
    if (mActivityButtons && mActivityButtons->GetSafeHwnd())
        mActivityButtons->DestroyWindow();
    mActivityButtons.reset();
    mPlayerBox.reset();
    // The fonts go last: the panels, the buttons and the player box were given pointers to them,
    // and a window does not own the font it is set to use.
    for (auto& font : mFonts)
        font.reset();
}

// Start and Practice are left out, so showing the chooser again does not reveal them. Controls
// that are not made yet are skipped, which allows a call at any time.
void GameView::ShowChooserControls(bool show)
{
    const int command = show ? SW_SHOW : SW_HIDE;
    for (CWnd* control : {static_cast<CWnd*>(mCancelButton.get()), static_cast<CWnd*>(mHeadingButton.get()),
                          static_cast<CWnd*>(mPlayerBox.get())})
        if (control && control->GetSafeHwnd())
            control->ShowWindow(command);
}

// ---- Layout and painting ----

void GameView::LayoutScreen()
{
    if (mActivityRunning) {
        DllCommunicationView::LayoutScreen();
        return;
    }
    LayoutChooser();
}

void GameView::LayoutChooser()
{
    if (!GetSafeHwnd())
        return;
    RECT client;
    GetClientRect(&client);
    const int height = client.bottom - client.top;
    if (CWnd* tabBar = SharedWindows().tabBar; tabBar && tabBar->GetSafeHwnd() && tabBar->GetParent() == this)
        tabBar->MoveWindow(client.left, client.top, client.right - client.left, 30);
    // The column spans 20 to 270 from the left, and the option area begins exactly there. At a
    // height of 600 both run from 60 to 570; in a very low window the column shrinks to height 0
    // and the area's bottom stops at 60, so neither turns negative.
    if (mActivityButtons && mActivityButtons->GetSafeHwnd())
        mActivityButtons->MoveWindow(client.left + 20, 60, 250, std::max(height - 90, 0));
    mOptionArea = RECT{client.left + 270, 60, client.right - 20, std::max(height - 30, 60)};
    if (mOptionPanel && mOptionPanel->GetSafeHwnd())
        mOptionPanel->MoveTo(mOptionArea);
    if (mDictationPanel && mDictationPanel->GetSafeHwnd())
        mDictationPanel->MoveTo(mOptionArea);
    if (mStartButton && mStartButton->GetSafeHwnd()) {
        const int right = client.right - 15;
        const int bottom = client.bottom - 8;
        // Kept in a member because CreateChooserControls uses it to end the panels above this
        // button. For a client area of 900 by 600 the button lies at 755, 567.
        mStartButtonTop = bottom - kSmallButtonHeight;
        mStartButton->MoveWindow(right - kSmallButtonWidth, mStartButtonTop, kSmallButtonWidth, kSmallButtonHeight);
        // Each layout hides the button again, so a resize cannot bring it up. Enter does not
        // depend on it, since HandleKeyUp sends the Start command itself.
        mStartButton->ShowWindow(SW_HIDE);
    }
    // The row between the tab bar and the option area: the heading and the player box on the
    // left, Practice and Cancel on the right.
    const int rowTop = 32;
    if (mHeadingButton && mHeadingButton->GetSafeHwnd())
        mHeadingButton->MoveWindow(client.left + 20, rowTop, kSmallButtonWidth, kSmallButtonHeight);
    // The box keeps the height of its selection field; the 250 it was made with is its list's.
    if (mPlayerBox && mPlayerBox->GetSafeHwnd())
        mPlayerBox->SetWindowPos(nullptr, client.left + 20 + kSmallButtonWidth + 10, rowTop, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Cancel keeps 20 from the right edge and Practice sits 10 to its left: at a width of 900 they
    // cover 750 to 880 and 610 to 740.
    if (mCancelButton && mCancelButton->GetSafeHwnd())
        mCancelButton->MoveWindow(client.right - 20 - kSmallButtonWidth, rowTop, kSmallButtonWidth, kSmallButtonHeight);
    if (mPracticeButton && mPracticeButton->GetSafeHwnd())
        mPracticeButton->MoveWindow(client.right - 30 - 2 * kSmallButtonWidth, rowTop, kSmallButtonWidth,
                                    kSmallButtonHeight);
}

void GameView::OnDraw(CDC* dc)
{
    PaintBackground(dc);
    if (!mChooserShown)
        return;
    // Outlines the option area 2 pixels outside the panels, so they do not cover the line. The
    // null brush leaves the inside as PaintBackground drew it.
    CPen frame(PS_SOLID, 1, mBackground);
    CPen* old = dc->SelectObject(&frame);
    CBrush* oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
    dc->Rectangle(mOptionArea.left - 2, mOptionArea.top - 2, mOptionArea.right + 2, mOptionArea.bottom + 2);
    // The old objects must be back in the device context before the pen goes out of scope, because
    // a GDI object should not be deleted while it is selected.
    dc->SelectObject(oldBrush);
    dc->SelectObject(old);
}

bool GameView::HandlesFrameNcClick() { return mChooserShown ? true : HostRecord().mCaptionClicks != 0; }

// ---- Choosing ----

void GameView::OnChooseCommand(UINT id) { ChooseActivity(static_cast<int>(id - kFirstChooseCommand)); }

void GameView::ChooseActivity(int index)
{
    // The command range has 16 ids and the table may hold fewer entries: with 15 activities the
    // last id gives index 15, which is refused here. Choosing the same activity again is ignored,
    // so its panel is not set up anew.
    if (index == mChosenActivity || index < 0 || index >= GetActivityCount())
        return;
    mChosenActivity = index;
    mCurrentActivity = index;
    // The choice is already recorded at this point, so it holds even when there is no panel to
    // show it.
    if (!mOptionPanel)
        return;
    const ActivityEntry& activity = Activities()[index];
    if (activity.record.mBuiltInKind != 0) {
        // The built-in dictations take their options on the dictation panel.
        mOptionPanel->ShowWindow(SW_HIDE);
        if (mDictationPanel && mDictationPanel->GetSafeHwnd()) {
            mDictationPanel->SetPage(activity.record.mBuiltInKind);
            mDictationPanel->Invalidate();
            mDictationPanel->ShowWindow(SW_SHOW);
        }
        return;
    }
    if (mDictationPanel && mDictationPanel->GetSafeHwnd())
        mDictationPanel->ShowWindow(SW_HIDE);
    // Stays false without a frame or a learner profile. Otherwise it tells whether the current
    // player has a stored score for this activity, looked up by display name, title code and
    // player name.
    bool hasScores = false;
    if (FrameServices* frame = Frame())
        if (LearnerService* profile = frame->GetLearnerProfile())
            hasScores =
                !profile->GetGameScores().HasNoScores(activity.displayName, activity.record.mTitleCode, mPlayerName);
    mOptionPanel->SetActivity(activity.displayName, activity.description, activity.rangeFlags, &activity.levels,
                              hasScores);
    mOptionPanel->Invalidate();
    mOptionPanel->ShowWindow(SW_SHOW);
}

void GameView::HandleKeyUp(UINT key, UINT repeatCount, UINT flags)
{
    if (!mChooserShown || key != VK_RETURN) {
        // Calls CKestrelView by name, so an override in DllCommunicationView would not run for
        // these keys.
        CKestrelView::HandleKeyUp(key, repeatCount, flags);
        return;
    }
    // ActivateScreen sets this to -1 and ChooseActivity sets it to the chosen index, so a negative
    // value means that nothing has been chosen since the chooser opened.
    if (mCurrentActivity < 0) {
        ShowWarning(kSelectWarning, kWarningCaption);
        return;
    }
    SendMessage(WM_COMMAND, kStartCommand, 0);
}

// ---- The player box ----

void GameView::OnPlayerBoxLeft() { TakePlayerName(); }

void GameView::TakePlayerName()
{
    // The box exists only while the chooser's controls do; without it the player taken earlier
    // remains.
    if (!mPlayerBox || !mPlayerBox->GetSafeHwnd())
        return;
    // The score table keeps 31 characters: a longer name would merge with another player's.
    mPlayerName = mPlayerBox->GetWindowTextString().substr(0, kPlayerNameLimit);
    FrameServices* frame = Frame();
    // Case is ignored: typing "anna" when "Anna" is listed adds no second learner, though the
    // player name itself stays as typed.
    bool known = false;
    if (frame)
        for (const std::string& name : frame->GetLearnerNames())
            known = known || Upper(name) == Upper(mPlayerName);
    // Only a name that can be a learner's joins the learners' list: blanks would list as an
    // empty name, which ends the list.
    if (!known && frame && LearnerService::IsUsableName(mPlayerName)) {
        // Added to the box as well, because its list was filled from the learners only when the
        // controls were made.
        frame->AddLearnerName(mPlayerName);
        mPlayerBox->AddString(mPlayerName.c_str());
    }
    // Stored even when the name is known or cannot be a learner's, so the next time the controls
    // are made the box shows what was last entered.
    WriteMainIniString(kLearnersSection, kLastPlayerKey, mPlayerName.c_str());
}
