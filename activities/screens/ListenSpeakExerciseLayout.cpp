// The exercise window's controls, fonts and pictures, its layouts for the pronunciation and the dictation
// kinds, and its painting.
#include "activities/screens/ListenSpeakExerciseWnd.h"

#include "screens/ActivityExchangeRecord.h"
#include "activities/AnswerEdit.h"
#include "messages/ExerciseMessages.h"
#include "activities/screens/ListSpkTextWnd.h"
#include "activities/screens/Z3GraphWindow.h"
#include "foundation/AppGlobals.h"
#include "foundation/LanguageModule.h"
#include "foundation/ResourceLanguage.h"
#include "platform/controls/ControlMessages.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/CursorState.h"
#include "platform/window/Paint.h"
#include "screens/ActivityBtnWnd.h"
#include "screens/KestrelView.h"
#include "screens/PronunciationStoryCtl.h"
#include "shell/ColorScheme.h"
#include "messages/SoundMessages.h"
#include "messages/GraphMessages.h"
#include "ui/DisplayMessages.h"
#include "ui/FontManager.h"
#include "ui/UnicodeStatic.h"
#include "ui/bitmap/Image.h"
#include "ui/controls/GradientBoxBtn.h"
#include "ui/controls/PictBtn.h"
#include "ui/drawing/GdiHelpers.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

constexpr int kPictureBackgroundIndex = 15;
constexpr int kBoxRadius = 6;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kLayoutBlack = RGB(0, 0, 0);
constexpr int kElementTextSize = 24;
constexpr int kAnswerBoxSize = 18;
constexpr DWORD kElementTextLowStyle = 8;
constexpr UINT IDS_EXIT_CAPTION = 35147;
constexpr int kExitTip = 35167;
constexpr int kHelpTip = 35171;
constexpr UINT IDS_WORD_PROMPT = 35122;
constexpr UINT IDS_SENTENCE_PROMPT = 35123;
// Room above the element text for its caption. DrawBoxes raises the box by this much and 4 pixels
// more, so a text placed at 30 gets a box that starts at 0.
constexpr int kCaptionDrop = 26;
constexpr int kMeterMargin = 6;
constexpr int kTalkAreaMinHeight = 176;
constexpr int kDefaultSoundHeight = 140;

// The language layout block's values 11 to 17 (value n at byte 1 + 4 (n - 1)), with sensible heights and
// weights where the module leaves them unset.
int LayoutValue(int n, int fallback)
{
    // Value 11 is read at byte 41 and value 17 at byte 65.
    const int32_t value = GetResourceLayoutInfo().Int(static_cast<size_t>(1 + 4 * (n - 1)));
    return value == ResourceLayoutInfo::kUnset ? fallback : value;
}

}  // namespace

// ---- Creation ----

void ListenSpeakExerciseWnd::CreateControls()
{
    // The order counts: the fonts come first because the Exit button and the graph host are handed
    // some of them. mControlsCreated is set last, so an exception from one of the makers leaves it
    // as it was.
    mItemCount = 0;
    MakeFonts();
    MakePictures();
    MakeAnswerBox();
    MakeElementText();
    MakeExitButton();
    MakeButton(kSlowSound, "ID_SloSnd", false, false, ID_SLOW_SOUND_BUTTON, 58079);
    mButtons[kSlowSound]->SetSingleButtonRightClickCommands(0, ID_SHOW_SLOW_PALETTE);
    // Both Play Native buttons send the same command; LayoutForKind shows the one that fits the
    // dictation and hides the other.
    MakeButton(kPlayNativeWord, "ID_NativeSpeakWord", false, false, ID_PLAY_NATIVE, 58002);
    MakeButton(kPlayNativeSentence, "ID_NativeSpeakSeg", false, false, ID_PLAY_NATIVE, 58002);
    MakeButton(kContinue, "ID_Continue", false, false, ID_NEXT_ITEM, 35345);
    MakeButton(kCheck, "ID_Check", true, false, ID_CHECK_SPELLING, 35170);
    MakeHelpButton();
    MakeButton(kRecord, "ID_RecordUser", false, false, ID_RECORD_DOWN, 58056);
    // MakeButton sets only the first message; Record needs a second one, ID_RECORD_UP, to go with
    // its ID_RECORD_DOWN.
    mButtons[kRecord]->SetSingleButtonClickMessages(ID_RECORD_DOWN, ID_RECORD_UP);
    MakeButton(kPlayVoice, "ID_UserSpeak", false, true, ID_PLAY_TAKE_B, 58082);
    SetButtonState(kPlayVoice, 4);
    MakeTitleLine();
    MakeGraphHost();
    TakeMeter();
    mControlsCreated = 1;
}

