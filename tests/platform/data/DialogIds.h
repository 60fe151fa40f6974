// Ids of the dialog test resources, shared by Dialogs.rc and the tests.
#pragma once

#define IDD_EVERY_CONTROL 700
#define IDD_MODELESS 701
// This template has no FONT statement, and the font test relies on that.
#define IDD_EMPTY 702
// The tests expect a bar of three items and a client area of 200 x 100 pixels.
#define IDD_WITH_MENU 703
#define IDD_PAGE_NAME 720
#define IDD_PAGE_HINTS 721
#define IDS_SHEET_CAPTION 22008
#define IDM_DIALOG_TEST 710
#define IDA_DIALOG_TEST 711

// The tests tab from IDC_NAME through IDC_NOTES and IDC_COUNT to IDC_RATIO.
#define IDC_LABEL 1001
#define IDC_NAME 1002
#define IDC_NOTES 1003
#define IDC_COUNT 1004
#define IDC_RATIO 1005
#define IDC_SHOW_HINTS 1006
#define IDC_GROUP 1007
#define IDC_SPEED_SLOW 1008
#define IDC_SPEED_FAST 1009
#define IDC_WORDS 1010
#define IDC_LEVEL 1011
#define IDC_VOICE 1012
#define IDC_LANGUAGE 1013
#define IDC_SCROLL 1014
#define IDC_PROGRESS 1015
#define IDC_APPLY 1016

#define ID_FILE_OPEN 2001
#define ID_FILE_SAVE 2002
#define ID_FILE_EXIT 2003
#define ID_VIEW_HINTS 2011
#define ID_VIEW_SOUND 2012
#define ID_TEST_COPY 2021
#define ID_TEST_PASTE 2022
