/*
 * Paints two kinds of captioned button from lines and fills, with edges that follow the button's
 * state. Both OnPaint methods measure the client area, choose a face brush by state, and pass
 * through FillFace, PlaceCaption and DrawCaption before the edges and corners go on top.
 * GradientBoxBtn blends its edges with MakeRamp, while GameButton looks them up in tables that
 * FillEdgeTables refills at each paint. The caption steps are shared by all GameButtons and are
 * read when a font or text position is set, so they must be set before the buttons are captioned.
 */
#include "ui/controls/GradientBoxBtn.h"

#include "platform/resource/Cursor.h"
#include "platform/resource/Resources.h"
#include "platform/window/CursorState.h"
#include "platform/window/Paint.h"
#include "ui/controls/ButtonMessages.h"
#include "ui/drawing/GdiHelpers.h"

namespace {

// A COLORREF holds blue, green, red from high to low byte, so this is red 204, green 204, blue
// 100.
constexpr COLORREF kPressedFace = 0x64CCCC;

// Amounts added to a caption font's lfHeight and to a caption's y position. Changing them leaves
// buttons that already have their font and position as they are.
struct CaptionSteps {
    int height = 0;
    int y = 0;
};

CaptionSteps& Steps()
{
    static CaptionSteps steps;
    return steps;
}

int Channel(COLORREF colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

// Selects a brush with the null pen for a fill without outline.
class FaceFill {
public:
    FaceFill(CDC* dc, CBrush* brush) : mDc(dc)
    {
        mOldPen = mDc->SelectStockObject(NULL_PEN);
        mOldBrush = mDc->SelectObject(brush);
    }
    // The old objects go back before the caller's brush is destroyed, since GDI does not delete a
    // brush that is still selected into a device context.
    ~FaceFill()
    {
        mDc->SelectObject(mOldPen);
        mDc->SelectObject(mOldBrush);
    }
    FaceFill(const FaceFill&) = delete;
    FaceFill& operator=(const FaceFill&) = delete;

private:
    CDC* mDc;
    CGdiObject* mOldPen = nullptr;
    CBrush* mOldBrush = nullptr;
};

}  // namespace

// ---- GradientBoxBtn ----

BEGIN_MESSAGE_MAP(GradientBoxBtn, CPictBtn)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

GradientBoxBtn::GradientBoxBtn() : mHoverCursor(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_HOVER_CURSOR)))
{
}

GradientBoxBtn::~GradientBoxBtn()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL GradientBoxBtn::Create(const char* name, DWORD style, const RECT& rect, CWnd* parent, CWnd* notify, UINT id)
{
    // A first value from the window rectangle; each paint replaces it with the client size.
    mWidth = rect.right - rect.left;
    mHeight = rect.bottom - rect.top;
    return CPictBtn::Create(name, style, rect, parent, notify, id);
}

int GradientBoxBtn::GetBitmapWidth() const
{
    // Reports the size of the whole window, whether or not a background image is set.
    RECT rect;
    GetWindowRect(&rect);
    return rect.right - rect.left;
}

int GradientBoxBtn::GetBitmapHeight() const
{
    RECT rect;
    GetWindowRect(&rect);
    return rect.bottom - rect.top;
}

// Blends each channel linearly and stops one step short of `to`, the colour of the face that
// follows the last edge line. From 200 to 100 in 5 steps a channel gives 200, 180, 160, 140, 120.
// With 0 steps the ramp is empty.
std::vector<COLORREF> GradientBoxBtn::MakeRamp(COLORREF from, COLORREF to, int steps)
{
    std::vector<COLORREF> ramp;
    for (int k = 0; k < steps; ++k) {
        const auto channel = [&](int shift) {
            return static_cast<int>(Channel(from, shift) * static_cast<double>(steps - k) / steps +
                                    Channel(to, shift) * static_cast<double>(k) / steps);
        };
        ramp.push_back(MakePaletteRGB(ColorTriple{channel(0), channel(8), channel(16)}));
    }
    return ramp;
}

int GradientBoxBtn::OnCreate(LPCREATESTRUCT cs)
{
    mWidth = cs->cx;
    mHeight = cs->cy;
    return CPictBtn::OnCreate(cs);
}

void GradientBoxBtn::OnMouseMove(UINT flags, CPoint point)
{
    // The window class is registered without a cursor, so the hand has to be set again on each
    // move.
    if (mHoverCursor)
        ::SetCursor(mHoverCursor);
    CCtlButt::OnMouseMove(flags, point);
}

void GradientBoxBtn::OnLButtonDown(UINT flags, CPoint point) { CCtlButt::OnLButtonDown(flags, point); }

