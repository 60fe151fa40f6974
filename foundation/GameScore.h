// One result of a game or exercise (a row of the game-score table "GAMESC"), and the ordered list
// of such results with its two orders: best score first (mode 0) or newest first (mode 1).
#pragma once

#include "foundation/LINKLIST.h"

#include <cstddef>
#include <cstdint>
#include <string>

class GameScore {
public:
    // Widths of the fixed text fields, terminator included.
    static constexpr std::size_t kCodeSize = 5;
    static constexpr std::size_t kReportDateSize = 24;
    static constexpr std::size_t kTextSize = 36;

    GameScore();
    virtual ~GameScore();

    // Writes the eight-digit date (year, month, day) as "MM/DD/YYYY" into buffer, bounded by size.
    void FormatDate(char* buffer, std::size_t size) const;

    char mCode[kCodeSize];              // short code of the game played
    char mReportDate[kReportDateSize];  // "YYYY-MM-DD" when the score is reported
    std::string mTitle;                 // column TITLE: the title code
    std::string mGame;                  // column GAME
    std::string mUser;                  // column USERNAME
    std::string mDate;                  // column DATE: "YYYYMMDD"
    int32_t mTime = 0;                  // column TIME: time of day as a number
    int32_t mLevel = 0;                 // column LEVEL; -1 when the game has none
    int32_t mScore = 0;                 // column SCORE, percent
    int32_t mCorrect = 0;               // column CORRECTNO
    uint8_t mNew = 0;                   // 1 for a score just made by a game
    int32_t mPlayOn = 0;                // column PLAYON; 3 and 4 take a list name
    int32_t mFromSeg = 0;               // column FROMSEG
    int32_t mToSeg = 0;                 // column TOSEG
    char mListName[kTextSize];          // column LISTNAME
    char mOtherLabel[kTextSize];        // column OTHERLABEL
    char mLeftOption[kTextSize];        // column LEFTOPTION
    char mDateText[kTextSize];          // the date formatted for display
    char mTimeText[kTextSize];          // the time formatted for display
};

// The fixed text fields keep the record's widths wherever they are written field by field.
static_assert(sizeof(GameScore::mCode) == 5 && sizeof(GameScore::mReportDate) == 24);
static_assert(sizeof(GameScore::mListName) == 36 && sizeof(GameScore::mOtherLabel) == 36 &&
              sizeof(GameScore::mLeftOption) == 36 && sizeof(GameScore::mDateText) == 36 &&
              sizeof(GameScore::mTimeText) == 36);

class GameScoreList : public OrderedList<GameScore> {
public:
    static constexpr int32_t kByScore = 0;
    static constexpr int32_t kByDate = 1;

    ~GameScoreList() override { DeleteAll(); }

    void DeleteItem(GameScore* element) override { delete element; }
    int32_t Compare(const GameScore* first, const GameScore* second) override;
    // Date (as a number), then time, then score, larger first.
    virtual int32_t CompareByDate(const GameScore* a, const GameScore* b);
    // Score, larger first; equal scores by date.
    virtual int32_t CompareByScore(const GameScore* a, const GameScore* b);

    void SetSortMode(int32_t mode) { mSortMode = mode; }
    int32_t GetSortMode() const { return mSortMode; }
    // Sets the newest-first order and inserts the record in order.
    GameScore* AddSorted(GameScore* record);

private:
    int32_t mSortMode = kByScore;
};