void ListenSpeakExerciseWnd::MakeFonts()
{
    FontManager* fonts = GetFontManager();
    if (!fonts)
        return;
    // Font 2 (captions and prompt) and font 3 (button labels) share this weight; font 1 goes to
    // the graph host.
    const int bodyWeight = LayoutValue(17, 400);
    // Both arrays hold four entries, so mFonts must not grow without them.
    const int heights[4] = {LayoutValue(11, 20), LayoutValue(12, 14), LayoutValue(13, 15), LayoutValue(14, 13)};
    const int weights[4] = {700, 700, bodyWeight, bodyWeight};
    for (size_t i = 0; i < mFonts.size(); ++i) {
        fonts->CreateDisplayFont(heights[i], weights[i], mFonts[i]);
        // Counted after each font, so an exception leaves the number of those that were made.
        mFontsMade = static_cast<int>(i) + 1;
    }
}

void ListenSpeakExerciseWnd::MakePictures()
{
    const std::string folder = GetAppDirectory() + "KestrelBitmaps\\";
    const int background = GetSchemeBackgroundIndex();
    mRightPicture = std::make_unique<Image>(folder + "ID_BTN_ILL_RIGHT_RES.BMP", nullptr);
    mWrongPicture = std::make_unique<Image>(folder + "ID_BTN_ILL_WRONG_RES.BMP", nullptr);
    for (Image* picture : {mRightPicture.get(), mWrongPicture.get()}) {
        picture->SetPalette(GetSchemePalette());
        picture->ReplaceColorIndex(kPictureBackgroundIndex, background);
    }
}

void ListenSpeakExerciseWnd::MakeAnswerBox()
{
    mAnswerBox = std::make_unique<AnswerEdit>();
    // Without WS_VISIBLE the box stays hidden at a provisional size until LayoutDictation places
    // and shows it.
    const DWORD style = WS_CHILD | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE;
    if (!mAnswerBox->Create(style, RECT{0, 0, 100, 30}, this, kAnswerBoxId))
        throw std::runtime_error("The answer box could not be created");
    auto* help = dynamic_cast<UnicodeDisplay*>(CWnd::FromHandle(HWND(mRecord.mFrameWindows[2])));
    // The cast gives null when the frame's window is of another class; the box then keeps the
    // fonts it has.
    if (help)
        mAnswerBox->CopyFontsFrom(*help, nullptr);
    if (FontManager* fonts = GetFontManager()) {
        LOGFONT reference{};
        fonts->GetReferenceLogFont(reference);
        mAnswerBox->SendMessage(WM_DISPLAY_SET_LOGFONT, 0, reinterpret_cast<LPARAM>(&reference));
    }
    mAnswerBox->SendMessage(WM_DISPLAY_SET_FONT_SIZE, kAnswerBoxSize, 0);
}

void ListenSpeakExerciseWnd::MakeElementText()
{
    mElementText = std::make_unique<UnicodeStatic>();
    const DWORD style = WS_CHILD | WS_VSCROLL | kElementTextLowStyle;
    if (!mElementText->CreateWithText(u"", style, RECT{0, 0, 100, 30}, this, 0)) {
        AfxMessageBox(LoadText(35088).c_str());
        throw std::runtime_error("The element text could not be created");
    }
    mElementText->SendMessage(WM_DISPLAY_SET_FONT_SIZE, kElementTextSize, 0);
}

