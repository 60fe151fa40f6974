/*
 * Runs a tab strip whose mouse input all comes through one transparent overlay button. SetTabs
 * stores the width fractions from which the tab rectangles are computed, and sizing the window
 * computes them again. The overlay's notifications carry no tab number, so the handlers take its
 * last mouse point and look up the tab in those rectangles. Selecting a tab only swaps the current
 * picture and asks for a repaint, which draws the picture offscreen and then the captions on top.
 */
#include "screens/BitmapTabWnd.h"

#include "platform/gdi/DC.h"
#include "platform/window/Paint.h"
#include "screens/ScreenMessages.h"
#include "screens/TransparentBtn.h"
#include "ui/bitmap/Image.h"
#include "ui/drawing/GdiHelpers.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(BitmapTabWnd, ActivityBtnWnd)
ON_COMMAND_RANGE(ActivityBtnWnd::kHoverFirst, ActivityBtnWnd::kHoverFirst + 20, OnHover)
ON_COMMAND_RANGE(ActivityBtnWnd::kDownFirst, ActivityBtnWnd::kDownFirst + 20, OnPressIgnored)
ON_COMMAND_RANGE(ActivityBtnWnd::kUpFirst, ActivityBtnWnd::kUpFirst + 20, OnClick)
ON_WM_PAINT()
ON_WM_SIZE()
END_MESSAGE_MAP()

BitmapTabWnd::BitmapTabWnd(CWnd* owner, int count, const TabPictureRecord* records)
{
    mParent = owner;
    CreateBtnWindow();
    mRowHeight = 50;
    mButtonCount = 1;
    mGradientStart = kStartColor;
    mGradientEnd = kStartColor;
    mTabCount = std::clamp(count, 0, kMaxTabs);
    mCurrentTab = -1;
    auto* overlay = new TransparentBtn(this);
    overlay->SetClickMessages(0, kOverlayCommand, 0);
    overlay->SetIndexValue(kOverlayCommand);
    overlay->SetNotifyWindow(owner);
    mButtons[0] = overlay;
    // All the pictures share the first record's palette; the palettes of later records are not
    // used.
    mPalette = mTabCount > 0 && records ? records[0].palette : nullptr;
    for (int i = 0; i < mTabCount && records; ++i) {
        auto picture = std::make_unique<Image>(records[i].programFolder + records[i].picturePath, nullptr);
        picture->SetPalette(mPalette);
        mTabPictures[i] = std::move(picture);
    }
    // With no tab current, a first SelectTab(0) is not taken for a repeat and still goes through.
    mCurrentPicture = mTabPictures[0].get();
}

BitmapTabWnd::~BitmapTabWnd() { DeleteButtons(); }

Image* BitmapTabWnd::GetTabPicture(int index) const
{
    // The limit is the size of the array, not the tab count; a slot without a picture answers
    // null.
    return index >= 0 && index < kMaxTabs ? mTabPictures[index].get() : nullptr;
}

void BitmapTabWnd::SelectTab(int index)
{
    if (index == mCurrentTab)
        return;
    mCurrentPicture = GetTabPicture(index);
    mCurrentTab = index;
    Invalidate(FALSE);
}

void BitmapTabWnd::SetTipIds(const int* ids)
{
    // Copies as many ids as there are tabs now, so the tab count has to be set first. A null
    // pointer leaves the tips unchanged.
    for (int i = 0; i < mTabCount && ids; ++i)
        mTipIds[i] = ids[i];
}

void BitmapTabWnd::SetOwner(CWnd* owner)
{
    // Only the tip window changes; commands still go to the parent given to the constructor.
    mTipOwner = owner;
    if (TransparentBtn* overlay = GetOverlay())
        overlay->SetTipWindow(owner);
}

void BitmapTabWnd::SetTabs(int count, const int* commands, const float* fractions)
{
    mRectsValid = true;
    mTabCount = std::clamp(count, 0, kMaxTabs);
    // Missing commands become 0 and missing fractions become 0, which gives tabs of no width that
    // no point can hit.
    for (int i = 0; i < mTabCount; ++i) {
        mTabCommands[i] = commands ? commands[i] : 0;
        mFractions[i] = fractions ? fractions[i] : 0.0f;
    }
    LayoutTabRects();
}

void BitmapTabWnd::SetTabCaption(int index, const std::string& caption)
{
    if (index >= 0 && index < kMaxTabs)
        mCaptions[index] = caption;
}

void BitmapTabWnd::LayoutTabRects()
{
    // Without a window the client rectangle stays empty, so every tab has zero width until a later
    // layout.
    RECT client{0, 0, 0, 0};
    if (GetSafeHwnd())
        GetClientRect(&client);
    mTabRects = bitmaptabs::LayoutTabs(client, mFractions.data(), mTabCount);
}

void BitmapTabWnd::OnSize(UINT type, int cx, int cy)
{
    if (mRectsValid)
        LayoutTabRects();
}

int BitmapTabWnd::HitTest() const
{
    const TransparentBtn* overlay = GetOverlay();
    if (!overlay)
        return -1;
    return bitmaptabs::HitTestTabs(mTabRects, mTabCount, overlay->GetLastPoint());
}

