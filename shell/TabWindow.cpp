/*
 * Draws a bar of tabs with optional picture buttons and keeps track of the selected tab. SetupTabs
 * builds the tabs as child windows, and LayoutTabs gives each its rectangle and a colour taken
 * from a gradient across the bar. A click posts the tab's command to the owner, while the
 * selection changes through SelectTab. Each paint of the bar places the buttons and lays the tabs
 * out again, which also repaints them. Tabs read the bar's menu colour and selected index while
 * drawing, so the bar must outlive them.
 */
#include "shell/TabWindow.h"

#include "platform/framework/WinApp.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/gdidef.h"
#include "platform/window/Paint.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WndClass.h"
#include "platform/window/WndMessageMap.h"
#include "shell/ColorScheme.h"
#include "shell/resource.h"
#include "ui/FontManager.h"
#include "ui/controls/PictBtn.h"

#include <algorithm>

namespace {

constexpr COLORREF kLightLine = 0xDDDDDD;
constexpr COLORREF kDimHighlight = 0xBBBBBB;
constexpr int kTabFontStyle = 104;     // "styleType_NavigationTab"
constexpr int kButtonFontStyle = 101;  // "styleType_Button"
constexpr DWORD kBarButtonStyle = 0x1000000b;
constexpr int kUnselectedLevel = 204;
constexpr int kPressedGrey = 221;

// Each channel halfway to the grey level; the palette-relative mark is kept.
COLORREF BlendTowardGrey(COLORREF colour, int grey)
{
    const auto half = [grey](int channel) { return static_cast<COLORREF>((channel + grey) / 2); };
    return (colour & 0xFF000000u) | half(GetRValue(colour)) | (half(GetGValue(colour)) << 8) |
           (half(GetBValue(colour)) << 16);
}

// A 1-pixel polyline from the first point through the others (the last point left out).
void Polyline(CDC* dc, std::initializer_list<POINT> points)
{
    auto it = points.begin();
    dc->MoveTo(*it);
    for (++it; it != points.end(); ++it)
        dc->LineTo(*it);
}

// Each piece leaves out its end point, as LineTo does, so a piece from x to x + 1 sets exactly one
// pixel.
void HorizontalPieces(CDC* dc, std::initializer_list<std::pair<POINT, POINT>> pieces)
{
    for (const auto& [from, to] : pieces) {
        dc->MoveTo(from);
        dc->LineTo(to);
    }
}

// One run of the left-edge shading: column offset, first and end row offsets (end 0: down to the
// bottom less 2), and the level of the fill colour.
struct ShadeRun {
    int column;
    int from;
    int to;
    int level;
};

// For the tab just right of the selected one: six columns, with levels that fall down each column
// and rise with distance from the edge. A run's end row is the next run's first row, since LineTo
// leaves the end out. Thus {1, 9, 11, 187} colours rows 9 and 10 of the second column, and {1, 11,
// 13, 170} carries on at row 11.
constexpr ShadeRun kRightOfSelected[] = {
    {0, 9, 10, 170},  {0, 10, 12, 153}, {0, 12, 14, 119}, {0, 14, 16, 102}, {0, 16, 0, 85},   {1, 8, 9, 221},
    {1, 9, 11, 187},  {1, 11, 13, 170}, {1, 13, 15, 153}, {1, 15, 0, 119},  {2, 8, 10, 238},  {2, 10, 12, 221},
    {2, 12, 14, 187}, {2, 14, 16, 170}, {2, 16, 17, 153}, {2, 17, 0, 136},  {3, 10, 12, 238}, {3, 12, 14, 221},
    {3, 14, 15, 204}, {3, 15, 0, 187},  {4, 11, 14, 238}, {4, 14, 17, 221}, {4, 17, 0, 204},  {5, 13, 0, 238},
};

// The narrower shading, three columns wide, for unselected tabs whose left neighbour is not
// selected.
constexpr ShadeRun kOtherUnselected[] = {
    {0, 9, 11, 204}, {0, 11, 14, 187}, {0, 14, 0, 170}, {1, 8, 12, 238}, {1, 12, 0, 221}, {2, 9, 0, 238},
};

}  // namespace