void ListenSpeakExerciseWnd::MakeExitButton()
{
    mExitButton = std::make_unique<GameButton>();
    mExitButton->Create("mpExitBtn", WS_VISIBLE, RECT{0, 0, 80, 24}, this, this, 0);
    mExitButton->SetGradientSteps(5);
    if (QvColorScheme* scheme = GetColorScheme())
        mExitButton->SetOutlineColor(scheme->GetColor(1));
    mExitButton->SetTextPos(-1, -1);
    mExitButton->SetCaptionId(IDS_EXIT_CAPTION, &mFonts[2]);
    mExitButton->SetClickMessages(0, ID_EXERCISE_EXIT, 0);
    mExitButton->SetTipIds(kExitTip, kExitTip, true);
    mExitButton->SetTipWindow(AfxGetMainWnd());
    // Hidden until PlaceHelpAndExit has given it its real place; both layouts show it afterwards.
    mExitButton->ShowWindow(SW_HIDE);
}

void ListenSpeakExerciseWnd::MakeButton(Button which, const char* family, bool focusPicture, bool disabledPicture,
                                        UINT command, int tipId)
{
    // The file names are built from the family name. "ID_Check" with a focus picture gives
    // ID_Check_RES.BMP for the first two pictures, then the _CHK, _SEL and _FOC files; the
    // disabled name stays empty.
    const std::string name(family);
    ActivityButtonSet set;
    set.palette = GetSchemePalette();
    set.buttons.push_back(ActivityButtonPictures{GetAppDirectory() + "KestrelBitmaps\\", name + "_RES.BMP",
                                                 name + "_RES.BMP", name + "_CHK.BMP", name + "_SEL.BMP",
                                                 focusPicture ? name + "_FOC.BMP" : std::string(),
                                                 disabledPicture ? name + "_DIS.BMP" : std::string()});
    auto button = std::make_unique<ActivityBtnWnd>(this, set);
    button->SetSingleButtonClickMessages(static_cast<int>(command), 0);
    button->SetTipIds(&tipId);
    button->SetTipWindow(AfxGetMainWnd());
    mButtons[which] = std::move(button);
}

void ListenSpeakExerciseWnd::MakeHelpButton()
{
    mHelpButton = std::make_unique<CPictBtn>();
    mHelpButton->Create("LySHelpBtn", WS_VISIBLE, RECT{0, 0, 20, 20}, this, this, 0);
    int upper = kPictureBackgroundIndex;
    int lower = kPictureBackgroundIndex;
    mScreen.GetGradientPaletteIndicesAt(RECT{0, 0, 20, 20}, upper, lower);
    mHelpButton->LoadBitmapsTwoTone("KestrelBitmaps\\ID_LISTSPK_HELP_RES.BMP",
                                    "KestrelBitmaps\\ID_LISTSPK_HELP_SEL.BMP", "", "", "", "", kPictureBackgroundIndex,
                                    upper, lower);
    mHelpButton->SetClickMessages(0, ID_EXERCISE_HELP_BUTTON, 0);
    mHelpButton->SetTipIds(kHelpTip, kHelpTip, true);
    mHelpButton->SetTipWindow(AfxGetMainWnd());
}

void ListenSpeakExerciseWnd::MakeTitleLine()
{
    mTitleLine = std::make_unique<UnicodeStatic>();
    if (!mTitleLine->CreateWithText(u"", WS_CHILD | WS_BORDER, RECT{0, 400, 600, 445}, this, kTitleLineId))
        throw std::runtime_error("The title line could not be created");
}

void ListenSpeakExerciseWnd::MakeGraphHost()
{
    mGraphHost = std::make_unique<Z3GraphWindow>(mRecord);
    if (!mGraphHost->Create(this, RECT{450, 75, 750, 600}))
        throw std::runtime_error("The graph host could not be created");
    mGraphHost->SetFont(&mFonts[1], FALSE);
}

void ListenSpeakExerciseWnd::TakeMeter()
{
    // Cleared first so that no old handle stays when the sound window does not fill it in; the
    // IsWindow test then skips the change of parent.
    mMeter = HWND();
    ToSound(WM_SOUNDWINDOW_GET_METER, 0, reinterpret_cast<LPARAM>(&mMeter));
    if (::IsWindow(mMeter))
        ::SetParent(mMeter, m_hWnd);
}

// ---- Layout ----

RECT ListenSpeakExerciseWnd::ChildRect(HWND child) const
{
    // A missing child gives an empty rectangle at 0, 0, so the layouts can calculate on without a
    // test of their own. The screen rectangle is converted to this window's client coordinates, in
    // which the layouts do their placing.
    RECT rect{0, 0, 0, 0};
    if (!::IsWindow(child))
        return rect;
    CWnd* window = CWnd::FromHandle(child);
    window->GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect;
}

