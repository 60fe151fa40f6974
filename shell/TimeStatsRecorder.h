// The usage-time recorder: a hidden child window of the main frame (id 3001) that measures how long
// the learner spends in each kind of activity of a title (1 reading, screens 3 to 8; 2 listen and
// speak exercises, 11; 3 conversation practice, 10; 4 game, 9) and hands the totals to the web
// client: in mode 2 (logged on) as a list with message 1041, otherwise (and when the server did not
// take them) as "u" lines of the pending usage file, which a later accepted send also hands on. Two minutes without learner activity on a reading screen pause the count (timer
// 116), and those idle minutes are not counted. It writes the log "TimeStats.txt" in the program
// folder. Every operation acts only in the web editions; in the local edition each call returns
// at once, no file is written and no timer runs.
//
// In mode 2, Attach hands the pending file's "u" and "g" lines to the web client one at a time
// (1051, 1046) and keeps only those the client did not take: it takes a line when it answers 200
// (sent) or 0 (handled, or a line it will never send); any other answer (the server unreachable,
// refused) keeps the line for the next time. The lines are split at tabs into fields bounded by
// the record's sizes.
#pragma once

#include "foundation/GameScore.h"
#include "foundation/UsageTimeRecord.h"
#include "platform/window/Wnd.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// A pending "u" line ("u\tname\tkind\tseconds\tdate\ttitle code"): false unless it has all five
// fields with whole numbers; texts are cut to their fields.
bool ParsePendingUsageLine(const std::string& line, UsageTimeRecord& record);
// A pending "g" line ("g\tuser\ttitle code\treport date\tgame code\tscore"), as the game screen
// writes it: the game code and the report date are cut to their fields.
bool ParsePendingScoreLine(const std::string& line, GameScore& score);
// ---- The activities screen's "g" line ----
// The "g" line of a result (web user, title code cut to 35 characters, report date, the result's
// short code, percentage), ending in "\n"; tabs and line breaks inside a text become blanks.
std::string FormatPendingScoreLine(const std::string& user, const std::string& titleCode, const GameScore& score);
// The "u" line of a record (learner name, kind, seconds, date, title code), ending in "\n".
std::string FormatPendingUsageLine(const UsageTimeRecord& record);

class TimeStatsRecorder : public CWnd {
public:
    static constexpr int kKindCount = 5;
    static constexpr int kDefaultIdleMinutes = 2;

    explicit TimeStatsRecorder(const std::string& learnerName);
    ~TimeStatsRecorder() override;

    // The hidden child window of `parent` with id `id`.
    BOOL Create(CWnd* parent, UINT id);
    // The mode (1 stored in the pending file, 2 sent to the web client), the web client window and
    // the pending usage file. In mode 2 the file's lines go to the web client now.
    void Attach(int mode, HWND webClient, const std::string& pendingFile);
    void SetTitle(const std::string& titleCode);
    void ViewStarted(int viewId);
    void ViewEnded();
    void SendTimes();
    void StartPause();
    void EndPause();
    void NoteActivity();
    void SetIdleMinutes(int minutes);

    int GetCounter(int kind) const { return kind >= 0 && kind < kKindCount ? mCounters[kind] : 0; }
    int GetKind() const { return mKind; }
    bool IsPaused() const { return mPaused; }
    int GetMode() const { return mMode; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    // Writes `format` with the current local time's parts ("%x", "%H", ...) to the log.
    void Log(const char* format);
    void LogText(const std::string& text);
    void ResetTimes();
    void SendPendingLines();
    static int64_t Now();

    std::string mLearnerName;
    std::string mTitle;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> mLog{nullptr, &std::fclose};
    HWND mWebClient;
    int mMode = 0;
    std::string mPendingFile;
    std::array<int, kKindCount> mCounters{};
    int mKind = 0;
    int64_t mStart = 0;
    int64_t mLastReading = 0;
    bool mPaused = false;
    int64_t mGathered = 0;
    int mIdleMinutes = kDefaultIdleMinutes;
    UINT mIdleMs = kDefaultIdleMinutes * 60000;
    UsageTimeList mList;
};
