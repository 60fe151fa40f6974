// The ids of the application shell: commands, strings and dialog templates of the resource module,
// the messages the frame sends to or takes from its child windows, its timers and the view ids.
// The resource script and the code both include this file, so that they cannot drift apart; no
// id of the frame is written as a bare number anywhere else. Plain #define lines, so that the
// resource compiler reads them too.
#pragma once

// ---- View ids (also the screens' child-window ids) ----
#define VIEW_TITLE_SELECTION 2
#define VIEW_TEXT 3
#define VIEW_READING 4
#define VIEW_THEATER 5
#define VIEW_FULL_SCREEN 6
#define VIEW_LISTEN_SPEAK 7
#define VIEW_ZOOM 8
#define VIEW_GAME 9
#define VIEW_CONVERSATION 10
#define VIEW_EXERCISES 11

// ---- Child window ids ----
#define IDC_WEB_CLIENT 3001
#define IDC_TIME_STATS 3001
#define IDC_SOUND_WINDOW 1001
#define IDC_LESSON_PANEL 1001
#define IDC_VIDEO_CONTROL 4001
#define IDC_STORY_WINDOW 9747

// ---- Framework commands ----
#define ID_APP_EXIT 57665
#define ID_APP_ABOUT 57664
#define ID_HELP_INDEX 57670
#define ID_HELP_FINDER 57667
#define ID_DEFAULT_HELP 57671
#define ID_FILE_PRINT_SETUP 57606

// ---- Frame commands ----
#define ID_INTRO_VIDEO_DONE 1373
#define ID_CHECKWORDS_REFRESH 5937

// ---- Document template ----
#define IDR_MAINFRAME 2

// ---- Dialog templates ----
#define IDD_NO_SOUND 635
#define IDD_PROGRESS 645
#define IDC_PROGRESS_BAR 1319

// ---- Strings ----
#define IDS_PROGRESS_WINDOW_CAPTION 22003
#define IDS_OPENING_TITLE 35082
#define IDS_PROGRESS_SOUND 35343
#define IDS_PROGRESS_LEARNER 35084
#define IDS_PROGRESS_VIDEO 35085
#define IDS_PROGRESS_SCREENS 35087
#define IDS_PROGRESS_STORY 35482
#define IDS_SOUND_CAPTION 35088
#define IDS_TITLE_INFO_UNREADABLE 35138
#define IDS_DEFAULT_LEARNER 35277
#define IDS_OLE_FAILED 35293
#define IDS_CHILD_WINDOWS_FAILED 35295
#define IDS_CANNOT_CLOSE 35528
#define IDS_ALREADY_RUNNING 61390
#define IDS_SOCKETS_FAILED 61391

// ---- Messages to the video control ----
#define WM_VIDEO_IS_OPEN 5000
#define WM_VIDEO_STOP 5010
#define WM_VIDEO_QUERY_SEGMENT 5014
#define WM_VIDEO_SET_NOTIFY_WINDOW 5023
#define WM_VIDEO_OPEN_MOVIE 5050
#define WM_VIDEO_CLOSE 5055
#define WM_VIDEO_SHOW_WINDOW 5062
#define WM_VIDEO_SET_OWNER 5063
#define WM_VIDEO_GET_RANGE_KIND 5070
#define WM_VIDEO_SET_AUX_WINDOW 5071
#define WM_VIDEO_SET_MEDIA_FOLDER 5072
#define WM_VIDEO_TRY_CLOSE 5077
#define WM_VIDEO_SET_MEDIA_LEVEL 5082
#define WM_VIDEO_FORWARD_5087 5087
#define WM_VIDEO_GET_PLAYER_STATE 5106
#define WM_VIDEO_SET_PATH_2 5114