RECT ListenSpeakExerciseWnd::ChildRect(CWnd* child) const
{
    return child ? ChildRect(child->m_hWnd) : RECT{0, 0, 0, 0};
}

int ListenSpeakExerciseWnd::TextLineHeight()
{
    const int height = mAnswerBox && mAnswerBox->m_hWnd ? mAnswerBox->GetLineHeight() : 0;
    return height > 0 ? height : 20;
}

int ListenSpeakExerciseWnd::LabelHeight()
{
    // Measured in font 3, the font DrawLabels writes with; the two must stay the same or the room
    // kept under the buttons will not fit.
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&mFonts[3]);
    const int height = dc.GetTextExtent("Ag", 2).cy;
    dc.SelectObject(old);
    return height;
}

int ListenSpeakExerciseWnd::PlaceButtonWithLabel(Button which, int centreX, int top)
{
    // Returns the y just below the label, so calls can be chained down a column. A 40 by 40
    // picture at centre 100 and top 60, with labels 13 high, gives a button from x 80 to 120, a
    // label at y 102 and the result 115. A missing button takes no room and returns `top`.
    ActivityBtnWnd* button = mButtons[which].get();
    if (!button)
        return top;
    Image* picture = button->GetPicture(0, ActivityBtnWnd::kNormal);
    const int width = picture ? picture->GetWidth() : 40;
    const int height = picture ? picture->GetHeight() : 40;
    button->MoveWindow(centreX - width / 2, top, width, height, TRUE);
    mLabelAt[which] = POINT{centreX, top + height + 2};
    return top + height + 2 + LabelHeight();
}

void ListenSpeakExerciseWnd::PlaceHelpAndExit(int width, int height)
{
    if (mHelpButton) {
        const int w = mHelpButton->GetBitmapWidth();
        const int h = mHelpButton->GetBitmapHeight();
        mHelpButton->MoveWindow(width - 10 - w, 10, w, h, TRUE);
    }
    if (mExitButton) {
        // In an 800 by 600 window this is (700, 566) to (780, 590). The graphs and the text panels
        // end above its top edge, at height - 54 and height - 44.
        const RECT exit{width - 100, height - 34, width - 20, height - 10};
        COLORREF top = 0;
        COLORREF bottom = 0;
        mScreen.GetGradientColorsAt(exit, top, bottom);
        mExitButton->SetCornerColor(top);
        mExitButton->MoveWindow(exit, TRUE);
    }
}

void ListenSpeakExerciseWnd::LayoutForKind()
{
    SoundCommand(ID_SOUND_STOP);
    // Both windows are hidden while the rest moves. The text window comes back at the end of this
    // method, the graph host from OnPaint in the pronunciation kinds.
    if (mGraphHost)
        mGraphHost->ShowWithGraph(SW_HIDE);
    if (mTextWindow)
        mTextWindow->ShowWindow(SW_HIDE);
    if (IsDictation())
        LayoutDictation();
    else
        LayoutPronunciation();
    // Has to follow LayoutDictation, which clears the labels. Exactly one Play Native button is
    // left visible.
    if (mKind == kWordDictation) {
        mLabels[kPlayNativeWord] = "Play Word";
        ShowButton(kPlayNativeSentence, false);
        ShowButton(kPlayNativeWord, true);
    } else if (mKind == kSentenceDictation) {
        mLabels[kPlayNativeSentence] = "Play Sentence";
        ShowButton(kPlayNativeSentence, true);
        ShowButton(kPlayNativeWord, false);
    }
    if (mTextWindow)
        mTextWindow->ShowWindow(SW_SHOW);
}

