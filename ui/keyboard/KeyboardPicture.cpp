/*
 * Draws the keyboard as a child window and turns mouse clicks and forwarded physical keys into
 * press reports for its parent page. The picture knows only key positions and modifier state; for
 * every key it paints, it asks the page for the cap text, font and dead-key mark. Clicked
 * modifiers latch until a character key has been reported and delivered, whereas physical keys
 * take Shift, Ctrl and Alt from the real keyboard. Caps Lock is kept here for both paths. State
 * changes repaint the whole window.
 */
#include "ui/keyboard/KeyboardPicture.h"

#include "ui/keyboard/KeyMapData.h"
#include "ui/keyboard/KeyboardMessages.h"
#include "ui/keyboard/KeyboardTyping.h"

#include "platform/font/CFont.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/Input.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"

#include <algorithm>
#include <array>

namespace {

constexpr const char* kPictureClass = "KeyboardPicture";
// One key unit in pixels (a quarter unit is the grid), the margin round the keys and the key-cap
// height in pixels asked of the fonts.
constexpr int kUnit = 28;
constexpr int kMargin = 4;
// A negative LOGFONT height asks for the character height rather than the cell height.
constexpr LONG kKeyCapHeight = -13;

constexpr COLORREF kFrameColour = RGB(64, 64, 64);
constexpr COLORREF kKeyColour = RGB(250, 250, 245);
constexpr COLORREF kDeadKeyColour = RGB(255, 226, 214);
constexpr COLORREF kControlKeyColour = RGB(218, 222, 230);
constexpr COLORREF kDownColour = RGB(150, 176, 226);
constexpr COLORREF kBackColour = RGB(176, 182, 192);

// Key rectangles in quarter units: left, top, width, height.
struct QuarterRect {
    int16_t x, y, w, h;
};

// The array index is the key position used in all messages. Each row of the main block must add up
// to 60 quarter units: the first has 13 keys of 4, ending at 52, and key 13 adds 8.
std::array<QuarterRect, keyboard_data::kKeyCount> MakeLayout()
{
    std::array<QuarterRect, keyboard_data::kKeyCount> keys{};
    const auto row = [&keys](int first, int last, int x, int y) {
        for (int p = first; p <= last; ++p, x += 4)
            keys[static_cast<size_t>(p)] = {static_cast<int16_t>(x), static_cast<int16_t>(y), 4, 4};
    };
    row(0, 12, 0, 0);
    keys[13] = {52, 0, 8, 4};
    keys[14] = {0, 4, 6, 4};
    row(15, 26, 6, 4);
    keys[27] = {54, 4, 6, 4};
    keys[28] = {0, 8, 7, 4};
    row(29, 39, 7, 8);
    keys[40] = {51, 8, 9, 4};
    keys[41] = {0, 12, 5, 4};
    keys[75] = {5, 12, 4, 4};  // the extra key of European keyboards beside the left Shift
    row(42, 51, 9, 12);
    keys[52] = {49, 12, 11, 4};
    keys[53] = {0, 16, 6, 4};
    keys[54] = {6, 16, 6, 4};
    keys[55] = {12, 16, 36, 4};
    keys[56] = {48, 16, 6, 4};
    keys[57] = {54, 16, 6, 4};
    constexpr int16_t pad = 62;  // the keypad, half a unit to the right
    row(58, 61, pad, 0);
    row(62, 64, pad, 4);
    // Keys 65 and 72 are 8 high and cover two rows, so the rows beside them hold only three keys
    // or fewer.
    keys[65] = {pad + 12, 4, 4, 8};
    row(66, 68, pad, 8);
    row(69, 71, pad, 12);
    keys[72] = {pad + 12, 12, 4, 8};
    keys[73] = {pad, 16, 8, 4};
    keys[74] = {pad + 8, 16, 4, 4};
    return keys;
}

const std::array<QuarterRect, keyboard_data::kKeyCount>& Layout()
{
    static const std::array<QuarterRect, keyboard_data::kKeyCount> layout = MakeLayout();
    return layout;
}

bool IsShiftKey(int p) { return p == 41 || p == 52; }
bool IsCtrlKey(int p) { return p == 53 || p == 57; }
bool IsAltKey(int p) { return p == 54 || p == 56; }

}  // namespace