// ---- Messages to the sound window ----
#define ID_SOUND_STOP_COMMAND 5703
#define WM_SOUND_OPEN_SESSION 5706
#define WM_SOUND_NEXT_WORD_REPLY 5708
#define WM_SOUND_ADVANCE_SEGMENT_REPLY 5712
#define WM_SOUNDWINDOW_LEAVE_VIEW_A 5725
#define WM_SOUNDWINDOW_LEAVE_VIEW_B 5728
#define WM_SOUNDWINDOW_LEAVE_VIEW_C 5732
#define WM_SOUNDWINDOW_SET_RECORD 5740
#define WM_SOUNDWINDOW_SET_LAYOUT 5742
#define WM_SOUNDWINDOW_SET_COLORS 5745
#define WM_SOUNDWINDOW_CREATE_PARTS 5746
#define WM_SOUND_DELIVERY_STATE 5752
#define WM_SOUND_CLOSE_SESSION 5753
#define WM_SOUND_VERSION 5764
#define WM_SOUNDWINDOW_SET_FONT 5774
#define WM_SOUNDWINDOW_CLEAR_STATE 5799

// ---- Messages the frame takes ----
#define WM_STORY_WORD_REPLY 1387
#define WM_SHOW_HELP_TOPIC 1478
#define WM_SESSION_READY 1129
#define WM_TITLESEL_SET_MODE 1374
#define WM_STORY_GO_TO_WORD 9730
#define WM_WEB_SET_REPLY_WINDOW 1024

// ---- Lesson panels: translation, grammar and check-words windows (shell/LessonPanels.h) ----
// Messages the frame takes from the panels.
#define WM_GET_PANEL_STATE_A 1369
#define WM_SHOW_TEXT_HINT 1320
#define WM_SHOW_LIST_MENU 5936
// Messages the panels take.
#define WM_LIST_GOTO_NOTE_ITEM 9724
#define WM_GRAMMAR_UPDATE_WORD 35773
#define WM_HELP_UPDATE_WORD 35774
#define WM_HELP_SET_LINES 35775
#define WM_GRAMMAR_MOVE 35776
// Commands the panels send to the frame.
#define ID_PANEL_LAYOUT_CHANGED 5920
#define ID_PANEL_SETTINGS_CHANGED 5921
#define ID_HIDE_HINT_POPUP 1323
#define ID_TOGGLE_KEYBOARD_LANGUAGE 1288
#define ID_NEXT_CHECKWORD 35020
#define ID_PREVIOUS_CHECKWORD 35022
#define ID_SHOW_CHECKWORD_LISTS 35042
#define ID_NEXT_NOTE 35061
#define ID_PREVIOUS_NOTE 35062
#define ID_SHOW_NOTE_LISTS 35073
// The first command of the grammar topics (12000 + topic code).
#define ID_GRAMMAR_TOPIC_FIRST 12000

// ---- Sound session block: the sound window's commands ----
#define ID_SOUND_SESSION_COMMAND_1 1403
#define ID_SOUND_SESSION_COMMAND_2 1388
#define ID_SOUND_SESSION_COMMAND_3 1402

// ---- Frame timers ----
#define TIMER_GO_TO_CURRENT_WORD 202
#define TIMER_INTRO_WAIT 203
#define TIMER_QUIT 2056
#define TIMER_CLOSE_FRAME 2057
#define TIMER_SCREEN_516 516

// ---- Screen base: what every screen sends the frame ----
#define WM_CLOSE_HINT 1367
#define WM_PLAY_SEGMENTS 6514
#define WM_HINT_OWNER 6538
#define ID_TOGGLE_CHECKWORD 35048
#define ID_RETURN_TO_PREVIOUS_VIEW 35066

