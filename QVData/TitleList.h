// The catalog of installed titles: an ordered list of CTitleListItem that owns its entries. Its
// order is the one in which titles are shown: by the title language's place in the language
// table's display order, then by the target language's display name, then by the title's name
// with a final number compared by its length first ("Lesson 9" before "Lesson 10"). Titles whose
// group key is 200 or more (the folder scan adds 1000 to titles whose file name has a "9" as its
// third character) come after all others.
#pragma once

#include "QVData/CTitleListItem.h"
#include "foundation/LINKLIST.h"

#include <cstdint>
#include <memory>
#include <vector>

class UnicodeString;

class TitleList : public OrderedList<CTitleListItem> {
public:
    // Keys of this size or more mark a late title; the late offset comes off before names are
    // looked up.
    static constexpr int32_t kLateKey = 200;
    static constexpr int32_t kLateOffset = 1000;

    TitleList() = default;
    ~TitleList() override;

    void DeleteItem(CTitleListItem* entry) override;
    // -1 when a is shown before b or ranks equal to it, 1 otherwise; never 0.
    int32_t Compare(const CTitleListItem* a, const CTitleListItem* b) override;
    // Adds the entries (owned from now on) where InsertSorted of each in turn puts them: in the
    // catalog's order, and of equal entries the one added later first. One sort and one walk of
    // the list, where InsertSorted walks the list for every entry.
    void InsertAllSorted(std::vector<std::unique_ptr<CTitleListItem>> entries);
    // Inserts the entry (owned from now on) where OrderedList::InsertSorted puts it in a list in
    // the catalog's order, before the first entry it ranks before or equal to: found by halving
    // over an index of the list's nodes, so that n entries inserted one by one take n log n
    // comparisons, where the walk from the first entry took n squared over two. The index is made
    // again when the list changed otherwise since.
    CTitleListItem* InsertSorted(CTitleListItem* entry);

    // Whether name a sorts after name b: a final number of a different length decides by length,
    // else the first differing unit (unsigned), else the shorter name comes first.
    static bool NameSortsAfter(const UnicodeString& a, const UnicodeString& b);

private:
    std::vector<Node*> mIndex;
    // The list's change count when the index was last right; none before the first insertion.
    uint32_t mIndexedChanges = 0;
    bool mIndexed = false;
};
