/*
 * Creates, places and paints the transparent child window that button bars build on. Moving a bar
 * also lays out its buttons, and tip requests climb to the owner window through NotifyOwner. The
 * free functions supply what a bar asks of others: the title direction from the main window and
 * layout values from the language module.
 */
#include "screens/ControlsWindow.h"

#include "foundation/LanguageModule.h"
#include "platform/framework/WinApp.h"
#include "platform/module/Module.h"
#include "platform/resource/Resources.h"
#include "platform/gdi/DC.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"
#include "screens/BarMessages.h"
#include "shell/ColorScheme.h"

namespace {
constexpr DWORD kBarStyleBit = 0x100;
}

BEGIN_MESSAGE_MAP(ControlsWindow, CQVWnd)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_SHOW_TIP, OnShowTip)
END_MESSAGE_MAP()

TitleDirection AskTitleDirection()
{
    // Without a main window the struct's own defaults are the answer.
    TitleDirection direction;
    CWnd* main = AfxGetMainWnd();
    if (!main)
        return direction;
    // The main window writes its answer through these two pointers while SendMessage runs. If it
    // does not handle the message, the seeds stand: left to right, language -1.
    BYTE rightToLeft = 0;
    int32_t language = -1;
    main->SendMessage(WM_GET_TITLE_DIRECTION, reinterpret_cast<WPARAM>(&rightToLeft),
                      reinterpret_cast<LPARAM>(&language));
    direction.rightToLeft = rightToLeft != 0;
    direction.languageId = language;
    return direction;
}

// kNoBackground also comes out as 0 here, so a caller that must paint nothing has to test for it
// first, as OnPaint does.
int BackgroundBrushIndex(int backgroundKind)
{
    if (backgroundKind == 1)
        return 1;
    if (backgroundKind == 2)
        return 4;
    return 0;
}

// A virtual call from a constructor runs this class's Create, even when a subclass overrides it.
ControlsWindow::ControlsWindow(CWnd* owner, int backgroundKind, bool border) { Create(owner, backgroundKind, border); }

BOOL ControlsWindow::Create(CWnd* owner, int backgroundKind, bool border)
{
    mOwner = owner;
    mBackgroundKind = backgroundKind;
    mBorder = border;
    DWORD style = WS_CHILD | WS_VISIBLE | kBarStyleBit;
    if (border)
        style |= WS_BORDER;
    return CreateEx(WS_EX_TRANSPARENT, AfxRegisterWndClass(0), "ControlsWindow", style, RECT{0, 0, 0, 0},
                    owner ? owner->m_hWnd : HWND(), 0);
}

void ControlsWindow::MoveTo(POINT point)
{
    // A bar of 200 by 30 moved to (10, 20) gets the rectangle 10, 20, 210, 50.
    CQVWnd::MoveTo(RECT{point.x, point.y, point.x + mWidth, point.y + mHeight});
    LayoutButtons();
}

LRESULT ControlsWindow::NotifyOwner(WPARAM, LPARAM lParam)
{
    if (!mOwner)
        return 0;
    return mOwner->SendMessage(WM_SHOW_TIP, 0, lParam);
}

LRESULT ControlsWindow::OnShowTip(WPARAM wParam, LPARAM lParam) { return NotifyOwner(wParam, lParam); }

void ControlsWindow::SetParentWnd(CWnd* parent) { SetParent(parent); }

void ControlsWindow::SetColorScheme(QvColorScheme* scheme)
{
    mColorScheme = scheme;
    mButtonBackgroundIndex = GetSchemeGreyIndex();
}

QvColorScheme* ControlsWindow::SchemeInUse() const { return mColorScheme ? mColorScheme : GetColorScheme(); }

void ControlsWindow::OnPaint()
{
    // The paint DC is made before the early returns because it validates the window; without it
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    if (mBackgroundKind == kNoBackground)
        return;
    QvColorScheme* scheme = SchemeInUse();
    if (!scheme)
        return;
    RECT client;
    GetClientRect(&client);
    CPalette* previous = nullptr;
    scheme->FillSchemeRect(&dc, client, BackgroundBrushIndex(mBackgroundKind), &previous);
    if (previous)
        dc.SelectPalette(previous, FALSE);
}

void FillBarLayoutInfo(ResourceLayoutInfo& layout)
{
    // The preset comes first, so that without the export the block still holds defined values.
    layout.PresetUnset();
    const HMODULE module = AfxGetResourceHandle();
    const auto fill =
        platform::GetProcAddressAs<LanguageModuleLayoutInfoProc>(module, MAKEINTRESOURCE(kLayoutInfoOrdinal));
    if (fill)
        fill(&layout);
}
