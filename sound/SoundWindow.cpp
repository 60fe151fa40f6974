/*
 * Lets a learner hear a native recording, record a take and see the two compared. OnCreateParts
 * must run first: it makes the palettes, buttons, panes, meter and graphs window, and until these
 * exist Layout does nothing and OnPaint draws just the background. Play commands lead to a
 * SoundPalette, whose MM_WOM_DONE comes back to OnPlaybackDone; a recording comes back as
 * WM_RECORD_DONE, and OnRecordDone shows, analyses and scores it. The palettes, analyses and last
 * score live in the record that Objects() returns, and the panes and graphs refer to them without
 * owning them.
 */
#include "sound/SoundWindow.h"

#include "platform/menu/Menu.h"
#include "platform/resource/Resources.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"
#include "sound/ListeningAids.h"
#include "messages/SoundMessages.h"
#include "sound/WaveFile.h"
#include "sound/analysis/ComparisonScore.h"
#include "sound/analysis/SpeechBounds.h"
#include "messages/GraphMessages.h"
#include "ui/drawing/GdiHelpers.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int kBitmapBackgroundIndex = 15;
// Given to the play-take button and the compare buttons while there is no take, and to the word
// button when its word has no sound.
constexpr int kHiddenState = 4;
// Shown by the record button while a take runs and by the slow button while slow sound is on;
// OnSlowButton also sends it to the frame as the value for on.
constexpr int kCheckedState = 8;
constexpr RECT kNoRect{0, 0, 0, 0};
constexpr UINT kHelpContext = 460;
constexpr int kGraphBandWidth = 240;

// Interface-language strings.
constexpr UINT IDS_TEXT_A = 58013;
constexpr UINT IDS_RECORD_TIP = 58056;
constexpr UINT IDS_TEXT_B = 58060;
constexpr UINT IDS_TEXT_C = 58066;
constexpr UINT IDS_PARTS_FAILED = 58074;
constexpr UINT IDS_SEGMENT_TIP = 58078;
constexpr UINT IDS_SLOW_TIP = 58079;
constexpr UINT IDS_WORD_TIP = 58080;
constexpr UINT IDS_PLAY_TAKE_TIP = 58082;
constexpr UINT IDS_METER_C = 58091;
constexpr UINT IDS_METER_D = 58092;
constexpr UINT IDS_METER_A = 58093;
constexpr UINT IDS_METER_B = 58094;
constexpr UINT IDS_MENU_PITCH = 58097;
constexpr UINT IDS_MENU_FRICATIVES = 58099;
constexpr UINT IDS_MENU_METER = 58100;
constexpr UINT IDS_MENU_HELP = 58104;
constexpr UINT IDS_MENU_VOWELS = 58116;

std::string LoadText(UINT id)
{
    char text[512] = {};
    AfxLoadString(id, text, sizeof text);
    return text;
}

// A label drawn on one line.
std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

LOGFONT& ProgramLogFont()
{
    // One font record serves the whole program: OnSetFont overwrites it, a sound window made later
    // copies it in its constructor, and SoundWindowLogFont hands it out for reading.
    static LOGFONT font = [] {
        LOGFONT f{};
        f.lfHeight = -13;  // capitals 9 pixels high
        f.lfWeight = 400;
        SetLogFontFace(f, "Arial");
        return f;
    }();
    return font;
}

// The bitmap files of a button: the folder, the name part and the state suffix; a state the
// button has no picture for is empty.
struct ButtonPictures {
    std::string res, sel, dis, chk;
};

ButtonPictures PicturesOf(const char* name, bool disabled, bool checked)
{
    const std::string base = std::string("KestrelBitmaps\\") + name;
    return {base + "_RES.BMP", base + "_SEL.BMP", disabled ? base + "_DIS.BMP" : "", checked ? base + "_CHK.BMP" : ""};
}

// The pane a sound role plays through (roles 8 and 12 have no sound).
int PaneOfRole(int role)
{
    // The inverse of RoleOfPane for the six roles with sound. Roles 8 and 12 lead to panes 5 and 4
    // and unknown roles to -1; PlayPane plays nothing for those, but stops a running sound.
    switch (role) {
    case 5: return 3;
    case 6: return 9;
    case 7: return 7;
    case 8: return 5;
    case 9: return 2;
    case 10: return 8;
    case 11: return 6;
    case 12: return 4;
    default: return -1;
    }
}

// The sound role of an analysis pane (2, 3, 6, 7, 8, 9).
int RoleOfPane(int pane)
{
    switch (pane) {
    case 2: return 9;
    case 3: return 5;
    case 6: return 11;
    case 7: return 7;
    case 8: return 10;
    case 9: return 6;
    default: return 0;
    }
}

}  // namespace

const LOGFONT& SoundWindowLogFont() { return ProgramLogFont(); }

IMPLEMENT_DYNCREATE(SoundWindow, SegmentPlayer)

