// The window messages of the web client window that no lower subsystem declares: those it handles
// and those it sends. The sound messages it shares with the sound window are declared in
// messages/SoundMessages.h, the list messages in learner/ListTimeLog.h. Numbers are fixed.
#pragma once

#include "platform/windef.h"

// The web client window's child id.
constexpr UINT IDC_WEB_CLIENT = 3001;

constexpr UINT WM_WEB_SET_REPLY_WINDOW = 1024;
constexpr UINT WM_WEB_LOGOUT = 1031;
constexpr UINT WM_WEB_LOAD_TITLE = 1036;
constexpr UINT WM_WEB_LOAD_VIDEO_INDEX = 1037;
constexpr UINT WM_WEB_PREPARE_VIDEO = 1038;
constexpr UINT WM_WEB_GET_MOVIE = 1039;
constexpr UINT WM_WEB_LOAD_CONPRAC_FILE = 1040;
constexpr UINT WM_WEB_SEND_USAGE_STATS = 1041;
constexpr UINT WM_WEB_SEND_SCORES = 1046;
constexpr UINT WM_WEB_SET_AUX_WINDOW = 1050;
constexpr UINT WM_WEB_SEND_STORED_STATS = 1051;
constexpr UINT WM_WEB_LOAD_STYLE_FILE = 1058;

// The title selection's request for the author introduction of a server title: wParam the path of
// the file to write, lParam the catalogue entry; 200 when the file was written.
constexpr UINT WM_WEB_GET_AUTHOR_INTRO = 1054;

// To the owner, from the sound and video windows that fetch from the server: it cannot be reached.
constexpr UINT WM_SERVER_UNREACHABLE = 1124;

// Sent by the web client window to its reply window when a title's files are stored.
constexpr UINT WM_TITLE_FILES_READY = 1131;
