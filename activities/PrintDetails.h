// The printable score table of the score report: one row per result, scrolling on the screen and
// printed over as many pages as it needs with the report's captions on top. This header holds
// what does not depend on the window: the texts of a row and how the rows fall onto pages. A
// printed table always starts from its first row, whatever the screen's scroll position, and
// every row is printed exactly once.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class GameScore;

namespace score_table {

// The display date with the two characters before its last two removed ("15 March 2006" becomes
// "15 March 06"); a date of fewer than four characters is kept.
std::string ShortDate(std::string_view displayDate);

// The six columns: player (all-players view only), score, date, time, option, range.
constexpr int kColumnCount = 6;
using RowTexts = std::array<std::string, kColumnCount>;
// A result's texts; `to` is the word between the range's first and last segment (string 35101).
// The player column is empty in the player's own view (list mode 0).
RowTexts RowTextsOf(const GameScore& score, int listMode, const std::string& to);

// The first row of each page: rows of `lineHeight` from `firstTop` on the first page and
// `nextTop` on the others, a row fitting while its top is at most `pageBottom`. Every row is on
// exactly one page; no rows give no pages.
std::vector<int> PageStarts(int rows, int lineHeight, int firstTop, int nextTop, int pageBottom);

}  // namespace score_table