// The system key messages, which arrive while Alt is held, share the handlers of the forwarded
// keys.
BEGIN_MESSAGE_MAP(CKBD1, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEACTIVATE()
ON_MESSAGE(WM_KEYBOARD_KEY_DOWN, OnKeyDownMessage)
ON_MESSAGE(WM_SYSKEYDOWN, OnKeyDownMessage)
ON_MESSAGE(WM_KEYBOARD_KEY_UP, OnKeyUpMessage)
ON_MESSAGE(WM_KEYUP, OnKeyUpMessage)
ON_MESSAGE(WM_SYSKEYUP, OnKeyUpMessage)
END_MESSAGE_MAP()

BOOL CKBD1::Create(const RECT& rect, CWnd* parent, UINT id)
{
    WNDCLASS wndClass;
    // The class is registered by the first picture created; later ones find it already there.
    if (!GetClassInfo(HINSTANCE(), kPictureClass, &wndClass)) {
        wndClass = WNDCLASS();
        wndClass.style = CS_HREDRAW | CS_VREDRAW;
        wndClass.lpszClassName = kPictureClass;
        if (!RegisterClass(&wndClass))
            return FALSE;
    }
    if (!CWnd::Create(kPictureClass, "", WS_CHILD | WS_VISIBLE, rect, parent, id))
        return FALSE;
    // The parent is used without a check, so it must not be null. The window already exists when
    // the page gets the height.
    parent->SendMessage(WM_KEYCAP_FONT_OPTION, static_cast<WPARAM>(kKeyCapHeight), 0);
    return TRUE;
}

// The keypad starts at 62 and is 16 wide, so the width is 78 * 28 / 4 + 8 = 554 pixels; five rows
// give 20 * 28 / 4 + 8 = 148.
SIZE CKBD1::PreferredSize() { return SIZE{(62 + 16) * kUnit / 4 + 2 * kMargin, 20 * kUnit / 4 + 2 * kMargin}; }

RECT CKBD1::KeyRect(int position)
{
    if (position < 0 || position >= keyboard_data::kKeyCount)
        return RECT{0, 0, 0, 0};
    const QuarterRect& q = Layout()[static_cast<size_t>(position)];
    // Key 13 starts at quarter unit 52, so its left edge is 4 + 364 = 368 and its right edge 424.
    // A unit divisible by 4 keeps neighbouring keys free of rounding gaps.
    const int left = kMargin + q.x * kUnit / 4;
    const int top = kMargin + q.y * kUnit / 4;
    return RECT{left, top, left + q.w * kUnit / 4, top + q.h * kUnit / 4};
}

int CKBD1::PositionAt(POINT point)
{
    for (int p = 0; p < keyboard_data::kKeyCount; ++p) {
        const RECT r = KeyRect(p);
        // Right and bottom edges are excluded, so keys that touch never both match: x = 32 in the
        // top row belongs to key 1, not key 0. The margin and the gap before the keypad give -1.
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            return p;
    }
    return -1;
}

void CKBD1::SetKeyboardName(const std::string& name)
{
    mName = name;
    // Repainting is enough to change the caps, as each one is requested again while drawing.
    if (m_hWnd)
        Invalidate(FALSE);
}

uint32_t CKBD1::LatchedModifiers() const
{
    uint32_t modifiers = 0;
    if (mCaps)
        modifiers |= kModifierCapsLock;
    if (mShift)
        modifiers |= kModifierShift;
    // Ctrl and Alt count only together, as AltGr. Ctrl alone travels in the press flags instead.
    if (mCtrl && mAlt)
        modifiers |= kModifierAltGr;
    return modifiers;
}

// ---- Drawing ----

void CKBD1::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    CBrush back(kBackColour);
    // The whole client area is filled here, which is why the Invalidate calls need no background
    // erase.
    dc.FillRect(&client, &back);
    for (int p = 0; p < keyboard_data::kKeyCount; ++p)
        DrawKey(dc, p);
}

void CKBD1::DrawKey(CDC& dc, int position)
{
    KeyCapRecord cap;
    cap.position = position;
    cap.modifiers = LatchedModifiers();
    // SendMessage returns after the page has filled the record on this stack. With no parent the
    // text stays empty and just the blank key is drawn.
    if (CWnd* page = GetParent())
        page->SendMessage(WM_KEYCAP_REQUEST, 0, reinterpret_cast<LPARAM>(&cap));

    const bool latched = (IsShiftKey(position) && mShift) || (position == 28 && mCaps) ||
                         (IsCtrlKey(position) && mCtrl) || (IsAltKey(position) && mAlt);
    const bool control = position == 13 || position == 14 || position == 28 || position == 40 || IsShiftKey(position) ||
                         IsCtrlKey(position) || IsAltKey(position);
    // Later tests override earlier ones: a dead key's colour replaces the plain face, and a
    // latched or pressed key wins over both.
    COLORREF face = control ? kControlKeyColour : kKeyColour;
    if (cap.deadKey)
        face = kDeadKeyColour;
    if (latched || position == mPressed)
        face = kDownColour;

    RECT r = KeyRect(position);
    CPen frame(PS_SOLID, 1, kFrameColour);
    CBrush brush(face);
    CPen* oldPen = dc.SelectObject(&frame);
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.RoundRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, 5, 5);
    // The old brush and pen go back before the local ones are destroyed, since a GDI object must
    // not be deleted while selected.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);

    if (!cap.text[0])
        return;
    // The entry's own key-cap font draws the entry's 8-bit codes; the LOGFONT alone is the
    // fallback.
    CFont made;
    // The fallback font is declared outside the branch so that it lives until the old font is
    // selected again.
    HGDIOBJ oldFont{};
    if (cap.fontHandle) {
        oldFont = ::SelectObject(dc.GetSafeHdc(), cap.fontHandle);
    } else {
        if (!made.CreateFontIndirect(&cap.font))
            return;
        oldFont = ::SelectObject(dc.GetSafeHdc(), made.m_hObject);
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    RECT text = {r.left + 3, r.top + 2, r.right - 3, r.bottom - 3};
    if (cap.codeCount > 0) {
        DrawCodes(dc, cap, text);
    } else {
        dc.DrawText(cap.text, -1, &text, cap.drawFlags);
    }
    ::SelectObject(dc.GetSafeHdc(), oldFont);
}