// ---- Main-window dialogs, text size, colour factors and playback settings ----
// Dialog templates of the resource module.
#define IDD_NOTICE 131
#define IDD_ABOUT 602
#define IDD_FIND_TEXT 603
#define IDD_GO_TO_SEGMENT 612
#define IDD_TITLE_INFO 619
#define IDD_TITLE_INTRODUCTION 620
#define IDD_CHECKLIST_SEARCH 628
#define IDD_TEXT 630
#define IDD_SEGMENT_LIST 636
#define IDD_BUILD_INFO 650
#define IDD_PLAYBACK_SETTINGS 658
#define IDD_COPY_MEDIA_PROMPT 659
#define IDD_COLOR_FACTORS 37866
// Controls: the notice.
#define IDC_NOTICE_UPPER 1004
#define IDC_NOTICE_CHECK 1005
#define IDC_NOTICE_LOWER 1006
#define IDC_NOTICE_THIRD 1265
// Controls: go to a segment.
#define IDC_GOTO_SEGMENT 1190
#define IDC_GOTO_WORD 1191
// Controls: the category search (its boxes are numbered from 1141).
#define IDC_SEARCH_BACKWARD 1242
#define IDC_CATEGORY_FIRST 1141
// Controls: the find dialog's edit box.
#define IDC_FIND_EDIT 12001
// Controls: the About box and the module information.
#define IDC_ABOUT_VERSION 1254
#define IDC_ABOUT_COPYRIGHT 10031
#define IDC_ABOUT_MONTH 10032
#define IDC_BUILD_LABEL_FIRST 1000
// Controls: the title introduction, title information and text dialogs.
#define IDC_TITLE_NAME 1188
#define IDC_TITLE_INTRO_PLACE 1210
#define IDC_TITLE_HEADING 1275
#define IDC_TITLE_INTRO_DISPLAY 102
#define IDC_TITLE_SECOND_NAME 1206
#define IDC_TITLE_INFO_3 1207
#define IDC_TITLE_INFO_4 1208
#define IDC_TITLE_INFO_5 1209
#define IDC_TITLE_VERSION 1211
#define IDC_TITLE_INFO_HEADING 1212
#define IDC_TITLE_DESCRIPTION_PLACE 1248
#define IDC_TITLE_DESCRIPTION 105
#define IDC_TEXT_PLACE 1246
// Controls: the word list, the media-copy question and the playback settings.
#define IDC_SEGMENT_LIST 100
#define IDC_COPY_MEDIA_TEXT 10058
#define IDC_PLAYBACK_WORD_SPACING 1147
#define IDC_PLAYBACK_SLOW_SPEED 1149
#define IDC_PLAYBACK_UNUSED 1182
#define IDC_PLAYBACK_GAME_SOUNDS 1183
#define IDC_PLAYBACK_PLAY_CORRECT 1243
#define IDC_PLAYBACK_SAVE_DEFAULTS 1186
#define IDC_PLAYBACK_LOAD_DEFAULTS 1236
#define IDC_PLAYBACK_LOAD_CURRENT 1237
// Controls: the colour factors.
#define IDC_COLOR_FACTOR_A 37869
#define IDC_COLOR_FACTOR_B 37867
// Commands.
#define ID_TEXT_LARGER 1493
#define ID_TEXT_STANDARD 1494
#define ID_TEXT_SMALLER 1495
#define ID_PLAYBACK_SETTINGS 1496
#define ID_COLOR_FACTORS 1497
#define ID_TEXT_SMALLEST 1517
#define ID_TEXT_LARGEST 1518
#define ID_GO_TO_SEGMENT_MENU 35039
#define ID_GO_TO_SEGMENT_BUTTON 5915
#define ID_TITLE_INTRODUCTION 35040
#define ID_TITLE_INFORMATION 35041
#define ID_FIND_TEXT 35044
#define ID_FIND_WORD_FORM 35045
#define IDS_TEXT_NOT_FOUND 35203
#define IDS_NO_WORD_WITH_CATEGORIES 35292
#define IDS_NO_CATEGORIES 35417
// Strings.
#define IDS_NOTICE_CAPTION 35201
#define IDS_NOTICE_UPPER 35333
#define IDS_NOTICE_NO_MEDIA 35334
#define IDS_NOTICE_UPPER_END 35335
#define IDS_NOTICE_LOWER 35336
#define IDS_NOTICE_NO_SOUND 35337
#define IDS_NOTICE_NO_VIDEO 35338
#define IDS_NOTICE_CAPTION_END 35339
#define IDS_ABOUT_CAPTION 35521
#define IDS_MONTH_JANUARY 35800
#define IDS_CATEGORY_NAME_BASE 12000
// Messages.
#define WM_STORY_SET_LOGFONT 9764