BEGIN_MESSAGE_MAP(SoundWindow, SegmentPlayer)
ON_MESSAGE(WM_SOUNDWINDOW_CREATE_PARTS, OnCreateParts)
ON_MESSAGE(WM_SOUNDWINDOW_SET_COLORS, OnSetColorScheme)
ON_MESSAGE(WM_SOUNDWINDOW_SET_FONT, OnSetFont)
ON_MESSAGE(WM_SOUNDWINDOW_SET_LAYOUT, OnSetLayout)
ON_MESSAGE(WM_SOUNDWINDOW_SET_RECT, OnSetRect)
ON_MESSAGE(WM_SOUNDWINDOW_SET_BUTTON_BACKGROUND, OnSetButtonBackground)
ON_MESSAGE(WM_SOUNDWINDOW_SET_SLOW_STATE, OnSetSlowState)
ON_MESSAGE(WM_GRAPH_RANGE_SELECTED, OnPlaySound)
ON_MESSAGE(WM_RECORD_DONE, OnRecordDone)
ON_MESSAGE(MM_WOM_DONE, OnPlaybackDone)
ON_MESSAGE(WM_SOUND_PROGRESS, OnSoundProgress)
ON_MESSAGE(WM_SOUNDWINDOW_REPLAY_NATIVE, OnReplayNative)
ON_MESSAGE(WM_SOUNDWINDOW_LEAVE_VIEW_A, OnLeaveViewA)
ON_MESSAGE(WM_SOUNDWINDOW_LEAVE_VIEW_B, OnLeaveViewB)
ON_MESSAGE(WM_SOUNDWINDOW_LEAVE_VIEW_C, OnNothing)
ON_MESSAGE(WM_SOUNDWINDOW_NOTHING, OnNothing)
ON_MESSAGE(WM_SOUNDWINDOW_SAVE_RECORDING, OnSaveRecording)
ON_MESSAGE(WM_SOUNDWINDOW_LOAD_RECORDING, OnLoadRecording)
ON_MESSAGE(WM_SOUNDWINDOW_END_RUN, OnEndRun)
ON_MESSAGE(WM_SOUNDWINDOW_SHOW_HELP, OnShowHelp)
ON_MESSAGE(WM_SOUNDWINDOW_GET_PLAY_KIND, OnGetPlayKind)
ON_MESSAGE(WM_SOUNDWINDOW_GET_STATE_A, OnGetHasTake)
ON_MESSAGE(WM_SOUNDWINDOW_GET_HAS_TAKE, OnGetHasTake)
ON_MESSAGE(WM_SOUNDWINDOW_GET_ZERO, OnGetZero)
ON_MESSAGE(WM_SOUNDWINDOW_GET_STATE_B, OnGetScored)
ON_MESSAGE(WM_SOUNDWINDOW_SET_MODE, OnSetCompareMode)
ON_MESSAGE(WM_SOUNDWINDOW_TAKE_FORMAT, OnGetCompareMode)
ON_MESSAGE(WM_SOUNDWINDOW_SET_NOTIFY, OnSetNotify)
ON_MESSAGE(WM_SOUNDWINDOW_GET_GRAPH, OnGetGraph)
ON_MESSAGE(WM_SOUNDWINDOW_GET_METER, OnGetMeter)
ON_MESSAGE(WM_SOUNDWINDOW_GET_CLIENT_RECT, OnGetClientRect)
ON_MESSAGE(WM_SOUNDWINDOW_STOP_ALL, OnStopAll)
ON_MESSAGE(WM_SOUNDWINDOW_ADOPT_CHILDREN, OnAdoptChildren)
ON_MESSAGE(WM_SOUNDWINDOW_CLEAR_STATE, OnClearScored)
ON_MESSAGE(WM_SOUND_WORD_SOUND_STATE, OnWordSoundState)
ON_MESSAGE(WM_SOUNDWINDOW_SET_BACKGROUND, OnSetBackground)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_MOUSEMOVE()
ON_COMMAND(ID_PLAY_SEGMENT_BUTTON, OnPlaySegmentButton)
ON_COMMAND(ID_PLAY_WORD_BUTTON, OnPlayWordButton)
ON_COMMAND(ID_RECORD_DOWN, StartRecording)
ON_COMMAND(ID_RECORD_UP, StopRecording)
ON_COMMAND(ID_PLAY_TAKE, PlayLearner)
ON_COMMAND(ID_PLAY_TAKE_B, PlayLearner)
ON_COMMAND(ID_PLAY_TAKE_C, PlayLearner)
ON_COMMAND(ID_COMPARE_PLAY, ComparePlay)
ON_COMMAND(ID_COMPARE_PLAY_B, ComparePlay)
ON_COMMAND(ID_SOUND_STOP, OnStopCommand)
ON_MESSAGE(ID_SOUND_STOP, OnStopMessage)
ON_COMMAND(ID_SLOW_TOGGLE, OnSlowButton)
ON_COMMAND(ID_SHOW_SLOW_PALETTE, OnSlowRightClick)
ON_COMMAND(ID_SOUND_HELP, OnHelpButton)
ON_COMMAND(ID_TOGGLE_COMPARE_MODE, OnToggleCompareMode)
ON_COMMAND(ID_TAKE_READY, NotifyTakeReady)
ON_COMMAND(ID_CLOSE_HINT, OnCloseHint)
ON_COMMAND(ID_GRAPH_OPTIONS, OnGraphOptionsCommand)
ON_COMMAND_RANGE(ID_GRAPH_KIND_VOWELS, ID_GRAPH_KIND_NONE, OnGraphKind)
END_MESSAGE_MAP()

SoundWindow::SoundWindow() { mLogFont = ProgramLogFont(); }

SoundWindow::~SoundWindow()
{
    // The graphs window and the panes point at the shared sound objects: they go first.
    mGraphs.reset();
    mMeter.reset();
    mNativePane.reset();
    mLearnerPane.reset();
}

// ---- Creation ----

LRESULT SoundWindow::OnCreateParts(WPARAM playerOnly, LPARAM frame)
{
    try {
        // The frame handle is set first because the buttons, the meter and the graphs window take
        // it when they are made.
        SetFrameWindow(HWND(static_cast<uint32_t>(frame)));
        SoundObjects& objects = Objects();
        // The slot in the array is the role minus 9, so role 12 goes into slot 3; the learner's
        // side counts from role 5 in the same way.
        for (int role : {9, 12, 10, 11})
            objects.nativeSide[static_cast<size_t>(role - 9)] = std::make_unique<SoundPalette>(this, role);
        for (int role : {5, 8, 6, 7})
            objects.learnerSide[static_cast<size_t>(role - 5)] = std::make_unique<SoundPalette>(this, role);
        CreatePalettes();
        mPlayKind = 0;
        mHasTake = 0;
        mScored = 0;
        mButtonLayout = 0;
        mGraphKind = -1;
        mCompareStep = 0;

        mNativePane = std::make_unique<EnergyDisplayWindow>(this, 0);
        mNativePane->CreatePane("EnergyDisplayWindow", this, kNoRect, CS_DBLCLKS);
        // A window used just for playing ends here, with a native pane but no buttons, take pane,
        // meter or graphs. mPartsMade is not set, and that flag is what keeps Layout, OnPaint and
        // OnPlaybackDone away from the parts that were not made.
        if (playerOnly != 0)
            return 1;

        CreateButtons();
        mLearnerPane = std::make_unique<EnergyDisplayWindow>(this, 1);
        mLearnerPane->CreatePane("EnergyDisplayWindow", this, kNoRect, CS_NOCLOSE | CS_PARENTDC);
        mLearnerPane->SetPaneOption(1);  // takes are trimmed to their spoken part
        mTextA = LoadText(IDS_TEXT_A);
        mTextB = LoadText(IDS_TEXT_B);
        mTextC = LoadText(IDS_TEXT_C);
        mNativeLabel = OneLine(LoadText(IDS_NATIVE_LABEL));
        mLearnerLabel = OneLine(LoadText(IDS_LEARNER_LABEL));
        RecreateTextFont();
        CreateMeterAndGraphs();
        // Set before Layout, which returns at once without it. By now the parts that Layout uses
        // unchecked, namely the buttons, both panes and the meter, exist.
        mPartsMade = true;

        Layout();
        SetTakeState(2);
        mCompareMode = 1;
        return 1;
    } catch (const std::exception&) {
        AfxMessageBox(LoadText(IDS_PARTS_FAILED).c_str(), MB_OK);
        // The exception goes on to the caller after the message, so a half-built window is not
        // taken for a working one.
        throw;
    }
}

