// The protocol test server's answers for the title, media and list servlets, over a small state:
// the titles the server offers (catalogue lines, title files, word and segment sounds, movies and
// the author's introduction), the learners' check-word and note lists per title, and every score
// and usage-statistics body it received. Safe to use from the test and the server thread.
//
// Answers, by object:
//   /servlet/Info?version                        200, one line
//   /servlet/Info?available                      two header lines, then each title's lines and an
//                                                empty line
//   /servlet/Info?file=K&sku=S                   the title's file of kind K
//   /servlet/Sound?sku=S&wordSound=W&segmentEnd=0   the sound of word W (another segmentEnd: 400)
//   /servlet/Sound?sku=S&segmentStart=A&segmentEnd=B the sounds of segments A to B, joined
//   /servlet/Video?sku=S&prepare                 200
//   /servlet/Video?sku=S&frame=F                 the movie "f<F>"
//   /servlet/Video?sku=S&segment=N[&poster|&small]  the movie "n<N>", "p<N>" or "s<N>"
//   /servlet/UserList?listCheckwords|listNotes&sku=S&username=U   a first line, an empty line,
//                                                then "name<TAB>date time" per list
//   GET  ...&sendCheckwords|sendNotes=NAME       the list's text
//   PUT  ...&sendCheckwords|sendNotes=NAME       stores the body as the list (stamped)
//   ...&deleteCheckwords|deleteNotes=NAME        removes the list
//   PUT  /servlet/UserList?stats... and ?scores...   keeps the body
//   /servlet/Title?sku=S&username=U&authorIntro  the title's introduction
// Anything unknown (a title, a file, a sound, a list) is 404; a request of another servlet is
// not answered here.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace webtest {

struct ServerTitle {
    std::string code;
    // The catalogue record's key/value lines in order ("SKU" first), e.g. {"SOUND", "x-qv-601"}.
    std::vector<std::pair<std::string, std::string>> catalogue;
    std::map<std::string, std::string> files;  // by kind: "qv6", "sty", "cn7", "smm" ...
    std::map<int, std::string> wordSounds;
    std::map<int, std::string> segmentSounds;
    std::map<std::string, std::string> movies;  // by letter and number: "f12", "n3", "p3", "s3"
    std::string authorIntro;
};

struct ServerList {
    std::string stamp;  // "date time", as the list of lists shows it
    std::string text;   // UTF-8
};

// A list's place: learner, title code and kind ('c' check-words, 'n' notes).
struct ListKey {
    std::string user;
    std::string sku;
    char kind = 'c';
    bool operator<(const ListKey& other) const
    {
        return std::tie(user, sku, kind) < std::tie(other.user, other.sku, other.kind);
    }
};

// The segmentEnd every word-sound request must carry.
constexpr int kWordSoundSegmentEnd = 0;

struct ServletAnswer {
    int status = 404;
    std::string body;
};

class ServletState {
public:
    void AddTitle(ServerTitle title);
    // The stamp that lists stored from now on get.
    void SetListStamp(std::string stamp);
    void SetList(const ListKey& key, const std::string& name, ServerList list);
    std::map<std::string, ServerList> Lists(const ListKey& key) const;
    std::vector<std::string> Scores() const;
    std::vector<std::string> Stats() const;

    // The answer to a request of these servlets; nothing for another servlet.
    std::optional<ServletAnswer> Answer(const std::string& verb, const std::string& object, const std::string& body);

private:
    ServletAnswer AnswerInfo(const std::map<std::string, std::string>& query) const;
    ServletAnswer AnswerSound(const std::map<std::string, std::string>& query) const;
    ServletAnswer AnswerVideo(const std::map<std::string, std::string>& query) const;
    ServletAnswer AnswerUserList(const std::string& verb, const std::map<std::string, std::string>& query,
                                 const std::string& body);
    ServletAnswer AnswerTitle(const std::map<std::string, std::string>& query) const;
    const ServerTitle* FindTitle(const std::map<std::string, std::string>& query) const;

    mutable std::mutex mMutex;
    std::vector<ServerTitle> mTitles;
    std::map<ListKey, std::map<std::string, ServerList>> mLists;
    std::string mListStamp = "2026-12-15 04:00:00";
    std::vector<std::string> mScores;
    std::vector<std::string> mStats;
};

}  // namespace webtest
