// Advisory locks between handles and processes, handles that see each other's changes, and
// files left by a process that died in the middle of its work.
#include "DbaseTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

using namespace dbtest;

namespace {

class TwoHandles : public testing::Test {
protected:
    void SetUp() override
    {
        a_ = d4create(&one_.c4, base().c_str(), kWordFields, kWordTags);
        ASSERT_NE(a_, nullptr);
        d4tagSelect(a_, d4tag(a_, "WITEM"));
        for (long i = 1; i <= 5; ++i)
            ASSERT_EQ(appendWord(a_, "A", "L", i), r4success);
        two_.c4.lockAttempts = 2;
        b_ = d4open(&two_.c4, base().c_str());
        ASSERT_NE(b_, nullptr);
        ASSERT_NE(i4open(b_, nullptr), nullptr);
        d4tagSelect(b_, d4tag(b_, "WITEM"));
    }

    std::string base() const { return dir_ / "Chkword"; }

    ScratchDir dir_;
    Engine one_;
    Engine two_;
    DATA4* a_ = nullptr;
    DATA4* b_ = nullptr;
};

// Runs `child` in a forked process that reports through a pipe and waits for the parent's
// word before it ends with _exit, never returning into the test.
class Child {
public:
    template <typename Body>
    explicit Child(Body child)
    {
        if (pipe(up_) != 0 || pipe(down_) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            int status = child();
            char c = static_cast<char>(status);
            (void)!write(up_[1], &c, 1);
            (void)!read(down_[0], &c, 1);
            _exit(status);
        }
    }
    // The child's report once it reached its waiting point.
    int report()
    {
        char c = -1;
        return read(up_[0], &c, 1) == 1 ? c : -1;
    }
    int finish()
    {
        char c = 0;
        (void)!write(down_[1], &c, 1);
        int status = 0;
        waitpid(pid_, &status, 0);
        for (int fd : {up_[0], up_[1], down_[0], down_[1]})
            close(fd);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    int up_[2] = {-1, -1};
    int down_[2] = {-1, -1};
    pid_t pid_ = -1;
};

}  // namespace

TEST_F(TwoHandles, ALockedTableCannotBeOpenedOrChanged)
{
    ASSERT_EQ(d4lockAll(a_), r4success);
    Engine three;
    EXPECT_EQ(d4open(&three.c4, base().c_str()), nullptr);
    EXPECT_EQ(three.c4.errorCode, e4lock);
    EXPECT_NE(std::string(code4errorText(&three.c4)).find("locked"), std::string::npos);
    EXPECT_EQ(d4seek(b_, "A"), r4locked);
    EXPECT_EQ(appendWord(b_, "B", "L", 1), r4locked);
    EXPECT_EQ(two_.c4.errorCode, 0);
    EXPECT_EQ(d4lockAll(b_), r4locked);

    // The holder works on; once it lets go, the others see its work.
    ASSERT_EQ(appendWord(a_, "A", "L", 6), r4success);
    ASSERT_EQ(d4unlock(a_), r4success);
    DATA4* c = d4open(&three.c4, base().c_str());
    EXPECT_NE(c, nullptr);
    EXPECT_EQ(d4seek(b_, (pad("A", 8) + pad("L", 20) + rightAlign(6, 10)).c_str()), r4success);
    EXPECT_EQ(d4recNo(b_), 6);
}

TEST_F(TwoHandles, EachSeesTheOthersChanges)
{
    ASSERT_EQ(appendWord(b_, "B", "L", 1), r4success);
    EXPECT_EQ(d4recCount(a_), 6);
    EXPECT_EQ(d4seek(a_, "B"), r4success);
    EXPECT_EQ(d4recNo(a_), 6);
    // A changed key and a deletion by one handle move the other's answers.
    f4assign(d4field(a_, "TITLE"), "C");
    ASSERT_EQ(d4flush(a_), r4success);
    EXPECT_EQ(d4seek(b_, "B"), r4after);
    EXPECT_EQ(d4recNo(b_), 6);
    ASSERT_EQ(d4go(b_, 1), r4success);
    d4delete(b_);
    ASSERT_EQ(d4flush(b_), r4success);
    EXPECT_EQ(tagOrder(a_), (std::vector<long>{2, 3, 4, 5, 6}));
    // A pack by one handle replaces the files under the other, which opens the new ones.
    ASSERT_EQ(d4pack(b_), r4success);
    EXPECT_EQ(d4recCount(a_), 5);
    EXPECT_EQ(tagOrder(a_), (std::vector<long>{1, 2, 3, 4, 5}));
    ASSERT_EQ(appendWord(a_, "A", "L", 1), r4success);
    EXPECT_EQ(tagOrder(b_), (std::vector<long>{6, 1, 2, 3, 4, 5}));
    // An index rebuilt by one handle is taken up by the other.
    ASSERT_NE(i4create(b_, nullptr, kWordTags), nullptr);
    d4tagSelect(b_, d4tag(b_, "WLIST"));
    EXPECT_EQ(tagOrder(b_), (std::vector<long>{1, 5}));
    EXPECT_EQ(tagOrder(a_), (std::vector<long>{6, 1, 2, 3, 4, 5}));
}

TEST(Locking, AnotherProcessHoldingTheLock)
{
    ScratchDir dir;
    std::string base = dir / "GAMESC";
    {
        Engine e;
        ASSERT_NE(d4create(&e.c4, base.c_str(), kGameFields, kGameTags), nullptr);
    }
    Child child([&] {
        // Never closed: the process ends holding the lock.
        auto* e = new Engine;
        DATA4* d = d4open(&e->c4, base.c_str());
        return d && d4lockAll(d) == r4success ? 1 : 2;
    });
    ASSERT_EQ(child.report(), 1);
    Engine e;
    EXPECT_EQ(d4open(&e.c4, base.c_str()), nullptr);
    EXPECT_EQ(e.c4.errorCode, e4lock);
    EXPECT_EQ(child.finish(), 1);
    // The lock went with the process.
    EXPECT_NE(d4open(&e.c4, base.c_str()), nullptr);
}

TEST(Locking, ProcessDyingMidWorkLeavesAnIndexToRebuild)
{
    // The dying process appended under d4lockAll, which holds the index writes back: its
    // records are in the data file, counted by the header, and the stale index is refused.
    ScratchDir dir;
    std::string base = dir / "Chkword";
    {
        Engine e;
        DATA4* d = d4create(&e.c4, base.c_str(), kWordFields, kWordTags);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(appendWord(d, "A", "L", 1), r4success);
    }
    Child child([&] {
        // Never closed: the process ends without unlocking or closing anything.
        auto* e = new Engine;
        DATA4* d = d4open(&e->c4, base.c_str());
        if (!d || !i4open(d, nullptr) || d4lockAll(d) != r4success)
            return 2;
        for (long i = 2; i <= 300; ++i) {
            if (appendWord(d, "A", "L", i) != r4success)
                return 3;
        }
        return 1;
    });
    ASSERT_EQ(child.report(), 1);
    ASSERT_EQ(child.finish(), 1);

    std::vector<uint8_t> dbf = readFile(base + ".DBF");
    size_t headerLen = 32 + 3 * 32 + 1;
    EXPECT_EQ(dbf.size(), headerLen + 300 * 39 + 1);
    EXPECT_EQ(dbf.back(), 0x1A);
    Engine e;
    DATA4* d = d4open(&e.c4, base.c_str());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d4recCount(d), 300);
    EXPECT_EQ(i4open(d, nullptr), nullptr);
    EXPECT_EQ(e.c4.errorCode, e4index);
    ASSERT_NE(i4create(d, nullptr, kWordTags), nullptr);
    d4tagSelect(d, d4tag(d, "WITEM"));
    EXPECT_EQ(tagOrder(d).size(), 300u);
}
