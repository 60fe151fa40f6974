// The start-up intro clip: `IntroBackdropWnd`, a topmost popup over the frame's client area that
// turns RGB 21, 21, 21 once the clip plays, and `IntroVidWindow`, a topmost popup of the clip's
// size centred on the screen in which the movie engine plays the clip. The clip's end, a stop or a
// click on either window sends WM_COMMAND 1373 (ID_INTRO_VIDEO_DONE) to the frame, once. A clip
// that cannot be opened plays nothing: Play answers 0 and the frame goes on at once.
//
// Both windows delete themselves when destroyed (after their own handlers have returned), so the
// frame may destroy the backdrop from inside the 1373 that the video window sends; destroying the
// backdrop destroys the video window, which stops and closes the clip.
#pragma once

#include "platform/window/Wnd.h"

#include <memory>
#include <string>

namespace platform::video {
class Movie;
}

class IntroVidWindow : public CWnd {
public:
    IntroVidWindow();
    ~IntroVidWindow() override;

    // The popup at `rect` (screen coordinates), then centred on the screen; false when it cannot
    // be made.
    bool Create(CWnd* frame, const RECT& rect);
    // 1 when the clip plays, 0 when it cannot be opened.
    int Play(const std::string& clipPath);
    // Stops and closes the clip; a clip that was playing tells the frame it is done.
    void Stop();
    bool IsPlaying() const { return mPlaying; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnStopMessage(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void CloseMovie();
    void ScheduleNextPicture();
    void TellFrameDone();

    CWnd* mFrame = nullptr;
    std::shared_ptr<platform::video::Movie> mMovie;
    bool mPlaying = false;
};

class IntroBackdropWnd : public CWnd {
public:
    IntroBackdropWnd();
    ~IntroBackdropWnd() override;

    // The backdrop over `rect` (screen coordinates) and the video window centred in it with the
    // clip's size; 1, or 0 when the video window cannot be made.
    int Create(CWnd* frame, const RECT& rect, int clipWidth, int clipHeight);
    // 1 when the clip plays (the backdrop then turns dark), 0 when it cannot be opened.
    int Play(const std::string& clipPath);
    void Stop();
    IntroVidWindow* GetVideoWindow() const { return mVideo; }
    // Where the clip was placed in the backdrop's client area (negative for a clip larger than it).
    const CRect& GetClipRect() const { return mClipRect; }
    bool IsDark() const { return mDark; }

    static constexpr COLORREF kBackdropColor = RGB(21, 21, 21);

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    CWnd* mFrame = nullptr;
    IntroVidWindow* mVideo = nullptr;  // deletes itself when its window is destroyed
    int mClipWidth = 0;
    int mClipHeight = 0;
    CRect mClipRect;
    bool mDark = false;
};
