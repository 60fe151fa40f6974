// One total of usage time: how many seconds a learner spent in one kind of activity of a title on
// one day. The usage-time recorder fills these and hands them, or the ones it stored while
// offline, to the web client, which sends them to the server. The record keeps the program's
// 68-byte layout; its texts are zero-terminated within their fields.
#pragma once

#include "foundation/LINKLIST.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct UsageTimeRecord {
    static constexpr int32_t kNew = -1;

    int32_t mKind = kNew;    // 1 reading, 2 listen-and-speak, 3 conversation, 4 game
    char mLearner[36] = {};  // the learner's name
    int32_t mSeconds = 0;
    char mDate[12] = {};       // year, month and day joined by "-"
    char mTitleCode[12] = {};  // the title's code
};

static_assert(std::is_standard_layout_v<UsageTimeRecord> && sizeof(UsageTimeRecord) == 68);
static_assert(offsetof(UsageTimeRecord, mSeconds) == 40 && offsetof(UsageTimeRecord, mDate) == 44 &&
              offsetof(UsageTimeRecord, mTitleCode) == 56);

// The totals handed over together, in the order they are sent.
using UsageTimeList = LINKLIST<UsageTimeRecord>;
