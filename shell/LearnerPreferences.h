// The in-memory record of one learner's settings, as a preference file ("Prefs.ini") holds them
// per title code: which lists are current, what the reading screens show, how sound plays, the
// interface language, the course and reference fonts, the colour scheme and the panels' fold
// states. The application holds the current learner's record; every screen reads its settings
// from it and dialogs work on copies. Texts are zero-terminated 8-bit buffers of the widths below
// (terminator included); the fields marked as in-memory or run-time values are not in any file and
// are only kept in place here. Activity modules receive the record by address and compile this
// header, so the field order is part of their interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

class LearnerPreferences {
public:
    static constexpr std::size_t kSectionSize = 48;
    static constexpr std::size_t kListNameSize = 24;
    static constexpr std::size_t kOwnerSize = 36;
    static constexpr std::size_t kResourceLanguageSize = 64;
    static constexpr std::size_t kLanguageCodeSize = 4;
    static constexpr std::size_t kFaceNameSize = 31;
    static constexpr std::size_t kConPracSize = 5;
    static constexpr std::size_t kListenSpeakSize = 25;

    // Section "DEFAULT", every other field zero.
    LearnerPreferences();
    LearnerPreferences(const LearnerPreferences&) = default;
    LearnerPreferences& operator=(const LearnerPreferences&) = default;
    virtual ~LearnerPreferences();

    // Copies at most N - 1 characters of `text` into a field and ends it with a zero.
    template <std::size_t N>
    static void SetText(char (&field)[N], std::string_view text)
    {
        const std::size_t count = text.size() < N - 1 ? text.size() : N - 1;
        std::memcpy(field, text.data(), count);
        field[count] = 0;
    }

    // The reference size for title size `titleSize` in the range [minSize, maxSize]: from the full
    // size at the smallest title size down to three quarters at the largest, never below minSize
    // or 6; minSize (at least 6) when the range is empty.
    static int ReferenceFontSize(int titleSize, int minSize, int maxSize);

    char mSection[kSectionSize]{};  // a title code, or "DEFAULT"
    char mCheckwordsList[kListNameSize]{};
    char mNotesList[kListNameSize]{};
    char mBookmarksList[kListNameSize]{};
    char mCheckwordsListOwner[kOwnerSize]{};
    char mNotesListOwner[kOwnerSize]{};
    char mBookmarksListOwner[kOwnerSize]{};
    int32_t mSegments{};
    int32_t mSegmentPanel{};  // in memory only: the exercise text windows' segment panel open
    int32_t mWordMeaning{};
    int32_t mBaseWord{};
    int32_t mPhraseInfo{};
    int32_t mWordPanel{};  // in memory only: the exercise text windows' word panel open
    int32_t mInMemoryValue{};
    int32_t mGrammarComments{};
    uint8_t mRunTimeValues[8]{};
    int32_t mGameSounds{};
    int32_t mWordSpacing{};  // extra time between words; above 100 is taken as 40
    int32_t mVolume{};
    int32_t mPlayWhenCorrect{};
    int32_t mAutoPlay{};
    int32_t mSlowFactor{};    // a negative percentage, -10 to -100
    int32_t mMenuLanguage{};  // interface language id
    char mResourceLanguage[kResourceLanguageSize]{};
    char mLanguageCode[kLanguageCodeSize]{};  // the first three letters of mResourceLanguage
    uint8_t mMoreRunTimeValues[60]{};
    int32_t mShowKeyboard{};
    uint8_t mShowStress{};
    int32_t mTitleFontSize{};
    char mTitleFontFacename[kFaceNameSize]{};
    uint8_t mHighlightPhrase{};
    uint8_t mHighlightSegment{};
    int32_t mReferenceFontSize{};
    char mReferenceFontFacename[kFaceNameSize]{};
    int32_t mColorScheme{};
    char mConPracFoldedness[kConPracSize]{};          // one "0"/"1" per conversation-practice panel
    char mListenSpeakFoldedness[kListenSpeakSize]{};  // one "0"/"1" per listen-and-speak panel
};
