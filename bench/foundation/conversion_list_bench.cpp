// The parts of building the default conversion list that start-up pays for: the converter sets of
// every descriptor of the script table (converters with their glyph classes), the compiled tables
// they read (loaded once per process, so measured apart), the ScriptCharMap of a built list, and
// the whole list with its map on a fake font provider that has every face.
#include "foundation/CharMapData.h"
#include "foundation/CharMapTable.h"
#include "foundation/DefaultConversionList.h"
#include "foundation/ScriptCharMap.h"
#include "foundation/ScriptConversion.h"
#include "foundation/ScriptTable.h"
#include "platform/font/FontProvider.h"
#include "platform/font/Fonts.h"
#include "platform/font/fake/FakeFontProvider.h"

#include <benchmark/benchmark.h>

#include <set>
#include <vector>

namespace {

constexpr uint32_t kMask = 0x1FFFFF;

// Installs a fake provider with every face of the script table, once.
void InstallFonts()
{
    static FakeFontProvider* fonts = [] {
        auto* made = new FakeFontProvider;
        const char* const faces[] = {"QVCyrillic2",  "QV Naskh2",     "QVFarsi",  "RamahMod",         "QVTurkish",
                                     "QVAsian2",     "QVEastEurope3", "QVBaltic", "QVExtendedLatin2", "QVAfricanLatin",
                                     "Arial LatArm", "VI Times (QV)", "Olympus",  "QVCentralEurope"};
        made->AddFace("Arial", {ANSI_CHARSET, EASTEUROPE_CHARSET});
        for (const char* face : faces)
            made->AddFace(face, {ANSI_CHARSET});
        made->AddFace("WL ArabicNaskhV", {ANSI_CHARSET, SYMBOL_CHARSET});
        made->AddFace("System", {ANSI_CHARSET});
        made->SetDefaultFace("System");
        platform::SetFontProvider(made);
        platform::SetScreenPixelsPerInch(96);
        return made;
    }();
    benchmark::DoNotOptimize(fonts);
}

void ConverterSetsOfTheScriptTable(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<ScriptConverterSet> sets;
        for (const ScriptRow& row : GetScriptTable()) {
            for (int d = 0; d < row.descriptorCount; ++d) {
                const ScriptDescriptor& descriptor = row.descriptors[d];
                benchmark::DoNotOptimize(
                    sets.emplace_back().Create(descriptor.encoding, descriptor.alternativeEncoding));
            }
        }
    }
}

void CompiledTablesOfTheScriptTable(benchmark::State& state)
{
    std::set<int> encodings;
    for (const ScriptRow& row : GetScriptTable()) {
        for (int d = 0; d < row.descriptorCount; ++d) {
            encodings.insert(row.descriptors[d].encoding);
            if (row.descriptors[d].alternativeEncoding >= 0)
                encodings.insert(row.descriptors[d].alternativeEncoding);
        }
    }
    for (auto _ : state) {
        for (int encoding : encodings) {
            const CompiledCharMap* data = FindCompiledCharMap(encoding);
            CompiledCharMapTable table(data->size);
            benchmark::DoNotOptimize(table.Load(data->words, data->size));
        }
    }
}

void ScriptCharMapOfTheList(benchmark::State& state)
{
    InstallFonts();
    DefaultConversionList list;
    list.Build(10, kMask, 0);
    for (auto _ : state) {
        const ScriptCharMap map(list);
        benchmark::DoNotOptimize(map.GetSequenceCount());
    }
}

void ConversionListWithCharMap(benchmark::State& state)
{
    InstallFonts();
    for (auto _ : state) {
        DefaultConversionList list;
        list.Build(10, kMask, 0);
        const ScriptCharMap map(list);
        benchmark::DoNotOptimize(map.GetSequenceCount());
    }
}

}  // namespace

BENCHMARK(ConverterSetsOfTheScriptTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(CompiledTablesOfTheScriptTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScriptCharMapOfTheList)->Unit(benchmark::kMicrosecond);
BENCHMARK(ConversionListWithCharMap)->Unit(benchmark::kMicrosecond);