// ---- OneTab ----

BEGIN_MESSAGE_MAP(OneTab, CCtlButt)
ON_WM_PAINT()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

OneTab::OneTab(FontManager* fonts) : mFonts(fonts)
{
    if (mFonts)
        mFonts->GetStyleFont(kTabFontStyle, mFont);
}

OneTab::~OneTab() = default;

// Made with an empty rectangle; the tab gets its place from the bar's next layout. The bar is the
// window's parent, but the click command goes to the owner.
BOOL OneTab::Create(TabWindow* bar, CWnd* owner, int command, int index, UINT controlNumber, bool selected)
{
    mBar = bar;
    mOwner = owner;
    mCommand = command;
    mIndex = index;
    mControlNumber = controlNumber;
    mSelected = selected;
    return CCtlButt::Create("ControlsWindow", WS_CHILD | WS_VISIBLE | 0x8, RECT{0, 0, 0, 0}, bar, nullptr, 0);
}

void OneTab::SetColorScheme(const ColorSchemeRecord& scheme)
{
    mScheme = scheme;
    Repaint();
}

// A selected tab shows the scheme colour in full and ignores being pressed. Others are dimmed
// first, and state 1 then moves the dimmed colour halfway to the pressed grey.
COLORREF OneTab::FillColor() const
{
    const COLORREF fill = MakePaletteRGB(mScheme.colours[4]);
    if (mSelected)
        return fill;
    const COLORREF dimmed = ScaleColorByLevel(fill, kUnselectedLevel);
    return GetState() == 1 ? BlendTowardGrey(dimmed, kPressedGrey) : dimmed;
}

void OneTab::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    // The palette must be in place before the first drawing call, because the fill colour is
    // palette-relative; the previous one is put back before the paint DC goes away.
    CPalette* previous = SelectRealizePalette(&dc, GetSchemePalette(), GetPaletteRealizeFlag());
    DrawShape(&dc, client);
    SelectPaletteCounted(&dc, previous, GetPaletteRestoreFlag());
}

void OneTab::DrawShape(CDC* dc, const RECT& client)
{
    // The whole tab is drawn afresh: what it showed at another width (its old outline) would
    // otherwise stop the fill and stay.
    if (mBar) {
        CBrush back(mBar->GetMenuColor());
        dc->FillRect(&client, &back);
    }
    // The outline has to come before the flood fill, which spreads from the middle until it meets
    // the outline colour. The highlight, open bottom, shading and name follow, as the fill would
    // cover them.
    DrawOutline(dc, client);
    const COLORREF fill = FillColor();
    {
        CBrush brush(fill);
        CBrush* oldBrush = dc->SelectObject(&brush);
        dc->FloodFill((client.right - client.left) / 2, (client.bottom - client.top) / 2, kOutlineColor);
        // The brush must be out of the DC before its destructor runs at the end of this block,
        // since GDI cannot delete a selected object.
        dc->SelectObject(oldBrush);
    }
    DrawHighlight(dc, client);
    if (mSelected)
        DrawOpenBottom(dc, client, fill);
    DrawLeftShading(dc, client, fill);
    DrawName(dc, client);
}

