// The strings of a list box or of a combo box's list, with their item data and selection marks,
// and the look-ups both controls answer: by prefix or whole text, without regard to case,
// starting after an index and going round the end.
#pragma once

#include "platform/windef.h"

#include <string>
#include <vector>

namespace platform {

class ItemList {
public:
    struct Item {
        std::string text;
        DWORD_PTR data = 0;
        bool selected = false;
    };

    int Count() const { return static_cast<int>(mItems.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    const Item& At(int index) const { return mItems[static_cast<size_t>(index)]; }
    Item& At(int index) { return mItems[static_cast<size_t>(index)]; }
    // Adds at the end, or in order (without regard to case) when `sorted`; answers the index.
    int Add(const std::string& text, bool sorted);
    // Inserts before `index` (-1: at the end); -1 when the index is beyond the end.
    int Insert(int index, const std::string& text);
    // Removes one; answers the count left, or -1 for a bad index.
    int Remove(int index);
    void Clear() { mItems.clear(); }
    // The first item after `after` (-1: from the start) whose text begins with `prefix` (or, with
    // `exact`, equals it), without regard to case, going round the end; -1 when none.
    int Find(int after, const std::string& prefix, bool exact) const;

private:
    std::vector<Item> mItems;
};

}  // namespace platform
