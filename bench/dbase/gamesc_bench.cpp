// 100,000 game-score rows appended to GAMESC and then every key sought once, against SQLite
// doing the same work on a table with an index over the same four columns, in the same run.
// Rows come in a shuffled order (fixed seed) and are sought in another shuffled order.
//
// Appends: the engine as the program uses it (each append written through at once, index
// included) and inside d4lockAll (index writes held until d4unlock); SQLite in one transaction,
// and one transaction per row with synchronous=OFF (nothing forced to disk, as the engine).
// At the end the ratios of mean times are printed: engine / SQLite. Also timed: opening the
// table with the index check that i4open makes.
#include "dbase/d4all.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Two storage engines are given the same generated rows, so that their times can be divided.
// rows() and seekOrder() build the data once per run; appendAll and insertAll write it, either
// inside the append benchmarks, which make a new store for each iteration, or once for the store
// that seekTables() shares between the seek and open benchmarks. RatioReporter collects the times
// while the benchmarks run, and main then looks them up by full benchmark name, so a changed
// registration has to be carried into main.
constexpr int kRows = 100000;

struct Row {
    std::string game;
    std::string title;
    std::string user;
    long level;
    long score;
};

// keyOf pads the text parts of the key to the widths given here, so the two must change together.
// The entry with a null name ends the list.
const FIELD4INFO kFields[] = {{"GAME", r4str, 20, 0},       {"TITLE", r4str, 8, 0},       {"USERNAME", r4str, 31, 0},
                              {"LEVEL", r4num, 5, 0},       {"DATE", r4date, 8, 0},       {"TIME", r4str, 12, 0},
                              {"SCORE", r4num, 6, 0},       {"CORRECTNO", r4num, 4, 0},   {"PLAYON", r4num, 4, 0},
                              {"FROMSEG", r4num, 4, 0},     {"TOSEG", r4num, 4, 0},       {"LISTNAME", r4str, 36, 0},
                              {"OTHERLABEL", r4str, 36, 0}, {"LEFTOPTION", r4str, 36, 0}, {nullptr, 0, 0, 0}};
// The parts are joined at full field width, so a key has 20 + 8 + 31 + 5 = 64 characters. The
// filter keeps deleted records out of the tag.
const TAG4INFO kTags[] = {
    {"GLEVEL", "GAME+TITLE+USERNAME+STR(LEVEL,5)", ".NOT.deleted()", r4uniqueContinue, r4descending},
    {nullptr, nullptr, nullptr, 0, 0}};

// Gives exactly n characters: shorter text is filled with blanks as in a fixed-width field, longer
// text is cut.
std::string pad(const std::string& s, size_t n)
{
    std::string out = s;
    out.resize(n, ' ');
    return out;
}

// 10 games x 10 titles x 100 learners x 10 levels, shuffled.
const std::vector<Row>& rows()
{
    static const std::vector<Row> all = [] {
        std::vector<Row> out;
        out.reserve(kRows);
        // Each combination comes up once, so no row breaks the unique SQLite index. The product of
        // the four loop counts has to equal kRows, because seekOrder() makes its indices into this
        // vector from kRows. The score is kept below 1000: g = 9, u = 99, l = 9 gives 63 + 1287 +
        // 9 = 1359, stored as 359.
        for (int g = 0; g < 10; ++g)
            for (int t = 0; t < 10; ++t)
                for (int u = 0; u < 100; ++u)
                    for (int l = 0; l < 10; ++l)
                        out.push_back({"GAME" + std::to_string(g), "BOOK" + std::to_string(t),
                                       "Learner " + std::to_string(u), l, (g * 7 + u * 13 + l) % 1000});
        std::shuffle(out.begin(), out.end(), std::mt19937(20240131));
        return out;
    }();
    return all;
}

// A permutation of 0 to kRows - 1, so one pass seeks each row exactly once and both engines meet
// the keys in the same order.
const std::vector<int>& seekOrder()
{
    static const std::vector<int> order = [] {
        std::vector<int> o(kRows);
        for (int i = 0; i < kRows; ++i)
            o[i] = i;
        std::shuffle(o.begin(), o.end(), std::mt19937(7));
        return o;
    }();
    return order;
}

// Builds the text that the GLEVEL expression yields for this row. STR(LEVEL,5) aligns to the
// right, so level 7 becomes four blanks and "7". The level may take at most five characters, since
// the unsigned subtraction would wrap round beyond that.
std::string keyOf(const Row& r)
{
    std::string level = std::to_string(r.level);
    return pad(r.game, 20) + pad(r.title, 8) + pad(r.user, 31) + std::string(5 - level.size(), ' ') + level;
}

