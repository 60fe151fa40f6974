/*
 * Runs the window that holds the paired native and learner graph panes with their labels and
 * buttons. The panes and buttons are created once by message, after which Layout places them for
 * the current mode and ShowMode hands the visible panes the host's current waves and analyses.
 * Compare commands play native, learner and native again as a chain of one-shot timers: OnTimer
 * starts a step through the host, and OnPlaybackDone schedules the next. mPlayingPane links the
 * two halves, as it names the pane that receives play positions until playback ends.
 */
#include "sound/graphs/GraphWindowCtrl.h"

#include "platform/resource/Resources.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"
#include "sound/ListeningAids.h"
#include "sound/SegmentPlayer.h"
#include "sound/SoundPalette.h"
#include "sound/graphs/FontHeight.h"
#include "messages/GraphMessages.h"

#include <algorithm>

namespace {

// Forced on the compare buttons by SetCompareButtonsState while either recording has no wave.
constexpr int kGraphHiddenState = 4;
constexpr int kBackgroundIndex = 15;
constexpr int kButtonBackground = 42;
// Buttons are created without an area and get their place in Layout.
constexpr RECT kNoRect{0, 0, 0, 0};

// Interface-language strings of the labels and titles.
constexpr UINT IDS_PITCH_TITLE = 58097;
constexpr UINT IDS_FRICATIVES_TITLE = 58099;
constexpr UINT IDS_VOWELS_TITLE = 58116;
constexpr const char* kWaveFormHeading = "Wave Form";

std::string LoadText(UINT id)
{
    // Zeroed, so the result is an empty string if the load writes nothing.
    char text[512] = {};
    AfxLoadString(id, text, sizeof text);
    return text;
}

// The step after each sequence timer (0: the last) and the playback it performs.
struct Step {
    // Identifies the row: OnTimer looks up the fired timer here.
    UINT_PTR timer;
    // Stored as mNextStep and started by OnPlaybackDone, not by the timer itself.
    UINT_PTR next;
    UINT command;
};
// Each comparison is a chain of three rows. For the recordings, timer 120 plays the native one and
// leads to 121, which plays the learner's and leads to 122, which plays the native one again and
// ends with 0. The timer ids must stay unique, since the lookup takes the first match.
constexpr Step kSteps[] = {
    {120, 121, CGraphWindowCtrl::kPlayNativeRecording},  {121, 122, CGraphWindowCtrl::kPlayLearnerRecording},
    {122, 0, CGraphWindowCtrl::kPlayNativeRecording},    {110, 111, CGraphWindowCtrl::kPlayNativePitch},
    {111, 112, CGraphWindowCtrl::kPlayLearnerPitch},     {112, 0, CGraphWindowCtrl::kPlayNativePitch},
    {116, 117, CGraphWindowCtrl::kPlayNativeFricatives}, {117, 118, CGraphWindowCtrl::kPlayLearnerFricatives},
    {118, 0, CGraphWindowCtrl::kPlayNativeFricatives},   {113, 114, CGraphWindowCtrl::kPlayNativeVowels},
    {114, 115, CGraphWindowCtrl::kPlayLearnerVowels},    {115, 0, CGraphWindowCtrl::kPlayNativeVowels},
};

// Must agree with the first row of each chain in kSteps. Zero means that the command starts no
// sequence.
UINT_PTR FirstTimerOf(UINT command)
{
    switch (command) {
    case CGraphWindowCtrl::kCompareRecording: return 120;
    case CGraphWindowCtrl::kComparePitch: return 110;
    case CGraphWindowCtrl::kCompareVowels: return 113;
    case CGraphWindowCtrl::kCompareFricatives: return 116;
    default: return 0;
    }
}

}  // namespace

IMPLEMENT_DYNCREATE(CGraphWindowCtrl, CWnd)

