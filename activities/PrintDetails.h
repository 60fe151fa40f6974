// The printable score table of the score report: one row per result, scrolling on the screen and
// printed over as many pages as it needs with the report's captions on top. This header holds the
// texts of a row that do not depend on the window.
#pragma once

#include <string>
#include <string_view>

namespace score_table {

// The display date with the two characters before its last two removed ("15 March 2006" becomes
// "15 March 06"); a date of fewer than four characters is kept.
std::string ShortDate(std::string_view displayDate);

}  // namespace score_table