void OneTab::DrawOutline(CDC* dc, const RECT& c)
{
    CPen pen(PS_SOLID, 1, kOutlineColor);
    CPen* oldPen = dc->SelectObject(&pen);
    const int L = c.left;
    const int T = c.top;
    const int R = c.right;
    const int B = c.bottom;
    int x0 = L;
    // Only the first tab draws a left side; the others start at the corner and leave that edge to
    // the neighbour and the shading. The first tab's corner therefore begins one pixel further
    // right.
    if (mIndex == 0) {
        dc->MoveTo(L, B - 2);
        dc->LineTo(L, T + 8);
        x0 = L + 1;
    } else {
        dc->MoveTo(L, T + 8);
    }
    // Steps up the left corner, along the top and down the right side. The last point is not
    // drawn, so the right side ends at row B - 3, and the bottom stays open.
    for (POINT p :
         {POINT{x0, T + 6}, POINT{x0 + 1, T + 6}, POINT{x0 + 1, T + 5}, POINT{x0 + 2, T + 5}, POINT{x0 + 2, T + 4},
          POINT{x0 + 4, T + 4}, POINT{x0 + 4, T + 3}, POINT{R - 6, T + 3}, POINT{R - 6, T + 4}, POINT{R - 4, T + 4},
          POINT{R - 4, T + 5}, POINT{R - 3, T + 5}, POINT{R - 3, T + 6}, POINT{R - 2, T + 6}, POINT{R - 2, T + 8},
          POINT{R - 1, T + 8}, POINT{R - 1, B - 2}})
        dc->LineTo(p);
    dc->SelectObject(oldPen);
}

void OneTab::DrawHighlight(CDC* dc, const RECT& c)
{
    CPen pen(PS_SOLID, 1, mSelected ? kLightLine : kDimHighlight);
    CPen* oldPen = dc->SelectObject(&pen);
    const int T = c.top;
    const int R = c.right;
    const int B = c.bottom;
    // Starts just inside the first tab's left side; other tabs have no such line and start in
    // column 0.
    const int u = mIndex == 0 ? c.left + 1 : c.left;
    // A selected tab is lit from the bottom up the left side and along the top as one line. An
    // unselected one gets the corner steps and the top, with a short left side only on the first
    // tab, because shading takes that place on the others.
    if (mSelected) {
        Polyline(dc, {{u, B},
                      {u, T + 9},
                      {u + 1, T + 9},
                      {u + 1, T + 7},
                      {u + 2, T + 7},
                      {u + 2, T + 6},
                      {u + 3, T + 6},
                      {u + 3, T + 5},
                      {u + 5, T + 5},
                      {u + 5, T + 4},
                      {R - 6, T + 4}});
    } else {
        if (mIndex == 0)
            Polyline(dc, {{u, B - 3}, {u, T + 9}, {u + 1, T + 9}, {u + 1, T + 7}});
        HorizontalPieces(dc, {{{u + 1, T + 7}, {u + 2, T + 7}},
                              {{u + 2, T + 6}, {u + 3, T + 6}},
                              {{u + 3, T + 5}, {u + 5, T + 5}},
                              {{u + 5, T + 4}, {R - 6, T + 4}}});
    }
    // A single pixel that carries the highlight round the right corner.
    HorizontalPieces(dc, {{{R - 5, T + 5}, {R - 5, T + 6}}});
    dc->SelectObject(oldPen);
}

// Paints the two bottom rows in the fill colour, so that the selected tab runs into the area below
// without a dividing line.
void OneTab::DrawOpenBottom(CDC* dc, const RECT& c, COLORREF fill)
{
    CPen pen(PS_SOLID, 1, fill);
    CPen* oldPen = dc->SelectObject(&pen);
    // Spares the highlight column at the left, and on the first tab the outline column before it
    // as well.
    const int from = mIndex == 0 ? 2 : 1;
    dc->MoveTo(from, c.bottom - 1);
    dc->LineTo(c.right, c.bottom - 1);
    dc->MoveTo(from, c.bottom - 2);
    dc->LineTo(c.right - 1, c.bottom - 2);
    dc->SelectObject(oldPen);
}