void CKBD1::DrawCodes(CDC& dc, const KeyCapRecord& cap, const RECT& box)
{
    std::array<WCHAR, 6> codes{};
    // No more than six codes are drawn, whatever count the page reports.
    const int count = std::min<int>(cap.codeCount, static_cast<int>(codes.size()));
    for (int i = 0; i < count; ++i)
        codes[static_cast<size_t>(i)] = static_cast<WCHAR>(cap.codes[i]);
    const CSize extent = dc.GetTextExtent(codes.data(), count);
    // A one-unit key leaves a box of 22 by 23 pixels; text of 8 by 13 starts 7 from the left and 5
    // from the top, or 10 from the top with DT_BOTTOM. Wider text spills over both sides evenly.
    const int x = box.left + (box.right - box.left - extent.cx) / 2;
    const int y =
        (cap.drawFlags & DT_BOTTOM) ? box.bottom - extent.cy : box.top + (box.bottom - box.top - extent.cy) / 2;
    dc.TextOut(x, y, codes.data(), count);
}

// ---- Keys ----

int CKBD1::Report(uint16_t key, uint32_t flags, uint32_t modifiers)
{
    KeyPressRecord record{key, flags, modifiers};
    CWnd* page = GetParent();
    // The record may live on the stack because the call is synchronous. The -1 without a parent
    // matches no key.
    return page ? static_cast<int>(page->SendMessage(WM_KEYBOARD_PRESS, 0, reinterpret_cast<LPARAM>(&record))) : -1;
}

// Clicking must not activate the window, so the edit control keeps the focus; the click itself
// still arrives.
int CKBD1::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

void CKBD1::OnLButtonDown(UINT, CPoint point)
{
    const int position = PositionAt(point);
    if (position >= 0)
        ClickKey(position);
}

void CKBD1::ClickKey(int position)
{
    if (IsShiftKey(position)) {
        mShift = !mShift;
    } else if (position == 28) {
        mCaps = !mCaps;
    } else if (IsCtrlKey(position)) {
        mCtrl = !mCtrl;
    } else if (IsAltKey(position)) {
        mAlt = !mAlt;
    } else {
        // The page's handlers may destroy this window, so the handle is copied and tested after
        // each message before any member is touched.
        const HWND self = m_hWnd;
        const uint32_t flags = kPressPosition | (mCtrl && !mAlt ? kPressCtrl : 0);
        Report(static_cast<uint16_t>(position), flags, LatchedModifiers());
        if (!IsWindow(self))
            return;
        // Delivery follows the report because the report is what makes the pending text.
        if (CWnd* page = GetParent())
            page->SendMessage(WM_KEYBOARD_DELIVER);
        if (!IsWindow(self))
            return;
        // Shift, Ctrl and Alt last for one character; Caps Lock stays on until clicked again.
        mShift = mCtrl = mAlt = false;
    }
    Invalidate(FALSE);
}

LRESULT CKBD1::OnKeyDownMessage(WPARAM wParam, LPARAM)
{
    const auto key = static_cast<uint16_t>(wParam);
    if (key == VK_CAPITAL)
        mCaps = !mCaps;
    // A negative GetKeyState means the key is down. Latches set by mouse, apart from Caps Lock, do
    // not affect typed keys.
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    uint32_t modifiers = 0;
    if (mCaps)
        modifiers |= kModifierCapsLock;
    if (GetKeyState(VK_SHIFT) < 0)
        modifiers |= kModifierShift;
    if (ctrl && alt)
        modifiers |= kModifierAltGr;
    const HWND self = m_hWnd;
    const int position = Report(key, kPressKeyCode | (ctrl && !alt ? kPressCtrl : 0), modifiers);
    if (!IsWindow(self))
        return 0;
    // The page translates the key code to a position, and that key is drawn as pressed until a key
    // up. No delivery is requested here, unlike for a click.
    mPressed = position;
    Invalidate(FALSE);
    return 0;
}

LRESULT CKBD1::OnKeyUpMessage(WPARAM, LPARAM)
{
    // Any key up clears the highlight, whichever key it names; with nothing highlighted the
    // repaint is saved.
    if (mPressed < 0)
        return 0;
    mPressed = -1;
    Invalidate(FALSE);
    return 0;
}
