/*
 * Runs a button that shows one picture per state with a caption of one or two lines over it. A
 * press passes through HandleButtonDown to CCtlButt; the release in OnLButtonUp applies the click
 * mode, repaints and then sends the click message. Create finds the folder that picture names are
 * appended to, so it comes before loading. One palette pointer is shared by the buttons. Messages
 * are sent synchronously and their receivers may destroy the button, so the press and release
 * paths check a saved window handle before going on.
 */
#include "ui/controls/PictBtn.h"

#include "platform/framework/WinApp.h"
#include "platform/fs/Paths.h"
#include "platform/resource/Resources.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Input.h"
#include "platform/window/Paint.h"
#include "ui/controls/ButtonMessages.h"
#include "ui/drawing/GdiHelpers.h"

#include <cctype>
#include <cstdlib>
#include <functional>
#include <cstring>

namespace {

constexpr DWORD kOwnerDrawnButton = 0xB;
constexpr UINT kImageFailedString = 35296;
// The smallest size a caption is drawn in to fit its picture (pixels): smaller is not readable.
constexpr int kSmallestCaptionHeight = 7;

// One pointer serves SetButtonPalette, GetButtonPalette and the lookup in ButtonPalette; the
// palette is not owned.
CPalette*& ButtonPaletteSlot()
{
    static CPalette* palette = nullptr;
    return palette;
}

std::string ResourceText(UINT id)
{
    // Zeroed, so the text is empty when the string cannot be loaded. Longer strings are cut to fit
    // the buffer.
    char text[256] = {};
    AfxLoadString(id, text, sizeof(text));
    return text;
}

}  // namespace

void SetButtonPalette(CPalette* palette) { ButtonPaletteSlot() = palette; }

CPalette* GetButtonPalette() { return ButtonPaletteSlot(); }

BEGIN_MESSAGE_MAP(CPictBtn, CCtlButt)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_PAINT()
END_MESSAGE_MAP()

CPictBtn::CPictBtn() = default;

CPictBtn::~CPictBtn()
{
    // Destroying the window here, while the pictures and captions still exist, lets messages sent
    // on the way down find them intact.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CPictBtn::Create(const char* name, DWORD style, const RECT& rect, CWnd* parent, CWnd* notify, UINT id)
{
    mCreateParent = parent;
    mControlId = id;
    mCheckValue = 0;
    std::strncpy(mName2, name ? name : "", sizeof(mName2) - 1);
    mState = 0;
    mMode = 0;
    mBitmapFolder = platform::ProgramFolder();
    // When the program folder is unknown, the main window is asked to write it into the buffer.
    // With no answer the folder stays empty and picture names are used as given.
    if (mBitmapFolder.empty()) {
        char folder[256] = {};
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_GET_PROGRAM_FOLDER, 0, reinterpret_cast<LPARAM>(folder));
        mBitmapFolder = folder;
    }
    return CCtlButt::Create(name, style | kOwnerDrawnButton, rect, parent, notify, id);
}

// The normal picture sets the size; until it is loaded both width and height are 0.
int CPictBtn::GetBitmapWidth() const { return mImages[0] ? mImages[0]->GetWidth() : 0; }

int CPictBtn::GetBitmapHeight() const { return mImages[0] ? mImages[0]->GetHeight() : 0; }

// Null keeps the font already set. Only the pointer is stored, so the font must live as long as
// the button draws with it.
void CPictBtn::SetTextFont(CFont* font)
{
    if (font)
        mFont = font;
}

void CPictBtn::SetCaptionId(UINT stringId, CFont* font)
{
    mCaption1 = ResourceText(stringId);
    SetTextFont(font);
}

void CPictBtn::SetCaptionText(const char* text, CFont* font)
{
    mCaption1 = text ? text : "";
    SetTextFont(font);
}

// These offsets move only the left and top edges of the caption, whereas the margins of SetTextPos
// narrow it from both sides.
void CPictBtn::SetTextPos2(int x, int y)
{
    mOffsetX = x;
    mOffsetY = y;
}

void CPictBtn::SetTextPos2Pt(POINT point) { SetTextPos2(point.x, point.y); }

