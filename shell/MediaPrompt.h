// The media-location prompt of a title open, which the media dialogs implement: asked when a
// title's sound was not found, it answers 0 when nothing more is to be done, 2001 when the
// learner cancelled, or the dialog's result. Without one installed the open goes on without it.
#pragma once

class MediaPrompt {
public:
    static constexpr int kCancelled = 2001;

    virtual ~MediaPrompt() = default;
    virtual int LocateTitleMedia(int mode) = 0;
    // The last LocateTitleMedia showed the learner the prompt, who cleared its "ask me again".
    virtual bool DeclinedAskingAgain() const { return false; }
    // The media notice of the reading and theater commands (title open, video, sound); its result.
    virtual int ShowMediaNotice(bool hasTitle, bool video, bool sound)
    {
        (void)hasTitle;
        (void)video;
        (void)sound;
        return 0;
    }
};
