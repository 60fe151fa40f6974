// The tab bar across the top of the main frame's client area: up to ten screen tabs (OneTab), each
// an owner-drawn button with a name and a command that a click posts to the owner (the main
// frame), and up to three picture buttons at its ends (help, getting started, expand). The
// menu-bar manager installs the tab set, colours and right reserve for each screen; the frame
// creates the bar once and places it. Tab widths share the usable width equally; each tab's colour
// lies between the bar's two colours by where its centre falls, and the third tab is a little
// greener. The selected tab opens into the screen below (its two bottom rows in its fill colour).
//
// Drawing goes through the platform layer's device contexts only. UI thread only.
#pragma once

#include "platform/window/Wnd.h"
#include "ui/controls/CtlButt.h"
#include "ui/drawing/GdiHelpers.h"

#include <array>
#include <memory>
#include <string>

class CFont;
class CPictBtn;
class FontManager;
class TabWindow;

class OneTab : public CCtlButt {
public:
    static constexpr COLORREF kOutlineColor = 0x111111;
    static constexpr COLORREF kInactiveTextColor = 0x666666;

    explicit OneTab(FontManager* fonts);
    ~OneTab() override;

    BOOL Create(TabWindow* bar, CWnd* owner, int command, int index, UINT controlNumber, bool selected);
    void SetColorScheme(const ColorSchemeRecord& scheme);
    void SetName(const std::string& name) { mName = name; }
    void SetSelected(bool selected) { mSelected = selected; }
    // The tip is a string id of the resource module.
    void SetTipIdAsId(int tipId)
    {
        mTipId = tipId;
        mCheckedTipId = 0;
        mTipAsId = true;
    }

    bool IsSelected() const { return mSelected; }
    int GetCommand() const { return mCommand; }
    const std::string& GetTabName() const { return mName; }
    const ColorSchemeRecord& GetColorScheme() const { return mScheme; }
    // The colour the tab's face is filled with (palette-relative), by selection and press.
    COLORREF FillColor() const;
    // Draws the tab into a context over a client area of the given size.
    void DrawShape(CDC* dc, const RECT& client);

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void DrawOutline(CDC* dc, const RECT& client);
    void DrawHighlight(CDC* dc, const RECT& client);
    void DrawOpenBottom(CDC* dc, const RECT& client, COLORREF fill);
    void DrawLeftShading(CDC* dc, const RECT& client, COLORREF fill);
    void DrawName(CDC* dc, const RECT& client);

    FontManager* mFonts;
    TabWindow* mBar = nullptr;
    CWnd* mOwner = nullptr;
    int mCommand = 0;
    UINT mControlNumber = 0;
    int mIndex = 0;
    bool mSelected = false;
    bool mActive = true;
    std::string mName;
    CFont* mFont = nullptr;  // the font manager's
    ColorSchemeRecord mScheme;
};

class TabWindow : public CWnd {
public:
    static constexpr int kMaxTabs = 10;
    static constexpr UINT kFirstControlNumber = 3024;
    static constexpr int kButtonSpace = 40;

    explicit TabWindow(FontManager* fonts);
    ~TabWindow() override;

    void ShowHelpButton(bool on) { mMakeHelp = on; }
    void ShowExpandButton(bool on) { mMakeExpand = on; }
    void ShowGettingStartedButton(bool on) { mShowGettingStarted = on; }
    BOOL Create(CWnd* parent, CWnd* owner);
    void SetupTabs(int count, int selected, const char* const names[], const int commands[], const int tipIds[],
                   int tipDuration);
    void SetColors(COLORREF a, COLORREF b);
    void SetRightReserve(double fraction);
    void SetBounds(const RECT& rect, bool repaint);
    void SelectTab(int index);
    void RelayoutTabs();
    // Places the tabs over the rectangle (see the header comment); public for the layout tests.
    void LayoutTabs(const RECT& rect);
    // The tab area of a client rectangle: less the buttons' room.
    RECT TabArea(const RECT& client) const;

    int GetTabCount() const { return mTabCount; }
    int GetSelectedIndex() const { return mSelected; }
    OneTab* GetTab(int index) const;
    COLORREF GetTabColor(int index) const;
    double GetRightReserve() const { return mRightReserve; }
    bool IsGettingStartedShown() const { return mShowGettingStarted; }
    CPictBtn* GetHelpButton() const { return mHelpButton.get(); }
    // The bar's own colour, behind the tabs' rounded corners.
    COLORREF GetMenuColor() const { return mMenuColor; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnTabCommand(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void DeleteTabs();
    void CreateButtons();
    std::unique_ptr<CPictBtn> MakeButton(const char* normal, const char* pressed, int tipId, int command);
    void Paint(CDC* dc);
    void PlaceButtons(const RECT& client);

    FontManager* mFonts;
    CWnd* mParent = nullptr;
    CWnd* mOwner = nullptr;
    std::array<std::unique_ptr<OneTab>, kMaxTabs> mTabs;
    int mTabCount = 0;
    std::array<float, kMaxTabs> mWeights{};
    float mTotalWeight = 0.0f;
    int mSelected = -1;
    COLORREF mColorA = 0;
    COLORREF mColorB = 0;
    double mRightReserve = 0.0;
    COLORREF mMenuColor = 0;
    int mMenuColorIndex = 0;
    bool mMakeHelp = false;
    bool mMakeExpand = false;
    bool mShowGettingStarted = false;
    std::unique_ptr<CPictBtn> mHelpButton;
    std::unique_ptr<CPictBtn> mExpandButton;
    std::unique_ptr<CPictBtn> mGettingStartedButton;
    std::array<COLORREF, kMaxTabs> mTabColors{};
};
