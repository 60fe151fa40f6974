/*
 * Builds a row of three picture buttons and keeps their tips, commands and states in line with the
 * reading direction of the title. The buttons are created first and laid out afterwards, because
 * the layout is computed from their sizes. Both the layout and the state update ask for the
 * direction afresh, so they have to see the same direction for a state to land on the button with
 * the matching command.
 */
#include "screens/BookmarkCtl.h"

#include "platform/window/Paint.h"
#include "screens/BarButtons.h"
#include "screens/BarMessages.h"
#include "shell/ColorScheme.h"

#include <algorithm>

namespace {
constexpr int kPrevTip = 35233;
constexpr int kToggleTip = 35231;
constexpr int kNextTip = 35260;
constexpr int kSpacing = 2;
}  // namespace

BEGIN_MESSAGE_MAP(BookmarkCtl, ControlsWindow)
ON_WM_PAINT()
END_MESSAGE_MAP()

BookmarkCtl::BookmarkCtl() = default;
BookmarkCtl::~BookmarkCtl() = default;

BOOL BookmarkCtl::CreateCtl(CWnd* owner, POINT point)
{
    if (!Create(owner, 1, false))
        return FALSE;
    mBookmarked = false;
    mButtonBackgroundIndex = GetSchemeGreyIndex();
    BarButtonSetup prev;
    prev.name = "PrevBookmarkBtn";
    prev.pictures = StatePictures("PREV");
    prev.tip = kPrevTip;
    prev.command = ID_PREVIOUS_BOOKMARK_MENU;
    BarButtonSetup toggle;
    toggle.name = "BookmarkBtn";
    toggle.pictures =
        BarPictures{"ID_BTN_BOOKMARK_RES.BMP", "ID_BTN_BOOKMARK_SEL.BMP", "", "", "ID_BTN_BOOKMARK_CHK.BMP"};
    toggle.tip = kToggleTip;
    toggle.command = ID_TOGGLE_BOOKMARK_BUTTON;
    toggle.mode = 2;
    BarButtonSetup next;
    next.name = "NextBookmarkBtn";
    next.pictures = StatePictures("NEXT");
    next.tip = kNextTip;
    next.command = ID_NEXT_BOOKMARK_BUTTON;
    MakeBarButton(mPrev, prev, this, owner, mButtonBackgroundIndex);
    MakeBarButton(mToggle, toggle, this, owner, mButtonBackgroundIndex);
    MakeBarButton(mNext, next, this, owner, mButtonBackgroundIndex);
    // Sets the bar's width and height from the finished buttons before the bar is moved to its
    // place.
    LayoutButtons();
    MoveTo(point);
    return TRUE;
}

void BookmarkCtl::ShowBookmarkState(bool bookmarked, bool noPrevious, bool noNext)
{
    mBookmarked = bookmarked;
    mToggle.SetCheck(bookmarked ? 1 : 0);
    const bool rightToLeft = AskTitleDirection().rightToLeft;
    // In a right-to-left title mPrev carries the command for the next bookmark, so noNext has to
    // set the state of mPrev and noPrevious that of mNext.
    CPictBtn& previous = rightToLeft ? mNext : mPrev;
    CPictBtn& next = rightToLeft ? mPrev : mNext;
    previous.SetState(noPrevious ? 4 : 0);
    next.SetState(noNext ? 4 : 0);
}

void BookmarkCtl::LayoutButtons()
{
    // Only tips and commands change sides; the buttons themselves keep their places.
    if (AskTitleDirection().rightToLeft) {
        SetTipAndCommand(mPrev, kNextTip, ID_NEXT_BOOKMARK_BUTTON);
        SetTipAndCommand(mNext, kPrevTip, ID_PREVIOUS_BOOKMARK_MENU);
    } else {
        SetTipAndCommand(mPrev, kPrevTip, ID_PREVIOUS_BOOKMARK_MENU);
        SetTipAndCommand(mNext, kNextTip, ID_NEXT_BOOKMARK_BUTTON);
    }
    PlaceButton(mPrev, 0, 0);
    PlaceButton(mToggle, ButtonWidth(mPrev) + kSpacing, 0);
    // With widths of 20, 24 and 20 the buttons start at 0, 22 and 48, and the bar is 68 wide.
    PlaceButton(mNext, ButtonWidth(mPrev) + kSpacing + ButtonWidth(mToggle) + kSpacing, 0);
    mWidth = ButtonWidth(mPrev) + kSpacing + ButtonWidth(mToggle) + kSpacing + ButtonWidth(mNext);
    mHeight = std::max({ButtonHeight(mPrev), ButtonHeight(mToggle), ButtonHeight(mNext)});
}

// Nothing is drawn, but constructing the CPaintDC validates the update region; without it Windows
// would keep sending WM_PAINT.
void BookmarkCtl::OnPaint() { CPaintDC dc(this); }