void ListenSpeakExerciseWnd::LayoutPronunciation()
{
    // With the whole window hidden, the learner does not see the controls move one by one. The
    // wait cursor's count is raised by 1 here and must be lowered by 1 at the end.
    ShowWindow(SW_HIDE);
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(1);
    for (auto& button : mButtons)
        if (button)
            button->ShowWindow(SW_HIDE);
    for (CWnd* child : std::initializer_list<CWnd*>{mHelpButton.get(), mExitButton.get(), mElementText.get(),
                                                    mAnswerBox.get(), mTitleLine.get()})
        if (child && child->m_hWnd)
            child->ShowWindow(SW_HIDE);
    ::ShowWindow(mMeter, SW_HIDE);
    if (::IsWindow(mMeter))
        ::SetParent(mMeter, m_hWnd);
    mLabels.fill(std::string());
    mLabels[kRecord] = "Record Your Voice";
    mLabels[kPlayVoice] = "Play Your Voice";
    mLabels[kContinue] = "Continue";
    if (mTextWindow)
        mTextWindow->SetSegmentLines(2);
    // The retry helps only where the panels are lined up with the bottom of the talk area: there
    // each open segment panel that loses a line lets the stack start lower and the element text
    // grow.
    if (!PlacePronunciation(2) && mTextWindow) {
        // Too short for the element text: the segment panels make do with one line, once.
        mTextWindow->SetSegmentLines(1);
        PlacePronunciation(1);
    }
    for (CWnd* child : std::initializer_list<CWnd*>{mHelpButton.get(), mExitButton.get(), mElementText.get()})
        if (child && child->m_hWnd)
            child->ShowWindow(SW_SHOW);
    ::ShowWindow(mMeter, SW_SHOW);
    for (Button which : {kRecord, kPlayVoice, kContinue})
        ShowButton(which, true);
    if (mStoryBar)
        mStoryBar->ShowWindow(SW_SHOW);
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(-1);
    ShowWindow(SW_SHOW);
}

bool ListenSpeakExerciseWnd::PlacePronunciation(int segmentLines)
{
    // Places everything for the pronunciation kinds and tells whether the element text got room
    // for a line. The Help button's position is read back with ChildRect further down, so
    // PlaceHelpAndExit must come first.
    RECT client{};
    GetClientRect(&client);
    const int width = client.right;
    const int height = client.bottom;
    PlaceHelpAndExit(width, height);
    ::ShowWindow(SoundWindow(), SW_HIDE);
    ::SetParent(SoundWindow(), m_hWnd);

    const int meterLeft = kMeterMargin + 40;
    const int meterTop = kMeterMargin + 10;
    // In a client area 900 wide the meter runs from x 46 to 300 and from y 16 to 143, half as high
    // as it is wide. A narrow window gives it no width rather than a negative one.
    const int meterWidth = std::max(0, width / 3 - meterLeft);
    const RECT meter{meterLeft, meterTop, meterLeft + meterWidth, meterTop + meterWidth / 2};
    if (::IsWindow(mMeter)) {
        CWnd::FromHandle(mMeter)->MoveWindow(meter, TRUE);
        COLORREF top = 0;
        COLORREF bottom = 0;
        mScreen.GetGradientColorsAt(meter, top, bottom);
        ::SendMessage(mMeter, WM_METER_SET_COLORS, top, static_cast<LPARAM>(bottom));
    }

    const RECT help = ChildRect(mHelpButton.get());
    const int panelLeft = width / 3 + 46;
    const int panelRight = width - 22;
    int panelTop = help.bottom + 72;
    const int panelHeight = mTextWindow ? mTextWindow->GetHeight() : 0;
    // Only one panel is shown for sentences, so it moves down by one and a half times its height
    // and leaves the text more room: 54 pixels for a panel of 36.
    if (mKind == kSentencePronunciation)
        panelTop += panelHeight * 3 / 2;

    // The talk area fills the left third under the meter; at 900 wide its y range is 163 to 339.
    RECT area{kMeterMargin, meter.bottom + 20, width / 3, meter.bottom + 20 + kTalkAreaMinHeight};
    // The panels must not end above the talk area. With the Help button ending at 30, the stack
    // starts at 102; a height of 144 would end at 246, so it moves down to 339 - 144 = 195.
    if (panelTop + panelHeight < area.bottom)
        panelTop = area.bottom - panelHeight;
    if (mTextWindow)
        mTextWindow->Place(RECT{panelLeft, panelTop, panelRight, panelTop + panelHeight});

    const int barHeight = mStoryBar ? 27 : 0;
    const int textLeft = panelLeft + (mKind == kSentencePronunciation ? 10 : 0);
    // Ends 7 pixels above the panels, less the story bar's 27: with the panels at 195 the text
    // runs from 30 to 161.
    RECT element{textLeft, 30, help.left - 25, panelTop - 7 - barHeight};
    if (mElementText)
        mElementText->MoveWindow(element, TRUE);
    if (mStoryBar)
        mStoryBar->MoveTo(RECT{textLeft, element.bottom, element.right, element.bottom + barHeight});

    // The talk buttons: Record and Play Your Voice one above the other in the left column, Continue at the
    // bottom of the right one.
    RECT inner = area;
    InflateRect(&inner, -6, -6);
    inner.bottom -= 6;
    const int columnA = inner.left + (inner.right - inner.left) / 4;
    const int columnB = inner.left + (inner.right - inner.left) * 3 / 4;
    const int afterRecord = PlaceButtonWithLabel(kRecord, columnA, inner.top);
    PlaceButtonWithLabel(kPlayVoice, columnA, afterRecord + 4);
    if (ActivityBtnWnd* next = mButtons[kContinue].get()) {
        Image* picture = next->GetPicture(0, ActivityBtnWnd::kNormal);
        const int h = picture ? picture->GetHeight() : 40;
        // Worked out backwards from the bottom edge, so that the label ends exactly at
        // inner.bottom.
        PlaceButtonWithLabel(kContinue, columnB, inner.bottom - h - 2 - LabelHeight());
    }
    // These two get the same spot, as LayoutPronunciation shows neither of them.
    PlaceButtonWithLabel(kSlowSound, columnB, inner.top);
    PlaceButtonWithLabel(kPlayNativeWord, columnB, inner.top);

    if (mGraphHost) {
        const RECT graphs{20, area.bottom + 26, width - 20, height - 54};
        mGraphHost->SetRect(graphs);
        // Stays hidden here; OnPaint shows it after drawing its frame.
        mGraphHost->ShowWithGraph(SW_HIDE);
    }
    (void)segmentLines;
    return element.bottom - element.top >= TextLineHeight() + 5;
}

