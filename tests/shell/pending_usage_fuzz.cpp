// Reads arbitrary bytes as the pending usage file's lines: every "u" and "g" line is split into
// fields that stay within the record's sizes, and a readable "u" line written back reads the same.
#include "shell/TimeStatsRecorder.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    while (std::getline(lines, line)) {
        UsageTimeRecord record;
        if (ParsePendingUsageLine(line, record)) {
            if (std::memchr(record.mLearner, 0, sizeof record.mLearner) == nullptr ||
                std::memchr(record.mDate, 0, sizeof record.mDate) == nullptr ||
                std::memchr(record.mTitleCode, 0, sizeof record.mTitleCode) == nullptr)
                std::abort();
            UsageTimeRecord again;
            // Texts with a tab or line end cannot come back the same; the others must.
            const std::string written = FormatPendingUsageLine(record);
            if (std::strpbrk(record.mLearner, "\t\r\n") == nullptr && std::strpbrk(record.mDate, "\t\r\n") == nullptr &&
                std::strpbrk(record.mTitleCode, "\t\r\n") == nullptr) {
                if (!ParsePendingUsageLine(written, again) || again.mKind != record.mKind ||
                    again.mSeconds != record.mSeconds || std::strcmp(again.mLearner, record.mLearner) != 0)
                    std::abort();
            }
        }
        GameScore score;
        if (ParsePendingScoreLine(line, score) &&
            (score.mUser.size() >= GameScore::kTextSize || score.mGame.size() >= GameScore::kTextSize ||
             std::memchr(score.mCode, 0, sizeof score.mCode) == nullptr ||
             std::memchr(score.mReportDate, 0, sizeof score.mReportDate) == nullptr))
            std::abort();
    }
    return 0;
}
