#include "platform/Immortal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Counted {
    Counted(int& destroyed, std::string name) : destroyed(destroyed), name(std::move(name)) {}
    ~Counted() { ++destroyed; }
    int& destroyed;
    std::string name;
};

TEST(Immortal, MadeFromItsArgumentsAndNeverDestroyed)
{
    int destroyed = 0;
    {
        platform::Immortal<Counted> held(destroyed, "cursor table");
        EXPECT_EQ(held->name, "cursor table");
        EXPECT_EQ(&*held, held.Get());
    }
    EXPECT_EQ(destroyed, 0);
}

std::vector<int>& Table()
{
    static platform::Immortal<std::vector<int>> table;
    return *table;
}

// Made before the table, so it is destroyed after the table would be if the table were an
// ordinary static: its destructor still reaches the table, as a module freed at exit does.
struct UsesTableAtExit {
    ~UsesTableAtExit() { Table().assign(1000, 2); }
};

TEST(Immortal, StillReachableFromStaticDestructorsAtExit)
{
    static UsesTableAtExit user;
    Table().push_back(1);
    EXPECT_EQ(Table().size(), 1u);
    // The address sanitizer reports a use after free, and the leak checker a leak, when the
    // process ends if the table is not kept whole and reachable.
}

}  // namespace