void CPictBtn::SetTextPos(int x, int y)
{
    mMarginX = x;
    mMarginY = y;
}

// Any value but 0 shows the checked state 8, and the value itself is kept as given. No message is
// sent.
void CPictBtn::SetCheck(int value)
{
    mCheckValue = value;
    SetState(value != 0 ? 8 : 0);
}

void CPictBtn::ReapplyState() { SetState(mSavedState); }

// Does nothing here; GameButton overrides it, so callers can set outline colours through the base
// class.
void CPictBtn::SetOutlineColors(COLORREF, COLORREF) {}

// Null counts as empty. An empty second line centres the first vertically; an empty first line
// suppresses the second as well, since painting tests only the first.
void CPictBtn::SetCaption(const char* line1, const char* line2)
{
    mCaption1 = line1 ? line1 : "";
    mCaption2 = line2 ? line2 : "";
}

// Setting both buttonDownCommand and clickMessage also changes the release: OnLButtonUp then takes
// one outside the button as a click.
void CPictBtn::SetClickMessages(int buttonDownCommand, UINT clickMessage, int hoverValue)
{
    mButtonDownCommand = buttonDownCommand;
    mClickMessage = clickMessage;
    mHoverValue = hoverValue;
}

void CPictBtn::SetRightClickCommands(int rightDownCommand, int rightUpCommand)
{
    mRightDownCommand = rightDownCommand;
    mRightUpCommand = rightUpCommand;
}

// A checkedTipId other than 0 makes each click in mode 2 swap the two ids, so mTipId is the one in
// use.
void CPictBtn::SetTipIds(int tipId, int checkedTipId, bool tipAsId)
{
    mTipId = tipId;
    mCheckedTipId = checkedTipId;
    mTipAsId = tipAsId;
}

void CPictBtn::SetCaptionAlignment(char letter)
{
    // The cast keeps toupper defined for characters above 127, which may be negative as char.
    // Unknown letters leave the alignment as it was.
    switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'C': mCaptionAlignment = 1; break;
    case 'L':
    case 'N': mCaptionAlignment = 0; break;
    case 'R': mCaptionAlignment = 2; break;
    default: break;
    }
}

void CPictBtn::DeleteImages()
{
    for (auto& image : mImages)
        image.reset();
}

// Slots follow the order of the names, and a null or empty name leaves its slot empty. If loading
// or recolouring fails, the user sees a message, that slot is cleared and the exception goes on to
// the caller; slots before it stay loaded and those after it stay empty.
void CPictBtn::LoadStateImages(const char* const names[6], const std::function<void(Image&)>& replace)
{
    DeleteImages();
    for (int i = 0; i < 6; ++i) {
        if (!names[i] || !*names[i])
            continue;
        // No separator is inserted, so the folder or the name has to bring it.
        const std::string path = mBitmapFolder + names[i];
        try {
            mImages[i] = std::make_unique<Image>(path, nullptr);
            replace(*mImages[i]);
        } catch (...) {
            AfxMessageBox((path + ResourceText(kImageFailedString)).c_str());
            mImages[i].reset();
            throw;
        }
    }
}

BOOL CPictBtn::LoadBitmaps(const char* normal, const char* pressed, const char* grey, const char* disabled,
                           const char* checked, const char* focus, int from, int to)
{
    const char* const names[6] = {normal, pressed, grey, disabled, checked, focus};
    LoadStateImages(names, [from, to](Image& image) { image.ReplaceColorIndex(from, to); });
    return TRUE;
}

BOOL CPictBtn::LoadBitmapsTwoTone(const char* normal, const char* pressed, const char* grey, const char* disabled,
                                  const char* checked, const char* focus, int from, int upper, int lower)
{
    mTwoToneUpper = upper;
    mTwoToneLower = lower;
    const char* const names[6] = {normal, pressed, grey, disabled, checked, focus};
    LoadStateImages(names, [from, upper, lower](Image& image) { image.ReplaceColorIndexTwoTone(from, upper, lower); });
    return TRUE;
}

void CPictBtn::ReplaceColorIndex(int from, int to)
{
    for (auto& image : mImages) {
        if (image)
            image->ReplaceColorIndex(from, to);
    }
}

