// The zoom screen's activation and layout.
#include "screens/ZoomView.h"

#include "foundation/GameMenuStruct.h"
#include "screens/BookmarkCtl.h"
#include "screens/StoryCtl.h"
#include "shell/FrameServices.h"
#include "messages/SoundMessages.h"

IMPLEMENT_DYNCREATE(ZoomView, TitleBaseView)

namespace {

// Sound play and record on, its recording submenu off; the video items off, its submenu on.
GameMenuStruct ZoomMenuRecord()
{
    GameMenuStruct record;
    record.mEnablePlay = 1;
    record.mEnableRecord = 1;
    record.mEnableRecordMenu = 0;
    record.mEnableVideoItems = 0;
    record.mEnableVideoMenu = 1;
    record.mCommand = ID_PLAY_SEGMENT_BUTTON;
    record.mAccelerators = 4;
    record.mSegmentGate = 1;
    record.mHelpPanelGate = 0;
    record.mKeepListsMenu = 0;
    record.mGrayViewItems = 0;
    return record;
}

}  // namespace

void ZoomView::ActivateScreen()
{
    SetZoomLayout(true);
    ActivateTitleScreen();
    const FrameSharedWindows& shared = SharedWindows();
    StoryCtl* const storyBar = SharedStoryBar();
    // These windows are shared through the frame, so they are hidden here explicitly; either may
    // be null or not yet have a window.
    for (CWnd* panel : {shared.translationHelp, shared.checkWords})
        if (panel && panel->GetSafeHwnd())
            panel->ShowWindow(SW_HIDE);
    if (storyBar && storyBar->GetSafeHwnd())
        storyBar->SetZoomed(true);
    // Without a frame the menu record and the caption are skipped, and the screen is still
    // repainted.
    if (FrameServices* frame = Frame()) {
        frame->ApplyGameMenuStruct(ZoomMenuRecord());
        // The caption is drawn active although the focus went to the story window.
        frame->FrameWindow()->SendMessage(WM_NCACTIVATE, TRUE, 0);
    }
    Invalidate(TRUE);
}

void ZoomView::LayoutScreen()
{
    TitleLayoutValues& v = LayoutValues();
    TitleLayoutResults& r = LayoutResults();
    r.client = GetCurrentClientRect();
    const FrameSharedWindows& shared = SharedWindows();
    StoryCtl* const storyBar = SharedStoryBar();
    // Without a bookmark bar, popupReserve keeps the value it had before.
    BookmarkCtl* const bookmarkBar = SharedBookmarkBar();
    if (bookmarkBar)
        v.popupReserve = bookmarkBar->GetBarWidth();
    // Must be set before the strip's rectangle, whose right edge is derived from it. With margin
    // 10, gap 4, strip height 30, media left 600 and reserve 50, the strip spans 10 to 540 across
    // and 4 to 34 down.
    r.mediaLeft = GetMediaLeft();
    const RECT popup =
        NonNegativeRect(RECT{v.margin, v.gap, r.mediaLeft - v.margin - v.popupReserve, v.gap + v.stripHeight});
    r.popupRight = popup.right;
    r.popupBottom = popup.bottom;
    MoveShared(shared.textStrip, popup);
    // Without a story bar nothing is reserved at the bottom and the story window reaches further
    // down.
    const int barHeight = storyBar ? storyBar->GetBarHeight() : 0;
    // The top hangs on r.popupBottom, so the strip has to be computed first. With the numbers
    // above, spacing 6, a client from 0 to 700 and a bar of 40, the story window runs from 44 to
    // 644.
    PlaceStoryWindow(NonNegativeRect(RECT{v.spacing + v.margin, v.gap + v.spacing + r.popupBottom,
                                          r.client.right - v.spacing - v.margin,
                                          r.client.bottom - 2 * v.spacing - r.client.top - v.gap - barHeight}));
}