BEGIN_MESSAGE_MAP(CGraphWindowCtrl, CWnd)
ON_MESSAGE(WM_GRAPH_CLEAR_PANES, OnClearPanes)
ON_MESSAGE(WM_GRAPH_SHOW_MODE, OnShowMode)
ON_MESSAGE(WM_GRAPH_SET_RECT, OnSetRect)
ON_MESSAGE(WM_GRAPH_CREATE_PANES, OnCreatePanes)
ON_MESSAGE(WM_GRAPH_RANGE_SELECTED, OnRangeSelected)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_MOUSEMOVE()
ON_COMMAND(ID_CLOSE_HINT, OnCloseHint)
ON_COMMAND_RANGE(CGraphWindowCtrl::kCompareRecording, CGraphWindowCtrl::kCompareRecording, OnCompare)
ON_COMMAND_RANGE(CGraphWindowCtrl::kComparePitch, CGraphWindowCtrl::kComparePitch, OnCompare)
ON_COMMAND_RANGE(CGraphWindowCtrl::kCompareFricatives, CGraphWindowCtrl::kCompareFricatives, OnCompare)
ON_COMMAND_RANGE(CGraphWindowCtrl::kCompareVowels, CGraphWindowCtrl::kCompareVowels, OnCompare)
ON_COMMAND_RANGE(CGraphWindowCtrl::kPlayLearnerPitch, CGraphWindowCtrl::kPlayNativePitch, OnSinglePlay)
ON_COMMAND_RANGE(CGraphWindowCtrl::kPlayLearnerFricatives, CGraphWindowCtrl::kPlayNativeFricatives, OnSinglePlay)
ON_COMMAND_RANGE(CGraphWindowCtrl::kPlayLearnerRecording, CGraphWindowCtrl::kPlayNativeVowels, OnSinglePlay)
ON_COMMAND(ID_GRAPH_OPTIONS, OnGraphOptions)
END_MESSAGE_MAP()

CGraphWindowCtrl::CGraphWindowCtrl() = default;

// Inside a destructor the call reaches this class's own DestroyWindow, which may have run before;
// everything in it tolerates a second call.
CGraphWindowCtrl::~CGraphWindowCtrl() { DestroyWindow(); }

// Tears down the children before the parent window, and always reports success. The panes and
// buttons are owned here, while mPlayingPane and mCurrentFont only point at members.
BOOL CGraphWindowCtrl::DestroyWindow()
{
    for (auto& button : mButtons)
        button.reset();
    mNativeWave.reset();
    mLearnerWave.reset();
    mNativePitch.reset();
    mLearnerPitch.reset();
    mNativeFricatives.reset();
    mLearnerFricatives.reset();
    mNativeVowels.reset();
    mLearnerVowels.reset();
    // The pane it pointed to is gone, so a late SetPlayPosition or OnPlaybackDone must find null.
    mPlayingPane = nullptr;
    mCurrentFont = nullptr;
    mNormalFont.DeleteObject();
    mBoldFont.DeleteObject();
    if (m_hWnd)
        CWnd::DestroyWindow();
    return TRUE;
}

// Can be called again with another font. The old objects are deleted first so that both members
// are free to take new ones; the bold variant is made from a copy, leaving the caller's LOGFONT
// untouched.
void CGraphWindowCtrl::SetFonts(const LOGFONT& font)
{
    mNormalFont.DeleteObject();
    mBoldFont.DeleteObject();
    mNormalFont.CreateFontIndirect(&font);
    LOGFONT bold = font;
    bold.lfHeight = GrowLogFontHeight(bold.lfHeight, 4);
    bold.lfWeight = 700;
    mBoldFont.CreateFontIndirect(&bold);
    // Only a starting choice: LayoutAllGraphs switches to the bold font and LayoutOneGraph back to
    // the normal one.
    mCurrentFont = &mNormalFont;
}

// Gives null for ids without a pane, such as 4 and 5, and for every id before the panes are
// created, so callers have to check the result. The ids must match those passed to the pane
// constructors in OnCreatePanes.
GraphPane* CGraphWindowCtrl::PaneById(int id) const
{
    switch (id) {
    case 0: return mNativeWave.get();
    case 1: return mLearnerWave.get();
    case 2: return mNativePitch.get();
    case 3: return mLearnerPitch.get();
    case 6: return mNativeFricatives.get();
    case 7: return mLearnerFricatives.get();
    case 8: return mNativeVowels.get();
    case 9: return mLearnerVowels.get();
    default: return nullptr;
    }
}

// ---- Creation ----

