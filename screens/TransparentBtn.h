// A picture button that paints nothing itself. It lies over a picture-button window (the
// activity buttons, the bitmap tab strip), which draws everything into its own off-screen bitmap
// with `DrawItem`. The button reports to that parent window as commands built from its click
// message: a mouse move as click message + 12000, a press as 13830 + the index value, a release
// inside as click message + 12060 (after the click message itself is posted to the notify
// window). It remembers the last point the mouse was at, so the parent can tell which of its
// areas is meant.
#pragma once

#include "ui/controls/PictBtn.h"

#include <string>

class Image;

class TransparentBtn : public CPictBtn {
public:
    // The offsets of the commands that the parent receives.
    static constexpr int kHoverOffset = 12000;
    static constexpr int kPressBase = 13830;
    static constexpr int kReleaseOffset = 12060;

    // Creates the button window "TransparentBtn" under `parent` with an empty rectangle; the
    // parent is also its notify window.
    explicit TransparentBtn(CWnd* parent);

    void SetIndexValue(int value) { mIndexValue = value; }
    UINT GetClickMessage() const { return mClickMessage; }
    // The client point of the last mouse move, press or release.
    POINT GetLastPoint() const { return mLastPoint; }

    // Draws `picture` and `caption` into `rect` of the parent's drawing: with `left` set the
    // picture starts at the left and the caption follows it, else the picture ends at the right
    // and the caption precedes it. With a caption both are shifted by a random amount of up to 40
    // pixels, drawn once for the button, kept inside the rectangle. The DC's state is restored
    // afterwards.
    void DrawItem(CDC* dc, const RECT& rect, Image* picture, const std::string& caption, bool left);

protected:
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnPaint();

private:
    void SendParentCommand(int command);

    int mIndexValue = 0;
    POINT mLastPoint{0, 0};
    double mShift = -1.0;  // share of the largest shift; below 0 until the first captioned drawing

    DECLARE_MESSAGE_MAP()
};