void SoundWindow::CreateButtons()
{
    const int background = mButtonBackground;
    const auto make = [&](Button which, const char* name, const ButtonPictures& pictures, UINT tip, int downCommand,
                          UINT clickCommand, int mode) {
        auto button = std::make_unique<CPictBtn>();
        button->Create(name, WS_CHILD | WS_VISIBLE, kNoRect, this, this, 0);
        button->LoadBitmaps(pictures.res.c_str(), pictures.sel.c_str(), "", pictures.dis.c_str(), pictures.chk.c_str(),
                            "", kBitmapBackgroundIndex, background);
        button->SetTipIds(static_cast<int>(tip), static_cast<int>(tip), true);
        button->SetClickMessages(downCommand, clickCommand, 0);
        button->SetTipWindowHandle(mFrame);
        if (mode >= 0)
            button->SetButtonMode(mode);
        mButtons[which] = std::move(button);
    };
    make(kHelp, "PlayNativeBtn", PicturesOf("ID_BTN_SMALL_HELP", false, false), IDS_SMALL_HELP_TIP, 0, ID_SOUND_HELP,
         0);
    mButtons[kHelp]->ShowWindow(SW_HIDE);
    make(kSegment, "PlayNativeBtn", PicturesOf("ID_BTN_STY_CURSEG", true, false), IDS_SEGMENT_TIP, 0,
         ID_PLAY_SEGMENT_BUTTON, 3);
    mButtons[kSegment]->SetState(0);
    make(kSlow, "SloSndBtn", PicturesOf("ID_BTN_SLO_TOGGLE", true, true), IDS_SLOW_TIP, 0, ID_SLOW_TOGGLE, 2);
    mButtons[kSlow]->SetRightClickCommands(0, ID_SHOW_SLOW_PALETTE);
    make(kWord, "CurWordBtn", PicturesOf("ID_BTN_STY_CURWORD", true, true), IDS_WORD_TIP, 0, ID_PLAY_WORD_BUTTON, 3);
    // Record is the one button here with a command for the press as well: it records while held
    // down, from ID_RECORD_DOWN to ID_RECORD_UP.
    make(kRecord, "RecordUserBtn", PicturesOf("ID_BTN_SndPal_Record", true, true), IDS_RECORD_TIP,
         static_cast<int>(ID_RECORD_DOWN), ID_RECORD_UP, -1);
    make(kPlayTake, "PlayUserBtn", PicturesOf("ID_BTN_SndPal_PlayUser", true, false), IDS_PLAY_TAKE_TIP, 0,
         ID_PLAY_TAKE, 3);
}

void SoundWindow::CreateMeterAndGraphs()
{
    RECT client;
    GetClientRect(&client);
    int w = client.right - client.left;
    int h = client.bottom - client.top;
    // The window may still have no size when its parts are made. The assumed 240 by 180 gives the
    // meter and graphs a valid first place, from 24, 22 to 216, 112; Layout moves them afterwards.
    if (w <= 0 || h <= 0) {
        w = 240;
        h = 180;
    }
    const RECT place{w / 10, h / 8, w / 10 + 8 * w / 10, h / 8 + h / 2};
    const char* windowClass = AfxRegisterWndClass(0);
    mMeter = std::make_unique<CompareMeter>(mFrame);
    if (!mMeter->CreateEx(WS_EX_TRANSPARENT, windowClass, "CompareMeter", WS_CHILD | WS_VISIBLE, place, m_hWnd, 0))
        throw std::runtime_error("the compare meter could not be made");
    mMeter->SetColorScheme(mHasScheme ? mButtonBackground : CompareMeter::kNoScheme, this);
    mMeter->SetColors(mBackground, mBackground);
    mGraphs = std::make_unique<CGraphWindowCtrl>();
    mGraphs->SetHost(this);
    if (!mGraphs->CreateEx(WS_EX_TRANSPARENT, windowClass, "GraphWindowCtrl", WS_CHILD, place, m_hWnd, 0))
        throw std::runtime_error("the graphs window could not be made");
    mGraphs->SetFonts(mLogFont);
    mGraphs->SendMessage(WM_GRAPH_CREATE_PANES, 0, static_cast<LPARAM>(mFrame.id));
    mGraphKind = -1;
    mGraphs->SetMode(-1);
}

void SoundWindow::RecreateTextFont()
{
    // The CFont holds one GDI font: the old one is deleted first so that it is freed and the
    // object can take the new one.
    mTextFont.DeleteObject();
    mTextFont.CreateFontIndirect(&mLogFont);
}

LRESULT SoundWindow::OnSetColorScheme(WPARAM scheme, LPARAM source)
{
    // A message without a source just marks the scheme as dropped; the background index keeps its
    // value. While a scheme is held a further one is ignored, so changing schemes takes a message
    // with a zero source first.
    if (source == 0) {
        mHasScheme = false;
        return 1;
    }
    if (mHasScheme)
        return 1;
    // The buttons share the program's button palette (the scheme's); what a scheme changes here
    // is the background index that replaces index 15 of the button pictures.
    mHasScheme = true;
    mButtonBackground = ColorSchemeValue(static_cast<int>(scheme), 3);
    if (mMeter)
        mMeter->SetColorScheme(mButtonBackground, this);
    return 1;
}

LRESULT SoundWindow::OnSetFont(WPARAM, LPARAM font)
{
    // The answer is 0 when the new font could be made and 1 otherwise; a null font changes
    // nothing. The font also becomes the program's, for sound windows made later.
    const auto* logFont = reinterpret_cast<const LOGFONT*>(font);
    if (!logFont)
        return 1;
    mLogFont = *logFont;
    ProgramLogFont() = *logFont;
    RecreateTextFont();
    return mTextFont.m_hObject ? 0 : 1;
}

// ---- Placement and layout ----

void SoundWindow::MoveAndLayout(int x, int y, int width, int height, bool repaint)
{
    MoveWindow(x, y, width, height, repaint ? TRUE : FALSE);
    Layout();
}

void SoundWindow::MoveAndLayout(const RECT& rect, bool repaint)
{
    MoveWindow(rect, repaint ? TRUE : FALSE);
    Layout();
}

LRESULT SoundWindow::OnSetRect(WPARAM, LPARAM rect)
{
    if (const auto* r = reinterpret_cast<const RECT*>(rect))
        MoveWindow(*r, TRUE);
    Layout();
    return 1;
}

