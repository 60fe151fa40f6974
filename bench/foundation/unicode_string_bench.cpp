// UnicodeString against std::u16string on a 1 MB text (524,288 UTF-16 units): appending one unit at
// a time, appending in pieces, and searching for one unit and for one of a set. Compare each
// UnicodeString figure with the std::u16string one of the same name.
#include "foundation/UnicodeString.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Each operation is written twice with the same loop, once per string class, on units that come
// from UnitAt. The append benchmarks start from an empty string in every iteration and reserve
// nothing, so growing the buffer is part of their time. The search benchmarks use one string made
// before the timed loop and look for units placed at its very end, which forces a scan of nearly
// the whole text.
constexpr int kUnits = 512 * 1024;
constexpr int kPiece = 40;

// Cycles through 'a' to 'w', so i = 23 gives 'a' again. 'z' and '#' never come out of it, which
// the search text depends on.
char16_t UnitAt(int i) { return static_cast<char16_t>(u'a' + i % 23); }

const std::u16string& Piece()
{
    static const std::u16string piece = [] {
        std::u16string p;
        for (int i = 0; i < kPiece; ++i)
            p.push_back(UnitAt(i));
        return p;
    }();
    return piece;
}

// A 1 MB text of letters whose only 'z' and only '#' are its last two units.
const std::u16string& Haystack()
{
    static const std::u16string text = [] {
        std::u16string t;
        for (int i = 0; i < kUnits - 2; ++i)
            t.push_back(UnitAt(i));
        // 'z' lands at index 524,286 and '#' at 524,287. A match any earlier would end the
        // searches early.
        t.push_back(u'z');
        t.push_back(u'#');
        return t;
    }();
    return text;
}

void BM_AppendChar_UnicodeString(benchmark::State& state)
{
    for (auto _ : state) {
        UnicodeString s;
        for (int i = 0; i < kUnits; ++i)
            s.AppendChar(UnitAt(i));
        benchmark::DoNotOptimize(s.mBuffer);
    }
    // Two bytes per unit. The iteration count is 64 bits wide and stands first, so the product is
    // not computed in int.
    state.SetBytesProcessed(state.iterations() * kUnits * 2);
}

void BM_AppendChar_u16string(benchmark::State& state)
{
    for (auto _ : state) {
        std::u16string s;
        for (int i = 0; i < kUnits; ++i)
            s.push_back(UnitAt(i));
        benchmark::DoNotOptimize(s.data());
    }
    state.SetBytesProcessed(state.iterations() * kUnits * 2);
}

void BM_AppendPieces_UnicodeString(benchmark::State& state)
{
    const std::u16string& piece = Piece();
    for (auto _ : state) {
        UnicodeString s;
        // 40 does not divide 524,288, so the last piece runs over: 13,108 pieces make 524,320
        // units. The u16string loop does the same, so the comparison holds.
        for (int n = 0; n < kUnits; n += kPiece)
            s.ConcatInPlace(piece.data(), kPiece);
        benchmark::DoNotOptimize(s.mBuffer);
    }
    state.SetBytesProcessed(state.iterations() * kUnits * 2);
}

void BM_AppendPieces_u16string(benchmark::State& state)
{
    const std::u16string& piece = Piece();
    for (auto _ : state) {
        std::u16string s;
        for (int n = 0; n < kUnits; n += kPiece)
            s.append(piece.data(), kPiece);
        benchmark::DoNotOptimize(s.data());
    }
    state.SetBytesProcessed(state.iterations() * kUnits * 2);
}

void BM_Find_UnicodeString(benchmark::State& state)
{
    const UnicodeString s(Haystack().data(), kUnits);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.Find(u'z'));
    state.SetBytesProcessed(state.iterations() * kUnits * 2);
}

void BM_Find_u16string(benchmark::State& state)
{
    const std::u16string& s = Haystack();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.find(u'z'));
    state.SetBytesProcessed(state.iterations() * kUnits * 2);
}

void BM_FindOneOf_UnicodeString(benchmark::State& state)
{
    const UnicodeString s(Haystack().data(), kUnits);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.FindOneOf(u"#z"));
    state.SetBytesProcessed(state.iterations() * kUnits * 2);
}

void BM_FindOneOf_u16string(benchmark::State& state)
{
    const std::u16string& s = Haystack();
    // The first position holding either unit counts, not the order in the set, so this stops at
    // 'z' although '#' is listed first.
    for (auto _ : state)
        benchmark::DoNotOptimize(s.find_first_of(u"#z"));
    state.SetBytesProcessed(state.iterations() * kUnits * 2);
}

}  // namespace

BENCHMARK(BM_AppendChar_UnicodeString);
BENCHMARK(BM_AppendChar_u16string);
BENCHMARK(BM_AppendPieces_UnicodeString);
BENCHMARK(BM_AppendPieces_u16string);
BENCHMARK(BM_Find_UnicodeString);
BENCHMARK(BM_Find_u16string);
BENCHMARK(BM_FindOneOf_UnicodeString);
BENCHMARK(BM_FindOneOf_u16string);
