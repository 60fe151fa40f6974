/*
 * Keeps configured analysers in one static list, searched in order before a new one is made.
 */
#include "sound/analysis/AnalyzerCache.h"

#include <memory>
#include <vector>

namespace {

std::vector<std::unique_ptr<FrameAnalyzer>>& Analyzers()
{
    static std::vector<std::unique_ptr<FrameAnalyzer>> list;
    return list;
}

}  // namespace

FrameAnalyzer* AnalyzerCache::GetAnalyzer(const WAVEFORMATEX& format, int16_t hint)
{
    for (const auto& a : Analyzers())
        if (a->Matches(format, hint))
            return a.get();
    // Configured before it is added, so a refused format leaves no entry and is tried afresh on
    // the next call.
    auto analyzer = std::make_unique<FrameAnalyzer>();
    if (!analyzer->Configure(format, hint))
        return nullptr;
    Analyzers().push_back(std::move(analyzer));
    return Analyzers().back().get();
}

size_t AnalyzerCache::GetCount() { return Analyzers().size(); }

// Pointers handed out earlier dangle after this.
void AnalyzerCache::Clear() { Analyzers().clear(); }
