// The reader of the server's list-of-lists reply (the learner's check-word or note lists of one
// title): a first line, an empty line, then one line per list, "name<TAB>date time" and CR LF.
// A pure function over the reply's bytes: it never reads past them, and a list name that could
// not name a list file (empty, a folder separator, "..", ":" or a control character) is left out.
#pragma once

#include "learner/ListTimeLog.h"

#include <string_view>

namespace web {

// The longest list name the reply may carry; a longer one ends the reading.
constexpr std::size_t kLongestServerListName = 32;
// The longest learner name and stamp text a record keeps; longer ones are cut.
constexpr std::size_t kLongestRecordLearner = 35;
constexpr std::size_t kLongestRecordStamp = 11;

// Empties `lists` and appends a record per line (kind letter, learner, title code, name, and the
// date and time as both the first and the second stamp pair). Reading ends at a line without CR
// LF, without a tab, without a blank behind the tab, or with a name longer than 32 characters.
void ReadServerLists(std::string_view reply, ListTimeRecordList& lists, char kind, std::string_view learner,
                     std::string_view titleCode);

}  // namespace web
