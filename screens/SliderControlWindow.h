// The vertical slider of the palettes: a scale picture with a knob picture to its right, dragged
// with the left button, reporting a value between a minimum and a maximum to its owner with a
// message of the owner's choice (wParam the value, lParam 0), synchronously, at every move of a
// drag. The minimum may be above the maximum: the scale then counts downward. The knob's top runs
// from 0 (the minimum) to the scale's height (the maximum).
//
// A slider whose minimum equals its maximum, or whose scale has no height, keeps its knob at the
// top and reports the minimum; a dragged value never leaves the range.
#pragma once

#include "platform/gdi/GdiObjects.h"
#include "screens/ControlsWindow.h"

#include <memory>
#include <string>

class Image;

class SliderControlWindow : public ControlsWindow {
public:
    static constexpr int kVertical = 1;

    SliderControlWindow();
    ~SliderControlWindow() override;

    // Stores everything and creates the window (background kind 1, no border); the creation loads
    // the pictures and places the knob. Picture paths are relative to the program folder; only the
    // left and top of `layout` are used.
    virtual BOOL Setup(CWnd* owner, const char* knobPath, const char* scalePath, const RECT& layout, int type,
                       int minimum, int maximum, int value, int scaleOffset, UINT message);
    virtual void LoadBitmaps();
    // Type 1 lays the slider out; types 0 and 2 say "NotDone Yet", others "Undefined Type".
    virtual int UpdateThumb();
    virtual int ValueToPixel();

    void SetBackground(CPalette* palette, COLORREF colour);
    // Stores the value and moves the knob to it (not above the top), without repainting.
    void SetValue(int value);

    int GetValue() const { return mValue; }
    const RECT& GetKnobRect() const { return mKnobRect; }
    const RECT& GetScaleRect() const { return mScaleRect; }
    int GetScaleHeight() const;
    bool IsDragging() const { return mDragging != 0; }
    HCURSOR GetCurrentCursor() const { return mCurrentCursor; }

    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);

    void DragKnob(int x, int y);
    // The knob top of a value and the value of a knob top (see the class comment).
    int PixelOfValue(int value) const;
    int ValueOfPixel(int top) const;
    void ConfineCursor(const RECT& clientRect);
    HCURSOR CursorAt(POINT point) const;

    CBrush mEraseBrush;
    CPalette* mPalette = nullptr;  // not owned
    int mDragging = 0;
    POINT mAnchor{0, 0};
    HCURSOR mDragCursor;
    HCURSOR mHoverCursor;
    HCURSOR mArrowCursor;
    HCURSOR mCurrentCursor;
    std::unique_ptr<Image> mKnob;
    std::unique_ptr<Image> mScale;
    RECT mKnobRect{0, 0, 0, 0};
    RECT mScaleRect{0, 0, 0, 0};
    std::string mKnobPath;
    std::string mScalePath;
    RECT mLayout{0, 0, 0, 0};
    int mType = kVertical;
    int mMinimum = 0;
    int mMaximum = 0;
    int mScaleOffset = 0;
    int mValue = 0;
    UINT mMessage = 0;

    DECLARE_MESSAGE_MAP()
};