LRESULT SoundWindow::OnSetLayout(WPARAM, LPARAM layout)
{
    // Setting the layout already in force changes nothing, so the panes keep what they show. A
    // different one empties the panes and turns the take's buttons off.
    if (static_cast<int>(layout) == mButtonLayout)
        return 1;
    ClearPanes();
    SetTakeState(2);
    mButtonLayout = static_cast<int>(layout);
    // In layout 2 a click on the word button asks for the segment; Layout hides that button there
    // and puts the segment button in its place.
    if (CPictBtn* word = mButtons[kWord].get())
        word->SetClickMessages(0, mButtonLayout == 2 ? ID_PLAY_SEGMENT_BUTTON : ID_PLAY_WORD_BUTTON, 0);
    Layout();
    return 1;
}

void SoundWindow::Layout()
{
    // Layout 3 gives the whole client area to the native pane, layout 4 shows the bands without
    // buttons, layout 2 has the segment button in place of the word button, and layouts 1 and 2
    // shrink the meter to nothing. The graph kind then picks the meter or the graphs window for
    // the space below.
    if (!mPartsMade || !m_hWnd)
        return;
    const auto show = [](CWnd* window, bool visible) {
        if (window && window->m_hWnd)
            window->ShowWindow(visible ? SW_SHOW : SW_HIDE);
    };
    RECT client;
    GetClientRect(&client);
    CPictBtn* slow = mButtons[kSlow].get();
    RECT nativeBand = client;
    if (mButtonLayout == 3) {
        mNativePane->MoveWindow(client, TRUE);
        show(mLearnerPane.get(), false);
        for (Button b : {kSegment, kWord, kRecord, kPlayTake, kSlow})
            show(mButtons[b].get(), false);
    } else {
        const int slowWidth = slow->GetBitmapWidth();
        const int slowX = client.right - 5 - slowWidth;
        slow->MoveWindow(slowX, 5, slowWidth, slow->GetBitmapHeight(), TRUE);
        // The bands start right of the button column and hold its two buttons each; with narrow
        // pictures that is x 35 and the bands 14 to 56 and 70 to 112.
        int column = 0;
        for (Button b : {kRecord, kPlayTake, kSegment, kWord})
            column = std::max(column, mButtons[b]->GetBitmapWidth());
        const auto pairHeight = [this](Button upper, Button lower) {
            return mButtons[upper]->GetBitmapHeight() + 3 + mButtons[lower]->GetBitmapHeight();
        };
        // With pictures 40 wide and 24 high, left is max(35, 48) = 48 and a pair of buttons is 51
        // high. The learner's pane then runs from 21 to 72, the native label stands at 79 and the
        // native pane runs from 95 to 146, so each pane is as tall as its two buttons.
        const int left = mButtonLayout == 4 ? 5 : std::max(35, 5 + column + 3);
        const int right = std::max(left + 2, slowX - 2);  // a window narrower than the bands: empty panes
        const int learnerTop = 14 + 7;
        const int learnerBottom = std::max(56 - 2, learnerTop + pairHeight(kRecord, kPlayTake));
        mNativeLabelTop = learnerBottom + 7;
        const int nativeTop = mNativeLabelTop + 16;
        const int nativeBottom = std::max(nativeTop + 33, nativeTop + pairHeight(kSegment, kWord));
        mLabelLeft = left + 5;
        const RECT learnerBand{left + 2, learnerTop, right, learnerBottom};
        nativeBand = RECT{left + 2, nativeTop, right, nativeBottom};
        mLearnerPane->MoveWindow(learnerBand, TRUE);
        mNativePane->MoveWindow(nativeBand, TRUE);
        show(mLearnerPane.get(), true);

        // The button column: record and play-take beside the learner's pane, current segment and
        // current word beside the native pane.
        const auto place = [](CPictBtn* button, int y) {
            button->MoveWindow(5, y, button->GetBitmapWidth(), button->GetBitmapHeight(), TRUE);
            return y + button->GetBitmapHeight() + 3;
        };
        // The helper returns the y for the next button below: a record button 24 high at 21 puts
        // play-take at 48.
        place(mButtons[kPlayTake].get(), place(mButtons[kRecord].get(), learnerBand.top));
        const int wordY = place(mButtons[kSegment].get(), nativeBand.top);
        place(mButtons[kWord].get(), wordY);
        if (mButtonLayout == 2)
            place(mButtons[kSegment].get(), wordY);
        const bool buttons = mButtonLayout != 4;
        for (Button b : {kRecord, kPlayTake, kSegment, kSlow})
            show(mButtons[b].get(), buttons);
        show(mButtons[kWord].get(), buttons && mButtonLayout != 2);
        slow->SetState(ToFrame(WM_SOUND_QUERY_SLOW) != 0 ? kCheckedState : 0);
    }

    mMeter->SetLabels(LoadText(IDS_METER_A), LoadText(IDS_METER_B), LoadText(IDS_METER_C), LoadText(IDS_METER_D),
                      mLogFont);
    const int top = nativeBand.bottom + 10;
    if (mButtonLayout == 1 || mButtonLayout == 2) {
        mMeter->MoveWindow(kNoRect, TRUE);
    } else {
        // The meter is at most 240 wide and 6/10 of that high, cut to the space left. With the
        // native pane starting at x 50 and ending at y 146 in a 300 by 250 client, it is 240 wide
        // and min(144, 89) = 89 high. In layout 3 the band is the whole client, so top lies below
        // it and the height becomes 0.
        const int width = std::max(0, std::min<int>(kGraphBandWidth, client.right - nativeBand.left - 5));
        const int height = std::max(0, std::min<int>(width * 6 / 10, client.bottom - top - 5));
        mMeter->MoveWindow(RECT{nativeBand.left, top, nativeBand.left + width, top + height}, TRUE);
    }
    if (mGraphKind == -1) {
        show(mGraphs.get(), false);
        show(mMeter.get(), true);
    } else {
        RECT band{nativeBand.left, top, nativeBand.left + kGraphBandWidth, std::max<int>(top, client.bottom)};
        mGraphs->SendMessage(WM_GRAPH_SET_RECT, 0, reinterpret_cast<LPARAM>(&band));
        show(mMeter.get(), false);
        show(mGraphs.get(), true);
    }
}

// ---- Painting and small settings ----

void SoundWindow::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    CBrush background(mBackground);
    dc.FillRect(&client, &background);
    if (!mPartsMade)
        return;
    CFont* previous = mTextFont.m_hObject ? dc.SelectObject(&mTextFont) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(mLabelLeft, 5, mLearnerLabel);
    dc.TextOut(mLabelLeft, mNativeLabelTop, mNativeLabel);
    if (previous)
        dc.SelectObject(previous);
    for (Button b : {kSegment, kWord, kRecord, kPlayTake, kSlow})
        if (mButtons[b] && mButtons[b]->IsWindowVisible())
            mButtons[b]->Repaint();
    // The meter and the graphs window can have another parent for a time, until OnAdoptChildren
    // takes them back; they are repainted from here only while they are children of this window.
    for (CWnd* part : {static_cast<CWnd*>(mGraphs.get()), static_cast<CWnd*>(mMeter.get())})
        if (part && part->m_hWnd && part->GetParent() == this && part->IsWindowVisible())
            part->Invalidate(FALSE);
}