// States are single bits while slots are consecutive: 4 is slot 3 and 16 is slot 5. A combination
// such as 9 has no picture.
Image* CPictBtn::GetStateImage(int state) const
{
    switch (state) {
    case 0: return mImages[0].get();
    case 1: return mImages[1].get();
    case 2: return mImages[2].get();
    case 4: return mImages[3].get();
    case 8: return mImages[4].get();
    case 16: return mImages[5].get();
    default: return nullptr;
    }
}

Image* CPictBtn::ImageOfState() const
{
    // Only the disabled state falls back to the normal picture; any other state without one gets
    // null, and OnPaint then draws just the caption.
    if (mState == 4 && !mImages[3])
        return mImages[0].get();
    return GetStateImage(mState);
}

void CPictBtn::HandleButtonDown(UINT flags, POINT point)
{
    if (mState == 4 || mState == 2)
        return;
    if (mMode == 1 && mParent) {
        // The handle is copied because the parent's handler may destroy this button, after which
        // its members must not be read.
        const HWND self = m_hWnd;
        mParent->SendMessage(WM_COMMAND, ID_RADIO_BUTTON_CLICKED, 0);
        if (!IsWindow(self))
            return;
    }
    CCtlButt::OnLButtonDown(flags, CPoint(point));
}

void CPictBtn::OnLButtonDown(UINT flags, CPoint point) { HandleButtonDown(flags, point); }

// Mode 0 springs back to normal, mode 1 stays checked, mode 2 toggles, and other modes leave the
// state alone.
void CPictBtn::ApplyClickMode()
{
    switch (mMode) {
    case 0: SetState(0); break;
    case 1:
        if (mParent)
            mParent->SendMessage(WM_COMMAND, ID_RADIO_BUTTON_CLICKED, 0);
        SetState(8);
        break;
    case 2:
        if (mParent)
            mParent->SendMessage(WM_COMMAND, ID_RADIO_BUTTON_CLICKED, 0);
        // From 0 the first click gives 1 and state 8, the next gives 0 and state 0. Any other
        // nonzero value also goes to 0.
        mCheckValue = mCheckValue ? 0 : 1;
        if (mCheckedTipId != 0)
            std::swap(mTipId, mCheckedTipId);
        SetState(mCheckValue ? 8 : 0);
        break;
    default: break;
    }
}

void CPictBtn::OnLButtonUp(UINT flags, CPoint point)
{
    if (!EndPress())
        return;
    const bool everyReleaseInside = mButtonDownCommand != 0 && mClickMessage != 0;
    if (!everyReleaseInside && !IsInside(point)) {
        SetState(mSavedState);
        return;
    }
    const HWND self = m_hWnd;
    ApplyClickMode();
    if (!IsWindow(self))
        return;
    if (mMode != 3)
        Repaint();
    // Sent last, so the receiver finds the new state and check value in place and may destroy the
    // button: no member is used afterwards.
    if (mClickMessage != 0 && mNotify && IsWindow(mNotify->m_hWnd))
        mNotify->SendMessage(WM_COMMAND, mClickMessage, 0);
}

// Goes through the window's messages, so a derived class's own mouse handlers run too. The press
// may destroy the window, hence the test before the release.
void CPictBtn::Click()
{
    const LPARAM at = MAKELPARAM(2, 2);
    SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    if (IsWindow(m_hWnd))
        SendMessage(WM_LBUTTONUP, 0, at);
}

CPalette* CPictBtn::ButtonPalette()
{
    CPalette*& palette = ButtonPaletteSlot();
    // The main window is asked only while no palette is known. It may answer through the pointer
    // or the result; a null answer is not remembered as final, so the next paint asks again.
    if (palette)
        return palette;
    CWnd* main = AfxGetMainWnd();
    if (!main)
        return nullptr;
    CPalette* answer = nullptr;
    const LRESULT result = main->SendMessage(WM_GET_PALETTE, 0, reinterpret_cast<LPARAM>(&answer));
    palette = answer ? answer : reinterpret_cast<CPalette*>(result);
    return palette;
}