void OneTab::DrawLeftShading(CDC* dc, const RECT& c, COLORREF fill)
{
    // The first tab has a drawn left side, and a selected tab lies in front of its neighbours, so
    // neither is shaded. Without a bar the selected index is unknown.
    if (mIndex == 0 || mSelected || !mBar)
        return;
    // The result depends on another tab's state, so a tab may need a repaint even when its own
    // selection did not change.
    const bool rightOfSelected = mBar->GetSelectedIndex() == mIndex - 1;
    const ShadeRun* begin = rightOfSelected ? std::begin(kRightOfSelected) : std::begin(kOtherUnselected);
    const ShadeRun* end = rightOfSelected ? std::end(kRightOfSelected) : std::end(kOtherUnselected);
    for (const ShadeRun* run = begin; run != end; ++run) {
        CPen pen(PS_SOLID, 1, ScaleColorByLevel(fill, run->level));
        CPen* oldPen = dc->SelectObject(&pen);
        const int x = c.left + run->column;
        dc->MoveTo(x, c.top + run->from);
        // An end row of 0 stands for the row two above the bottom, which keeps the tables
        // independent of the tab's height.
        dc->LineTo(x, run->to == 0 ? c.bottom - 2 : c.top + run->to);
        dc->SelectObject(oldPen);
    }
}

void OneTab::DrawName(CDC* dc, const RECT& c)
{
    CFont* oldFont = mFont ? dc->SelectObject(mFont) : nullptr;
    dc->SetTextColor(mActive ? 0x000000 : kInactiveTextColor);
    dc->SetBkMode(TRANSPARENT);
    RECT text = c;
    text.top += 2;
    // The name moves one pixel right and down while pressed. As in FillColor, a selected tab shows
    // no pressed state.
    if (!mSelected && GetState() == 1) {
        text.left += 1;
        text.right += 1;
        text.top += 1;
        text.bottom += 1;
    }
    dc->DrawText(mName, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (oldFont)
        dc->SelectObject(oldFont);
}

void OneTab::OnLButtonUp(UINT flags, CPoint point)
{
    // The base class handles the release first; a release outside the tab then sends no command.
    CCtlButt::OnLButtonUp(flags, point);
    if (!HitTest(point) || !mOwner || !IsWindow(mOwner->m_hWnd))
        return;
    // Posted rather than sent, so the command runs after this handler has returned. An owner that
    // answers with SetupTabs destroys this very tab, which would be fatal while its handler was
    // still running.
    mOwner->PostMessage(WM_COMMAND, static_cast<WPARAM>(mCommand), 0);
}

// ---- TabWindow ----

BEGIN_MESSAGE_MAP(TabWindow, CWnd)
ON_WM_PAINT()
ON_COMMAND_RANGE(TabWindow::kFirstControlNumber, TabWindow::kFirstControlNumber + 50, OnTabCommand)
END_MESSAGE_MAP()

TabWindow::TabWindow(FontManager* fonts) : mFonts(fonts) { SetColors(0, 0); }

TabWindow::~TabWindow()
{
    // Tabs and buttons are child windows, so their objects go first, while the parent window still
    // exists. Destroying the bar first would take their windows from under them.
    DeleteTabs();
    mHelpButton.reset();
    mExpandButton.reset();
    mGettingStartedButton.reset();
    if (m_hWnd)
        DestroyWindow();
}

BOOL TabWindow::Create(CWnd* parent, CWnd* owner)
{
    mParent = parent;
    mOwner = owner;
    const char* windowClass = AfxRegisterWndClass(CS_NOCLOSE | CS_PARENTDC);
    if (!CreateEx(WS_EX_TRANSPARENT, windowClass, "TabWindow", WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0},
                  parent ? parent->m_hWnd : HWND(), 0))
        return FALSE;
    // Equal weights give equal widths: SetupTabs sets the total to the number of tabs, so each
    // share is 1 / count.
    mWeights.fill(1.0f);
    mMenuColor = GetSysColor(COLOR_MENU);
    // Needed before CreateButtons, which passes this palette index on when it loads the bitmaps.
    if (CPalette* palette = GetSchemePalette())
        mMenuColorIndex = static_cast<int>(palette->GetNearestPaletteIndex(mMenuColor));
    CreateButtons();
    return TRUE;
}

