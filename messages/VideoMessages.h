// The numbers of the video messages: those the video control takes from the screens and the main
// frame, those the video windows and the movie player send to their owner and notify windows, the
// commands they route, and the records some messages point at. Numbers are fixed.
#pragma once

#include "messages/WebMessages.h"  // WM_WEB_GET_MOVIE, WM_SERVER_UNREACHABLE
#include "platform/windef.h"

#include <cstddef>

// ---- The video control's messages (handed on to the active video window) ----
constexpr UINT WM_VIDEO_IS_OPEN = 5000;
constexpr UINT WM_VIDEO_PLAY_SEGMENT = 5003;
constexpr UINT WM_VIDEO_PLAY_FRAMES = 5004;
constexpr UINT WM_VIDEO_IS_PLAYING = 5006;
constexpr UINT WM_VIDEO_PREV_DISTINCT_SEGMENT = 5007;
constexpr UINT WM_VIDEO_NEXT_DISTINCT_SEGMENT = 5008;
constexpr UINT WM_VIDEO_STOP = 5010;
constexpr UINT WM_VIDEO_SHOW_SEGMENT = 5011;
constexpr UINT WM_VIDEO_QUERY_SEGMENT = 5014;
constexpr UINT WM_VIDEO_STOPPED = 5015;
constexpr UINT WM_VIDEO_GET_DISPLAY_SIZE = 5016;
constexpr UINT WM_VIDEO_ACCEPT_QUERY = 5017;
constexpr UINT WM_VIDEO_SET_DISPLAY_SCALE = 5018;
constexpr UINT WM_VIDEO_SHOW_SEGMENT_2 = 5022;
constexpr UINT WM_VIDEO_SET_NOTIFY_WINDOW = 5023;
constexpr UINT WM_VIDEO_GET_NATIVE_SIZE = 5025;
constexpr UINT WM_VIDEO_COPY_PICTURE = 5026;
constexpr UINT WM_VIDEO_PLAY_SEGMENTS = 5027;
constexpr UINT WM_VIDEO_ADVANCE_SEGMENT = 5029;
constexpr UINT WM_VIDEO_GET_AUX_VALUES = 5030;
constexpr UINT WM_VIDEO_SHOW_FRAME = 5031;
constexpr UINT WM_VIDEO_MEDIA_MISSING = 5032;
constexpr UINT WM_VIDEO_STOP_DONE = 5033;
constexpr UINT WM_VIDEO_USER_STOPPED = 5034;
constexpr UINT WM_VIDEO_OPEN_MOVIE = 5050;
constexpr UINT WM_VIDEO_SEGMENT_REACHED = 5051;
constexpr UINT WM_VIDEO_CLOSE = 5055;
constexpr UINT WM_VIDEO_GET_SEGMENT_TEXT = 5056;
constexpr UINT WM_VIDEO_IS_BUSY = 5058;
constexpr UINT WM_VIDEO_SHOW_WINDOW = 5062;
constexpr UINT WM_VIDEO_SET_OWNER = 5063;
constexpr UINT WM_VIDEO_SET_RECT = 5065;
constexpr UINT WM_VIDEO_GET_DISPLAY_SIZE_2 = 5066;
constexpr UINT WM_VIDEO_NATIVE_SIZE = 5067;
constexpr UINT WM_VIDEO_ACCEPT_QUERY_2 = 5068;
constexpr UINT WM_VIDEO_GET_RANGE_KIND = 5070;
constexpr UINT WM_VIDEO_SET_AUX_WINDOW = 5071;
constexpr UINT WM_VIDEO_SET_MEDIA_FOLDER = 5072;
constexpr UINT WM_VIDEO_SET_CONTINUE = 5073;
constexpr UINT WM_VIDEO_TOGGLE_PLAY = 5074;
constexpr UINT WM_VIDEO_SET_OPTION_FLAG = 5075;
constexpr UINT WM_VIDEO_SUSPEND = 5076;
constexpr UINT WM_VIDEO_TRY_CLOSE = 5077;
constexpr UINT WM_VIDEO_SET_FRAME_STATUS = 5078;
constexpr UINT WM_VIDEO_SEGMENT_MOVIE_MISSING = 5080;
constexpr UINT WM_VIDEO_SET_MEDIA_LEVEL = 5082;
constexpr UINT WM_VIDEO_SHOW_CURRENT_FRAME = 5085;
constexpr UINT WM_VIDEO_IGNORED = 5086;
constexpr UINT WM_VIDEO_FORWARD_5087 = 5087;
constexpr UINT WM_VIDEO_GET_SEGMENT_LIST = 5089;
constexpr UINT WM_VIDEO_SAVE_INDEX = 5090;
constexpr UINT WM_VIDEO_GET_CURRENT_FRAME = 5091;
constexpr UINT WM_VIDEO_APPEND_SEGMENT = 5092;
constexpr UINT WM_VIDEO_TRUNCATE_SEGMENTS = 5093;
constexpr UINT WM_VIDEO_ASK_FRAME_RATE = 5094;
constexpr UINT WM_VIDEO_RELOAD_INDEX = 5095;
constexpr UINT WM_VIDEO_BACKUP_INDEX = 5096;
constexpr UINT WM_VIDEO_LOAD_BACKUP_INDEX = 5097;
constexpr UINT WM_VIDEO_GET_DURATION = 5098;
constexpr UINT WM_VIDEO_GET_MOVIE_NAME = 5101;
constexpr UINT WM_VIDEO_GET_STILL_FRAME = 5102;
constexpr UINT WM_VIDEO_PLAY_ENDED = 5103;
constexpr UINT WM_VIDEO_CHECK_SEGMENT_MOVIES = 5104;
constexpr UINT WM_VIDEO_GET_DIAGNOSTIC = 5105;
constexpr UINT WM_VIDEO_GET_PLAYER_STATE = 5106;
constexpr UINT WM_VIDEO_SELECT_SOURCE = 5107;
constexpr UINT WM_VIDEO_TRACE_TEXT = 5108;
constexpr UINT WM_VIDEO_SET_TELL_OWNER = 5112;
constexpr UINT WM_SLOWCTL_SET_TOGGLE = 5113;
constexpr UINT WM_VIDEO_SET_PATH_2 = 5114;
constexpr UINT WM_VIDEO_TRACE_TEXT_2 = 5115;
constexpr UINT WM_VIDEO_PLACE_DEFAULT = 5116;
constexpr UINT WM_VIDEO_MEDIA_CHECK = 5118;
constexpr UINT WM_VIDEO_ESCAPE_RELEASED = 5119;
constexpr UINT WM_VIDEO_REDRAW = 5121;
constexpr UINT WM_VIDEO_GET_SEGMENT_LENGTH = 5122;
constexpr UINT WM_VIDEO_SEGMENT_DONE = 5123;
constexpr UINT WM_VIDEO_CLEAR_DIAGNOSTIC = 5124;
constexpr UINT WM_VIDEO_SET_DIAGNOSTIC = 5125;