LRESULT SoundWindow::OnSetButtonBackground(WPARAM, LPARAM index)
{
    // The pictures are recoloured from the old index to the new one, so the member keeps the old
    // value until the loop is done.
    for (Button b : {kSegment, kWord, kRecord, kPlayTake})
        if (mButtons[b])
            mButtons[b]->ReplaceColorIndex(mButtonBackground, static_cast<int>(index));
    mButtonBackground = static_cast<int>(index);
    return 1;
}

LRESULT SoundWindow::OnSetSlowState(WPARAM, LPARAM on)
{
    if (mButtons[kSlow])
        mButtons[kSlow]->SetState(on ? kCheckedState : 0);
    return 1;
}

LRESULT SoundWindow::OnSetBackground(WPARAM, LPARAM colour)
{
    mBackground = static_cast<COLORREF>(colour);
    if (mMeter)
        mMeter->SetColors(mBackground, mBackground);
    return 1;
}

LRESULT SoundWindow::OnWordSoundState(WPARAM, LPARAM hasSound)
{
    CPictBtn* word = mButtons[kWord].get();
    if (!word)
        return 1;
    word->EnableWindow(hasSound ? TRUE : FALSE);
    word->SetState(hasSound ? 0 : kHiddenState);
    return 1;
}

void SoundWindow::OnMouseMove(UINT, CPoint) { ::PostMessage(mFrame, WM_COMMAND, ID_CLOSE_HINT, 0); }

void SoundWindow::OnCloseHint() { ::PostMessage(mFrame, WM_COMMAND, ID_CLOSE_HINT, 0); }

// ---- The take ----

void SoundWindow::SetTakeState(int state)
{
    // State 2 means there is no take; any other state, such as the 3 that ScoreTake passes, makes
    // the take's buttons usable.
    const int buttonState = state == 2 ? kHiddenState : 0;
    if (mMeter)
        mMeter->SetCompareButtonState(buttonState);
    if (mGraphs)
        mGraphs->SetCompareButtonsState(buttonState);
    if (mButtons[kPlayTake])
        mButtons[kPlayTake]->SetState(buttonState);
}

void SoundWindow::ClearPanes()
{
    if (mNativePane)
        mNativePane->Clear();
    if (mLearnerPane)
        mLearnerPane->Clear();
}

void SoundWindow::OnAnalysisReleased()
{
    // The graph panes read their analysis when they resize: none may keep one that is gone. The
    // graphs window shows the new analyses again when they are made.
    if (mGraphs)
        mGraphs->ClearPanes();
}

void SoundWindow::ShowWave(SoundPalette* palette, EnergyDisplayWindow* pane, int side)
{
    CWave* wave = palette ? palette->GetWave() : nullptr;
    if (!wave)
        return;
    // The samples are turned signed before they are trimmed and analysed; PlayRange turns them
    // back for the device. Trimming comes before the analysis so that the score covers the spoken
    // part.
    wave->ToSigned();
    if (pane && pane->GetPaneOption() == 1)
        TrimToSpeech(*wave);
    std::unique_ptr<SpeechAnalysis>& analysis = side == 1 ? Objects().nativeAnalysis : Objects().learnerAnalysis;
    if (analysis) {
        // The old analysis goes before the new one is made, and the graphs are cleared at once, so
        // no graph pane is left pointing at it.
        analysis.reset();
        OnAnalysisReleased();
    }
    try {
        analysis = std::make_unique<SpeechAnalysis>(wave);
    } catch (const std::exception&) {
        analysis.reset();  // shown without analysis: nothing to score or graph
    }
    if (pane && pane->m_hWnd) {
        pane->SetWave(wave);
        pane->Invalidate(TRUE);
    }
}

void SoundWindow::StartRecording()
{
    // Pressing record while the window is busy just stops the sound. No recording is marked as
    // running, so StopRecording ignores the release that follows.
    if (IsBusy()) {
        Stop();
        return;
    }
    if (mButtons[kRecord])
        mButtons[kRecord]->SetState(kCheckedState);
    ReleaseLearnerSounds();
    mRecording = true;
    if (SoundPalette* learner = Objects().learner.get())
        learner->SendMessage(WM_RECORD_START);
}

void SoundWindow::StopRecording()
{
    // A press that was refused (a sound was playing) started no recording: its release leaves
    // the take as it was.
    if (!mRecording)
        return;
    mRecording = false;
    // Set already on release, before the take has arrived; OnRecordDone withdraws it through
    // EndTake when the take is too short.
    mHasTake = 1;
    if (mButtons[kRecord])
        mButtons[kRecord]->SetState(0);
    if (SoundPalette* learner = Objects().learner.get())
        learner->SendMessage(WM_RECORD_STOP);
}

LRESULT SoundWindow::OnRecordDone(WPARAM, LPARAM bufferFilled)
{
    // A full buffer ends the take while the button is still down. The palette has closed the
    // device by then, so the stop message sent on from here finds no input and does nothing; the
    // later release finds mRecording false.
    if (bufferFilled == 1) {
        StopRecording();
        Invalidate(TRUE);
    }
    SoundPalette* learner = Objects().learner.get();
    const CWave* take = learner ? learner->GetWave() : nullptr;
    const DWORD rate = take ? take->GetFormat().nSamplesPerSec : 0;
    // A take must last a tenth of a second: at 22050 Hz, 2205 samples give 1 and are kept, 2204
    // give 0 and are dropped. The rate is tested first to avoid a division by zero.
    if (take && rate > 0 && static_cast<int64_t>(take->GetSampleCount()) * 10 / rate >= 1) {
        ShowWave(learner, mLearnerPane.get(), 2);
        ScoreTake();
    } else {
        EndTake();
    }
    ToFrame(WM_COMMAND, ID_TAKE_SCORED);
    ToNotify(ID_TAKE_SCORED);
    if (mGraphs)
        mGraphs->ShowMode();
    return 1;
}

void SoundWindow::ScoreTake()
{
    SoundObjects& objects = Objects();
    // Without both analyses the score is 0, but the take still counts as scored and its buttons
    // are enabled. The result is turned into whole hundredths with the rest cut off: 0.75 becomes
    // 75.
    objects.lastScore = 0;
    if (objects.nativeAnalysis && objects.learnerAnalysis)
        objects.lastScore =
            static_cast<int32_t>(ComputeComparisonScore(*objects.nativeAnalysis, *objects.learnerAnalysis) * 100);
    if (mMeter)
        mMeter->SetScore(objects.lastScore);
    mScored = 1;
    SetTakeState(3);
}

