// The game-score table "GAMESC" in "CfgData\", shared by all learners (the shell's GameScoreStore): one row per result of a
// game (activity), kept per (game, title code, learner) in the order of the learner's list (LEVEL 0
// first). Its one tag "GLEVEL" orders GAME+TITLE+USERNAME+STR(LEVEL,5) descending. Results come
// back as GameScore records with their display date ("05 November 2006", the month names from the
// interface language's strings) and display time ("14:05", local time).
#pragma once

#include "foundation/DateHelpers.h"
#include "learner/DbfTable.h"
#include "shell/LearnerService.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class GameScore;
class GameScoreList;

class GameScoreTable : public DbfTable, public GameScoreStore {
public:
    static constexpr std::size_t kGameWidth = 20;
    static constexpr std::size_t kTitleWidth = 8;
    static constexpr std::size_t kUserWidth = 31;
    static constexpr std::size_t kLevelWidth = 5;
    // LISTNAME, OTHERLABEL and LEFTOPTION take at most this many characters of a result's labels.
    static constexpr std::size_t kStoredLabelLength = 20;

    // A closed table; the month names come from the interface language's resource module.
    GameScoreTable();
    // The month names from `loadString` (strings 35362, January, to 35373, December).
    explicit GameScoreTable(const ResourceStringLoader& loadString);
    ~GameScoreTable() override;

    void BindFields() override;
    void ReadRecord() override;
    // Stores the current row: overwrites the row of exactly its key, else appends one.
    void WriteRecord() override;
    void Close() override;
    // The table "GAMESC" in `folder`.
    bool Open(const std::string& folder) override;

    // True when the seek finds a key beginning with `key`; otherwise the previous row is current
    // again.
    bool SeekExact(const std::string& key);
    // Adds the learner's results of the game and title to `scores`, newest first.
    void ReadLearnerScores(std::string_view game, std::string_view title, std::string_view learner,
                           GameScoreList& scores) override;
    bool HasNoScores(std::string_view game, std::string_view title, std::string_view learner) override;
    // Adds every learner's results of the game and title to `scores`, best first.
    void ReadTitleScores(std::string_view game, std::string_view title, GameScoreList& scores) override;
    // Today's date, the time stamp of now and the display texts.
    void StampScore(GameScore& score) override;
    // Writes the list as the rows LEVEL 0, 1, ... of each result's (game, title, learner), all at
    // once; rows of those learners beyond the list's length stay. False when the table could not
    // store them (a closed table, a full disk, a folder that refuses the new file): the table is
    // then as it was, and the rows wait in this object, read as if stored, until a later save
    // stores them with its own.
    bool WriteScores(GameScoreList& scores) override;
    std::string GetSystemFolder() const override { return DbfTable::GetSystemFolder(); }
    // Whether rows wait for a save that can store them.
    bool HasUnsaved() const { return !mUnsaved.empty(); }
    // Stores the waiting rows in one rewrite (nothing to do when none waits); true when none is
    // left waiting.
    bool SaveUnsaved();
    // A new result made from the current row; the caller owns it.
    GameScore* MakeScore();

    // "05 November 2006" of a "YYYYMMDD" date text.
    std::string FormatDisplayDate(std::string_view date) const;
    // "hh:mm" of a time stamp, local time.
    static std::string FormatDisplayTime(int64_t timeStamp);

private:
    struct Row {
        std::string game;
        std::string title;
        std::string user;
        int32_t level = 0;
        std::string date;
        std::string time;
        int32_t score = 0;
        int32_t correct = 0;
        int32_t playOn = 0;
        int32_t fromSeg = 0;
        int32_t toSeg = 0;
        std::string listName;
        std::string otherLabel;
        std::string leftOption;
    };

    void LoadMonthNames(const ResourceStringLoader& loadString);
    // The current row from a result, with its key texts padded and its labels cut.
    void RowFromScore(const GameScore& score, int32_t level);
    std::string RowKey() const;
    // Adds each row whose key begins with `prefix` and whose texts match to `scores` in order,
    // the rows waiting to be stored in place of the stored ones of their key.
    void CollectScores(const std::string& prefix, bool sameLearner, GameScoreList& scores);
    bool HasUnsavedRows(const std::string& prefix) const;
    // Writes the current row into the engine's record buffer.
    void AssignRowFields();

    std::array<std::string, 12> mMonthNames;
    Row mRow;
    // Rows a save could not store, by key, and their keys in the order they came.
    std::map<std::string, Row> mUnsaved;
    std::vector<std::string> mUnsavedOrder;
    std::string mSearchTitle;
    std::array<FIELD4*, 14> mFields{};
};