// Owns a temporary folder and deletes it with its contents on destruction. Users declare it ahead
// of the handles to files inside it and close those before it goes.
class Folder {
public:
    Folder()
    {
        // mkdtemp writes the final name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/mt_bench_dbase_XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        path_ = pattern;
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void appendAll(DATA4* d)
{
    // The fields are looked up by name once, outside the loop, so the lookups don't weigh on each
    // append.
    FIELD4* game = d4field(d, "GAME");
    FIELD4* title = d4field(d, "TITLE");
    FIELD4* user = d4field(d, "USERNAME");
    FIELD4* level = d4field(d, "LEVEL");
    FIELD4* date = d4field(d, "DATE");
    FIELD4* score = d4field(d, "SCORE");
    for (const Row& r : rows()) {
        d4appendStart(d, 0);
        // Blanks the record buffer, so the eight fields not assigned below, such as TIME and
        // LISTNAME, are stored blank.
        d4blank(d);
        f4assign(game, r.game.c_str());
        f4assign(title, r.title.c_str());
        f4assign(user, r.user.c_str());
        f4assignLong(level, r.level);
        f4assign(date, "20240131");
        f4assignLong(score, r.score);
        if (d4append(d) != r4success)
            std::abort();
    }
}

void BM_Append_Dbase(benchmark::State& state)
{
    bool locked = state.range(0) != 0;
    for (auto _ : state) {
        // Everything in the loop body is timed, from making the folder to deleting it.
        // BM_Append_Sqlite covers the same span, which keeps the ratio fair.
        Folder folder;
        CODE4 c4;
        code4initLow(&c4, nullptr, 6001);
        DATA4* d = d4create(&c4, (folder / "GAMESC").c_str(), kFields, kTags);
        if (!d)
            std::abort();
        if (locked)
            d4lockAll(d);
        appendAll(d);
        // Has to stay inside the timed loop: in the locked run the held index writes are done
        // here.
        d4unlock(d);
        code4initUndo(&c4);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
// The argument name and the iteration count become part of the reported name, as in
// "BM_Append_Dbase/locked:0/iterations:2", which main searches for.
BENCHMARK(BM_Append_Dbase)->ArgName("locked")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

sqlite3* openSqlite(const std::string& path, bool synchronousOff)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        std::abort();
    if (synchronousOff)
        sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    return db;
}

// sqlite3_exec runs both statements of the string. The index exists before the first insert, so
// keeping it up to date is part of the insert time.
void createSqlite(sqlite3* db)
{
    const char* sql =
        "CREATE TABLE gamesc (game TEXT, title TEXT, username TEXT, level INTEGER, date TEXT, time TEXT,"
        " score INTEGER, correctno INTEGER, playon INTEGER, fromseg INTEGER, toseg INTEGER, listname TEXT,"
        " otherlabel TEXT, leftoption TEXT);"
        "CREATE UNIQUE INDEX glevel ON gamesc (game, title, username, level DESC);";
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
}

void insertAll(sqlite3* db, bool oneTransaction)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO gamesc (game, title, username, level, date, score) VALUES (?, ?, ?, ?, ?, ?)",
                       -1, &st, nullptr);
    // Without BEGIN, SQLite commits each insert as a transaction of its own.
    if (oneTransaction)
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const Row& r : rows()) {
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, which works
        // because rows() holds its strings until the program ends.
        sqlite3_bind_text(st, 1, r.game.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, r.title.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, r.user.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(st, 4, r.level);
        sqlite3_bind_text(st, 5, "20240131", -1, SQLITE_STATIC);
        sqlite3_bind_int64(st, 6, r.score);
        if (sqlite3_step(st) != SQLITE_DONE)
            std::abort();
        // A statement must be reset before new values can be bound to it. Resetting does not clear
        // the old values, but all six are bound again for each row.
        sqlite3_reset(st);
    }
    if (oneTransaction)
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(st);
}

void BM_Append_Sqlite(benchmark::State& state)
{
    bool oneTransaction = state.range(0) != 0;
    for (auto _ : state) {
        Folder folder;
        // Only the run with a transaction per row turns synchronous off; the single transaction
        // keeps SQLite's default.
        sqlite3* db = openSqlite(folder / "gamesc.db", !oneTransaction);
        createSqlite(db);
        insertAll(db, oneTransaction);
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Append_Sqlite)->ArgName("transaction")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);

// The tables to seek in, made once.
struct SeekTables {
    // Declared first and so destroyed last, after the destructor body has closed the files in it.
    Folder folder;
    CODE4 c4{};
    DATA4* d = nullptr;
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;

