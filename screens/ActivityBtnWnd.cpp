/*
 * Draws a vertical column of picture buttons in one child window and keeps track of which one is
 * hovered and which is selected. The constructors build the window, the button objects and their
 * pictures; later setters replace commands, names, tips and colours. Hover, press and release
 * reach the window as command ids, which the handlers turn into a button index. The handlers
 * record a picture kind for that button and invalidate the window, and the next paint reads those
 * records and draws the column through a memory bitmap.
 */
#include "screens/ActivityBtnWnd.h"

#include "platform/gdi/DC.h"
#include "platform/resource/Cursor.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"
#include "screens/TransparentBtn.h"
#include "ui/bitmap/Image.h"
#include "ui/drawing/GdiHelpers.h"

#include <algorithm>

namespace {

constexpr UINT kWindowId = 1000;
constexpr int kScreenRowHeight = 50;
constexpr int kRadius = 6;
constexpr size_t kNameMax = 35;

}  // namespace

// Each range takes 21 ids, as its last id is included. IndexOf then rejects the ids that have no
// button behind them.
BEGIN_MESSAGE_MAP(ActivityBtnWnd, CWnd)
ON_COMMAND_RANGE(ActivityBtnWnd::kHoverFirst, ActivityBtnWnd::kHoverFirst + 20, OnHover)
ON_COMMAND_RANGE(ActivityBtnWnd::kDownFirst, ActivityBtnWnd::kDownFirst + 20, OnButtonDown)
ON_COMMAND_RANGE(ActivityBtnWnd::kUpFirst, ActivityBtnWnd::kUpFirst + 20, OnButtonUp)
ON_WM_PAINT()
END_MESSAGE_MAP()

ActivityBtnWnd::ActivityBtnWnd() { mShown.fill(kNone); }

ActivityBtnWnd::ActivityBtnWnd(CWnd* parentView, int count, const ActivityButtonSet& set) : ActivityBtnWnd()
{
    Setup(parentView, count, set);
    mRowHeight = kScreenRowHeight;
}

// The row height comes from the first button's normal picture. If the set holds no buttons there
// is no picture, and mRowHeight keeps the value it had.
ActivityBtnWnd::ActivityBtnWnd(CWnd* parent, const ActivityButtonSet& set) : ActivityBtnWnd()
{
    Setup(parent, 1, set);
    if (Image* first = GetPicture(0, kNormal))
        mRowHeight = first->GetHeight();
}

// DestroyWindow may have deleted the buttons already; their pointers are null by then, so this
// second pass finds nothing to delete.
ActivityBtnWnd::~ActivityBtnWnd() { DeleteButtons(); }

// ---- Set-up ----

void ActivityBtnWnd::Setup(CWnd* parent, int count, const ActivityButtonSet& set)
{
    // Parent and palette are stored first because CreateBtnWindow passes mParent to Create and the
    // picture loader reads mPalette.
    mParent = parent;
    mButtonCount = std::clamp(count, 0, kMaxButtons);
    mPalette = set.palette;
    CreateBtnWindow();
    for (auto& kind : mPictures)
        for (auto& picture : kind)
            picture.reset();
    // A set may describe fewer buttons than count. With count 5 and 3 descriptions, buttons 3 and
    // 4 are still created, but GetPicture returns null for them and they are drawn without an
    // image.
    const int pictured = std::min(mButtonCount, static_cast<int>(set.buttons.size()));
    for (int i = 0; i < mButtonCount; ++i) {
        // Overwrites the slot without deleting what it held, so Setup must run only while the
        // slots are empty, as in the constructors.
        mButtons[i] = new TransparentBtn(this);
        if (i < pictured) {
            const ActivityButtonPictures& names = set.buttons[i];
            auto load = [&](Picture kind, const std::string& name) {
                auto image = std::make_unique<Image>(names.prefix + name, nullptr);
                image->SetPalette(mPalette);
                mPictures[kind][i] = std::move(image);
            };
            load(kNormal, names.normal);
            load(kPressed, names.pressed);
            load(kDown, names.down);
            load(kHover, names.hover);
            // The disabled picture is optional. Without a name its slot stays null, and showing
            // kDisabled draws the button with no image.
            if (!names.disabled.empty())
                load(kDisabled, names.disabled);
        }
        mShown[i] = kNormal;
        // Commands start out consecutive, so button 2 sends kFirstCommand + 2 until SetButtons
        // replaces them.
        const int command = kFirstCommand + i;
        mButtons[i]->SetClickMessages(0, static_cast<UINT>(command), 0);
        mButtons[i]->SetIndexValue(command);
        mButtons[i]->SetNotifyWindow(parent);
        mCommands[i] = command;
        mButtonNames[i].clear();
    }
    mHoverIndex = -1;
    mSelectedIndex = -1;
}

