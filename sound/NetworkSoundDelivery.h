// The network sound source of the web editions: the same sound bytes as the local sound set, asked
// of the web client window by message. The audio kind message (1032) gives the sound version of
// both words and segments; a word (1033, by its word-index entry from the title's word-sound file)
// or a segment range (1034) is asked for, and during that call the web client hands the reply's
// bytes over with WM_SOUND_DATA_READY (5756), which reaches this window through the segment
// player. Only a request that answered 200 gives sound: bytes that came with any other answer are
// dropped unplayed. A segment asked of a server that cannot be reached or does not answer in time
// shows nothing here: the frame is told (WM_SERVER_UNREACHABLE, posted, so that it acts once the
// player's call has ended) and says it in its own message, as it does for a movie.
#pragma once

#include "sound/SoundDelivery.h"

class NetworkSoundDelivery : public SoundDelivery {
public:
    // The text of the message shown when the server answers a segment's sound request with a
    // status other than 200.
    static constexpr const char* kSegmentErrorFormat = "Error %d\nSound is not available for Segment %d";
    // The text shown when a segment's sound did not arrive whole (the reply was cut or garbled).
    static constexpr const char* kSegmentLostFormat = "Sound is not available for Segment %d.";

    SoundBytes GetWordSound(int item) override;
    SoundBytes GetSegmentSound(int first, int last) override;
    bool HasWordSound(int) override { return true; }
    bool HasSegmentSound(int) override { return true; }
    bool OpenMedia(const SoundMediaPart* media) override;
    void Close() override;
    int AskReplaceMedia() override { return 1; }

protected:
    // Keeps the delivered buffer (lParam, now owned here) and its length (wParam); 1.
    LRESULT OnSoundDataReady(WPARAM length, LPARAM buffer);
    DECLARE_MESSAGE_MAP()

private:
    // Sends one sound request; the delivered bytes when it answered 200, else none.
    SoundBytes Request(UINT message, WPARAM wParam, LPARAM lParam, int& status);

    HWND mWebClient;
    std::string mTitleCode;
    SoundBytes mDelivered;
};
