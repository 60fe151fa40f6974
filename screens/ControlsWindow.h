// The base of every control bar and lesson label: a transparent child window holding a row of
// bitmap buttons. It knows its owner (which receives the buttons' tip requests and a slider's
// values), paints an optional background with a colour-scheme brush, and lays its buttons out
// again whenever it is moved. The bar's width and height are set by the subclass before it is
// placed. Bars that mirror their row for right-to-left titles ask the main window the title
// direction every time they lay out (AskTitleDirection); nothing is cached.
#pragma once

#include "ui/CQVWnd.h"

class QvColorScheme;

class ControlsWindow : public CQVWnd {
public:
    // Background kinds: -1 nothing painted, 1 scheme brush 1, 2 scheme brush 4, others brush 0.
    static constexpr int kNoBackground = -1;

    ControlsWindow() = default;
    // Builds the bar and creates its window at once (the frame's plain bar).
    ControlsWindow(CWnd* owner, int backgroundKind, bool border);
    ~ControlsWindow() override = default;

    using CQVWnd::MoveTo;
    // Stores the values and creates the window: transparent, named "ControlsWindow", a visible
    // child of the owner with an empty rectangle and id 0, with a border when asked.
    virtual BOOL Create(CWnd* owner, int backgroundKind, bool border);
    // Places the bar at the point with its stored size, then lays its buttons out again.
    virtual void MoveTo(POINT point);
    // Relays a button's tip to the owner as WM_SHOW_TIP (wParam 0); answers the owner's answer.
    virtual LRESULT NotifyOwner(WPARAM wParam, LPARAM lParam);
    virtual void LayoutButtons() {}
    virtual int GetBarWidth() { return mWidth; }
    virtual int GetBarHeight() { return mHeight; }
    BOOL HasOwnBackground() override { return FALSE; }

    // Re-parents the bar under another window; null detaches it.
    void SetParentWnd(CWnd* parent);
    // Stores the scheme and takes its palette index nearest to light grey for the buttons.
    void SetColorScheme(QvColorScheme* scheme);
    int GetButtonBackgroundIndex() const { return mButtonBackgroundIndex; }
    CWnd* GetOwnerWindow() const { return mOwner; }

protected:
    afx_msg void OnPaint();
    afx_msg LRESULT OnShowTip(WPARAM wParam, LPARAM lParam);

    // The scheme set on the bar, else the program's current one.
    QvColorScheme* SchemeInUse() const;

    QvColorScheme* mColorScheme = nullptr;  // not owned
    int mButtonBackgroundIndex = 0;
    CWnd* mOwner = nullptr;
    int mWidth = 0;
    int mHeight = 0;
    int mBackgroundKind = 0;
    bool mBorder = false;

    DECLARE_MESSAGE_MAP()
};

// The scheme brush index of a background kind.
int BackgroundBrushIndex(int backgroundKind);

struct ResourceLayoutInfo;
// A layout block filled by the interface language's resource module (its export 24) over the
// preset "not set" values; only the preset when no module answers.
void FillBarLayoutInfo(ResourceLayoutInfo& layout);