void ListenSpeakExerciseWnd::LayoutDictation()
{
    RECT client{};
    GetClientRect(&client);
    const int width = client.right;
    const int height = client.bottom;
    mLabels.fill(std::string());
    mLabels[kContinue] = "Continue";
    mLabels[kSlowSound] = "SlowSound";
    mLabels[kCheck] = "Check Spelling";
    ::ShowWindow(mMeter, SW_HIDE);
    if (mGraphHost)
        mGraphHost->ShowWithGraph(SW_HIDE);
    for (Button which : {kRecord, kPlayVoice})
        ShowButton(which, false);
    if (mElementText)
        mElementText->ShowWindow(SW_HIDE);
    mPrompt = LoadText(mKind == kWordDictation ? IDS_WORD_PROMPT : IDS_SENTENCE_PROMPT);

    // Measured over a fixed list of labels, whichever of them are shown, so the column is equally
    // wide for both dictation kinds.
    int widest = 0;
    {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(&mFonts[3]);
        for (const char* label :
             {"Play Word", "Play Sentence", "SlowSound", "Continue", "Check Spelling", "Record Your Voice"})
            widest = std::max(widest, static_cast<int>(dc.GetTextExtent(label, static_cast<int>(strlen(label))).cx));
        dc.SelectObject(old);
    }
    // c is both the centre of the button column and half its width. With a widest label of 100
    // pixels c is 70, the labels lie between 20 and 120, and the sound box and the answer frame
    // start at 2 * c = 140.
    const int c = widest / 2 + 20;
    mLabelHalfWidth = c;

    PlaceHelpAndExit(width, height);
    if (mHelpButton)
        mHelpButton->ShowWindow(SW_SHOW);
    if (mExitButton)
        mExitButton->ShowWindow(SW_SHOW);
    const RECT help = ChildRect(mHelpButton.get());
    if (mTitleLine) {
        // It ends short of the Help button, which stands in the same row.
        const int right =
            mHelpButton && help.right > help.left ? std::min(width - 50, static_cast<int>(help.left) - 6) : width - 50;
        mTitleLine->MoveWindow(RECT{20, 10, right, 48}, TRUE);
        mTitleLine->ShowWindow(SW_SHOW);
    }

    // The sound window's own controls serve in place of the graphs.
    RECT soundClient{0, 0, 0, 0};
    // The size comes back through the pointer. The rectangle starts at zero, so the default height
    // serves when the sound window leaves it alone.
    ToSound(WM_SOUNDWINDOW_GET_CLIENT_RECT, 0, reinterpret_cast<LPARAM>(&soundClient));
    const int soundHeight = soundClient.bottom > 0 ? soundClient.bottom : kDefaultSoundHeight;
    RECT sound{2 * c, std::max(help.bottom, 48) + 10, width - 20, 0};
    sound.bottom = sound.top + soundHeight;
    ::SetParent(SoundWindow(), m_hWnd);
    // The rectangle is in this window's client coordinates, so the sound window must be its child
    // by now.
    ToSound(WM_SOUNDWINDOW_SET_RECT, 0, reinterpret_cast<LPARAM>(&sound));
    ::ShowWindow(SoundWindow(), SW_SHOW);
    mSoundBox = sound;

    const int lines = mKind == kWordDictation ? 1 : 2;
    const int answerTop = sound.bottom + 40;
    // With lines of 20 pixels a word gets a box 25 high and a sentence one of 45; the 100 pixels
    // at the right leave room for the picture.
    const RECT answer{2 * c + 4, answerTop, width - 100, answerTop + lines * TextLineHeight() + 5};
    if (mAnswerBox) {
        mAnswerBox->MoveWindow(answer, TRUE);
        mAnswerBox->ShowWindow(SW_SHOW);
    }
    // The frame that OnPaint draws around the box, a little larger on each side so that the box
    // does not cover it.
    mAnswerFrame = RECT{2 * c, answer.top - 3, answer.right + 1, answer.bottom + 1};
    // The prompt line stands 20 pixels above the answer box, clear of the sound box's shadow.
    mPromptAt = POINT{2 * c, answer.top - 20};
    const int pictureWidth = mRightPicture ? mRightPicture->GetWidth() : 32;
    const int pictureHeight = mRightPicture ? mRightPicture->GetHeight() : 32;
    mPictureRect = RECT{answer.right + 5, answer.top, answer.right + 5 + pictureWidth, answer.top + pictureHeight};

    const int panelBottom = height - 44;
    const int panelHeight = mTextWindow ? mTextWindow->GetHeight() : 0;
    // The panels end at a fixed line above the Exit button. When they do not fit, the window's top
    // stops 10 pixels below the answer frame and the window is shorter than GetHeight.
    if (mTextWindow)
        mTextWindow->Place(
            RECT{20, std::max(mAnswerFrame.bottom + 10, panelBottom - panelHeight), width - 20, panelBottom});

    // The button column: Play Native, Slow Sound, Continue and Check with equal gaps.
    const int columnTop = 60;
    // GetTop gives the rectangle of the Place call above, so this must follow it.
    const int columnBottom = mTextWindow ? mTextWindow->GetTop() - 10 : height - 44;
    const Button nativeButton = mKind == kWordDictation ? kPlayNativeWord : kPlayNativeSentence;
    const Button column[] = {nativeButton, kSlowSound, kContinue, kCheck};
    // Adds up the heights that PlaceButtonWithLabel will use; the two sums must stay alike.
    int used = 0;
    for (Button which : column)
        if (ActivityBtnWnd* button = mButtons[which].get())
            if (Image* picture = button->GetPicture(0, ActivityBtnWnd::kNormal))
                used += picture->GetHeight() + 2 + LabelHeight();
    // The divisor is larger than the number of buttons, so spare room is left below the last one.
    // From 60 to 400 with 220 used, 120 pixels are left: gaps of 17 for a word, 20 for a sentence.
    // Without room the gap is 0 and the buttons stand close together.
    const int gap = std::max(0, (columnBottom - columnTop - used) / (mKind == kSentenceDictation ? 6 : 7));
    int y = columnTop + gap;
    for (Button which : column) {
        y = PlaceButtonWithLabel(which, c, y) + gap;
        ShowButton(which, true);
    }
}

