/*
 * Builds and runs two small popup palettes, each with a background picture, one slider and one
 * button. The shared base creates the window at a provisional size, loads the background in
 * OnCreate, lets the derived class supply the start value and the button, and then arranges
 * everything in Layout. A dragged value travels from the slider to the palette as a message, and
 * the palette passes the same message on with a screen point added. Layout records the slider's
 * top and bottom, from which OnPaint and the derived classes work out where the texts go.
 */
#include "screens/SliderPalettes.h"

#include "foundation/LanguageModule.h"
#include "foundation/ResourceLanguage.h"
#include "shell/LearnerPreferences.h"
#include "platform/framework/WinApp.h"
#include "platform/fs/Paths.h"
#include "platform/gdi/DC.h"
#include "platform/resource/Resources.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Paint.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WndClass.h"
#include "screens/BarButtons.h"
#include "screens/BarMessages.h"
#include "screens/LessonPanelIds.h"
#include "shell/ColorScheme.h"
#include "ui/FontManager.h"
#include "ui/bitmap/Image.h"

#include <algorithm>
#include <string>

namespace {
constexpr int kLowLabel = 35151;
constexpr int kHighLabel = 35152;
constexpr int kCreateFailed = 35153;
constexpr int kApplyTip = 35332;
constexpr int kCaptionFont = 9;
constexpr int kPictureBackground = 247;
constexpr COLORREF kEraseColour = 0x02BBBBBB;
constexpr DWORD kPaletteStyleBit = 0x100;
// Only a starting place: the slider works out its own right and bottom from its pictures, and
// Layout then moves it under the button.
const RECT kSliderPlace{10, 37, 10, 37};

std::string LoadText(UINT id)
{
    char text[256] = {};
    AfxLoadString(id, text, sizeof(text));
    return text;
}

int LayoutValue(size_t offset) { return GetResourceLayoutInfo().Int(offset); }
}  // namespace

// ---- SliderPalette ----

BEGIN_MESSAGE_MAP(SliderPalette, ControlsWindow)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
END_MESSAGE_MAP()

SliderPalette::~SliderPalette()
{
    // The font goes back through the manager that made it, and only if OnCreate got as far as
    // making one.
    if (FontManager* fonts = GetFontManager(); fonts && mCaptionFont.m_hObject)
        fonts->DeleteFont(&mCaptionFont);
}

BOOL SliderPalette::CreateCtl(CWnd* owner)
{
    mOwner = owner;
    *GetRect() = RECT{0, 0, 50, 50};
    // The 50 by 50 size is provisional, since OnCreate takes the real one from the background
    // picture. Without WS_VISIBLE the window stays hidden until it is shown.
    return CreateEx(WS_EX_PALETTEWINDOW, AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW), mTraits.windowName,
                    WS_POPUP | kPaletteStyleBit, RECT{0, 0, 50, 50}, HWND(), 0);
}

// The scheme is handed over before Setup, which already creates the slider's window. The main
// window fills in the preferences pointer during SendMessage; if there is no main window it stays
// null, and InitialValue has to cope with that.
bool SliderPalette::MakeSlider()
{
    mSlider = std::make_unique<SliderControlWindow>();
    mSlider->SetColorScheme(SchemeInUse());
    LearnerPreferences* preferences = nullptr;
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_GET_PREFERENCES, 0, reinterpret_cast<LPARAM>(&preferences));
    if (!mSlider->Setup(this, "KestrelBitmaps\\ID_SLOCTL_SLIDER_BTN.BMP", "KestrelBitmaps\\ID_SLOCTL_SCALE.BMP",
                        kSliderPlace, SliderControlWindow::kVertical, mTraits.minimum, mTraits.maximum,
                        InitialValue(preferences), 12, mTraits.message))
        return false;
    mSlider->SetBackground(GetSchemePalette(), kEraseColour);
    return true;
}

// The background comes first because its size becomes the window's size. Slider and button must
// both exist before Layout does any work. Returning -1 makes the window's creation fail, after a
// message to the user.
int SliderPalette::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    mBackground =
        std::make_unique<Image>(platform::ProgramFolder() + "KestrelBitmaps\\ID_SLOCTL_BACKGROUND.BMP", nullptr);
    const RECT place{0, 0, mBackground->GetWidth(), mBackground->GetHeight()};
    *GetRect() = place;
    MoveWindow(place, FALSE);
    if (!MakeSlider() || !MakeButton()) {
        AfxMessageBox(LoadText(kCreateFailed).c_str());
        return -1;
    }
    if (FontManager* fonts = GetFontManager())
        fonts->CreateNamedFont(mCaptionFont, kCaptionFont);
    Layout();
    return 0;
}

