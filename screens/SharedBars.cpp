#include "screens/SharedBars.h"

#include "screens/BookmarkCtl.h"
#include "screens/SliderPalettes.h"
#include "screens/StoryCtl.h"
#include "screens/VideoCtl.h"

namespace {

class FrameBars : public SharedBars {
public:
    ~FrameBars() override
    {
        // The bookmark bar lives inside the story bar once laid out: release it first.
        mBookmark.reset();
        mStory.reset();
    }

    bool Create(CWnd* frame, QvColorScheme* scheme) override
    {
        bool made = mVideo.CreateCtl(frame, POINT{0, 50});
        mVideo.Show(SW_HIDE);
        made &= mBookmark->CreateCtl(frame, POINT{20, 20}) != FALSE;
        mBookmark->Show(SW_HIDE);
        mStory->SetCompanion(mBookmark.get());
        made &= mStory->CreateCtl(frame, RECT{20, 70, 520, 97}) != FALSE;
        mStory->Show(SW_HIDE);
        made &= mPlain.Create(frame, ControlsWindow::kNoBackground, false) != FALSE;
        mPlain.Show(SW_HIDE);
        RECT client{0, 0, 0, 0};
        if (frame)
            frame->GetClientRect(&client);
        const RECT first{client.left + 125, client.top + 200, client.left + 165, client.bottom - 100};
        for (SliderPalette* palette : {static_cast<SliderPalette*>(&mSlow), static_cast<SliderPalette*>(&mWords)}) {
            palette->SetColorScheme(scheme);
            made &= palette->CreateCtl(frame) != FALSE;
            palette->MoveWindow(first, FALSE);
        }
        return made;
    }
    CWnd* VideoBar() override { return &mVideo; }
    CWnd* StoryBar() override { return mStory.get(); }
    CWnd* BookmarkBar() override { return mBookmark.get(); }
    CWnd* PlainBar() override { return &mPlain; }
    CWnd* SlowSoundPalette() override { return &mSlow; }
    CWnd* WordSpacingPalette() override { return &mWords; }

    void ToggleSlowSoundPalette(int slowFactor) override
    {
        if (mSlow.IsWindowVisible()) {
            mSlow.Show(SW_HIDE);
            return;
        }
        mSlow.SetSliderValue(slowFactor + 100);
        mSlow.Show(SW_SHOW);
        mSlow.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    void ToggleWordSpacingPalette() override { mWords.Show(mWords.IsWindowVisible() ? SW_HIDE : SW_SHOW); }

private:
    VideoCtl mVideo;
    std::unique_ptr<StoryCtl> mStory = std::make_unique<StoryCtl>();
    std::unique_ptr<BookmarkCtl> mBookmark = std::make_unique<BookmarkCtl>();
    ControlsWindow mPlain;
    SlowSoundCtl mSlow;
    WordSpaceCtl mWords;
};

}  // namespace

std::unique_ptr<SharedBars> MakeSharedBars() { return std::make_unique<FrameBars>(); }