    SeekTables()
    {
        code4initLow(&c4, nullptr, 6001);
        d = d4create(&c4, (folder / "GAMESC").c_str(), kFields, kTags);
        d4lockAll(d);
        appendAll(d);
        d4unlock(d);
        // d4seek searches the selected tag, so this must come before any seek on the table.
        d4tagSelect(d, d4tag(d, "GLEVEL"));
        db = openSqlite(folder / "gamesc.db", false);
        createSqlite(db);
        insertAll(db, true);
        sqlite3_prepare_v2(db, "SELECT score FROM gamesc WHERE game = ? AND title = ? AND username = ? AND level = ?",
                           -1, &select, nullptr);
    }
    ~SeekTables()
    {
        // The statement goes first, because sqlite3_close refuses to close a connection that still
        // has unfinalized statements.
        sqlite3_finalize(select);
        sqlite3_close(db);
        code4initUndo(&c4);
    }
};

// Built on the first call. The benchmarks call it ahead of their timed loops, so the building is
// not measured.
SeekTables& seekTables()
{
    static SeekTables tables;
    return tables;
}

void BM_SeekEachKey_Dbase(benchmark::State& state)
{
    SeekTables& t = seekTables();
    // The padded keys are made before timing starts, leaving the search and the reading of the
    // score in the loop.
    std::vector<std::string> keys;
    for (int i : seekOrder())
        keys.push_back(keyOf(rows()[i]));
    FIELD4* score = d4field(t.d, "SCORE");
    for (auto _ : state) {
        long sum = 0;
        for (const std::string& k : keys) {
            if (d4seek(t.d, k.c_str()) != r4success)
                std::abort();
            sum += f4long(score);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SeekEachKey_Dbase)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_SeekEachKey_Sqlite(benchmark::State& state)
{
    SeekTables& t = seekTables();
    for (auto _ : state) {
        long sum = 0;
        for (int i : seekOrder()) {
            const Row& r = rows()[i];
            sqlite3_bind_text(t.select, 1, r.game.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(t.select, 2, r.title.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(t.select, 3, r.user.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int64(t.select, 4, r.level);
            // One step is enough, as the unique index allows at most one row per key. A missing
            // row ends the program, as a failed d4seek does.
            if (sqlite3_step(t.select) != SQLITE_ROW)
                std::abort();
            sum += sqlite3_column_int64(t.select, 0);
            sqlite3_reset(t.select);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SeekEachKey_Sqlite)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Opening the 100,000-row table and its index, which i4open checks against every record.
void BM_OpenAndCheckIndex_Dbase(benchmark::State& state)
{
    SeekTables& t = seekTables();
    std::string path = t.folder / "GAMESC";
    for (auto _ : state) {
        // A fresh CODE4 for each iteration, undone at its end, so the table is opened anew every
        // time.
        CODE4 c4;
        code4initLow(&c4, nullptr, 6001);
        DATA4* d = d4open(&c4, path.c_str());
        if (!d || !i4open(d, nullptr))
            std::abort();
        code4initUndo(&c4);
    }
}
BENCHMARK(BM_OpenAndCheckIndex_Dbase)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's mean time per iteration for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            // Leaves out aggregate rows such as mean or stddev and runs without iterations. If a
            // benchmark is repeated, the last repetition replaces the earlier ones.
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        }
        // The base class still has to print the usual table.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::pair<const char*, const char*> pairs[] = {
        {"BM_SeekEachKey_Dbase", "BM_SeekEachKey_Sqlite"},
        {"BM_Append_Dbase/locked:0/iterations:2", "BM_Append_Sqlite/transaction:0/iterations:2"},
        {"BM_Append_Dbase/locked:1/iterations:2", "BM_Append_Sqlite/transaction:1/iterations:2"},
    };
    for (const auto& [ours, reference] : pairs) {
        // MinTime(1.0) adds "/min_time:1.000" to the names of the seek benchmarks. The append
        // names have no such suffix and are found by the second lookup.
        auto a = reporter.times.find(std::string(ours) + "/min_time:1.000");
        if (a == reporter.times.end())
            a = reporter.times.find(ours);
        auto b = reporter.times.find(std::string(reference) + "/min_time:1.000");
        if (b == reporter.times.end())
            b = reporter.times.find(reference);
        // A benchmark left out by a command-line filter has no time, so its pair is skipped
        // without a message. The same test prevents a division by zero.
        if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0)
            continue;
        // Below 1 the engine is faster: 300 ms against 150 ms would print 2.000.
        std::printf("ratio %s / %s = %.3f\n", ours, reference, a->second / b->second);
    }
    benchmark::Shutdown();
    return 0;
}