void SliderPalette::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // This also runs during the MoveWindow call in OnCreate, when slider and button do not exist
    // yet; Layout returns at once in that case.
    Layout();
}

// Fits the window round the background picture, then centres the button and puts the slider
// directly below it. Resizing here can bring WM_SIZE and so a nested Layout, which ends because
// the second pass asks for the size the window already has.
void SliderPalette::Layout()
{
    if (!mSlider || !mBackground || !mButton)
        return;
    RECT frame{0, 0, mBackground->GetWidth(), mBackground->GetHeight()};
    // Turns the wanted client size into a window size. If the borders take 3 and the caption 16, a
    // 100 by 300 picture gives -3, -19, 103, 303, a window of 106 by 322. Adding the negative left
    // and top to the client origin keeps the client area where it is on the screen.
    AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
    POINT origin{0, 0};
    ClientToScreen(&origin);
    SetWindowPos(nullptr, origin.x + frame.left, origin.y + frame.top, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);

    RECT client;
    GetClientRect(&client);
    const int width = client.right - client.left;
    const int buttonWidth = mButton->GetBitmapWidth();
    const int buttonLeft = (width - buttonWidth) / 2;
    mButtonRect = RECT{buttonLeft, 10, buttonLeft + buttonWidth, 10 + mButton->GetBitmapHeight()};
    mButton->SetButtonRect(mButtonRect);

    const RECT slider = *mSlider->GetRect();
    const int sliderWidth = slider.right - slider.left;
    const int sliderHeight = slider.bottom - slider.top;
    // The slider sits 17 to the right of centre. In a client width of 100, a slider 50 wide goes
    // from 42 to 92.
    const int left = (width - sliderWidth) / 2 + 17;
    const RECT place{left, mButtonRect.bottom, left + sliderWidth, mButtonRect.bottom + sliderHeight};
    mSlider->MoveTo(place);
    // OnPaint and the label points depend on these two values, so they are renewed whenever the
    // slider is placed.
    mSliderTop = place.top;
    mSliderBottom = place.bottom;
}

void SliderPalette::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    if (mBackground)
        mBackground->DrawUnscaled(&dc, client);
    dc.SetBkMode(TRANSPARENT);
    const std::string low = LoadText(kLowLabel);
    const std::string high = LoadText(kHighLabel);
    // Measured before the caption font is selected, so w is a width in the device context's
    // initial font. HighLabelPoint adds it to a y coordinate, so measuring later would shift the
    // label.
    const int w = dc.GetTextExtent(high).cx;
    CFont* previous = mCaptionFont.m_hObject ? dc.SelectObject(&mCaptionFont) : nullptr;
    const std::string caption = mTraits.caption;
    const int captionWidth = dc.GetTextExtent(caption).cx;
    // The caption's width is set against a height, as for text that runs vertically. With a client
    // height of 300, the button's bottom at 40, a caption 160 long and the slider's bottom at 290,
    // half the spare height is 50 and y is 240.
    const int y = mSliderBottom - (client.bottom - mButtonRect.bottom - captionWidth - client.top) / 2;
    dc.TextOut(4, y, caption);
    const POINT lowAt = LowLabelPoint();
    const POINT highAt = HighLabelPoint(w);
    dc.TextOut(lowAt.x, lowAt.y, low);
    dc.TextOut(highAt.x, highAt.y, high);
    if (previous)
        dc.SelectObject(previous);
}

// The point lives on this stack frame and is passed by address. That holds only because
// SendMessage returns after the receiver has finished; a receiver that needs the point later must
// copy it, and a posted message would not do.
LRESULT SliderPalette::ReportValue(CWnd* target, WPARAM value)
{
    if (!target || !mButton)
        return 0;
    POINT corner{mButtonRect.right, mButtonRect.top};
    ClientToScreen(&corner);
    return target->SendMessage(mTraits.message, value, reinterpret_cast<LPARAM>(&corner));
}

// ---- WordSpaceCtl ----

BEGIN_MESSAGE_MAP(WordSpaceCtl, SliderPalette)
ON_MESSAGE(WM_WORD_SPACING_CHANGED, OnValueChanged)
ON_COMMAND(ID_APPLY_WORD_SPACING, OnApply)
END_MESSAGE_MAP()

WordSpaceCtl::WordSpaceCtl()
    : SliderPalette(Traits{"WordSpaceCtl", "Time Between Words", 1, 100, WM_WORD_SPACING_CHANGED})
{
}

int WordSpaceCtl::InitialValue(const LearnerPreferences* preferences) const
{
    return preferences ? preferences->mWordSpacing : mTraits.minimum;
}

