/*
 * Measures the seconds a learner spends on each kind of screen and delivers the totals, or keeps
 * them in a file until a later send. ViewStarted and ViewEnded bracket a span that ends up in
 * mCounters, while the idle timer and NoteActivity drive StartPause and EndPause, which bank
 * active time in mGathered and leave idle time out. SendTimes turns the counters into records,
 * then sends the list or appends text lines that SendPendingLines reads back. The Format and Parse
 * functions are two ends of that text, so their field order must change together. Until Attach
 * supplies a mode and file, SendTimes does nothing.
 */
#include "shell/TimeStatsRecorder.h"

#include "foundation/AppGlobals.h"
#include "foundation/DateHelpers.h"
#include "platform/Geometry.h"
#include "platform/fs/Paths.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/resource/Cursor.h"
#include "platform/time/Time.h"
#include "platform/window/WndClass.h"
#include "platform/window/WndMessageMap.h"
#include "shell/resource.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// The web client's answer for a line it sent to the server.
constexpr LRESULT kTakenAndSent = 200;

// The tab-separated fields after the line's kind letter; false unless there are exactly `count`.
bool SplitFields(const std::string& line, char kind, size_t count, std::vector<std::string>& fields)
{
    if (line.size() < 2 || line[0] != kind || line[1] != '\t')
        return false;
    std::string rest = line.substr(2);
    while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r'))
        rest.pop_back();
    fields.clear();
    size_t from = 0;
    for (;;) {
        // Empty fields are kept, so a trailing tab yields one more, empty field: "a\t" splits into
        // "a" and "". That matters for the exact count tested at the end.
        const size_t tab = rest.find('\t', from);
        fields.push_back(rest.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos)
            break;
        from = tab + 1;
    }
    return fields.size() == count;
}

bool ToInt(const std::string& text, int32_t& value)
{
    // Without this test an empty text would pass as 0, because strtol stops at once on the
    // terminating zero that the check below accepts.
    if (text.empty())
        return false;
    // strtol reports overflow only through errno and does not clear it on success, so an earlier
    // error would otherwise reject a good number. The explicit range test covers platforms where
    // long is wider than 32 bits.
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != 0 || number < INT32_MIN || number > INT32_MAX)
        return false;
    value = static_cast<int32_t>(number);
    return true;
}