void ActivityBtnWnd::CreateBtnWindow()
{
    mEnabled.fill(1);
    mGradientStart = 0;
    mGradientEnd = 0;
    mLeftFrame = false;
    mRightFrame = false;
    mFrameColor = kFrameColor;
    mFrameShadowColor = kFrameShadowColor;
    const char* windowClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(HINSTANCE(), IDC_ARROW));
    // The window starts hidden and with an empty rectangle; nothing is painted until the owner
    // gives it a size and shows it.
    Create(windowClass, "TestColor", WS_CHILD, RECT{0, 0, 0, 0}, mParent, kWindowId);
    mState = 0;
}

// Relabels existing buttons and neither creates nor deletes any. A count above the number built in
// Setup leaves entries with a command and a name but no button. A null commands array gives
// command 0, and a null name gives an empty one.
void ActivityBtnWnd::SetButtons(int count, int, const char* const* names, const int* commands)
{
    mButtonCount = std::clamp(count, 0, kMaxButtons);
    for (int i = 0; i < mButtonCount; ++i) {
        const int command = commands ? commands[i] : 0;
        mCommands[i] = command;
        mButtonNames[i] = names && names[i] ? std::string(names[i]).substr(0, kNameMax) : std::string();
        if (!mButtons[i])
            continue;
        mButtons[i]->SetClickMessages(0, static_cast<UINT>(command), 0);
        mButtons[i]->SetIndexValue(command);
        mButtons[i]->SetNotifyWindow(mParent);
    }
}

// Acts on button 0 only, but the stored state counts for the whole column: while it is 4,
// OnButtonDown and OnButtonUp ignore their commands. A value not listed in the switch keeps the
// current picture.
void ActivityBtnWnd::SetButtonState(int state)
{
    mState = state;
    if (!mButtons[0])
        return;
    mButtons[0]->SetState(state);
    switch (state) {
    case 0: Show(0, kNormal); break;
    case 1: Show(0, kPressed); break;
    case 4: Show(0, kDisabled); break;
    case 8: Show(0, kDown); break;
    default: break;
    }
}

void ActivityBtnWnd::SetSingleButtonRightClickCommands(int downCommand, int upCommand)
{
    SetButtons(1, 0, nullptr, nullptr);
    if (mButtons[0])
        mButtons[0]->SetRightClickCommands(downCommand, upCommand);
}

void ActivityBtnWnd::SetSingleButtonClickMessages(int downCommand, int clickCommand)
{
    // Must come before SetClickMessages, since SetButtons sets button 0's click command to 0 and
    // would wipe the new one. It also leaves GetCommand(0) returning 0.
    SetButtons(1, 0, nullptr, nullptr);
    if (mButtons[0])
        mButtons[0]->SetClickMessages(downCommand, static_cast<UINT>(clickCommand), 0);
}

// The array must hold at least mButtonCount ids.
void ActivityBtnWnd::SetTipIds(const int* ids)
{
    if (!ids)
        return;
    for (int i = 0; i < mButtonCount; ++i)
        if (mButtons[i])
            mButtons[i]->SetTipIds(ids[i], ids[i], true);
}

void ActivityBtnWnd::SetTipWindow(CWnd* tip)
{
    for (TransparentBtn* button : mButtons)
        if (button)
            button->SetTipWindow(tip);
}