// ---- Painting ----

void ListenSpeakExerciseWnd::DrawBox(CDC* dc, const RECT& rect)
{
    QvColorScheme* scheme = GetColorScheme();
    if (scheme)
        scheme->DrawShadowedBox(dc, rect, kWhite, mScreen.GetBackgroundColor(), kBoxRadius);
    else
        dc->RoundRect(rect.left, rect.top, rect.right, rect.bottom, kBoxRadius, kBoxRadius);
}

void ListenSpeakExerciseWnd::DrawLabels(CDC* dc)
{
    // The labels are painted on this window, not by the buttons, so after a button is hidden or
    // moved this window needs a repaint for the label to follow. mLabels, mLabelAt and mButtons
    // are all indexed by Button.
    CFont* old = dc->SelectObject(&mFonts[3]);
    dc->SetBkMode(TRANSPARENT);
    for (size_t i = 0; i < mLabels.size(); ++i) {
        if (mLabels[i].empty() || !mButtons[i] || !mButtons[i]->IsWindowVisible())
            continue;
        const int width = dc->GetTextExtent(mLabels[i]).cx;
        dc->TextOut(mLabelAt[i].x - width / 2, mLabelAt[i].y, mLabels[i]);
    }
    dc->SelectObject(old);
}

void ListenSpeakExerciseWnd::DrawBoxes(CDC* dc)
{
    // The boxes reach 4 pixels past the child windows, so they are drawn here, around them; a
    // hidden child gets none.
    if (mTextWindow && mTextWindow->IsWindowVisible()) {
        RECT panel = ChildRect(mTextWindow.get());
        InflateRect(&panel, 4, 4);
        DrawBox(dc, panel);
    }
    if (mElementText && mElementText->IsWindowVisible()) {
        RECT box = ChildRect(mElementText.get());
        box.top -= kCaptionDrop;
        // The story bar stands right below the element text and shares its box.
        if (mStoryBar && mStoryBar->IsWindowVisible())
            box.bottom = std::max(box.bottom, ChildRect(mStoryBar.get()).bottom);
        InflateRect(&box, 4, 4);
        DrawBox(dc, box);
        CFont* old = dc->SelectObject(&mFonts[2]);
        dc->SetBkMode(TRANSPARENT);
        const RECT text = ChildRect(mElementText.get());
        dc->TextOut(text.left, text.top - kCaptionDrop + 4, mCaption);
        dc->SelectObject(old);
    }
}

