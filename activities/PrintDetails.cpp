// The printable score table.
#include "activities/PrintDetails.h"

namespace score_table {

std::string ShortDate(std::string_view displayDate)
{
    std::string date(displayDate);
    if (date.size() < 4)
        return date;
    date.erase(date.size() - 4, 2);
    return date;
}

}  // namespace score_table
