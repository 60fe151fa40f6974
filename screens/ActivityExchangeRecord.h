// The activity exchange record: the one block of data the program hands to an activity module and
// to its own exercise screens. Separately built modules read and write it at fixed offsets, so its
// layout is an interface: byte-packed, 1,347 bytes, no virtual table, 32-bit little-endian ints,
// NUL-terminated 8-bit texts. Its pointer and handle fields hold 32-bit ids: window handles are
// ids already, other objects are resolved through the layer's object ids (platform/ObjectIds.h).
//
// Everything the record names belongs to the program and outlives it, except the shared-input
// record, which the exchange record deletes when its owns flag is set.
//
// `ShowGameData` is the object passed with a module's Show export: two ints and an optional text
// held as a BSTR.
#pragma once

#include "platform/ole/Bstr.h"

#include <cstddef>
#include <cstdint>

// The 16-byte record of input objects that every screen and module shares: the floating keyboard,
// the accent-cycling table, the reference server driver and the clipboard data object, as ids.
struct SharedInputRecord {
    uint32_t mFloatingKeyboard = 0;
    uint32_t mAccentTable = 0;
    uint32_t mReferenceServer = 0;
    uint32_t mClipboardData = 0;
};
static_assert(sizeof(SharedInputRecord) == 16);

#pragma pack(push, 1)
class ActivityExchangeRecord {
public:
    // Every field at its reset value; the fields that only the fills write (edition, movie name,
    // frame windows, application flags, repeat count) start at zero.
    ActivityExchangeRecord();
    // Deletes the shared-input record when this record owns it.
    ~ActivityExchangeRecord();
    ActivityExchangeRecord(const ActivityExchangeRecord&) = delete;
    ActivityExchangeRecord& operator=(const ActivityExchangeRecord&) = delete;

    // Copies every field the copies carry from source onto target (nothing when they are one
    // record). The deep copy duplicates the shared-input record and owns the duplicate; the shallow
    // copy shares it and owns nothing. What the target pointed at before is left alone: shallow
    // copies may share it, and ownership stays where the copies put it.
    static ActivityExchangeRecord& DeepCopy(ActivityExchangeRecord& target, const ActivityExchangeRecord& source);
    static ActivityExchangeRecord& ShallowCopy(ActivityExchangeRecord& target, const ActivityExchangeRecord& source);

    // The shared-input record the id at offset 1017 names; null when none.
    SharedInputRecord* SharedInput() const;