void GradientBoxBtn::OnLButtonUp(UINT flags, CPoint point) { CCtlButt::OnLButtonUp(flags, point); }

// LineTo leaves out its end point: a line from x 0 to 5 colours 0 to 4. Callers add 1 where the
// last pixel is wanted. The old pen is selected back before `pen` is destroyed.
void GradientBoxBtn::Line(CDC* dc, COLORREF colour, int x1, int y1, int x2, int y2)
{
    CPen pen(PS_SOLID, 1, colour);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
    dc->SelectObject(old);
}

// Returns the x where the caption starts after the background image, or -1 when there is no image
// and the margin decides.
int GradientBoxBtn::FillFace(CDC* dc, const RECT& client, CBrush* face)
{
    {
        const FaceFill fill(dc, face);
        // Rectangle excludes its right and bottom edges, and with the null pen it fills one pixel
        // less again; the added 1 makes a client area 100 wide fill from 0 to 99.
        dc->Rectangle(client.left, client.top, client.right + 1, client.bottom + 1);
    }
    if (mBackground) {
        // The same rectangle as source and destination draws the image unscaled at the top-left.
        // The white frame below is then skipped.
        const RECT natural{0, 0, mBackground->GetWidth(), mBackground->GetHeight()};
        mBackground->StretchDraw(dc, natural, natural, SRCCOPY);
        return mBackground->GetWidth();
    }
    // An empty frame rectangle means no frame. The null brush keeps the face inside it.
    if (mWhiteFrame.right > mWhiteFrame.left && mWhiteFrame.bottom > mWhiteFrame.top) {
        CPen white(PS_SOLID, 1, RGB(255, 255, 255));
        CPen* oldPen = dc->SelectObject(&white);
        CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(&mWhiteFrame);
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }
    return -1;
}

void GradientBoxBtn::PlaceCaption(const RECT& client, int marginX, int marginY, int press, int imageLeft)
{
    // `press` moves both edges, so the caption shifts without changing size: in a 100 by 30 client
    // area with margins of 5, a press gives 6, 6, 96, 26 instead of 5, 5, 95, 25.
    mCaptionRect = RECT{client.left + marginX + press, client.top + marginY + press, client.right - marginX + press,
                        client.bottom - marginY + press};
    // An image width replaces margin and press shift on the left side; the adjustment below is
    // added in either case.
    if (imageLeft >= 0)
        mCaptionRect.left = imageLeft;
    mCaptionRect.left += mCaptionLeftAdjust;
}

void GradientBoxBtn::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    mWidth = client.right;
    mHeight = client.bottom;
    CPalette* previous = SelectRealizePalette(&dc, mPalette, false);

    CBrush face;
    int press = 0;
    if (mState == 0) {
        face.CreateSolidBrush(mFaceColour);
    } else if (mState == 4) {
        face.CreateSolidBrush(kPressedFace);
    } else if (mState == 8) {
        face.CreateStockObject(LTGRAY_BRUSH);
    } else {
        // Takes state 1 and the values not named above, such as 2 and 16; state 4 has the same
        // face but no shift.
        face.CreateSolidBrush(kPressedFace);
        press = 1;
    }
    const int imageLeft = FillFace(&dc, client, &face);
    PlaceCaption(client, mMarginX, mMarginY, press, imageLeft);
    DrawCaption(&dc);

    const int n = mSteps;
    if (n > 0) {
        std::vector<COLORREF> a = MakeRamp(mLightColour, mFaceColour, n);
        std::vector<COLORREF> b = MakeRamp(mDarkColour, mFaceColour, n);
        // Exchanging the ramps puts the dark one at the top and left, which makes the box look
        // sunken.
        if (mState != 0)
            std::swap(a, b);
        const int c = mCornerSize;
        const int w = mWidth;
        const int h = mHeight;
        for (int i = 0; i < n; ++i) {
            // The inset of line i. With a corner size of 3 and 5 steps it runs 2, 1, 0, 0, 4, so
            // the outer lines end short of the cut corners; without corners it equals i.
            int f = i;
            if (c > 0 && i <= c)
                f = c - i - 1 >= 0 ? c - i - 1 : 0;
            Line(&dc, a[i], f, i, w - f, i);
            Line(&dc, a[i], f, i, f, h - f);
            Line(&dc, b[i], w - f, f, w - f, h - f + 1);
            Line(&dc, b[i], f, h - f, w - f, h - f);
        }
    }
    if (mCornerSize > 0) {
        const int c = mCornerSize;
        const int w = mWidth;
        const int h = mHeight;
        // Covers each corner with a triangle of shrinking rows, for a size of 3 rows of 3, 2, 1
        // and 0 pixels. It has to follow the edge lines, whose ends it paints over.
        for (int i = 0; i <= c; ++i) {
            Line(&dc, mCornerColour, 0, h - i - 1, c - i, h - i - 1);
            Line(&dc, mCornerColour, 0, i, c - i, i);
            Line(&dc, mCornerColour, w + i - c, i, w, i);
            Line(&dc, mCornerColour, w + i - c, h - i - 1, w, h - i - 1);
        }
    }
    SelectPaletteCounted(&dc, previous, false);
}