// ---- The overlay button's notifications ----

void BitmapTabWnd::OnHover(UINT)
{
    const int tab = HitTest();
    if (tab < 0)
        return;
    if (TransparentBtn* overlay = GetOverlay())
        overlay->SetTipIds(mTipIds[tab], mTipIds[tab], true);
    // The rectangle is kept in a member, so the pointer sent to the parent does not refer to a
    // local. It is sent on each hover notification over a tab, even when the tab has not changed;
    // only the repaint below depends on a change.
    mTipRect = mTabRects[tab];
    ClientToScreen(&mTipRect);
    if (mParent && IsWindow(mParent->m_hWnd))
        mParent->SendMessage(WM_TAB_TIP_RECT, 0, reinterpret_cast<LPARAM>(&mTipRect));
    if (tab == mHoveredTab)
        return;
    mHoveredTab = tab;
    Invalidate(FALSE);
}

// The press's command (13830 + 1800) never reaches these ids; the strip acts on release only.
void BitmapTabWnd::OnPressIgnored(UINT) {}

void BitmapTabWnd::OnClick(UINT)
{
    const int tab = HitTest();
    if (tab >= 0) {
        // The parent handles the command before SendMessage returns and may destroy this strip
        // while doing so. The handle is therefore copied to a local and tested before any member
        // is used again. During the command the previous tab is still the current one.
        const HWND self = m_hWnd;
        if (mParent && IsWindow(mParent->m_hWnd))
            mParent->SendMessage(WM_COMMAND, static_cast<WPARAM>(mTabCommands[tab]), 0);
        if (!IsWindow(self))
            return;
        SelectTab(tab);
    }
    // After a hit SelectTab has already stored this value. After a miss it becomes -1 while the
    // picture stays, so a later click on the same tab selects and repaints it again.
    mCurrentTab = tab;
}

// ---- Painting ----

void BitmapTabWnd::OnPaint()
{
    CPaintDC screen(this);
    RECT client;
    GetClientRect(&client);
    const bool painted = PaintOffscreen(screen, client, [&](CDC* memory) {
        DrawGradientBox(memory, client, mGradientStart, mGradientEnd, true);
        memory->SetBkMode(TRANSPARENT);
        if (TransparentBtn* overlay = GetOverlay())
            overlay->DrawItem(memory, client, mCurrentPicture, mButtonNames[0], true);
    });
    if (!painted)
        return;
    screen.SetBkMode(TRANSPARENT);
    for (int i = 0; i < mTabCount; ++i) {
        RECT rect = mTabRects[i];
        // Each caption may get a font of its own. The previous font is selected back before this
        // one goes out of scope, since it must not be destroyed while the DC holds it.
        CFont fitted;
        CFont* previous = SelectCaptionFont(screen, i, fitted);
        screen.DrawText(mCaptions[i], &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (previous)
            screen.SelectObject(previous);
    }
}

CFont* BitmapTabWnd::SelectCaptionFont(CDC& dc, int tab, CFont& fitted) const
{
    constexpr int kSideRoom = 4;
    // The smallest size whose capitals are still 9 pixels high: a character height of 13, or the
    // cell height of 15 that holds it.
    constexpr int kSmallestCharHeight = 13;
    constexpr int kSmallestCellHeight = 15;
    const int room = mTabRects[tab].right - mTabRects[tab].left - 2 * kSideRoom;
    // Measures in whatever font the DC holds at the moment, so the same test serves for the
    // painting font and for each candidate.
    const auto fits = [&] { return dc.GetTextExtent(mCaptions[tab]).cx <= room; };
    LOGFONT font{};
    CFont* current = dc.GetCurrentFont();
    if (mCaptions[tab].empty() || fits() || !current || !current->GetLogFont(&font))
        return nullptr;
    // A lighter weight first, then smaller sizes of it.
    CFont* original = nullptr;
    // A width of 0 lets the font mapper choose the width that suits the height; a fixed width
    // would keep the smaller sizes from getting narrower.
    font.lfWidth = 0;
    font.lfWeight = std::min<LONG>(font.lfWeight, FW_NORMAL);
    const int smallest = font.lfHeight < 0 ? kSmallestCharHeight : kSmallestCellHeight;
    // A height of -16 is tried as 16, 15, 14 and 13, the first at the old size with only the
    // weight reduced. If none fits, the last one stays selected. A font already below the limit
    // skips the loop and null is returned.
    for (int height = std::abs(font.lfHeight); height >= smallest; --height) {
        font.lfHeight = font.lfHeight < 0 ? -height : height;
        if (original)
            dc.SelectObject(original);  // a selected font cannot be deleted
        fitted.DeleteObject();
        // On failure the DC holds the painting font: either nothing has replaced it yet or it was
        // put back just above.
        if (!fitted.CreateFontIndirect(&font))
            break;
        CFont* selected = dc.SelectObject(&fitted);
        if (!original)
            original = selected;
        if (fits())
            break;
    }
    return original;
}
