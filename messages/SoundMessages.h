// The message and command numbers of the sound windows: those they handle, those they send to
// their parent, the main frame and the web client, and those they receive from the devices.
#pragma once

#include "QVData/MediaLocator.h"   // WM_LOCATE_MEDIA, the media locator's own message
#include "messages/WebMessages.h"  // WM_SERVER_UNREACHABLE
#include "platform/windef.h"

#include <cstdint>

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

// The sound window: its messages, the commands it handles and those it sends.
constexpr UINT WM_SOUNDWINDOW_TAKE_FORMAT = 5715;  // the compare mode
constexpr UINT WM_SOUNDWINDOW_GET_CLIENT_RECT = 5719;
constexpr UINT WM_SOUNDWINDOW_REPLAY_NATIVE = 5724;
constexpr UINT WM_SOUNDWINDOW_LEAVE_VIEW_A = 5725;
constexpr UINT WM_SOUNDWINDOW_SAVE_RECORDING = 5726;
constexpr UINT WM_SOUNDWINDOW_LOAD_RECORDING = 5727;
constexpr UINT WM_SOUNDWINDOW_LEAVE_VIEW_B = 5728;
constexpr UINT WM_SOUNDWINDOW_END_RUN = 5730;
constexpr UINT WM_SOUNDWINDOW_SHOW_HELP = 5731;
constexpr UINT WM_SOUNDWINDOW_LEAVE_VIEW_C = 5732;
constexpr UINT WM_SOUNDWINDOW_GET_PLAY_KIND = 5734;
constexpr UINT WM_SOUNDWINDOW_GET_HAS_TAKE = 5735;
constexpr UINT WM_SOUNDWINDOW_GET_STATE_A = 5736;
constexpr UINT WM_SOUNDWINDOW_GET_ZERO = 5737;
constexpr UINT WM_SOUNDWINDOW_GET_STATE_B = 5738;
constexpr UINT WM_SOUNDWINDOW_SET_MODE = 5739;
constexpr UINT WM_SOUNDWINDOW_SET_NOTIFY = 5740;
constexpr UINT WM_SOUNDWINDOW_SET_LAYOUT = 5742;
constexpr UINT WM_SOUNDWINDOW_SET_BUTTON_BACKGROUND = 5743;
constexpr UINT WM_SOUNDWINDOW_SET_SLOW_STATE = 5744;
constexpr UINT WM_SOUNDWINDOW_SET_COLORS = 5745;
constexpr UINT WM_SOUNDWINDOW_CREATE_PARTS = 5746;
constexpr UINT WM_SOUNDWINDOW_SET_RECT = 5761;
constexpr UINT WM_SOUNDWINDOW_NOTHING = 5772;
constexpr UINT WM_SOUNDWINDOW_SET_FONT = 5774;
constexpr UINT WM_SOUNDWINDOW_GET_GRAPH = 5775;
constexpr UINT WM_SOUNDWINDOW_STOP_ALL = 5789;
constexpr UINT WM_SOUNDWINDOW_ADOPT_CHILDREN = 5790;
constexpr UINT WM_SOUNDWINDOW_GET_METER = 5797;
constexpr UINT WM_SOUNDWINDOW_CLEAR_STATE = 5799;
constexpr UINT WM_SOUNDWINDOW_SET_BACKGROUND = 5808;
constexpr UINT WM_SET_SLOW_SOUND = 5718;  // to the frame: lParam the slow toggle's state
constexpr UINT ID_PLAY_TAKE = 204;
constexpr UINT ID_PLAY_TAKE_B = 5713;
constexpr UINT ID_PLAY_TAKE_C = 5729;
constexpr UINT ID_COMPARE_PLAY_B = 5747;
constexpr UINT ID_SLOW_TOGGLE = 209;
constexpr UINT ID_SHOW_SLOW_PALETTE = 1388;
constexpr UINT ID_PLAY_WORD_BUTTON = 1402;
constexpr UINT ID_PLAY_SEGMENT_BUTTON = 1403;
constexpr UINT ID_RECORD_DOWN = 5720;
constexpr UINT ID_RECORD_UP = 5721;
constexpr UINT ID_TOGGLE_COMPARE_MODE = 5714;
constexpr UINT ID_TAKE_SCORED = 5716;
constexpr UINT ID_TAKE_READY = 5733;
constexpr UINT ID_SCORED_PLAYBACK_DONE = 5785;  // to the notification window
// WM_COMMAND to the current screen (from the frame) or the notification window (from the sound
// window): the sound activity ended; stop it.
constexpr UINT ID_LESSON_STOP_ACTIVITY = 5711;
constexpr UINT ID_GRAPH_KIND_NONE = 58096;  // graphs hidden, meter shown
constexpr UINT ID_GRAPH_KIND_PITCH = 58086;
constexpr UINT ID_GRAPH_KIND_EMPTY = 58085;
constexpr UINT ID_GRAPH_KIND_FRICATIVES = 58089;
constexpr UINT ID_GRAPH_KIND_VOWELS = 58084;

// A range of native segments to save as a WAVE file (5726 with wParam 0).
struct SoundRangeRecord {
    char path[260];
    int32_t firstSegment;
    int32_t lastSegment;
};

// Sound delivery and its neighbours.
constexpr UINT WM_SOUND_DATA_READY = 5756;  // from the web client: wParam length, lParam heap buffer
constexpr UINT WM_WEB_GET_AUDIO_KIND = 1032;
constexpr UINT WM_WEB_GET_WORD_SOUND = 1033;
constexpr UINT WM_WEB_GET_SEGMENT_SOUND = 1034;
constexpr UINT WM_WEB_SET_SOUND_WINDOW = 1049;

// Interface-language strings of the sound windows.
constexpr UINT IDS_SLOW_SOUND_FAILED = 58001;
constexpr UINT IDS_SOUND_DEVICE_ERROR = 58076;
