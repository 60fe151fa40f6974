// Numbers shared by the test scripts and the tests; only the #define lines reach the scripts.
#pragma once

#define IDS_SHARED 700
#define IDS_EMPTY 701
#define IDS_LONG 702
#define IDS_WIDE 703
#define IDM_TEST 645
#define IDM_TESTEX 646
#define IDD_TEST 131
#define IDC_NAME 1001
#define IDA_TEST 4
#define IDR_HAND 101

namespace testids {
constexpr int kShared = IDS_SHARED;  // C++ beside the defines is skipped by the compiler
}