// A take too short to analyse is dropped.
void SoundWindow::EndTake()
{
    ReleaseLearnerSounds();
    if (mMeter)
        mMeter->SetScore(0);
    mScored = 0;
    mHasTake = 0;
    SetTakeState(2);
}

void SoundWindow::ToNotify(UINT command)
{
    if (mNotify)
        ::SendMessage(mNotify, WM_COMMAND, command, 0);
}

void SoundWindow::NotifyTakeReady()
{
    const SoundObjects& objects = Objects();
    // In compare mode a take is reported when both sides have been analysed and the layout is not
    // 0; outside it, the report goes out without these tests.
    if (mCompareMode && (!objects.nativeAnalysis || !objects.learnerAnalysis || mButtonLayout == 0))
        return;
    ToFrame(WM_COMMAND, ID_TAKE_SCORED);
    ToNotify(ID_TAKE_SCORED);
}

LRESULT SoundWindow::OnLeaveViewA(WPARAM, LPARAM)
{
    mPlayKind = 0;
    if (mNativePane)
        mNativePane->Clear();
    return 1;
}

LRESULT SoundWindow::OnLeaveViewB(WPARAM, LPARAM)
{
    mHasTake = 0;
    if (mLearnerPane)
        mLearnerPane->Clear();
    SetTakeState(2);
    return 1;
}

LRESULT SoundWindow::OnNothing(WPARAM, LPARAM) { return 1; }

LRESULT SoundWindow::OnClearScored(WPARAM, LPARAM)
{
    mScored = 0;
    return 1;
}

LRESULT SoundWindow::OnStopAll(WPARAM keepSegment, LPARAM)
{
    Stop();
    // Clearing the flag here makes StopRecording ignore the later release of the button, so the
    // broken-off recording is not marked as a take.
    if (mRecording) {
        mRecording = false;
        if (mButtons[kRecord])
            mButtons[kRecord]->SetState(0);
        if (SoundPalette* learner = Objects().learner.get())
            learner->SendMessage(WM_RECORD_STOP);
    }
    // A wParam of 0 spares a recording loaded by OnLoadRecording, which sets play kind 2: the
    // sound stops but panes and state stay. Otherwise both sides are released, and the graphs and
    // panes are cleared before the sounds they refer to.
    if (keepSegment == 0 && mPlayKind == 2)
        return 1;
    SetTakeState(2);
    if (mMeter)
        mMeter->Reset();
    if (mGraphs)
        mGraphs->ClearPanes();
    ClearPanes();
    ReleaseLearnerSounds();
    ReleaseNativeSounds();
    mPlayKind = 0;
    mHasTake = 0;
    mScored = 0;
    return 1;
}

// ---- Playing ----

void SoundWindow::PlayWave(std::unique_ptr<CWave> wave)
{
    ReleaseNativeSounds();
    SoundPalette* native = Objects().native.get();
    if (native) {
        native->SetWave(std::move(wave));
        // The wave is shown before it is played, because ShowWave converts and may trim the
        // samples, which must not happen while the device reads them.
        ShowWave(native, mNativePane.get(), 1);
    }
    if (mGraphs)
        mGraphs->ShowMode();
    PlayCurrent(false);
}

void SoundWindow::Stop()
{
    // The step is cleared first: a completion message that arrives during the stop then finds step
    // 0 in OnPlaybackDone and starts no further step. The timer is killed for a stop that falls in
    // the pause between two steps.
    mCompareStep = 0;
    KillTimer(kCompareStepTimer);
    if (mGraphs)
        mGraphs->EndSequence();
    SegmentPlayer::Stop();
}

void SoundWindow::OnStopCommand() { Stop(); }

LRESULT SoundWindow::OnStopMessage(WPARAM, LPARAM)
{
    Stop();
    return 1;
}

void SoundWindow::OnPlaySegmentButton()
{
    // While a sound plays, the button works as a stop button; the word, play-take and compare
    // commands do the same.
    if (IsBusy()) {
        Stop();
        return;
    }
    if (mButtons[kSegment])
        mButtons[kSegment]->SetState(1);
    // The window does not play the segment itself: it sends the frame the command from the sound
    // record, or its own button id when there is no record.
    const SoundSessionBlock* record = GetRecord();
    ToFrame(WM_COMMAND, record ? static_cast<UINT>(record->command1) : ID_PLAY_SEGMENT_BUTTON);
}

void SoundWindow::OnPlayWordButton()
{
    if (IsBusy()) {
        Stop();
        return;
    }
    const SoundSessionBlock* record = GetRecord();
    ToFrame(WM_COMMAND, record ? static_cast<UINT>(record->command3) : ID_PLAY_WORD_BUTTON);
}

void SoundWindow::OnSlowButton()
{
    CPictBtn* slow = mButtons[kSlow].get();
    ToFrame(WM_SET_SLOW_SOUND, 0, slow && slow->GetCheckValue() ? kCheckedState : 0);
}

void SoundWindow::OnSlowRightClick()
{
    const SoundSessionBlock* record = GetRecord();
    ToFrame(WM_COMMAND, record ? static_cast<UINT>(record->command2) : ID_SHOW_SLOW_PALETTE);
}

void SoundWindow::OnHelpButton()
{
    const SoundSessionBlock* record = GetRecord();
    ToFrame(record && record->helpMessage ? static_cast<UINT>(record->helpMessage) : 1478u, 0, kHelpContext);
}

LRESULT SoundWindow::OnShowHelp(WPARAM, LPARAM context)
{
    const SoundSessionBlock* record = GetRecord();
    ToFrame(record && record->helpMessage ? static_cast<UINT>(record->helpMessage) : 1478u, 0, context);
    return 1;
}

void SoundWindow::OnToggleCompareMode() { mCompareMode = mCompareMode ? 0 : 1; }

void SoundWindow::PlayLearner()
{
    if (IsBusy()) {
        Stop();
        return;
    }
    PlayCurrent(true);
}

void SoundWindow::ComparePlay()
{
    if (IsBusy()) {
        Stop();
        return;
    }
    SoundObjects& objects = Objects();
    // The order is native, take, native. Step 1 is set before the native recording starts; its end
    // starts a pause timer, OnTimer plays the take as step 2, and after the next pause it sets
    // step 0 and plays the native again, whose end closes the run. With play kind 0 just the take
    // plays.
    if (mPlayKind != 0) {
        mCompareStep = 1;
        if (objects.native)
            objects.native->Play();
        return;
    }
    mCompareStep = 0;
    if (objects.learner && objects.learner->HasWave())
        objects.learner->Play();
}

