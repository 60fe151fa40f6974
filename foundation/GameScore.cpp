/*
 * Fills, formats and orders game results. Inserting into the list calls Compare, which picks the
 * order by the sort mode; in either mode the order falls back on the other one's keys, so 0 means
 * that score, date and time all agree.
 */
#include "foundation/GameScore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

GameScore::GameScore()
{
    std::memset(mCode, 0, sizeof(mCode));
    std::memset(mReportDate, 0, sizeof(mReportDate));
    std::memset(mListName, 0, sizeof(mListName));
    std::memset(mOtherLabel, 0, sizeof(mOtherLabel));
    std::memset(mLeftOption, 0, sizeof(mLeftOption));
    std::memset(mDateText, 0, sizeof(mDateText));
    std::memset(mTimeText, 0, sizeof(mTimeText));
}

GameScore::~GameScore() = default;

void GameScore::FormatDate(char* buffer, std::size_t size) const
{
    if (!buffer || size == 0)
        return;
    // Pieces of a short or missing date come out empty rather than read past its end.
    auto piece = [this](std::size_t from, std::size_t count) {
        // substr throws when its start lies past the end, hence the test: "20240309" gives
        // 03/09/2024, "2024" gives //2024.
        return from < mDate.size() ? mDate.substr(from, count) : std::string();
    };
    std::snprintf(buffer, size, "%s/%s/%s", piece(4, 2).c_str(), piece(6, 2).c_str(), piece(0, 4).c_str());
}

namespace {

// Compares instead of subtracting, so that no difference can overflow.
int32_t LargerFirst(long long a, long long b) { return a > b ? -1 : (a < b ? 1 : 0); }

}  // namespace

int32_t GameScoreList::Compare(const GameScore* first, const GameScore* second)
{
    if (mSortMode == kByScore)
        return CompareByScore(first, second);
    if (mSortMode == kByDate)
        return CompareByDate(first, second);
    return 0;
}

int32_t GameScoreList::CompareByDate(const GameScore* a, const GameScore* b)
{
    // An empty date converts to 0 and so sorts after real dates.
    if (int32_t c = LargerFirst(std::atoll(a->mDate.c_str()), std::atoll(b->mDate.c_str())))
        return c;
    if (int32_t c = LargerFirst(a->mTime, b->mTime))
        return c;
    return LargerFirst(a->mScore, b->mScore);
}

int32_t GameScoreList::CompareByScore(const GameScore* a, const GameScore* b)
{
    if (int32_t c = LargerFirst(a->mScore, b->mScore))
        return c;
    return CompareByDate(a, b);
}

GameScore* GameScoreList::AddSorted(GameScore* record)
{
    // The mode stays changed after the call and nothing already listed is moved: the insert relies
    // on the elements standing newest first.
    SetSortMode(kByDate);
    return InsertSorted(record);
}
