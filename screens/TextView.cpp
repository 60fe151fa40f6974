// The text screen's layout: the translation and check-word windows and the story above them.
#include "screens/TextView.h"

#include "screens/CheckWordsWindow.h"
#include "screens/StoryCtl.h"
#include "screens/TranslationHelpWindow.h"
#include "ui/story/StoryWindow.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(TextView, TitleBaseView)

TextView::TextView() { SetStoryBottomMargin(kStoryBottomMargin); }

void TextView::LayoutScreen() { TextLayout(); }

void TextView::TextLayout()
{
    // BaseLayout has to run first: it stores the client rectangle, X and the popup bottom that the
    // later steps read.
    BaseLayout();
    PlaceTranslationWindow();
    PlaceCheckwordWindow();
    PlaceStoryWindows();
    Invalidate(TRUE);
}

// A missing window counts as height 0. With H 600, gap 5, translation height 100, bar height 26
// and check-word height 150, the candidates are 464 and 435, so the panel starts at 435.
// GetStoryBottom calls this version by its qualified name, so overriding GetPanelTop alone does
// not move the story's bottom.
int TextView::GetPanelTop()
{
    const TitleLayoutValues& v = LayoutValues();
    const FrameSharedWindows& shared = SharedWindows();
    StoryCtl* const storyBar = SharedStoryBar();
    const int h = ClientHeight();
    const int translationHeight = AsQVWnd(shared.translationHelp) ? AsQVWnd(shared.translationHelp)->GetHeight() : 0;
    const int barHeight = AsQVWnd(storyBar) ? storyBar->GetBarHeight() : 0;
    int checkwordHeight = 0;
    if (auto* checkwords = dynamic_cast<CheckWordsWindow*>(AsQVWnd(shared.checkWords)))
        checkwordHeight = checkwords->GetMinimumHeight();
    return std::min(h - 2 * v.gap - translationHeight - barHeight, h - 3 * v.gap - checkwordHeight);
}

int TextView::GetStoryRight() { return LayoutResults().client.right - 18; }

void TextView::PlaceTranslationWindow()
{
    const TitleLayoutValues& v = LayoutValues();
    const int x = LayoutResults().mediaLeft;
    const int left = v.margin + 6;
    // With the default values and a client 800 wide, X is 538, so the window spans 16 to 510. The
    // lower limit keeps right from falling below left in a narrow client.
    const int right = std::max(left, x - v.spacing - v.margin - 12);
    const int bottom = ClientHeight() - v.gap - 12;
    const FrameSharedWindows& shared = SharedWindows();
    CQVWnd* translation = AsQVWnd(shared.translationHelp);
    if (!translation)
        return;
    if (auto* help = dynamic_cast<TranslationHelpWindow*>(translation))
        help->SetPlacement(POINT{right, std::max(bottom, help->GetTop())}, POINT{left, 0});
    else
        MoveShared(translation, RECT{left, translation->GetTop(), right, bottom});
    // The top is read again after the move above, so the bar's slot ends one margin above the
    // window's new position. Without a translation window the early return leaves the bar unplaced
    // here.
    PlaceStoryBar(NonNegativeRect(RECT{v.margin, GetStoryBottom(), right, translation->GetTop() - v.margin}));
}

void TextView::PlaceCheckwordWindow()
{
    const TitleLayoutValues& v = LayoutValues();
    const POINT topLeft{LayoutResults().mediaLeft + 6, GetPanelTop() + 12};
    const POINT bottomRight{std::max(topLeft.x, ClientWidth() - v.margin - 12),
                            std::max(topLeft.y, ClientHeight() - v.gap - 12)};
    CWnd* window = SharedWindows().checkWords;
    // SetPlacement takes the bottom-right corner first, then the top-left.
    if (auto* checkwords = dynamic_cast<CheckWordsWindow*>(AsQVWnd(window)))
        checkwords->SetPlacement(bottomRight, topLeft);
    else
        MoveShared(window, RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
}

void TextView::PlaceStoryWindows()
{
    if (IsRecordingLayout())
        return;
    const TitleLayoutValues& v = LayoutValues();
    const int top = LayoutResults().popupBottom + v.gap + v.spacing;
    // With the defaults the popup ends at 31, so the story starts at 42; a story bottom of 435
    // puts its lower edge at 435 - 5 - 6 - 20 = 404.
    const RECT story{v.margin + v.spacing, top, GetStoryRight(),
                     GetStoryBottom() - v.gap - v.spacing - GetStoryBottomMargin()};
    PlaceStoryWindow(NonNegativeRect(story));
    KeepStoryNonNegative();
}

void TextView::KeepStoryNonNegative()
{
    const FrameSharedWindows& shared = SharedWindows();
    for (CQVWnd* wnd : {AsQVWnd(shared.storyWindow), AsQVWnd(SharedStoryBar())}) {
        if (!wnd)
            continue;
        // This tests where the windows really ended up, which may differ from the rectangle they
        // were asked to take.
        const RECT placed = *wnd->GetRect();
        if (placed.right < placed.left || placed.bottom < placed.top)
            wnd->MoveTo(NonNegativeRect(placed));
    }
}
