// The ids of the application shell: commands, strings and dialog templates of the resource module,
// the messages the frame sends to or takes from its child windows, its timers and the view ids.
// The resource script and the code both include this file, so that they cannot drift apart; no
// id of the frame is written as a bare number anywhere else. Plain #define lines, so that the
// resource compiler reads them too. The messages the frame shares with the sound window, the video
// control, the web client and the story window are those windows' own, included from below for
// the C++ compilers only (the resource compiler neither needs nor reads their C++).
#pragma once

#ifdef __cplusplus
#include "messages/SoundMessages.h"
#include "messages/VideoMessages.h"
#include "messages/WebMessages.h"
#include "ui/story/StoryMessages.h"
#endif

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

// ---- Child window ids (the web client's and the video control's are in their message headers) ----
#define IDC_TIME_STATS 3001
#define IDC_SOUND_WINDOW 1001
#define IDC_LESSON_PANEL 1001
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

// ---- Messages to the sound window ----

// ---- Messages the frame takes ----
#define WM_STORY_WORD_REPLY 1387
#define WM_SHOW_HELP_TOPIC 1478
#define WM_SESSION_READY 1129
#define WM_TITLESEL_SET_MODE 1374
// Web titles: the frame asks the web client for a title's files; the client reports them stored.
#define WM_DOWNLOADED_TITLE_READY 1134
#define WM_DOWNLOADED_MOVIE_READY 1135
#define WM_DOWNLOADED_TITLE_OPEN 1136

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
// ---- Screen switching, menu bar, tab bar, frame timers and window behaviour ----
// Menus and accelerator tables of the resource module.
#define IDR_FIRST_MENU_BAR 2
#define IDR_MENU_BAR 645
#define IDR_ACCEL_TITLE_SCREENS 4
#define IDR_ACCEL_TITLE_SELECTION 1128
// Screen commands (menus and tabs).
#define ID_VIEW_TEXT 1464
#define ID_VIEW_READING 1463
#define ID_VIEW_READING_UNZOOMED 37873
#define ID_VIEW_ZOOM_ON 37872
#define ID_VIEW_ZOOM_TOGGLE 35037
#define ID_VIEW_THEATER 1483
#define ID_VIEW_THEATER_MENU 1484
#define ID_VIEW_THEATER_BAR 37871
#define ID_VIEW_FULL_SCREEN_ON 37870
#define ID_VIEW_FULL_SCREEN 32860
#define ID_VIEW_LISTEN_SPEAK 35043
#define ID_VIEW_EXERCISES 1720
#define ID_VIEW_CONVERSATION 1413
#define ID_VIEW_GAME 35034
#define ID_VIEW_GAME_FIRST 1800
#define ID_VIEW_GAME_LAST 1810
#define ID_VIEW_TITLE_SELECTION 35036
#define ID_VIEW_REFERENCE_PAGE 1516
#define ID_TAB_TITLES 1479
#define ID_TAB_REFERENCE_TOOLS 3207
// The title selection's page of the server's titles (a web session only). On the other screens
// the same number is the second reference program (ID_OPTIONAL_PROGRAM), which the frame runs.
#define ID_TAB_SERVER_TITLES 1480
#define ID_EXERCISE_PRONUNCIATION 1820
#define ID_EXERCISE_PRONUNCIATION_2 1821
#define ID_EXERCISE_DICTATION_WORDS 1822
#define ID_EXERCISE_DICTATION_SENTENCES 1823
// The tab bar's buttons.
#define ID_GETTING_STARTED_BUTTON 3204
#define ID_EXPAND_BUTTON 5932
#define ID_HELP_GETTING_STARTED 35074
// Gated commands (the menu manager's gates).
#define ID_GATED_PLAY_SEGMENT 1510
#define ID_GATED_PLAY_WORD 1511
#define ID_GATED_PLAY 1512
#define ID_GATED_RECORD 1513
#define ID_LESSON_TOOLS 1397
// Strings.
#define IDS_TIP_NAV_HELP 35134
#define IDS_TIP_GETTING_STARTED 35074
#define IDS_TIP_EXPAND 35261
#define IDS_TIP_EXPAND_ACTIVITIES 35268
#define IDS_GETTING_STARTED_CAPTION 37890
#define IDS_KEYBOARD_LANGUAGE_ITEM 35217
#define IDS_CONVERSATION_FILE_MISSING 35304
#define IDS_NO_ACTIVITIES 35310
#define IDS_EXERCISE_SOUND_MISSING 35311
#define IDS_CONVERSATION_NOT_INSTALLED 35312
#define IDS_CONVERSATION_NO_SOUND 35409
#define IDS_RESIZE_QUESTION 35410
#define IDS_TAB_TIP_THEATER 35783
#define IDS_TAB_TIP_READING 35784
#define IDS_TAB_TIP_ACTIVITIES 35785
#define IDS_TAB_TIP_PRONUNCIATION 35786
#define IDS_TAB_TIP_CONVERSATION 35787
#define IDS_TAB_TIP_TITLES 35788
#define IDS_TAB_TIP_REFERENCE 35789
#define IDS_TAB_TIP_SERVER_TITLES 35797
// The exercises an activity or a text link asks the listen-and-speak screen to start (not strings).
#define ID_START_WORD_PRONUNCIATION 9951
#define ID_START_SENTENCE_PRONUNCIATION 9952
#define ID_START_WORD_DICTATION 9953
#define ID_START_SENTENCE_DICTATION 9954
// Frame timers.
#define TIMER_DRAG_DONE 139
#define TIMER_PREVIOUS_SEGMENT 131
#define TIMER_NEXT_WORD 136
#define TIMER_PREVIOUS_WORD 137
#define TIMER_VIDEO_ALL 141
#define TIMER_VIDEO_CURRENT 142
#define TIMER_VIDEO_STEP 143
#define TIMER_PLAY_PENDING_SEGMENT 204
#define TIMER_SHOW_VIDEO_SEGMENT 208
#define TIMER_LESSON_BUTTON_READY 2055
#define ID_VIDEO_ALL_SEGMENTS 1354
#define ID_VIDEO_CURRENT_SEGMENT 1353
#define ID_PLAY_CURRENT_SEGMENT 1405
// Messages.
#define WM_APP_ACTIVATED 6588
#define WM_APP_DEACTIVATED 6589
// ---- Lesson: current word, playback, lesson tools, service messages, small commands ----
// (The button, link, keyboard and escape messages come from ui/: ButtonMessages.h, UnicodeLinkStatic.h,
// KeyboardMessages.h, CQVWnd.h.)
// Word and segment commands
#define ID_LESSON_PREVIOUS_WORD 1282
#define ID_LESSON_PLAY_WORD 1283
#define ID_LESSON_PREVIOUS_SEGMENT 1284
#define ID_LESSON_NEXT_SEGMENT 1285
#define ID_LESSON_NEXT_WORD 1286
#define ID_LESSON_PLAY_WORDS_TO_END 1404
#define ID_LESSON_PLAY_SEGMENT_BUTTON 6595
#define ID_LESSON_PLAY_WORD_MENU 35018
#define ID_LESSON_PLAY_SEGMENT_MENU 35019
#define ID_LESSON_PLAY_SEGMENTS_MENU 35058
#define ID_LESSON_PLAY_WORDS_MENU 35059
#define ID_LESSON_STOP 35077
#define ID_LESSON_STOP_VIDEO_USER 5034
#define ID_LESSON_TOGGLE_SLOW_SOUND 1506
#define ID_LESSON_TOGGLE_SLOW_SOUND_KEY 37876
#define ID_LESSON_SLOW_PALETTE_KEY 37877
#define ID_LESSON_SLOW_PALETTE_BUTTON 6590
#define ID_LESSON_WORD_SPACE_PALETTE 1476
#define WM_FRAME_PLAY_WORD 6594
// From the slow-sound slider: wParam the value (slow factor + 100), lParam a screen point.
#define WM_SLOW_SPEED_CHANGED 5110
// From the word-spacing slider: wParam the pause between words, lParam a screen point.
#define WM_WORD_SPACING_CHANGED 5310
#define WM_FRAME_WORD_SPACING_B 5313
#define WM_FRAME_GET_SLOW_SOUND 5114
// Video commands and reports
#define ID_VIDEO_PREVIOUS_B 1359
#define ID_VIDEO_NEXT_B 1361
#define ID_VIDEO_NEXT_C 1498
#define ID_VIDEO_NEXT 1504
#define ID_VIDEO_PREVIOUS 1505
#define ID_VIDEO_PLAY_CURRENT_KEY 1519
#define ID_VIDEO_STOP_ALL 35060
#define ID_VIDEO_SET_CONTINUOUS 1358
#define ID_SHOW_VIDEO_AREA 10059
#define ID_HIDE_VIDEO_AREA 10060
// The video panel's state, asked by the control bars; 2 or more means the video buttons may be used.
#define WM_GET_VIDEO_STATE 6003
// Lesson tools
#define ID_EDIT_COPY 57634
#define ID_PASTE_TO_NOTE 1360
#define ID_COPY_WORD 35049
#define ID_COPY_SEGMENT 35050
#define ID_COPY_NOTE 35051
#define ID_APPEND_WORD 35052
#define ID_APPEND_SEGMENT 35053
#define ID_APPEND_NOTE 35054
#define ID_SHOW_MEANINGS 9752
#define ID_TOGGLE_BOOKMARK_MENU 35047
#define ID_TOGGLE_BOOKMARK_BUTTON 5901
#define ID_PREVIOUS_BOOKMARK_MENU 35023
#define ID_NEXT_BOOKMARK_BUTTON 1357
#define ID_NEXT_BOOKMARK_MENU 35021
#define ID_FIND_GRAMMAR 35069
#define ID_FIND_AGAIN 35055
#define ID_FIND_PREVIOUS 1299
#define ID_TOGGLE_STRESS 1133
#define ID_HIGHLIGHT_SEGMENT 35056
#define ID_HIGHLIGHT_PHRASE 35057
#define ID_TOGGLE_KEYBOARD 644
#define ID_TOGGLE_KEYBOARD_LANGUAGE_A 1350
#define ID_LESSON_COMPLETE 10003
// The exercise screen's next item, passed on to the current screen.
#define ID_NEXT_EXERCISE_ITEM 1264
#define ID_CLOSE_HINT_B 6536
#define WM_SHOW_TIP_B 6537
#define WM_CLOSE_HINT_B 9801
#define IDR_LIST_MENU 644
#define IDS_SHOW_MEANINGS 35282
#define IDS_FIND_TEXT_TIP 35267
#define IDS_FIND_FORM_TIP 35266
#define ID_KEYBOARD_REFERENCE_A 35031
#define ID_KEYBOARD_REFERENCE_B 35030
#define ID_RELOCATE_MEDIA 1477
// Frame service messages
#define WM_GET_PALETTE_B 1352
// lParam the address of a LearnerPreferences pointer; answers 1.
#define WM_GET_PREFERENCES 6587
// wParam the address of a byte (1 for a right-to-left title), lParam the address of an int (the
// title language id, -1 with no title); answers the id.
#define WM_GET_TITLE_DIRECTION 1368
#define WM_GET_PANEL_FONT_B 1370
#define WM_GET_LEARNER_MODE 6001
#define WM_LEARNERS_CHANGED 6002
#define WM_FRAME_NEXT_CHECKWORD 9720
#define WM_FRAME_NEXT_NOTE 9722
#define WM_ACTIVITY_NEXT_CHECKWORD 1386
// Open-and-go: open the title whose path lParam holds (0: the open one) and go straight to the
// conversation, exercise or activity screen.
#define WM_OPEN_AND_GO_CONVERSATION 1384
#define WM_OPEN_AND_GO_EXERCISES 1377
#define WM_OPEN_AND_GO_GAME 1376
#define WM_FRAME_QUIET_1356 1356
#define WM_FRAME_QUIET_5314 5314
#define WM_FRAME_QUIET_1130 1130
#define WM_FRAME_QUIET_9806 9806
#define ID_HELP_INDEX_B 32651
#define ID_HELP_USING 57666
// Returning to the title selection and small commands
#define ID_SHOW_REFERENCE_PAGE 1375
#define ID_WEB_CATALOG 1301
#define ID_WEB_CATALOG_B 1289
#define ID_SAVE_STORY_TEXT 35070
#define ID_SAVE_CHECKWORDS 35071
#define ID_SAVE_NOTES 35072
#define ID_PRINT_TEXT 35063
#define ID_PRINT_CHECKWORDS 35064
#define ID_PRINT_NOTES 35065
#define IDS_WEB_ADDRESS_FAILED 35494
#define IDS_NO_CATALOG_ADDRESS 35495
// ---- Title media step, media dialogs, folder browsers and media management ----
#define IDD_MEDIA_LOCATION 641
#define IDD_MEDIA_FILE_CHECK 638
#define IDD_MEDIA_FOLDER_BROWSER 1110
#define IDD_TITLE_FOLDER_BROWSER 631
// The media-location dialog's choice sent to the frame (wParam drive letter, lParam the record).
#define WM_MEDIA_CHOSEN 1268
#define ID_INSTALL_TITLE 35046
#define ID_REMOVE_TITLE 1383
// The media-location dialog: buttons, drive box, check box, place-marker labels and pictures.
#define IDC_MEDIA_SEARCH_DRIVE 1265
#define IDC_MEDIA_SKIP 1266
#define IDC_MEDIA_REMIND 1267
#define IDC_MEDIA_CONTINUE 1276
#define IDC_MEDIA_BROWSE 10061
#define IDC_MEDIA_CHECK_FILES 1184
#define IDC_MEDIA_DRIVE 1196
#define IDC_MEDIA_LABEL_NAME 1188
#define IDC_MEDIA_LABEL_INTRO 37856
#define IDC_MEDIA_HIDDEN_A 37857
#define IDC_MEDIA_HIDDEN_B 37858
#define IDC_MEDIA_LABEL_DRIVE 37859
#define IDC_MEDIA_LABEL_OR 10064
#define IDC_MEDIA_LABEL_SOUND 10062
#define IDC_MEDIA_LABEL_VIDEO 10063
#define IDC_MEDIA_LABEL_REMIND 10066
#define IDC_MEDIA_SOUND_PLACE 1269
#define IDC_MEDIA_VIDEO_PLACE 1270
#define IDC_MEDIA_TITLE_DISPLAY 100
// The media-file check dialog: the six paths, the sound and video kinds, clear.
#define IDC_CHECK_VIDEO_FILE 1271
#define IDC_CHECK_FOLDER 1272
#define IDC_CHECK_INDEX 1200
#define IDC_CHECK_SEGMENT 1201
#define IDC_CHECK_SOUND_DATA 1202
#define IDC_CHECK_SEGMENT_INDEX 1203
#define IDC_CHECK_KIND_1 10023
#define IDC_CHECK_KIND_2 10024
#define IDC_CHECK_KIND_3 10025
#define IDC_CHECK_KIND_4 10028
#define IDC_CHECK_AVI 10026
#define IDC_CHECK_MOV 10027
#define IDC_CHECK_CLEAR 1228
// The folder browsers: drive and level combo, folder list, up button, title list, two texts.
#define IDC_BROWSE_DRIVES 1341
#define IDC_BROWSE_FOLDERS 1339
#define IDC_BROWSE_UP 1340
#define IDC_BROWSE_TITLES 1338
#define IDC_BROWSE_TEXT_A 10067
#define IDC_BROWSE_TEXT_B 10068
// The title list's second item request (answered 0).
#define WM_TITLE_LIST_OTHER_REQUEST 9721
#define IDS_INSTALL_PROMPT 35155
#define IDS_REMOVE_PROMPT 35165
#define IDS_FILE_NOT_REPLACED 35198
#define IDS_REMOVE_QUESTION 35303
#define IDS_REMOVE_CAPTION 35133
#define IDS_REMOVE_REPORT_FIRST 37885
#define IDS_REMOVE_REPORT_LAST 37887
#define IDS_INSTALL_REPORT_A 35812
#define IDS_INSTALL_REPORT_B 35813
#define IDS_INSTALL_REPORT_C 35814
#define IDS_COPY_PHASE_SOUND 35780
#define IDS_COPY_PHASE_SEGMENTS 35781
#define IDS_COPY_PHASE_VIDEO 35782
#define IDS_MEDIA_STATE_NONE 35212
#define IDS_MEDIA_STATE_VIDEO 35213
#define IDS_MEDIA_STATE_SOUND 35214
#define IDS_MEDIA_STATE_BOTH 35215
#define IDS_MEDIA_PREFIX_LOCATED 35314
#define IDS_MEDIA_PREFIX_FIRST 35315
#define IDS_MEDIA_LOCATION_CAPTION 35401
#define IDS_MEDIA_CHECK_CAPTION 35402
#define IDS_MEDIA_INTRO_A 35542
#define IDS_MEDIA_INTRO_B 35543
#define IDS_MEDIA_INTRO_C 35522
#define IDS_DRIVE_NOT_READY 35297
#define IDS_NO_TITLE_SELECTED 35298
#define IDS_WEB_LANGUAGE_MISSING_A 35655
#define IDS_WEB_LANGUAGE_MISSING_B 35656
#define IDS_WEB_LANGUAGE_MISSING_C 35657
// The video control's name of the movie a video index file names (wParam the index path, lParam
// the caller's buffer: a char* and its room in bytes); 0 when it cannot tell.
// ---- Video screens (reading, theater, full screen): video control messages and their ids ----
#define ID_THEATER_TEXT_TOGGLE 5922
#define ID_VIDEO_SCREEN_RELAYOUT 5944
#define IDS_THEATER_TEXT_CAPTION 35603
#define IDS_THEATER_TEXT_TIP 35604