// ---- The movie player's reports to its owner ----
// The owner's segment-boundary and continuous-end reports.
constexpr UINT WM_VIDEO_SEGMENT_BOUNDARY = 5109;
constexpr UINT WM_VIDEO_CONTINUOUS_END = 5110;
// Sent as a message by the player and routed as a command by the video window.
constexpr UINT ID_VIDEO_ESCAPE = 5081;
constexpr UINT ID_VIDEO_CHECK_TIME = 5200;
// Command 5010: stop the running playback.
constexpr UINT ID_VIDEO_STOP_PLAYBACK = 5010;

// ---- Messages of neighbours that the video windows send ----
// To the web client window, WM_WEB_GET_MOVIE: fetch one movie (wParam the letter, lParam the
// segment or frame number) into its "TempMedia\" folder. To the owner, WM_SERVER_UNREACHABLE.
// To the notify window and the owner: make segment wParam the current one (WM_ADVANCE_SEGMENT,
// messages/SoundMessages.h).

// The video control's child id and the id of its video windows.
constexpr UINT IDC_VIDEO_CONTROL = 4001;

// ---- Records that messages point at ----
// A caller's text buffer and its room in bytes (terminator included), for the names copied out
// (5101, 5118): the copy never writes more than `room` bytes.
struct VideoNameBuffer {
    char* text = nullptr;
    size_t room = 0;
};

// 5026: stretch the window's picture (source size, from 0, 0) into a context at 0, 0.
struct VideoCopyRequest {
    HDC target;
    int targetWidth = 0;
    int targetHeight = 0;
    int sourceWidth = 0;
    int sourceHeight = 0;
};
