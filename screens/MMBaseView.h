// The base of the media screens (reading, theater, full screen, recording): the text screen's
// layout with the video column at the top right. The video control, the video bar and the sound
// window are borrowed from the frame like the story windows; the video is reached only through
// the video control's messages. The media screens keep no free pixels above the story bar's slot
// (story bottom margin 0 on every activation and layout).
//
// The media layout takes the movie's displayed size as the class-wide video width and height, so
// the next media layout starts from it. UI thread only.
#pragma once

#include "screens/TextView.h"

// True when `wnd` is there and its window is made.
inline bool WindowExists(CWnd* wnd) { return wnd && wnd->GetSafeHwnd(); }

class MMBaseView : public TextView {
    DECLARE_DYNCREATE(MMBaseView)

public:
    static constexpr int kHelpContext = 260;
    // The video top of the media layout: spacing + gap + strip height.
    static constexpr int kVideoTop = 37;

    MMBaseView() { SetStoryBottomMargin(0); }

    // ---- Screen operations ----
    // The title activation, story bottom margin 0, then the video windows taken.
    void ActivateScreen() override;
    void LayoutScreen() override;
    void OnFrameLayoutChanged() override;
    void OnFrameSettingsChanged() override;
    int GetHelpContext(int which) override { return kHelpContext; }

    // ---- Text layout operations ----
    // Y0 + 2 gap.
    int GetPanelTop() override;
    // With the recording layout the sound window's bottom less the story bar's height; otherwise
    // the translation window's top less gap and the story bar's height.
    int GetStoryBottom() override;
    // X - 2 margin - spacing.
    int GetStoryRight() override;

protected:
    void ActivateMediaScreen();
    // The media layout: the video at (X, 37) in its displayed size, the video bar under it, the
    // sound window below the bar, then the text layout.
    void MediaLayout();

    // ---- What the media screens share ----
    // Sends a message to the video control; 0 without one.
    LRESULT SendVideo(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // WM_VIDEO_SET_RECT with the rectangle (made empty where it would be inverted).
    void SetVideoRect(const RECT& rect, WPARAM flag);
    // The video control's rectangle in this screen's client coordinates; empty without one.
    RECT VideoControlRect();
    // The width and height the video control answers to `message` (display or native size);
    // false when it gave no positive size.
    bool AskVideoSize(UINT message, int& width, int& height);
    // The current segment of the open title; -1 without one.
    static int CurrentSegment();
    // Makes the video control a child of this screen.
    void AdoptVideoControl();
    // Moves a control bar and lets it arrange its buttons.
    void MoveBar(CQVWnd* bar, const RECT& rect);
    // The scheme's panel fill (radius 6) behind `rect`.
    void FillPanel(CDC* dc, const RECT& rect);
    // The height the story bar takes; 0 without it.
    static int StoryBarHeight();
    // The frame stops playback, stays on the current screen and runs the segment list.
    void RunSegmentList();
};
