// A long run of random appends, deletes and key changes (fixed seed); every so often a copy of
// the files gets a freshly rebuilt index, and every seek and every tag order of the changed
// index must answer exactly as the rebuilt one does.
#include "DbaseTestSupport.h"

#include <random>

using namespace dbtest;

namespace {

struct Schema {
    const char* name;
    const FIELD4INFO* fields;
    const TAG4INFO* tags;
};

void PrintTo(const Schema& s, std::ostream* out) { *out << s.name; }

class RandomRun : public testing::TestWithParam<Schema> {
protected:
    void SetUp() override
    {
        const Schema& s = GetParam();
        base_ = dir_ / s.name;
        d_ = d4create(&engine_.c4, base_.c_str(), s.fields, s.tags);
        ASSERT_NE(d_, nullptr) << code4errorText(&engine_.c4);
        d4tagSelect(d_, d4tagNext(d_, nullptr));
    }

    bool games() const { return std::string(GetParam().name) == "GAMESC"; }

    // Sets the key fields of the record buffer to random values from a small space, so that keys
    // repeat and lists share titles.
    void randomKey(int part)
    {
        auto pick = [&](int n) { return static_cast<long>(rng_() % static_cast<unsigned>(n)); };
        if (games()) {
            if (part == 0 || part == 3)
                f4assign(d4field(d_, "GAME"), ("G" + std::to_string(pick(3))).c_str());
            if (part == 1 || part == 3)
                f4assign(d4field(d_, "USERNAME"), ("USER" + std::to_string(pick(6))).c_str());
            if (part == 2 || part == 3)
                f4assignLong(d4field(d_, "LEVEL"), pick(40));
            if (part == 3)
                f4assign(d4field(d_, "TITLE"), ("T" + std::to_string(pick(2))).c_str());
            return;
        }
        if (part == 0 || part == 3)
            f4assign(d4field(d_, "TITLE"), ("BOOK" + std::to_string(pick(4))).c_str());
        if (part == 1 || part == 3)
            f4assign(d4field(d_, "LISTNAME"), ("LIST " + std::to_string(pick(7))).c_str());
        if (part == 2 || part == 3)
            f4assignLong(d4field(d_, "ITEMNO"), pick(300));
    }

    void step()
    {
        unsigned op = rng_() % 1000;
        long count = d4recCount(d_);
        if (op < 600 || count == 0) {
            ASSERT_EQ(d4appendStart(d_, 0), r4success);
            d4blank(d_);
            randomKey(3);
            int r = d4append(d_);
            ASSERT_TRUE(r == r4success || r == r4unique) << r << " " << code4errorText(&engine_.c4);
            return;
        }
        ASSERT_EQ(d4go(d_, 1 + static_cast<long>(rng_() % static_cast<unsigned>(count))), r4success);
        if (op < 720) {
            d4delete(d_);
            ASSERT_EQ(d4flush(d_), r4success);
        } else if (op < 920) {
            randomKey(static_cast<int>(rng_() % 4));
            int r = d4flush(d_);
            ASSERT_TRUE(r == r4success || r == r4unique) << r << " " << code4errorText(&engine_.c4);
        } else if (op < 998) {
            // Mark and move on in tag order, as lists are deleted.
            for (int i = 0; i < 3 && !d4eof(d_); ++i) {
                d4delete(d_);
                int r = d4skip(d_, 1);
                ASSERT_TRUE(r == r4success || r == r4eof) << code4errorText(&engine_.c4);
            }
        } else {
            ASSERT_EQ(d4pack(d_), r4success) << code4errorText(&engine_.c4);
        }
    }

    // The changed index against a rebuilt copy: tag orders both ways and seeks of every key,
    // of its prefixes and of keys that are not there.
    void compareWithRebuilt(int round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(d4flush(d_), r4success);
        ScratchDir copyDir(".copy");
        fs::copy_file(base_ + ".DBF", copyDir / "COPY.DBF");
        Engine other;
        DATA4* copy = d4open(&other.c4, (copyDir / "COPY").c_str());
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(i4create(copy, nullptr, GetParam().tags), nullptr) << code4errorText(&other.c4);

        // A second handle on the changed files finds the index sound.
        Engine checker;
        DATA4* again = d4open(&checker.c4, base_.c_str());
        ASSERT_NE(again, nullptr);
        EXPECT_NE(i4open(again, nullptr), nullptr) << code4errorText(&checker.c4);

        for (TAG4* t = d4tagNext(d_, nullptr); t; t = d4tagNext(d_, t)) {
            SCOPED_TRACE(t4alias(t));
            d4tagSelect(d_, t);
            d4tagSelect(copy, d4tag(copy, t4alias(t)));
            std::vector<long> order = tagOrder(d_);
            ASSERT_EQ(order, tagOrder(copy));
            ASSERT_EQ(tagOrderBackwards(d_), order);

            std::vector<std::string> probes{"", "\x7f", " "};
            std::string keyExpr = t4expr(t);
            for (long r : order) {
                ASSERT_EQ(d4go(d_, r), r4success);
                std::string k = games() ? field(d_, "GAME") + field(d_, "TITLE") + field(d_, "USERNAME") +
                                              rightAlign(f4long(d4field(d_, "LEVEL")), 5)
                                        : field(d_, "TITLE") + field(d_, "LISTNAME");
                if (!games() && keyExpr.find("STR") != std::string::npos)
                    k += rightAlign(f4long(d4field(d_, "ITEMNO")), 10);
                probes.push_back(k);
                probes.push_back(k.substr(0, 8));
                probes.push_back(k.substr(0, k.size() - 1));
                std::string after = k;
                after.back() = static_cast<char>(after.back() + 1);
                probes.push_back(after);
            }
            for (const std::string& p : probes) {
                int a = d4seek(d_, p.c_str());
                int b = d4seek(copy, p.c_str());
                ASSERT_EQ(a, b) << "seek \"" << p << "\"";
                ASSERT_EQ(d4recNo(d_), d4recNo(copy)) << "seek \"" << p << "\"";
            }
        }
        d4tagSelect(d_, d4tagNext(d_, nullptr));
    }

    ScratchDir dir_;
    Engine engine_;
    std::string base_;
    DATA4* d_ = nullptr;
    std::mt19937 rng_{20240131};
};

}  // namespace

TEST_P(RandomRun, ChangedIndexAnswersAsARebuiltOne)
{
    for (int round = 1; round <= 5; ++round) {
        for (int i = 0; i < 700; ++i) {
            step();
            if (HasFatalFailure())
                return;
        }
        compareWithRebuilt(round);
        if (HasFatalFailure())
            return;
    }
    // The same work while the table is locked: index writes wait for the unlock.
    ASSERT_EQ(d4lockAll(d_), r4success);
    for (int i = 0; i < 700; ++i) {
        step();
        if (HasFatalFailure())
            return;
    }
    ASSERT_EQ(d4unlock(d_), r4success);
    compareWithRebuilt(6);
}

INSTANTIATE_TEST_SUITE_P(Schemas, RandomRun,
                         testing::Values(Schema{"Chkword", kWordFields, kWordTags},
                                         Schema{"GAMESC", kGameFields, kGameTags}),
                         [](const testing::TestParamInfo<Schema>& info) { return std::string(info.param.name); });