// Returns null when the window cannot be made; the bar then works without that button, as its
// users test the pointer.
std::unique_ptr<CPictBtn> TabWindow::MakeButton(const char* normal, const char* pressed, int tipId, int command)
{
    auto button = std::make_unique<CPictBtn>();
    if (!button->Create("NavHelpBtn", kBarButtonStyle, RECT{0, 0, 0, 0}, this, mParent, 0))
        return nullptr;
    button->LoadBitmaps(normal, pressed, "", "", "", "", 15, mMenuColorIndex);
    button->SetTipIds(tipId, tipId, false);
    button->SetClickMessages(0, static_cast<UINT>(command), 0);
    return button;
}

// Reads the three flags once, so they must be set before Create; setting one later makes no
// button.
void TabWindow::CreateButtons()
{
    if (mMakeHelp)
        mHelpButton = MakeButton("KestrelBitmaps\\ID_BTN_NAV_HLP_RES.BMP", "KestrelBitmaps\\ID_BTN_NAV_HLP_SEL.BMP",
                                 IDS_TIP_NAV_HELP, ID_HELP_INDEX);
    if (mShowGettingStarted) {
        mGettingStartedButton =
            MakeButton("KestrelBitmaps\\GettingStartedRES.bmp", "KestrelBitmaps\\GettingStartedSEL.bmp",
                       IDS_TIP_GETTING_STARTED, ID_GETTING_STARTED_BUTTON);
        CFont* font = nullptr;
        // Without the font the button stays usable but has no caption.
        if (mGettingStartedButton && mFonts && mFonts->GetStyleFont(kButtonFontStyle, font))
            mGettingStartedButton->SetCaptionId(IDS_GETTING_STARTED_CAPTION, font);
        if (mGettingStartedButton)
            mGettingStartedButton->SetTextPos2(0, -1);
    }
    if (mMakeExpand)
        mExpandButton = MakeButton("KestrelBitmaps\\ID_BTN_EXPAND_RES.BMP", "KestrelBitmaps\\ID_BTN_EXPAND_SEL.BMP",
                                   IDS_TIP_EXPAND, ID_EXPAND_BUTTON);
}

void TabWindow::DeleteTabs()
{
    for (auto& tab : mTabs)
        tab.reset();  // the tab's destructor destroys its window
    // The slots remain in the array as null pointers; the zero count keeps GetTab and the layout
    // away from them.
    mTabCount = 0;
}

// The three arrays need an entry for each tab up to the clamped count; entries from kMaxTabs on
// are not read. A negative count gives an empty bar.
void TabWindow::SetupTabs(int count, int selected, const char* const names[], const int commands[], const int tipIds[],
                          int tipDuration)
{
    DeleteTabs();
    count = std::clamp(count, 0, kMaxTabs);
    mTotalWeight = static_cast<float>(count);
    mSelected = selected;
    mShowGettingStarted = false;
    // Cleared on each set-up, so SetRightReserve has to be called after this, not before.
    mRightReserve = 0.0;
    for (int i = 0; i < count; ++i) {
        auto tab = std::make_unique<OneTab>(mFonts);
        // A tab that fails leaves its slot null instead of closing the gap, so the indexes and
        // control numbers of the later tabs still match their commands.
        if (!tab->Create(this, mOwner, commands[i], i, kFirstControlNumber + static_cast<UINT>(i), i == selected))
            continue;
        tab->SetName(names[i]);
        tab->SetNotifyWindow(AfxGetMainWnd());
        tab->SetTipIdAsId(tipIds[i]);
        tab->SetTipDuration(tipDuration);
        mTabs[i] = std::move(tab);
    }
    mTabCount = count;
    // The new tabs are still empty rectangles, and the layout covers only mTabCount tabs, so this
    // must follow the count.
    RelayoutTabs();
}

