// The style runs of one text, ordered by start and not overlapping: styles are applied to,
// removed from and looked up at positions. The title document keeps the title's word runs here
// (positions are item numbers); every formatted display keeps one over its own text.
#pragma once

#include "QVData/StyleRun.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

class StyleRunList {
public:
    StyleRunList() = default;

    // Applies one style name to [start, end) (start below end). New runs fill the range's gaps and
    // carry the link text; existing runs keep theirs. layoutChanged is set as the name's font
    // styles require; callers clear it first.
    void AddStyle(const StyleName& name, const StyleName& linkText, int32_t start, int32_t end, bool& layoutChanged);
    // Removes one style name from [start, end); runs left without styles go. Returns whether any
    // run changed.
    bool RemoveStyle(const StyleName& name, int32_t start, int32_t end, bool& layoutChanged);
    // Removes every style from [start, end); returns whether any run was removed.
    bool ClearStyles(int32_t start, int32_t end, bool& layoutChanged);
    // Replaces all runs by copies of the given ones, sorted by start (stable) and joined.
    void Assign(const std::vector<StyleRun>& runs);
    void Assign(const std::list<StyleRun>& runs);

    // Whether the cursor run holds the position. Searches only when a search is needed (after
    // ResetCursor or a change); otherwise tests the cursor where it is.
    bool FindRunAt(int32_t position);
    // Cursor to the end; the next FindRunAt searches.
    void ResetCursor();
    // The run at the cursor; null at the end.
    const StyleRun* GetCursorRun() const;
    void AdvanceCursor();

    // False for an empty name, else whether any member of the aggregate is a font style.
    static bool AggregateHasFontStyle(const StyleName& name);

    const std::vector<StyleRun>& GetRuns() const { return mRuns; }
    std::size_t GetCount() const { return mRuns.size(); }
    bool IsEmpty() const { return mRuns.empty(); }
    void RemoveAll();

private:
    // Cuts the runs at start and end; [first, last) are then the runs inside [start, end).
    void SplitAt(int32_t start, int32_t end, std::size_t& first, std::size_t& last);
    // Deletes runs without styles and joins equal neighbours, from the run before first up to last.
    void Join(std::size_t first, std::size_t last);
    void JoinAll() { Join(0, mRuns.size()); }
    // Index of the first run whose start is not below the position.
    std::size_t LowerBound(int32_t position) const;
    // After a change the cursor may no longer name the run it did.
    void Changed();

    std::vector<StyleRun> mRuns;
    std::size_t mCursor = 0;
    bool mSearchNeeded = true;
};