LRESULT CGraphWindowCtrl::OnCreatePanes(WPARAM boldFont, LPARAM notify)
{
    // The font and notify window are stored before the early return, so a repeated message still
    // updates them.
    mCurrentFont = boldFont == 0 ? &mNormalFont : &mBoldFont;
    mNotify = HWND(static_cast<uint32_t>(notify));
    // The panes and buttons are made once; later calls only choose the font and notify window.
    if (mNativeWave)
        return 1;
    // Read once, so the host has to be set before this message if the panes are to get an owner.
    CWnd* owner = mHost ? mHost->GetHostWindow() : nullptr;
    // A placeholder size; Layout moves the panes when the window gets its rectangle.
    constexpr RECT start{0, 0, 50, 100};
    constexpr UINT classStyle = CS_NOCLOSE | CS_PARENTDC;
    // A non-null mNativeWave stands for the whole set. Layout and ShowMode test it alone and then
    // use the other panes, so all of them have to be created together here.
    mNativeWave = std::make_unique<EnergyDisplayWindow>(owner, 0);
    mNativeWave->CreatePane("EnergyDisplayWindow", this, start, classStyle);
    mLearnerWave = std::make_unique<EnergyDisplayWindow>(owner, 1);
    mLearnerWave->CreatePane("EnergyDisplayWindow", this, start, classStyle);
    // The last argument is the profile kind: 0 for pitch here, 2 for the fricative panes below.
    mNativePitch = std::make_unique<DataGraphPane>(owner, 2, 0);
    mNativePitch->CreatePane("mNativePitchGraph", this, start, classStyle);
    mLearnerPitch = std::make_unique<DataGraphPane>(owner, 3, 0);
    mLearnerPitch->CreatePane("mUserPitchGraph", this, start, classStyle);
    mNativeVowels = std::make_unique<VowelGraphPane>(owner, 8);
    mNativeVowels->CreatePane("mNativeVowelsGraph", this, start, classStyle);
    mLearnerVowels = std::make_unique<VowelGraphPane>(owner, 9);
    mLearnerVowels->CreatePane("mUserVowelsGraph", this, start, classStyle);
    mNativeFricatives = std::make_unique<DataGraphPane>(owner, 6, 2);
    mNativeFricatives->CreatePane("mNativeFricativesGraph", this, start, classStyle);
    mLearnerFricatives = std::make_unique<DataGraphPane>(owner, 7, 2);
    mLearnerFricatives->CreatePane("mUserFricativesGraph", this, start, classStyle);
    // Needs mNotify, which is passed to the buttons as their tip window. Layout uses the buttons
    // without null checks, so they must exist by the time this handler returns.
    CreateButtons();
    mMode = 0;
    return 1;
}

// Fills mButtons by fixed index, which the layout code relies on: 0 to 3 are the compare buttons
// of the four columns, 4 is help, 5 is the compare button of the single-graph modes and 6 opens
// the graph options.
void CGraphWindowCtrl::CreateButtons()
{
    const auto compareBitmaps = [](CPictBtn& b) {
        b.LoadBitmaps("KestrelBitmaps\\ID_BTN_SndPal_Compare_RES.BMP", "KestrelBitmaps\\ID_BTN_SndPal_Compare_SEL.BMP",
                      "", "KestrelBitmaps\\ID_BTN_SndPal_Compare_DIS.BMP", "", "", kBackgroundIndex, kButtonBackground);
        b.SetTipIds(IDS_COMPARE_TIP, IDS_COMPARE_TIP, true);
    };
    // Same order as the columns in LayoutAllGraphs: waveform, pitch, fricatives, vowels. Changing
    // one without the other would make a button play a different column's sequence.
    const UINT compareCommands[4] = {kCompareRecording, kComparePitch, kCompareFricatives, kCompareVowels};
    for (size_t k = 0; k < 4; ++k) {
        auto b = std::make_unique<CPictBtn>();
        b->Create("mCompareBtn", WS_CHILD | WS_VISIBLE, kNoRect, this, this, 0);
        compareBitmaps(*b);
        b->SetButtonMode(3);
        b->SetClickMessages(0, compareCommands[k], 0);
        b->SetTipWindowHandle(mNotify);
        b->SetHideFlag(true);
        mButtons[k] = std::move(b);
    }

    auto help = std::make_unique<CPictBtn>();
    // The help command has no entry in this class's message map, so the host's window is passed
    // where the other buttons pass this one.
    help->Create("PlayNativeBtn", WS_CHILD | WS_VISIBLE, kNoRect, this, mHost ? mHost->GetHostWindow() : this, 0);
    help->LoadBitmaps("KestrelBitmaps\\ID_BTN_SMALL_HELP_RES.BMP", "KestrelBitmaps\\ID_BTN_SMALL_HELP_SEL.BMP", "", "",
                      "", "", kBackgroundIndex, kButtonBackground);
    help->SetTipIds(IDS_SMALL_HELP_TIP, IDS_SMALL_HELP_TIP, true);
    help->SetClickMessages(0, ID_SOUND_HELP, 0);
    help->SetTipWindowHandle(mNotify);
    help->SetButtonMode(0);
    help->SetState(0);
    mButtons[4] = std::move(help);

    auto modeCompare = std::make_unique<CPictBtn>();
    modeCompare->Create("mCompareBtn", WS_CHILD, kNoRect, this, this, 0);
    compareBitmaps(*modeCompare);
    modeCompare->ShowWindow(SW_SHOW);
    // Only an initial command; LayoutOneGraph replaces it with the one for the graph on show.
    modeCompare->SetClickMessages(0, kCompareRecording, 0);
    modeCompare->SetButtonMode(3);
    modeCompare->SetTipWindow(this);
    modeCompare->SetHideFlag(true);
    mButtons[5] = std::move(modeCompare);

    auto options = std::make_unique<CPictBtn>();
    options->Create("mChooseGraphBtn", WS_CHILD, kNoRect, this, this, 0);
    options->LoadBitmaps("KestrelBitmaps\\ID_BTN_SndPal_GraphOpt_RES.BMP",
                         "KestrelBitmaps\\ID_BTN_SndPal_GraphOpt_SEL.BMP", "",
                         "KestrelBitmaps\\ID_BTN_SndPal_GraphOpt_DIS.BMP", "", "", kBackgroundIndex, kButtonBackground);
    options->SetTipIds(IDS_GRAPH_OPTION_TIP, IDS_GRAPH_OPTION_TIP, true);
    options->SetClickMessages(0, ID_GRAPH_OPTIONS, 0);
    options->SetTipWindow(this);
    mButtons[6] = std::move(options);
}