void ActivityBtnWnd::SetBackgroundColors(COLORREF start, COLORREF end)
{
    if (start == mGradientStart && end == mGradientEnd)
        return;
    mGradientStart = start;
    mGradientEnd = end;
    // The gradient behind the buttons follows the screen's, which changes with the window's height
    // while this window may keep its own size and place.
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void ActivityBtnWnd::SetFrames(bool left, bool right)
{
    mLeftFrame = left;
    mRightFrame = right;
}

// In names mode the rectangle serves twice: OnPaint centres the name in it, and OnButtonUp tests
// the released point against it.
void ActivityBtnWnd::SetName(int index, const std::string& name, const RECT& rect)
{
    if (index < 0 || index >= kMaxButtons)
        return;
    mNames[index] = name;
    mNameRects[index] = rect;
}

BOOL ActivityBtnWnd::DestroyWindow()
{
    // The buttons go while their parent window still exists. mButtonCount is not reset, so loops
    // over it must check for null buttons.
    DeleteButtons();
    return CWnd::DestroyWindow();
}

void ActivityBtnWnd::DeleteButtons()
{
    for (TransparentBtn*& button : mButtons) {
        delete button;
        button = nullptr;
    }
    for (auto& kind : mPictures)
        for (auto& picture : kind)
            picture.reset();
    mShown.fill(kNone);
}

// ---- State ----

int ActivityBtnWnd::GetCommand(int index) const { return index >= 0 && index < kMaxButtons ? mCommands[index] : 0; }

ActivityBtnWnd::Picture ActivityBtnWnd::GetShownPicture(int index) const
{
    return index >= 0 && index < kMaxButtons ? mShown[index] : kNone;
}

Image* ActivityBtnWnd::GetPicture(int index, Picture kind) const
{
    if (index < 0 || index >= kMaxButtons || kind < 0 || kind >= kPictureKinds)
        return nullptr;
    return mPictures[kind][index].get();
}

TransparentBtn* ActivityBtnWnd::GetButton(int index) const
{
    return index >= 0 && index < kMaxButtons ? mButtons[index] : nullptr;
}

// Only records the kind. The index must already be checked, and the caller invalidates the window.
void ActivityBtnWnd::Show(int index, Picture kind) { mShown[index] = kind; }

// With 3 buttons, first + 2 gives 2, while first + 3 and any id below first give -1.
int ActivityBtnWnd::IndexOf(UINT id, UINT first) const
{
    const int index = static_cast<int>(id) - static_cast<int>(first);
    if (index < 0 || index >= kMaxButtons || index >= mButtonCount)
        return -1;
    return index;
}

// ---- Buttons' notifications ----

void ActivityBtnWnd::OnHover(UINT id)
{
    const int i = IndexOf(id, kHoverFirst);
    if (i < 0 || i == mHoverIndex)
        return;
    // The selected button keeps its own picture under the pointer. With 1 selected, moving from 0
    // to 1 sets 0 back to kNormal and leaves 1 as it is.
    if (mHoverIndex >= 0 && mHoverIndex != mSelectedIndex)
        Show(mHoverIndex, kNormal);
    mHoverIndex = i;
    if (i != mSelectedIndex)
        Show(i, kHover);
    Invalidate(FALSE);
}

void ActivityBtnWnd::OnButtonDown(UINT id)
{
    const int i = IndexOf(id, kDownFirst);
    if (i < 0 || mState == 4)
        return;
    Show(i, kDown);
    // Selection moves on the press, not the release: with 0 selected, pressing 2 shows 2 as kDown
    // and 0 as kNormal.
    if (mSelectedIndex >= 0 && mSelectedIndex != i)
        Show(mSelectedIndex, kNormal);
    mSelectedIndex = i;
    Invalidate(FALSE);
}

void ActivityBtnWnd::OnButtonUp(UINT id)
{
    const int i = IndexOf(id, kUpFirst);
    if (i < 0 || mState == 4)
        return;
    if (!mNamesMode) {
        Show(i, kPressed);
    } else if (mButtons[0]) {
        // In names mode button 0 stands for the whole list, so its last point decides which name
        // was hit. Right and bottom edges lie outside a rectangle, so names that merely touch
        // never both match; overlapping ones would each send their command.
        const POINT point = mButtons[0]->GetLastPoint();
        for (int n = 0; n < mButtonCount; ++n) {
            if (!PtInRect(&mNameRects[n], point))
                continue;
            // SendMessage returns only after the parent has handled the command, and the loop then
            // goes on using members, so this object must outlive the call.
            if (mParent)
                mParent->SendMessage(WM_COMMAND, static_cast<WPARAM>(mCommands[n]), 0);
            Show(n, kNormal);
        }
    }
    mSelectedIndex = i;
    Invalidate(FALSE);
}

// ---- Painting ----

bool ActivityBtnWnd::PaintOffscreen(CDC& screen, const RECT& client, const std::function<void(CDC*)>& draw)
{
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return false;
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, width, height);
    CBitmap* previous = memory.SelectObject(&bitmap);
    draw(&memory);
    // Copies to the origin, so the client rectangle must start at 0,0, as GetClientRect returns
    // it.
    screen.BitBlt(0, 0, width, height, &memory, 0, 0, SRCCOPY);
    // The bitmap is destroyed before the memory DC, and GDI does not delete a bitmap that is still
    // selected, so the old one goes back first.
    memory.SelectObject(previous);
    return true;
}

