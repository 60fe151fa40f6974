/*
 * Keeps game results as rows of a CodeBase table and hands them back as sorted lists of GameScore
 * records. Everything passes through mRow: ReadRecord fills it from the engine's record buffer,
 * AssignRowFields writes it back, and RowFromScore and MakeScore convert between it and a
 * GameScore. A save first puts its rows into mUnsaved and then rewrites the table with them; if
 * that fails they stay there, and reads merge them with the stored rows. Because mRow is shared,
 * collecting or saving may leave a different row in it, so it must be filled again before RowKey
 * or MakeScore is used.
 */
#include "learner/GameScoreTable.h"

#include "dbase/d4all.h"
#include "foundation/GameScore.h"
#include "platform/resource/Resources.h"
#include "platform/time/WallClock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <vector>

namespace {

// These positions index mFields, and BindFields fills mFields[i] from kGameFields[i], so both must
// keep the same order. A new column also needs a larger mFields, a member in Row and a line in
// both ReadRecord and AssignRowFields.
enum Column {
    kGame,
    kTitle,
    kUser,
    kLevel,
    kDate,
    kTime,
    kScore,
    kCorrect,
    kPlayOn,
    kFromSeg,
    kToSeg,
    kList,
    kOther,
    kLeft
};

// TIME is text: a 32-bit time stamp needs at most 11 characters with its sign, so 12 are enough.
// The entry with the null name ends the array for the engine.
const FIELD4INFO kGameFields[] = {{"GAME", r4str, GameScoreTable::kGameWidth, 0},
                                  {"TITLE", r4str, GameScoreTable::kTitleWidth, 0},
                                  {"USERNAME", r4str, GameScoreTable::kUserWidth, 0},
                                  {"LEVEL", r4num, GameScoreTable::kLevelWidth, 0},
                                  {"DATE", r4date, 8, 0},
                                  {"TIME", r4str, 12, 0},
                                  {"SCORE", r4num, 6, 0},
                                  {"CORRECTNO", r4num, 4, 0},
                                  {"PLAYON", r4num, 4, 0},
                                  {"FROMSEG", r4num, 4, 0},
                                  {"TOSEG", r4num, 4, 0},
                                  {"LISTNAME", r4str, 36, 0},
                                  {"OTHERLABEL", r4str, 36, 0},
                                  {"LEFTOPTION", r4str, 36, 0},
                                  {nullptr, 0, 0, 0}};
// The key joins full-width fields, 20 + 8 + 31 + 5 = 64 characters, the layout RowKey produces.
// With r4uniqueContinue a second record of an existing key would get no entry in the tag, which is
// why WriteRecord seeks the key before it appends. In descending order d4skip goes from a
// learner's highest LEVEL down to 0.
const TAG4INFO kGameTags[] = {
    {"GLEVEL", "GAME+TITLE+USERNAME+STR(LEVEL,5)", ".NOT.deleted()", r4uniqueContinue, r4descending},
    {nullptr, nullptr, nullptr, 0, 0}};

std::string LoadFromResourceModule(UINT id)
{
    char text[256] = {};
    // A string that cannot be loaded becomes an empty text; dates are then shown without a month
    // name.
    if (AfxLoadString(id, text, sizeof text) <= 0)
        return std::string();
    return text;
}

// At most `size` - 1 characters of `text` into a zero-terminated buffer of `size`.
template <std::size_t N>
void CopyText(char (&buffer)[N], const std::string& text)
{
    const std::size_t count = std::min(text.size(), N - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = 0;
}

}  // namespace

GameScoreTable::GameScoreTable() : GameScoreTable(LoadFromResourceModule) {}

GameScoreTable::GameScoreTable(const ResourceStringLoader& loadString) { LoadMonthNames(loadString); }

GameScoreTable::~GameScoreTable() = default;

// Runs only from the constructor, so the names stay those of the language in use at that moment.
// The ids must be consecutive with January first, because the month index is added to the first
// id.
void GameScoreTable::LoadMonthNames(const ResourceStringLoader& loadString)
{
    for (UINT month = 0; month < mMonthNames.size(); ++month)
        mMonthNames[month] = loadString ? loadString(kFirstMonthNameId + month) : std::string();
}

bool GameScoreTable::Open(const std::string& folder)
{
    // Closing first drops the field pointers of an earlier table. mUnsaved is not touched, so rows
    // that wait survive a reopening and go in with the next save.
    Close();
    if (!OpenTable(folder, Schema{"GAMESC", kGameFields, kGameTags, false}))
        return false;
    // d4skip follows the selected tag, and CollectScores depends on that to find matching rows
    // side by side.
    d4tagSelect(mData, Tag("GLEVEL"));
    return true;
}

void GameScoreTable::Close()
{
    CloseTable();
    // The FIELD4 pointers belong to the data file that was just closed, so none of them may be
    // kept.
    mFields.fill(nullptr);
}

void GameScoreTable::BindFields()
{
    for (std::size_t i = 0; i < mFields.size(); ++i)
        mFields[i] = Field(kGameFields[i].name);
}

void GameScoreTable::ReadRecord()
{
    // While the table is closed mFields holds null pointers, so mRow keeps what it had.
    if (!mData)
        return;
    // The key texts have to keep the trailing blanks of their fields: CollectScores compares them
    // with padded texts and RowKey joins them as they are. MakeScore does the trimming.
    mRow.game = FieldText(mFields[kGame]);
    mRow.title = FieldText(mFields[kTitle]);
    mRow.user = FieldText(mFields[kUser]);
    mRow.level = static_cast<int32_t>(f4long(mFields[kLevel]));
    mRow.date = FieldText(mFields[kDate]);
    mRow.time = FieldText(mFields[kTime]);
    mRow.score = static_cast<int32_t>(f4long(mFields[kScore]));
    mRow.correct = static_cast<int32_t>(f4long(mFields[kCorrect]));
    mRow.playOn = static_cast<int32_t>(f4long(mFields[kPlayOn]));
    mRow.fromSeg = static_cast<int32_t>(f4long(mFields[kFromSeg]));
    mRow.toSeg = static_cast<int32_t>(f4long(mFields[kToSeg]));
    mRow.listName = FieldText(mFields[kList]);
    mRow.otherLabel = FieldText(mFields[kOther]);
    mRow.leftOption = FieldText(mFields[kLeft]);
}

// For level 3 the last part matches STR(LEVEL,5), four blanks and a 3. The parts have no
// separators, so the key is right only while game, title and user have their full width;
// RowFromScore pads them for this.
std::string GameScoreTable::RowKey() const
{
    return mRow.game + mRow.title + mRow.user + FormatNumberKey(mRow.level, kLevelWidth);
}

void GameScoreTable::AssignRowFields()
{
    f4assign(mFields[kGame], mRow.game.c_str());
    f4assign(mFields[kTitle], mRow.title.c_str());
    f4assign(mFields[kUser], mRow.user.c_str());
    f4assignLong(mFields[kLevel], mRow.level);
    f4assign(mFields[kDate], mRow.date.c_str());
    f4assign(mFields[kTime], mRow.time.c_str());
    f4assignLong(mFields[kScore], mRow.score);
    f4assignLong(mFields[kCorrect], mRow.correct);
    f4assignLong(mFields[kPlayOn], mRow.playOn);
    f4assignLong(mFields[kFromSeg], mRow.fromSeg);
    f4assignLong(mFields[kToSeg], mRow.toSeg);
    f4assign(mFields[kList], mRow.listName.c_str());
    f4assign(mFields[kOther], mRow.otherLabel.c_str());
    f4assign(mFields[kLeft], mRow.leftOption.c_str());
}

void GameScoreTable::WriteRecord()
{
    if (!mData)
        return;
    // RowKey gives the complete 64-character key, so a match is the row itself and not merely one
    // that begins alike.
    const bool append = !SeekMatch(RowKey());
    if (append) {
        // The append has to start before the fields are assigned, or the values would go into the
        // buffer of the current record. d4blank clears what that record left there.
        d4appendStart(mData, 0);
        d4blank(mData);
    }
    AssignRowFields();
    if (append)
        d4append(mData);
    // An overwritten record has no append to store it, so the flush writes it, and the lock is
    // released only afterwards.
    d4flush(mData);
    d4unlock(mData);
}

bool GameScoreTable::SeekExact(const std::string& key) { return SeekMatch(key); }

void GameScoreTable::CollectScores(const std::string& prefix, bool sameLearner, GameScoreList& scores)
{
    // The stored rows, each replaced by a result of its key that is waiting to be stored, then
    // those waiting results that have no stored row yet: the results as the next save leaves them.
    std::vector<Row> rows;
    if (SeekMatch(prefix)) {
        // The prefix is cut at fixed positions: characters 0 to 19 are the game, 20 to 27 the
        // title and 28 to 58 the learner, who is present only with sameLearner.
        const std::string game = prefix.substr(0, kGameWidth);
        const std::string title = prefix.substr(kGameWidth, kTitleWidth);
        const std::string user = sameLearner ? prefix.substr(kGameWidth + kTitleWidth, kUserWidth) : std::string();
        for (;;) {
            ReadRecord();
            // Matching rows are neighbours in tag order, so the first row of another game, title
            // or learner ends the walk.
            if (mRow.game != game || mRow.title != title || (sameLearner && mRow.user != user))
                break;
            rows.push_back(mRow);
            if (d4skip(mData, 1) != r4success)
                break;
        }
        d4unlock(mData);
    }
    std::set<std::string> stored;
    for (Row& row : rows) {
        // RowKey and MakeScore work on mRow, so each collected row is put back into it first.
        mRow = row;
        stored.insert(RowKey());
        if (auto unsaved = mUnsaved.find(RowKey()); unsaved != mUnsaved.end())
            row = unsaved->second;
    }
    // The map is sorted by key, so the keys beginning with the prefix follow one another from
    // lower_bound on.
    for (auto unsaved = mUnsaved.lower_bound(prefix);
         unsaved != mUnsaved.end() && unsaved->first.compare(0, prefix.size(), prefix) == 0; ++unsaved) {
        if (!stored.count(unsaved->first))
            rows.push_back(unsaved->second);
    }
    for (const Row& row : rows) {
        mRow = row;
        scores.InsertSorted(MakeScore());
    }
}

bool GameScoreTable::HasUnsavedRows(const std::string& prefix) const
{
    // The first key not below the prefix is the only candidate: if it does not begin with the
    // prefix, no key does.
    auto unsaved = mUnsaved.lower_bound(prefix);
    return unsaved != mUnsaved.end() && unsaved->first.compare(0, prefix.size(), prefix) == 0;
}

void GameScoreTable::ReadLearnerScores(std::string_view game, std::string_view title, std::string_view learner,
                                       GameScoreList& scores)
{
    // The mode is set before CollectScores runs, because that inserts each result at its sorted
    // place.
    scores.SetSortMode(GameScoreList::kByDate);
    mSearchTitle = PadKey(title, kTitleWidth);
    CollectScores(PadKey(game, kGameWidth) + mSearchTitle + PadKey(learner, kUserWidth), true, scores);
}

bool GameScoreTable::HasNoScores(std::string_view game, std::string_view title, std::string_view learner)
{
    const std::string prefix = PadKey(game, kGameWidth) + PadKey(title, kTitleWidth) + PadKey(learner, kUserWidth);
    // A waiting result counts as a score, and when there is one the table is not searched.
    return !HasUnsavedRows(prefix) && !SeekMatch(prefix);
}

void GameScoreTable::ReadTitleScores(std::string_view game, std::string_view title, GameScoreList& scores)
{
    scores.SetSortMode(GameScoreList::kByScore);
    mSearchTitle = PadKey(title, kTitleWidth);
    CollectScores(PadKey(game, kGameWidth) + mSearchTitle, false, scores);
}

std::string GameScoreTable::FormatDisplayDate(std::string_view date) const
{
    auto piece = [date](std::size_t from, std::size_t count) {
        return from < date.size() ? std::string(date.substr(from, count)) : std::string();
    };
    // "20061105" gives month 11 from position 4, day "05" from position 6 and year "2006", so "05
    // November 2006". A text that is too short gives empty pieces, and a month outside 1 to 12
    // gives an empty name.
    const int month = std::atoi(piece(4, 2).c_str());
    const std::string name = month >= 1 && month <= 12 ? mMonthNames[static_cast<std::size_t>(month - 1)] : "";
    return piece(6, 2) + " " + name + " " + piece(0, 4);
}

std::string GameScoreTable::FormatDisplayTime(int64_t timeStamp)
{
    std::tm local{};
    platform::LocalTime(timeStamp, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
    return text;
}

void GameScoreTable::StampScore(GameScore& score)
{
    char today[16];
    GetTodayCompact(today, sizeof today);
    // Both display texts are made from mDate and mTime, so these are set first.
    score.mDate = today;
    score.mTime = static_cast<int32_t>(platform::CurrentTime());
    CopyText(score.mDateText, FormatDisplayDate(score.mDate));
    CopyText(score.mTimeText, FormatDisplayTime(score.mTime));
}

GameScore* GameScoreTable::MakeScore()
{
    auto* score = new GameScore;
    score->mGame = TrimRight(mRow.game);
    score->mTitle = TrimRight(mRow.title);
    score->mUser = TrimRight(mRow.user);
    score->mLevel = mRow.level;
    score->mDate = TrimRight(mRow.date);
    // strtoll stops at the blanks that fill the field behind the digits, and an empty text gives
    // 0.
    score->mTime = static_cast<int32_t>(std::strtoll(mRow.time.c_str(), nullptr, 10));
    score->mScore = mRow.score;
    score->mCorrect = mRow.correct;
    score->mPlayOn = mRow.playOn;
    score->mFromSeg = mRow.fromSeg;
    score->mToSeg = mRow.toSeg;
    CopyText(score->mListName, TrimRight(mRow.listName));
    CopyText(score->mOtherLabel, TrimRight(mRow.otherLabel));
    CopyText(score->mLeftOption, TrimRight(mRow.leftOption));
    CopyText(score->mDateText, FormatDisplayDate(score->mDate));
    CopyText(score->mTimeText, FormatDisplayTime(score->mTime));
    return score;
}

void GameScoreTable::RowFromScore(const GameScore& score, int32_t level)
{
    // strnlen looks at no more than 20 characters, so a label of 25 is stored as its first 20.
    auto label = [](const char* text) { return std::string(text, strnlen(text, kStoredLabelLength)); };
    mRow.game = PadKey(score.mGame, kGameWidth);
    mRow.title = PadKey(score.mTitle, kTitleWidth);
    mRow.user = PadKey(score.mUser, kUserWidth);
    // The level is the result's position in the list being saved; score.mLevel is not used.
    mRow.level = level;
    mRow.date = score.mDate;
    mRow.time = std::to_string(score.mTime);
    mRow.score = score.mScore;
    mRow.correct = score.mCorrect;
    mRow.playOn = score.mPlayOn;
    mRow.fromSeg = score.mFromSeg;
    mRow.toSeg = score.mToSeg;
    mRow.listName = label(score.mListName);
    mRow.otherLabel = label(score.mOtherLabel);
    mRow.leftOption = label(score.mLeftOption);
}

bool GameScoreTable::WriteScores(GameScoreList& scores)
{
    // Each result overwrites the row of its key or is added. The rows go in, with those an
    // earlier save could not store, in one rewrite of the table, so that a crash or a full disk
    // leaves either the old rows or the new ones, never a list with a result missing.
    int32_t level = 0;
    for (GameScore* score = scores.Get('F'); score; score = scores.Get('N'), ++level) {
        RowFromScore(*score, level);
        // A key enters mUnsavedOrder only when it is new to the map. If a save of three results
        // failed and the next has four, levels 0 to 2 replace their waiting rows and only level 3
        // is added to the order.
        if (mUnsaved.insert_or_assign(RowKey(), mRow).second)
            mUnsavedOrder.push_back(RowKey());
    }
    return SaveUnsaved();
}

bool GameScoreTable::SaveUnsaved()
{
    // With nothing waiting the answer is true even for a closed table.
    if (mUnsaved.empty())
        return true;
    if (!mData)
        return false;
    auto next = mUnsavedOrder.begin();
    // The first callback picks out the stored rows whose key has a waiting row; the second puts
    // one waiting row after another into the record buffer and returns false after the last. Both
    // overwrite mRow.
    const int result = d4rewrite(
        mData,
        [&] {
            ReadRecord();
            return mUnsaved.count(RowKey()) > 0;
        },
        [&] {
            if (next == mUnsavedOrder.end())
                return false;
            mRow = mUnsaved[*next++];
            AssignRowFields();
            return true;
        });
    d4unlock(mData);
    // On failure the map and the order are both kept, so the reads still show these rows and a
    // later save tries them again.
    if (result < 0)
        return false;
    mUnsaved.clear();
    mUnsavedOrder.clear();
    return true;
}
