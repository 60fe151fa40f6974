// A row of tabs drawn from pictures: each tab has a picture of the whole strip with that tab
// selected, and the strip shows the current tab's picture over its gradient with each tab's
// caption centred in its area. A transparent overlay button catches the mouse: a move over a tab
// shows that tab's tip and tells the strip's parent the tab's screen rectangle (message 37875); a
// click on a tab sends the tab's command to the parent and selects it. A click outside every tab
// sends nothing and leaves no tab current; clicking the current tab sends its command again
// without repainting. The tabs lie where BitmapTabLayout puts them. UI thread only.
#pragma once

#include "screens/ActivityBtnWnd.h"
#include "screens/BitmapTabLayout.h"

#include <array>
#include <memory>
#include <string>

class Image;

// One tab's picture: the palette it takes and its path below the program folder.
struct TabPictureRecord {
    CPalette* palette = nullptr;
    std::string programFolder;
    std::string picturePath;
};

class BitmapTabWnd : public ActivityBtnWnd {
public:
    static constexpr int kMaxTabs = bitmaptabs::kMaxTabs;
    static constexpr int kOverlayCommand = 1800;
    static constexpr COLORREF kStartColor = 0xCCCCCC;

    // The strip's window under the owner, its overlay button and one picture per record (`count`
    // of them, at most 20); tab 0's picture is shown and no tab is current.
    BitmapTabWnd(CWnd* owner, int count, const TabPictureRecord* records);
    ~BitmapTabWnd() override;

    // The tab's picture is shown and the tab becomes current; nothing when it is current already.
    void SelectTab(int index);
    void SetTipIds(const int* ids);
    // The window whose tips the overlay button shows.
    void SetOwner(CWnd* owner);
    // The commands and width fractions of the first `count` tabs; the rectangles follow the
    // client width now and whenever the strip is sized.
    void SetTabs(int count, const int* commands, const float* fractions);
    void SetTabCaption(int index, const std::string& caption);

    // The first tab whose rectangle holds the overlay button's last mouse point; -1 when none.
    int HitTest() const;
    int GetCurrentTab() const { return mCurrentTab; }
    int GetHoveredTab() const { return mHoveredTab; }
    int GetTabCount() const { return mTabCount; }
    const RECT& GetTabRect(int index) const { return mTabRects.at(index); }
    const RECT& GetTipRect() const { return mTipRect; }
    Image* GetCurrentPicture() const { return mCurrentPicture; }
    Image* GetTabPicture(int index) const;
    TransparentBtn* GetOverlay() const { return GetButton(0); }

protected:
    afx_msg void OnHover(UINT id);
    afx_msg void OnPressIgnored(UINT id);
    afx_msg void OnClick(UINT id);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void LayoutTabRects();
    // When the tab's caption is too wide for it in the painting font, selects into `dc` a lighter,
    // then smaller one made in `fitted` (never with capitals under 9 pixels) and answers the font
    // to select back; otherwise answers null.
    CFont* SelectCaptionFont(CDC& dc, int tab, CFont& fitted) const;

    bool mRectsValid = true;
    int mTabCount = 0;
    std::array<int, kMaxTabs> mTabCommands{};
    std::array<int, kMaxTabs> mTipIds{};
    std::array<float, kMaxTabs> mFractions{};
    bitmaptabs::TabRects mTabRects{};
    std::array<std::unique_ptr<Image>, kMaxTabs> mTabPictures;
    std::array<std::string, kMaxTabs> mCaptions;
    Image* mCurrentPicture = nullptr;
    RECT mTipRect{0, 0, 0, 0};
    CWnd* mTipOwner = nullptr;
    int mHoveredTab = -1;
    int mCurrentTab = -1;
};
