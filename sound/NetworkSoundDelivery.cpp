/*
 * Asks the web client window for sounds with synchronous messages and collects the bytes that
 * arrive by a second message while the first is still being handled. OpenMedia must come first,
 * since it stores the window and opens the word index. Both kinds of sound go through Request,
 * with mDelivered as the hand-over point between it and OnSoundDataReady.
 */
#include "sound/NetworkSoundDelivery.h"

#include "platform/http/HttpConnection.h"
#include "platform/ui/MessageBox.h"
#include "messages/SoundMessages.h"

#include <cstdio>

BEGIN_MESSAGE_MAP(NetworkSoundDelivery, SoundDelivery)
ON_MESSAGE(WM_SOUND_DATA_READY, OnSoundDataReady)
END_MESSAGE_MAP()

bool NetworkSoundDelivery::OpenMedia(const SoundMediaPart* media)
{
    mMedia = media;
    if (!media || !media->webClientWindow)
        return false;
    mWebClient = media->webClientWindow;
    mWordSoundPath = media->wordSoundPath;
    mTitleCode = media->titleCode;
    int32_t version = 0;
    ::SendMessage(mWebClient, WM_WEB_GET_AUDIO_KIND, reinterpret_cast<WPARAM>(&version),
                  reinterpret_cast<LPARAM>(mTitleCode.c_str()));
    mWordVersion = version;
    mSegmentVersion = version;
    // Word entries are looked up in this file, so without it the whole source counts as not open,
    // segments included.
    mWordSoundFile.reset(mWordSoundPath.empty() ? nullptr : std::fopen(mWordSoundPath.c_str(), "rb"));
    mOpen = mWordSoundFile != nullptr;
    return mOpen;
}

void NetworkSoundDelivery::Close()
{
    mDelivered = {};
    mWordSoundFile.reset();
    mOpen = false;
}

LRESULT NetworkSoundDelivery::OnSoundDataReady(WPARAM length, LPARAM buffer)
{
    // Takes ownership: the buffer is later freed with delete[], so it must come from a matching
    // new[].
    mDelivered.data.reset(reinterpret_cast<BYTE*>(buffer));
    mDelivered.length = static_cast<LONG>(length);
    return 1;
}

SoundBytes NetworkSoundDelivery::Request(UINT message, WPARAM wParam, LPARAM lParam, int& status)
{
    // Cleared before sending, so that a reply without bytes cannot hand back the sound of an
    // earlier request.
    mDelivered = {};
    status = static_cast<int>(::SendMessage(mWebClient, message, wParam, lParam));
    SoundBytes delivered = std::move(mDelivered);
    mDelivered = {};
    if (status != 200)
        return {};
    return delivered;
}

SoundBytes NetworkSoundDelivery::GetWordSound(int item)
{
    const int32_t entry = GetWordEntry(item);
    if (entry < 0)
        return {};
    int status = 0;
    return Request(WM_WEB_GET_WORD_SOUND, 0, entry, status);
}

SoundBytes NetworkSoundDelivery::GetSegmentSound(int first, int last)
{
    int status = 0;
    SoundBytes bytes = Request(WM_WEB_GET_SEGMENT_SOUND, static_cast<WPARAM>(first), last, status);
    if (status == 200)
        return bytes;
    if (status == platform::http::kErrorCannotConnect || status == platform::http::kErrorTimeout) {
        if (mServerNotice)
            ::PostMessage(mServerNotice, WM_SERVER_UNREACHABLE, 0, 0);
        return bytes;
    }
    // Segments count from 0 here and from 1 in the text: first = 4 is shown as Segment 5.
    char text[96];
    if (platform::http::IsTransportError(status))
        std::snprintf(text, sizeof text, kSegmentLostFormat, first + 1);
    else
        std::snprintf(text, sizeof text, kSegmentErrorFormat, status, first + 1);
    MessageBox(HWND(), text, nullptr, MB_OK);
    return bytes;
}
