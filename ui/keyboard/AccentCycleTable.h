// Accent cycling: replaces a letter by its next accented variant (for Russian, a vowel by the
// stressed vowel). The variants come from the cycle table of the selected language: groups of
// clusters (a unit and the non-spacing marks after it), the group's first cluster the plain letter
// and the others its variants in cycling order. The table remembers where the last variant was
// found, so that repeated cycling walks through one group; the edit control marks a cycle in
// progress so that its own resets do not forget that place.
#pragma once

#include "foundation/UnicodeString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class AccentCycleTable {
public:
    // Language := the current language of the script's conversion entry; its table is selected;
    // the cycling flag and the last match are cleared.
    void SelectByScript(uint32_t scriptFlag);
    // Every conversion entry that supports the language takes it; when the entry that serves the
    // selected language also supports the new one, that entry's script is selected again.
    void SetLanguage(int language);
    // Gives the previous value.
    bool SetCycling(bool cycling);
    // Unless a cycle is in progress, forgets the last match.
    void ResetCycle();
    // Replaces `text` (the cluster before the caret) by its next variant in `direction` (2 forward,
    // anything else backward) whose scripts share a bit with `scriptMask`; empty when there is none.
    void Cycle(UnicodeString& text, int direction, uint32_t scriptMask);

    int GetLanguage() const { return mLanguage; }
    bool IsCycling() const { return mCycling; }
    bool HasTable() const { return !mUnits.empty(); }

private:
    // The number of units of the cluster at `at` (0 at a group's end).
    int ClusterLength(size_t at) const;
    size_t GroupEnd(size_t groupStart) const;
    // The next or previous cluster of the group, wrapping round; forward steps by `step` units.
    size_t StepForward(size_t at, int step, size_t groupStart) const;
    size_t StepBackward(size_t at, size_t groupStart) const;
    bool Matches(size_t at, const UnicodeString& text) const;
    void Forget();

    int mLanguage = -1;
    bool mCycling = false;
    std::vector<char16_t> mUnits;  // the selected table: groups ended by 0, the table by a second 0
    size_t mLastMatch = 0;
    size_t mGroupStart = 0;
    bool mHasLastMatch = false;
    UnicodeString mCluster;
};

// The units of cycle table `table` (see KeyMapData.h), empty for an unknown table.
std::vector<char16_t> BuildCycleTableUnits(int table);