// ---- GameButton ----

BEGIN_MESSAGE_MAP(GameButton, GradientBoxBtn)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

GameButton::GameButton() = default;

GameButton::~GameButton()
{
    if (m_hWnd)
        DestroyWindow();
}

void GameButton::SetCaptionSteps(int heightStep, int yStep)
{
    Steps().height = heightStep;
    Steps().y = yStep;
}

int GameButton::CaptionHeightStep() { return Steps().height; }

int GameButton::CaptionYStep() { return Steps().y; }

void GameButton::OnMouseMove(UINT flags, CPoint point) { CCtlButt::OnMouseMove(flags, point); }

// Goes through CPictBtn, whereas GradientBoxBtn calls CCtlButt directly.
void GameButton::OnLButtonDown(UINT flags, CPoint point) { CPictBtn::OnLButtonDown(flags, point); }

void GameButton::OnLButtonUp(UINT flags, CPoint point) { CPictBtn::OnLButtonUp(flags, point); }

void GameButton::CopyFont(CFont* font)
{
    if (!font)
        return;
    LOGFONT lf;
    if (!font->GetLogFont(&lf))
        return;
    // A negative lfHeight gives the character height, so a step of -2 turns -12 into the larger
    // -14, and a positive step shrinks such a font.
    lf.lfHeight += Steps().height;
    auto copy = std::make_unique<CFont>();
    // The old copy is replaced once the new font exists; on failure it stays in use. Callers must
    // hand mOwnFont on again afterwards, because the pointer given out before may be gone.
    if (copy->CreateFontIndirect(&lf))
        mOwnFont = std::move(copy);
}

void GameButton::SetCaptionId(UINT stringId, CFont* font)
{
    CopyFont(font);
    CPictBtn::SetCaptionId(stringId, mOwnFont.get());
}

void GameButton::SetTextPos(int x, int y) { CPictBtn::SetTextPos(x, y + Steps().y); }

void GameButton::SetOutlineColors(COLORREF a, COLORREF b)
{
    mOutlineA = a;
    mOutlineB = b;
}

bool GameButton::CreateCaptioned(CWnd* parent, CWnd* notify, UINT captionId1, UINT captionId2, UINT idAndClick,
                                 CPalette* palette, CFont* twoLineFont, CFont* oneLineFont, COLORREF outline)
{
    char line1[256] = {};
    char line2[256] = {};
    AfxLoadString(captionId1, line1, sizeof(line1));
    AfxLoadString(captionId2, line2, sizeof(line2));
    // The window starts with an empty rectangle and has to be given its size later.
    if (!Create(line1, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, parent, notify, idAndClick))
        return false;
    mMode = 0;
    SetCaption(line1, line2);
    SetTextPos2(-1, -1);
    // One number serves as child window id and as the message posted on a click; 0 would post
    // nothing.
    mClickMessage = idAndClick;
    CopyFont(line1[0] && line2[0] ? twoLineFont : oneLineFont);
    SetTextFont(mOwnFont.get());
    SetPalette(palette);
    mCornerSize = 3;
    mSteps = 5;
    SetOutlineColors(outline, outline);
    // Runs this class's own SetTextPos, which adds the shared y step: with a step of 2 the text
    // goes to 5, 7.
    SetTextPos(5, 5);
    // False can also mean that the first caption is empty; the window then exists and is fully set
    // up.
    return line1[0] != 0;
}

void GameButton::TakeSchemeColors(CWnd* scheme)
{
    if (!scheme)
        return;
    COLORREF colour = 0;
    // The returned value is what is kept; `colour` gives the scheme window a valid place to write
    // to during the call.
    mBevelB = static_cast<COLORREF>(scheme->SendMessage(WM_SCHEME_GET_COLOR, 2, reinterpret_cast<LPARAM>(&colour)));
    mBevelA = static_cast<COLORREF>(scheme->SendMessage(WM_SCHEME_GET_COLOR, 3, reinterpret_cast<LPARAM>(&colour)));
    const auto face =
        static_cast<COLORREF>(scheme->SendMessage(WM_SCHEME_GET_COLOR, 0, reinterpret_cast<LPARAM>(&colour)));
    mFace1 = face;
    mFace2 = face;
}