// Takes effect at the next layout; nothing is repainted here.
void TabWindow::SetColors(COLORREF a, COLORREF b)
{
    mColorA = a;
    mColorB = b;
}

void TabWindow::SetRightReserve(double fraction)
{
    mRightReserve = fraction;
    RelayoutTabs();
}

void TabWindow::SetBounds(const RECT& rect, bool repaint)
{
    MoveWindow(rect, repaint ? TRUE : FALSE);
    // Must follow the move, because the layout reads the new client rectangle.
    RelayoutTabs();
}

// Null can also mean a valid index whose window could not be made, so callers have to test it even
// within the count.
OneTab* TabWindow::GetTab(int index) const
{
    if (index < 0 || index >= mTabCount)
        return nullptr;
    return mTabs[index].get();
}

COLORREF TabWindow::GetTabColor(int index) const
{
    // Checked against the array size, not the tab count, so an index past the last tab returns
    // whatever colour its slot holds.
    if (index < 0 || index >= kMaxTabs)
        return 0;
    return mTabColors[index];
}

void TabWindow::RelayoutTabs()
{
    if (!m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    client.left += 2;
    LayoutTabs(client);
}

void TabWindow::LayoutTabs(const RECT& rect)
{
    RECT usable = rect;
    // The reserve is a fraction of the right coordinate. With a rectangle from 2 to 602, a reserve
    // of 0.25 and four equal tabs, the tabs end at 602 - 150 = 452. Each gets 450 / 4, cut to 112
    // pixels, and the two left over stay free at the right.
    usable.right = rect.right - static_cast<int>(rect.right * mRightReserve);
    int x = rect.left;
    for (int i = 0; i < mTabCount; ++i) {
        const float share = mTotalWeight > 0.0f ? mWeights[i] / mTotalWeight : 0.0f;
        const int width = static_cast<int>(share * static_cast<float>(usable.right - rect.left));
        const RECT tabRect{x, rect.top, x + width, rect.bottom};
        x += width;
        const POINT centre{(tabRect.left + tabRect.right) / 2, (tabRect.top + tabRect.bottom) / 2};
        // Sampled at the tab's centre over the usable width, so the colours follow the gradient at
        // any number of tabs.
        COLORREF colour = InterpolateColorInRect(usable, centre, mColorA, mColorB, false);
        // Raises the third tab's green by 0x22, as green is the second byte of a COLORREF.
        if (i == 2)
            colour += 0x2200;
        // Stored before the null test, so a missing tab still has a colour and keeps its width.
        mTabColors[i] = colour;
        OneTab* tab = mTabs[i].get();
        if (!tab)
            continue;
        ColorSchemeRecord scheme;
        MakeColorScheme(colour, scheme);
        tab->SetColorScheme(scheme);
        tab->SetButtonRect(tabRect);
    }
}

// Space is set aside by the flags, not by whether a button was really made.
RECT TabWindow::TabArea(const RECT& client) const
{
    RECT area = client;
    area.left += 2;
    if (mMakeHelp)
        area.right -= kButtonSpace;
    if (mShowGettingStarted)
        area.right -= kButtonSpace;
    if (mMakeExpand)
        area.left += kButtonSpace;
    return area;
}

void TabWindow::SelectTab(int index)
{
    if (index == mSelected)
        return;
    for (int i = 0; i < mTabCount; ++i) {
        OneTab* tab = mTabs[i].get();
        if (!tab)
            continue;
        const bool selected = i == index;
        // The selection moves only to a tab that exists; an index with a null slot leaves
        // mSelected as it was.
        if (selected)
            mSelected = i;
        if (tab->IsSelected() == selected)
            continue;
        tab->SetSelected(selected);
        tab->Repaint();
    }
    // Invalidating two rows is enough to bring a paint of the bar, and that lays out and repaints
    // every tab. This renews the shading of tabs whose left neighbour changed.
    if (m_hWnd) {
        RECT bottom;
        GetClientRect(&bottom);
        bottom.top = bottom.bottom - 2;
        InvalidateRect(&bottom, TRUE);
    }
    if (!mExpandButton)
        return;
    // The expand button follows the selection: state 4 without a tip on the first tab, state 0
    // with the matching tip on the next two. Further tabs leave it as it is.
    if (mSelected == 0) {
        mExpandButton->SetState(4);
        mExpandButton->SetTipIds(0, 0, false);
    } else if (mSelected == 1 || mSelected == 2) {
        mExpandButton->SetState(0);
        const int tip = mSelected == 1 ? IDS_TIP_EXPAND : IDS_TIP_EXPAND_ACTIVITIES;
        mExpandButton->SetTipIds(tip, tip, false);
    }
}

void TabWindow::OnTabCommand(UINT id) { SelectTab(static_cast<int>(id - kFirstControlNumber)); }

void TabWindow::OnPaint()
{
    // Created before the visibility test, because it is what validates the update region;
    // returning without it would bring WM_PAINT again and again.
    CPaintDC dc(this);
    if (!IsWindowVisible())
        return;
    CPalette* previous = SelectRealizePalette(&dc, GetSchemePalette(), GetPaletteRealizeFlag());
    Paint(&dc);
    SelectPaletteCounted(&dc, previous, GetPaletteRestoreFlag());
}

void TabWindow::PlaceButtons(const RECT& client)
{
    // An empty rectangle at the right edge stands in when there is no help button, so the next
    // button is placed from the edge instead. At a client width of 800, a help button 20 wide
    // covers 770 to 790, and the getting-started button then ends at 770 - 14 = 756.
    RECT help{client.right, 0, client.right, 0};
    if (mHelpButton) {
        const int width = mHelpButton->GetBitmapWidth();
        help = RECT{client.right - width - 10, 0, client.right - 10, mHelpButton->GetBitmapHeight()};
        mHelpButton->SetButtonRect(help);
    }
    if (mGettingStartedButton) {
        if (mShowGettingStarted) {
            const int right = help.left - 14;
            const RECT rect{right - mGettingStartedButton->GetBitmapWidth(), 4, right,
                            4 + mGettingStartedButton->GetBitmapHeight()};
            mGettingStartedButton->SetButtonRect(rect);
            mGettingStartedButton->ShowWindow(SW_SHOW);
        } else {
            // SetupTabs clears the flag after the button may have been made, so it has to be
            // hidden here.
            mGettingStartedButton->ShowWindow(SW_HIDE);
        }
    }
    if (mExpandButton) {
        const int left = mHelpButton ? help.left : client.left + 2;
        mExpandButton->SetButtonRect(
            RECT{left, 0, left + mExpandButton->GetBitmapWidth(), mExpandButton->GetBitmapHeight()});
    }
}

void TabWindow::Paint(CDC* dc)
{
    RECT client;
    GetClientRect(&client);
    {
        CBrush brush(mMenuColor);
        RECT all = client;
        all.right += 1;
        dc->FillRect(&all, &brush);
    }
    PlaceButtons(client);
    // The layout is done within the paint, so a change of size or flags since the last one is
    // picked up without a separate call.
    LayoutTabs(TabArea(client));
    CPen dark(PS_SOLID, 1, OneTab::kOutlineColor);
    CPen* oldPen = dc->SelectObject(&dark);
    dc->MoveTo(client.left, client.bottom - 2);
    dc->LineTo(client.right, client.bottom - 2);
    CPen light(PS_SOLID, 1, kLightLine);
    dc->SelectObject(&light);
    dc->MoveTo(client.left, client.bottom - 1);
    dc->LineTo(client.right, client.bottom - 1);
    // Both pens are still alive here, and the original must be back before their destructors run.
    dc->SelectObject(oldPen);
}