// ---- Hint of the day, usage-time recorder, links and external programs, help files, intro clip ----
// Hint of the day: the dialog template, its controls, its two messages to the frame and back, the
// unreadable list's message and the menu command. Its caption is IDS_PROGRESS_WINDOW_CAPTION
// (the title open's progress window sits below the window of that caption).
#define IDD_HINTS 102
#define IDC_HINTS_KEEP_SHOWING 1000
#define IDC_HINTS_TEXT 1001
#define IDC_HINTS_NEXT 1260
#define IDS_HINTS_UNREADABLE 22000
#define WM_HINTS_CLOSED 9770
#define WM_HINTS_PUMP 9771
#define ID_SHOW_HINT_OF_THE_DAY 35068
// Usage-time recorder: its idle timer, and what it sends the web client (which handles them).
#define TIMER_TIME_STATS_IDLE 116
// Links, web links, reference programs and the screen help.
#define ID_WEB_LINK_FIRST 1701
#define ID_WEB_LINK_LAST 1711
#define ID_REFERENCE_PROGRAM 1406
#define ID_OPTIONAL_PROGRAM 1480
#define ID_SCREEN_HELP 1515
// The first menu's item that becomes the list of titles (editions below 900).
#define ID_TITLE_LIST_ITEM 1500
// The titles of that list, one command each from here on.
#define ID_TITLE_MENU_FIRST 1501
#define IDS_NO_LINK_DOCUMENT 35496
// Help files, context help and the alphabet program. The context-help commands are the grammar
// topics' commands (ID_GRAMMAR_TOPIC_FIRST + topic) up to ID_CONTEXT_HELP_LAST.
#define ID_CONTEXT_HELP_LAST 14999
#define ID_HELP_CONTENTS 1290
#define ID_HELP_CONTENTS_B 35075
#define ID_LANGUAGE_HELP_CONTENTS 1415
#define ID_ALPHABET_PROGRAM 1461
#define IDS_NO_HELP_FILE 35125
// The intro clip's windows: the video window's picture timer and its stop request (a stop runs
// inside the window's own handler, so the frame may destroy the windows from the 1373 it sends).
#define TIMER_INTRO_FRAME 1
#define WM_INTRO_STOP 9788
// The video segment's text (35078) under its two captions, and the lesson-complete button's tip.
#define ID_VIDEO_SEGMENT_TEXT 35078
#define IDS_SEGMENT_TEXT_CAPTION 35204
#define IDS_PICTURE_TEXT_CAPTION 35224
#define IDS_LESSON_COMPLETE_TIP 35415
// ---- Main frame: window helpers, the stored tab, panel changes and web account commands ----
// The first menu's open-title item, enabled (wParam non-zero) or grayed by its sender.
#define WM_ENABLE_OPEN_TITLE_ITEM 35815
#define ID_SELECT_STORED_TAB 1999
#define ID_HELP_POPUP_OF_VIEW 1509
// Web editions: the learner's media level (4, 3, 2, 0), language pairs and password.
#define ID_MEDIA_LEVEL_4 10036
#define ID_MEDIA_LEVEL_3 10037
#define ID_MEDIA_LEVEL_2 10038
#define ID_MEDIA_LEVEL_0 10039
#define ID_LANGUAGE_PAIRS 10040
#define ID_CHANGE_PASSWORD 1487
// A title whose translation language the interface cannot show: three texts in one box.
#define IDS_TRANSLATION_LANGUAGE_A 35724
#define IDS_TRANSLATION_LANGUAGE_B 35725
#define IDS_TRANSLATION_LANGUAGE_C 35726
// Help panels: the translation panel's parts (1139 segments, 35011 word, 35014 and 35015 phrase),
// the folds commands 35012 and 35013, and 35038, which opens every part again.
#define ID_HELP_PANEL_SEGMENTS 1139
#define ID_HELP_PANEL_WORD 35011
#define ID_FOLDS_OPEN_ALL 35012
#define ID_FOLDS_CLOSE_ALL 35013
#define ID_HELP_PANEL_PHRASE 35014
#define ID_FOLDS_PHRASES 35015
#define ID_HELP_PANELS_RESET 35038
// Media location: the dialog again when the title's sound is missing (1450), or always (35076).
#define ID_LOCATE_MISSING_SOUND 1450
#define ID_MEDIA_LOCATION 35076
// ---- Lost media and an unreachable server ----
// The video control's and the sound window's reports that the title's movie or sound is gone (the
// learner gave up the "Please Replace the CD" prompt) and the web client's report that the server
// cannot be reached come from their own headers; here the three notices no window of this program
// sends (1127 with wParam 0 leaves for the text screen).
#define WM_FRAME_NOTICE_1127 1127
#define WM_FRAME_NOTICE_1132 1132
#define WM_FRAME_NOTICE_1133 1133
// The frame's own note that a window's handler met a damaged title: the title is left once that
// handler is done.
#define WM_TITLE_FAILED 6601
#define IDS_MEDIA_GONE 35313
#define IDS_SERVER_UNREACHABLE 35408
#define IDS_SERVER_NOTICE 35411
#define IDS_TITLE_DOWNLOAD_FAILED 35492
// ---- Saves that failed ----
// A list or score save the learner's folder did not take; %s is the folder.
#define IDS_LISTS_NOT_SAVED 37900
#define IDS_SCORES_NOT_SAVED 37901
