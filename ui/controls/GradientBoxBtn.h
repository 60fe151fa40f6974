// Buttons drawn in code instead of from bitmaps. GradientBoxBtn: a flat face by state, an optional
// background image or white frame, the caption, and a bevel of a few graded steps (light and dark
// towards the face colour, swapped when not in state 0), optionally with chamfered corners. It
// takes the left button as CCtlButt does: a release inside sets state 8 (light-grey face) and
// posts the click message with the check value, and the button stays so until its owner sets
// another state. GameButton: the exercise and game screens' button, with a multi-grey bevel,
// outline colours in its chamfered corners and a caption font of its own; it takes the mouse as
// CPictBtn does (click modes, no hover cursor).
#pragma once

#include "platform/font/CFont.h"
#include "ui/controls/PictBtn.h"

#include <memory>
#include <vector>

class GradientBoxBtn : public CPictBtn {
public:
    GradientBoxBtn();
    ~GradientBoxBtn() override;

    int GetBitmapWidth() const override;
    int GetBitmapHeight() const override;

    // Records the rectangle's width and height, then creates the button as CPictBtn does.
    BOOL Create(const char* name, DWORD style, const RECT& rect, CWnd* parent, CWnd* notify, UINT id);
    // 0: a plain face.
    void SetGradientSteps(int steps) { mSteps = steps; }
    void SetPalette(CPalette* palette) { mPalette = palette; }
    void SetCornerSize(int size) { mCornerSize = size; }
    void SetCornerColor(COLORREF colour) { mCornerColour = colour; }

    // The n palette-relative colours from P to Q: step k has each channel P(n-k)/n + Qk/n, truncated.
    static std::vector<COLORREF> MakeRamp(COLORREF from, COLORREF to, int steps);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);

    // Fills the face (client rectangle grown by one, no outline), then the background image or the
    // white frame; answers where the caption's left edge starts (-1: the margin's).
    int FillFace(CDC* dc, const RECT& client, CBrush* face);
    // The caption rectangle from the margins, the press offset and the left adjustment.
    void PlaceCaption(const RECT& client, int marginX, int marginY, int press, int imageLeft);
    static void Line(CDC* dc, COLORREF colour, int x1, int y1, int x2, int y2);

    COLORREF mCornerColour = 0;
    int mWidth = 0;
    int mHeight = 0;
    COLORREF mLightColour = 0xFFFFFF;
    COLORREF mDarkColour = 0;
    COLORREF mFaceColour = 0x646464;
    int mSteps = 5;
    CPalette* mPalette = nullptr;  // not owned
    Image* mBackground = nullptr;  // not owned
    int mCaptionLeftAdjust = -1;
    RECT mWhiteFrame{0, 0, 0, 0};
    HCURSOR mHoverCursor;
    int mCornerSize = 0;

    DECLARE_MESSAGE_MAP()
};

class GameButton : public GradientBoxBtn {
public:
    GameButton();
    ~GameButton() override;

    // Copies the font (its height plus the caption height step) into the button's own font first.
    void SetCaptionId(UINT stringId, CFont* font) override;
    // The y margin gets the caption y step added.
    void SetTextPos(int x, int y) override;
    void SetOutlineColors(COLORREF a, COLORREF b) override;

    // True when the button has a caption (see the class comment).
    bool CreateCaptioned(CWnd* parent, CWnd* notify, UINT captionId1, UINT captionId2, UINT idAndClick,
                         CPalette* palette, CFont* twoLineFont, CFont* oneLineFont, COLORREF outline);
    void SetOutlineColor(COLORREF colour) { SetOutlineColors(colour, colour); }
    void ResetColorMode() { mColourMode = 0; }
    void SetBevelColorA(COLORREF colour) { mBevelA = colour; }
    void SetBevelColorB(COLORREF colour) { mBevelB = colour; }
    void SetFaceColors(COLORREF c1, COLORREF c2)
    {
        mFace1 = c1;
        mFace2 = c2;
    }
    // Asks the colour scheme window (WM_SCHEME_GET_COLOR) for colours 2 (bevel B), 3 (bevel A)
    // and 0 (both face colours). Kept only: a GameButton draws with its grey slots.
    void TakeSchemeColors(CWnd* scheme);

    // Added to the height of every caption font a GameButton copies, and to the y margin it stores.
    static void SetCaptionSteps(int heightStep, int yStep);
    static int CaptionHeightStep();
    static int CaptionYStep();

    COLORREF GetOutlineColorA() const { return mOutlineA; }
    COLORREF GetOutlineColorB() const { return mOutlineB; }
    CFont* GetOwnFont() const { return mOwnFont.get(); }

protected:
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);

    void CopyFont(CFont* font);
    void FillEdgeTables();
    void DrawBevel(CDC* dc);
    void DrawCorners(CDC* dc);

    std::unique_ptr<CFont> mOwnFont;
    // light, face, 0x999999, 0x888888, edge black, corner line, shadow, pressed face, dark, ...
    COLORREF mGreys[11] = {0xEEEEEE, 0xCCCCCC, 0x999999, 0x888888, 0,       0,
                           0x333333, 0x999999, 0x888888, 0x999999, 0xCCCCCC};
    COLORREF mBevelA = 0;
    COLORREF mBevelB = 0;
    COLORREF mFace1 = 0xFFFFFF;
    COLORREF mFace2 = 0x969696;
    int mColourMode = 0;
    COLORREF mTopLeft[8] = {};
    COLORREF mBottomRight[8] = {};
    COLORREF mOutlineA = 0;
    COLORREF mOutlineB = 0;

    DECLARE_MESSAGE_MAP()
};
