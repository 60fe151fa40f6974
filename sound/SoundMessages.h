// The message and command numbers of the sound windows: those they handle, those they send to
// their parent, the main frame and the web client, and those they receive from the devices.
#pragma once

#include "QVData/MediaLocator.h"  // WM_LOCATE_MEDIA, the media locator's own message
#include "platform/windef.h"

// The sound device windows (SoundPalette).
constexpr UINT WM_RECORD_START = 9700;
constexpr UINT WM_RECORD_STOP = 9701;
constexpr UINT WM_RECORD_DONE = 9703;     // posted to the parent: wParam role id, lParam 1 when the buffer filled
constexpr UINT WM_SOUND_PROGRESS = 5783;  // sent to the parent: wParam role id, lParam address of a float

// The segment player (the sound window's base).
constexpr UINT WM_SOUND_PLAY_WORDS = 5701;
constexpr UINT WM_SOUND_PLAY_SEGMENTS_POSTED = 5702;
constexpr UINT ID_SOUND_STOP = 5703;
constexpr UINT WM_SOUND_IS_PLAYING = 5704;
constexpr UINT WM_SOUND_OPEN = 5706;
constexpr UINT WM_SOUND_PLAY_DONE = 5707;
constexpr UINT WM_SOUND_NEXT_WORD = 5708;
constexpr UINT ID_SOUND_STOPPED = 5709;
constexpr UINT WM_SOUND_MEDIA_MISSING = 5710;
constexpr UINT WM_ADVANCE_SEGMENT = 5712;
constexpr UINT WM_SOUND_GET_DELIVERY_STATE = 5752;
constexpr UINT WM_SOUND_CLOSE = 5753;
constexpr UINT WM_SOUND_QUERY_SLOW = 5755;
constexpr UINT WM_SOUND_GET_MEDIA_STATE = 5759;
constexpr UINT WM_SOUND_RELOCATE_MEDIA = 5760;
constexpr UINT WM_SOUND_GET_VERSION = 5764;
constexpr UINT WM_SOUND_GET_SEGMENT_VERSION = 5765;
constexpr UINT WM_SOUND_HAS_WORD_SOUND = 5773;
constexpr UINT WM_SOUND_HAS_SEGMENT_SOUND = 5798;
constexpr UINT WM_SOUND_WORD_SOUND_STATE = 5801;

// Sound delivery and its neighbours.
constexpr UINT WM_SOUND_DATA_READY = 5756;  // from the web client: wParam length, lParam heap buffer
constexpr UINT WM_WEB_GET_AUDIO_KIND = 1032;
constexpr UINT WM_WEB_GET_WORD_SOUND = 1033;
constexpr UINT WM_WEB_GET_SEGMENT_SOUND = 1034;
constexpr UINT WM_WEB_SET_SOUND_WINDOW = 1049;
constexpr UINT WM_SERVER_UNREACHABLE = 1124;

// Interface-language strings of the sound windows.
constexpr UINT IDS_SLOW_SOUND_FAILED = 58001;
constexpr UINT IDS_SOUND_DEVICE_ERROR = 58076;