void ListenSpeakExerciseWnd::OnPaint()
{
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    COLORREF top = 0;
    COLORREF bottom = 0;
    mScreen.GetGradientColors(top, bottom);
    // Covers the whole client area, so everything else has to be drawn after it.
    DrawGradientBox(&dc, client, top, bottom, true);
    if (!mSettingUp) {
        DrawLabels(&dc);
        DrawBoxes(&dc);
    }
    if (IsDictation()) {
        CFont* old = dc.SelectObject(&mFonts[2]);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(mPromptAt.x, mPromptAt.y, mPrompt);
        dc.SelectObject(old);
        RECT sound = mSoundBox;
        InflateRect(&sound, 4, 4);
        DrawBox(&dc, sound);
        CPen pen(PS_SOLID, 1, kLayoutBlack);
        CBrush white(kWhite);
        CPen* oldPen = dc.SelectObject(&pen);
        CBrush* oldBrush = dc.SelectObject(&white);
        dc.Rectangle(&mAnswerFrame);
        // The old pen and brush go back before `pen` and `white` are destroyed, because a GDI
        // object must not be deleted while it is selected.
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
    } else if (mGraphHost) {
        RECT graphs = ChildRect(mGraphHost.get());
        InflateRect(&graphs, 4, 4);
        DrawBox(&dc, graphs);
        if (!mGraphHost->IsWindowVisible())
            mGraphHost->ShowWithGraph(SW_SHOW);
        // The background was just painted over the whole client area, so the buttons are asked to
        // draw themselves again on top.
        for (Button which : {kContinue, kRecord, kPlayVoice, kPlayNativeWord, kSlowSound})
            if (mButtons[which])
                mButtons[which]->Invalidate(FALSE);
    }
    if (mExitButton)
        mExitButton->Invalidate(FALSE);
    // A result of 0 draws nothing, which is how the repaint asked for by NextItem removes the old
    // mark.
    Image* picture = mCheckResult < 0 ? mWrongPicture.get() : (mCheckResult > 0 ? mRightPicture.get() : nullptr);
    if (picture) {
        const RECT source{0, 0, picture->GetWidth(), picture->GetHeight()};
        picture->StretchDraw(&dc, mPictureRect, source, SRCCOPY);
    }
}
