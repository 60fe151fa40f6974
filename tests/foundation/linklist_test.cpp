/*
 * Checks the linked list template and the sorted WORDLIST, chiefly how the list's cursor behaves.
 * Get() takes a letter that moves the cursor and returns the element there, and GetNth, Insert and
 * RemoveCurrent also set the cursor, so the order of calls within a test matters. IntList records
 * what it destroys, which lets the tests check ownership and the order of deletion as well as the
 * contents.
 */
#include "foundation/LINKLIST.h"
#include "foundation/WORDLIST.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// A list of ints that records which elements it destroyed.
class IntList : public LINKLIST<int> {
public:
    // The elements must go here: once the base destructor runs, a virtual call no longer reaches
    // this class's DeleteItem.
    ~IntList() override { DeleteAll(); }
    void DeleteItem(int* element) override
    {
        // The value is copied before the element is freed.
        deleted.push_back(*element);
        delete element;
    }
    std::vector<int> Contents()
    {
        std::vector<int> out;
        // This walk moves the cursor, so a test that needs a certain position must set it again
        // afterwards.
        for (int* e = Get('F'); e; e = Get('N'))
            out.push_back(*e);
        return out;
    }
    Node* Head() const { return mHead; }
    std::vector<int> deleted;
};

void Fill(IntList& list, std::initializer_list<int> values)
{
    for (int v : values)
        list.Append(new int(v));
}

}  // namespace

