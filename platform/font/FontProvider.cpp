#include "platform/font/FontProvider.h"

#include "platform/Immortal.h"
#include "platform/font/qt/QtFontProvider.h"

namespace {

FontProvider* gOverride = nullptr;

}  // namespace

namespace platform {

FontProvider& GetFontProvider()
{
    if (gOverride)
        return *gOverride;
    static platform::Immortal<QtFontProvider> qt;  // lives as long as the fonts it made may
    return *qt;
}

void SetFontProvider(FontProvider* provider) { gOverride = provider; }

}  // namespace platform