LRESULT SoundWindow::OnReplayNative(WPARAM, LPARAM)
{
    SoundPalette* native = Objects().native.get();
    if (!native || !native->HasWave())
        return 0;
    if (IsBusy()) {
        Stop();
        return 0;
    }
    PlayCurrent(false);
    return 1;
}

LRESULT SoundWindow::OnEndRun(WPARAM, LPARAM) { return EndRunAfterCurrent() ? 1 : 0; }

SoundPalette* SoundWindow::PaletteForPane(int paneId)
{
    SoundObjects& objects = Objects();
    switch (paneId) {
    case 0: {
        // With slow sound on, MakeSlowSound is called before the slow palette is tried; if that
        // has no wave, the recording at normal speed is used.
        if (ToFrame(WM_SOUND_QUERY_SLOW) != 0) {
            MakeSlowSound();
            if (objects.slow && objects.slow->HasWave())
                return objects.slow.get();
        }
        return objects.native && objects.native->HasWave() ? objects.native.get() : nullptr;
    }
    case 1: return objects.learner && objects.learner->HasWave() ? objects.learner.get() : nullptr;
    case 2:
    case 3:
    case 6:
    case 7:
    case 8:
    case 9: return ListeningAidPalette(objects, RoleOfPane(paneId));
    default: return nullptr;
    }
}

LRESULT SoundWindow::PlayPane(int paneId, std::optional<std::pair<float, float>> range)
{
    // Panes 4 and 5 have no sound, and numbers outside 0 to 9 are no panes: such a request stops a
    // running sound and answers 0. For the others a running playback is handled by the palette,
    // whose Play stops it instead of starting a second one.
    if (paneId == 4 || paneId == 5 || paneId < 0 || paneId > 9) {
        if (IsBusy())
            StopSoundOutput();
        return 0;
    }
    SoundPalette* palette = PaletteForPane(paneId);
    if (!palette)
        return 0;
    if (range)
        palette->Play(range->first, range->second);
    else
        palette->Play();
    return 1;
}

LRESULT SoundWindow::OnPlaySound(WPARAM paneId, LPARAM range)
{
    int pane = static_cast<int>(paneId);
    const auto* values = reinterpret_cast<const float*>(range);
    std::optional<std::pair<float, float>> part;
    // The lParam is the address of two floats, the start and end as fractions; null, or -1 in
    // either, asks for the whole sound. With 0.2 and 0.6 in pane 8 that part of the native
    // recording plays, while pane 8 without a range plays its own listening aid.
    if (values && values[0] != -1.0f && values[1] != -1.0f) {
        part = std::make_pair(values[0], values[1]);
        // A range in a vowel pane is a range of the speaker's recording.
        if (pane == 8)
            pane = 0;
        else if (pane == 9)
            pane = 1;
    }
    return PlayPane(pane, part);
}

void SoundWindow::PlayRole(int role) { PlayPane(PaneOfRole(role), std::nullopt); }

void SoundWindow::PlayNativeRecording() { PlayPane(0, std::nullopt); }

void SoundWindow::PlayLearnerRecording() { PlayPane(1, std::nullopt); }

LRESULT SoundWindow::OnSoundProgress(WPARAM role, LPARAM position)
{
    const auto* fraction = reinterpret_cast<const float*>(position);
    if (!fraction)
        return 0;
    // Roles 1 and 2 move the mark in their own pane; they and roles 5 to 12 also move it in the
    // graphs. The fraction is used at once because it is a local variable of the sending palette.
    EnergyDisplayWindow* pane = role == 1 ? mNativePane.get() : role == 2 ? mLearnerPane.get() : nullptr;
    if (pane && pane->m_hWnd)
        pane->SetPlayPosition(*fraction);
    if (mGraphs && (role == 1 || role == 2 || (role >= 5 && role <= 12)))
        mGraphs->SetPlayPosition(*fraction);
    return 0;
}

LRESULT SoundWindow::OnPlaybackDone(WPARAM role, LPARAM lParam)
{
    if (!mPartsMade)
        return SegmentPlayer::OnPlaybackDone(role, lParam);
    if (mGraphs)
        mGraphs->OnPlaybackDone();
    if ((role == 1 || role == 4) && mNativePane)
        mNativePane->ClearMarks();
    if ((role == 2 || role == 4) && mLearnerPane)
        mLearnerPane->ClearMarks();
    // With step 0 the run is over and the segment and word buttons return to rest. Otherwise the
    // buttons stay as they are, and the next sound starts from the timer after a pause, not from
    // within this message.
    if (mCompareStep == 0) {
        for (Button b : {kSegment, kWord})
            if (mButtons[b])
                mButtons[b]->SetState(0);
        if (mScored && mHasTake) {
            if (mMeter)
                mMeter->SetCompareButtonState(0);
            if (mButtons[kPlayTake])
                mButtons[kPlayTake]->SetState(0);
            ToNotify(ID_SCORED_PLAYBACK_DONE);
        }
    } else {
        SetTimer(kCompareStepTimer, kCompareStepPause);
    }
    SegmentPlayer::OnPlaybackDone(role, lParam);
    ToNotify(ID_LESSON_STOP_ACTIVITY);
    return 1;
}

void SoundWindow::OnTimer(UINT_PTR id)
{
    // Timers handled here fire once: each is killed on its first tick, also those passed on to the
    // base class.
    KillTimer(id);
    if (id == kCompareStepTimer) {
        SoundObjects& objects = Objects();
        if (mCompareStep == 1) {
            // Without a take there is no second step, and so no third.
            mCompareStep = objects.learner && objects.learner->HasWave() ? 2 : 0;
            if (mCompareStep == 2)
                objects.learner->Play();
        } else if (mCompareStep == 2) {
            // Cleared before the last playback so that its end is treated as the end of the run.
            mCompareStep = 0;
            if (objects.native)
                objects.native->Play();
        }
        return;
    }
    if (id == kGraphRepaintTimer) {
        if (mGraphs && mGraphs->m_hWnd) {
            mGraphs->Invalidate(TRUE);
            mGraphs->UpdateWindow();
        }
        return;
    }
    SegmentPlayer::OnTimer(id);
}

// ---- Saving and loading takes ----

