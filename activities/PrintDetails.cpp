// The printable score table: a row's texts and the rows' pages.
#include "activities/PrintDetails.h"

#include "foundation/GameScore.h"

#include <cstdio>

namespace score_table {

namespace {

// Strips spaces only, so tabs stay; a text of nothing but spaces comes back empty.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string ShortDate(std::string_view displayDate)
{
    std::string date(displayDate);
    if (date.size() < 4)
        return date;
    // Works on position alone: "2006" becomes "06", whatever the characters are.
    date.erase(date.size() - 4, 2);
    return date;
}

RowTexts RowTextsOf(const GameScore& score, int listMode, const std::string& to)
{
    RowTexts row;
    if (listMode == 1)
        row[0] = Trimmed(score.mUser);
    row[1] = std::to_string(score.mScore) + "%";
    row[2] = ShortDate(score.mDateText);
    row[3] = score.mTimeText;
    row[4] = score.mLeftOption;
    // Segments are stored from 0 and shown from 1, so 0 and 4 print as 1 and 5 around the word. A
    // play mode outside 0 to 4 leaves the column empty.
    if (score.mPlayOn >= 0 && score.mPlayOn <= 2) {
        char range[96] = {};
        std::snprintf(range, sizeof range, "%d %s %d", score.mFromSeg + 1, to.c_str(), score.mToSeg + 1);
        row[5] = range;
    } else if (score.mPlayOn == 3 || score.mPlayOn == 4) {
        row[5] = score.mListName;
    }
    return row;
}

std::vector<int> PageStarts(int rows, int lineHeight, int firstTop, int nextTop, int pageBottom)
{
    std::vector<int> starts;
    if (rows <= 0)
        return starts;
    int row = 0;
    int top = firstTop;
    starts.push_back(0);
    int onPage = 0;
    while (row < rows) {
        // With 5 rows of height 10, first top 80, next top 20 and bottom 100, rows 0 to 2 fit and
        // the starts are 0 and 3. The onPage test gives every page at least one row, without which
        // a top below the bottom would loop forever.
        if (top > pageBottom && onPage > 0) {
            // The page is full: the row opens the next one.
            starts.push_back(row);
            top = nextTop;
            onPage = 0;
            continue;
        }
        ++row;
        ++onPage;
        top += lineHeight;
    }
    return starts;
}

}  // namespace score_table
