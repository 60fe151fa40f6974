// The base of the screens that show an open title: it borrows the frame's story windows, places
// the text popup strip at the top left and the translation window below, shows or hides the
// lesson panels, and paints the framed backgrounds behind the story, the translation window and
// the check-word window's tab. The media column's left edge X is W - margin - video width - 12.
//
// The layout values and results are class-wide: one set for every title screen, kept for the
// whole run (a movie's displayed size carries over to the next media layout; the zoom screen's
// popup reserve stays once it was set). A client too small for a layout gives the windows empty
// rectangles, never negative sizes. UI thread only.
#pragma once

#include "screens/KestrelView.h"

#include <functional>

class CQVWnd;

// The values every title screen lays out with; some are rewritten by the layouts.
struct TitleLayoutValues {
    int stripHeight = 26;     // the text popup strip and the story bar's slot
    int gap = 5;              // small gap
    int margin = 10;          // left margin
    int spacing = 6;          // between framed areas
    int popupReserve = 75;    // kept free right of the text popup (the zoom layout: the bookmark bar's width)
    int videoBarHeight = 20;  // the video bar's height on every media layout
    int videoWidth = 240;     // the displayed movie width on every media layout
    int videoHeight = 180;    // the displayed movie height on every media layout
};

// What the last layout computed, shared by all title screens.
struct TitleLayoutResults {
    RECT client{0, 0, 0, 0};
    int mediaLeft = 0;  // X
    int popupRight = 0;
    int popupBottom = 0;  // PB
    RECT video{0, 0, 0, 0};
    RECT videoBar{0, 0, 0, 0};
    int videoBottom = 0;
    int lowerTop = 0;  // Y0, below the video bar
    bool zoomLayout = false;
};

class TitleBaseView : public CKestrelView {
    DECLARE_DYNCREATE(TitleBaseView)

public:
    static constexpr int kHelpContext = 260;

    TitleBaseView() = default;

    // ---- Screen operations ----
    void ActivateScreen() override;
    void LayoutScreen() override;
    void PlaceStoryWindows() override {}
    void PlaceTitleWindows(int ignored) override;
    int GetHelpContext(int which) override { return kHelpContext; }

    // ---- Added operations ----
    virtual void BeforeLayout() {}
    // X = W - margin - video width - 12.
    virtual int GetMediaLeft();

    // ---- Class-wide layout state ----
    static TitleLayoutValues& LayoutValues();
    static TitleLayoutResults& LayoutResults();
    // The zoom screen sets it; the frame clears it on every switch.
    static void SetZoomLayout(bool on) { LayoutResults().zoomLayout = on; }
    static bool IsZoomLayout() { return LayoutResults().zoomLayout; }
    // Back to the initial values and empty results (tests).
    static void ResetLayout();

protected:
    // The title activation: takes and hides the story windows, hides the video area, lays out and
    // shows the title windows; the story window gets the focus.
    void ActivateTitleScreen();
    // Text popup, translation window and the panels' visibility.
    void BaseLayout();
    void ShowTitleWindows();
    void OnDraw(CDC* dc) override;
    // When the client is not empty: the scheme palette selected, the gradient background, `draw`,
    // the palette restored; false for an empty client.
    bool PaintOnGradient(CDC* dc, const std::function<void(CDC*)>& draw);
    afx_msg void OnSetFocus(CWnd* oldFocus);
    DECLARE_MESSAGE_MAP()

    // The client size of the stored client rectangle (W, H).
    static int ClientWidth();
    static int ClientHeight();
    // A shared window as the program's window class; null when it is not one.
    static CQVWnd* AsQVWnd(CWnd* wnd);
    // A child's rectangle in this screen's client coordinates.
    RECT ChildRect(CWnd& child);
    // Moves a shared window, its rectangle made empty where it would be inverted.
    static void MoveShared(CWnd* wnd, RECT rect);

private:
    void DrawFramedBackgrounds(CDC* dc);
};

// Makes an inverted rectangle empty at its top-left corner.
RECT NonNegativeRect(RECT rect);
