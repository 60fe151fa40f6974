/*
 * Turns the server's answer about a learner's lists into ListTimeRecord entries. The reply is
 * eaten from the front, one line per round, and each accepted line becomes a record appended in
 * the reply's order. A malformed line ends the reading, but the records made before it stay in the
 * list.
 */
#include "web/ServerListReader.h"

#include "platform/fs/Paths.h"

namespace web {

namespace {

std::string Cut(std::string_view text, std::size_t longest) { return std::string(text.substr(0, longest)); }

}  // namespace

void ReadServerLists(std::string_view reply, ListTimeRecordList& lists, char kind, std::string_view learner,
                     std::string_view titleCode)
{
    lists.DeleteAll();
    const std::size_t firstEnd = reply.find("\r\n");
    // The entries begin behind the first line and the empty line after it.
    if (firstEnd == std::string_view::npos || firstEnd + 4 > reply.size())
        return;
    // The 4 covers two CR LF pairs, the first line's own and the empty line's.
    std::string_view rest = reply.substr(firstEnd + 4);
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        if (end == std::string_view::npos)
            return;
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 2);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            return;
        const std::size_t blank = line.find(' ', tab + 1);
        if (blank == std::string_view::npos)
            return;
        const std::string_view name = line.substr(0, tab);
        if (name.size() > kLongestServerListName)
            return;
        // A name unfit for a file drops just this line, unlike the tests around it, which end the
        // reading.
        if (!platform::IsSafeComponent(name))
            continue;
        const std::string date = Cut(line.substr(tab + 1, blank - tab - 1), kLongestRecordStamp);
        const std::string time = Cut(line.substr(blank + 1), kLongestRecordStamp);
        auto* record = new ListTimeRecord;
        record->mKind = kind;
        record->mLearner = Cut(learner, kLongestRecordLearner);
        record->mTitleCode = std::string(titleCode);
        record->mListName = std::string(name);
        // Date and time fill both stamp pairs, so a fresh record starts with equal pairs.
        record->mStamps = {date, time, date, time};
        lists.Append(record);
    }
}

}  // namespace web