void ActivityBtnWnd::OnPaint()
{
    CPaintDC screen(this);
    GetClientRect(&mClient);
    const bool painted = PaintOffscreen(screen, mClient, [this](CDC* memory) {
        memory->SetBkMode(TRANSPARENT);
        DrawButtons(memory, mClient);
    });
    if (!painted || !mNamesMode)
        return;
    screen.SetBkMode(TRANSPARENT);
    for (int i = 0; i < mButtonCount; ++i) {
        // DrawText may change its rectangle; the copy protects the one used for hit testing.
        RECT rect = mNameRects[i];
        screen.DrawText(mNames[i], &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

void ActivityBtnWnd::DrawButtons(CDC* dc, const RECT& client)
{
    DrawGradientBox(dc, client, mGradientStart, mGradientEnd, true);
    if (mButtonCount <= 0)
        return;
    // Rows are spaced by whole pixels, but each is mRowHeight tall. A height of 310 with 6 buttons
    // gives a spacing of 51, so with 50-pixel rows button 1 spans 51 to 101 and 4 pixels stay free
    // at the bottom.
    const int cell = (client.bottom - client.top) / mButtonCount;
    auto cellOf = [&](int i) {
        return RECT{client.left, client.top + i * cell, client.right, client.top + mRowHeight + i * cell};
    };
    const bool selected = mSelectedIndex >= 0 && mSelectedIndex < mButtonCount;
    if (selected)
        DrawSelectionFrames(dc, cellOf(mSelectedIndex));
    for (int i = 0; i < mButtonCount; ++i)
        if (mButtons[i])
            mButtons[i]->DrawItem(dc, cellOf(i), mShown[i] == kNone ? nullptr : GetPicture(i, mShown[i]),
                                  mButtonNames[i], true);
    // Drawn after the buttons so that the bands cover whatever the buttons painted along the
    // edges.
    if (selected)
        DrawFrameBands(dc, client, cellOf(mSelectedIndex));
}

void ActivityBtnWnd::DrawSelectionFrames(CDC* dc, const RECT& cell)
{
    if (mLeftFrame) {
        // For a cell of {0, 50, 200, 100} the box is {6, 56, 188, 88}. The right-frame box below
        // would be {6, 56, 200, 94}, running up to the window's edge.
        RECT box{cell.left + kRadius, cell.top + kRadius, cell.right - 2 * kRadius, cell.bottom - 2 * kRadius};
        FillShadowedRoundedBox(dc, &box, mFrameColor, kRadius, mFrameShadowColor, true, false, false);
    }
    if (mRightFrame)
        FillRoundedBox(dc, RECT{cell.left + kRadius, cell.top + kRadius, cell.right, cell.bottom - kRadius},
                       mFrameColor, kRadius, true);
}

void ActivityBtnWnd::DrawFrameBands(CDC* dc, const RECT& client, const RECT& cell)
{
    if (mLeftFrame) {
        CBrush band(mFrameColor);
        // The left band leaves a gap at the selected cell: with a cell from 50 to 100 in a
        // 300-pixel window, it covers 0 to 50 and 100 to 300.
        const RECT above{client.left, client.top, client.left + kRadius, cell.top};
        const RECT below{client.left, cell.bottom, client.left + kRadius, client.bottom};
        dc->FillRect(&above, &band);
        dc->FillRect(&below, &band);
        CBrush black(RGB(0, 0, 0));
        CBrush* previous = dc->SelectObject(&black);
        const int l = client.left + kRadius;
        dc->Pie(l - kRadius, cell.top - 2 * kRadius, l + kRadius, cell.top, l, cell.top, l - kRadius,
                cell.top - kRadius);
        dc->Pie(l - kRadius, cell.bottom, l + kRadius, cell.bottom + 2 * kRadius, l - kRadius, cell.bottom + kRadius, l,
                cell.bottom);
        dc->SelectObject(previous);
    }
    if (mRightFrame) {
        CBrush band(mFrameColor);
        // Unlike the left band, this one runs the full height, past the selected cell too.
        const RECT edge{client.right - kRadius, client.top, client.right, client.bottom};
        dc->FillRect(&edge, &band);
        CBrush shadow(mFrameShadowColor);
        CBrush* previous = dc->SelectObject(&shadow);
        const int r = client.right - kRadius;
        dc->Pie(r - kRadius, cell.top, r + kRadius, cell.top + 2 * kRadius, r, cell.top, r - kRadius,
                cell.top + kRadius);
        dc->SelectObject(previous);
    }
}