// N is deduced from the array, so this works on real char arrays only, not on pointers. Longer
// text is cut to N - 1 bytes to leave room for the terminating zero.
template <size_t N>
void CopyField(char (&field)[N], const std::string& text)
{
    const size_t count = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), count);
    field[count] = 0;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(platform::ResolvePath(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

bool ParsePendingUsageLine(const std::string& line, UsageTimeRecord& record)
{
    std::vector<std::string> fields;
    if (!SplitFields(line, 'u', 5, fields))
        return false;
    // Parsing into a local leaves the caller's record untouched when a number is bad.
    UsageTimeRecord parsed;
    if (!ToInt(fields[1], parsed.mKind) || !ToInt(fields[2], parsed.mSeconds))
        return false;
    CopyField(parsed.mLearner, fields[0]);
    CopyField(parsed.mDate, fields[3]);
    CopyField(parsed.mTitleCode, fields[4]);
    record = parsed;
    return true;
}

bool ParsePendingScoreLine(const std::string& line, GameScore& score)
{
    std::vector<std::string> fields;
    if (!SplitFields(line, 'g', 5, fields))
        return false;
    // The score is converted before the first write to the result, so a refused line changes
    // nothing in it.
    int32_t value = 0;
    if (!ToInt(fields[4], value))
        return false;
    const auto bounded = [](const std::string& text) { return text.substr(0, GameScore::kTextSize - 1); };
    score.mUser = bounded(fields[0]);
    score.mTitle = bounded(fields[1]);
    CopyField(score.mReportDate, fields[2]);
    score.mGame = bounded(fields[3]);
    CopyField(score.mCode, fields[3]);
    score.mScore = value;
    return true;
}

// ---- The activities screen's "g" line ----
std::string FormatPendingScoreLine(const std::string& user, const std::string& titleCode, const GameScore& score)
{
    // A tab or line break inside a text would add a field or split the line, and SplitFields would
    // then refuse it on reading. The lambda takes its text by value, so the caller's string stays
    // as it was.
    const auto field = [](std::string text) {
        std::replace_if(
            text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
        return text;
    };
    // strnlen stops at the array's size, so a field filled to its last byte without a terminating
    // zero is still read within bounds.
    const auto fixed = [&](const char* text, size_t size) { return field(std::string(text, strnlen(text, size))); };
    return "g\t" + field(user) + "\t" + field(titleCode.substr(0, 35)) + "\t" +
           fixed(score.mReportDate, sizeof score.mReportDate) + "\t" + fixed(score.mCode, sizeof score.mCode) + "\t" +
           std::to_string(score.mScore) + "\n";
}

std::string FormatPendingUsageLine(const UsageTimeRecord& record)
{
    // The precisions bound the line: 35 + 11 + 11 characters of text, two numbers of up to 11
    // characters, and 7 for the letter, tabs and line end make 86, well within the buffer.
    char line[160];
    std::snprintf(line, sizeof line, "u\t%.35s\t%d\t%d\t%.11s\t%.11s\n", record.mLearner, record.mKind, record.mSeconds,
                  record.mDate, record.mTitleCode);
    return line;
}

BEGIN_MESSAGE_MAP(TimeStatsRecorder, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
END_MESSAGE_MAP()

TimeStatsRecorder::TimeStatsRecorder(const std::string& learnerName) : mLearnerName(learnerName) {}

// The window is destroyed here, while the object is still a whole TimeStatsRecorder, so that
// OnDestroy is still reached through this class's message map.
TimeStatsRecorder::~TimeStatsRecorder()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL TimeStatsRecorder::Create(CWnd* parent, UINT id)
{
    // The style lacks WS_VISIBLE, so creation does not show the window; it serves to receive the
    // idle timer.
    const char* windowClass =
        AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(HINSTANCE(), IDC_ARROW), ::GetStockObject(LTGRAY_BRUSH));
    return CreateEx(0, windowClass, nullptr, WS_CHILD, CRect(10, 10, 100, 200), parent ? parent->m_hWnd : HWND(), id);
}

int64_t TimeStatsRecorder::Now() { return CTime::GetCurrentTime().GetTime(); }

int TimeStatsRecorder::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    if (!IsWebEdition())
        return 0;
    // No log is no failure: the counting goes on.
    mLog.reset(std::fopen(platform::ResolvePathForWrite(GetAppDirectory() + "TimeStats.txt").c_str(), "w"));
    Log("Program Started %x %H %M %S \n");
    ResetTimes();
    return 0;
}

// The log is closed before ViewEnded, so that call adds its span to the counter but writes no log
// lines. Nothing is sent here; the totals stay in mCounters.
void TimeStatsRecorder::OnDestroy()
{
    if (IsWebEdition()) {
        Log("Destroyed %x %H %M %S \n");
        mLog.reset();
        ViewEnded();
        KillTimer(TIMER_TIME_STATS_IDLE);
    }
    CWnd::OnDestroy();
}

void TimeStatsRecorder::Log(const char* format) { LogText(CTime::GetCurrentTime().Format(format)); }

// Flushing after each text keeps the file current even if the program ends abruptly. A log that
// could not be opened leaves mLog null and the text is dropped.
void TimeStatsRecorder::LogText(const std::string& text)
{
    if (!mLog)
        return;
    std::fputs(text.c_str(), mLog.get());
    std::fflush(mLog.get());
}

void TimeStatsRecorder::ResetTimes()
{
    Log("Title Initialized %x %H %M %S \n");
    mCounters.fill(0);
    mList.DeleteAll();
}

void TimeStatsRecorder::Attach(int mode, HWND webClient, const std::string& pendingFile)
{
    if (!IsWebEdition())
        return;
    mMode = mode;
    mWebClient = webClient;
    mPendingFile = pendingFile;
    if (mMode == 2)
        SendPendingLines();
}

void TimeStatsRecorder::SendPendingLines()
{
    if (mPendingFile.empty() || !mWebClient)
        return;
    // The file is read as a whole and closed before it is rewritten below, since the output stream
    // truncates the same path.
    const std::string text = ReadWholeFile(mPendingFile);
    if (text.empty())
        return;
    mList.DeleteAll();
    // Lines the web client did not take stay for the next time; lines that cannot be read go.
    std::string kept;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        LRESULT answer = 0;
        bool readable = false;
        if (!line.empty() && line[0] == 'u') {
            UsageTimeRecord record;
            readable = ParsePendingUsageLine(line, record);
            // SendMessage returns only after the receiver has handled the message, so a pointer to
            // this local record is valid for the whole call.
            if (readable)
                answer = ::SendMessage(mWebClient, WM_WEB_SEND_STORED_STATS, 0, reinterpret_cast<LPARAM>(&record));
        } else if (!line.empty() && line[0] == 'g') {
            GameScore score;
            readable = ParsePendingScoreLine(line, score);
            if (readable)
                answer = ::SendMessage(mWebClient, WM_WEB_SEND_SCORES, 0, reinterpret_cast<LPARAM>(&score));
        }
        if (readable && answer != 0 && answer != kTakenAndSent)
            kept += line + "\n";
    }
    std::ofstream out(platform::ResolvePathForWrite(mPendingFile), std::ios::binary | std::ios::trunc);
    out << kept;
}

void TimeStatsRecorder::SetTitle(const std::string& titleCode)
{
    if (!IsWebEdition())
        return;
    // The totals belong to the title being left, so they are sent before mTitle changes; the
    // stored lines take their title code from it.
    SendTimes();
    mTitle = titleCode;
}

void TimeStatsRecorder::ViewStarted(int viewId)
{
    if (!IsWebEdition())
        return;
    // A view that starts without the previous one having ended closes it first, so its seconds go
    // to the old kind.
    if (mKind != 0)
        ViewEnded();
    // A new span: nothing gathered on a screen that counts for nothing (the title selection) is
    // carried into it.
    mGathered = 0;
    Log("View Started %x %H %M %S \n");
    switch (viewId) {
    case 9: mKind = 4; break;
    case 10: mKind = 3; break;
    case 11: mKind = 2; break;
    default:
        // Screen 5 gives kind 1 and screen 12 gives kind 0, which ViewEnded ignores. Only reading
        // resets the idle limit; the other kinds keep the one last set.
        mKind = (viewId >= 3 && viewId <= 8) ? 1 : 0;
        if (mKind == 1)
            SetIdleMinutes(kDefaultIdleMinutes);
        break;
    }
    mStart = Now();
}

void TimeStatsRecorder::ViewEnded()
{
    if (!IsWebEdition() || mKind == 0)
        return;
    Log("View Ended %x %H %M %S \n");
    // mGathered holds the stretches before pauses, mStart the beginning of the current one.
    // Started at 100, paused at 160, resumed at 400 and ended at 430, the span is 30 + 60 = 90
    // seconds.
    const int64_t span = (Now() - mStart) + mGathered;
    mCounters[static_cast<size_t>(mKind)] += static_cast<int>(span);
    char line[96];
    std::snprintf(line, sizeof line, "Time Span = %d   mTotalTime = %d \n", static_cast<int>(span),
                  static_cast<int>(mGathered));
    LogText(line);
    mGathered = 0;
    // Counted once: a later switch or close must not add this span again.
    mKind = 0;
}

// A span still running is not in the counters yet, so ViewEnded must come first for it to be
// included. The early return skips ResetTimes, so the counters keep their values.
void TimeStatsRecorder::SendTimes()
{
    if (!IsWebEdition() || mPendingFile.empty() || mMode == 0)
        return;
    char date[16] = {};
    FormatTodayIso(date, sizeof date);
    for (int kind = 1; kind < kKindCount; ++kind) {
        const int seconds = mCounters[static_cast<size_t>(kind)];
        if (seconds == 0)
            continue;
        char numbers[48];
        std::snprintf(numbers, sizeof numbers, "%d %d \n", kind, seconds);
        LogText(CTime::GetCurrentTime().Format("Sending Time %x %H %M %S ") + numbers);
        auto* record = new UsageTimeRecord;
        record->mKind = kind;
        record->mSeconds = seconds;
        CopyField(record->mLearner, mLearnerName);
        CopyField(record->mDate, date);
        mList.Append(record);
    }
    if (!mList.IsEmpty()) {
        // Outside mode 2, or without a client window, the answer is 0 and the records go to the
        // file. Here 0 means not taken, unlike in SendPendingLines, where it lets a line go.
        const LRESULT answer = mMode == 2 && mWebClient ? ::SendMessage(mWebClient, WM_WEB_SEND_USAGE_STATS, 0,
                                                                        reinterpret_cast<LPARAM>(&mList))
                                                        : 0;
        if (answer == kTakenAndSent) {
            // The server takes totals again: what waited for it goes too.
            SendPendingLines();
        } else {
            // Offline, or the server did not take them: kept for the next time it does.
            std::ofstream out(platform::ResolvePathForWrite(mPendingFile), std::ios::binary | std::ios::app);
            // The title code is filled in only on this path, and the file is opened for appending
            // so that lines already waiting survive.
            for (UsageTimeRecord* record = mList.Get('F'); record; record = mList.Get('N')) {
                CopyField(record->mTitleCode, mTitle);
                out << FormatPendingUsageLine(*record);
            }
        }
    }
    ResetTimes();
}

void TimeStatsRecorder::StartPause()
{
    if (!IsWebEdition())
        return;
    KillTimer(TIMER_TIME_STATS_IDLE);
    Log("Start Pause %x %H %M %S \n");
    mPaused = true;
    // The active stretch is banked and mStart moved to now, so the same seconds cannot be gathered
    // twice.
    const int64_t now = Now();
    // Only a screen of a counted kind gathers time; the title selection's is nobody's.
    if (mKind != 0 && now - mStart > 0)
        mGathered += now - mStart;
    mStart = now;
}

void TimeStatsRecorder::EndPause()
{
    if (!IsWebEdition())
        return;
    Log("End Pause %x %H %M %S \n");
    mStart = Now();
    SetTimer(TIMER_TIME_STATS_IDLE, mIdleMs);
}

void TimeStatsRecorder::NoteActivity()
{
    if (!IsWebEdition() || !m_hWnd)
        return;
    // Each sign of activity restarts the full idle period. After a pause, EndPause first moves
    // mStart to now, which leaves the pause out of the count; mPaused is cleared here because
    // EndPause does not touch it.
    KillTimer(TIMER_TIME_STATS_IDLE);
    if (mPaused)
        EndPause();
    mPaused = false;
    SetTimer(TIMER_TIME_STATS_IDLE, mIdleMs);
}

void TimeStatsRecorder::SetIdleMinutes(int minutes)
{
    if (!IsWebEdition())
        return;
    // Minutes and milliseconds must agree, as OnTimer subtracts the one and SetTimer uses the
    // other: 2 minutes is 120000 ms. A timer already running keeps its period until it is set
    // again.
    mIdleMinutes = minutes;
    mIdleMs = static_cast<UINT>(minutes) * 60000;
}

void TimeStatsRecorder::OnTimer(UINT_PTR id)
{
    if (id != TIMER_TIME_STATS_IDLE) {
        CWnd::OnTimer(id);
        return;
    }
    KillTimer(TIMER_TIME_STATS_IDLE);
    Log("Time Out -  %x %H %M %S \n");
    // Moving the start forward takes the idle minutes out before StartPause gathers the rest. With
    // a start at 1000, last activity at 1300 and the timer at 1420, the start becomes 1120 and 300
    // seconds are gathered.
    mStart += static_cast<int64_t>(mIdleMinutes) * 60;
    StartPause();
}