    char mTitleCode[32];               // 0: open title's code
    int32_t mRepeatCount;              // 32: repeat count of a built-in dictation (not copied)
    int32_t mSortKey;                  // 36: order in the chooser, smaller first
    int32_t mBuiltInKind;              // 40: 0 module activity, 3 word dictation, 4 sentence dictation
    uint8_t mReserved44[30];           // 44
    int32_t mReserved74;               // 74
    uint32_t mResourceModule;          // 78: interface-language resource module
    uint32_t mStringsModule;           // 82: second (strings) resource module
    uint8_t mLayoutInfo[400];          // 86: the resource module's layout block
    int32_t mEdition;                  // 486 (not copied)
    uint8_t mWebEdition;               // 490 (not copied)
    uint8_t mWebTitle;                 // 491 (not copied)
    uint8_t mSameLanguages;            // 492 (not copied)
    uint8_t mFirstStart;               // 493
    uint8_t mModuleFlag;               // 494
    uint8_t mCanRun;                   // 495: a module clears it to refuse
    uint8_t mRightToLeft;              // 496 (not copied)
    uint32_t mColorScheme;             // 497
    uint32_t mGradientColor1;          // 501: COLORREF
    uint32_t mGradientColor2;          // 505: COLORREF
    uint32_t mPreferences;             // 509
    uint32_t mCheckWordList;           // 513
    uint32_t mReportWordList;          // 517
    int32_t mReserved521;              // 521
    int32_t mReserved525;              // 525
    int32_t mButtonTextIds[4];         // 529
    uint8_t mReserved545[6];           // 545
    int32_t mStartFailed;              // 551
    char mResultText[6];               // 555
    uint32_t mPartOfSpeechList;        // 561
    uint32_t mProgramFolder;           // 565
    uint32_t mIniPath;                 // 569
    int32_t mReserved573;              // 573
    uint32_t mAppData;                 // 577
    uint32_t mCheckWordListName;       // 581
    char mInterfaceLanguage[6];        // 585
    uint8_t mReserved591[6];           // 591
    int32_t mMovieOpen;                // 597
    char mMovieName[260];              // 601 (not copied)
    int32_t mVideoSegment;             // 861
    int32_t mSoundDeliveryState;       // 865
    uint32_t mSoundWindow;             // 869
    uint32_t mVideoControl;            // 873
    uint32_t mFrameWindows[3];         // 877: video area, grammar help, translation help (not copied)
    uint32_t mPalette;                 // 889
    uint32_t mMainWindow;              // 893
    uint32_t mStoryWindow;             // 897
    int32_t mTranslationHelpValue;     // 901
    int32_t mMinimumWords;             // 905
    int32_t mMinimumSegments;          // 909
    uint8_t mCaptionClicks;            // 913
    int32_t mReserved914;              // 914
    int32_t mNameId;                   // 918
    int32_t mDescriptionIds[3];        // 922
    int32_t mReserved934;              // 934
    int32_t mRightAnswers;             // 938
    int32_t mScore;                    // 942
    int32_t mQuestions;                // 946
    uint8_t mReserved950[16];          // 950
    int32_t mRangeMode;                // 966
    uint8_t mAppFlags[2];              // 970 (not copied)
    int32_t mLevel;                    // 972
    int32_t mFirstSegment;             // 976
    int32_t mLastSegment;              // 980
    int32_t mStartedByButton;          // 984
    uint8_t mToggle1397;               // 988
    int32_t mMainWindowSetting;        // 989
    int32_t mAppSettings[5];           // 993
    int32_t mFilled;                   // 1013
    uint32_t mSharedInput;             // 1017: id of a SharedInputRecord
    int32_t mReserved1021;             // 1021
    int32_t mInterfaceLanguageId;      // 1025
    uint8_t mUseDefaultLatinKeyboard;  // 1029
    int32_t mDefaultLatinKeyboard;     // 1030
    int32_t mKeyboardPosition[2];      // 1034
    uint8_t mReserved1042[32];         // 1042
    char mTitlePath[260];              // 1074
    uint8_t mReserved1334[4];          // 1334
    int32_t mAppConfig;                // 1338
    uint8_t mOwnsSharedInput;          // 1342
    uint32_t mFontManager;             // 1343

private:
    static ActivityExchangeRecord& Copy(ActivityExchangeRecord& target, const ActivityExchangeRecord& source,
                                        bool deep);
};
#pragma pack(pop)

static_assert(sizeof(ActivityExchangeRecord) == 1347);
static_assert(offsetof(ActivityExchangeRecord, mSortKey) == 36);
static_assert(offsetof(ActivityExchangeRecord, mLayoutInfo) == 86);
static_assert(offsetof(ActivityExchangeRecord, mEdition) == 486);
static_assert(offsetof(ActivityExchangeRecord, mColorScheme) == 497);
static_assert(offsetof(ActivityExchangeRecord, mButtonTextIds) == 529);
static_assert(offsetof(ActivityExchangeRecord, mStartFailed) == 551);
static_assert(offsetof(ActivityExchangeRecord, mInterfaceLanguage) == 585);
static_assert(offsetof(ActivityExchangeRecord, mMovieName) == 601);
static_assert(offsetof(ActivityExchangeRecord, mVideoSegment) == 861);
static_assert(offsetof(ActivityExchangeRecord, mFrameWindows) == 877);
static_assert(offsetof(ActivityExchangeRecord, mCaptionClicks) == 913);
static_assert(offsetof(ActivityExchangeRecord, mNameId) == 918);
static_assert(offsetof(ActivityExchangeRecord, mRangeMode) == 966);
static_assert(offsetof(ActivityExchangeRecord, mToggle1397) == 988);
static_assert(offsetof(ActivityExchangeRecord, mMainWindowSetting) == 989);
static_assert(offsetof(ActivityExchangeRecord, mSharedInput) == 1017);
static_assert(offsetof(ActivityExchangeRecord, mDefaultLatinKeyboard) == 1030);
static_assert(offsetof(ActivityExchangeRecord, mTitlePath) == 1074);
static_assert(offsetof(ActivityExchangeRecord, mOwnsSharedInput) == 1342);
static_assert(offsetof(ActivityExchangeRecord, mFontManager) == 1343);

class ShowGameData {
public:
    // Keeps the two ints and a BSTR copy of the text (null text: null BSTR); std::bad_alloc when
    // the copy cannot be made.
    ShowGameData(int first, int second, const char16_t* text);
    virtual ~ShowGameData();
    ShowGameData(const ShowGameData&) = delete;
    ShowGameData& operator=(const ShowGameData&) = delete;

    int mFirst;
    int mSecond;
    BSTR mText;
};
