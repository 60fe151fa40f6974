// The numbers of the messages the movie player sends to its owner window, and the command that
// asks the owner to check the movie time during continuous play.
#pragma once

#include "platform/windef.h"

constexpr UINT WM_VIDEO_STOPPED = 5015;
constexpr UINT WM_VIDEO_USER_STOPPED = 5034;
constexpr UINT WM_VIDEO_NATIVE_SIZE = 5067;
constexpr UINT WM_VIDEO_PLAY_ENDED = 5103;
// The owner's segment-boundary and continuous-end reports.
constexpr UINT WM_VIDEO_SEGMENT_BOUNDARY = 5109;
constexpr UINT WM_VIDEO_CONTINUOUS_END = 5110;
constexpr UINT WM_VIDEO_SET_DIAGNOSTIC = 5125;
// Sent as a message by the player and routed as a command by the video window.
constexpr UINT ID_VIDEO_ESCAPE = 5081;
constexpr UINT ID_VIDEO_CHECK_TIME = 5200;