// ---- Layout ----

LRESULT CGraphWindowCtrl::OnSetRect(WPARAM, LPARAM rect)
{
    // The parameter is a pointer read during the call, so the rectangle must stay valid until the
    // message returns. A null pointer just repeats the layout at the present size.
    const auto* r = reinterpret_cast<const RECT*>(rect);
    if (r)
        MoveWindow(*r, TRUE);
    Layout();
    return 1;
}

void CGraphWindowCtrl::ShowPane(GraphPane* pane, bool show)
{
    if (pane && pane->m_hWnd)
        pane->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Places everything for mMode: -1 hides the window, 0 shows all graphs, 1 pitch, 3 fricatives and
// 4 vowels. It does nothing until the window and the panes exist, and it has to run after a change
// of size or mode.
void CGraphWindowCtrl::Layout()
{
    if (!m_hWnd || !mNativeWave)
        return;
    RECT client;
    GetClientRect(&client);
    const int w = client.right;
    const int h = client.bottom;
    CPictBtn* help = mButtons[4].get();
    const int top = mMode == 0 ? 4 : 0;
    help->MoveWindow(w - help->GetBitmapWidth() - 4, top, help->GetBitmapWidth(), help->GetBitmapHeight());
    help->ShowWindow(SW_SHOW);

    CPictBtn* options = mButtons[6].get();
    CPictBtn* modeCompare = mButtons[5].get();
    if (mMode != 0) {
        const int gw = options->GetBitmapWidth();
        const int gh = options->GetBitmapHeight();
        options->MoveWindow(4, 0, gw, gh);
        options->ShowWindow(SW_SHOW);
        // Uses the size of the options button for both, with a gap of 12: at a bitmap width of 20
        // the compare button starts at x = 36.
        modeCompare->MoveWindow(4 + gw + 12, 0, gw, gh);
        modeCompare->ShowWindow(SW_SHOW);
    } else {
        options->ShowWindow(SW_HIDE);
        modeCompare->ShowWindow(SW_HIDE);
    }

    switch (mMode) {
    case -1: ShowWindow(SW_HIDE); break;
    case 0:
        ShowWindow(SW_SHOW);
        LayoutAllGraphs(w, h);
        break;
    case 1:
        ShowWindow(SW_SHOW);
        LayoutOneGraph(w, h, kComparePitch, 58108, 58109, mLearnerPitch.get(), mNativePitch.get());
        break;
    case 3:
        ShowWindow(SW_SHOW);
        LayoutOneGraph(w, h, kCompareFricatives, 58112, 58113, mLearnerFricatives.get(), mNativeFricatives.get());
        break;
    case 4:
        ShowWindow(SW_SHOW);
        // The vowel layout's compare button starts the vowel sequence.
        LayoutOneGraph(w, h, kCompareVowels, 58114, 58115, mLearnerVowels.get(), mNativeVowels.get());
        break;
    default: break;
    }
    // Comes last, so the panes already have their final size when they are given their sources.
    ShowMode();
}

// Splits both labels into the four line members that OnPaint draws, and returns the width of the
// widest line. The caller must choose mCurrentFont first, because the width is measured with it
// and sets where the panes begin.
int CGraphWindowCtrl::MeasureRowLabels(UINT first, UINT second)
{
    const auto split = [](const std::string& text, std::string& line1, std::string& line2) {
        const size_t at = text.find('\n');
        // Text without a line break, or with one at the very start, stays whole in the first line.
        if (at == std::string::npos || at == 0) {
            line1 = text;
            line2.clear();
            return;
        }
        line1 = text.substr(0, at);
        line2 = text.substr(at + 1);
    };
    split(LoadText(first), mRow1Line1, mRow1Line2);
    split(LoadText(second), mRow2Line1, mRow2Line2);
    // The lines are already stored, so the labels can still be painted; only the width is reported
    // as 0.
    if (!mCurrentFont || !mCurrentFont->m_hObject)
        return 0;
    CClientDC dc(this);
    CFont* previous = dc.SelectObject(mCurrentFont);
    int widest = 0;
    for (const std::string* line : {&mRow1Line1, &mRow1Line2, &mRow2Line1, &mRow2Line2})
        widest = std::max<int>(widest, dc.GetTextExtent(*line).cx);
    // The font must not stay selected in the device context, or it could not be deleted properly
    // later.
    dc.SelectObject(previous);
    return widest;
}

// Sets up four columns, each with the learner's pane above its compare button and the native pane
// below.
void CGraphWindowCtrl::LayoutAllGraphs(int width, int height)
{
    mCurrentFont = &mBoldFont;
    const int w = MeasureRowLabels(IDS_LEARNER_LABEL, IDS_NATIVE_LABEL);
    const int cw = mButtons[0]->GetBitmapWidth();
    const int ch = mButtons[0]->GetBitmapHeight();
    const int pw = mButtons[4]->GetBitmapWidth();
    // With a width of 700, a help button of 20 and labels of 60, c is (700 - 20 - 60 - 54) / 4 =
    // 141. The panes start at x = 80, 229, 378 and 527, and the last ends at 668, 8 pixels before
    // the help button at 676.
    const int c = (width - pw - w - 54) / 4;
    // With a height of 300 and buttons 20 high, r is 130: the learner panes cover y 6 to 136, the
    // buttons 140 to 160 and the native panes 164 to 294.
    const int r = (height - ch - 20) / 2;
    mRow1Y = 10;
    mRow2Y = r + ch + 18;
    mHeadingY = r + 10;
    // Stored as pitch, vowels, fricatives, which is not the column order; OnPaint swaps the last
    // two when it draws them.
    mColumnTitles = {LoadText(IDS_PITCH_TITLE), LoadText(IDS_VOWELS_TITLE), LoadText(IDS_FRICATIVES_TITLE)};
    for (int k = 0; k < 4; ++k) {
        CPictBtn* b = mButtons[static_cast<size_t>(k)].get();
        b->MoveWindow(w + 24 + k * (c + 8), r + 10, cw, ch);
        b->ShowWindow(SW_SHOW);
        // Puts the heading 4 pixels to the right of its compare button.
        mHeadingX[static_cast<size_t>(k)] = w + 28 + cw + k * (c + 8);
    }
    GraphPane* learner[4] = {mLearnerWave.get(), mLearnerPitch.get(), mLearnerFricatives.get(), mLearnerVowels.get()};
    GraphPane* native[4] = {mNativeWave.get(), mNativePitch.get(), mNativeFricatives.get(), mNativeVowels.get()};
    for (int k = 0; k < 4; ++k) {
        const int x = w + 20 + k * (c + 8);
        learner[k]->MoveWindow(x, 6, c, r);
        native[k]->MoveWindow(x, r + ch + 14, c, r);
        learner[k]->ShowWindow(SW_SHOW);
        native[k]->ShowWindow(SW_SHOW);
    }
}

void CGraphWindowCtrl::LayoutOneGraph(int width, int height, UINT compareCommand, UINT labelA, UINT labelB,
                                      GraphPane* learner, GraphPane* native)
{
    // One button serves every single-graph mode, so its command has to follow the mode.
    mButtons[5]->SetClickMessages(0, compareCommand, 0);
    mCurrentFont = &mNormalFont;
    // Half the height after 20 pixels are set aside. At a height of 300, a is 140: the learner
    // pane covers y 24 to 152 and the native one 164 to 292, with their labels at 125 and 265.
    const int a = (height - 20) / 2;
    mRow1Y = a - 15;
    mRow2Y = 2 * a - 15;
    // The normal font has to be current before this call, since the pane's left edge depends on
    // the measured labels.
    const int x0 = MeasureRowLabels(labelA, labelB) + 10;
    learner->MoveWindow(x0 + 4, 24, width - 8 - (x0 + 4), a + 12 - 24);
    native->MoveWindow(x0 + 4, a + 24, width - 8 - (x0 + 4), 2 * a + 12 - (a + 24));
    for (int k = 0; k < 4; ++k)
        mButtons[static_cast<size_t>(k)]->ShowWindow(SW_HIDE);
    // Hides the waveform panes too, which ShowMode leaves as they are in the single-graph modes.
    for (GraphPane* pane :
         {static_cast<GraphPane*>(mNativeWave.get()), static_cast<GraphPane*>(mLearnerWave.get()),
          static_cast<GraphPane*>(mNativePitch.get()), static_cast<GraphPane*>(mLearnerPitch.get()),
          static_cast<GraphPane*>(mNativeFricatives.get()), static_cast<GraphPane*>(mLearnerFricatives.get()),
          static_cast<GraphPane*>(mNativeVowels.get()), static_cast<GraphPane*>(mLearnerVowels.get())})
        ShowPane(pane, pane == learner || pane == native);
    Invalidate(TRUE);
}

LRESULT CGraphWindowCtrl::OnShowMode(WPARAM, LPARAM)
{
    ShowMode();
    return 1;
}

// Gives the panes of the current mode their sources and sets pane visibility without moving
// anything. It must run again after the host's recordings or analyses change. A missing analysis
// is passed on as null, which clears the pane.
void CGraphWindowCtrl::ShowMode()
{
    if (!mNativeWave || !mHost)
        return;
    SoundObjects& objects = mHost->GetSoundObjects();
    SpeechAnalysis* native = objects.nativeAnalysis.get();
    SpeechAnalysis* learner = objects.learnerAnalysis.get();
    switch (mMode) {
    case 0: {
        ShowWindow(SW_SHOW);
        for (int id : {0, 1, 2, 3, 6, 7, 8, 9})
            ShowPane(PaneById(id), true);
        // GetWave is called only for a palette that has a wave; otherwise the pane gets null and
        // empties.
        mNativeWave->SetWave(HasWave(objects.native.get()) ? objects.native->GetWave() : nullptr);
        mLearnerWave->SetWave(HasWave(objects.learner.get()) ? objects.learner->GetWave() : nullptr);
        mNativePitch->ShowPitch(native);
        mLearnerPitch->ShowPitch(learner);
        mNativeVowels->ShowAnalysis(native);
        mLearnerVowels->ShowAnalysis(learner);
        mNativeFricatives->ShowFricatives(native);
        mLearnerFricatives->ShowFricatives(learner);
        break;
    }
    // Only the pitch panes are refreshed; the others keep their earlier source until a mode that
    // shows them comes up.
    case 1:
        for (int id : {2, 3})
            ShowPane(PaneById(id), true);
        for (int id : {6, 7, 8, 9})
            ShowPane(PaneById(id), false);
        mNativePitch->ShowPitch(native);
        mLearnerPitch->ShowPitch(learner);
        break;
    case 3:
        for (int id : {2, 3, 8, 9})
            ShowPane(PaneById(id), false);
        for (int id : {6, 7})
            ShowPane(PaneById(id), true);
        mNativeFricatives->ShowFricatives(native);
        mLearnerFricatives->ShowFricatives(learner);
        mNativeFricatives->Invalidate(TRUE);
        mLearnerFricatives->Invalidate(TRUE);
        break;
    case 4:
        for (int id : {2, 3, 6, 7})
            ShowPane(PaneById(id), false);
        for (int id : {8, 9})
            ShowPane(PaneById(id), true);
        mNativeVowels->ShowAnalysis(native);
        mLearnerVowels->ShowAnalysis(learner);
        break;
    default: break;
    }
}

LRESULT CGraphWindowCtrl::OnClearPanes(WPARAM, LPARAM)
{
    ClearPanes();
    return 1;
}

// Can be called before the panes are created, because PaneById then returns null for each id.
void CGraphWindowCtrl::ClearPanes()
{
    for (int id : {0, 1, 2, 3, 6, 7, 8, 9})
        if (GraphPane* pane = PaneById(id))
            pane->Clear();
}

// ---- Playback ----

LRESULT CGraphWindowCtrl::OnRangeSelected(WPARAM paneId, LPARAM range)
{
    // Later play positions then go to the pane in which the range was dragged, even if another
    // pane was playing before.
    if (GraphPane* pane = PaneById(static_cast<int>(paneId)))
        mPlayingPane = pane;
    if (!mHost || !mHost->GetHostWindow())
        return 0;
    // Sent rather than posted, so the host's answer can be returned to the pane.
    return mHost->GetHostWindow()->SendMessage(WM_GRAPH_RANGE_SELECTED, paneId, range);
}

// Starts a sequence through its first timer, after 10 milliseconds, so the first step takes the
// same path through OnTimer as the rest. The message map routes just the four compare commands
// here, so FirstTimerOf finds a timer for each.
void CGraphWindowCtrl::OnCompare(UINT id)
{
    if (!mHost || mHost->IsBusy())
        return;
    SetTimer(FirstTimerOf(id), 10);
}

// Clears only the state. A timer that is already running still fires; EndSequence is the one that
// stops it.
void CGraphWindowCtrl::EndSteps()
{
    mSequenceRunning = false;
    mNextStep = 0;
}

void CGraphWindowCtrl::EndSequence()
{
    // The sequence may be waiting between two clips with any of these timers pending, so all are
    // stopped; stopping one that is not running does no harm.
    for (const Step& step : kSteps)
        KillTimer(step.timer);
    EndSteps();
}

// Performs one step of a sequence. A busy host or a sound device that is not in state 0 drops the
// rest of the sequence instead of retrying.
void CGraphWindowCtrl::OnTimer(UINT_PTR id)
{
    // Windows timers repeat until they are killed, and each step must run once.
    KillTimer(id);
    // Cleared up front, so each early return below leaves the sequence ended.
    EndSteps();
    if (!mHost || mHost->IsBusy() || GetSoundDeviceState() != 0)
        return;
    const auto step = std::find_if(std::begin(kSteps), std::end(kSteps), [id](const Step& s) { return s.timer == id; });
    if (step == std::end(kSteps))
        return;
    // Must be set before playback starts, since a step without sound clears the state again and
    // OnPlaybackDone reads it. For timer 121 the next step is 122; for 122 it is 0, so the
    // sequence no longer counts as running while its last clip plays.
    mSequenceRunning = step->next != 0;
    mNextStep = step->next;
    OnSinglePlay(step->command);
}

bool CGraphWindowCtrl::HasWave(SoundPalette* palette) const { return palette && palette->HasWave(); }

// Relies on the caller having checked mHost. When there is nothing to play it ends the sequence,
// because no end of playback would come to continue it.
void CGraphWindowCtrl::PlayRecording(bool native)
{
    SoundObjects& objects = mHost->GetSoundObjects();
    if (native) {
        if (!HasWave(objects.native.get())) {
            EndSteps();
            return;
        }
        // Set before the host is called, so that positions reported as soon as playback begins
        // reach this pane.
        mPlayingPane = mNativeWave.get();
        mHost->PlayNativeRecording();
        return;
    }
    if (!objects.learner) {
        EndSteps();
        return;
    }
    mPlayingPane = mLearnerWave.get();
    mHost->PlayLearnerRecording();
}

// Plays a listening aid made for one graph. It needs both the speaker's analysis and a palette for
// the role, and relies on OnSinglePlay having checked mHost.
void CGraphWindowCtrl::PlayAid(UINT id)
{
    SoundObjects& objects = mHost->GetSoundObjects();
    const bool native = id == kPlayNativePitch || id == kPlayNativeFricatives || id == kPlayNativeVowels;
    SpeechAnalysis* analysis = native ? objects.nativeAnalysis.get() : objects.learnerAnalysis.get();
    if (!analysis) {
        EndSteps();
        return;
    }
    int role = 0;
    GraphPane* pane = nullptr;
    if (id == kPlayNativePitch || id == kPlayLearnerPitch) {
        // The native role is the learner's plus 4: 5 and 9 for pitch, 6 and 10 for vowels, 7 and
        // 11 for fricatives.
        role = native ? 9 : 5;
        pane = native ? mNativePitch.get() : mLearnerPitch.get();
    } else if (id == kPlayNativeFricatives || id == kPlayLearnerFricatives) {
        role = native ? 11 : 7;
        pane = native ? mNativeFricatives.get() : mLearnerFricatives.get();
    } else {
        role = native ? 10 : 6;
        pane = native ? mNativeVowels.get() : mLearnerVowels.get();
    }
    if (!ListeningAidPalette(objects, role)) {
        // Enough to stop the chain even if mNextStep is still set, as OnPlaybackDone needs both to
        // start another timer.
        mSequenceRunning = false;
        return;
    }
    mPlayingPane = pane;
    mHost->PlayRole(role);
}

// Serves both the play commands and the steps from OnTimer. A command that arrives in the pause
// between two steps leaves the pending timer alone; if the host is still busy when it fires,
// OnTimer ends the sequence.
void CGraphWindowCtrl::OnSinglePlay(UINT id)
{
    if (!mHost || mHost->IsBusy())
        return;
    if (id == kPlayNativeRecording || id == kPlayLearnerRecording) {
        PlayRecording(id == kPlayNativeRecording);
        return;
    }
    PlayAid(id);
}

// Tidies up after a clip and keeps a sequence going, so it has to be called at the end of each
// playback, or the next step never starts.
void CGraphWindowCtrl::OnPlaybackDone()
{
    // Between the steps of a sequence the compare buttons keep their state; they go back to 0
    // after the last clip.
    if (!mSequenceRunning)
        SetCompareButtonsState(0);
    if (mNativeWave)
        mNativeWave->ClearMarks();
    if (mLearnerWave)
        mLearnerWave->ClearMarks();
    if (mPlayingPane) {
        mPlayingPane->SetPlayPosition(-1.0f);
        mPlayingPane->Invalidate(TRUE);
        // Positions that arrive after the end are ignored from here on.
        mPlayingPane = nullptr;
    }
    // The next clip starts from a timer after kStepDelay, not from within this call.
    if (mSequenceRunning && mNextStep != 0)
        SetTimer(mNextStep, kStepDelay);
}

void CGraphWindowCtrl::SetPlayPosition(float fraction)
{
    if (mPlayingPane)
        mPlayingPane->SetPlayPosition(fraction);
}

// The requested state holds only while both recordings have a wave; comparing needs the two of
// them.
void CGraphWindowCtrl::SetCompareButtonsState(int state)
{
    if (mHost) {
        SoundObjects& objects = mHost->GetSoundObjects();
        if (!HasWave(objects.native.get()) || !HasWave(objects.learner.get()))
            state = kGraphHiddenState;
    }
    // Leaves out help (4) and graph options (6), which do not depend on the recordings.
    for (size_t k : {0u, 1u, 2u, 3u, 5u})
        if (mButtons[k] && mButtons[k]->m_hWnd)
            mButtons[k]->SetState(state);
    // A state shows the button; with all graphs the mode compare button has no place and stays hidden.
    if (mMode == 0 && mButtons[5] && mButtons[5]->m_hWnd)
        mButtons[5]->ShowWindow(SW_HIDE);
}

void CGraphWindowCtrl::OnGraphOptions()
{
    if (mHost)
        mHost->OnGraphOptions();
}

// ---- Painting and the mouse ----

void CGraphWindowCtrl::OnPaint()
{
    // Constructing it validates the update region; without that Windows would keep sending
    // WM_PAINT.
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    // Without a usable font the device context keeps its own, and previous stays null so nothing
    // is restored.
    CFont* previous = mCurrentFont && mCurrentFont->m_hObject ? dc.SelectObject(mCurrentFont) : nullptr;
    CBrush grey(RGB(204, 204, 204));
    dc.FillRect(&client, &grey);
    dc.SetBkMode(TRANSPARENT);
    // A label's second line 14 pixels down, or a line of the font down where that is more.
    const int lineStep = std::max<int>(14, dc.GetTextExtent(std::string("Hg")).cy);
    dc.TextOut(7, mRow1Y, mRow1Line1);
    dc.TextOut(7, mRow1Y + lineStep, mRow1Line2);
    dc.TextOut(7, mRow2Y, mRow2Line1);
    dc.TextOut(7, mRow2Y + lineStep, mRow2Line2);
    // Only the layout with all graphs has room for headings, between the two rows of panes. The
    // title indexes 0, 2, 1 turn the stored order into the column order.
    if (mMode == 0) {
        dc.TextOut(mHeadingX[0], mHeadingY, kWaveFormHeading);
        dc.TextOut(mHeadingX[1], mHeadingY, mColumnTitles[0]);
        dc.TextOut(mHeadingX[2], mHeadingY, mColumnTitles[2]);
        dc.TextOut(mHeadingX[3], mHeadingY, mColumnTitles[1]);
    }
    if (previous)
        dc.SelectObject(previous);
    // The buttons and panes are redrawn after the grey fill, so that they end up on top of the
    // fresh background.
    for (auto& button : mButtons)
        if (button && button->m_hWnd)
            button->Invalidate(TRUE);
    for (int id : {0, 1, 2, 3, 6, 7, 8, 9})
        if (GraphPane* pane = PaneById(id))
            pane->Invalidate(TRUE);
}

// Moving over the window's own area asks the notify window to close its hint. The command is
// posted, so the mouse handling does not wait for it.
void CGraphWindowCtrl::OnMouseMove(UINT, CPoint)
{
    ::PostMessage(mNotify, WM_COMMAND, ID_CLOSE_HINT, 0);
    Default();
}

// Relays the same command to the notify window when it arrives here instead, since this window
// shows no hint itself.
void CGraphWindowCtrl::OnCloseHint() { ::PostMessage(mNotify, WM_COMMAND, ID_CLOSE_HINT, 0); }
