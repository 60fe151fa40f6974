/*
 * Picks the override before the Qt provider, which is built on first use, and counts changes to
 * the fonts on offer.
 */
#include "platform/font/FontProvider.h"

#include "platform/Immortal.h"
#include "platform/font/qt/QtFontProvider.h"

#include <atomic>

namespace {

FontProvider* gOverride = nullptr;
std::atomic<uint64_t> gGeneration{0};

}  // namespace

namespace platform {

FontProvider& GetFontProvider()
{
    if (gOverride)
        return *gOverride;
    static platform::Immortal<QtFontProvider> qt;  // lives as long as the fonts it made may
    return *qt;
}

void SetFontProvider(FontProvider* provider)
{
    gOverride = provider;
    // Counted after the switch, so whoever sees the new count also finds the new provider.
    NoteFontsChanged();
}

uint64_t FontsGeneration() { return gGeneration.load(std::memory_order_acquire); }

void NoteFontsChanged() { gGeneration.fetch_add(1, std::memory_order_acq_rel); }

}  // namespace platform