bool WordSpaceCtl::MakeButton()
{
    mButton = std::make_unique<CPictBtn>();
    BarButtonSetup setup{"mpApplyBtn",
                         WS_VISIBLE,
                         0,
                         BarPictures{"ID_SMALL_OK_BTN_RES.BMP", "ID_SMALL_OK_BTN_SEL.BMP", "", "", ""},
                         kApplyTip,
                         ID_APPLY_WORD_SPACING,
                         0,
                         false};
    // The palette is passed for both windows, as its own message map handles the Apply command;
    // the tips alone go through the main window.
    if (!MakeBarButton(*mButton, setup, this, this, kPictureBackground))
        return false;
    mButton->SetTipWindow(AfxGetMainWnd());
    return true;
}

POINT WordSpaceCtl::LowLabelPoint() const { return POINT{LayoutValue(376) + 16, mSliderBottom - 10}; }

POINT WordSpaceCtl::HighLabelPoint(int w) const { return POINT{LayoutValue(376) + 16, mSliderTop + w + 10}; }

LRESULT WordSpaceCtl::OnValueChanged(WPARAM wParam, LPARAM) { return ReportValue(GetOwnerView(), wParam); }

// Nothing is left to send here, because each drag step has already reported its value. The window
// is hidden, not destroyed, so it can be shown again as it was.
void WordSpaceCtl::OnApply() { Show(SW_HIDE); }

// ---- SlowSoundCtl ----

BEGIN_MESSAGE_MAP(SlowSoundCtl, SliderPalette)
ON_MESSAGE(WM_SLOW_SPEED_CHANGED, OnValueChanged)
ON_MESSAGE(WM_SLOWCTL_SET_TOGGLE, OnSetToggle)
END_MESSAGE_MAP()

SlowSoundCtl::SlowSoundCtl() : SliderPalette(Traits{"SlowSoundCtl", "Slow Sound Speed", 90, 30, WM_SLOW_SPEED_CHANGED})
{
}

// Turns the stored slow factor into a slider value by adding 100 after the clamp: -40 gives 60,
// midway between 90 and 30, and -5 is first limited to -10 and gives 90. Without preferences the
// slider starts at 30, the bottom end.
int SlowSoundCtl::InitialValue(const LearnerPreferences* preferences) const
{
    if (!preferences)
        return mTraits.maximum;
    return std::clamp(preferences->mSlowFactor, -100, -10) + 100;
}

bool SlowSoundCtl::MakeButton()
{
    mButton = std::make_unique<CPictBtn>();
    BarButtonSetup setup{"mpSlowToggleBtn",
                         WS_VISIBLE,
                         0,
                         BarPictures{"ID_BTN_SLO_TOGGLE_RES.BMP", "ID_BTN_SLO_TOGGLE_SEL.BMP",
                                     "ID_BTN_SLO_TOGGLE_GRY.BMP", "ID_BTN_SLO_TOGGLE_DIS.BMP",
                                     "ID_BTN_SLO_TOGGLE_CHK.BMP"},
                         lessonids::kTipSlowSound,
                         ID_LESSON_TOGGLE_SLOW_SOUND,
                         2,
                         false};
    // Unlike the Apply button, the toggle is given the main window as its second window, as this
    // class has no handler for the command.
    return MakeBarButton(*mButton, setup, this, AfxGetMainWnd(), kPictureBackground);
}

POINT SlowSoundCtl::LowLabelPoint() const { return POINT{LayoutValue(376) + 16, mSliderBottom + LayoutValue(380)}; }

POINT SlowSoundCtl::HighLabelPoint(int w) const
{
    return POINT{LayoutValue(368) + 16, mSliderTop + w + LayoutValue(372)};
}

// Does nothing before the slider exists. The slider sends no message for a value set this way, so
// a caller reacting to a report cannot start a loop.
int SlowSoundCtl::SetSliderValue(int value)
{
    if (mSlider)
        mSlider->SetValue(value);
    return 1;
}

LRESULT SlowSoundCtl::OnValueChanged(WPARAM wParam, LPARAM) { return ReportValue(AfxGetMainWnd(), wParam); }

// Brings the button into line with the slow-sound setting. Check mark and state are changed
// together, with the same pair of values that StoryCtl::SetSlowSoundState uses.
LRESULT SlowSoundCtl::OnSetToggle(WPARAM wParam, LPARAM)
{
    if (mButton) {
        mButton->SetCheck(wParam != 0 ? 1 : 0);
        mButton->SetState(wParam != 0 ? 8 : 0);
    }
    return 1;
}