// Fills the edge colours for the current state, entry 0 being the outermost, and sets mGreys[5],
// the colour of the diagonal corner lines. It must therefore run before DrawBevel and DrawCorners.
void GameButton::FillEdgeTables()
{
    const COLORREF light = mGreys[0];
    const COLORREF face = mGreys[1];
    const COLORREF g99 = mGreys[2];
    const COLORREF g88 = mGreys[3];
    const COLORREF black = mGreys[4];
    const COLORREF shadow = mGreys[6];
    if (mState == 0) {
        const COLORREF tl[8] = {black, face, face, light, light, face, light, light};
        const COLORREF rb[8] = {black, g88, g88, g88, g99, g99, g99, g99};
        std::copy(tl, tl + 8, mTopLeft);
        std::copy(rb, rb + 8, mBottomRight);
        mGreys[5] = black;
    } else if (mState == 2 || mState == 4) {
        const COLORREF tl[8] = {g88, face, face, face, face, face, light, light};
        const COLORREF rb[8] = {g88, g88, g88, g88, g99, g99, g99, g99};
        std::copy(tl, tl + 8, mTopLeft);
        std::copy(rb, rb + 8, mBottomRight);
        mGreys[5] = g88;
    } else {
        // Any other state, 1 and 8 among them, puts the shadow tones at the top and left and the
        // face tone at the bottom and right, so the button looks pushed in.
        const COLORREF tl[8] = {black, shadow, shadow, g88, g99, g99, g99, g99};
        const COLORREF rb[8] = {black, face, face, g99, g88, g99, g99, g99};
        std::copy(tl, tl + 8, mTopLeft);
        std::copy(rb, rb + 8, mBottomRight);
        mGreys[5] = black;
    }
}

void GameButton::DrawBevel(CDC* dc)
{
    const int c = mCornerSize;
    const int w = mWidth;
    const int h = mHeight;
    for (int i = 0; i < mSteps && i < 8; ++i) {
        // With a corner size of 3 and 5 steps, f runs 3, 2, 1, 0, 4 and t runs 3, 2, 1, 0, 5. Up
        // to the corner size the side lines thus take the entry matching their distance from the
        // edge, while the top line takes entry i. As t starts at c, the corner size must not
        // exceed 7, the last table index.
        const int f = c != 0 && i <= c ? c - i : i;
        const int t = c - i >= 0 ? c - i : 5;
        Line(dc, mTopLeft[i], f, i, w - f, i);
        Line(dc, mTopLeft[t], f, i, f, h - f);
        Line(dc, mBottomRight[t], w - f - 1, f, w - f - 1, h - f + 1);
        Line(dc, mBottomRight[t], f, h - f - 1, w - f, h - f - 1);
    }
}

void GameButton::DrawCorners(CDC* dc)
{
    const int c = mCornerSize;
    const int w = mWidth;
    const int h = mHeight;
    for (int i = 0; i <= c; ++i) {
        Line(dc, mOutlineA, 0, i, c - i, i);
        Line(dc, mOutlineA, w + i - c, i, w, i);
        Line(dc, mOutlineB, w + i - c, h - i - 1, w, h - i - 1);
        Line(dc, mOutlineB, 0, h - i - 1, c - i, h - i - 1);
    }
    const COLORREF line = mGreys[5];
    // For a corner size of 3 this colours (0,3), (1,2), (2,1) and (3,0); the end point (4,-1) is
    // not drawn.
    Line(dc, line, 0, c, c + 1, -1);
    Line(dc, line, 0, h - c - 1, c + 1, h - 1);
    Line(dc, line, w - c, 0, w + 1, c + 1);
    Line(dc, line, w - c, h - 1, w + 1, h - c - 1);
}

void GameButton::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    mWidth = client.right;
    mHeight = client.bottom;
    CPalette* previous = mPalette ? SelectRealizePalette(&dc, mPalette, false) : nullptr;

    CBrush face;
    int press = 0;
    if (mState == 0 || mState == 4) {
        face.CreateSolidBrush(mGreys[1]);
    } else if (mState == 8) {
        face.CreateStockObject(LTGRAY_BRUSH);
    } else {
        face.CreateSolidBrush(mGreys[7]);
        press = 1;
    }
    const int imageLeft = FillFace(&dc, client, &face);
    PlaceCaption(client, mMarginX, mMarginX, press, imageLeft);
    DrawCaption(&dc);

    // State 16 keeps face and caption but gets neither bevel nor cut corners.
    if (mSteps > 0 && mState != 16) {
        FillEdgeTables();
        DrawBevel(&dc);
        if (mCornerSize > 0)
            DrawCorners(&dc);
    }
    // Undoes the selection made at the start, which is skipped for a button without a palette.
    if (previous)
        SelectPaletteCounted(&dc, previous, false);
}
