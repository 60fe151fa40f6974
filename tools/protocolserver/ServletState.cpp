/*
 * Answers title, media and list requests from titles and lists held in memory, giving back a
 * status and a body. Tests fill the state through the setters; Answer picks a handler by path, and
 * the handlers look their title up with FindTitle. The lists are the part that requests can
 * change: a PUT stores one under its user, title and kind, and a later request lists, fetches or
 * deletes it. Setters, getters and Answer take mMutex, while FindTitle and the handlers take no
 * lock and rely on the one Answer holds.
 */
#include "tools/protocolserver/ServletState.h"

#include "tools/protocolserver/ProtocolServer.h"

#include <cstdlib>

namespace webtest {

namespace {

bool Has(const std::map<std::string, std::string>& query, const char* key) { return query.count(key) != 0; }

// A missing key and a key without a value both give an empty string; where the difference matters,
// callers ask Has.
std::string Value(const std::map<std::string, std::string>& query, const char* key)
{
    const auto it = query.find(key);
    return it == query.end() ? std::string() : it->second;
}

// A decimal number of the query; false when it is missing or not a number.
bool Number(const std::map<std::string, std::string>& query, const char* key, int& out)
{
    const std::string text = Value(query, key);
    if (text.empty())
        return false;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number: "12" gives 12, but "12a" stops at the "a" and fails,
    // leaving `out` as it was.
    if (*end != '\0')
        return false;
    out = static_cast<int>(value);
    return true;
}

ServletAnswer Found(const std::string& body) { return {200, body}; }
ServletAnswer NotFound() { return {404, ""}; }

}  // namespace

void ServletState::AddTitle(ServerTitle title)
{
    std::lock_guard lock(mMutex);
    // Codes are not checked for duplicates: FindTitle returns the first match, yet the catalogue
    // reply counts and lists both.
    mTitles.push_back(std::move(title));
}

// The stamp goes to lists stored by later PUT requests; lists already stored keep theirs.
void ServletState::SetListStamp(std::string stamp)
{
    std::lock_guard lock(mMutex);
    mListStamp = std::move(stamp);
}

void ServletState::SetList(const ListKey& key, const std::string& name, ServerList list)
{
    std::lock_guard lock(mMutex);
    mLists[key][name] = std::move(list);
}

std::map<std::string, ServerList> ServletState::Lists(const ListKey& key) const
{
    std::lock_guard lock(mMutex);
    const auto it = mLists.find(key);
    // The result is a copy, so the caller can read it after the lock is released.
    return it == mLists.end() ? std::map<std::string, ServerList>{} : it->second;
}

std::vector<std::string> ServletState::Scores() const
{
    std::lock_guard lock(mMutex);
    return mScores;
}

std::vector<std::string> ServletState::Stats() const
{
    std::lock_guard lock(mMutex);
    return mStats;
}

// An empty optional means the path belongs to no servlet here, which the caller can tell apart
// from a 404 answer.
std::optional<ServletAnswer> ServletState::Answer(const std::string& verb, const std::string& object,
                                                  const std::string& body)
{
    // Without a "?" find returns npos, and substr then takes the whole object.
    const std::string path = object.substr(0, object.find('?'));
    const std::map<std::string, std::string> query = ParseQuery(object);
    std::lock_guard lock(mMutex);
    if (path == "/servlet/Info")
        return AnswerInfo(query);
    if (path == "/servlet/Sound")
        return AnswerSound(query);
    if (path == "/servlet/Video")
        return AnswerVideo(query);
    if (path == "/servlet/UserList")
        return AnswerUserList(verb, query, body);
    if (path == "/servlet/Title")
        return AnswerTitle(query);
    return std::nullopt;
}

// The pointer leads into mTitles, so it holds only while the lock is held: a later AddTitle may
// move the elements.
const ServerTitle* ServletState::FindTitle(const std::map<std::string, std::string>& query) const
{
    const std::string sku = Value(query, "sku");
    for (const ServerTitle& title : mTitles)
        if (title.code == sku)
            return &title;
    return nullptr;
}

ServletAnswer ServletState::AnswerInfo(const std::map<std::string, std::string>& query) const
{
    // "version" and "available" are answered before the title lookup because they need no "sku".
    if (Has(query, "version"))
        return Found("version=1\r\n");
    if (Has(query, "available")) {
        std::string body = "available\r\ntitles=" + std::to_string(mTitles.size()) + "\r\n";
        for (const ServerTitle& title : mTitles) {
            for (const auto& [key, value] : title.catalogue)
                body += key + "=" + value + "\r\n";
            // A blank line ends each title's block, even when its catalogue is empty.
            body += "\r\n";
        }
        return Found(body);
    }
    const ServerTitle* title = FindTitle(query);
    if (!title || !Has(query, "file"))
        return NotFound();
    const auto file = title->files.find(Value(query, "file"));
    return file == title->files.end() ? NotFound() : Found(file->second);
}

ServletAnswer ServletState::AnswerSound(const std::map<std::string, std::string>& query) const
{
    const ServerTitle* title = FindTitle(query);
    if (!title)
        return NotFound();
    int first = 0;
    int last = 0;
    // Tested before the segment range, since a word request carries "segmentEnd" too.
    if (Number(query, "wordSound", first)) {
        // A word request names no segment: the client sends the fixed segmentEnd 0.
        if (!Number(query, "segmentEnd", last) || last != kWordSoundSegmentEnd)
            return {400, ""};
        const auto sound = title->wordSounds.find(first);
        return sound == title->wordSounds.end() ? NotFound() : Found(sound->second);
    }
    if (!Number(query, "segmentStart", first) || !Number(query, "segmentEnd", last) || last < first)
        return NotFound();
    // Both ends are included: 3 to 5 joins segments 3, 4 and 5 in that order. If one of them is
    // missing the whole request gets 404, not a shorter sound.
    std::string joined;
    for (int segment = first; segment <= last; ++segment) {
        const auto sound = title->segmentSounds.find(segment);
        if (sound == title->segmentSounds.end())
            return NotFound();
        joined += sound->second;
    }
    return Found(joined);
}

ServletAnswer ServletState::AnswerVideo(const std::map<std::string, std::string>& query) const
{
    const ServerTitle* title = FindTitle(query);
    if (!title)
        return NotFound();
    // Comes after the title check, so preparing an unknown title still gets 404.
    if (Has(query, "prepare"))
        return Found("");
    int number = 0;
    std::string name;
    if (Number(query, "frame", number))
        name = "f" + std::to_string(number);
    else if (Number(query, "segment", number))
        name = (Has(query, "poster") ? "p" : Has(query, "small") ? "s" : "n") + std::to_string(number);
    const auto movie = title->movies.find(name);
    return movie == title->movies.end() ? NotFound() : Found(movie->second);
}

ServletAnswer ServletState::AnswerUserList(const std::string& verb, const std::map<std::string, std::string>& query,
                                           const std::string& body)
{
    if (verb == "PUT" && Has(query, "stats")) {
        mStats.push_back(body);
        return Found("");
    }
    if (verb == "PUT" && Has(query, "scores")) {
        mScores.push_back(body);
        return Found("");
    }
    // Both kinds of list share the same three operations and differ in their query names. The kind
    // is part of the key, so a check-word list and a note list of the same name stay apart.
    struct Command {
        const char* list;
        const char* send;
        const char* remove;
        char kind;
    };
    for (const Command& command : {Command{"listCheckwords", "sendCheckwords", "deleteCheckwords", 'c'},
                                   Command{"listNotes", "sendNotes", "deleteNotes", 'n'}}) {
        const ListKey key{Value(query, "username"), Value(query, "sku"), command.kind};
        // Indexing creates an empty entry for an unknown key, so the code below needs no missing
        // case; Lists returns an empty map either way.
        auto& lists = mLists[key];
        if (Has(query, command.list)) {
            std::string reply = "lists\r\n\r\n";
            for (const auto& [name, list] : lists)
                reply += name + "\t" + list.stamp + "\r\n";
            return Found(reply);
        }
        // One query name serves both directions and the verb decides: PUT stores the body,
        // replacing a list of that name, and any other verb falls through to the fetch below.
        if (Has(query, command.send) && verb == "PUT") {
            lists[Value(query, command.send)] = ServerList{mListStamp, body};
            return Found("");
        }
        if (Has(query, command.send)) {
            const auto list = lists.find(Value(query, command.send));
            return list == lists.end() ? NotFound() : Found(list->second.text);
        }
        if (Has(query, command.remove))
            return lists.erase(Value(query, command.remove)) ? Found("") : NotFound();
    }
    // Reached when the query names no operation of either kind.
    return {400, ""};
}

ServletAnswer ServletState::AnswerTitle(const std::map<std::string, std::string>& query) const
{
    const ServerTitle* title = FindTitle(query);
    // An empty introduction counts as none and gets 404.
    if (!title || !Has(query, "authorIntro") || title->authorIntro.empty())
        return NotFound();
    return Found(title->authorIntro);
}

}  // namespace webtest
