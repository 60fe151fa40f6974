// The bookmark bar: go to the previous bookmark, bookmark or un-bookmark the current segment, go
// to the next bookmark. The main frame makes one and hands it to the story bar, which places it;
// the frame tells it whether the current segment is bookmarked and whether there are bookmarks
// before and after it. For a right-to-left title the two arrows exchange their roles.
#pragma once

#include "screens/ControlsWindow.h"
#include "ui/controls/PictBtn.h"

class BookmarkCtl : public ControlsWindow {
public:
    BookmarkCtl();
    ~BookmarkCtl() override;

    // Creates the bar (background kind 1) and its buttons and places it at the point; answers 1.
    BOOL CreateCtl(CWnd* owner, POINT point);
    void ShowBookmarkState(bool bookmarked, bool noPrevious, bool noNext);
    void LayoutButtons() override;

    // The left-pointing, toggle and right-pointing buttons.
    CPictBtn& PrevButton() { return mPrev; }
    CPictBtn& ToggleButton() { return mToggle; }
    CPictBtn& NextButton() { return mNext; }
    bool IsBookmarked() const { return mBookmarked; }

protected:
    afx_msg void OnPaint();

    CPictBtn mPrev;
    CPictBtn mToggle;
    CPictBtn mNext;
    bool mBookmarked = false;

    DECLARE_MESSAGE_MAP()
};