void CPictBtn::OnPaint()
{
    CPaintDC dc(this);
    CPalette* previous = SelectRealizePalette(&dc, ButtonPalette(), GetPaletteRealizeFlag());
    RECT client;
    GetClientRect(&client);
    if (Image* image = ImageOfState())
        image->Draw(&dc, client);
    if (!mCaption1.empty()) {
        // For a client area of 100 by 30, margins 4 and 2 give (4, 2, 96, 28). Pressed, that
        // becomes (5, 3, 97, 29), and an x offset of 3 then moves the left edge to 8.
        mCaptionRect =
            RECT{client.left + mMarginX, client.top + mMarginY, client.right - mMarginX, client.bottom - mMarginY};
        if (mState == 1) {
            OffsetRect(&mCaptionRect, 1, 1);
        }
        mCaptionRect.left += mOffsetX;
        mCaptionRect.top += mOffsetY;
        DrawCaption(&dc);
    }
    // The previous palette has to return before dc closes at the end of the function.
    SelectPaletteCounted(&dc, previous, GetPaletteRestoreFlag());
}

// Two lines share one rectangle, at its top and bottom. Each is fitted by itself, so a long line
// may come out smaller than the other.
void CPictBtn::DrawCaptionLines(CDC* dc, UINT align)
{
    if (mCaption2.empty()) {
        DrawFittedLine(dc, mCaption1, align | DT_SINGLELINE | DT_VCENTER);
        return;
    }
    DrawFittedLine(dc, mCaption1, align | DT_SINGLELINE | DT_TOP);
    DrawFittedLine(dc, mCaption2, align | DT_SINGLELINE | DT_BOTTOM);
}

// A line wider than the caption's room is drawn in a smaller size of the caption's font, as large
// as lets it show whole: the pictures are as wide as they are, whatever face the fonts file names.
void CPictBtn::DrawFittedLine(CDC* dc, const std::string& line, UINT format)
{
    RECT rect = mCaptionRect;
    const int room = rect.right - rect.left;
    LOGFONT face{};
    if (dc->GetTextExtent(line).cx <= room || !mFont || !mFont->GetLogFont(&face)) {
        dc->DrawText(line, &rect, format);
        return;
    }
    // A negative lfHeight measures the characters and a positive one the whole cell, so the sign
    // is kept while the size shrinks: -12 is followed by -11. Height 0 asks for a default size, so
    // the measured height is the start instead.
    const int sign = face.lfHeight < 0 ? -1 : 1;
    int height = face.lfHeight != 0 ? std::abs(static_cast<int>(face.lfHeight)) : dc->GetTextExtent(line).cy;
    CFont smaller;
    CFont* previous = nullptr;
    // From 12 the sizes tried are 11 down to 7. If 7 is still too wide, the line is drawn at 7
    // anyway; a font already at 7 or below is not shrunk.
    while (height > kSmallestCaptionHeight) {
        --height;
        face.lfHeight = sign * height;
        // The trial font must leave the context before it is deleted. This also makes the next
        // SelectObject return the caption font again, so previous never points to a trial font.
        if (previous)
            dc->SelectObject(previous);
        smaller.DeleteObject();
        if (!smaller.CreateFontIndirect(&face))
            break;
        previous = dc->SelectObject(&smaller);
        if (dc->GetTextExtent(line).cx <= room)
            break;
    }
    dc->DrawText(line, &rect, format);
    // The local font is destroyed on return and must not still be selected then.
    if (previous)
        dc->SelectObject(previous);
}

void CPictBtn::DrawCaption(CDC* dc)
{
    if (mCaption1.empty())
        return;
    // Without a font of its own the caption uses whatever the context has selected, and nothing is
    // restored afterwards.
    CFont* previousFont = mFont ? dc->SelectObject(mFont) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(mState == 4 ? mDisabledTextColour : mTextColour);
    const UINT align = mCaptionAlignment == 0 ? DT_LEFT : mCaptionAlignment == 2 ? DT_RIGHT : DT_CENTER;
    DrawCaptionLines(dc, align);
    if (previousFont)
        dc->SelectObject(previousFont);
}