TEST(LINKLIST, EmptyListGivesNullForEveryMove)
{
    IntList list;
    for (char letter : {'F', 'L', 'N', 'P', 'C', 'R', 'X'})
        EXPECT_EQ(list.Get(letter), nullptr) << letter;
    EXPECT_EQ(list.GetNth(0), nullptr);
    EXPECT_EQ(list.RemoveCurrent(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    list.Reset();
    EXPECT_EQ(list.Get('N'), nullptr);
}

TEST(LINKLIST, CursorMoves)
{
    IntList list;
    Fill(list, {1, 2, 3});
    // After Reset the cursor stands before the first element, so the next 'N' gives 1 and not 2.
    list.Reset();
    EXPECT_EQ(*list.Get('N'), 1);
    EXPECT_EQ(*list.Get('N'), 2);
    EXPECT_EQ(*list.Get('N'), 3);
    // A move past either end returns null but leaves the cursor where it was, which is why 'C'
    // still gives 3. An unknown letter behaves the same way.
    EXPECT_EQ(list.Get('N'), nullptr);
    EXPECT_EQ(*list.Get('C'), 3);
    EXPECT_EQ(*list.Get('P'), 2);
    EXPECT_EQ(*list.Get('F'), 1);
    EXPECT_EQ(list.Get('P'), nullptr);
    EXPECT_EQ(*list.Get('C'), 1);
    EXPECT_EQ(*list.Get('L'), 3);
    EXPECT_EQ(list.Get('N'), nullptr);
    EXPECT_EQ(*list.Get('C'), 3);
    EXPECT_EQ(list.Get('?'), nullptr);
    EXPECT_EQ(*list.Get('C'), 3);
}

TEST(LINKLIST, GetNth)
{
    IntList list;
    Fill(list, {10, 20});
    EXPECT_EQ(*list.GetNth(0), 10);
    EXPECT_EQ(*list.GetNth(1), 20);
    EXPECT_EQ(list.GetNth(2), nullptr);
    EXPECT_EQ(list.GetNth(-1), nullptr);
    EXPECT_EQ(*list.GetNth(0), 10);
    // GetNth also places the cursor, so 'N' goes on from index 0 to 20.
    EXPECT_EQ(*list.Get('N'), 20);
}

TEST(LINKLIST, InsertNextToTheCursor)
{
    IntList list;
    // With no element to stand before, the new one simply becomes the whole list.
    list.Insert(new int(2), 'B');
    Fill(list, {4});
    list.Get('L');
    list.Insert(new int(5), 'A');  // after the last: appended
    EXPECT_EQ(*list.Get('C'), 5);
    list.Get('F');
    list.Insert(new int(1), 'B');  // before the head: new head
    // The head's previous link points to the last node, while the last node's next is null. A new
    // head has to take over that link, or 'L' and appending would lose the end.
    EXPECT_EQ(list.Head()->previous->next, nullptr);
    EXPECT_EQ(*list.Head()->previous->element, 5);
    // Insert leaves the cursor on the new element 1, so 'N' reaches 2 and the 3 goes in after it.
    // The lower-case 'a' works like 'A'.
    list.Get('N');
    list.Insert(new int(3), 'a');
    EXPECT_EQ(list.Contents(), (std::vector<int>{1, 2, 3, 4, 5}));
    list.GetNth(3);
    // Any letter other than 'a' or 'A' seems to insert before the cursor; here 'x' puts 35 in
    // front of the 4 at index 3.
    list.Insert(new int(35), 'x');
    EXPECT_EQ(list.Contents(), (std::vector<int>{1, 2, 3, 35, 4, 5}));
    EXPECT_EQ(list.GetCount(), 6);
    // Backwards from the last node reaches the head.
    std::vector<int> back;
    // The walk must stop at the head instead of following its previous link round to the last
    // node.
    for (int* e = list.Get('L'); e; e = list.Get('P'))
        back.push_back(*e);
    EXPECT_EQ(back, (std::vector<int>{5, 4, 35, 3, 2, 1}));
}

TEST(LINKLIST, RemoveCurrent)
{
    IntList list;
    Fill(list, {1, 2, 3});
    list.Get('L');
    // RemoveCurrent destroys the element and returns the new current one, not the one removed.
    // With nothing after the 3, the cursor falls back to 2.
    EXPECT_EQ(*list.RemoveCurrent(), 2);
    EXPECT_EQ(*list.Get('L'), 2);
    EXPECT_EQ(list.Get('N'), nullptr);
    list.Get('F');
    EXPECT_EQ(*list.RemoveCurrent(), 2);  // head removed: the next node is the head and cursor
    EXPECT_EQ(*list.Get('L'), 2);
    EXPECT_EQ(list.Get('P'), nullptr);
    EXPECT_EQ(list.RemoveCurrent(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.Get('C'), nullptr);
    EXPECT_EQ(list.deleted, (std::vector<int>{3, 1, 2}));
    Fill(list, {7, 8, 9});
    list.GetNth(1);
    // In the middle of the list the cursor moves on to the following element, so removing 8
    // returns 9.
    EXPECT_EQ(*list.RemoveCurrent(), 9);
    EXPECT_EQ(list.Contents(), (std::vector<int>{7, 9}));
}

TEST(LINKLIST, DeleteAllDestroysFirstToLast)
{
    IntList list;
    Fill(list, {1, 2, 3});
    // The cursor is put on the last node to show that DeleteAll starts from the head regardless.
    list.Get('L');
    list.DeleteAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.deleted, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.Get('F'), nullptr);
}

TEST(LINKLIST, RandomIndex)
{
    struct Case {
        int count, r, index;
    };
    // The index must stay below the count even for the largest generator value: 4 elements and
    // 32767 give 3. The step from index 0 to 1 lies between 4095 and 4096, not at a quarter of the
    // range.
    const Case cases[] = {
        {1, 0, 0},
        {1, 32767, 0},
        {4, 0, 0},
        {4, 32767, 3},
        {4, 16384, 2},
        {4, 4095, 0},
        {4, 4096, 1},
        // Very long lists: count times the generator value passes 32 bits.
        {100000, 32767, 99999},
        {100000, 16384, 50002},
        {1000000, 32767, 999999},
        {INT_MAX, 32767, INT_MAX - 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkListRandomIndex(c.count, c.r), c.index) << c.count << " " << c.r;
}

TEST(LINKLIST, RandomMoveStaysInTheList)
{
    IntList one;
    Fill(one, {42});
    // The moves are random, so they are repeated and only checked to stay in the list and to set
    // the cursor.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(*one.Get('R'), 42);
    IntList list;
    Fill(list, {0, 1, 2, 3});
    for (int i = 0; i < 200; ++i) {
        int* e = list.Get('R');
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(*list.Get('C'), *e);
    }
}

TEST(LINKLIST, CharStringsAreArrays)
{
    LINKLIST<char> names;
    names.Append(new char[6]{'A', 'n', 'n', 'a', 0, 0});
    names.Append(new char[4]{'B', 'o', 'b', 0});
    EXPECT_STREQ(names.GetNth(1), "Bob");
    // Destroyed with delete[]: the sanitizer build would report a mismatch otherwise.
}

TEST(WORDLIST, KeepsAscendingOrderAndInsertionOrderOfEquals)
{
    WORDLIST list;
    // The two fives have equal values, so their addresses are kept to tell which one was inserted
    // first.
    std::vector<int32_t*> added;
    for (int32_t v : {5, 3, 5, 1}) {
        added.push_back(new int32_t(v));
        list.InsertSorted(added.back());
    }
    std::vector<int32_t> values;
    std::vector<int32_t*> order;
    for (int32_t* e = list.Get('F'); e; e = list.Get('N')) {
        values.push_back(*e);
        order.push_back(e);
    }
    EXPECT_EQ(values, (std::vector<int32_t>{1, 3, 5, 5}));
    EXPECT_EQ(order[2], added[0]);
    EXPECT_EQ(order[3], added[2]);
}
