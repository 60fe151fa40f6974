// The learner data for tests of the shell, screens and activity screens without the learner
// library: item lists kept in memory, notes in a map, and what was asked of it written down
// ("SetNote T1 Travel 7 hi"). No files: Open and the saves answer true and change nothing.
#pragma once

#include "foundation/UnicodeString.h"
#include "foundation/WORDLIST.h"
#include "shell/LearnerService.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// Answers the learner service from memory: a score store that has no scores and leaves the lists
// it is handed as they were, held as a member by a learner with three word lists, a note map and a
// log of calls. ToggleListItem builds on FindListItem, relying on the list position the search
// leaves behind. Only toggles and SetNote are logged; SetLastTitle just changes its field.
class FakeGameScores : public GameScoreStore {
public:
    void ReadLearnerScores(std::string_view, std::string_view, std::string_view, GameScoreList&) override {}
    bool HasNoScores(std::string_view, std::string_view, std::string_view) override { return true; }
    void ReadTitleScores(std::string_view, std::string_view, GameScoreList&) override {}
    void StampScore(GameScore&) override {}
    bool WriteScores(GameScoreList&) override { return true; }
    std::string GetSystemFolder() const override { return std::string(); }
};

class FakeLearner : public LearnerService {
public:
    std::optional<std::string> currentNoteList;  // none: the learner has no current note list
    std::string lastTitle;
    // Keyed by the item alone: SetNote's title and list name go into calls but not into the key,
    // so one item number has one note across all lists.
    std::map<int32_t, std::u16string> notes;
    std::vector<std::string> calls;
    FakeGameScores scores;

    bool Open(std::string_view, std::string_view, LearnerPreferences&) override { return true; }
    bool SavePreferences(LearnerPreferences&) override { return true; }
    bool LoadDefaultPreferences(LearnerPreferences&) override { return true; }
    bool SaveAndClose(std::string_view, std::string_view, LearnerPreferences&, std::string_view, int) override
    {
        return true;
    }
    void UpdateReferenceFontSize() override {}
    const std::string& GetLastTitle() const override { return lastTitle; }
    void SetLastTitle(std::string_view code) override { lastTitle = code; }

    // Kinds 0 to 2 have a list; others, such as -1 or 3, give null. The list stays a member of
    // this object.
    WORDLIST* GetItems(int kind) override
    {
        return kind >= 0 && kind < static_cast<int>(mItems.size()) ? &mItems[kind] : nullptr;
    }
    // Both flags become 1 whether or not the item is found, so they tell nothing about its real
    // place in the list.
    bool FindListItem(int kind, int32_t item, int& atFirst, int& atLast) override
    {
        atFirst = atLast = 1;
        WORDLIST* items = GetItems(kind);
        // Returning from inside the walk matters: the list stays at the matching entry, which
        // ToggleListItem then removes with RemoveCurrent.
        for (int32_t* entry = items ? items->Get('F') : nullptr; entry; entry = items->Get('N'))
            if (*entry == item)
                return true;
        return false;
    }
    int GetPreviousListItem(int, int32_t) override { return -1; }
    int GetNextListItem(int, int32_t) override { return -1; }
    // True means the item was added, false that it was removed: toggling item 5 on an empty list
    // gives true, and a second time false. The kind must be one that GetItems has a list for.
    bool ToggleListItem(int kind, int32_t item, int& atFirst, int& atLast) override
    {
        calls.push_back("Toggle " + std::to_string(kind) + " " + std::to_string(item));
        WORDLIST* items = GetItems(kind);
        if (FindListItem(kind, item, atFirst, atLast)) {
            items->RemoveCurrent();
            return false;
        }
        items->InsertSorted(new int32_t(item));
        return true;
    }

    // When there is no current list, name keeps whatever the caller had in it.
    bool GetCurrentNoteListName(std::string& name) const override
    {
        if (!currentNoteList)
            return false;
        name = *currentNoteList;
        return true;
    }
    // The result, not the text, tells whether a note exists: a note stored as empty text still
    // gives 1, a missing one gives 0 and empty text.
    int GetNoteText(int32_t item, UnicodeString& text) override
    {
        const auto found = notes.find(item);
        text = UnicodeString(found == notes.end() ? u"" : found->second.c_str());
        return found == notes.end() ? 0 : 1;
    }
    void SetNote(std::string_view title, std::string_view listName, int32_t item, const UnicodeString& text) override
    {
        const std::u16string units(text.GetData(), text.GetLength());
        notes[item] = units;
        // Each UTF-16 unit is narrowed to one char for the log, so only ASCII notes read back
        // unchanged in calls; the map keeps the full text.
        calls.push_back("SetNote " + std::string(title) + " " + std::string(listName) + " " + std::to_string(item) +
                        " " + std::string(units.begin(), units.end()));
    }
    GameScoreStore& GetGameScores() override { return scores; }

private:
    std::array<WORDLIST, 3> mItems;
};

}  // namespace testsupport