LRESULT SoundWindow::OnSaveRecording(WPARAM what, LPARAM target)
{
    // With 1 the lParam is a path and the learner's take is written. Otherwise it is a
    // SoundRangeRecord, and the sound of its segments is fetched from the delivery, made into a
    // wave and written without touching the palettes. When a needed piece is missing the answer is
    // 0.
    if (what == 1) {
        SoundPalette* learner = Objects().learner.get();
        const char* path = reinterpret_cast<const char*>(target);
        if (!learner || !learner->HasWave() || !path)
            return 0;
        return WaveFile().WriteWave(*learner->GetWave(), path) ? 1 : 0;
    }
    const auto* range = reinterpret_cast<const SoundRangeRecord*>(target);
    SoundDelivery* delivery = GetDelivery();
    if (!range || !delivery)
        return 0;
    SoundBytes bytes = delivery->GetSegmentSound(range->firstSegment, range->lastSegment);
    if (!bytes)
        return 0;
    std::unique_ptr<CWave> wave = MakeWave(std::move(bytes), delivery->GetSegmentVersion());
    if (!wave)
        return 0;
    // The path may fill its array without a closing null, so its length is bounded by the array
    // size.
    const std::string path(range->path, strnlen(range->path, sizeof range->path));
    return WaveFile().WriteWave(*wave, path) ? 1 : 0;
}

LRESULT SoundWindow::OnLoadRecording(WPARAM asTake, LPARAM path)
{
    if (IsBusy())
        Stop();
    const char* file = reinterpret_cast<const char*>(path);
    // The file is read before any sound is released: one that cannot be read leaves the present
    // recordings in place. The answer is 1 in either case.
    std::unique_ptr<CWave> wave = file ? WaveFile().ReadWave(file) : nullptr;
    if (!wave)
        return 1;
    SoundObjects& objects = Objects();
    if (asTake == 1) {
        ReleaseLearnerSounds();
        if (!objects.learner)
            return 1;
        objects.learner->SetWave(std::move(wave));
        ShowWave(objects.learner.get(), mLearnerPane.get(), 2);
        NotifyTakeReady();
        mHasTake = 1;
    } else {
        ReleaseNativeSounds();
        if (!objects.native)
            return 1;
        objects.native->SetWave(std::move(wave));
        ShowWave(objects.native.get(), mNativePane.get(), 1);
        // Kind 2 makes ComparePlay start with this recording and lets OnStopAll keep it when its
        // wParam is 0.
        mPlayKind = 2;
    }
    if (mGraphs)
        mGraphs->ShowMode();
    return 1;
}

// ---- Small answers ----

LRESULT SoundWindow::OnGetPlayKind(WPARAM, LPARAM) { return mPlayKind; }

LRESULT SoundWindow::OnGetHasTake(WPARAM, LPARAM) { return mHasTake; }

LRESULT SoundWindow::OnGetZero(WPARAM, LPARAM) { return 0; }

LRESULT SoundWindow::OnGetScored(WPARAM, LPARAM) { return mScored; }

LRESULT SoundWindow::OnSetCompareMode(WPARAM mode, LPARAM)
{
    mCompareMode = static_cast<int>(mode);
    return 1;
}

LRESULT SoundWindow::OnGetCompareMode(WPARAM, LPARAM) { return mCompareMode; }

LRESULT SoundWindow::OnSetNotify(WPARAM, LPARAM window)
{
    mNotify = HWND(static_cast<uint32_t>(window));
    return window;
}

LRESULT SoundWindow::OnGetGraph(WPARAM, LPARAM place)
{
    if (auto* handle = reinterpret_cast<HWND*>(place))
        *handle = mGraphs && ::IsWindow(mGraphs->m_hWnd) ? mGraphs->m_hWnd : HWND();
    return 1;
}

LRESULT SoundWindow::OnGetMeter(WPARAM, LPARAM place)
{
    if (auto* handle = reinterpret_cast<HWND*>(place))
        *handle = mMeter ? mMeter->m_hWnd : HWND();
    return 1;
}

LRESULT SoundWindow::OnGetClientRect(WPARAM, LPARAM rect)
{
    if (auto* r = reinterpret_cast<RECT*>(rect))
        GetClientRect(r);
    return 1;
}

LRESULT SoundWindow::OnAdoptChildren(WPARAM takeBack, LPARAM allGraphs)
{
    // Once the two windows are children again, SetGraphKind runs Layout, which gives them places
    // in this window. An lParam of 1 selects graph kind 0; anything else shows the meter.
    if (takeBack == 1) {
        if (mGraphs && mGraphs->m_hWnd)
            mGraphs->SetParent(this);
        if (mMeter && mMeter->m_hWnd)
            mMeter->SetParent(this);
    }
    SetGraphKind(allGraphs == 1 ? 0 : -1);
    return 1;
}

// ---- The graph menu ----

void SoundWindow::OnGraphOptionsCommand() { OnGraphOptions(); }

void SoundWindow::OnGraphOptions()
{
    if (IsBusy()) {
        Stop();
        return;
    }
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_GRAPH_KIND_NONE, LoadText(IDS_MENU_METER).c_str());
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_GRAPH_KIND_PITCH, LoadText(IDS_MENU_PITCH).c_str());
    menu.AppendMenu(MF_STRING, ID_GRAPH_KIND_VOWELS, LoadText(IDS_MENU_VOWELS).c_str());
    menu.AppendMenu(MF_STRING, ID_GRAPH_KIND_FRICATIVES, LoadText(IDS_MENU_FRICATIVES).c_str());
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_SOUND_HELP, LoadText(IDS_MENU_HELP).c_str());
    UINT checked = 0;
    switch (mGraphKind) {
    case -1: checked = ID_GRAPH_KIND_NONE; break;
    case 1: checked = ID_GRAPH_KIND_PITCH; break;
    case 3: checked = ID_GRAPH_KIND_FRICATIVES; break;
    case 4: checked = ID_GRAPH_KIND_VOWELS; break;
    default: break;
    }
    if (checked)
        menu.CheckMenuItem(checked, MF_BYCOMMAND | MF_CHECKED);
    // The menu opens at a fixed client point, which TrackPopupMenu needs in screen coordinates.
    // The chosen entry comes back to this window as a command, a graph kind through OnGraphKind.
    POINT at{35, 200};
    ClientToScreen(&at);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
}

void SoundWindow::OnGraphKind(UINT id)
{
    switch (id) {
    case ID_GRAPH_KIND_NONE: SetGraphKind(-1); break;
    case ID_GRAPH_KIND_PITCH:
        SetGraphKind(1);
        // The graphs window is repainted once more 100 ms later; OnTimer kills the timer on that
        // tick.
        SetTimer(kGraphRepaintTimer, 100);
        break;
    case ID_GRAPH_KIND_EMPTY: SetGraphKind(2); break;
    case ID_GRAPH_KIND_FRICATIVES: SetGraphKind(3); break;
    case ID_GRAPH_KIND_VOWELS: SetGraphKind(4); break;
    default: break;
    }
}

void SoundWindow::SetGraphKind(int kind)
{
    // The kind is stored before Layout runs, because Layout reads it to choose between the meter
    // and the graphs window.
    mGraphKind = kind;
    if (mGraphs)
        mGraphs->SetMode(kind);
    Layout();
    Invalidate(TRUE);
}
